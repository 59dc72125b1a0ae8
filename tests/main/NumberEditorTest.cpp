// The number editor driven by keys, the clipboard and its pad, as the user works it over a grid cell.
#include "../core/HistoryFixture.h"
#include "QtPrint.h"
#include "ScriptedDialogs.h"
#include "fmEditNumbers.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QToolButton>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

// One drawing of a 6/49 game, with one bonus number when asked.
class NumberEditorTest : public ::testing::Test {
protected:
    // Beeps are counted instead of sounded, so a test can tell how many keys the editor refused.
    // Every test starts on a filled drawing without a bonus number, and those that need another
    // call build again.
    void SetUp() override {
        TEditNumbers::OnBeep = [this] { ++beeps; };
        build(0, {1, 2, 3, 4, 5, 6});
    }
    // OnBeep is static and outlives the fixture, while the handler from SetUp captures this.
    // Putting back one that captures nothing keeps a later beep from reaching a destroyed test
    // object.
    void TearDown() override {
        TEditNumbers::OnBeep = [] { QApplication::beep(); };
    }

    // The numbers are the main ones in order, then the bonus if there is one, so the list must
    // hold 6 + bonus values: {1, 2, 3, 4, 5, 6, 0} with bonus 1. A 0 stands for a number not yet
    // entered.
    void build(int bonus, std::vector<int> numbers) {
        fixture::build(h, QStringLiteral("/nonexistent/e.hvh"), {6, bonus, 49, 0},
                       {{QDate(2024, 1, 6), std::move(numbers)}});
    }
    // Reads the bytes straight from the record, from offset Numbers on, so a test sees what the
    // editor wrote and not what it showed. The length follows the game: 6 values without a bonus,
    // 7 with one, the bonus last. Drawings count from 1.
    std::vector<int> numbersOf(int d) const {
        const std::uint8_t* rec = h.DrawingRecord(d);
        return std::vector<int>(rec + hvhrec::Numbers, rec + hvhrec::Numbers + h.NumbersPlusBonus());
    }
    // Opens the editor on drawing 1, field b; drive works the form while it is open.
    std::uint8_t edit(int b, const std::function<void(TEditNumbers&, QLineEdit&)>& drive) {
        // The handler must be queued before ExecuteNumberEditor runs, because that call returns
        // only once the editor has closed. The cast relies on the title belonging to a
        // TEditNumbers.
        testsupport::dialogs().expectForm(QStringLiteral("Edit Numbers"), [&](QDialog& dialog) {
            auto& form = static_cast<TEditNumbers&>(dialog);
            // The drive functions take isVisible() as the sign that the editor is still open.
            form.show();
            auto* ed = form.findChild<QLineEdit*>(QStringLiteral("edNumbers"));
            ed->setFocus();
            drive(form, *ed);
        });
        // With b = 0 the editor works on the main numbers, with b = 1 on the bonus number. The
        // return value is one of the ner codes and tells how the editor was left.
        return ExecuteNumberEditor(h, 1, QPoint(800, 600), QPoint(10, 10), 120, b);
    }

    tHvh h;
    int beeps = 0;
};

} // namespace

