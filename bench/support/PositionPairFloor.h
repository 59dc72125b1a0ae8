// The floor of the pair-counting benchmarks: both bytes of every pair of analysed positions of every
// drawing of the range read once and the pair counted.
#pragma once

#include "hvhu.h"

#include <algorithm>
#include <cstdint>
#include <vector>

inline void PassOverEveryPositionPair(const tHvh& h, std::vector<std::uint32_t>& counts) {
    const int rs = h.RecordSize();
    const auto [p1, p2] = h.AnalysedPositions();
    counts.assign(256 * 256, 0);
    const std::uint8_t* rec = h.DrawingRecord(h.RangeFirst()) + hvhrec::Numbers;
    for (int d = h.RangeFirst(); d <= h.RangeLast(); ++d, rec += rs)
        for (int i = p1; i < p2; ++i)
            for (int j = i + 1; j <= p2; ++j)
                ++counts[std::size_t(rec[i - 1]) << 8 | rec[j - 1]];
}
