// Chart V's scores, rankings, Last 10 marks, weights text and mark edits on small hand-made histories.
#include "../core/HistoryFixture.h"
#include "hvhu.h"
#include "uChartV.h"
#include "uHitStats.h"

#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using W = tChartVStats::tWeights;

// Marks number n in byte n, leaving byte 0 unused here. The 'U' picks use the same array type but
// hold a value from 0 to 255 instead of a mark.
tPickBytes pickBytes(std::initializer_list<int> numbers) {
    tPickBytes bytes{};
    for (int n : numbers)
        bytes[std::size_t(n)] = 1;
    return bytes;
}

class ChartVStats : public ::testing::Test {
protected:
    // Eight numbers, two a drawing. Hits 1:3 2:2 3:2 4:1 5:1 6:1 7:0 8:0; games out at drawing 5:
    // 1:0 2:1 3:0 4:3 5:2 6:1 7:5 8:5.
    void SetUp() override {
        const QDate d(2024, 1, 6);
        fixture::build(h, tmp.filePath(QStringLiteral("eight.hvh")), fixture::Game{2, 0, 8, 0},
                       {{d, {1, 2}},
                        {d.addDays(7), {3, 4}},
                        {d.addDays(14), {1, 5}},
                        {d.addDays(21), {2, 6}},
                        {d.addDays(28), {1, 3}}});
        // Stamps the record with drawing 5, the last of the history, before a test stores picks in
        // it.
        picks::SetRecordLast(record, 5);
    }
    // Recalc has to come first: the ranking falls back on the hits and games out it works out when
    // scores are equal. Unless a test gives weights, all seven count once.
    void compute(const W& weights = {1, 1, 1, 1, 1, 1, 1}) {
        stats.Recalc(h);
        stats.ComputeScores(record, weights);
    }

    QTemporaryDir tmp;
    tHvh h;
    tPicksRecord record{};
    tChartVStats stats;
};

TEST_F(ChartVStats, WithoutPicksEveryScoreIsZeroAndTheRankingFollowsGamesOutHitsAndNumber) {
    compute();
    // There are eight totals for eight numbers by coincidence: seven for the weighted charts and
    // the eighth for YOUR PICKS.
    ASSERT_EQ(stats.Highest(), 8);
    for (int j = 1; j <= 8; ++j)
        EXPECT_EQ(stats.Total(j), 0) << j;
    for (int n = 1; n <= 8; ++n)
        EXPECT_EQ(stats.Score(n), 0) << n;
    EXPECT_EQ(stats.Hits(1), 3);
    EXPECT_EQ(stats.GamesOut(4), 3);
    // The ratio sets the hits against the expected ones: 5 drawings of 2 numbers out of 8 give 5 *
    // 2 / 8 = 1.25 for a number.
    EXPECT_DOUBLE_EQ(stats.HitRatio(1), 3 / 1.25);
    stats.RankNumbers(tChartVStats::colScore, -1);
    // With equal scores fewer games out go first, then more hits, then the lower number: 1 and 3
    // are both out 0 games and 1 leads with 3 hits to 2, while 7 and 8 are equal in both and stand
    // by number.
    EXPECT_EQ(stats.Order(), (std::vector<int>{1, 3, 2, 6, 5, 4, 7, 8}));
}

