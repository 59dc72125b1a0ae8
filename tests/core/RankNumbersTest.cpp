// Tests of ranking a history's numbers from a picks record.
#include "HistoryFixture.h"
#include "hvhPicks.h"

#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

namespace {

using fixture::Draw;
using fixture::Game;

// Builds a small history in a temporary folder, stores picks in a record, calls RankNumbers and
// compares the result with an order worked out by hand. pickBytes marks numbers for
// StoreChartPicks, and ranking copies the result into a vector. Weights and the active range
// belong to the history, picks to the record. The record needs its last drawing set before the
// call, since 0 there gives an empty ranking.
tPickBytes pickBytes(std::initializer_list<int> numbers) {
    tPickBytes bytes{};
    // The number itself is the index: {7, 8} sets bytes 7 and 8 and leaves byte 0 at zero.
    for (int n : numbers)
        bytes[std::size_t(n)] = 1;
    return bytes;
}

std::vector<int> ranking(const tHvh& h) {
    const tRanking& r = h.Ranking();
    std::vector<int> v;
    // Element 0 holds the count, and the loop copies it too, so eight ranked numbers give nine
    // elements and an empty ranking gives {0}.
    for (int p = 0; p <= r[0]; ++p)
        v.push_back(r[std::size_t(p)]);
    return v;
}

// Eight numbers, two a drawing. Over drawings 1..5: hits 1:3 2:2 3:2 4:1 5:1 6:1 7:0 8:0 and skips at
// drawing 5: 1:0 2:1 3:0 4:3 5:2 6:1 7:5 8:5.
std::vector<Draw> fiveDrawings() {
    const QDate d(2024, 1, 6);
    return {{d, {1, 2}},
            {d.addDays(7), {3, 4}},
            {d.addDays(14), {1, 5}},
            {d.addDays(21), {2, 6}},
            {d.addDays(28), {1, 3}}};
}

TEST(RankNumbers, OrdersByScoreThenSkipsThenHitsThenNumber) {
    struct Case {
        const char* name;
        std::function<void(tHvh&, tPicksRecord&)> setup;
        std::vector<int> expected; // count, then the numbers best first
    };
    // Without marks 1 and 3 both have 0 skips, and 1 leads with 3 hits to 2; 7 and 8 tie on skips
    // and hits, so the lower number goes first.
    const Case cases[] = {
        {"no marks: fewer skips, then more hits, then the lower number",
         [](tHvh&, tPicksRecord&) {},
         {8, 1, 3, 2, 6, 5, 4, 7, 8}},
        {"weighted chart picks, values, forced and excluded numbers",
         [](tHvh& h, tPicksRecord& r) {
             for (int j = 1; j <= 7; ++j)
                 h.SetPickWeight(j, j);
             // Marks from several charts add up: 8 gets 1 here and 4 on the next line, which makes
             // 5.
             StoreChartPicks(r, '3', pickBytes({7, 8})); // weight 1
             StoreChartPicks(r, '6', pickBytes({8}));    // weight 4
             StoreChartPicks(r, 'D', pickBytes({4}));    // weight 7
             tPickBytes values{};
             values[5] = 3;
             values[2] = 1;
             StoreChartPicks(r, 'U', values);
             StoreChartPicks(r, 'F', pickBytes({6}));
             StoreChartPicks(r, 'X', pickBytes({1, 6})); // exclusion wins over forcing
         },
         // scores 4:7 8:5 5:3 2:1 7:1 3:0 1:-1 6:-1
         {8, 4, 8, 5, 2, 7, 3, 1, 6}},
        {"forced numbers rank above any score, excluded ones below, by skips among themselves",
         [](tHvh& h, tPicksRecord& r) {
             h.SetPickWeight(1, 200);
             StoreChartPicks(r, '3', pickBytes({5, 2}));
             tPickBytes values{};
             values[4] = 100;
             values[7] = 255;
             StoreChartPicks(r, 'U', values);
             StoreChartPicks(r, 'F', pickBytes({8, 6}));
             StoreChartPicks(r, 'X', pickBytes({3, 7, 8}));
         },
         // forced 6 (8 is excluded too); scores 2:200 5:200 4:100 1:0; excluded 3 (skips 0), then 7 and
         // 8 (skips 5), 7's value 255 notwithstanding
         {8, 6, 2, 5, 4, 1, 3, 7, 8}},
        {"equal weights add up with the value",
         [](tHvh&, tPicksRecord& r) {
             // No weight is set here, so a mark counts 1: 7 gets 1 + 1, 4 gets 1 plus its value 1,
             // and 8 gets 2 from its value alone. Of the three, 4 leads with 3 skips to 5.
             StoreChartPicks(r, '3', pickBytes({7}));
             StoreChartPicks(r, '6', pickBytes({7, 4}));
             tPickBytes values{};
             values[4] = 1;
             values[8] = 2;
             StoreChartPicks(r, 'U', values);
         },
         // scores 7:2 4:2 8:2, then the rest at 0
         {8, 4, 7, 8, 1, 3, 2, 6, 5}},
        {"hits and skips come from the active range",
         [](tHvh& h, tPicksRecord&) { h.SetRangeEnd(4); },
         {8, 2, 6, 1, 5, 3, 4, 7, 8}},
    };
    QTemporaryDir dir;
    for (const Case& c : cases) {
        tHvh h;
        fixture::build(h, dir.filePath("eight.hvh"), Game{2, 0, 8, 0}, fiveDrawings());
        tPicksRecord record{};
        picks::SetRecordLast(record, 5);
        c.setup(h, record);
        h.RankNumbers(record);
        EXPECT_EQ(ranking(h), c.expected) << c.name;
        EXPECT_EQ(h.Picks(), record) << c.name;
        EXPECT_EQ(h.RankingRangeStart(), 1) << c.name;
    }
}

TEST(RankNumbers, ARecordWithoutPicksLeavesNoRanking) {
    QTemporaryDir dir;
    tHvh h;
    fixture::build(h, dir.filePath("eight.hvh"), Game{2, 0, 8, 0}, fiveDrawings());
    tPicksRecord record{};
    picks::SetRecordLast(record, 5);
    h.RankNumbers(record);
    ASSERT_EQ(h.Ranking()[0], 8);

    StoreChartPicks(record, '3', pickBytes({4}));
    // A stored pick does not help: with last drawing 0 the old ranking is cleared, yet the record
    // is still kept as the history's picks.
    picks::SetRecordLast(record, 0);
    h.RankNumbers(record);
    EXPECT_EQ(h.Ranking(), tRanking{});
    EXPECT_EQ(h.Picks(), record);

    h.ClearPicks();
    EXPECT_EQ(h.Picks(), tPicksRecord{});
    EXPECT_EQ(h.RankingRangeStart(), 0);
}

TEST(RankNumbers, AHigherScoreBeatsAnyRunOfSkips) {
    // Number 10 never hits in 120 drawings (skips 120), number 9 hits in the last one (skips 0): a
    // score one higher still ranks 10 first.
    const Game game{2, 0, 10, 0};
    std::vector<Draw> draws;
    // The offset of 3 keeps the two numbers of a drawing different: i = 0 gives 1 and 4, and i =
    // 119 gives 8 and 9.
    for (int i = 0; i < 120; ++i)
        draws.push_back({QDate(2020, 1, 1).addDays(i), {1 + i % 8, i == 119 ? 9 : 1 + (i + 3) % 8}});
    QTemporaryDir dir;
    tHvh h;
    fixture::build(h, dir.filePath("ten.hvh"), game, draws);
    tPicksRecord record{};
    picks::SetRecordLast(record, 120);
    tPickBytes values{};
    // 1 to 8 score 5 and take places 1 to 8, which leaves 9 and 10 to be compared at the end.
    for (int n = 1; n <= 8; ++n)
        values[std::size_t(n)] = 5;
    values[10] = 1;
    StoreChartPicks(record, 'U', values);
    h.RankNumbers(record);
    const std::vector<int> r = ranking(h);
    ASSERT_EQ(r.size(), 11u);
    EXPECT_EQ(r[9], 10);
    EXPECT_EQ(r[10], 9);
}

TEST(RankNumbers, NumbersOfALargerEarlierStructureKeepTheirOwnPlace) {
    // The game shrank from 10 to 8 numbers at drawing 4; a range ending before that ranks 1..10.
    QTemporaryDir dir;
    tHvh h;
    std::vector<Draw> draws = fiveDrawings();
    draws[0].numbers = {9, 10};
    fixture::build(h, dir.filePath("shrunk.hvh"), Game{2, 0, 10, 0}, draws);
    AddStructure(h.Header(), draws[3].date, 8);
    // Drawing 3 lies before the date of the change to 8 numbers, so 9 and 10 are still ranked.
    h.SetRangeEnd(3);
    tPicksRecord record{};
    picks::SetRecordLast(record, 3);
    StoreChartPicks(record, '3', pickBytes({10}));
    h.RankNumbers(record);
    // skips at 3: 1:0 5:0 3:1 4:1 9:2 10:2(picked) 2:3 6:3 7:3 8:3
    EXPECT_EQ(ranking(h), (std::vector<int>{10, 10, 1, 5, 3, 4, 9, 2, 6, 7, 8}));
}

} // namespace
