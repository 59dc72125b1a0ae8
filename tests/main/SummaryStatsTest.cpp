// Summary statistics of the active range: sums, median, distributions and the tables' bounds.
#include "SummaryStats.h"
#include "../core/HistoryFixture.h"
#include "TarqFiles.h"

#include <QStringList>
#include <gtest/gtest.h>
#include <algorithm>
#include <cmath>
#include <limits>
#include <set>

namespace {

// Start value for the minima: the first drawing's value replaces it.
constexpr std::int32_t kLargest = std::numeric_limits<std::int32_t>::max();

// Two numbers of 1..99 per drawing: sums 100, 120, 110, 130 in file order.
std::vector<fixture::Draw> fourSums() {
    // The cases below take drawings by position, so this order is part of the expected values.
    const QDate d(2024, 1, 1);
    return {{d, {40, 60}}, {d.addDays(7), {50, 70}}, {d.addDays(14), {45, 65}}, {d.addDays(21), {60, 70}}};
}

// Collects information messages instead of showing them.
struct MessageRecorder {
    QStringList messages;
    MessageRecorder() {
        // The handler keeps a pointer to this recorder, so the destructor has to clear it before
        // the list goes away. It leaves no handler installed and does not bring back an earlier
        // one.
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
    // All four sums sorted are 100, 110, 120, 130: the median is (110 + 120) / 2 = 115 and the
    // average 460 / 4 = 115. The range from drawing 2 holds 120, 110, 130, so both are 120. The
    // last two cases each compute one drawing, but only the file with a single drawing leaves
    // average and median at 0: the length of the file decides, not that of the range.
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
        // Drawings count from 1, so a start of 2 leaves out only the sum of 100.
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
    // The index is how many odd numbers a drawing has, the value how many drawings have that many.
    EXPECT_EQ(s.OddCounts[2], 1);
    EXPECT_EQ(s.LowCounts[1], 3);
    EXPECT_EQ(s.LowCounts[0], 1);
    // Half of the highest number, rounded up: (99 + 1) / 2 = 50. The 50 in 50-70 therefore still
    // counts as low.
    EXPECT_EQ(s.HalfHighest, 50);
    // 60-70 repeats 60 and 70 from the drawings before it, but not from the one just before.
    EXPECT_EQ(s.RepeatsShort[0], 3);
    EXPECT_EQ(s.RepeatsShort[2], 1);
    // With a look-back of 1, the drawing 60-70 is compared with 45-65 alone, so no drawing repeats
    // anything.
    EXPECT_EQ(s.RepeatsLong[0], 4);
    // Standard deviations 14.1 three times and 7.1 once.
    EXPECT_EQ(s.StdDevCounts[14], 3);
    EXPECT_EQ(s.StdDevCounts[7], 1);
    EXPECT_EQ(s.MinStdDev, 7);
    EXPECT_EQ(s.MaxStdDev, 14);
    // Two numbers have a single difference, and the AC value takes off one less than the count of
    // numbers: 1 - (2 - 1) = 0.
    EXPECT_EQ(s.AcCounts[0], 4);
    EXPECT_EQ(s.MinAc, 0);
    EXPECT_EQ(s.MaxAc, 0);

    // A second computation starts afresh and keeps the windows.
    ComputeStats(s, &h);
    // Counts added on top of the first computation would give 6 here.
    EXPECT_EQ(s.OddCounts[0], 3);
    EXPECT_EQ(s.LongWindow, 1);
}

TEST(SummaryStats, EmptyOrMissingHistoryLeavesAZeroRecord) {
    tHvh empty;
    fixture::build(empty, QStringLiteral("/tmp/empty.ezh"), {6, 0, 49, 0}, {});
    // The casts give both list elements the same pointer type, which the loop's initializer list
    // needs.
    for (const tHvh* h : {static_cast<const tHvh*>(nullptr), static_cast<const tHvh*>(&empty)}) {
        tSummaryStats s;
        // Stale values are put in first, so the zeros below prove that the record was cleared and
        // not merely left untouched.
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
    // The drawing 1-3 gives 2 / sqrt(2) = 1.4, which rounds down to 1.
    EXPECT_EQ(s.MinStdDev, 1);

    tHvh keno;
    // Twenty numbers form 190 pairs, so the AC value can reach 190 - 19 = 171 when no difference
    // occurs twice. Uneven gaps keep most differences distinct.
    const std::vector<int> spread = {1,  2,   4,   8,   13,  21,  31,  45,  66,  81,
                                     97, 123, 148, 182, 204, 220, 232, 240, 250, 255};
    fixture::build(keno, QStringLiteral("/tmp/keno.ezh"), {20, 0, 255, 0},
                   {{d, spread}, {d.addDays(1), spread}});
    const int ac = keno.AcValueAt(1);
    // Checks the test's own premise: with a value of 100 or less the lines below would not show
    // that large values are counted.
    ASSERT_GT(ac, 100);
    ComputeStats(s, &keno);
    // Both drawings hold the same numbers, so they fall on the same counter.
    EXPECT_EQ(s.AcCounts[std::size_t(ac)], 2);
    EXPECT_EQ(s.MaxAc, ac);
    EXPECT_TRUE(messages.messages.isEmpty()) << messages.messages.join(QLatin1Char('\n')).toStdString();
}

} // namespace

namespace {

// The statistics as each drawing's own queries define them, one drawing at a time: the record the single
// pass must reproduce. The AC value is counted with a set of the differences.
tSummaryStats statsByDefinition(const tHvh& h, int shortWindow, int longWindow) {
    tSummaryStats s;
    s.ShortWindow = shortWindow;
    s.LongWindow = longWindow;
    // The minima start at the largest value and are brought down by the drawings, so the range
    // must hold at least one drawing; otherwise they would stay there.
    s.MinSum = s.MinStdDev = s.MinAc = kLargest;
    const int N = h.NumbersPerDrawing();
    std::vector<std::int32_t> sums;
    std::int64_t total = 0;
    for (int d = h.RangeFirst(); d <= h.RangeLast(); ++d) {
        const std::uint8_t* numbers = h.DrawingRecord(d) + hvhrec::Numbers;
        std::int32_t sum = 0;
        std::set<int> differences;
        for (int p = 0; p < N; ++p) {
            sum += numbers[p];
            // Each pair is taken once. Two equal numbers put a difference of 0 into the set, which
            // counts like any other difference.
            for (int q = p + 1; q < N; ++q)
                differences.insert(std::abs(numbers[p] - numbers[q]));
        }
        sums.push_back(sum);
        total += sum;
        s.MinSum = std::min(s.MinSum, sum);
        s.MaxSum = std::max(s.MaxSum, sum);
        ++s.OddCounts[std::size_t(h.OddCountAt(d))];
        // Overwritten by each drawing, so the last one in the range decides. This matters where
        // the range crosses into a structure with a larger game: a highest number of 49 gives 25,
        // one of 55 gives 28.
        s.HalfHighest = (h.MainHighestAt(d) + 1) / 2;
        ++s.LowCounts[std::size_t(h.LowCountAt(d))];
        ++s.RepeatsShort[std::size_t(h.RepeatsAt(d, shortWindow))];
        ++s.RepeatsLong[std::size_t(h.RepeatsAt(d, longWindow))];
        const auto sd = std::int32_t(std::nearbyint(h.StdDevAt(d)));
        ++s.StdDevCounts[std::size_t(sd)];
        s.MinStdDev = std::min(s.MinStdDev, sd);
        s.MaxStdDev = std::max(s.MaxStdDev, sd);
        // Six numbers with 15 distinct differences give 15 - 5 = 10. A drawing of 7, 7, 7 has only
        // the difference 0 and gives 1 - 2 = -1: it has no counter, but still takes part in the
        // minimum.
        const std::int32_t ac = std::int32_t(differences.size()) - (N - 1);
        EXPECT_EQ(h.AcValueAt(d), ac) << "drawing " << d;
        if (ac >= 0) ++s.AcCounts[std::size_t(ac)]; // repeated numbers can make it negative
        s.MinAc = std::min(s.MinAc, ac);
        s.MaxAc = std::max(s.MaxAc, ac);
    }
    // The file's drawing count is tested here, not the range's, so a range of one drawing in a
    // longer file still gets an average and a median.
    if (h.DrawingCount() > 1 && !sums.empty()) {
        const auto count = std::int64_t(sums.size());
        // The division is between integers, so the fraction is dropped before the conversion: sums
        // of 100 and 101 give 100, not 100.5.
        s.AvgSum = double(total / count);
        std::sort(sums.begin(), sums.end());
        const std::size_t mid = std::size_t(count / 2);
        // The two middle sums are averaged in integers too, so 110 and 121 give 115.
        s.MedianSum = count % 2 == 1 ? sums[mid] : (sums[mid - 1] + sums[mid]) / 2;
    }
    return s;
}

// Uses EXPECT throughout, so one run reports every field that differs.
void expectSameStats(const tSummaryStats& a, const tSummaryStats& b) {
    EXPECT_EQ(a.MinSum, b.MinSum);
    EXPECT_EQ(a.MaxSum, b.MaxSum);
    EXPECT_DOUBLE_EQ(a.AvgSum, b.AvgSum);
    EXPECT_EQ(a.MedianSum, b.MedianSum);
    EXPECT_EQ(a.OddCounts, b.OddCounts);
    EXPECT_EQ(a.HalfHighest, b.HalfHighest);
    EXPECT_EQ(a.LowCounts, b.LowCounts);
    EXPECT_EQ(a.RepeatsShort, b.RepeatsShort);
    EXPECT_EQ(a.RepeatsLong, b.RepeatsLong);
    EXPECT_EQ(a.StdDevCounts, b.StdDevCounts);
    EXPECT_EQ(a.MinStdDev, b.MinStdDev);
    EXPECT_EQ(a.MaxStdDev, b.MaxStdDev);
    EXPECT_EQ(a.AcCounts, b.AcCounts);
    EXPECT_EQ(a.MinAc, b.MinAc);
    EXPECT_EQ(a.MaxAc, b.MaxAc);
}

} // namespace

// Random histories of several shapes (numbers repeated within a drawing, empty positions, numbers from 128
// on, a second structure with a larger game), random ranges and look-backs: the single pass gives what the
// per-drawing definitions give.
TEST(SummaryStats, TheSinglePassMatchesThePerDrawingDefinitionsOnRandomHistories) {
    struct Shape {
        const char* name;
        int n, highest, lowest;
        bool sorted;
    };
    const Shape shapes[] = {
        {"6 of 49, sorted", 6, 49, 1, true},
        {"5 of 39 in drawn order", 5, 39, 1, false},
        {"pick 3 digits with repeats and zeros", 3, 9, 0, false},
        {"keno 20 of 80", 20, 80, 1, true},
        {"2 of 200, numbers past 127", 2, 200, 1, false},
    };
    // A fixed seed gives the same histories on each run, so a failure can be repeated. It must not
    // be zero, because shifts and exclusive-ors would keep it at zero for good.
    std::uint32_t x = 88172645u;
    // Returns 0 to bound - 1 and needs a bound above zero. Each call moves the shared state on, so
    // an added or removed call changes all the data after it.
    const auto next = [&x](int bound) {
        x ^= x << 13, x ^= x >> 17, x ^= x << 5;
        return int(x % std::uint32_t(bound));
    };
    for (const Shape& shape : shapes) {
        SCOPED_TRACE(shape.name);
        const QDate start(2001, 1, 1);
        std::vector<fixture::Draw> draws;
        const int count = 300 + next(200);
        for (int i = 0; i < count; ++i) {
            fixture::Draw d{start.addDays(i), {}, 0};
            for (int p = 0; p < shape.n; ++p)
                d.numbers.push_back(shape.lowest + next(shape.highest - shape.lowest + 1));
            if (shape.sorted) std::sort(d.numbers.begin(), d.numbers.end());
            draws.push_back(d);
        }
        tHvh h;
        fixture::build(h, QStringLiteral("/tmp/random.ezh"), {shape.n, 0, shape.highest, 0}, draws);
        // From the middle date on, the game's highest number is six larger, so many ranges span
        // both structures.
        AddStructure(h.Header(), start.addDays(count / 2), shape.highest + 6);
        for (int round = 0; round < 8; ++round) {
            // The end falls in the last third of the file: with 300 drawings, between 201 and 300.
            // The start is then drawn from 1 up to that end, so the range is never empty.
            const int last = count - next(count / 3);
            h.SetRangeEnd(last);
            h.SetRangeStart(round == 0 ? 1 : 1 + next(last));
            // Look-backs run from 0 to 6 and from 0 to 25. Round 1 looks back further than the
            // file is long, which tests the stop at the first drawing.
            const int shortWindow = next(7), longWindow = round == 1 ? count + 5 : next(26);
            SCOPED_TRACE(QStringLiteral("range %1..%2, look-backs %3 and %4")
                             .arg(h.RangeFirst())
                             .arg(h.RangeLast())
                             .arg(shortWindow)
                             .arg(longWindow)
                             .toStdString());
            tSummaryStats s;
            s.ShortWindow = shortWindow;
            s.LongWindow = longWindow;
            ComputeStats(s, &h);
            expectSameStats(s, statsByDefinition(h, shortWindow, longWindow));
        }
    }
}
