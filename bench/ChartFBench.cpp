// Chart F over a million drawings of a 6/49 game: the recalculation with the listing in sum order, beside
// its floor, one plain pass adding up every drawing's numbers; a range step with the chart open on its sum
// graph, timed through the form to the repainted window and alternated with that floor in each iteration
// (the counters give both medians, their ratio and the heap the open chart holds); and the band lookups of
// the largest games (9 of 99 and 10 of 80).
#include "fmChartF.h"
#include "hvhu.h"
#include "uChartF.h"
#include "uChartSet.h"
#include "uData.h"
#include "uPellaryRange.h"
#include "uProgramPlace.h"

#include "support/BenchHistory.h"

#include <QApplication>
#include <QDir>
#include <QPixmap>
#include <QTabBar>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <malloc.h>
#include <memory>
#include <vector>

namespace {

// 1 000 000 drawings of 6 from 49.
tHvh& lotto() {
    static std::unique_ptr<tHvh> h = MakeBenchHistory({});
    return *h;
}

// The floor: every drawing's sum, added up.
void BM_FloorSumPass(benchmark::State& state) {
    const tHvh& h = lotto();
    const int first = h.RangeFirst(), last = h.RangeLast(), rs = h.RecordSize(), n = h.NumbersPerDrawing();
    for (auto _ : state) {
        std::int64_t total = 0;
        const std::uint8_t* rec = h.DrawingRecord(first) + hvhrec::Numbers;
        for (int d = first; d <= last; ++d, rec += rs) {
            int s = 0;
            for (int p = 0; p < n; ++p)
                s += rec[p];
            total += s;
        }
        benchmark::DoNotOptimize(total);
    }
}

// What the user waits for after a range change: classes, windows, frequencies and the listing order.
void BM_ChartFRecalc(benchmark::State& state) {
    const tHvh& h = lotto();
    tChartFStats stats;
    stats.Setup(h.NumbersPerDrawing(), h.CurrentHighestNumber());
    stats.SetWindows(h.RangeCount(), {50, 25, 10});
    for (auto _ : state) {
        stats.Recalc(h);
        stats.SortListing(0, 1);
        benchmark::DoNotOptimize(stats.ListingSum(1));
    }
    state.counters["drawings"] = stats.RangeCount();
}

// The heap in use, large blocks included.
double heapBytes() {
    const struct mallinfo2 m = mallinfo2();
    return double(m.uordblks + m.hblkhd);
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

std::int64_t floorPass(const tHvh& h) {
    const int first = h.RangeFirst(), last = h.RangeLast(), rs = h.RecordSize(), n = h.NumbersPerDrawing();
    std::int64_t total = 0;
    const std::uint8_t* rec = h.DrawingRecord(first) + hvhrec::Numbers;
    for (int d = first; d <= last; ++d, rec += rs)
        for (int p = 0; p < n; ++p)
            total += rec[p];
    return total;
}

// The settings object with the million drawings as its current history and chart F open on its sum graph at
// a usual window size; made once.
struct FormEnvironment {
    FormEnvironment() {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "bench_ChartFBench";
        static char* argv[] = {name, nullptr};
        app = std::make_unique<QApplication>(argc, argv);
        const QString root = tmp.path() + QLatin1Char('/');
        QDir().mkpath(root + QStringLiteral("bin"));
        place = {root + QStringLiteral("bin/rookvale"), root + QStringLiteral("prefix/"),
                 root + QStringLiteral("data/")};
        env::SetProgramPlace(&place);
        InstallChartSet([](QWidget*) {});
        main = std::make_unique<QWidget>();
        CreateConfigData(ProgramIniPath(QStringLiteral("evzelt")), main.get());
        const tHvh& made = lotto();
        tHvh& h = *ConfigData()->CurrentHistory();
        h.ClearForNew();
        h.SetFileName(made.FileName());
        h.SetFileKind(3);
        h.Header() = made.Header();
        h.ReplaceRecords(made.DrawingRecord(1), std::int64_t(made.DrawingCount()) * made.RecordSize());
        h.SetLoaded(true);
        h.SetBonusMode(bmNoBonus);
        // Room on both sides for the steps, which alternate down and up.
        const int step = ConfigData()->GetRangeStep();
        h.SetRangeEnd(made.DrawingCount() - step);
        h.SetRangeStart(step + 1);
        const double before = heapBytes();
        ConfigData()->OpenChart(main.get(), 15);
        chart = dynamic_cast<TChartF*>(ChartSet()->Form(15));
        chart->resize(1200, 800);
        QCoreApplication::processEvents();
        benchmark::DoNotOptimize(chart->grab().cacheKey());
        chartHeap = heapBytes() - before;
    }
    ~FormEnvironment() {
        SaveConfig();
        main.reset();
        env::SetProgramPlace(nullptr);
    }

    QTemporaryDir tmp;
    env::tProgramPlace place;
    std::unique_ptr<QApplication> app;
    std::unique_ptr<QWidget> main;
    TChartF* chart = nullptr;
    double chartHeap = 0;
};

FormEnvironment& formEnvironment() {
    static FormEnvironment e;
    return e;
}

// One range step as the user makes it (the chart's range button), through every open chart's recalculation
// to the repainted chart; the floor, a plain pass summing every drawing's numbers, timed beside it.
void BM_ChartFRangeStepThroughTheForm(benchmark::State& state) {
    FormEnvironment& e = formEnvironment();
    const tHvh& h = *ConfigData()->CurrentHistory();
    std::vector<double> floors, steps;
    bool down = true;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        benchmark::DoNotOptimize(floorPass(h));
        auto t1 = std::chrono::steady_clock::now();
        (down ? e.chart->acRangeDown : e.chart->acRangeUp)->trigger();
        benchmark::DoNotOptimize(e.chart->grab().cacheKey());
        auto t2 = std::chrono::steady_clock::now();
        down = !down;
        floors.push_back(std::chrono::duration<double>(t1 - t0).count());
        steps.push_back(std::chrono::duration<double>(t2 - t1).count());
        state.SetIterationTime(steps.back());
    }
    const double f = median(floors), s = median(steps);
    state.counters["floor_ms"] = f * 1e3;
    state.counters["step_ms"] = s * 1e3;
    state.counters["ratio"] = f > 0 ? s / f : 0;
    state.counters["drawings"] = h.RangeCount();
    state.counters["chart_heap_mb"] = e.chartHeap / (1024.0 * 1024.0);
}

void BM_PellaryLookup(benchmark::State& state) {
    const int k = int(state.range(0)), n = int(state.range(1));
    for (auto _ : state) {
        const tPellaryRange r = LookupPellaryRange(k, n);
        benchmark::DoNotOptimize(r.RangeLow);
    }
}

const bool registered = [] {
    for (int round = 0; round < 2; ++round) {
        benchmark::RegisterBenchmark("BM_FloorSumPass", BM_FloorSumPass)->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("BM_ChartFRecalc", BM_ChartFRecalc)->Unit(benchmark::kMillisecond);
    }
    benchmark::RegisterBenchmark("BM_ChartFRangeStepThroughTheForm", BM_ChartFRangeStepThroughTheForm)
        ->UseManualTime()
        ->Iterations(20)
        ->Unit(benchmark::kMillisecond);
    for (auto [k, n] : {std::pair{9, 99}, std::pair{10, 80}})
        benchmark::RegisterBenchmark("BM_PellaryLookup", BM_PellaryLookup)
            ->ArgNames({"k", "n"})
            ->Args({k, n})
            ->Unit(benchmark::kMillisecond);
    return true;
}();

} // namespace
