// The import dialog driven through its controls: CSV files into an empty and into a filled history, a
// bad file that changes nothing, the validation messages, the key filter and the choices kept per history.
#include "../dialogs/DialogFixture.h"
#include "StringGrid.h"
#include "TestEnv.h"
#include "fmImport.h"
#include "fmMain.h"
#include "fmMainImport.h"
#include "uDrawList.h"
#include "uProgramPlace.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTest>
#include <QToolButton>

namespace {

using dlgtest::child;
using dlgtest::click;
using testsupport::fixturePath;

const QString kTitle = QStringLiteral("Import History");

// Chooses the file through the folder button and clicks Import.
// expect announces what the import shows.
void importFile(QDialog& d, const QString& file, const std::function<void()>& expect) {
    // The file choice is announced before the click because the button opens the file dialog and
    // waits for it.
    testsupport::dialogs().expectOpenFile(file);
    click(d, "BtnSelectHvh");
    EXPECT_EQ(child<QLineEdit>(d, "edFileName")->text(), file);
    // Messages from the import have to be lined up before the click that causes them, since the
    // click does not return until they have been answered. Callers do not close the dialog
    // afterwards.
    expect();
    QTest::mouseClick(child<QPushButton>(d, "btnImport"), Qt::LeftButton);
}

class ImportFormTest : public dlgtest::SettingsTree {
protected:
    // Opens a history without drawings and with sorting on. tagKind sets the ballsets: 0 for none,
    // 1 for numbers, 2 for letters.
    tHvh& openEmpty(const QString& name, int tagKind = 0) {
        return openHistory(name, {6, 0, 49, hvhflag::AutosortDrawings}, {},
                           [tagKind](tHvh& h) { h.SetDrawTagKind(tagKind); });
    }
    // Runs the dialog; drive works it.
    void runImport(const std::function<void(QDialog&)>& drive) {
        testsupport::dialogs().expectForm(kTitle, drive);
        // True is expected here even for runs that end in reject() or with a bad file, so it does
        // not tell whether anything was imported. Tests check that on the history itself.
        EXPECT_TRUE(ExecuteImportForm(nullptr));
    }
    // The fallback text keeps a setting that was never written apart from one stored as an empty
    // string.
    QString setting(const QString& key) {
        return cfg().ReadString(cfg().CurrentHistoryBaseName(), key, QStringLiteral("<none>"));
    }
};

// Imports twice into the same history. The first run fills it, the second has to merge, and its
// report must agree with the drawings then present.
TEST_F(ImportFormTest, CsvIntoAnEmptyHistoryThenMergedIntoTheFilledOne) {
    tHvh& h = openEmpty(QStringLiteral("fl0649.hvh"));
    const QString csv = fixturePath(QStringLiteral("import649.csv"));
    runImport([&](QDialog& d) {
        auto* info = child<QGroupBox>(d, "gpBoxHvhInfo");
        EXPECT_EQ(info->title(), QStringLiteral("Settings from FL0649 HVH File"));
        EXPECT_TRUE(child<QPlainTextEdit>(d, "memoHvhInfo")
                        ->toPlainText()
                        .startsWith(QStringLiteral(
                            "Poolsize = 49\nDraw Size = 6\nBonus Numbers = 0\nAutoSort Drawings = True\n"
                            "Ballset type = None\n")));
        // A history without ballsets has nothing to choose there, so the group is hidden.
        EXPECT_TRUE(child<QGroupBox>(d, "gpBallset")->isHidden());
        importFile(d, csv, [] {
            testsupport::dialogs().expectMessage(QStringLiteral("6 drawings Inserted from import."));
        });
    });
    // Stops the test on a wrong count, because the next checks read single drawings by number.
    ASSERT_EQ(h.DrawingCount(), 6);
    EXPECT_EQ(h.DrawingNumbersText(1), QStringLiteral("05-12-33-40-41-49"));
    EXPECT_EQ(h.DrawingDate(6), QDate(2024, 1, 20));
    // The import changes the history in memory and leaves saving to the user.
    EXPECT_TRUE(h.IsModified());
    // The file name is remembered twice: under the history's own name and in a section common to
    // all histories.
    EXPECT_EQ(setting(QStringLiteral("importfile")), csv);
    EXPECT_EQ(cfg().ReadString(QStringLiteral("Import"), QStringLiteral("LastImportFN"), {}), csv);

    runImport([&](QDialog& d) {
        // The report has to add up: 4 old records kept and 4 added give the 8 current ones, and
        // the 4 kept together with the 2 duplicates make the 6 that were there before.
        importFile(d, fixturePath(QStringLiteral("import649-newer.csv")), [] {
            testsupport::dialogs().expectMessage(
                QStringLiteral("Import was successful:\r\nOriginal Records:  6\r\nCurrent Records: 8\r\n"
                               "Old Records Kept: 4\r\nNew Records Added: 4\r\nDuplicates ignored: 2\r\n"));
        });
    });
    EXPECT_EQ(h.DrawingCount(), 8);
    EXPECT_EQ(h.LastDate(), QDate(2024, 1, 27));
}

// One bad line rejects the whole file, even though the history already holds drawings it could be
// merged with. The records are copied beforehand, so memory and disk can both be compared with
// their earlier state.
TEST_F(ImportFormTest, ABadLineShowsImportErrorsAndLeavesTheFileAsItWas) {
    tHvh& h = openHistory(QStringLiteral("fl0649.hvh"), {6, 0, 49, hvhflag::AutosortDrawings},
                          fixture::series({6, 0, 49}, 5, QDate(2024, 1, 1), 3));
    const QByteArray before = testsupport::readAll(h.FileName());
    const std::vector<std::uint8_t> records = h.Records();
    runImport([&](QDialog& d) {
        importFile(d, fixturePath(QStringLiteral("import649-bad.csv")), [] {
            testsupport::dialogs().expectForm(QStringLiteral("Import Errors"), [](QDialog& memo) {
                EXPECT_EQ(memo.findChild<QPlainTextEdit*>()->toPlainText(),
                          QStringLiteral("Line 3: 1/31/2024,13,13,28,32,39,46 - Duplicate number"));
                memo.reject();
            });
        });
    });
    EXPECT_EQ(h.Records(), records);
    EXPECT_FALSE(h.IsModified());
    EXPECT_EQ(testsupport::readAll(h.FileName()), before);
}

// One wrong or missing choice and the message it must bring. The fields are used in the order in
// which a user would act: file, radio button, rotation count, typed text.
struct ValidationCase {
    const char* name;
    int tagKind;
    const char* radio;
    const char* edit; // typed into this edit after the radio was chosen ("" none)
    const char* text;
    const char* message;
    bool withFile;
    // Stands last and has a default so that the cases that do not need it can leave it out; only
    // the check of the first rotation sets it.
    const char* rotations = ""; // the rotation count typed first ("" none)
};

class ImportValidation : public ImportFormTest, public ::testing::WithParamInterface<ValidationCase> {};

TEST_P(ImportValidation, KeepsTheDialogOpenWithTheMessage) {
    const ValidationCase& c = GetParam();
    tHvh& h = openEmpty(QStringLiteral("ny0649.hvh"), c.tagKind);
    runImport([&](QDialog& d) {
        // Cases about the options choose an existing file first, so that the message they wait for
        // is not the one about a missing file.
        if (c.withFile) {
            testsupport::dialogs().expectOpenFile(fixturePath(QStringLiteral("import649.csv")));
            click(d, "BtnSelectHvh");
        }
        // Picks out the two cases in which letter ballsets meet an option for numbers. There the
        // click on the radio button itself brings the message, so it must be announced before the
        // click. The case without a file has tagKind 1 and goes the other way.
        const bool onClick = !c.withFile && c.tagKind == 2;
        if (onClick) testsupport::dialogs().expectMessage(QString::fromLatin1(c.message));
        click(d, c.radio);
        if (onClick) {
            // The refused option must not stay selected; with that the case is finished, as there
            // is nothing to import.
            EXPECT_FALSE(child<QRadioButton>(d, c.radio)->isChecked());
            d.reject();
            return;
        }
        // Set before the edit under test, so that a first rotation of 5 meets a count of 4.
        if (*c.rotations) child<QLineEdit>(d, "edRotation")->setText(QString::fromLatin1(c.rotations));
        if (*c.edit) {
            auto* e = child<QLineEdit>(d, c.edit);
            // Empties the edit and types through the keyboard, so the text passes the key filter
            // as a user's input would.
            e->selectAll();
            QTest::keyClick(e, Qt::Key_Backspace);
            QTest::keyClicks(e, QString::fromLatin1(c.text));
        }
        testsupport::dialogs().expectMessage(QString::fromLatin1(c.message));
        // Return on the dialog starts the import just as the button does, and the message must
        // leave the dialog unaccepted.
        QTest::keyClick(&d, Qt::Key_Return);
        EXPECT_TRUE(d.result() != QDialog::Accepted);
        d.reject();
    });
    EXPECT_EQ(h.DrawingCount(), 0);
}

// A single rotation is refused with the same words as no rotation at all, and a list of one letter
// counts as undefined, since neither gives anything to alternate between.
INSTANTIATE_TEST_SUITE_P(
    Messages, ImportValidation,
    ::testing::Values(ValidationCase{"NoFile", 1, "rbEmbedded", "", "",
                                     "Source file Not Found. Please Locate an existing file.", false},
                      ValidationCase{"OneRotation", 1, "rbRotation", "edRotation", "1",
                                     "Number of rotations is not defined.", true},
                      ValidationCase{"NoSavedRotations", 1, "rbRotation", "", "",
                                     "Number of rotations is not defined.", true},
                      ValidationCase{"FirstAboveCount", 1, "rbRotation", "edFirst", "5",
                                     "First rotation is bigger than number of rotations.", true, "4"},
                      ValidationCase{"OneLetter", 2, "rbAutoAlpha", "edAlphaList", "a",
                                     "List of Alpha values is not defined.", true},
                      ValidationCase{"NoValue", 2, "rbSpecific", "", "",
                                     "Specific ballset value is not specified.", true},
                      ValidationCase{"RotationOnLetters", 2, "rbRotation", "", "",
                                     "Rotations require Numeric ballsets.", false},
                      ValidationCase{"OneUpOnLetters", 2, "rbAutoNumbers", "", "",
                                     "Same day one-up ballsets require numeric ballsets.", false}),
    [](const auto& info) { return std::string(info.param.name); });

// Typing into an edit has two effects: characters that do not fit are dropped, and the radio
// button belonging to the edit is selected.
TEST_F(ImportFormTest, KeyFilterAndTypedListsSelectTheirButtons) {
    openEmpty(QStringLiteral("ga0649.hvh"), 2);
    runImport([&](QDialog& d) {
        auto* list = child<QLineEdit>(d, "edAlphaList");
        auto* alpha = child<QRadioButton>(d, "rbAutoAlpha");
        click(d, "rbEmbedded");
        // The digit and the dash are dropped and the letters are raised, so "a1b-c" becomes "ABC".
        // The option chosen just before gives way to the letter list.
        QTest::keyClicks(list, QStringLiteral("a1b-c"));
        EXPECT_EQ(list->text(), QStringLiteral("ABC"));
        EXPECT_TRUE(alpha->isChecked());
        EXPECT_FALSE(child<QRadioButton>(d, "rbEmbedded")->isChecked());
        auto* specific = child<QLineEdit>(d, "edSpecific");
        QTest::keyClicks(specific, QStringLiteral("m"));
        EXPECT_TRUE(child<QRadioButton>(d, "rbSpecific")->isChecked());
        // The option stands for one value, so a second letter takes its selection away again.
        QTest::keyClicks(specific, QStringLiteral("n"));
        EXPECT_FALSE(child<QRadioButton>(d, "rbSpecific")->isChecked());
        QTest::keyClick(&d, Qt::Key_Escape);
    });
    openEmpty(QStringLiteral("tx0649.hvh"), 1);
    runImport([&](QDialog& d) {
        auto* rotation = child<QLineEdit>(d, "edRotation");
        click(d, "rbRotation");
        // Removes whatever the edit already shows, so that "12" can come only from the typed keys,
        // with the x filtered out.
        rotation->clear();
        QTest::keyClicks(rotation, QStringLiteral("1x2"));
        EXPECT_EQ(rotation->text(), QStringLiteral("12"));
        d.reject();
    });
}

// Two histories get different options, and each is then selected again to see that its own choices
// return and not those used last.
TEST_F(ImportFormTest, ChoicesAreKeptPerHistory) {
    const QString csv = fixturePath(QStringLiteral("import649.csv"));
    openEmpty(QStringLiteral("ga0649.hvh"), 2);
    runImport([&](QDialog& d) {
        EXPECT_TRUE(child<QRadioButton>(d, "rbAutoAlpha")->isChecked()); // letter ballsets start there
        child<QLineEdit>(d, "edAlphaList")->setText(QStringLiteral("MEN"));
        importFile(d, csv,
                   [] { testsupport::dialogs().expectMessage(QStringLiteral("6 drawings Inserted")); });
    });
    EXPECT_EQ(setting(QStringLiteral("ImportParam")), QStringLiteral("MEN"));
    EXPECT_EQ(setting(QStringLiteral("ImportOpt")), QStringLiteral("4"));
    // The letters are not simply dealt out one per drawing: going round M, E, N that way would
    // give the sixth drawing N.
    EXPECT_EQ(cfg().CurrentHistory()->DrawingBallsetText(6), QStringLiteral("M"));

    openEmpty(QStringLiteral("tx0649.hvh"), 1);
    runImport([&](QDialog& d) {
        EXPECT_TRUE(child<QRadioButton>(d, "rbAutoNumbers")->isChecked());
        // The file just imported into the other history must not be offered here, although the
        // common section has it as the last one used.
        EXPECT_TRUE(child<QLineEdit>(d, "edFileName")->text().isEmpty());
        click(d, "rbRotation");
        child<QLineEdit>(d, "edRotation")->setText(QStringLiteral("4"));
        child<QLineEdit>(d, "edFirst")->setText(QStringLiteral("3"));
        importFile(d, csv,
                   [] { testsupport::dialogs().expectMessage(QStringLiteral("6 drawings Inserted")); });
    });
    // With 4 rotations and 3 as the first, the drawings get 3, 4, 1 and so on, so the third one
    // shows the step from 4 back to 1.
    EXPECT_EQ(cfg().CurrentHistory()->DrawingBallsetText(1), QStringLiteral("3"));
    EXPECT_EQ(cfg().CurrentHistory()->DrawingBallsetText(3), QStringLiteral("1"));

    // Selects the existing history instead of building it anew; what the dialog shows now comes
    // from the choices stored under its name.
    ASSERT_TRUE(cfg().SelectHistory(hvhDir + QStringLiteral("ga0649.hvh")));
    runImport([&](QDialog& d) {
        EXPECT_EQ(child<QLineEdit>(d, "edFileName")->text(), csv);
        EXPECT_TRUE(child<QRadioButton>(d, "rbAutoAlpha")->isChecked());
        EXPECT_EQ(child<QLineEdit>(d, "edAlphaList")->text(), QStringLiteral("MEN"));
        d.reject();
    });
    ASSERT_TRUE(cfg().SelectHistory(hvhDir + QStringLiteral("tx0649.hvh")));
    runImport([&](QDialog& d) {
        EXPECT_TRUE(child<QRadioButton>(d, "rbRotation")->isChecked());
        EXPECT_EQ(child<QLineEdit>(d, "edRotation")->text(), QStringLiteral("4"));
        EXPECT_EQ(child<QLineEdit>(d, "edFirst")->text(), QStringLiteral("3"));
        d.reject();
    });
}

} // namespace