TEST_F(ChartVStats, WeightedPicksAddUpAndForcedAndExcludedNumbersRankByTheirMarks) {
    // Charts '3', '4' and '5' take the first three weights, here 2, 0 and 1; the weights missing
    // from the text are 0.
    StoreChartPicks(record, '3', pickBytes({7, 8}));
    StoreChartPicks(record, '4', pickBytes({8}));
    StoreChartPicks(record, '5', pickBytes({4}));
    tPickBytes values{};
    values[5] = 100;
    values[2] = 255;
    StoreChartPicks(record, 'U', values);
    StoreChartPicks(record, 'F', pickBytes({6}));
    StoreChartPicks(record, 'X', pickBytes({1, 2}));
    compute(tChartVStats::ParseWeights(QStringLiteral("2,0,1")));
    // Two picks, 7 and 8, at weight 2.
    EXPECT_EQ(stats.Total(1), 4);
    EXPECT_EQ(stats.Total(2), 0); // weight 0: chart 4's pick of 8 counts nothing
    EXPECT_EQ(stats.Total(3), 1);
    // YOUR PICKS adds its values without a weight, the excluded number's too: 100 + 255.
    EXPECT_EQ(stats.Total(8), 355);
    EXPECT_EQ(stats.Score(8), 2);
    EXPECT_EQ(stats.Score(5), 100);
    EXPECT_TRUE(stats.Forced(6));
    EXPECT_TRUE(stats.Excluded(2));
    stats.RankNumbers(tChartVStats::colScore, -1);
    // 6 forced above YOUR PICKS 100; 7 and 8 tie at 2 and by games out and hits, the lower first; the
    // excluded numbers last, 2's 255 notwithstanding, by games out.
    EXPECT_EQ(stats.Order(), (std::vector<int>{6, 5, 7, 8, 4, 3, 1, 2}));
    stats.RankNumbers(tChartVStats::colScore, 1);
    // Ascending is the descending order exactly reversed, ties included, so 8 now stands before 7
    // and the excluded numbers come first.
    EXPECT_EQ(stats.Order(), (std::vector<int>{2, 1, 3, 4, 8, 7, 5, 6}));
    // The other columns rank by their own keys.
    stats.RankNumbers(tChartVStats::colYourPicks, -1);
    // In this column the value alone decides: 2 leads with 255 although it is excluded, ahead of 5
    // with 100.
    EXPECT_EQ(stats.NumberAt(1), 2);
    EXPECT_EQ(stats.NumberAt(2), 5);
    // Column 1 ranks by chart '3' and its picks 7 and 8 tie, the lower first.
    stats.RankNumbers(1, -1);
    EXPECT_EQ(std::vector<int>(stats.Order().begin(), stats.Order().begin() + 2), (std::vector<int>{7, 8}));
}

TEST_F(ChartVStats, HeadingClicksStartDescendingOutAscendingAndTiesRunWithTheDirection) {
    compute();
    struct Step {
        int col;
        int direction;
        std::vector<int> order;
    };
    // The steps run one after another on the same stats, so their order matters: a second click on
    // a column turns its direction round, and a click on another column starts afresh. In the
    // first step 3 and 1 are both out 0 games, and 3 leads with the lower ratio, 2 / 1.25 against
    // 3 / 1.25; the second step is its exact reverse. In the number column direction -1 puts 1
    // first.
    const Step steps[] = {
        {tChartVStats::colOut, 1, {3, 1, 6, 2, 5, 4, 8, 7}}, // then by hit ratio; ties higher first
        {tChartVStats::colOut, -1, {7, 8, 4, 5, 2, 6, 1, 3}},
        {tChartVStats::colNumber, -1, {1, 2, 3, 4, 5, 6, 7, 8}},
        {tChartVStats::colNumber, 1, {8, 7, 6, 5, 4, 3, 2, 1}},
        {tChartVStats::colRank, -1, {1, 2, 3, 4, 5, 6, 7, 8}},
    };
    for (const Step& s : steps) {
        ASSERT_TRUE(stats.SortBy(s.col));
        EXPECT_EQ(stats.SortDirection(), s.direction) << s.col;
        EXPECT_EQ(stats.Order(), s.order) << s.col;
    }
    // The marks have no sort order: the click is refused and the column sorted before it stays.
    EXPECT_FALSE(stats.SortBy(tChartVStats::colLast10));
    EXPECT_EQ(stats.SortColumn(), tChartVStats::colRank);
}

