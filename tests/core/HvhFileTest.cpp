// Tests of the history file format: kinds, header fields, structure table, date arithmetic and layouts.
#include "HistoryFixture.h"
#include "hvhfile.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

using fixture::Draw;
using fixture::Game;

// A header of the game's shape whose one structure starts at the given date.
tHvhHeader headerFor(const Game& game, const QDate& start) {
    // Sets what EncodeRecordBlock and DecodeRecordBlock need to know about the game. FirstDate and
    // Mode are left to the caller, who must set FirstDate before encoding and Mode before
    // decoding.
    tHvhHeader h;
    h[hvhoff::NumbersPerDrawing] = std::uint8_t(game.n);
    h[hvhoff::BonusPerDrawing] = std::uint8_t(game.b);
    h[hvhoff::Flags] = game.flags;
    AddStructure(h, start, game.highest);
    return h;
}

// The kind depends on ".ezh" anywhere in the path, in either case, and not just on the extension:
// a .hvh file inside the folder old.ezh is kind 3. The dot counts, so ezh.hvh is kind 2, as is a
// name with no extension.
TEST(HvhFormat, KindFromTheWholePath) {
    struct Case { const char* path; int kind; };
    const Case cases[] = {
        {"week.EZH", 3}, {"/data/old.ezh/x.hvh", 3}, {"/data/lotto.hvh", 2}, {"/data/ezh.hvh", 2}, {"noext", 2},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(HistoryKindOf(QString::fromLatin1(c.path)), c.kind) << c.path;
        EXPECT_EQ(IsEzhFile(QString::fromLatin1(c.path)), c.kind == 3) << c.path;
    }
}

TEST(HvhFormat, SizeAndChecksumFieldsByKind) {
    tHvhHeader h;
    // The kind must be in the header before the setters run, because it decides how many bytes the
    // size and checksum fields take.
    h[hvhoff::Kind] = 3;
    SetHeaderDataSize(h, 0x123456);
    SetHeaderChecksum(h, 0xCBF43926u);
    EXPECT_EQ(HeaderDataSize(h), 0x123456u);
    EXPECT_EQ(HeaderChecksum(h), 0xCBF43926u);
    // Written as a full dword whatever the kind, so that the same bytes can be read below in both
    // widths.
    h.setDword(hvhoff::Count, 0x18005);
    EXPECT_EQ(HeaderDrawingCount(h), 0x18005u);
    h[hvhoff::Kind] = 2; // the same bytes read as kind 2
    // Kind 2 reads the low 16 bits of each field: 0x123456 gives 0x3456. The count 0x18005 gives
    // 0x8005, which also shows that a word with its top bit set is not taken as negative.
    EXPECT_EQ(HeaderDataSize(h), 0x3456u);
    EXPECT_EQ(HeaderChecksum(h), 0x3926u);
    EXPECT_EQ(HeaderDrawingCount(h), 0x8005u);
}

TEST(HvhFormat, TextFieldsAreWindows1252) {
    tHvhHeader h;
    // A text field is a length byte followed by up to 29 characters. The limit counts Windows-1252
    // bytes: the kept text has 29 characters there but would take 34 bytes in UTF-8, so the text
    // must be converted before it is cut.
    SetHeaderText(h, hvhoff::GameName, 29, QString::fromUtf8("Lotería € 6/49 — a name far longer than 29"));
    EXPECT_EQ(h[hvhoff::GameName], 29);
    EXPECT_EQ(h[hvhoff::GameName + 1 + 5], 0xED); // í
    EXPECT_EQ(h[hvhoff::GameName + 1 + 8], 0x80); // €
    EXPECT_EQ(HeaderText(h, hvhoff::GameName, 29), QString::fromUtf8("Lotería € 6/49 — a name far l"));
    h[hvhoff::GameName] = 200; // a damaged length reads no further than the field
    EXPECT_EQ(HeaderText(h, hvhoff::GameName, 29).size(), 29);
}

