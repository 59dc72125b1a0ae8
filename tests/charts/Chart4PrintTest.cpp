// Chart 4's printed views: the page layout on a printer's metrics, the pages each choice of the print
// dialog prints, and what a printed page holds (every hit exactly once on an entire print).
#include "../core/HistoryFixture.h"
#include "PrintTestDevice.h"
#include "Printers.h"
#include "ScriptedDialogs.h"
#include "fmPrintReady.h"
#include "uChart4Print.h"

#include <QCheckBox>
#include <QPushButton>
#include <QRadioButton>
#include <gtest/gtest.h>

using namespace chart4;

namespace {

class Chart4Printing : public ::testing::Test {
protected:
    void SetUp() override {
        ui::SetSystemPrinterSource([] {
            return ui::SystemPrinters{{QStringLiteral("Office Laser")}, QStringLiteral("Office Laser"), {}};
        });
        const fixture::Game game{6, 1, 49, 0};
        fixture::build(h, QStringLiteral("/nonexistent/print4.hvh"), game,
                       fixture::series(game, 300, QDate(2010, 1, 1), 3));
        h.SetBonusMode(bmIncluded);
        h.SetRangeEnd(300);
        h.SetRangeStart(1);
        stats.Build();
        patterns = ComputePatterns(stats, h, true);
        texts.Patterns = &patterns;
    }
    void TearDown() override { ui::SetSystemPrinterSource(nullptr); }

    // A job on the recording sheet, laid out by the chart's printer.
    std::unique_ptr<thvp> job(tChart4Printer& printer) {
        auto j = std::make_unique<thvp>(QStringLiteral("Views"), nullptr, rkLastPageByCols,
                                        QStringLiteral("RPT #4a"));
        j->SetDevice(tPrintDevice{&device, {2550, 3300}, {}, [this] { return ++device.pages, true; }});
        j->OnCalcPages = [&printer](thvp& k) { printer.Layout(k); };
        return j;
    }

    int countTexts(const QString& text) const {
        return int(std::count_if(device.texts.begin(), device.texts.end(),
                                 [&](const RecordingDevice::Text& t) { return t.text == text; }));
    }

    tHvh h;
    tSkipStats stats{&h};
    tPatternResult patterns;
    tViewTexts texts{h, stats, [](int n) { return QStringLiteral("  %1  ").arg(n, 2, 10, QChar(u'0')); }};
    RecordingDevice device{300, {2550, 3300}};
};

} // namespace

TEST_F(Chart4Printing, LayoutFollowsThePrinterMetrics) {
    for (const bool numeric : {false, true}) {
        tChart4Printer printer(texts, numeric);
        auto j = job(printer);
        ASSERT_TRUE(j->CalcPages());
        const tPrintPages& p = printer.Pages();
        EXPECT_EQ(p.RowsPerPage, (j->BodyHeight() - printer.PrintHeaderHeight) / j->RowHeight);
        EXPECT_EQ(j->PageCount, p.ColumnPages * p.RowPages);
        EXPECT_EQ(printer.PrintWidths[3], p.PerPage);
        if (!numeric) {
            // Drawings per page fill the width left of the fixed columns and four units of slack.
            EXPECT_EQ(p.PerPage,
                      (j->PageWidth() - printer.PrintWidths[4] - printer.PrintWidths[5] - 4 * (300 / 64)) /
                          printer.PrintCellWidth);
            EXPECT_EQ(p.ColumnPages, (300 + p.PerPage - 1) / p.PerPage);
            EXPECT_EQ(j->LastFullFrom, 300 - p.PerPage + 1);
            EXPECT_EQ(j->DataRows, 300);
        } else {
            EXPECT_EQ(p.ColumnPages, (stats.MaxHits() + p.PerPage) / p.PerPage);
            EXPECT_EQ(j->LastFullFrom, 0);
        }
    }
}

TEST_F(Chart4Printing, PagesOfEachChoice) {
    tChart4Printer printer(texts, false);
    auto j = job(printer);
    ASSERT_TRUE(j->CalcPages());
    const int blocks = printer.Pages().ColumnPages, rowPages = printer.Pages().RowPages;
    ASSERT_GE(blocks, 2);
    using Pages = std::vector<std::pair<int, int>>;
    // Last full page: one block (the latest drawings), all its row pages.
    EXPECT_EQ(printer.PagesToPrint(*j).size(), std::size_t(rowPages));
    EXPECT_EQ(printer.PagesToPrint(*j).front().first, -1);
    j->SetSelection(psEntire);
    EXPECT_EQ(printer.PagesToPrint(*j).size(), std::size_t(blocks * rowPages));
    // Pages count column block by column block.
    j->SetSelection(psPages);
    j->StartPage = 2;
    j->PageCount = 2;
    Pages expected;
    for (int p = 2; p <= 3; ++p)
        expected.emplace_back((p - 1) / rowPages, (p - 1) % rowPages);
    EXPECT_EQ(printer.PagesToPrint(*j), expected);
    // A page range survives the layout the dialog runs before printing.
    ASSERT_TRUE(j->CalcPages());
    EXPECT_EQ(j->PageCount, 2);
    // Drawings from..to: the blocks holding them.
    j->SetSelection(psRows);
    j->FromItem = 1;
    j->ToItem = 1;
    EXPECT_EQ(printer.PagesToPrint(*j).size(), std::size_t(rowPages));
}

TEST_F(Chart4Printing, EntireChartPrintsEveryHitOnce) {
    tChart4Printer printer(texts, false);
    auto j = job(printer);
    ASSERT_TRUE(j->CalcPages());
    j->SetSelection(psEntire);
    ASSERT_TRUE(printer.PrintPages(*j));
    EXPECT_EQ(device.pages, printer.Pages().Total());
    int hits = 0;
    for (int n = 1; n <= 49; ++n)
        hits += stats.HitCount(n);
    EXPECT_EQ(countTexts("x") + countTexts("a") + countTexts("d"), hits);
    EXPECT_EQ(countTexts("OUT"), printer.Pages().Total());
}

TEST_F(Chart4Printing, ThroughTheDialog) {
    // Entire chart of 4b, chosen in the dialog, prints every page of every block of skip indices.
    int sheets = 0;
    testsupport::dialogs().expectForm(QStringLiteral("4b. Numeric"), [](QDialog& d) {
        auto& form = static_cast<TPrintReady&>(d);
        form.rbFullDoc->setChecked(true);
        form.cbLinesHorz->setChecked(false);
        form.BtnPrint->click();
    });
    tPrintDevice dev{&device, {2550, 3300}, {}, [&] { return ++sheets, true; }};
    ASSERT_TRUE(PrintChart4View(texts, true, &dev));
    // One heading strip per sheet (the first sheet needs no new page).
    tChart4Printer printer(texts, true);
    auto j = job(printer);
    ASSERT_TRUE(j->CalcPages());
    EXPECT_EQ(sheets + 1, printer.Pages().Total());
    EXPECT_EQ(countTexts(QStringLiteral("HITS")), sheets + 1);
}
