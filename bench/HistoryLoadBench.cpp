// Loading and saving whole histories against their floor, a read of the same file with its checksum (what a
// load cannot do without): a kind-3 history of a million drawings and a kind-2 history at its kind's limit.
#include "TarqDates.h"
#include "hvhu.h"

#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <memory>
#include <vector>

namespace {

// The directory is deleted with its contents when this object is destroyed, so the two paths are
// good only as long as it lives.
struct Files {
    QTemporaryDir dir;
    QString ezh, hvh;
};

// count drawings of 6 from 49, `perDay` a day from 1 January 1950.
void writeHistory(const QString& path, int count, int perDay) {
    const int rs = 9;
    std::vector<std::uint8_t> records(std::size_t(count) * rs, 0);
    // A fixed seed gives the same drawings on every run. It must not be zero, because the xorshift
    // steps below would then yield zero forever.
    std::uint32_t x = 88172645u;
    for (int i = 0; i < count; ++i) {
        std::uint8_t* rec = records.data() + std::size_t(i) * rs;
        // Integer division puts perDay drawings on each date: at 25 a day, drawings 0 to 24 fall
        // on 1 January 1950 and drawing 25 on the 2nd.
        hvhrec::setDate(rec, DateToPacked(QDate(1950, 1, 1).addDays(i / perDay)));
        // Bit v marks number v as drawn; a repeat is skipped without advancing p, so the loop ends
        // with six different numbers.
        std::uint64_t used = 0;
        for (int p = 0; p < 6;) {
            x ^= x << 13, x ^= x >> 17, x ^= x << 5;
            const int v = 1 + int(x % 49);
            if (used & (std::uint64_t(1) << v)) continue;
            used |= std::uint64_t(1) << v;
            ++p;
        }
        // Scanning the bits upwards stores the numbers in ascending order, whatever order they
        // were drawn in.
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
    // The length is in bytes, not drawings: a million drawings pass 9,000,000.
    h.ReplaceRecords(records.data(), std::int64_t(records.size()));
    h.SetReadOnly(false);
    h.SetLoaded(true);
    if (!h.SaveToFile()) std::abort();
}

Files& files() {
    // Both files are written on the first call, whichever benchmark makes it. The callers pass a
    // path from here as an argument, so this work is done before their timing loops start.
    static std::unique_ptr<Files> f = [] {
        auto made = std::make_unique<Files>();
        made->ezh = made->dir.filePath(QStringLiteral("million.ezh"));
        made->hvh = made->dir.filePath(QStringLiteral("limit.hvh"));
        writeHistory(made->ezh, 1000000, 25);
        // 65520 / 9 is 7280, less 3 leaves 7277 drawings, or 65,493 bytes of records.
        writeHistory(made->hvh, 65520 / 9 - 3, 1);
        return made;
    }();
    return *f;
}

// The floor: the whole file read, and the checksum of its kind over the drawings' block.
void readWithChecksum(benchmark::State& state, const QString& path, bool crc32) {
    qint64 size = 0;
    for (auto _ : state) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) std::abort();
        const QByteArray bytes = file.readAll();
        size = bytes.size();
        const char* block = bytes.constData() + kHvhHeaderSize;
        const qint64 length = size - kHvhHeaderSize;
        // The checksum skips the header, while the byte rate below counts the whole file.
        benchmark::DoNotOptimize(crc32 ? Crc32(block, length) : Crc16(block, length));
    }
    state.SetBytesProcessed(state.iterations() * size);
}

void load(benchmark::State& state, const QString& path) {
    // One object serves all iterations, so every load after the first replaces a history already
    // held.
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
    // Loading once before the loop keeps the read out of the save's time.
    if (!h.LoadFromFile(path)) std::abort();
    for (auto _ : state) {
        if (!h.SaveToFile()) std::abort();
    }
    state.counters["drawings"] = h.DrawingCount();
    state.SetBytesProcessed(state.iterations() * (kHvhHeaderSize + std::int64_t(HeaderDataSize(h.Header()))));
}

void BM_ReadAndCrc32EzhMillion(benchmark::State& s) {
    readWithChecksum(s, files().ezh, true);
}
void BM_LoadEzhMillion(benchmark::State& s) { load(s, files().ezh); }
void BM_SaveEzhMillion(benchmark::State& s) { save(s, files().ezh); }
void BM_ReadAndCrc16HvhAtLimit(benchmark::State& s) {
    readWithChecksum(s, files().hvh, false);
}
void BM_LoadHvhAtLimit(benchmark::State& s) { load(s, files().hvh); }
void BM_SaveHvhAtLimit(benchmark::State& s) { save(s, files().hvh); }

BENCHMARK(BM_ReadAndCrc32EzhMillion)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_LoadEzhMillion)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_SaveEzhMillion)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_ReadAndCrc16HvhAtLimit)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_LoadHvhAtLimit)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SaveHvhAtLimit)->Unit(benchmark::kMicrosecond);

} // namespace