// The table is a count byte followed by entries of three bytes, a packed start date in two and the
// highest number in one. Entry k therefore starts at Structures + 1 + 3 * k, which the raw offsets
// below rely on.
TEST(HvhFormat, StructureTable) {
    tHvhHeader h;
    AddStructure(h, QDate(2000, 1, 1), 49);
    AddStructure(h, QDate(2005, 6, 1), 59);
    AddStructure(h, QDate(2010, 3, 4), 69);
    ASSERT_EQ(StructureCount(h), 3);
    EXPECT_EQ(LastStructureHighest(h), 69);
    EXPECT_EQ(StructureStartDate(h, 1), QDate(2005, 6, 1));
    // Index 3 is one past the end with three entries, and reading there gives 0 instead of
    // whatever the bytes hold.
    EXPECT_EQ(StructureHighest(h, 3), 0);
    SetStructureHighest(h, 3, 99); // outside the count: ignored
    EXPECT_EQ(h[hvhoff::Structures + 1 + 9 + 2], 0);

    // Deleting moves the later entries down one place, so the 2005 entry becomes index 0 and the
    // 2010 entry index 1.
    DeleteStructure(h, 0);
    ASSERT_EQ(StructureCount(h), 2);
    EXPECT_EQ(StructureHighest(h, 0), 59);
    EXPECT_EQ(StructureStartDate(h, 1), QDate(2010, 3, 4));
    EXPECT_EQ(h.word(hvhoff::Structures + 1 + 6), 0); // the freed entry is zeroed
    DeleteStructure(h, 1);
    // A history needs at least one structure, so deleting the sole remaining entry does nothing.
    DeleteStructure(h, 0); // the last one stays
    EXPECT_EQ(StructureCount(h), 1);

    // One entry is left from above, so the adds for k = 0 to 8 fill the table to ten and the last
    // three are ignored. The last highest number stored is thus 50 + 8 = 58.
    for (int k = 0; k < 12; ++k) AddStructure(h, QDate(2011 + k, 1, 1), 50 + k);
    EXPECT_EQ(StructureCount(h), 10);
    // A count byte beyond the table is read as ten, so LastStructureHighest stays within the
    // entries instead of looking for entry 200.
    h[hvhoff::Structures] = 200; // damaged count
    EXPECT_EQ(StructureCount(h), 10);
    EXPECT_EQ(LastStructureHighest(h), 58);
}

// A packed date holds the day in the low 5 bits, the month in the next 4 and the years since 1950
// in the top 7, which gives the range 1950 to 2077. The block layouts store gaps between dates, so
// the difference and the addition must be exact inverses for gaps of 0 to 127.
TEST(HvhFormat, PackedDayArithmeticAgreesWithTheCalendar) {
    // Every fourth year is a leap year here; within 1950..2077 that is the calendar's rule.
    const QDate starts[] = {QDate(1950, 1, 1), QDate(1999, 12, 20), QDate(2000, 2, 10), QDate(2023, 11, 30),
                            QDate(2024, 2, 27), QDate(2077, 8, 1)};
    for (const QDate& start : starts) {
        for (int gap = 0; gap < 128; ++gap) {
            const QDate later = start.addDays(gap);
            // Keeps a start date late in 2077 from running past the last year that can be packed.
            // The starts above do not reach it: 1 August 2077 plus 127 days is 6 December 2077.
            if (later.year() > 2077) break;
            EXPECT_EQ(PackedDayDiff(DateToPacked(later), DateToPacked(start)), gap) << start.toString().toStdString() << " " << gap;
            EXPECT_EQ(PackedAddDays(gap, DateToPacked(start)), DateToPacked(later)) << start.toString().toStdString() << " " << gap;
        }
    }
    // These dates are 366 + 31 + 28 = 425 days apart. The difference stops at 255 and does not
    // wrap to 169, which would look like a real gap.
    EXPECT_EQ(PackedDayDiff(DateToPacked(QDate(2025, 3, 1)), DateToPacked(QDate(2024, 1, 1))), 255);
    // The year argument counts from 1950, so leap years are those where it leaves 2 when divided
    // by 4: 2024 is 74.
    EXPECT_EQ(PackedDaysInMonth(2, 2024 - 1950), 29);
    EXPECT_EQ(PackedDaysInMonth(2, 2023 - 1950), 28);
    // A damaged month still ends the arithmetic.
    EXPECT_NE(PackedAddDays(200, tPackedDate((10 << 9) | (15 << 5) | 3)), 0);
}

// One history to encode and decode, with the mode the writer should choose. Mode 0 is raw records.
// Otherwise 64 marks a bitmap with the gap width in the low bits, and a mode without 64 is a fixed
// width, with 128 added when ballsets are stored.
struct LayoutCase {
    const char* name;
    Game game;
    std::vector<Draw> draws;
    int kind;
    int expectedMode; // -1: any fixed-width mode
    // Changes the packed records just before encoding, for values that cannot be made from a Draw
    // with a real QDate.
    std::function<void(std::vector<std::uint8_t>&)> patch = {};
};

Game keno() { return {20, 0, 80, hvhflag::AutosortDrawings}; }

