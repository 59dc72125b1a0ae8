// Checksums, packed dates, day numbers and byte-block routines of the utility library.
#include "TarqDates.h"

#include "TarqNumbers.h"
#include "TarqText.h"

#include <QLocale>
#include <QStringList>
#include <algorithm>
#include <array>
#include <cstring>
#include <zlib.h>
#if defined(__x86_64__) || defined(__i386__)
#include <immintrin.h>
#endif

namespace {

// Feeding each byte lowest bit first into a left-shifting register with $1021 is, mirrored, the
// right-shifting register with $8408 fed the usual way: one table step per byte, and the result mirrored.
struct Crc16Table {
    // An entry is the register left after eight right shifts of its byte value. For byte 1 the
    // register runs 8408, 4204, 2102, 1081, 8C48, 4624, 2312, 1189 (hex), so step[1] is 0x1189.
    std::array<std::uint16_t, 256> step{};
    constexpr Crc16Table() {
        for (int i = 0; i < 256; ++i) {
            std::uint16_t r = std::uint16_t(i);
            for (int k = 0; k < 8; ++k) r = (r & 1) ? std::uint16_t((r >> 1) ^ 0x8408) : std::uint16_t(r >> 1);
            step[i] = r;
        }
    }
};
// constexpr, so the table is worked out at compile time and is ready before any static initialiser
// could ask for a checksum.
constexpr Crc16Table kCrc16;

// Reverses the bit order by swapping neighbouring bits, then pairs, then nibbles, then the two
// bytes. 0x0001 goes through 0x0002, 0x0008 and 0x0080 to 0x8000.
std::uint16_t mirror16(std::uint16_t v) {
    v = std::uint16_t(((v >> 1) & 0x5555) | ((v & 0x5555) << 1));
    v = std::uint16_t(((v >> 2) & 0x3333) | ((v & 0x3333) << 2));
    v = std::uint16_t(((v >> 4) & 0x0F0F) | ((v & 0x0F0F) << 4));
    return std::uint16_t((v >> 8) | (v << 8));
}

// Day number 0. Earlier dates count as negative numbers, and 1 January 1900 is 2.
const QDate kDayZero(1899, 12, 30);

bool isLeap(int year) { return (year % 4 == 0 && year % 100 != 0) || year % 400 == 0; }

// The month must already be 1 to 12, because it indexes the table unchecked; PackedToDate clamps
// it first.
int daysInMonth(int month, int year) {
    static const int days[12] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    return month == 2 && isLeap(year) ? 29 : days[month - 1];
}

// The library's one pseudo-random generator: a 32-bit linear congruential sequence, deterministic per seed.
std::uint32_t g_randSeed = 0;

} // namespace

// A length of 65536 gives 0 without a byte being read, while 65537 runs over all 65537 bytes: the
// low 16 bits decide the early return but do not shorten the loop.
std::uint16_t Crc16(const void* block, std::int64_t length) {
    if ((length & 0xFFFF) == 0 || length < 0 || !block) return 0;
    const auto* p = static_cast<const std::uint8_t*>(block);
    std::uint16_t reg = 0;
    // The register's low byte, xored with the data byte, picks the table entry, and the high byte
    // moves down. A block holding the single byte 1 leaves 0x1189 here, which mirrored is the
    // result 0x9188.
    for (std::int64_t i = 0; i < length; ++i) reg = std::uint16_t((reg >> 8) ^ kCrc16.step[(reg ^ p[i]) & 0xFF]);
    return mirror16(reg);
}

