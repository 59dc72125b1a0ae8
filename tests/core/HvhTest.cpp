// Tests of tHvh: loading, saving, the modified state, the game description and single drawings.
#include "TestFiles.h"
#include "CoreMessage.h"
#include "HistoryFixture.h"
#include "hvhu.h"

#include <QFile>
#include <QFileInfo>
#include <QLocale>
#include <QTemporaryDir>
#include <cstring>
#include <gtest/gtest.h>

namespace {

using testsupport::readAll;
using testsupport::writeAll;

using fixture::Draw;
using fixture::Game;

// Each test gets its own temporary folder and collects the messages the core would show, so a test
// can check both that a warning appeared and that none did.
class HvhTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The handler captures this and is installed outside the fixture object. TearDown has to
        // take it out again, or a message in a later test would go to a fixture that no longer
        // exists.
        SetCoreMessageHandler([this](const QString& caption, const QString& text, tCoreMessageKind) {
            messages.push_back(caption + QStringLiteral("|") + text);
        });
    }
    void TearDown() override { SetCoreMessageHandler({}); }
    QString path(const QString& name) const { return dir.filePath(name); }

    // Saves a built history and answers the file's bytes.
    QByteArray saved(const QString& name, const Game& game, const std::vector<Draw>& draws) {
        tHvh h;
        fixture::build(h, path(name), game, draws);
        // This is an EXPECT because the fatal ASSERT macros return without a value and so do not
        // compile in a function that returns the bytes.
        EXPECT_TRUE(h.SaveToFile());
        return readAll(path(name));
    }

    QTemporaryDir dir;
    std::vector<QString> messages;
};

