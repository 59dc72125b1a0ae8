// The shared ini file: found and made afresh at each access, its main section kept, other sections tidied.
#include "EnvFixture.h"
#include "FakeClock.h"
#include "TarqDates.h"
#include "TarqFiles.h"
#include "TestFiles.h"
#include "uHvcommon.h"

#include <functional>

using envtest::readAll;
using envtest::touch;

namespace {

const QDate kToday(2026, 1, 15);

class HvcommonTest : public envtest::InstallTree {
protected:
    // The clock stands at noon on one fixed day, so day stamps such as created and lastrun, and
    // the age worked out from lastrun, can be compared exactly whenever the tests run.
    testsupport::ScopedFakeClock clock{QDateTime(kToday, QTime(12, 0))};
    int today() const { return DateToDayNumber(kToday); }
    // A shared file that needs no renewal, so opening it changes nothing.
    void writeShared(const QByteArray& rest) {
        // The text in rest continues the main section until it opens a section of its own:
        // "lastdate=..." lands in [hvcommon], while "[game]\r\n..." starts another. A lastrun of
        // today gives an age of 0 days, well inside the 30 day limit.
        touch(sharedIniPath(), "[hvcommon]\r\nlastrun=" + QByteArray::number(today()) + "\r\n" + rest);
    }
};

TEST_F(HvcommonTest, TwoObjectsSeeEachOthersWritesAtOnce) {
    tHvcommon a(false);
    tHvcommon b(false);
    a.WritePicks(QStringLiteral("fl0653"), QStringLiteral("5,9,12"));
    EXPECT_EQ(b.ReadPicks(QStringLiteral("fl0653")), QStringLiteral("5,9,12"));
    b.SetLastState(QStringLiteral("CA|north"));
    // What stands before the bar is dropped on the way: "CA|north" comes back as "north", and the
    // edit of the raw file below relies on the line reading laststate=north.
    EXPECT_EQ(a.LastState(), QStringLiteral("north"));
    b.WriteFavorites(QStringLiteral("fl0653;tx0554"));
    EXPECT_EQ(a.ReadFavorites(), QStringLiteral("fl0653;tx0554"));
    a.DeletePicks(QStringLiteral("fl0653"));
    EXPECT_EQ(b.ReadPicks(QStringLiteral("fl0653")), QString());

    // Another program's change, made behind both objects' backs, is seen by the next read.
    QByteArray text = readAll(sharedIniPath());
    // Both words have five letters, so the file keeps its size. Noticing a change by size alone
    // would not be enough to pass the next check.
    text.replace("laststate=north", "laststate=south");
    touch(sharedIniPath(), text);
    EXPECT_EQ(b.LastState(), QStringLiteral("south"));
}

// A damaged number (a digit run too long for any) reads as its default.
TEST_F(HvcommonTest, AnOverlongNumberReadsAsItsDefault) {
    // Twenty-five nines exceed even a 64 bit integer, which ends at 19 digits. The neighbour
    // small=12 shows that the damaged number spoils only its own key.
    writeShared("[game]\r\ncount=" + QByteArray(25, '9') + "\r\nsmall=12\r\n");
    tHvcommon shared(false);
    EXPECT_EQ(shared.ReadInteger(QStringLiteral("game"), QStringLiteral("count"), 7), 7);
    EXPECT_EQ(shared.ReadInteger(QStringLiteral("game"), QStringLiteral("small"), 7), 12);
}

TEST_F(HvcommonTest, MainSectionKeepsKeysOtherSectionsDropDefaults) {
    struct Case {
        const char* name;
        QByteArray before;
        std::function<void(tHvcommon&)> act;
        QByteArray after; // empty: unchanged
    };
    // Each before text, and each after text that is not empty, must begin with exactly this block,
    // because the loop inserts the folder line at offset main.size(), directly behind lastrun.
    const QByteArray main = "[hvcommon]\r\nlastrun=" + QByteArray::number(today()) + "\r\n";
    const Case cases[] = {
        {"main: writing the default leaves the old value",
         main + "lasthistory=fl0653\r\n",
         [](tHvcommon& h) {
             // The empty string is the default here. In the main section such a write is ignored,
             // so fl0653 stays; in a history section writing the default removes the key.
             h.WriteString(QStringLiteral("hvcommon"), QStringLiteral("lasthistory"), QString());
         },
         {}},
        {"main: reading the default keeps the key",
         main + "open_update=0\r\n",
         [](tHvcommon& h) { EXPECT_FALSE(h.OpenUpdate()); },
         {}},
        {"main: reading an empty value keeps the key",
         main + "laststate=\r\n",
         [](tHvcommon& h) { EXPECT_EQ(h.LastState(), QString()); },
         {}},
        {"main: DeleteKey does nothing",
         main + "favorites=a\r\n",
         [](tHvcommon& h) { h.DeleteKey(QStringLiteral("HVCOMMON"), QStringLiteral("favorites")); },
         {}},
        {"history: reading default weights deletes key and empty section",
         main + "[fl0653]\r\nweights=1,1,1,1,1,1,1\r\n",
         [](tHvcommon& h) {
             // A read can change the file. The stored weights equal the default, so the key goes,
             // and the section goes with it because nothing else is left in it.
             EXPECT_EQ(h.ReadWeights(QStringLiteral("fl0653")), QStringLiteral("1,1,1,1,1,1,1"));
         },
         main},
        {"history: reading an empty value deletes only that key",
         main + "[fl0653]\r\nhvhrange=\r\nscoreboard=1,2\r\n",
         [](tHvcommon& h) { h.ReadString(QStringLiteral("fl0653"), QStringLiteral("hvhrange"), QString()); },
         main + "[fl0653]\r\nscoreboard=1,2\r\n"},
        {"history: writing default weights deletes them", main + "[tx0554]\r\nweights=2,1,1,1,1,1,1\r\n",
         [](tHvcommon& h) { h.WriteWeights(QStringLiteral("tx0554"), QStringLiteral("1,1,1,1,1,1,1")); },
         main},
        {"history: other weights are written", main,
         [](tHvcommon& h) { h.WriteWeights(QStringLiteral("tx0554"), QStringLiteral("3,1,1,1,1,1,1")); },
         main + "\r\n[tx0554]\r\nweights=3,1,1,1,1,1,1\r\n"},
        {"history: empty picks delete the key", main + "[tx0554]\r\nscoreboard=4\r\n",
         [](tHvcommon& h) { h.WritePicks(QStringLiteral("TX0554"), QString()); }, main},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Folders are set so that opening the file adds nothing of its own.
        const QByteArray folders = "hvhdir=" + (dataDir + "halvern/mw/").toUtf8() + "\r\n";
        QByteArray before = c.before;
        // The folder line goes between lastrun and the rest of the case, so it belongs to the main
        // section even when a history section follows.
        before.insert(main.size(), folders);
        touch(sharedIniPath(), before);
        {
            // The object is gone before the file is compared, so anything written on its
            // destruction would count as well.
            tHvcommon h(false);
            c.act(h);
        }
        // The before text already holds the folder line, but an after text does not, so only the
        // latter gets it inserted.
        QByteArray expected = c.after.isEmpty() ? before : c.after;
        if (!c.after.isEmpty()) expected.insert(main.size(), folders);
        EXPECT_EQ(readAll(sharedIniPath()), expected);
    }
}

TEST_F(HvcommonTest, NamesAndValuesFromFileNamesCannotForgeLinesOrSections) {
    struct Case {
        const char* name;
        QString section;
        QString picks;
        QString readBack;
    };
    const Case cases[] = {
        {"value with line breaks", QStringLiteral("fl0653"),
         QStringLiteral("1,2\r\n[hvcommon]\r\nhvhdir=/forged/"),
         QStringLiteral("1,2  [hvcommon]  hvhdir=/forged/")},
        {"section with line breaks", QStringLiteral("x\n[hvcommon]\nhvhdir=/forged/"), QStringLiteral("3"),
         QStringLiteral("3")},
        {"section holding a bracket", QStringLiteral("a]b"), QStringLiteral("4"), QStringLiteral("4")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Section [a] is there as a trap: if the name "a]b" were cut at its bracket, the write
        // would land here and turn the 9 into 4.
        writeShared("hvhdir=" + (dataDir + "halvern/mw/").toUtf8() + "\r\n[a]\r\nscoreboard=9\r\n");
        tHvcommon h(false);
        h.WritePicks(c.section, c.picks);
        h.WritePicks(c.section, c.picks); // a second write finds the section again
        EXPECT_EQ(h.ReadPicks(c.section), c.readBack);
        EXPECT_EQ(h.ReadPicks(QStringLiteral("a")), QStringLiteral("9"));
        // The folder is read through a plain ini object rather than GetHvhDir, so no fallback of
        // the shared object can hide a forged value.
        EXPECT_EQ(env::tProfileIni(h.IniPath())
                      .ReadString(QStringLiteral("hvcommon"), QStringLiteral("hvhdir"), {}),
                  dataDir + QStringLiteral("halvern/mw/"));
        // The three are hvcommon, a and the one just written. A forged header, or a second write
        // that failed to find its section, could raise the count.
        EXPECT_EQ(env::tProfileIni(h.IniPath()).Sections().size(), 3);
    }
}

TEST_F(HvcommonTest, FileIsFoundWithoutRegardToCase) {
    const QString upper = dataDir + QStringLiteral("halvern/HVCommon.ini");
    // The section and key names differ in case as well as the file name, while the value must come
    // back with its own capitals.
    touch(upper, "[HVCOMMON]\r\nlastrun=" + QByteArray::number(today()) + "\r\nLastHistory=Tx0554\r\n");
    tHvcommon h(false);
    EXPECT_EQ(h.LastHistory(), QStringLiteral("Tx0554"));
    EXPECT_EQ(h.IniPath(), upper);
    // A second file in lower case would split the settings between two places, so the existing one
    // must remain the sole file in the folder.
    EXPECT_EQ(QDir(dataDir + QStringLiteral("halvern")).entryList(QDir::Files),
              QStringList{QStringLiteral("HVCommon.ini")});
}

TEST_F(HvcommonTest, NewFileRecordsItsCreationAndFirstUse) {
    { tHvcommon h(true); }
    const QString text = QString::fromUtf8(readAll(sharedIniPath()));
    // The day of creation must be the first key of the file, directly below the section header.
    EXPECT_TRUE(text.startsWith(QStringLiteral("[hvcommon]\r\ncreated=%1\r\n").arg(today())))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("usedby=1\r\n")));
    EXPECT_TRUE(text.contains(QStringLiteral("lastrun=%1\r\n").arg(today())));
    EXPECT_TRUE(text.contains(QStringLiteral("hvhdir=") + dataDir + QStringLiteral("halvern/mw/\r\n")));
    EXPECT_TRUE(QFileInfo(dataDir + QStringLiteral("halvern/mw")).isDir());

