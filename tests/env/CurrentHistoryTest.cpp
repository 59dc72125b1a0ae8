// The current history: opening it with its saved range, bonus default and picks, the history folders, the
// last history, the recent-file lists, and saving it with its twin file of the other kind.
#include "../core/HistoryFixture.h"
#include "EnvFixture.h"
#include "ScriptedDialogs.h"
#include "TarqDates.h"
#include "TarqUtils.h"
#include "hvhPicks.h"
#include "uData.h"
#include "uProfileIni.h"

#include <QMenu>
#include <functional>

using envtest::readAll;
using envtest::touch;

namespace {

// The second figure separates the two games: 1 gives the game its bonus number, 0 leaves it
// without one, which the saved-range cases need.
const fixture::Game kBonusGame{5, 1, 39, 0};
const fixture::Game kPlainGame{6, 0, 49, 0};

// Tests work in an install tree of their own, with one folder for hvh files and one for their ezh
// twins. They write history files first, then call open() and act on the settings object it
// returns.
class CurrentHistoryTest : public envtest::InstallTree {
protected:
    // The base class goes first, since the paths below are built from its dataDir.
    void SetUp() override {
        InstallTree::SetUp();
        iniPath = ProgramIniPath(QStringLiteral("evzelt"));
        hvhDir = dataDir + QStringLiteral("halvern/mw/");
        ezhDir = dataDir + QStringLiteral("halvern/ezh/");
        QDir().mkpath(hvhDir);
        QDir().mkpath(ezhDir);
    }
    void TearDown() override {
        // Settings are saved while the test's tree still stands, and before the dialogs are
        // verified, so that a message raised by the saving is checked as well.
        SaveConfig();
        testsupport::dialogs().verifyAndClear();
        InstallTree::TearDown();
    }
    // Replaces the global settings object and returns the new one. A reference from an earlier
    // open() belongs to the earlier object, so tests that open again take the new reference.
    tConfigData& open() {
        CreateConfigData(iniPath, nullptr);
        return *ConfigData();
    }
    // A history file of count drawings, every 3 days from 2020-01-04, numbers from a fixed sequence.
    static void write(const QString& path, int count, const fixture::Game& game = kBonusGame) {
        writeDraws(path, fixture::series(game, count, QDate(2020, 1, 4), 3), game);
    }
    // Builds the history in memory and saves it through tHvh itself, so the files have the format
    // the program writes. The ASSERT returns from this helper and not from the test that called
    // it.
    static void writeDraws(const QString& path, const std::vector<fixture::Draw>& draws,
                           const fixture::Game& game = kBonusGame) {
        QDir().mkpath(QFileInfo(path).path());
        tHvh h;
        fixture::build(h, path, game, draws);
        ASSERT_TRUE(h.SaveToFile());
    }
    // Loads the file afresh from disk, independent of the open history. A file that is missing or
    // does not load gives -1, which keeps it apart from a history with 0 drawings.
    static int countOf(const QString& path) {
        tHvh h;
        return h.LoadFromFile(path) ? h.DrawingCount() : -1;
    }
    // Reads through a new tProfileIni rather than the settings object's own. An absent key and an
    // empty value both come back as an empty string, so the checks against "" accept either.
    QString shared(const QString& section, const QString& key) {
        return env::tProfileIni(sharedIniPath()).ReadString(section, key, QString());
    }
    // Writes past the settings object, as another program sharing the ini would.
    void setShared(const QString& section, const QString& key, const QString& value) {
        env::tProfileIni(sharedIniPath()).WriteString(section, key, value);
    }

