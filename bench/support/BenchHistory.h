// A large history made in memory for the benchmarks (6/49 unless the shape says otherwise, keno 20/80 for
// example): random distinct numbers from a fixed seed, and enough drawings a day to keep every date within
// the packed date's years.
#pragma once

#include "hvhfile.h"
#include "hvhu.h"

#include <QDate>
#include <array>
#include <algorithm>
#include <bitset>
#include <cstdint>
#include <map>
#include <memory>
#include <tuple>
#include <vector>

struct tBenchHistoryShape {
    int drawings = 1000000;
    int bonus = 0;         // bonus numbers per drawing, from the same pool
    bool sorted = true;    // main numbers ascending, as histories hold them
    std::uint32_t seed = 2463534242u;
    int perDrawing = 6;    // main numbers per drawing
    int highest = 49;      // numbers run from 1 to this (at most 100)
};

inline std::unique_ptr<tHvh> MakeBenchHistory(const tBenchHistoryShape& shape = {}) {
    const int n = shape.perDrawing, b = shape.bonus, rs = n + b + 3, count = shape.drawings;
    const int highest = std::clamp(shape.highest, n + b, 100);
    const int perDay = std::max(1, (count + 39999) / 40000);
    const QDate start(1951, 1, 1);
    std::vector<std::uint8_t> records(std::size_t(count) * rs, 0);
    std::vector<std::uint8_t> drawn(std::size_t(n + b));
    std::uint32_t x = shape.seed;
    for (int i = 0; i < count; ++i) {
        std::uint8_t* rec = records.data() + std::size_t(i) * rs;
        hvhrec::setDate(rec, DateToPacked(start.addDays(i / perDay)));
        std::bitset<101> used;
        for (int p = 0; p < n + b;) {
            x ^= x << 13, x ^= x >> 17, x ^= x << 5;
            const int v = 1 + int(x % unsigned(highest));
            if (used[std::size_t(v)]) continue;
            used[std::size_t(v)] = true;
            drawn[std::size_t(p++)] = std::uint8_t(v);
        }
        if (shape.sorted) std::sort(drawn.begin(), drawn.begin() + n);
        for (int p = 0; p < n + b; ++p) rec[hvhrec::Numbers + p] = drawn[std::size_t(p)];
    }
    auto made = std::make_unique<tHvh>();
    made->ClearForNew();
    made->SetFileName(n == 6 && highest == 49 ? QStringLiteral("/tmp/bench649.ezh")
                                              : QStringLiteral("/tmp/bench%1of%2.ezh").arg(n).arg(highest));
    made->SetFileKind(3);
    made->Header()[hvhoff::NumbersPerDrawing] = std::uint8_t(n);
    made->Header()[hvhoff::BonusPerDrawing] = std::uint8_t(b);
    AddStructure(made->Header(), start, highest);
    made->ReplaceRecords(records.data(), std::int64_t(records.size()));
    made->SetLoaded(true);
    made->SetBonusMode(b ? bmIncluded : bmNoBonus);
    made->SetRangeEnd(count);
    made->SetRangeStart(1);
    return made;
}

// The two games most chart benchmarks run on, each made once per order and length: which 0 is 6/49,
// any other keno 20/80.
inline tHvh& LottoOrKeno(std::int64_t which, bool sorted = true, int drawings = 1000000) {
    static std::map<std::tuple<bool, bool, int>, std::unique_ptr<tHvh>> made;
    std::unique_ptr<tHvh>& h = made[{which != 0, sorted, drawings}];
    if (!h)
        h = MakeBenchHistory(which == 0 ? tBenchHistoryShape{.drawings = drawings, .sorted = sorted}
                                        : tBenchHistoryShape{.drawings = drawings, .sorted = sorted,
                                                             .perDrawing = 20, .highest = 80});
    return *h;
}

// Makes h a loaded copy of made (no bonus mode), its range all drawings but `step` at each end, room for
// range steps down and up; the whole history when it is too short for that room.
inline void CopyWithStepRoom(tHvh& h, const tHvh& made, int step) {
    h.ClearForNew();
    h.SetFileName(made.FileName());
    h.SetFileKind(3);
    h.Header() = made.Header();
    h.ReplaceRecords(made.DrawingRecord(1), std::int64_t(made.DrawingCount()) * made.RecordSize());
    h.SetLoaded(true);
    h.SetBonusMode(bmNoBonus);
    const bool room = made.DrawingCount() > 4 * step;
    h.SetRangeEnd(room ? made.DrawingCount() - step : made.DrawingCount());
    h.SetRangeStart(room ? step + 1 : 1);
}

// The floor of a chart that counts numbers over the range: every analysed position read once and counted
// for its number.
inline void CountAnalysedNumbers(const tHvh& h, std::array<std::uint32_t, 256>& counts) {
    const auto [p1, p2] = h.AnalysedPositions();
    const int first = h.RangeFirst(), last = h.RangeLast(), rs = h.RecordSize();
    counts.fill(0);
    const std::uint8_t* rec = h.DrawingRecord(first) + hvhrec::Numbers + p1 - 1;
    for (int d = first; d <= last; ++d, rec += rs)
        for (int p = 0; p <= p2 - p1; ++p)
            ++counts[rec[p]];
}
