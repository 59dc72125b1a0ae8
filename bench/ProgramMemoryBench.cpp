// The program's resident memory as a user meets it on a million 6/49 drawings: the main window started on
// the history file and painted into its window, then chart 3 opened over it and painted, in a process of its
// own (offscreen; a program that ran before, so no first-start question). The counters give the process's
// resident size before the main window (Qt started, nothing loaded: base_mb), with the history shown
// (loaded_mb), with chart 3 open (total_mb), its peak (peak_mb) and what stays once the heap's free pages are
// handed back (trimmed_mb). The floor is the base plus the history's records (floor_mb); the ratio is total
// over floor. The time is the whole wait: the main window's start and chart 3's open.
// Under X the same steps take about 6 MB more (the platform plugin's libraries, shared window images).
#include "support/BenchHistory.h"

#include "ProgramMain.h"
#include "RookvaleApp.h"
#include "fmChart3.h"
#include "fmMain.h"
#include "uChartSet.h"
#include "uData.h"
#include "uProgramPlace.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QPointingDevice>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <malloc.h>
#include <memory>

namespace {

double statusMb(const char* key) {
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly)) return 0;
    const QByteArray prefix = QByteArray(key) + ':';
    for (const QByteArray& line : f.readAll().split('\n'))
        if (line.startsWith(prefix))
            return line.mid(prefix.size()).trimmed().split(' ').value(0).toDouble() / 1024;
    return 0;
}

void touch(const QString& path) {
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly)) std::abort();
}

// Writes a million drawings of 6/49 to `path`; the bytes of its records.
double writeMillion(const QString& path) {
    const std::unique_ptr<tHvh> made = MakeBenchHistory();
    tHvh h;
    h.ClearForNew();
    h.SetFileName(path);
    h.SetFileKind(HistoryKindOf(path));
    h.Header() = made->Header();
    h.SetGameName(QStringLiteral("Million 6/49"));
    h.ReplaceRecords(made->DrawingRecord(1), std::int64_t(made->DrawingCount()) * made->RecordSize());
    h.SetReadOnly(false);
    h.SetLoaded(true);
    if (!h.SaveToFile()) std::abort();
    return double(made->DrawingCount()) * made->RecordSize();
}

void BM_Chart3TotalMemory(benchmark::State& state) {
    QTemporaryDir tmp;
    const QString root = tmp.path() + QLatin1Char('/');
    qputenv("HOME", (root + QStringLiteral("home")).toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", (root + QStringLiteral("home/.config")).toLocal8Bit());
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char name[] = "rookvale";
    static char* argv[] = {name, nullptr};
    TRookvaleApp app(argc, argv);
    benchmark::DoNotOptimize(QPointingDevice::primaryPointingDevice());
    const env::tProgramPlace place{root + QStringLiteral("bin/rookvale"), root + QStringLiteral("prefix/"),
                                   root + QStringLiteral("data/")};
    env::SetProgramPlace(&place);
    // A program that ran before: its ini and log exist.
    const QString ini = ProgramIniPath(QStringLiteral("evzelt"));
    touch(root + QStringLiteral("bin/rookvale"));
    touch(ini);
    touch(ini.chopped(4) + QStringLiteral(".log"));
    const QString file = root + QStringLiteral("hist/million.ezh");
    QDir().mkpath(root + QStringLiteral("hist"));
    const double records = writeMillion(file) / (1024.0 * 1024.0);
    InstallStartupHooks(root + QStringLiteral("data/"));
    benchmark::DoNotOptimize(+[] { return new TChart3; });

    double base = 0, loaded = 0, total = 0, peak = 0;
    for (auto _ : state) {
        malloc_trim(0);
        base = statusMb("VmRSS");
        QElapsedTimer t;
        t.start();
        auto form = std::make_unique<TEvzeltMainForm>(QStringList{QStringLiteral("rookvale"), file});
        form->show();
        QCoreApplication::processEvents();
        form->repaint();
        loaded = statusMb("VmRSS");
        ConfigData()->OpenChart(form.get(), 3);
        TChartForm* chart = ChartSet()->Form(3);
        if (!chart) std::abort();
        QCoreApplication::processEvents();
        chart->repaint();
        state.SetIterationTime(double(t.nsecsElapsed()) / 1e9);
        total = statusMb("VmRSS");
        malloc_trim(0);
        state.counters["trimmed_mb"] = statusMb("VmRSS");
        peak = statusMb("VmHWM");
        ConfigData()->CloseAllCharts();
        form.reset();
    }
    state.counters["base_mb"] = base;
    state.counters["loaded_mb"] = loaded;
    state.counters["total_mb"] = total;
    state.counters["peak_mb"] = peak;
    state.counters["floor_mb"] = base + records;
    state.counters["ratio"] = total / (base + records);
    env::SetProgramPlace(nullptr);
}
BENCHMARK(BM_Chart3TotalMemory)->UseManualTime()->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace
