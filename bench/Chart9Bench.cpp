// Chart 9 as its user waits for it:
// - its window opened, and a range step with it open, on a million 6/49 drawings and on 100,000 keno 20/80
//   drawings, on its pairs tab: each timed through the form (the search with its progress window, the
//   results laid out) to the painted window, beside its floor alternated in the same iteration, one pass
//   counting every pair of every drawing's numbers; the counters give both medians, their ratio and the heap
//   the open chart holds;
// - the grid fill (the results laid out and one screen of cells painted) over 100 and over 100,000 stored
//   combinations, alternated in one run: the cells come from the store on demand, so the larger store must
//   cost no more than the smaller one, which is the floor there.
// The search on its own has its own benchmark.
#include "../tests/charts6d/CompanionFixture.h"
#include "StringGrid.h"
#include "fmChart9.h"
#include "support/BenchHistory.h"
#include "support/PositionPairFloor.h"
#include "uChartSet.h"
#include "uData.h"
#include "uProgramPlace.h"

#include <QApplication>
#include <QDir>
#include <QTabBar>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <malloc.h>
#include <memory>
#include <vector>

namespace {

// Widgets need an application and the chart a settings object and a history; made once.
struct Environment {
    Environment() {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "bench_Chart9Bench";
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
    }

    // Chart 9 open on the quads tab of a small history, shown without a search: the grid fill benchmark
    // fills the store itself.
    void useSmallHistory() {
        closeChart();
        c9::makeHistory(*ConfigData()->CurrentHistory(), {"6/49", 6, 0, 49}, 60, 7, 1, 60, bmNoBonus);
        ConfigData()->OpenChart(main.get(), 9);
        chart = dynamic_cast<TChart9*>(ChartSet()->Form(9));
        chart->resize(1000, 800);
        chart->HookTabChange(false);
        chart->tabset1->setCurrentIndex(2);
        chart->HookTabChange(true);
    }

    // The settings object (which closes the chart) goes while the logging it writes to still exists.
    ~Environment() {
        SaveConfig();
        main.reset();
        env::SetProgramPlace(nullptr);
    }

    // Chart 9 closed and gone, then the history holds a copy of made with room on both sides of its range
    // for the steps, which alternate down and up.
    void useHistory(const tHvh& made) {
        closeChart();
        CopyWithStepRoom(*ConfigData()->CurrentHistory(), made, ConfigData()->GetRangeStep());
    }

    // Opens chart 9 and waits until its first search is done and the window painted.
    void openChart() {
        ConfigData()->OpenChart(main.get(), 9);
        chart = dynamic_cast<TChart9*>(ChartSet()->Form(9));
        chart->resize(1000, 800);
        QCoreApplication::processEvents();
        benchmark::DoNotOptimize(chart->grab().cacheKey());
    }