TEST(ChartVLast10, MarksMainBonusAndBothOverTheLastTenDrawingsOfTheRange) {
    QTemporaryDir tmp;
    tHvh h;
    // Two main numbers and one bonus number of 1..9; number 9 drawn as main in drawing 3, as bonus in
    // drawing 5, both in drawing 12.
    std::vector<fixture::Draw> draws;
    // Twelve drawings, two more than the marks cover, so that drawings 1 and 2 must drop out and
    // the first mark belongs to drawing 3.
    for (int d = 1; d <= 12; ++d) {
        std::vector<int> numbers{1, 2, 3};
        if (d == 3) numbers = {9, 2, 3};
        if (d == 5) numbers = {1, 2, 9};
        if (d == 12) numbers = {9, 2, 9};
        draws.push_back({QDate(2024, 1, 1).addDays(d), numbers});
    }
    fixture::build(h, tmp.filePath(QStringLiteral("bonus.hvh")), fixture::Game{2, 1, 9, 0}, draws);
    h.SetBonusMode(bmIncluded);
    tChartVStats stats;
    stats.Recalc(h);
    // The oldest drawing is on the left: x for a main number in drawing 3, a for a bonus number in
    // drawing 5, d for both in drawing 12, a dash where 9 was not drawn.
    EXPECT_EQ(stats.Last10(9), QStringLiteral("x-a------d"));
    // 3 is the usual bonus number; drawings 5 and 12 have 9 in that place and so show a dash.
    EXPECT_EQ(stats.Last10(3), QStringLiteral("aa-aaaaaa-"));
    EXPECT_EQ(stats.Last10(2), QStringLiteral("xxxxxxxxxx"));
    // Without the bonus number the a of drawing 5 turns into a dash and the d of drawing 12 into
    // an x. The marks are made in Recalc, so it has to run again after the change.
    h.SetBonusMode(bmLeftOut);
    stats.Recalc(h);
    EXPECT_EQ(stats.Last10(9), QStringLiteral("x--------x"));
    // A range shorter than ten drawings gives as many marks.
    h.SetRangeEnd(5);
    h.SetRangeStart(3);
    stats.Recalc(h);
    // One mark each for drawings 3, 4 and 5; the bonus hit in drawing 5 stays unmarked since the
    // mode is still bmLeftOut.
    EXPECT_EQ(stats.Last10(9), QStringLiteral("x--"));
}

// Hits and games out of every number agree with the occurrence index's answers in each bonus mode, over
// ranges that cut into the history at either end, and in a game whose highest number grew midway (the new
// numbers' games out counted from the growth).
TEST(ChartVHitFigures, AgreeWithTheOccurrenceIndex) {
    QTemporaryDir tmp;
    const QDate start(2020, 1, 4);
    // The second game goes from 39 numbers to 45; a grownTo of 0 means that the game keeps its
    // highest number.
    for (const auto& [game, grownTo] :
         {std::pair{fixture::Game{6, 1, 49, 0}, 0}, std::pair{fixture::Game{5, 2, 39, 0}, 45}}) {
        tHvh h;
        fixture::build(h, tmp.filePath(QStringLiteral("g.hvh")), game,
                       fixture::series(game, 400, start, 3, false));
        // The growth has to be in the header before the index is built and before Recalc runs,
        // since both answer for the new numbers as well.
        if (grownTo) AddStructure(h.Header(), start.addDays(3 * 250), grownTo);
        // One index serves all modes and ranges of a game, though they are changed on h after it
        // is built; the stats are made anew for each combination.
        const THitStats index(&h);
        for (const tBonusMode mode : {bmNoBonus, bmIncluded, bmBonusOnly, bmLeftOut})
            for (const auto& [first, last] :
                 {std::pair{1, 400}, std::pair{37, 300}, std::pair{260, 400}, std::pair{395, 400}}) {
                SCOPED_TRACE(QStringLiteral("%1/%2 mode %3 range %4-%5")
                                 .arg(game.n)
                                 .arg(game.highest)
                                 .arg(int(mode))
                                 .arg(first)
                                 .arg(last)
                                 .toStdString());
                h.SetBonusMode(mode);
                h.SetRangeEnd(last);
                h.SetRangeStart(first);
                tChartVStats stats;
                stats.Recalc(h);
                // The highest number is that of the range's last drawing; both ends used here, 300
                // and 400, lie after the growth, so the second game has 45.
                ASSERT_EQ(stats.Highest(), grownTo && last > 250 ? grownTo : game.highest);
                for (int n = 1; n <= stats.Highest(); ++n) {
                    EXPECT_EQ(stats.Hits(n), index.HitCount(n, last)) << n;
                    EXPECT_EQ(stats.GamesOut(n), index.SkipsSinceHit(n, last)) << n;
                }
            }
    }
}

