// The properties dialog driven through its controls: a history's description, flags, sharing list and
// structures edited and saved; every refusal message; the structure menu; new locations; Cancel.
#include "../dialogs/DialogFixture.h"
#include "InputFormReply.h"
#include "TarqFiles.h"
#include "TestFiles.h"
#include "fmHvhProp.h"
#include "uStateAbbrev.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QDateEdit>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QRadioButton>
#include <QSpinBox>
#include <QTableWidget>
#include <QTest>

namespace {

using dlgtest::child;
using dlgtest::click;

const QDate kStart(2024, 1, 6);

// Gives the dialog a table of known locations on disk, then lets a test open a history, work the
// dialog's controls from a callback and look at what reached the history file and the table file.
class HvhPropFormTest : public dlgtest::SettingsTree {
protected:
    // The base SetUp comes first because the steps below already use cfg() and the documents
    // folder. The folder must exist before the table can be written into it.
    void SetUp() override {
        SettingsTree::SetUp();
        abbrevPath = CommonDocumentsFolder() + QStringLiteral("halvern/abbrev.dat");
        QDir().mkpath(QFileInfo(abbrevPath).path());
        // An entry reads letters=location, and after a semicolon come the letters of the locations
        // that share its games, each closed by a comma. So fl starts out as Florida, shared by New
        // York.
        testsupport::writeAll(abbrevPath, "fl=Florida;ny,\r\nga=Georgia\r\nny=New York\r\ntx=Texas\r\n");
        // The file was written without going through the table object, so the table has to read it
        // again before a dialog looks anything up.
        cfg().StateAbbreviations()->Reload();
        // Later checks compare this file before and after a dialog. They would prove nothing if
        // the table kept its entries under another path, so the test stops here in that case.
        ASSERT_EQ(cfg().StateAbbreviations()->FileName(), abbrevPath);
    }
    // A weekly 6/49 history of n drawings.
    tHvh& open(const QString& name, int n, const std::function<void(tHvh&)>& shape = {}) {
        // The last 0 leaves the history flags empty, so sorting is off unless shape turns it on.
        // The sort question test depends on that when it ticks the box.
        return openHistory(name, {6, 0, 49, 0}, fixture::series({6, 0, 49}, n, kStart, 7), shape);
    }
    // The form is announced before the call because ExecuteHvhPropForm does not return until the
    // dialog closes; drive runs while it is open. The title is matched by the part that follows
    // the game name, so one helper serves differently named games. drive must end with a save, a
    // Cancel or reject().
    bool run(const std::function<void(QDialog&)>& drive) {
        testsupport::dialogs().expectForm(QStringLiteral(" (in "), drive);
        return ExecuteHvhPropForm(*cfg().CurrentHistory());
    }
    // Reads the date stored behind the cell rather than its text, so the checks do not depend on a
    // date format. A row without an item gives an invalid date, which the tests take as the sign
    // of an empty row.
    static QDate rowDate(QDialog& d, int row) {
        const QTableWidgetItem* item = child<QTableWidget>(d, "sgrid")->item(row, 0);
        return item ? item->data(Qt::UserRole).toDate() : QDate();
    }
    static QString cell(QDialog& d, int row, int col) {
        const QTableWidgetItem* item = child<QTableWidget>(d, "sgrid")->item(row, col);
        return item ? item->text() : QString();
    }
    // Stands in for a user's choice in the list. setCurrentIndex alone does not emit activated, so
    // the signal is sent by hand. A failed ASSERT leaves just this helper, not the calling test.
    static void chooseState(QDialog& d, const QString& entry) {
        auto* states = child<QComboBox>(d, "cbxStates");
        const int i = states->findText(entry);
        ASSERT_GE(i, 0) << entry.toStdString();
        states->setCurrentIndex(i);
        emit states->activated(i);
    }
    // Reads the file, not the table in memory, so a change that the dialog holds but has not saved
    // does not show up here.
    QString abbrevText() { return QString::fromUtf8(testsupport::readAll(abbrevPath)); }

