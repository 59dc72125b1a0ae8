// Tests of the folder catalogue: the cache file's bytes, refreshing against the folder, damaged caches,
// multi-state listings, the filters and the location keys and codes.
#include "TestFiles.h"
#include "uHvhList2.h"

#include "HistoryFixture.h"
#include "TarqNumbers.h"
#include "TestEnv.h"
#include "uStateAbbrev.h"

#include <QDateTime>
#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using testsupport::readAll;
using testsupport::writeAll;

// A fixed modification time, so that the cache bytes are the same at each run and a changed file
// can be given a different time on purpose.
constexpr std::uint32_t kStamp = 1700000000;

// Qt sets file times through an open file, hence the open for a mere time stamp. A failed ASSERT
// leaves this function but not the test that called it.
void setStamp(const QString& path, std::uint32_t stamp) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.setFileTime(QDateTime::fromSecsSinceEpoch(stamp), QFileDevice::FileModificationTime));
}

// Describes a history to be written. The defaults make a living 6 of 49 game with five drawings,
// so a test names just the fields it is about.
struct Spec {
    const char* name;
    const char* game;
    int bet = 6;
    int n = 6;
    int b = 0;
    int highest = 49;
    int laterHighest = 0; // a second structure from the last drawing on
    std::uint8_t lastPool = 0;
    bool dead = false;
    int draws = 5;
};

// The two values that are known only once the history is built, and that its cache entry must
// repeat.
struct Saved {
    std::uint32_t checksum;
    QDate last;
};

class Folder {
public:
    // Ends in a slash because file names are appended to it directly.
    QString path() const { return dir.path() + "/"; }
    QString file(const QString& name) const { return path() + name + ".hvh"; }
    QString cache() const { return path() + "hvhlist.hfl"; }

    // Writes a real history file. Drawings run every 3 days from 2 January 2024, so five of them
    // end on 14 January.
    Saved write(const Spec& s, std::uint32_t stamp = kStamp) {
        tHvh h;
        const fixture::Game game{s.n, s.b, s.highest, 0};
        const auto draws = fixture::series(game, s.draws, QDate(2024, 1, 2), 3);
        fixture::build(h, file(s.name), game, draws);
        h.SetGameName(s.game);
        h.SetBetSize(s.bet);
        h.SetDead(s.dead);
        // The second structure starts at the date of the last drawing, so the highest number in
        // the catalogue must come from the last structure: 53 and not 49 for fl6of53.
        if (s.laterHighest) AddStructure(h.Header(), draws.back().date, s.laterHighest);
        // Pools are kept one byte per structure. This must follow AddStructure, or the value would
        // go to the first structure's pool.
        h.Header()[hvhoff::BonusPools + StructureCount(h.Header()) - 1] = s.lastPool;
        EXPECT_TRUE(h.SaveToFile());
        // Must come after saving, which sets the modification time to the present.
        setStamp(file(s.name), stamp);
        return {HeaderChecksum(h.Header()), draws.back().date};
    }

    QTemporaryDir dir;
};

// The expected bytes of one entry, placed by the file layout's offsets.
struct Want {
    int international, bet, highest, bonus, sharing, dead, lastDayDrawings, lastPool;
    std::uint32_t count;
    Saved saved;
    const char *code, *state, *file, *game;
    std::uint32_t stamp = kStamp;
};

// Writes the low byte first, whatever the byte order of the machine running the test.
void put(QByteArray& b, int off, std::uint32_t v, int size) {
    for (int k = 0; k < size; ++k)
        b[off + k] = char(std::uint8_t(v >> (8 * k)));
}

// A length byte, then the text. The rest of the field keeps the zeros that entryBytes filled in.
// Replacing as many bytes as are inserted leaves the entry's size unchanged.
void putText(QByteArray& b, int off, const char* text) {
    const QByteArray t(text);
    b[off] = char(t.size());
    b.replace(off + 1, t.size(), t);
}

// Built from literal offsets and not from the program's own structures, so a change of layout
// there shows up as a difference. The entry is 122 bytes, and those after the stamp at 104 to 107
// stay zero.
QByteArray entryBytes(const Want& w) {
    QByteArray b(122, '\0');
    b[0] = char(w.international);
    b[1] = char(w.bet);
    b[2] = char(w.highest);
    b[3] = char(w.bonus);
    b[4] = char(w.sharing);
    b[5] = char(w.dead);
    b[6] = char(w.lastDayDrawings);
    b[7] = char(w.lastPool);
    put(b, 8, w.count, 4);
    put(b, 12, w.saved.checksum, 4);
    // The date is a count of days from 30 December 1899 in two bytes: 14 January 2024 is 45305.
    put(b, 16, std::uint32_t(QDate(1899, 12, 30).daysTo(w.saved.last)), 2);
    putText(b, 18, w.code);
    putText(b, 22, w.state);
    putText(b, 53, w.file);
    putText(b, 74, w.game);
    put(b, 104, w.stamp, 4);
    return b;
}