TEST_F(NumberEditorTest, TypingRulesOfTheMainNumbers) {
    struct Case {
        const char* name;
        std::vector<int> before; // the drawing's numbers on opening
        QString keys;            // digits typed; "<" is Backspace, "!" Escape, "=" Enter
        QString text;            // the edit afterwards (when still open)
        // What is selected after a refused digit: the first digit of the unfinished group, so that
        // the next key replaces it.
        QString selected;
        int beeps;
        std::uint8_t result;
        std::vector<int> after;
    };
    // A drawing without numbers is stored as six zeros, not as a shorter list.
    const std::vector<int> empty = {0, 0, 0, 0, 0, 0};
    // In "075007" the 5 and 0 would make 50, above 49: one beep, and the 5 stays selected. The
    // next 0 replaces it, and the 7 would make a second 07: another beep, leaving "07-0" with the
    // 0 selected. In "1-2" the dash after a single digit is dropped without a beep, so the 2
    // completes 12.
    const Case cases[] = {
        {"a group gets its dash",
         empty,
         QStringLiteral("07"),
         QStringLiteral("07-"),
         {},
         0,
         nerCancel,
         empty},
        {"above the highest beeps", empty, QStringLiteral("0750"), QStringLiteral("07-5"),
         QStringLiteral("5"), 1, nerCancel, empty},
        {"a repeat beeps", empty, QStringLiteral("075007"), QStringLiteral("07-0"), QStringLiteral("0"), 2,
         nerCancel, empty},
        {"twelve digits close with OK",
         empty,
         QStringLiteral("121314404142"),
         {},
         {},
         0,
         nerOK,
         {12, 13, 14, 40, 41, 42}},
        {"Backspace at the start goes back",
         {1, 2, 3, 4, 5, 6},
         QStringLiteral("<"),
         {},
         {},
         0,
         nerBack,
         {1, 2, 3, 4, 5, 6}},
        {"Enter on an empty drawing gives Empty", empty, QStringLiteral("="), {}, {}, 0, nerEmpty, empty},
        {"Escape keeps the numbers read",
         {1, 2, 3, 4, 5, 6},
         QStringLiteral("!"),
         {},
         {},
         0,
         nerCancel,
         {1, 2, 3, 4, 5, 6}},
        {"a dash only where a group ends",
         empty,
         QStringLiteral("1-2"),
         QStringLiteral("12-"),
         {},
         0,
         nerCancel,
         empty},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A case may have written to the drawing and raised the counter, and SetUp runs once per
        // test, not per case, so both are set afresh here.
        build(0, c.before);
        beeps = 0;
        QString text, selected;
        bool open = false;
        const std::uint8_t result = edit(0, [&](TEditNumbers& form, QLineEdit& ed) {
            // Backspace means "go back" only with nothing before the cursor, so a filled drawing
            // starts with the cursor in front. Empty drawings need no move.
            if (!c.before.empty() && c.before[0] != 0) ed.setCursorPosition(0);
            for (QChar k : c.keys) {
                if (k == QLatin1Char('<'))
                    QTest::keyClick(&ed, Qt::Key_Backspace);
                else if (k == QLatin1Char('!'))
                    QTest::keyClick(&ed, Qt::Key_Escape);
                else if (k == QLatin1Char('='))
                    QTest::keyClick(&ed, Qt::Key_Return);
                else
                    QTest::keyClick(&ed, k.toLatin1());
            }
            // The state is taken inside the handler, before reject() below ends the dialog.
            open = form.isVisible();
            text = ed.text();
            selected = ed.selectedText();
            // An editor that the keys did not close has to be closed here, or edit would not
            // return. This is why the cases with an expected text also expect nerCancel.
            if (open) form.reject();
        });
        EXPECT_EQ(result, c.result);
        // Text and selection mean something only for an editor that stayed open; the cases that
        // close it leave both fields blank.
        if (open) {
            EXPECT_EQ(text, c.text);
            EXPECT_EQ(selected, c.selected);
        }
        EXPECT_EQ(beeps, c.beeps);
        // Cancelling writes nothing: after "07" and reject() the record still holds six zeros.
        EXPECT_EQ(numbersOf(1), c.after);
    }
}

TEST_F(NumberEditorTest, OvertypingAGroupKeepsItsDash) {
    const std::uint8_t result = edit(0, [&](TEditNumbers& form, QLineEdit& ed) {
        // The text is "01-02-03-04-05-06", so position 3 follows the first dash. The two digits
        // replace 0 and 2 in place, and neither the dash behind them nor the later groups move.
        ed.setCursorPosition(3); // in front of 02
        QTest::keyClick(&ed, '3');
        QTest::keyClick(&ed, '3');
        EXPECT_EQ(ed.text(), QStringLiteral("01-33-03-04-05-06"));
        // Overtyping inside a full drawing does not close the editor by itself, so OK is pressed.
        form.findChild<QPushButton*>(QStringLiteral("BtnOK"))->click();
    });
    EXPECT_EQ(result, nerOK);
    EXPECT_EQ(numbersOf(1), (std::vector<int>{1, 33, 3, 4, 5, 6}));
}

