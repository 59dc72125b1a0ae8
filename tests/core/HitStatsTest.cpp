// Tests of the occurrence index and its per-number queries under the active range and bonus mode.
#include "HistoryFixture.h"
#include "uHitStats.h"

#include <QTemporaryDir>
#include <algorithm>
#include <cstdint>
#include <gtest/gtest.h>
#include <vector>

namespace {

using fixture::Draw;
using fixture::Game;

// Twenty daily drawings of a 5 + 1 game (numbers 1..30); filler numbers 21..25 with bonus 30, except:
//   7: main at 10, 13, 20; bonus at 5, 15        8: main at 2, 6, 9
//   9: main at 12, 15; bonus at 17, 18          11: main at 3        12: main at 20
//  26: bonus at 19
class HitStatsTest : public ::testing::Test {
protected:
    void SetUp() override {
        std::vector<Draw> draws;
        for (int j = 1; j <= 20; ++j)
            draws.push_back({QDate(2024, 1, 1).addDays(j - 1), {21, 22, 23, 24, 25, 30}});
        auto main = [&](int j, int pos, int v) { draws[std::size_t(j - 1)].numbers[std::size_t(pos)] = v; };
        auto bonus = [&](int j, int v) { draws[std::size_t(j - 1)].numbers[5] = v; };
        for (int j : {10, 13, 20})
            main(j, 0, 7);
        for (int j : {5, 15})
            bonus(j, 7);
        for (int j : {2, 6, 9})
            main(j, 0, 8);
        for (int j : {12, 15})
            main(j, 1, 9);
        for (int j : {17, 18})
            bonus(j, 9);
        main(3, 0, 11);
        main(20, 1, 12);
        bonus(19, 26);
        fixture::build(h, dir.filePath("five.hvh"), Game{5, 1, 30, 0}, draws);
        h.SetBonusMode(bmLeftOut);
        stats.Rebuild(&h);
    }
    void range(int first, int last) {
        h.SetRangeEnd(last);
        h.SetRangeStart(first);
    }