// A header of 257 bytes comes before the entries: the signature at 0, the number of entries at 4
// and the version, 8, in the last byte.
QByteArray cacheBytes(const std::vector<Want>& entries) {
    QByteArray b(257, '\0');
    put(b, 0, 0x001BCE6C, 4);
    put(b, 4, std::uint32_t(entries.size()), 4);
    b[256] = 8;
    for (const Want& w : entries)
        b += entryBytes(w);
    return b;
}

// Answers the two filter settings with values chosen by the test, so the result does not depend on
// saved settings.
class FixedOptions : public tHvhListFavorites {
public:
    FixedOptions(bool dead, bool one) : dead(dead), one(one) {}
    bool ShowDeadFiles() const override { return dead; }
    bool ShowOneNumberFiles() const override { return one; }
    bool dead, one;
};

class HvhListTest : public ::testing::Test {
protected:
    void SetUp() override {
        // Points the program folder at an empty temporary one, so the abbreviations come from the
        // file written below.
        SetAbbrevProgramFolder(program.path());
        const QString shared = testsupport::dataHome() + "/halvern/";
        QDir().mkpath(shared);
        // The mm line also names the states that take part, fl and ga. The multi-state game is
        // listed under each of them.
        writeAll(shared + "abbrev.dat", "aus=Australia\r\nfl=Florida\r\nga=Georgia\r\n"
                                        "mm=Multi-State Mega;fl,ga,\r\noz=Ozland\r\npa=Pennsylvania\r\n");
        // Built after abbrev.dat is in place, so that there is a file for it to read.
        abbrev = std::make_unique<tStateAbbrev>();
        showFilters(true, true);
    }
    void TearDown() override {
        // The factory and the program folder are set for the whole process and would otherwise
        // carry over into later tests.
        SetHvhListFavoritesFactory(nullptr);
        SetAbbrevProgramFolder(QString());
    }
    void showFilters(bool dead, bool one) {
        // Captures by value, because the factory is called after this function has returned.
        SetHvhListFavoritesFactory([dead, one] { return std::make_unique<FixedOptions>(dead, one); });
    }
    // Opening does all the work under test: it reads the cache, compares it with the folder and
    // writes the cache again where needed.
    std::unique_ptr<THvhList2> open() {
        return std::make_unique<THvhList2>(folder.path(), abbrev.get(), ".hvh");
    }
    static QStringList visible(const THvhList2& list) {
        QStringList out;
        // List numbers start at 1, so the last one equals VisibleCount and the loop includes it.
        for (int i = list.FirstIndex(); i <= list.VisibleCount(); ++i)
            out << list.StateCodeAt(i) + ":" + list.FileNameAt(i);
        return out;
    }
    // Unlike visible, this shows the stored entries: one for each file, before filtering and
    // without the extra listings of multi-state games.
    static QStringList catalogued(const THvhList2& list) {
        QStringList out;
        for (const tHvhListEntry& e : list.Catalogue())
            out << e.FileName() + "/" + QString::number(e.DrawingCount());
        return out;
    }

    QTemporaryDir program;
    std::unique_ptr<tStateAbbrev> abbrev;
    Folder folder;
};

