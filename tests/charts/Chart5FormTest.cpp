// Chart 5's form on a small hand-made history: the three tabs' texts, the run-cell click, sorting, the
// percentage box, the repeats strip and printing.
#include "ChartFixture.h"
#include "Colors.h"
#include "Fmt.h"
#include "Printers.h"
#include "TarqNumbers.h"
#include "TestEnv.h"
#include "fmChart5.h"
#include "fmHitWith.h"

#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QEventLoop>
#include <QLabel>
#include <QMouseEvent>
#include <QProcess>
#include <QTabBar>
#include <QTimer>

using namespace charttest;

namespace {

// Drawing 14 lies after the range 1..13. 3: four runs of two and a single hit in drawing 13 (and 14);
// 4: a single hit and two runs of two, the last in 12 and 13; 5: hits in 6 and 13. Numbers from 20 on fill
// every drawing and never stand in two drawings in a row.
std::vector<fixture::Draw> draws() {
    std::vector<std::vector<int>> given(14);
    for (int d : {1, 2, 4, 5, 7, 8, 10, 11, 13, 14})
        given[std::size_t(d - 1)].push_back(3);
    for (int d : {1, 3, 4, 12, 13})
        given[std::size_t(d - 1)].push_back(4);
    for (int d : {6, 13})
        given[std::size_t(d - 1)].push_back(5);
    std::vector<fixture::Draw> out;
    for (std::size_t i = 0; i < given.size(); ++i) {
        fixture::Draw d{QDate(2024, 1, 1).addDays(qint64(i)), given[i], 0};
        for (int j = 0; int(d.numbers.size()) < 6; ++j)
            d.numbers.push_back(20 + int((i * 6 + std::size_t(j)) % 30));
        out.push_back(d);
    }
    return out;
}

class Chart5FormTest : public ChartTest {
protected:
    void SetUp() override {
        ChartTest::SetUp();
        fixture::build(history(), root + QStringLiteral("hist/five.hvh"), fixture::Game{6, 0, 49, 0},
                       draws());
        history().SetRangeEnd(13);
        history().SetRangeStart(1);
        history().SetBonusMode(bmNoBonus);
        cfg->SetShowPeekAhead(false);
    }
    TChart5* open5() { return openChart<TChart5>(5); }
    // The row of tab 0 that shows number n.
    static int rowOf(TChart5* c, int n) {
        for (int r = 1; r <= c->Grid->LastDataRow(); ++r)
            if (c->Grid->PlainText(0, r).contains(TwoDigitText(n))) return r;
        return -1;
    }
    static void click(ui::StringGrid* g, int col, int row) {
        const QModelIndex index = g->model()->index(row - g->FixedRows(), col - g->FixedCols());
        g->scrollTo(index);
        const QPoint at = g->visualRect(index).center();
        for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            QMouseEvent e(type, QPointF(at), g->viewport()->mapToGlobal(QPointF(at)), Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(g->viewport(), &e);
        }
    }
};

TEST_F(Chart5FormTest, OpensUnderFiveWithItsRunGridAndForgetsItselfOnClose) {
    TChart5* chart = open5();
    ASSERT_NE(chart, nullptr);
    EXPECT_EQ(Chart5Form, chart);
    EXPECT_EQ(chart->tabset1->count(), 3);
    EXPECT_EQ(chart->tabset1->tabText(0), QStringLiteral("5. Cavrell Chart®"));
    EXPECT_EQ(chart->tabset1->tabText(2), QStringLiteral("5b. - Tressen"));

    ui::StringGrid* g = chart->Grid;
    EXPECT_EQ(g->ColCount(), 12); // maxRun 8 + 4
    EXPECT_EQ(g->RowCount(), 49 + 2);
    EXPECT_EQ(g->Cell(4, 0), QStringLiteral("<p align=\"center\">Hit 1<BR>Time</p>"));
    EXPECT_EQ(g->Cell(5, 0), QStringLiteral("<p align=\"center\">Hit 2<BR>Times</p>"));
    EXPECT_EQ(g->Cell(0, g->RowCount() - 1), QStringLiteral("AVG"));
    // Sorted by games out, the longest out first.
    EXPECT_EQ(g->SortColumn(), 1);
    EXPECT_GE(g->PlainText(1, 1).toInt(), g->PlainText(1, 2).toInt());

    const int r3 = rowOf(chart, 3);
    ASSERT_GT(r3, 0);
    EXPECT_EQ(g->Cell(0, r3), QStringLiteral("<FONT color=\"clnavy\"><B>  03*</B></FONT>"));
    EXPECT_EQ(g->Cell(1, r3), QStringLiteral("0"));
    EXPECT_EQ(g->Cell(2, r3), QStringLiteral(" 0.3 "));
    EXPECT_EQ(g->Cell(3, r3), QStringLiteral("9 "));
    EXPECT_EQ(g->Cell(4, r3), QStringLiteral("1 "));
    EXPECT_EQ(g->Cell(5, r3), QStringLiteral("4 "));
    EXPECT_EQ(g->Cell(6, r3), QStringLiteral("- "));
    // Hints of the run cells name the last run of the cell.
    EXPECT_EQ(
        chart->GridHint5(5, r3),
        QStringLiteral("On 4 occasions, #03 hit 2 times in a row and then skipped the next drawing. The last "
                       "time this happened was 1 games back in Drawing 11 on %1.\r\rClick to see the "
                       "combinations.")
            .arg(history().DrawingDateText(11)));
    EXPECT_EQ(chart->GridHint5(6, r3),
              QStringLiteral("#03 has never hit 3 times in a row.\r\rClick to see the combinations."));
    EXPECT_EQ(chart->GridHint5(1, r3), QStringLiteral("03 is currently out 0 drawings."));
    // The picks: one, and it stood in the drawing after the range.
    EXPECT_EQ(chart->lbPicks->text(), QStringLiteral("1/1"));
    EXPECT_TRUE(chart->lbPicks->isVisibleTo(chart));

    // Rows of numbers drawn in the range's last drawing take the pick-row gradient, the number cell not.
    ui::CellLook look;
    g->OnGetCellColor(2, r3, look);
    EXPECT_EQ(look.background, ui::ColorFromTColor(cfg->PickRowColor));
    EXPECT_EQ(look.gradientTo, ui::ColorFromTColor(cfg->PickRowColor2));
    ui::CellLook plain;
    g->OnGetCellColor(0, r3, plain);
    EXPECT_FALSE(plain.gradientTo.isValid());

    chart->close();
    EXPECT_EQ(Chart5Form, nullptr);
    EXPECT_FALSE(cfg->IsChartOpen(5));
}

TEST_F(Chart5FormTest, ARunCellOpensTheHitWithChartOnTheDrawingsOfItsRuns) {
    TChart5* chart = open5();
    const int r3 = rowOf(chart, 3);
    struct Case {
        int col;
        const char* caption;
        std::vector<int> draws;
    };
    const Case cases[] = {
        {5, "Chart 5 - 8 Hits where 03 repeated 2 times.", {1, 2, 4, 5, 7, 8, 10, 11}}, // the cell reads 4
        {4, "Chart 5 - 1 Non-Repeating hits of 03.", {13}},
        {3, "Chart 5 - All 9 Hits of 03.", {1, 2, 4, 5, 7, 8, 10, 11, 13}},
    };
    for (const Case& c : cases) {
        bool shown = false;
        testsupport::dialogs().expectForm(QString::fromLatin1(c.caption), [&](QDialog& d) {
            auto* hw = d.findChild<THitWith*>();
            ASSERT_NE(hw, nullptr);
            EXPECT_EQ(hw->windowTitle(), QString::fromLatin1(c.caption));
            EXPECT_EQ(hw->List().Draws(), c.draws);
            EXPECT_EQ(hw->List().ChosenText(), QStringLiteral("03"));
            shown = true;
            d.reject();
        });
        click(chart->Grid, c.col, r3);
        EXPECT_TRUE(shown) << c.caption;
    }
    // A "-" cell and the Ambrevy open nothing (an unexpected window would fail the test).
    click(chart->Grid, 6, r3);
    click(chart->Grid, 2, r3);
}

TEST_F(Chart5FormTest, HeadingClicksSortWithTheChartsOwnOrder) {
    TChart5* chart = open5();
    ui::StringGrid* g = chart->Grid;
    g->SortByColumn(2); // the Ambrevy starts descending
    EXPECT_EQ(g->SortDirection(), -1);
    for (int r = 2; r <= g->LastDataRow(); ++r) {
        const double a = g->PlainText(2, r - 1).toDouble(), b = g->PlainText(2, r).toDouble();
        ASSERT_GE(a, b);
        // Equal Ambrevys: more hits first.
        if (a == b) {
            ASSERT_GE(g->PlainText(3, r - 1).toInt(), g->PlainText(3, r).toInt());
        }
    }
    g->SortByColumn(0); // numbers start ascending
    EXPECT_EQ(g->SortDirection(), 1);
    EXPECT_TRUE(g->PlainText(0, 1).contains(QStringLiteral("01")));
}

TEST_F(Chart5FormTest, PeekAheadMarksTheNumbersOfTheNextDrawing) {
    cfg->SetShowPeekAhead(true);
    TChart5* chart = open5();
    EXPECT_EQ(chart->NumberCellText(3), QStringLiteral("+03*"));
    EXPECT_EQ(chart->NumberCellText(4), QStringLiteral("  04  "));
}

TEST_F(Chart5FormTest, TheSummaryTabCountsRunsOfEqualRepeatCounts) {
    TChart5* chart = open5();
    chart->tabset1->setCurrentIndex(1);
    ui::StringGrid* g = chart->Grid;
    EXPECT_EQ(chart->Section(), QStringLiteral("chart5a"));
    EXPECT_EQ(g->ColCount(), 11);
    EXPECT_EQ(g->RowCount(), 6 + 2);
    EXPECT_EQ(g->Cell(8, 0), QStringLiteral("<p align=\"center\">8+ TIMES<br>IN A ROW</p>"));
    const tRepeatStats& s = chart->Stats();
    // Drawing 13 repeated 4 from drawing 12, drawing 14 repeated 3.
    EXPECT_EQ(s.lastRepeats, 1);
    EXPECT_EQ(s.nextRepeats, 1);
    EXPECT_EQ(g->Cell(0, 1), QStringLiteral("None"));
    EXPECT_EQ(g->Cell(0, 2), QStringLiteral("<p align=\"center\"><b>+1  </b></p>"));
    EXPECT_EQ(g->Cell(9, 1), QString::number(s.drawingsWith[0]) + QStringLiteral(" "));
    EXPECT_EQ(g->Cell(10, 1), PercentText(13, ftPercentSign, 1, s.drawingsWith[0]));
    EXPECT_EQ(g->Cell(10, 4), QStringLiteral("-"));
    EXPECT_FALSE(chart->pbRepeats->isVisible());
    EXPECT_EQ(chart->GridHint5a(9, 4), QStringLiteral("NO drawings had THREE repeated numbers."));
    EXPECT_EQ(chart->GridHint5a(3, 4),
              QStringLiteral("THREE repeated numbers has never happened in the 13 drawings."));
}

TEST_F(Chart5FormTest, TheProjectionTabShowsWhatFollowedEachRepeatCount) {
    TChart5* chart = open5();
    chart->tabset1->setCurrentIndex(2);
    ui::StringGrid* g = chart->Grid;
    const tRepeatStats& s = chart->Stats();
    EXPECT_TRUE(chart->pbRepeats->isVisible());
    EXPECT_TRUE(chart->lbTop->text().startsWith(QStringLiteral("Game 13, ")));
    const int L = s.LastFollowedCount(6);
    EXPECT_EQ(g->ColCount(), L + 3);
    EXPECT_EQ(g->Cell(0, g->RowCount() - 1), QStringLiteral("<p align=\"Center\">Totals</p>"));
    EXPECT_EQ(g->Cell(1, g->RowCount() - 1), Fmt(QStringLiteral("<p align=\"Right\">%d  </p>"), {s.grand}));
    // The column after the last drawing's repeat count is bold.
    EXPECT_EQ(g->Cell(3, 0), QStringLiteral("<p align=\"CENTER\">After<BR><b> -1- </b><BR>Repeat<p>"));
    EXPECT_TRUE(g->Cell(3, 1).contains(QStringLiteral("<b>")));

    // Percentages, kept in the settings; the total column's bottom cell is all the drawings.
    chart->cbPercentages->click();
    EXPECT_TRUE(cfg->GetBool(QStringLiteral("chart5b"), QStringLiteral("showpct"), false));
    EXPECT_EQ(g->Cell(1, g->RowCount() - 1), QStringLiteral("<p align=\"Right\">100% </p>"));
    EXPECT_TRUE(chart->GridHint5b(1, 0).contains(QStringLiteral("percentage")));

    // The strip: the first entry is the range's last drawing, the row above it the drawing numbers.
    chart->pbRepeats->grab(); // paints it
    QFont normal = chart->Grid->FixedFont();
    normal.setBold(false);
    const int y = chart->pbRepeats->height() - QFontMetrics(normal).height() * 2;
    EXPECT_EQ(chart->StripHitTest(QPoint(QFontMetrics(normal).horizontalAdvance(QLatin1Char('#')) + 1, y)),
              13);
    EXPECT_TRUE(chart->StripHint(13).startsWith(QStringLiteral("Drawing 13 (")));
    EXPECT_TRUE(chart->StripHint(13).endsWith(QStringLiteral(" repeated 1 Number (04).")));
    EXPECT_TRUE(chart->StripHint(9).endsWith(QStringLiteral(" repeated NO Numbers.")));
    EXPECT_TRUE(chart->StripHint(1).endsWith(
        QStringLiteral("is the first drawing in the range and so no repeats are possible.")));
    EXPECT_EQ(chart->StripHitTest(QPoint(30, 2)), 0);
}

class Chart5PrintTest : public Chart5FormTest {
protected:
    void SetUp() override {
        Chart5FormTest::SetUp();
        ui::SetSystemPrinterSource([] { return ui::SystemPrinters{}; });
    }
    void TearDown() override {
        ui::SetSystemPrinterSource(nullptr);
        Chart5FormTest::TearDown();
    }
    QString printed(TChart5* chart, int tab) {
        const QString pdf = root + QStringLiteral("five%1.pdf").arg(tab);
        chart->tabset1->setCurrentIndex(tab);
        testsupport::dialogs().expectSaveFile(pdf);
        chart->acPrintNow->trigger();
        QProcess p;
        p.start(QStringLiteral("pdftotext"), {pdf, QStringLiteral("-")});
        p.waitForFinished();
        return QString::fromUtf8(p.readAllStandardOutput());
    }
};

TEST_F(Chart5PrintTest, EveryTabPrints) {
    TChart5* chart = open5();
    EXPECT_TRUE(printed(chart, 0).contains(QStringLiteral("RPT #5")));
    EXPECT_TRUE(printed(chart, 1).contains(QStringLiteral("Vellagor")));
    const QString projection = printed(chart, 2);
    EXPECT_TRUE(projection.contains(QStringLiteral("RPT #5b")));
    EXPECT_TRUE(projection.contains(QStringLiteral("How Many Repeat Numbers Follow")));
    EXPECT_TRUE(projection.contains(QStringLiteral("REPEATS in Most Recent Drawings")));
    EXPECT_TRUE(projection.contains(QStringLiteral("Totals")));
}

} // namespace

