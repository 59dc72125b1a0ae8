// Chart D's window: its tabs by the game's bonus numbers, the grid of tab D, the options below it and
// where they are kept, the picks in the history's record, the bonus tabs' sorts, hints and printing.
#include "LookByEye.h"
#include "fmChartD.h"
#include "../charts/ChartFixture.h"
#include "../charts/Input.h"
#include "Fmt.h"
#include "Printers.h"
#include "TarqNumbers.h"
#include "fmPrintReady.h"
#include "hvhPicks.h"

#include "TestEnv.h"

#include <QAction>
#include <QDialog>
#include <QEventLoop>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTimer>

using namespace charttest;

namespace {

class ChartDForm : public ChartTest {
protected:
    TChartD* openD() {
        auto* chart = openChart<TChartD>(13);
        EXPECT_NE(chart, nullptr);
        return chart;
    }
    // The numbers of the data rows, top to bottom.
    static std::vector<int> shownNumbers(const TChartD& chart) {
        std::vector<int> numbers;
        for (int r = chart.Grid->FirstDataRow(); r <= chart.Grid->LastDataRow(); ++r)
            numbers.push_back(ParseLooseInteger(chart.Grid->PlainText(0, r)));
        return numbers;
    }
    // The bonus numbers of the headings, left to right.
    static std::vector<int> shownBonus(const TChartD& chart) {
        std::vector<int> numbers;
        for (int c = 2; c < chart.Grid->ColCount(); ++c)
            numbers.push_back(ParseLooseInteger(chart.Grid->PlainText(c, 0)));
        return numbers;
    }
};

TEST_F(ChartDForm, TabDShowsTheTestDrawingItsFollowersAndTheAverages) {
    TChartD* chart = openD();
    ASSERT_NE(chart, nullptr);
    EXPECT_EQ(chart->windowTitle(), QStringLiteral("Chart D - Test game"));
    ASSERT_EQ(chart->tabset1->count(), 1);
    EXPECT_EQ(chart->TabCaption(0), QStringLiteral("D. Wendrake Chart\u2122"));
    const tChartDStats& stats = chart->Stats();
    ASSERT_EQ(stats.TestDraw(), 55);
    ui::StringGrid& g = *chart->Grid;
    EXPECT_EQ(g.ColCount(), 9);
    EXPECT_EQ(g.RowCount(), 52);
    EXPECT_EQ(g.FixedRows(), 2);
    EXPECT_EQ(g.FixedCols(), 2);
    EXPECT_EQ(g.FooterRows(), 1);
    EXPECT_TRUE(g.PlainText(0, 0).startsWith(QStringLiteral("Test Draw 55, ")));
    EXPECT_TRUE(g.PlainText(0, 0).trimmed().endsWith(history().DrawingDateText(55)));
    EXPECT_EQ(g.PlainText(1, 1), QStringLiteral("OUT"));
    EXPECT_EQ(g.PlainText(8, 1), QStringLiteral("Total"));
    const std::uint8_t* test = history().DrawingRecord(55) + hvhrec::Numbers;
    EXPECT_EQ(g.PlainText(2, 1).trimmed(), QStringLiteral("#") + TwoDigitText(test[0]));
    // Rows in number order; the counts of number 7 under each test number and in total.
    EXPECT_EQ(shownNumbers(*chart).front(), 1);
    EXPECT_EQ(g.PlainText(3, 8), QString::number(stats.HitTable(7, 2)) + QLatin1Char(' '));
    EXPECT_EQ(g.PlainText(8, 8), QString::number(stats.HitTable(7, 26)) + QLatin1Char(' '));
    EXPECT_EQ(g.PlainText(1, 8), QString::number(stats.GamesOut(7)));
    EXPECT_EQ(g.PlainText(0, 51), QStringLiteral("AVG "));
    EXPECT_EQ(g.PlainText(8, 51), Fmt(QStringLiteral("%.1n "), {stats.HitTable(0, 26) / 49.0}));
    EXPECT_TRUE(chart->pnBot->isVisible());

    // A click on a heading of row 1 sorts by it, most first; again reverses; the corner goes back.
    chart->GridClickCell(8, 1);
    EXPECT_EQ(chart->RowSortDirection(), -1);
    const std::vector<int> rows = shownNumbers(*chart);
    for (std::size_t i = 1; i < rows.size(); ++i)
        EXPECT_GE(stats.HitTable(rows[i - 1], 26), stats.HitTable(rows[i], 26));
    chart->GridClickCell(8, 1);
    EXPECT_EQ(chart->RowSortDirection(), 1);
    chart->GridClickCell(0, 1);
    EXPECT_EQ(shownNumbers(*chart).front(), 1);
    // Clicks elsewhere change nothing.
    chart->GridClickCell(8, 5);
    EXPECT_EQ(chart->RowSortColumn(), 0);

    // Hints name the cell's number, test number and count.
    const QString t = TwoDigitText(test[1]);
    EXPECT_EQ(chart->GridGridHint(3, 8),
              QStringLiteral("#07 followed #%1, %2 times.").arg(t).arg(stats.HitTable(7, 2)));
    EXPECT_EQ(chart->GridGridHint(8, 8),
              QStringLiteral("07 followed one or more of the numbers in this drawing a total of %1 times.")
                  .arg(stats.HitTable(7, 26)));
    EXPECT_TRUE(chart->GridGridHint(3, 1).startsWith(
        QStringLiteral(
            "This column shows the total number of times each lotto number followed the number #%1 in "
            "past drawings.\n\nClick the column heading")
            .arg(t)));
    EXPECT_EQ(chart->GridGridHint(3, 51),
              QStringLiteral("This is the average number of times each lotto number followed the number #") +
                  t);
}

TEST_F(ChartDForm, PicksGoUnderDAndTheCountShowsTheNextDrawingsHits) {
    cfg->SetShowPeekAhead(false);
    TChartD* chart = openD();
    const tChartPicks& picks = chart->Picks();
    EXPECT_GE(picks.PickCount, 10);
    EXPECT_LE(picks.PickCount, 24);
    const tNumberSet13 stored = picks::SlotSet(history().Picks(), picks::SlotOfCode('D'));
    for (int n = 1; n <= 49; ++n)
        EXPECT_EQ(stored.Has(n), picks.flags[std::size_t(n)] != 0) << n;
    EXPECT_EQ(chart->lbPicks->text(), QStringLiteral("%1/%2").arg(picks.CorrectCount).arg(picks.PickCount));
    // A picked number's cell carries the mark, bold and centred.
    int pick = 1;
    while (!picks.flags[std::size_t(pick)])
        ++pick;
    EXPECT_EQ(chart->NumberCell(pick),
              QStringLiteral("<p align=\"center\"><b>  %1*</b></p>").arg(TwoDigitText(pick)));
    chart->acRangeEndExecute(false);
    EXPECT_EQ(chart->Stats().TestDraw(), 60);
    EXPECT_EQ(chart->lbPicks->text(), QString::number(chart->Picks().PickCount));
}

TEST_F(ChartDForm, OptionsStepByArrowsWithinTheirRangesAndAreKeptPerHistory) {
    TChartD* chart = openD();
    QSpinBox* sensi = chart->edSensi;
    EXPECT_TRUE(sensi->findChild<QLineEdit*>()->isReadOnly());
    // Typing changes nothing.
    keyClick(sensi, Qt::Key_3);
    EXPECT_EQ(chart->Sensitivity(), 1);
    // The arrows stop at N - 1.
    for (int i = 0; i < 8; ++i)
        sensi->stepUp();
    EXPECT_EQ(sensi->value(), 5);
    EXPECT_EQ(chart->Sensitivity(), 5);
    chart->edSkips->setValue(2);
    EXPECT_EQ(chart->Stats().TestDraw(), 53);
    EXPECT_TRUE(chart->GridGridHint(3, 0).contains(QStringLiteral(" hit in the 3rd drawing after ")));
    const QString section = chart->HistoryBaseName();
    chart->close();
    EXPECT_EQ(cfg->GetInteger(section, QStringLiteral("sensitivity"), 1), 5);
    EXPECT_EQ(cfg->GetInteger(section, QStringLiteral("skips"), 0), 2);

    // Stored values outside the ranges are clamped when read; defaults remove the keys.
    cfg->SetInteger(section, QStringLiteral("sensitivity"), 40, 1);
    cfg->SetInteger(section, QStringLiteral("skips"), -3, 0);
    chart = openD();
    EXPECT_EQ(chart->Sensitivity(), 5);
    EXPECT_EQ(chart->Skips(), 0);
    chart->edSensi->setValue(1);
    chart->close();
    EXPECT_EQ(cfg->GetInteger(section, QStringLiteral("sensitivity"), -1), -1);
    EXPECT_EQ(cfg->GetInteger(section, QStringLiteral("skips"), -1), -1);
}

// Skips move the test drawing before a short range's start: its columns still stand, over empty counts.
TEST_F(ChartDForm, ATestDrawingBeforeTheRangeStillHasItsColumns) {
    history().SetRangeStart(55);
    TChartD* chart = openD();
    ASSERT_NE(chart, nullptr);
    chart->edSkips->setValue(1);
    ASSERT_EQ(chart->Stats().TestDraw(), 54);
    const ui::StringGrid& g = *chart->Grid;
    ASSERT_EQ(g.ColCount(), 9);
    EXPECT_TRUE(g.PlainText(0, 0).startsWith(QStringLiteral("Test Draw 54, ")));
    const std::uint8_t* test = history().DrawingRecord(54) + hvhrec::Numbers;
    for (int c = 0; c < 6; ++c)
        EXPECT_EQ(g.PlainText(c + 2, 1).trimmed(), QStringLiteral("#") + TwoDigitText(test[c]));
    EXPECT_EQ(g.PlainText(8, 1), QStringLiteral("Total"));
    EXPECT_EQ(chart->Stats().HitTable(0, 26), 0u);

    // No drawing at all before the first: the columns stand with empty headings.
    history().SetRangeEnd(1);
    history().SetRangeStart(1);
    chart->Recalc();
    EXPECT_EQ(g.ColCount(), 9);
    EXPECT_EQ(g.PlainText(2, 1).trimmed(), QString());
}

TEST_F(ChartDForm, TwoBonusNumbersShowTabDOnly) {
    loadGame(fixture::Game{5, 2, 39});
    TChartD* chart = openD();
    EXPECT_EQ(chart->tabset1->count(), 1);
}

TEST_F(ChartDForm, AHistoryWithoutDrawingsShowsAnEmptyChart) {
    fixture::build(history(), root + QStringLiteral("hist/empty.hvh"), fixture::Game{6, 0, 49}, {});
    TChartD* chart = openD();
    ASSERT_NE(chart, nullptr);
    EXPECT_EQ(chart->Picks().PickCount, 0);
    EXPECT_EQ(chart->Grid->LastDataRow(), chart->Grid->FirstDataRow() - 1);
    chart->GridClickCell(1, 1);
    EXPECT_TRUE(chart->GridGridHint(0, 0).startsWith(QStringLiteral("This chart shows")));
}

TEST_F(ChartDForm, BonusTabsSortRowsAndColumnsAndResetOnEveryFill) {
    loadGame(fixture::Game{5, 1, 39});
    history().SetBonusCaption(QStringLiteral("Mega Ball"));
    TChartD* chart = openD();
    ASSERT_EQ(chart->tabset1->count(), 3);
    EXPECT_EQ(chart->TabCaption(1), QStringLiteral("D1. Hits After Mega Ball"));
    EXPECT_EQ(chart->TabCaption(2), QStringLiteral("D2. Hits With Mega Ball"));
    const tChartPicks picksOfD = chart->Picks();
    chart->tabset1->setCurrentIndex(1);
    ASSERT_EQ(chart->Stats().Tab(), tChartDStats::tabAfterBonus);
    EXPECT_FALSE(chart->pnBot->isVisible());
    ui::StringGrid& g = *chart->Grid;
    const int H = chart->Stats().Highest();
    EXPECT_EQ(g.ColCount(), H + 2);
    EXPECT_EQ(g.RowCount(), H + 2);
    EXPECT_EQ(chart->Picks().flags, picksOfD.flags); // the picks stay as tab D made them

    // Column 0 of the footer: the bonus columns by their totals, most first.
    chart->GridClickCell(0, H + 1);
    const std::vector<int> columns = shownBonus(*chart);
    for (std::size_t i = 1; i < columns.size(); ++i)
        EXPECT_GE(chart->Stats().HitTable(H + 1, columns[i - 1]), chart->Stats().HitTable(H + 1, columns[i]));
    EXPECT_NE(columns.front(), 1);
    EXPECT_EQ(g.PlainText(2, H + 1),
              FloatText(0, 1, chart->Stats().HitTable(H + 1, columns.front()) / double(H)));
    // A bonus column's heading sorts the rows by that bonus number's counts and the columns go back.
    const int b = columns.front();
    chart->GridClickCell(2, 0);
    EXPECT_EQ(chart->RowSortColumn(), b + 1);
    EXPECT_EQ(shownBonus(*chart).front(), 1);
    const std::vector<int> rows = shownNumbers(*chart);
    for (std::size_t i = 1; i < rows.size(); ++i)
        EXPECT_GE(chart->Stats().HitTable(rows[i - 1], b), chart->Stats().HitTable(rows[i], b));
    // The corner resets both orders.
    chart->GridClickCell(0, 0);
    EXPECT_EQ(shownNumbers(*chart).front(), 1);
    EXPECT_EQ(chart->RowSortColumn(), 0);
    EXPECT_EQ(chart->ColumnSortRow(), 0);

    // Every fill resets: a sort, then D2.
    chart->GridClickCell(0, H + 1);
    chart->tabset1->setCurrentIndex(2);
    EXPECT_EQ(chart->Stats().Tab(), tChartDStats::tabWithBonus);
    EXPECT_EQ(shownBonus(*chart).front(), 1);
    EXPECT_EQ(chart->ColumnSortRow(), 0);
    // Counts of zero show as "-"; hints name the bonus caption.
    int m = 1, zeroCol = 2;
    while (zeroCol < g.ColCount() && chart->Stats().HitTable(m, zeroCol - 1) != 0)
        ++zeroCol;
    ASSERT_LT(zeroCol, g.ColCount());
    EXPECT_EQ(g.PlainText(zeroCol, 1), QStringLiteral("-"));
    EXPECT_EQ(chart->GridGridHint(zeroCol, 1),
              QStringLiteral("Lotto number #%1 never hit WITH Mega Ball number #%2.")
                  .arg(g.PlainText(0, 1).trimmed(), TwoDigitText(zeroCol - 1)));
    EXPECT_EQ(chart->GridGridHint(1, H + 1),
              Fmt(QStringLiteral("OUT values for all numbers totaled %d with an average of %s."),
                  {qint64(chart->Stats().GamesOutSum()), FloatText(0, 1, chart->Stats().GamesOutAverage())}));
    // Back on tab D the follower table and the options return.
    chart->tabset1->setCurrentIndex(0);
    EXPECT_EQ(chart->Stats().Tab(), tChartDStats::tabFollowers);
    EXPECT_TRUE(chart->pnBot->isVisible());
}

class ChartDPrint : public ChartPrintingTest {};

TEST_F(ChartDPrint, EachTabPrintsItsCaptionWithTheOrientationOfSectionChartd) {
    loadGame(fixture::Game{5, 1, 39});
    auto* chart = openChart<TChartD>(13);
    ASSERT_NE(chart, nullptr);
    testsupport::dialogs().expectForm(QStringLiteral("D. Wendrake"), [&](QDialog& d) {
        auto& form = static_cast<TPrintReady&>(d);
        form.rbLandscape->click();
        testsupport::dialogs().expectSaveFile(pdf);
        form.BtnPrint->click();
    });
    chart->acPrint->trigger();
    const QString text = pdfText();
    EXPECT_TRUE(text.contains(QStringLiteral("D. Wendrake Chart")));
    EXPECT_TRUE(text.contains(QStringLiteral("Test Draw 55, "))) << text.left(600).toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Total")));
    EXPECT_FALSE(cfg->GetBool(QStringLiteral("chartd"), QStringLiteral("Portrait"), true));
    EXPECT_EQ(chart->Section(), QStringLiteral("chart13"));
    // Tab D1 reads the same orientation.
    chart->tabset1->setCurrentIndex(1);
    testsupport::dialogs().expectForm(QStringLiteral("D1. Hits After"), [&](QDialog& d) {
        EXPECT_TRUE(static_cast<TPrintReady&>(d).rbLandscape->isChecked());
        d.reject();
    });
    chart->acPrint->trigger();
}

} // namespace

