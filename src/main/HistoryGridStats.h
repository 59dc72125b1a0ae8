// The summary statistics of the active range that the history grid's hints show: sums, odd and low counts,
// repeats within the two look-backs, rounded standard deviations and AC values.
#pragma once

#include "hvhu.h"

#include <array>
#include <climits>
#include <cstdint>
#include <stdexcept>

struct tSummaryStats {
    std::int32_t MinSum = INT32_MAX;
    double AvgSum = 0;
    std::int32_t MedianSum = 0;
    std::int32_t MaxSum = 0;
    std::array<std::int32_t, 26> OddCounts{};
    std::int32_t HalfHighest = 0;
    std::array<std::int32_t, 26> LowCounts{};
    std::array<std::int32_t, 26> RepeatsShort{};
    std::array<std::int32_t, 26> RepeatsLong{};
    std::array<std::int32_t, 51> StdDevCounts{};
    std::int32_t MinStdDev = INT32_MAX;
    std::int32_t MaxStdDev = 0;
    std::array<std::int32_t, 101> AcCounts{};
    std::int32_t MinAc = INT32_MAX;
    std::int32_t MaxAc = 0;
    // The look-back lengths of the two In-Last columns; kept by ComputeStats.
    std::int32_t ShortWindow = 5;
    std::int32_t LongWindow = 10;
};

// A value outside its table (a count above 25, a rounded deviation above 50, an AC value above 100).
class SummaryStatsError : public std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Refills the record from the history's active range; the look-backs stay. Throws SummaryStatsError, leaving
// what was filled before.
void ComputeStats(tSummaryStats& record, const tHvh* h);

// Nearest integer, halves to the even neighbour.
std::int32_t RoundHalfEven(double value);