#if defined(__x86_64__) || defined(__i386__)
namespace {

// zlib's CRC-32 by carry-less multiplication: four 128-bit lanes folded 64 bytes at a time, folded into
// one, then reduced to 32 bits (Barrett). Many times the table's speed, which a save of a large history
// needs several times over. length is at least 64 and a multiple of 16; crc comes and goes inverted.
__attribute__((target("pclmul,sse4.1"))) std::uint32_t clmulCrc32(const std::uint8_t* buf, std::size_t length,
                                                                   std::uint32_t crc) {
    // The constants are aligned to 16 bytes because _mm_load_si128 requires it; the data goes
    // through the unaligned load, so buf may start at any address.
    alignas(16) static const std::uint64_t k1k2[] = {0x0154442bd4, 0x01c6e41596};
    alignas(16) static const std::uint64_t k3k4[] = {0x01751997d0, 0x00ccaa009e};
    alignas(16) static const std::uint64_t k5k0[] = {0x0163cd6124, 0x0000000000};
    alignas(16) static const std::uint64_t poly[] = {0x01db710641, 0x01f7011641};
    auto load = [](const std::uint8_t* p) { return _mm_loadu_si128(reinterpret_cast<const __m128i*>(p)); };
    // These four loads read 64 bytes before any length test, which is why the caller must not come
    // with less.
    __m128i x1 = load(buf), x2 = load(buf + 16), x3 = load(buf + 32), x4 = load(buf + 48);
    // The incoming register is xored into the first four data bytes, so a checksum already begun
    // carries on.
    x1 = _mm_xor_si128(x1, _mm_cvtsi32_si128(int(crc)));
    __m128i x0 = _mm_load_si128(reinterpret_cast<const __m128i*>(k1k2));
    buf += 64;
    length -= 64;
    // With a length of 160, 96 bytes are left after the first loads; one turn here leaves 32, and
    // the 16-byte loop below takes them in two turns.
    while (length >= 64) {
        // The low-half products are taken first, because the next four lines overwrite the lanes
        // they come from. Low and high product xored together move a lane 64 bytes on, where the
        // new data joins it.
        const __m128i x5 = _mm_clmulepi64_si128(x1, x0, 0x00), x6 = _mm_clmulepi64_si128(x2, x0, 0x00),
                      x7 = _mm_clmulepi64_si128(x3, x0, 0x00), x8 = _mm_clmulepi64_si128(x4, x0, 0x00);
        x1 = _mm_xor_si128(_mm_xor_si128(_mm_clmulepi64_si128(x1, x0, 0x11), x5), load(buf));
        x2 = _mm_xor_si128(_mm_xor_si128(_mm_clmulepi64_si128(x2, x0, 0x11), x6), load(buf + 16));
        x3 = _mm_xor_si128(_mm_xor_si128(_mm_clmulepi64_si128(x3, x0, 0x11), x7), load(buf + 32));
        x4 = _mm_xor_si128(_mm_xor_si128(_mm_clmulepi64_si128(x4, x0, 0x11), x8), load(buf + 48));
        buf += 64;
        length -= 64;
    }
    x0 = _mm_load_si128(reinterpret_cast<const __m128i*>(k3k4));
    // The lanes are folded in data order: x1 holds the earliest bytes, so it takes in x2, then x3,
    // then x4.
    const __m128i rest[] = {x2, x3, x4};
    for (const __m128i& next : rest) {
        const __m128i x5 = _mm_clmulepi64_si128(x1, x0, 0x00);
        x1 = _mm_xor_si128(_mm_xor_si128(_mm_clmulepi64_si128(x1, x0, 0x11), next), x5);
    }
    while (length >= 16) {
        const __m128i x5 = _mm_clmulepi64_si128(x1, x0, 0x00);
        x1 = _mm_xor_si128(_mm_xor_si128(_mm_clmulepi64_si128(x1, x0, 0x11), load(buf)), x5);
        buf += 16;
        length -= 16;
    }
    const __m128i low32 = _mm_setr_epi32(~0, 0, ~0, 0);
    // Multiplies the low half of x1 by the high half of x0, which still holds k3k4 here; loading
    // k5k0 any earlier would spoil this step.
    __m128i t = _mm_clmulepi64_si128(x1, x0, 0x10);
    x1 = _mm_xor_si128(_mm_srli_si128(x1, 8), t);
    x0 = _mm_loadl_epi64(reinterpret_cast<const __m128i*>(k5k0));
    t = _mm_srli_si128(x1, 4);
    x1 = _mm_xor_si128(_mm_clmulepi64_si128(_mm_and_si128(x1, low32), x0, 0x00), t);
    x0 = _mm_load_si128(reinterpret_cast<const __m128i*>(poly));
    // Barrett reduction: the low 32 bits times the upper constant of poly estimate the quotient,
    // and that times the lower constant is the multiple to take away. The xor leaves the remainder
    // in bits 32 to 63, which the extract of element 1 returns.
    t = _mm_clmulepi64_si128(_mm_and_si128(x1, low32), x0, 0x10);
    t = _mm_clmulepi64_si128(_mm_and_si128(t, low32), x0, 0x00);
    x1 = _mm_xor_si128(x1, t);
    return std::uint32_t(_mm_extract_epi32(x1, 1));
}

// Both features are asked for because clmulCrc32 is compiled for both; on a processor lacking
// either, its instructions would stop the program. The answer is kept after the first call.
bool clmulAvailable() {
    static const bool available = __builtin_cpu_supports("pclmul") && __builtin_cpu_supports("sse4.1");
    return available;
}

} // namespace
#endif

