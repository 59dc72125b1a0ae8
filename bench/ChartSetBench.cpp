// Every chart the chart set opens, as a user meets it: opened to the painted form, a range step with it open
// and the memory it takes, at a million drawings of 6/49, and opened and stepped at 100,000 drawings of keno
// 20/80; each beside one counting pass over the range (the floor), alternated in the same iteration. A
// chart's benchmarks carry its letter (BM_Chart9_Open, BM_ChartX_RangeStep, ...), so one chart is chosen
// with --benchmark_filter=Chart9_ and one kind of wait across the set with --benchmark_filter=_RangeStep.
// Chart 9's open runs its companion search; the search has its own benchmarks as well. Chart O is no window
// of the set but the main window's modal filter dialog: its open to the painted dialog and the memory it
// takes are timed the same way, through a dialog service that paints the dialog and cancels it.
#include "fmChart3.h"
#include "fmChart4.h"
#include "fmChart5.h"
#include "fmChart6.h"
#include "fmChart7.h"
#include "fmChart8.h"
#include "fmChart9.h"
#include "fmChartA.h"
#include "fmChartB.h"
#include "fmChartC.h"
#include "fmChartD.h"
#include "fmChartE.h"
#include "fmChartF.h"
#include "fmChartG.h"
#include "fmChartH.h"
#include "fmChartI.h"
#include "fmChartJ.h"
#include "fmChartK.h"
#include "fmChartL.h"
#include "fmChartN.h"
#include "fmChartO.h"
#include "fmChartP.h"
#include "fmChartV.h"
#include "fmChartW.h"
#include "fmChartX.h"
#include "fmChartY.h"

#include "support/ChartFormBench.h"

#include "DialogService.h"

#include <QDialog>
#include <benchmark/benchmark.h>
#include <functional>
#include <string>
#include <utility>