namespace {

void wait(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

// Chart 5 over the demo 6/49 history on a real display, for a look by eye. Run under a display with
// RV_TEST_KEEP_PLATFORM=1 QT_QPA_PLATFORM=xcb RV_SHOT_DIR=<folder> and the options
// --gtest_also_run_disabled_tests --gtest_filter='*DISABLED_ShowsChart5*'.
TEST_F(ChartTest, DISABLED_ShowsChart5OverTheDemoHistory) {
    tHvh& h = history();
    ASSERT_TRUE(LoadDemo649(h));
    cfg->OpenChart(main.get(), 5);
    TChart5* chart = Chart5Form;
    ASSERT_NE(chart, nullptr);
    chart->setGeometry(40, 40, 1100, 760);
    const QString dir = qEnvironmentVariable("RV_SHOT_DIR");
    for (int tab = 0; tab < 3; ++tab) {
        chart->tabset1->setCurrentIndex(tab);
        wait(600);
        if (!dir.isEmpty()) chart->grab().save(dir + QStringLiteral("/chart5-%1.png").arg(tab));
    }
    // Tab 0 again, the numbers of the last drawing first, scrolled to the averages.
    chart->tabset1->setCurrentIndex(0);
    chart->Grid->SortByColumn(1, 1);
    chart->Grid->scrollToBottom();
    wait(600);
    if (!dir.isEmpty()) chart->grab().save(dir + QStringLiteral("/chart5-0b.png"));
    if (!dir.isEmpty()) { // the printed page of tab 5b
        ui::SetSystemPrinterSource([] { return ui::SystemPrinters{}; });
        testsupport::dialogs().expectSaveFile(dir + QStringLiteral("/chart5b.pdf"));
        chart->tabset1->setCurrentIndex(2);
        chart->acPrintNow->trigger();
        ui::SetSystemPrinterSource(nullptr);
    }
    wait(qEnvironmentVariableIntValue("RV_SHOT_SECONDS") * 1000);
}

} // namespace