TEST_F(HvhListTest, CataloguesAFolderIntoTheCacheFileLayout) {
    const Saved fl = folder.write({"fl6of53", "Florida Lotto", 6, 6, 0, 49, 53, 20, false, 5});
    const Saved mm = folder.write({"mm5of52", "Mega Game", 5, 5, 1, 52, 0, 0x80 | 25, false, 4}, kStamp + 1);
    const Saved oz = folder.write({"ozkeno", "Ozland K\xC3\xA9no \xE2\x82\xAC\xC2\x81", 10, 20, 0, 80, 0, 0, true, 3}, kStamp + 2);
    const Saved aus =
        folder.write({"aus6of45", "Australia Saturday", 12, 6, 2, 45, 0, 0, false, 6}, kStamp + 3);
    // Has the right extension but no history inside. Neither this file nor the .txt may appear
    // among the expected entries.
    writeAll(folder.path() + "notes.hvh", "not a history at all");
    writeAll(folder.path() + "fl6of53.txt", "other kind");

    open().reset();

    // The order is part of what is checked: states by key, with the international entry last
    // although aus sorts first.
    const QByteArray expected = cacheBytes({
        {0, 6, 53, 0, 0, 0, 1, 20, 5, fl, "fl", "Florida", "fl6of53", "Florida Lotto"},
        {0, 5, 52, 1, 0, 0, 1, 0x80 | 25, 4, mm, "m%", "Multi-State Mega", "mm5of52", "Mega Game",
         kStamp + 1},
        // texts in Windows-1252, a byte the code page leaves undefined included
        {0, 10, 80, 0, 0, 1, 1, 0, 3, oz, "oz", "Ozland", "ozkeno", "Ozland K\xE9no \x80\x81", kStamp + 2},
        // bet size 12 is kept as 10
        {1, 10, 45, 2, 0, 0, 1, 0, 6, aus, "aus", "Australia", "aus6of45", "Australia Saturday", kStamp + 3},
    });
    const QByteArray actual = readAll(folder.cache());
    ASSERT_EQ(actual.size(), expected.size());
    for (int k = 0; k < expected.size(); ++k)
        ASSERT_EQ(std::uint8_t(actual[k]), std::uint8_t(expected[k])) << "byte " << k;

    // Read back from the cache alone: the same entries, and the multi-state game also under fl and ga.
    const auto list = open();
    // Four stored entries become six listed ones, since mm5of52 appears under fl, under ga and
    // under its own code.
    EXPECT_EQ(visible(*list), QStringList({"fl:mm5of52", "fl:fl6of53", "ga:mm5of52", "m%:mm5of52",
                                           "oz:ozkeno", "aus:aus6of45"}));
    EXPECT_EQ(list->StateNameAt(3), "Georgia");
    // The listing under a state is a copy. The primary one is number 4, under the game's own code.
    EXPECT_FALSE(list->IsPrimaryAt(1));
    EXPECT_TRUE(list->IsPrimaryAt(4));
    // DisplayList counts from 0, so this is the entry numbered 4. Sharing is set when the list is
    // built; the byte in the cache is 0.
    EXPECT_EQ(list->DisplayList()[3].Sharing(), 1);
    EXPECT_EQ(list->GroupName(5), "USA");
    EXPECT_EQ(list->GroupName(6), "INTERNATIONAL");
    // The state's name is cut from the front and the blank after it stays. "Mega Game" does not
    // begin with its state's name and is left whole.
    EXPECT_EQ(list->ShortGameNameAt(2), " Lotto");
    EXPECT_EQ(list->ShortGameNameAt(4), "Mega Game");
    EXPECT_EQ(list->LastDateAt(6), aus.last);
    EXPECT_EQ(list->DrawingCountAt(6), 6);
    EXPECT_EQ(list->FileKeyAt(5), "oz");
    EXPECT_EQ(list->IndexOfFile("FL6OF53"), 2);
    const int mmAt = list->IndexOfFile("mm5of52");
    // The file has three numbers in the list, and which of them is returned is left open.
    EXPECT_TRUE(mmAt == 1 || mmAt == 3 || mmAt == 4);
    EXPECT_EQ(list->IndexOfFile("nothere"), -1);
    try {
        list->EntryAt(7);
        FAIL() << "no assertion";
    } catch (const AssertionError& e) {
        EXPECT_STREQ(e.what(), "Index out of bounds(7/6)");
    }
    EXPECT_THROW(list->EntryAt(0), AssertionError);
}

TEST_F(HvhListTest, RefreshRereadsOnlyChangedAndNewFiles) {
    folder.write({"fl6of53", "Florida Lotto"});
    folder.write({"ga5of39", "Georgia Five", 5, 5, 0, 39});
    folder.write({"oz6of40", "Ozland Six", 6, 6, 0, 40});
    open().reset();

    // Mark the unchanged file's cached entry: it must come back from the cache, not from its header.
    QByteArray cache = readAll(folder.cache());
    // The entries are in the order fl, ga, oz, so the Georgia one is second. Within it the file
    // name's text starts at 54 and the game name's at 75, each one past its length byte.
    const int gaAt = 257 + 122 * 1;
    ASSERT_EQ(cache.mid(gaAt + 54, 7), "ga5of39");
    cache[gaAt + 75] = 'X';
    writeAll(folder.cache(), cache);

    // Changes one file, removes one and adds one, leaving ga5of39 as the sole file whose cached
    // entry still holds.
    folder.write({"fl6of53", "Florida Lotto", 6, 6, 0, 49, 0, 0, false, 9}, kStamp + 60);
    QFile::remove(folder.file("oz6of40"));
    folder.write({"aus6of45", "Australia"});

    const auto list = open();
    EXPECT_EQ(catalogued(*list), QStringList({"fl6of53/9", "ga5of39/5", "aus6of45/5"}));
    // The altered letter exists in the cache alone, so seeing it proves that the entry was not
    // read from the history file.
    EXPECT_EQ(list->Catalogue()[1].GameName(), "Xeorgia Five");
}

