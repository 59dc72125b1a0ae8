// Paste Special's undated lines: 80,000 lines of one date into the drawing list (once a walk over every
// record of that date per line), beside its floor (the same numbers read into one record, no list).
#include "uDrawText.h"

#include "hvhfile.h"

#include <benchmark/benchmark.h>
#include <vector>

namespace {

constexpr int kLines = 80000;

const QString& undatedText() {
    static const QString text = [] {
        QString t;
        for (int i = 0; i < kLines; ++i)
            t += QStringLiteral("%1 %2 %3 %4 %5 %6\r\n")
                     .arg(1 + i % 40)
                     .arg(2 + i % 41)
                     .arg(3 + i % 42)
                     .arg(4 + i % 43)
                     .arg(5 + i % 44)
                     .arg(6 + i % 45);
        return t;
    }();
    return text;
}

void BM_PasteFloor(benchmark::State& state) {
    const QString& text = undatedText();
    std::vector<std::uint8_t> record(9, 0);
    for (auto _ : state) {
        qsizetype pos = 0;
        int read = 0;
        while (pos < text.size()) {
            pos = SkipNonDigits(text, ReadNumberList(text, pos, 6, record.data()));
            ++read;
        }
        benchmark::DoNotOptimize(read);
    }
}
BENCHMARK(BM_PasteFloor)->Unit(benchmark::kMillisecond);

void BM_PasteUndatedLines(benchmark::State& state) {
    const QString& text = undatedText();
    for (auto _ : state) {
        TSortedDrawList list(6, false, 100, 49, 0);
        list.AddFromText(text, 0, 0x3021);
        benchmark::DoNotOptimize(list.Count());
    }
}
BENCHMARK(BM_PasteUndatedLines)->Unit(benchmark::kMillisecond);

} // namespace
