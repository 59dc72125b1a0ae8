// Chart D's follower table, games out, picks and row order over a million drawings of a 6/49 game (at
// sensitivity 1 and 3) and of a keno game drawing 20 of 80 (at sensitivity 5); beside each the floor: one
// plain pass comparing every drawing of the range with the test drawing.
#include "hvhu.h"
#include "uChartD.h"

#include "support/BenchHistory.h"

#include <array>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

// 1 000 000 drawings of 6 from 49.
tHvh& lotto() {
    static std::unique_ptr<tHvh> h = MakeBenchHistory({});
    return *h;
}

// 1 000 000 drawings of 20 from 80, made the way MakeBenchHistory makes its 6/49 ones.
// TODO(lead): swap for MakeBenchHistory with the numbers-per-drawing and highest-number fields once the
// benchmark history has them.
tHvh& keno() {
    static std::unique_ptr<tHvh> h = [] {
        constexpr int n = 20, highest = 80, rs = n + 3, count = 1000000;
        const int perDay = (count + 39999) / 40000;
        const QDate start(1951, 1, 1);
        std::vector<std::uint8_t> records(std::size_t(count) * rs, 0);
        std::uint32_t x = 2463534242u;
        for (int i = 0; i < count; ++i) {
            std::uint8_t* rec = records.data() + std::size_t(i) * rs;
            hvhrec::setDate(rec, DateToPacked(start.addDays(i / perDay)));
            std::array<bool, highest + 1> used{};
            std::uint8_t drawn[n];
            for (int p = 0; p < n;) {
                x ^= x << 13, x ^= x >> 17, x ^= x << 5;
                const int v = 1 + int(x % highest);
                if (used[std::size_t(v)]) continue;
                used[std::size_t(v)] = true;
                drawn[p++] = std::uint8_t(v);
            }
            std::sort(drawn, drawn + n);
            std::copy(drawn, drawn + n, rec + hvhrec::Numbers);
        }
        auto made = std::make_unique<tHvh>();
        made->ClearForNew();
        made->SetFileName(QStringLiteral("/tmp/benchkeno.ezh"));
        made->SetFileKind(3);
        made->Header()[hvhoff::NumbersPerDrawing] = std::uint8_t(n);
        made->Header()[hvhoff::BonusPerDrawing] = 0;
        AddStructure(made->Header(), start, highest);
        made->ReplaceRecords(records.data(), std::int64_t(records.size()));
        made->SetLoaded(true);
        made->SetBonusMode(bmNoBonus);
        made->SetRangeEnd(count);
        made->SetRangeStart(1);
        return made;
    }();
    return *h;
}

tHvh& game(int which) {
    return which == 0 ? lotto() : keno();
}

// The floor: every drawing before the test drawing compared with it, counting those that share enough.
void BM_FloorCompareWithTestDrawing(benchmark::State& state) {
    const tHvh& h = game(int(state.range(0)));
    const int sensitivity = int(state.range(1));
    const int first = h.RangeFirst(), last = h.RangeLast(), rs = h.RecordSize(), n = h.NumbersPerDrawing();
    std::array<std::uint8_t, 256> inTest{};
    const std::uint8_t* test = h.DrawingRecord(last) + hvhrec::Numbers;
    for (int p = 0; p < n; ++p)
        ++inTest[test[p]];
    inTest[0] = 0;
    for (auto _ : state) {
        int matches = 0;
        const std::uint8_t* rec = h.DrawingRecord(first) + hvhrec::Numbers;
        for (int d = first; d < last; ++d, rec += rs) {
            int s = 0;
            for (int p = 0; p < n; ++p)
                s += inTest[rec[p]];
            matches += s >= sensitivity;
        }
        benchmark::DoNotOptimize(matches);
    }
}

// What the user waits for on tab D: the table, games out, picks and the rows in order.
void BM_ChartDFollowers(benchmark::State& state) {
    const tHvh& h = game(int(state.range(0)));
    tChartDStats stats;
    stats.SetSensitivity(int(state.range(1)));
    tChartPicks picks;
    for (auto _ : state) {
        stats.Recalc(h, tChartDStats::tabFollowers);
        stats.ComputePicks(h, picks);
        const std::vector<int> rows = stats.FollowerRowOrder(0, stats.TestColumns() + 2, 1);
        benchmark::DoNotOptimize(rows.data());
    }
    state.counters["total"] = double(stats.HitTable(0, tChartDStats::kTotalColumn));
}

// Game 0 is 6/49, game 1 keno 20/80; the second argument the sensitivity. Each case runs its floor first.
const bool registered = [] {
    for (const auto& [g, sensitivity] : {std::pair{0, 1}, std::pair{0, 3}, std::pair{1, 5}}) {
        benchmark::RegisterBenchmark("BM_FloorCompareWithTestDrawing", BM_FloorCompareWithTestDrawing)
            ->ArgNames({"game", "sensitivity"})
            ->Args({g, sensitivity})
            ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("BM_ChartDFollowers", BM_ChartDFollowers)
            ->ArgNames({"game", "sensitivity"})
            ->Args({g, sensitivity})
            ->Unit(benchmark::kMillisecond);
    }
    return true;
}();

} // namespace
