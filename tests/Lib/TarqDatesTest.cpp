// Tests of the checksums, packed dates, day numbers and byte-block routines.
#include "TarqDates.h"

#include <QLocale>
#include <gtest/gtest.h>
#include <vector>

namespace {

// The 16-bit checksum straight from its definition, bit by bit, to hold the table-driven one to it.
std::uint16_t crc16ByDefinition(const QByteArray& data) {
    // Only the low 16 bits of the length decide this early exit, so 65536 bytes give 0 just as an
    // empty block does. A length of 65537 is not cut to 1: all its bytes are summed.
    if ((data.size() & 0xFFFF) == 0) return 0;
    std::uint16_t reg = 0;
    for (char ch : data) {
        // char may be signed; the conversion keeps the bit tests below to the plain 8 bits.
        const auto byte = std::uint8_t(ch);
        for (int bit = 0; bit < 8; ++bit) {
            // Data bits enter lowest first while the register shifts left, so a version that feeds
            // the highest bit first gives other values.
            const bool feedback = ((reg >> 15) & 1) != ((byte >> bit) & 1);
            reg = std::uint16_t(reg << 1);
            if (feedback) reg ^= 0x1021;
        }
    }
    return reg;
}

TEST(TarqDatesCrc, KnownValues) {
    EXPECT_EQ(Crc16("123456789", 9), 0x9184);
    EXPECT_EQ(Crc16("abc", 3), 0x971A);
    EXPECT_EQ(Crc32("123456789", 9), 0xCBF43926u);
    EXPECT_EQ(Crc16("", 0), 0);
    EXPECT_EQ(Crc32("", 0), 0u);
    // A negative length counts as empty.
    EXPECT_EQ(Crc32("abc", -1), 0u);
}

// The 32-bit checksum bit by bit from its definition (reflected, polynomial 0xEDB88320).
std::uint32_t crc32ByDefinition(const std::uint8_t* p, std::size_t n) {
    std::uint32_t reg = 0xFFFFFFFFu;
    for (std::size_t i = 0; i < n; ++i) {
        reg ^= p[i];
        for (int bit = 0; bit < 8; ++bit)
            reg = (reg >> 1) ^ (0xEDB88320u & (0u - (reg & 1u)));
    }
    // For an empty block the register is still all ones, and its complement is the 0 expected of
    // Crc32.
    return ~reg;
}

// Long blocks take a faster way than short ones: every length around its steps (64 bytes, 16-byte
// tails) and any start within a word gives the checksum of the definition.
TEST(TarqDatesCrc, Crc32FollowsItsDefinitionAtEveryLengthAndStart) {
    // Must hold the longest length plus the latest start: 69990 + 7 = 69997.
    std::vector<std::uint8_t> data(70000);
    std::uint32_t x = 2463534242u;
    for (std::uint8_t& b : data) {
        // A fixed nonzero seed gives the same bytes on every run; from 0 these shifts would
        // produce only zeros.
        x ^= x << 13, x ^= x >> 17, x ^= x << 5;
        b = std::uint8_t(x);
    }
    for (std::size_t length :
         {1, 15, 16, 17, 63, 64, 65, 79, 80, 81, 127, 128, 129, 143, 1000, 4096, 65536, 69990})
        for (std::size_t start = 0; start < 8; ++start)
            EXPECT_EQ(Crc32(data.data() + start, std::int64_t(length)), crc32ByDefinition(data.data() + start, length))
                << length << " from " << start;
}

TEST(TarqDatesCrc, Crc16FollowsItsDefinitionAndWrapsAt64K) {
    QByteArray data;
    std::uint32_t x = 12345;
    for (int i = 0; i < 70000; ++i) {
        x = x * 1103515245u + 12345u;
        // The top byte is taken because the low bits of such a generator repeat after short
        // periods.
        data += char(x >> 24);
    }
    // 65535 and 65537 lie on either side of the length that gives 0.
    for (int len : {1, 2, 255, 1000, 65535, 65537}) {
        const QByteArray part = data.left(len);
        EXPECT_EQ(Crc16(part.constData(), len), crc16ByDefinition(part)) << len;
    }
    // A block of exactly 65536 bytes has zero low 16 bits in its length.
    EXPECT_EQ(Crc16(data.constData(), 65536), 0);
}

TEST(TarqDatesPacked, PackAndUnpack) {
    // Year since 1950 in the bits from 9 up, month from 5, day in the low five: 74 * 512 + 3 * 32
    // + 15 = 37999 = 0x946F.
    EXPECT_EQ(DateToPacked(QDate(2024, 3, 15)), 0x946F);
    EXPECT_EQ(PackDateParts(3, 15, 2024), 0x946F);
    EXPECT_EQ(PackedToDate(0x946F), QDate(2024, 3, 15));
    EXPECT_EQ(DayNumberToDate(UnpackDate(0x946F)), QDate(2024, 3, 15));
    // Day 0 is 30 December 1899. The two dates here are the ends of the packed range, as seven
    // bits of year reach 1950 + 127 = 2077.
    EXPECT_EQ(DateToDayNumber(QDate(1950, 1, 1)), 18264);
    EXPECT_EQ(DateToDayNumber(QDate(2077, 12, 31)), 65015);
    EXPECT_EQ(PackedToDate(DateToPacked(QDate(1950, 1, 1))), QDate(1950, 1, 1));
    EXPECT_EQ(PackedToDate(DateToPacked(QDate(2077, 12, 31))), QDate(2077, 12, 31));
}

TEST(TarqDatesPacked, DamagedFieldsAreBroughtIntoRange) {
    struct Case { int month, day, year; QDate expected; };
    const Case cases[] = {
        {13, 31, 1999, QDate(1999, 12, 31)}, {2, 30, 2023, QDate(2023, 2, 28)}, {2, 30, 2024, QDate(2024, 2, 29)},
        {2, 30, 2000, QDate(2000, 2, 29)},   {0, 0, 2010, QDate(2010, 1, 1)},   {4, 31, 2010, QDate(2010, 4, 30)},
    };
    for (const Case& c : cases) {
        // Packed by hand to get values no real date has. Month 13 still fits its four bits and
        // doesn't spill into the year; unpacking then lowers it to 12, raises 0 to 1, and cuts the
        // day to the month's length.
        const tPackedDate packed = tPackedDate(((c.year - 1950) << 9) | (c.month << 5) | c.day);
        EXPECT_EQ(PackedToDate(packed), c.expected) << c.month << "/" << c.day << "/" << c.year;
        EXPECT_EQ(UnpackDate(packed), DateToDayNumber(c.expected));
    }
}

TEST(TarqDatesPacked, DaysBetween) {
    EXPECT_EQ(PackedDaysBetween(DateToPacked(QDate(2023, 12, 31)), DateToPacked(QDate(2024, 1, 1))), 1);
    // The result is signed, and February 2024 has 29 days.
    EXPECT_EQ(PackedDaysBetween(DateToPacked(QDate(2024, 3, 1)), DateToPacked(QDate(2024, 2, 1))), -29);
}

TEST(TarqDatesText, LongDateAndLooseParsing) {
    EXPECT_EQ(LongDateText(DateToDayNumber(QDate(2024, 3, 15))), QStringLiteral("Friday, March 15, 2024"));

    // en_US: month/day/year.
    EXPECT_EQ(DayNumberToDate(ParseDateLoose(QStringLiteral("3/15/2024"))), QDate(2024, 3, 15));
    // The separator need not be the locale's own.
    EXPECT_EQ(DayNumberToDate(ParseDateLoose(QStringLiteral("03-15-2024"))), QDate(2024, 3, 15));
    // 0 stands for text that is no date; month 13 is not brought into range as a packed one is.
    EXPECT_EQ(ParseDateLoose(QStringLiteral("13/15/2024")), 0);
    EXPECT_EQ(ParseDateLoose(QStringLiteral("abc")), 0);
    EXPECT_EQ(ParseDateLoose(QString()), 0);

    struct Slash { const char* text; QDate expected; };
    // A two-digit year 24 means 2024, but 3/5/24 without leading zeros is refused. Text after a
    // four-digit year is passed over, and 30 February gives 0.
    const Slash slashes[] = {{"3/5/24", QDate()},          {"03/05/24", QDate(2024, 3, 5)},
                             {"12/31/1999", QDate(1999, 12, 31)}, {"02/30/2024", QDate()},
                             {"11/2/2099x", QDate(2099, 11, 2)}};
    for (const Slash& s : slashes) {
        const double value = ParseSlashDate(QString::fromLatin1(s.text));
        EXPECT_EQ(value, s.expected.isValid() ? double(DateToDayNumber(s.expected)) : 0.0) << s.text;
    }

    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::Japanese, QLocale::Japan)); // yyyy/MM/dd
    // The same routine now reads the year first, because the order of the parts comes from the
    // default locale.
    EXPECT_EQ(DayNumberToDate(ParseDateLoose(QStringLiteral("2024.03.15"))), QDate(2024, 3, 15));
    QLocale::setDefault(saved);
}

