// The application's guard around event delivery: a chart handler that throws is reported in the log, the
// crash report and one message, and the program and the chart go on.
#include "../charts/ChartFixture.h"
#include "RookvaleApp.h"
#include "uCrashReport.h"

#include <QKeyEvent>
#include <stdexcept>

using namespace charttest;

namespace {

class FailingChart : public TestChart {
public:
    using TestChart::TestChart;
    void Recalc() override {
        if (!failure.isEmpty()) throw std::runtime_error(failure.toStdString());
        TestChart::Recalc();
    }
    QString failure;
};

// Presses a key on the chart the way the application object delivers it.
bool press(QWidget* target, QChar key) {
    QKeyEvent e(QEvent::KeyPress, 0, Qt::NoModifier, QString(key));
    return NotifyGuarded(*qApp, target, &e);
}

using EventGuard = ChartTest;

TEST_F(EventGuard, AFailingHandlerIsReportedOnceAndTheChartGoesOn) {
    // A text of its own per run, as the guard stays quiet about a failure it has just shown.
    static int run = 0;
    const QString failure = QStringLiteral("the test chart failed (%1)").arg(++run);
    RegisterChartClass(3, [] { return new FailingChart(3); });
    auto* chart = dynamic_cast<FailingChart*>(open(3));
    ASSERT_NE(chart, nullptr);
    chart->failure = failure;
    // The range step recomputes the chart, which throws.
    press(chart, QLatin1Char('-'));
    testsupport::dialogs().expectMessage(failure);
    QCoreApplication::processEvents();
    testsupport::dialogs().verifyAndClear();
    QFile report(CrashReportPath());
    ASSERT_TRUE(report.open(QIODevice::ReadOnly)) << CrashReportPath().toStdString();
    EXPECT_TRUE(report.readAll().contains(failure.toUtf8()));

    // The same failure again is not shown a second time.
    press(chart, QLatin1Char('-'));
    QCoreApplication::processEvents();
    EXPECT_TRUE(testsupport::dialogs().calls().isEmpty());

    chart->failure.clear();
    const int recalcs = chart->recalcs;
    press(chart, QLatin1Char('-'));
    EXPECT_EQ(chart->recalcs, recalcs + 1);
    EXPECT_EQ(static_cast<tChartSet*>(cfg->Charts.get())->Form(3), chart);
}

} // namespace