TEST_F(HvhListTest, AHistoryWithoutBetSizeIsReadAgainAtEveryLoad) {
    folder.write({"fl6of53", "No bets", 0});
    // The first load finds no cache and the next two find the entry left by the one before. Each
    // must give the file once, neither dropped nor doubled.
    for (int load = 0; load < 3; ++load) {
        const auto list = open();
        EXPECT_EQ(catalogued(*list), QStringList({"fl6of53/5"})) << "load " << load;
    }
}

TEST_F(HvhListTest, ADamagedCacheIsRebuiltFromTheFolder) {
    folder.write({"fl6of53", "Florida Lotto"});
    folder.write({"ga5of39", "Georgia Five", 5, 5, 0, 39});
    open().reset();
    const QByteArray good = readAll(folder.cache());
    ASSERT_EQ(good.size(), 257 + 2 * 122);

    // Returns a copy of the sound cache with one byte changed, so the cases do not add up.
    auto with = [&](int off, std::uint8_t value) {
        QByteArray b = good;
        b[off] = char(value);
        return b;
    };
    QByteArray dup = good;
    dup.replace(257 + 122, 122, good.mid(257, 122)); // both entries name the first file
    // Offset 7 is the high byte of the count, so 2 entries become 0x7F000002, far more than the
    // file holds. The name cases damage the length bytes, where 200 and 255 reach beyond their
    // fields.
    const struct {
        const char* what;
        QByteArray bytes;
    } cases[] = {
        {"empty", QByteArray()},
        {"header only", good.left(257)},
        {"cut inside an entry", good.left(257 + 122 + 50)},
        {"other version", with(256, 7)},
        {"foreign signature", with(0, 0x11)},
        {"count beyond the file", with(7, 0x7F)},
        {"file name too long", with(257 + 53, 200)},
        {"game name length damaged", with(257 + 74, 255)},
        {"an entry twice", dup},
        {"garbage", QByteArray(5000, '\xA5')},
    };
    for (const auto& c : cases) {
        writeAll(folder.cache(), c.bytes);
        {
            const auto list = open();
            EXPECT_EQ(catalogued(*list), QStringList({"fl6of53/5", "ga5of39/5"})) << c.what;
        }
        // The rebuilt file must match byte for byte, which is possible because the histories and
        // their time stamps have not changed.
        EXPECT_EQ(readAll(folder.cache()), good) << c.what;
    }
}

TEST_F(HvhListTest, AReadOnlyCacheIsNotRewritten) {
    folder.write({"fl6of53", "Florida Lotto"});
    // These four bytes are no valid cache, so a writable file would be replaced. That makes the
    // unchanged content meaningful.
    writeAll(folder.cache(), "keep");
    QFile::setPermissions(folder.cache(), QFileDevice::ReadOwner | QFileDevice::ReadUser);
    open().reset();
    EXPECT_EQ(readAll(folder.cache()), "keep");
}

TEST_F(HvhListTest, FiltersHideDeadAndOneNumberGames) {
    folder.write({"fl6of53", "Florida Lotto"});
    folder.write({"ga6of49", "Georgia Old", 6, 6, 0, 49, 0, 0, true});
    // Marked dead like ga6of49, yet expected in all four combinations: this file is exempt from
    // the filter.
    folder.write({"pa0640", "Pennsylvania Old", 6, 6, 0, 40, 0, 0, true});
    folder.write({"fl01of80", "Florida One", 1, 1, 0, 80});
    folder.write({"aus01of9", "Australia One", 1, 1, 0, 9});
    const struct {
        bool dead, one;
        QStringList files;
    } cases[] = {
        {true, true, {"fl:fl01of80", "fl:fl6of53", "ga:ga6of49", "pa:pa0640", "aus:aus01of9"}},
        {false, true, {"fl:fl01of80", "fl:fl6of53", "pa:pa0640", "aus:aus01of9"}},
        {true, false, {"fl:fl6of53", "ga:ga6of49", "pa:pa0640"}},
        {false, false, {"fl:fl6of53", "pa:pa0640"}},
    };
    for (const auto& c : cases) {
        // The settings must be in place before open, since the list is filtered while it is being
        // built.
        showFilters(c.dead, c.one);
        const auto list = open();
        EXPECT_EQ(visible(*list), c.files) << c.dead << c.one;
        EXPECT_EQ(list->IndexOfFile("ga6of49") > 0, c.dead) << "a hidden file has no number";
        const int pa = list->IndexOfFile("pa0640");
        ASSERT_GT(pa, 0);
        EXPECT_EQ(list->FileNameAt(pa), "pa0640");
    }
    SetHvhListFavoritesFactory(nullptr); // without the settings, both filters hide
    EXPECT_EQ(visible(*open()), QStringList({"fl:fl6of53", "pa:pa0640"}));
}

