// Charts J and K. The rankings alone over 100,000 drawings of 6/49 and of keno 20/80, beside their floor, one
// plain pass reading every analysed number of the range (second argument 1: a new ranking object each time,
// as when the chart opens, 0: the same one again, as when the range changes). Then what the user waits for
// with 100,000 and a million 6/49 drawings as the current history: chart J or K opened through the chart set
// to its painted window, and a range step with both open, each timed beside one counting pass over the range
// in the same iteration (counters floor_ms, path_ms and their ratio), and the memory a chart takes when it
// opens at a million drawings: the heap it still holds and the peak of the process's resident memory while
// it opened.
#include "fmChartJ.h"
#include "fmChartK.h"
#include "hvhu.h"
#include "uChartSet.h"
#include "uData.h"
#include "uProgramPlace.h"
#include "uRankStats.h"

#include "support/BenchFloor.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPixmap>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <functional>
#include <malloc.h>
#include <memory>
#include <vector>

namespace {

void BM_FloorOnePassOverTheRange(benchmark::State& state) {
    const tHvh& h = LottoOrKeno(state.range(0), true, 100000);
    for (auto _ : state)
        benchmark::DoNotOptimize(OnePassOverTheRange(h).data());
}

void BM_ChartJHitRanking(benchmark::State& state) {
    const tHvh& h = LottoOrKeno(state.range(0), true, 100000);
    auto stats = std::make_unique<tRankStats>();
    for (auto _ : state) {
        if (state.range(1) == 1) stats = std::make_unique<tRankStats>();
        stats->RecalcHits(h);
        benchmark::DoNotOptimize(stats->NumberAtRank(stats->Last(), 1));
    }
}

void BM_ChartKSkipRanking(benchmark::State& state) {
    const tHvh& h = LottoOrKeno(state.range(0), true, 100000);
    auto stats = std::make_unique<tRankStats>();
    for (auto _ : state) {
        if (state.range(1) == 1) stats = std::make_unique<tRankStats>();
        stats->RecalcSkips(h);
        benchmark::DoNotOptimize(stats->NumberAtSkipRank(stats->Last(), 1));
    }
}

// ---- Through the chart set ----------------------------------------------------------------------------

double secondsOf(const std::function<void()>& work) {
    QElapsedTimer t;
    t.start();
    work();
    return double(t.nsecsElapsed()) / 1e9;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v[v.size() / 2];
}

// The heap in use, large blocks included.
double heapBytes() {
    const struct mallinfo2 m = mallinfo2();
    return double(m.uordblks + m.hblkhd);
}

// A line of /proc/self/status in bytes (VmRSS, VmHWM).
double statusBytes(const char* key) {
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly)) return 0;
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith(key)) return line.mid(int(qstrlen(key)) + 1).trimmed().split(' ').value(0).toDouble() * 1024;
    return 0;
}

// Starts the peak of the resident memory afresh from what is resident now.
void resetPeak() {
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    if (f.open(QIODevice::WriteOnly)) f.write("5");
}

