// Tests of the abbreviation table: finding the file, queries, edits, batches, damaged input and the
// announcement after a write.
#include "TestFiles.h"
#include "uStateAbbrev.h"

#include "FakeClock.h"
#include "TestEnv.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using testsupport::readAll;

// Runs the abbreviation table on real files: a test writes a copy with writeAll, creates a
// tStateAbbrev, which loads it, and then compares answers, file bytes and the number of
// announcements. The fixture points the program folder at a temporary directory, empties the
// shared folder and counts announcements through a callback. The file must be in place before the
// table is created. Outside a batch a change is written and announced at once; inside one it waits
// for SetUpdating(false).
void writeAll(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

QByteArray lines(std::initializer_list<const char*> list) {
    QByteArray out;
    for (const char* l : list)
        out += QByteArray(l) + "\r\n";
    return out;
}

// The lines are in code order, as the table writes them. With both "fla" and "la" present, a match
// on part of a code would give wrong results in the tests. "mm" carries a sharing list after the
// semicolon.
const QByteArray kTable = lines({"ak=Alaska", "fl=Florida", "fla=Flatland", "ga=Georgia", "la=Louisiana",
                                 "mm=Multi-State Example Game;ny,", "ny=New York", "spn=Spain"});

class StateAbbrevTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The shared folder lies outside the test's own temporary directory, so files of an
        // earlier test would still be there.
        QDir(sharedFolder()).removeRecursively();
        SetAbbrevProgramFolder(program.path());
        SetAbbrevChangedAnnouncer([this] {
            ++announced;
            return true;
        });
        testsupport::sleeper().reset();
    }
    void TearDown() override {
        SetAbbrevProgramFolder(QString());
        // The callback holds the fixture's this pointer and must be gone before the fixture is
        // destroyed.
        SetAbbrevChangedAnnouncer(nullptr);
    }
    static QString sharedFolder() { return testsupport::dataHome() + "/halvern/"; }
    static QString sharedFile() { return sharedFolder() + "abbrev.dat"; }

    QTemporaryDir program;
    int announced = 0;
};

TEST_F(StateAbbrevTest, LocatesTheSharedCopyAndBringsInALargerShippedOne) {
    const struct {
        const char* what;
        int shippedSize; // -1: none
        int sharedSize;
        bool copied;
    } cases[] = {
        {"no shared copy", 300, -1, true},
        {"smaller shared copy", 300, 200, true},
        {"larger shared copy", 300, 400, false},
        {"nothing shipped", -1, 200, false},
    };
    for (const auto& c : cases) {
        QDir(sharedFolder()).removeRecursively();
        QFile::remove(program.filePath("abbrev.dat"));
        if (c.shippedSize >= 0) writeAll(program.filePath("abbrev.dat"), QByteArray(c.shippedSize, 'i'));
        if (c.sharedSize >= 0) writeAll(sharedFile(), QByteArray(c.sharedSize, 's'));
        EXPECT_EQ(LocateAbbrevFile(), sharedFile()) << c.what;
        // The first byte tells the copies apart: 'i' was shipped, 's' was already shared. A larger
        // shipped file replaces the shared one, so 300 beats 200 but not 400.
        EXPECT_EQ(readAll(sharedFile()).startsWith('i'), c.copied) << c.what;
    }

    // One file whatever the case of its name: it is used, not shadowed by a second copy.
    QDir(sharedFolder()).removeRecursively();
    // Where file names are case-sensitive, abbrev.dat does not exist here, so the lookup has to
    // compare names without regard to case.
    writeAll(sharedFolder() + "ABBREV.DAT", QByteArray(400, 's'));
    EXPECT_EQ(LocateAbbrevFile(), sharedFolder() + "ABBREV.DAT");
    EXPECT_EQ(QDir(sharedFolder()).entryList(QDir::Files), QStringList{"ABBREV.DAT"});
}

