// Chart 9's grid fill (the results laid out and one screen of cells painted) over 100 and over 100,000
// stored combinations, alternated in one run: the cells come from the store on demand, so the larger store
// must cost no more than the smaller one, which is the floor here (the search has its own benchmark).
#include "../tests/charts6d/CompanionFixture.h"
#include "StringGrid.h"
#include "fmChart9.h"
#include "uChartSet.h"
#include "uData.h"
#include "uProgramPlace.h"

#include <QApplication>
#include <QDir>
#include <QTabBar>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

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
        c9::makeHistory(*ConfigData()->CurrentHistory(), {"6/49", 6, 0, 49}, 60, 7, 1, 60, bmNoBonus);
        ConfigData()->OpenChart(main.get(), 9);
        chart = dynamic_cast<TChart9*>(ChartSet()->Form(9));
        chart->resize(1000, 800);
        // The quads tab, shown without a search: the benchmark fills the store itself.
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

void BM_Chart9GridFill(benchmark::State& state) {
    Environment& e = environment();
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
