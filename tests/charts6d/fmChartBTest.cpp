// Chart B's window offscreen: captions that follow N, the In-Last dialog and its stored key, the sorts and
// footer hints of tab B, the highlight of tab B2, the analysis of tab B3 with its marker, the report of
// tab B4, the points of graph B5, and printing.
#include "fmChartB.h"
#include "../charts/ChartFixture.h"
#include "Colors.h"
#include "Printers.h"
#include "TestEnv.h"
#include "fmPrintReady.h"
#include "TarqNumbers.h"
#include "uHitStats.h"

#include <QAction>
#include <QCheckBox>
#include <QDialog>
#include <QRadioButton>
#include <QTest>
#include <QLineEdit>
#include <QPushButton>

using namespace charttest;

namespace {

// Opens the chart over the history that ChartTest provides. A test that loads other drawings does
// so before openB(), since the hit statistics are rebuilt there from whatever the history holds at
// that moment.
class ChartBForm : public ChartTest {
protected:
    TChartB* openB() {
        cfg->HitStats()->Rebuild(&history());
        auto* chart = openChart<TChartB>(11);
        // ASSERT_NE cannot be used in a function that returns a value, so a failed open is only
        // recorded here and the null pointer is handed on to the caller.
        EXPECT_NE(chart, nullptr);
        return chart;
    }
    // The In-Last dialog answers with text, the box ticked or not.
    static void answerInLast(const QString& text, bool always) {
        // The answer is queued before the action that opens the dialog is triggered. By then
        // answerInLast has returned, which is why text and always are captured by copy and not by
        // reference.
        testsupport::dialogs().expectForm(QStringLiteral("Change How Many Games Back"), [=](QDialog& d) {
            d.findChild<QLineEdit*>(QStringLiteral("edValue"))->setText(text);
            d.findChild<QCheckBox*>(QStringLiteral("cbVerify"))->setChecked(always);
            d.findChild<QPushButton*>(QStringLiteral("btnOK"))->click();
        });
    }
    QString cell(const TChartB& chart, int col, int row) const { return chart.Grid->PlainText(col, row).trimmed(); }
};

TEST_F(ChartBForm, CaptionsFollowNAndTheB1PrintTitleStays) {
    TChartB* chart = openB();
    ASSERT_NE(chart, nullptr);
    EXPECT_EQ(chart->windowTitle(), QStringLiteral("Chart B - Test game"));
    EXPECT_EQ(chart->TabCaption(0), QStringLiteral("B. Parvance of History\u00ae"));
    EXPECT_EQ(chart->TabCaption(5), QStringLiteral("B5. Graph"));
    // With the box unticked, 7 applies to the open window alone: captions, action text and
    // InLast() follow it, while the stored key stays absent.
    answerInLast(QStringLiteral("7"), false);
    chart->acChangeL50->trigger();
    EXPECT_EQ(chart->InLast(), 7);
    EXPECT_EQ(chart->TabCaption(1), QStringLiteral("B1. L7 Stats"));
    EXPECT_EQ(chart->TabCaption(3), QStringLiteral("B3. Analysis"));
    EXPECT_EQ(chart->acChangeL50->text(), QStringLiteral("Change IN-L7"));
    // B1 carries N in its caption even while another tab is current. B3 shows N only while it is
    // the current tab, so the switch to tab 3 and then to tab 1 has to bring the plain caption
    // back.
    chart->tabset1->setCurrentIndex(3);
    EXPECT_EQ(chart->TabCaption(3), QStringLiteral("B3. L7 Analysis/Projection"));
    EXPECT_EQ(cell(*chart, 0, 1), QStringLiteral("IN L7"));
    chart->tabset1->setCurrentIndex(1);
    EXPECT_EQ(chart->TabCaption(3), QStringLiteral("B3. Analysis"));
    EXPECT_EQ(chart->TabCaption(1), QStringLiteral("B1. L7 Stats"));
    EXPECT_TRUE(chart->acGameBack->isVisible());
    // Not stored without the box.
    EXPECT_EQ(cfg->GetInteger(QStringLiteral("game"), QStringLiteral("inl50"), 0), 0);
}

TEST_F(ChartBForm, TheInLastDialogStoresClearsAndRefuses) {
    TChartB* chart = openB();
    // Read before any answer is given, because a later step compares InLast() with it after 9 has
    // been stored and cleared again. Being above 0, it cannot be confused with the 0 that is typed
    // to clear the key.
    const int first = chart->Statistics().DefaultShortInLast;
    ASSERT_GT(first, 0);
    answerInLast(QStringLiteral("9"), true);
    chart->acChangeL50->trigger();
    EXPECT_EQ(cfg->GetInteger(QStringLiteral("game"), QStringLiteral("inl50"), 0), 9);
    EXPECT_EQ(chart->InLast(), 9);

    // 0 with the box ticked removes the key and brings back the default of the first recalculation.
    answerInLast(QStringLiteral("0"), true);
    chart->acChangeL50->trigger();
    EXPECT_FALSE(cfg->ValueExists(QStringLiteral("game"), QStringLiteral("inl50")));
    EXPECT_EQ(chart->InLast(), first);

    // Above 2000: a warning and nothing changes.
    answerInLast(QStringLiteral("2001"), true);
    // The message is queued after the form since it appears while the dialog is being answered. No
    // pending expectation afterwards means that both the dialog and the warning came up.
    testsupport::dialogs().expectMessage(QStringLiteral("The In-Last value must be between 0 and 2000."));
    chart->acChangeL75->trigger();
    EXPECT_EQ(testsupport::dialogs().pending(), 0);
    EXPECT_EQ(chart->LongInLast(), chart->Statistics().DefaultLongInLast);
    EXPECT_FALSE(cfg->ValueExists(QStringLiteral("game"), QStringLiteral("inl75")));

    // The rows dialog takes 5..1995 only.
    chart->tabset1->setCurrentIndex(1);
    // 4 lies just below the lower bound and leaves the row count alone, then 12 is taken. The loop
    // checks only the outcome: 12 games-out rows, and a grid of 12 + 2 = 14 rows.
    for (const char* text : {"4", "12"}) {
        testsupport::dialogs().expectForm(QStringLiteral("Games-Out Rows to Show"), [text](QDialog& d) {
            d.findChild<QLineEdit*>(QStringLiteral("edValue"))->setText(QString::fromLatin1(text));
            d.findChild<QPushButton*>(QStringLiteral("btnOK"))->click();
        });
        chart->acGameBack->trigger();
    }
    EXPECT_EQ(chart->GamesOutRows(), 12);
    EXPECT_EQ(chart->Grid->RowCount(), 14);
    // The stored count is read back after the window has closed. The read falls back to 5, so 12
    // can only come from a stored value.
    chart->close();
    EXPECT_EQ(cfg->GetInteger(QStringLiteral("chartb2"), QStringLiteral("showouts"), 5), 12);
}

TEST_F(ChartBForm, TheInLastDialogSaysWhyItRefusesAndStaysOpenForAnotherTry) {
    TChartB* chart = openB();
    // Short 4 and long 9 are set first, so that the two windows lie close enough together for a
    // small number to cross the other one.
    answerInLast(QStringLiteral("4"), false);
    chart->acChangeL50->trigger();
    answerInLast(QStringLiteral("9"), false);
    chart->acChangeL75->trigger();
    ASSERT_EQ(chart->InLast(), 4);
    ASSERT_EQ(chart->LongInLast(), 9);
    const QString bounds = QStringLiteral("The In-Last value must be between 0 and 2000.");
    struct Refused {
        bool longWindow;
        const char* typed;
        QString reason;
    };
    // The order of the rows matters. Each case ends with a valid answer, 5 for the short window
    // and 9 for the long one. By the last case the short window has therefore moved from 4 to 5,
    // which is why that reason names L-5.
    const Refused refused[] = {
        {false, "abc", bounds},
        {false, "-1", bounds},
        {true, "2001", bounds},
        {false, "10", QStringLiteral("The short In-Last window (L-10) cannot be longer than the long one (L-9).")},
        {true, "3", QStringLiteral("The long In-Last window (L-3) cannot be shorter than the short one (L-5).")},
    };
    for (const Refused& r : refused) {
        SCOPED_TRACE(r.typed);
        bool stayedOpen = false;
        // Capturing by reference works here because trigger() runs the handler before this pass of
        // the loop ends, while r and stayedOpen still exist.
        testsupport::dialogs().expectForm(QStringLiteral("Change How Many Games Back"), [&](QDialog& d) {
            auto* edit = d.findChild<QLineEdit*>(QStringLiteral("edValue"));
            // Queued inside the handler, right before the click on OK that raises it. If it is no
            // longer pending after the click, the refusal was shown with exactly this reason.
            testsupport::dialogs().expectMessage(r.reason);
            edit->setText(QString::fromLatin1(r.typed));
            d.findChild<QPushButton*>(QStringLiteral("btnOK"))->click();
            // Three signs together show that the dialog stayed open: the warning was used up, the
            // result is not Accepted, and the field still holds what was typed, ready to be
            // corrected.
            stayedOpen = testsupport::dialogs().pending() == 0 && d.result() != QDialog::Accepted &&
                         edit->text() == QString::fromLatin1(r.typed);
            // A value within both windows is taken at the next try.
            edit->setText(r.longWindow ? QStringLiteral("9") : QStringLiteral("5"));
            d.findChild<QPushButton*>(QStringLiteral("btnOK"))->click();
        });
        (r.longWindow ? chart->acChangeL75 : chart->acChangeL50)->trigger();
        EXPECT_TRUE(stayedOpen);
        EXPECT_EQ(r.longWindow ? chart->LongInLast() : chart->InLast(), r.longWindow ? 9 : 5);
        // The rule behind the last two refusals: the short window is at most as long as the long
        // one, whatever was typed before.
        EXPECT_LE(chart->InLast(), chart->LongInLast());
    }
    chart->tabset1->setCurrentIndex(0);
    // Tab B heads columns 5 and 6 with the short and the long window, so the accepted values must
    // have reached the grid as well as the getters.
    EXPECT_EQ(cell(*chart, 5, 0), QStringLiteral("L-5"));
    EXPECT_EQ(cell(*chart, 6, 0), QStringLiteral("L-9"));
}

TEST_F(ChartBForm, TabBSortsByDayInRangeOrderAndItsFooterRowsExplainTheirColumns) {
    TChartB* chart = openB();
    const ui::StringGrid& g = *chart->Grid;
    // One heading row, a row per drawing of the range, and two footer rows, the last of them the
    // median. The drawings therefore fill rows 1 to RangeCount().
    ASSERT_EQ(g.RowCount(), history().RangeCount() + 3);
    // Sorting by another column first makes the next click on DAY a fresh choice, which starts
    // ascending, and not a second click, which would reverse.
    chart->GridClickCell(7, 0); // by sums
    EXPECT_LE(ParseLooseInteger(cell(*chart, 7, 1)), ParseLooseInteger(cell(*chart, 7, 2)));
    chart->GridClickCell(2, 0); // DAY
    EXPECT_EQ(chart->SortColumn(0), 2);
    // DrawingRow() counts from 0 within the range while grid rows count from 1 below the heading,
    // so in range order row 1 holds drawing 0. After the reversing click row 1 holds RangeCount()
    // - 1.
    for (int row = 1; row <= history().RangeCount(); ++row)
        ASSERT_EQ(chart->DrawingRow(row), row - 1);
    EXPECT_EQ(cell(*chart, 0, 1), QStringLiteral("1"));
    chart->GridClickCell(2, 0);
    EXPECT_EQ(chart->DrawingRow(1), history().RangeCount() - 1);

    const int median = g.RowCount() - 1;
    EXPECT_EQ(cell(*chart, 3, median), QStringLiteral("Median"));
    const tChartBStats& s = chart->Statistics();
    // The hint is rebuilt from the statistics. The average is the total of hits divided by the
    // drawings in the range; the median is kept times ten, so a ShortMedian10 of 25 reads 2.5.
    EXPECT_EQ(chart->GridHint(5, median),
              QStringLiteral("For number of hits within %1 drawings:\n    AVERAGE is %2,\n    MEDIAN is %3.")
                  .arg(s.ShortInLast)
                  .arg(double(s.ShortTotal) / history().RangeCount(), 0, 'f', 1)
                  .arg(s.ShortMedian10 / 10.0, 0, 'f', 1));
    EXPECT_TRUE(chart->GridHint(7, median).contains(QStringLiteral("LOWEST was %1,").arg(s.LowestSum)));
    // Both footer rows give the same hint for a column, and column 4 has none, which comes back as
    // an empty string.
    EXPECT_EQ(chart->GridHint(7, median - 1), chart->GridHint(7, median));
    EXPECT_EQ(chart->GridHint(4, median), QString());
}

TEST_F(ChartBForm, TheSameB2RowClickedTwiceTurnsTheHighlightOff) {
    TChartB* chart = openB();
    chart->tabset1->setCurrentIndex(2);
    ASSERT_EQ(chart->Grid->ColCount(), 8);
    // The highlight belongs to the row and not to the cell: row 4 is clicked in column 3 and then
    // in column 5, and the second click still counts as a repeat. -1 stands for no highlighted
    // row.
    chart->GridClickCell(3, 4);
    EXPECT_EQ(chart->HighlightedRow(), 4);
    chart->GridClickCell(5, 4);
    EXPECT_EQ(chart->HighlightedRow(), -1);
    chart->GridClickCell(5, 2);
    EXPECT_EQ(chart->HighlightedRow(), 2);
    // Column 1 counts the last N drawings' hits by games out.
    const tChartBStats& s = chart->Statistics();
    EXPECT_EQ(ParseLooseInteger(cell(*chart, 1, 1)), s.SkipsDue(0, 0));
    // The first click on the heading sorts column 1 ascending and the second turns it round.
    // Neighbouring rows are compared with GE because equal counts may follow each other.
    chart->GridClickCell(1, 0);
    chart->GridClickCell(1, 0);
    EXPECT_EQ(chart->SortDirection(2), -1);
    for (int row = 2; row < chart->Grid->RowCount(); ++row)
        EXPECT_GE(ParseLooseInteger(cell(*chart, 1, row - 1)), ParseLooseInteger(cell(*chart, 1, row)));
}

TEST_F(ChartBForm, B3WithBonusOnHasARowPerCountAndMarksOnlyTheNextDrawingsCount) {
    // Six numbers and one bonus give seven analysed positions. The game is loaded before openB()
    // so that the hit statistics are built from these drawings.
    loadGame(fixture::Game{6, 1, 49, 0});
    tHvh& h = history();
    TChartB* chart = openB();
    ASSERT_EQ(h.NumbersAnalysed(), 7);
    // A range end whose next drawing has exactly two numbers back within N of their previous hit.
    const THitStats& hits = *cfg->HitStats();
    int wanted = -1;
    // The search runs backwards from range end 59, so drawing 60 is the highest one read as the
    // next drawing. Once a match is found the loop stops before it moves the range again, which
    // leaves the chart calculated for wanted.
    for (int last = 59; last >= 30 && wanted < 0; --last) {
        h.SetRangeEnd(last);
        // Moving the range end does not by itself refresh what the test reads from the chart, so
        // it is recalculated before InLast() is compared with the skips.
        chart->Recalc();
        int within = 0;
        for (int p = h.FirstPositionInUse(); p <= h.LastPositionInUse(); ++p) {
            const int v = h.DrawingRecord(last + 1)[hvhrec::Numbers + p - 1];
            // An empty position holds 0 and adds nothing. Skips from 0 to N - 1 count as within N:
            // with N = 5 a skip of 4 counts and a skip of 5 does not.
            within += v && hits.PreviousSkip(tChartBStats::PoolNumber(h, v, p), last + 1) < chart->InLast();
        }
        if (within == 2) wanted = last;
    }
    ASSERT_GT(wanted, 0);
    chart->tabset1->setCurrentIndex(3);
    // Two heading rows and the counts 0 to 7 make ten rows, so count p stands in row p + 2: None
    // in row 2 and 7 in row 9.
    ASSERT_EQ(chart->Grid->RowCount(), 7 + 3);
    EXPECT_EQ(cell(*chart, 0, 2), QStringLiteral("None"));
    EXPECT_EQ(cell(*chart, 0, 9), QStringLiteral("7"));
    for (int p = 0; p <= 7; ++p) {
        // The raw cell text is read because it starts with the marker. Only count 2, found by the
        // search above, may carry it, and column 11 repeats column 0 on each row.
        EXPECT_EQ(chart->Grid->Cell(0, p + 2).startsWith(QLatin1Char('+')), p == 2) << p;
        EXPECT_EQ(chart->Grid->Cell(11, p + 2), chart->Grid->Cell(0, p + 2)) << p;
    }
    EXPECT_TRUE(chart->Grid->Cell(10, 1).contains(QStringLiteral("Game %1 has").arg(wanted)));
}

TEST_F(ChartBForm, ACountNeverMetShowsDashesAndB4EndsWithAHit) {
    TChartB* chart = openB();
    // With N = 1 only a hit in the drawing directly before counts, which makes high counts rare
    // enough to leave a row empty.
    answerInLast(QStringLiteral("1"), false);
    chart->acChangeL50->trigger();
    ASSERT_EQ(chart->InLast(), 1);
    // Five of six drawn in the drawing before: never in these random drawings.
    ASSERT_EQ(chart->Statistics().InLastRuns(5, 0), 0);
    chart->tabset1->setCurrentIndex(3);
    for (int c = 1; c <= 7; ++c)
        EXPECT_EQ(cell(*chart, c, 7), QStringLiteral("-")) << c;
    EXPECT_EQ(cell(*chart, 8, 7), QStringLiteral("0"));
    EXPECT_EQ(cell(*chart, 9, 7), QStringLiteral("0.0%"));
    EXPECT_EQ(chart->GridHint(1, 7).left(6), QStringLiteral("Never "));

    chart->tabset1->setCurrentIndex(4);
    const ui::StringGrid& g = *chart->Grid;
    // One heading row and one row per entry of OutHits. The last entry has at least one hit, so
    // the list ends at the longest gap that occurred, where the running percentage reaches 100.
    ASSERT_EQ(g.RowCount(), int(chart->Statistics().OutHits.size()) + 1);
    EXPECT_GE(ParseLooseInteger(cell(*chart, 1, g.RowCount() - 1)), 1);
    EXPECT_EQ(cell(*chart, 3, g.RowCount() - 1), QStringLiteral("100.0%"));
    chart->GridClickCell(2, 3);
    chart->GridClickCell(2, 3);
    EXPECT_EQ(chart->HighlightedRow(), -1);
}

TEST_F(ChartBForm, GraphB5ColoursThePointsUpToTheHalfAndThreeQuarterPoints) {
    // Small enough to check by hand. A number's first hit is counted from the start of the range:
    // 7 comes in drawings 4, 5, 10 and 12, which gives 3, 0, 4 and 1 games out. The 12 * 3 = 36
    // hits add up to the five counts expected below.
    const std::vector<std::vector<int>> twelve = {{1, 2, 3}, {4, 5, 6}, {1, 2, 3}, {7, 8, 9}, {1, 4, 7}, {2, 5, 8},
                                                  {3, 6, 9}, {1, 2, 3}, {4, 5, 6}, {7, 8, 9}, {1, 5, 9}, {2, 6, 7}};
    std::vector<fixture::Draw> draws;
    for (std::size_t i = 0; i < twelve.size(); ++i)
        draws.push_back({QDate(2024, 1, 1).addDays(qint64(i)), twelve[i], 0});
    fixture::build(history(), root + QStringLiteral("hist/game.hvh"), fixture::Game{3, 0, 9, 0}, draws);
    history().SetRangeEnd(12);
    history().SetRangeStart(1);
    history().SetBonusMode(bmNoBonus);
    TChartB* chart = openB();
    ASSERT_EQ(chart->Statistics().OutHits, (std::vector<std::int32_t>{6, 12, 8, 8, 2}));
    chart->tabset1->setCurrentIndex(5);
    EXPECT_FALSE(chart->Grid->isVisible());
    const ui::GraphModel& m = chart->peGraph1->Model();
    ASSERT_EQ(m.SeriesCount(), 1);
    const ui::GraphSeries& s = m.Series(0);
    EXPECT_EQ(s.values, (QVector<double>{6, 12, 8, 8, 2}));
    // Half of 36 is reached exactly at 1; three quarters (27) lies nearer 26 (at 2) than 34.
    const QColor green = ui::ColorFromTColor(0x008000), yellow = ui::ColorFromTColor(0x00FFFF),
                 blue = ui::ColorFromTColor(0xFF0000);
    EXPECT_EQ(s.pointColors, (QVector<QColor>{green, green, yellow, blue, blue}));
    // Running totals 6, 18, 26, 34 and 36 out of 36 give these percentages. The full 100 is
    // written without a decimal and padded to the width of the others.
    EXPECT_EQ(m.PointLabels(), (QStringList{QStringLiteral("00  16.7"), QStringLiteral("01  50.0"),
                                             QStringLiteral("02  72.2"), QStringLiteral("03  94.4"),
                                             QStringLiteral("04   100")}));
    ASSERT_EQ(m.Annotations().size(), 5);
    EXPECT_EQ(m.Annotations()[1].text, QStringLiteral("12"));
    EXPECT_EQ(m.PointAxisTitle(), QStringLiteral("Test game GAMES OUT (Accumulated Percentage)"));
    EXPECT_EQ(m.Axis(0).title, QStringLiteral("Number of Times"));
}

TEST_F(ChartBForm, AHistoryWithoutDrawingsShowsEmptyTabs) {
    fixture::build(history(), root + QStringLiteral("hist/game.hvh"), fixture::Game{6, 0, 49, 0}, {});
    TChartB* chart = openB();
    ASSERT_NE(chart, nullptr);
    // Without drawings the statistics are not ready, yet each tab must still count as filled, with
    // its heading row alone and no hint, and the graph must hold no series.
    EXPECT_FALSE(chart->Statistics().Ready());
    for (int tab = 0; tab <= 5; ++tab) {
        chart->tabset1->setCurrentIndex(tab);
        EXPECT_TRUE(chart->Filled()) << tab;
        EXPECT_EQ(chart->Grid->RowCount(), 1) << tab;
        EXPECT_EQ(chart->GridHint(0, 0), QString()) << tab;
    }
    EXPECT_EQ(chart->peGraph1->Model().SeriesCount(), 0);
}

class ChartBPrint : public ChartPrintingTest {};

TEST_F(ChartBPrint, TabBPrintsTheLastFullPageAndTheOtherTabsTheirConstantTitles) {
    // This fixture does not inherit openB(), so the rebuild of the hit statistics that must
    // precede the opening is repeated here.
    cfg->HitStats()->Rebuild(&history());
    auto* chart = openChart<TChartB>(11);
    ASSERT_NE(chart, nullptr);
    // The printed titles are not the tab captions: B1 prints its own name where the tab shows the
    // current N. Titles hold signs outside ASCII and are read as UTF-8.
    const struct {
        int tab;
        const char* title;
        const char* heading;
    } cases[] = {{0, "B. Parvance of History\u00ae", "DRAWING"},
                 {1, "B1. Ombrine\u2122", "Lotto Numbers at each Games Out"},
                 {2, "B2. Harrowel\u2122", "Lotto Numbers at Each Games Out"},
                 {3, "B3. L5 Analysis/Projection", "PROJECTION"},
                 {4, "B4. Games Out Report", "Cumulative"}};
    for (const auto& c : cases) {
        chart->tabset1->setCurrentIndex(c.tab);
        const QString text = printNow(chart);
        EXPECT_TRUE(text.contains(QString::fromUtf8(c.title))) << c.tab << text.left(300).toStdString();
        EXPECT_TRUE(text.contains(QString::fromLatin1(c.heading))) << c.tab;
    }
    // Tab B's rows are the drawings: the last one printed is the range's last.
    chart->tabset1->setCurrentIndex(0);
    // The blank after 55 keeps a longer number that begins with 55 from matching.
    EXPECT_TRUE(printNow(chart).contains(QStringLiteral("55 ")));
}

} // namespace

