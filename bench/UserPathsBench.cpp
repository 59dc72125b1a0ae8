// What a user waits for with a history of a million 6/49 drawings open in the main window (offscreen, at
// 1600 x 1000): opening it to the painted window (again in the open window, and first in a fresh one), a
// range step in chart 3, Save, Export Grid to Text, and
// charts 3, 4 and 5 recomputed, filled and repainted or opened from the window, hit-with and the run-time
// filters opened. Each path is timed beside its
// floor in the same iteration, alternating, and reports the medians and their ratio:
// - opening: loading the file into a history object;
// - a range step and the charts: one counting pass over the range's numbers;
// - Save and Export: writing the same bytes to a file and syncing it.
#include "DialogService.h"
#include "ProgramMain.h"
#include "fmChart.h"
#include "fmChart3.h"
#include "fmChart4.h"
#include "fmChart5.h"
#include "fmExport.h"
#include "fmHitWith.h"
#include "fmMain.h"
#include "hvhu.h"
#include "uChartSet.h"
#include "uData.h"
#include "uProgramPlace.h"
#include "support/BenchHistory.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QFile>
#include <QPushButton>
#include <QSaveFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

namespace {

constexpr int kDrawings = 1000000;

// Answers every message with OK or No, every save chooser with the path set, and works the program's own dialogs
// with the driver set (without one they are cancelled).
class BenchDialogs : public ui::DialogService {
public:
    QString savePath;
    std::function<void(QDialog&)> drive;
    int messages = 0;

    // Questions are answered No (the first start's offer of the classic menu among them).
    ui::Answer message(const QString& caption, const QString& text, ui::Icon, ui::Buttons buttons,
                       QWidget*) override {
        if (buttons == ui::Buttons::Ok && ++messages <= 3)
            std::fprintf(stderr, "message: %s: %s\n", qPrintable(caption), qPrintable(text));
        return buttons == ui::Buttons::Ok ? ui::Answer::Ok : ui::Answer::No;
    }
    bool input(const QString&, const QString&, QString&, QWidget*) override { return false; }
    int choice(const QString&, const QString&, const QStringList&, int, QWidget*) override { return -1; }
    QString openFileName(const QString&, const QString&, const QString&, QWidget*) override { return {}; }
    QString saveFileName(const QString&, const QString&, const QString&, QWidget*) override { return savePath; }
    QString folderName(const QString&, const QString&, QWidget*) override { return {}; }
    bool chooseFont(const QString&, QFont&, QWidget*) override { return false; }
    bool chooseColor(const QString&, QColor&, QWidget*) override { return false; }
    int execDialog(QDialog& dialog) override {
        if (!drive) return QDialog::Rejected;
        drive(dialog);
        return dialog.result();
    }
};

// The charts register themselves from their own units; making their forms here links those units in.
TChartForm* (*const kLinkedCharts[])() = {[] { return static_cast<TChartForm*>(new TChart3); },
                                          [] { return static_cast<TChartForm*>(new TChart4); },
                                          [] { return static_cast<TChartForm*>(new TChart5); }};

// The application, a private home and program tree, the history file and the window showing it.
struct World {
    QTemporaryDir dir;
    QString root, history;
    BenchDialogs dialogs;
    std::unique_ptr<TEvzeltMainForm> form;

