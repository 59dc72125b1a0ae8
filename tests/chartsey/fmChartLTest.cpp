// Chart L's window: the drawings tab's cells and heading sort, the summaries' "--" rows, the forced
// main-numbers mode of a one-bonus game given back on closing with the history unmodified, the two bar
// graphs and their title clicks, the hints, current rows, sort gradient and each tab's lines, and the
// drawings of a gap total.
#include "../charts/ChartFixture.h"
#include "LookByEye.h"
#include "Colors.h"
#include "Fmt.h"
#include "Graph.h"
#include "StringGrid.h"
#include "fmChartL.h"
#include "fmHitWith.h"

#include <QAction>
#include <QCoreApplication>
#include <QDialog>
#include <QTabBar>

using namespace charttest;

namespace {

// Tests that read a history build or load it before openL(), because the chart takes up whatever
// history and range stand at that moment. The empty-range test alone swaps the history under an
// open chart, and so has to call Recalc() itself.
class ChartLForm : public ChartPrintingTest {
protected:
    // Returns null when the chart did not open: EXPECT_NE notes the failure but lets the code run
    // on, and ASSERT_NE cannot be used in a function that returns a value. Callers therefore
    // assert the pointer again before they use it.
    TChartL* openL() {
        auto* chart = openChart<TChartL>(21);
        EXPECT_NE(chart, nullptr);
        return chart;
    }
};

TEST_F(ChartLForm, DrawingsTabShowsNumbersGapsAndSummariesAndSortsOnHeadingClicks) {
    // The first drawing is given unsorted to show that the cells sort it: 03 09 10 24. A gap
    // counts the numbers strictly between two neighbours, so 9-3-1 = 5, 10-9-1 = 0 and 24-10-1 =
    // 13.
    fixture::build(history(), root + QStringLiteral("hist/game.hvh"), fixture::Game{4, 0, 49, 0},
                   {{QDate(2024, 1, 7), {24, 3, 10, 9}, 0}, {QDate(2024, 1, 8), {1, 2, 3, 4}, 0}});
    history().SetRangeEnd(2);
    history().SetRangeStart(1);
    TChartL* chart = openL();
    ASSERT_NE(chart, nullptr);
    EXPECT_EQ(chart->TabCaption(0), QStringLiteral("L. Gaps Distribution"));
    EXPECT_EQ(chart->TabCaption(1), QStringLiteral("L1. Summary"));
    const QString drawing = chart->GridGetDisplText(3, 1);
    EXPECT_TRUE(drawing.startsWith(QStringLiteral("03<font"))) << drawing.toStdString();
    EXPECT_TRUE(drawing.contains(QStringLiteral("<sup>-05-</sup>")));
    EXPECT_TRUE(drawing.contains(QStringLiteral("<sup>-13-</sup></font>24")));
    // Columns 4 to 6 hold the average, the largest and the total of the gaps 5, 0 and 13: 18/3 =
    // 6.0, 13 and 18.
    EXPECT_EQ(chart->GridGetDisplText(4, 1).trimmed(), QStringLiteral("6.0"));
    EXPECT_EQ(chart->GridGetDisplText(5, 1), QStringLiteral("13  "));
    EXPECT_EQ(chart->GridGetDisplText(6, 1), QStringLiteral("18  "));
    // Row 0 is the heading row, so a click there sorts. Column 0 then tells which drawing has come
    // to the top, and a second click on the same heading reverses the order.
    chart->GridClickCell(6, 0); // TOT ascending: drawing 2 (total 0) first
    EXPECT_EQ(chart->GridGetDisplText(0, 1), QStringLiteral("2  "));
    chart->GridClickCell(6, 0);
    EXPECT_EQ(chart->GridGetDisplText(0, 1), QStringLiteral("1  "));

    chart->tabset1->setCurrentIndex(1);
    // The caption of tab 1 depends on whether it is the current tab: the short form checked above
    // grows to this longer one once it is selected.
    EXPECT_EQ(chart->TabCaption(1), QStringLiteral("L1. Gaps Summary"));
    EXPECT_EQ(chart->GridGetDisplText(1, 1), QStringLiteral("4  ")); // gap 0: one in drawing 1, three in 2
    // Row r of the summary stands for gap r-1. Row 15 is gap 14, one past the largest gap of 13,
    // and rows past the largest show "--" instead of a count.
    EXPECT_EQ(chart->GridGetDisplText(0, 15), QStringLiteral("14  "));
    EXPECT_EQ(chart->GridGetDisplText(1, 15), QStringLiteral("--  "));
    chart->tabset1->setCurrentIndex(3);
    // The totals summary counts the same way: row 19 is total 18, which came once. Row 2 is total
    // 1, which never came but lies below the largest and so shows 0, while row 20 is total 19 and
    // shows "--".
    EXPECT_EQ(chart->GridGetDisplText(1, 19), QStringLiteral("1  "));
    EXPECT_EQ(chart->GridGetDisplText(1, 2), QStringLiteral("0  "));
    EXPECT_EQ(chart->GridGetDisplText(1, 20), QStringLiteral("--  "));
}

// An empty position stays in its place and every number carries the gap to its own neighbour, so the
// gaps shown are the ones TOT adds up.
TEST_F(ChartLForm, AnEmptyPositionKeepsItsPlaceAndEachNumberItsOwnGap) {
    // The 0 is the empty position. The other four numbers are sorted around it, giving 08 00 11 16
    // 17, with the 0 still second.
    fixture::build(history(), root + QStringLiteral("hist/game.hvh"), fixture::Game{5, 0, 49, 0},
                   {{QDate(2024, 1, 7), {11, 0, 17, 8, 16}, 0}});
    TChartL* chart = openL();
    ASSERT_NE(chart, nullptr);
    // The first arg() fills %1 with the font size, four fifths of the cell's in whole points (10
    // gives 8). That leaves %2 as the lowest marker, which each later sup.arg() fills with a gap.
    const QString sup = QStringLiteral("<font color=\"clnavy\" size=\"%1\"><sup>-%2-</sup></font>")
                            .arg(chart->Grid->CellFont().pointSize() * 4 / 5);
    // No gap is written between 08 and 00, where the next number is lower. The empty position then
    // counts as 0 towards its right neighbour: 11-0-1 = 10, followed by 16-11-1 = 4 and 17-16-1 =
    // 0.
    EXPECT_EQ(chart->GridGetDisplText(3, 1), QStringLiteral("08") + QStringLiteral("00") + sup.arg(QStringLiteral("10")) +
                                                 QStringLiteral("11") + sup.arg(QStringLiteral("04")) +
                                                 QStringLiteral("16") + sup.arg(QStringLiteral("00")) +
                                                 QStringLiteral("17"));
    // 10 + 4 + 0 = 14, so the pair without a shown gap adds nothing to the total.
    EXPECT_EQ(chart->GridGetDisplText(6, 1), QStringLiteral("14  "));
}

TEST_F(ChartLForm, OneBonusGameIsShownWithoutBonusAndGetsItsModeBackUnmodified) {
    loadGame(fixture::Game{6, 1, 49, 0});
    // Cleared after loading, so that the last check sees only what opening and closing the chart
    // do to the flag.
    history().SetModified(false);
    ASSERT_EQ(history().BonusMode(), bmIncluded);
    TChartL* chart = openL();
    ASSERT_NE(chart, nullptr);
    EXPECT_EQ(int(history().BonusMode()), 0);
    // The statistics work with the six main numbers; the bonus number is not counted as a seventh
    // position.
    EXPECT_EQ(chart->Stats().P(), 6);
    chart->close();
    // Lets events queued by the close run before the mode is read back.
    QCoreApplication::processEvents();
    EXPECT_EQ(history().BonusMode(), bmIncluded);
    EXPECT_FALSE(history().IsModified());
}

// Three drawings: gaps 05 00 13 (total 18), 00 00 00 (total 0), 01 01 01 (total 3).
class ChartLSmall : public ChartLForm {
protected:
    // Over the three drawings there are nine gaps: 0 four times (one in drawing 1, three in
    // drawing 2), 1 three times, and 5 and 13 once each. The expected bars, hints and counts in
    // the tests below come from these figures and from the totals 18, 0 and 3.
    TChartL* openSmall() {
        fixture::build(history(), root + QStringLiteral("hist/game.hvh"), fixture::Game{4, 0, 49, 0},
                       {{QDate(2024, 1, 7), {24, 3, 10, 9}, 0},
                        {QDate(2024, 1, 8), {1, 2, 3, 4}, 0},
                        {QDate(2024, 1, 9), {1, 3, 5, 7}, 0}});
        history().SetRangeEnd(3);
        history().SetRangeStart(1);
        return openL();
    }
    // Labels and values are read in the order of the bars, so index i in both lists belongs to the
    // same bar, and a sort shows up in both.
    static QStringList labels(const TChartL* chart) { return chart->peGraph1->Model().PointLabels(); }
    static QVector<double> values(const TChartL* chart) { return chart->peGraph1->Model().Series(0).values; }
};

TEST_F(ChartLSmall, GraphsEndAtTheLargestGapAndTotalAndSortOnTheirTitles) {
    TChartL* chart = openSmall();
    ASSERT_NE(chart, nullptr);
    chart->tabset1->setCurrentIndex(2);
    EXPECT_FALSE(chart->peGraph1->isHidden());
    EXPECT_TRUE(chart->Grid->isHidden());
    // Both graph tabs draw on the same peGraph1, so this reference stays good after a tab change
    // and then shows the other graph's contents.
    const ui::GraphModel& m = chart->peGraph1->Model();
    ASSERT_EQ(m.SeriesCount(), 1);
    EXPECT_EQ(m.Series(0).name, QStringLiteral("Hits with Lotto Number 01"));
    EXPECT_EQ(m.Axis(0).title, QStringLiteral("Number of Times"));
    EXPECT_EQ(m.PointAxisTitle(), QStringLiteral("Gap frequescies in Test game."));
    ASSERT_EQ(m.Subtitles().size(), 2);
    EXPECT_EQ(m.Subtitles()[1], QStringLiteral(" Click on \"Number of Times\" or \"Gap frequencies\" to sort.||"));
    // Gaps 00..13, the last bar the largest gap; an annotation on each bar above 0, at its point.
    QVector<double> gaps(14, 0);
    gaps[0] = 4, gaps[1] = 3, gaps[5] = 1, gaps[13] = 1;
    EXPECT_EQ(values(chart), gaps);
    ASSERT_EQ(labels(chart).size(), 14);
    EXPECT_EQ(labels(chart).front(), QStringLiteral("00"));
    EXPECT_EQ(labels(chart).back(), QStringLiteral("13"));
    ASSERT_EQ(m.Annotations().size(), 4);
    // Annotations are counted over the bars above 0 only: the fourth one, index 3, belongs to gap
    // 13 and has that bar's position as its x.
    EXPECT_EQ(m.Annotations()[3].x, 13.0);
    EXPECT_EQ(m.Annotations()[3].text, QStringLiteral("1"));

    // "Number of Times": most first, equal counts the higher gap first; again: fewest first.
    emit chart->peGraph1->axisTitleClicked(0);
    EXPECT_EQ(labels(chart).mid(0, 4), (QStringList{"00", "01", "13", "05"}));
    EXPECT_EQ(values(chart).mid(0, 4), (QVector<double>{4, 3, 1, 1}));
    EXPECT_EQ(m.Annotations()[0].x, 0.0);
    EXPECT_EQ(m.Annotations()[0].text, QStringLiteral("4"));
    emit chart->peGraph1->axisTitleClicked(0);
    // The second click gives the exact reverse of the first order. Gaps that never came now lead,
    // the lower gap first among equals, and 02 is the lowest gap with a count of 0.
    EXPECT_EQ(labels(chart).front(), QStringLiteral("02"));
    EXPECT_EQ(labels(chart).back(), QStringLiteral("00"));
    // The caption below: back in gap order, then reversed.
    emit chart->peGraph1->pointTitleClicked();
    EXPECT_EQ(values(chart), gaps);
    emit chart->peGraph1->pointTitleClicked();
    EXPECT_EQ(labels(chart).front(), QStringLiteral("13"));

    // The totals graph keeps its own order: totals 00..18.
    chart->tabset1->setCurrentIndex(4);
    EXPECT_EQ(chart->TabCaption(4), QStringLiteral("L4. Gaps Totals Graph"));
    EXPECT_EQ(m.Series(0).name, QStringLiteral("Draw Totals"));
    EXPECT_EQ(m.PointAxisTitle(), QStringLiteral("Draw Gap Totals in Test game."));
    EXPECT_EQ(m.Subtitles()[1], QStringLiteral(" Click on \"Number of Times\" or \"Totals\" to sort.||"));
    // Totals 0 to 18 make 19 bars, of which only 0, 3 and 18 are above zero; hence the three
    // annotations.
    ASSERT_EQ(values(chart).size(), 19);
    EXPECT_EQ(labels(chart).front(), QStringLiteral("00"));
    EXPECT_EQ(values(chart)[0], 1.0);
    EXPECT_EQ(values(chart)[3], 1.0);
    EXPECT_EQ(values(chart)[18], 1.0);
    EXPECT_EQ(m.Annotations().size(), 3);
    chart->tabset1->setCurrentIndex(2);
    // Back on the gaps graph the reversed gap order is still in force, so visiting the totals
    // graph did not reset it.
    EXPECT_EQ(labels(chart).front(), QStringLiteral("13"));
}

TEST_F(ChartLSmall, HintsNameTheCellsValues) {
    TChartL* chart = openSmall();
    ASSERT_NE(chart, nullptr);
    EXPECT_TRUE(chart->GridGridHint(3, 0).endsWith(
        QStringLiteral("shown \"-00-\"\r\n\r\nClick to sort (or reverse sort) the drawings by Numbers Drawn.")));
    // Rows in drawing order: drawing 1 in row 1.
    const std::pair<int, QString> rowHints[] = {
        {3, "This shows the 4 numbers drawn in draw 1: 03,09,10 and 24 and the 3 gaps (the 3 small numbers): "
            "05,00 and 13. "},
        {4, "The average of the 3 gaps for draw 1 is 6.0"},
        {5, "The largest gap in draw 1 is 13"},
        {6, "The total of the 3 gaps in draw 1 is 18"},
    };
    for (const auto& [col, hint] : rowHints) EXPECT_EQ(chart->GridGridHint(col, 1), hint) << col;
    EXPECT_TRUE(chart->GridGridHint(0, 1).startsWith(QStringLiteral("This row shows information for drawing 1 on ")));
    // Row 4 is the footer under the heading and three drawings. Its average is (18 + 0 + 3) / 3 =
    // 7.0.
    EXPECT_EQ(chart->GridGridHint(6, 4), Fmt(QStringLiteral("Average of gap totals is %.1n   "), {7.0}));
    EXPECT_TRUE(chart->GridGridHint(0, 4).isEmpty());

    chart->tabset1->setCurrentIndex(1);
    EXPECT_EQ(chart->GridGridHint(1, 1), QStringLiteral("A gap of 00 was found 4 times in the 3 drawings."));
    // The label column keeps its ordinary hint even for a gap beyond the largest. The totals tab
    // differs: there a total that never came has one and the same hint in all five columns.
    EXPECT_EQ(chart->GridGridHint(0, 15), QStringLiteral("This row shows the times and percentages for a gap of 14."));
    EXPECT_TRUE(chart->GridGridHint(0, 0).startsWith(
        QStringLiteral("This column shows each of the GAPS found in the 3 drawings of Test game.")));

    chart->tabset1->setCurrentIndex(3);
    EXPECT_EQ(chart->GridGridHint(1, 19), QStringLiteral("1 drawing had a gap total of 18.\n\nClick on the \"1\", to "
                                                         "see the drawings with gap totals of 18."));
    // A total between the smallest and largest that never came, and one beyond the largest.
    for (int row : {3, 21})
        for (int col = 0; col < 5; ++col)
            EXPECT_EQ(chart->GridGridHint(col, row),
                      QStringLiteral("No drawings in the 3 drawings have had a gap total of %1.").arg(row - 1));
    // Row 4 is total 3, and column 4 counts from that total up to the largest, so drawings 1 and 3
    // fall in it. The percentage is taken from the cell itself, which ties the hint to what the
    // grid shows.
    EXPECT_EQ(chart->GridGridHint(4, 4),
              Fmt(QStringLiteral("%s percentage of the 3 drawings had a gap total between 3 and 18."),
                  {chart->GridGetDisplText(4, 4).trimmed()}));
}

TEST_F(ChartLSmall, CurrentRowsSortGradientAndEachTabsLines) {
    TChartL* chart = openSmall();
    ASSERT_NE(chart, nullptr);
    ui::StringGrid* g = chart->Grid;
    EXPECT_EQ(g->Row(), 3); // the last drawing row, above the footer
    ui::CellLook look;
    // The colour handler is called directly, so no painting is needed. The sorted column's heading
    // runs from one colour to the other, and reversing the sort makes the second colour the
    // starting one.
    g->OnGetCellColor(0, 0, look);
    EXPECT_EQ(look.background, ui::ColorFromTColor(0xFF9191));
    EXPECT_EQ(look.gradientTo, ui::ColorFromTColor(0x00FFFF));
    chart->GridClickCell(0, 0);
    look = {};
    g->OnGetCellColor(0, 0, look);
    EXPECT_EQ(look.background, ui::ColorFromTColor(0x00FFFF));
    // Emptied before the next call, so that a gradient left over from column 0 cannot be mistaken
    // for one set on column 6.
    look = {};
    g->OnGetCellColor(6, 0, look);
    EXPECT_FALSE(look.gradientTo.isValid());

    // Lines off on the drawings tab only; each grid tab reads its own.
    chart->acHorzLines->trigger();
    ASSERT_FALSE(g->HorzLines());
    chart->tabset1->setCurrentIndex(1);
    EXPECT_EQ(g->Row(), 1);
    EXPECT_TRUE(g->HorzLines());
    chart->tabset1->setCurrentIndex(3);
    EXPECT_EQ(g->Row(), 1);
    EXPECT_TRUE(g->HorzLines());
    chart->tabset1->setCurrentIndex(0);
    EXPECT_FALSE(g->HorzLines());
    // Each grid tab has its own settings section, chartL for tab 0 and chartL1 for tab 1, so the
    // switch made on tab 0 leaves the other at true.
    EXPECT_FALSE(cfg->GetBool(QStringLiteral("chartL"), QStringLiteral("horzlines"), true));
    EXPECT_TRUE(cfg->GetBool(QStringLiteral("chartL1"), QStringLiteral("horzlines"), true));
}

TEST_F(ChartLSmall, ATimesClickListsTheDrawingsOfThatTotal) {
    TChartL* chart = openSmall();
    ASSERT_NE(chart, nullptr);
    chart->tabset1->setCurrentIndex(3);
    std::vector<int> listed;
    // The expectation has to stand before the click, because the callback runs while the click is
    // being handled. It copies the listed drawings out and rejects the dialog; if no THitWith is
    // found, the list stays empty and the comparison below fails.
    testsupport::dialogs().expectForm(QStringLiteral("1 Drawings with Gap Total of 3"), [&](QDialog& d) {
        if (auto* hw = d.findChild<THitWith*>()) listed = hw->List().Draws();
        d.reject();
    });
    chart->GridClickCell(1, 4);
    // Clears the recorded calls too, so that the check after the next click sees only what that
    // click opened.
    testsupport::dialogs().verifyAndClear();
    EXPECT_EQ(listed, (std::vector<int>{3}));
    chart->GridClickCell(1, 3); // total 2 never came: nothing opens
    EXPECT_TRUE(testsupport::dialogs().calls().isEmpty());
}

TEST_F(ChartLSmall, AnEmptyRangeShowsHeadingsAndNoAverages) {
    TChartL* chart = openSmall();
    ASSERT_NE(chart, nullptr);
    fixture::build(history(), root + QStringLiteral("hist/empty.hvh"), fixture::Game{4, 0, 49, 0}, {});
    // The open chart works from its earlier results until it is told to recalculate.
    chart->Recalc();
    EXPECT_EQ(chart->Grid->RowCount(), 2);
    EXPECT_EQ(chart->GridGetDisplText(3, 0), QStringLiteral(" DRAWING"));
    EXPECT_TRUE(chart->GridGetDisplText(4, 1).isEmpty());
    EXPECT_TRUE(chart->GridGridHint(4, 1).isEmpty());
    chart->tabset1->setCurrentIndex(1);
    // With no drawings the row for gap 0 remains and shows a count of 0, but its percentage is
    // blank, as there is nothing to divide by.
    EXPECT_EQ(chart->GridGetDisplText(1, 1), QStringLiteral("0  "));
    EXPECT_TRUE(chart->GridGetDisplText(2, 1).isEmpty());
    chart->tabset1->setCurrentIndex(4);
    // The totals graph likewise keeps a single bar for total 0, and as its value is 0 it gets no
    // annotation.
    EXPECT_EQ(chart->peGraph1->Model().Series(0).values, QVector<double>{0});
    EXPECT_TRUE(chart->peGraph1->Model().Annotations().isEmpty());
}

TEST_F(ChartLSmall, GridTabsPrintWithTheirReportIds) {
    TChartL* chart = openSmall();
    ASSERT_NE(chart, nullptr);
    QString text = printNow(chart);
    EXPECT_TRUE(text.contains(QStringLiteral("RPT #L"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("COLUMN AVERAGES")));
    // Printing follows the current tab, so the tab is changed before the second report is made.
    chart->tabset1->setCurrentIndex(3);
    text = printNow(chart);
    EXPECT_TRUE(text.contains(QStringLiteral("RPT #L3"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("Reverse")));
}

// Every tab over the demo 6/49 history on a real display, and tab 0 printed (its last full page), for a
// look by eye. Run under a display with RV_DEMO=<demo649.hvh> RV_TEST_KEEP_PLATFORM=1 QT_QPA_PLATFORM=xcb
// RV_SHOT_DIR=<folder> and --gtest_also_run_disabled_tests --gtest_filter='*DISABLED_ShowsEveryTab*'.
TEST_F(ChartLForm, DISABLED_ShowsEveryTabOverADemoHistory) {
    const QString dir = qEnvironmentVariable("RV_SHOT_DIR");
    ASSERT_TRUE(history().LoadFromFile(qEnvironmentVariable("RV_DEMO")));
    history().SetBonusMode(bmNoBonus);
    TChartL* chart = openL();
    ASSERT_NE(chart, nullptr);
    chart->resize(900, 760);
    chart->show();
    for (int t = 0; t < 5; ++t) {
        chart->tabset1->setCurrentIndex(t);
        // The byte array made by toLatin1() lives until the end of this statement, so the pointer
        // from constData() is valid throughout the call but must not be kept in a variable.
        testsupport::lookShot(chart, QStringLiteral("chartL%1.png").arg(t).toLatin1().constData());
    }
    chart->tabset1->setCurrentIndex(2);
    emit chart->peGraph1->axisTitleClicked(0);
    testsupport::lookShot(chart, "chartL2-sorted.png");
    chart->tabset1->setCurrentIndex(0);
    chart->GridClickCell(6, 0);
    testsupport::lookShot(chart, "chartL0-sorted.png");
    // Sorts by the drawing column again, so the PDF is not printed in the order of the totals.
    chart->GridClickCell(0, 0);
    if (!dir.isEmpty()) {
        // The file name must be lined up before the print action is triggered, since the save
        // dialog is answered during the trigger.
        testsupport::dialogs().expectSaveFile(dir + QStringLiteral("/chartL0.pdf"));
        chart->acPrintNow->trigger();
    }
}

} // namespace