// Chart B over the demo 6/49 history on a real display, for a look by eye: every tab as a picture, and
// every grid tab printed to PDF (tab B as the last full page). Run under a display with
// RV_TEST_KEEP_PLATFORM=1 QT_QPA_PLATFORM=xcb RV_SHOT_DIR=<folder> and the options
// --gtest_also_run_disabled_tests --gtest_filter='*DISABLED_ShowsChartB*'.
namespace {

TEST_F(ChartBForm, DISABLED_ShowsChartBOverTheDemoHistory) {
    const QString dir = qEnvironmentVariable("RV_SHOT_DIR");
    tHvh& h = history();
    // The demo drawings are loaded before openB(), which builds the hit statistics from them.
    ASSERT_TRUE(LoadDemo649(h));
    TChartB* chart = openB();
    ASSERT_NE(chart, nullptr);
    chart->setGeometry(30, 30, 1100, 900);
    // An empty printer list stands in for the machine's own while the tabs are printed. The source
    // is set outside the chart, so it is reset with nullptr at the end.
    ui::SetSystemPrinterSource([] { return ui::SystemPrinters{}; });
    for (int tab = 0; tab <= 5; ++tab) {
        chart->tabset1->setCurrentIndex(tab);
        if (tab == 2) chart->GridClickCell(1, 3);
        // Lets the event loop run so that the window is painted before it is grabbed. Without a
        // folder this pause is all there is, and the tabs are merely shown in turn.
        QTest::qWait(700);
        if (dir.isEmpty()) continue;
        chart->grab().save(dir + QStringLiteral("/chartb-%1.png").arg(tab));
        // The graph tab is saved as a picture only; the loop ends before the print step.
        if (tab == 5) break;
        testsupport::dialogs().expectForm(QString::fromUtf8(tab == 0 ? "B. Parvance" : "B"), [&, tab](QDialog& d) {
            auto& ready = static_cast<TPrintReady&>(d);
            if (tab == 0) ready.rbLastPage->setChecked(true);
            // The file dialog opens during the click on Print, so its answer has to be queued
            // before that click.
            testsupport::dialogs().expectSaveFile(dir + QStringLiteral("/chartb-%1.pdf").arg(tab));
            ready.BtnPrint->click();
        });
        chart->acPrint->trigger();
    }
    ui::SetSystemPrinterSource(nullptr);
}

} // namespace
