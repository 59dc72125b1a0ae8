// Skip statistics of one combination's hit drawings.
#include "uDnrList.h"

#include <gtest/gtest.h>

namespace {

struct SkipCase {
    int first, last;
    std::vector<int> hits;
    tDnrSkipStats expected; // hits, first hit, games out, longest, average × 100, median × 100
};

TEST(DnrList, SkipStatistics) {
    const SkipCase cases[] = {
        {1, 20, {3, 4, 10}, {3, 3, 10, 5, 233, 200}},  // skips 2, 0, 5
        {1, 12, {5, 9}, {2, 5, 3, 4, 350, 350}},       // skips 4, 3: the even median is exact
        {101, 130, {101}, {1, 101, 29, 0, 0, 0}},      // a hit on the range's first drawing
        {1, 10, {2, 3, 4, 10}, {4, 2, 0, 5, 150, 50}}, // skips 1, 0, 0, 5
    };
    for (const SkipCase& c : cases) {
        tDnrList list(c.first, c.last);
        for (int d : c.hits)
            list.Add(d);
        EXPECT_EQ(list.ComputeSkipStats(), c.expected) << "hits from " << c.hits.front();
    }
}

TEST(DnrList, ClearAndCapacity) {
    tDnrList list(1, 3);
    for (int d = 1; d <= 3; ++d)
        list.Add(d);
    EXPECT_THROW(list.Add(3), std::range_error);
    list.Clear();
    EXPECT_EQ(list.Count(), 0);
    EXPECT_EQ(list.ComputeSkipStats(), tDnrSkipStats{});
    list.Add(2);
    EXPECT_EQ(list.ComputeSkipStats().gamesOut, 1);
}

} // namespace
