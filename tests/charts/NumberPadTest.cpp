// The number pad: its size for the numbers, clicks, cancelling and keys.
#include "Input.h"
#include "ScriptedDialogs.h"
#include "fmNumber.h"

#include <QPushButton>
#include <gtest/gtest.h>

namespace {

// Clicks the pad at the centre of number n's cell.
void clickNumber(TPickForm& pad, int n) {
    // The pad gets a move to the cell before the press, as a real pointer would arrive there
    // first.
    const QPoint at = TPickForm::CellRect(n).center();
    charttest::mouseMove(pad.boxPad, at);
    charttest::mouseClick(pad.boxPad, at);
}

TEST(NumberPad, SizeFollowsTheHighestNumber) {
    struct Case {
        // Each column holds ten numbers, so 49 needs 49 / 10 + 1 = 5 columns. A column adds 23
        // pixels to a base of 5: 5 * 23 + 5 = 120.
        int highest, columns, width;
    } cases[] = {{49, 5, 120}, {9, 1, 28}, {59, 6, 143}};
    for (const Case& c : cases) {
        TPickForm pad;
        pad.Init(1, c.highest, 1);
        EXPECT_EQ(pad.Columns(), c.columns);
        EXPECT_EQ(pad.boxPad->width(), c.width);
        EXPECT_EQ(pad.boxPad->height(), 197);
        EXPECT_GE(pad.width(), pad.boxPad->width());
        EXPECT_GE(pad.width(), 2 * pad.btCancel->width());
    }
}

TEST(NumberPad, CellsAndHitTestsAgree) {
    // 17 stands in column 1, row 7: left is 4 + 23 * 1 = 27 and top is 4 + 19 * 7 = 137. QRect
    // takes both corners as inside.
    EXPECT_EQ(TPickForm::CellRect(17), QRect(QPoint(27, 137), QPoint(46, 153)));
    for (int n : {0, 9, 10, 17, 49, 99})
        EXPECT_EQ(TPickForm::NumberAt(TPickForm::CellRect(n).center()), n);
    EXPECT_EQ(TPickForm::NumberAt(QPoint(2, 50)), -1);
    // y is 195 here, below the last row, whose cells end at 4 + 19 * 9 + 16 = 191.
    EXPECT_EQ(TPickForm::NumberAt(QPoint(30, 4 + 19 * 10 + 1)), -1);
}

TEST(NumberPad, AClickedNumberIsAnswered) {
    testsupport::dialogs().expectForm(QStringLiteral("Pick a Number"), [](QDialog& d) {
        auto& pad = static_cast<TPickForm&>(d);
        // The states seen here are 1 for the current number, 2 for it under the pointer and 3 for
        // another number under the pointer.
        EXPECT_EQ(pad.StateOf(12), 1);
        charttest::mouseMove(pad.boxPad, TPickForm::CellRect(12).center());
        EXPECT_EQ(pad.StateOf(12), 2);
        charttest::mouseMove(pad.boxPad, TPickForm::CellRect(17).center());
        EXPECT_EQ(pad.StateOf(17), 3);
        EXPECT_EQ(pad.StateOf(12), 1);
        clickNumber(pad, 17);
    });
    EXPECT_EQ(PickNumber(nullptr, 1, 49, 12), 17);
}

TEST(NumberPad, CancelEscapeAndOutsideClicksKeepTheNumber) {
    const std::function<void(QDialog&)> drives[] = {
        [](QDialog& d) { static_cast<TPickForm&>(d).btCancel->click(); },
        [](QDialog& d) { charttest::keyClick(&d, Qt::Key_Escape); },
        [](QDialog& d) {
            auto& pad = static_cast<TPickForm&>(d);
            clickNumber(pad, 0);  // below the lowest number
            clickNumber(pad, 50); // above the highest
            // Still 0, so neither click accepted the form; reject() then closes it.
            EXPECT_EQ(d.result(), 0);
            d.reject();
        },
    };
    for (const auto& drive : drives) {
        testsupport::dialogs().expectForm(QStringLiteral("Pick a Number"), drive);
        EXPECT_EQ(PickNumber(nullptr, 1, 49, 8), 8);
    }
}

TEST(NumberPad, OtherKeysSayAKeyWasPressed) {
    testsupport::dialogs().expectMessage(QStringLiteral("Key Pressed."));
    TPickForm pad;
    pad.Init(1, 49, 3);
    charttest::keyClick(&pad, Qt::Key_5);
    // The digit 5 is not taken as a choice.
    EXPECT_EQ(pad.Current(), 3);
}

} // namespace
