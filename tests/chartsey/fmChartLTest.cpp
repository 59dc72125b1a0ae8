// Chart L's window: the drawings tab's cells and heading sort, the summaries' "--" rows, and the forced
// main-numbers mode of a one-bonus game given back on closing with the history unmodified.
#include "../charts/ChartFixture.h"
#include "fmChartL.h"

#include <QCoreApplication>

using namespace charttest;

namespace {

class ChartLForm : public ChartTest {
protected:
    TChartL* openL() {
        cfg->OpenChart(main.get(), 21);
        auto* chart = dynamic_cast<TChartL*>(static_cast<tChartSet*>(cfg->Charts.get())->Form(21));
        EXPECT_NE(chart, nullptr);
        return chart;
    }
};

TEST_F(ChartLForm, DrawingsTabShowsNumbersGapsAndSummariesAndSortsOnHeadingClicks) {
    fixture::build(history(), root + QStringLiteral("hist/game.hvh"), fixture::Game{4, 0, 49, 0},
                   {{QDate(2024, 1, 7), {24, 3, 10, 9}, 0}, {QDate(2024, 1, 8), {1, 2, 3, 4}, 0}});
    history().SetRangeEnd(2);
    history().SetRangeStart(1);
    TChartL* chart = openL();
    ASSERT_NE(chart, nullptr);
    EXPECT_EQ(chart->TabCaption(0), QStringLiteral("L. Gaps Distribution"));
    EXPECT_EQ(chart->TabCaption(1), QStringLiteral("L1. Summary"));
    const QString drawing = chart->GridGetDisplText(3, 1);
    EXPECT_TRUE(drawing.startsWith(QStringLiteral("03<font"))) << drawing.toStdString();
    EXPECT_TRUE(drawing.contains(QStringLiteral("<sup>-05-</sup>")));
    EXPECT_TRUE(drawing.contains(QStringLiteral("<sup>-13-</sup></font>24")));
    EXPECT_EQ(chart->GridGetDisplText(4, 1).trimmed(), QStringLiteral("6.0"));
    EXPECT_EQ(chart->GridGetDisplText(5, 1), QStringLiteral("13  "));
    EXPECT_EQ(chart->GridGetDisplText(6, 1), QStringLiteral("18  "));
    chart->GridClickCell(6, 0); // TOT ascending: drawing 2 (total 0) first
    EXPECT_EQ(chart->GridGetDisplText(0, 1), QStringLiteral("2  "));
    chart->GridClickCell(6, 0);
    EXPECT_EQ(chart->GridGetDisplText(0, 1), QStringLiteral("1  "));

    chart->tabset1->setCurrentIndex(1);
    EXPECT_EQ(chart->TabCaption(1), QStringLiteral("L1. Gaps Summary"));
    EXPECT_EQ(chart->GridGetDisplText(1, 1), QStringLiteral("4  ")); // gap 0: one in drawing 1, three in 2
    EXPECT_EQ(chart->GridGetDisplText(0, 15), QStringLiteral("14  "));
    EXPECT_EQ(chart->GridGetDisplText(1, 15), QStringLiteral("--  "));
    chart->tabset1->setCurrentIndex(3);
    EXPECT_EQ(chart->GridGetDisplText(1, 19), QStringLiteral("1  "));
    EXPECT_EQ(chart->GridGetDisplText(1, 2), QStringLiteral("0  "));
    EXPECT_EQ(chart->GridGetDisplText(1, 20), QStringLiteral("--  "));
}

TEST_F(ChartLForm, OneBonusGameIsShownWithoutBonusAndGetsItsModeBackUnmodified) {
    loadGame(fixture::Game{6, 1, 49, 0});
    history().SetModified(false);
    ASSERT_EQ(history().BonusMode(), bmIncluded);
    TChartL* chart = openL();
    ASSERT_NE(chart, nullptr);
    EXPECT_EQ(int(history().BonusMode()), 0);
    EXPECT_EQ(chart->Stats().P(), 6);
    chart->close();
    QCoreApplication::processEvents();
    EXPECT_EQ(history().BonusMode(), bmIncluded);
    EXPECT_FALSE(history().IsModified());
}

} // namespace