namespace {

// The chart set's charts by number, each with a maker that keeps its form's unit, and so its registration,
// linked in.
struct Chart {
    int number;
    TChartForm* (*make)();
};
constexpr Chart kCharts[] = {
    {3, []() -> TChartForm* { return new TChart3; }},  {4, []() -> TChartForm* { return new TChart4; }},
    {5, []() -> TChartForm* { return new TChart5; }},  {6, []() -> TChartForm* { return new TChart6; }},
    {7, []() -> TChartForm* { return new TChart7; }},  {8, []() -> TChartForm* { return new TChart8; }},
    {9, []() -> TChartForm* { return new TChart9; }},  {10, []() -> TChartForm* { return new TChartA; }},
    {11, []() -> TChartForm* { return new TChartB; }}, {12, []() -> TChartForm* { return new TChartC; }},
    {13, []() -> TChartForm* { return new TChartD; }}, {14, []() -> TChartForm* { return new TChartE; }},
    {15, []() -> TChartForm* { return new TChartF; }}, {16, []() -> TChartForm* { return new TChartG; }},
    {17, []() -> TChartForm* { return new TChartH; }}, {18, []() -> TChartForm* { return new TChartI; }},
    {19, []() -> TChartForm* { return new TChartJ; }}, {20, []() -> TChartForm* { return new TChartK; }},
    {21, []() -> TChartForm* { return new TChartL; }}, {23, []() -> TChartForm* { return new TChartN; }},
    {25, []() -> TChartForm* { return new TChartP; }}, {31, []() -> TChartForm* { return new TChartV; }},
    {32, []() -> TChartForm* { return new TChartW; }}, {33, []() -> TChartForm* { return new TChartX; }},
    {34, []() -> TChartForm* { return new TChartY; }},
};

// Answers every question with a cancel; a modal dialog is shown, painted, measured by `shown` and cancelled.
class PaintAndCancel final : public ui::DialogService {
public:
    explicit PaintAndCancel(std::function<void()> shown) : m_shown(std::move(shown)) {}
    ui::Answer message(const QString&, const QString&, ui::Icon, ui::Buttons, QWidget*) override {
        return ui::Answer::Cancel;
    }
    bool input(const QString&, const QString&, QString&, QWidget*) override { return false; }
    int choice(const QString&, const QString&, const QStringList&, int, QWidget*) override { return -1; }
    QString openFileName(const QString&, const QString&, const QString&, QWidget*) override { return {}; }
    QString saveFileName(const QString&, const QString&, const QString&, QWidget*) override { return {}; }
    QString folderName(const QString&, const QString&, QWidget*) override { return {}; }
    bool chooseFont(const QString&, QFont&, QWidget*) override { return false; }
    bool chooseColor(const QString&, QColor&, QWidget*) override { return false; }
    int execDialog(QDialog& dialog) override {
        dialog.show();
        QCoreApplication::processEvents();
        benchmark::DoNotOptimize(dialog.grab().cacheKey());
        if (m_shown) m_shown();
        dialog.hide();
        return QDialog::Rejected;
    }

private:
    std::function<void()> m_shown;
};

struct DialogsInstalled {
    explicit DialogsInstalled(ui::DialogService* s) { ui::setDialogs(s); }
    ~DialogsInstalled() { ui::setDialogs(nullptr); }
};

// Chart O opened over the history to its painted dialog and cancelled, beside the floor.
void ChartOOpen(benchmark::State& state, const tHvh& made) {
    chartbench::World& w = chartbench::World::Get();
    w.UseHistory(made);
    PaintAndCancel service({});
    DialogsInstalled installed(&service);
    chartbench::Alternate(
        state, [&] { chartbench::CountingPass(w.History()); }, [] { ExecuteChartO(nullptr); });
    state.counters["drawings"] = w.History().RangeCount();
}

// The heap chart O holds once painted and the peak resident growth of its open, as for the charts.
void ChartOMemory(benchmark::State& state, const tHvh& made) {
    chartbench::World& w = chartbench::World::Get();
    w.UseHistory(made);
    double heap = 0, rss = 0;
    std::vector<double> held, peaks;
    PaintAndCancel service([&] {
        held.push_back(chartbench::HeapBytes() - heap);
        peaks.push_back(chartbench::StatusBytes("VmHWM") - rss);
    });
    DialogsInstalled installed(&service);
    chartbench::Alternate(
        state, [&] { chartbench::CountingPass(w.History()); },
        [&] {
            malloc_trim(0);
            heap = chartbench::HeapBytes();
            chartbench::ResetPeakRss();
            rss = chartbench::StatusBytes("VmRSS");
            ExecuteChartO(nullptr);
        });
    state.counters["heap_mb"] = chartbench::Median(held) / (1024.0 * 1024.0);
    state.counters["peak_mb"] = chartbench::Median(peaks) / (1024.0 * 1024.0);
    state.counters["drawings"] = w.History().RangeCount();
}

const bool registered = [] {
    for (const Chart& chart : kCharts) {
        benchmark::DoNotOptimize(chart.make);
        const int n = chart.number;
        // The letters by number, spelled here: registration runs before other units' statics are made.
        const std::string name = std::string("BM_Chart") + "123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ"[n - 1];
        for (const auto& [game, drawings] : chartbench::kGames) {
            chartbench::RegisterWait(
                name + "_Open", [n](benchmark::State& s, const tHvh& h) { chartbench::OpenChart(s, n, h); },
                game, drawings, 3);
            chartbench::RegisterWait(
                name + "_RangeStep",
                [n](benchmark::State& s, const tHvh& h) { chartbench::RangeStep(s, n, h); }, game, drawings,
                5);
        }
        chartbench::RegisterWait(
            name + "_Memory", [n](benchmark::State& s, const tHvh& h) { chartbench::ChartMemory(s, n, h); },
            0, 1000000, 3);
    }
    chartbench::RegisterWaitOnEachGame("BM_ChartO_Open", ChartOOpen, 3);
    chartbench::RegisterWait("BM_ChartO_Memory", ChartOMemory, 0, 1000000, 3);
    return true;
}();

} // namespace
