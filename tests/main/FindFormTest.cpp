// The Find window driven through its pad, its edit and its buttons over a small history shown in the
// history grid: which drawings Next and Previous land on, the bonus box, the typing rules and the bold marks.
#include "../core/HistoryFixture.h"
#include "HistoryGrid.h"
#include "fmFind.h"

#include <QApplication>
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Game 5 of 1..49 with one bonus number; the drawings are numbered in the comments.
const QDate kStart(2024, 1, 1);
// Builds the eight drawings, one a day from kStart. The sixth value of each row is the bonus: it
// is 9, which no search here asks for, except in drawing 3, where it is the 17 that separates
// searches with and without the bonus box. Drawing 8 has 17 before 3, so a match cannot depend on
// the order within a drawing.
std::vector<fixture::Draw> draws() {
    const std::vector<std::vector<int>> numbers = {
        {3, 17, 1, 2, 4, 9},     // 1: 3, 17
        {3, 17, 30, 31, 32, 9},  // 2: 3, 17
        {3, 5, 6, 7, 8, 17},     // 3: 3, bonus 17
        {17, 20, 21, 22, 23, 9}, // 4: 17
        {3, 17, 25, 26, 27, 9},  // 5: 3, 17
        {1, 2, 4, 5, 6, 9},      // 6: none
        {3, 10, 11, 12, 13, 9},  // 7: 3
        {17, 3, 33, 34, 35, 9},  // 8: 3, 17
    };
    std::vector<fixture::Draw> out;
    for (std::size_t i = 0; i < numbers.size(); ++i)
        out.push_back({kStart.addDays(qint64(i)), numbers[i]});
    return out;
}

// Wires a history, a grid and a Find window together for each test. The grid must have its history
// and its rows before Init, because the window moves the grid to a drawing at once.
class FindFormTest : public ::testing::Test {
protected:
    void SetUp() override {
        fixture::build(h, QStringLiteral("/nonexistent/find.hvh"), {5, 1, 49, 0}, draws());
        h.SetBonusMode(bmIncluded);
        grid.SetHistory(&h);
        grid.resize(700, 400);
        grid.show();
        grid.InitGrid();
        // The hook is static and captures this fixture, so TearDown has to clear it; otherwise a
        // later window would call into a destroyed test.
        TFindForm::OnBeep = [this] { ++beeps; };
        form = new TFindForm;
        form->Init(h, grid);
        form->show();
    }
    void TearDown() override {
        // Some tests close the window, which deletes it. The guarded pointer is null by then and
        // deleting null does nothing, so both endings are handled here.
        delete form.data();
        TFindForm::OnBeep = nullptr;
    }
    // The pad puts the tens in columns 29 pixels wide and the units in rows 25 pixels high. For 17
    // that is column 1, row 7: x from 33 to 58 and y from 179 to 201, clicked at the middle, (45,
    // 190).
    void clickPad(int n) {
        const QRect cell(QPoint(29 * (n / 10) + 4, 25 * (n % 10) + 4),
                         QPoint(29 * (n / 10) + 29, 25 * (n % 10) + 26));
        QTest::mouseClick(reinterpret_cast<QWidget*>(form->BoxPad), Qt::LeftButton, {}, cell.center());
    }
    // Sends the keys one at a time, so the edit's rules act after each key as they do for a user;
    // setting the text in one go would not exercise them.
    void type(const QString& keys) {
        form->edNumbers->setFocus();
        for (QChar k : keys)
            QTest::keyClick(form->edNumbers, k.toLatin1());
    }
    // Goes through the row, so the answer is a drawing number even when the grid is sorted.
    int gridDrawing() const { return grid.RowToDrawing(grid.Row()); }
    // Every drawing Next lands on, up to "Not Found".
    std::vector<int> walkNext() {
        std::vector<int> found;
        // The limit of 20 ends the walk if the window never reports "Not Found"; eight drawings
        // need far fewer steps. A disabled button gives an empty list.
        for (int guard = 0; guard < 20 && form->BtnNext->isEnabled(); ++guard) {
            form->BtnNext->click();
            if (form->lbStatus->text() == "Not Found") break;
            found.push_back(gridDrawing());
        }
        return found;
    }

    tHvh h;
    HistoryGrid grid;
    // Turns null by itself when the window is deleted, which the tests use to see that closing
    // really destroyed it.
    QPointer<TFindForm> form;
    int beeps = 0;
};

struct MatchCase {
    const char* name;
    std::vector<int> numbers;
    int atLeast; // 0: Match All
    bool bonus;
    std::vector<int> expected;
};

