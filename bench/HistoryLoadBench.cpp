// Loading and saving whole histories against a plain read of the same file: a kind-3 history of a million
// drawings and a kind-2 history at its kind's limit.
#include "hvhu.h"

#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>
#include <vector>

namespace {

struct Files {
    QTemporaryDir dir;
    QString ezh, hvh;
};

// count drawings of 6 from 49, `perDay` a day from 1 January 1950.
void writeHistory(const QString& path, int count, int perDay) {
    const int rs = 9;
    std::vector<std::uint8_t> records(std::size_t(count) * rs, 0);
    std::uint32_t x = 88172645u;
    for (int i = 0; i < count; ++i) {
        std::uint8_t* rec = records.data() + std::size_t(i) * rs;
        hvhrec::setDate(rec, DateToPacked(QDate(1950, 1, 1).addDays(i / perDay)));
        std::uint64_t used = 0;
        for (int p = 0; p < 6;) {
            x ^= x << 13, x ^= x >> 17, x ^= x << 5;
            const int v = 1 + int(x % 49);
            if (used & (std::uint64_t(1) << v)) continue;
            used |= std::uint64_t(1) << v;
            ++p;
        }
        for (int v = 1, p = 0; v <= 49; ++v)
            if (used & (std::uint64_t(1) << v)) rec[hvhrec::Numbers + p++] = std::uint8_t(v);
    }
    tHvh h;
    h.ClearForNew();
    h.SetFileName(path);
    h.SetFileKind(HistoryKindOf(path));
    h.Header()[hvhoff::NumbersPerDrawing] = 6;
    h.SetGameName(QStringLiteral("Benchmark 6/49"));
    h.SetAutosortDrawings(true);
    AddStructure(h.Header(), QDate(1950, 1, 1), 49);
    h.ReplaceRecords(records.data(), std::int64_t(records.size()));
    h.SetReadOnly(false);
    h.SetLoaded(true);
    if (!h.SaveToFile()) std::abort();
}

Files& files() {
    static std::unique_ptr<Files> f = [] {
        auto made = std::make_unique<Files>();
        made->ezh = made->dir.filePath(QStringLiteral("million.ezh"));
        made->hvh = made->dir.filePath(QStringLiteral("limit.hvh"));
        writeHistory(made->ezh, 1000000, 25);
        writeHistory(made->hvh, 65520 / 9 - 3, 1);
        return made;
    }();
    return *f;
}

void plainRead(benchmark::State& state, const QString& path) {
    qint64 size = 0;
    for (auto _ : state) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) std::abort();
        const QByteArray bytes = file.readAll();
        size = bytes.size();
        benchmark::DoNotOptimize(bytes.constData());
    }
    state.SetBytesProcessed(state.iterations() * size);
}

void load(benchmark::State& state, const QString& path) {
    tHvh h;
    for (auto _ : state) {
        if (!h.LoadFromFile(path)) std::abort();
        benchmark::DoNotOptimize(h.DrawingRecord(1));
    }
    state.counters["drawings"] = h.DrawingCount();
    state.SetBytesProcessed(state.iterations() * (kHvhHeaderSize + std::int64_t(HeaderDataSize(h.Header()))));
}

void save(benchmark::State& state, const QString& path) {
    tHvh h;
    if (!h.LoadFromFile(path)) std::abort();
    for (auto _ : state) {
        if (!h.SaveToFile()) std::abort();
    }
    state.counters["drawings"] = h.DrawingCount();
    state.SetBytesProcessed(state.iterations() * (kHvhHeaderSize + std::int64_t(HeaderDataSize(h.Header()))));
}

void BM_PlainReadEzhMillion(benchmark::State& s) { plainRead(s, files().ezh); }
void BM_LoadEzhMillion(benchmark::State& s) { load(s, files().ezh); }
void BM_SaveEzhMillion(benchmark::State& s) { save(s, files().ezh); }
void BM_PlainReadHvhAtLimit(benchmark::State& s) { plainRead(s, files().hvh); }
void BM_LoadHvhAtLimit(benchmark::State& s) { load(s, files().hvh); }
void BM_SaveHvhAtLimit(benchmark::State& s) { save(s, files().hvh); }

BENCHMARK(BM_PlainReadEzhMillion)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadEzhMillion)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveEzhMillion)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainReadHvhAtLimit)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LoadHvhAtLimit)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SaveHvhAtLimit)->Unit(benchmark::kMicrosecond);

} // namespace