std::vector<LayoutCase> layoutCases() {
    std::vector<LayoutCase> cases;
    const Game lotto{6, 0, 49, 0};
    // The highest number 49 needs 6 bits and the gap of 3 days fits in them, hence mode 6.
    cases.push_back({"twice weekly lotto", lotto, fixture::series(lotto, 300, QDate(2015, 1, 3), 3), 2, 6});
    // A gap of one day takes 1 bit, so a bitmap drawing is 1 + 80 = 81 bits. Fixed width would
    // take 7 bits for the gap and for each of 20 numbers, 147 bits.
    cases.push_back({"daily keno", keno(), fixture::series(keno(), 400, QDate(2019, 5, 1), 1), 2, 64 + 1});
    Game kenoBallsets = keno();
    // The bitmap has no place for a ballset, so storing one forces the fixed width, 7 bits for
    // numbers up to 80.
    kenoBallsets.flags |= hvhflag::BallsetsUsed;
    cases.push_back({"keno with ballsets", kenoBallsets, fixture::series(kenoBallsets, 50, QDate(2019, 5, 1), 1), 2,
                     128 + 7});
    auto gap128 = fixture::series(lotto, 20, QDate(2015, 1, 3), 7);
    // Moving every drawing from the eleventh on by the same 121 days changes one gap only, from 7
    // to 128. That no longer fits in 7 bits, and the writer falls back to raw records.
    for (std::size_t i = 10; i < gap128.size(); ++i) gap128[i].date = gap128[i].date.addDays(121); // gap of 128
    cases.push_back({"one gap of 128 days", lotto, gap128, 2, 0});
    auto gap127 = fixture::series(lotto, 20, QDate(2015, 1, 3), 7);
    // Here the one gap is 7 + 120 = 127, which still fits in 7 bits, so the width grows from the 6
    // that the numbers need to 7.
    for (std::size_t i = 10; i < gap127.size(); ++i) gap127[i].date = gap127[i].date.addDays(120);
    cases.push_back({"largest gap 127 days", lotto, gap127, 2, 7});
    // The same kind of game gets a bitmap in kind 2, but a kind 3 block stays raw.
    cases.push_back({"kind 3 is raw", keno(), fixture::series(keno(), 30, QDate(2019, 5, 1), 1), 3, 0});

    // Values the nominal width cannot hold: the writer widens or falls back, the reader gives them back.
    const Game small{3, 0, 9, 0}; // H = 9: 4 bits
    auto wideBallset = fixture::series(small, 10, QDate(2020, 1, 1), 1);
    // 99 needs 7 bits, so the whole stream widens from 4 to 7. The ballset is stored although the
    // game's flag is off, or it would be lost.
    wideBallset[4].ballset = 99;
    cases.push_back({"ballset wider than H (no ballset flag)", small, wideBallset, 2, 128 + 7});
    auto oldStructure = fixture::series(small, 10, QDate(2020, 1, 1), 1);
    // 40 is above the current highest number 9 and needs 6 bits, so the width follows the values
    // present and not just H.
    oldStructure[0].numbers = {12, 30, 40};
    cases.push_back({"number of an earlier, wider structure", small, oldStructure, 2, 6});
    auto repeated = fixture::series(keno(), 10, QDate(2020, 1, 1), 1);
    // A bitmap has one presence bit for each number, so a repeat would come back as a single
    // number. The next three cases are also beyond it: there is no bit for 0 or for 90, and the
    // order of the numbers is not kept.
    repeated[3].numbers[5] = repeated[3].numbers[4];
    cases.push_back({"keno drawing with a repeat", keno(), repeated, 2, -1});
    auto emptyPos = fixture::series(keno(), 10, QDate(2020, 1, 1), 1);
    emptyPos[9].numbers[0] = 0;
    cases.push_back({"keno drawing with an empty position", keno(), emptyPos, 2, -1});
    auto aboveH = fixture::series(keno(), 10, QDate(2020, 1, 1), 1);
    aboveH[2].numbers[19] = 90;
    cases.push_back({"keno number above H", keno(), aboveH, 2, -1});
    auto unsorted = fixture::series(keno(), 10, QDate(2020, 1, 1), 1, false);
    cases.push_back({"keno drawing out of order", keno(), unsorted, 2, -1});
    auto badDate = fixture::series(lotto, 5, QDate(2020, 1, 1), 1);
    // The third record gets a date that does not exist. Adding a gap to the previous date cannot
    // give 31 April back, so the block must stay raw. A record of this game is 9 bytes, hence 2 *
    // 9.
    cases.push_back({"date that the arithmetic cannot reach", lotto, badDate, 2, 0, [](std::vector<std::uint8_t>& r) {
                         hvhrec::setDate(r.data() + 2 * 9, PackDateParts(4, 31, 2020)); // 31 April
                     }});
    return cases;
}

