// Chart 4 without widgets: the eleven skip patterns over each number's recent skips, the one-letter hit
// marks, and the geometry, cell texts and hit tests of the abbreviated (4a) and numeric (4b) views, and
// the page arithmetic of their printed forms.
#pragma once

#include "uSkipStats.h"

#include <QString>
#include <array>
#include <cstdint>
#include <functional>
#include <vector>

class tHvh;

namespace chart4 {

// Pattern names by code 0..11, as hints show them.
extern const std::array<const char*, 12> kPatternNames;
QString PatternName(int code);

// S(1)..S(100): k itself, or scaled to the game: the nearest integer (halves to even) to 6 H k / (40 N).
struct tThresholds {
    std::array<int, 101> S{};
    int operator()(int k) const { return S[std::size_t(k)]; }
};
tThresholds MakeThresholds(bool scaled, int highest, int perDrawing);

// s[0] the current games out, s[1] the games out before the last hit, ... (0 beyond the hits).
using tSkipRun = std::array<int, 11>;
// The first pattern that holds, tested in the order 1, 2, 3, 4, 5, 6, 9, 8, 7, 10, 11; 0 for none.
int PatternOf(const tSkipRun& s, const tThresholds& S);

struct tPatternResult {
    std::array<std::uint8_t, 101> Code{}; // pattern of each number 0..100
    std::array<std::uint8_t, 101> Picked{};
    int PickCount = 0;
    int CorrectCount = 0; // picks drawn in the drawing after the range end (when there is one)
};
// Classifies every number 1..Highest with at least two hits; every code 1..11 is a pick.
tPatternResult ComputePatterns(const tSkipStats& stats, const tHvh& history, bool scaled);

// The mark of number n in drawing d: "d" main and bonus, "x" main, "a" bonus; else "-" before the
// number's last hit in the range and "=" from there on.
QString HitMark(const tHvh& history, const tSkipStats& stats, int n, int d);

// ---- The views' geometry (pixels) ----

struct tViewMetrics {
    int HeaderHeight = 0;
    int RowHeight = 1;
    int HitsWidth = 0;
    int NumberWidth = 0;
    int OutWidth = 0; // 4a only
    int FixedWidth = 0;
    int CellWidth = 1;
    int LineExtra = 0; // 4a: 1 with horizontal lines
};

// What a layout pass decides: the scroll bars' ranges and what the first row and column show.
struct tViewLayout {
    int FirstNumber = 1;
    int VisibleRows = 0;
    int VisibleColumns = 0;
    int FirstColumnValue = 0; // 4a: drawing of column 3; 4b: skip index of column 2
    int HorzMax = 0, HorzPos = 0, HorzLarge = 0;
    int VertMax = 0, VertPos = 0, VertLarge = 0;
};

// Scroll positions are clamped to the new maxima; a large change is kept (passed in) for views too small
// or too large for a scroll bar's step.
tViewLayout Layout4a(const tViewMetrics& m, int width, int height, int vertPos, int horzPos, int highest,
                     int rangeStart, int rangeCount, int vertLarge = 10, int horzLarge = 1);
tViewLayout Layout4b(const tViewMetrics& m, int width, int height, int vertPos, int horzPos, int highest,
                     int maxHits, int vertLarge = 10, int horzLarge = 1);

// Column 0 HITS, 1 number, 2 OUT (4a) and from 3 (4a) or 2 (4b) the drawing or skip columns going left;
// row 0 the heading. Column or row -1: no cell.
struct tCell {
    int Col = -1;
    int Row = -1;
    bool operator==(const tCell&) const = default;
};
tCell HitTest4a(const tViewMetrics& m, int width, int x, int y);
tCell HitTest4b(const tViewMetrics& m, int width, int x, int y);
// The drawing of 4a column c >= 3; outside the range the caller shows nothing.
int DrawingOfColumn4a(const tViewLayout& l, int rangeCount, int c);
// Left edge of a cell.
int CellLeft4a(const tViewMetrics& m, int width, int c);
int CellLeft4b(const tViewMetrics& m, int width, int c);

// Texts of the views' cells, for painting, export and hints.
class tViewTexts {
public:
    tViewTexts(const tHvh& history, const tSkipStats& stats, std::function<QString(int)> numberText)
        : m_h(history), m_stats(stats), m_numberText(std::move(numberText)) {}
    bool ShowHits = false;
    const tHvh& History() const { return m_h; }
    const tSkipStats& Stats() const { return m_stats; }
    // Row i >= 1 shows number FirstNumber + i - 1; empty past Highest.
    QString Cell4a(const tViewLayout& l, int c, int row) const;
    QString Cell4b(const tViewLayout& l, int c, int row) const;
    // HITS of number n: the hit count ("-" for none) or the hits over or under expectation ("+" before
    // positive values).
    QString HitsText(int n) const;
    // The number column's text: two digits with the pick and next-drawing marks.
    QString NumberText(int n) const { return m_numberText(n); }

    // Hints of the views' cells; empty where none shows (past the highest number, or in 4b past the
    // largest hit count). Patterns, when set, names each pick's pattern.
    const tPatternResult* Patterns = nullptr;
    QString Hint4a(const tViewLayout& l, int c, int row) const;
    QString Hint4b(const tViewLayout& l, int c, int row) const;

private:
    QString hitsHint(int n) const;
    QString numberHint(int n) const;
    QString bonusSuffix() const;
    QString bonusName() const;
    const tHvh& m_h;
    const tSkipStats& m_stats;
    std::function<QString(int)> m_numberText;
};

// ---- Printed pages ----

struct tPrintGeometry {
    int PrintableWidth = 0;
    int BodyHeight = 0; // below the page heading
    int HeaderHeight = 0;
    int RowHeight = 1;
    int RightBlock = 0;
    int LeftColumn = 0;
    int CellWidth = 1;
    int Unit = 0; // 4a: horizontal dots per inch div 64
};
struct tPrintPages {
    int PerPage = 1;     // drawings (4a) or skips (4b) across a page
    int ColumnPages = 1; // blocks across
    int RowsPerPage = 1;
    int RowPages = 1;     // pages down per block
    int LastFullFrom = 0; // the Last Full Page block
    int LastFullTo = 0;
    int Total() const { return ColumnPages * RowPages; }
};
tPrintPages PrintPages4a(const tPrintGeometry& g, int rangeStart, int rangeEnd, int highest);
tPrintPages PrintPages4b(const tPrintGeometry& g, int maxHits, int highest);

// One block of drawings (4a) or skip indices (4b), first..last.
struct tBlock {
    int First = 0;
    int Last = 0;
    bool operator==(const tBlock&) const = default;
};
// Blocks of `perPage` items from `first` to `last`, in order.
std::vector<tBlock> Blocks(int first, int last, int perPage);

} // namespace chart4