    QTemporaryDir dir;
    tHvh h;
    THitStats stats{nullptr};
};

TEST_F(HitStatsTest, IndexesEveryPositionWithBonusNumbersAboveOneHundred) {
    EXPECT_EQ(stats.KeyCount(), 20 * 6);
    EXPECT_EQ(stats.HitsUpTo(126, 20), 1) << "a bonus 26 is key 126";
    EXPECT_EQ(stats.HitsUpTo(26, 20), 0);
    EXPECT_EQ(stats.HitsUpTo(130, 20), 20 - 5);
    EXPECT_EQ(stats.HitsUpTo(7, 12), 1);
    range(11, 19);
    EXPECT_EQ(stats.HitsUpTo(7, 20), 1) << "counted within the range only";
    EXPECT_EQ(THitStats::MakeKey(26 + 100, 19), (126u << 20) | 19u);
    EXPECT_EQ(THitStats::MakeKey(0, 19), 0u);
}

TEST_F(HitStatsTest, FindHitPrefersTheDrawingThenTheLatestBeforeItInTheRange) {
    struct Case {
        int first, last, v, a, expected;
    };
    const Case cases[] = {
        {1, 20, 7, 13, 13},                      // at a
        {1, 20, 7, 15, 13},                      // the latest before a
        {1, 20, 7, 5, 10},                       // none before a: the first after it
        {11, 20, 7, 12, 13},                     // the one before a lies before the range
        {1, 20, 7, 25, 20},                      // all before a: the last of all
        {1, 20, 107, 6, 5},  {1, 20, 14, 10, 0}, // never drawn
        {1, 20, 225, 10, 0},                     // outside the keys
        {1, 20, -3, 10, 0},
    };
    for (const Case& c : cases) {
        range(c.first, c.last);
        EXPECT_EQ(stats.FindHit(c.v, c.a), c.expected)
            << c.first << ".." << c.last << " v" << c.v << " a" << c.a;
    }
}

TEST_F(HitStatsTest, HitsAndSkipsFollowTheBonusMode) {
    struct Case {
        tBonusMode mode;
        int first, n, a, hits, skips;
    };
    const Case cases[] = {
        {bmIncluded, 1, 9, 20, 4, 2}, // bonus 2 drawings ago, main 5 ago: the smaller
        {bmLeftOut, 1, 9, 20, 2, 5},    {bmBonusOnly, 1, 9, 20, 2, 2},
        {bmIncluded, 1, 109, 20, 4, 2}, // a bonus key stands for its number
        {bmLeftOut, 1, 12, 20, 1, 0},   // hit at a
        {bmLeftOut, 1, 7, 16, 2, 3},    // only hits up to a count
        {bmLeftOut, 5, 11, 20, 0, 16},  // hit only before the range: as if never hit
        {bmLeftOut, 5, 14, 20, 0, 16},  {bmBonusOnly, 1, 8, 20, 0, 20},
    };
    for (const Case& c : cases) {
        range(c.first, 20);
        h.SetBonusMode(c.mode);
        EXPECT_EQ(stats.HitCount(c.n, c.a), c.hits) << "mode " << int(c.mode) << " n" << c.n << " a" << c.a;
        EXPECT_EQ(stats.SkipsSinceHit(c.n, c.a), c.skips)
            << "mode " << int(c.mode) << " n" << c.n << " a" << c.a;
    }
}

TEST_F(HitStatsTest, PreviousSkipIsTheGapBetweenTheLastTwoHits) {
    struct Case {
        int first, n, a, expected;
    };
    const Case cases[] = {
        {1, 8, 20, 2},   // hits 6 and 9
        {1, 8, 7, 3},    // hits 2 and 6
        {1, 8, 5, 4},    // one hit: the drawings since the range start
        {1, 8, 1, 0},    // a not after the range start
        {1, 31, 20, 0},  // above the highest number
        {1, 9, 20, 2},   // main only: hits 12 and 15
        {1, 109, 20, 0}, // main and bonus: bonus hits 17 and 18 are closer
        {1, 107, 20, 6}, // main 13, 20 against bonus 5, 15
        {1, 111, 20, 0}, // fewer than two hits of either kind
        {7, 8, 20, 13},  // one hit left in the range: the drawings since the range start
    };
    for (const Case& c : cases) {
        range(c.first, 20);
        EXPECT_EQ(stats.PreviousSkip(c.n, c.a), c.expected) << c.first << " n" << c.n << " a" << c.a;
    }
}

TEST_F(HitStatsTest, MedianSkipWalksOnlyItsOwnNumberInTheRange) {
    // With bonus numbers included, 7 has five hits, but the median is of its own three main ones.
    h.SetBonusMode(bmIncluded);
    struct Case {
        int first, v, a;
        double expected;
    };
    const Case cases[] = {
        {1, 7, 20, 2.0},   // values 0, 2, 6
        {1, 7, 13, 1.0},   // values 0, 2
        {11, 7, 20, 3.0},  // values 0, 6
        {1, 107, 20, 4.5}, // bonus hits 5 and 15: values 0, 9
        {1, 26, 20, 0.0},  // drawn only as a bonus number
        {1, 224, 20, 0.0}, // the last key: nothing beyond the index is read
    };
    for (const Case& c : cases) {
        range(c.first, 20);
        EXPECT_DOUBLE_EQ(stats.MedianSkip(c.v, c.a), c.expected) << c.first << " v" << c.v << " a" << c.a;
    }
}

TEST_F(HitStatsTest, RatiosOfHitsToMissesAndToExpectation) {
    // Number 7 without bonus numbers: 3 hits, the last at 20, valid from drawing 1.
    EXPECT_DOUBLE_EQ(stats.HitMissRatio(7, 20), (20.0 - 0 - 3) / 3);
    EXPECT_DOUBLE_EQ(stats.HitMissRatio(14, 20), 0.0);
    // Expected over actual: 20 drawings × 5 of 30 numbers against 3 hits; with the bonus number
    // 20 × 6 of 30 against 5 hits.
    EXPECT_DOUBLE_EQ(stats.ExpectedToActual(7, 20), (20.0 * 5 / 30) / 3);
    EXPECT_DOUBLE_EQ(stats.ExpectedToActual(14, 20), 0.0);
    h.SetBonusMode(bmIncluded);
    EXPECT_DOUBLE_EQ(stats.ExpectedToActual(7, 20), (20.0 * 6 / 30) / 5);
}

TEST(HitStats, SmallAndMissingHistoriesAnswerWithoutFailing) {
    QTemporaryDir dir;
    tHvh h;
    fixture::build(h, dir.filePath("one.hvh"), Game{1, 0, 9, 0}, {{QDate(2024, 1, 1), {5}}});
    THitStats stats(&h);
    EXPECT_EQ(stats.KeyCount(), 1);
    EXPECT_EQ(stats.HitCount(5, 1), 1) << "a single occurrence is still found";
    EXPECT_EQ(stats.FindHit(5, 1), 1);
    EXPECT_EQ(stats.SkipsSinceHit(5, 1), 0);
    EXPECT_EQ(stats.SkipsSinceHit(4, 1), 1);

    // Rebuilt after the drawings change; without a history every query answers 0.
    const std::vector<std::uint8_t> two =
        fixture::records(Game{1, 0, 9, 0}, {{QDate(2024, 1, 1), {5}}, {QDate(2024, 1, 2), {5}}});
    h.ReplaceRecords(two.data(), std::int64_t(two.size()));
    stats.Rebuild(&h);
    EXPECT_EQ(stats.HitCount(5, 2), 2);
    stats.Rebuild(nullptr);
    EXPECT_EQ(stats.KeyCount(), 0);
    EXPECT_EQ(stats.HitCount(5, 2), 0);
    EXPECT_EQ(stats.FindHit(5, 2), 0);
    EXPECT_EQ(stats.SkipsSinceHit(5, 2), 0);
    EXPECT_EQ(stats.PreviousSkip(5, 2), 0);
    EXPECT_EQ(stats.MedianSkip(5, 2), 0.0);
    EXPECT_EQ(stats.HitMissRatio(5, 2), 0.0);
    EXPECT_EQ(stats.ExpectedToActual(5, 2), 0.0);
}

// The queries worked out by walking the drawings, position by position, as the rules read.
class PlainHits {
public:
    explicit PlainHits(const tHvh& h) : h(h) {}

