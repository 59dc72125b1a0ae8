// Charts as a user meets them: opened through the chart set of a settings object whose current history is a
// made one, to the painted form; a range step with the chart open; another tab shown; the heap the open
// chart holds and the peak memory of opening it. Each path alternates with its floor in every iteration and reports both
// medians and their ratio (floor_ms, path_ms, ratio).
//
// A benchmark file must refer to the chart's class (e.g. `new TChartE` in a function it keeps), or the
// chart's registration is not linked in and the chart set cannot open it.
#pragma once

#include "AlternateTiming.h"
#include "BenchHistory.h"

#include "fmChart.h"
#include "uChartSet.h"
#include "uData.h"
#include "uProgramPlace.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPixmap>
#include <QPointingDevice>
#include <QTabBar>
#include <QTemporaryDir>
#include <algorithm>
#include <array>
#include <benchmark/benchmark.h>
#include <cstdio>
#include <functional>
#include <string>
#include <utility>
#include <malloc.h>
#include <memory>
#include <vector>

namespace chartbench {

// The heap in use, large blocks included.
inline double HeapBytes() {
    const struct mallinfo2 m = mallinfo2();
    return double(m.uordblks + m.hblkhd);
}

// A line of /proc/self/status in bytes ("VmRSS", "VmHWM").
inline double StatusBytes(const char* key) {
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly)) return 0;
    const QByteArray prefix = QByteArray(key) + ':';
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith(prefix)) return line.mid(prefix.size()).trimmed().split(' ').value(0).toDouble() * 1024;
    return 0;
}

// Starts the peak resident size afresh at the current size.
inline void ResetPeakRss() {
    QFile f(QStringLiteral("/proc/self/clear_refs"));
    if (f.open(QIODevice::WriteOnly)) f.write("5");
}

// One counting pass over the analysed numbers of the range: the floor of opening or recomputing a chart.
inline void CountingPass(const tHvh& h) {
    std::array<std::uint32_t, 256> counts{};
    CountAnalysedNumbers(h, counts);
    benchmark::DoNotOptimize(counts.data());
}

// The application, a private program tree, the chart set and the settings object; made once per program.
class World {
public:
    static World& Get() {
        static World w;
        return w;
    }

    tHvh& History() { return *ConfigData()->CurrentHistory(); }

    // Makes the current history a copy of the given one, its range all drawings but a range step at each
    // end (room for steps down and up). Closes every open chart first.
    void UseHistory(const tHvh& made) {
        CloseAll();
        CopyWithStepRoom(History(), made, ConfigData()->GetRangeStep());
    }

    // Opens chart n through the chart set at a usual window size and paints it; the form.
    TChartForm* Open(int n) {
        ConfigData()->OpenChart(m_main.get(), n);
        TChartForm* chart = ChartSet()->Form(n);
        if (!chart) {
            std::fprintf(stderr, "chart %d is not linked into this benchmark\n", n);
            std::abort();
        }
        chart->resize(1200, 800);
        QCoreApplication::processEvents();
        benchmark::DoNotOptimize(chart->grab().cacheKey());
        return chart;
    }

    void Close(int n) {
        if (TChartForm* chart = ChartSet()->Form(n)) chart->close();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    }

    void CloseAll() {
        for (int n = 0; n < 64; ++n)
            if (ChartSet()->Form(n)) Close(n);
    }

    ~World() {
        CloseAll();
        SaveConfig();
        m_main.reset();
        env::SetProgramPlace(nullptr);
    }

private:
    World() {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        static int argc = 1;
        static char name[] = "bench_chart";
        static char* argv[] = {name, nullptr};
        m_app = std::make_unique<QApplication>(argc, argv);
        // Qt's registry of input devices is made when first asked for (a graph asks for it), and one made
        // after this object would be gone before the application's devices are deleted at exit.
        benchmark::DoNotOptimize(QPointingDevice::primaryPointingDevice());
        const QString root = m_tmp.path() + QLatin1Char('/');
        QDir().mkpath(root + QStringLiteral("bin"));
        m_place = {root + QStringLiteral("bin/rookvale"), root + QStringLiteral("prefix/"),
                   root + QStringLiteral("data/")};
        env::SetProgramPlace(&m_place);
        InstallChartSet([](QWidget*) {});
        m_main = std::make_unique<QWidget>();
        CreateConfigData(ProgramIniPath(QStringLiteral("evzelt")), m_main.get());
    }

    QTemporaryDir m_tmp;
    env::tProgramPlace m_place;
    std::unique_ptr<QApplication> m_app;
    std::unique_ptr<QWidget> m_main;
};