TEST_F(StateAbbrevTest, InsideTheMenuTreeUsesTheTreesCopy) {
    const QString tree = program.path() + "/mw/";
    writeAll(program.path() + "/mwmenu", "menu");
    SetAbbrevProgramFolder(tree + "progs/rookvale");
    // Without a shared copy, 80 bytes in the tree are refused but left in place, while 2048 are
    // accepted. A larger shared copy, or one with no rival in the tree, is copied into the tree,
    // so even 50 bytes are enough there.
    const struct {
        const char* what;
        int menuSize; // -1: none
        int sharedSize;
        bool chosen;
        char content; // first byte of the tree's copy afterwards
    } cases[] = {
        {"small tree copy, larger shared copy", 80, 500, true, 's'},
        {"large tree copy, no shared copy", 2048, -1, true, 'm'},
        {"small tree copy, no shared copy", 80, -1, false, 'm'},
        {"no tree copy, a shared copy", -1, 50, true, 's'},
        {"large tree copy, larger shared copy", 2048, 4096, true, 's'},
    };
    for (const auto& c : cases) {
        QDir(sharedFolder()).removeRecursively();
        QFile::remove(tree + "abbrev.dat");
        if (c.menuSize >= 0) writeAll(tree + "abbrev.dat", QByteArray(c.menuSize, 'm'));
        if (c.sharedSize >= 0) writeAll(sharedFile(), QByteArray(c.sharedSize, 's'));
        EXPECT_EQ(LocateAbbrevFile(), c.chosen ? tree + "abbrev.dat" : QString()) << c.what;
        EXPECT_EQ(readAll(tree + "abbrev.dat").left(1), QByteArray(1, c.content)) << c.what;
    }

    // No usable copy: the first save goes to the tree's folder.
    QDir(sharedFolder()).removeRecursively();
    QFile::remove(tree + "abbrev.dat");
    tStateAbbrev table;
    EXPECT_EQ(table.FileName(), "");
    ASSERT_TRUE(table.ReplaceAll("fl=Florida\r\n"));
    EXPECT_EQ(readAll(tree + "abbrev.dat"), "fl=Florida\r\n");
}

TEST_F(StateAbbrevTest, Queries) {
    writeAll(sharedFile(), kTable);
    tStateAbbrev table;
    EXPECT_TRUE(table.LoadError().isEmpty());
    EXPECT_EQ(table.Count(), 8);
    // Lookups ignore case. An unknown code of three letters is answered as a country, a two-letter
    // or empty one as a state, and the leading dot sets such answers apart from names.
    const struct {
        const char* code;
        const char* name;
    } names[] = {{"fl", "Florida"},
                 {"FL", "Florida"},
                 {"mm", "Multi-State Example Game"},
                 {"xyz", ".No country for xyz"},
                 {"zz", ".No state for zz"},
                 {"", ".No state for "}};
    for (const auto& n : names)
        EXPECT_EQ(table.NameOf(n.code), n.name) << n.code;
    EXPECT_TRUE(table.HasEntry("SPN"));
    EXPECT_FALSE(table.HasEntry("xyz"));
    EXPECT_EQ(table.SharedList("mm"), "ny,");
    EXPECT_EQ(table.SharedList("fl"), "");
    EXPECT_TRUE(table.NamesText().startsWith("Alaska\r\nFlorida\r\nFlatland\r\n"));
    EXPECT_TRUE(table.NamesText().contains("\r\nMulti-State Example Game\r\n"));
    EXPECT_TRUE(table.CodesText().startsWith("ak\r\nfl\r\nfla\r\n"));
    // From the second line on, without multi-state entries and codes already shared ("la" is not "fla").
    EXPECT_EQ(table.AvailableStatesText("mm"),
              "Florida (FL)\r\nFlatland (FLA)\r\nGeorgia (GA)\r\nLouisiana (LA)\r\n"
              "Spain (SPN)\r\n");
}