std::uint32_t Crc32(const void* block, std::int64_t length) {
    if (length <= 0 || !block) return 0;
    const auto* p = static_cast<const Bytef*>(block);
    uLong crc = crc32(0L, Z_NULL, 0);
#if defined(__x86_64__) || defined(__i386__)
    if (length >= 64 && clmulAvailable()) {
        // Rounded down to a multiple of 16, as clmulCrc32 needs. Of 100 bytes it takes 96, and
        // zlib finishes the other 4 below.
        const std::int64_t whole = length & ~std::int64_t(15);
        // zlib hands its checksum out inverted, but the folding works on the bare register, so the
        // value is inverted on the way in and again on the way out.
        crc = ~clmulCrc32(p, std::size_t(whole), ~std::uint32_t(crc));
        p += whole;
        length -= whole;
    }
#endif
    while (length > 0) {
        // zlib takes a 32-bit count, so a longer block goes in pieces of at most 1 GiB, with crc
        // carried from one to the next.
        const uInt chunk = uInt(std::min<std::int64_t>(length, 1 << 30));
        crc = crc32(crc, p, chunk);
        p += chunk;
        length -= chunk;
    }
    return std::uint32_t(crc);
}

// An invalid date gives 0, which is also the number of 30 December 1899.
int DateToDayNumber(const QDate& date) { return date.isValid() ? int(kDayZero.daysTo(date)) : 0; }

QDate DayNumberToDate(int dayNumber) { return kDayZero.addDays(dayNumber); }

// 15 March 2024 becomes 74 * 512 + 3 * 32 + 15 = 37999. The seven year bits cover 1950 to 2077 and
// other years wrap round. Month and day are not masked, so they must come in range or they would
// spill into the neighbouring fields.
tPackedDate PackDateParts(int month, int day, int year) {
    return tPackedDate((((year - 1950) & 127) << 9) | (month << 5) | day);
}

tPackedDate DateToPacked(const QDate& date) {
    if (!date.isValid()) return 0;
    return PackDateParts(date.month(), date.day(), date.year());
}

// Does not single out 0: it comes back as 1 January 1950, so a caller that wants to tell "no date"
// apart must test for 0 beforehand.
QDate PackedToDate(tPackedDate packed) {
    const int year = (packed >> 9) + 1950;
    const int month = std::clamp((packed >> 5) & 15, 1, 12);
    // The day is clamped last because its limit depends on the clamped month and the year: day 31
    // of a stored February 2023 becomes 28.
    const int day = std::clamp(packed & 31, 1, daysInMonth(month, year));
    return QDate(year, month, day);
}

int UnpackDate(tPackedDate packed) { return DateToDayNumber(PackedToDate(packed)); }

int PackedDaysBetween(tPackedDate a, tPackedDate b) { return UnpackDate(b) - UnpackDate(a); }

// In Qt's format letters the month is a capital M. With English names, 18264 reads "Sunday,
// January 1, 1950".
QString LongDateText(int dayNumber) {
    return QLocale().toString(DayNumberToDate(dayNumber), QStringLiteral("dddd, MMMM d, yyyy"));
}

