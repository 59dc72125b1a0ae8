// The floor the chart benchmarks time beside their chart: one plain pass over the active range, every
// analysed number byte read once and counted for its number.
#pragma once

#include "BenchHistory.h"

#include <array>
#include <cstdint>

inline std::array<std::uint32_t, 256> OnePassOverTheRange(const tHvh& h) {
    std::array<std::uint32_t, 256> counts;
    CountAnalysedNumbers(h, counts);
    return counts;
}
