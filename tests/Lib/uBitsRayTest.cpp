// Tests of the combination enumerator, the number sets and their texts, binomial counts and sums.
#include "uBitsRay.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using Combination = std::vector<int>;

std::vector<int> members(const tNumberSet128& s) {
    std::vector<int> v;
    for (int n = 0; n < 128; ++n)
        if (s.Has(n)) v.push_back(n);
    return v;
}

tNumberSet128 setOf(std::initializer_list<int> numbers) {
    tNumberSet128 s;
    for (int n : numbers)
        s.Include(n);
    return s;
}

// The reference: k ascending indices advanced like an odometer.
std::vector<Combination> lexicographicSubsets(int k, int n) {
    // This needs k from 0 to n; with k above n no index ever meets its limit and the loop does not
    // end. For k = 0 the list gets one empty combination, then i starts at -1 and the function
    // returns.
    std::vector<Combination> all;
    Combination c(k);
    for (int i = 0; i < k; ++i)
        c[i] = i;
    while (true) {
        all.push_back(c);
        int i = k - 1;
        // Index i can rise no further than n - k + i, because the indices after it need room. For
        // k = 2, n = 5 at {0, 4}, c[1] is at its limit 4 but c[0] is below its limit 3, so it
        // becomes 1 and the tail restarts: {1, 2}.
        while (i >= 0 && c[i] == n - k + i)
            --i;
        if (i < 0) return all;
        ++c[i];
        for (int j = i + 1; j < k; ++j)
            c[j] = c[j - 1] + 1;
    }
}

unsigned __int128 exactChoose(int n, int k) {
    unsigned __int128 a = 1;
    for (int i = 0; i < k; ++i)
        a = a * unsigned(n - i) / unsigned(i + 1);
    return a;
}

} // namespace

TEST(tBitRay, VisitsEverySubsetInLexicographicOrder) {
    const struct {
        int k, n;
    } cases[] = {
        {2, 5}, {3, 3}, {1, 1}, {0, 4}, {4, 33}, {3, 40}, {2, 128}, {127, 128}, {33, 35}, {6, 20}, {5, 24},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << "k=" << c.k << " n=" << c.n);
        tBitRay ray(c.k, c.n);
        const auto expected = lexicographicSubsets(c.k, c.n);
        ASSERT_EQ(ray.Count(), static_cast<int64_t>(expected.size()));
        for (size_t i = 0; i < expected.size(); ++i) {
            ASSERT_EQ(members(ray.Combination()), expected[i]) << "step " << i;
            // Next moves to the following combination and returns its highest position, or -1 once
            // there is none. The failing call counts as a step too: for k = 2, n = 5 the tenth
            // Next returns -1 and Steps is 10.
            const int high = ray.Next();
            ASSERT_EQ(ray.Steps(), static_cast<int64_t>(i) + 1);
            if (i + 1 < expected.size())
                ASSERT_EQ(high, expected[i + 1].empty() ? -1 : expected[i + 1].back());
            else
                ASSERT_EQ(high, -1);
        }
        EXPECT_EQ(ray.Next(), -1);
        ray.Reset();
        EXPECT_EQ(ray.Steps(), 0);
        EXPECT_EQ(members(ray.Combination()), expected.front());
    }
}

TEST(tBitRay, ImpossibleSizesGiveNoCombination) {
    // A k below 0 or above n has no combination at all, unlike k = 0, which has one, the empty
    // set.
    for (auto [k, n] : std::vector<std::pair<int, int>>{{4, 3}, {-1, 5}, {1, 0}}) {
        tBitRay ray(k, n);
        EXPECT_EQ(ray.Count(), 0) << k << "," << n;
        EXPECT_TRUE(ray.Combination().IsEmpty());
        EXPECT_EQ(ray.Next(), -1);
    }
}

TEST(tBitRay, ShiftedOnceSkipsPositionZero) {
    // Positions 0..4 shifted once: the 2-subsets of 1..4.
    tBitRay ray(2, 5);
    // {0, 1} becomes {1, 2} while the upper end stays at 4, so the run covers 6 of the 10 pairs.
    // The start is stored before the loop because Next returns only for the ones after it.
    ray.ShiftLeft();
    std::vector<Combination> seen{members(ray.Combination())};
    while (ray.Next() >= 0)
        seen.push_back(members(ray.Combination()));
    EXPECT_EQ(seen, (std::vector<Combination>{{1, 2}, {1, 3}, {1, 4}, {2, 3}, {2, 4}, {3, 4}}));
}

