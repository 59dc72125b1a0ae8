// Import of a million-line CSV of 6/49 drawings into an empty history, against one plain pass over the
// same file's bytes (read and count its lines).
#include "hvhu.h"
#include "uDrawList.h"

#include <QFile>
#include <QTemporaryDir>
#include <algorithm>
#include <benchmark/benchmark.h>
#include <memory>

namespace {

constexpr int kLines = 1000000;

struct Csv {
    QTemporaryDir dir;
    QString path;
};

// Built on the first call and kept until the program ends, so the temporary folder and the path
// stay valid for both benchmarks.
Csv& csv() {
    static std::unique_ptr<Csv> c = [] {
        auto made = std::make_unique<Csv>();
        made->path = made->dir.filePath(QStringLiteral("million.csv"));
        QByteArray text;
        // The longest line takes 30 bytes: 10 for a date such as 12/31/2058, 18 for six commas and
        // two-digit numbers, 2 for the break. At 32 a line the buffer need not grow.
        text.reserve(kLines * 32);
        // The fixed seed repeats the same file in each run. It must not be zero: x would stay
        // zero, v would stay 1 and the inner loop would never end.
        std::uint32_t x = 2463534242u;
        for (int i = 0; i < kLines; ++i) {
            const QDate d = QDate(1950, 1, 1).addDays(i / 25);
            // The order must match the doMonthDayYear passed to the import.
            text += QByteArray::number(d.month()) + '/' + QByteArray::number(d.day()) + '/' +
                    QByteArray::number(d.year());
            std::uint64_t used = 0;
            for (int p = 0; p < 6;) {
                x ^= x << 13, x ^= x >> 17, x ^= x << 5;
                const int v = 1 + int(x % 49);
                // Bit v marks a number already on this line; a repeat is drawn again without
                // advancing p.
                if (used & (std::uint64_t(1) << v)) continue;
                used |= std::uint64_t(1) << v;
                text += ',' + QByteArray::number(v);
                ++p;
            }
            text += "\r\n";
        }
        QFile f(made->path);
        if (!f.open(QIODevice::WriteOnly) || f.write(text) != text.size()) std::abort();
        return made;
    }();
    return *c;
}

// The game must agree with the CSV: six numbers up to 49, with a structure from the date of its
// first line.
void emptyHistory(tHvh& h, const QString& path) {
    h.ClearForNew();
    h.SetFileName(path);
    h.SetFileKind(HistoryKindOf(path));
    h.Header()[hvhoff::NumbersPerDrawing] = 6;
    h.SetAutosortDrawings(true);
    AddStructure(h.Header(), QDate(1950, 1, 1), 49);
    h.SetReadOnly(false);
    h.SetLoaded(true);
}

// The floor: the file read once and its line breaks counted.
void BM_ReadAndCountLines(benchmark::State& state) {
    const QString path = csv().path;
    for (auto _ : state) {
        QFile f(path);
        if (!f.open(QIODevice::ReadOnly)) std::abort();
        const QByteArray bytes = f.readAll();
        benchmark::DoNotOptimize(std::count(bytes.begin(), bytes.end(), '\n'));
    }
}
BENCHMARK(BM_ReadAndCountLines)->Unit(benchmark::kMillisecond);

void BM_ImportIntoEmptyHistory(benchmark::State& state) {
    const QString path = csv().path;
    for (auto _ : state) {
        // Each round needs a new history, as the last one holds the million drawings already;
        // making and destroying it stay untimed.
        state.PauseTiming();
        auto h = std::make_unique<tHvh>();
        emptyHistory(*h, csv().dir.filePath(QStringLiteral("import.ezh")));
        state.ResumeTiming();
        const tImportOutcome out = ImportDrawingsFromFile(*h, path, {}, imNone, doMonthDayYear);
        // A time counts only if the import kept every line.
        if (out.result != irReplaced || h->DrawingCount() != kLines) std::abort();
        state.PauseTiming();
        h.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ImportIntoEmptyHistory)->Unit(benchmark::kMillisecond);

} // namespace