TEST(ChartVWeights, TextReadsSevenWeightsMissingOnesZero) {
    // The last case shows the reading rules together: 300 is not cut to a byte, x and the empty
    // entry give 0 but keep their places, and the eighth entry is dropped.
    const std::pair<const char*, W> cases[] = {
        {"2,0,1", {2, 0, 1, 0, 0, 0, 0}},
        {"1,1,1,1,1,1,1", {1, 1, 1, 1, 1, 1, 1}},
        {"", {0, 0, 0, 0, 0, 0, 0}},
        {"300,x,4,,5,6,7,8", {300, 0, 4, 0, 5, 6, 7}},
    };
    for (const auto& [text, weights] : cases)
        EXPECT_EQ(tChartVStats::ParseWeights(QString::fromLatin1(text)), weights) << text;
    // Writing gives all seven weights, so a short text such as 2,0,1 comes back with its zeros
    // filled in.
    EXPECT_EQ(tChartVStats::WeightsText({2, 0, 1, 0, 0, 0, 0}), QStringLiteral("2,0,1,0,0,0,0"));
}

TEST(ChartVMarks, YesAndNoExcludeEachOtherAndTheFirstMarkStampsTheRecord) {
    tPicksRecord r{};
    // The last argument is the drawing to stamp. It is used here because the record is still
    // empty; the 50 given next changes nothing.
    tChartVStats::SetExcluded(r, 4, true, 37);
    EXPECT_EQ(picks::RecordLast(r), 37);
    tChartVStats::SetForced(r, 4, true, 50); // a stamped record keeps its drawing
    EXPECT_EQ(picks::RecordLast(r), 37);
    EXPECT_TRUE(picks::SlotSet(r, picks::kForcedSlot).Has(4));
    EXPECT_FALSE(picks::SlotSet(r, picks::kExcludedSlot).Has(4));
    tChartVStats::SetExcluded(r, 4, true, 37);
    EXPECT_FALSE(picks::SlotSet(r, picks::kForcedSlot).Has(4));
    tChartVStats::SetForced(r, 9, true, 37);
    // Marks 1 to 10 at once and empties the other set, which by then holds 9. SetAllForced does
    // the same the other way round.
    tChartVStats::SetAllExcluded(r, 10, 37);
    EXPECT_TRUE(picks::SlotSet(r, picks::kForcedSlot).IsEmpty());
    EXPECT_EQ(picks::SlotSet(r, picks::kExcludedSlot).Count(), 10);
    tChartVStats::SetAllForced(r, 10, 37);
    EXPECT_TRUE(picks::SlotSet(r, picks::kExcludedSlot).IsEmpty());
    EXPECT_EQ(picks::SlotSet(r, picks::kForcedSlot).Count(), 10);
    // A value is kept in one byte, so 999 is held at 255 rather than wrapping round.
    tChartVStats::SetYourPick(r, 3, 999, 37);
    EXPECT_EQ(r[std::size_t(picks::kValuesOffset + 3)], 255);
    tChartVStats::ClearYourPicks(r);
    EXPECT_EQ(r[std::size_t(picks::kValuesOffset + 3)], 0);
}

} // namespace