TEST_F(StateAbbrevTest, EditsAreWrittenSortedAndAnnounced) {
    writeAll(sharedFile(), kTable);
    tStateAbbrev table;
    // From "ny," the list grows to fl, ga, la, ny: the codes are trimmed, lowered and sorted, the
    // second fl is dropped and x is not taken.
    table.AddShared("mm", "GA, fl,x,fl,la");
    EXPECT_EQ(table.SharedList("mm"), "fl,ga,la,ny,");
    table.AddShared("fl", "ny");
    EXPECT_EQ(table.SharedList("fl"), "ny,") << "a line without a list gets one";
    table.RemoveShared("mm", "LA,ny,zz");
    EXPECT_EQ(table.SharedList("mm"), "fl,ga,");
    // Words are split at spaces, so the letter after the hyphen stays small: "multi-state BIG"
    // becomes "Multi-state Big".
    EXPECT_TRUE(table.SetEntry("MM", "multi-state BIG game"));
    EXPECT_EQ(table.NameOf("mm"), "Multi-state Big Game");
    EXPECT_EQ(table.SharedList("mm"), "fl,ga,") << "renaming keeps the sharing list";
    EXPECT_TRUE(table.SetEntry("Co", "COLORADO"));
    table.DeleteEntry("AK");
    EXPECT_EQ(announced, 6);
    EXPECT_EQ(readAll(sharedFile()),
              lines({"co=Colorado", "fl=Florida;ny,", "fla=Flatland", "ga=Georgia", "la=Louisiana",
                     "mm=Multi-state Big Game;fl,ga,", "ny=New York", "spn=Spain"}));
    EXPECT_EQ(testsupport::sleeper().count(), 0) << "nothing waits for the file to be let go";

    // Changes that cannot be stored, or change nothing, write nothing.
    const QByteArray before = readAll(sharedFile());
    EXPECT_FALSE(table.SetEntry("tx", ""));
    // A semicolon in the name would start a sharing list, a line break would add a second entry,
    // and an equals sign in the code would shift where the name begins.
    EXPECT_FALSE(table.SetEntry("tx", "Texas;fl,"));
    EXPECT_FALSE(table.SetEntry("tx", "Texas\r\nxx=Injected"));
    EXPECT_FALSE(table.SetEntry("t=x", "Texas"));
    // "georgia" is stored as "Georgia", which is already there: success, but nothing to write.
    EXPECT_TRUE(table.SetEntry("ga", "georgia"));
    table.AddShared("zz", "fl");
    table.AddShared("mm", "fl");
    table.RemoveShared("mm", "");
    table.DeleteEntry("zz");
    EXPECT_EQ(readAll(sharedFile()), before);
    EXPECT_EQ(announced, 6);
}

TEST_F(StateAbbrevTest, ABatchWritesOnceAndReloadDropsIt) {
    writeAll(sharedFile(), kTable);
    tStateAbbrev table;
    table.SetUpdating(true);
    table.SetEntry("tx", "Texas");
    table.AddShared("mm", "tx");
    table.DeleteEntry("ak");
    EXPECT_EQ(readAll(sharedFile()), kTable);
    // Three changes are waiting and the file is untouched; ending the batch turns them into one
    // write and one announcement.
    EXPECT_EQ(table.PendingSaves(), 3);
    table.SetUpdating(false);
    EXPECT_EQ(announced, 1);
    EXPECT_TRUE(readAll(sharedFile())
                    .contains("mm=Multi-State Example Game;ny,tx,\r\nny=New York\r\nspn=Spain\r\ntx=Texas"));

    table.SetUpdating(true);
    table.SetEntry("ut", "Utah");
    // Reload reads the file again, which drops "ut" and ends the batch, so the later
    // SetUpdating(false) finds nothing to write.
    table.Reload();
    EXPECT_FALSE(table.Updating());
    EXPECT_FALSE(table.HasEntry("ut"));
    table.SetUpdating(false);
    EXPECT_EQ(announced, 1) << "a reloaded batch writes nothing";
}

