// Tests of the picks record (storing a chart's picks, the text form) and the wheeling program's picks file.
#include "CoreMessage.h"
#include "HistoryFixture.h"
#include "hvhPicks.h"
#include "uQindlePicks.h"

#include <QDir>
#include <QFileInfo>
#include <QStringList>
#include <QTemporaryDir>

#include <algorithm>
#include <gtest/gtest.h>

namespace {

tPickBytes pickBytes(std::initializer_list<int> numbers, std::uint8_t value = 1) {
    tPickBytes bytes{};
    for (int n : numbers)
        bytes[std::size_t(n)] = value;
    return bytes;
}

TEST(PicksRecord, StoreChartPicksFillsTheSlotOfItsCode) {
    tPicksRecord record{};
    StoreChartPicks(record, '3', pickBytes({0, 4, 17, 22, 100}));
    StoreChartPicks(record, 'C', pickBytes({1, 9}));
    StoreChartPicks(record, 'D', pickBytes({8, 99}));
    StoreChartPicks(record, 'F', pickBytes({2}));
    StoreChartPicks(record, 'X', pickBytes({40}));
    tPickBytes values{};
    values[0] = 7;
    values[5] = 3;
    values[100] = 1;
    StoreChartPicks(record, 'U', values);
    const tPicksRecord before = record;
    StoreChartPicks(record, '9', pickBytes({50}));
    StoreChartPicks(record, 'c', pickBytes({50}));
    EXPECT_EQ(record, before) << "codes outside the table change nothing";
    EXPECT_EQ(picks::RecordLast(record), 0) << "the range field is the caller's";

    // The whole record, placed by hand: 13-byte sets (number v at byte v / 8, bit v % 8) at 2 + 13 * (slot
    // - 1) for slots 1-7, the values at 106 + n, "F" at 207 and "X" at 220; number 0 never enters a set.
    tPicksRecord expected{};
    expected[2 + 0] = 1 << 4;              // "3": 4
    expected[2 + 2] = (1 << 1) | (1 << 6); // 17, 22
    expected[2 + 12] = 1 << 4;             // 100
    expected[67 + 0] = 1 << 1;             // "C": 1
    expected[67 + 1] = 1 << 1;             // 9
    expected[80 + 1] = 1 << 0;             // "D": 8
    expected[80 + 12] = 1 << 3;            // 99
    expected[106] = 7;                     // "U" takes all 101 bytes as they are
    expected[111] = 3;
    expected[206] = 1;
    expected[207] = 1 << 2;      // "F": 2
    expected[220 + 5] = 1 << 0;  // "X": 40
    EXPECT_EQ(record, expected);

    picks::SetRecordLast(record, 0x1234);
    EXPECT_EQ(record[0], 0x34);
    EXPECT_EQ(record[1], 0x12);
}

TEST(PicksRecord, TextFormWritesEveryCodeAndReadsItBack) {
    tPicksRecord record{};
    picks::SetRecordLast(record, 345);
    StoreChartPicks(record, '3', pickBytes({22, 4, 17}));
    StoreChartPicks(record, '5', pickBytes({9}));
    StoreChartPicks(record, 'X', pickBytes({40}));
    tPickBytes values{};
    values[0] = 2; // a game whose numbers start at 0
    values[5] = 3;
    values[8] = 1;
    StoreChartPicks(record, 'U', values);

    const QString text = PicksToText(record, 12);
    EXPECT_EQ(text, "12,345;3:4,17,22;4:;5:9;6:;7:;C:;D:;U:0|2,5|3,8;F:;X:40");

    tPicksRecord back;
    back.fill(0xEE);
    EXPECT_EQ(PicksFromText(back, text), 12);
    EXPECT_EQ(back, record);

    tPicksRecord empty{};
    EXPECT_EQ(PicksToText(empty, 0), "0,0;3:;4:;5:;6:;7:;C:;D:;U:;F:;X:");
}

TEST(PicksRecord, TextReadingSkipsWhatItCannotUse) {
    struct Case {
        const char* text;
        int first;
        const char* asText; // the record read, written back with its first number
    };
    const Case cases[] = {
        {"", 0, "0,0;3:;4:;5:;6:;7:;C:;D:;U:;F:;X:"},
        {"5,200;C:3,4,250", 5, "5,200;3:;4:;5:;6:;7:;C:3,4;D:;U:;F:;X:"},
        // Out-of-range numbers, unknown or long codes, items without digits are skipped; a value
        // defaults to 1 and a value of 0 clears the number.
        {"1,2;3:0,101,7;Z:5;CD:9;U:7|300, x ,12|,3|0,101|4;X:-4,40", 1,
         "1,2;3:7;4:;5:;6:;7:;C:;D:;U:7|255,12;F:;X:40"},
        // Numbers are read loosely; a repeated code adds to its set.
        {"no. 3, last 4;F: 1 ,#2;F:9;D:99999999999999999999,6", 3, "3,4;3:;4:;5:;6:;7:;C:;D:6;U:;F:1,2,9;X:"},
        {"7", 7, "7,0;3:;4:;5:;6:;7:;C:;D:;U:;F:;X:"},
        {"1,1;U:;3:", 1, "1,1;3:;4:;5:;6:;7:;C:;D:;U:;F:;X:"},
        {"1,1;U:0,0|7", 1, "1,1;3:;4:;5:;6:;7:;C:;D:;U:0|7;F:;X:"},
    };
    for (const Case& c : cases) {
        tPicksRecord record;
        record.fill(0xEE);
        const int first = PicksFromText(record, QString::fromUtf8(c.text));
        EXPECT_EQ(first, c.first) << c.text;
        EXPECT_EQ(PicksToText(record, first), QString::fromUtf8(c.asText)) << c.text;
        EXPECT_TRUE(std::all_of(record.begin() + 93, record.begin() + 106, [](auto b) { return b == 0; }))
            << c.text;
    }
}

} // namespace

