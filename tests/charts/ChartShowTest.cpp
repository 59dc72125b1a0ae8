// The test chart over the demo 6/49 history on a real display, for a look by eye. Run under a display with
// RV_TEST_KEEP_PLATFORM=1 QT_QPA_PLATFORM=xcb RV_SHOT_DIR=<folder> and the options
// --gtest_also_run_disabled_tests --gtest_filter='*DISABLED_ShowsTheTestChart*'.
// It writes the window's grid and graph tabs as pictures to RV_SHOT_DIR and stays up RV_SHOT_SECONDS.
#include "ChartFixture.h"
#include "TestEnv.h"

#include <QEventLoop>
#include <QTimer>

using namespace charttest;

namespace {

void wait(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

class ChartShow : public ChartTest {};

TEST_F(ChartShow, DISABLED_ShowsTheTestChartOverTheDemoHistory) {
    tHvh& h = history();
    ASSERT_TRUE(h.LoadFromFile(testsupport::buildDataPath(QStringLiteral("demo649.hvh"))));
    h.SetRangeEnd(h.DrawingCount());
    h.SetRangeStart(h.DrawingCount() - 199);
    TestChart* chart = open(6);
    ASSERT_NE(chart, nullptr);
    chart->setGeometry(40, 40, 1000, 700);
    const QString dir = qEnvironmentVariable("RV_SHOT_DIR");
    wait(800);
    if (!dir.isEmpty()) chart->grab().save(dir + QStringLiteral("/chart-grid.png"));
    chart->tabset1->setCurrentIndex(2);
    chart->acBestCurve->trigger();
    chart->SetShownNumber(23); // the one-number controls show on the graph tab
    wait(800);
    if (!dir.isEmpty()) chart->grab().save(dir + QStringLiteral("/chart-graph.png"));
    wait(qEnvironmentVariableIntValue("RV_SHOT_SECONDS") * 1000);
}

} // namespace