    { tHvcommon again(true); }
    // Opening with true counts as a use, so the second opening raises usedby from 1 to 2.
    EXPECT_TRUE(QString::fromUtf8(readAll(sharedIniPath())).contains(QStringLiteral("usedby=2\r\n")));
}

TEST_F(HvcommonTest, LastRunOlderThanThirtyDaysIsRenewedAndTheFileTidied) {
    // These two ages sit on either side of the limit: 30 days still counts as recent and leaves
    // the file alone, 31 triggers the renewal.
    for (int age : {30, 31}) {
        SCOPED_TRACE(age);
        const QByteArray stale = QByteArray::number(today() - age);
        // The file holds an empty main key, a section with nothing but an empty key, and a section
        // with one real value. Tidying must remove the first two and keep the value in the third.
        touch(sharedIniPath(), "[hvcommon]\r\nlastrun=" + stale +
                                   "\r\nlasthistory=\r\n"
                                   "[fl0653]\r\nhvhrange=\r\n[tx0554]\r\nscoreboard=1,2\r\nhvhrange=\r\n");
        {
            tHvcommon h(false);
            EXPECT_EQ(h.CleanupDue, age > 30);
            EXPECT_EQ(h.LastRunDay, age > 30 ? today() : today() - age);
        }
        const QString text = QString::fromUtf8(readAll(sharedIniPath()));
        EXPECT_EQ(text.contains(QStringLiteral("[fl0653]")), age <= 30);
        EXPECT_TRUE(text.contains(QStringLiteral("scoreboard=1,2")));
        // The tidying drops empty keys from the main section too, although an ordinary read leaves
        // them there.
        EXPECT_EQ(text.contains(QStringLiteral("lasthistory=")), age <= 30);
        EXPECT_EQ(text.contains(QStringLiteral("lastrun=%1").arg(today())), age > 30);
    }
}