    QString iniPath;
    QString hvhDir;
    QString ezhDir;
};

TEST_F(CurrentHistoryTest, OpensWithSavedRangeBonusDefaultPicksAndRecordsIt) {
    write(hvhDir + QStringLiteral("fl0653.hvh"), 30);
    write(hvhDir + QStringLiteral("tx0554.hvh"), 12);
    tPicksRecord picks{};
    tPickBytes chosen{};
    chosen[7] = chosen[12] = 1;
    StoreChartPicks(picks, '3', chosen);
    // The record carries the last drawing, 30, and PicksToText below adds the first, 20. Together
    // they match the saved range 20..30, which is what lets these picks be taken up again.
    picks::SetRecordLast(picks, 30);
    {
        tConfigData& c = open();
        // The range stored below ends in 1, the bonus flag, yet the history is expected to open
        // with bonus left out: the default set here decides.
        c.SetBonusDefault(false);
        // A stored 0 is not taken as a count: L5Draws is expected to come back as 5, just as
        // L10Draws is 10 with nothing stored.
        c.WriteString(QStringLiteral("fl0653"), QStringLiteral("L5draws"), QStringLiteral("0"));
        c.SharedIni->WriteString(QStringLiteral("fl0653"), QStringLiteral("hvhrange"),
                                 QStringLiteral("20,30,1"));
        c.SharedIni->WritePicks(QStringLiteral("fl0653"), PicksToText(picks, 20));
        // Picks made for another range are dropped.
        c.SharedIni->WritePicks(QStringLiteral("tx0554"), PicksToText(picks, 5));
        // With the other history already listed, the check below can tell that opening fl0653 puts
        // it on top and does not merely add it.
        c.MruList()->Add(hvhDir + QStringLiteral("tx0554.hvh"));
    }
    tConfigData& c = open();
    // The argument comes as from a command line, in quotes and with a switch behind it, and
    // SelectHistory has to find the file name in it.
    ASSERT_TRUE(c.SelectHistory(QStringLiteral("\"%1\" -ns").arg(hvhDir + QStringLiteral("fl0653.hvh"))));
    // h is read again after the second SelectHistory below, so the test relies on the next history
    // being loaded into this same object.
    tHvh& h = *c.CurrentHvh;
    EXPECT_EQ(h.RangeFirst(), 20);
    EXPECT_EQ(h.RangeLast(), 30);
    EXPECT_EQ(h.BonusMode(), bmLeftOut);
    // Applying the saved range, bonus mode and picks must not count as an edit, or closing would
    // ask to save an untouched file.
    EXPECT_FALSE(h.IsModified());
    EXPECT_EQ(h.Picks(), picks);
    EXPECT_EQ(c.L5Draws, 5);
    EXPECT_EQ(c.L10Draws, 10);
    EXPECT_EQ(c.OpenCount, 30);
    // The statistics cover the whole history, not the saved range: 30 drawings of 6 numbers make
    // 180 keys, where the 11 drawings 20..30 would make 66.
    EXPECT_EQ(c.HitStats()->KeyCount(), 30 * 6);
    EXPECT_EQ(shared(QStringLiteral("hvcommon"), QStringLiteral("lasthistory")), QStringLiteral("fl0653"));
    EXPECT_EQ(c.GetLastHistory(), hvhDir + QStringLiteral("fl0653.hvh"));
    EXPECT_EQ(c.MruList()->HvhList().CommaText(),
              hvhDir + QStringLiteral("fl0653.hvh,") + hvhDir + QStringLiteral("tx0554.hvh"));

    // The new default shows on the history opened next, which has no range of its own stored.
    c.SetBonusDefault(true);
    ASSERT_TRUE(c.SelectHistory(hvhDir + QStringLiteral("tx0554.hvh")));
    EXPECT_EQ(h.BonusMode(), bmIncluded);
    EXPECT_EQ(c.HitStats()->KeyCount(), 12 * 6) << "the statistics follow the history opened";
    // A last drawing of 0 marks an empty record. The stored picks began at drawing 5 and ended at
    // 30, which does not fit a history of 12 drawings.
    EXPECT_EQ(picks::RecordLast(h.Picks()), 0);
    // The rejected picks are also expected to be gone from the ini, so they cannot turn up at a
    // later opening.
    EXPECT_EQ(shared(QStringLiteral("tx0554"), QStringLiteral("scoreboard")), QString());
    EXPECT_EQ(c.MruList()->HvhList().CommaText(),
              hvhDir + QStringLiteral("tx0554.hvh,") + hvhDir + QStringLiteral("fl0653.hvh"));

    // Nothing that cannot be opened counts as opened, whatever was open before.
    EXPECT_FALSE(c.SelectHistory(hvhDir + QStringLiteral("missing.hvh")));
    EXPECT_FALSE(c.SelectHistory(QStringLiteral("  ")));
}

// A file from a folder of several histories makes that folder the kind's folder; a lone file elsewhere
// stays where it is: it keeps its path, is not modified by being opened, and a history of the same name in
// the kind's folder is left alone.
TEST_F(CurrentHistoryTest, FileOutsideItsKindsFolderIsAdoptedOrKeepsItsPath) {
    const QString crowded = root + QStringLiteral("crowded/");
    const QString lone = root + QStringLiteral("lone/");
    const QString lone2 = root + QStringLiteral("lone2/");
    write(crowded + QStringLiteral("ga0001.hvh"), 10);
    write(crowded + QStringLiteral("ga0002.hvh"), 10);
    write(lone + QStringLiteral("ga0003.hvh"), 10);
    // Four drawings against ten let the count at the end show whether a save went to the wrong
    // file.
    write(hvhDir + QStringLiteral("ga0003.hvh"), 4); // another history of the same name
    write(lone2 + QStringLiteral("ga0004.hvh"), 10);

    struct Case {
        const char* name;
        QString file;
        QString folderAfter;
    };
    const Case cases[] = {
        {"a folder of several histories becomes the folder", crowded + QStringLiteral("ga0001.hvh"), crowded},
        {"a lone file keeps its path", lone2 + QStringLiteral("ga0004.hvh"), hvhDir},
        {"also beside another file of its name in the folder", lone + QStringLiteral("ga0003.hvh"), hvhDir},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        tConfigData& c = open();
        // The first case moves the stored folder to "crowded", and the shared ini outlives the
        // round, so each case sets its starting folder again.
        c.SetHvhDir(hvhDir);
        ASSERT_TRUE(c.SelectHistory(k.file));
        EXPECT_EQ(c.GetHvhDir(), k.folderAfter);
        // The folder is checked in the ini as well as in memory, since other programs read it from
        // there.
        EXPECT_EQ(shared(QStringLiteral("hvcommon"), QStringLiteral("hvhdir")), k.folderAfter);
        EXPECT_EQ(c.CurrentHvh->FileName(), k.file);
        EXPECT_FALSE(c.CurrentHvh->IsModified());
        // The last history is stored as a bare name even when the file lies outside the kind's
        // folder.
        EXPECT_EQ(shared(QStringLiteral("hvcommon"), QStringLiteral("lasthistory")), BareFileName(k.file));
        // Saving writes the file opened, and nothing in the kind's folder.
        c.CurrentHvh->DeleteDrawing(1);
        ASSERT_TRUE(c.SaveHvh());
        EXPECT_EQ(countOf(k.file), 9);
        SaveConfig();
    }
    // The files in the kind's folder are checked after the loop, when all three saves are done:
    // ga0003 still has its own 4 drawings and no ga0004 has appeared.
    EXPECT_EQ(countOf(hvhDir + QStringLiteral("ga0003.hvh")), 4);
    EXPECT_FALSE(QFileInfo::exists(hvhDir + QStringLiteral("ga0004.hvh")));
}

TEST_F(CurrentHistoryTest, SavedRangeRoundTripsThroughTheSharedIni) {
    // Each case stores a range, checks the ini text, opens the history again and checks both the
    // range applied and what is left in the ini. The value has the form start,count,bonus.
    struct Case {
        const char* name;
        fixture::Game game;
        std::function<void(tConfigData&)> store; // with the history open, 30 drawings, range 1..30
        QString storedValue;                     // the "hvhrange" value afterwards
        int firstAfterReopen;
        QString valueAfterReopen;
    };
    const QString file = hvhDir + QStringLiteral("rg0001.hvh");
    // The returned lambda copies start and bonus, because it runs long after this call has ended.
    const auto save = [file](int start, bool bonus) {
        return [=](tConfigData& c) { c.SaveHistoryRange(file, start, bonus); };
    };
    // What is copied here is the pointer, not the text. That holds for string literals, which live
    // as long as the program; a temporary buffer would be gone when the case runs.
    const auto put = [](const char* value) {
        return [=](tConfigData& c) {
            c.SharedIni->WriteString(QStringLiteral("rg0001"), QStringLiteral("hvhrange"),
                                     QString::fromLatin1(value));
        };
    };
    // A negative start counts back from the end: -10 of 30 drawings begins at 30 - 10 + 1 = 21. A
    // start past the count, such as 31 of 30, is dropped and the range is 1..30 again. The value
    // -2147483648 has no positive counterpart in an int, so simply negating it would overflow; it
    // must come out as start 1 and stay stored as it is.
    const Case cases[] = {
        {"a start is kept with the count and bonus", kBonusGame, save(20, true), "20,30,1", 20, "20,30,1"},
        {"last N drawings", kBonusGame, save(-10, false), "-10,30,0", 21, "-10,30,0"},
        {"start 0 of a game without bonus numbers is never written", kPlainGame, save(0, true), "", 1, ""},
        {"the header's own start without bonus adds nothing", kBonusGame, save(1, false), "", 1, ""},
        {"a value equal to the header's range is dropped on open", kBonusGame, put("1,30,1"), "1,30,1", 1,
         ""},
        {"a start beyond the drawings is dropped, not applied", kBonusGame, put("40,45,0"), "40,45,0", 1, ""},
        {"so is one beyond the drawings left after deletions", kBonusGame, put("31,40,0"), "31,40,0", 1, ""},
        {"the most negative start is the whole history", kBonusGame, put("-2147483648,30,0"),
         "-2147483648,30,0", 1, "-2147483648,30,0"},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // The file is written anew so that the header's own range is 1..30 again, whatever the
        // case before did to it.
        write(file, 30, k.game);
        tConfigData& c = open();
        ASSERT_TRUE(c.SelectHistory(file));
        k.store(c);
        // Checked before the second opening, because opening may itself remove the value, as it
        // does with "1,30,1".
        EXPECT_EQ(shared(QStringLiteral("rg0001"), QStringLiteral("hvhrange")), k.storedValue);
        ASSERT_TRUE(c.SelectHistory(file));
        EXPECT_EQ(c.CurrentHvh->RangeFirst(), k.firstAfterReopen);
        EXPECT_EQ(c.CurrentHvh->RangeLast(), 30);
        EXPECT_EQ(shared(QStringLiteral("rg0001"), QStringLiteral("hvhrange")), k.valueAfterReopen);
        // The key would otherwise reach the next case through the shared ini and be applied at its
        // first opening.
        c.SharedIni->DeleteKey(QStringLiteral("rg0001"), QStringLiteral("hvhrange"));
        SaveConfig();
    }
}

TEST_F(CurrentHistoryTest, FoldersAreTakenFromTheSharedIniOnlyWhenItChanged) {
    touch(sharedIniPath(), "[hvcommon]\r\nlastdate=46000.5\r\nezhdir=" + ezhDir.toUtf8() + "\r\n");
    // The log of one day grows run after run: the counts add up.
    const auto resyncs = [&] {
        startLog(iniPath);
        open();
        SaveConfig();
        return envtest::logTexts(logPath).filter(QStringLiteral("basedata: ezhdir set to")).size();
    };
    EXPECT_EQ(resyncs(), 1);
    // The program's own ini keeps the date it last acted on. The next run compares it with the
    // shared lastdate, finds 46000.5 in both and leaves the folders alone.
    EXPECT_TRUE(QString::fromUtf8(readAll(iniPath)).contains(QStringLiteral("LastChanged=46000.5")));
    EXPECT_EQ(resyncs(), 1);
    // A different lastdate is the sign of a change, so the total goes from 1 to 2 even though
    // ezhdir itself is the same.
    setShared(QStringLiteral("hvcommon"), QStringLiteral("lastdate"), QStringLiteral("46001"));
    EXPECT_EQ(resyncs(), 2);
}

TEST_F(CurrentHistoryTest, HvhFolderStoredAsTheEzhFolderIsReadAsItsParent) {
    // The stored hvh folder ends in "ezh/", so it is taken for the ezh folder and the one above it
    // is tried. Two histories there are enough to accept it; an empty parent leads to the default
    // folder.
    const QString parent = root + QStringLiteral("x/mw/");
    const QString wrong = parent + QStringLiteral("ezh/");
    QDir().mkpath(wrong);
    struct Case {
        const char* name;
        int historiesInParent;
        QString expected;
    };
    const Case cases[] = {
        {"the parent holds histories", 2, parent},
        {"the parent holds none: the default", 0, hvhDir},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        // Removing the parent takes the histories of the previous case with it, and the ezh folder
        // too, which is why that is made again on the next line.
        QDir(parent).removeRecursively();
        QDir().mkpath(wrong);
        for (int i = 0; i < k.historiesInParent; ++i)
            write(parent + QStringLiteral("h%1.hvh").arg(i), 3);
        touch(sharedIniPath(), "[hvcommon]\r\nhvhdir=" + wrong.toUtf8() + "\r\n");
        tConfigData& c = open();
        EXPECT_EQ(c.GetHvhDir(), k.expected);
        SaveConfig();
    }
}

TEST_F(CurrentHistoryTest, PortableTreeTakesItsOwnFoldersAndFindsMovedPaths) {
    touch(root + QStringLiteral("Stick/mwmenu"));
    // The program is moved into the tree before the ini path is asked for again. The path from
    // SetUp belongs to the old place.
    placeAt(QStringLiteral("Stick/mw/rookvale"));
    iniPath = ProgramIniPath(QStringLiteral("evzelt"));
    const QString tree = root + QStringLiteral("Stick/mw/");
    write(tree + QStringLiteral("pt0001.hvh"), 8);
    write(tree + QStringLiteral("pt0002.hvh"), 8);
    // The stored folder is on a drive name that does not exist here, as when a stick is mounted
    // under another name.
    touch(tree + QStringLiteral("hvcommon.ini"), "[hvcommon]\r\nhvhdir=/media/OLD/mw/\r\n");

    startLog(iniPath);
    tConfigData& c = open();
    // The tree's own folder wins over the stored one, and the change is logged with both paths.
    EXPECT_EQ(c.GetHvhDir(), tree);
    EXPECT_EQ(envtest::logTexts(logPath)
                  .filter(QStringLiteral("InitHistory changed hvhdir from /media/OLD/mw/ to ") + tree)
                  .size(),
              1);
    // The old path cannot be opened as it stands, so the file is looked up by its name in the
    // tree. pt0002 is found there, while pt0009 is in neither place and the opening fails.
    ASSERT_TRUE(c.SelectHistory(QStringLiteral("/media/OLD/mw/pt0002.hvh")));
    EXPECT_EQ(c.CurrentHvh->FileName(), tree + QStringLiteral("pt0002.hvh"));
    EXPECT_FALSE(c.CurrentHvh->IsModified());
    EXPECT_FALSE(c.SelectHistory(QStringLiteral("/media/OLD/mw/pt0009.hvh")));
}

TEST_F(CurrentHistoryTest, BrowserAnswerSetsLastHistoryStateAndFolder) {
    const QString other = root + QStringLiteral("other/");
    write(other + QStringLiteral("br0001.hvh"), 5);
    tConfigData& c = open();
    QStringList seen;
    QString answer = other + QStringLiteral("br0001.hvh;CA|north");
    // The callback notes what it was given and returns the present value of answer, so changing
    // that variable changes the user's choice without setting a new browser.
    SetHistoryBrowser([&](const QString& last, const QString& state, const QString&, const QString& ini) {
        seen = {last, state, ini};
        return answer;
    });
    QString result;
    c.OpenHistoryDialog(result);
    EXPECT_EQ(result, answer);
    // The state is the part behind the bar: "CA|north" leaves "north".
    EXPECT_EQ(c.GetLastState(), QStringLiteral("north"));
    // A file chosen in the browser moves the folder even though it is the lone history there,
    // unlike a lone file handed to SelectHistory.
    EXPECT_EQ(c.GetHvhDir(), other);
    EXPECT_EQ(c.GetLastHistory(), other + QStringLiteral("br0001.hvh"));

    // SelectHistory gets the part before the semicolon; the state behind it is not part of the
    // path.
    ASSERT_TRUE(c.SelectHistory(result.section(QLatin1Char(';'), 0, 0)));
    // An empty answer stands for a browser closed without a choice. It still gets the last history
    // and state as input, and afterwards no history is loaded.
    answer.clear();
    c.OpenHistoryDialog(result);
    EXPECT_EQ(seen,
              (QStringList{other + QStringLiteral("br0001.hvh"), QStringLiteral("north"), c.IniFolder}));
    EXPECT_EQ(result, QString());
    EXPECT_FALSE(c.CurrentHvh->IsLoaded());
    // The callback refers to local variables of this test, so it has to be removed before they go
    // out of scope.
    SetHistoryBrowser(nullptr);
}

TEST_F(CurrentHistoryTest, HistoryArgumentIsTheFileWithoutSwitchesOrQuotes) {
    // The folder name holds a blank followed by a dash, just like the start of a switch. The file
    // exists on disk, and only the " -log" behind it may be cut off.
    const QString spaced = root + QStringLiteral("my - games/ab0001.hvh");
    touch(spaced);
    const struct {
        QString argument;
        QString file;
    } cases[] = {
        {QStringLiteral("  /h/ab0001.hvh  "), QStringLiteral("/h/ab0001.hvh")},
        {QStringLiteral("/h/ab0001.hvh -ns"), QStringLiteral("/h/ab0001.hvh")},
        {QStringLiteral("/h/ab0001.hvh /ns"), QStringLiteral("/h/ab0001.hvh")},
        {QStringLiteral("\"/h/a b.hvh\" /ns"), QStringLiteral("/h/a b.hvh")},
        {spaced + QStringLiteral(" -log"), spaced},
        {QString(), QString()},
    };
    for (const auto& k : cases)
        EXPECT_EQ(TBaseData::HistoryArgument(k.argument), k.file) << k.argument.toStdString();
}

// ---- Recent-file lists ------------------------------------------------------------------------------------

// Any path survives the list's round trip through the ini, commas and quotes too; a list written before
// (entries joined by ",") reads as it always did.
TEST_F(CurrentHistoryTest, RecentListsKeepPathsWithCommasAndQuotes) {
    const QStringList paths = {QStringLiteral("/h/games, old/ab0001.hvh"), QStringLiteral("/h/\"q\"/b,c.hvh"),
                               QStringLiteral("/h/plain.hvh"), QStringLiteral("/h/ends in blank /x.hvh")};
    // The value ends in a comma, which must not make a third, empty entry.
    touch(root + QStringLiteral("r.ini"), "[mru_list]\r\nhvhmru=/h/A.hvh,b,\r\n");
    {
        tConfig ini(root + QStringLiteral("r.ini"));
        // Declared after the ini it writes to, so it is destroyed first and can still save itself
        // into a living tConfig.
        tEZmruList mru(&ini, 11, false, QStringLiteral("mru_list"));
        EXPECT_EQ(mru.GetItem(0), QStringLiteral("/h/A.hvh"));
        EXPECT_EQ(mru.GetItem(1), QStringLiteral("b"));
        EXPECT_EQ(mru.HvhList().Count(), 2);
        // New entries go on top, so adding from the last path to the first leaves them in the
        // order of the table.
        for (qsizetype i = paths.size() - 1; i >= 0; --i)
            mru.HvhList().Add(paths[i]);
    }
    // A second ini object and list read back what the first pair put on disk.
    tConfig ini(root + QStringLiteral("r.ini"));
    tEZmruList mru(&ini, 11, false, QStringLiteral("mru_list"));
    // Four paths on top of the two older entries make six, so index 4 is the older list's first
    // entry. A comma taken for a separator would raise the count.
    ASSERT_EQ(mru.HvhList().Count(), 6);
    for (int i = 0; i < paths.size(); ++i)
        EXPECT_EQ(mru.GetItem(i), paths[i]);
    EXPECT_EQ(mru.GetItem(4), QStringLiteral("/h/A.hvh"));
}

// The lists keep full paths (an older list's bare name gives way to the path of its file) and the menu
// shows the bare names.
TEST_F(CurrentHistoryTest, RecentListsKeepElevenPerKindAndShowTheCurrentKindsInTheMenu) {
    touch(root + QStringLiteral("p.ini"), "[mru_list]\r\nhvhmru=/h/A.hvh,b,\r\n");
    tConfig ini(root + QStringLiteral("p.ini"));
    QMenu menu;
    int clicked = -1;
    {
        tEZmruList mru(&ini, 11, false, QStringLiteral("mru_list"));
        EXPECT_EQ(mru.HvhList().CommaText(), QStringLiteral("/h/A.hvh,b"));
        mru.AttachMenu(
            &menu, [&](int tag) { clicked = tag; }, nullptr);
        mru.Add(QStringLiteral("/h/A.hvh"));
        EXPECT_FALSE(mru.HvhList().Modified()) << "the history at the top changes nothing";
        // The new path's bare name B matches the entry b without regard to case, and so takes its
        // place.
        mru.Add(QStringLiteral("/other/B.hvh"));
        EXPECT_EQ(mru.HvhList().CommaText(), QStringLiteral("/other/B.hvh,/h/A.hvh"))
            << "the bare name b gave way to the path";
        // Twelve more on top of two entries would make 14. The list stops at 11, so g12 down to
        // g02 stay while g01, B and A drop off the end.
        for (int i = 1; i <= 12; ++i)
            mru.Add(QStringLiteral("/h/g%1.hvh").arg(i, 2, 10, QLatin1Char('0')));
        EXPECT_EQ(mru.HvhList().Count(), 11);
        EXPECT_EQ(mru.GetItem(0), QStringLiteral("/h/g12.hvh"));
        EXPECT_EQ(mru.GetItem(10), QStringLiteral("/h/g02.hvh"));
        // The open history at the top is not offered in the menu, which leaves 10 items starting
        // with g11. The first nine have digits as shortcuts and the tenth has the letter a.
        ASSERT_EQ(menu.actions().size(), 10);
        EXPECT_EQ(menu.actions()[0]->text(), QStringLiteral("&1 g11"));
        EXPECT_EQ(menu.actions()[9]->text(), QStringLiteral("&a g02"));
        // The third item is g09, which is entry 3 of the list because the menu skips entry 0. The
        // tag passed on is thus the list index, ready for GetItem.
        menu.actions()[2]->trigger();
        EXPECT_EQ(clicked, 3);

        // The extension is recognised in capitals too, and the list and menu switch to the ezh
        // kind.
        mru.Add(QStringLiteral("/e/Big.EZH"));
        EXPECT_TRUE(mru.EzhKind());
        EXPECT_EQ(menu.actions().size(), 0) << "the ezh list holds only the open history";
    }
    // Each list wrote itself, and the whole file, when freed.
    env::tProfileIni file(root + QStringLiteral("p.ini"));
    EXPECT_EQ(file.ReadString(QStringLiteral("mru_list"), QStringLiteral("ezhmru"), QString()),
              QStringLiteral("/e/Big.EZH"));
    EXPECT_TRUE(file.ReadString(QStringLiteral("mru_list"), QStringLiteral("hvhmru"), QString())
                    .startsWith(QStringLiteral("/h/g12.hvh,/h/g11.hvh,")));

    // With mrusave=0 the list is still read and still changes in memory, but its destruction must
    // leave the file byte for byte as it was.
    touch(root + QStringLiteral("q.ini"), "[mru_list]\r\nmrusave=0\r\nhvhmru=a\r\n");
    tConfig noSave(root + QStringLiteral("q.ini"));
    {
        tEZmruList mru(&noSave, 11, false, QStringLiteral("mru_list"));
        EXPECT_EQ(mru.GetItem(0), QStringLiteral("a"));
        mru.Add(QStringLiteral("/h/b.hvh"));
    }
    EXPECT_EQ(readAll(root + QStringLiteral("q.ini")), QByteArray("[mru_list]\r\nmrusave=0\r\nhvhmru=a\r\n"));
}

// ---- Twin files
// ---------------------------------------------------------------------------------------------

TEST_F(CurrentHistoryTest, OpeningAnHvhAppendsTheNewerDrawingsOfItsEzhTwin) {
    // Both files end their shared part with two drawings on one day; the twin has three more after it.
    std::vector<fixture::Draw> twin = fixture::series(kBonusGame, 23, QDate(2021, 3, 1), 2);
    // Drawing 20 now shares its date with drawing 19, the last two that both files hold. Matching
    // by date alone could append one of them twice or miss where the new ones begin.
    twin[19].date = twin[18].date;
    const std::vector<fixture::Draw> older(twin.begin(), twin.begin() + 20);
    writeDraws(hvhDir + QStringLiteral("tw0001.hvh"), older);
    writeDraws(ezhDir + QStringLiteral("tw0001.ezh"), twin);

    startLog(iniPath);
    tConfigData& c = open();
    // Without this option, opening the history would not bring in the twin's drawings.
    c.SetOpenUpdateHvh(true);
    ASSERT_TRUE(c.SelectHistory(hvhDir + QStringLiteral("tw0001.hvh")));
    EXPECT_EQ(c.CurrentHvh->DrawingCount(), 23);
    EXPECT_EQ(c.TwinCount, 23);
    // The file on disk is already longer, though nothing has called SaveHvh: the update at opening
    // is written at once.
    EXPECT_EQ(countOf(hvhDir + QStringLiteral("tw0001.hvh")), 23);
    // Drawings count from 1 and the vector from 0, so drawing 21 is compared with twin[20].
    for (int i = 21; i <= 23; ++i)
        EXPECT_EQ(c.CurrentHvh->DrawingPackedDate(i), DateToPacked(twin[std::size_t(i - 1)].date));
    EXPECT_EQ(
        envtest::logTexts(logPath).filter(QStringLiteral("OnOpen file, 3 records added from EZH")).size(), 1);

    // Opened again, nothing is new.
    ASSERT_TRUE(c.SelectHistory(hvhDir + QStringLiteral("tw0001.hvh")));
    EXPECT_EQ(c.CurrentHvh->DrawingCount(), 23);
}

TEST_F(CurrentHistoryTest, SavingBringsTheTwinUpToDateByTheOptions) {
    const QString ezh = ezhDir + QStringLiteral("sv0001.ezh");
    const QString hvh = hvhDir + QStringLiteral("sv0001.hvh");
    const std::vector<fixture::Draw> all = fixture::series(kBonusGame, 26, QDate(2022, 5, 2), 3);
    const auto first = [&](int n) { return std::vector<fixture::Draw>(all.begin(), all.begin() + n); };
    // from and to count from 1. Record i starts (i - 1) record sizes into the buffer, which holds
    // the whole series so that the same offset works in every case.
    const auto addDrawings = [&](tHvh& h, int from, int to) {
        const std::vector<std::uint8_t> recs = fixture::records(kBonusGame, all);
        for (int i = from; i <= to; ++i)
            h.AppendDrawing(recs.data() + std::size_t(i - 1) * std::size_t(h.RecordSize()));
    };
    // A case names the file opened and how many drawings of one common series each file starts
    // with, so a drawing present in both files is identical in both.
    struct Case {
        const char* name;
        QString open;                // the history opened
        int historyCount, twinCount; // drawings in the files (twinCount 0: no twin)
        std::function<void(tConfigData&)> options;
        int added;     // drawings added before saving
        int twinAfter; // drawings in the twin afterwards (-1: no twin)
        bool twinKept; // twin file byte for byte as before
        int historyAfter;
    };
    const auto replace = [](tConfigData& c) { c.SetCloseReplaceHvh(true); };
    const auto update = [](tConfigData& c) { c.SetCloseUpdateHvh(true); };
    const auto updateEzh = [](tConfigData& c) { c.SetCloseUpdateEzh(true); };
    // In the update case the history grows from 20 to 22 and the twin, at 18, gets 19 to 22: also
    // the two it lacked before the opening. In the newer-twin case the history reaches 21 and the
    // twin has 25; drawing 21 is the same in both, so the history takes over 22 to 25 and the
    // twin's bytes do not change.
    const Case cases[] = {
        {"nothing new since the open leaves the twin", ezh, 20, 18, update, 0, 18, true, 20},
        {"no option leaves the twin", ezh, 20, 18, [](tConfigData&) {}, 2, 18, true, 22},
        {"replace rewrites the twin as a copy", ezh, 20, 18, replace, 2, 22, false, 22},
        {"update appends what the twin lacks", ezh, 20, 18, update, 2, 22, false, 22},
        // The copy then holds what the twin held: the same file again.
        {"a newer twin keeps its drawings in the copy", ezh, 20, 25, update, 1, 25, true, 25},
        {"an hvh history updates its ezh twin", hvh, 20, 18, updateEzh, 2, 22, false, 22},
        {"and creates a missing one", hvh, 20, 0, updateEzh, 2, 22, false, 22},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        const QString twin = k.open == ezh ? hvh : ezh;
        // Both files go, because a twin left by the case before would spoil the one that starts
        // without a twin.
        QFile::remove(ezh);
        QFile::remove(hvh);
        writeDraws(k.open, first(k.historyCount));
        if (k.twinCount > 0) writeDraws(twin, first(k.twinCount));
        const QByteArray twinBefore = readAll(twin);
        startLog(iniPath);
        tConfigData& c = open();
        // The options are kept from one settings object to the next, so they are switched off
        // before the case sets its own.
        c.SetCloseReplaceHvh(false);
        c.SetCloseUpdateHvh(false);
        c.SetCloseUpdateEzh(false);
        k.options(c);
        ASSERT_TRUE(c.SelectHistory(k.open));
        // The drawings are added after the opening. A save with nothing new since then leaves the
        // twin alone, as the first case shows.
        addDrawings(*c.CurrentHvh, k.historyCount + 1, k.historyCount + k.added);
        EXPECT_TRUE(c.SaveHvh());
        EXPECT_FALSE(c.CurrentHvh->IsModified());
        EXPECT_EQ(countOf(k.open), k.historyAfter);
        EXPECT_EQ(countOf(twin), k.twinAfter);
        // Judged by content: a twin rewritten with the same bytes counts as kept.
        EXPECT_EQ(readAll(twin) == twinBefore, k.twinKept);
        // Equal counts alone would not show that the right drawings were appended, so the records
        // themselves are compared.
        if (k.twinAfter == k.historyAfter) {
            tHvh a, b;
            ASSERT_TRUE(a.LoadFromFile(k.open) && b.LoadFromFile(twin));
            EXPECT_EQ(a.Records(), b.Records());
        }
        // True just for the newer twin, where 25 exceeds 20 + 1. Drawings the user did not enter
        // are announced in the log.
        if (k.historyAfter > k.historyCount + k.added) {
            EXPECT_EQ(envtest::logTexts(logPath).filter(QStringLiteral("newer drawings of")).size(), 1);
        }
        SaveConfig();
    }
}

// Updating the twin on save: the drawings of the twin's newest date are matched in pairs with the
// history's, and a drawing that repeats one of the twin's last 50 is not appended again.
TEST_F(CurrentHistoryTest, TheTwinUpdateMatchesSameDatePairsAndSkipsRecentRepeats) {
    const QString hvh = hvhDir + QStringLiteral("tp0001.hvh");
    const QString ezh = ezhDir + QStringLiteral("tp0001.ezh");
    using Draws = std::vector<fixture::Draw>;
    const Draws all = fixture::series(kBonusGame, 80, QDate(2021, 1, 5), 3);
    const auto first = [&](int n) { return Draws(all.begin(), all.begin() + n); };
    // The drawings from..to of the series with drawing `at` (0-based) on the date of the one before.
    const auto sameDate = [](Draws d, std::size_t at) {
        d[at].date = d[at - 1].date;
        return d;
    };
    // A drawing after the last of d repeating the numbers of d[of].
    const auto repeat = [](Draws d, std::size_t of) {
        fixture::Draw again = d[of];
        again.date = d.back().date.addDays(3);
        d.push_back(again);
        return d;
    };
    struct Case {
        const char* name;
        Draws twin, history;
        int twinAfter;
        bool lastAppended; // the history's last drawing ends the twin afterwards
    };
    // With twin 1 to 19, drawing 20 has the date of 19, so looking for later dates would miss it.
    // In the repeat cases the twin's last 50 of 60 are drawings 11 to 60: index 20 is drawing 21,
    // inside them, and is skipped, while index 5 is drawing 6, outside them, and is appended as
    // number 61.
    const Case cases[] = {
        {"the other of a same-date pair is appended", first(19), sameDate(first(20), 19), 20, true},
        {"a pair both files hold adds nothing", sameDate(first(20), 19), sameDate(first(20), 19), 20, true},
        {"a repeat of one of the last 50 is not appended", first(60), repeat(first(60), 20), 60, false},
        {"a repeat of an older drawing is", first(60), repeat(first(60), 5), 61, true},
    };
    for (const Case& k : cases) {
        SCOPED_TRACE(k.name);
        QFile::remove(ezh);
        QFile::remove(hvh);
        writeDraws(ezh, k.twin);
        // The history starts one drawing short of the twin, so that at least one is added after
        // the opening. Otherwise the case with equal pairs would have nothing new and the save
        // would not look at the twin.
        writeDraws(hvh, Draws(k.history.begin(), k.history.begin() + qsizetype(k.twin.size()) - 1));
        startLog(iniPath);
        tConfigData& c = open();
        c.SetCloseReplaceHvh(false);
        c.SetCloseUpdateHvh(false);
        c.SetCloseUpdateEzh(true);
        ASSERT_TRUE(c.SelectHistory(hvh));
        tHvh& h = *c.CurrentHvh;
        // The history gets its remaining drawings as a user enters them.
        const std::vector<std::uint8_t> recs = fixture::records(kBonusGame, k.history);
        // Starts from the count actually loaded, so the drawings continue where the file ended.
        for (std::size_t i = std::size_t(h.DrawingCount()); i < k.history.size(); ++i)
            h.AppendDrawing(recs.data() + i * std::size_t(h.RecordSize()));
        ASSERT_EQ(h.DrawingCount(), int(k.history.size()));
        EXPECT_TRUE(c.SaveHvh());
        tHvh twin;
        ASSERT_TRUE(twin.LoadFromFile(ezh));
        EXPECT_EQ(twin.DrawingCount(), k.twinAfter);
        // Both numbers and date must agree: a skipped repeat has the numbers of an older drawing,
        // but the twin still ends with another date.
        EXPECT_EQ(
            twin.SameNumbers(twin.DrawingRecord(twin.DrawingCount()), h.DrawingRecord(h.DrawingCount())) &&
                twin.LastDate() == h.LastDate(),
            k.lastAppended);
        SaveConfig();
    }
}

// A twin that cannot be read as this game (here it claims more numbers than a drawing can hold) is left
// as it is by the save's update, with a line in the log.
TEST_F(CurrentHistoryTest, ATwinThatDoesNotLoadIsLeftUnchanged) {
    const QString hvh = hvhDir + QStringLiteral("ut0001.hvh");
    const QString ezh = ezhDir + QStringLiteral("ut0001.ezh");
    write(hvh, 20);
    write(ezh, 18);
    QByteArray damaged = readAll(ezh);
    // Changes a single header byte, so the file still exists, has its full length and fails only
    // when its header is checked.
    damaged[hvhoff::NumbersPerDrawing] = char(200);
    {
        // The block closes the file, so the damaged bytes are on disk before the program looks at
        // it.
        QFile f(ezh);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(damaged);
    }
    startLog(iniPath);
    tConfigData& c = open();
    c.SetCloseReplaceHvh(false);
    c.SetCloseUpdateHvh(false);
    // The update of the twin is switched on, so the save has to come across the damaged file.
    c.SetCloseUpdateEzh(true);
    ASSERT_TRUE(c.SelectHistory(hvh));
    // Same start date and step as in write(), so the records at index 20 and 21 continue the 20
    // drawings on disk.
    const std::vector<std::uint8_t> recs =
        fixture::records(kBonusGame, fixture::series(kBonusGame, 22, QDate(2020, 1, 4), 3));
    for (int i = 20; i < 22; ++i)
        c.CurrentHvh->AppendDrawing(recs.data() + std::size_t(i) * std::size_t(c.CurrentHvh->RecordSize()));
    // The save counts as successful although the twin could not be updated, since the history
    // itself was written.
    EXPECT_TRUE(c.SaveHvh());
    EXPECT_EQ(countOf(hvh), 22);
    EXPECT_EQ(readAll(ezh), damaged);
    EXPECT_EQ(envtest::logTexts(logPath).filter(QStringLiteral("cannot be read as this game")).size(), 1);
}

TEST_F(CurrentHistoryTest, AFailedSaveIsReportedAndLosesNothing) {
    const QString ezh = ezhDir + QStringLiteral("fs0001.ezh");
    writeDraws(ezh, fixture::series(kBonusGame, 20, QDate(2022, 5, 2), 3));
    const QByteArray before = readAll(ezh);
    tConfigData& c = open();
    ASSERT_TRUE(c.SelectHistory(ezh));
    tHvh& h = *c.CurrentHvh;
    // Leaves 19 drawings in memory against 20 on disk, which is the "1 more" of the message.
    h.DeleteDrawing(20);

    // The file on disk holds more drawings: the user is warned and may stop.
    testsupport::dialogs().expectMessage(QStringLiteral("The file on disk has 1 more drawings."),
                                         ui::Answer::Cancel);
    EXPECT_FALSE(c.SaveHvh());
    // Confirms that the first question was asked before the next ones are queued, so a missing
    // message is not hidden by a later one.
    testsupport::dialogs().verifyAndClear();
    EXPECT_EQ(readAll(ezh), before);

    // A write that fails part-way, as on a full disk (root ignores permissions).
    testsupport::dialogs().expectMessage(QStringLiteral("The file on disk has 1 more drawings."),
                                         ui::Answer::Ok);
    // The system's reason is in the message.
    testsupport::dialogs().expectMessage(QStringLiteral("could not be written (File too large)"));
    // Declared outside the block so that the result is checked, and any failure printed, after the
    // size limit is lifted.
    bool ok = true;
    {
        // The limit makes the write itself fail, which works for root as well. It applies to the
        // whole process, so it lasts just for the one save.
        testsupport::FileSizeLimit limit(300);
        ASSERT_TRUE(limit.active());
        ok = c.SaveHvh();
    }
    EXPECT_FALSE(ok);
    // The history stays modified after the failure, so the change is not taken as saved and the
    // user can try again.
    EXPECT_TRUE(h.IsModified());
    // The old file must survive whole. Writing over it in place would leave it cut short here.
    EXPECT_EQ(readAll(ezh), before);

    // A folder that cannot exist: its parent is a regular file.
    touch(root + QStringLiteral("plain"));
    // No file can exist under that path, so there is no drawing count to warn about and the one
    // message expected is the failed write.
    h.SetFileName(root + QStringLiteral("plain/fs0001.ezh"));
    testsupport::dialogs().expectMessage(QStringLiteral("could not be written (Not a directory)"));
    EXPECT_FALSE(c.SaveHvh());
    EXPECT_TRUE(h.IsModified());
}

} // namespace
