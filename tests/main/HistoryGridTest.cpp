// The history grid as a user meets it: a demo history shown, a header click sorting, the grid's keys, Enter
// on the last drawing and the In-Last question.
#include "HistoryGrid.h"
#include "InputRefusals.h"
#include "InputFormReply.h"
#include "ScriptedDialogs.h"
#include "TestEnv.h"

#include <QApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QScrollBar>
#include <gtest/gtest.h>

namespace {

// Delivers the press straight to the widget before returning, without the event queue. The text
// matters for character keys such as + and -, which callers pass along with the key code.
void sendKey(QWidget* w, int key, Qt::KeyboardModifiers mods = Qt::NoModifier, const QString& text = {}) {
    QKeyEvent press(QEvent::KeyPress, key, mods, text);
    QApplication::sendEvent(w, &press);
}

void clickHeading(HistoryGrid& g, int col) {
    QHeaderView* h = g.horizontalHeader();
    // The header counts only the columns that scroll, so the fixed ones are subtracted from the
    // grid's column number.
    const int logical = col - g.FixedCols();
    // The middle of the section keeps the press away from its edges, where a header starts
    // resizing instead of taking a click.
    const QPoint pos(h->sectionViewportPosition(logical) + h->sectionSize(logical) / 2, 3);
    const QPointF global = h->viewport()->mapToGlobal(QPointF(pos));
    QMouseEvent press(QEvent::MouseButtonPress, pos, global, Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(h->viewport(), &press);
    // The header reports a click on release, so both events are needed. The button is up by then,
    // hence no held buttons.
    QMouseEvent release(QEvent::MouseButtonRelease, pos, global, Qt::LeftButton, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(h->viewport(), &release);
}

class HistoryGridTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(h.LoadFromFile(testsupport::buildDataPath("demo649.hvh")));
        // More than 100 drawings put the range start at row 52 or later, so the tests have rows
        // above the range to look at and scroll into.
        ASSERT_GT(h.DrawingCount(), 100);
        h.SetRangeStart(h.DrawingCount() - 49); // the last 50 drawings
        g.SetHistory(&h);
        g.resize(900, 500);
        g.show();
        g.InitGrid();
    }

    // Goes through RowToDrawing, so the sums come in the order shown on screen and not in file
    // order.
    std::vector<int> sumsOfRows(int first, int last) const {
        std::vector<int> sums;
        for (int row = first; row <= last; ++row)
            sums.push_back(g.Cells().Sum(g.RowToDrawing(row)));
        return sums;
    }

    // The grid keeps a pointer to the history, so the history is declared first and destroyed
    // last.
    tHvh h;
    HistoryGrid g;
};

} // namespace

TEST_F(HistoryGridTest, ShowsTheHistoryAndSortsByAHeaderClick) {
    const int count = h.DrawingCount();
    // Row 0 is the heading, so drawing n stands in row n while nothing is sorted.
    EXPECT_EQ(g.RowCount(), count + 1);
    EXPECT_EQ(g.ColCount(), int(g.Kinds().size()));
    const int numbers = g.ColumnOf(ctNumbers), sum = g.ColumnOf(ctSum);
    ASSERT_GT(sum, 0);
    EXPECT_EQ(g.DisplayText(numbers, 0), " Numbers");
    EXPECT_EQ(g.DisplayText(numbers, 7), h.DrawingNumbersText(7));
    EXPECT_EQ(g.DisplayText(0, count), QString::number(count) + " ");
    EXPECT_EQ(g.Row(), count); // the last drawing is selected
    EXPECT_GE(g.ColWidth(numbers), QFontMetrics(g.CellFont()).horizontalAdvance(h.DrawingNumbersText(7)));
    EXPECT_FALSE(g.HintText(sum, 0).isEmpty());
    EXPECT_TRUE(
        g.HintText(numbers, 3).startsWith("This history is in the file but is not in the selected range"));

    // The first click sorts ascending and the second turns the order round.
    clickHeading(g, sum);
    clickHeading(g, sum);
    EXPECT_EQ(g.Sort().SortColumn(), sum);
    EXPECT_EQ(g.Sort().Direction(), -1);
    const int first = h.RangeFirst();
    // The rows above the range must not take part in the sort.
    for (int row = 1; row < first; ++row)
        ASSERT_EQ(g.RowToDrawing(row), row);
    const std::vector<int> sums = sumsOfRows(first, count);
    // Ascending when read backwards means descending, with equal sums allowed.
    EXPECT_TRUE(std::is_sorted(sums.rbegin(), sums.rend()));
    EXPECT_EQ(g.DisplayText(sum, first), QString::number(sums.front()));
}