TEST_F(HvhTest, EveryLayoutRoundTripsAndResavesByteForByte) {
    // mode is the value expected in the header's Mode byte after saving. The same lotto drawings
    // get 6 in a .hvh file and 0 in an .ezh file, so the mode depends on the kind of file as well
    // as on the game.
    struct Case { const char* name; Game game; std::vector<Draw> draws; int mode; };
    const Game lotto{6, 0, 49, 0};
    const Game pb{5, 1, 69, hvhflag::PowerballType};
    const Game keno{20, 0, 80, hvhflag::AutosortDrawings};
    const Game tagged{5, 0, 39, hvhflag::BallsetsUsed};
    auto withBallsets = fixture::series(tagged, 60, QDate(2022, 1, 1), 1);
    // The ballsets run from 1 to 12 and start again, so the tagged layout has to carry one-digit
    // and two-digit values.
    for (std::size_t i = 0; i < withBallsets.size(); ++i) withBallsets[i].ballset = 1 + int(i % 12);
    auto sparse = fixture::series(lotto, 30, QDate(2010, 1, 1), 7);
    // A gap of 200 days follows drawing 20. The loop below starts after it and counts each date
    // from the one before, so the later drawings stay weekly and in order. This history is
    // expected in mode 0.
    sparse[20].date = sparse[19].date.addDays(200);
    for (std::size_t i = 21; i < sparse.size(); ++i) sparse[i].date = sparse[i - 1].date.addDays(7);
    const Case cases[] = {
        {"fixed.hvh", lotto, fixture::series(lotto, 200, QDate(2014, 1, 4), 3), 6},
        {"bonus.hvh", pb, fixture::series(pb, 100, QDate(2016, 1, 2), 3), 7},
        {"keno.hvh", keno, fixture::series(keno, 300, QDate(2020, 3, 1), 1), 64 + 1},
        {"tagged.hvh", tagged, withBallsets, 128 + 6},
        {"raw.hvh", lotto, sparse, 0},
        {"lotto.ezh", lotto, fixture::series(lotto, 200, QDate(2014, 1, 4), 3), 0},
        {"empty.hvh", lotto, {}, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tHvh original;
        fixture::build(original, path(QString::fromLatin1(c.name)), c.game, c.draws);
        ASSERT_TRUE(original.SaveToFile());
        EXPECT_FALSE(original.IsModified());
        EXPECT_FALSE(original.FileChangedOnDisk()) << "what a save knows of its file is what is on disk";
        const QByteArray bytes = readAll(original.FileName());

        tHvh loaded;
        ASSERT_TRUE(loaded.LoadFromFile(original.FileName()));
        EXPECT_EQ(loaded.Header()[hvhoff::Mode], c.mode);
        // Save brings the header in memory up to date with what it writes, which is why the two
        // objects can be compared whole and not field by field.
        EXPECT_EQ(loaded.Header(), original.Header());
        EXPECT_EQ(loaded.Records(), original.Records());
        EXPECT_EQ(loaded.DrawingCount(), int(c.draws.size()));
        EXPECT_FALSE(loaded.IsModified());
        ASSERT_TRUE(loaded.SaveToFile());
        EXPECT_FALSE(loaded.IsModified());
        EXPECT_FALSE(loaded.FileChangedOnDisk());
        // The second save starts from loaded data and not from built data. Equal bytes show that
        // loading loses nothing the file holds and that the same layout is chosen again.
        EXPECT_EQ(readAll(original.FileName()), bytes);
        const std::uint32_t checksum = HeaderChecksum(loaded.Header());
        // The checksum covers only what follows the header. Tests can therefore change header
        // fields in a saved file without having to work out a new checksum.
        const QByteArray block = bytes.mid(kHvhHeaderSize);
        EXPECT_EQ(checksum, loaded.IsEzhKind() ? Crc32(block.constData(), block.size())
                                               : Crc16(block.constData(), block.size()));
    }
    EXPECT_TRUE(messages.empty());
}

TEST_F(HvhTest, LoadsTheStoredRangeAndWeights) {
    const Game lotto{6, 0, 49, 0};
    QByteArray bytes = saved(QStringLiteral("r.hvh"), lotto, fixture::series(lotto, 20, QDate(2020, 1, 4), 7));
    // stored is the signed start written into the file, and the rest is what loading makes of it.
    // -30 on 20 drawings gives first 1 and a LastN of -20, yet the header keeps -30; a stored 0
    // becomes 1 in the header too.
    struct Case { std::int16_t stored; int first, lastN; std::int16_t fieldAfter; };
    const Case cases[] = {{-30, 1, -20, -30}, {-5, 16, -5, -5}, {0, 1, 0, 1}, {7, 7, 0, 7}};
    for (const Case& c : cases) {
        // The field takes two bytes with the low one first. Going through an unsigned type keeps
        // the bit pattern of a negative start: -5 is written as FB FF.
        bytes[hvhoff::Range] = char(std::uint16_t(c.stored) & 0xFF);
        bytes[hvhoff::Range + 1] = char(std::uint16_t(c.stored) >> 8);
        // Cleared weights must load as 1 each. Neither this nor a corrected range start may count
        // as a change, or a history would ask to be saved just for being opened.
        for (int k = 0; k < 8; ++k) bytes[hvhoff::PickWeights + k] = 0;
        writeAll(path(QStringLiteral("r.hvh")), bytes);
        tHvh h;
        ASSERT_TRUE(h.LoadFromFile(path(QStringLiteral("r.hvh"))));
        EXPECT_EQ(h.RangeFirst(), c.first) << c.stored;
        EXPECT_EQ(h.RangeLast(), 20) << c.stored;
        EXPECT_EQ(h.LastN(), c.lastN) << c.stored;
        EXPECT_EQ(std::int16_t(h.Header().word(hvhoff::Range)), c.fieldAfter) << c.stored;
        for (int k = 1; k <= 8; ++k) EXPECT_EQ(h.PickWeight(k), 1);
        EXPECT_FALSE(h.IsModified()) << c.stored;
    }
}

TEST_F(HvhTest, HandMadeHeadersAndBlocks) {
    // Kind 2 count read as 15 bits; a zero data size holds no drawings; trailing incomplete drawings go.
    const Game lotto{6, 0, 49, 0};
    auto draws = fixture::series(lotto, 10, QDate(2020, 1, 4), 7);
    // A single 0 among the numbers makes a drawing incomplete. These are drawings 9 and 10, the
    // end of the history, so both are left out and 8 remain.
    draws[9].numbers[3] = 0;
    draws[8].numbers[0] = 0;
    QByteArray bytes = saved(QStringLiteral("h.hvh"), lotto, draws);
    ASSERT_EQ(messages.size(), 1u) << "the save says it leaves the two out";
    EXPECT_TRUE(messages[0].contains(QStringLiteral("2 incomplete drawing(s)")));
    // Cleared here so that the check at the end covers the loads alone: none of them, failed or
    // not, may show a message.
    messages.clear();
    {
        tHvh h;
        ASSERT_TRUE(h.LoadFromFile(path(QStringLiteral("h.hvh"))));
        EXPECT_EQ(h.DrawingCount(), 8);
        ASSERT_TRUE(h.SaveToFile());
        EXPECT_EQ(readAll(path(QStringLiteral("h.hvh")))[hvhoff::Count], 8);
    }
    bytes = readAll(path(QStringLiteral("h.hvh")));
    bytes[hvhoff::Count + 2] = 1; // count $10008, kind byte 2
    // Reading 15 bits drops the 0x80 set in the second byte and takes nothing from the third, so
    // the count is 8 again.
    bytes[hvhoff::Count + 1] = char(0x80);
    writeAll(path(QStringLiteral("c.hvh")), bytes);
    tHvh h;
    ASSERT_TRUE(h.LoadFromFile(path(QStringLiteral("c.hvh"))));
    EXPECT_EQ(h.DrawingCount(), 8);

    // The header still claims 8 drawings, but its data size is 0 and no block follows. The data
    // size decides, and the history loads empty without failing.
    QByteArray empty = bytes.left(kHvhHeaderSize);
    empty[hvhoff::DataSize] = 0;
    empty[hvhoff::DataSize + 1] = 0;
    empty[hvhoff::Flags] = char(hvhflag::ZeroBased);
    writeAll(path(QStringLiteral("e.hvh")), empty);
    ASSERT_TRUE(h.LoadFromFile(path(QStringLiteral("e.hvh"))));
    EXPECT_EQ(h.DrawingCount(), 0);
    EXPECT_EQ(h.DrawingRecord(1), nullptr);
    EXPECT_EQ(h.LowestNumber(), 0); // the game's lowest number holds without drawings too

    // At 303 bytes this is longer than a header, so only the wrong third letter can make the load
    // fail.
    writeAll(path(QStringLiteral("x.hvh")), QByteArray("HVX") + QByteArray(300, '\0'));
    EXPECT_FALSE(h.LoadFromFile(path(QStringLiteral("x.hvh"))));
    // The object held a loaded history before. A failed load must not leave that one in place
    // under the new name.
    EXPECT_FALSE(h.IsLoaded());
    writeAll(path(QStringLiteral("s.hvh")), QByteArray("HVH\x02", 4));
    EXPECT_FALSE(h.LoadFromFile(path(QStringLiteral("s.hvh"))));
    EXPECT_FALSE(h.LoadFromFile(path(QStringLiteral("missing.hvh"))));
    EXPECT_TRUE(messages.empty());
}

TEST_F(HvhTest, HandMadeFilesLoadAndResaveByteForByte) {
    // Each file is put together field by field as the format lays it out, with reserved bytes set and the
    // picks record older files carry after the block. Loading gives the drawings back; saving writes the
    // same bytes again, without the picks record.
    struct Case {
        const char* name;
        Game game;
        std::vector<Draw> draws;
        int mode;
        QByteArray block; // empty: the raw records
        // The number of drawings that share the last date, stored in byte 116. The first case has
        // two drawings on 2 February, the second a new date for every drawing.
        int sameDateAsLast;
    };
    const Game small{3, 0, 9, 0};
    const Game lotto{6, 0, 49, 0};
    const Case cases[] = {
        {"hand.hvh", small,
         {{QDate(2020, 1, 31), {1, 2, 3}}, {QDate(2020, 2, 2), {4, 5, 9}}, {QDate(2020, 2, 2), {1, 5, 9}}}, 4,
         QByteArray::fromHex("012324590159"), 2},
        // 7282 records of 9 bytes: a block of 65538 bytes, so the size's third byte is used.
        {"hand.ezh", lotto, fixture::series(lotto, 7282, QDate(1990, 1, 1), 1), 0, {}, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const std::vector<std::uint8_t> recs = fixture::records(c.game, c.draws);
        const QByteArray block =
            c.block.isEmpty() ? QByteArray(reinterpret_cast<const char*>(recs.data()), qsizetype(recs.size())) : c.block;
        const bool ezh = IsEzhFile(QString::fromLatin1(c.name));
        const std::uint32_t crc = ezh ? Crc32(block.constData(), block.size()) : Crc16(block.constData(), block.size());
        // Both dates go into the header and must agree with the records: the first also serves as
        // the start of the one structure.
        const tPackedDate first = DateToPacked(c.draws.front().date), last = DateToPacked(c.draws.back().date);
        const auto size = std::uint32_t(block.size());

        QByteArray file(kHvhHeaderSize, '\0');
        // Two-byte fields are written low byte first. Larger values are split between this helper
        // and a separate byte or a second call.
        auto put16 = [&](int off, std::uint32_t v) {
            file[off] = char(v & 0xFF);
            file[off + 1] = char((v >> 8) & 0xFF);
        };
        file.replace(0, 3, "HVH");
        file[3] = char(ezh ? 3 : 2);
        put16(4, std::uint32_t(c.draws.size()));
        put16(8, first);
        put16(10, last);
        // Texts are stored as a length byte followed by the characters. Each replace swaps in as
        // many bytes as it takes out; one more or less would shift every field behind it.
        file.replace(12, 5, "\x04" "Hand");
        file[42] = char(c.game.flags);
        file[43] = 6;
        file[44] = char(c.game.n);
        file[45] = char(c.game.b);
        file[46] = 1; // one structure: start, highest
        put16(47, first);
        file[49] = char(c.game.highest);
        put16(77, 1);
        file[79] = char(0xA5); // reserved
        file[116] = char(c.sameDateAsLast);
        file.replace(124, 5, "\x04" "Note");
        // The literal is in two parts because a hex escape takes in all hex digits that follow,
        // and the E of Extra is one.
        file.replace(204, 6, "\x05" "Extra");
        // Only the .ezh kind uses the third size byte and the upper half of the checksum. A block
        // of 65538 bytes is 0x10002, so this byte holds 1 and the low word below holds 2.
        file[236] = char(ezh ? size >> 16 : 0);
        put16(237, ezh ? crc >> 16 : 0);
        file[240] = char(0x5A); // reserved
        for (int k = 0; k < 8; ++k) file[243 + k] = char(k + 1);
        put16(251, size & 0xFFFF);
        put16(253, crc & 0xFFFF);
        file[255] = char(c.mode);
        file += block;
        // The trailing record is added to the file on disk but not to `file`, so the comparison at
        // the end expects it to be gone after the save.
        writeAll(path(QString::fromLatin1(c.name)), file + QByteArray(kPicksRecordSize, char(0x77)));

        tHvh h;
        ASSERT_TRUE(h.LoadFromFile(path(QString::fromLatin1(c.name))));
        EXPECT_EQ(h.DrawingCount(), int(c.draws.size()));
        EXPECT_EQ(h.Records(), recs);
        EXPECT_EQ(h.GameName(), QStringLiteral("Hand"));
        EXPECT_EQ(h.Notes(), QStringLiteral("Note"));
        EXPECT_EQ(h.BonusCaption(), QStringLiteral("Extra"));
        EXPECT_EQ(h.PickWeight(8), 8);
        EXPECT_FALSE(h.IsModified());
        // Nothing was edited, so the history is marked as changed by hand before it is written
        // again.
        h.SetModified(true);
        ASSERT_TRUE(h.SaveToFile());
        // Comparing inside EXPECT_TRUE keeps a failure from printing both files, each over 65,000
        // bytes in the .ezh case.
        EXPECT_TRUE(readAll(path(QString::fromLatin1(c.name))) == file);
    }
}

TEST_F(HvhTest, HeadersImagesAndRenamedFiles) {
    const Game lotto{6, 0, 49, 0};
    // 8000 drawings are more than a kind 2 file is given on saving, so the renamed file below can
    // only show all of them if it is read by its contents.
    const auto draws = fixture::series(lotto, 8000, QDate(1980, 1, 1), 1);
    const QByteArray ezhBytes = saved(QStringLiteral("big.ezh"), lotto, draws);
    const QByteArray hvhBytes = saved(QStringLiteral("small.hvh"), lotto, fixture::series(lotto, 90, QDate(2020, 1, 4), 3));

    tHvhHeader header;
    ASSERT_TRUE(ReadHeaderOnly(header, path(QStringLiteral("big.ezh"))));
    EXPECT_EQ(header[hvhoff::Kind], 3);
    EXPECT_EQ(HeaderDrawingCount(header), 8000u);
    // One byte short of a full header is already refused. The header variable still held the
    // values of big.ezh, and the check for an empty one shows that a failed read clears them.
    writeAll(path(QStringLiteral("short.hvh")), ezhBytes.left(255));
    EXPECT_FALSE(ReadHeaderOnly(header, path(QStringLiteral("short.hvh"))));
    EXPECT_EQ(header, tHvhHeader{});

    // Each kind renamed to the other reads whole; the kind to write follows the new name.
    writeAll(path(QStringLiteral("was-ezh.hvh")), ezhBytes);
    writeAll(path(QStringLiteral("was-hvh.ezh")), hvhBytes);
    tHvh h;
    ASSERT_TRUE(h.LoadFromFile(path(QStringLiteral("was-ezh.hvh"))));
    EXPECT_EQ(h.DrawingCount(), 8000);
    // The kind byte in the file is 3, but the name ends in .hvh, so the history counts as kind 2
    // from here on. All 8000 drawings are in memory all the same.
    EXPECT_EQ(h.FileKind(), 2);
    EXPECT_FALSE(h.IsReadOnly());
    ASSERT_TRUE(h.LoadFromFile(path(QStringLiteral("was-hvh.ezh"))));
    EXPECT_EQ(h.DrawingCount(), 90);
    EXPECT_TRUE(h.IsEzhKind());

    // An image in memory stands for the file's contents.
    ASSERT_TRUE(h.LoadFromFile(path(QStringLiteral("small.hvh")), &ezhBytes, 1234));
    EXPECT_EQ(h.DrawingCount(), 8000);
    EXPECT_EQ(h.FileDate(), 1234);
}

TEST_F(HvhTest, DamagedFileIsReadOnlyAndNeverOverwritten) {
    const Game lotto{6, 0, 49, 0};
    const QByteArray bytes = saved(QStringLiteral("d.ezh"), lotto, fixture::series(lotto, 50, QDate(2020, 1, 4), 7));
    // This keeps the header, 20 whole records of 9 bytes and 4 bytes of the 21st. The broken
    // record has to be dropped, not filled up.
    const QByteArray cut = bytes.left(kHvhHeaderSize + 20 * 9 + 4);
    writeAll(path(QStringLiteral("d.ezh")), cut);
    tHvh h;
    ASSERT_TRUE(h.LoadFromFile(path(QStringLiteral("d.ezh"))));
    EXPECT_EQ(h.DrawingCount(), 20);
    EXPECT_TRUE(h.IsReadOnly());
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_TRUE(messages[0].contains(QStringLiteral("20 of its 50"))) << messages[0].toStdString();
    // Saving would replace the file by the 20 drawings that could be read. The refusal leaves the
    // cut file as it is, byte for byte.
    EXPECT_FALSE(h.SaveToFile());
    EXPECT_EQ(readAll(path(QStringLiteral("d.ezh"))), cut);

    // Hostile headers: impossible shapes are refused, huge counts read only what the block holds.
    messages.clear();
    QByteArray wide = bytes;
    // 20 main and 6 bonus numbers make 26 per drawing, a shape that fails the load with one
    // message.
    wide[hvhoff::NumbersPerDrawing] = 20;
    wide[hvhoff::BonusPerDrawing] = 6;
    writeAll(path(QStringLiteral("w.ezh")), wide);
    EXPECT_FALSE(h.LoadFromFile(path(QStringLiteral("w.ezh"))));
    EXPECT_EQ(messages.size(), 1u);
    QByteArray huge = bytes;
    // All four count bytes become 0x7F, a claim of over two thousand million drawings. The 50 in
    // the block are loaded, and since the header does not match them the history is read-only.
    for (int k = 0; k < 4; ++k) huge[hvhoff::Count + k] = char(0x7F);
    huge[hvhoff::Structures] = char(200);
    writeAll(path(QStringLiteral("u.ezh")), huge);
    ASSERT_TRUE(h.LoadFromFile(path(QStringLiteral("u.ezh"))));
    EXPECT_EQ(h.DrawingCount(), 50);
    EXPECT_TRUE(h.IsReadOnly());
}

TEST_F(HvhTest, DamagedShapeFieldsNeverCrash) {
    // Random values in the fields that shape the block, and cuts of the file; each load either fails or
    // holds whole records that match its count.
    const Game keno{20, 0, 80, hvhflag::AutosortDrawings};
    const QByteArray bitmap = saved(QStringLiteral("k.hvh"), keno, fixture::series(keno, 200, QDate(2020, 1, 1), 1));
    const int fields[] = {hvhoff::Count, hvhoff::Count + 1, hvhoff::Count + 3, hvhoff::NumbersPerDrawing,
                          hvhoff::BonusPerDrawing, hvhoff::Structures, hvhoff::Structures + 3, hvhoff::FirstDate + 1,
                          hvhoff::DataSize, hvhoff::DataSize + 1, hvhoff::DataSizeHigh, hvhoff::Mode, hvhoff::Kind};
    // A fixed start value gives the same 300 rounds on every run, so a failure can be repeated
    // from the round number it prints. It must not be 0, because the shifts and xors would then
    // produce nothing but zeros.
    std::uint32_t x = 7;
    for (int round = 0; round < 300; ++round) {
        QByteArray bytes = bitmap;
        for (int k = 0; k < 3; ++k) {
            x ^= x << 13, x ^= x >> 17, x ^= x << 5;
            // The remainder picks one of the 13 fields and the bits above the lowest eight give
            // the new value. The same field may be hit more than once in a round.
            bytes[fields[x % std::size(fields)]] = char(x >> 8);
        }
        // The length lies anywhere from the bare header to the full file. The + 1 lets the
        // remainder reach the whole block, so uncut files are tried as well.
        bytes.truncate(kHvhHeaderSize + int((x >> 16) % std::uint32_t(bitmap.size() - kHvhHeaderSize + 1)));
        // The name decides the kind of file, so alternating it takes the damaged bytes through
        // both kinds.
        const QString name = path(round % 2 ? QStringLiteral("z.ezh") : QStringLiteral("z.hvh"));
        writeAll(name, bytes);
        tHvh h;
        // Refusing a damaged file is a valid outcome. Only a load that reports success has to keep
        // the rule checked below: as many bytes as count times record size.
        if (!h.LoadFromFile(name)) continue;
        EXPECT_EQ(h.Records().size(), std::size_t(h.DrawingCount()) * std::size_t(h.RecordSize())) << round;
        EXPECT_LE(h.NumbersPlusBonus(), kMaxNumbersPerDrawing);
    }
}

TEST_F(HvhTest, KindTwoKeepsTheNewestDrawingsItCanHold) {
    const Game lotto{6, 0, 49, 0};
    const auto draws = fixture::series(lotto, 20000, QDate(1960, 1, 1), 1);
    tHvh h;
    fixture::build(h, path(QStringLiteral("big.hvh")), lotto, draws);
    ASSERT_TRUE(h.SaveToFile());
    EXPECT_EQ(h.DrawingCount(), 7277);
    // The oldest drawings go. Of 20000 the last 7277 stay, so the new first drawing is the one at
    // index 12723 of those built.
    EXPECT_EQ(h.DrawingDate(1), draws[20000 - 7277].date);
    // The save also shortens the history in memory, so the range has to come down with it or it
    // would point past the last drawing.
    EXPECT_EQ(h.RangeLast(), 7277);
    tHvh back;
    ASSERT_TRUE(back.LoadFromFile(h.FileName()));
    EXPECT_EQ(back.DrawingCount(), 7277);
    EXPECT_EQ(back.FirstDate(), draws[20000 - 7277].date);
    // The first structure must start with the first drawing kept. A start left in 1960 would
    // disagree with the file's first date.
    EXPECT_EQ(StructureStartDate(back.Header(), 0), draws[20000 - 7277].date);
    EXPECT_EQ(back.LastDate(), draws.back().date);
}

TEST_F(HvhTest, SavingSortsAndMovesTheFirstStructure) {
    const Game lotto{6, 0, 49, 0};
    auto draws = fixture::series(lotto, 6, QDate(2020, 1, 4), 7);
    // Drawings 3 and 5 change places, which breaks the date order in the middle and leaves the
    // first and last dates alone.
    std::swap(draws[2], draws[4]);
    tHvh h;
    fixture::build(h, path(QStringLiteral("o.hvh")), lotto, draws);
    // The structure is set to start seven months before the first drawing. The save has to bring
    // it forward to that drawing's date.
    SetStructureStartDate(h.Header(), 0, QDate(2019, 6, 1));
    ASSERT_TRUE(h.SaveToFile());
    for (int i = 2; i <= 6; ++i) EXPECT_LT(h.DrawingPackedDate(i - 1), h.DrawingPackedDate(i));
    EXPECT_EQ(StructureStartDate(h.Header(), 0), QDate(2020, 1, 4));
}

// A save followed by a load gives back every drawing in memory, wherever an incomplete one stands; one
// that sorts to the end of the file (where the reader drops it) is reported before the save leaves it out.
struct IncompleteCase {
    const char* name;
    int incompleteAt;   // index into the drawings built
    int sameDateAsNext; // 0, or the ballset pair (incomplete one, the other) on one date
    // True where the incomplete drawing ends up last after sorting. The save then drops it with
    // one message; elsewhere it stays, and no message is expected.
    bool leftOut;
};

// This joins the folder and message handling of HvhTest with the case table, so each case runs as
// a test of its own with a fresh folder.
class HvhIncompleteTest : public HvhTest, public ::testing::WithParamInterface<IncompleteCase> {};

TEST_P(HvhIncompleteTest, SaveThenLoadKeepsEveryDrawingOrSaysWhich) {
    const IncompleteCase& c = GetParam();
    const Game lotto{6, 0, 49, 0};
    auto draws = fixture::series(lotto, 6, QDate(2020, 1, 4), 7);
    // The drawing keeps three numbers followed by a 0, and the last two are cut off altogether. It
    // stays incomplete whichever of the missing positions is looked at.
    draws[std::size_t(c.incompleteAt)].numbers[3] = 0;
    draws[std::size_t(c.incompleteAt)].numbers.resize(4);
    if (c.sameDateAsNext) {
        // Two drawings on the last date; the incomplete one has the higher ballset but comes first.
        draws[5].date = draws[4].date;
        draws[4].ballset = 2;
        // Within one date the lower ballset comes first. Drawing 5, with ballset 2, therefore
        // moves behind drawing 6 and becomes the trailing one that is dropped, although it was not
        // last when built.
        draws[5].ballset = 1;
    }
    tHvh h;
    fixture::build(h, path(QStringLiteral("i.hvh")), lotto, draws);
    h.SetDrawTagKind(1);
    ASSERT_TRUE(h.SaveToFile());
    EXPECT_EQ(h.DrawingCount(), c.leftOut ? 5 : 6);
    EXPECT_EQ(messages.size(), c.leftOut ? 1u : 0u);
    if (c.leftOut) {
        EXPECT_TRUE(messages[0].contains(QStringLiteral("1 incomplete drawing(s)")))
            << messages[0].toStdString();
        // The message has to name the drawing that is lost. Its date is formatted with the same
        // default locale and format as here, so the check does not depend on the machine's
        // settings.
        const QDate lost = draws[std::size_t(c.incompleteAt)].date;
        EXPECT_TRUE(messages[0].contains(QLocale().toString(lost, QLocale::ShortFormat)))
            << messages[0].toStdString();
    }
    tHvh back;
    ASSERT_TRUE(back.LoadFromFile(h.FileName()));
    ASSERT_EQ(back.DrawingCount(), h.DrawingCount());
    // Whole records are compared byte by byte, so a change in the date, the ballset or an empty
    // position shows as well as one in the numbers.
    for (int i = 1; i <= h.DrawingCount(); ++i)
        EXPECT_EQ(0, std::memcmp(back.DrawingRecord(i), h.DrawingRecord(i), std::size_t(h.RecordSize())))
            << i;
}

// The last argument turns each case's name into the test's suffix. GoogleTest accepts only
// letters, digits and underscores there, and no name twice.
INSTANTIATE_TEST_SUITE_P(Positions, HvhIncompleteTest,
                         ::testing::Values(IncompleteCase{"first", 0, 0, false},
                                           IncompleteCase{"middle", 2, 0, false},
                                           IncompleteCase{"last", 5, 0, true},
                                           IncompleteCase{"sorted_last", 4, 1, true}),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(HvhTest, FailedSaveKeepsTheHistoryModified) {
    const Game lotto{6, 0, 49, 0};
    tHvh h;
    fixture::build(h, path(QStringLiteral("f.hvh")), lotto, fixture::series(lotto, 5, QDate(2020, 1, 4), 7));
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("f.hvh"))); // a folder where the file should go
    EXPECT_FALSE(h.SaveToFile());
    // Had the failed save cleared this state, the history could be closed without a warning and
    // its drawings lost.
    EXPECT_TRUE(h.IsModified());
    EXPECT_TRUE(QFileInfo(path(QStringLiteral("f.hvh"))).isDir());
}

TEST_F(HvhTest, CopiesToTheOtherKind) {
    const Game lotto{6, 0, 49, 0};
    const auto draws = fixture::series(lotto, 8000, QDate(1980, 1, 1), 1);
    tHvh ezh;
    fixture::build(ezh, path(QStringLiteral("g.ezh")), lotto, draws);
    ASSERT_TRUE(ezh.SaveToFile());
    EXPECT_FALSE(ezh.SaveCopyAsEzh(path(QStringLiteral("g2.ezh")), true)); // only from kind 2
    EXPECT_FALSE(ezh.SaveCopyAsHvh(path(QStringLiteral("g.txt"))));
    // The copy is cut to what its kind holds, but the source must not be: a plain save to .hvh
    // shortens the history in memory, a copy only the file.
    ASSERT_TRUE(ezh.SaveCopyAsHvh(path(QStringLiteral("g.hvh"))));
    EXPECT_EQ(ezh.DrawingCount(), 8000); // the source keeps everything

    tHvh hvh;
    ASSERT_TRUE(hvh.LoadFromFile(path(QStringLiteral("g.hvh"))));
    EXPECT_EQ(hvh.DrawingCount(), 7277);
    EXPECT_FALSE(hvh.SaveCopyAsEzh(path(QStringLiteral("g.ezh")), false)); // exists, no overwrite
    // The refused copy must not have touched the existing file, which still has its header and
    // 8000 records of 9 bytes.
    EXPECT_EQ(readAll(path(QStringLiteral("g.ezh"))).size(), kHvhHeaderSize + 8000 * 9);
    ASSERT_TRUE(hvh.SaveCopyAsEzh(path(QStringLiteral("g.ezh")), true));
    tHvh again;
    ASSERT_TRUE(again.LoadFromFile(path(QStringLiteral("g.ezh"))));
    EXPECT_EQ(again.Records(), hvh.Records());

    tHvh assigned;
    // Assign takes over the active range with the drawings, so the new object is usable without a
    // load or a call that sets its range.
    assigned.Assign(hvh);
    EXPECT_EQ(assigned.DrawingCount(), 7277);
    EXPECT_EQ(assigned.Records(), hvh.Records());
    EXPECT_EQ(assigned.RangeLast(), 7277);
}

TEST_F(HvhTest, ModifiedStateFollowsHeaderAndRecords) {
    const Game lotto{6, 0, 49, 0};
    tHvh h;
    fixture::build(h, path(QStringLiteral("m.hvh")), lotto, fixture::series(lotto, 5, QDate(2020, 1, 4), 7));
    ASSERT_TRUE(h.SaveToFile());
    ASSERT_TRUE(h.LoadFromFile(path(QStringLiteral("m.hvh"))));
    EXPECT_FALSE(h.IsModified());
    // Writing back the same date changes no byte, and the state follows the contents, not the
    // calls made.
    h.SetDrawingDate(3, h.DrawingDate(3));
    EXPECT_FALSE(h.IsModified());
    // Flipping the lowest bit of one number makes the history modified; flipping it again restores
    // the byte and the unmodified state. Writes made directly through the record pointer are
    // noticed too.
    h.DrawingRecord(4)[hvhrec::Numbers + 2] ^= 1;
    EXPECT_TRUE(h.IsModified());
    h.DrawingRecord(4)[hvhrec::Numbers + 2] ^= 1;
    EXPECT_FALSE(h.IsModified());
    h.SetGameName(QStringLiteral("Other"));
    EXPECT_TRUE(h.IsModified());
    // This takes the present contents as the unmodified state: the name stays Other. In the other
    // direction, SetModified(true) reports a change where there is none.
    h.SetModified(false);
    EXPECT_FALSE(h.IsModified());
    h.SetModified(true);
    EXPECT_TRUE(h.IsModified());
    // Drawing 5 is the last one, so the history's last date has to move with it.
    h.SetDrawingDate(5, QDate(2020, 3, 1));
    EXPECT_EQ(h.LastDate(), QDate(2020, 3, 1));
    // Index 0 reaches the first drawing here: the first date moves a week back, from 4 January to
    // 28 December.
    h.SetDrawingDate(0, QDate(2019, 12, 28));
    EXPECT_EQ(h.FirstDate(), QDate(2019, 12, 28));
}

TEST_F(HvhTest, GameDescription) {
    tHvh h;
    fixture::build(h, path(QStringLiteral("g.hvh")), Game{5, 1, 69, 0}, {{QDate(2024, 3, 15), {3, 17, 22, 31, 40, 9}, 4}});
    EXPECT_EQ(h.BonusCaption(), QStringLiteral("Bonus"));
    // Without a caption of its own the game shows a default that depends on its type, Bonus or
    // Powerball. A caption set explicitly comes before both.
    h.SetPowerballType(true);
    EXPECT_TRUE(h.HasSeparateBonusPool());
    EXPECT_EQ(h.BonusCaption(), QStringLiteral("Powerball"));
    h.SetBonusCaption(QStringLiteral("Mega Ball"));
    EXPECT_EQ(h.BonusCaption(), QStringLiteral("Mega Ball"));

    struct Tag { int set, kind; const char* shown; };
    // The drawing's stored tag is 4 throughout and only its display changes: as a number for kind
    // 1, as the fourth letter for kind 2, and not at all for kind 0. An unknown kind such as 7 is
    // taken as 0.
    const Tag tags[] = {{1, 1, "4"}, {2, 2, "D"}, {0, 0, ""}, {7, 0, ""}};
    for (const Tag& t : tags) {
        h.SetDrawTagKind(t.set);
        EXPECT_EQ(h.DrawTagKind(), t.kind);
        EXPECT_EQ(h.DrawingBallsetText(1), QString::fromLatin1(t.shown));
    }
    h.SetDrawTagKind(1);
    EXPECT_EQ(h.BallsetText(0), QStringLiteral("0"));
    struct SetTag { int kind; const char* text; int stored; };
    // For kind 1 the digits are picked out of the text and joined, so 1 and 2 give 12. For kind 2
    // a letter of either case gives its place in the alphabet. Text without a usable sign, or kind
    // 0, stores 0.
    const SetTag setTags[] = {{1, "Set #1,2", 12}, {1, "", 0}, {2, "c", 3}, {2, "?", 0}, {0, "7", 0}};
    for (const SetTag& t : setTags) {
        h.SetDrawTagKind(t.kind);
        h.SetBallsetText(1, QString::fromLatin1(t.text));
        EXPECT_EQ(h.DrawingRecord(1)[hvhrec::Ballset], t.stored) << t.text;
    }
    h.SetDrawTagKind(1);

    EXPECT_EQ(h.DrawingNumbersText(1), QStringLiteral("03-17-22-31-40"));
    EXPECT_EQ(h.DrawingBonusText(1), QStringLiteral("09"));
    EXPECT_EQ(h.DrawingDateText(1), QStringLiteral("3/15/24"));
    h.SetBonusMode(bmIncluded);
    EXPECT_EQ(h.BonusNumberShown(1, 1), 9);
    // The low bits give the pool's highest number, 26, and the top bit makes it start at 0. The
    // stored 9 is then shown as 8.
    h.Header()[hvhoff::BonusPools] = 0x80 | 26; // the pool of structure 0 starts at 0
    EXPECT_EQ(h.BonusNumberShown(1, 1), 8);
    // The game has one bonus number, so a second position has nothing to show and answers 0.
    EXPECT_EQ(h.BonusNumberShown(1, 2), 0);

    EXPECT_EQ(h.PickWeight(0), 0);
    EXPECT_EQ(h.PickWeight(9), 0);
    // Weights are numbered 1 to 8. A write to 9 must be ignored and not land in a neighbour: the
    // eighth weight still has its default of 1.
    h.SetPickWeight(9, 5);
    EXPECT_EQ(h.Header()[hvhoff::PickWeights + 7], 1);

    const QString noBlanks = QStringLiteral("ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwx"); // 50
    h.SetNotes(noBlanks);
    // With no blank to break at, the text is divided after 39 characters. Reading joins the two
    // parts with a blank, which here stands in the place of character 40.
    EXPECT_EQ(h.Notes(), noBlanks.left(39) + QLatin1Char(' ') + noBlanks.mid(40));
    // The break falls at the last blank that fits: the text up to "at" has 36 characters, and the
    // next word would take it past 39.
    h.SetNotes(QStringLiteral("Drawn on Wednesdays and Saturdays at 10:59 pm Eastern"));
    EXPECT_EQ(HeaderText(h.Header(), hvhoff::Notes1, 39), QStringLiteral("Drawn on Wednesdays and Saturdays at"));
    EXPECT_EQ(HeaderText(h.Header(), hvhoff::Notes2, 39), QStringLiteral("10:59 pm Eastern"));
    // A short text fills only the first part. The second must be emptied, or the end of the
    // previous note would still be shown.
    h.SetNotes(QStringLiteral("Short"));
    EXPECT_EQ(h.Notes(), QStringLiteral("Short"));

    // Negative indexes count from the end, so -1 is the last drawing. An index past the end gives
    // a packed date of 0 instead of failing.
    EXPECT_EQ(h.DrawingRecord(-1), h.DrawingRecord(1)); // one drawing: last and first agree
    EXPECT_EQ(h.DrawingPackedDate(2), 0);
}

} // namespace

