// Combinations of positions held as bit masks, sets of lottery numbers, binomial counts and sums of numbers.
#include "uBitsRay.h"

#include "Fmt.h"

#include <QStringList>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>

namespace {

// Bits per byte value: cheaper than a library call where the processor's own count is not assumed.
constexpr std::array<uint8_t, 256> kBitsInByte = [] {
    std::array<uint8_t, 256> t{};
    // Each entry builds on a smaller one that is already filled: t[3] = 1 + t[1] = 2, then t[6] =
    // 0 + t[3] = 2.
    for (int i = 1; i < 256; ++i)
        t[i] = static_cast<uint8_t>((i & 1) + t[i >> 1]);
    return t;
}();

} // namespace

int tNumberSet128::Count() const {
    return BitCount32(w[0]) + BitCount32(w[1]) + BitCount32(w[2]) + BitCount32(w[3]);
}

tNumberSet13 tNumberSet128::ToSet13() const {
    tNumberSet13 r;
    // Byte i lies in word i div 4: byte 5 is bits 8..15 of word 1. Byte 12 takes only the low 8
    // bits of word 3, which is where 104..127 are lost.
    for (int i = 0; i < tNumberSet13::Size; ++i)
        r.b[i] = static_cast<uint8_t>(w[i >> 2] >> ((i & 3) * 8));
    return r;
}

bool tNumberSet13::IsEmpty() const {
    return std::all_of(b.begin(), b.end(), [](uint8_t x) { return x == 0; });
}

int tNumberSet13::Count() const {
    int c = 0;
    for (uint8_t x : b)
        c += kBitsInByte[x];
    return c;
}

tNumberSet128 tNumberSet13::ToSet128() const {
    tNumberSet128 r;
    for (int i = 0; i < Size; ++i)
        r.w[i >> 2] |= uint32_t{b[i]} << ((i & 3) * 8);
    return r;
}

tNumberSet13 tNumberSet13::FromBytes(const uint8_t* p) {
    tNumberSet13 r;
    std::copy(p, p + Size, r.b.begin());
    return r;
}

void tNumberSet13::ToBytes(uint8_t* p) const {
    std::copy(b.begin(), b.end(), p);
}

// r may be the same object as a or b, because each word is read before it is overwritten.
void IntersectSets(const tNumberSet128& a, const tNumberSet128& b, tNumberSet128& r) {
    for (int i = 0; i < 4; ++i)
        r.w[i] = a.w[i] & b.w[i];
}

// Looks for a number of a that b lacks; an empty a is therefore a subset of every b.
bool IsSubsetOf(const tNumberSet128& a, const tNumberSet128& b) {
    for (int i = 0; i < 4; ++i)
        if ((a.w[i] & ~b.w[i]) != 0) return false;
    return true;
}

int CommonCount(const tNumberSet128& a, const tNumberSet128& b) {
    int c = 0;
    for (int i = 0; i < 4; ++i)
        c += BitCount32(a.w[i] & b.w[i]);
    return c;
}

void ShiftSetLeft(tNumberSet128& set) {
    // Goes from the top word down so that the word below still has its old bit 31 when that bit is
    // carried: 31 becomes 32, bit 0 of word 1.
    for (int i = 3; i > 0; --i)
        set.w[i] = set.w[i] << 1 | set.w[i - 1] >> 31;
    set.w[0] <<= 1;
}

int SetToBytes(const tNumberSet128& set, tSetBytes& bytes) {
    int count = 0;
    for (int i = 0; i < 4; ++i) {
        // word & (word - 1) clears the lowest set bit, so the loop runs once per number and yields
        // them ascending.
        for (uint32_t word = set.w[i]; word != 0; word &= word - 1)
            bytes[count++] = static_cast<uint8_t>(i * 32 + std::countr_zero(word));
    }
    // A full set puts this 0 in the last slot, 128. The number 0 is itself written as a 0 byte, so
    // the returned count, not the first 0, gives the length.
    bytes[count] = 0;
    return count;
}

int BitCount32(uint32_t word) {
    return kBitsInByte[word & 0xFF] + kBitsInByte[word >> 8 & 0xFF] + kBitsInByte[word >> 16 & 0xFF] +
           kBitsInByte[word >> 24];
}

// n only selects the words, not a bit within the last one: with n = 5 and 20 in the set the result
// is 20.
int HighestSetBit(int n, const tNumberSet128& set) {
    if (n < 0) return -1;
    for (int i = std::min(n / 32, 3); i >= 0; --i)
        if (set.w[i] != 0) return i * 32 + 31 - std::countl_zero(set.w[i]);
    return -1;
}