class FindMatchTest : public FindFormTest, public ::testing::WithParamInterface<MatchCase> {};

} // namespace

TEST_P(FindMatchTest, NextVisitsTheMatchingDrawingsOfTheRange) {
    const MatchCase& c = GetParam();
    form->cbIncludeBonus->setChecked(c.bonus);
    for (int n : c.numbers)
        clickPad(n);
    // Setting the value is enough to switch the window to At Least; no test clicks the radio
    // button. With 0 the spin box is left alone, and Match All must still be in force.
    if (c.atLeast > 0) form->edAtLeast->setValue(c.atLeast);
    EXPECT_EQ(form->rbAtLeast->isChecked(), c.atLeast > 0);
    EXPECT_EQ(walkNext(), c.expected);
}

// For 3 and 17, drawing 3 has only the 3 among its main numbers, so it matches "at least one" or
// needs the box to count its bonus. For 3, 17 and 25, two hits are enough in drawings 1, 2, 5 and
// 8, while only drawing 5 has all three.
INSTANTIATE_TEST_SUITE_P(Cases, FindMatchTest,
                         ::testing::Values(MatchCase{"All", {3, 17}, 0, false, {1, 2, 5, 8}},
                                           MatchCase{"AtLeastOne", {3, 17}, 1, false, {1, 2, 3, 4, 5, 7, 8}},
                                           MatchCase{
                                               "BonusOnlyWithTheBox", {3, 17}, 0, true, {1, 2, 3, 5, 8}},
                                           MatchCase{"ThreeOfWhichTwo", {3, 17, 25}, 2, false, {1, 2, 5, 8}},
                                           MatchCase{"ThreeAll", {3, 17, 25}, 0, false, {5}}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(FindFormTest, SearchesOnlyTheActiveRangeAndKeepsTheRowWhenNothingIsLeft) {
    h.SetRangeStart(3);
    h.SetRangeEnd(7);
    // Init is called again so that the window takes up the new range and moves the grid to its
    // first drawing.
    form->Init(h, grid);
    clickPad(3);
    clickPad(17);
    EXPECT_EQ(gridDrawing(), 3); // parked at the range's first drawing
    // Drawings 1, 2 and 8 match too but lie outside 3 to 7, which leaves 5 alone.
    EXPECT_EQ(walkNext(), (std::vector<int>{5}));
    EXPECT_EQ(gridDrawing(), 5);
    EXPECT_EQ(form->edNumbers->text(), "03-17-");

    // Previous counts the same positions as Next: the bonus 17 of drawing 3 counts only with the box.
    form->BtnLast->click();
    EXPECT_EQ(form->lbStatus->text(), "Not Found");
    EXPECT_EQ(gridDrawing(), 5);
    // Ticking the box moves the grid without a button press. The test then goes back to drawing 5,
    // so that Previous has to find drawing 3 on its own.
    form->cbIncludeBonus->setChecked(true);
    EXPECT_EQ(gridDrawing(), 3);
    grid.GoToDrawing(5);
    form->BtnLast->click();
    EXPECT_EQ(form->lbStatus->text(), "Found in draw #3");
    EXPECT_EQ(form->CurrentMatch(), 3);
    EXPECT_EQ(form->PreviousMatch(), 3);
}

TEST_F(FindFormTest, MoreNumbersThanADrawingHoldsSwitchToAtLeast) {
    for (int n : {1, 2, 3, 4, 5, 6})
        clickPad(n);
    EXPECT_FALSE(form->rbAtLeast->isChecked()); // six fit five numbers and a bonus
    clickPad(7);
    EXPECT_TRUE(form->rbAtLeast->isChecked());
    // All seven numbers stay chosen: the switch changes how they are matched and drops none of
    // them.
    EXPECT_EQ(form->Count(), 7);
    clickPad(7); // a second click drops the number
    EXPECT_EQ(form->edNumbers->text(), "01-02-03-04-05-06-");
    form->acClear->trigger();
    EXPECT_EQ(form->edNumbers->text(), "");
    // With no number chosen there is nothing to search for, so Next is disabled.
    EXPECT_FALSE(form->BtnNext->isEnabled());
}

TEST_F(FindFormTest, TypingSortsCompleteGroupsAndRefusesHighOrRepeatedNumbers) {
    // Every two digits complete a group, so the four keys give 42 and then 07, and the groups are
    // put in rising order with a dash after each.
    type("4207");
    EXPECT_EQ(form->edNumbers->text(), "07-42-");
    EXPECT_TRUE(form->IsChosen(7) && form->IsChosen(42));
    type("50"); // above 49
    EXPECT_EQ(beeps, 1);
    type("07"); // the 0 replaces the selected 5; 07 repeats a group
    EXPECT_EQ(beeps, 2);
    EXPECT_EQ(form->Count(), 2);
    // Neither the letter nor the dash is accepted. The 0 is what remained of the refused 07, and
    // the Backspace below removes it before the search.
    type("x-");
    EXPECT_EQ(form->edNumbers->text(), "07-42-0");
    // Enter searches.
    QTest::keyClick(form->edNumbers, Qt::Key_Backspace);
    QTest::keyClick(form->edNumbers, Qt::Key_Return);
    // No drawing contains 42, so the search has run and found nothing.
    EXPECT_EQ(form->lbStatus->text(), "Not Found");
}

TEST_F(FindFormTest, LandsOnTheRightRowOfASortedGrid) {
    grid.SortByColumn(grid.ColumnOf(ctSum));
    ASSERT_TRUE(grid.Sort().Sorted());
    // Preconditions: if the sort left drawings 1 and 2 in rows 1 and 2, a window that confused
    // rows with drawings would still pass.
    ASSERT_NE(grid.DrawingToRow(1), 1);
    ASSERT_NE(grid.DrawingToRow(2), 2);
    // The walk follows file order, whatever order the rows show.
    form->Init(h, grid);
    clickPad(3);
    clickPad(17);
    form->BtnNext->click();
    EXPECT_EQ(form->lbStatus->text(), "Found in draw #1");
    EXPECT_EQ(gridDrawing(), 1);
    EXPECT_EQ(grid.Row(), grid.DrawingToRow(1));
    form->BtnNext->click();
    EXPECT_EQ(gridDrawing(), 2);
    EXPECT_EQ(grid.Row(), grid.DrawingToRow(2));
}

TEST_F(FindFormTest, TheGridShowsFoundNumbersInBoldUntilTheWindowCloses) {
    const int numbers = grid.ColumnOf(ctNumbers), bonus = grid.ColumnOf(ctBonus1);
    clickPad(3);
    clickPad(17);
    EXPECT_FALSE(grid.DisplayText(numbers, 1).contains("<B>")); // nothing found yet
    form->BtnNext->click();
    // The grid is unsorted here, so row 1 is drawing 1. Marks appear only in drawings that satisfy
    // the search, which is why the lone 3 of drawing 3 stays plain below.
    EXPECT_EQ(grid.DisplayText(numbers, 1), "<B>03</B>-<B>17</B>-01-02-04");
    EXPECT_EQ(grid.DisplayText(numbers, 3), "03-05-06-07-08"); // one of two
    // The marks follow the box at once, without a new search: drawing 3 now matches through its
    // bonus, and the 17 is marked in the bonus column.
    form->cbIncludeBonus->setChecked(true);
    EXPECT_EQ(grid.DisplayText(numbers, 3), "<B>03</B>-05-06-07-08");
    EXPECT_EQ(grid.DisplayText(bonus, 3), "<B>17</B>");
    form->close();
    // Closing only queues the deletion. Delivering the queued event here destroys the window now,
    // so the checks below see the grid after it has gone.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_FALSE(grid.DisplayText(numbers, 1).contains("<B>"));
    EXPECT_FALSE(grid.Found().Any());
}

TEST_F(FindFormTest, ClosingBeforeAnyMatchPutsTheGridBack) {
    grid.GoToDrawing(6);
    // The window remembers the grid's position when it is initialised and then moves to drawing 1,
    // so the grid has to be on drawing 6 before this call.
    form->Init(h, grid);
    EXPECT_EQ(gridDrawing(), 1);
    form->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(form.isNull());
    EXPECT_EQ(gridDrawing(), 6);
}

TEST_F(FindFormTest, PopupActionsChooseAllOrReverseAndEscCloses) {
    clickPad(3);
    form->acToggle->trigger();
    // Reversing one chosen number out of 49 leaves 48. That is more than the six a drawing holds,
    // so the window goes over to At Least as it does for clicks on the pad.
    EXPECT_EQ(form->Count(), 48);
    EXPECT_FALSE(form->IsChosen(3));
    EXPECT_TRUE(form->rbAtLeast->isChecked());
    form->acSelectAll->trigger();
    EXPECT_EQ(form->Count(), 49);
    EXPECT_TRUE(form->edNumbers->text().startsWith("01-02-"));
    EXPECT_TRUE(form->edNumbers->text().endsWith("49-"));
    QTest::keyClick(form->edNumbers, Qt::Key_Escape);
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(form.isNull());
}
