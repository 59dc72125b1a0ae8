// Chart Y's form: the edits filled from the current game in one count, the table and its hints following
// every edit, the number pad, the overflow message, the printed table with its note, and a look over the
// demo history on a real display.
#include "fmChartY.h"
#include "../charts/ChartFixture.h"
#include "../charts/Input.h"
#include "Fmt.h"
#include "TestEnv.h"
#include "fmNumber.h"

#include <QLabel>
#include <QSpinBox>
#include <QTabBar>
#include <QTest>

using namespace charttest;

namespace {

class ChartYTest : public ChartPrintingTest {
protected:
    TChartY* openY() { return openChart<TChartY>(34); }
};

TEST_F(ChartYTest, EditsStartFromTheGameAndTheTableFollowsThem) {
    history().SetBetSize(7);
    TChartY* chart = openY();
    ASSERT_NE(chart, nullptr);
    EXPECT_EQ(chart->tabset1->count(), 1);
    EXPECT_EQ(chart->tabset1->tabText(0), QStringLiteral("Y: Brisonel\u2122"));
    EXPECT_EQ(chart->edPoolSize->value(), 49);
    EXPECT_EQ(chart->edDrawSize->value(), 6);
    EXPECT_EQ(chart->edBonusNrs->value(), 0);
    EXPECT_EQ(chart->edPowerBalls->value(), 0);
    EXPECT_EQ(chart->edBetsize->value(), 7);
    EXPECT_EQ(chart->Grid->RowCount(), 9); // the heading, 7 to 0 matches
    EXPECT_TRUE(chart->btnRange->isHidden());
    EXPECT_TRUE(chart->btnBonusOn->isHidden());

    chart->edBetsize->setValue(6);
    ui::StringGrid* g = chart->Grid;
    EXPECT_EQ(g->Cell(0, 0), QStringLiteral("MATCH"));
    EXPECT_EQ(g->Cell(1, 0), QStringLiteral("ODDS (1 in ..)"));
    ASSERT_EQ(g->RowCount(), 8);
    EXPECT_EQ(g->Cell(0, 1), QStringLiteral("      6"));
    EXPECT_EQ(g->Cell(1, 1), Fmt(QStringLiteral("%.2n"), {13983816.0}) + QStringLiteral("      "));
    EXPECT_EQ(chart->GridGridHint(1, 1), QStringLiteral("Odds of matching 6 are 1 in 14.0 Million."));
    EXPECT_TRUE(chart->GridGridHint(0, 1).isEmpty());

    chart->edBonusNrs->setValue(1);
    EXPECT_EQ(g->RowCount(), 14);
    EXPECT_EQ(g->Cell(0, 2), QStringLiteral("      5 + B"));
    EXPECT_EQ(g->Cell(1, 2), Fmt(QStringLiteral("%.2n"), {2330636.0}) + QStringLiteral("      "));

    // A bet larger than the pool: the heading only.
    chart->edPoolSize->setValue(5);
    EXPECT_EQ(g->RowCount(), 1);
    // Odds past 64 bits: the heading and a message.
    chart->edPoolSize->setValue(100);
    chart->edBetsize->setValue(10);
    chart->edBonusNrs->setValue(0);
    chart->edPBPoolSize->setValue(100);
    chart->edPowerBalls->setValue(10);
    EXPECT_EQ(g->RowCount(), 1);
    EXPECT_FALSE(chart->lbMessage->isHidden());
    chart->edPowerBalls->setValue(1);
    EXPECT_TRUE(chart->lbMessage->isHidden());
    EXPECT_GT(g->RowCount(), 1);
}

TEST_F(ChartYTest, ASeparatePoolGameStartsWithItsPowerballs) {
    fixture::build(history(), root + QStringLiteral("hist/pb.hvh"),
                   fixture::Game{5, 1, 69, hvhflag::PowerballType},
                   fixture::series(fixture::Game{5, 1, 69, 0}, 20, QDate(2024, 1, 1), 3));
    history().SetStructureBonusHighest(0, 26);
    history().SetBetSize(5);
    history().SetRangeEnd(20);
    history().SetRangeStart(1);
    TChartY* chart = openY();
    EXPECT_EQ(chart->edBonusNrs->value(), 0);
    EXPECT_EQ(chart->edPowerBalls->value(), 1);
    EXPECT_EQ(chart->edPBPoolSize->value(), 26);
    EXPECT_EQ(chart->Grid->Cell(0, 1), QStringLiteral("      5 + pb"));
    EXPECT_EQ(chart->Grid->Cell(1, 1), Fmt(QStringLiteral("%.2n"), {292201338.0}) + QStringLiteral("      "));
}

TEST_F(ChartYTest, TheNumberPadSetsTheClickedEdit) {
    TChartY* chart = openY();
    // The pad's first cell is the edit's lowest value, 1.
    testsupport::dialogs().expectForm(QString(), [](QDialog& d) {
        auto& pad = static_cast<TPickForm&>(d);
        const QPoint at = TPickForm::CellRect(0).center();
        mouseMove(pad.boxPad, at);
        mouseClick(pad.boxPad, at);
    });
    chart->edEditclick(chart->edBetsize);
    testsupport::dialogs().verifyAndClear();
    EXPECT_EQ(chart->edBetsize->value(), 1);
    ASSERT_EQ(chart->Grid->RowCount(), 3);
    EXPECT_EQ(chart->Grid->Cell(0, 1), QStringLiteral("      1"));
}

TEST_F(ChartYTest, TheTablePrintsCentredWithItsNote) {
    TChartY* chart = openY();
    chart->edBetsize->setValue(6);
    chart->edBonusNrs->setValue(1);
    const QString text = printNow(chart);
    EXPECT_TRUE(text.contains(QStringLiteral("RPT #Y"))) << text.toStdString();
    EXPECT_TRUE(
        text.contains(QStringLiteral("Odds for: Pick 6 of 6 numbers and 1 bonus drawn from 49 numbers.")))
        << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("5 + B")));
    // The table stands in the middle of the page: its heading starts well right of the left margin.
    const QStringList lines = text.split(QLatin1Char('\n'));
    int headings = 0;
    for (const QString& line : lines) {
        if (!line.contains(QStringLiteral("MATCH"))) continue;
        ++headings;
        EXPECT_GT(line.indexOf(QStringLiteral("MATCH")), 15) << line.toStdString();
    }
    EXPECT_EQ(headings, 1);
}

