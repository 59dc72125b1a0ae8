// Loading damaged-size inputs that once took seconds: an ini section of 20,000 keys and a web-link store of
// 20,000 histories, each beside its floor (the file read and split into its lines or tags).
#include "TarqFiles.h"
#include "cnfigini.h"
#include "uHvhInfo.h"
#include "uStrAccess.h"

#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

constexpr int kEntries = 20000;

// The folder is removed with this object, so both paths are good only while it lives.
struct Inputs {
    QTemporaryDir dir;
    QString ini, links;
};

// Both files are written on the first call and shared by the four benchmarks; a failed write
// aborts, so none measures a partial input.
const Inputs& inputs() {
    static std::unique_ptr<Inputs> in = [] {
        auto made = std::make_unique<Inputs>();
        made->ini = made->dir.filePath(QStringLiteral("big.ini"));
        made->links = made->dir.filePath(QStringLiteral("hvhlinks.xml"));
        QString ini = QStringLiteral("[history]\r\n");
        QString xml = QStringLiteral("<hvhinfo>\r\n");
        for (int i = 0; i < kEntries; ++i) {
            // Keys run from key0 to key19999, each with its own number as value, so no name occurs
            // twice.
            ini += QStringLiteral("key%1=value %1\r\n").arg(i);
            xml += QStringLiteral(
                       "  <file>game%1\r\n    <link>https://lottery.example/g%1</link>\r\n  </file>\r\n")
                       .arg(i);
        }
        xml += QStringLiteral("</hvhinfo>");
        if (!Savestring(made->ini, ini) || !Savestring(made->links, xml)) std::abort();
        return made;
    }();
    return *in;
}

void BM_IniLinesFloor(benchmark::State& state) {
    for (auto _ : state) {
        TStrAccess text = TStrAccess::FromFile(inputs().ini);
        int lines = 0;
        // The file holds 20,001 lines with text: the section heading and 20,000 keys.
        while (!text.Eof())
            lines += text.NextLine().size() > 0;
        benchmark::DoNotOptimize(lines);
    }
}
BENCHMARK(BM_IniLinesFloor)->Unit(benchmark::kMillisecond);

void BM_IniSectionOf20000Keys(benchmark::State& state) {
    for (auto _ : state) {
        // The object is made anew in each round, so loading the file is timed along with the
        // lookup.
        tConfig ini(inputs().ini);
        // This is the last key written. The literal must follow kEntries: with fewer entries the
        // key would be absent and the lookup would just give the empty default.
        benchmark::DoNotOptimize(ini.ReadString(QStringLiteral("history"), QStringLiteral("key19999"), {}));
    }
}
BENCHMARK(BM_IniSectionOf20000Keys)->Unit(benchmark::kMillisecond);

void BM_LinkStoreTagsFloor(benchmark::State& state) {
    for (auto _ : state) {
        const QString text = LoadFileString(inputs().links);
        // Each history has four tags and the root two, so the count is 4 × 20,000 + 2 = 80,002.
        benchmark::DoNotOptimize(text.count(QLatin1Char('<')));
    }
}
BENCHMARK(BM_LinkStoreTagsFloor)->Unit(benchmark::kMillisecond);

void BM_LinkStoreOf20000Histories(benchmark::State& state) {
    for (auto _ : state) {
        THvhInfo links(inputs().links);
        // Again the last entry, kEntries - 1, is asked for, from a store loaded afresh in each
        // round.
        benchmark::DoNotOptimize(links.LinkCount(QStringLiteral("game19999")));
    }
}
BENCHMARK(BM_LinkStoreOf20000Histories)->Unit(benchmark::kMillisecond);

} // namespace