TEST(HvhFormat, EveryLayoutGivesBackEveryValue) {
    for (LayoutCase& c : layoutCases()) {
        SCOPED_TRACE(c.name);
        tHvhHeader h = headerFor(c.game, c.draws.front().date);
        std::vector<std::uint8_t> recs = fixture::records(c.game, c.draws);
        if (c.patch) c.patch(recs);
        // Taken from the records after the patch, because the reader rebuilds each date by adding
        // gaps to this one.
        h.setWord(hvhoff::FirstDate, hvhrec::date(recs.data()));
        const int count = int(c.draws.size());
        const tRecordBlock block = EncodeRecordBlock(c.kind, h, recs.data(), count);
        if (c.expectedMode >= 0) EXPECT_EQ(block.mode, c.expectedMode);
        else EXPECT_TRUE(block.mode != 0 && !(block.mode & 64)) << int(block.mode);

        // The reader learns the layout from the header alone, so the chosen mode must be stored
        // before decoding.
        h[hvhoff::Mode] = block.mode;
        std::vector<std::uint8_t> back(recs.size(), 0);
        const auto* bytes = reinterpret_cast<const std::uint8_t*>(block.bytes.constData());
        ASSERT_EQ(DecodeRecordBlock(h, bytes, block.bytes.size(), back.data(), count), count);
        EXPECT_EQ(back, recs);
        if (block.mode & 64) {
            // The low bits of a bitmap mode are the gap width. Daily keno gives 400 * 81 / 8 + 1 =
            // 4051 bytes: the added byte is there even though 32400 bits fill 4050 bytes exactly.
            const int bits = (block.mode & 15) + c.game.highest;
            EXPECT_EQ(block.bytes.size(), count * bits / 8 + 1);
        }
    }
}