// FileKeyOf takes a bare name and FileLocationKey a whole path. Both give lower case and stop
// before "keno", so nykeno gives ny. They differ on txcash5, where the file key stops at three
// letters and the location key runs up to the digit.
TEST(HvhListKeys, LocationKeysAndGroups) {
    const struct {
        const char* name;
        const char* key;
        const char* locationKey;
    } cases[] = {
        {"fl6of53", "fl", "fl"},      {"aus6of45", "aus", "aus"},     {"ozkeno", "oz", "oz"},
        {"nykeno", "ny", "ny"},       {"ausnkeno20", "ausn", "ausn"}, {"de", "de", "de"},
        {"txcash5", "txc", "txcash"}, {"FL6of53", "fl", "fl"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(FileKeyOf(QString(c.name)), c.key) << c.name;
        EXPECT_EQ(FileLocationKey(QString("/data/") + c.name + ".hvh"), c.locationKey) << c.name;
    }
}

// Codes come from the file name and, for some Canadian files, from the catalogued game name:
// can649x gives ON649X because its game is called "Lotto Ontario Six". Names that are not in the
// folder, such as can649w and can999, still get a code from the name alone.
TEST_F(HvhListTest, LocationCodesForFavourites) {
    folder.write({"can649", "Canada Lotto 6/49 Nationale"});
    folder.write({"can649x", "Lotto Ontario Six"});
    folder.write({"can700", "Lottario Plus Lotario Weekly"});
    folder.write({"can800", "Plain"});
    const auto list = open();
    const struct {
        const char* name;
        const char* code;
    } cases[] = {
        {"pa0640", "PA640"},  {"fl6of53", "FL6OF53"}, {"can649w", "WE649"},
        {"can649a", "AT649"}, {"can649", "CN649"},    {"can649x", "ON649X"},
        {"can700", "ON70"},   {"can800", "CN80"},     {"can999", "CN999"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(list->LocationCodeOf(c.name), c.code) << c.name;
}

TEST(FnList, FindsEveryFileWhateverTheScanOrder) {
    QTemporaryDir dir;
    // Five of these nine should be found. One name has 21 letters, where the cache has room for
    // 20, and one begins with a letter outside Windows-1252. The other two have a different
    // extension, .HVH included, as case counts.
    for (const char* name : {"zz9.hvh", "ab1.hvh", "Mixed.hvh", ".hidden.hvh", "abcdefghijklmnopqrstu.hvh",
                             "x.ezh", "y.HVH", "\xc5\x9dtate.hvh", "caf\xc3\xa9.hvh"})
        writeAll(dir.path() + "/" + QString::fromUtf8(name), "x");
    // A folder whose name ends in .hvh must not be taken for a history.
    QDir(dir.path()).mkdir("sub.hvh");
    setStamp(dir.path() + "/ab1.hvh", kStamp);
    tFnList list;
    FnListScan(list, dir.path() + "/", ".hvh");
    QStringList names;
    for (const tFnItem& item : list.items)
        names << item.name;
    // Sorted by character code, so capitals come before small letters. The lookups below depend on
    // this order and not on the one in which the system lists the folder.
    EXPECT_EQ(names, QStringList({".hidden", "Mixed", "ab1", "caf\u00e9", "zz9"}));
    for (const QString& n : names)
        EXPECT_EQ(list.items[std::size_t(FnListIndexOf(list, n))].name, n);
    EXPECT_EQ(FnListIndexOf(list, "mixed"), -1);
    EXPECT_EQ(list.items[std::size_t(FnListIndexOf(list, "ab1"))].date, kStamp);
}

} // namespace
