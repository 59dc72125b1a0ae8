// The summary statistics of the active range.
#include "HistoryGridStats.h"

#include <algorithm>
#include <cmath>
#include <vector>

std::int32_t RoundHalfEven(double value) {
    const double r = std::nearbyint(value); // the default rounding mode rounds halves to even
    if (!(r >= INT32_MIN && r <= INT32_MAX)) throw std::range_error("RoundHalfEven: value out of range");
    return std::int32_t(r);
}

namespace {

template <std::size_t N> void countIn(std::array<std::int32_t, N>& table, int value, const char* what) {
    if (value < 0 || value >= int(N)) throw SummaryStatsError(std::string(what) + " out of range");
    ++table[std::size_t(value)];
}

} // namespace

void ComputeStats(tSummaryStats& record, const tHvh* h) {
    const std::int32_t shortWindow = record.ShortWindow, longWindow = record.LongWindow;
    record = tSummaryStats{};
    record.MinSum = 0;
    record.MinStdDev = 0;
    record.MinAc = 0;
    record.ShortWindow = shortWindow;
    record.LongWindow = longWindow;
    if (!h || !h->IsLoaded() || h->DrawingCount() == 0) return;
    record.MinSum = record.MinStdDev = record.MinAc = INT32_MAX;
    const int first = std::max(1, h->RangeFirst());
    const int last = std::min(h->DrawingCount(), h->RangeLast());
    const int n = h->NumbersPerDrawing();
    std::vector<std::int32_t> sums;
    std::int64_t total = 0;
    for (int d = first; d <= last; ++d) {
        const std::uint8_t* rec = h->DrawingRecord(d);
        int sum = 0;
        for (int p = 0; p < n; ++p)
            sum += rec[hvhrec::Numbers + p];
        sums.push_back(sum);
        total += sum;
        record.MaxSum = std::max(record.MaxSum, sum);
        record.MinSum = std::min(record.MinSum, sum);
        countIn(record.OddCounts, h->OddCountAt(d), "odd count");
        record.HalfHighest = (h->MainHighestAt(d) + 1) / 2;
        countIn(record.LowCounts, h->LowCountAt(d), "low count");
        countIn(record.RepeatsShort, h->RepeatsAt(d, shortWindow), "repeat count");
        countIn(record.RepeatsLong, h->RepeatsAt(d, longWindow), "repeat count");
        const int s = RoundHalfEven(h->StdDevAt(d));
        countIn(record.StdDevCounts, s, "standard deviation");
        record.MaxStdDev = std::max(record.MaxStdDev, s);
        record.MinStdDev = std::min(record.MinStdDev, s);
        const int a = h->AcValueAt(d);
        record.MaxAc = std::max(record.MaxAc, a);
        record.MinAc = std::min(record.MinAc, a);
        if (a >= 0) countIn(record.AcCounts, a, "AC value");
    }
    const int count = int(sums.size());
    if (h->DrawingCount() > 1 && count > 0) {
        record.AvgSum = double(total / count);
        std::sort(sums.begin(), sums.end());
        // The mean of the two sums around the middle, also for an odd count (the second one caps at the end).
        const int upper = std::min(count / 2 + 1, count);
        record.MedianSum = (sums[std::size_t(std::max(count / 2, 1) - 1)] + sums[std::size_t(upper - 1)]) / 2;
    }
}
