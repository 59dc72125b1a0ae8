// Summary statistics of the active range: sums, median, distributions and the tables' bounds.
#include "SummaryStats.h"
#include "../core/HistoryFixture.h"
#include "TarqFiles.h"

#include <QStringList>
#include <gtest/gtest.h>
#include <limits>

namespace {

constexpr std::int32_t kLargest = std::numeric_limits<std::int32_t>::max();

// Two numbers of 1..99 per drawing: sums 100, 120, 110, 130 in file order.
std::vector<fixture::Draw> fourSums() {
    const QDate d(2024, 1, 1);
    return {{d, {40, 60}}, {d.addDays(7), {50, 70}}, {d.addDays(14), {45, 65}}, {d.addDays(21), {60, 70}}};
}

// Collects information messages instead of showing them.
struct MessageRecorder {
    QStringList messages;
    MessageRecorder() {
        SetInfoMessageHandler([this](const QString&, const QString& text) { messages << text; });
    }
    ~MessageRecorder() { SetInfoMessageHandler(nullptr); }
};

TEST(SummaryStats, SumsOverTheActiveRange) {
    struct Case {
        const char* name;
        int drawings;   // first drawings of fourSums() in the file
        int rangeStart; // 0: the whole file
        std::int32_t min, max, median;
        double avg;
    };
    const Case cases[] = {
        {"even count: mean of the two middle sums", 4, 0, 100, 130, 115, 115},
        {"odd count: the middle sum", 3, 0, 100, 120, 110, 110},
        {"range of the last three", 4, 2, 110, 130, 120, 120},
        {"range of one drawing in a longer file", 4, 4, 130, 130, 130, 130},
        {"a file of one drawing has no average or median", 1, 0, 100, 100, 0, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto draws = fourSums();
        draws.resize(std::size_t(c.drawings));
        tHvh h;
        fixture::build(h, QStringLiteral("/tmp/sums.ezh"), {2, 0, 99, 0}, draws);
        if (c.rangeStart > 0) h.SetRangeStart(c.rangeStart);
        tSummaryStats s;
        ComputeStats(s, &h);
        EXPECT_EQ(s.MinSum, c.min);
        EXPECT_EQ(s.MaxSum, c.max);
        EXPECT_EQ(s.MedianSum, c.median);
        EXPECT_DOUBLE_EQ(s.AvgSum, c.avg);
    }
}

TEST(SummaryStats, DistributionsAndWindows) {
    tHvh h;
    fixture::build(h, QStringLiteral("/tmp/dist.ezh"), {2, 0, 99, 0}, fourSums());
    tSummaryStats s;
    s.ShortWindow = 5;
    s.LongWindow = 1;
    ComputeStats(s, &h);
    EXPECT_EQ(s.ShortWindow, 5);
    EXPECT_EQ(s.LongWindow, 1);
    // Odd: only 45-65 has odd numbers. Low (not above 50): one each but 60-70.
    EXPECT_EQ(s.OddCounts[0], 3);
    EXPECT_EQ(s.OddCounts[2], 1);
    EXPECT_EQ(s.LowCounts[1], 3);
    EXPECT_EQ(s.LowCounts[0], 1);
    EXPECT_EQ(s.HalfHighest, 50);
    // 60-70 repeats 60 and 70 from the drawings before it, but not from the one just before.
    EXPECT_EQ(s.RepeatsShort[0], 3);
    EXPECT_EQ(s.RepeatsShort[2], 1);
    EXPECT_EQ(s.RepeatsLong[0], 4);
    // Standard deviations 14.1 three times and 7.1 once.
    EXPECT_EQ(s.StdDevCounts[14], 3);
    EXPECT_EQ(s.StdDevCounts[7], 1);
    EXPECT_EQ(s.MinStdDev, 7);
    EXPECT_EQ(s.MaxStdDev, 14);
    EXPECT_EQ(s.AcCounts[0], 4);
    EXPECT_EQ(s.MinAc, 0);
    EXPECT_EQ(s.MaxAc, 0);

    // A second computation starts afresh and keeps the windows.
    ComputeStats(s, &h);
    EXPECT_EQ(s.OddCounts[0], 3);
    EXPECT_EQ(s.LongWindow, 1);
}

TEST(SummaryStats, EmptyOrMissingHistoryLeavesAZeroRecord) {
    tHvh empty;
    fixture::build(empty, QStringLiteral("/tmp/empty.ezh"), {6, 0, 49, 0}, {});
    for (const tHvh* h : {static_cast<const tHvh*>(nullptr), static_cast<const tHvh*>(&empty)}) {
        tSummaryStats s;
        s.MaxSum = 99;
        s.OddCounts[3] = 7;
        s.ShortWindow = 8;
        ComputeStats(s, h);
        EXPECT_EQ(s.MaxSum, 0);
        EXPECT_EQ(s.OddCounts[3], 0);
        EXPECT_EQ(s.MinSum, 0);
        EXPECT_EQ(s.ShortWindow, 8);
    }
}

// Few numbers from a large pool give standard deviations far above 50, and twenty numbers AC values above
// 100; both are counted, with no message.
TEST(SummaryStats, LargeStandardDeviationsAndAcValuesAreCounted) {
    MessageRecorder messages;
    const QDate d(2024, 1, 1);
    tHvh wide;
    fixture::build(wide, QStringLiteral("/tmp/wide.ezh"), {2, 0, 255, 0},
                   {{d, {1, 255}}, {d.addDays(1), {1, 3}}});
    tSummaryStats s;
    ComputeStats(s, &wide);
    EXPECT_EQ(s.StdDevCounts[180], 1); // 254 / sqrt(2) = 179.6
    EXPECT_EQ(s.MaxStdDev, 180);
    EXPECT_EQ(s.MinStdDev, 1);

    tHvh keno;
    const std::vector<int> spread = {1,  2,   4,   8,   13,  21,  31,  45,  66,  81,
                                     97, 123, 148, 182, 204, 220, 232, 240, 250, 255};
    fixture::build(keno, QStringLiteral("/tmp/keno.ezh"), {20, 0, 255, 0},
                   {{d, spread}, {d.addDays(1), spread}});
    const int ac = keno.AcValueAt(1);
    ASSERT_GT(ac, 100);
    ComputeStats(s, &keno);
    EXPECT_EQ(s.AcCounts[std::size_t(ac)], 2);
    EXPECT_EQ(s.MaxAc, ac);
    EXPECT_TRUE(messages.messages.isEmpty()) << messages.messages.join(QLatin1Char('\n')).toStdString();
}

} // namespace