TEST(tBitRay, MapToSetTranslatesPositionsToNumbers) {
    const uint8_t values[] = {7, 12, 40, 99, 127};
    tBitRay ray(3, 5);
    ray.Next();
    ray.Next(); // {0, 1, 4}
    // The old members 1 and 2 must be gone afterwards: MapToSet replaces the contents and does not
    // add to them.
    tNumberSet128 set = setOf({1, 2});
    ray.MapToSet(values, set);
    EXPECT_EQ(members(set), (std::vector<int>{7, 12, 127}));
    ray.MapToSet(std::span<const uint8_t>(values, 2), set); // position 4 has no value
    EXPECT_EQ(members(set), (std::vector<int>{7, 12}));
}

TEST(NumberSets, WordOperationsAcrossWordBoundaries) {
    const tNumberSet128 a = setOf({0, 31, 32, 63, 64, 100, 127});
    const tNumberSet128 b = setOf({31, 32, 64, 101, 127});
    tNumberSet128 r;
    IntersectSets(a, b, r);
    EXPECT_EQ(members(r), (std::vector<int>{31, 32, 64, 127}));
    EXPECT_EQ(CommonCount(a, b), 4);
    EXPECT_TRUE(IsSubsetOf(r, a));
    EXPECT_FALSE(IsSubsetOf(b, a));
    EXPECT_TRUE(IsSubsetOf(tNumberSet128{}, b));
    EXPECT_EQ(a.Count(), 7);

    tNumberSet128 s = a;
    // Every number moves up by one: 31 and 63 cross a word boundary to 32 and 64, and 127 falls
    // out, so six of the seven remain.
    ShiftSetLeft(s);
    EXPECT_EQ(members(s), (std::vector<int>{1, 32, 33, 64, 65, 101}));

    tSetBytes bytes;
    // The filler shows that a 0 is really written after the last number, here at index 5.
    bytes.fill(0xEE);
    EXPECT_EQ(SetToBytes(b, bytes), 5);
    EXPECT_EQ(std::vector<int>(bytes.begin(), bytes.begin() + 6),
              (std::vector<int>{31, 32, 64, 101, 127, 0}));
    EXPECT_EQ(SetToBytes(tNumberSet128{}, bytes), 0);
    EXPECT_EQ(bytes[0], 0);

    EXPECT_EQ(BitCount32(0xF0F0F0F1u), 17);
    // The bounds are inclusive: 63 finds 63 and 31 finds 31. Bound 95 passes over 100 and 127 down
    // to 64, whereas 96 is expected to give 127.
    const struct {
        int bound;
        int highest;
    } bounds[] = {{128, 127}, {127, 127}, {96, 127}, {95, 64}, {63, 63}, {31, 31}, {-1, -1}};
    for (const auto& c : bounds)
        EXPECT_EQ(HighestSetBit(c.bound, a), c.highest) << c.bound;
    EXPECT_EQ(HighestSetBit(128, tNumberSet128{}), -1);
}

TEST(NumberSets, ThirteenByteFormAndConversions) {
    const tNumberSet128 wide = setOf({0, 9, 31, 32, 103, 104, 127});
    const tNumberSet13 narrow = wide.ToSet13();
    uint8_t raw[13];
    // Number n is bit n % 8 of byte n / 8, lowest bit first: 9 sets 0x02 in byte 1 and 103 sets
    // 0x80 in byte 12. 104 and 127 have no place in 13 bytes and are lost.
    narrow.ToBytes(raw);
    const uint8_t expected[13] = {0x01, 0x02, 0, 0x80, 0x01, 0, 0, 0, 0, 0, 0, 0, 0x80};
    EXPECT_TRUE(std::equal(raw, raw + 13, expected));
    EXPECT_EQ(tNumberSet13::FromBytes(raw), narrow);
    EXPECT_EQ(members(narrow.ToSet128()), (std::vector<int>{0, 9, 31, 32, 103}));
    EXPECT_EQ(narrow.Count(), 5);
    EXPECT_TRUE(tNumberSet13{}.IsEmpty());
}