TEST_F(HistoryGridTest, KeysMoveTheCursor) {
    const int count = h.DrawingCount(), first = h.RangeFirst();
    g.setFocus();
    sendKey(&g, Qt::Key_Home, Qt::ControlModifier);
    EXPECT_EQ(g.Row(), first);
    sendKey(&g, Qt::Key_Home, Qt::ControlModifier); // not after the range's first row: row 1
    EXPECT_EQ(g.Row(), 1);
    sendKey(&g, Qt::Key_End, Qt::ControlModifier);
    EXPECT_EQ(g.Row(), count);

    const int before = g.ColWidth(2);
    sendKey(&g, Qt::Key_Right, Qt::ControlModifier);
    EXPECT_EQ(g.ColWidth(2), before + 1);
    sendKey(&g, Qt::Key_Left, Qt::ControlModifier);
    EXPECT_EQ(g.ColWidth(2), before);

    // Left and Right also move the sort to the neighbouring column, wrapping round.
    sendKey(&g, Qt::Key_Right);
    // The sort column starts at 0, so Right gives 1. The two Lefts then go back to 0 and round to
    // the last column.
    EXPECT_EQ(g.Sort().SortColumn(), 1);
    sendKey(&g, Qt::Key_Left);
    sendKey(&g, Qt::Key_Left);
    EXPECT_EQ(g.Sort().SortColumn(), g.ColCount() - 1);
    // Without an index rows are drawing numbers again, which the row checks and the date edits
    // below rely on.
    g.ClearSortIndex();

    // Enter walks the drawing's cells, then the next row; on the last drawing it starts a new one.
    int adds = 0;
    // The callback only counts, so no drawing is added and the last row stays the last.
    g.OnAddDrawing = [&] { ++adds; };
    // The numbers are the last stop in a row here, so Enter moves on to column 1 of the next row.
    g.GoToCell(g.ColumnOf(ctNumbers), count - 1);
    sendKey(&g, Qt::Key_Return);
    EXPECT_EQ(g.Row(), count);
    EXPECT_EQ(g.Col(), 1);
    EXPECT_EQ(adds, 0);
    sendKey(&g, Qt::Key_Return);
    EXPECT_EQ(adds, 1);

    // In edit mode the date keys move the drawing's date by a day.
    const QDate date = h.DrawingDate(count - 1);
    g.GoToCell(g.ColumnOf(ctDate), count - 1);
    g.SetEditMode(true);
    sendKey(&g, Qt::Key_Plus, Qt::NoModifier, "+");
    EXPECT_EQ(h.DrawingDate(count - 1), date.addDays(1));
    sendKey(&g, Qt::Key_Minus, Qt::NoModifier, "-");
    EXPECT_EQ(h.DrawingDate(count - 1), date);
}

TEST_F(HistoryGridTest, ScrollingUpStopsOnceAtTheRange) {
    const int first = h.RangeFirst();
    g.SetTopRow(first + 5);
    QScrollBar* bar = g.verticalScrollBar();
    // Ten rows up from first + 5 would end at first - 5. The move crosses the start of the range
    // and is held there once, with the cursor on the same row.
    bar->setValue(bar->value() - 10);
    EXPECT_EQ(g.TopRow(), first);
    EXPECT_EQ(g.Row(), first);
    // Starting from the range's first row nothing holds the view back, so the full ten rows are
    // taken.
    bar->setValue(bar->value() - 10);
    EXPECT_EQ(g.TopRow(), first - 10);
}

TEST_F(HistoryGridTest, AskInLastKeepsOneBound) {
    const QString caption = QStringLiteral("Change How Many Games Back");
    // The answer is queued before the call, because the dialog only returns control once it has
    // been closed.
    answerInputForm(caption, QStringLiteral("New In-Last 5 (Default = 5)"), QStringLiteral("12"));
    EXPECT_EQ(g.AskInLast(5, 5), 12);
    // Values out of bounds and text without a number are refused with the reason while the dialog stays
    // open; an empty text then changes nothing.
    testsupport::dialogs().expectForm(caption, [](QDialog& d) {
        const QString bounds = QStringLiteral("The In-Last value must be between 0 and 25.");
        // Each refused text leaves the dialog open for the next one, so one dialog tries both
        // bounds and a text without a number.
        testsupport::ExpectInputRefused(d, {{"26", bounds}, {"-3", bounds}, {"abc", bounds}});
        d.findChild<QLineEdit*>(QStringLiteral("edValue"))->clear();
        d.findChild<QPushButton*>(QStringLiteral("btnOK"))->click();
    });
    // 0 tells the caller that nothing changes.
    EXPECT_EQ(g.AskInLast(5, 5), 0);
    answerInputForm(caption, QStringLiteral("New In-Last"), QString());
    EXPECT_EQ(g.AskInLast(10, 10), 0);

    g.SetInLast10(12);
    g.InitGrid();
    EXPECT_EQ(g.DisplayText(g.ColumnOf(ctInL10), 0), "In L12");
}

TEST_F(HistoryGridTest, SumHeadingHintIsWrittenInTheCellFontSize) {
    // Two sizes show that the hint follows the current cell font and does not keep the size it was
    // first built with.
    for (const int points : {9, 17}) {
        QFont font = g.CellFont();
        font.setPointSize(points);
        g.SetCellFont(font);
        EXPECT_TRUE(
            g.HintText(g.ColumnOf(ctSum), 0).startsWith(QStringLiteral("<font size = %1>").arg(points)))
            << g.HintText(g.ColumnOf(ctSum), 0).left(30).toStdString();
    }
}
