// Chart 8's window offscreen: the pair matrix with its texts, hints, sorts and colours; the partner graph
// with its number controls, scrolling and axis-title sorts; best and least partners; a range in a smaller
// structure; the bonus guard and printing.
#include "../charts/ChartFixture.h"
#include "Fmt.h"
#include "TestEnv.h"
#include "TarqNumbers.h"
#include "fmChart8.h"
#include "fmHitWith.h"

#include <QDialog>
#include <QSpinBox>
#include <QTabBar>
#include <QTest>
#include <QWheelEvent>

using namespace charttest;

namespace {

// Builds small histories whose pair counts can be worked out by hand, opens chart 8 on them and
// checks the grid, the graph and the orders behind both. load() comes before open8(), as the chart
// computes from the current history; a range changed while the window is open needs Recalc().
// rows() and cols() read the orders back through the chart, so a test can compare a whole sort
// after each click. In the matrix row 0 and column 0 are headings and the row after the highest
// number holds the averages.
class Chart8Test : public ChartTest {
protected:
    // A rangeEnd of 0 takes all the drawings. The drawings stay in the member draws so that a test
    // can use their dates later, and the bonus mode follows from whether the game has bonus
    // numbers.
    void load(const fixture::Game& game, const std::vector<std::vector<int>>& drawings, int rangeEnd = 0) {
        draws = fixture::drawsOf(drawings);
        fixture::build(history(), root + QStringLiteral("hist/game.hvh"), game, draws);
        history().SetRangeEnd(rangeEnd > 0 ? rangeEnd : int(drawings.size()));
        history().SetRangeStart(1);
        history().SetBonusMode(game.b > 0 ? bmIncluded : bmNoBonus);
    }
    TChart8* open8() { return openChart<TChart8>(8); }
    // The numbers of the rows (or columns) of tab 8, top to bottom.
    static std::vector<int> rows(const TChart8& c) {
        std::vector<int> out;
        // Stops at the highest number, which leaves out the average row below it.
        for (int r = 1; r <= c.Statistics().Highest(); ++r)
            out.push_back(c.RowNumber(r));
        return out;
    }
    static std::vector<int> cols(const TChart8& c) {
        std::vector<int> out;
        for (int col = 1; col <= c.Statistics().Highest(); ++col)
            out.push_back(c.ColNumber(col));
        return out;
    }
    static void wheel(TChart8& c, int delta) {
        // Hands the event straight to the form's handler. A delta of 120 is one notch of an
        // ordinary wheel away from the user, -120 one notch towards them.
        QWheelEvent e(QPointF(5, 5), QPointF(5, 5), QPoint(), QPoint(0, delta), Qt::NoButton, Qt::NoModifier,
                      Qt::NoScrollPhase, false);
        c.FormMouseWheel(&e);
    }
    // Drawings of two numbers: r with each partner that many times.
    static std::vector<std::vector<int>> partners(int r, const std::vector<std::pair<int, int>>& counts) {
        std::vector<std::vector<int>> out;
        // For r = 3, the list {5, 2}, {1, 2}, {6, 1}, {2, 3} gives 2 + 2 + 1 + 3 = 8 drawings: 3
        // with 5 twice, with 1 twice, with 6 once and with 2 three times.
        for (const auto& [x, n] : counts)
            for (int i = 0; i < n; ++i)
                out.push_back({r, x});
        return out;
    }
    std::vector<fixture::Draw> draws;
};

TEST_F(Chart8Test, ThePairMatrixShowsEveryPairWithItsAverageRow) {
    load(fixture::Game{6, 0, 49, 0}, {{3, 11, 20, 34, 41, 47}, {3, 11, 5, 6, 7, 8}});
    TChart8* chart = open8();
    ASSERT_NE(chart, nullptr);
    EXPECT_EQ(chart->TabCaption(0), QStringLiteral("8. QUESSARYS\u00ae"));
    EXPECT_EQ(chart->TabCaption(2), QStringLiteral("8b. BEST PAIRS"));
    const ui::StringGrid& g = *chart->Grid;
    // A heading, 49 numbers and the average row make 51 rows; the columns have no average, so
    // there are 50.
    ASSERT_EQ(g.RowCount(), 51);
    ASSERT_EQ(g.ColCount(), 50);
    EXPECT_EQ(g.FooterRows(), 1);
    EXPECT_EQ(g.DisplayText(0, 0), QStringLiteral("##"));
    EXPECT_EQ(g.DisplayText(3, 0), QStringLiteral("03"));
    EXPECT_EQ(g.DisplayText(0, 3), QStringLiteral("  03 "));
    // 3 and 11 are in both drawings, 3 and 20 in the first one alone.
    EXPECT_EQ(g.DisplayText(11, 3), QStringLiteral("2"));
    EXPECT_EQ(g.DisplayText(20, 3), QStringLiteral("1"));
    EXPECT_EQ(g.DisplayText(3, 3).trimmed(), QString());
    // A pair that never hit shows a dash, while a number with itself is blank, so the two cases
    // stay distinguishable.
    EXPECT_EQ(g.DisplayText(4, 3), QStringLiteral("-"));
    EXPECT_EQ(g.PlainText(0, 50), QStringLiteral("AVG"));
    EXPECT_EQ(g.DisplayText(3, 50), QStringLiteral("0")); // 9 / 49
    ui::CellLook look;
    chart->GridGetCellColor(3, 3, look);
    EXPECT_EQ(look.background, QColor(0xC0, 0xC0, 0xC0));
    // The mask drops the vertical flags, so the check does not depend on how the text is placed in
    // the height of the cell.
    EXPECT_EQ(chart->GridGetAlignment(0, 3) & Qt::AlignHorizontal_Mask, Qt::AlignHCenter);
    EXPECT_EQ(chart->GridGetAlignment(5, 3) & Qt::AlignHorizontal_Mask, Qt::AlignRight);

    // A pair's cell opens the drawings holding both.
    bool shown = false;
    testsupport::dialogs().expectForm("", [&](QDialog& d) {
        auto* hw = d.findChild<THitWith*>();
        // A failed ASSERT returns from this lambda and not from the test; shown is set after it,
        // so the check behind the click fails as well.
        ASSERT_NE(hw, nullptr);
        EXPECT_EQ(int(hw->List().Draws().size()), 2);
        shown = true;
        d.reject();
    });
    chart->GridClickCell(11, 3);
    EXPECT_TRUE(shown);
    chart->GridClickCell(3, 3); // the diagonal opens nothing
}

TEST_F(Chart8Test, APairsHintSaysHowLongAgoTheyLastHitTogether) {
    // The list counts from 0, so the entries changed below are drawings 50 and 100. The range ends
    // at 100, and the last 20 drawings must not count towards the distance.
    std::vector<std::vector<int>> drawings(120, std::vector<int>{1, 2, 3, 4, 5, 6});
    drawings[49] = {17, 23, 30, 31, 32, 33};
    drawings[99] = {17, 23, 40, 41, 42, 43};
    load(fixture::Game{6, 0, 49, 0}, drawings, 100);
    TChart8* chart = open8();
    // The hint takes column, then row, and names the row's number first. Distance is range end
    // minus drawing plus 1: 100 - 100 + 1 = 1 for 17 and 23, and 100 - 50 + 1 = 51 for 17 and 30.
    EXPECT_EQ(chart->GridGridHint(23, 17),
              Fmt("The numbers 17 and 23 hit together 2 times. Last was 1 drawings ago on %s.\n\nClick here to see "
                  "the drawings.",
                  {history().DrawingDateText(100)}));
    EXPECT_EQ(chart->GridGridHint(30, 17),
              QStringLiteral("The numbers 17 and 30 hit together 1 time. Last was 51 drawings ago on ") +
                  history().DrawingDateText(50) + QStringLiteral(".\n\nClick here to see the drawings."));
    EXPECT_TRUE(chart->GridGridHint(24, 17).startsWith(QStringLiteral("The numbers 17 and 24 have never hit together.")));
    EXPECT_TRUE(chart->GridGridHint(17, 17).startsWith(QStringLiteral("This is always blank")));
}

TEST_F(Chart8Test, HeadingsSortTheRowsRowHeadingsTheColumnsAndTheCornerUndoesBoth) {
    // 3 hits with 2 three times, with 1 and 5 twice each, with 6 once and never with 4. The orders
    // expected below follow from these counts.
    load(fixture::Game{2, 0, 6, 0}, partners(3, {{5, 2}, {1, 2}, {6, 1}, {2, 3}}));
    TChart8* chart = open8();
    const std::vector<int> numberOrder{1, 2, 3, 4, 5, 6};
    ASSERT_EQ(rows(*chart), numberOrder);
    ui::CellLook look;
    // In number order the corner carries the yellow mark; after a sort the clicked heading has it.
    chart->GridGetCellColor(0, 0, look);
    EXPECT_EQ(look.background, QColor(0xFF, 0xFF, 0x00));

    chart->GridClickCell(3, 0); // the heading of 3
    // Most hits with 3 come first. Equal counts put the lower number first, so 1 stands before 5,
    // and 3 itself, having no count, stands with 4 at the end.
    EXPECT_EQ(rows(*chart), (std::vector<int>{2, 1, 5, 6, 3, 4}));
    EXPECT_EQ(chart->Grid->DisplayText(0, 1), QStringLiteral("  02 "));
    EXPECT_EQ(chart->Grid->DisplayText(3, 1), QStringLiteral("3"));
    EXPECT_TRUE(chart->GridGridHint(3, 0).contains(QStringLiteral("Click here to reverse the column sort.")));
    ui::CellLook sorted;
    chart->GridGetCellColor(3, 0, sorted);
    EXPECT_EQ(sorted.background, QColor(0xFF, 0xFF, 0x00));
    chart->GridClickCell(3, 0);
    // The second click turns the whole order round, ties included: 5 now stands before 1 and 4
    // before 3.
    EXPECT_EQ(rows(*chart), (std::vector<int>{4, 3, 6, 5, 1, 2}));
    chart->GridClickCell(0, 0);
    EXPECT_EQ(rows(*chart), numberOrder);
    EXPECT_EQ(chart->SortState(), 0);

    // The corner click before this cleared the row sort, so the rows staying in number order shows
    // that sorting columns leaves them alone.
    chart->GridClickCell(0, 3); // the row of 3 sorts the columns
    EXPECT_EQ(cols(*chart), (std::vector<int>{2, 1, 5, 6, 3, 4}));
    EXPECT_EQ(rows(*chart), numberOrder);
    chart->GridClickCell(0, 7); // the average row: row totals 3: 8, 2: 3, 1 and 5: 2, 6: 1
    EXPECT_EQ(cols(*chart), (std::vector<int>{3, 2, 1, 5, 6, 4}));
    // A click in another column of the average row reverses the same sort; the column does not
    // matter there.
    chart->GridClickCell(1, 7);
    EXPECT_EQ(cols(*chart), (std::vector<int>{4, 6, 5, 1, 2, 3}));
    // A recomputation keeps the sort.
    chart->Recalc();
    // Recalc keeps the average row as the sort key but goes back to most first, so the expected
    // order is the one before the reversal.
    EXPECT_EQ(cols(*chart), (std::vector<int>{3, 2, 1, 5, 6, 4}));
}

TEST_F(Chart8Test, ThePartnerGraphFollowsTheNumberControlsAndSortsByItsAxisTitles) {
    load(fixture::Game{2, 0, 6, 0}, partners(3, {{5, 2}, {1, 2}, {6, 1}, {2, 3}}));
    TChart8* chart = open8();
    chart->GridDblClickCell(0, 3); // the row of 3 opens its graph
    ASSERT_EQ(chart->tabset1->currentIndex(), 1);
    EXPECT_TRUE(chart->btnNumber->isVisible());
    EXPECT_FALSE(chart->Grid->isVisible());
    const ui::GraphModel& m = chart->peGraph1->Model();
    ASSERT_EQ(m.SeriesCount(), 6);
    EXPECT_TRUE(m.ScrollingSubsets());
    // Subsets count from 0, so number 3 is subset 2. There is one series for each number of the
    // game.
    EXPECT_EQ(m.ShownSubset(), 2);
    // One value for each partner from 1 to 6: 1 twice, 2 three times, 3 itself 0, 4 never, 5
    // twice, 6 once.
    EXPECT_EQ(m.Series(2).values, (QVector<double>{2, 3, 0, 0, 2, 1}));
    EXPECT_EQ(m.PointAxisTitle(), QStringLiteral("Numbers that Hit with #03 in Test game."));
    EXPECT_EQ(m.Annotations().size(), 4);
    EXPECT_EQ(chart->ShownNumber(), 3);

    chart->GraphYAxisClick(); // by count with 3, most first, equal counts the higher number first
    // Ties go the other way from the matrix: 5 stands before 1 at two hits, and 4 before 3 at
    // none.
    EXPECT_EQ(chart->GraphOrder(), (std::vector<int>{2, 5, 1, 6, 4, 3}));
    EXPECT_EQ(m.PointLabels().first().trimmed(), QStringLiteral("02"));
    chart->GraphYAxisClick();
    EXPECT_EQ(chart->GraphOrder(), (std::vector<int>{3, 4, 6, 1, 5, 2}));
    chart->GraphXAxisClick(); // sorted by count: back to number order
    EXPECT_EQ(chart->GraphOrder(), (std::vector<int>{1, 2, 3, 4, 5, 6}));
    // Already in number order, so this click on the same title reverses it.
    chart->GraphXAxisClick();
    EXPECT_EQ(chart->GraphOrder(), (std::vector<int>{6, 5, 4, 3, 2, 1}));

    // Puts the graph in count order first, so that the scroll below has a sort to drop.
    chart->GraphYAxisClick();
    // The scroll position counts from 0, so 4 means number 5. Showing another number this way
    // returns the order to 1 to 6.
    chart->GraphVertScrolled(4); // the scroll bar: number 5, number order again
    EXPECT_EQ(chart->ShownNumber(), 5);
    EXPECT_EQ(chart->GraphOrder(), (std::vector<int>{1, 2, 3, 4, 5, 6}));
    // Number 5 was drawn with 3 alone, twice, which leaves one non-zero value in third place.
    EXPECT_EQ(m.Series(4).values, (QVector<double>{0, 0, 2, 0, 0, 0}));

    // The wheel stops at 1 and at the highest number.
    chart->udNumber->setValue(1);
    EXPECT_EQ(chart->ShownNumber(), 1);
    // Turning the wheel up lowers the number and turning it down raises it, so at 1 the upward
    // notch has no effect and at 6 the downward one has none.
    wheel(*chart, 120);
    EXPECT_EQ(chart->ShownNumber(), 1);
    wheel(*chart, -120);
    EXPECT_EQ(chart->ShownNumber(), 2);
    EXPECT_EQ(m.ShownSubset(), 1);
    chart->udNumber->setValue(6);
    wheel(*chart, -120);
    EXPECT_EQ(chart->ShownNumber(), 6);
    EXPECT_EQ(chart->btnNumber->text(), QStringLiteral("#06"));

    // The number controls belong to the graph tab: leaving it hides the button and disables the
    // action.
    chart->tabset1->setCurrentIndex(0);
    EXPECT_FALSE(chart->btnNumber->isVisible());
    EXPECT_FALSE(chart->acPickNumber->isEnabled());
}

TEST_F(Chart8Test, BestAndLeastPartnersShowTwoGroupsEachAndARowOpensItsGraph) {
    // Number 1 gets 12 partners at 5 hits (2 to 13), 12 at 4 hits (14 to 25), and then 26, 27 and
    // 28 with 3, 2 and 1.
    std::vector<std::pair<int, int>> counts;
    for (int x = 2; x <= 13; ++x)
        counts.push_back({x, 5});
    for (int x = 14; x <= 25; ++x)
        counts.push_back({x, 4});
    counts.insert(counts.end(), {{26, 3}, {27, 2}, {28, 1}});
    load(fixture::Game{2, 0, 49, 0}, partners(1, counts));
    TChart8* chart = open8();
    chart->tabset1->setCurrentIndex(2);
    const ui::StringGrid& g = *chart->Grid;
    ASSERT_EQ(g.RowCount(), 50);
    ASSERT_EQ(g.ColCount(), 3);
    EXPECT_EQ(g.PlainText(1, 0), QStringLiteral("HIT MOST WITH"));
    const QString most = g.DisplayText(1, 1);
    for (int x = 2; x <= 13; ++x)
        EXPECT_TRUE(most.contains(Fmt("<b>%.2d</b>", {x}))) << x;
    // The two highest counts are shown. The 12 numbers at 5 hits are listed one by one, while the
    // 12 at 4 hits are given just as their number, in brackets.
    EXPECT_TRUE(most.endsWith(QStringLiteral(")<sub> 5</sub>, (12 Nrs)<sub> 4</sub>"))) << most.toStdString();
    // The two lowest counts above zero are shown, the higher one first. The numbers 29 to 49 never
    // hit with 1 and are left out.
    EXPECT_EQ(g.DisplayText(2, 1), QStringLiteral("<b>27</b><sub> 2</sub>, <b>28</b><sub> 1</sub>"));
    EXPECT_EQ(g.DisplayText(1, 40), QString()); // never hit
    EXPECT_EQ(g.DisplayText(2, 40), QString());
    EXPECT_EQ(chart->GridGetAlignment(1, 5) & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
    EXPECT_EQ(chart->GridGridHint(2, 7),
              QStringLiteral("This shows the numbers that hit LEAST with #07. Click the row to see the graph."));

    chart->GridClickCell(2, 14);
    EXPECT_EQ(chart->tabset1->currentIndex(), 1);
    EXPECT_EQ(chart->ShownNumber(), 14);
}

TEST_F(Chart8Test, ARangeInASmallerStructureLeavesNoRowOfTheLargerOne) {
    std::vector<std::vector<int>> drawings;
    for (int i = 0; i < 60; ++i)
        drawings.push_back({1 + i % 40, 42 + i % 4, 10, 20, 30, 44 - i % 3});
    // Sits in the later part of the history and uses 46 to 49, numbers that exist only in the
    // larger structure added below.
    drawings[55] = {46, 47, 48, 49, 1, 2};
    load(fixture::Game{6, 0, 45, 0}, drawings);
    // The date is that of drawing 51, from which numbers run to 49; the drawings before it belong
    // to the structure that ends at 45.
    AddStructure(history().Header(), draws[50].date, 49);
    // The range is set again because load() set it before the second structure existed.
    history().SetRangeEnd(60);
    history().SetRangeStart(1);
    TChart8* chart = open8();
    ASSERT_EQ(chart->Statistics().Highest(), 49);
    ASSERT_EQ(chart->Grid->RowCount(), 51);
    // Both orders now hold 49 numbers, so the smaller range has to rebuild them and not just
    // shorten the grid.
    chart->GridClickCell(49, 0); // rows by the column of 49
    chart->GridClickCell(0, 50); // columns by the average row

    history().SetRangeEnd(40); // wholly in the 1..45 structure
    chart->Recalc();
    EXPECT_EQ(chart->Statistics().Highest(), 45);
    // 45 numbers give 45 + 2 rows with heading and averages, and 45 + 1 columns.
    EXPECT_EQ(chart->Grid->RowCount(), 47);
    EXPECT_EQ(chart->Grid->ColCount(), 46);
    for (int r = 1; r <= 45; ++r)
        EXPECT_LE(chart->RowNumber(r), 45) << r;
    std::vector<int> c = cols(*chart);
    // Sorted, the columns must read exactly 1 to 45, which catches a number that is missing or
    // appears twice as well as one above 45.
    std::sort(c.begin(), c.end());
    for (int i = 0; i < 45; ++i)
        EXPECT_EQ(c[std::size_t(i)], i + 1);
    EXPECT_EQ(chart->Grid->PlainText(0, 46), QStringLiteral("AVG"));
    chart->tabset1->setCurrentIndex(2);
    EXPECT_EQ(chart->Grid->RowCount(), 46);
    chart->tabset1->setCurrentIndex(1);
    EXPECT_EQ(chart->peGraph1->Model().SeriesCount(), 45);
    EXPECT_EQ(chart->udNumber->maximum(), 45);
}

TEST_F(Chart8Test, AOneBonusGamePairsMainNumbersOnlyWhileTheChartIsOpen) {
    load(fixture::Game{5, 1, 49, 0}, {{1, 2, 3, 4, 5, 6}});
    history().SetBonusMode(bmIncluded);
    TChart8* chart = open8();
    // Opening the chart switches the history to leaving the bonus out, and closing it puts back
    // the mode found before. The history is shared, so a mode left changed would reach its other
    // users.
    EXPECT_EQ(history().BonusMode(), bmLeftOut);
    // 6 is the bonus number of the one drawing, so its pair with 1 is not counted, while 1 and 5
    // are both main numbers and are.
    EXPECT_EQ(chart->Statistics().Count(1, 6), 0);
    EXPECT_EQ(chart->Statistics().Count(1, 5), 1);
    chart->close();
    EXPECT_EQ(history().BonusMode(), bmIncluded);
}

class Chart8PrintTest : public ChartPrintingTest {};

TEST_F(Chart8PrintTest, TheGridTabsPrintUnderTheirTitles) {
    auto* chart = openChart<TChart8>(8);
    ASSERT_NE(chart, nullptr);
    struct Case {
        int tab;
        const char* title;
        const char* id;
    };
    // Tab 1 is the graph and is not among the cases. "RPT #8" is also contained in "RPT #8b", so
    // it is the title that tells the two prints apart.
    for (const Case& c : {Case{0, "8. Quessarys Chart", "RPT #8"}, Case{2, "8b. Best Quessarys Chart", "RPT #8b"}}) {
        chart->tabset1->setCurrentIndex(c.tab);
        const QString text = printNow(chart);
        EXPECT_TRUE(text.contains(QString::fromLatin1(c.id))) << text.left(400).toStdString();
        EXPECT_TRUE(text.contains(QString::fromLatin1(c.title))) << text.left(400).toStdString();
        EXPECT_TRUE(text.contains(QStringLiteral("Test game (game)"))) << c.tab;
    }
}

} // namespace

namespace {

// By eye: RV_SHOT_DIR=dir build/tests/test_charts6d --gtest_also_run_disabled_tests
// --gtest_filter='*ShowsChart8*' leaves pictures of the three tabs and the two printed grids in dir.
TEST_F(Chart8Test, DISABLED_ShowsChart8OverTheDemoHistory) {
    tHvh& h = history();
    ASSERT_TRUE(LoadDemo649(h));
    TChart8* chart = open8();
    ASSERT_NE(chart, nullptr);
    const QString dir = qEnvironmentVariable("RV_SHOT_DIR");
    chart->setGeometry(40, 40, 1400, 860);
    for (int tab : {0, 1, 2}) {
        chart->tabset1->setCurrentIndex(tab);
        // Gives the tab time to lay out and paint before its picture is taken.
        QTest::qWait(600);
        if (dir.isEmpty()) continue;
        chart->grab().save(dir + QStringLiteral("/chart8-%1.png").arg(tab));
        if (tab == 1) continue;
        // With no printers reported, printing asks for a file to save to, which the answer queued
        // next supplies.
        ui::SetSystemPrinterSource([] { return ui::SystemPrinters{}; });
        testsupport::dialogs().expectSaveFile(dir + QStringLiteral("/chart8-%1.pdf").arg(tab));
        chart->acPrintNow->trigger();
        // The source is set outside the fixture, so it is reset here and does not carry over into
        // what runs next.
        ui::SetSystemPrinterSource(nullptr);
    }
}

} // namespace