TEST(NumberSets, Texts) {
    // An empty field beside a comma counts as 0, but a text that is empty or only spaces gives an
    // empty set. Letters are dropped and the digits around them join, so a1b2 is 12.
    const struct {
        const char* text;
        const char* back;
    } parsed[] = {
        {"1,2,3", "1,2,3"}, {"3, 1 ,2", "1,2,3"},
        {"5,", "0,5"},      {"1,,2", "0,1,2"},
        {"a1b2", "12"},     {"", ""},
        {"  ", ""},         {"103,104,99999999999", "103"},
    };
    for (const auto& c : parsed)
        EXPECT_EQ(NumberSetToText(TextToNumberSet(QString::fromLatin1(c.text))), QString::fromLatin1(c.back))
            << c.text;

    EXPECT_EQ(NumberSetToDashText(TextToNumberSet(QStringLiteral("1,2,3"))), QStringLiteral("01-02-03"));
    EXPECT_EQ(NumberSetToDashText(TextToNumberSet(QStringLiteral("0,100,101"))), QStringLiteral("00-100"));
    const uint8_t nums[] = {3, 14, 0, 99};
    EXPECT_EQ(NumbersToDashText(nums), QStringLiteral("03-14-00-99"));
    EXPECT_EQ(NumbersToDashText({}), QString());
}

TEST(Binomial, TableMatchesExactValues) {
    EXPECT_EQ(Binomial(100, 10), 17310309456440);
    for (int n = 0; n <= 100; ++n)
        for (int k = 0; k <= std::min(n, 10); ++k)
            ASSERT_EQ(Binomial(n, k), int64_t(exactChoose(n, k))) << n << "," << k;
    const struct { int n, k; } outside[] = {{5, 7}, {101, 2}, {10, -1}, {50, 11}};
    for (const auto& c : outside)
        EXPECT_EQ(Binomial(c.n, c.k), 1) << c.n << "," << c.k;
    EXPECT_EQ(tBitRay(2, 120).Count(), 7140); // beyond the table, still the true count
}

TEST(Combinations, RoundedAndGuarded) {
    EXPECT_EQ(CombinationsRounded(49, 6), 13983816);
    // The two functions differ at the edges: k above n gives 0 here but 1 in the guarded form, and
    // a count too large for 64 bits is capped here but throws there.
    EXPECT_EQ(CombinationsRounded(3, 5), 0);
    EXPECT_EQ(CombinationsRounded(5, 0), 1);
    EXPECT_EQ(CombinationsRounded(1000, 500), std::numeric_limits<int64_t>::max());
    EXPECT_EQ(CombinationsGuarded(3, 5), 1);
    EXPECT_EQ(CombinationsGuarded(5, 0), 1);
    EXPECT_EQ(CombinationsGuarded(66, 33), 7219428434016265740);
    EXPECT_THROW(CombinationsGuarded(67, 33), EIntOverflow);
    EXPECT_THROW(CombinationsGuarded(2000, 1000), std::runtime_error);
    EXPECT_EQ(CombinationsGuarded(2000000000, 1000000), 0);
    // A real product truncated would give 34 for C(7, 3), and such misses all over the table.
    for (int n = 0; n <= 100; ++n)
        for (int k = 1; k <= std::min(n, 10); ++k) {
            ASSERT_EQ(CombinationsGuarded(n, k), Binomial(n, k)) << n << "," << k;
            ASSERT_EQ(CombinationsRounded(n, k), Binomial(n, k)) << n << "," << k;
        }
}

TEST(Sums, TriangularHighestAndMidpoint) {
    EXPECT_EQ(TriangularNumber(0), 0);
    EXPECT_EQ(TriangularNumber(49), 1225);
    EXPECT_EQ(TriangularNumber(46340), 1073720970);
    // The limit lies in the product before halving: 46341 * 46342 = 2147534622 exceeds the 32-bit
    // maximum 2147483647, though half of it would fit. 46340 * 46341 = 2147441940 is still below
    // it.
    EXPECT_THROW(TriangularNumber(46341), EIntOverflow);
    EXPECT_EQ(SumOfHighest(6, 49), 279);
    EXPECT_DOUBLE_EQ(MidpointSum(6, 49), 150.0);
    EXPECT_DOUBLE_EQ(MidpointSum(5, 36), 92.5);
}

TEST(Sums, LargeCountText) {
    // Scaling starts above 1000, not at it: 1000 stays 1,000.0 and 1001 becomes 1.0 Thousand.
    // Unscaled counts keep the space that otherwise precedes the unit name.
    const struct {
        int64_t count;
        const char* text;
    } cases[] = {
        {13983816, "14.0 Million"},
        {999, "999.0 "},
        {1000, "1,000.0 "},
        {1001, "1.0 Thousand"},
        {1234567890123, "1.2 Trillion"},
        {std::numeric_limits<int64_t>::max(), "9.2 Quintillion"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(LargeCountText(c.count), QString::fromLatin1(c.text)) << c.count;
}
