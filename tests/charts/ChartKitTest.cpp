// What every chart shares beyond creation and printing basics: the one-number graph, the picks count and
// number cells, view states, the close and tab-change vetoes, printing kinds and the forced bonus mode.
#include "ChartFixture.h"
#include "Input.h"
#include "TarqNumbers.h"
#include "fmNumber.h"
#include "fmPrintReady.h"

#include <QAction>
#include <QDialog>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabBar>
#include <QToolButton>
#include <QRegularExpression>
#include <QWheelEvent>

using namespace charttest;

namespace {

class ChartKitTest : public ChartTest {};

// Turns the wheel over w: a positive step is away from the user.
bool wheel(QWidget* w, int steps) {
    const QPointF at(w->width() / 2.0, w->height() / 2.0);
    // Qt measures wheel rotation in eighths of a degree, and 120 is one notch of an ordinary
    // mouse. Steps of -1 thus give an angle delta of -120, one notch toward the user.
    QWheelEvent e(at, w->mapToGlobal(at), QPoint(), QPoint(0, 120 * steps), Qt::NoButton, Qt::NoModifier,
                  Qt::NoScrollPhase, false);
    QApplication::sendEvent(w, &e);
    // sendEvent delivers before it returns, so the flag is already settled here. The tests use it
    // to tell a turn that was used from one that was ignored.
    return e.isAccepted();
}

// ---- The one-number graph ----

TEST_F(ChartKitTest, NumberControlsShowOnTheGraphTabOnly) {
    TestChart* chart = open(6);
    // isHidden reports the widget's own hidden state, so these checks do not depend on the chart
    // window being on screen, as isVisible would.
    EXPECT_TRUE(chart->btnNumber->isHidden());
    EXPECT_TRUE(chart->udNumber->isHidden());
    EXPECT_FALSE(chart->acPickNumber->isEnabled());
    chart->tabset1->setCurrentIndex(2);
    EXPECT_FALSE(chart->btnNumber->isHidden());
    EXPECT_FALSE(chart->udNumber->isHidden());
    EXPECT_TRUE(chart->acPickNumber->isEnabled());
    EXPECT_EQ(chart->udNumber->minimum(), 1);
    EXPECT_EQ(chart->udNumber->maximum(), 49);
    // Right of the chart switch, 2 pixels apart.
    EXPECT_GT(chart->btnNumber->x(), chart->btnSwitchChart->x());
    // QRect::right() is the last pixel inside the rectangle, hence 3 for a gap of 2. A button at x
    // 10 with width 20 has right() 29; the spin box then starts at 32, leaving pixels 30 and 31
    // free.
    EXPECT_EQ(chart->udNumber->x(), chart->btnNumber->geometry().right() + 3);
    chart->tabset1->setCurrentIndex(0);
    EXPECT_TRUE(chart->btnNumber->isHidden());
    EXPECT_FALSE(chart->acPickNumber->isEnabled());
}

TEST_F(ChartKitTest, PadUpDownAndWheelChooseTheNumber) {
    TestChart* chart = open(6);
    chart->tabset1->setCurrentIndex(2);
    chart->SetShownNumber(12);

    // The handler is registered before the trigger because it has to act while the form is open.
    // The cast inside relies on the form with this title being a TPickForm.
    testsupport::dialogs().expectForm(QStringLiteral("Pick a Number"), [](QDialog& d) {
        auto& pad = static_cast<TPickForm&>(d);
        EXPECT_EQ(pad.Current(), 12);
        const QPoint at = TPickForm::CellRect(17).center();
        mouseMove(pad.boxPad, at);
        mouseClick(pad.boxPad, at);
    });
    chart->acPickNumber->trigger();
    // The 12 set above is absent from the list: SetShownNumber changes the number without being
    // recorded as a choice, while a click on the pad is recorded.
    EXPECT_EQ(chart->chosen, (QList<int>{17}));
    EXPECT_EQ(chart->btnNumber->text(), QStringLiteral("#17"));
    EXPECT_EQ(chart->udNumber->value(), 17);

    // Closing the pad without a number changes nothing.
    testsupport::dialogs().expectForm(QStringLiteral("Pick a Number"), [](QDialog& d) { d.reject(); });
    chart->acPickNumber->trigger();
    EXPECT_EQ(chart->chosen, (QList<int>{17}));

    chart->udNumber->stepUp();
    EXPECT_EQ(chart->ShownNumber(), 18);
    EXPECT_TRUE(wheel(chart->peGraph1, 1)); // away from the user: the lower number
    EXPECT_TRUE(wheel(chart->peGraph1, -1));
    // The pad gave 17, stepUp gave 18, the turn away went back to 17 and the turn toward the user
    // returned to 18. The cancelled pad left no entry.
    EXPECT_EQ(chart->chosen, (QList<int>{17, 18, 17, 18}));
    EXPECT_EQ(chart->btnNumber->text(), QStringLiteral("#18"));
}

TEST_F(ChartKitTest, TheWheelStopsAtOneAndTheHighestNumberAndActsOnlyOnItsTab) {
    TestChart* chart = open(6);
    chart->tabset1->setCurrentIndex(2);
    struct Case {
        // Each row gives the start, the turn, the expected number and whether the turn is used.
        // From 2 a turn away reaches 1 and is accepted; from 1 the same turn changes nothing,
        // records nothing and leaves the event unaccepted. 48 and 49 check the upper end in the
        // same way.
        int from, steps, to;
        bool used;
    } cases[] = {{2, 1, 1, true}, {1, 1, 1, false}, {48, -1, 49, true}, {49, -1, 49, false}};
    for (const Case& c : cases) {
        chart->SetShownNumber(c.from);
        chart->chosen.clear();
        EXPECT_EQ(wheel(chart->peGraph1, c.steps), c.used) << c.from;
        EXPECT_EQ(chart->ShownNumber(), c.to) << c.from;
        EXPECT_EQ(chart->chosen.size(), c.used ? 1 : 0) << c.from;
    }
    chart->tabset1->setCurrentIndex(0);
    chart->chosen.clear();
    // The wheel now turns over the grid on the first tab. The number must stay at 49, where the
    // last case left it.
    wheel(chart->Grid, 1);
    EXPECT_TRUE(chart->chosen.isEmpty());
    EXPECT_EQ(chart->ShownNumber(), 49);
}

// ---- Picks count and number cells ----

TEST_F(ChartKitTest, PicksCountShowsHitsOnlyWhenADrawingFollowsTheRange) {
    TestChart* chart = open(6);
    tChartPicks picks;
    picks.PickCount = 17;
    picks.CorrectCount = 2;
    const struct {
        int last;
        const char* text;
    } cases[] = {{60, "17"}, {59, "2/17"}};
    for (const auto& c : cases) {
        // Drawing 60 is the last one, so a range ending there has nothing after it to score
        // against and the label is just 17. Ending at 59 leaves drawing 60 to compare with, which
        // gives 2/17. The range must be set before the label is filled.
        history().SetRangeEnd(c.last);
        chart->ShowPicksCount(picks);
        EXPECT_EQ(chart->lbPicks->text(), QString::fromLatin1(c.text));
        EXPECT_FALSE(chart->lbPicks->isHidden());
        // The label's right edge stays 4 pixels from the button for both texts, so the longer 2/17
        // has to grow to the left.
        EXPECT_EQ(chart->lbPicks->geometry().right() + 1, chart->btnRangeDown->x() - 4);
    }
}

TEST_F(ChartKitTest, NumberCellsCarryThePlusOnlyWithPeekAheadAndADrawingAfterTheRange) {
    TestChart* chart = open(6);
    // Both numbers come from the loaded history instead of being fixed: one that drawing 60
    // contains, and the lowest one it does not. If the drawing held 1 and 2 but not 3, the search
    // would stop at 3.
    const int next = history().DrawingRecord(60)[hvhrec::Numbers];
    int other = 1;
    while (history().DrawingHasNumber(other, 60))
        ++other;
    tChartPicks picks;
    // The flags are indexed by the number itself, not by a zero-based position.
    picks.flags[std::size_t(other)] = 1;
    const QString nn = TwoDigitText(next), oo = TwoDigitText(other);
    const struct {
        int last;
        bool peek;
        QString number, picked;
    } cases[] = {{59, true, "+" + nn + "  ", "  " + oo + "*"},
                 {59, false, "  " + nn + "  ", "  " + oo + "*"},
                 {60, true, "  " + nn + "  ", "  " + oo + "*"}};
    for (const auto& c : cases) {
        history().SetRangeEnd(c.last);
        cfg->SetShowPeekAhead(c.peek);
        EXPECT_EQ(chart->NumberCellText(next, picks), c.number) << c.last << c.peek;
        EXPECT_EQ(chart->NumberCellText(other, picks), c.picked) << c.last << c.peek;
    }
}

// ---- View states ----

TEST_F(ChartKitTest, ViewStatesAreReadAndWrittenWithTheirDefaultsAndKeptWhenToggled) {
    TestChart* chart = open(6);
    const QString section = QStringLiteral("view6");
    const tViewStates defaults{false, true, true};
    chart->LoadViewStates(section, defaults);
    EXPECT_FALSE(chart->HorzLinesOn());
    EXPECT_TRUE(chart->VertLinesOn());
    EXPECT_TRUE(chart->BandsOn());
    EXPECT_FALSE(chart->acHorzLines->isChecked());

    // A toggle writes at once, into the section that was loaded; values equal to a default leave no key.
    chart->acVertLines->trigger();
    chart->acShowBands->trigger();
    // Reading with true as the fallback makes a false result proof of a stored key, since a
    // missing key would read as true.
    EXPECT_FALSE(cfg->GetBool(section, QStringLiteral("vertlines"), true));
    EXPECT_FALSE(cfg->GetBool(section, QStringLiteral("gridbands"), true));
    EXPECT_FALSE(cfg->KeyExists(section, QStringLiteral("horzlines")));
    chart->acHorzLines->trigger();
    EXPECT_TRUE(cfg->GetBool(section, QStringLiteral("horzlines"), false));

    // Read back on another fill.
    chart->ShowHorzLines(false);
    chart->ShowBands(true);
    chart->LoadViewStates(section, defaults);
    EXPECT_TRUE(chart->HorzLinesOn());
    EXPECT_FALSE(chart->VertLinesOn());
    EXPECT_FALSE(chart->BandsOn());
    EXPECT_FALSE(chart->Grid->Bands());

    // Here the defaults come from tViewStates itself. Vertical lines are off and differ from their
    // default, so they get a key; horizontal lines are on and match theirs, so they get none.
    chart->SaveViewStates(QStringLiteral("other"), {});
    EXPECT_TRUE(cfg->KeyExists(QStringLiteral("other"), QStringLiteral("vertlines")));
    EXPECT_FALSE(cfg->KeyExists(QStringLiteral("other"), QStringLiteral("horzlines")));
}

// ---- Vetoes ----

TEST_F(ChartKitTest, ARefusedCloseKeepsTheWindowAndItsSlot) {
    TestChart* chart = open(6);
    chart->show();
    chart->closeAllowed = false;
    // Three ways of leaving are tried while closing is refused: a direct close, Escape in the grid
    // and the switch to another chart.
    EXPECT_FALSE(chart->close());
    keyClick(chart->Grid, Qt::Key_Escape);
    journal().clear();
    chart->acSwitchChart->trigger();
    // Events posted by the refused attempts get a chance to run before the window and its slot are
    // checked.
    QCoreApplication::processEvents();
    EXPECT_TRUE(cfg->IsChartOpen(6));
    EXPECT_TRUE(chart->isVisible());
    EXPECT_FALSE(journal().contains(QStringLiteral("destroy 6")));
    chart->closeAllowed = true;
    EXPECT_TRUE(chart->close());
    EXPECT_FALSE(cfg->IsChartOpen(6));
}

TEST_F(ChartKitTest, ARefusedTabChangeKeepsTheTabByKeysAndByTheTabBar) {
    TestChart* chart = open(6);
    chart->refusedTab = 2;
    const int fills = chart->recalcs;
    // A marker no fill would write: if the refused change refilled the grid, this text would be
    // lost. The recalculation count taken above guards the same rule.
    chart->Grid->SetCell(1, 1, QStringLiteral("kept"));
    // The key counts as handled even though the tab change it asks for is refused.
    EXPECT_TRUE(chart->FormKeyPress(QLatin1Char('2')));
    EXPECT_EQ(chart->tabset1->currentIndex(), 0);
    EXPECT_TRUE(chart->FormKeyPress(QLatin1Char('b')));
    EXPECT_EQ(chart->tabset1->currentIndex(), 0);
    // Qt's tab bar signals a change after making it, so a refusal on this path means going back to
    // the old tab, and doing so without a new fill.
    chart->tabset1->setCurrentIndex(2); // as a click on the tab does
    EXPECT_EQ(chart->tabset1->currentIndex(), 0);
    EXPECT_EQ(chart->Grid->Cell(1, 1), QStringLiteral("kept")); // never refilled
    EXPECT_FALSE(chart->Grid->isHidden());
    EXPECT_EQ(chart->recalcs, fills);
    // Space moves on to the next tab: from 0 to 1 is allowed, from 1 to the refused 2 is not.
    EXPECT_TRUE(chart->FormKeyPress(QLatin1Char(' ')));
    EXPECT_EQ(chart->tabset1->currentIndex(), 1);
    EXPECT_TRUE(chart->FormKeyPress(QLatin1Char(' '))); // space to the refused tab
    EXPECT_EQ(chart->tabset1->currentIndex(), 1);
}

// ---- Printing kinds ----

class ChartKitPrintTest : public ChartPrintingTest {};

TEST_F(ChartKitPrintTest, AGridOfDrawingsOffersTheLastFullPageAndItsDrawings) {
    TestChart* chart = open(6);
    chart->printKind = 2;
    chart->printDrawings = true;
    testsupport::dialogs().expectForm(QStringLiteral("Test chart"), [](QDialog& d) {
        auto& form = static_cast<TPrintReady&>(d);
        EXPECT_TRUE(form.rbLastPage->isChecked());
        EXPECT_TRUE(form.rbLastPage->text().startsWith(QStringLiteral("Last Full Page")));
        EXPECT_FALSE(form.rbDrawRange->isHidden());
        // Rejecting the form ends the print command after its initial choices have been read, so
        // this test needs no output file.
        d.reject();
    });
    chart->acPrint->trigger();
    // The chart's own grid: the whole chart and no drawing range.
    chart->printKind = 3;
    chart->printDrawings = false;
    testsupport::dialogs().expectForm(QStringLiteral("Test chart"), [](QDialog& d) {
        auto& form = static_cast<TPrintReady&>(d);
        EXPECT_TRUE(form.rbFullDoc->isChecked());
        EXPECT_TRUE(form.rbDrawRange->isHidden());
        d.reject();
    });
    chart->acPrint->trigger();
}

TEST_F(ChartKitPrintTest, KindSixPrintsTheGridPagedByColumns) {
    TestChart* chart = open(6);
    // The column count has to be set before FillGrid, which builds the grid the cells below are
    // written into.
    chart->colCount = 90;
    chart->FillGrid();
    // Columns 0 and 1 hold the number and its hits, so the test headings start at K2. The long
    // text in row 1 widens the columns so that all 88 cannot fit on one page.
    for (int c = 2; c < 90; ++c) {
        chart->Grid->SetCell(c, 0, QStringLiteral("K%1").arg(c));
        chart->Grid->SetCell(c, 1, QStringLiteral("wwwwwwww"));
    }
    chart->printKind = 6;
    testsupport::dialogs().expectSaveFile(pdf);
    journal().clear();
    chart->acPrintNow->trigger();
    // An assertion that stops the test, because the text read next comes from the printed file.
    ASSERT_TRUE(journal().contains(QStringLiteral("printed")));
    // Paged by columns, one page of them beside the number column, every number row under them.
    const QString text = pdfText();
    auto has = [&](const QString& pattern) {
        return text.contains(QRegularExpression(pattern, QRegularExpression::MultilineOption));
    };
    // The word boundary keeps K3 from matching the start of a heading such as K30.
    EXPECT_TRUE(has(QStringLiteral("^#\\s+Hits\\s+K2\\s+K3\\b")));
    EXPECT_FALSE(has(QStringLiteral("\\bK89\\b")));
    // Row 49 has no text in the test columns, so its line is the number and its hits alone.
    // Finding it shows that the rows run down to the highest number.
    EXPECT_TRUE(has(QStringLiteral("^\\s*49\\s+\\d+\\s*$")));
    EXPECT_FALSE(text.contains(u'\f' + QStringLiteral("#"))); // one sheet
}

// ---- Forced bonus modes ----

// A chart that forces mode 2 when its condition holds for the user's mode.
class ForcingChart : public TestChart {
public:
    ForcingChart(int number, std::function<bool(int)> when) : TestChart(number), fWhen(std::move(when)) {}
    void FormCreate() override {
        TestChart::FormCreate();
        tChartSet* set = ChartSet();
        // The condition is given the user's own mode, not the history's current one, which another
        // chart may already have forced to 2. It is judged once, when the chart is created.
        if (set && fWhen(set->UserBonusMode(*History()))) set->ForceBonusMode(this, 2);
    }

private:
    std::function<bool(int)> fWhen;
};

class BonusGuardTest : public ChartTest {
protected:
    void SetUp() override {
        ChartTest::SetUp();
        loadGame(fixture::Game{6, 1, 49, 0});
        RegisterChartClass(6, [] { return new ForcingChart(6, [](int) { return true; }); });
        // Like chart 9: only from mode 3.
        RegisterChartClass(7, [] { return new ForcingChart(7, [](int mode) { return mode == 3; }); });
    }
    int mode() { return int(history().BonusMode()); }
    // Chart n must be open, as the form is used without a check.
    void close(int n) { static_cast<tChartSet*>(cfg->Charts.get())->Form(n)->close(); }
};

TEST_F(BonusGuardTest, TwoChartsForcingGiveTheUsersModeBackInEitherClosingOrder) {
    // Replaces the factory from SetUp, whose condition would not hold for the user's mode 1 in
    // this test.
    RegisterChartClass(7, [] { return new ForcingChart(7, [](int) { return true; }); });
    for (const bool firstFirst : {true, false}) {
        SCOPED_TRACE(firstFirst);
        history().SetBonusMode(bmIncluded);
        open(6);
        EXPECT_EQ(mode(), 2);
        EXPECT_TRUE(open(7)->btnBonusOff->isChecked());
        close(firstFirst ? 6 : 7);
        // One forcing chart is still open, so mode 2 stays whichever closed first. The user's mode
        // 1 comes back with the last close, which also leaves a clean start for the second pass.
        EXPECT_EQ(mode(), 2);
        close(firstFirst ? 7 : 6);
        EXPECT_EQ(mode(), 1);
    }
    open(6);
    open(7);
    // Closing all charts together must release the forced mode just as single closes do.
    cfg->CloseAllCharts();
    EXPECT_EQ(mode(), 1);
}

TEST_F(BonusGuardTest, AChartJudgingTheUsersModeKeepsItsModeUntilBothClose) {
    history().SetBonusMode(bmBonusOnly);
    open(6);
    EXPECT_EQ(mode(), 2);
    open(7); // sees the user's mode 3, not the forced 2
    EXPECT_TRUE(ChartSet()->ForcesBonusMode(ChartSet()->Form(7)));
    close(6);
    // Chart 7 forces mode 2 in its own right, so closing chart 6 does not yet bring back mode 3.
    EXPECT_EQ(mode(), 2);
    close(7);
    EXPECT_EQ(mode(), 3);

    // Over mode 1 the chart-9 stub forces nothing and gives nothing back.
    history().SetBonusMode(bmIncluded);
    open(7);
    EXPECT_EQ(mode(), 1);
    // The mode changes to 3 while chart 7 is open. Having forced nothing when created, the chart
    // must leave this newer choice alone on closing.
    history().SetBonusMode(bmBonusOnly);
    close(7);
    EXPECT_EQ(mode(), 3);
}

TEST_F(BonusGuardTest, NoReleaseUndoesTheModeHiddenBonusButtonsSet) {
    history().SetBonusMode(bmIncluded);
    open(6);
    cfg->SetBool(cfg->CurrentHistoryBaseName(), QStringLiteral("hidebonus"), true, false);
    // A plain chart forces nothing itself, so mode 2 surviving the close of chart 6 comes from the
    // hidden bonus buttons. Without that setting, the close would have given mode 1 back.
    RegisterChartClass(7, [] { return new TestChart(7); });
    open(7);
    close(6);
    EXPECT_EQ(mode(), 2);
    close(7);
    EXPECT_EQ(mode(), 2);
}

} // namespace