    QString abbrevPath;
};

// Makes the edits in one pass through the dialog, then loads the file into a second tHvh, so the
// checks after the dialog see what was written and not what the open history holds in memory.
TEST_F(HvhPropFormTest, EditsDescriptionFlagsSharingAndStructuresAndSaves) {
    tHvh& h = open(QStringLiteral("fl0649.hvh"), 20);
    const QString path = h.FileName();
    const bool saved = run([&](QDialog& d) {
        // hvhDir ends with a slash and the title shows the folder without it, hence chopped(1).
        EXPECT_EQ(d.windowTitle(), QStringLiteral("Test game (in %1)").arg(hvhDir.chopped(1)));
        EXPECT_EQ(child<QLineEdit>(d, "edLocation")->text(), QStringLiteral("Florida"));
        auto* shared = child<QListWidget>(d, "lbxSharedBy");
        ASSERT_EQ(shared->count(), 1);
        EXPECT_EQ(shared->item(0)->text(), QStringLiteral("New York (NY)"));
        EXPECT_EQ(child<QLabel>(d, "lbSharedby")->text(), QStringLiteral("Shared by 1 locations"));
        EXPECT_EQ(cell(d, 0, 1), QStringLiteral("49"));
        // A count above zero is expected with a trailing blank, while zero is expected as a bare
        // "0", as in the checks further down.
        EXPECT_EQ(cell(d, 0, 3), QStringLiteral("20 "));

        child<QLineEdit>(d, "edLottoName")->setText(QStringLiteral("Florida Lotto"));
        // The blanks at both ends are there on purpose: the reloaded notes must come back without
        // them.
        child<QPlainTextEdit>(d, "memoNotes")->setPlainText(QStringLiteral("  Drawn on Saturdays "));
        child<QCheckBox>(d, "cbDead")->setChecked(true);
        child<QCheckBox>(d, "cbFarEast")->setChecked(true);
        child<QRadioButton>(d, "rbNumericBallsets")->click();
        child<QCheckBox>(d, "cbBallsetsRandom")->setChecked(true);
        child<QSpinBox>(d, "edBetSize")->setValue(7);

        // Georgia joins, New York leaves; the heading follows.
        EXPECT_FALSE(child<QPushButton>(d, "BtnShareAdd")->isEnabled());
        // The add button is disabled until a location has been picked from the list, so the choice
        // has to come before the click.
        chooseState(d, QStringLiteral("Georgia (GA)"));
        click(d, "BtnShareAdd");
        shared->setCurrentRow(
            shared->row(shared->findItems(QStringLiteral("New York (NY)"), Qt::MatchExactly)[0]));
        EXPECT_TRUE(child<QPushButton>(d, "BtnShareDel")->isEnabled());
        click(d, "BtnShareDel");
        // A location taken off the sharing list must be on offer again in the combo box. The
        // heading still says 1: one at the start, plus Georgia, minus New York.
        EXPECT_GE(child<QComboBox>(d, "cbxStates")->findText(QStringLiteral("New York (NY)")), 0);
        EXPECT_EQ(child<QLabel>(d, "lbSharedby")->text(), QStringLiteral("Shared by 1 locations"));

        // A second structure from the day after the last drawing, its start then moved back to drawing 11.
        testsupport::dialogs().expectMessage(QStringLiteral("NOTE: Adding structure entries does NOT change"),
                                             ui::Answer::Yes);
        // The note is announced before the action runs, since the action does not return until the
        // message has been answered.
        child<QAction>(d, "AddStructure1")->trigger();
        // Twenty weekly drawings from January 6 end on May 18, 2024, so the new structure starts
        // on May 19 and covers no drawing yet.
        EXPECT_EQ(rowDate(d, 1), h.LastDate().addDays(1));
        EXPECT_EQ(cell(d, 1, 3), QStringLiteral("0"));
        // The editors work on the current row, which is the one just added. Both changes must
        // therefore show in row 1.
        child<QSpinBox>(d, "edHighest")->setValue(59);
        child<QDateEdit>(d, "dtStarted")->setDate(h.DrawingDate(11));
        EXPECT_EQ(cell(d, 1, 1), QStringLiteral("59"));
        // Drawing 11 falls on March 16, ten weeks after the first. Drawings 11 to 20 now belong to
        // the second structure, which makes 10.
        EXPECT_EQ(cell(d, 1, 3), QStringLiteral("10 "));
        click(d, "BtnSave");
        EXPECT_EQ(d.result(), QDialog::Accepted);
    });
    EXPECT_TRUE(saved);
    // The sharing list is part of the abbreviation table, not of the history, so it is checked in
    // the table's file: ga has taken the place of ny.
    EXPECT_TRUE(abbrevText().contains(QStringLiteral("fl=Florida;ga,\r\n"))) << abbrevText().toStdString();

    tHvh back;
    ASSERT_TRUE(back.LoadFromFile(path));
    EXPECT_EQ(back.GameName(), QStringLiteral("Florida Lotto"));
    EXPECT_EQ(back.Notes(), QStringLiteral("Drawn on Saturdays"));
    EXPECT_TRUE(back.IsDead());
    EXPECT_TRUE(back.IsFarEast());
    EXPECT_EQ(back.DrawTagKind(), 1);
    EXPECT_TRUE(back.BallsetsRandom());
    EXPECT_EQ(back.BetSize(), 7);
    EXPECT_EQ(back.DrawingCount(), 20);
    ASSERT_EQ(StructureCount(back.Header()), 2);
    // Structures are counted from 0 and drawings from 1, so index 1 is the second structure and it
    // starts with the eleventh drawing.
    EXPECT_EQ(StructureStartDate(back.Header(), 1), back.DrawingDate(11));
    EXPECT_EQ(StructureHighest(back.Header(), 1), 59);
    // Checks both sides of the border. The start date belongs to the new structure: drawing 10
    // still has 49 as its highest number, drawing 11 already has 59.
    EXPECT_EQ(back.MainHighestAt(10), 49);
    EXPECT_EQ(back.MainHighestAt(11), 59);
}

// One edit that makes an otherwise valid dialog unsavable, with the text the user must then see. A
// case changes a single field, so the message can be traced to that field.
struct RefusalCase {
    const char* name;
    const char* field; // the edit changed
    const char* text;
    const char* message;
    bool question; // a Yes/No question, answered No
};

class PropRefusal : public HvhPropFormTest, public ::testing::WithParamInterface<RefusalCase> {};

// A refusal must leave three things alone: the dialog stays open, the history file keeps its bytes
// and the abbreviation table keeps its text. The last two are captured before the dialog opens.
TEST_P(PropRefusal, KeepsTheDialogOpenAndSavesNothing) {
    const RefusalCase& c = GetParam();
    tHvh& h = open(QStringLiteral("fl0649.hvh"), 3);
    const QByteArray before = testsupport::readAll(h.FileName());
    const QString table = abbrevText();
    const bool saved = run([&](QDialog& d) {
        child<QLineEdit>(d, c.field)->setText(QString::fromLatin1(c.text));
        // No is the answer that declines the questions about the table, so they end like the plain
        // refusals, with nothing saved.
        testsupport::dialogs().expectMessage(QString::fromLatin1(c.message), ui::Answer::No);
        click(d, "BtnSave");
        EXPECT_NE(d.result(), QDialog::Accepted);
        const testsupport::DialogCall& shown = testsupport::dialogs().calls().last();
        // The caption is fixed for the plain refusals. For a question it is compared with itself,
        // which leaves it open.
        EXPECT_EQ(shown.caption,
                  c.question ? shown.caption : QStringLiteral("Incomplete or Invalid Information"));
        // The refused save left the dialog running, so it has to be closed here for
        // ExecuteHvhPropForm to return.
        d.reject();
    });
    EXPECT_FALSE(saved);
    EXPECT_EQ(testsupport::readAll(h.FileName()), before);
    EXPECT_EQ(abbrevText(), table);
}

// "f0649" fails the name rule with its single letter, whereas "zz0649" passes it and gets as far
// as the table lookup. That question names Florida because the location field still holds the
// value found for fl. The lambda uses the name field as the test's suffix, so names must be unique
// and made of letters and digits.
INSTANTIATE_TEST_SUITE_P(
    Messages, PropRefusal,
    ::testing::Values(
        RefusalCase{"NoFileName", "edFileName", " ", "FILENAME is required in order to save.", false},
        RefusalCase{"NoLocation", "edLocation", "", "LOCATION is required in order to save.", false},
        RefusalCase{"NoGameName", "edLottoName", "", "GAME NAME is required in order to save", false},
        RefusalCase{
            "OneLetter", "edFileName", "f0649",
            "Invalid Filename: Name must be two or three letters, followed by the word keno or at least one "
            "digit.",
            false},
        RefusalCase{"Folder", "edFileName", "../fl0649", "Invalid Filename: The name cannot hold a folder",
                    false},
        RefusalCase{
            "OtherLocation", "edLocation", "Orlando",
            "The abbreviation, \"fl\", is currently set to loation \"Florida\".\nDo you want to change the "
            "location to \"Orlando\"?",
            true},
        RefusalCase{
            "UnknownLetters", "edFileName", "zz0649",
            "The abbreviation, \"zz\", is not associated with a location.\nDo you want to add \"Florida\" "
            "as the location for this abbreviation?",
            true}),
    [](const auto& info) { return std::string(info.param.name); });

// A history whose name the rule for new games would refuse (the shipped demos) keeps its name: its
// properties save, and its name adds nothing to the abbreviation table. A new name is still checked.
TEST_F(HvhPropFormTest, AnExistingNameOutsideTheRuleSavesItsProperties) {
    // Four letters stand before the digits, one more than a new name may have. Sorting is switched
    // on in the file first, so that clearing the box is a change the reloaded file can show.
    tHvh& h = open(QStringLiteral("demo649.hvh"), 3, [](tHvh& x) { x.SetAutosortDrawings(true); });
    const QString table = abbrevText();
    EXPECT_TRUE(run([&](QDialog& d) {
        child<QCheckBox>(d, "cbAutosort")->setChecked(false);
        click(d, "BtnSave");
    }));
    tHvh onDisk;
    ASSERT_TRUE(onDisk.LoadFromFile(h.FileName()));
    EXPECT_FALSE(onDisk.AutosortDrawings());
    EXPECT_EQ(abbrevText(), table);

    // The same history with its name edited to another one outside the rule: now the check
    // applies, and the dialog returns false after reject().
    EXPECT_FALSE(run([&](QDialog& d) {
        child<QLineEdit>(d, "edFileName")->setText(QStringLiteral("demo650"));
        testsupport::dialogs().expectMessage(QStringLiteral("Invalid Filename: Name must be two or three"));
        click(d, "BtnSave");
        d.reject();
    }));
}

// Saving under letters the table does not know, with Yes given to the question. The same question
// answered No is one of the refusal cases.
TEST_F(HvhPropFormTest, NewLettersWithTheirLocationSaveUnderTheNewName) {
    open(QStringLiteral("fl0649.hvh"), 3);
    EXPECT_TRUE(run([&](QDialog& d) {
        // Typed in capitals and the location in small letters, to show both being put in order:
        // the file becomes zz0649.hvh and the table entry "Zed Land".
        child<QLineEdit>(d, "edFileName")->setText(QStringLiteral("ZZ0649"));
        child<QLineEdit>(d, "edLocation")->setText(QStringLiteral("zed land"));
        testsupport::dialogs().expectMessage(QStringLiteral("is not associated with a location"),
                                             ui::Answer::Yes);
        click(d, "BtnSave");
    }));
    // A location that shares its games with nobody is written without the semicolon and list.
    EXPECT_TRUE(abbrevText().contains(QStringLiteral("zz=Zed Land\r\n")));
    EXPECT_TRUE(QFileInfo::exists(hvhDir + QStringLiteral("zz0649.hvh")));
}

// The history starts with one structure and gets nine more, which fills the ten rows. A start
// falls on each third drawing, and the highest number grows by one per structure, from 49 in row 0
// to 58 in row 9, so a row can be recognised by its number.
TEST_F(HvhPropFormTest, StructureMenuKeepsTenRowsAndDeletingTheFirstGivesItsStartToTheNext) {
    open(QStringLiteral("fl0649.hvh"), 30, [](tHvh& h) {
        for (int k = 1; k < 10; ++k)
            AddStructure(h.Header(), kStart.addDays(7 * 3 * k), 49 + k);
    });
    run([&](QDialog& d) {
        auto* grid = child<QTableWidget>(d, "sgrid");
        // The dialog opens on the last structure in use, here the tenth row.
        EXPECT_EQ(grid->currentRow(), 9);
        EXPECT_EQ(cell(d, 9, 1), QStringLiteral("58"));
        const char* full = "The history file has room for only 10 structure changes.\nPlease delete one";
        // Adding and inserting are both refused while ten rows are in use, so the same message is
        // announced twice, once for each action below.
        testsupport::dialogs()
            .expectMessage(QString::fromLatin1(full))
            .expectMessage(QString::fromLatin1(full));
        child<QAction>(d, "AddStructure1")->trigger();
        child<QAction>(d, "InsertBefore1")->trigger();

        // Moving to a row loads its values into the editors, and it is also the row that the
        // delete action works on.
        grid->setCurrentCell(0, 0);
        EXPECT_EQ(child<QSpinBox>(d, "edHighest")->value(), 49);
        testsupport::dialogs().expectMessage(QStringLiteral("right click on a drawing in history and choose"),
                                             ui::Answer::Yes);
        child<QAction>(d, "DeleteSelected1")->trigger();
        // The former second row, known by its 50, takes over the first start date instead of
        // keeping its own, so no drawing is left before the first structure. It now runs up to day
        // 42, where the next one starts, and covers the drawings on days 0, 7, 14, 21, 28 and 35:
        // six.
        EXPECT_EQ(rowDate(d, 0), kStart);
        EXPECT_EQ(cell(d, 0, 1), QStringLiteral("50"));
        EXPECT_EQ(cell(d, 0, 3), QStringLiteral("6 "));
        // Nine structures remain, so the tenth row must be empty.
        EXPECT_FALSE(rowDate(d, 9).isValid());

        // Insert Before doubles the current row; the lower copy counts no drawings.
        grid->setCurrentCell(2, 0);
        // This works now because the deletion freed a row; the insertion fills the tenth row
        // again, as the last check shows.
        child<QAction>(d, "InsertBefore1")->trigger();
        EXPECT_EQ(rowDate(d, 3), rowDate(d, 2));
        EXPECT_EQ(cell(d, 3, 3), QStringLiteral("0"));
        EXPECT_TRUE(rowDate(d, 9).isValid());
        // An empty row cannot be chosen.
        d.reject();
    });
    // A history with a single drawing offers no structure menu: the grid has neither a context
    // menu nor actions.
    open(QStringLiteral("ga0649.hvh"), 1);
    run([&](QDialog& d) {
        EXPECT_EQ(child<QTableWidget>(d, "sgrid")->contextMenuPolicy(), Qt::NoContextMenu);
        EXPECT_TRUE(child<QTableWidget>(d, "sgrid")->actions().isEmpty());
        d.reject();
    });
}

// Raises the bonus count from 0 to 2 and checks after each step which controls can be used.
TEST_F(HvhPropFormTest, BonusControlsFollowTheBonusCount) {
    open(QStringLiteral("fl0649.hvh"), 3);
    run([&](QDialog& d) {
        auto* bonus = child<QSpinBox>(d, "edBonusNrs");
        auto* name = child<QLineEdit>(d, "edPBName");
        EXPECT_FALSE(name->isEnabled());
        EXPECT_FALSE(child<QCheckBox>(d, "cbHideBonus")->isEnabled());
        EXPECT_FALSE(child<QCheckBox>(d, "cbIsPowerball")->isEnabled());
        bonus->setValue(1);
        EXPECT_TRUE(name->isEnabled());
        // A single bonus number has nothing to be sorted against, so its sort box stays disabled
        // until there are two.
        EXPECT_FALSE(child<QCheckBox>(d, "cbAutosortBonus")->isEnabled());
        bonus->setValue(2);
        EXPECT_TRUE(child<QCheckBox>(d, "cbAutosortBonus")->isEnabled());
        EXPECT_FALSE(child<QSpinBox>(d, "edPbHigh")->isEnabled());
        name->setText(QStringLiteral("Bonus "));
        // click() is used instead of setChecked() because it also emits clicked, as a user's click
        // does. Ticking the box opens the separate highest number and replaces the name typed just
        // before.
        child<QCheckBox>(d, "cbIsPowerball")->click();
        EXPECT_TRUE(child<QSpinBox>(d, "edPbHigh")->isEnabled());
        EXPECT_EQ(name->text(), QStringLiteral("Powerball"));
        d.reject();
    });
}

// Changes to the table made in the dialog show at once in the table object but reach its file only
// on saving. The test looks at the object while the dialog is open, then at object and file after
// Cancel.
TEST_F(HvhPropFormTest, NewLocationsAreCheckedAddedAndRemovedAndCancelForgetsThem) {
    open(QStringLiteral("fl0649.hvh"), 3);
    run([&](QDialog& d) {
        // Three ways to get the abbreviation wrong: none given, too many letters, and letters
        // already in use for another location.
        struct {
            const char* typed;
            const char* message;
        } const refusals[] = {
            {"Spain", "You must provide a two or three letter abbreviation for this location surrounded by "
                      "parentheses."},
            {"Spain (SPAIN)", "The abbreviation must be two letters for USA locations or three letters for"},
            {"Peach State (GA)",
             "(GA) is already being used for Georgia. Abbreviations must be unique 2 or 3 letter "
             "groups."},
        };
        auto* states = child<QComboBox>(d, "cbxStates");
        for (const auto& r : refusals) {
            // Both answers are lined up before the entry is chosen, because that one choice opens
            // the input form and then the refusal.
            answerInputForm(QStringLiteral("New Location"), QStringLiteral("Enter a new location with it's"),
                            QString::fromLatin1(r.typed));
            testsupport::dialogs().expectMessage(QString::fromLatin1(r.message));
            chooseState(d, QStringLiteral("~ New Location"));
            // After a refusal no entry may stay selected; otherwise "~ New Location" could be
            // taken for a location to add.
            EXPECT_EQ(states->currentIndex(), -1) << r.typed;
        }
        // The prompt keeps its line break after the first sentence; the CR LF pair reads as a blank.
        answerInputForm(
            QStringLiteral("New Location"),
            QStringLiteral("in parentheses.\nUse TWO letters for USA locations, THREE letters for  "
                           "International locations. -- ex: Florida (FL), Spain (SPN)."),
            QStringLiteral("spain (spn)"));
        // Typed in small letters, the entry must come out as "Spain (SPN)", with the word
        // capitalised and the letters in upper case.
        chooseState(d, QStringLiteral("~ New Location"));
        EXPECT_EQ(states->currentText(), QStringLiteral("Spain (SPN)"));
        // The new entry stands in its sorted place, below "~ New Location".
        const int at = states->currentIndex();
        // Compares with the neighbours rather than a fixed position, so the check holds whatever
        // else is listed. With Georgia and Texas present, Spain belongs between them.
        EXPECT_LT(states->itemText(at - 1).compare(states->currentText(), Qt::CaseInsensitive), 0);
        // The entry below exists only if the new one is not the last.
        if (at + 1 < states->count()) {
            EXPECT_GT(states->itemText(at + 1).compare(states->currentText(), Qt::CaseInsensitive), 0);
        }
        EXPECT_TRUE(child<QPushButton>(d, "BtnShareAdd")->isEnabled());
        // The table object knows the new letters while the dialog is still open, which is what
        // Cancel has to take back.
        EXPECT_TRUE(cfg().StateAbbreviations()->HasEntry(QStringLiteral("spn")));

        chooseState(d, QStringLiteral("Texas (TX)"));
        testsupport::dialogs().expectMessage(QStringLiteral("Remove Texas (TX) from the available list?"),
                                             ui::Answer::Yes);
        // The Delete key acts on the location chosen in the combo box and asks before it removes
        // anything.
        QTest::keyClick(states, Qt::Key_Delete);
        EXPECT_EQ(states->findText(QStringLiteral("Texas (TX)")), -1);
        EXPECT_EQ(testsupport::dialogs().calls().last().caption,
                  QStringLiteral("Verify Removal of Location"));
        click(d, "BtnCancel");
    });
    // Cancel drops the batch of changes to the table.
    EXPECT_FALSE(cfg().StateAbbreviations()->HasEntry(QStringLiteral("spn")));
    // Cancel works in both directions: the added entry is gone and the removed Texas is back.
    EXPECT_TRUE(cfg().StateAbbreviations()->HasEntry(QStringLiteral("tx")));
    EXPECT_FALSE(abbrevText().contains(QStringLiteral("spn")));
}

// Ticking the sort box makes Save ask whether to sort the drawings now. With Cancel as the answer
// the dialog still closes as accepted, so a true result here does not mean that anything was
// written.
TEST_F(HvhPropFormTest, CancellingTheSortQuestionAppliesNothingElse) {
    tHvh& h = open(QStringLiteral("fl0649.hvh"), 3);
    const QByteArray before = testsupport::readAll(h.FileName());
    EXPECT_TRUE(run([&](QDialog& d) {
        child<QLineEdit>(d, "edLottoName")->setText(QStringLiteral("Renamed"));
        child<QCheckBox>(d, "cbAutosort")->setChecked(true);
        testsupport::dialogs().expectMessage(QStringLiteral("Immediately sort all drawings low to high"),
                                             ui::Answer::Cancel);
        click(d, "BtnSave");
        EXPECT_EQ(d.result(), QDialog::Accepted);
    }));
    // The new name was typed before the question came up, yet it must not appear in the history in
    // memory or in its file.
    EXPECT_EQ(h.GameName(), QStringLiteral("Test game"));
    EXPECT_EQ(testsupport::readAll(h.FileName()), before);
}

} // namespace