namespace {

// Two history objects on one file, as two users or two programs have it.
TEST_F(HvhTest, ASaveNeverOverwritesAFileChangedSinceItWasLoaded) {
    const Game game;
    const auto draws = fixture::series(game, 5, QDate(2024, 1, 1), 3);
    saved("two.ezh", game, draws);
    tHvh one, two;
    ASSERT_TRUE(one.LoadFromFile(path("two.ezh")));
    ASSERT_TRUE(two.LoadFromFile(path("two.ezh")));
    // Both records lie one behind the other in one array, so the second object takes its drawing
    // at an offset of one record size.
    const auto extra = fixture::records(game, {{QDate(2024, 3, 1), {1, 2, 3, 4, 5, 6}},
                                               {QDate(2024, 3, 2), {7, 8, 9, 10, 11, 12}}});
    const int rs = one.RecordSize();
    ASSERT_TRUE(one.AppendDrawing(extra.data()));
    ASSERT_TRUE(two.AppendDrawing(extra.data() + rs));
    ASSERT_TRUE(one.SaveToFile());
    EXPECT_FALSE(one.FileChangedOnDisk());

    // User 2's save is refused with the reason; nothing of user 1's drawing is lost.
    EXPECT_TRUE(two.FileChangedOnDisk());
    EXPECT_FALSE(two.SaveToFile());
    // SaveConflict lets a caller tell this refusal from other failed saves and offer the
    // overwrite. The history stays modified, since its own new drawing is still nowhere on disk.
    EXPECT_TRUE(two.SaveConflict());
    EXPECT_TRUE(two.LastError().contains(QStringLiteral("changed on disk")));
    EXPECT_TRUE(two.IsModified());
    tHvh reread;
    ASSERT_TRUE(reread.LoadFromFile(path("two.ezh")));
    EXPECT_EQ(reread.DrawingCount(), 6);
    EXPECT_EQ(reread.DrawingDate(6), QDate(2024, 3, 1));

    // Asked for, the overwrite goes through; then the file is that object's own again.
    EXPECT_TRUE(two.SaveToFile(true));
    EXPECT_FALSE(two.SaveConflict());
    EXPECT_FALSE(two.FileChangedOnDisk());
    // A successful overwrite has to renew what the object knows of its file. Otherwise this
    // ordinary save would be refused as a conflict with its own last one.
    two.SetModified(true);
    EXPECT_TRUE(two.SaveToFile());
    // Same size, same modification time: only the header's checksum tells this change apart.
    const QDateTime stamp = QFileInfo(path("two.ezh")).lastModified();
    // Sets the file back to the remembered time. It is called before the two loads and again after
    // the save between them and the last check, so the time cannot give that change away.
    auto restamp = [&] {
        QFile touched(path("two.ezh"));
        ASSERT_TRUE(touched.open(QIODevice::ReadWrite));
        ASSERT_TRUE(touched.setFileTime(stamp, QFileDevice::FileModificationTime));
    };
    restamp();
    ASSERT_TRUE(reread.LoadFromFile(path("two.ezh")));
    EXPECT_EQ(reread.DrawingDate(6), QDate(2024, 3, 2));
    tHvh three;
    ASSERT_TRUE(three.LoadFromFile(path("two.ezh")));
    // One number is replaced within the record, which leaves the file's size as it was.
    reread.DrawingRecord(6)[hvhrec::Numbers] = 13;
    ASSERT_TRUE(reread.SaveToFile());
    restamp();
    three.SetModified(true);
    EXPECT_FALSE(three.SaveToFile());
    EXPECT_TRUE(three.SaveConflict());
    // Another name is another file.
    three.SetFileName(path("other.ezh"));
    EXPECT_TRUE(three.SaveToFile());
}

// A file read back in several pieces (here over a megabyte) sums to the stamp its save took from memory, and
// a byte changed near its end still shows.
TEST_F(HvhTest, ALongFileKeepsItsStampAndShowsAChangeAtItsEnd) {
    const Game game;
    tHvh h;
    // 150000 drawings of 9 bytes make 1,350,000 bytes, above the 1,048,576 the check below asks
    // for. A shorter history might be read in one piece and test nothing new.
    fixture::build(h, path(QStringLiteral("long.ezh")), game, fixture::series(game, 150000, QDate(1960, 1, 1), 1));
    ASSERT_TRUE(h.SaveToFile());
    ASSERT_GT(QFileInfo(h.FileName()).size(), 1 << 20);
    EXPECT_FALSE(h.FileChangedOnDisk());
    QFile f(h.FileName());
    ASSERT_TRUE(f.open(QIODevice::ReadWrite));
    ASSERT_TRUE(f.seek(f.size() - 2));
    const char last = f.read(1).at(0);
    // Reading the byte moved the position on by one, so it is set back to overwrite the same byte.
    // The size does not change, and the xor guarantees a different value.
    ASSERT_TRUE(f.seek(f.size() - 2));
    f.write(QByteArray(1, char(last ^ 1)));
    // Closing writes out what is still buffered. Before that, the check could read the old bytes.
    f.close();
    EXPECT_TRUE(h.FileChangedOnDisk());
}

// A new time on an unchanged file (a touch, a copy, a backup tool) is no change on disk: the save goes
// through without the conflict a real change gets.
TEST_F(HvhTest, ATouchedButUnchangedFileIsNoConflict) {
    const Game game;
    saved("touched.ezh", game, fixture::series(game, 5, QDate(2024, 1, 1), 3));
    tHvh h;
    ASSERT_TRUE(h.LoadFromFile(path("touched.ezh")));
    {
        QFile f(path("touched.ezh"));
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        // The time is set an hour ahead, so it surely differs from the one noted at loading even
        // where the file system keeps only coarse times.
        ASSERT_TRUE(f.setFileTime(QDateTime::currentDateTime().addSecs(3600), QFileDevice::FileModificationTime));
    }
    EXPECT_FALSE(h.FileChangedOnDisk());
    // A real edit gives the save something to write, and it must not be stopped by the new time
    // alone.
    h.DeleteDrawing(1);
    EXPECT_TRUE(h.SaveToFile());
    EXPECT_FALSE(h.SaveConflict());
}

// The active range alone is no change to the file: the history is not modified by it, and stays so
// after the range is stored in the header and the file saved.
TEST_F(HvhTest, ARangeChangeAloneLeavesTheHistoryUnmodified) {
    const Game game;
    saved("range.ezh", game, fixture::series(game, 8, QDate(2024, 1, 1), 3));
    tHvh h;
    ASSERT_TRUE(h.LoadFromFile(path("range.ezh")));
    // The three steps cover a fixed start, a last-N range and the return to the first drawing. A
    // negative and a positive start are stored differently, and neither may show as a change.
    for (int start : {3, -4, 1}) {
        h.SetRangeStart(start);
        EXPECT_FALSE(h.IsModified()) << start;
    }
    h.SetGameName(QStringLiteral("Renamed"));
    EXPECT_TRUE(h.IsModified()) << "any other header change still counts";
}

TEST_F(HvhTest, OpenAndSaveRemoveStaleCopiesOfTheirOwnFileOnly) {
    const Game game;
    saved("game.ezh", game, fixture::series(game, 3, QDate(2024, 1, 1), 3));
    // An hour of age is enough for a copy to count as left behind. A file just written may belong
    // to a save that is still running.
    const QDateTime old = QDateTime::currentDateTimeUtc().addSecs(-3600);
    // Writes a small file under the given name and, if aged, sets its time back by an hour.
    // Otherwise it keeps the present time.
    auto make = [&](const QString& name, bool aged) {
        writeAll(path(name), QByteArray("copy"));
        if (!aged) return;
        QFile f(path(name));
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(old, QFileDevice::FileModificationTime));
    };
    make("game.ezh.Ab12Cd", true);   // stale: removed
    make("game.ezh.Xy34Zw", false);  // a save in progress may still write it: kept
    make("game.ezh.bak", true);      // not the pattern
    make("game.ezh.Ab1-Cd", true);   // not the pattern
    make("game2.ezh.Ab12Cd", true);  // another history's
    make("game.hvh.Ab12Cd", true);   // the twin's
    tHvh h;
    // Loading already clears up. Removed is only a name made of the history's full file name, a
    // dot and six letters or digits, and only if it is old; each file kept below misses one of
    // these conditions.
    ASSERT_TRUE(h.LoadFromFile(path("game.ezh")));
    EXPECT_FALSE(QFileInfo::exists(path("game.ezh.Ab12Cd")));
    for (const char* kept : {"game.ezh.Xy34Zw", "game.ezh.bak", "game.ezh.Ab1-Cd", "game2.ezh.Ab12Cd",
                             "game.hvh.Ab12Cd"})
        EXPECT_TRUE(QFileInfo::exists(path(QString::fromLatin1(kept)))) << kept;
    // This copy appears after the load, so only the save can be what removes it.
    make("game.ezh.Qq99Rr", true);
    h.SetModified(true);
    ASSERT_TRUE(h.SaveToFile());
    EXPECT_FALSE(QFileInfo::exists(path("game.ezh.Qq99Rr")));
    // The fresh copy has to survive both the load and the save.
    EXPECT_TRUE(QFileInfo::exists(path("game.ezh.Xy34Zw")));
}

} // namespace