TEST_F(HvcommonTest, PortableTreeTakesTheCommonCopyOnlyWhenItIsAValidFile) {
    struct Case {
        QByteArray common;
        bool copied;
    };
    for (const Case& c :
         {Case{"[hvcommon]\r\nfavorites=fl0653\r\n", true}, Case{"junk\r\n[hvcommon]\r\n", false}}) {
        SCOPED_TRACE(c.common.toStdString());
        // Each case gets a new folder, so the ini file made in the first case cannot be taken for
        // the copy in the second.
        QTemporaryDir stick;
        touch(stick.path() + QStringLiteral("/mwmenu"));
        placeAt(stick.path() + QStringLiteral("/mw/rookvale"));
        touch(stick.path() + QStringLiteral("/mw/rookvale"));
        touch(sharedIniPath(), c.common);
        tHvcommon h(false);
        EXPECT_TRUE(h.Portable);
        EXPECT_EQ(h.IniPath(), stick.path() + QStringLiteral("/mw/hvcommon.ini"));
        // In the second case a line stands before the first section header, so the common file is
        // refused and the portable tree starts without favorites.
        EXPECT_EQ(h.ReadFavorites(), c.copied ? QStringLiteral("fl0653") : QString());
        EXPECT_EQ(h.GetEzhDir(), stick.path() + QStringLiteral("/mw/ezh/"));
        // In a portable tree the histories of this kind lie directly in mw, beside the ini file,
        // whereas the ezh kind has a sub folder.
        EXPECT_EQ(h.GetHvhDir(), stick.path() + QStringLiteral("/mw/"));
    }
}

