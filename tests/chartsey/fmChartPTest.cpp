// Chart P's form: the grid's texts, sorting and hints, the drawings behind a count, the bonus mode forced
// for one-bonus games and given back, the position graph with its controls, an empty range, printing, and
// a look over the demo history on a real display.
#include "fmChartP.h"
#include "../charts/ChartFixture.h"
#include "Colors.h"
#include "Fmt.h"
#include "Graph.h"
#include "TarqNumbers.h"
#include "TestEnv.h"

#include <QSpinBox>
#include <QTabBar>
#include <QTest>
#include <QToolButton>
#include <QWheelEvent>

using namespace charttest;

namespace {

// Tests here first call game() to build and select a history and only then openP(), because the
// chart takes its numbers and bonus mode from that history. Peek-ahead is switched off for the
// whole class; the demo run alone turns it on again and loads its own history.
class ChartPTest : public ChartPrintingTest {
protected:
    void SetUp() override {
        ChartPrintingTest::SetUp();
        cfg->SetShowPeekAhead(false);
    }
    // The range is set to cover the whole series, so hit totals can be worked out by hand: 60
    // drawings of 6 main numbers hold 60 * 6 = 360 hits. Calling it again replaces the history and
    // the mode, which the bonus test relies on in its loop.
    void game(const fixture::Game& g, tBonusMode mode, int count = 60) {
        fixture::build(history(), root + QStringLiteral("hist/p.hvh"), g,
                       fixture::series(g, count, QDate(2024, 1, 1), 3));
        history().SetRangeEnd(count);
        history().SetRangeStart(1);
        history().SetBonusMode(mode);
    }
    TChartP* openP() { return openChart<TChartP>(25); }
    // Calls the form's wheel handler directly and returns the position shown afterwards, so a step
    // and its result fit in one check. A delta of 120 is one notch away from the user and goes
    // towards position 1; -120 goes to the next position.
    static int wheel(TChartP* chart, int delta) {
        QWheelEvent e(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
        chart->FormMouseWheel(&e);
        return chart->ShownPosition();
    }
};

TEST_F(ChartPTest, GridTextsRowSumsAndHints) {
    game({6, 0, 49, 0}, bmNoBonus);
    TChartP* chart = openP();
    ASSERT_NE(chart, nullptr);
    EXPECT_EQ(chart->tabset1->tabText(0), QStringLiteral("P. Position Hit Chart"));
    EXPECT_EQ(chart->tabset1->tabText(1), QStringLiteral("P1. Position Hits Graph"));
    ui::StringGrid* g = chart->Grid;
    // One column for the number and one for each of the six positions; the 50 rows are the heading
    // and 49 numbers.
    ASSERT_EQ(g->ColCount(), 7);
    ASSERT_EQ(g->RowCount(), 50);
    EXPECT_EQ(g->Cell(0, 0), QStringLiteral("## "));
    EXPECT_EQ(g->Cell(3, 0), QStringLiteral("P# 3 "));
    EXPECT_EQ(g->Cell(0, 7), QStringLiteral("  07  "));
    EXPECT_TRUE(chart->isVisible());

    // Each row sums to the number's hits among the main numbers of the range.
    tHitCounts hits{};
    // The hit counts come from the history itself, so the chart's statistics are checked against a
    // separate count rather than against themselves.
    history().HitCounts(hits, 1, 60);
    const tChartPStats& s = chart->Statistics();
    int total = 0;
    for (int n = 1; n <= 49; ++n) {
        EXPECT_EQ(s.RowTotal(n), int(hits[std::size_t(n)])) << n;
        total += s.RowTotal(n);
        // Row n can be compared with number n only because nothing has been sorted yet. The cell
        // text ends with a space.
        EXPECT_EQ(g->Cell(2, n), QString::number(s.Count(n, 2)) + QLatin1Char(' '));
    }
    EXPECT_EQ(total, 360);

    int n = 1, k = 1;
    // Looks for a number and position whose count is neither zero nor the number's whole total, so
    // the percentage in the hint lies strictly between 0 and 100. After position 6 the search goes
    // on with position 1 of the next number, and the assertion stops it before number 50 is read.
    while (s.Count(n, k) == 0 || s.Count(n, k) == s.RowTotal(n)) {
        if (++k > 6) k = 1, ++n;
        ASSERT_LE(n, 49);
    }
    const int a = s.Count(n, k);
    // The share is taken of the number's own hits, not of the drawings: 2 hits in this position
    // out of 8 in all would read as 25%.
    EXPECT_EQ(chart->GridGridHint(k, n),
              Fmt(QStringLiteral("#%s has hit %.0n times in position %d.\nThis is %2.1n%% of times #%s has "
                                 "hit.\r\rClick here to see these hits."),
                  {TwoDigitText(n), double(a), k, a * 100.0 / s.RowTotal(n), TwoDigitText(n)}));
    EXPECT_EQ(chart->GridGridHint(0, 0), QStringLiteral("Lottery number for each row of the chart."));
    EXPECT_EQ(chart->GridGridHint(0, 5),
              QStringLiteral("This row shows how many times the number 05 hit in each draw position."));
    EXPECT_EQ(
        chart->GridGridHint(2, 0),
        QStringLiteral("This column shows how many times each number hit in position 2.\n\nClick to sort "
                       "by this column."));
    int zero = 1;
    // This needs a number that never came up in position 6, so a changed series must still leave
    // one.
    while (s.Count(zero, 6) != 0)
        ++zero;
    EXPECT_EQ(chart->GridGridHint(6, zero), Fmt(QStringLiteral("#%.2d has never hit in position 6"), {zero}));
}

TEST_F(ChartPTest, HeadingClicksSortAndReverse) {
    game({6, 0, 49, 0}, bmNoBonus);
    TChartP* chart = openP();
    ui::StringGrid* g = chart->Grid;
    // The first click on a position's heading sorts most hits first; the second one below reverses
    // it.
    chart->GridClickCell(3, 0);
    EXPECT_EQ(chart->Statistics().Table().SortColumn(), 3);
    // Starts at row 2 because each row is compared with the one above and row 0 is the heading.
    // Equal counts may stand next to each other, hence GE rather than GT; the cells are padded,
    // hence the trim.
    for (int r = 2; r <= 49; ++r)
        EXPECT_GE(g->Cell(3, r - 1).trimmed().toInt(), g->Cell(3, r).trimmed().toInt());
    EXPECT_TRUE(chart->GridGridHint(3, 0).endsWith(
        QStringLiteral("Column is sorted high to low. Click to reverse the sort.")));
    ui::CellLook look;
    // Asks for the heading's look while the column is still sorted high to low. TColor values hold
    // blue, green, red from the high byte down, so 0x00FFFF is yellow and 0xFF9191 a light blue.
    g->OnGetCellColor(3, 0, look);
    EXPECT_EQ(look.background, ui::ColorFromTColor(0x00FFFF));
    EXPECT_EQ(look.gradientTo, ui::ColorFromTColor(0xFF9191));

    chart->GridClickCell(3, 0);
    for (int r = 2; r <= 49; ++r)
        EXPECT_LE(g->Cell(3, r - 1).trimmed().toInt(), g->Cell(3, r).trimmed().toInt());
    EXPECT_TRUE(chart->GridGridHint(3, 0).contains(QStringLiteral("Column is sorted low to high.")));
    // The number column follows its row.
    const int n = chart->RowNumber(1);
    // After a sort the row index no longer equals the number, so the count has to be looked up
    // through RowNumber(). Both the count and the number cell are checked, which would catch a
    // sort that moved one without the other.
    EXPECT_EQ(g->Cell(3, 1).trimmed().toInt(), chart->Statistics().Count(n, 3));
    EXPECT_EQ(g->Cell(0, 1), QStringLiteral("  ") + TwoDigitText(n) + QStringLiteral("  "));
}

TEST_F(ChartPTest, ACountClickListsExactlyItsDrawings) {
    game({6, 0, 49, 0}, bmNoBonus);
    TChartP* chart = openP();
    std::vector<int> shown;
    QString numbers, caption;
    // Replacing the hook records what a click would list. The lambda writes to locals by
    // reference, so it must not be called once the test body has ended.
    chart->ShowDrawings = [&](const std::vector<int>& d, const QString& n, const QString& c) {
        shown = d, numbers = n, caption = c;
    };
    const int n = 3;
    int k = 1;
    // Number 3 must have hit at least once in the series, or this search would run past the last
    // position.
    while (chart->Statistics().Count(n, k) == 0)
        ++k;
    chart->GridClickCell(k, n);
    // The right size together with the check of each drawing below shows that the list holds the
    // counted drawings and not others.
    ASSERT_EQ(int(shown.size()), chart->Statistics().Count(n, k));
    for (int d : shown)
        EXPECT_EQ(history().DrawingRecord(d)[hvhrec::Numbers + k - 1], n);
    EXPECT_EQ(numbers, QStringLiteral("03"));
    EXPECT_EQ(caption,
              Fmt(QStringLiteral("Chart P - %d hits of #03 in position %d."), {int(shown.size()), k}));
    // The number column and empty counts list nothing.
    shown.clear();
    // The list was emptied just before, so drawings left from the earlier click cannot hide or
    // fake a result here.
    chart->GridClickCell(0, n);
    EXPECT_TRUE(shown.empty());
}

TEST_F(ChartPTest, OneBonusGamesShowBonusOffAndGetTheirModeBack) {
    // Two kinds of game times three modes gives six passes. Each builds the history afresh with
    // the mode under test, so a mode left behind by one pass cannot help the next.
    for (const std::uint8_t flags : {std::uint8_t(0), hvhflag::PowerballType}) {
        SCOPED_TRACE(int(flags));
        for (const tBonusMode mode : {bmIncluded, bmBonusOnly, bmLeftOut}) {
            game({6, 1, 49, flags}, mode);
            TChartP* chart = openP();
            // The chart forces this mode whatever the history had on opening, even bonus only. The
            // grid then has the number and six main positions, 7 columns, with none for the bonus.
            EXPECT_EQ(history().BonusMode(), bmLeftOut);
            EXPECT_FALSE(chart->ToolbarMask() & (1u << 4));
            EXPECT_EQ(chart->Grid->ColCount(), 7);
            chart->close();
            // Read straight after close(), with no event processing between, so the mode has to be
            // given back during the close itself.
            EXPECT_EQ(history().BonusMode(), mode);
        }
    }
    // Two bonus numbers with bonus on: a column per main and bonus position, the mode left alone.
    game({6, 2, 49, 0}, bmIncluded);
    TChartP* chart = openP();
    EXPECT_EQ(history().BonusMode(), bmIncluded);
    // 1 number column + 6 main + 2 bonus positions = 9, and the last heading is therefore position
    // 8.
    EXPECT_EQ(chart->Grid->ColCount(), 9);
    EXPECT_EQ(chart->Grid->Cell(8, 0), QStringLiteral("P# 8 "));
    chart->close();
    EXPECT_EQ(history().BonusMode(), bmIncluded);
}

TEST_F(ChartPTest, PositionGraphControlsAndSorting) {
    game({6, 0, 49, 0}, bmNoBonus);
    TChartP* chart = openP();
    // Sorts the grid by position 2 first, so that number order on the graph below cannot simply be
    // carried over from an unsorted grid.
    chart->GridClickCell(2, 0);
    ASSERT_EQ(chart->Statistics().Table().SortColumn(), 2);
    chart->tabset1->setCurrentIndex(1);
    EXPECT_TRUE(chart->Grid->isHidden());
    EXPECT_FALSE(chart->peGraph1->isHidden());
    EXPECT_FALSE(chart->btnNumber->isHidden());
    EXPECT_EQ(chart->udNumber->maximum(), 6);
    const ui::GraphModel& m = chart->peGraph1->Model();
    // One series for each position; series are counted from zero, so position p is Series(p - 1)
    // and is also ShownSubset() p - 1.
    ASSERT_EQ(m.SeriesCount(), 6);
    // Number order, ascending, whatever the grid was sorted by.
    ASSERT_EQ(m.PointLabels().size(), 49);
    for (int i = 0; i < 49; ++i)
        EXPECT_EQ(m.PointLabels()[i].trimmed(), TwoDigitText(i + 1));
    EXPECT_EQ(chart->ShownPosition(), 1);
    EXPECT_EQ(chart->btnNumber->text(), QStringLiteral("Position 1"));
    EXPECT_EQ(m.PointAxisTitle(), QStringLiteral("Test game Hits in POSITION #1."));
    // Point i stands for number i + 1, which holds only while the graph is in number order as
    // checked above.
    for (int i = 0; i < 49; ++i)
        EXPECT_EQ(m.Series(0).values[i], chart->Statistics().Count(i + 1, 1));

    // The wheel stops at 1 and at N.
    EXPECT_EQ(wheel(chart, 120), 1);
    EXPECT_EQ(wheel(chart, -120), 2);
    EXPECT_EQ(chart->peGraph1->ShownSubset(), 1);
    EXPECT_EQ(chart->btnNumber->text(), QStringLiteral("Position 2"));
    // Position 2 plus eight more notches would be 10; the chart has to stop at 6 instead.
    for (int i = 0; i < 8; ++i)
        wheel(chart, -120);
    EXPECT_EQ(chart->ShownPosition(), 6);
    chart->udNumber->setValue(4);
    EXPECT_EQ(chart->ShownPosition(), 4);
    EXPECT_EQ(m.Series(3).name, QStringLiteral("Hits in position 4"));

    // "Number of Times" sorts by the shown position, most first; the point-axis title back by number.
    emit chart->peGraph1->axisTitleClicked(0);
    // Position 4 is shown, so the sort must follow Series(3). Neighbours may be equal.
    for (int i = 1; i < 49; ++i)
        EXPECT_GE(m.Series(3).values[i - 1], m.Series(3).values[i]);
    emit chart->peGraph1->pointTitleClicked();
    EXPECT_EQ(m.PointLabels()[0].trimmed(), QStringLiteral("01"));
    // The scroll signal carries a position counted from zero, so 4 shows position 5.
    emit chart->peGraph1->vertScrolled(4);
    EXPECT_EQ(chart->ShownPosition(), 5);

    chart->tabset1->setCurrentIndex(0);
    EXPECT_TRUE(chart->btnNumber->isHidden());
    EXPECT_FALSE(chart->Grid->isHidden());
}

TEST_F(ChartPTest, AnEmptyHistoryShowsTheMessageAndLeavesTheGrid) {
    game({6, 0, 49, 0}, bmNoBonus);
    TChartP* chart = openP();
    const QString before = chart->Grid->Cell(1, 1);
    // Swaps in a history without drawings while the chart is open and filled, so Recalc() has old
    // contents to keep or lose.
    fixture::build(history(), root + QStringLiteral("hist/empty.hvh"), {6, 0, 49, 0}, {});
    // The expected message has to be registered before Recalc(), which raises it.
    testsupport::dialogs().expectMessage(QStringLiteral("The history file has no drawings."));
    chart->Recalc();
    testsupport::dialogs().verifyAndClear();
    // One cell and the row count stand for the whole grid: they must be as they were before the
    // empty recalculation.
    EXPECT_EQ(chart->Grid->Cell(1, 1), before);
    EXPECT_EQ(chart->Grid->RowCount(), 50);
}

TEST_F(ChartPTest, TheGridPrintsAsRptP) {
    game({6, 0, 49, 0}, bmNoBonus);
    TChartP* chart = openP();
    const QString text = printNow(chart);
    EXPECT_TRUE(text.contains(QStringLiteral("RPT #P"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("P. Position Hit")));
    // The title joins the game's name with the base name of the file that game() writes, p.hvh.
    EXPECT_TRUE(text.contains(QStringLiteral("Test game (p)"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("P# 6")));
}

// Chart P over the demo 6/49 history on a real display, for a look by eye. Run under a display with
// RV_TEST_KEEP_PLATFORM=1 QT_QPA_PLATFORM=xcb RV_SHOT_DIR=<folder> and the options
// --gtest_also_run_disabled_tests --gtest_filter='*DISABLED_ShowsChartP*'.
TEST_F(ChartPTest, DISABLED_ShowsChartPOverTheDemoHistory) {
    cfg->SetShowPeekAhead(true);
    tHvh& h = history();
    // The demo history takes the place of game(), so the synthetic series is not used here.
    ASSERT_TRUE(LoadDemo649(h));
    auto* chart = openChart<TChartP>(25);
    ASSERT_NE(chart, nullptr);
    const QString dir = qEnvironmentVariable("RV_SHOT_DIR");
    chart->setGeometry(40, 40, 900, 860);
    // The waits let the window paint before it is grabbed. Without a folder the pictures and the
    // PDF are left out and the run is just for looking.
    QTest::qWait(600);
    if (!dir.isEmpty()) chart->grab().save(dir + QStringLiteral("/chartP-0.png"));
    chart->GridClickCell(3, 0);
    QTest::qWait(300);
    if (!dir.isEmpty()) chart->grab().save(dir + QStringLiteral("/chartP-0b.png"));
    if (!dir.isEmpty()) {
        // The save dialog's answer is queued before the print action that asks for it.
        testsupport::dialogs().expectSaveFile(dir + QStringLiteral("/chartP.pdf"));
        chart->acPrintNow->trigger();
    }
    chart->tabset1->setCurrentIndex(1);
    chart->udNumber->setValue(2);
    QTest::qWait(600);
    if (!dir.isEmpty()) chart->grab().save(dir + QStringLiteral("/chartP-1.png"));
    // Keeps the window up for the given number of seconds; an unset variable reads as 0, so the
    // test then ends at once.
    QTest::qWait(qEnvironmentVariableIntValue("RV_SHOT_SECONDS") * 1000);
}

} // namespace