// Chart D over the demo 6/49 history and over a one-bonus game on a real display, for a look by eye. Run
// under a display with RV_TEST_KEEP_PLATFORM=1 QT_QPA_PLATFORM=xcb RV_SHOT_DIR=<folder> and the options
// --gtest_also_run_disabled_tests --gtest_filter='*DISABLED_ShowsChartD*'.
namespace {

using testsupport::pause;

TEST_F(ChartDForm, DISABLED_ShowsChartDOverTheDemoHistoryAndTheBonusTabs) {
    const QString dir = qEnvironmentVariable("RV_SHOT_DIR");
    const auto shot = testsupport::lookShot;
    tHvh& h = history();
    ASSERT_TRUE(LoadDemo649(h));
    TChartD* chart = openD();
    ASSERT_NE(chart, nullptr);
    chart->setGeometry(30, 30, 900, 900);
    shot(chart, "chartd-d.png");
    chart->GridClickCell(chart->Grid->ColCount() - 1, 1);
    chart->edSkips->setValue(1);
    shot(chart, "chartd-d-sorted.png");
    if (!dir.isEmpty()) {
        ui::SetSystemPrinterSource([] { return ui::SystemPrinters{}; });
        testsupport::dialogs().expectForm(QStringLiteral("D. Wendrake"), [&](QDialog& d) {
            testsupport::dialogs().expectSaveFile(dir + QStringLiteral("/chartd.pdf"));
            static_cast<TPrintReady&>(d).BtnPrint->click();
        });
        chart->acPrint->trigger();
        ui::SetSystemPrinterSource(nullptr);
    }
    chart->close();

    loadGame(fixture::Game{5, 1, 39});
    history().SetBonusCaption(QStringLiteral("Mega Ball"));
    chart = openD();
    chart->setGeometry(30, 30, 1400, 900);
    chart->tabset1->setCurrentIndex(1);
    shot(chart, "chartd-d1.png");
    chart->GridClickCell(0, chart->Grid->RowCount() - 1);
    shot(chart, "chartd-d1-sorted.png");
    chart->tabset1->setCurrentIndex(2);
    shot(chart, "chartd-d2.png");
}

} // namespace
