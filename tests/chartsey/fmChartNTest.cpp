// Chart N's form on a small hand-made history: sorting by a sign and back, the footer and hints of an empty
// sign, the row highlight, and a number cell opening the number graph.
#include "fmChartN.h"
#include "../charts/ChartFixture.h"
#include "Graph.h"

#include <QTabBar>
#include <QTest>

using namespace charttest;

namespace {

class ChartNForm : public ChartTest {
protected:
    void SetUp() override {
        ChartTest::SetUp();
        cfg->SetShowPeekAhead(false);
        // 3 from 20: Aries (March 21..) and Leo (July 23..) drawings only.
        std::vector<fixture::Draw> draws = {
            {QDate(2024, 3, 21), {1, 2, 3}, 0}, {QDate(2024, 3, 22), {2, 3, 4}, 0},
            {QDate(2024, 3, 25), {3, 4, 5}, 0}, {QDate(2024, 7, 23), {17, 1, 2}, 0},
            {QDate(2024, 7, 24), {17, 5, 6}, 0},
        };
        fixture::build(history(), root + QStringLiteral("hist/game.hvh"), fixture::Game{3, 0, 20, 0}, draws);
        history().SetRangeEnd(5);
        history().SetRangeStart(1);
        history().SetBonusMode(bmNoBonus);
    }
    TChartN* openN() {
        cfg->OpenChart(main.get(), 23);
        return dynamic_cast<TChartN*>(static_cast<tChartSet*>(cfg->Charts.get())->Form(23));
    }
};

TEST_F(ChartNForm, SortsBySignAndBackKeepingTheSortOverARangeChange) {
    TChartN* chart = openN();
    ASSERT_NE(chart, nullptr);
    ui::StringGrid* g = chart->Grid;
    EXPECT_EQ(g->RowCount(), 22);
    EXPECT_EQ(g->PlainText(0, 1), QStringLiteral("01"));
    chart->GridClickCell(1, 0); // Aries, descending, ties by number
    EXPECT_EQ(chart->SortDirection(), -1);
    EXPECT_EQ(g->PlainText(0, 1), QStringLiteral("03"));
    EXPECT_EQ(g->PlainText(0, 2), QStringLiteral("02"));
    EXPECT_EQ(g->PlainText(0, 3), QStringLiteral("04"));
    EXPECT_TRUE(g->Cell(1, 0).contains(QStringLiteral("clNavy")));
    chart->GridClickCell(1, 0);
    EXPECT_EQ(chart->SortDirection(), 1);
    EXPECT_EQ(g->PlainText(0, 1), QStringLiteral("06"));
    // A range change keeps the sort.
    history().SetRangeStart(2);
    chart->Recalc();
    EXPECT_EQ(chart->SortColumn(), 1);
    EXPECT_EQ(chart->SortDirection(), 1);
    chart->GridClickCell(0, 0);
    EXPECT_EQ(chart->SortColumn(), 0);
    EXPECT_EQ(g->PlainText(0, 1), QStringLiteral("01"));
}

TEST_F(ChartNForm, EmptySignFooterHintsHighlightAndTheNumberGraph) {
    TChartN* chart = openN();
    ui::StringGrid* g = chart->Grid;
    const int footer = g->RowCount() - 1;
    EXPECT_EQ(g->PlainText(3, footer).simplified(), QStringLiteral("0.0 0")); // Gemini
    EXPECT_TRUE(chart->GridGridHint(3, 1).contains(QStringLiteral("This is approximately ")));
    chart->GridClickCell(3, 4);
    EXPECT_TRUE(g->RowSelect());
    chart->GridClickCell(3, 4);
    EXPECT_FALSE(g->RowSelect());
    chart->GridClickCell(5, 0); // Leo
    int row = 0;
    for (int r = 1; r < footer; ++r)
        if (g->PlainText(0, r) == QStringLiteral("17")) row = r;
    ASSERT_EQ(row, 1);
    chart->GridClickCell(0, row);
    EXPECT_EQ(chart->tabset1->currentIndex(), 2);
    EXPECT_EQ(chart->CurrentNumber(), 17);
    EXPECT_EQ(chart->peGraph1->Model().PointLabels().value(4), QStringLiteral("Leo"));
}

} // namespace

namespace {

// Run by hand with RV_SHOT_DIR and RV_DEMO (a demo history) set: pictures of every tab.
TEST_F(ChartNForm, DISABLED_ShowsEveryTabOverADemoHistory) {
    const QString dir = qEnvironmentVariable("RV_SHOT_DIR");
    ASSERT_TRUE(history().LoadFromFile(qEnvironmentVariable("RV_DEMO")));
    history().SetBonusMode(bmNoBonus);
    TChartN* chart = openN();
    ASSERT_NE(chart, nullptr);
    chart->resize(1200, 700);
    chart->show();
    for (int t = 0; t < 3; ++t) {
        chart->tabset1->setCurrentIndex(t);
        QTest::qWait(300);
        chart->grab().save(dir + QStringLiteral("/chartN%1.png").arg(t));
    }
}

} // namespace