namespace {

class QindlePicksFile : public ::testing::Test {
protected:
    void SetUp() override {
        SetCoreMessageHandler(
            [this](const QString&, const QString& text, tCoreMessageKind) { messages << text; });
    }
    void TearDown() override { SetCoreMessageHandler({}); }

    // A 6/40 game with bet size 6 and three drawings.
    void build(tHvh& h, const QString& name) {
        const QDate d(2024, 3, 2);
        fixture::build(h, dir.filePath(name), fixture::Game{6, 0, 40, 0},
                       {{d, {1, 2, 3, 4, 5, 6}},
                        {d.addDays(7), {7, 8, 9, 10, 11, 12}},
                        {d.addDays(14), {13, 14, 15, 16, 17, 18}}});
        h.SetBetSize(6);
    }

    QTemporaryDir dir;
    QStringList messages;
};

TEST_F(QindlePicksFile, MatchesTheFixedLayoutByteForByte) {
    tHvh h;
    build(h, QStringLiteral("FL6of53Lotto.hvh"));
    tPickBytes chosen{};
    chosen[0] = 9; // number 0 is not part of the file
    chosen[3] = 1;
    chosen[17] = 2;
    chosen[45] = 1; // above the highest number: kept, but not counted
    tQindlePicksRecord record;
    record.fill(0xAA);
    BuildQindlePicksRecord(record, h, chosen);

    QByteArray expected(123, '\0');
    expected[0] = 12;
    expected.replace(1, 12, "fl6of53lotto");
    expected[15] = 40;
    expected[16] = 6;
    expected[17] = 2;
    expected[17 + 3] = 1;
    expected[17 + 17] = 2;
    expected[17 + 45] = 1;

    const QString folder = dir.filePath(QStringLiteral("wheel/picks"));
    ASSERT_TRUE(WriteQindlePicksFile(record, folder));
    QFile file(folder + QStringLiteral("/evzelt.whl"));
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), expected);
    EXPECT_TRUE(messages.isEmpty());

    EXPECT_EQ(QindlePicksArgs(QStringLiteral("/data")), QStringLiteral(" /f/data/evzelt.whl"));
    EXPECT_EQ(QindlePicksArgList(QStringLiteral("/my data/")), QStringList{"/f/my data/evzelt.whl"});
    EXPECT_TRUE(WriteQindlePicksFile(record, QString())) << "no folder, nothing to write";
}

TEST_F(QindlePicksFile, NamesAreLowerCaseBareAndCutTo14) {
    const struct {
        const char* file;
        const char* name;
        const char* tempCopy;
    } cases[] = {
        {"FL6of53Lotto.hvh", "fl6of53lotto", "fl6of53lotto$"},
        {"AbcdefghijKLMNOPQRST.ezh", "abcdefghijklmn", "abcdefghijklmnopqrst$"},
        {"tx.pick3.hvh", "tx.pick3", "tx.pick3$"},
        // Windows-1252 in the file, cut after encoding: 16 characters, 14 bytes kept.
        {"\xC3\x96sterreich\xE2\x82\xAC" "6of45.hvh", "\xF6sterreich\x80" "6of",
         "\xC3\xB6sterreich\xE2\x82\xAC" "6of45$"},
    };
    for (const auto& c : cases) {
        tHvh h;
        build(h, QString::fromUtf8(c.file));
        tQindlePicksRecord record;
        BuildQindlePicksRecord(record, h, tPickBytes{});
        const QByteArray name(reinterpret_cast<const char*>(record.data()) + 1, record[0]);
        EXPECT_EQ(name, QByteArray(c.name)) << c.file;
        EXPECT_EQ(TempCopyName(h.FileName()), QString::fromUtf8(c.tempCopy)) << c.file;
    }
}

TEST_F(QindlePicksFile, AFileThatCannotBeReplacedIsReportedAndLeftAlone) {
    tHvh h;
    build(h, QStringLiteral("FL6of53Lotto.hvh"));
    tQindlePicksRecord record;
    BuildQindlePicksRecord(record, h, tPickBytes{});
    // A folder in the file's place cannot be overwritten.
    ASSERT_TRUE(QDir(dir.path()).mkpath(QStringLiteral("busy/evzelt.whl")));
    EXPECT_FALSE(WriteQindlePicksFile(record, dir.filePath(QStringLiteral("busy/"))));
    ASSERT_EQ(messages.size(), 1);
    EXPECT_TRUE(
        messages[0].startsWith("Error creating the Qindle Picks File, " + dir.filePath("busy/evzelt.whl")))
        << messages[0].toStdString();
    EXPECT_TRUE(QFileInfo(dir.filePath("busy/evzelt.whl")).isDir());
    EXPECT_EQ(QDir(dir.filePath("busy")).entryList(QDir::Files | QDir::Hidden).size(), 0)
        << "no temporary left";
}

} // namespace
