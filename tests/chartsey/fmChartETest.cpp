// Chart E's window over the fixture's 6/49 history (60 drawings, range 1..55): its tabs, the draws used,
// bias texts, the analysis window cycle, the group analysis after a layout change, and printing.
#include "fmChartE.h"
#include "../charts/ChartFixture.h"
#include "StringGrid.h"
#include "hvhu.h"

#include <QSpinBox>
#include <QTabBar>

using namespace charttest;

namespace {

class ChartEForm : public ChartTest {
protected:
    TChartE* openE() {
        cfg->OpenChart(main.get(), 14);
        auto* chart = dynamic_cast<TChartE*>(static_cast<tChartSet*>(cfg->Charts.get())->Form(14));
        EXPECT_NE(chart, nullptr);
        return chart;
    }
};

TEST_F(ChartEForm, TabECountsBackInTimeByTheDrawsUsed) {
    TChartE* chart = openE();
    ASSERT_NE(chart, nullptr);
    ASSERT_EQ(chart->tabset1->count(), 6);
    EXPECT_EQ(chart->TabCaption(0), QStringLiteral("E. Nollaby\u2122"));
    EXPECT_EQ(chart->TabCaption(5), QStringLiteral("E5. Analysis"));
    ui::StringGrid& g = *chart->Grid;
    EXPECT_EQ(g.ColCount(), 56);
    EXPECT_EQ(g.RowCount(), 8); // 7 groups of 7
    chart->PopNrsUsedClick(1);
    const tHvh& h = history();
    int count = 0;
    for (int p = 1; p <= 6; ++p)
        count += h.DrawingRecord(10)[hvhrec::Numbers + p - 1] <= 7;
    EXPECT_EQ(g.PlainText(10, 1), count == 0 ? QStringLiteral("-") : QString::number(count));
    EXPECT_EQ(g.PlainText(10, 0), QString()); // turned headings are painted, not texts
    chart->SetPrintMode(true);
    EXPECT_EQ(g.PlainText(10, 0), QStringLiteral("10"));
    EXPECT_EQ(g.PlainText(9, 0), QStringLiteral("---"));
    chart->SetPrintMode(false);
    chart->PopNrsUsedClick(3);
    EXPECT_EQ(chart->BtnAltNum->text(), QStringLiteral("Draws: 3"));
    int three = 0;
    for (int d = 8; d <= 10; ++d)
        for (int p = 1; p <= 6; ++p)
            three += h.DrawingRecord(d)[hvhrec::Numbers + p - 1] <= 7;
    EXPECT_EQ(g.PlainText(10, 1), three == 0 ? QStringLiteral("-") : QString::number(three));
    chart->PopNrsUsedClick(0);
    EXPECT_EQ(chart->DrawsUsed(), 1);
}

TEST_F(ChartEForm, BiasAnalysisAndGroupTabs) {
    TChartE* chart = openE();
    ASSERT_NE(chart, nullptr);
    ui::StringGrid& g = *chart->Grid;
    chart->tabset1->setCurrentIndex(1);
    EXPECT_EQ(chart->TabCaption(1), QStringLiteral("E1. Ten Game Group Bias"));
    EXPECT_EQ(chart->TabCaption(0), QStringLiteral("E. Group Count"));
    EXPECT_EQ(g.ColCount(), 13);
    EXPECT_EQ(g.PlainText(1, 0), QStringLiteral("55-Game Bias"));
    EXPECT_EQ(g.PlainText(4, 0), QStringLiteral("50-Game Bias"));
    EXPECT_EQ(g.PlainText(0, 2), QStringLiteral("01-07"));
    EXPECT_EQ(g.PlainText(0, g.RowCount() - 1), QStringLiteral("Avg"));

    chart->tabset1->setCurrentIndex(2);
    EXPECT_EQ(chart->AnalysisWindow(), 3);
    EXPECT_TRUE(chart->GridGetHint(0, 0).contains(QStringLiteral("see the 25-draw group results, click twice to see the 50-draw")));
    for (int expected : {2, 1, 3}) {
        chart->GridClickCell(0, 0);
        EXPECT_EQ(chart->AnalysisWindow(), expected);
    }
    chart->tabset1->setCurrentIndex(3);
    const auto [low, high] = const_cast<tChartEStats&>(chart->Stats()).TotalRange(3);
    EXPECT_EQ(g.RowCount(), high - low + 3);

    chart->tabset1->setCurrentIndex(5);
    chart->SetAnalysisGroup(6);
    chart->Groups().SetGroupSize(10); // 5 groups
    chart->Recalc();
    EXPECT_EQ(chart->AnalysisGroup(), 1); // 6 mod 5
    EXPECT_EQ(g.PlainText(0, g.RowCount() - 4), QStringLiteral("Total"));
    EXPECT_EQ(g.PlainText(0, g.RowCount() - 1), QStringLiteral("MAX Skip"));
    chart->GridClickCell(0, 0);
    EXPECT_EQ(chart->AnalysisGroup(), 2);

    chart->tabset1->setCurrentIndex(4);
    EXPECT_EQ(g.RowCount(), 56);
    EXPECT_EQ(g.PlainText(0, 1), QStringLiteral("1"));
}

} // namespace

