// The band lookup: rows checked by hand, the games without a band, and the band's symmetry everywhere.
#include "uPellaryRange.h"

#include <gtest/gtest.h>

namespace {

TEST(PellaryRange, KnownRows) {
    struct Row {
        int k, n;
        // The braces fill ModeLow, ModeHigh, RangeLow, RangeHigh and Percent in that order.
        tPellaryRange want;
    };
    const Row rows[] = {
        {3, 15, {24, 24, 17, 31, 70.55}},   {3, 16, {24, 27, 18, 33, 70.36}},
        {4, 15, {32, 32, 24, 40, 72.01}},   {5, 39, {100, 100, 75, 125, 70.61}},
        {5, 69, {175, 175, 130, 220, 69.79}}, {6, 49, {150, 150, 116, 184, 69.91}},
        {7, 16, {59, 60, 50, 69, 70.09}},   {9, 15, {71, 73, 64, 80, 67.23}},
        {10, 80, {405, 405, 334, 476, 69.69}},
        // Not the rule's band (132..168): a fixed row.
        {12, 24, {150, 150, 131, 169, 70.87}},
    };
    for (const Row& r : rows) {
        const tPellaryRange got = LookupPellaryRange(r.k, r.n);
        EXPECT_EQ(got, r.want) << r.k << " of " << r.n << ": " << got.ModeLow << ", " << got.ModeHigh << ", "
                               << got.RangeLow << ", " << got.RangeHigh << ", " << got.Percent;
    }
}

TEST(PellaryRange, GamesWithoutABand) {
    // Most pairs sit just past an edge: 14 is below the smallest n, 81 above the largest for k =
    // 10 and 100 above the largest for k below 10. 12 of 23 and 12 of 25 enclose the single row
    // for k = 12.
    const std::pair<int, int> none[] = {{10, 81}, {10, 99}, {12, 25}, {12, 23}, {2, 49}, {11, 80},
                                        {6, 14},  {6, 100}, {3, 14},  {10, 100}, {0, 0}, {-1, 49}};
    for (auto [k, n] : none) {
        const tPellaryRange got = LookupPellaryRange(k, n);
        EXPECT_TRUE(got.IsNone()) << k << " of " << n;
        // Beyond IsNone, the whole result must equal an empty one, so no field may keep a partial
        // value.
        EXPECT_EQ(got, tPellaryRange{}) << k << " of " << n;
    }
}

TEST(PellaryRange, EveryBandIsSymmetricAboutTheMiddleSumAndNearSeventyPerCent) {
    int rows = 0;
    for (int k = 3; k <= 10; ++k)
        for (int n = 15; n <= (k == 10 ? 80 : 99); ++n) {
            const tPellaryRange r = LookupPellaryRange(k, n);
            // Replacing each number x by n + 1 - x turns a sum s into k * (n + 1) - s, so both
            // pairs of bounds must mirror. For 6 of 49, 116 + 184 = 150 + 150 = 300.
            ASSERT_EQ(r.RangeLow + r.RangeHigh, k * (n + 1)) << k << " of " << n;
            ASSERT_EQ(r.ModeLow + r.ModeHigh, k * (n + 1)) << k << " of " << n;
            ASSERT_LE(r.RangeLow, r.ModeLow);
            ASSERT_GT(r.Percent, 60) << k << " of " << n;
            ASSERT_LT(r.Percent, 80) << k << " of " << n;
            ++rows;
        }
    // Seven values of k with 85 values of n, plus 66 for k = 10, make 595 + 66 = 661.
    EXPECT_EQ(rows, 661);
}

} // namespace
