// The input, date, grid-colour and text dialogs driven through their controls.
#include "Colors.h"
#include "DialogFixture.h"
#include "StringGrid.h"
#include "TarqDates.h"
#include "fmGridColors.h"
#include "fmGridDate.h"
#include "fmInput.h"
#include "fmViewMemo.h"

#include <QCheckBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>

using dlgtest::child;
using dlgtest::click;

namespace {

// Drives small dialogs the way a user would and checks what their callers get back. Each test
// first queues a callback with expectForm under the window caption, then calls the function that
// opens the dialog; the callback runs inside that call, looks at the controls, changes them and
// closes the window. The result, the caller's variable and the stored settings are checked once
// the call has returned. The grid colour test also needs a settings tree, because its dialog
// writes to the ini file.
TEST(InputForm, AnswersZeroOneOrMinusOneAndTakesTheTrimmedText) {
    struct Case {
        const char* name;
        QString verify;
        bool tick; // toggle the box before OK
        const char* button;
        QString typed;
        int answer;
        QString value; // the caller's value afterwards
        bool boxShown;
        bool boxTicked; // as the dialog opened
    };
    // The answer is 1 for OK with the box clear, -1 for OK with it ticked and 0 for Cancel. The ~
    // is a marker, not text: "~Make default" is shown as "Make default" with the box already
    // ticked.
    const Case cases[] = {
        {"OK without a box", QString(), false, "btnOK", QStringLiteral("  12 "), 1, QStringLiteral("12"),
         false, false},
        {"OK with the box left clear", QStringLiteral("Make default"), false, "btnOK", QStringLiteral("7"), 1,
         QStringLiteral("7"), true, false},
        {"OK with the box ticked", QStringLiteral("Make default"), true, "btnOK", QStringLiteral("7"), -1,
         QStringLiteral("7"), true, false},
        {"a ~ ticks the box at the start", QStringLiteral("~Make default"), false, "btnOK",
         QStringLiteral("8"), -1, QStringLiteral("8"), true, true},
        {"Cancel leaves the value", QStringLiteral("~Make default"), false, "btnCancel", QStringLiteral("99"),
         0, QStringLiteral("old"), true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Starts from "old" in each round, so the Cancel row, which types "99", proves that the
        // typed text is dropped.
        QString value = QStringLiteral("old");
        testsupport::dialogs().expectForm(QStringLiteral("Caption"), [&](QDialog& d) {
            EXPECT_EQ(child<QLineEdit>(d, "edValue")->text(), QStringLiteral("old"));
            // The prompt goes in as " Line one\r\nLine two ": the outer blanks are trimmed and the
            // line break becomes one space.
            EXPECT_EQ(child<QLabel>(d, "lbPrompt")->text(), QStringLiteral("Line one Line two"));
            auto* box = child<QCheckBox>(d, "cbVerify");
            // isHidden tells whether the box itself was hidden, whatever the state of its parent
            // window, which isVisible would mix in.
            EXPECT_EQ(!box->isHidden(), c.boxShown);
            EXPECT_EQ(box->isChecked(), c.boxTicked);
            if (c.boxShown) {
                EXPECT_EQ(box->text(), QStringLiteral("Make default"));
            }
            // The buttons stand below the box only when it is shown.
            auto* ok = child<QPushButton>(d, "btnOK");
            EXPECT_EQ(ok->y() > box->y(), c.boxShown);
            // The ~ row leaves tick false, so its -1 comes from the box as preset, not from a
            // click.
            if (c.tick) box->click();
            child<QLineEdit>(d, "edValue")->setText(c.typed);
            click(d, c.button);
        });
        EXPECT_EQ(ExecuteInputForm(nullptr, QStringLiteral("Caption"),
                                   QStringLiteral(" Line one\r\nLine two "), value, c.verify),
                  c.answer);
        EXPECT_EQ(value, c.value);
    }
}

// Unlike ExecuteInputForm, InputQueryTask neither trims the answer nor reads the ~ as a marker, so
// the box starts clear and one click is what turns the result into -1.
TEST(InputForm, TheTaskFormKeepsTheTextAsTypedAndShowsTheVerificationAsGiven) {
    QString text = QStringLiteral("a");
    testsupport::dialogs().expectForm(QStringLiteral("Title"), [&](QDialog& d) {
        auto* box = child<QCheckBox>(d, "cbVerify");
        EXPECT_EQ(box->text(), QStringLiteral("~Remember"));
        EXPECT_FALSE(box->isChecked());
        box->click();
        child<QLineEdit>(d, "edValue")->setText(QStringLiteral(" b "));
        click(d, "btnOK");
    });
    EXPECT_EQ(
        InputQueryTask(QStringLiteral("Title"), QStringLiteral("Name?"), QStringLiteral("~Remember"), text),
        -1);
    EXPECT_EQ(text, QStringLiteral(" b "));

    // Closes without any button; the result is 0 and the text keeps the " b " from the first half.
    testsupport::dialogs().expectForm(QStringLiteral("Title"), [&](QDialog& d) { d.reject(); });
    EXPECT_EQ(InputQueryTask(QStringLiteral("Title"), QStringLiteral("Name?"), QString(), text), 0);
    EXPECT_EQ(text, QStringLiteral(" b "));
}

TEST(DateForm, GivesThePickedDayOnOkOnly) {
    const int day = DateToDayNumber(QDate(2024, 5, 17));
    for (const bool ok : {true, false}) {
        int picked = day;
        testsupport::dialogs().expectForm(QStringLiteral("Date"), [&](QDialog& d) {
            EXPECT_EQ(d.pos(), QPoint(40, 60));
            auto* date = child<QDateEdit>(d, "dtDate");
            EXPECT_EQ(date->date(), QDate(2024, 5, 17));
            // The new day is set in both rounds, so the Cancel round shows that a changed date is
            // not handed back.
            date->setDate(QDate(2024, 6, 1));
            click(d, ok ? "btnOK" : "btnCancel");
        });
        EXPECT_EQ(ExecuteDateForm(picked, QPoint(40, 60)), ok);
        EXPECT_EQ(picked, ok ? DateToDayNumber(QDate(2024, 6, 1)) : day);
    }
}

class GridColorsTest : public dlgtest::SettingsTree {
protected:
    QString key(const char* name) {
        // A missing key reads as an empty string, which is how the removal of keys is checked
        // below.
        return cfg().ReadString(QStringLiteral("gridsettings"), QLatin1String(name), {});
    }
    // Reads the file on disk rather than the settings object, so it shows only what has been
    // written out.
    QString fileText() { return QString::fromUtf8(testsupport::readAll(iniPath)); }
};

TEST_F(GridColorsTest, ShowsTheStoredColoursAndSavesOrRemovesTheEightKeys) {
    cfg().WriteString(QStringLiteral("gridsettings"), QStringLiteral("inactiveband1"),
                      QString::number(0x00FF00));
    testsupport::dialogs().expectForm(QStringLiteral("Grid Custom Colors"), [&](QDialog& dialog) {
        auto& d = static_cast<TCustomGridColors&>(dialog);
        ASSERT_EQ(d.Selectors().size(), 8u);
        const ui::StringGrid* grid = d.SampleGrid();
        EXPECT_EQ(grid->Cell(2, 0), QStringLiteral("Col 2"));
        EXPECT_EQ(grid->Cell(0, 5), QStringLiteral("Row 5"));
        // Rows 1 and 2 show the out-of-range colour as read from the file.
        ui::CellLook look;
        grid->OnGetCellColor(3, 2, look);
        EXPECT_EQ(look.background, QColor(0, 0xFF, 0));
        // A colour chosen by the user shows at once.
        testsupport::dialogs().expectColor(QColor(0x12, 0x34, 0x56));
        child<QToolButton>(d, "gridselectioncolorto")->click();
        EXPECT_EQ(grid->Colors().selectionTo, QColor(0x12, 0x34, 0x56));
        click(d, "btnSave");
    });
    EXPECT_TRUE(ExecuteGridColors());
    // Stored colours hold red in the lowest byte and are written in decimal: QColor(0x12, 0x34,
    // 0x56) becomes 0x563412, which the file holds as 5649426.
    EXPECT_EQ(key("gridselectioncolorto"), QString::number(0x563412));
    EXPECT_EQ(key("inactiveband1"), QString::number(0x00FF00));
    EXPECT_TRUE(fileText().contains(QStringLiteral("gridselectioncolorto=%1").arg(0x563412)))
        << "written at once";

    // Default and Save: every key goes.
    testsupport::dialogs().expectForm(QStringLiteral("Grid Custom Colors"), [&](QDialog& d) {
        click(d, "btnDefault");
        EXPECT_EQ(static_cast<TCustomGridColors&>(d).SampleGrid()->Colors().selectionTo,
                  ui::ColorFromTColor(0xFF9191));
        click(d, "btnSave");
    });
    EXPECT_TRUE(ExecuteGridColors());
    // This form is never shown; it only supplies the key names to look up.
    const TCustomGridColors probe;
    for (const auto& s : probe.Selectors())
        EXPECT_EQ(key(s.key), QString()) << s.key;

    testsupport::dialogs().expectForm(QStringLiteral("Grid Custom Colors"),
                                      [&](QDialog& d) { click(d, "btnCancel"); });
    EXPECT_FALSE(ExecuteGridColors());
}

TEST(ViewMemo, ShowsAFileATextOrNothing) {
    QTemporaryDir tmp;
    const QString file = tmp.path() + QStringLiteral("/notes.txt");
    testsupport::writeAll(file, "first line\r\nsecond line\r\n");
    struct Case {
        int mode;
        QString name;
        QString shown;
    };
    // Mode 0 takes the name as a file path and shows the file, or nothing if it is missing; mode 1
    // shows the name itself as the text.
    const Case cases[] = {
        {0, file, QStringLiteral("first line\nsecond line\n")},
        {0, tmp.path() + QStringLiteral("/missing.txt"), QString()},
        {1, QStringLiteral("Line 3: bad date"), QStringLiteral("Line 3: bad date")},
    };
    for (const Case& c : cases) {
        testsupport::dialogs().expectForm(QStringLiteral("Import Errors"), [&](QDialog& d) {
            auto* memo = child<QPlainTextEdit>(d, "Memo1");
            EXPECT_TRUE(memo->isReadOnly());
            EXPECT_EQ(memo->toPlainText().replace(QStringLiteral("\r"), QString()), c.shown);
            // Searching makes sense only for the row with file text: "second" is found and
            // selected, "third" is not in it.
            if (c.mode == 0 && !c.shown.isEmpty()) {
                auto& form = static_cast<TViewMemoForm&>(d);
                EXPECT_TRUE(form.FindText(QStringLiteral("second")));
                EXPECT_EQ(memo->textCursor().selectedText(), QStringLiteral("second"));
                EXPECT_FALSE(form.FindText(QStringLiteral("third")));
            }
            click(d, "btnOK");
        });
        ExecuteViewMemo(nullptr, QStringLiteral("Import Errors"), c.mode, c.name);
    }
}

} // namespace
