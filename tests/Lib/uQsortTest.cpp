// Tests of the sort helpers: bit widths, integer-array quicksorts, lower-bound search, the packed row order.
#include "uQsort.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>

TEST(BitsNeeded, HighestBitPlusOne)
{
    const struct { uint32_t v; int bits; } cases[] = {
        {0, 1}, {1, 1}, {2, 2}, {3, 2}, {4, 3}, {255, 8}, {256, 9}, {0x7FFFFFFF, 31}, {0x80000000u, 32},
    };
    for (const auto &c : cases) EXPECT_EQ(BitsNeeded(c.v), c.bits) << c.v;
}