// The settings object over a private program place, its current history a copy of the bench history of the
// drawings asked for (range with room for the steps on both sides), and a window for the charts.
struct FormEnvironment {
    FormEnvironment() {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "bench_ChartJBench";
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
    ~FormEnvironment() {
        SaveConfig();
        main.reset();
        env::SetProgramPlace(nullptr);
    }

    tHvh& useHistory(int drawings) {
        tHvh& h = *ConfigData()->CurrentHistory();
        if (drawings == loaded) return h;
        closeAll();
        const tHvh& made = LottoOrKeno(0, true, drawings);
        h.ClearForNew();
        h.SetFileName(made.FileName());
        h.SetFileKind(3);
        h.Header() = made.Header();
        h.ReplaceRecords(made.DrawingRecord(1), std::int64_t(made.DrawingCount()) * made.RecordSize());
        h.SetLoaded(true);
        h.SetBonusMode(bmNoBonus);
        const int step = ConfigData()->GetRangeStep();
        h.SetRangeEnd(made.DrawingCount() - step);
        h.SetRangeStart(step + 1);
        loaded = drawings;
        return h;
    }

    TChartForm* form(int n) const { return static_cast<tChartSet*>(ConfigData()->Charts.get())->Form(n); }

    // Opens chart n to its painted window.
    TChartForm* open(int n) {
        ConfigData()->OpenChart(main.get(), n);
        TChartForm* chart = form(n);
        if (!chart || !(dynamic_cast<TChartJ*>(chart) || dynamic_cast<TChartK*>(chart))) std::abort();
        chart->resize(1200, 800);
        QCoreApplication::processEvents();
        benchmark::DoNotOptimize(chart->grab().cacheKey());
        return chart;
    }

    void close(int n) {
        if (TChartForm* chart = form(n)) chart->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }
    void closeAll() {
        close(19);
        close(20);
    }

    QTemporaryDir tmp;
    env::tProgramPlace place;
    std::unique_ptr<QApplication> app;
    std::unique_ptr<QWidget> main;
    int loaded = 0;
};

FormEnvironment& formEnvironment() {
    static FormEnvironment e;
    return e;
}

void countingPass(const tHvh& h) {
    benchmark::DoNotOptimize(OnePassOverTheRange(h).data());
}

// Times the floor, then the path, in every iteration; the path's time is the benchmark's.
void alternate(benchmark::State& state, const std::function<void()>& floor, const std::function<void()>& path,
               const std::function<void()>& after = {}) {
    std::vector<double> floors, paths;
    for (auto _ : state) {
        floors.push_back(secondsOf(floor));
        paths.push_back(secondsOf(path));
        state.SetIterationTime(paths.back());
        if (after) after();
    }
    const double f = median(floors), p = median(paths);
    state.counters["floor_ms"] = f * 1e3;
    state.counters["path_ms"] = p * 1e3;
    state.counters["ratio"] = f > 0 ? p / f : 0;
}

// Arguments: the chart (19 J, 20 K) and the drawings. The chart opens on its first tab.
void BM_OpenChartToThePaintedWindow(benchmark::State& state) {
    FormEnvironment& e = formEnvironment();
    const int n = int(state.range(0));
    const tHvh& h = e.useHistory(int(state.range(1)));
    e.closeAll();
    alternate(
        state, [&] { countingPass(h); }, [&] { e.open(n); }, [&] { e.close(n); });
    state.counters["drawings"] = h.RangeCount();
}

// Both charts open; one range step as the user makes it (the chart's range button, down and up in turn),
// through both recalculations to the repainted charts.
void BM_RangeStepWithJAndKOpen(benchmark::State& state) {
    FormEnvironment& e = formEnvironment();
    const tHvh& h = e.useHistory(int(state.range(0)));
    TChartForm* j = e.open(19);
    TChartForm* k = e.open(20);
    bool down = true;
    alternate(
        state, [&] { countingPass(h); },
        [&] {
            (down ? j->acRangeDown : j->acRangeUp)->trigger();
            benchmark::DoNotOptimize(j->grab().cacheKey());
            benchmark::DoNotOptimize(k->grab().cacheKey());
        },
        [&] { down = !down; });
    state.counters["drawings"] = h.RangeCount();
}

// The memory chart J or K takes when it opens over a million drawings, the other closed: the heap it holds
// once open, and how far the resident memory rose above its level before the open at its peak.
void BM_MemoryOfAnOpenChart(benchmark::State& state) {
    FormEnvironment& e = formEnvironment();
    const int n = int(state.range(0));
    const tHvh& h = e.useHistory(1000000);
    std::vector<double> held, peaks;
    alternate(
        state, [&] { countingPass(h); },
        [&] {
            e.closeAll();
            malloc_trim(0);
            const double heap = heapBytes();
            resetPeak();
            const double resident = statusBytes("VmRSS:");
            e.open(n);
            held.push_back(heapBytes() - heap);
            peaks.push_back(statusBytes("VmHWM:") - resident);
        },
        [&] { e.close(n); });
    state.counters["chart_heap_mb"] = median(held) / (1024.0 * 1024.0);
    state.counters["peak_rss_mb"] = median(peaks) / (1024.0 * 1024.0);
    state.counters["history_mb"] = double(h.DrawingCount()) * h.RecordSize() / (1024.0 * 1024.0);
}

const bool registered = [] {
    // First argument 0: 6/49, 1: keno 20/80; the floor alternates with each ranking.
    for (int game : {0, 1})
        for (auto* ranking : {BM_ChartJHitRanking, BM_ChartKSkipRanking}) {
            benchmark::RegisterBenchmark("BM_FloorOnePassOverTheRange", BM_FloorOnePassOverTheRange)
                ->Arg(game)
                ->Unit(benchmark::kMillisecond);
            benchmark::RegisterBenchmark(ranking == BM_ChartJHitRanking ? "BM_ChartJHitRanking" : "BM_ChartKSkipRanking",
                                         ranking)
                ->Args({game, 0})
                ->Args({game, 1})
                ->Unit(benchmark::kMillisecond);
        }
    for (int chart : {19, 20})
        benchmark::RegisterBenchmark("BM_MemoryOfAnOpenChart", BM_MemoryOfAnOpenChart)
            ->ArgNames({"chart"})
            ->Arg(chart)
            ->UseManualTime()
            ->Iterations(3)
            ->Unit(benchmark::kMillisecond);
    for (int drawings : {100000, 1000000}) {
        for (int chart : {19, 20})
            benchmark::RegisterBenchmark("BM_OpenChartToThePaintedWindow", BM_OpenChartToThePaintedWindow)
                ->ArgNames({"chart", "drawings"})
                ->Args({chart, drawings})
                ->UseManualTime()
                ->Iterations(5)
                ->Unit(benchmark::kMillisecond);
        benchmark::RegisterBenchmark("BM_RangeStepWithJAndKOpen", BM_RangeStepWithJAndKOpen)
            ->ArgNames({"drawings"})
            ->Arg(drawings)
            ->UseManualTime()
            ->Iterations(10)
            ->Unit(benchmark::kMillisecond);
    }
    return true;
}();

} // namespace
