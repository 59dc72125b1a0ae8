// Skip lists of the active range: hit drawings newest first, the skips between them, one count per drawing
// for a number in main and bonus positions, and agreement with the history's own backward count.
#include "../core/HistoryFixture.h"
#include "TarqNumbers.h"
#include "uSkipStats.h"

#include <gtest/gtest.h>

namespace {

// 20 drawings of a 6 + 1 game up to 40: every drawing holds 1..6 and bonus 7, except that 13 is drawn in
// drawings 7 and 12, 15 as main and bonus number in drawing 9, and 16 only as the bonus number of 10.
void makeHistory(tHvh& h) {
    std::vector<fixture::Draw> draws;
    for (int d = 1; d <= 20; ++d) {
        std::vector<int> numbers{1, 2, 3, 4, 5, 6, 7};
        if (d == 7 || d == 12) numbers[5] = 13;
        if (d == 9) numbers[5] = 15, numbers[6] = 15;
        if (d == 10) numbers[6] = 16;
        draws.push_back({QDate(2020, 1, 1).addDays(d), numbers, 0});
    }
    fixture::build(h, QStringLiteral("/nonexistent/skips.hvh"), fixture::Game{6, 1, 40, 0}, draws);
    h.SetRangeEnd(20);
    h.SetRangeStart(1);
}

} // namespace

TEST(SkipStats, HitListsSkipsAndTheirEnds) {
    tHvh h;
    makeHistory(h);
    h.SetBonusMode(bmIncluded);
    tSkipStats s(&h);
    s.Build();
    EXPECT_EQ(s.Highest(), 40);
    EXPECT_EQ(s.MaxHits(), 20);
    // 13 hit in 7 and 12: newest first, then skips 8 (games out), 4 (between), 6 (before), then none.
    EXPECT_EQ(s.HitCount(13), 2);
    EXPECT_EQ(s.HitDrawing(13, 0), 12);
    EXPECT_EQ(s.HitDrawing(13, 1), 7);
    EXPECT_EQ(s.HitDrawing(13, 2), 0); // range start - 1
    const std::vector<int> skips{8, 4, 6, -1, -1};
    for (int j = 0; j < int(skips.size()); ++j)
        EXPECT_EQ(s.Skip(13, j), skips[std::size_t(j)]) << j;
    // Main and bonus number of one drawing: one hit.
    EXPECT_EQ(s.HitCount(15), 1);
    EXPECT_EQ(s.Skip(15, 0), 11);
    // A number that never hit is out the whole range.
    EXPECT_EQ(s.HitCount(14), 0);
    EXPECT_EQ(s.Skip(14, 0), 20);
    EXPECT_EQ(s.Skip(14, 1), -1);
    // Numbers outside 1..H have no hits.
    EXPECT_EQ(s.HitCount(0), 0);
    EXPECT_EQ(s.HitCount(41), 0);
    EXPECT_THROW(s.HitDrawing(13, -1), AssertionError);
}

TEST(SkipStats, FollowsTheBonusModeAndTheRange) {
    tHvh h;
    makeHistory(h);
    tSkipStats s(&h);
    struct Case {
        tBonusMode mode;
        int first, last;
        int hits16, hits13, out13;
    };
    const Case cases[] = {
        {bmIncluded, 1, 20, 1, 2, 8},   {bmLeftOut, 1, 20, 0, 2, 8},
        {bmBonusOnly, 1, 20, 1, 0, 20}, {bmIncluded, 8, 20, 1, 1, 8}, // the hit at 7 lies before the range
        {bmIncluded, 1, 11, 1, 1, 4},                                 // the hit at 12 lies after it
    };
    for (const Case& c : cases) {
        h.SetBonusMode(c.mode);
        h.SetRangeEnd(c.last);
        h.SetRangeStart(c.first);
        s.Build();
        EXPECT_EQ(s.HitCount(16), c.hits16) << c.first << ".." << c.last << " mode " << int(c.mode);
        EXPECT_EQ(s.HitCount(13), c.hits13) << c.first << ".." << c.last << " mode " << int(c.mode);
        EXPECT_EQ(s.Skip(13, 0), c.out13) << c.first << ".." << c.last << " mode " << int(c.mode);
        // Past the hits the drawing reads as the one before the range.
        EXPECT_EQ(s.HitDrawing(13, c.hits13), c.first - 1);
    }
}

TEST(SkipStats, AgreesWithTheHistoryOnARandomHistory) {
    tHvh h;
    const fixture::Game game{5, 1, 39, 0};
    fixture::build(h, QStringLiteral("/nonexistent/random.hvh"), game,
                   fixture::series(game, 700, QDate(2001, 1, 1), 3));
    h.SetBonusMode(bmIncluded);
    h.SetRangeEnd(650);
    h.SetRangeStart(101);
    tSkipStats s(&h);
    s.Build();
    for (int n = 1; n <= 39; ++n) {
        EXPECT_EQ(s.Skip(n, 0), h.DrawsBackToHit(n, 650)) << n;
        // Every gap plus its hit adds up to the range.
        int total = 0;
        for (int j = 0; j <= s.HitCount(n); ++j)
            total += s.Skip(n, j);
        EXPECT_EQ(total + s.HitCount(n), 550) << n;
        for (int j = 1; j < s.HitCount(n); ++j)
            ASSERT_LT(s.HitDrawing(n, j), s.HitDrawing(n, j - 1));
    }
}

TEST(SkipStats, EmptyHistoryHasNoHits) {
    tHvh h;
    tSkipStats s(&h);
    s.Build();
    EXPECT_EQ(s.HitCount(1), 0);
    EXPECT_EQ(s.MaxHits(), 0);
    EXPECT_EQ(s.Skip(1, 1), -1);
    tSkipStats none(nullptr);
    none.Build();
    EXPECT_EQ(none.HitRatio(1), 0.0);
}