// The main window's command shows the imported drawings at once.
TEST(MainImportCommand, TheWindowShowsTheImportedDrawings) {
    // This test does not use the fixture, so it builds its own program, history and settings
    // folders in a temporary place, and has to undo the global state itself at the end.
    QTemporaryDir tmp;
    const QString root = tmp.path() + QLatin1Char('/');
    QDir().mkpath(root + QStringLiteral("bin"));
    QDir().mkpath(root + QStringLiteral("hist"));
    QFile(root + QStringLiteral("bin/rookvale")).open(QIODevice::WriteOnly);
    const env::tProgramPlace place{root + QStringLiteral("bin/rookvale"), root + QStringLiteral("prefix/"),
                                   root + QStringLiteral("data/")};
    // Passed by address, so place has to outlive the window. The pointer is set back to null at
    // the end, before place goes out of scope.
    env::SetProgramPlace(&place);
    const QString history = root + QStringLiteral("hist/fl0649.hvh");
    {
        // The inner block ends the life of this tHvh before the window opens the same file.
        tHvh h;
        fixture::build(h, history, {6, 0, 49, hvhflag::AutosortDrawings}, {});
        ASSERT_TRUE(h.SaveToFile());
    }
    {
        TEvzeltMainForm form(QStringList{QStringLiteral("rookvale"), history});
        auto* grid = form.findChild<ui::StringGrid*>();
        // The expectations are nested: the form is announced now, while the file choice and the
        // message are announced from inside it once it is open.
        testsupport::dialogs().expectForm(kTitle, [](QDialog& d) {
            importFile(d, fixturePath(QStringLiteral("import649.csv")), [] {
                testsupport::dialogs().expectMessage(QStringLiteral("6 drawings Inserted from import."));
            });
        });
        ImportDrawingsCommand(form);
        EXPECT_EQ(form.Hvh()->DrawingCount(), 6);
        EXPECT_EQ(grid->RowCount(), 7); // the heading row and a row per drawing
        // The import left the history changed, so closing the window asks about saving. No keeps
        // the file as it was built.
        testsupport::dialogs().expectMessage(QStringLiteral("Save changes to"), ui::Answer::No);
        form.close();
    }
    // Runs after the window has been destroyed but while the temporary folder still exists, since
    // tmp goes only when the test ends. The program place is reset last, after the settings and
    // the log are finished with.
    if (ConfigData()) SaveConfig();
    ResetLogging();
    env::SetProgramPlace(nullptr);
}
