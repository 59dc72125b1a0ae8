// The floor the chart benchmarks time beside their chart: one plain pass over the active range, every
// analysed number byte read once and counted for its number.
#pragma once

#include "hvhfile.h"
#include "hvhu.h"

#include <array>
#include <cstdint>

inline std::array<std::uint32_t, 256> OnePassOverTheRange(const tHvh& h) {
    std::array<std::uint32_t, 256> counts{};
    const int rs = h.RecordSize();
    const auto [p1, p2] = h.AnalysedPositions();
    const std::uint8_t* rec = h.DrawingRecord(h.RangeFirst()) + hvhrec::Numbers;
    for (int d = h.RangeFirst(); d <= h.RangeLast(); ++d, rec += rs)
        for (int p = p1; p <= p2; ++p)
            ++counts[rec[p - 1]];
    return counts;
}
