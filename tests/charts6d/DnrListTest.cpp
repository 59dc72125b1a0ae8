// Skip statistics of one combination's hit drawings.
#include "uDnrList.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <vector>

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

namespace {

// The statistics as first defined: every skip worked out, all of them sorted, the median read from the
// middle (the mean of the two middle skips, truncated, for an even count).
tDnrSkipStats sortedDefinition(int first, int last, const std::vector<int>& hits, std::vector<int>& skips) {
    tDnrSkipStats s;
    skips.clear();
    if (hits.empty()) return s;
    const int h = int(hits.size());
    std::int64_t sum = 0;
    for (int i = 0; i < h; ++i) {
        skips.push_back(i == 0 ? hits[0] - first : hits[std::size_t(i)] - hits[std::size_t(i - 1)] - 1);
        sum += skips.back();
    }
    std::sort(skips.begin(), skips.end());
    s.hits = h;
    s.firstHit = hits.front();
    s.gamesOut = last - hits.back();
    s.longestSkip = skips.back();
    s.averageSkip100 = std::int32_t(double(sum) / h * 100);
    s.medianSkip100 =
        h % 2 == 1 ? skips[std::size_t(h / 2)] * 100
                   : std::int32_t((std::int64_t(skips[std::size_t(h / 2 - 1)]) + skips[std::size_t(h / 2)]) *
                                  100 / 2);
    return s;
}

// Every hit drawing of first..last with a chance of one in `every`, from a fixed seed.
std::vector<int> randomHits(int first, int last, int every, unsigned seed) {
    std::mt19937 rng(seed);
    std::vector<int> hits;
    for (int d = first; d <= last; ++d)
        if (rng() % unsigned(every) == 0) hits.push_back(d);
    return hits;
}

// Short skips are sorted by counting them, a few long ones by comparison: both give the median (and the
// sorted skips the list is left with) of the first definition, for odd and even counts, equal skips and
// the smallest lists.
TEST(DnrList, MedianAndSortedSkipsMatchTheFullSort) {
    const struct {
        const char* what;
        int first, last;
        std::vector<int> hits;
    } cases[] = {
        {"empty", 1, 10, {}},
        {"one hit", 1, 10, {7}},
        {"two hits, odd sum of the middle skips", 1, 12, {2, 4}},
        {"odd count", 1, 30, {3, 4, 10, 19, 20}},
        {"even count", 1, 30, {3, 4, 10, 19, 20, 28}},
        {"equal skips, odd", 1, 40, {3, 6, 9, 12, 15}},
        {"equal skips, even", 1, 40, {3, 6, 9, 12}},
        {"every drawing", 5, 14, {5, 6, 7, 8, 9, 10, 11, 12, 13, 14}},
        {"few hits far apart", 1, 1000000, {1, 500000, 999999}},
        {"one long skip among short ones", 1, 100000, {99990, 99992, 99995, 99996}},
        {"many hits, odd", 1, 100001, randomHits(1, 100001, 9, 5)},
        {"many hits, even", 1, 100000, randomHits(1, 100000, 80, 6)},
        {"a few hundred spread wide", 1, 1000000, randomHits(1, 1000000, 3000, 7)},
    };
    for (const auto& c : cases) {
        tDnrList list(c.first, c.last);
        for (int d : c.hits)
            list.Add(d);
        std::vector<int> skips;
        const tDnrSkipStats expected = sortedDefinition(c.first, c.last, c.hits, skips);
        EXPECT_EQ(list.ComputeSkipStats(), expected) << c.what;
        std::vector<int> left;
        for (int i = 0; i < list.Count(); ++i)
            left.push_back(list.Item(i));
        EXPECT_EQ(left, skips) << c.what;
    }
}

} // namespace

namespace {

// Hits taken from a bit row: words empty, with one bit, with more than a few bits and full, the start
// inside a word, and a row holding more hits than the range has drawings.
TEST(DnrList, AddBitsListsTheSetBitsFromTheStart) {
    const std::vector<std::uint64_t> bits = {0, 0x8000000000000001ull, 0x00000000000F00F1ull,
                                             ~std::uint64_t{0}, 0x40};
    std::vector<int> all;
    for (int i = 0; i < int(bits.size()) * 64; ++i)
        if (bits[std::size_t(i / 64)] >> (i % 64) & 1) all.push_back(1000 + i);
    for (int from : {0, 64, 65, 127, 128, 131, 200, 263, 300, 320}) {
        tDnrList list(1000, 1000 + 319);
        list.Add(7);
        list.AddBits(bits.data(), int(bits.size()), 1000, from);
        std::vector<int> got;
        for (int i = 0; i < list.Count(); ++i)
            got.push_back(list.Item(i));
        std::vector<int> expected = {7};
        for (int d : all)
            if (d >= 1000 + from) expected.push_back(d);
        EXPECT_EQ(got, expected) << "from " << from;
    }
    tDnrList small(1, 70);
    EXPECT_THROW(small.AddBits(bits.data(), int(bits.size()), 1, 0), std::range_error);
}

} // namespace
