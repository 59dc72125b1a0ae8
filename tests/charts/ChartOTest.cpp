// The run-time filters dialog driven through its keys, buttons, grid boxes and edits over a history opened
// through the settings object.
#include "../core/HistoryFixture.h"
#include "../env/EnvFixture.h"
#include "../main/QtPrint.h"
#include "Fmt.h"
#include "ScriptedDialogs.h"
#include "StringGrid.h"
#include "fmChartO.h"
#include "fmRange.h"
#include "uData.h"

#include <QApplication>
#include <QCheckBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QSpinBox>
#include <memory>

using ui::StringGrid;

namespace {

// Five numbers out of 39 per drawing: the low-number view therefore has six columns (0 to 5), and
// the numbers view fits 39 cells into 10 columns by 4 rows.
const fixture::Game kGame{5, 0, 39, 0};

// Sent synchronously, so the effects can be checked on the next line. The event goes straight to w
// whether or not it has focus; a key that w leaves unaccepted travels on to its parents, as Qt
// does with real typing.
void key(QWidget* w, int k, const QString& text = {}) {
    QKeyEvent press(QEvent::KeyPress, k, Qt::NoModifier, text);
    QApplication::sendEvent(w, &press);
}

// A user's click on a grid cell (no fixed rows or columns in these grids).
void clickCell(StringGrid* g, int col, int row) {
    // The model index takes row before column, the reverse of this helper's arguments. visualRect
    // answers in viewport coordinates, which is why both events go to the viewport and not to the
    // grid itself.
    const QPoint at = g->visualRect(g->model()->index(row, col)).center();
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        // Qt's buttons argument is the state after the event: the left button is down on the press
        // and nothing is held any more on the release.
        QMouseEvent e(type, QPointF(at), g->viewport()->mapToGlobal(QPointF(at)), Qt::LeftButton,
                      type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(g->viewport(), &e);
    }
}

// Each test first calls open(), which writes a history file and selects it through a fresh
// settings object, and then show(), which builds the dialog on that object. The history that
// open() returns is the one the dialog filters, so tests watch the effect of Apply through it.
class ChartOTest : public envtest::InstallTree {
protected:
    void SetUp() override {
        InstallTree::SetUp();
        iniPath = ProgramIniPath(QStringLiteral("evzelt"));
        // A default that open() reads when it is called, so a test can put another path here
        // first.
        path = dataDir + QStringLiteral("halvern/mw/fl0539.hvh");
    }
    void TearDown() override {
        // The dialog was built on a reference to the settings object, which SaveConfig() frees, so
        // the dialog has to go first. The scripted dialogs are checked after both, so that a
        // message raised on the way out still counts.
        dialog.reset();
        SaveConfig();
        testsupport::dialogs().verifyAndClear();
        InstallTree::TearDown();
    }
    // count daily drawings from Monday 1 January 2024, ballsets 1..4 in turn when asked; opened as current.
    tHvh& open(int count, bool ballsets = false) {
        // With 30 drawings the dates run from 1 to 30 January, which gives five each of Mondays
        // and Tuesdays and four of every other weekday. The counts expected below rest on this.
        std::vector<fixture::Draw> draws = fixture::series(kGame, count, QDate(2024, 1, 1), 1);
        // Drawing i, counted from 0, gets ballset i % 4 + 1, so 20 drawings hold each of the four
        // ballsets five times.
        if (ballsets)
            for (std::size_t i = 0; i < draws.size(); ++i)
                draws[i].ballset = int(i % 4) + 1;
        QDir().mkpath(QFileInfo(path).path());
        {
            // This history exists just to write the file. The block ends its life before the
            // settings object opens the same path.
            tHvh h;
            fixture::build(h, path, kGame, draws);
            h.SetGameName(QStringLiteral("Fivelot"));
            if (ballsets) h.SetDrawTagKind(1);
            EXPECT_TRUE(h.SaveToFile());
        }
        CreateConfigData(iniPath, nullptr);
        EXPECT_TRUE(ConfigData()->SelectHistory(path));
        return *ConfigData()->CurrentHistory();
    }
    // Passes no refresh callback; a test that needs one builds the dialog itself. The window is
    // made active because a child widget reports focus only inside the active window.
    TChartO& show() {
        dialog = std::make_unique<TChartO>(*ConfigData(), nullptr);
        dialog->show();
        QApplication::setActiveWindow(dialog.get());
        return *dialog;
    }
    // An ASSERT cannot be used in a function that returns a value, so a wrong name is reported
    // here with the name and the null pointer is still handed back to the caller.
    template <class T> T* child(const char* name) {
        T* w = dialog->findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(w, nullptr) << name;
        return w;
    }
    // Looked up again on each call, so a test that switches views can ask afresh instead of
    // holding on to an earlier pointer.
    StringGrid* grid() { return child<StringGrid>("grid"); }
    QString text(const char* label) { return child<QLabel>(label)->text(); }
    // Qt's key codes for digits and letters equal their upper-case characters, so "a" becomes
    // Qt::Key_A while the event text stays "a". The key goes to the dialog itself, not to the
    // widget that has focus.
    void press(const QString& k) { key(dialog.get(), k.toUpper()[0].unicode(), k); }
    void click(const char* button) { child<QPushButton>(button)->click(); }

