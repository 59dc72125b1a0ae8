// Charts H and I on the test game (60 drawings of 6/49, the range 1..55): tabs, cell texts, hints,
// the graph, the keys kept at close and printing.
#include "fmChartH.h"
#include "fmChartI.h"
#include "../charts/ChartFixture.h"
#include "CellMarkup.h"
#include "Graph.h"
#include "hvhu.h"

#include <QCoreApplication>
#include <gtest/gtest.h>

using namespace charttest;

namespace {

class ChartHIForm : public ChartTest {
protected:
    TBiasChart* openChart(int n) {
        cfg->OpenChart(main.get(), n);
        auto* chart = dynamic_cast<TBiasChart*>(static_cast<tChartSet*>(cfg->Charts.get())->Form(n));
        EXPECT_NE(chart, nullptr);
        return chart;
    }
    static QString plain(const QString& s) { return ui::MarkupToPlain(s).trimmed(); }
};

TEST_F(ChartHIForm, TabsAndTrackerOfChartH) {
    auto* chart = dynamic_cast<TChartH*>(openChart(17));
    ASSERT_NE(chart, nullptr);
    EXPECT_EQ(chart->TabCaption(0), QStringLiteral("H. Gorrin\u2122"));
    EXPECT_EQ(chart->TabCaption(2), QStringLiteral("H2. 10-Draw Bias History"));
    ui::StringGrid& g = *chart->Grid;
    EXPECT_EQ(g.ColCount(), 7);
    EXPECT_EQ(g.RowCount(), 56);
    const tHvh& h = history();
    const std::uint8_t* rec = h.DrawingRecord(55) + hvhrec::Numbers;
    int low = 0;
    for (int p = 0; p < 6; ++p)
        low += rec[p] <= 25;
    EXPECT_EQ(chart->LowHighCode(55, 1), std::uint32_t(low | (6 - low) << 16));
    EXPECT_EQ(plain(g.DisplayText(4, 55)), QStringLiteral("%1L  %2H").arg(low, 2, 10, QLatin1Char('0')).arg(6 - low, 2, 10, QLatin1Char('0')));
    EXPECT_EQ(g.DisplayText(5, 9), QStringLiteral("---"));
    EXPECT_NE(g.DisplayText(5, 10), QStringLiteral("---"));
    // Low numbers blue, then after a click on the counts the high ones.
    const QString before = g.DisplayText(2, 55);
    chart->GridClickCell(4, 7);
    EXPECT_FALSE(chart->SideEmphasis());
    EXPECT_NE(g.DisplayText(2, 55), before);
    EXPECT_TRUE(chart->BiasCellHint(2, 0).startsWith(QStringLiteral("This column shows the numbers drawn. HIGH")));
    // Tab 1: max(6, 4) + 3 rows, the last drawing's row in blue.
    chart->tabset1->setCurrentIndex(1);
    EXPECT_EQ(g.RowCount(), 9);
    EXPECT_TRUE(g.DisplayText(0, 2 + low).contains(QStringLiteral("clBlue")));
    EXPECT_EQ(plain(g.DisplayText(8, 1)), QStringLiteral("8+"));
    EXPECT_TRUE(plain(chart->ProjectionText()).startsWith(QStringLiteral("Game 55 had %1 LOW").arg(low)));
    // Tab 2: points from the highest group count down, with the low/high table.
    chart->tabset1->setCurrentIndex(2);
    const ui::GraphModel& m = chart->peGraph1->Model();
    ASSERT_EQ(m.SeriesCount(), 1);
    const tBiasStats& s = chart->Stats();
    EXPECT_EQ(m.Series(0).values.size(), s.WindowMax() - s.WindowMin() + 1);
    EXPECT_EQ(m.Series(0).values.front(), s.WindowTally(s.WindowMax()));
    EXPECT_EQ(m.TableText(0, 1), QStringLiteral("01 to 25"));
    EXPECT_EQ(m.TableText(1, 1), QStringLiteral("26 to 49"));
}

TEST_F(ChartHIForm, ChartIDiffers) {
    auto* chart = dynamic_cast<TChartI*>(openChart(18));
    ASSERT_NE(chart, nullptr);
    EXPECT_EQ(chart->TabCaption(0), QStringLiteral("I. Pessaly\u2122"));
    ui::StringGrid& g = *chart->Grid;
    const int odd = chart->OddCount(55, 1);
    EXPECT_EQ(plain(g.DisplayText(4, 55)), QStringLiteral("%1o  %2e").arg(odd).arg(6 - odd));
    EXPECT_TRUE(chart->BiasCellHint(3, 0).isEmpty());
    chart->GridClickCell(2, 3);
    EXPECT_TRUE(chart->BiasCellHint(2, 0).contains(QStringLiteral("EVEN numbers are shown bold")));
    chart->tabset1->setCurrentIndex(1);
    EXPECT_EQ(plain(g.DisplayText(12, 2)), QStringLiteral("0 / 6"));
    chart->tabset1->setCurrentIndex(2);
    const ui::GraphModel& m = chart->peGraph1->Model();
    const tBiasStats& s = chart->Stats();
    EXPECT_EQ(m.Series(0).values.front(), s.WindowTally(s.WindowMin()));
    EXPECT_EQ(m.TableRows(), 0);
}

TEST_F(ChartHIForm, KeysAtOpenAndClose) {
    cfg->SetInteger(QStringLiteral("chart_h"), QStringLiteral("h_InLast"), -4, 10);
    cfg->SetString(QStringLiteral("chart_h"), QStringLiteral("LH_Pattern"), QStringLiteral("\"a/b"), QString());
    TBiasChart* chart = openChart(17);
    ASSERT_NE(chart, nullptr);
    EXPECT_EQ(chart->InLastDefault(), 0);
    EXPECT_EQ(chart->SideMarker(), QStringLiteral("a"));
    EXPECT_EQ(chart->OtherMarker(), QStringLiteral("b"));
    chart->close();
    QCoreApplication::processEvents();
    TBiasChart* i = openChart(18);
    ASSERT_NE(i, nullptr);
    EXPECT_EQ(i->SideMarker(), QStringLiteral("o "));
    const QString i_section = i->HistoryBaseName();
    i->SetInLast(7);
    i->close();
    QCoreApplication::processEvents();
    EXPECT_EQ(cfg->GetString(QStringLiteral("chart_i"), QStringLiteral("oePattern"), QString()),
              QStringLiteral("\"o /e \""));
    EXPECT_EQ(cfg->GetInteger(i_section, QStringLiteral("i_InLast"), 0), 7);
}

} // namespace