namespace {

using u128 = unsigned __int128;
static_assert(std::endian::native == std::endian::little, "the set's words are read as one 128-bit value");

// On a little-endian machine word 0 becomes the lowest 32 bits, so number n is bit n of the
// result.
u128 toBits(const tNumberSet128& set) {
    u128 x;
    std::memcpy(&x, set.w.data(), sizeof x);
    return x;
}

void fromBits(tNumberSet128& set, u128 x) {
    std::memcpy(set.w.data(), &x, sizeof x);
}

int highestBit(u128 x) {
    const auto hi = static_cast<uint64_t>(x >> 64);
    if (hi != 0) return 127 - std::countl_zero(hi);
    const auto lo = static_cast<uint64_t>(x);
    return lo != 0 ? 63 - std::countl_zero(lo) : -1;
}

u128 lowBits(int count) {
    // Shifting a 128-bit value by 128 is undefined, so the full mask needs its own case.
    return count >= 128 ? ~u128{0} : (u128{1} << count) - 1;
}

} // namespace

int NextCombination(tNumberSet128& set, int n, int k) {
    // One step costs a few operations on the whole 128-bit mask; the charts walk millions of them.
    n = std::min(n, 128);
    u128 x = toBits(set);
    const int h = highestBit(x);
    if (h < 0 || h >= n) return -1;
    if (h + 1 < n) {
        // Adding the bit's own value carries it one place up and leaves the lower bits alone: with
        // n = 4, {0,1} is 3, and 3 + 2 = 5 is {0,2}.
        fromBits(set, x + (u128{1} << h)); // bit h moves up to the free bit h + 1
        return h + 1;
    }
    // The top position is taken: clear the run of positions at the top and rebuild it, one longer, right
    // above the next lower position, which gives way.
    const int run = n - 1 - highestBit(~x & lowBits(n));
    x &= lowBits(n - run);
    fromBits(set, x);
    // All k positions stood at the top, so this was the last combination; the set was already
    // stored empty.
    if (run == k) return -1;
    const int g = highestBit(x);
    // Reached when the set held fewer than k positions and all of them were in the run.
    if (g < 0) return -1;
    x &= ~(u128{1} << g);
    x |= lowBits(run + 1) << (g + 1);
    fromBits(set, x);
    return g + 1 + run;
}

namespace {

constexpr int kTableN = 100;
constexpr int kTableK = 10;
using BinomialTable = std::array<std::array<int64_t, kTableK + 1>, kTableN + 1>;

const BinomialTable& binomialTable() {
    // Built on the first call and kept; the language guarantees a single initialization even when
    // threads call at once.
    static const BinomialTable table = [] {
        BinomialTable t{};
        for (int i = 0; i <= kTableN; ++i) {
            t[i][0] = 1;
            if (i <= kTableK) t[i][i] = 1;
            // Stops before the diagonal, which is set above, so both entries of the previous row
            // it adds are already filled.
            for (int j = 1; j <= std::min(i - 1, kTableK); ++j)
                t[i][j] = t[i - 1][j - 1] + t[i - 1][j];
        }
        return t;
    }();
    return table;
}

// Exact C(n, k) for 0 <= k <= n; false when it exceeds the signed 64-bit range.
bool exactBinomial(int64_t n, int64_t k, int64_t& result) {
    k = std::min(k, n - k); // the partial products then only grow, so none overflows before the last
    unsigned __int128 a = 1;
    for (int64_t i = 0; i < k; ++i) {
        // Multiplying before dividing keeps each step whole, since a is then C(n, i + 1): for C(5,
        // 2) it is 5, then 5 * 4 / 2 = 10.
        a = a * static_cast<unsigned __int128>(n - i) / static_cast<unsigned __int128>(i + 1);
        // Stopping here also keeps the next product of two 63-bit factors within 128 bits.
        if (a > static_cast<unsigned __int128>(std::numeric_limits<int64_t>::max())) return false;
    }
    result = static_cast<int64_t>(a);
    return true;
}

} // namespace

void BuildBinomialTable() {
    binomialTable();
}

int64_t Binomial(int n, int k) {
    if (k < 0 || n < k || n > kTableN || k > kTableK) return 1;
    return binomialTable()[n][k];
}

int64_t CombinationsRounded(int n, int k) {
    if (n < k) return 0;
    long double a = 1;
    for (; k > 0; --n, --k)
        a = a * n / k;
    // Adding a half before the cut to an integer rounds to the nearest; the steps may be
    // fractional, as in 5 / 2 = 2.5, then 2.5 * 4 / 1 = 10.
    a += 0.5L;
    // Tested before the conversion, which is undefined for a value out of range; an infinite
    // product ends here too.
    if (!(a < 0x1p63L)) return std::numeric_limits<int64_t>::max();
    return static_cast<int64_t>(a);
}

int64_t CombinationsGuarded(int n, int k) {
    if (n < k || k <= 0) return 1;
    int64_t r;
    if (exactBinomial(n, k, r)) return r;
    // Too large for 64 bits. A product beyond even the real range counts as a failed computation (0);
    // anything smaller is an overflow the caller must hear of.
    long double a = 1;
    for (; k > 0; --n, --k) {
        a = a / k * n;
        if (!std::isfinite(a)) return 0;
    }
    throw EIntOverflow();
}