    void closeChart() {
        if (!chart) return;
        chart->close();
        chart = nullptr;
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // count quads in the store, with made-up hits and skips.
    void fillStore(int count) {
        tDataStorage& store = chart->Search()->Store();
        store.SetWidth(4);
        store.SetCapacity(count);
        std::uint8_t key[4] = {1, 2, 3, 4};
        for (int i = 0; i < count; ++i) {
            const int at = store.AddOrSetCount(key, 2 + i % 9, 1 + i % 50);
            tComboRecord r = store.ItemAt(at);
            r.SetGamesOut(i % 60);
            r.SetLongestSkip(i % 40);
            r.SetAverageSkip100(i % 3000);
            r.SetMedianSkip100(i % 2000);
            // The next quad of 1..49 in key order.
            int p = 3;
            while (p >= 0 && key[p] == 49 - (3 - p))
                --p;
            if (p < 0) break; // every quad used
            ++key[p];
            for (int q = p + 1; q < 4; ++q)
                key[q] = std::uint8_t(key[q - 1] + 1);
        }
        store.SortBy(0);
    }

    QTemporaryDir tmp;
    env::tProgramPlace place;
    std::unique_ptr<QApplication> app;
    std::unique_ptr<QWidget> main;
    TChart9* chart = nullptr;
};

Environment& environment() {
    static Environment e;
    return e;
}

// The bench histories: which 0 is a million 6/49 drawings, any other 100,000 keno 20/80 drawings.
const tHvh& madeHistory(std::int64_t which) {
    return which == 0 ? LottoOrKeno(0) : LottoOrKeno(1, true, 100000);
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

double seconds(std::chrono::steady_clock::time_point from, std::chrono::steady_clock::time_point to) {
    return std::chrono::duration<double>(to - from).count();
}

void report(benchmark::State& state, const std::vector<double>& floors, const std::vector<double>& paths,
            double heap) {
    const double f = median(floors), p = median(paths);
    state.counters["floor_ms"] = f * 1e3;
    state.counters["path_ms"] = p * 1e3;
    state.counters["ratio"] = f > 0 ? p / f : 0;
    state.counters["drawings"] = ConfigData()->CurrentHistory()->RangeCount();
    state.counters["chart_heap_mb"] = heap / (1024.0 * 1024.0);
}

// Chart 9 opened from nothing to its painted window (its pairs searched); closed again untimed.
void BM_Chart9Open(benchmark::State& state) {
    Environment& e = environment();
    e.useHistory(madeHistory(state.range(0)));
    const tHvh& h = *ConfigData()->CurrentHistory();
    std::vector<std::uint32_t> counts;
    std::vector<double> floors, paths;
    double heap = 0;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        PassOverEveryPositionPair(h, counts);
        benchmark::DoNotOptimize(counts.data());
        const auto t1 = std::chrono::steady_clock::now();
        const double before = heapBytes();
        e.openChart();
        const auto t2 = std::chrono::steady_clock::now();
        heap = heapBytes() - before;
        e.closeChart();
        floors.push_back(seconds(t0, t1));
        paths.push_back(seconds(t1, t2));
        state.SetIterationTime(paths.back());
    }
    report(state, floors, paths, heap);
}
BENCHMARK(BM_Chart9Open)
    ->ArgName("keno")
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Iterations(7)
    ->Unit(benchmark::kMillisecond);

// One range step as the user makes it (the chart's range button) with chart 9 open on its pairs: the search
// runs again over the new range, to the repainted window.
void BM_Chart9RangeStep(benchmark::State& state) {
    Environment& e = environment();
    e.useHistory(madeHistory(state.range(0)));
    const tHvh& h = *ConfigData()->CurrentHistory();
    const double before = heapBytes();
    e.openChart();
    const double heap = heapBytes() - before;
    std::vector<std::uint32_t> counts;
    std::vector<double> floors, paths;
    bool down = true;
    for (auto _ : state) {
        const auto t0 = std::chrono::steady_clock::now();
        PassOverEveryPositionPair(h, counts);
        benchmark::DoNotOptimize(counts.data());
        const auto t1 = std::chrono::steady_clock::now();
        (down ? e.chart->acRangeDown : e.chart->acRangeUp)->trigger();
        benchmark::DoNotOptimize(e.chart->grab().cacheKey());
        const auto t2 = std::chrono::steady_clock::now();
        down = !down;
        floors.push_back(seconds(t0, t1));
        paths.push_back(seconds(t1, t2));
        state.SetIterationTime(paths.back());
    }
    report(state, floors, paths, heap);
}
BENCHMARK(BM_Chart9RangeStep)
    ->ArgName("keno")
    ->Arg(0)
    ->Arg(1)
    ->UseManualTime()
    ->Iterations(9)
    ->Unit(benchmark::kMillisecond);

void BM_Chart9GridFill(benchmark::State& state) {
    Environment& e = environment();
    if (!e.chart || ConfigData()->CurrentHistory()->DrawingCount() != 60) e.useSmallHistory();
    const int count = int(state.range(0));
    e.fillStore(count);
    for (auto _ : state) {
        e.chart->ShowResults();
        const QPixmap screen = e.chart->Grid->grab();
        benchmark::DoNotOptimize(screen.cacheKey());
    }
    state.counters["stored"] = double(e.chart->Search()->Store().Count());
}
// The floor (100) and the large store alternated, so both see the same machine state.
BENCHMARK(BM_Chart9GridFill)->Arg(100)->Arg(100000)->Arg(100)->Arg(100000)->Unit(benchmark::kMillisecond);

} // namespace
