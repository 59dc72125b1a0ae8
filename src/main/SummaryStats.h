// The summary statistics of the drawings in the active range (sums, odd and low counts, repeats, standard
// deviations, AC values) that the history grid's hints and summary cells show. No widgets here.
#pragma once

#include <array>
#include <cstdint>

class tHvh;

// Counts 0..25: a drawing holds at most 25 numbers.
constexpr int kSummaryCountSlots = 26;
// Rounded sample standard deviations 0..180: the largest that numbers 0..255 can give is 255 / sqrt(2).
constexpr int kStdDevSlots = 181;
// AC values 0..255: numbers 0..255 have at most 255 distinct differences.
constexpr int kAcSlots = 256;

struct tSummaryStats {
    using tCounts = std::array<std::int32_t, kSummaryCountSlots>;

    std::int32_t MinSum = 0;
    double AvgSum = 0;
    std::int32_t MedianSum = 0;
    std::int32_t MaxSum = 0;
    tCounts OddCounts{};
    std::int32_t HalfHighest = 0;
    tCounts LowCounts{};
    tCounts RepeatsShort{};
    tCounts RepeatsLong{};
    std::array<std::int32_t, kStdDevSlots> StdDevCounts{};
    std::int32_t MinStdDev = 0;
    std::int32_t MaxStdDev = 0;
    std::array<std::int32_t, kAcSlots> AcCounts{};
    std::int32_t MinAc = 0;
    std::int32_t MaxAc = 0;
    // Look-back lengths of the In-Last columns; kept when the record is refilled.
    std::int32_t ShortWindow = 5;
    std::int32_t LongWindow = 10;
};

// Refills the record from the history's active range. An error is shown as an information message; the
// record then holds what was filled before it.
void ComputeStats(tSummaryStats& record, const tHvh* history);