int TriangularNumber(int n) {
    // The limit applies before halving: 46340 passes with the product 2147441940, while 46341
    // throws although its half would fit.
    const int64_t p = int64_t{n} * (int64_t{n} + 1);
    if (p > std::numeric_limits<int32_t>::max() || p < std::numeric_limits<int32_t>::min())
        throw EIntOverflow();
    return static_cast<int>(p / 2);
}

int SumOfHighest(int k, int n) {
    // For k = 2 and n = 5 this is 15 - 6 = 9, the sum of 4 and 5.
    return TriangularNumber(n) - TriangularNumber(n - k);
}

double MidpointSum(int k, int n) {
    return (SumOfHighest(k, n) + TriangularNumber(k)) / 2.0;
}

QString LargeCountText(int64_t count) {
    static const char* const words[] = {"",         "Thousand",    "Million",     "Billion",
                                        "Trillion", "Quadrillion", "Quintillion", "Sextillion"};
    double v = static_cast<double>(count);
    int i = 0;
    // 14000000 is divided twice and becomes 14.0 with "Million"; exactly 1000 is not divided, and
    // neither is a negative count.
    while (v > 1000 && i < 7) {
        v /= 1000;
        ++i;
    }
    return Fmt(QStringLiteral("%.1n %s"), {v, QString::fromLatin1(words[i])});
}

QString NumberSetToText(const tNumberSet13& set) {
    QStringList parts;
    for (int n = 0; n < 104; ++n)
        if (set.Has(n)) parts << QString::number(n);
    return parts.join(u',');
}

tNumberSet13 TextToNumberSet(const QString& text) {
    tNumberSet13 set;
    int number = 0;
    bool any = false;
    for (const QChar c : text) {
        if (c >= u'0' && c <= u'9') {
            // Past 103 nothing fits the set; stop growing so long digit runs cannot overflow.
            if (number <= 103) number = number * 10 + (c.unicode() - u'0');
            any = true;
        } else if (c == u',') {
            // An empty piece still adds its 0, so "1,,3" gives 0, 1 and 3.
            set.Include(number);
            number = 0;
            any = true;
        }
    }
    if (any) set.Include(number);
    return set;
}

QString NumberSetToDashText(const tNumberSet13& set) {
    QStringList parts;
    for (int n = 0; n <= 100; ++n)
        if (set.Has(n)) parts << QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
    return parts.join(u'-');
}

QString NumbersToDashText(std::span<const uint8_t> numbers) {
    QString s;
    s.reserve(static_cast<qsizetype>(numbers.size()) * 3);
    for (size_t i = 0; i < numbers.size(); ++i) {
        if (i > 0) s += u'-';
        s += QStringLiteral("%1").arg(numbers[i], 2, 10, QLatin1Char('0'));
    }
    return s;
}

tBitRay::tBitRay(int k, int n) : m_k(k), m_n(std::clamp(n, 0, 128)) {
    // k is compared with the limited n, so k = 130 with n = 200 counts as outside.
    if (k < 0 || k > m_n) {
        m_count = 0;
    } else if (m_n <= kTableN && k <= kTableK) {
        m_count = Binomial(m_n, k);
    } else if (!exactBinomial(m_n, k, m_count)) {
        // Only the count is capped; stepping uses it just to tell whether there is any
        // combination, so the walk is not cut short.
        m_count = std::numeric_limits<int64_t>::max();
    }
    // Must follow the count, because Reset leaves the combination empty when the count is 0.
    Reset();
}

void tBitRay::Reset() {
    m_steps = 0;
    m_combination.Clear();
    if (m_count == 0) return;
    for (int p = 0; p < m_k; ++p)
        m_combination.Include(p);
}

int tBitRay::Next() {
    // Counted even when the step finds no further combination, so a full walk ends with Steps
    // equal to Count.
    ++m_steps;
    if (m_count == 0) return -1;
    // With k = 0 the single combination is the empty one, and the first step already returns -1.
    return NextCombination(m_combination, m_n, m_k);
}

void tBitRay::MapToSet(std::span<const uint8_t> values, tNumberSet128& set) const {
    std::array<uint32_t, 4> out{};
    for (int i = 0; i < 4; ++i) {
        for (uint32_t word = m_combination.w[i]; word != 0; word &= word - 1) {
            const size_t p = static_cast<size_t>(i * 32 + std::countr_zero(word));
            if (p >= values.size()) continue;
            const unsigned v = values[p];
            // Positions {0,2} with the values 7, 9, 12 give {7,12}; equal values merge into one
            // number, and values from 128 up are dropped.
            if (v < 128) out[v >> 5] |= 1u << (v & 31);
        }
    }
    set.w = out;
}