TEST_F(NumberEditorTest, PastedNumbersFillTheDrawingAndItsBonus) {
    // The two runs differ only in how the pasted text ends. Ending in a digit, it completes the
    // drawing and the editor closes at once; with a line break behind the 7 the editor stays open
    // until OK.
    for (const bool lineBreak : {false, true}) {
        SCOPED_TRACE(lineBreak ? "with a line break" : "ending in a digit");
        build(1, {0, 0, 0, 0, 0, 0, 0});
        const QString pasted =
            QStringLiteral("1 2 3 4 5 6 7") + (lineBreak ? QStringLiteral("\r\n") : QString());
        QApplication::clipboard()->setText(pasted);
        bool stillOpen = false;
        QString clip;
        std::vector<int> chosen;
        const std::uint8_t result = edit(0, [&](TEditNumbers& form, QLineEdit& ed) {
            QTest::keyClick(&ed, Qt::Key_V, Qt::ControlModifier);
            stillOpen = form.isVisible();
            // Chosen() gives the six main numbers only. The pasted 7 is the bonus number and shows
            // up in the record after the editor has closed.
            chosen = form.Chosen();
            clip = QApplication::clipboard()->text();
            if (stillOpen) form.findChild<QPushButton*>(QStringLiteral("BtnOK"))->click();
        });
        EXPECT_EQ(chosen, (std::vector<int>{1, 2, 3, 4, 5, 6}));
        EXPECT_EQ(stillOpen, lineBreak);
        // When the paste closes the editor, the clipboard is left empty; when the editor stays
        // open, the clipboard keeps its text.
        EXPECT_EQ(clip, lineBreak ? pasted : QString());
        EXPECT_EQ(result, nerOK);
        EXPECT_EQ(numbersOf(1), (std::vector<int>{1, 2, 3, 4, 5, 6, 7}));
    }
}

TEST_F(NumberEditorTest, AutosortShowsTheNumbersAscending) {
    build(0, {0, 0, 0, 0, 0, 0});
    h.SetAutosortDrawings(true);
    edit(0, [&](TEditNumbers& form, QLineEdit& ed) {
        // 12 is typed first, yet 05 moves in front as soon as its second digit completes it. The
        // dash at the end awaits the third group.
        QTest::keyClicks(&ed, QStringLiteral("1205"));
        EXPECT_EQ(ed.text(), QStringLiteral("05-12-"));
        EXPECT_EQ(form.findChild<QLabel*>(QStringLiteral("lbTotal"))->text(), QStringLiteral("2 of 6"));
        form.reject();
    });
}

TEST_F(NumberEditorTest, PadPicksAndDropsNumbers) {
    build(0, {0, 0, 0, 0, 0, 0});
    const std::uint8_t result = edit(0, [&](TEditNumbers& form, QLineEdit& ed) {
        form.findChild<QToolButton*>(QStringLiteral("BtnDown"))->click();
        // A failed ASSERT leaves only this lambda, not the test, so the checks after edit still
        // run.
        ASSERT_TRUE(form.PadDown());
        QWidget* pad = form.findChild<QWidget*>(QStringLiteral("BoxPad"));
        ASSERT_TRUE(pad->isVisible());
        // Clicks the middle of the cell for n, in the pad's own coordinates, so the test does not
        // depend on the pad's layout.
        auto click = [&](int n) {
            QTest::mouseClick(pad, Qt::LeftButton, {}, TEditNumbers::PadCellRect(n).center());
        };
        click(0); // not a number of a game starting at 1
        click(7);
        click(30);
        click(7); // a second press drops it
        click(49);
        // Of the five clicks, 0 is ignored and 7 is picked and dropped again, which leaves 30 and
        // 49.
        EXPECT_EQ(ed.text(), QStringLiteral("30-49-"));
        EXPECT_EQ(form.findChild<QLabel*>(QStringLiteral("lbTotal"))->text(), QStringLiteral("2 of 6"));
        // Clear empties the choice but keeps the editor open, so 8 can still be picked before
        // Cancel discards it.
        form.findChild<QPushButton*>(QStringLiteral("BtnClear"))->click();
        click(8);
        form.findChild<QPushButton*>(QStringLiteral("BtnCancel"))->click();
    });
    EXPECT_EQ(result, nerCancel);
    // PadCellAt undoes PadCellRect, and a point outside the cells, such as (2, 2), gives -1.
    EXPECT_EQ(TEditNumbers::PadCellAt(TEditNumbers::PadCellRect(49).center()), 49);
    EXPECT_EQ(TEditNumbers::PadCellAt(QPoint(2, 2)), -1);
}