    World() {
        root = dir.path() + QLatin1Char('/');
        for (const char* sub : {"home", "bin", "hist", "run", "prefix", "data"})
            QDir().mkpath(root + QLatin1String(sub));
        qputenv("HOME", (root + QStringLiteral("home")).toLocal8Bit());
        qputenv("XDG_DATA_HOME", (root + QStringLiteral("home/.local/share")).toLocal8Bit());
        qputenv("XDG_CONFIG_HOME", (root + QStringLiteral("home/.config")).toLocal8Bit());
        qputenv("XDG_RUNTIME_DIR", (root + QStringLiteral("run")).toLocal8Bit());
        QFile::setPermissions(root + QStringLiteral("run"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        QFile(root + QStringLiteral("bin/rookvale")).open(QIODevice::WriteOnly);
        static const env::tProgramPlace place{root + QStringLiteral("bin/rookvale"), root + QStringLiteral("prefix/"),
                                              root + QStringLiteral("data/")};
        env::SetProgramPlace(&place);

        history = root + QStringLiteral("hist/million.ezh");
        std::unique_ptr<tHvh> h = MakeBenchHistory({.drawings = kDrawings});
        h->SetFileName(history);
        h->SetGameName(QStringLiteral("Bench 6/49"));
        h->SetReadOnly(false);
        if (!h->SaveToFile()) std::abort();

        for (auto make : kLinkedCharts)
            benchmark::DoNotOptimize(make);
        ui::setDialogs(&dialogs);
        InstallStartupHooks(QString());
        form = std::make_unique<TEvzeltMainForm>(QStringList{QStringLiteral("rookvale"), history});
        form->resize(1600, 1000);
        form->show();
        QCoreApplication::processEvents();
        if (!form->Hvh()->IsLoaded() || form->Hvh()->DrawingCount() != kDrawings) std::abort();
    }
};

World& world() {
    static int argc = 1;
    static char name[] = "bench_UserPathsBench";
    static char* argv[] = {name, nullptr};
    static QApplication* app = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        return new QApplication(argc, argv);
    }();
    (void)app;
    static World w;
    return w;
}

double secondsOf(const std::function<void()>& work) {
    QElapsedTimer t;
    t.start();
    work();
    return double(t.nsecsElapsed()) / 1e9;
}

double median(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

// Times the floor, then the path, in every iteration; the path's time is the benchmark's. `after` runs
// untimed after the path.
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

// One counting pass over the analysed numbers of the range.
void countingPass(const tHvh& h) {
    std::array<std::uint32_t, 256> counts{};
    const int rs = h.RecordSize(), first = h.FirstPositionInUse() - 1, last = h.LastPositionInUse();
    const std::uint8_t* rec = h.DrawingRecord(h.RangeFirst()) + hvhrec::Numbers;
    for (int d = h.RangeFirst(); d <= h.RangeLast(); ++d, rec += rs)
        for (int p = first; p < last; ++p)
            ++counts[rec[p]];
    benchmark::DoNotOptimize(counts.data());
}

// Writes the bytes to a file beside the history and syncs it, as a save does.
void writeAndSync(const QString& path, const QByteArray& bytes) {
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write(bytes) != bytes.size() || !file.commit()) std::abort();
}

void settle(QWidget* w) {
    QCoreApplication::processEvents();
    if (w) w->repaint();
}

TChartForm* chartForm(int n) {
    auto* set = static_cast<tChartSet*>(ConfigData()->Charts.get());
    return set ? set->Form(n) : nullptr;
}

// Opens chart n from the window's Charts menu; the form.
TChartForm* openChart(int n) {
    World& w = world();
    w.form->acChartExecute(n);
    TChartForm* chart = chartForm(n);
    if (!chart) std::abort();
    chart->resize(1000, 800);
    settle(chart);
    return chart;
}

void closeChart(int n) {
    if (TChartForm* chart = chartForm(n)) chart->close();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

void BM_OpenHistoryToPaintedWindow(benchmark::State& state) {
    World& w = world();
    tHvh floor;
    alternate(
        state, [&] { floor.LoadFromFile(w.history); },
        [&] {
            w.form->ShowHistory(w.history, false);
            settle(w.form.get());
        });
    state.counters["range"] = w.form->Hvh()->RangeCount();
    state.counters["messages"] = w.dialogs.messages;
}
BENCHMARK(BM_OpenHistoryToPaintedWindow)->UseManualTime()->Iterations(7)->Unit(benchmark::kMillisecond);

// The history opened as the program's first open: a fresh main window made with the file on its command line,
// its settings, hit index and grid built anew, shown and painted. The old window goes untimed.
void BM_FirstOpenInAFreshWindow(benchmark::State& state) {
    World& w = world();
    tHvh floor;
    auto dropWindow = [&w] {
        w.form.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
    };
    auto openWindow = [&w] {
        w.form = std::make_unique<TEvzeltMainForm>(QStringList{QStringLiteral("rookvale"), w.history});
        w.form->resize(1600, 1000);
        w.form->show();
        settle(w.form.get());
    };
    dropWindow();
    alternate(
        state, [&] { floor.LoadFromFile(w.history); }, openWindow, dropWindow);
    openWindow();
    if (!w.form->Hvh()->IsLoaded() || w.form->Hvh()->DrawingCount() != kDrawings) std::abort();
}
BENCHMARK(BM_FirstOpenInAFreshWindow)->UseManualTime()->Iterations(5)->Unit(benchmark::kMillisecond);

void BM_RangeStepWithChart3Open(benchmark::State& state) {
    World& w = world();
    tHvh& h = *w.form->Hvh();
    h.SetRangeEnd(kDrawings - 100);
    h.SetRangeStart(1);
    TChartForm* chart = openChart(3);
    QAction* down = chart->findChild<QAction*>(QStringLiteral("acRangeDown"));
    QAction* up = chart->findChild<QAction*>(QStringLiteral("acRangeUp"));
    bool downNext = true;
    alternate(
        state, [&] { countingPass(h); },
        [&] {
            (downNext ? down : up)->trigger();
            downNext = !downNext;
            settle(chart);
            w.form->repaint();
        });
    closeChart(3);
    h.SetRangeEnd(kDrawings);
    h.SetRangeStart(1);
}
BENCHMARK(BM_RangeStepWithChart3Open)->UseManualTime()->Iterations(9)->Unit(benchmark::kMillisecond);

void BM_SaveFromTheWindow(benchmark::State& state) {
    World& w = world();
    QFile file(w.history);
    if (!file.open(QIODevice::ReadOnly)) std::abort();
    const QByteArray bytes = file.readAll();
    const QString floorPath = w.root + QStringLiteral("hist/floor.ezh");
    alternate(
        state, [&] { writeAndSync(floorPath, bytes); },
        [&] {
            w.form->Hvh()->SetModified(true);
            if (!w.form->acSaveHistoryExecute()) std::abort();
            settle(w.form.get());
        });
}
BENCHMARK(BM_SaveFromTheWindow)->UseManualTime()->Iterations(7)->Unit(benchmark::kMillisecond);

void BM_ExportGridToText(benchmark::State& state) {
    World& w = world();
    const QString target = w.root + QStringLiteral("export.csv");
    w.dialogs.savePath = target;
    w.dialogs.drive = [](QDialog& d) {
        if (auto* go = d.findChild<QPushButton*>(QStringLiteral("BtnExport"))) go->click();
    };
    // The editor that shows the file afterwards runs beside the program; the user's wait ends here.
    ExportFileOpener() = [](const QString&) { return true; };
    QAction* exportAction = w.form->findChild<QAction*>(QStringLiteral("acExport"));
    exportAction->trigger();
    QFile written(target);
    if (!written.open(QIODevice::ReadOnly)) std::abort();
    const QByteArray bytes = written.readAll();
    written.close();
    const QString floorPath = w.root + QStringLiteral("floor.csv");
    alternate(
        state, [&] { writeAndSync(floorPath, bytes); }, [&] { exportAction->trigger(); });
    state.counters["MB"] = double(bytes.size()) / 1e6;
    w.dialogs.drive = nullptr;
}
BENCHMARK(BM_ExportGridToText)->UseManualTime()->Iterations(3)->Unit(benchmark::kMillisecond);

// Chart n open over the whole history: recompute, fill the grid, repaint.
void BM_ChartRecalc(benchmark::State& state) {
    const int n = int(state.range(0));
    World& w = world();
    TChartForm* chart = openChart(n);
    alternate(
        state, [&] { countingPass(*w.form->Hvh()); },
        [&] {
            chart->Recalc();
            settle(chart);
        });
    closeChart(n);
}
BENCHMARK(BM_ChartRecalc)->Arg(3)->Arg(4)->Arg(5)->UseManualTime()->Iterations(9)->Unit(benchmark::kMillisecond);

// Chart n opened from the main window's Charts menu to its painted form, then closed (not timed).
void BM_ChartOpenFromWindow(benchmark::State& state) {
    const int n = int(state.range(0));
    World& w = world();
    alternate(
        state, [&] { countingPass(*w.form->Hvh()); },
        [&] { openChart(n); }, [&] { closeChart(n); });
}
BENCHMARK(BM_ChartOpenFromWindow)
    ->Arg(3)
    ->Arg(4)
    ->Arg(5)
    ->UseManualTime()
    ->Iterations(7)
    ->Unit(benchmark::kMillisecond);

// A modal form as a user meets it: shown at 1000 x 800 and painted, then closed.
void showAndClose(QDialog& d) {
    d.resize(1000, 800);
    d.show();
    QCoreApplication::processEvents();
    d.repaint();
    d.reject();
}

// Hit-with for any one of 05-12-33 over the whole history (a third of the drawings listed): the search,
// the list's grid and graphs, painted.
void BM_HitWithOpen(benchmark::State& state) {
    World& w = world();
    w.dialogs.drive = showAndClose;
    alternate(
        state, [&] { countingPass(*w.form->Hvh()); },
        [&] { ShowHitWithCell(QStringLiteral("05-12-33"), 1, false); });
    w.dialogs.drive = nullptr;
}
BENCHMARK(BM_HitWithOpen)->UseManualTime()->Iterations(7)->Unit(benchmark::kMillisecond);

// The run-time filters dialog opened from the main window: its tallies, grid and paint.
void BM_RuntimeFiltersOpen(benchmark::State& state) {
    World& w = world();
    w.dialogs.drive = showAndClose;
    QAction* filters = w.form->findChild<QAction*>(QStringLiteral("acChartORun"));
    alternate(
        state, [&] { countingPass(*w.form->Hvh()); }, [&] { filters->trigger(); });
    w.dialogs.drive = nullptr;
}
BENCHMARK(BM_RuntimeFiltersOpen)->UseManualTime()->Iterations(7)->Unit(benchmark::kMillisecond);

} // namespace

