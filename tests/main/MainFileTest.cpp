// The main window's file commands and the batch update over a folder of histories.
#include "../core/HistoryFixture.h"
#include "FakeClock.h"
#include "Fmt.h"
#include "RichEditURL.h"
#include "ScriptedDialogs.h"
#include "StringGrid.h"
#include "TestFiles.h"
#include "fmMain.h"
#include "uBaseData.h"
#include "uData.h"
#include "uHvcommon.h"
#include "uLogging.h"
#include "uProgramPlace.h"
#include "uStateAbbrev.h"

#include <QAction>
#include <QCheckBox>
#include <QCoreApplication>
#include <QDialog>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <optional>
#include <gtest/gtest.h>

namespace {

// A Monday between two Saturday drawings. The fake clock starts here, and the histories made in
// SetUp end on 23 or 30 March around it, so moving this day changes which files the batch finds
// due.
const QDate kToday(2024, 4, 1);

// Creates the parent folders as well, so callers can name a path in a folder that does not exist
// yet; empty bytes give an empty file. The ASSERT leaves only this helper, so the calling test
// runs on after a failure.
void writeFile(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// A program at root/bin/rookvale; weekly histories in root/hist/ whose last drawing falls on lastDay.
class MainFileTest : public ::testing::Test {
protected:
    // Everything here reaches the disk before a window exists: the form is made later by start(),
    // so a test can still add files or move the clock beforehand.
    void SetUp() override {
        ASSERT_TRUE(tmp.isValid());
        root = tmp.path() + QLatin1Char('/');
        hist = root + QStringLiteral("hist/");
        writeFile(root + QStringLiteral("bin/rookvale"), {});
        const env::tProgramPlace place{root + QStringLiteral("bin/rookvale"),
                                       root + QStringLiteral("prefix/"), root + QStringLiteral("data/")};
        env::SetProgramPlace(&place);
        iniPath = ProgramIniPath(QStringLiteral("evzelt"));
        writeFile(iniPath, "[rookvale]\nShowSplash=0\n");
        // Due: the next weekly drawing (30 March) is past. Not due: the next is 6 April.
        makeHistory(hist + QStringLiteral("game1.hvh"), QDate(2024, 3, 23));
        makeHistory(hist + QStringLiteral("game2.hvh"), QDate(2024, 3, 23));
        makeHistory(hist + QStringLiteral("game3.hvh"), QDate(2024, 3, 30));
        // The tests start the window with the program name alone, so the history it opens is the
        // one stored here as the last: game3, the one that is not due.
        tHvcommon shared(false);
        shared.SetHvhDir(hist);
        shared.SetLastHistory(hist + QStringLiteral("game3.hvh"));
    }
    // The dialog script is checked first, so a dialog that was expected but never shown is
    // reported for its own test. The batch entry and the history browser hold references to locals
    // of a test body that has already ended, so they are taken out before anything can call them
    // again.
    void TearDown() override {
        testsupport::dialogs().verifyAndClear();
        TEvzeltMainForm::BatchEntry = nullptr;
        form.reset();
        if (ConfigData()) SaveConfig();
        SetHistoryBrowser(nullptr);
        ResetLogging();
        env::SetProgramPlace(nullptr);
    }
    // Counts back from lastDay so that the series ends exactly on it: 30 March with 4 drawings
    // starts 21 days earlier and gives 9, 16, 23 and 30 March. A kind of 0 leaves the file kind as
    // the build set it. The game is named after the file, without folder or extension.
    static void makeHistory(const QString& path, const QDate& lastDay, int count = 4, int kind = 0) {
        QDir().mkpath(QFileInfo(path).path());
        tHvh h;
        const fixture::Game game{6, 0, 49, 0};
        fixture::build(h, path, game, fixture::series(game, count, lastDay.addDays(-7 * (count - 1)), 7));
        h.SetGameName(QFileInfo(path).baseName());
        if (kind) h.SetFileKind(kind);
        ASSERT_TRUE(h.SaveToFile());
    }
    // Reads the file into a history of its own, so the count is what was really saved and not what
    // the window holds in memory. A file that does not load gives -1, which no expected count can
    // equal.
    static int drawingsIn(const QString& path) {
        tHvh h;
        return h.LoadFromFile(path) ? h.DrawingCount() : -1;
    }
    // Call it once the files and the clock are as the test needs them. The fixture owns the
    // window, so the returned reference is good until TearDown resets form.
    TEvzeltMainForm& start() {
        form = std::make_unique<TEvzeltMainForm>(QStringList{QStringLiteral("rookvale")});
        return *form;
    }
    // The log lies in the folder of the ini file. Without a suffix this is the current log; ".1"
    // and ".2" name the earlier ones.
    QString batchLog(const QString& suffix = QString()) const {
        return QString::fromUtf8(
            testsupport::readAll(QFileInfo(iniPath).path() + QStringLiteral("/batupd.log") + suffix));
    }
    // Searches the children of form, so start() must have run, and the name must be the object
    // name of an action in the window.
    QAction* action(const char* name) const { return form->findChild<QAction*>(QString::fromLatin1(name)); }

    // The 400 milliseconds show up in the batch log as one decimal: 09:30:15.4.
    testsupport::ScopedFakeClock clock{QDateTime(kToday, QTime(9, 30, 15, 400))};
    QTemporaryDir tmp;
    QString root, hist, iniPath;
    std::unique_ptr<TEvzeltMainForm> form;
};

// Start opens the first due file, each Next closes the current one and goes on, and the Next after
// the last file ends the batch. With two due files that makes one Start and two Nexts, after which
// game3 is open again.
TEST_F(MainFileTest, BatchPostsDrawingsFileAfterFileAndWritesTheSummary) {
    TEvzeltMainForm& f = start();
    ASSERT_EQ(f.Hvh()->BareFileName(), QStringLiteral("game3"));
    // The user's entry: two drawings for game1, none for game2.
    QStringList opened;
    // Stands in for the user's typing and runs once for each file the batch opens, game1 during
    // Start and game2 during the first Next. Returning early for game2 leaves it untouched, which
    // is what the log later calls Unchanged.
    TEvzeltMainForm::BatchEntry = [&](TEvzeltMainForm& w) {
        tHvh& h = *w.Hvh();
        opened << h.BareFileName();
        if (h.BareFileName() != QLatin1String("game1")) return;
        // The same shape as in makeHistory, because the record appended below has to fit the
        // records already in the file.
        const fixture::Game game{6, 0, 49, 0};
        for (const fixture::Draw& d : {fixture::Draw{QDate(2024, 3, 30), {1, 2, 3, 4, 5, 6}},
                                       fixture::Draw{QDate(2024, 3, 31), {7, 8, 9, 10, 11, 12}}})
            h.AppendDrawing(fixture::records(game, {d}).data());
        h.SetModified(true);
    };
    // Each file's web site opens as it comes up.
    QStringList sites;
    // The opener records the address instead of starting a browser. It refers to the local list,
    // so it is removed again before the test ends.
    ui::setWebLinkOpener([&](const QUrl& url) {
        sites << url.toString();
        return true;
    });
    for (const char* name : {"game1", "game2"})
        ConfigData()->SetHistoryLink(QString::fromLatin1(name), 0,
                                     QStringLiteral("https://lottery.example/") + QString::fromLatin1(name));
    testsupport::dialogs().expectMessage(
        QStringLiteral("Found 2 files that need updated. Proceed with updates?"), ui::Answer::Yes);
    // By the time trigger() returns, the first due file is open and its entry has run, so the
    // checks can follow at once.
    action("acBatchStart")->trigger();
    EXPECT_TRUE(f.BatchMode());
    EXPECT_FALSE(action("acBatchStart")->isEnabled());
    EXPECT_EQ(opened, QStringList({"game1"}));

    // Opening another history is refused while the batch runs.
    testsupport::dialogs().expectMessage(QStringLiteral("Cannot change lotteries when in Batch Mode"));
    f.acOpenHistoryExecute();

    // The first Next saves game1 with its 4 old and 2 posted drawings, then brings up game2.
    action("acBatchNext")->trigger();
    EXPECT_EQ(drawingsIn(hist + QStringLiteral("game1.hvh")), 6);
    EXPECT_EQ(opened, QStringList({"game1", "game2"}));
    EXPECT_EQ(action("acBatchNext")->toolTip(), QStringLiteral("File number 2 of 2"));

    testsupport::dialogs().expectMessage(
        QStringLiteral("3 files Checked\r2 Files Opened\r1 Files Updated\r2 Drawings posted"));
    // The summary counts differ on purpose: 3 histories lie in the folder, 2 were due and opened,
    // 1 gained drawings, and it gained 6 - 4 = 2.
    action("acBatchNext")->trigger();
    EXPECT_FALSE(f.BatchMode());
    EXPECT_TRUE(action("acBatchStart")->isEnabled());
    EXPECT_FALSE(action("acBatchNext")->isVisible());
    EXPECT_EQ(f.Hvh()->BareFileName(), QStringLiteral("game3")); // the file open at the start
    EXPECT_EQ(drawingsIn(hist + QStringLiteral("game2.hvh")), 4);
    EXPECT_EQ(sites, QStringList({"https://lottery.example/game1", "https://lottery.example/game2"}));
    ui::setWebLinkOpener(nullptr);

    // Log entries end in CR LF while the lines inside the summary are parted by a bare CR, so this
    // split keeps the four counts together in one element. Start, game1, game2, heading and
    // summary make the five elements asked for below.
    const QStringList lines = batchLog().split(QStringLiteral("\r\n"));
    ASSERT_GE(lines.size(), 5);
    // The save question has emptied the history when the log starts: no file name.
    EXPECT_EQ(lines[0], QStringLiteral("240401 09:30:15.4   Batch Started"));
    EXPECT_TRUE(lines[1].endsWith(QStringLiteral(" game1 2 record(s) added"))) << lines[1].toStdString();
    EXPECT_TRUE(lines[2].endsWith(QStringLiteral(" game2 Unchanged"))) << lines[2].toStdString();
    EXPECT_TRUE(
        batchLog().contains(QStringLiteral("Batch Processing Summary\r\n3 files Checked\r2 Files Opened")));
}

TEST_F(MainFileTest, BatchWithoutDueFilesEndsAtOnceAndKeepsThreeLogs) {
    // For game1 and game2 the next weekly drawing is 23 + 7 = 30 March, which is this very day. A
    // file is due only when that day has passed, so the batch finds none. The clock has to be set
    // before the window starts.
    clock.set(QDateTime(QDate(2024, 3, 30), QTime(8, 0))); // nothing is due yet
    TEvzeltMainForm& f = start();
    auto* grid = f.findChild<ui::StringGrid*>(QStringLiteral("HistGrid"));
    ASSERT_NE(grid, nullptr);
    const int width = f.width(), columns = grid->ColCount();
    // Four runs are one more than the logs kept: the last three remain as the plain log, .1 and
    // .2, and the first run's log is gone instead of becoming .3.
    for (int run = 1; run <= 4; ++run) {
        testsupport::dialogs()
            .expectMessage(QStringLiteral("No files were found that need updating."))
            .expectMessage(QStringLiteral("0 Files Opened"));
        action("acBatchStart")->trigger();
        EXPECT_FALSE(f.BatchMode());
        // Checked inside the loop so that each run has to show both of its messages itself.
        testsupport::dialogs().verifyAndClear();
        // The window and its grid as they were.
        EXPECT_EQ(f.width(), width);
        EXPECT_EQ(grid->ColCount(), columns);
    }
    EXPECT_TRUE(batchLog().startsWith(QStringLiteral("240330 08:00:00.0   Batch Started\r\n")));
    EXPECT_TRUE(batchLog().contains(QStringLiteral("Batch Processing Summary")));
    EXPECT_FALSE(batchLog(QStringLiteral(".1")).isEmpty());
    EXPECT_FALSE(batchLog(QStringLiteral(".2")).isEmpty());
    EXPECT_FALSE(QFileInfo::exists(QFileInfo(iniPath).path() + QStringLiteral("/batupd.log.3")));
}

// The .ezh file is made with file kind 3, while the window starts on .hvh files. The first opening
// therefore has to switch the setting with a message, and the second finds it already switched.
TEST_F(MainFileTest, OpeningAFileOfTheOtherKindSwitchesTheKindOnce) {
    makeHistory(hist + QStringLiteral("game4.ezh"), QDate(2024, 3, 30), 4, 3);
    QString answer = hist + QStringLiteral("game4.ezh;zz");
    int calls = 0;
    TEvzeltMainForm& f = start();
    // Takes the place of the dialog that picks a history. What follows the semicolon in the answer
    // does not become part of the file name. The lambda holds answer by reference, so changing the
    // variable later changes what the next opening gets. The last history passed in is game3 on
    // the first call and game4 after that.
    SetHistoryBrowser([&](const QString& last, const QString&, const QString&, const QString&) {
        ++calls;
        EXPECT_TRUE(last.endsWith(QStringLiteral("game3.hvh")) || last.endsWith(QStringLiteral("game4.ezh")));
        return answer;
    });
    testsupport::dialogs().expectMessage(
        QStringLiteral("V* is currently set to using .hvh files.Switching to .ezh files."));
    f.acOpenHistoryExecute();
    EXPECT_EQ(f.Hvh()->FileName(), hist + QStringLiteral("game4.ezh"));
    EXPECT_TRUE(ConfigData()->UseEzhFiles());
    EXPECT_EQ(action("acConvert")->text(), QStringLiteral("Convert to .HVH"));
    f.acOpenHistoryExecute(); // same kind: no message
    EXPECT_EQ(calls, 2);

    // No choice: the no-history state.
    answer.clear();
    f.acOpenHistoryExecute();
    EXPECT_FALSE(f.Hvh()->IsLoaded());
}

TEST_F(MainFileTest, SaveAsToTheSamePathSavesNothingAndAFilteredCopyGoesToSaveAs) {
    TEvzeltMainForm& f = start();
    tHvh& h = *f.Hvh();
    // Memory now holds 3 drawings and the file 4, so a count of 4 on disk after Save As proves
    // that nothing was written.
    h.DeleteDrawing(1);
    ASSERT_TRUE(h.IsModified());
    testsupport::dialogs().expectSaveFile(h.FileName());
    f.acSaveAsExecute();
    EXPECT_EQ(drawingsIn(hist + QStringLiteral("game3.hvh")), 4);

    // A sorted view is a temporary copy: Save goes to Save As and writes the new file.
    action("acShowSorted")->setChecked(false);
    // Triggering a checkable action flips it, so it is unchecked first to be sure that this ends
    // with the sorted view on, whatever the stored setting was.
    action("acShowSorted")->trigger();
    ASSERT_TRUE(h.IsTemporary());
    testsupport::dialogs().expectSaveFile(hist + QStringLiteral("game3-1.hvh"));
    EXPECT_TRUE(f.acSaveHistoryExecute());
    EXPECT_EQ(h.FileName(), hist + QStringLiteral("game3-1.hvh"));
    EXPECT_FALSE(h.IsTemporary());
    // The copy has 3 drawings because the deletion made above, never saved to game3, is carried
    // into the sorted view.
    EXPECT_EQ(drawingsIn(hist + QStringLiteral("game3-1.hvh")), 3);
}

// A Save As that cannot write the new file (its folder cannot exist, or the disk is full) says why and
// changes nothing: the history keeps its name, its state and its file, and the next Save goes there.
TEST_F(MainFileTest, AFailedSaveAsKeepsTheOldName) {
    // A regular file named plain stands where the first two cases need a folder, so no folder of
    // that name can be made.
    writeFile(root + QStringLiteral("plain"), "x");
    const QString home = hist + QStringLiteral("game3.hvh");
    struct Case {
        const char* name;
        QString target;
        bool modified;
        rlim_t limit; // 0: none
    };
    // The cases share one window and build on each other. The first deletes a drawing and leaves
    // 3, the second needs the history unmodified, as the first case's closing Save left it, and
    // the third deletes again and leaves 2. Their order matters.
    const Case cases[] = {
        {"no such folder, modified", root + QStringLiteral("plain/ga1.hvh"), true, 0},
        {"no such folder, unmodified", root + QStringLiteral("plain/ga1.hvh"), false, 0},
        {"full disk", root + QStringLiteral("ga2.hvh"), true, 100},
    };
    TEvzeltMainForm& f = start();
    tHvh& h = *f.Hvh();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        if (c.modified) h.DeleteDrawing(1);
        const int count = h.DrawingCount();
        testsupport::dialogs().expectSaveFile(c.target);
        testsupport::dialogs().expectMessage(QStringLiteral("The history was not saved to\n") + c.target);
        {
            std::optional<testsupport::FileSizeLimit> limit;
            // The limit holds only inside this block. It must be lifted before the Save below,
            // which writes the home file in full.
            if (c.limit) limit.emplace(c.limit);
            f.acSaveAsExecute();
        }
        testsupport::dialogs().verifyAndClear();
        EXPECT_FALSE(QFileInfo::exists(c.target));
        EXPECT_EQ(h.FileName(), home);
        EXPECT_EQ(h.IsModified(), c.modified);
        EXPECT_TRUE(f.windowTitle().contains(QStringLiteral("game3"))) << f.windowTitle().toStdString();
        // Save writes the file the history came from.
        if (c.modified) {
            // Besides showing that Save still goes to the old file, this clears the modified state
            // for the next case.
            EXPECT_TRUE(f.acSaveHistoryExecute());
            EXPECT_EQ(drawingsIn(home), count);
        }
    }
}

// A history keeps the path it was opened from or saved to. Opened from another folder it is not modified;
// after Save As into a folder of the user's choice, Save and the properties dialog's Save write the chosen
// file and nothing lands in the history folder. Recent Files reopens a history of a third folder, and a
// recent file that is gone leaves the open history open.
TEST_F(MainFileTest, AHistorySavesWhereItWasOpenedOrSavedAs) {
    const QString away = root + QStringLiteral("away/"), chosen = root + QStringLiteral("chosen/"),
                  third = root + QStringLiteral("third/");
    makeHistory(away + QStringLiteral("ga100.hvh"), QDate(2024, 3, 30));
    makeHistory(third + QStringLiteral("ga300.hvh"), QDate(2024, 3, 30), 5);
    QDir().mkpath(chosen);
    writeFile(iniPath.chopped(4) + QStringLiteral(".log"), {}); // not a first run: no menu-style question
    TEvzeltMainForm& f = start();
    f.show();
    tHvh& h = *f.Hvh();
    // Opened only to put ga300 into Recent Files, where it is picked again near the end. The ga100
    // opened next is the history the test works on.
    ASSERT_TRUE(f.ShowHistory(third + QStringLiteral("ga300.hvh"), true));
    ASSERT_TRUE(f.ShowHistory(away + QStringLiteral("ga100.hvh"), true));
    EXPECT_FALSE(h.IsModified());
    EXPECT_EQ(h.FileName(), away + QStringLiteral("ga100.hvh"));

    // Each deletion followed by a save lowers the count by one, so the counts tell which save
    // reached the disk: ga100 has 4, the Save As writes 3 and the later Save 2.
    h.DeleteDrawing(1);
    testsupport::dialogs().expectSaveFile(chosen + QStringLiteral("ga200.hvh"));
    f.acSaveAsExecute();
    EXPECT_EQ(drawingsIn(chosen + QStringLiteral("ga200.hvh")), 3);
    h.DeleteDrawing(1);
    EXPECT_TRUE(f.acSaveHistoryExecute());
    EXPECT_EQ(drawingsIn(chosen + QStringLiteral("ga200.hvh")), 2);
    EXPECT_TRUE(QString::fromUtf8(testsupport::readAll(LogFileName()))
                    .contains(QStringLiteral("SaveHvh - saved ") + chosen + QStringLiteral("ga200.hvh.")));

    // The name's abbreviation is a known place, so the dialog asks nothing about it.
    ConfigData()->StateAbbreviations()->SetEntry(QStringLiteral("ga"), QStringLiteral("Georgia"));
    // The title names the folder, so matching it also checks that the dialog took the history from
    // the chosen folder and not from the history folder.
    testsupport::dialogs().expectForm(QStringLiteral("(in ") + root + QStringLiteral("chosen)"), [](QDialog& d) {
        d.findChild<QLineEdit*>(QStringLiteral("edLottoName"))->setText(QStringLiteral("Renamed"));
        d.findChild<QPushButton*>(QStringLiteral("BtnSave"))->click();
    });
    action("acFileProperties")->trigger();
    testsupport::dialogs().verifyAndClear();
    // A second history object reads the file afresh, so the new name is proved to be on disk and
    // not just in the window's memory.
    tHvh onDisk;
    ASSERT_TRUE(onDisk.LoadFromFile(chosen + QStringLiteral("ga200.hvh")));
    EXPECT_EQ(onDisk.GameName(), QStringLiteral("Renamed"));
    EXPECT_EQ(onDisk.DrawingCount(), 2);
    EXPECT_EQ(h.FileName(), chosen + QStringLiteral("ga200.hvh"));
    EXPECT_FALSE(QFileInfo::exists(hist + QStringLiteral("ga200.hvh")));
    EXPECT_FALSE(QFileInfo::exists(hist + QStringLiteral("ga100.hvh")));
    EXPECT_EQ(drawingsIn(away + QStringLiteral("ga100.hvh")), 4);

    // Recent Files: the save question names the file's own folder; then a history of a third folder.
    auto* menu = f.findChild<QMenu*>(QStringLiteral("RecentFiles1"));
    ASSERT_NE(menu, nullptr);
    // Finds the entry by its ending, a space and then the bare name, since other text comes before
    // it. False means that no entry matched.
    auto recent = [menu](const QString& name) {
        for (QAction* a : menu->actions())
            if (a->text().endsWith(QLatin1Char(' ') + name)) {
                a->trigger();
                // Runs whatever the action has queued, so the history has been switched by the
                // time the caller checks it. The function returns right after, without touching
                // the menu or the action again.
                QCoreApplication::processEvents();
                return true;
            }
        return false;
    };
    // An unsaved edit is needed here, as the question is asked only for a modified history.
    h.DeleteDrawing(1);
    testsupport::dialogs().expectMessage(
        QStringLiteral("Save changes to ga200.hvh?\r\rto folder ") + root + QStringLiteral("chosen"), ui::Answer::No);
    ASSERT_TRUE(recent(QStringLiteral("ga300")));
    testsupport::dialogs().verifyAndClear();
    EXPECT_EQ(h.FileName(), third + QStringLiteral("ga300.hvh"));
    EXPECT_EQ(h.DrawingCount(), 5);
    EXPECT_FALSE(h.IsModified());

    // The entry is still in the menu although its file is gone, so choosing it has to show the
    // message and leave ga300 open.
    ASSERT_TRUE(QFile::remove(away + QStringLiteral("ga100.hvh")));
    testsupport::dialogs().expectMessage(QStringLiteral("The file does not exist."));
    ASSERT_TRUE(recent(QStringLiteral("ga100")));
    testsupport::dialogs().verifyAndClear();
    EXPECT_EQ(h.FileName(), third + QStringLiteral("ga300.hvh"));
    EXPECT_TRUE(h.IsLoaded());
}

// A file handed over by a later start opens as Open History opens one: unsaved edits are asked about first,
// and a cancel keeps the history open.
TEST_F(MainFileTest, AFileHandedOverByALaterStartOpensAfterTheSaveQuestion) {
    TEvzeltMainForm& f = start();
    const QString other = root + QStringLiteral("elsewhere/handed.hvh");
    makeHistory(other, QDate(2024, 3, 30), 6);
    // Makes the history modified, so both hand-overs below meet the question: Cancel keeps the
    // edit for the second one, and No drops it, which leaves game3 with 4 drawings on disk.
    f.Hvh()->DeleteDrawing(1);
    testsupport::dialogs().expectMessage(QStringLiteral("Save changes to game3.hvh?"), ui::Answer::Cancel);
    f.OpenHandedFile(other);
    EXPECT_EQ(f.Hvh()->BareFileName(), QStringLiteral("game3"));
    testsupport::dialogs().expectMessage(QStringLiteral("Save changes to game3.hvh?"), ui::Answer::No);
    f.OpenHandedFile(other);
    testsupport::dialogs().verifyAndClear();
    EXPECT_EQ(f.Hvh()->FileName(), other);
    EXPECT_EQ(f.Hvh()->DrawingCount(), 6);
    EXPECT_EQ(drawingsIn(hist + QStringLiteral("game3.hvh")), 4);
}

TEST_F(MainFileTest, KillDuplicatesTellsWhatItRemoved) {
    TEvzeltMainForm& f = start();
    testsupport::dialogs().expectMessage(QStringLiteral("No duplicates were found"));
    f.acKillDupesExecute();
    // Drawings count from 1, so 4 is the last one. Its bytes are copied out first, so that what is
    // appended does not lie in the storage the append extends.
    const std::vector<std::uint8_t> last(f.Hvh()->DrawingRecord(4),
                                         f.Hvh()->DrawingRecord(4) + f.Hvh()->RecordSize());
    f.Hvh()->AppendDrawing(last.data());
    testsupport::dialogs().expectMessage(QStringLiteral("1 duplicate dawings were removed."));
    f.acKillDupesExecute();
    EXPECT_EQ(f.Hvh()->DrawingCount(), 4);
}

// The properties command works on the file, so edits in memory have to be settled before its
// dialog opens, and afterwards the window shows the file as it is on disk.
TEST_F(MainFileTest, PropertiesAskToSaveEditsFirstAndShowTheFileAgain) {
    TEvzeltMainForm& f = start();
    struct Case {
        const char* name;
        ui::Answer answer;
        int onDisk;  // drawings on disk afterwards
        bool dialog; // the properties dialog ran
    };
    // Saving comes last because it shrinks the file to 3 drawings, while the other two cases count
    // on 4.
    const Case cases[] = {{"cancel keeps the edit", ui::Answer::Cancel, 4, false},
                          {"no drops the edit", ui::Answer::No, 4, true},
                          {"yes saves it", ui::Answer::Yes, 3, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Drops the edit that the cancelled case leaves behind. Without it the next deletion would
        // start from 3 drawings instead of 4.
        f.acReloadFileExecute();
        f.Hvh()->DeleteDrawing(1);
        testsupport::dialogs().expectMessage(QStringLiteral("Save changes to game3.hvh?"), c.answer);
        bool ran = false;
        if (c.dialog)
            testsupport::dialogs().expectForm(QStringLiteral("game3 (in"), [&](QDialog& d) {
                ran = true;
                d.reject();
            });
        action("acFileProperties")->trigger();
        testsupport::dialogs().verifyAndClear();
        EXPECT_EQ(ran, c.dialog);
        EXPECT_EQ(drawingsIn(hist + QStringLiteral("game3.hvh")), c.onDisk);
        // After Cancel the window still holds the edited 3 drawings; otherwise it holds what the
        // disk does, 4 after No and 3 after Yes.
        EXPECT_EQ(f.Hvh()->DrawingCount(), c.dialog ? c.onDisk : 3);
        EXPECT_EQ(f.Hvh()->IsModified(), !c.dialog);
    }
}

TEST_F(MainFileTest, ConvertSwitchesTheKindAndOffersABiggerFileOnDisk) {
    // Six drawings against the 4 in memory give the "2 more records" of the message, and answering
    // Yes loads them.
    makeHistory(hist + QStringLiteral("game3.ezh"), QDate(2024, 3, 30), 6, 3);
    TEvzeltMainForm& f = start();
    ConfigData()->SetEzhDir(hist);
    EXPECT_EQ(action("acConvert")->text(), QStringLiteral("Convert to .EZH"));
    testsupport::dialogs()
        .expectMessage(
            QStringLiteral("Preferences: \"Use EZH files\" was CHECKED.\r\n\r\ngame3 will save as Evenor "
                           "Zelt History, (.ezh),\r\nin selected history folder ") +
            hist)
        .expectMessage(
            QStringLiteral("game3 is available on disk with 2 more records\rthan the file in memory."),
            ui::Answer::Yes);
    action("acConvert")->trigger();
    testsupport::dialogs().verifyAndClear();
    EXPECT_EQ(action("acConvert")->text(), QStringLiteral("Convert to .HVH"));
    EXPECT_EQ(f.Hvh()->FileName(), hist + QStringLiteral("game3.ezh"));
    EXPECT_EQ(f.Hvh()->DrawingCount(), 6);
    EXPECT_FALSE(f.Hvh()->IsModified());

    // Back to the other kind: the message names the most drawings such a file holds.
    tHvh sameShape;
    // The limit depends on the shape of the game, so it is asked from a loaded .hvh file of the
    // same shape and not written here as a number.
    ASSERT_TRUE(sameShape.LoadFromFile(hist + QStringLiteral("game3.hvh")));
    const int maxHvhDrawings = sameShape.MaxDrawings();
    testsupport::dialogs().expectMessage(Fmt(
        QStringLiteral("Note: Due to Ferrow 64k limit,\r\nonly the most recent %d records will be saved."),
        {maxHvhDrawings}));
    // No offer to load from disk is scripted this time: the .hvh file holds 4 drawings, fewer than
    // the 6 in memory. Those 6 are not in that file, so the history counts as modified.
    action("acConvert")->trigger();
    EXPECT_FALSE(ConfigData()->UseEzhFiles());
    EXPECT_EQ(f.Hvh()->FileName(), hist + QStringLiteral("game3.hvh"));
    EXPECT_TRUE(f.Hvh()->IsModified());
}

// The save question comes before the check for the updater. Cancel stops the command there, so the
// first trigger shows one message and the second two.
TEST_F(MainFileTest, TheUpdaterCommandAsksToSaveFirstAndNeedsTheUpdater) {
    TEvzeltMainForm& f = start();
    f.Hvh()->DeleteDrawing(1);
    testsupport::dialogs().expectMessage(QStringLiteral("Save changes to game3.hvh?"), ui::Answer::Cancel);
    action("acHvrAzazada")->trigger();
    testsupport::dialogs().verifyAndClear();
    EXPECT_TRUE(f.Hvh()->IsModified());
    testsupport::dialogs()
        .expectMessage(QStringLiteral("Save changes to game3.hvh?"), ui::Answer::No)
        .expectMessage(QStringLiteral("Pellfetch is apparently not installed"), ui::Answer::Cancel);
    action("acHvrAzazada")->trigger();
}

TEST_F(MainFileTest, RangeDialogSetsTheActiveRange) {
    TEvzeltMainForm& f = start();
    auto setText = [](QDialog& d, const char* name, const QString& value) {
        auto* e = d.findChild<QLineEdit*>(QString::fromLatin1(name));
        e->setText(value);
        // Setting the text from code does not send editingFinished as leaving the field would, so
        // the signal is sent by hand for the dialog to take the value.
        emit e->editingFinished();
    };
    testsupport::dialogs().expectForm(QStringLiteral("Range - "), [&](QDialog& d) {
        setText(d, "edStart", QStringLiteral("2"));
        setText(d, "edStop", QStringLiteral("3"));
        d.findChild<QAction*>(QStringLiteral("acOK"))->trigger();
    });
    action("acRange")->trigger();
    EXPECT_EQ(f.Hvh()->RangeFirst(), 2);
    EXPECT_EQ(f.Hvh()->RangeLast(), 3);
    // A dialog that is closed without OK must leave the range set above.
    testsupport::dialogs().expectForm(QStringLiteral("Range - "), [](QDialog& d) { d.reject(); });
    action("acRange")->trigger();
    EXPECT_EQ(f.Hvh()->RangeFirst(), 2);
}

// A range set without "Save Starting Draw in file" changes nothing in the file: the history is not
// modified, and closing the window asks nothing.
TEST_F(MainFileTest, ARangeNotSavedInTheFileLeavesTheHistoryUnmodified) {
    TEvzeltMainForm& f = start();
    f.show();
    // The bytes are kept whole, so the comparison at the end would notice a change anywhere in the
    // file, not just in the drawings.
    const QByteArray before = testsupport::readAll(f.Hvh()->FileName());
    testsupport::dialogs().expectForm(QStringLiteral("Range - "), [&](QDialog& d) {
        auto* start = d.findChild<QLineEdit*>(QStringLiteral("edStart"));
        start->setText(QStringLiteral("3"));
        emit start->editingFinished();
        auto* save = d.findChild<QCheckBox*>(QStringLiteral("cbSaveRange"));
        // Inside the lambda this leaves only the lambda, so a missing check box fails the test
        // without being dereferenced.
        ASSERT_NE(save, nullptr);
        save->setChecked(false);
        d.findChild<QAction*>(QStringLiteral("acOK"))->trigger();
    });
    action("acRange")->trigger();
    testsupport::dialogs().verifyAndClear();
    EXPECT_EQ(f.Hvh()->RangeFirst(), 3);
    EXPECT_FALSE(f.Hvh()->IsModified());
    EXPECT_TRUE(f.close()); // no save question is scripted: one would fail the test
    EXPECT_EQ(testsupport::readAll(hist + QStringLiteral("game3.hvh")), before);
}

} // namespace

namespace {

// Two users on one history: the second Save finds the first one's drawing on disk and asks.
TEST_F(MainFileTest, SaveOverAFileAnotherUserSavedAsksAndNeverLosesTheirDrawing) {
    TEvzeltMainForm& f = start();
    tHvh& h = *f.Hvh();
    const QString file = h.FileName();
    const int rs = h.RecordSize();
    // One scratch record serves all the appends below. Each sets the date and six numbers in a
    // row, 11 giving 11 to 16, and the other bytes stay zero.
    std::vector<std::uint8_t> record(std::size_t(rs), 0);
    auto append = [&](tHvh& into, const QDate& day, int first) {
        hvhrec::setDate(record.data(), DateToPacked(day));
        for (int p = 0; p < 6; ++p) record[std::size_t(hvhrec::Numbers + p)] = std::uint8_t(first + p);
        ASSERT_TRUE(into.AppendDrawing(record.data()));
    };
    {
        // The other user is a second history object on the same file. Its save brings the file to
        // 5 drawings after the window had loaded it with 4.
        tHvh other;
        ASSERT_TRUE(other.LoadFromFile(file));
        append(other, QDate(2024, 4, 6), 1);
        ASSERT_TRUE(other.SaveToFile());
    }
    append(h, QDate(2024, 4, 6), 11);

    // Cancel: nothing written, the edit stays open.
    testsupport::dialogs().expectChoice(QStringLiteral("changed on disk"), 2);
    // The choices are known by position: 0 saves under another name, 1 overwrites and 2 cancels.
    // The 5 drawings found on disk are the other user's, whose file was not touched.
    EXPECT_FALSE(f.acSaveHistoryExecute());
    EXPECT_TRUE(h.IsModified());
    EXPECT_EQ(drawingsIn(file), 5);

    // Another name: the other user's file stays as they saved it.
    testsupport::dialogs().expectChoice(QStringLiteral("changed on disk"), 0);
    testsupport::dialogs().expectSaveFile(hist + QStringLiteral("mine.hvh"));
    EXPECT_TRUE(f.acSaveHistoryExecute());
    EXPECT_FALSE(h.IsModified());
    EXPECT_EQ(h.FileName(), hist + QStringLiteral("mine.hvh"));
    tHvh theirs;
    ASSERT_TRUE(theirs.LoadFromFile(file));
    EXPECT_EQ(theirs.DrawingCount(), 5);
    // Both users added a fifth drawing for the same day, so the count cannot tell them apart. Its
    // first number can: 1 is the other user's, 11 this window's.
    EXPECT_EQ(theirs.DrawingRecord(5)[hvhrec::Numbers], 1);
    EXPECT_EQ(drawingsIn(hist + QStringLiteral("mine.hvh")), 5);

    // Overwrite, when chosen, writes this window's drawings over theirs.
    h.SetFileName(file);
    // Brings the window back from mine.hvh to the shared file, now with the other user's fifth
    // drawing in memory.
    h.LoadFromFile(file);
    // Changes the record in place and saves it after the window has loaded the file, so the disk
    // differs from what the window read although the number of drawings is the same.
    theirs.DrawingRecord(5)[hvhrec::Numbers] = 2;
    ASSERT_TRUE(theirs.SaveToFile());
    append(h, QDate(2024, 4, 13), 21);
    testsupport::dialogs().expectChoice(QStringLiteral("changed on disk"), 1);
    EXPECT_TRUE(f.acSaveHistoryExecute());
    // The 5 drawings loaded before plus the one this window appended.
    EXPECT_EQ(drawingsIn(file), 6);
}

} // namespace