TEST(HvhFormat, HandMadeBlocksByteForByte) {
    // Blocks worked out by hand from the layouts: fixed width runs most significant bit first with the gap,
    // the ballset (when stored) and the numbers of each drawing in one stream; the bitmap runs least
    // significant bit first, gap then presence bits 1..H, and always ends with one more byte.
    struct Case {
        const char* name;
        Game game;
        std::vector<Draw> draws;
        int mode;
        std::vector<std::uint8_t> bytes;
    };
    const std::uint8_t autosort = hvhflag::AutosortDrawings;
    // In the first case the nibbles are 0 1 2 3 and 2 4 5 9, giving 01 23 24 59. In the leap day
    // case the gap is 5 days, which needs 3 bits where the numbers need 2. In the one-drawing
    // bitmap the gap takes bit 0, so number n sits in bit n: 1, 3, 4, 5 and 6 make 0x7A.
    const Case cases[] = {
        {"width 4, gap 2 across a month end", {3, 0, 9, 0},
         {{QDate(2020, 1, 31), {1, 2, 3}}, {QDate(2020, 2, 2), {4, 5, 9}}}, 4, {0x01, 0x23, 0x24, 0x59}},
        {"width 4 with ballsets", {3, 0, 9, hvhflag::BallsetsUsed},
         {{QDate(2020, 1, 31), {1, 2, 3}, 7}, {QDate(2020, 2, 2), {4, 5, 9}, 8}}, 128 + 4,
         {0x07, 0x12, 0x32, 0x84, 0x59}},
        {"width 6, last byte padded", {1, 1, 49, 0}, {{QDate(2020, 1, 1), {1, 49}}}, 6, {0x00, 0x1C, 0x40}},
        {"gap wider than the numbers (leap day)", {2, 0, 3, 0},
         {{QDate(2020, 2, 27), {1, 3}}, {QDate(2020, 3, 3), {2, 3}}}, 3, {0x05, 0xD4, 0xC0}},
        {"bitmap of one drawing", {10, 0, 15, autosort}, {{QDate(2021, 7, 7), {1, 3, 4, 5, 6, 8, 10, 12, 14, 15}}},
         64 + 1, {0x7A, 0xD5, 0x00}},
        {"bitmap of two drawings, gap 3", {10, 0, 15, autosort},
         {{QDate(2021, 7, 7), {1, 2, 3, 4, 5, 6, 7, 8, 9, 10}}, {QDate(2021, 7, 10), {6, 7, 8, 9, 10, 11, 12, 13, 14, 15}}},
         64 + 2, {0xFC, 0x0F, 0x06, 0xFF, 0x03}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        tHvhHeader h = headerFor(c.game, c.draws.front().date);
        h.setWord(hvhoff::FirstDate, DateToPacked(c.draws.front().date));
        const std::vector<std::uint8_t> recs = fixture::records(c.game, c.draws);
        const int count = int(c.draws.size());

        const tRecordBlock block = EncodeRecordBlock(2, h, recs.data(), count);
        EXPECT_EQ(block.mode, c.mode);
        EXPECT_EQ(std::vector<std::uint8_t>(block.bytes.begin(), block.bytes.end()), c.bytes);

        h[hvhoff::Mode] = std::uint8_t(c.mode);
        std::vector<std::uint8_t> back(recs.size(), 0);
        // Decodes the hand-made bytes and not the writer's output, so a mistake shared by writer
        // and reader cannot cancel itself out.
        ASSERT_EQ(DecodeRecordBlock(h, c.bytes.data(), std::int64_t(c.bytes.size()), back.data(), count), count);
        EXPECT_EQ(back, recs);
    }
}

TEST(HvhFormat, OneDrawingBitmapIsThreeBytes) {
    // The 16 bits fill two bytes exactly, so the third byte checked below is the one the bitmap
    // layout adds at its end.
    const Game game{10, 0, 15, hvhflag::AutosortDrawings}; // gap 0 in 1 bit + 15 presence bits
    const auto draws = fixture::series(game, 1, QDate(2021, 7, 7), 1);
    tHvhHeader h;
    h[hvhoff::NumbersPerDrawing] = 10;
    h[hvhoff::Flags] = game.flags;
    AddStructure(h, draws[0].date, 15);
    h.setWord(hvhoff::FirstDate, DateToPacked(draws[0].date));
    const auto recs = fixture::records(game, draws);
    const tRecordBlock block = EncodeRecordBlock(2, h, recs.data(), 1);
    EXPECT_EQ(block.mode, 64 + 1);
    EXPECT_EQ(block.bytes.size(), 3);
}

TEST(HvhFormat, DamagedBlocksReadOnlyWhatTheyHold) {
    const Game lotto{6, 0, 49, 0};
    const auto draws = fixture::series(lotto, 100, QDate(2015, 1, 3), 3);
    const auto recs = fixture::records(lotto, draws);
    tHvhHeader h;
    h[hvhoff::NumbersPerDrawing] = 6;
    AddStructure(h, draws[0].date, 49);
    h.setWord(hvhoff::FirstDate, DateToPacked(draws[0].date));
    const tRecordBlock block = EncodeRecordBlock(2, h, recs.data(), 100);
    h[hvhoff::Mode] = block.mode; // 6 bits × 7 values = 42 bits a drawing
    const auto* bytes = reinterpret_cast<const std::uint8_t*>(block.bytes.constData());

    // A truncated copy on the heap, so a read past its end would be caught by a sanitizer.
    std::vector<std::uint8_t> cut(bytes, bytes + 100);
    std::vector<std::uint8_t> back(recs.size(), 0);
    const int read = DecodeRecordBlock(h, cut.data(), std::int64_t(cut.size()), back.data(), 100);
    // 100 bytes are 800 bits, enough for 19 drawings of 42 bits with 2 bits left over. The partial
    // drawing is dropped, not filled with zeros.
    EXPECT_EQ(read, 100 * 8 / 42);
    EXPECT_TRUE(std::equal(back.begin(), back.begin() + read * 9, recs.begin()));

    struct Hostile { const char* name; std::uint8_t mode; int highest; };
    // Both modes describe a drawing of zero bits, so the number of drawings cannot be found by
    // division. The answer must be 0, not a crash or the huge count asked for.
    const Hostile hostile[] = {{"fixed width 0", 128, 49}, {"bitmap of no bits", 64, 0}};
    for (const Hostile& x : hostile) {
        tHvhHeader bad = h;
        bad[hvhoff::Mode] = x.mode;
        SetStructureHighest(bad, 0, x.highest);
        EXPECT_EQ(DrawingsInBlock(bad, 100, 1000000), 0) << x.name;
    }
    h[hvhoff::Mode] = 0;
    // 95 bytes hold ten records of 9 bytes and 5 bytes of an eleventh.
    EXPECT_EQ(DrawingsInBlock(h, 95, 1000000), 10); // raw: whole records only
    EXPECT_EQ(DrawingsInBlock(h, 0, 5), 0);
}

} // namespace