// Chart n opened over the history to its painted form and closed again (not timed), beside the floor.
inline void OpenChart(benchmark::State& state, int n, const tHvh& made) {
    World& w = World::Get();
    w.UseHistory(made);
    Alternate(
        state, [&] { CountingPass(w.History()); }, [&] { w.Open(n); }, [&] { w.Close(n); });
    state.counters["drawings"] = w.History().RangeCount();
}

// A range step (the chart's range buttons, down and up in turn) with chart n open, through the chart's
// recomputation to its repainted form, beside the floor. A chart that locks its range has no buttons and
// follows steps made elsewhere: there the range is shifted and every open chart recomputed, as another
// chart's buttons do.
inline void RangeStep(benchmark::State& state, int n, const tHvh& made) {
    World& w = World::Get();
    w.UseHistory(made);
    TChartForm* chart = w.Open(n);
    bool down = true;
    Alternate(
        state, [&] { CountingPass(w.History()); },
        [&] {
            QAction* button = down ? chart->acRangeDown : chart->acRangeUp;
            if (button->isEnabled()) {
                button->trigger();
            } else {
                w.History().ShiftRange(ConfigData()->GetRangeStep() * button->data().toInt());
                ConfigData()->RefreshCharts();
            }
            down = !down;
            benchmark::DoNotOptimize(chart->grab().cacheKey());
        });
    state.counters["drawings"] = w.History().RangeCount();
    w.Close(n);
}

// Chart n open over the history on its first tab: its tab `tab` shown (filled and painted), beside the floor;
// the first tab again after each, untimed.
inline void ShowTab(benchmark::State& state, int n, const tHvh& made, int tab) {
    World& w = World::Get();
    w.UseHistory(made);
    TChartForm* chart = w.Open(n);
    Alternate(
        state, [&] { CountingPass(w.History()); },
        [&] {
            chart->tabset1->setCurrentIndex(tab);
            benchmark::DoNotOptimize(chart->grab().cacheKey());
        },
        [&] {
            chart->tabset1->setCurrentIndex(0);
            QCoreApplication::processEvents();
        });
    state.counters["drawings"] = w.History().RangeCount();
    w.Close(n);
}

// The memory of chart n open over the history: the heap it holds once painted (heap_mb) and the peak
// resident growth while it opened and painted (peak_mb), beside the open's time and its floor.
inline void ChartMemory(benchmark::State& state, int n, const tHvh& made) {
    World& w = World::Get();
    w.UseHistory(made);
    std::vector<double> held, peaks;
    Alternate(
        state, [&] { CountingPass(w.History()); },
        [&] {
            malloc_trim(0);
            const double heap = HeapBytes();
            ResetPeakRss();
            const double rss = StatusBytes("VmRSS");
            w.Open(n);
            peaks.push_back(StatusBytes("VmHWM") - rss);
            held.push_back(HeapBytes() - heap);
        },
        [&] { w.Close(n); });
    state.counters["heap_mb"] = Median(held) / (1024.0 * 1024.0);
    state.counters["peak_mb"] = Median(peaks) / (1024.0 * 1024.0);
    state.counters["drawings"] = w.History().RangeCount();
}

// The histories the chart benchmarks open: 6/49 (game 0) or keno 20/80 (game 1), the given drawings.
inline const tHvh& Made(int game, int drawings) {
    return LottoOrKeno(game, true, drawings);
}

// The games the chart benchmarks run on, with their drawings: a million of 6/49, 100,000 of keno 20/80.
inline constexpr std::pair<int, int> kGames[] = {{0, 1000000}, {1, 100000}};

// Registers a wait over the made history of the given game and drawings (arguments "game" and
// "drawings"), timed by the wait, `iterations` times.
inline void RegisterWait(const std::string& name, std::function<void(benchmark::State&, const tHvh&)> wait,
                         int game, int drawings, int iterations) {
    benchmark::RegisterBenchmark(name.c_str(),
                                 [wait](benchmark::State& s) { wait(s, Made(int(s.range(0)), int(s.range(1)))); })
        ->ArgNames({"game", "drawings"})
        ->Args({game, drawings})
        ->UseManualTime()
        ->Iterations(iterations)
        ->Unit(benchmark::kMillisecond);
}

// The same over each of the games.
inline void RegisterWaitOnEachGame(const std::string& name,
                                   const std::function<void(benchmark::State&, const tHvh&)>& wait,
                                   int iterations) {
    for (const auto& [game, drawings] : kGames)
        RegisterWait(name, wait, game, drawings, iterations);
}

} // namespace chartbench