TEST_F(HvcommonTest, LastHistorySetsKindNameAndFolder) {
    struct Case {
        QString file;
        QString useEzh;
        QString lastHistory;
        QString folderKey;
    };
    const QString games = root + QStringLiteral("Games/");
    const Case cases[] = {
        {games + QStringLiteral("ezh/My.Game.ezh"), QStringLiteral("1"), QStringLiteral("my"),
         QStringLiteral("ezhdir")},
        {games + QStringLiteral("FL0653.hvh"), QStringLiteral("0"), QStringLiteral("fl0653"),
         QStringLiteral("hvhdir")},
    };
    // The ini file is carried over from one case to the next, so the second must also switch
    // use_Ezhfiles back from 1 to 0.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.file.toStdString());
        tHvcommon h(false);
        h.SetLastHistory(c.file);
        const env::tProfileIni ini(h.IniPath());
        EXPECT_EQ(ini.ReadString(QStringLiteral("hvcommon"), QStringLiteral("use_Ezhfiles"), {}), c.useEzh);
        EXPECT_EQ(h.LastHistory(), c.lastHistory);
        EXPECT_EQ(ini.ReadString(QStringLiteral("hvcommon"), c.folderKey, {}),
                  QFileInfo(c.file).path() + QLatin1Char('/'));
    }
}

TEST_F(HvcommonTest, InvalidEzhFolderFallsBackToTheDefault) {
    writeShared("ezhdir=/somewhere/else/\r\n");
    tHvcommon h(false);
    EXPECT_EQ(h.GetEzhDir(), dataDir + QStringLiteral("halvern/ezh/"));
    // Asking for the folder also creates it, so a caller can use the returned path at once.
    EXPECT_TRUE(QFileInfo(dataDir + QStringLiteral("halvern/ezh")).isDir());
}

TEST_F(HvcommonTest, LastDateReadsNumbersAndDateTexts) {
    // Dates are day numbers with the time as a fraction, so noon adds 0.5. Text is accepted in ISO
    // form or with the month first, and an empty or unreadable value gives 0.
    const std::pair<QByteArray, double> cases[] = {
        {"", 0},     {"46037.5", 46037.5}, {"2026-01-15T12:00:00", 46037.5}, {"1/15/2026 12:00:00", 46037.5},
        {"soon", 0},
    };
    for (const auto& [stored, expected] : cases) {
        SCOPED_TRACE(stored.toStdString());
        writeShared("lastdate=" + stored + "\r\n");
        tHvcommon h(false);
        EXPECT_DOUBLE_EQ(h.LastDate(), expected);
    }
}

