// Chart N's form on a small hand-made history: sorting by a sign and back, the footer and hints of an empty
// sign, the row highlight, and a number cell opening the number graph.
#include "fmChartN.h"
#include "../charts/ChartFixture.h"
#include "../charts/Input.h"
#include "Graph.h"
#include "fmNumber.h"

#include <QComboBox>
#include <QDialog>
#include <QSpinBox>
#include <QTabBar>
#include <QTest>
#include <QToolButton>
#include <QWheelEvent>

using namespace charttest;

namespace {

class ChartNForm : public ChartPrintingTest {
protected:
    void SetUp() override {
        ChartPrintingTest::SetUp();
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
    TChartN* openN() { return openChart<TChartN>(23); }
    // The graph tabs show the graph alone.
    static void expectGraphShown(TChartN* chart) {
        EXPECT_TRUE(chart->peGraph1->isVisible());
        EXPECT_TRUE(chart->Grid->isHidden());
    }
    static QString label(TChartN* chart, int i) { return chart->peGraph1->Model().PointLabels().value(i); }
};

// Turns the wheel over the graph as a user does; a positive step is away from the user. True when used.
bool wheel(TChartN* chart, int steps) {
    QWidget* w = chart->peGraph1;
    const QPointF at(w->width() / 2.0, w->height() / 2.0);
    QWheelEvent e(at, w->mapToGlobal(at), QPoint(), QPoint(0, 120 * steps), Qt::NoButton, Qt::NoModifier,
                  Qt::NoScrollPhase, false);
    QApplication::sendEvent(w, &e);
    return e.isAccepted();
}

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

// A game without bonus numbers: no tab offers the bonus buttons, and "only" cannot empty the counts for
// this chart or the charts opened after it.
TEST_F(ChartNForm, AGameWithoutBonusNumbersStaysOutOfBonusModes) {
    TChartN* chart = openN();
    ASSERT_NE(chart, nullptr);
    for (int t : {0, 1, 2, 0}) {
        chart->tabset1->setCurrentIndex(t);
        EXPECT_TRUE(chart->btnBonusOnly->isHidden()) << "tab " << t;
        EXPECT_TRUE(chart->lbBonusMsg->isHidden()) << "tab " << t;
    }
    chart->acBonusOnly->trigger();
    EXPECT_EQ(history().BonusMode(), bmNoBonus);
    EXPECT_EQ(chart->Grid->PlainText(1, 1).trimmed(), QStringLiteral("1")); // number 1 in Aries once
    chart->close();
    QCoreApplication::processEvents();
    EXPECT_EQ(history().BonusMode(), bmNoBonus);
}

TEST_F(ChartNForm, ADescendingNumberSortSurvivesARangeChangeAndATabSwitch) {
    TChartN* chart = openN();
    ASSERT_NE(chart, nullptr);
    ui::StringGrid* g = chart->Grid;
    chart->GridClickCell(0, 0);
    ASSERT_EQ(chart->SortDirection(), -1);
    EXPECT_EQ(g->PlainText(0, 1), QStringLiteral("20"));
    history().SetRangeStart(2);
    chart->Recalc();
    EXPECT_EQ(chart->SortDirection(), -1);
    EXPECT_EQ(g->PlainText(0, 1), QStringLiteral("20"));
    EXPECT_EQ(g->PlainText(0, 20), QStringLiteral("01"));
    chart->tabset1->setCurrentIndex(1);
    chart->tabset1->setCurrentIndex(0);
    EXPECT_EQ(g->PlainText(0, 1), QStringLiteral("20"));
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

TEST_F(ChartNForm, TheGridPrintsAsRptNWithItsFooter) {
    TChartN* chart = openN();
    const QString text = printNow(chart);
    EXPECT_TRUE(text.contains(QStringLiteral("RPT #N"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("N. Starvane")));
    EXPECT_TRUE(text.contains(QStringLiteral("Sagittarius")));
    EXPECT_TRUE(text.contains(QStringLiteral("Avg")));
}

TEST_F(ChartNForm, SignGraphSortsByItsAxisTitlesAndTheWheelStepsThroughTheSigns) {
    TChartN* chart = openN();
    chart->tabset1->setCurrentIndex(1);
    expectGraphShown(chart);
    const ui::GraphModel& m = chart->peGraph1->Model();
    ASSERT_EQ(m.SeriesCount(), 12);
    EXPECT_EQ(chart->ShownSign(), 1);
    EXPECT_EQ(label(chart, 0), QStringLiteral("01"));
    EXPECT_EQ(m.Series(0).values.value(2), 3); // number 3 three times under Aries
    // The hits title sorts by the shown sign, most first, then reverses; the numbers title goes back to
    // number order, then reverses that.
    const struct {
        bool pointAxis;
        int column, direction;
        const char* first;
    } clicks[] = {{false, 1, -1, "03"}, {false, 1, 1, "06"}, {true, 0, 1, "01"}, {true, 0, -1, "20"}};
    for (const auto& c : clicks) {
        if (c.pointAxis)
            emit chart->peGraph1->pointTitleClicked();
        else
            emit chart->peGraph1->axisTitleClicked(0);
        EXPECT_EQ(chart->SortColumn(), c.column);
        EXPECT_EQ(chart->SortDirection(), c.direction);
        EXPECT_EQ(label(chart, 0), QString::fromLatin1(c.first));
        EXPECT_EQ(chart->ShownSign(), 1);
    }

    // The wheel: nothing before Aries; toward the user the next sign, back in number order.
    emit chart->peGraph1->axisTitleClicked(0);
    EXPECT_FALSE(wheel(chart, 1));
    EXPECT_EQ(chart->SortColumn(), 1);
    EXPECT_TRUE(wheel(chart, -1));
    EXPECT_EQ(chart->ShownSign(), 2);
    EXPECT_EQ(chart->SortColumn(), 0);
    EXPECT_EQ(label(chart, 0), QStringLiteral("01"));
    EXPECT_EQ(chart->peGraph1->ShownSubset(), 1);
    EXPECT_EQ(chart->cbAstroSign->currentIndex(), 1);
    EXPECT_TRUE(m.PointAxisTitle().startsWith(QStringLiteral("Lotto Numbers for Taurus")));
    emit chart->cbAstroSign->activated(11);
    EXPECT_FALSE(wheel(chart, -1));
    EXPECT_EQ(chart->ShownSign(), 12);
    EXPECT_TRUE(wheel(chart, 1));
    EXPECT_EQ(chart->ShownSign(), 11);

    chart->tabset1->setCurrentIndex(0);
    EXPECT_TRUE(chart->peGraph1->isHidden());
    EXPECT_TRUE(chart->Grid->isVisible());
}

TEST_F(ChartNForm, NumberGraphSortsItsSignsAndTakesThePadTheUpDownAndTheWheel) {
    TChartN* chart = openN();
    chart->tabset1->setCurrentIndex(2);
    expectGraphShown(chart);
    EXPECT_FALSE(chart->btnNumber->isHidden());
    const ui::GraphModel& m = chart->peGraph1->Model();
    EXPECT_EQ(chart->CurrentNumber(), 1);
    // Number 1 hit once under Aries and once under Leo: the hits title puts them first, a second click
    // last; the signs title brings back the natural order.
    emit chart->peGraph1->axisTitleClicked(0);
    EXPECT_EQ(label(chart, 0), QStringLiteral("Aries"));
    EXPECT_EQ(label(chart, 1), QStringLiteral("Leo"));
    emit chart->peGraph1->axisTitleClicked(0);
    EXPECT_EQ(label(chart, 11), QStringLiteral("Leo"));
    EXPECT_EQ(m.Series(0).values.value(11), 1);
    emit chart->peGraph1->pointTitleClicked();
    EXPECT_EQ(label(chart, 1), QStringLiteral("Taurus"));

    testsupport::dialogs().expectForm(QStringLiteral("Pick a Number"), [](QDialog& d) {
        auto& pad = static_cast<TPickForm&>(d);
        const QPoint at = TPickForm::CellRect(17).center();
        mouseMove(pad.boxPad, at);
        mouseClick(pad.boxPad, at);
    });
    chart->acPickNumber->trigger();
    EXPECT_EQ(chart->CurrentNumber(), 17);
    EXPECT_EQ(chart->peGraph1->ShownSubset(), 16);
    EXPECT_EQ(chart->btnNumber->text(), QStringLiteral("# 17"));
    EXPECT_EQ(m.PointAxisTitle(), QStringLiteral("Zodiac Month Hits for Lotto Number 17 (Click to unsort)"));
    EXPECT_EQ(m.Series(16).values.value(4), 2); // Leo
    chart->udNumber->stepUp();
    EXPECT_EQ(chart->CurrentNumber(), 18);
    EXPECT_TRUE(wheel(chart, 1));
    EXPECT_EQ(chart->CurrentNumber(), 17);
    chart->udNumber->setValue(20);
    EXPECT_FALSE(wheel(chart, -1));
    EXPECT_EQ(chart->CurrentNumber(), 20);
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
        if (t == 0) {
            testsupport::dialogs().expectSaveFile(dir + QStringLiteral("/chartN%1.pdf").arg(t));
            chart->acPrintNow->trigger();
        }
    }
}

} // namespace