TEST_F(NumberEditorTest, BonusNumberClosesAfterTwoDigits) {
    build(1, {1, 2, 3, 4, 5, 6, 0});
    // Two digits fill the bonus number, so the editor closes with OK without a further key. Only
    // the seventh value changes.
    EXPECT_EQ(edit(1, [&](TEditNumbers&, QLineEdit& ed) { QTest::keyClicks(&ed, QStringLiteral("09")); }),
              nerOK);
    EXPECT_EQ(numbersOf(1), (std::vector<int>{1, 2, 3, 4, 5, 6, 9}));
    // An emptied bonus number is OK, and written as 0.
    EXPECT_EQ(edit(1,
                   [&](TEditNumbers& form, QLineEdit&) {
                       // This edit opens on the 9 written above. Unlike the main numbers, where
                       // Enter on an empty drawing gives nerEmpty, an empty bonus gives nerOK.
                       form.findChild<QPushButton*>(QStringLiteral("BtnClear"))->click();
                       form.findChild<QPushButton*>(QStringLiteral("BtnOK"))->click();
                   }),
              nerOK);
    EXPECT_EQ(numbersOf(1), (std::vector<int>{1, 2, 3, 4, 5, 6, 0}));
}

// A last number typed as one digit that a second digit could still extend (the 4 of 41 in a game up to 49)
// is not complete: autosort and the automatic OK wait for its second digit or Enter, and no
// key is left over for another window. A digit that cannot be extended (4 in a game up to 9) completes.
TEST_F(NumberEditorTest, ALoneLastDigitWaitsUntilItsNumberIsComplete) {
    struct Case {
        const char* name;
        int highest;
        QString keys; // "=" Enter
        // In the order typed; the autosort run compares with a sorted copy.
        std::vector<int> typed;
    };
    // After 1213141638 a 4 may still become 40 to 49, so the editor waits for the 1 or for Enter.
    // Up to 9 no second digit fits, so the 4 closes the editor as the last of its eleven keys.
    const Case cases[] = {
        {"41 in a 6/49 game", 49, QStringLiteral("121314163841"), {12, 13, 14, 16, 38, 41}},
        {"Enter takes the 4", 49, QStringLiteral("12131416384="), {12, 13, 14, 16, 38, 4}},
        {"4 in a game up to 9", 9, QStringLiteral("09080706054"), {9, 8, 7, 6, 5, 4}},
    };
    for (const Case& c : cases) {
        for (const bool autosort : {false, true}) {
            SCOPED_TRACE(std::string(c.name) + (autosort ? ", autosort" : ""));
            // The build helper is fixed to 49 as the highest number, so the fixture is called
            // directly.
            fixture::build(h, QStringLiteral("/nonexistent/e.hvh"), {6, 0, c.highest, 0},
                           {{QDate(2024, 1, 6), {0, 0, 0, 0, 0, 0}}});
            h.SetAutosortDrawings(autosort);
            int leftOver = 0;
            const std::uint8_t result = edit(0, [&](TEditNumbers& form, QLineEdit& ed) {
                for (QChar k : c.keys) {
                    // A key that comes after the editor has closed is counted, not sent. Taking 4
                    // as complete in 121314163841 would close the editor early and leave the 1
                    // over.
                    if (!form.isVisible())
                        ++leftOver; // would reach whatever window comes next
                    else if (k == QLatin1Char('='))
                        QTest::keyClick(&ed, Qt::Key_Return);
                    else
                        QTest::keyClick(&ed, k.toLatin1());
                }
                // If the editor wrongly waits on, this ends it, and the test fails on nerCancel
                // instead of hanging.
                if (form.isVisible()) form.reject();
            });
            EXPECT_EQ(leftOver, 0);
            EXPECT_EQ(result, nerOK);
            std::vector<int> expected = c.typed;
            if (autosort) std::sort(expected.begin(), expected.end());
            EXPECT_EQ(numbersOf(1), expected);
        }
    }
}