TEST_F(HvcommonTest, UnusableFileGivesDefaultsAndIsLogged) {
    startLog(root + QStringLiteral("log/rookvale.ini"));
    // With a plain file in this place neither the ini file nor the folders below it can be
    // created, so both the opening and the write that follows fail.
    touch(dataDir + QStringLiteral("halvern")); // a file where the folder should be
    tHvcommon h(true);
    h.WritePicks(QStringLiteral("fl0653"), QStringLiteral("1,2"));
    EXPECT_EQ(h.ReadPicks(QStringLiteral("fl0653")), QString());
    EXPECT_EQ(h.ReadWeights(QStringLiteral("fl0653")), QStringLiteral("1,1,1,1,1,1,1"));
    // A repeated failure must not fill the log, so exactly one entry is expected.
    EXPECT_TRUE(envtest::logTexts(logPath).filter(QStringLiteral("cannot write")).size() == 1);
}

// A full disk: the shared file keeps what it held, and the user is told once, in words, for every write
// that fails after it.
TEST_F(HvcommonTest, AFailedWriteKeepsTheFileAndIsToldOnce) {
    // The padding alone is longer than the 64 bytes allowed below, so a rewrite of the whole file
    // is bound to fail.
    writeShared("padding=" + QByteArray(200, 'p') + "\r\n");
    tHvcommon h(false);
    // The copy is taken after the opening, so whatever the opening itself may write is not blamed
    // on the failed writes.
    const QByteArray before = readAll(sharedIniPath());
    QStringList shown;
    SetInfoMessageHandler([&shown](const QString&, const QString& text) { shown << text; });
    {
        testsupport::FileSizeLimit limit(64);
        // Without a working limit the writes would succeed and the test would prove nothing, so it
        // stops here.
        ASSERT_TRUE(limit.active());
        h.WritePicks(QStringLiteral("fl0653"), QStringLiteral("1,2"));
        h.WritePicks(QStringLiteral("tx0554"), QStringLiteral("3,4"));
    }
    // The handler holds a reference to the local list shown, so it has to be removed before that
    // list goes out of scope.
    SetInfoMessageHandler(nullptr);
    EXPECT_EQ(readAll(sharedIniPath()), before);
    ASSERT_EQ(shown.size(), 1);
    EXPECT_TRUE(shown[0].startsWith(QStringLiteral("The shared settings could not be saved to\n%1\n(File too large)")
                                        .arg(sharedIniPath())))
        << shown[0].toStdString();
}

} // namespace

namespace {

// A history folder made on first use gets the shipped demo histories of its kind; a folder that exists
// already gets nothing, and nothing is copied when no shipped folder is known.
TEST_F(HvcommonTest, ANewHistoryFolderGetsTheShippedDemos) {
    const QString shipped = root + QStringLiteral("shipped/");
    // Each file contains its own name, which lets a copy be traced to its source. The file
    // abbrev.dat is no history and must not turn up in either folder.
    for (const char* name : {"demo649.hvh", "demo649.ezh", "demo569.hvh", "abbrev.dat"})
        touch(shipped + QString::fromLatin1(name), QByteArray("HVH ") + name);
    // The shipped folder is set outside the fixture, so the destructor clears it however the test
    // ends and later tests do not receive demos.
    struct Reset {
        ~Reset() { SetShippedDemoFolder(QString()); }
    } reset;
    SetShippedDemoFolder(shipped);
    const QString hvhDir = dataDir + QStringLiteral("halvern/mw/"), ezhDir = dataDir + QStringLiteral("halvern/ezh/");
    {
        tHvcommon shared(true);
        EXPECT_EQ(shared.DefaultHvhDir(), hvhDir);
        EXPECT_EQ(shared.DefaultEzhDir(), ezhDir);
    }
    EXPECT_EQ(QDir(hvhDir).entryList(QDir::Files), (QStringList{"demo569.hvh", "demo649.hvh"}));
    EXPECT_EQ(QDir(ezhDir).entryList(QDir::Files), (QStringList{"demo649.ezh"}));
    EXPECT_EQ(readAll(hvhDir + QStringLiteral("demo649.hvh")), QByteArray("HVH demo649.hvh"));

    // The user's own demo and a removed one stay as the user left them.
    touch(hvhDir + QStringLiteral("demo649.hvh"), "mine");
    QFile::remove(hvhDir + QStringLiteral("demo569.hvh"));
    {
        // The changed folder is used again by a new object, because the question is whether a
        // later opening would restore the demos.
        tHvcommon shared(false);
        shared.DefaultHvhDir();
    }
    EXPECT_EQ(readAll(hvhDir + QStringLiteral("demo649.hvh")), QByteArray("mine"));
    EXPECT_FALSE(QFileInfo::exists(hvhDir + QStringLiteral("demo569.hvh")));
}

} // namespace