namespace {

// No history is opened first, so the dialog works on the unloaded current one and has to supply
// its own starting values: 6 numbers of 49, sorting on and a structure that starts today.
TEST_F(HvhPropFormTest, ANewHistoryGetsItsDescriptionAndIsSaved) {
    tHvh& h = *cfg().CurrentHistory();
    ASSERT_FALSE(h.IsLoaded());
    testsupport::dialogs().expectForm(QStringLiteral("New File (in "), [&](QDialog& d) {
        EXPECT_EQ(child<QSpinBox>(d, "edDrawSize")->value(), 6);
        EXPECT_EQ(child<QSpinBox>(d, "edHighest")->value(), 49);
        EXPECT_TRUE(child<QCheckBox>(d, "cbAutosort")->isChecked());
        EXPECT_EQ(rowDate(d, 0), QDate::currentDate());
        auto* name = child<QLineEdit>(d, "edFileName");
        // Typed key by key because setText does not emit textEdited as typing does. The letters tx
        // are then enough to fill in the location from the table.
        QTest::keyClicks(name, QStringLiteral("tx0540"));
        EXPECT_EQ(child<QLineEdit>(d, "edLocation")->text(), QStringLiteral("Texas"));
        child<QLineEdit>(d, "edLottoName")->setText(QStringLiteral("Texas Cash Five"));
        child<QSpinBox>(d, "edDrawSize")->setValue(5);
        child<QSpinBox>(d, "edHighest")->setValue(40);
        click(d, "BtnSave");
    });
    EXPECT_TRUE(ExecuteHvhPropForm(h));
    // The path comes from the bare name, since the user typed neither a folder nor an extension.
    const QString path = cfg().HistoryPathFor(QStringLiteral("tx0540"));
    tHvh back;
    ASSERT_TRUE(back.LoadFromFile(path)) << path.toStdString();
    EXPECT_EQ(back.GameName(), QStringLiteral("Texas Cash Five"));
    EXPECT_EQ(back.NumbersPerDrawing(), 5);
    EXPECT_EQ(back.CurrentHighestNumber(), 40);
    EXPECT_EQ(back.DrawingCount(), 0);
}

} // namespace
