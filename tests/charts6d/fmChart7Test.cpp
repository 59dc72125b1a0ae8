// Chart 7's window offscreen: opened from the registry with its picks, tab 0's ranks and sorts, tab 7b's
// shared sorts and the compare-to-all option, graph 7d's order, hints, group sizes from the headings and
// the groups dialog, and the three grids printed.
#include "fmChart7.h"
#include "InputRefusals.h"
#include "../charts/ChartFixture.h"
#include "../charts/GraphTexts.h"
#include "TarqNumbers.h"
#include "hvhPicks.h"

#include <QAction>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <numeric>

using namespace charttest;

namespace {

// Drives the chart window through its own handlers (cell clicks, tab changes, menu actions, graph
// signals) and compares what the grid and graph then show with the figures from Statistics().
// Settings and range are changed before open7() where the chart should open with them; a range
// changed afterwards shows after a recomputation. Dialog answers are queued before the click that
// opens the dialog, since the results are checked straight after it. On the grid tabs rows 0 and 1
// are headings, so data starts in row 2.
class Chart7Form : public ChartTest {
protected:
    void SetUp() override {
        ChartTest::SetUp();
        // The fixture put its test chart in slot 7; the program's chart 7 comes back.
        ASSERT_TRUE(registered[7]);
        // Reached when slot 7 held a class: a failed ASSERT_TRUE returns from SetUp, and
        // GoogleTest then skips the test body.
        RegisterChartClass(7, registered[7]);
    }
    TChart7* open7() {
        auto* chart = openChart<TChart7>(7);
        // The ASSERT macros need a function returning void, so a missing window is reported here
        // but null is still returned. A caller that must stop in that case checks the pointer
        // again with ASSERT_NE.
        EXPECT_NE(chart, nullptr);
        return chart;
    }
    // Reads the number back from the displayed text, so comparisons test what the user sees and
    // not the statistics behind it.
    static int cellInt(const TChart7& chart, int col, int row) {
        return ParseLooseInteger(chart.Grid->PlainText(col, row));
    }
    // The group size dialog answers with text.
    static void answerSize(const QString& caption, const QString& text) {
        // The text is captured by value because the lambda runs later, when the dialog opens, and
        // by then the caller's temporary string is gone.
        testsupport::dialogs().expectForm(caption, [text](QDialog& d) {
            d.findChild<QLineEdit*>(QStringLiteral("edValue"))->setText(text);
            d.findChild<QPushButton*>(QStringLiteral("btnOK"))->click();
        });
    }
};

TEST_F(Chart7Form, OpensOnItsFirstTabAndStoresItsPicksUnderSeven) {
    TChart7* chart = open7();
    ASSERT_NE(chart, nullptr);
    EXPECT_EQ(chart->windowTitle(), QStringLiteral("Chart 7 - Test game"));
    EXPECT_EQ(chart->TabCaption(0), QStringLiteral("7. Tormaly\u00ae"));
    EXPECT_EQ(chart->TabCaption(4), QStringLiteral("7d. Graph - Comparison"));
    // Four groups of four columns make 16, and two heading rows with 49 numbers make 51 rows.
    // Group g starts in column 4 * g, so the last group's heading is in column 12.
    EXPECT_EQ(chart->Grid->ColCount(), 16);
    EXPECT_EQ(chart->Grid->RowCount(), 51);
    EXPECT_EQ(chart->Grid->PlainText(0, 0).trimmed(), QStringLiteral("55 Game Chart"));
    EXPECT_EQ(chart->Grid->PlainText(12, 0).trimmed(), QStringLiteral("10 Game Chart"));

    const tChartPicks& picks = chart->Picks();
    // With no picks the label would read 0/0 and two empty sets would agree, so the comparisons
    // below would prove little.
    ASSERT_GT(picks.PickCount, 0);
    EXPECT_EQ(chart->lbPicks->text(), QStringLiteral("%1/%2").arg(picks.CorrectCount).arg(picks.PickCount));
    // The picks kept in the history are compared for each number, so an extra stored number fails
    // as well as a missing one.
    const auto stored = picks::SlotSet(history().Picks(), picks::SlotOfCode('7'));
    for (int n = 1; n <= 49; ++n)
        EXPECT_EQ(stored.Has(n), picks.flags[std::size_t(n)] != 0) << n;
}

TEST_F(Chart7Form, EqualHitsShareARankAndTheRankHeadingSortsMostThenFewest) {
    TChart7* chart = open7();
    const ui::StringGrid& g = *chart->Grid;
    for (int group = 0; group < 4; ++group) {
        // Within a group, column c + 1 holds the hits and c + 2 the rank; c itself carries the
        // number heading that sorts by number.
        const int c = 4 * group;
        EXPECT_EQ(cellInt(*chart, c + 2, 2), 1);
        bool tie = false;
        for (int r = 3; r <= g.LastDataRow(); ++r) {
            const int hitsAbove = cellInt(*chart, c + 1, r - 1), hits = cellInt(*chart, c + 1, r);
            ASSERT_GE(hitsAbove, hits);
            tie = tie || hits == hitsAbove;
            // Ranks have no gaps after a tie: hits of 9, 9, 7 give ranks 1, 1, 2, not 1, 1, 3.
            EXPECT_EQ(cellInt(*chart, c + 2, r), cellInt(*chart, c + 2, r - 1) + (hits == hitsAbove ? 0 : 1))
                << group << "," << r;
        }
        // Each group must contain a tie, or the rule for equal hits would not have been tried
        // there.
        EXPECT_TRUE(tie) << group;
    }
    // Group 1 by number first, then RANK: most hits first, then fewest first.
    chart->GridClickCell(4, 1);
    EXPECT_FALSE(chart->GroupByHits(1));
    EXPECT_EQ(cellInt(*chart, 4, 2), 1);
    // The extremes come from the statistics: direction -1 puts the most hits in front, direction 1
    // the fewest.
    const int most = chart->Statistics().Entry(1, chart->Statistics().GroupOrder(1, true, -1).front()).hits;
    const int fewest = chart->Statistics().Entry(1, chart->Statistics().GroupOrder(1, true, 1).front()).hits;
    // If all numbers had equally many hits, the two directions could not be told apart below.
    ASSERT_LT(fewest, most);
    // Column 6 is 4 * 1 + 2, the rank of group 1. The first click leaves number order for most
    // hits first, and the second reverses it.
    chart->GridClickCell(6, 1);
    EXPECT_TRUE(chart->GroupByHits(1));
    EXPECT_EQ(cellInt(*chart, 5, 2), most);
    chart->GridClickCell(6, 1);
    EXPECT_EQ(cellInt(*chart, 5, 2), fewest);
    // The other groups kept their own order.
    EXPECT_EQ(cellInt(*chart, 1, 2), chart->Statistics().Entry(0, chart->EntryAt(0, 2)).hits);
    // A data cell highlights its number and a second click removes it.
    const int n = chart->EntryAt(2, 5);
    chart->GridClickCell(9, 5);
    EXPECT_EQ(chart->HighlightedNumber(), n);
    chart->GridClickCell(9, 5);
    EXPECT_EQ(chart->HighlightedNumber(), 0);
    // Up and Down move the highlight along the group of the current column, not past the headings.
    chart->Grid->SetCursor(9, 3);
    QTest::keyClick(chart->Grid, Qt::Key_Down);
    EXPECT_EQ(chart->HighlightedNumber(), chart->EntryAt(2, 4));
    // Row 2 is the first data row, so Up has nowhere to go. The highlight still belongs to row 4
    // from the key press before, which shows that placing the cursor does not move it either.
    chart->Grid->SetCursor(9, 2);
    QTest::keyClick(chart->Grid, Qt::Key_Up);
    EXPECT_EQ(chart->HighlightedNumber(), chart->EntryAt(2, 4));
}

TEST_F(Chart7Form, Tab7bSortsHitsAndRatioTogetherAndComparesChangesToAllOnlyInTheOrder) {
    // Set before the window is opened, because the chart has to come up with the option already
    // on; the ASSERT after opening confirms it.
    cfg->SetBool(QStringLiteral("chart7"), QStringLiteral("cmp2all"), true, false);
    TChart7* chart = open7();
    ASSERT_TRUE(chart->CompareToAll());
    chart->tabset1->setCurrentIndex(2);
    ASSERT_EQ(chart->Grid->ColCount(), 14);
    // Collects the numbers in displayed order, from the first data row down, so a whole sort can
    // be compared at once.
    auto rows = [&] {
        std::vector<int> numbers;
        for (int r = 2; r <= chart->Grid->LastDataRow(); ++r)
            numbers.push_back(chart->RowNumber(r));
        return numbers;
    };
    chart->GridClickCell(4, 1); // 55-game... group 1's HITS: most hits first
    const std::vector<int> byHits = rows();
    EXPECT_GE(cellInt(*chart, 4, 2), cellInt(*chart, 4, 50));
    chart->GridClickCell(5, 1); // its RATIO: the same sort reversed
    const std::vector<int> reversed = rows();
    // An exact mirror is required, ties included. If 3 and 8 have equal hits and stand as 3, 8 in
    // the first order, they must stand as 8, 3 in the second; a fresh ascending sort that kept
    // ties in place would fail.
    EXPECT_EQ(std::vector<int>(byHits.rbegin(), byHits.rend()), reversed);

    const tChart7Stats& s = chart->Statistics();
    // The order with the option and the order without it must differ in this history, or the next
    // check could not show which one the chart used.
    ASSERT_NE(s.Tab2Order(9, false, true), s.Tab2Order(9, false, false));
    chart->GridClickCell(9, 1); // group 2's CHANGE
    EXPECT_EQ(rows(), s.Tab2Order(9, false, true));
    for (int r : {2, 20, 50}) {
        const int n = chart->RowNumber(r);
        // Ratios are whole tenths, and the displayed change stays group 2 minus group 1 although
        // the order compares with all. Ratios of 130 and 122 give 8, shown as +0.8; a negative
        // change brings its own minus sign, and zero shows as 0.0 without a sign.
        const int change = s.Entry(2, n).ratio - s.Entry(1, n).ratio;
        EXPECT_EQ(chart->Grid->PlainText(9, r).trimmed(),
                  (change > 0 ? QStringLiteral("+") : QString()) + QString::number(change / 10.0, 'f', 1));
    }
}

TEST_F(Chart7Form, Graph7dStartsByNumberAndItsTitlesSort) {
    TChart7* chart = open7();
    chart->tabset1->setCurrentIndex(4);
    std::vector<int> numbers(49);
    std::iota(numbers.begin(), numbers.end(), 1);
    EXPECT_EQ(chart->Graph7dOrder(), numbers);
    EXPECT_EQ(chart->peGraph1->Model().AxisCount(), 4);
    EXPECT_TRUE(chart->peGraph1->Model().UprightPointLabels());
    // Emitting the signal stands in for a click on the title. The graph is already in number
    // order, so this first click reverses it.
    emit chart->peGraph1->pointTitleClicked();
    EXPECT_EQ(chart->Graph7dOrder().front(), 49);
    EXPECT_EQ(chart->Graph7dOrder(), std::vector<int>(numbers.rbegin(), numbers.rend()));
    emit chart->peGraph1->axisTitleClicked(3);
    const tChart7Stats& s = chart->Statistics();
    const std::vector<int>& order = chart->Graph7dOrder();
    // Checks that the ratios never rise along the order, which leaves the arrangement of equal
    // ratios open.
    for (std::size_t i = 1; i < order.size(); ++i)
        EXPECT_GE(s.Entry(3, order[i - 1]).ratio, s.Entry(3, order[i]).ratio);
    EXPECT_TRUE(chart->peGraph1->Model().Subtitles().front().startsWith(QStringLiteral("Sorted by 10 Game Ratios")));
    // The series must be rearranged with the order, and its values are the stored tenths divided
    // by 10: a ratio of 125 is drawn as 12.5.
    EXPECT_EQ(chart->peGraph1->Model().Series(3).values.front(), s.Entry(3, order.front()).ratio / 10.0);
}

TEST_F(Chart7Form, Tab7aTellsWhenANumberNeverHitInTheRange) {
    history().SetRangeStart(51); // five drawings
    TChart7* chart = open7();
    chart->tabset1->setCurrentIndex(1);
    const tChart7Stats& s = chart->Statistics();
    int never = 0, hit = 0;
    // Being out for 5 games in a range of 5 drawings means the number never hit. The conditional
    // picks which variable receives n, so each ends with the highest number of its kind. Five
    // drawings of six numbers cover at most 30 of the 49, so some number is always left over.
    for (int n = 1; n <= 49; ++n) (s.GamesOut(n) == 5 ? never : hit) = n;
    // Either variable stays 0 if no such number exists, and the row lookups below would then point
    // at a heading.
    ASSERT_TRUE(never && hit);
    // Sorted by number: number n is in row n + 1.
    EXPECT_TRUE(chart->GridHint(1, never + 1).endsWith(QStringLiteral("\n\nIt has never hit in this range.")));
    // Counts back from the last drawing, 55: a number out for 0 games hit in 55, one out for 2
    // games in 53.
    const int drawing = 55 - s.GamesOut(hit);
    EXPECT_TRUE(chart->GridHint(1, hit + 1)
                    .endsWith(QStringLiteral("\n\nIt last hit in drawing %1 on %2.")
                                  .arg(drawing)
                                  .arg(history().DrawingDateText(drawing))));
    // 100 x hits / (6 numbers x 5 drawings), the group sized past the range counting the range alone.
    EXPECT_EQ(chart->Grid->PlainText(5, hit + 1).trimmed(),
              QString::number(100.0 * s.Entry(1, hit).hits / 30, 'f', 1) + QStringLiteral("%"));
}

TEST_F(Chart7Form, AHeadingSizeBeyondTheRangeIsRefused) {
    history().SetRangeStart(51);
    TChart7* chart = open7();
    // Ten drawings are more than the five in the range. Both the answer and the message are queued
    // first, because the dialog and its refusal come up inside the click.
    answerSize(QStringLiteral("Change 50 Game Group Size"), QStringLiteral("10"));
    testsupport::dialogs().expectMessage(QStringLiteral("Group value is larger than the current range setting."));
    chart->GridClickCell(4, 0);
    // The old size also exceeds the range and is kept all the same: the limit applies to a newly
    // entered size.
    EXPECT_EQ(chart->Statistics().Size(1), 50);
    testsupport::dialogs().verifyAndClear();
}

TEST_F(Chart7Form, TheGroupSizeDialogSaysWhyItRefusesAndStaysOpenForAnotherTry) {
    TChart7* chart = open7();
    // The range holds drawings 1 to 55.
    const QString bounds = QStringLiteral("The group size is a number of drawings, from 1 to 55.");
    // Stays false if the dialog never opens, so the check after the click also proves that the
    // lambda ran.
    bool accepted = false;
    testsupport::dialogs().expectForm(QStringLiteral("Change 50 Game Group Size"), [&](QDialog& d) {
        // The same open dialog gets five bad entries in turn. Text, nothing, zero and a negative
        // number are answered with the bounds, while 56, one more than the 55 drawings, gets the
        // message about the range.
        testsupport::ExpectInputRefused(d, {{"abc", bounds},
                                            {"", bounds},
                                            {"0", bounds},
                                            {"-5", bounds},
                                            {"56", QStringLiteral("Group value is larger than the current range setting.")}});
        d.findChild<QLineEdit*>(QStringLiteral("edValue"))->setText(QStringLiteral("20"));
        d.findChild<QPushButton*>(QStringLiteral("btnOK"))->click();
        // The result is read inside the lambda, where the dialog is known to exist.
        accepted = d.result() == QDialog::Accepted;
    });
    chart->GridClickCell(4, 0);
    EXPECT_TRUE(accepted);
    EXPECT_EQ(chart->Statistics().Size(1), 20);
    EXPECT_EQ(chart->Grid->PlainText(4, 0).trimmed(), QStringLiteral("20 Game Chart"));
}

TEST_F(Chart7Form, CancellingTheGroupsDialogStillRecomputes) {
    TChart7* chart = open7();
    history().SetRangeEnd(50); // unannounced: only a recomputation shows it
    testsupport::dialogs().expectForm(QStringLiteral("Edit Chart 7 Game Groups"), [](QDialog& d) { d.reject(); });
    chart->ChangeGroupSizes1->trigger();
    // Group 0 follows the whole range, so it drops from 55 to 50. Had cancelling skipped the
    // recomputation, both the count and the heading would still say 55.
    EXPECT_EQ(chart->Statistics().Group(0).used, 50);
    EXPECT_EQ(chart->Grid->PlainText(0, 0).trimmed(), QStringLiteral("50 Game Chart"));
}

TEST_F(Chart7Form, ASizeSetBackToItsDefaultLosesItsKeyAtClose) {
    const QString section = cfg->CurrentHistoryBaseName();
    // The size is stored in the section of the current history, not of the chart, and has to be
    // there before the window opens to be picked up.
    cfg->SetInteger(section, QStringLiteral("c7group_1"), 40, 50);
    TChart7* chart = open7();
    ASSERT_EQ(chart->HistoryBaseName(), section);
    EXPECT_EQ(chart->Statistics().Size(1), 40);
    answerSize(QStringLiteral("Change 40 Game Group Size"), QStringLiteral("50"));
    // Column 5 is also under group 1's heading, so a click there opens the same dialog as column
    // 4. Its caption names the current size, 40.
    chart->GridClickCell(5, 0);
    EXPECT_EQ(chart->Statistics().Size(1), 50);
    EXPECT_EQ(chart->Grid->PlainText(4, 0).trimmed(), QStringLiteral("50 Game Chart"));
    // The key outlives the change of size and disappears at close, so both states are checked,
    // before and after.
    EXPECT_TRUE(cfg->ValueExists(section, QStringLiteral("c7group_1")));
    chart->close();
    EXPECT_FALSE(cfg->ValueExists(section, QStringLiteral("c7group_1")));
}

TEST_F(Chart7Form, OptionsAndViewStatesAreKeptWhereTheyBelong) {
    const QString section = QStringLiteral("chart7");
    TChart7* chart = open7();
    EXPECT_TRUE(chart->acqplt3inl5->isChecked());
    EXPECT_FALSE(chart->UseOriginalQindlePicks1->isChecked());
    // "qp_lt3inl5" is written at every toggle, whatever its value.
    chart->acqplt3inl5->trigger();
    EXPECT_FALSE(chart->acqplt3inl5->isChecked());
    // Reading the raw text tells a written value from a missing key; a boolean read with a default
    // of true would give the same answer for a stored 1 and for nothing stored.
    EXPECT_EQ(cfg->ReadString(section, QStringLiteral("qp_lt3inl5"), QString()), QStringLiteral("0"));
    chart->acqplt3inl5->trigger();
    EXPECT_EQ(cfg->ReadString(section, QStringLiteral("qp_lt3inl5"), QString()), QStringLiteral("1"));
    // The original picks: numbers out 1 to 9 only, kept at close.
    chart->UseOriginalQindlePicks1->trigger();
    EXPECT_TRUE(chart->UseOriginalQindlePicks1->isChecked());
    for (int n = 1; n <= 49; ++n)
        if (chart->Picks().flags[std::size_t(n)]) {
            EXPECT_GE(chart->Statistics().GamesOut(n), 1) << n;
            EXPECT_LE(chart->Statistics().GamesOut(n), 9) << n;
        }
    // Lines switched off on tab 7a are stored in its section when the tab is left.
    chart->tabset1->setCurrentIndex(1);
    chart->ShowHorzLines(false);
    // Leaving the tab is what writes the setting, so it must come before the check. The read uses
    // a default of true, so false can come from a stored value alone.
    chart->tabset1->setCurrentIndex(3);
    EXPECT_FALSE(cfg->GetBool(QStringLiteral("chart7a"), QStringLiteral("horzlines"), true));
    EXPECT_TRUE(cfg->GetBool(section, QStringLiteral("horzlines"), true));
    chart->close();
    // Read with a default of false, so the check passes only if closing the window left a true
    // value behind.
    EXPECT_TRUE(cfg->GetBool(section, QStringLiteral("FerrowPicks"), false));
}

TEST_F(Chart7Form, AHistoryWithoutDrawingsShowsEmptyTabs) {
    fixture::build(history(), root + QStringLiteral("hist/empty.hvh"), fixture::Game{6, 0, 49, 0}, {});
    TChart7* chart = open7();
    ASSERT_NE(chart, nullptr);
    for (int tab = 0; tab < 5; ++tab) {
        chart->tabset1->setCurrentIndex(tab);
        // The first three tabs are grids and get their contents checked; for the other two it is
        // enough that they open without drawings.
        if (tab < 3) {
            // Row 1 is the second heading row, so as last data row it means there are no data
            // rows, and loops starting at row 2 do nothing.
            EXPECT_EQ(chart->Grid->LastDataRow(), 1) << tab;
            EXPECT_TRUE(chart->GridHint(0, 0).isEmpty()) << tab;
        }
    }
    EXPECT_EQ(chart->Picks().PickCount, 0);
}

class Chart7Print : public ChartPrintingTest {
protected:
    void SetUp() override {
        ChartPrintingTest::SetUp();
        // Follows the base SetUp for the same reason as in Chart7Form: the real chart has to take
        // its slot back before a test opens it.
        RegisterChartClass(7, registered[7]);
    }
};

TEST_F(Chart7Print, EachGridTabPrintsItsTitleAndHeadings) {
    auto* chart = openChart<TChart7>(7);
    ASSERT_NE(chart, nullptr);
    const struct {
        int tab;
        const char* title;
        const char* heading;
    } cases[] = {{0, "7. Test game Tormaly\u00ae", "25 Game Chart"},
                 {1, "7a. Test game 7a. Grallow\u2122", "NET"},
                 {2, "7b. Test game 7b. Fennock\u2122", "CHANGE"}};
    for (const auto& c : cases) {
        chart->tabset1->setCurrentIndex(c.tab);
        const QString text = printNow(chart);
        // The titles hold signs outside ASCII and are decoded as UTF-8; the headings are plain
        // ASCII, for which Latin-1 is enough.
        EXPECT_TRUE(text.contains(QString::fromUtf8(c.title))) << c.tab << text.left(300).toStdString();
        EXPECT_TRUE(text.contains(QString::fromLatin1(c.heading))) << c.tab;
        EXPECT_TRUE(text.contains(QStringLiteral("49"))) << c.tab;
    }
}

TEST_F(Chart7Print, EveryGroupHeadingPrintsWholeOverALongHistory) {
    // Thousands of drawings and headings made larger on screen, which the printed headings follow: the
    // range's heading is wider than its four columns' figures.
    ASSERT_TRUE(LoadDemo649(history()));
    auto* chart = openChart<TChart7>(7);
    ASSERT_NE(chart, nullptr);
    // A range of at least four digits is what makes the first heading long; a short history would
    // fit its columns and test nothing.
    ASSERT_GE(chart->Statistics().Group(0).used, 1000);
    // Marks the headings as the part that was clicked, so that the font action below enlarges
    // them.
    chart->SetHeadingClicked(true);
    for (int i = 0; i < 4; ++i)
        chart->acFontLarger->trigger();
    const QString text = printNow(chart);
    // A heading broken over two lines in its one-line cell would show only in part.
    for (int g = 0; g < 4; ++g)
        EXPECT_TRUE(text.contains(QStringLiteral("%1 Game Chart").arg(chart->Statistics().Group(g).used)))
            << g << "\n" << text.left(1500).toStdString();
    EXPECT_EQ(testsupport::PdfPages(pdf), 1) << "the four groups stand side by side on one page";
}

} // namespace