TEST_F(StateAbbrevTest, DownloadedTextReplacesTheTableOnlyWhenItHasItsShape) {
    writeAll(sharedFile(), kTable);
    tStateAbbrev table;
    const struct {
        const char* what;
        const char* text;
    } refused[] = {
        {"an error page", "<html><body>404 Not Found</body></html>"},
        {"one bad line among good ones", "fl=Florida\r\nga Georgia\r\nny=New York\r\n"},
        {"a name missing", "fl=\r\n"},
        {"nothing", " \r\n"},
    };
    for (const auto& r : refused) {
        // One bad line refuses the whole text, so the eight loaded entries and the file stay as
        // they were.
        EXPECT_FALSE(table.ReplaceAll(r.text)) << r.what;
        EXPECT_EQ(table.Count(), 8) << r.what;
    }
    EXPECT_EQ(readAll(sharedFile()), kTable);
    EXPECT_EQ(announced, 0);

    // Bare line feeds become CR LF, the blank line goes and the order ignores case: by byte value
    // "FL" would come before "az". The code's capitals and the empty list after Arizona are kept.
    ASSERT_TRUE(table.ReplaceAll("ny=New York\nFL=Florida\n\naz=Arizona;\nmm=Multi-State X;az,fl,\n"));
    EXPECT_EQ(readAll(sharedFile()),
              lines({"az=Arizona;", "FL=Florida", "mm=Multi-State X;az,fl,", "ny=New York"}));
    EXPECT_EQ(announced, 1);
}

TEST_F(StateAbbrevTest, DamagedFileIsReportedAndKeptAside) {
    const QByteArray damaged = "fl=Florida\r\n\x01\x02garbage\xff\r\nny=New York\r\nnot a line\r\n";
    writeAll(sharedFile(), damaged);
    tStateAbbrev table;
    EXPECT_TRUE(table.LoadError().contains("the first at line 2")) << table.LoadError().toStdString();
    EXPECT_EQ(table.Count(), 2);
    EXPECT_EQ(table.NameOf("ny"), "New York");
    // The first save would lose the unreadable lines, so the old bytes go to the .damaged file and
    // the good entries to the usual one.
    ASSERT_TRUE(table.SetEntry("ga", "Georgia"));
    EXPECT_EQ(readAll(sharedFile() + ".damaged"), damaged);
    EXPECT_EQ(readAll(sharedFile()), lines({"fl=Florida", "ga=Georgia", "ny=New York"}));
}

TEST_F(StateAbbrevTest, AFileThatCannotBeWrittenIsNotAnnounced) {
    QDir().mkpath(sharedFile()); // a folder where the file should be
    tStateAbbrev table;
    EXPECT_EQ(table.Count(), 0);
    table.SetEntry("fl", "Florida");
    EXPECT_FALSE(table.Save());
    EXPECT_EQ(testsupport::sleeper().count(), 0);
    EXPECT_EQ(announced, 0);
}

TEST_F(StateAbbrevTest, TheShippedTableIsSound) {
    SetAbbrevProgramFolder(testsupport::buildDataPath(""));
    tStateAbbrev table;
    EXPECT_TRUE(table.LoadError().isEmpty()) << table.LoadError().toStdString();
    EXPECT_GE(table.Count(), 55);
    EXPECT_EQ(table.NameOf("fl"), "Florida");
    EXPECT_EQ(table.NameOf("spn"), "Spain");
    EXPECT_EQ(readAll(sharedFile()), readAll(testsupport::buildDataPath("abbrev.dat")))
        << "brought into place";
    for (const QString& line : table.Lines()) {
        EXPECT_EQ(line.left(line.indexOf('=')), line.left(line.indexOf('=')).toLower()) << line.toStdString();
        // An unknown code is answered with a leading dot, which is no capital letter, so this also
        // proves that the listed code can be looked up.
        EXPECT_TRUE(table.NameOf(line.left(line.indexOf('='))).front().isUpper()) << line.toStdString();
    }
}

} // namespace