TEST(TarqDatesBytes, CompareAndCount) {
    const std::uint8_t a[] = {1, 2, 3}, b[] = {1, 3, 0}, c[] = {1, 2, 200};
    EXPECT_EQ(CompareBytes(a, b, 3), -1);
    EXPECT_EQ(CompareBytes(b, a, 3), 1);
    EXPECT_EQ(CompareBlocks(c, a, 3), 1); // unsigned: 200 > 3
    EXPECT_EQ(CompareBytes(a, a, 3), 0);
    // The arrays hold three bytes, so this call relies on the length wrapping to 0 and nothing
    // being read.
    EXPECT_EQ(CompareBytes(a, b, 0x10000), 0); // low 16 bits of the length are 0

    const std::uint8_t draw1[] = {0, 5, 7, 9}, draw2[] = {7, 5, 5, 0};
    EXPECT_EQ(CountMatchingBytes(draw1, 4, draw2, 4), 3); // 5 twice, 7 once; the 0 of draw1 never counts
    EXPECT_EQ(ByteSum(c, 3), 203);
    EXPECT_EQ(SumOfBytes(c, 3), 203);
    EXPECT_TRUE(ByteInBuffer(200, c, 3));
    EXPECT_FALSE(ByteInBuffer(200, c, 2));
    // 250 + 10 = 260, less 256 is 4; below, 3 - 5 = -2 becomes 254.
    EXPECT_EQ(AddByteWrap(250, 10), 4);
    EXPECT_EQ(AddByteWrap(3, -5), 254);
}

