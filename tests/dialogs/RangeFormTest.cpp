// The range dialog driven through its controls: by number, date, structure row and last N, Delete mode, the
// save box, the typing rules and the keys.
#include "DialogFixture.h"
#include "TarqDates.h"
#include "fmRange.h"
#include "hvhu.h"

#include <QCalendarWidget>
#include <QCheckBox>
#include <QDateEdit>
#include <QLineEdit>
#include <QSpinBox>
#include <QTest>
#include <QTreeWidget>

using dlgtest::child;
using dlgtest::click;

namespace {

// Six main numbers out of 49, no bonus numbers and no flags, which the structure list writes as
// 6/49.
const fixture::Game kPlain{6, 0, 49, 0};
// With the step of three days that the tests pass to fixture::series, drawing n falls on this date
// plus 3 * (n - 1) days. Drawing 12 is 33 days on, 4 February.
const QDate kStart(2010, 1, 2);

// Each test opens a history, then passes run or runOnRange a callback that works the form while
// the dialog is open. The checks after that call look at the returned numbers, the history and the
// stored settings.
class RangeFormTest : public dlgtest::SettingsTree {
protected:
    // The edit callback changes the drawings before the history is opened. Its vector counts from
    // 0 while drawings count from 1, so draws[9] is drawing 10.
    tHvh& plain(int count, const std::function<void(std::vector<fixture::Draw>&)>& edit = {}) {
        auto draws = fixture::series(kPlain, count, kStart, 3);
        // Calling an empty std::function throws, so the default has to be tested for first.
        if (edit) edit(draws);
        return openHistory(QStringLiteral("rg0001.hvh"), kPlain, draws);
    }
    // Runs the dialog over the current history's range; drive works the form.
    bool run(bool deleteMode, int& first, int& last, const std::function<void(TRangeForm&)>& drive) {
        // The callback has to be registered before ExecuteRangeForm, which returns only after the
        // form has closed. The title text given here is the part that "Set Range - " and "Delete
        // Range - " have in common.
        testsupport::dialogs().expectForm(QStringLiteral("Range - "),
                                          [&](QDialog& d) { drive(static_cast<TRangeForm&>(d)); });
        // True means the form was accepted and false that it was closed or escaped. The delete
        // flag stands between the two numbers in this call, unlike in run.
        return ExecuteRangeForm(*cfg().CurrentHistory(), first, deleteMode, last);
    }
    // Overwrites first and last with the history's current range before the form opens, so the
    // zeros the tests start from never reach the dialog.
    bool runOnRange(bool deleteMode, int& first, int& last, const std::function<void(TRangeForm&)>& drive) {
        const tHvh& h = *cfg().CurrentHistory();
        first = h.RangeFirst();
        last = h.RangeLast();
        return run(deleteMode, first, last, drive);
    }
    static QString text(QDialog& d, const char* edit) { return child<QLineEdit>(d, edit)->text(); }
    // QLineEdit::setText does not send editingFinished, which Qt sends on Return or when the field
    // is left. It is emitted by hand so the form takes the number as if the user had finished
    // typing.
    static void setText(QDialog& d, const char* edit, const QString& value) {
        auto* e = child<QLineEdit>(d, edit);
        e->setText(value);
        emit e->editingFinished();
    }
};

TEST_F(RangeFormTest, ProposesTheFixedRangeAndShowsTheRangeAsLoaded) {
    struct Case {
        const char* name;
        int count;
        int lastNEnd; // 0: an ordinary range over every drawing
        int lastN;
        int fixedValue;
        QString start;
        bool fixedOn;
    };
    // The proposed fixed range is the drawing count in a history of 300 and 500 in one of 2000.
    // The last case has a last-N range already, so the box opens ticked and the start reads 1000 -
    // 500 + 1 = 501.
    const Case cases[] = {
        {"short history", 300, 0, 0, 300, QStringLiteral("1"), false},
        {"long history", 2000, 0, 0, 500, QStringLiteral("1"), false},
        {"last 500 ending at 1000", 2000, 1000, 500, 500, QStringLiteral("501"), true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tHvh& h = plain(c.count);
        if (c.lastNEnd) {
            h.SetRangeEnd(c.lastNEnd);
            // A negative start stands for the last N drawings up to the range end, here the 500
            // that end at drawing 1000.
            h.SetRangeStart(-c.lastN);
        }
        int first = 0, last = 0;
        EXPECT_FALSE(runOnRange(false, first, last, [&](TRangeForm& d) {
            EXPECT_EQ(d.windowTitle(), QStringLiteral("Set Range - Test game"));
            EXPECT_EQ(child<QSpinBox>(d, "edFixedRange")->value(), c.fixedValue);
            EXPECT_EQ(child<QCheckBox>(d, "cbFixedRange")->isChecked(), c.fixedOn);
            EXPECT_EQ(text(d, "edStart"), c.start);
            // While the fixed range is on, the start follows from the end and N, so its field is
            // locked.
            EXPECT_EQ(child<QLineEdit>(d, "edStart")->isEnabled(), !c.fixedOn);
            EXPECT_EQ(text(d, "edStop"), QString::number(h.RangeLast()));
            EXPECT_EQ(child<QDateEdit>(d, "dtStop")->date(), h.DrawingDate(h.RangeLast()));
            click(d, "BtnClose");
        }));
        EXPECT_EQ(first, h.RangeFirst()) << "a cancelled dialog leaves the caller's numbers";
    }
}

TEST_F(RangeFormTest, SetsTheRangeByNumberAndKeepsTheStepSize) {
    tHvh& h = plain(300);
    int first = 0, last = 0;
    ASSERT_TRUE(runOnRange(false, first, last, [&](TRangeForm& d) {
        setText(d, "edStart", QStringLiteral("100"));
        setText(d, "edStop", QStringLiteral("200"));
        // Typing a number also moves the date picker beside it to that drawing's date.
        EXPECT_EQ(child<QDateEdit>(d, "dtStart")->date(), h.DrawingDate(100));
        child<QSpinBox>(d, "edStepSize")->setValue(5);
        click(d, "BtnOK");
    }));
    EXPECT_EQ(first, 100);
    EXPECT_EQ(last, 200);
    // The test does not set the history's range itself, so this end was put there by the dialog
    // call.
    EXPECT_EQ(h.RangeLast(), 200);
    EXPECT_EQ(cfg().GetRangeStep(), 5);

    // An end before the start reaches to the last drawing; a start typed after the end moves before it.
    ASSERT_TRUE(runOnRange(false, first, last, [&](TRangeForm& d) {
        setText(d, "edStop", QStringLiteral("50"));
        setText(d, "edStart", QStringLiteral("80"));
        // The end stays at 50, so the typed 80 becomes 50 - 1 = 49.
        EXPECT_EQ(text(d, "edStart"), QStringLiteral("49"));
        click(d, "BtnOK");
    }));
    EXPECT_EQ(first, 49);
    EXPECT_EQ(last, 50);
}

TEST_F(RangeFormTest, ANegativeStartIsTheLastNDrawingsForTheCaller) {
    tHvh& h = plain(2000);
    int first = 0, last = 0;
    ASSERT_TRUE(runOnRange(false, first, last, [&](TRangeForm& d) {
        setText(d, "edStart", QStringLiteral("-500"));
        // The field keeps the minus sign instead of turning the entry into a drawing number.
        EXPECT_EQ(text(d, "edStart"), QStringLiteral("-500"));
        click(d, "BtnOK");
    }));
    EXPECT_EQ(first, -500);
    // The test plays the caller here: it hands the negative start to the history, which resolves
    // it to 2000 - 500 + 1 = 1501.
    h.SetRangeStart(first);
    h.SetRangeEnd(last);
    EXPECT_EQ(h.RangeCount(), 500);
    EXPECT_EQ(h.RangeFirst(), 1501);
}

TEST_F(RangeFormTest, SetsTheRangeByDateMovingToTheDrawingsOfThatDate) {
    // Drawings 10 and 11 share a date.
    tHvh& h = plain(300, [](std::vector<fixture::Draw>& draws) { draws[10].date = draws[9].date; });
    const QDate shared = h.DrawingDate(10);
    int first = 0, last = 0;
    // A date typed into the picker counts when it is left.
    auto enter = [](QDateEdit* picker, const QDate& date) {
        // setDate does not send editingFinished, so it is emitted by hand. The focus is set first
        // because a user's entry happens in a focused picker, and it takes effect only in an
        // active window, hence showActive.
        picker->setFocus();
        picker->setDate(date);
        emit picker->editingFinished();
    };
    ASSERT_TRUE(runOnRange(false, first, last, [&](TRangeForm& d) {
        dlgtest::showActive(d);
        auto* dtStart = child<QDateEdit>(d, "dtStart");
        auto* dtStop = child<QDateEdit>(d, "dtStop");
        enter(dtStart, shared);
        EXPECT_EQ(text(d, "edStart"), QStringLiteral("10")) << "a start takes the first drawing of its date";
        // A day without a drawing: the drawing the search stopped at, and the picker follows it.
        enter(dtStart, h.DrawingDate(20).addDays(1));
        // Drawing 20 falls 57 days after the first and drawing 21 falls 60 days after it. The day
        // in between has no drawing, and the start moves on to 21.
        EXPECT_EQ(text(d, "edStart"), QStringLiteral("21"));
        EXPECT_EQ(dtStart->date(), h.DrawingDate(21));
        enter(dtStop, shared);
        // A stop takes the last drawing of a shared date, where a start takes the first. It may
        // lie before the start for the moment: the start is still 21 when the next date puts the
        // stop at 250.
        EXPECT_EQ(text(d, "edStop"), QStringLiteral("11"));
        enter(dtStop, h.DrawingDate(250));
        click(d, "BtnOK");
    }));
    EXPECT_EQ(first, 21);
    EXPECT_EQ(last, 250);
}

// A date picked in the calendar, and a day typed digit by digit (the first digit alone names a day without
// a drawing), set the range when OK is pressed.
TEST_F(RangeFormTest, APickedOrTypedDateSetsTheRangeOnOK) {
    // Drawings every third day from 2 January 2010: 4 February is drawing 12, 22 February drawing 18.
    tHvh& h = plain(300);
    ASSERT_EQ(h.DrawingDate(12), QDate(2010, 2, 4));
    ASSERT_EQ(h.DrawingDate(18), QDate(2010, 2, 22));
    int first = 0, last = 0;
    ASSERT_TRUE(runOnRange(false, first, last, [&](TRangeForm& d) {
        dlgtest::showActive(d);
        setText(d, "edStart", QStringLiteral("12"));
        auto* dtStart = child<QDateEdit>(d, "dtStart");
        ASSERT_EQ(dtStart->date(), QDate(2010, 2, 4));
        dtStart->setFocus();
        // With the day section selected, the first key replaces the day and gives 2 February,
        // which has no drawing. If the form moved the picker to a drawing at that point, the
        // second key could not complete 22.
        dtStart->setSelectedSection(QDateTimeEdit::DaySection);
        QTest::keyClicks(dtStart, QStringLiteral("22"));
        EXPECT_EQ(dtStart->date(), QDate(2010, 2, 22));
        // The stop date from the calendar, as a click on a day gives it.
        QCalendarWidget* calendar = child<QDateEdit>(d, "dtStop")->calendarWidget();
        // Selecting a date in code does not send clicked, so both steps are needed to imitate a
        // user's click on a day.
        calendar->setSelectedDate(h.DrawingDate(250));
        emit calendar->clicked(h.DrawingDate(250));
        click(d, "BtnOK");
    }));
    // 22 February is 51 days after the first drawing, and 51 / 3 + 1 = 18.
    EXPECT_EQ(first, 18);
    EXPECT_EQ(last, 250);
}

TEST_F(RangeFormTest, EachStructureRowTakesItsOwnStructure) {
    // The first structure began before the first drawing, so the list leaves it out: the rows are the
    // second and third structures.
    auto draws = fixture::series(kPlain, 300, kStart, 3);
    tHvh& h = openHistory(QStringLiteral("rg0002.hvh"), kPlain, draws);
    tHvhHeader& header = h.Header();
    SetStructureStartDate(header, 0, kStart.addDays(-60));
    // draws[100] is drawing 101, so the second structure covers 101 to 200 and ends just before
    // the third begins. The third runs to the last drawing, 300.
    AddStructure(header, draws[100].date, 53);
    AddStructure(header, draws[200].date, 59);
    int first = 0, last = 0;
    ASSERT_TRUE(runOnRange(false, first, last, [&](TRangeForm& d) {
        dlgtest::showActive(d);
        auto* list = child<QTreeWidget>(d, "lvLayout");
        // Stops the callback before the row checks, since topLevelItem returns null for a row that
        // does not exist.
        ASSERT_EQ(list->topLevelItemCount(), 2);
        EXPECT_EQ(list->topLevelItem(0)->text(0), QStringLiteral("101 to 200"));
        EXPECT_EQ(list->topLevelItem(0)->text(1),
                  h.DrawingDateText(101) + QStringLiteral(" - ") + h.DrawingDateText(200));
        EXPECT_EQ(list->topLevelItem(0)->text(2), QStringLiteral("6/53"));
        EXPECT_EQ(list->topLevelItem(1)->text(0), QStringLiteral("201 to 300"));
        // A row's position is not its structure's index: with structure 0 left out, row 0 belongs
        // to structure 1. Code that handles a row has to go through RowStructure.
        EXPECT_EQ(d.RowStructure(0), 1);
        QWidget* viewport = list->viewport();
        // visualItemRect gives viewport coordinates, and item views take their mouse events
        // through the viewport, so the press and release are sent there and not to the list
        // itself.
        const QPoint at = list->visualItemRect(list->topLevelItem(0)).center();
        QMouseEvent press(QEvent::MouseButtonPress, at, viewport->mapToGlobal(at), Qt::LeftButton,
                          Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &press);
        QMouseEvent release(QEvent::MouseButtonRelease, at, viewport->mapToGlobal(at), Qt::LeftButton,
                            Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &release);
        EXPECT_EQ(text(d, "edStart"), QStringLiteral("101"));
        EXPECT_EQ(text(d, "edStop"), QStringLiteral("200"));
        click(d, "BtnOK");
    }));
    EXPECT_EQ(first, 101);
    EXPECT_EQ(last, 200);
}

TEST_F(RangeFormTest, NumbersUsedNamesTheBonusNumbers) {
    struct Case {
        const char* name;
        fixture::Game game;
        int bonusHighest;
        QString text;
    };
    // A bonus from the main pool adds "b", with its count in front when there are two. A separate
    // pool adds "pb" with its own count and highest number, 1/26.
    const Case cases[] = {
        {"one bonus from the main pool", {6, 1, 49, 0}, 0, QStringLiteral("6/49 + b")},
        {"two bonus numbers", {6, 2, 49, 0}, 0, QStringLiteral("6/49 + 2b")},
        {"a separate pool", {5, 1, 69, hvhflag::PowerballType}, 26, QStringLiteral("5/69 + pb 1/26")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        openHistory(QStringLiteral("rg0003.hvh"), c.game, fixture::series(c.game, 20, kStart, 3),
                    [&](tHvh& x) {
                        // Zero leaves the structure as the fixture made it; only the separate pool
                        // needs a highest bonus number of its own.
                        if (c.bonusHighest) x.SetStructureBonusHighest(0, c.bonusHighest);
                    });
        int first = 0, last = 0;
        runOnRange(false, first, last, [&](TRangeForm& d) {
            auto* list = child<QTreeWidget>(d, "lvLayout");
            ASSERT_EQ(list->topLevelItemCount(), 1);
            EXPECT_EQ(list->topLevelItem(0)->text(2), c.text);
            click(d, "BtnClose");
        });
    }
}

TEST_F(RangeFormTest, AFixedRangeReturnsMinusNAndRecordsTheMovedStart) {
    tHvh& h = plain(2000);
    int first = 0, last = 0;
    ASSERT_TRUE(runOnRange(false, first, last, [&](TRangeForm& d) {
        dlgtest::showActive(d);
        // The letter acts as a shortcut even while a number field receives it: it ticks the fixed
        // range and moves the focus to its spin box.
        dlgtest::type(child<QLineEdit>(d, "edStart"), Qt::Key_X, QStringLiteral("x"));
        auto* fixed = child<QSpinBox>(d, "edFixedRange");
        EXPECT_TRUE(child<QCheckBox>(d, "cbFixedRange")->isChecked());
        EXPECT_TRUE(fixed->hasFocus());
        fixed->setValue(50);
        // The start is recalculated as soon as N changes: 2000 - 50 + 1 = 1951. The caller still
        // gets -50, so the range remains a last-N range.
        EXPECT_EQ(text(d, "edStart"), QStringLiteral("1951"));
        EXPECT_FALSE(child<QLineEdit>(d, "edStart")->isEnabled());
        click(d, "BtnOK");
    }));
    EXPECT_EQ(first, -50);
    EXPECT_EQ(last, 2000);
    EXPECT_TRUE(h.RangeIsLastN());
    EXPECT_EQ(h.RangeFirst(), 1951);
    // The stored range also keeps the start as minus N, not as drawing 1951.
    EXPECT_TRUE(cfg().ReadHistoryRange(QStringLiteral("rg0001")).startsWith(QStringLiteral("-50,2000,")));
}

TEST_F(RangeFormTest, TheSaveBoxStoresTheStartInTheFile) {
    struct Case {
        const char* name;
        bool fixed;
        int storedFirst;
    };
    // The last 40 of 300 drawings start at 300 - 40 + 1, written here as 301 - 40 = 261.
    for (const Case& c : {Case{"a start", false, 120}, Case{"a fixed range", true, 301 - 40}}) {
        SCOPED_TRACE(c.name);
        tHvh& h = plain(300);
        int first = 0, last = 0;
        ASSERT_TRUE(runOnRange(false, first, last, [&](TRangeForm& d) {
            if (c.fixed) {
                child<QCheckBox>(d, "cbFixedRange")->click();
                child<QSpinBox>(d, "edFixedRange")->setValue(40);
            } else {
                setText(d, "edStart", QStringLiteral("120"));
            }
            child<QCheckBox>(d, "cbSaveRange")->click();
            click(d, "BtnOK");
        }));
        EXPECT_FALSE(h.IsModified());
        // Loading the file into a fresh object shows what was written to disk, which the open
        // history could not prove. The last-N form has to survive the round trip, not just the
        // start number.
        tHvh saved;
        ASSERT_TRUE(saved.LoadFromFile(h.FileName()));
        EXPECT_EQ(saved.RangeFirst(), c.storedFirst);
        EXPECT_EQ(saved.RangeIsLastN(), c.fixed);
    }
}

TEST_F(RangeFormTest, DeleteModeReturnsPlainNumbersAndLeavesTheRangeAlone) {
    tHvh& h = plain(300);
    h.SetRangeEnd(250);
    // The last 100 drawings ending at 250 start at 151. Delete mode shows that plain number, and
    // the history must still hold the last-N range afterwards.
    h.SetRangeStart(-100);
    int first = h.RangeFirst(), last = h.RangeLast();
    ASSERT_TRUE(run(true, first, last, [&](TRangeForm& d) {
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Delete Range - Test game"));
        // isHidden tells whether the control itself was hidden. A check on isVisible would also
        // pass for a control whose dialog is not on screen.
        for (const char* hidden :
             {"cbFixedRange", "edFixedRange", "lbFixedRange", "cbSaveRange", "edStepSize"})
            EXPECT_TRUE(d.findChild<QWidget*>(QString::fromLatin1(hidden))->isHidden()) << hidden;
        EXPECT_EQ(text(d, "edStart"), QStringLiteral("151"));
        setText(d, "edStart", QStringLiteral("5"));
        setText(d, "edStop", QStringLiteral("9"));
        click(d, "BtnOK");
    }));
    EXPECT_EQ(first, 5);
    EXPECT_EQ(last, 9);
    EXPECT_EQ(h.LastN(), 100);
    EXPECT_EQ(h.RangeFirst(), 151);
    EXPECT_EQ(h.RangeLast(), 250);
}

TEST_F(RangeFormTest, AHistoryWithoutDrawingsOpensAndAnswers) {
    tHvh& h = openHistory(QStringLiteral("rg0004.hvh"), kPlain, {});
    int first = h.RangeFirst(), last = h.RangeLast();
    EXPECT_TRUE(run(false, first, last, [&](TRangeForm& d) {
        EXPECT_EQ(child<QTreeWidget>(d, "lvLayout")->topLevelItemCount(), 0);
        click(d, "BtnOK");
    }));
    EXPECT_EQ(last, 0);
}

TEST_F(RangeFormTest, DigitsTypeOverTheNumber) {
    struct Case {
        QString text;
        int caret;
        bool selection;
        QString after;
        int caretAfter;
    };
    // A digit replaces the one right of the caret, so 2000 at 2 becomes 2010. From the last digit
    // on it is added at the end, giving 20001. With a selection it replaces the whole number.
    const Case cases[] = {
        {QStringLiteral("2000"), 0, false, QStringLiteral("1000"), 1},
        {QStringLiteral("2000"), 2, false, QStringLiteral("2010"), 3},
        {QStringLiteral("2000"), 3, false, QStringLiteral("20001"), 4},
        {QStringLiteral("2000"), 4, false, QStringLiteral("20001"), 5},
        {QStringLiteral("2000"), 1, true, QStringLiteral("1"), 1},
        {QString(), 0, false, QStringLiteral("1"), 1},
    };
    for (const Case& c : cases) {
        QString t = c.text;
        int caret = c.caret;
        OverwriteDigit(t, caret, c.selection, u'1');
        EXPECT_EQ(t, c.after) << c.text.toStdString() << " at " << c.caret;
        EXPECT_EQ(caret, c.caretAfter);
    }

    plain(300);
    int first = 0, last = 0;
    ASSERT_TRUE(runOnRange(false, first, last, [&](TRangeForm& d) {
        auto* stop = child<QLineEdit>(d, "edStop");
        stop->setCursorPosition(0);
        // With the number selected, the first digit would replace it and the field would end as
        // 12. Without a selection, 300 becomes 100 and then 120.
        stop->deselect();
        dlgtest::typeText(stop, QStringLiteral("12"));
        EXPECT_EQ(stop->text(), QStringLiteral("120"));
        click(d, "BtnOK");
    }));
    EXPECT_EQ(last, 120);
}

TEST_F(RangeFormTest, LetterKeysWorkTheFieldsAndEnterAndEscapeClose) {
    plain(300);
    int first = 0, last = 0;
    EXPECT_FALSE(runOnRange(false, first, last, [&](TRangeForm& d) {
        dlgtest::showActive(d);
        QWidget* start = child<QLineEdit>(d, "edStart");
        // The key is sent to the start field, so the form has to pick the shortcut up from there.
        // V is tried with Alt and the other letters without it.
        dlgtest::type(start, Qt::Key_V, QStringLiteral("v"), Qt::AltModifier);
        EXPECT_TRUE(child<QCheckBox>(d, "cbSaveRange")->isChecked());
        dlgtest::type(start, Qt::Key_E, QStringLiteral("e"));
        EXPECT_TRUE(child<QLineEdit>(d, "edStop")->hasFocus());
        // C selects the last structure's row, which takes that structure's drawings.
        setText(d, "edStart", QStringLiteral("50"));
        setText(d, "edStop", QStringLiteral("120"));
        dlgtest::type(start, Qt::Key_C, QStringLiteral("c"));
        EXPECT_TRUE(child<QTreeWidget>(d, "lvLayout")->hasFocus());
        EXPECT_EQ(text(d, "edStart"), QStringLiteral("1"));
        EXPECT_EQ(text(d, "edStop"), QStringLiteral("300"));
        dlgtest::type(start, Qt::Key_Escape);
    }));
    // Return in a number field accepts the form without a click on OK, while Escape above gave
    // false.
    EXPECT_TRUE(runOnRange(false, first, last, [&](TRangeForm& d) {
        dlgtest::type(child<QLineEdit>(d, "edStop"), Qt::Key_Return);
    }));
}

} // namespace
