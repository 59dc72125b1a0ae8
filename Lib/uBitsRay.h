// Combinations of positions held as bit masks, sets of lottery numbers, binomial counts and sums of numbers.
#pragma once

#include <QString>

#include <array>
#include <cstdint>
#include <span>
#include <stdexcept>

class EIntOverflow : public std::overflow_error {
public:
    EIntOverflow() : std::overflow_error("Integer overflow") {}
};

struct tNumberSet13;

// A set of the numbers 0..127: number n is bit n mod 32 of word n div 32. Numbers outside are ignored.
struct tNumberSet128 {
    std::array<uint32_t, 4> w{};

    bool Has(int n) const { return n >= 0 && n < 128 && (w[n >> 5] >> (n & 31) & 1u) != 0; }
    void Include(int n) {
        if (n >= 0 && n < 128) w[n >> 5] |= 1u << (n & 31);
    }
    void Exclude(int n) {
        if (n >= 0 && n < 128) w[n >> 5] &= ~(1u << (n & 31));
    }
    void Clear() { w = {}; }
    bool IsEmpty() const { return (w[0] | w[1] | w[2] | w[3]) == 0; }
    int Count() const;
    // Numbers above 103 do not fit the 13-byte form and are dropped.
    tNumberSet13 ToSet13() const;
    bool operator==(const tNumberSet128&) const = default;
};

// The 13-byte form of a number set kept in history files: number n (0..103) is bit n mod 8 of byte n div 8.
struct tNumberSet13 {
    static constexpr int Size = 13;
    std::array<uint8_t, Size> b{};

    bool Has(int n) const { return n >= 0 && n < 104 && (b[n >> 3] >> (n & 7) & 1u) != 0; }
    void Include(int n) {
        if (n >= 0 && n < 104) b[n >> 3] = static_cast<uint8_t>(b[n >> 3] | 1u << (n & 7));
    }
    void Exclude(int n) {
        if (n >= 0 && n < 104) b[n >> 3] = static_cast<uint8_t>(b[n >> 3] & ~(1u << (n & 7)));
    }
    void Clear() { b = {}; }
    bool IsEmpty() const;
    int Count() const;
    tNumberSet128 ToSet128() const;
    // Reads or writes the 13 bytes at p.
    static tNumberSet13 FromBytes(const uint8_t* p);
    void ToBytes(uint8_t* p) const;
    bool operator==(const tNumberSet13&) const = default;
};

// Room for every number of a 128-number set and the closing 0 byte.
using tSetBytes = std::array<uint8_t, 129>;

void IntersectSets(const tNumberSet128& a, const tNumberSet128& b, tNumberSet128& r);
bool IsSubsetOf(const tNumberSet128& a, const tNumberSet128& b);
int CommonCount(const tNumberSet128& a, const tNumberSet128& b);
// Number n becomes n + 1; 127 drops out.
void ShiftSetLeft(tNumberSet128& set);
// The set's numbers in ascending order, then a 0 byte. Returns how many numbers were written.
int SetToBytes(const tNumberSet128& set, tSetBytes& bytes);
int BitCount32(uint32_t word);
// The highest set bit in the words 0 .. n div 32 (at most all four); -1 when none.
int HighestSetBit(int n, const tNumberSet128& set);
// Steps a k-subset of the positions 0..n-1 to the next one in lexicographic order and returns its highest
// position; -1 after the last one (the set is then empty) or when the set holds a position at or above n.
int NextCombination(tNumberSet128& set, int n, int k);

// Enumerates the k-subsets of the positions 0..n-1 (n at most 128) in lexicographic order, in place: the
// current combination is the first one after construction and after Reset, and Next steps to the next.
class tBitRay {
public:
    // k outside 0..n gives no combination at all: the count is 0 and Next returns -1.
    tBitRay(int k, int n);

    void Reset();
    // Counts the step and moves on; returns the highest position of the new combination or -1 after the last.
    int Next();
    // The set of values[i] for every position i of the combination; positions beyond values are skipped.
    void MapToSet(std::span<const uint8_t> values, tNumberSet128& set) const;
    // Moves every position of the combination up by one.
    void ShiftLeft() { ShiftSetLeft(m_combination); }

    int K() const { return m_k; }
    int N() const { return m_n; }
    // C(n, k); saturates at the largest 64-bit value.
    int64_t Count() const { return m_count; }
    int64_t Steps() const { return m_steps; }
    const tNumberSet128& Combination() const { return m_combination; }

private:
    int m_k;
    int m_n;
    int64_t m_count;
    int64_t m_steps = 0;
    tNumberSet128 m_combination;
};

// Fills the table of C(n, k) for n <= 100 and k <= 10 once; Binomial calls it itself.
void BuildBinomialTable();
// C(n, k) from the table; 1 when k < 0, n < k, n > 100 or k > 10.
int64_t Binomial(int n, int k);
// C(n, k) as a real product, rounded; 0 when n < k. Values beyond the 64-bit range give the largest one.
int64_t CombinationsRounded(int n, int k);
// C(n, k) computed exactly; 1 when n < k or k <= 0. Beyond the signed 64-bit range it throws EIntOverflow,
// except for values too large even for a real number, which give 0.
int64_t CombinationsGuarded(int n, int k);

// n (n + 1) / 2; throws EIntOverflow when n (n + 1) does not fit 32 bits.
int TriangularNumber(int n);
// The sum of the k highest numbers of 1..n.
int SumOfHighest(int k, int n);
// The middle between the lowest and the highest possible sum of k numbers out of 1..n.
double MidpointSum(int k, int n);
// The count in thousands, millions, ... with one decimal and the word ("14.0 Million"; "999.0 " below 1000).
QString LargeCountText(int64_t count);

// "1,2,3": the numbers 0..103 of the set.
QString NumberSetToText(const tNumberSet13& set);
// Reads "1,2,3": digits make a number, each comma and the end add it (a trailing comma adds 0); other
// characters are skipped, numbers above 103 ignored. A text without digits or commas gives the empty set.
tNumberSet13 TextToNumberSet(const QString& text);
// "01-02-03": the numbers 0..100 of the set, two digits each.
QString NumberSetToDashText(const tNumberSet13& set);
// The bytes as two-digit numbers joined by "-".
QString NumbersToDashText(std::span<const uint8_t> numbers);