    // How often drawing d holds number key v (a bonus position holds its number + 100).
    int occurrencesAt(int v, int d) const {
        const std::uint8_t* rec = h.DrawingRecord(d) + hvhrec::Numbers;
        int found = 0;
        for (int k = 0; k < h.NumbersPlusBonus(); ++k)
            found += rec[k] != 0 && (k < h.NumbersPerDrawing() ? rec[k] : rec[k] + 100) == v;
        return found;
    }
    // A drawing holding the key twice (a damaged record) is listed twice.
    std::vector<int> drawingsOf(int v, int first, int last) const {
        std::vector<int> out;
        for (int d = std::max(first, 1); d <= std::min(last, h.DrawingCount()); ++d)
            out.insert(out.end(), std::size_t(occurrencesAt(v, d)), d);
        return out;
    }
    int hitsUpTo(int v, int a) const {
        int hits = 0;
        for (int d = h.RangeFirst(); d <= std::min(a, h.RangeLast()); ++d)
            hits += occurrencesAt(v, d);
        return hits;
    }
    int findHit(int v, int a) const {
        const std::vector<int> all = drawingsOf(v, 1, h.DrawingCount());
        if (all.empty()) return 0;
        const int b = std::max(h.RangeFirst(), a);
        for (std::size_t j = 0; j < all.size(); ++j)
            if (all[j] >= b) return a < all[j] && j > 0 && all[j - 1] >= h.RangeFirst() ? all[j - 1] : all[j];
        return all.back();
    }
    int hitCount(int n, int a) const {
        n = n > 100 ? n - 100 : n;
        switch (h.BonusMode()) {
        case bmIncluded: return hitsUpTo(n, a) + hitsUpTo(n + 100, a);
        case bmBonusOnly: return hitsUpTo(n + 100, a);
        default: return hitsUpTo(n, a);
        }
    }
    int skipsSinceHit(int n, int a) const {
        n = n > 100 ? n - 100 : n;
        const int s = std::max(h.RangeFirst(), h.NumberValidFrom(a, n));
        auto skips = [&](int v) {
            for (int d = a; d >= s; --d)
                if (d <= h.DrawingCount() && occurrencesAt(v, d)) return a - d;
            return a - s + 1;
        };
        switch (h.BonusMode()) {
        case bmIncluded: return std::min(skips(n), skips(n + 100));
        case bmBonusOnly: return skips(n + 100);
        default: return skips(n);
        }
    }
    int previousSkip(int n, int a) const {
        const int first = h.RangeFirst();
        if (n % 100 < h.LowestNumber() || n % 100 > h.HighestNumberAt(0) || a <= first) return 0;
        auto gap = [&](int v) {
            const std::vector<int> hits = drawingsOf(v, first, a);
            return hits.size() < 2 ? -1 : hits[hits.size() - 1] - hits[hits.size() - 2] - 1;
        };
        if (n < 100) {
            const int g = gap(n);
            return g >= 0 ? g : a - std::max(first, h.NumberValidFrom(a, n));
        }
        n = n > 100 ? n - 100 : n;
        const int main = std::max(gap(n), 0), bonus = gap(n + 100);
        return bonus >= 0 ? std::min(main, bonus) : main;
    }
    double medianSkip(int v, int a) const {
        const std::vector<int> hits = drawingsOf(v, h.RangeFirst(), std::min(a, h.RangeLast()));
        if (hits.empty()) return 0;
        std::vector<int> values{0};
        for (std::size_t i = 1; i < hits.size(); ++i)
            values.push_back(hits[i] - hits[i - 1] - 1);
        std::sort(values.begin(), values.end());
        const std::size_t k = values.size();
        return k % 2 ? values[k / 2] : (values[k / 2 - 1] + values[k / 2]) / 2.0;
    }

private:
    const tHvh& h;
};

// Random games (with and without bonus numbers; distinct numbers, or damaged records with empty positions
// and a number twice in a drawing), ranges and modes: every query answers as the plain walk does, also
// after drawings are edited in place, added and removed. The two highest numbers first occur late.
TEST(HitStats, AnswersAsAPlainWalkOverRandomHistoriesAndEdits) {
    QTemporaryDir dir;
    std::uint32_t x = 0x9e3779b9u;
    auto next = [&](int below) {
        x ^= x << 13, x ^= x >> 17, x ^= x << 5;
        return int(x % std::uint32_t(below));
    };
    struct Case {
        fixture::Game game;
        bool damaged;
    };
    const Case cases[] = {{{6, 0, 12, 0}, true},  {{5, 1, 10, 0}, true},  {{5, 2, 9, 0}, true},
                          {{20, 0, 80, 0}, true}, {{3, 1, 100, 0}, true}, {{6, 0, 49, 0}, false},
                          {{5, 2, 30, 0}, false}, {{20, 0, 80, 0}, false}};
    for (const auto& [game, damaged] : cases) {
        tHvh h;
        std::vector<fixture::Draw> draws;
        for (int d = 0; d < 300; ++d) {
            fixture::Draw draw{QDate(2024, 1, 1).addDays(d), {}, 0};
            const int pool = d < 150 ? game.highest - 2 : game.highest;
            while (int(draw.numbers.size()) < game.n + game.b) {
                const int v = damaged && next(8) == 0 ? 0 : 1 + next(pool);
                if (damaged || std::find(draw.numbers.begin(), draw.numbers.end(), v) == draw.numbers.end())
                    draw.numbers.push_back(v);
            }
            draws.push_back(draw);
        }
        fixture::build(h, dir.filePath(QStringLiteral("random.hvh")), game, draws);
        THitStats stats(&h);
        const PlainHits plain(h);
        auto compare = [&](const char* stage) {
            const int count = h.DrawingCount();
            for (int round = 0; round < 6; ++round) {
                const int first = 1 + next(count), last = first + next(count - first + 1);
                h.SetRangeEnd(last);
                h.SetRangeStart(first);
                h.SetBonusMode(tBonusMode(next(4)));
                for (int v = 0; v <= game.highest + 101; v += 1 + next(3)) {
                    const int a = next(count + 3);
                    const std::string where = std::string(stage) + " game " + std::to_string(game.n) + "+" +
                                              std::to_string(game.b) + " range " + std::to_string(first) + ".." +
                                              std::to_string(last) + " mode " + std::to_string(int(h.BonusMode())) +
                                              " v" + std::to_string(v) + " a" + std::to_string(a);
                    EXPECT_EQ(stats.HitsUpTo(v, a), plain.hitsUpTo(v, a)) << where;
                    EXPECT_EQ(stats.FindHit(v, a), plain.findHit(v, a)) << where;
                    EXPECT_EQ(stats.HitCount(v, a), plain.hitCount(v, a)) << where;
                    EXPECT_EQ(stats.SkipsSinceHit(v, a), plain.skipsSinceHit(v, a)) << where;
                    EXPECT_EQ(stats.PreviousSkip(v, a), plain.previousSkip(v, a)) << where;
                    EXPECT_DOUBLE_EQ(stats.MedianSkip(v, a), plain.medianSkip(v, a)) << where;
                }
            }
        };
        compare("built");
        // One byte changed in place, the drawing count the same: the index must notice.
        for (int i = 0; i < 5; ++i)
            h.DrawingRecord(1 + next(h.DrawingCount()))[hvhrec::Numbers + next(game.n + game.b)] =
                std::uint8_t(1 + next(game.highest));
        stats.Rebuild(&h);
        compare("edited");
        // Fewer drawings, then more.
        const std::vector<std::uint8_t> fewer = fixture::records(game, {draws.begin(), draws.begin() + 130});
        h.ReplaceRecords(fewer.data(), std::int64_t(fewer.size()));
        stats.Rebuild(&h);
        compare("shortened");
        const std::vector<std::uint8_t> all = fixture::records(game, draws);
        h.ReplaceRecords(all.data(), std::int64_t(all.size()));
        stats.Rebuild(&h);
        compare("lengthened");
    }
}

} // namespace
