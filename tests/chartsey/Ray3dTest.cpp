// The sparse triple counter: order, counts, ranges of c, growth, bounds, clearing and a full count.
#include "uRay3d.h"

#include <gtest/gtest.h>
#include <stdexcept>
#include <string>

namespace {

// Gives the text of the out_of_range exception, or an empty string when the index is accepted.
std::string boundsMessage(TRay3d& r, int index) {
    try {
        r.getitems(index);
    } catch (const std::out_of_range& e) {
        return e.what();
    }
    return {};
}

TEST(Ray3d, AnEmptyCounterHoldsNothing) {
    TRay3d r;
    EXPECT_EQ(r.CountOf(1, 2, 3), 0);
    EXPECT_FALSE(r.Find(TRay3d::MakeKey(0, 0, 0)));
    EXPECT_EQ(r.Position(), 0);
    EXPECT_EQ(r.Count(), 0);
}

TEST(Ray3d, KeysPackFifteenBitsOfEachPartAboveTheCount) {
    // The key holds a from bit 48, b from bit 32 and c from bit 16, leaving the low 16 bits zero
    // for the count.
    EXPECT_EQ(TRay3d::MakeKey(1, 2, 3), 0x0001'0002'0003'0000ull);
    // Each part is cut to its low 15 bits, so 0x8005 becomes 5 and 0xFFFF becomes 0x7FFF.
    EXPECT_EQ(TRay3d::MakeKey(0x8005, 0xFFFF, 0x7FFF), 0x0005'7FFF'7FFF'0000ull);
}

TEST(Ray3d, IncCountsATripleInOneItem) {
    TRay3d r;
    EXPECT_EQ(r.Inc(3, 4, 5), 1);
    EXPECT_EQ(r.Inc(3, 4, 5), 2);
    EXPECT_EQ(r.Inc(3, 4, 5), 3);
    EXPECT_EQ(r.Count(), 1);
    EXPECT_EQ(r.CountOf(3, 4, 5), 3);
    EXPECT_EQ(r.CountOf(3, 4, 6), 0);
}

TEST(Ray3d, ItemsStayInKeyOrderAndCRangeSpansOnePair) {
    TRay3d r;
    r.Inc(1, 0, 5);
    r.Inc(1, 0, 2);
    r.Inc(0, 9, 9);
    ASSERT_EQ(r.Count(), 3);
    // Order goes by a, then b, then c, whatever the order of insertion.
    const int expected[3][3] = {{0, 9, 9}, {1, 0, 2}, {1, 0, 5}};
    for (int i = 0; i < 3; ++i) {
        const tRay3dItem item = r.getitems(i);
        EXPECT_EQ(item.a, expected[i][0]);
        EXPECT_EQ(item.b, expected[i][1]);
        EXPECT_EQ(item.c, expected[i][2]);
        EXPECT_EQ(item.count, 1);
    }
    EXPECT_EQ(r.CRange(1, 0), std::make_pair(2, 5));
    EXPECT_EQ(r.CRange(0, 9), std::make_pair(9, 9));
}

TEST(Ray3d, CRangeRefusesAPairWithoutItemsAndReadsTheLastB) {
    TRay3d r;
    r.Inc(1, 0, 5);
    // 32767 is the largest b that fits. A search bound built from b + 1 would be masked to b = 0
    // and land before the pair instead of after it.
    r.Inc(2, 32767, 7);
    r.Inc(2, 32767, 3);
    r.Inc(3, 0, 1);
    EXPECT_EQ(r.CRange(2, 32767), std::make_pair(3, 7));
    EXPECT_THROW(r.CRange(1, 1), std::out_of_range); // another pair follows
    EXPECT_THROW(r.CRange(0, 0), std::out_of_range); // before every item
    EXPECT_THROW(r.CRange(9, 9), std::out_of_range); // after every item
}

TEST(Ray3d, TheHundredthTripleGrowsTheCapacityByOneStep) {
    TRay3d r;
    r.Inc(0, 0, 0);
    EXPECT_EQ(r.Capacity(), 100);
    // This brings the counter to 99 items, the most it holds at capacity 100. The hundredth triple
    // already triggers the growth, although it would still fit.
    for (int c = 1; c < 99; ++c)
        r.Inc(0, 0, c);
    EXPECT_EQ(r.Capacity(), 100);
    r.Inc(0, 0, 99);
    EXPECT_EQ(r.Count(), 100);
    EXPECT_EQ(r.Capacity(), 200);
    // Every triple must survive the move to the larger capacity with its count intact.
    for (int c = 0; c < 100; ++c)
        ASSERT_EQ(r.CountOf(0, 0, c), 1) << c;
}

TEST(Ray3d, ReadingOutsideTheItemsThrowsWithTheIndex) {
    TRay3d r;
    r.Inc(1, 1, 1);
    EXPECT_EQ(boundsMessage(r, 1), "tRay3d.getitems: index out of bounds (1)");
    EXPECT_EQ(boundsMessage(r, -1), "tRay3d.getitems: index out of bounds (-1)");
    EXPECT_EQ(boundsMessage(r, 0), "");
}

TEST(Ray3d, ClearStartsAfresh) {
    TRay3d r;
    // 150 triples force a growth first, so Clear has to drop an enlarged capacity, and the next
    // Inc starts again at 100.
    for (int c = 0; c < 150; ++c)
        r.Inc(2, 3, c);
    r.Clear();
    EXPECT_EQ(r.Count(), 0);
    EXPECT_EQ(r.Position(), 0);
    EXPECT_EQ(r.Capacity(), 0);
    EXPECT_EQ(r.CountOf(2, 3, 4), 0);
    EXPECT_EQ(r.Inc(2, 3, 4), 1);
    EXPECT_EQ(r.Capacity(), 100);
}

TEST(Ray3d, AFullCountStaysAndLeavesItsNeighboursAlone) {
    TRay3d r;
    r.Inc(5, 5, 4);
    r.Inc(5, 5, 6);
    // The count shares a word with the key, so going past 65535 would carry into c and turn (5, 5,
    // 5) into (5, 5, 6). The neighbours on both sides would show such a carry.
    for (int i = 0; i < 70000; ++i)
        r.Inc(5, 5, 5);
    EXPECT_EQ(r.CountOf(5, 5, 5), 65535);
    EXPECT_EQ(r.CountOf(5, 5, 4), 1);
    EXPECT_EQ(r.CountOf(5, 5, 6), 1);
    EXPECT_EQ(r.CountOf(5, 5, 7), 0);
    EXPECT_EQ(r.Count(), 3);
    // The value returned for a full count is 0x7FFF, while the stored count read by CountOf is
    // 65535.
    EXPECT_EQ(r.Inc(5, 5, 5), 0x7FFF);
}

// Loading counts made elsewhere: n at once is n calls of Inc, full counts included, and nothing is kept
// for n below 1.
TEST(Ray3d, AddCountsATripleManyTimesAtOnce) {
    TRay3d r;
    EXPECT_EQ(r.Add(1, 2, 3, 5), 5);
    EXPECT_EQ(r.Add(1, 2, 1, 2), 2); // before the first item
    EXPECT_EQ(r.Add(1, 2, 3, 4), 9);
    // Zero for an absent triple must not create an item, which the Count of 2 below confirms. A
    // negative n leaves the existing 9 as it is.
    EXPECT_EQ(r.Add(1, 2, 9, 0), 0);
    EXPECT_EQ(r.Add(1, 2, 3, -2), 9);
    EXPECT_EQ(r.Count(), 2);
    EXPECT_EQ(r.CRange(1, 2), std::make_pair(1, 3));
    // 9 + 65530 would be 65539, so the count stops at 65535.
    r.Add(1, 2, 3, 65530);
    EXPECT_EQ(r.CountOf(1, 2, 3), 65535);
    EXPECT_EQ(r.CountOf(1, 2, 1), 2);
    EXPECT_EQ(r.Add(7, 0, 0, 70000), 0x7FFF);
    // (7, 0, 0) sorts after both items of the pair (1, 2), which puts it at index 2.
    EXPECT_EQ(r.getitems(2).count, 65535);
}

} // namespace