int ParseDateLoose(const QString& input) {
    const QLocale locale;
    const QString format = locale.dateFormat(QLocale::ShortFormat);
    // The separator is the first character of the short format that is neither a letter nor a
    // quote: "dd.MM.yy" gives a dot. The slash stays for a format without one.
    QChar sep = QLatin1Char('/');
    for (QChar c : format) {
        if (!c.isLetter() && c != QLatin1Char('\'')) {
            sep = c;
            break;
        }
    }
    QString text = input.trimmed();
    if (!text.contains(sep)) {
        // Any non-digit separates; a run of them is one separator.
        QString joined;
        // Folds a run of other characters into one separator: where the separator is a slash, "3 -
        // 15 2024" becomes "3/15/2024".
        bool lastWasSep = false;
        for (QChar c : text) {
            if (c >= QLatin1Char('0') && c <= QLatin1Char('9')) {
                joined += c;
                lastWasSep = false;
            } else if (!lastWasSep) {
                joined += sep;
                lastWasSep = true;
            }
        }
        // Separators left at either end are stripped next; they would otherwise give an empty
        // part, and an empty part makes the whole text no date.
        text = joined;
        while (text.startsWith(sep)) text.remove(0, 1);
        while (text.endsWith(sep)) text.chop(1);
    }
    const QStringList parts = text.split(sep);
    if (parts.size() < 2 || parts.size() > 3) return 0;
    int values[3] = {0, 0, 0};
    // The typed length is kept beside the value because "24" and "0024" are the same number, yet
    // only the first gets a century added.
    int digits[3] = {0, 0, 0};
    for (int i = 0; i < parts.size(); ++i) {
        bool ok = false;
        const QString part = parts[i].trimmed();
        values[i] = part.toInt(&ok);
        digits[i] = int(part.size());
        if (!ok || part.isEmpty() || values[i] < 0) return 0;
    }
    // The order of day, month and year as the short date format gives it.
    const qsizetype posY = format.indexOf(QLatin1Char('y'));
    const qsizetype posM = format.indexOf(QLatin1Char('M'));
    const qsizetype posD = format.indexOf(QLatin1Char('d'));
    int year = 0, month = 0, day = 0;
    int yearDigits = 4;
    if (parts.size() == 3) {
        struct Field { qsizetype pos; int* target; bool isYear; };
        Field fields[3] = {{posY, &year, true}, {posM, &month, false}, {posD, &day, false}};
        // Sorting by position in the format lines the targets up with the typed parts. For
        // "dd.MM.yy", 15.3.24 puts 15 in day, 3 in month and 24 in year.
        std::sort(std::begin(fields), std::end(fields), [](const Field& a, const Field& b) { return a.pos < b.pos; });
        for (int i = 0; i < 3; ++i) {
            *fields[i].target = values[i];
            if (fields[i].isYear) yearDigits = digits[i];
        }
    } else {
        // No year given: the current year, month and day in the format's order.
        year = QDate::currentDate().year();
        if (posD >= 0 && posD < posM) {
            day = values[0];
            month = values[1];
        } else {
            month = values[0];
            day = values[1];
        }
    }
    if (yearDigits <= 2) {
        // Two-digit years fall within 50 years of the present.
        const int now = QDate::currentDate().year();
        // If the current year were 2025, 75 would become 2075 and stay, while 80 would become 2080
        // and drop to 1980. The upward step matters late in a century: in 2060, 05 first gives
        // 2005 and then 2105.
        year += now - now % 100;
        if (year > now + 50) year -= 100;
        else if (year <= now - 50) year += 100;
    }
    const QDate date(year, month, day);
    return date.isValid() ? DateToDayNumber(date) : 0;
}

// The length test runs on the raw text: "5/12/24" has 7 characters and gives 0, while "05/12/24"
// has 8 and is read.
double ParseSlashDate(const QString& input) {
    if (input.size() <= 7) return 0;
    QString text = input;
    const QString slash = QStringLiteral("/");
    const int month = NextInteger(text, slash);
    const int day = NextInteger(text, slash);
    int year = ParseLooseInteger(text);
    if (year >= 1 && year <= 99) year += 2000;
    const QDate date(year, month, day);
    return date.isValid() ? double(DateToDayNumber(date)) : 0.0;
}

// Only the low 16 bits of the length count, so 65540 compares 4 bytes. memcmp promises just a
// sign, which is brought to -1, 0 or 1.
int CompareBytes(const void* a, const void* b, int length) {
    const int n = length & 0xFFFF;
    if (n == 0) return 0;
    const int c = std::memcmp(a, b, std::size_t(n));
    return c < 0 ? -1 : (c > 0 ? 1 : 0);
}