TEST(TarqDatesBytes, ScrambleRoundTripAndSwap) {
    // 21 counts the 19 characters of text and the two bytes after them, zero included, but not the
    // terminator.
    QByteArray data("The quick brown fox\x00\xff", 21);
    const QByteArray original = data;
    Scramble("key", data.data(), int(data.size()));
    EXPECT_NE(data, original);
    EXPECT_EQ(std::uint8_t(data[0]), std::uint8_t('T' + 'k'));
    EXPECT_EQ(std::uint8_t(data[3]), std::uint8_t(' ' + 'k')); // the key cycles from its first character
    Unscramble("key", data.data(), int(data.size()));
    EXPECT_EQ(data, original);
    // An empty key leaves the data as it is.
    Scramble(QByteArray(), data.data(), int(data.size()));
    EXPECT_EQ(data, original);

    std::uint8_t x[] = {1, 2, 3}, y[] = {4, 5, 6};
    SwapBlocks(x, y, 3);
    EXPECT_EQ(x[2], 6);
    EXPECT_EQ(y[0], 1);
}

TEST(TarqDatesRandom, SeededLettersAreLettersAndRepeatable) {
    const QString a = SeededLetters(20240315, 25);
    ASSERT_EQ(a.size(), 25);
    // Each character is checked, as the codes between Z and a are not letters.
    for (QChar ch : a) EXPECT_TRUE((ch >= 'A' && ch <= 'Z') || (ch >= 'a' && ch <= 'z')) << int(ch.unicode());
    EXPECT_EQ(SeededLetters(20240315, 25), a);
    EXPECT_NE(SeededLetters(20240316, 25), a);
}

} // namespace
