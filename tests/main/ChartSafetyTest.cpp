// Every chart the program registers, opened through the registry as the main window does: on a history
// without drawings after the range buttons were pressed, on a game without bonus numbers, and with extreme
// ini values; none may crash, hang or leave the shared history in a mode it cannot leave.
#include "../charts/ChartFixture.h"

#include <QAction>
#include <QCoreApplication>
#include <QEvent>
#include <QToolButton>

using namespace charttest;

namespace {

using AllCharts = ProgramChartTest;

TEST_F(AllCharts, TheProgramRegistersEveryChart) {
    // The walks below mean something only when they meet the program's charts.
    EXPECT_GE(ProgramCharts().size(), 25);
}

TEST_F(AllCharts, EveryChartOpensEmptyWithOneLineOnAHistoryWithoutDrawings) {
    fixture::build(history(), root + QStringLiteral("hist/empty.hvh"), fixture::Game{6, 0, 49, 0}, {});
    TChartForm* three = openAny(3);
    ASSERT_NE(three, nullptr);
    three->FormKeyPress(QLatin1Char('-'));
    three->FormKeyPress(QLatin1Char('+'));
    EXPECT_EQ(history().RangeLast(), 0) << "the range stays on the drawings there are";
    closeChart(3);
    for (int n : ProgramCharts()) {
        SCOPED_TRACE(tConfigData::ChartLetter(n).toStdString());
        // Chart P tells it in a message of its own as well.
        if (n == 25) testsupport::dialogs().expectMessage(QStringLiteral("The history file has no drawings."));
        TChartForm* chart = openAny(n);
        testsupport::dialogs().verifyAndClear();
        ASSERT_NE(chart, nullptr);
        EXPECT_FALSE(chart->lbNoDrawings->isHidden());
        closeChart(n);
    }
}

TEST_F(AllCharts, NoChartOffersABonusModeOnAGameWithoutBonusNumbers) {
    loadGame(fixture::Game{6, 0, 49, 0});
    for (int n : ProgramCharts()) {
        SCOPED_TRACE(tConfigData::ChartLetter(n).toStdString());
        TChartForm* chart = openAny(n);
        ASSERT_NE(chart, nullptr);
        // Every tab, as each may lay its tool bar out anew.
        for (int t = 0; t < chart->tabset1->count(); ++t) {
            chart->tabset1->setCurrentIndex(t);
            EXPECT_TRUE(chart->btnBonusOnly->isHidden()) << "tab " << t;
            EXPECT_TRUE(chart->btnBonusOn->isHidden()) << "tab " << t;
        }
        chart->acBonusOnly->trigger();
        EXPECT_EQ(history().BonusMode(), bmNoBonus);
        closeChart(n);
        EXPECT_EQ(history().BonusMode(), bmNoBonus);
    }
}

// Shows every tab of the chart, painting it and asking each grid cell for its text and hint, as a user
// looking at the chart would.
void lookAtEveryTab(TChartForm* chart) {
    for (int t = 0; t < chart->tabset1->count(); ++t) {
        chart->tabset1->setCurrentIndex(t);
        chart->grab();
        ui::StringGrid* g = chart->Grid;
        if (g->isHidden()) continue;
        for (int r = 0; r < std::min(g->RowCount(), 200); ++r)
            for (int c = 0; c < std::min(g->ColCount(), 200); ++c) {
                g->DisplayText(c, r);
                g->HintText(c, r);
            }
    }
}

// Values a damaged or hand-edited ini can hold; each chart reads them within bounds and opens on them.
TEST_F(AllCharts, ExtremeIniValuesNeitherStopNorFreezeACharts) {
    struct Case {
        fixture::Game game;
        int chart;
        bool perHistory;
        const char* section; // for settings of the chart itself
        const char* key;
        const char* value;
    };
    const Case cases[] = {
        {{20, 0, 80, 0}, 14, true, "", "e_game_groups", "0,2147483647,2147483647,2147483647"},
        {{3, 0, 10, 0}, 14, true, "", "e_game_groups", "0,2147483647,2147483647,2147483647"},
        {{6, 0, 49, 0}, 16, true, "", "G_InLast", "2147483647"},
        {{6, 0, 49, 0}, 16, true, "", "G_InLast", "-2147483648"},
        {{6, 0, 49, 0}, 16, false, "chartg", "G_InLast", "-2147483647"},
        {{6, 0, 49, 0}, 17, true, "", "h_InLast", "2147483647"},
        {{6, 0, 49, 0}, 18, true, "", "i_InLast", "2147483647"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(QStringLiteral("%1 = %2").arg(QLatin1String(c.key), QLatin1String(c.value)).toStdString());
        loadGame(c.game);
        const QString section =
            c.perHistory ? cfg->CurrentHistoryBaseName() : QString::fromLatin1(c.section);
        cfg->SetString(section, QString::fromLatin1(c.key), QString::fromLatin1(c.value), QString());
        TChartForm* chart = openAny(c.chart);
        ASSERT_NE(chart, nullptr);
        lookAtEveryTab(chart);
        closeChart(c.chart);
        cfg->DeleteKey(section, QString::fromLatin1(c.key));
    }
}

} // namespace
