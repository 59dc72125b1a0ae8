// The message viewer's rich-text reader on the two shapes that once grew with the square of the runs:
// 100 KB of alternating bold runs and 400 KB of "{\b x}" groups, each beside its floor (the same text
// written into the document as one plain run).
#include "RtfReader.h"

#include <QGuiApplication>
#include <QTextCursor>
#include <QTextDocument>
#include <benchmark/benchmark.h>

namespace {

void ensureApplication() {
    static int argc = 1;
    static char name[] = "bench_RtfBench";
    static char* argv[] = {name, nullptr};
    static QGuiApplication* app = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        return new QGuiApplication(argc, argv);
    }();
    (void)app;
}

QString shaped(int shape, int bytes) {
    QString rtf = QStringLiteral("{\\rtf1\\ansi ");
    while (rtf.size() < bytes)
        rtf += shape == 0 ? QStringLiteral("\\b x\\b0 y") : QStringLiteral("{\\b x}");
    return rtf + QLatin1Char('}');
}

// 0: 100 KB of runs; 1: 400 KB of groups; 2: 800 KB of groups (twice the text, about twice the time).
const QString& input(int shape) {
    static const QString runs = shaped(0, 100 * 1024);
    static const QString groups = shaped(1, 400 * 1024);
    static const QString moreGroups = shaped(1, 800 * 1024);
    return shape == 0 ? runs : shape == 1 ? groups : moreGroups;
}

void BM_RtfFloor(benchmark::State& state) {
    ensureApplication();
    const QString& rtf = input(int(state.range(0)));
    for (auto _ : state) {
        QTextDocument doc;
        QTextCursor(&doc).insertText(rtf);
        benchmark::DoNotOptimize(doc.characterCount());
    }
}
BENCHMARK(BM_RtfFloor)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

void BM_RtfRead(benchmark::State& state) {
    ensureApplication();
    const QString& rtf = input(int(state.range(0)));
    for (auto _ : state) {
        QTextDocument doc;
        benchmark::DoNotOptimize(ui::ReadRtf(rtf, doc));
    }
}
BENCHMARK(BM_RtfRead)->Arg(0)->Arg(1)->Arg(2)->Unit(benchmark::kMillisecond);

} // namespace