int CompareBlocks(const void* a, const void* b, int length) { return CompareBytes(a, b, length); }

// Bytes count as 0 to 255. Up to 8,421,504 bytes the sum fits in 32 bits whatever they hold.
std::int32_t ByteSum(const void* block, int length) {
    const auto* p = static_cast<const std::uint8_t*>(block);
    std::int32_t sum = 0;
    for (int i = 0; i < length; ++i) sum += p[i];
    return sum;
}

std::int32_t SumOfBytes(const void* block, int length) { return ByteSum(block, length); }

// Repeats count in full: for a = {1, 1, 0} and b = {1, 2, 1} the result is 4. The time grows with
// the product of the two lengths.
int CountMatchingBytes(const void* a, int lengthA, const void* b, int lengthB) {
    const auto* pa = static_cast<const std::uint8_t*>(a);
    const auto* pb = static_cast<const std::uint8_t*>(b);
    int count = 0;
    for (int i = 0; i < lengthA; ++i) {
        if (pa[i] == 0) continue;
        for (int j = 0; j < lengthB; ++j)
            if (pa[i] == pb[j]) ++count;
    }
    return count;
}

// The length is tested before the cast, since a negative one would turn into a huge size_t.
bool ByteInBuffer(std::uint8_t value, const void* block, int length) {
    return length > 0 && std::memchr(block, value, std::size_t(length)) != nullptr;
}

void SwapByte(std::uint8_t& a, std::uint8_t& b) { std::swap(a, b); }

void SwapInt(std::int32_t& a, std::int32_t& b) { std::swap(a, b); }

// Exchanges byte by byte, so the blocks must not partly overlap, or bytes already swapped would be
// swapped again.
void SwapBlocks(void* a, void* b, int length) {
    auto* pa = static_cast<std::uint8_t*>(a);
    auto* pb = static_cast<std::uint8_t*>(b);
    for (int i = 0; i < length; ++i) std::swap(pa[i], pb[i]);
}

// Wraps in both directions: 250 plus 10 gives 4, and 0 minus 1 gives 255.
std::uint8_t AddByteWrap(std::uint8_t value, int delta) { return std::uint8_t((int(value) + delta) & 0xFF); }

// The key starts over with every call, so data scrambled in pieces must be unscrambled in the same
// pieces. With key bytes 1, 2 the buffer FF 10 20 (hex) becomes 00 12 21.
void Scramble(const QByteArray& key, void* buffer, int length) {
    if (key.isEmpty() || length <= 0) return;
    auto* p = static_cast<std::uint8_t*>(buffer);
    const auto n = key.size();
    for (int i = 0; i < length; ++i) p[i] = std::uint8_t(p[i] + std::uint8_t(key[i % n]));
}

void Unscramble(const QByteArray& key, void* buffer, int length) {
    if (key.isEmpty() || length <= 0) return;
    auto* p = static_cast<std::uint8_t*>(buffer);
    const auto n = key.size();
    for (int i = 0; i < length; ++i) p[i] = std::uint8_t(p[i] - std::uint8_t(key[i % n]));
}

// The state moves on even when the range is 0 or less, so such a call still shifts later draws.
// The result is the top half of state times range, which stays below range without a division.
int SeededRandom(int range) {
    g_randSeed = g_randSeed * 0x08088405u + 1u;
    if (range <= 0) return 0;
    return int((std::uint64_t(g_randSeed) * std::uint64_t(range)) >> 32);
}

// Resets the state shared with SeededRandom and leaves it n draws further on. Seed 0 starts with
// "AB": the states 1 and 0x08088406, times 52, have the top halves 0 and 1.
QString SeededLetters(std::uint32_t seed, int n) {
    g_randSeed = seed;
    QString text;
    text.reserve(std::max(n, 0));
    for (int i = 0; i < n; ++i) {
        const int r = SeededRandom(52);
        // Draws 0 to 25 are capitals and 26 to 51 small letters, so 27 is "b".
        text += QChar(r < 26 ? 'A' + r : 'a' + (r - 26));
    }
    return text;
}
