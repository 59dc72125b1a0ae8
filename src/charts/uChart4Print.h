// The printed forms of chart 4's views 4a and 4b: a print job without a grid whose page layout and pages
// the chart computes and draws itself — blocks of drawings (4a) or skip indices (4b) across, blocks of
// numbers down, each page with the job's page heading and a heading strip of its own.
#pragma once

#include "uChart4Calc.h"
#include "uPrintSpt.h"

#include <array>
#include <utility>
#include <vector>

class tChart4Printer {
public:
    tChart4Printer(const chart4::tViewTexts& texts, bool numeric) : m_texts(texts), m_numeric(numeric) {}

    // The job's page layout, in place of the engine's own (installed as its custom page calculation).
    void Layout(thvp& job);
    // Draws the chosen pages; the document is ended in every case. False with the job's LastError.
    bool PrintPages(thvp& job);

    // The pages the job's selection prints: (block index, row page), in print order. Pages are numbered
    // column block by column block: all row pages of the first block, then of the second, and so on.
    std::vector<std::pair<int, int>> PagesToPrint(const thvp& job) const;
    // The blocks of drawings (4a) or skip indices (4b) across, from the range start (4a) or skip 0.
    std::vector<chart4::tBlock> AllBlocks() const;
    const chart4::tPrintPages& Pages() const { return m_pages; }

    // In printer pixels: the heading strip's height, one cell's width, and the fixed columns (4a: OUT,
    // number, HITS; 4b: HITS, number, 0), the items per page, the right block and the left column.
    int PrintHeaderHeight = 0;
    int PrintCellWidth = 1;
    std::array<int, 6> PrintWidths{};

private:
    void printHeading(thvp& job, const chart4::tBlock& block, int x, int y);
    int printRow(thvp& job, const chart4::tBlock& block, int n, int index, int x, int y);
    int highest() const;

    const chart4::tViewTexts& m_texts;
    bool m_numeric;
    chart4::tPrintPages m_pages;
    int m_rowHeight = 1;
};

// The print of view 4a (numeric false) or 4b of the current chart: the job with its report section, the
// print dialog, the settings stored and the pages printed. device: a surface to print to instead of the
// printer (tests). False when the dialog was cancelled or printing failed (which is shown).
bool PrintChart4View(const chart4::tViewTexts& texts, bool numeric, const tPrintDevice* device = nullptr);

// The report sections and their defaults.
tReportDefaults Chart4PrintDefaults(bool numeric);