// Chart Y over the demo 6/49 history on a real display, for a look by eye. Run under a display with
// RV_TEST_KEEP_PLATFORM=1 QT_QPA_PLATFORM=xcb RV_SHOT_DIR=<folder> and the options
// --gtest_also_run_disabled_tests --gtest_filter='*DISABLED_ShowsChartY*'.
TEST_F(ChartYTest, DISABLED_ShowsChartYOverTheDemoHistory) {
    tHvh& h = history();
    ASSERT_TRUE(h.LoadFromFile(testsupport::buildDataPath(QStringLiteral("demo649.hvh"))));
    auto* chart = openChart<TChartY>(34);
    ASSERT_NE(chart, nullptr);
    const QString dir = qEnvironmentVariable("RV_SHOT_DIR");
    chart->setGeometry(40, 40, 1000, 700);
    QTest::qWait(600);
    if (!dir.isEmpty()) chart->grab().save(dir + QStringLiteral("/chartY-0.png"));
    chart->edBonusNrs->setValue(1);
    QTest::qWait(300);
    if (!dir.isEmpty()) chart->grab().save(dir + QStringLiteral("/chartY-1.png"));
    if (!dir.isEmpty()) {
        testsupport::dialogs().expectSaveFile(dir + QStringLiteral("/chartY.pdf"));
        chart->acPrintNow->trigger();
    }
    QTest::qWait(qEnvironmentVariableIntValue("RV_SHOT_SECONDS") * 1000);
}

} // namespace