    QString iniPath;
    QString path;
    std::unique_ptr<TChartO> dialog;
};

} // namespace

TEST_F(ChartOTest, OpensWithCountsAndNoFilter) {
    open(30);
    TChartO& d = show();
    EXPECT_EQ(d.windowTitle(), QStringLiteral("Chart O - Runtime Filters for Fivelot"));
    EXPECT_EQ(text("lbRecordCount"), QStringLiteral("Records in file: 30, in range: 30"));
    EXPECT_EQ(text("lbInMemory"), QStringLiteral("In Memory: 30"));
    EXPECT_EQ(text("lbFilterName"), QStringLiteral("Click a Filter button"));
    EXPECT_EQ(text("lbRange"), ConfigData()->RangeCaption());
    // Until a filter is chosen there is nothing to tick or apply, so the grid and the Apply button
    // stay hidden.
    EXPECT_TRUE(grid()->isHidden());
    EXPECT_TRUE(child<QPushButton>("btnApply")->isHidden());
    EXPECT_EQ(text("lb_B"), QStringLiteral("BallSet/Rotation"));
}

TEST_F(ChartOTest, KeysShowFiltersButNotWhileTypingInAnEdit) {
    open(30);
    TChartO& d = show();
    press(QStringLiteral("4"));
    EXPECT_EQ(d.CurrentFilter(), rtf::fAstro);
    EXPECT_EQ(text("lbFilterName"), QStringLiteral("4. Check ASTRO periods."));
    EXPECT_EQ(grid()->Cell(0, 0), QStringLiteral("Aries"));
    EXPECT_EQ(grid()->Cell(1, 4), QStringLiteral("Capricorn"));

    press(QStringLiteral("a"));
    ASSERT_EQ(d.CurrentFilter(), rtf::fDrawRange);
    // In this view edHighSum holds the lowest drawing and edLowSum the highest, the reverse of
    // what the widget names suggest.
    auto* low = child<QSpinBox>("edHighSum");
    EXPECT_EQ(text("lbHighSum"), QStringLiteral("Lowest Draw #:"));
    EXPECT_EQ(low->value(), 1);
    EXPECT_EQ(child<QSpinBox>("edLowSum")->value(), 30);
    EXPECT_EQ(d.Selected(), 30);
    low->setFocus();
    ASSERT_TRUE(low->hasFocus());
    // From here the keys go to the widget with focus. B and x are shortcuts when sent to the
    // dialog, but they must not switch the filter or reload while an edit has focus.
    QWidget* typing = QApplication::focusWidget();
    key(typing, Qt::Key_B, QStringLiteral("B"));
    key(typing, Qt::Key_X, QStringLiteral("x"));
    EXPECT_EQ(d.CurrentFilter(), rtf::fDrawRange);
    // The edit's own arrows step by one here; the range keeps drawings 1..30 of 1..30.
    key(typing, Qt::Key_Up);
    // The range is now 2 to 30, which is 30 - 2 + 1 = 29 drawings.
    EXPECT_EQ(low->value(), 2);
    EXPECT_EQ(d.Selected(), 29);

    // Focus leaves the edit so that Escape reaches the dialog from a button. The first Escape
    // drops the shown filter and the second closes the dialog; nothing was applied, so Result() is
    // false.
    child<QPushButton>("btn_1")->setFocus();
    key(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_EQ(d.CurrentFilter(), rtf::fNone);
    EXPECT_TRUE(d.isVisible());
    key(QApplication::focusWidget(), Qt::Key_Escape);
    EXPECT_FALSE(d.isVisible());
    EXPECT_EQ(d.result(), QDialog::Rejected);
    EXPECT_FALSE(d.Result());
}

TEST_F(ChartOTest, WeekdayBoxesAddTheirCountsAndSelectAllKeepsEverything) {
    tHvh& h = open(30);
    show();
    press(QStringLiteral("1"));
    StringGrid* g = grid();
    // One column per weekday with Monday in column 0. Row 0 holds the names with their check boxes
    // and row 1 the counts.
    ASSERT_EQ(g->ColCount(), 7);
    EXPECT_EQ(g->Cell(0, 0), QLocale().dayName(1, QLocale::ShortFormat));
    EXPECT_EQ(g->Cell(0, 1), QStringLiteral("5 ")); // five Mondays in January 2024
    EXPECT_EQ(g->HintText(0, 0),
              Fmt(QStringLiteral("Click to select drawings that happened on %s."), {QLocale().dayName(1)}));
    // Column 2 is Wednesday: 3, 10, 17 and 24 January. The 31st lies past the 30 drawings.
    EXPECT_EQ(g->HintText(2, 1), Fmt(QStringLiteral("4 drawings happened on %s"), {QLocale().dayName(3)}));

    clickCell(g, 0, 0);
    EXPECT_TRUE(g->IsChecked(0, 0));
    EXPECT_EQ(dialog->Selected(), 5);
    // 5 of 30 is 16.67 percent, shown with one decimal; the doubled percent sign prints as one.
    EXPECT_EQ(text("lbSelected"), Fmt(QStringLiteral("Selected: 5 (%.1n%%)"), {5 * 100.0 / 30}));
    clickCell(g, 0, 0);
    EXPECT_EQ(dialog->Selected(), 0);

    click("btnCheckAll");
    EXPECT_EQ(dialog->Selected(), 30);
    EXPECT_EQ(text("lbSelected"), Fmt(QStringLiteral("Selected: 30 (%.1n%%)"), {100.0}));
    // A selection that keeps every drawing is not treated as a filter: the history does not become
    // temporary and Result() stays false.
    click("btnApply");
    EXPECT_EQ(h.DrawingCount(), 30);
    EXPECT_FALSE(h.IsTemporary());
    EXPECT_FALSE(dialog->Result());
    click("btnUncheckAll");
    EXPECT_EQ(dialog->Selected(), 0);
    EXPECT_FALSE(g->IsChecked(3, 0));
}

TEST_F(ChartOTest, EnterAppliesAndClosesAndClearFiltersReloadsTheFile) {
    tHvh& h = open(30);
    // The script is registered before ExecuteChartO() because that call runs the dialog to its
    // end, and the keys have to be played while it is open.
    testsupport::dialogs().expectForm(QStringLiteral("Runtime Filters"), [](QDialog& form) {
        auto& d = dynamic_cast<TChartO&>(form);
        key(&d, Qt::Key_1, QStringLiteral("1"));
        auto* g = d.findChild<StringGrid*>(QStringLiteral("grid"));
        g->ToggleCheckBox(2, 0); // Wednesday
        g->ToggleCheckBox(5, 0); // Saturday
        // Four Wednesdays (3, 10, 17, 24) and four Saturdays (6, 13, 20, 27).
        EXPECT_EQ(d.Selected(), 8);
        key(&d, Qt::Key_Return);
    });
    // True because the dialog changed the history in memory. The same history object is filtered
    // in place, so h shows the result below.
    EXPECT_TRUE(ExecuteChartO(nullptr));
    ASSERT_EQ(h.DrawingCount(), 8);
    for (int i = 1; i <= 8; ++i)
        EXPECT_TRUE(h.DrawingDate(i).dayOfWeek() == 3 || h.DrawingDate(i).dayOfWeek() == 6);
    EXPECT_TRUE(h.IsTemporary());
    // Nothing saves a filtered history.
    EXPECT_FALSE(h.SaveToFile());

    // Applying again stacks on the drawings in memory; X restores the file.
    TChartO& d = show();
    // The first count comes from the file and the second from the filtered drawings, so they
    // differ as long as a filter is applied.
    EXPECT_EQ(text("lbRecordCount"), QStringLiteral("Records in file: 30, in range: 8"));
    press(QStringLiteral("9"));
    EXPECT_EQ(text("lbFilterName"), QStringLiteral("9. Check ODD Numbers in same drawing."));
    press(QStringLiteral("x"));
    EXPECT_EQ(h.DrawingCount(), 30);
    EXPECT_FALSE(h.IsTemporary());
    // Reloading counts as a change too, so the caller learns that the drawings are no longer the
    // ones it had.
    EXPECT_TRUE(d.Result());
    EXPECT_EQ(text("lbInMemory"), QStringLiteral("In Memory: 30"));
    EXPECT_EQ(d.CurrentFilter(), rtf::fOddCounts); // shown again over the whole file
    EXPECT_EQ(text("lbRecordCount"), QStringLiteral("Records in file: 30, in range: 30"));
}

TEST_F(ChartOTest, BallsetFilterStoresAndRemovesTheAutomaticFilter) {
    tHvh& h = open(20, true);
    show();
    press(QStringLiteral("b"));
    StringGrid* g = grid();
    auto* automatic = child<QCheckBox>("cbAutoSelect");
    ASSERT_FALSE(automatic->isHidden());
    EXPECT_FALSE(automatic->isChecked());
    ASSERT_EQ(g->ColCount(), 4);
    EXPECT_EQ(g->Cell(1, 0), QStringLiteral("2"));
    EXPECT_EQ(g->HintText(1, 0), QStringLiteral("Click to select drawings that have rotation \"2\"."));
    EXPECT_EQ(g->HintText(1, 1), QStringLiteral("5 drawings have rotation \"2\"."));
    // Columns 1 and 3 are ballsets 2 and 4 with five drawings each, so ten are selected and Apply
    // stores the list as "2,4".
    clickCell(g, 1, 0);
    clickCell(g, 3, 0);
    EXPECT_EQ(dialog->Selected(), 10);
    automatic->setChecked(true);
    click("btnApply");
    EXPECT_EQ(h.DrawingCount(), 10);
    EXPECT_EQ(ConfigData()->GetAutoFilter(), QStringLiteral("2,4"));
    EXPECT_TRUE(automatic->isHidden());

    // Shown again, the stored filter ticks its ballsets and counts them.
    press(QStringLiteral("b"));
    EXPECT_TRUE(automatic->isChecked());
    // After Apply memory holds ballsets 2 and 4 alone, so the grid shrinks to two columns and
    // ballset 4 moves from column 3 to column 1.
    EXPECT_EQ(grid()->Cell(1, 0), QStringLiteral("4"));
    EXPECT_TRUE(grid()->IsChecked(1, 0));
    EXPECT_EQ(dialog->Selected(), 10);
    // Applying any other set filter removes it: Mondays and Tuesdays (2, 8, 16 January).
    press(QStringLiteral("1"));
    clickCell(grid(), 0, 0);
    clickCell(grid(), 1, 0);
    // Ballsets 2 and 4 fell on the even days of January. Of the Mondays 1, 8 and 15 that leaves
    // the 8th, and of the Tuesdays 2, 9 and 16 it leaves the 2nd and the 16th.
    ASSERT_EQ(dialog->Selected(), 3);
    click("btnApply");
    EXPECT_EQ(h.DrawingCount(), 3);
    EXPECT_TRUE(ConfigData()->GetAutoFilter().isEmpty());
}

TEST_F(ChartOTest, SavingAFilteredCopyIsRefusedWithoutTheOverwriteQuestion) {
    path = dataDir + QStringLiteral("halvern/ezh/fl0539.ezh");
    tHvh& h = open(20);
    // The bytes are taken before any filtering, so the comparison at the end shows that the
    // refused save left the file untouched.
    const QByteArray onDisk = testsupport::readAll(path);
    show();
    press(QStringLiteral("1"));
    clickCell(grid(), 0, 0);
    click("btnApply");
    ASSERT_TRUE(h.IsTemporary());
    // The refusal is the one message scripted here; a question about overwriting would have no
    // script to answer it.
    testsupport::dialogs().expectMessage(QStringLiteral("a filtered copy"));
    EXPECT_FALSE(ConfigData()->SaveHvh());
    EXPECT_EQ(testsupport::readAll(path), onDisk);
}

TEST_F(ChartOTest, HistoryWithoutBallsetsShowsOneCell) {
    open(12);
    show();
    // The shortcut arrives here with upper-case text, while the other ballset test sends it in
    // lower case; both open the same view.
    press(QStringLiteral("B"));
    EXPECT_EQ(grid()->ColCount(), 1);
    EXPECT_EQ(grid()->RowCount(), 1);
    EXPECT_EQ(grid()->Cell(0, 0), QStringLiteral("Ballsets/rotations are not defined for Fivelot"));
    EXPECT_TRUE(child<QCheckBox>("cbAutoSelect")->isHidden());
}

// edSkips sets the number of groups, and drawings are dealt to the groups in turn.
TEST_F(ChartOTest, GroupGridFollowsItsEdits) {
    tHvh& h = open(10);
    show();
    press(QStringLiteral("c"));
    EXPECT_EQ(text("lbHighSum"), QStringLiteral("Starting Draw:"));
    EXPECT_EQ(grid()->ColCount(), 1);
    child<QSpinBox>("edSkips")->setValue(3);
    StringGrid* g = grid();
    ASSERT_EQ(g->ColCount(), 3);
    // Ten drawings over three groups: 1, 4, 7, 10 fall in the first, 2, 5, 8 in the second and 3,
    // 6, 9 in the third.
    EXPECT_EQ(QStringList({g->Cell(0, 1), g->Cell(1, 1), g->Cell(2, 1)}), QStringList({"4", "3", "3"}));
    clickCell(g, 0, 0);
    EXPECT_EQ(dialog->Selected(), 4);
    child<QSpinBox>("edSkips")->setValue(4); // grows: the tick stays
    EXPECT_TRUE(grid()->IsChecked(0, 0));
    // With four groups the first one holds drawings 1, 5 and 9, so the kept tick now selects
    // three.
    EXPECT_EQ(dialog->Selected(), 3);
    child<QSpinBox>("edSkips")->setValue(2); // shrinks: emptied
    EXPECT_EQ(dialog->Selected(), 0);
    clickCell(grid(), 1, 0);
    click("btnApply");
    ASSERT_EQ(h.DrawingCount(), 5);
    // The second of two groups is drawings 2, 4, 6, 8 and 10, so the first one kept is dated 2
    // January.
    EXPECT_EQ(h.DrawingDate(1), QDate(2024, 1, 2));
}

TEST_F(ChartOTest, SumRangeArrowsJumpToSumsThatOccur) {
    open(40);
    show();
    press(QStringLiteral("6"));
    // A view of edits shows the select buttons as the grid views do.
    for (const char* button : {"btnUncheckAll", "btnApply", "btnCheckAll"})
        EXPECT_FALSE(child<QPushButton>(button)->isHidden()) << button;
    const rtf::tFilterTallies& t = dialog->Filters().Tallies();
    EXPECT_EQ(text("lbFilterName"), Fmt(QStringLiteral("6. Select SUM RANGE to keep. (Low=%d, High=%d)"),
                                        {t.LowestSum, t.HighestSum}));
    auto* low = child<QSpinBox>("edLowSum");
    auto* high = child<QSpinBox>("edHighSum");
    const rtf::tSumWindow w = dialog->Filters().DefaultSumRange();
    // The default window may start below the smallest sum that occurs; the edit then shows that
    // smallest sum instead.
    EXPECT_EQ(low->value(), std::max(w.Low, t.LowestSum));
    EXPECT_EQ(dialog->Selected(), w.Total);

    // Both edits are set to the outer limits first, so that all 40 drawings are selected and each
    // arrow step below starts from an end of SumList.
    low->setValue(t.LowestSum);
    high->setValue(t.HighestSum);
    EXPECT_EQ(dialog->Selected(), 40);
    low->stepBy(1);
    // One step moves to the next entry of SumList, which may be several units away, and not to the
    // value plus one.
    EXPECT_EQ(low->value(), t.SumList[1]);
    high->stepBy(-1);
    EXPECT_EQ(high->value(), t.SumList[t.SumList.size() - 2]);
    EXPECT_EQ(dialog->Selected(),
              dialog->Filters().SumRangeCount(t.SumList[1], t.SumList[t.SumList.size() - 2]));
    // A high limit below the low one is accepted and selects nothing.
    high->setValue(low->value() - 1);
    EXPECT_EQ(dialog->Selected(), 0);
}

TEST_F(ChartOTest, SumsAndNumbersViews) {
    tHvh& h = open(25);
    show();
    press(QStringLiteral("5"));
    StringGrid* g = grid();
    const rtf::tFilterTallies& t = dialog->Filters().Tallies();
    // Six sums stand side by side, each with a text column followed by a check box column. The row
    // count rounds up: 13 sums would need (13 + 5) / 6 = 3 rows.
    ASSERT_EQ(g->ColCount(), 12);
    EXPECT_EQ(g->RowCount(), (int(t.SumList.size()) + 5) / 6);
    EXPECT_TRUE(g->HasCheckBox(1, 0));
    EXPECT_FALSE(g->HasCheckBox(0, 0));
    // The count is padded with underscores to the digits of the highest sum. With a highest sum of
    // 150, a sum of 57 seen twice reads "57__2".
    EXPECT_EQ(g->PlainText(0, 0),
              QString::number(t.SumList[0]) +
                  QString::number(t.Sums[t.SumList[0]])
                      .rightJustified(QString::number(t.HighestSum).size(), QLatin1Char('_')));
    clickCell(g, 1, 0);
    // Ticking the box in column 1 turns the text beside it in column 0 bold. Cell() returns the
    // markup, which PlainText() above leaves out.
    EXPECT_TRUE(g->Cell(0, 0).contains(QStringLiteral("<B>")));
    EXPECT_EQ(dialog->Selected(), t.Sums[t.SumList[0]]);

    press(QStringLiteral("7"));
    g = grid();
    ASSERT_EQ(g->ColCount(), 10);
    EXPECT_EQ(g->RowCount(), 4);
    EXPECT_EQ(g->Cell(0, 0), QStringLiteral("01"));
    // Number n sits at column (n - 1) % 10 and row (n - 1) / 10, so 1 to 7 fill the start of the
    // first row and 39 would be at column 8, row 3.
    for (int n : {1, 2, 3, 4, 5, 6, 7})
        g->ToggleCheckBox((n - 1) % 10, (n - 1) / 10);
    tNumberSet128 chosen;
    for (int n = 1; n <= 7; ++n)
        chosen.Include(n);
    EXPECT_EQ(dialog->Selected(), dialog->Filters().NumbersMatchCount(chosen));
    // Ticking changes the selection alone; without Apply the history keeps all its drawings.
    EXPECT_EQ(h.DrawingCount(), 25);
}

TEST_F(ChartOTest, LowAndOddCountHints) {
    tHvh& h = open(25);
    show();
    press(QStringLiteral("8"));
    StringGrid* g = grid();
    ASSERT_EQ(g->ColCount(), 6); // 0..5 low numbers
    // The hint uses the singular for one number, and its upper bound comes from the history's own
    // split between low and high.
    EXPECT_EQ(
        g->HintText(1, 0),
        Fmt(QStringLiteral("Click to select drawings that had 1 low number (1 to %d)."), {h.LowHighSplit()}));
    press(QStringLiteral("9"));
    EXPECT_EQ(grid()->HintText(2, 0), QStringLiteral("Cick to select drawings that had 2 odd numbers."));
    // Tallies().Odds is indexed by how many odd numbers a drawing has, as the grid's columns are,
    // so column 2 goes with Odds[2].
    EXPECT_EQ(grid()->HintText(2, 1),
              Fmt(QStringLiteral("%d drawings had 2 odd numbers."), {dialog->Filters().Tallies().Odds[2]}));
}

TEST_F(ChartOTest, RangeButtonSetsTheRangeAndRefreshesTheOwner) {
    tHvh& h = open(30);
    int refreshed = 0;
    // Built here and not through show() because this test needs the callback that tells the owner
    // to refresh.
    dialog = std::make_unique<TChartO>(*ConfigData(), nullptr, [&] { ++refreshed; });
    dialog->show();
    press(QStringLiteral("1"));
    testsupport::dialogs().expectForm(QStringLiteral("Range"), [](QDialog& form) {
        auto& range = dynamic_cast<TRangeForm&>(form);
        range.InitRange(8, 21);
        range.acOKExecute();
    });
    click("btnRange");
    EXPECT_EQ(h.RangeFirst(), 8);
    EXPECT_EQ(h.RangeLast(), 21);
    EXPECT_EQ(refreshed, 1);
    // Drawings 8 to 21 inclusive are 14; the file still holds 30.
    EXPECT_EQ(text("lbRecordCount"), QStringLiteral("Records in file: 30, in range: 14"));
    EXPECT_EQ(text("lbRange"), ConfigData()->RangeCaption());
    // The tallies and the shown filter follow the range: two Mondays, 8 and 15 January.
    EXPECT_EQ(dialog->CurrentFilter(), rtf::fWeekdays);
    EXPECT_EQ(grid()->Cell(0, 1), QStringLiteral("2 "));

    // A cancelled range dialog changes nothing.
    testsupport::dialogs().expectForm(QStringLiteral("Range"), [](QDialog& form) { form.reject(); });
    click("btnRange");
    EXPECT_EQ(refreshed, 1);
}