namespace {

TEST_F(Chart7Form, Graph7dNumbersEveryAxisReadablyAndDrawsNoSeriesInTheGroundsColour) {
    for (const char* name : kDemoHistories) {
        SCOPED_TRACE(name);
        ASSERT_TRUE(LoadDemo(history(), name));
        TChart7* chart = open7();
        ASSERT_NE(chart, nullptr);
        chart->resize(900, 620);
        chart->tabset1->setCurrentIndex(4);
        // The resize and the tab change have to be carried out before texts are measured; the
        // height check that follows confirms that the graph has its real size.
        QCoreApplication::processEvents();
        const ui::Graph& g = *chart->peGraph1;
        ASSERT_GT(g.height(), 400);
        ASSERT_EQ(g.Model().AxisCount(), 4);
        EXPECT_EQ(CutTexts(g), QStringList());
        for (int a = 0; a < 4; ++a)
            EXPECT_GE(ValueLabels(g, a).size(), 2) << a;
        // The 25-game ratios are white in the chart; on the graph's white ground they are drawn grey.
        EXPECT_EQ(g.Model().Series(2).color, QColor(Qt::white));
        for (int s = 0; s < 4; ++s)
            EXPECT_LT(qGray(g.Model().DrawnColor(s).rgb()), 235) << s;
        // For a look by eye.
        if (const QString shots = qEnvironmentVariable("RV_SHOT_DIR"); !shots.isEmpty())
            g.Model().SavePng(shots + QStringLiteral("/graph7d-%1.png").arg(QLatin1String(name)), g.size());
        // Each history gets a window of its own, closed and its events run before the next history
        // is loaded.
        chart->close();
        QCoreApplication::processEvents();
    }
}

} // namespace
