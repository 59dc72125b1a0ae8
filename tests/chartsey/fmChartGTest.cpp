// Chart G's form on small hand-made histories: the group grid's counts, colours and peek-ahead mark, the
// analysis grid with its In-Last dialog and count clicks, the tracker's bold digit, and the last digits.
#include "fmChartG.h"
#include "InputRefusals.h"
#include "../charts/ChartFixture.h"
#include "CellMarkup.h"
#include "Colors.h"
#include "Printers.h"
#include "ScriptedDialogs.h"
#include "TestEnv.h"
#include "fmPrintReady.h"

#include <QCheckBox>
#include <QDialog>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTabBar>
#include <QTest>

using namespace charttest;

namespace {

class ChartGForm : public ChartPrintingTest {
protected:
    void SetUp() override {
        ChartPrintingTest::SetUp();
        cfg->SetShowPeekAhead(false);
    }
    // Drawings one a day of 6 from 49; the range is first..last.
    void useDraws(const std::vector<std::vector<int>>& draws, int first, int last) {
        std::vector<fixture::Draw> list;
        for (std::size_t i = 0; i < draws.size(); ++i)
            list.push_back({QDate(2024, 1, 1).addDays(qint64(i)), draws[i], 0});
        fixture::build(history(), root + QStringLiteral("hist/game.hvh"), fixture::Game{6, 0, 49, 0}, list);
        history().SetRangeEnd(last);
        history().SetRangeStart(first);
        history().SetBonusMode(bmNoBonus);
    }
    TChartG* openG() { return openChart<TChartG>(16); }
    // 300 drawings: more columns than the group grid shows or a page holds.
    static std::vector<std::vector<int>> threeHundred() {
        std::vector<std::vector<int>> draws;
        for (int i = 0; i < 300; ++i)
            draws.push_back({1 + i % 40, 2 + i % 40, 3 + i % 40, 4 + i % 40, 5, 49});
        return draws;
    }
    static void answerInLast(const QString& text, bool tick) {
        testsupport::dialogs().expectForm(QStringLiteral("Change Draw-Group Size"), [text, tick](QDialog& d) {
            d.findChild<QLineEdit*>(QStringLiteral("edValue"))->setText(text);
            if (QCheckBox* box = d.findChild<QCheckBox*>()) box->setChecked(tick);
            d.findChild<QPushButton*>(QStringLiteral("btnOK"))->click();
        });
    }
};

const std::vector<std::vector<int>> kEight = {
    {1, 2, 4, 5, 6, 8},  {3, 13, 4, 5, 6, 8}, {3, 1, 2, 4, 5, 6},  {2, 4, 5, 6, 8, 9},
    {1, 2, 4, 5, 6, 8},  {1, 2, 4, 5, 6, 9},  {10, 17, 27, 2, 4, 5}, {7, 1, 2, 4, 5, 6},
};

TEST_F(ChartGForm, GroupGridCountsColoursAndThePeekAheadMark) {
    cfg->SetInteger(QStringLiteral("chartg"), QStringLiteral("g_drawsUsed"), 0, 0);
    useDraws(kEight, 2, 7);
    cfg->SetShowPeekAhead(true);
    TChartG* chart = openG();
    ASSERT_NE(chart, nullptr);
    EXPECT_EQ(chart->tabset1->tabText(1), QStringLiteral("G1: Fintavel\u2122"));
    EXPECT_EQ(chart->DrawsUsed(), 1); // 0 stored gives 1
    ui::StringGrid* g = chart->Grid;
    EXPECT_EQ(g->RowCount(), 11);
    EXPECT_EQ(g->ColCount(), 7);
    // Column 1 is drawing 2 (13 and 3 end in 3), column 2 drawing 3 (one 3), column 3 drawing 4 (none).
    EXPECT_EQ(g->DisplayText(1, 4), QStringLiteral("2"));
    EXPECT_EQ(g->DisplayText(2, 4), QStringLiteral("1"));
    EXPECT_EQ(g->DisplayText(3, 4), QStringLiteral("-"));
    ui::CellLook look;
    g->OnGetCellColor(1, 4, look);
    EXPECT_EQ(look.textColor, ui::ColorFromTColor(chart->HiBiasColor0));
    g->OnGetCellColor(2, 4, look);
    EXPECT_EQ(look.textColor, ui::ColorFromTColor(chart->LowBiasColor0));
    EXPECT_EQ(look.background, QColor(Qt::white));
    g->OnGetCellColor(3, 4, look);
    EXPECT_EQ(look.background, ui::ColorFromTColor(chart->EmptyColor0));
    // The drawing after the range holds a 7.
    EXPECT_EQ(g->DisplayText(0, 8), QStringLiteral("+7"));
    EXPECT_EQ(g->DisplayText(0, 9), QStringLiteral(" 8"));
    // Three drawings: drawing 3 counts drawings 3, 2 and the one before the range.
    chart->SetDrawsUsed(3);
    EXPECT_EQ(g->DisplayText(2, 4), QStringLiteral("3"));
    EXPECT_EQ(chart->GridGridHint(2, 4), QStringLiteral("03, 03, 13"));
    EXPECT_EQ(chart->GridGridHint(3, 10), QStringLiteral("09"));
}

TEST_F(ChartGForm, GroupGridOpensOnTheNewestDrawingsAndKeepsItsOwnLinesAndBands) {
    useDraws(threeHundred(), 1, 300);
    TChartG* chart = openG();
    ui::StringGrid* g = chart->Grid;
    // The column seen furthest right (the view may end in blank space after the last column).
    const auto rightmostColumn = [g] {
        const QWidget* vp = g->viewport();
        int col = -1, row = -1;
        for (int x = vp->width() - 1; x >= 0; x -= 4)
            if (g->CellAt(vp->mapTo(g, QPoint(x, 3)), col, row)) return col;
        return -1;
    };
    ASSERT_GT(g->TotalWidth(), g->viewport()->width());
    EXPECT_EQ(rightmostColumn(), 300);
    // Every fill, a range change too, scrolls back to the newest.
    g->horizontalScrollBar()->setValue(0);
    history().SetRangeEnd(250);
    chart->Recalc();
    EXPECT_EQ(rightmostColumn(), 250);

    // No vertical lines nor bands until the user asks for them; then they stay through a refill and a
    // visit to another tab, whose lines are its own.
    EXPECT_TRUE(g->HorzLines());
    EXPECT_FALSE(g->VertLines());
    EXPECT_FALSE(chart->BandsOn());
    chart->acVertLines->trigger();
    chart->acHorzLines->trigger();
    chart->Recalc();
    EXPECT_TRUE(g->VertLines());
    EXPECT_FALSE(g->HorzLines());
    chart->tabset1->setCurrentIndex(1);
    EXPECT_TRUE(g->HorzLines());
    EXPECT_TRUE(g->VertLines());
    chart->acVertLines->trigger();
    chart->tabset1->setCurrentIndex(0);
    EXPECT_TRUE(g->VertLines());
    EXPECT_FALSE(g->HorzLines());
    EXPECT_FALSE(cfg->GetBool(QStringLiteral("chartg"), QStringLiteral("horzlines"), true));
    EXPECT_FALSE(cfg->GetBool(QStringLiteral("chartg1"), QStringLiteral("vertlines"), true));
    chart->tabset1->setCurrentIndex(3);
    EXPECT_TRUE(g->VertLines());
    EXPECT_FALSE(chart->BandsOn());
}

TEST_F(ChartGForm, PrintsTheNewestDrawingsTurnedAndTheLastDigitsWithTheirTitles) {
    useDraws(threeHundred(), 1, 300);
    TChartG* chart = openG();
    QString text = printNow(chart);
    EXPECT_TRUE(text.contains(QStringLiteral("RPT #G"))) << text.toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("G. Test game Last Digit Group Count")));
    // The last full page of drawing columns ends with drawing 300, far from the first drawings.
    EXPECT_TRUE(text.contains(QStringLiteral("300")));
    EXPECT_FALSE(text.contains(QRegularExpression(QStringLiteral("\\b15\\b"))));
    // The dialog offers that same page: it ends with drawing 300.
    ui::SetSystemPrinterSource([] { return ui::SystemPrinters{}; });
    QString offered;
    testsupport::dialogs().expectForm(QString(), [&offered](QDialog& d) {
        auto& ready = static_cast<TPrintReady&>(d);
        offered = ready.rbLastPage->text();
        EXPECT_TRUE(ready.rbLastPage->isChecked());
        d.reject();
    });
    chart->acPrint->trigger();
    ui::SetSystemPrinterSource(nullptr);
    EXPECT_TRUE(offered.endsWith(QStringLiteral(" to 300)"))) << offered.toStdString();
    EXPECT_FALSE(offered.startsWith(QStringLiteral("Last Full Page (1 "))) << offered.toStdString();

    chart->tabset1->setCurrentIndex(3);
    text = printNow(chart);
    EXPECT_TRUE(text.contains(QStringLiteral("RPT #G3")));
    EXPECT_TRUE(text.contains(QStringLiteral("G3: Test game Last Digits")));
    EXPECT_TRUE(text.contains(QStringLiteral("09-49")));
}

TEST_F(ChartGForm, AnalysisGridTextsInLastAndCountClicks) {
    useDraws(kEight, 1, 8);
    // The global default 4; this history's size 6.
    cfg->SetInteger(QStringLiteral("chartg"), QStringLiteral("G_InLast"), 4, 5);
    cfg->SetInteger(QStringLiteral("game"), QStringLiteral("G_InLast"), 6, 4);
    TChartG* chart = openG();
    ASSERT_EQ(chart->InLast(), 6);
    chart->tabset1->setCurrentIndex(1);
    ui::StringGrid* g = chart->Grid;
    EXPECT_EQ(g->ColCount(), 14);
    // Digit 0 has 4 numbers: no five in a drawing; digit 1 shows 0 there.
    EXPECT_EQ(g->PlainText(13, 2).trimmed(), QStringLiteral("-"));
    EXPECT_EQ(g->PlainText(13, 3).trimmed(), QStringLiteral("0"));
    // Digit 7: once in drawing 8, twice in drawing 7.
    EXPECT_EQ(g->PlainText(9, 9).trimmed(), QStringLiteral("1"));
    EXPECT_EQ(g->PlainText(10, 9).trimmed(), QStringLiteral("1"));
    EXPECT_TRUE(g->Cell(0, 9).contains(QStringLiteral("<b>7</b>")));
    // Digit 4 in all 8 drawings against 4.9 expected, digit 9 in 2; both right-aligned.
    EXPECT_EQ(g->Cell(6, 6), QStringLiteral("<p align=\"right\">+63.3%</p>"));
    EXPECT_EQ(g->Cell(6, 11), QStringLiteral("<p align=\"right\">-59.2%</p>"));
    EXPECT_EQ(g->PlainText(7, 6).trimmed(), QStringLiteral("+3"));
    EXPECT_FALSE(g->Cell(0, 5).contains(QStringLiteral("<b>")));
    // 0, text without digits and a group past the range are refused with the reason while the dialog stays
    // open; a Cancel then changes nothing.
    testsupport::dialogs().expectForm(QStringLiteral("Change Draw-Group Size"), [](QDialog& d) {
        const QString bounds = QStringLiteral("The draw-group size is a number of drawings, from 1 to 8.");
        testsupport::ExpectInputRefused(
            d, {{"0", bounds}, {"abc", bounds}, {"10", QStringLiteral("Group value is larger than the current range setting.")}});
        d.findChild<QPushButton*>(QStringLiteral("btnCancel"))->click();
    });
    EXPECT_FALSE(chart->ChangeInLast());
    // The current value ticked becomes the global default without a change.
    answerInLast(QStringLiteral("6"), true);
    EXPECT_FALSE(chart->ChangeInLast());
    EXPECT_EQ(chart->InLastDefault(), 6);
    EXPECT_EQ(cfg->GetInteger(QStringLiteral("chartg"), QStringLiteral("G_InLast"), 0), 6);
    answerInLast(QStringLiteral("3"), true);
    chart->GridClickCell(3, 0);
    EXPECT_EQ(chart->InLast(), 3);
    EXPECT_EQ(chart->InLastDefault(), 3);
    EXPECT_EQ(g->PlainText(3, 0).simplified(), QStringLiteral("In Last 3"));
    // A count of 0 has nothing to list.
    testsupport::dialogs().expectMessage(QStringLiteral("There are no matching drawings to show."));
    chart->GridClickCell(12, 3);
    testsupport::dialogs().verifyAndClear();
}

// The "+" of a positive "% of Normal" stays inside the right-aligned paragraph: written in front of it, the
// markup's line would take the grid's left alignment and the value would stand apart from the others.
TEST_F(ChartGForm, PercentOfNormalStaysRightAlignedWithItsSign) {
    useDraws(kEight, 1, 8);
    TChartG* chart = openG();
    chart->tabset1->setCurrentIndex(1);
    const ui::StringGrid* g = chart->Grid;
    for (int row : {6, 11}) { // digit 4 above normal, digit 9 below
        const QString cell = g->DisplayText(6, row);
        const ui::MarkupLayout layout =
            ui::LayoutMarkup(cell, g->CellFont(), Qt::black, g->OnGetAlignment(6, row));
        ASSERT_EQ(layout.lines.size(), 1u) << cell.toStdString();
        EXPECT_TRUE(layout.lines[0].align & Qt::AlignRight) << cell.toStdString();
    }
    EXPECT_TRUE(ui::MarkupToPlain(g->DisplayText(6, 6)).startsWith(QLatin1Char('+')));
}

TEST_F(ChartGForm, TrackerBoldDigitAndLastDigitsGrid) {
    useDraws(kEight, 1, 8);
    TChartG* chart = openG();
    chart->tabset1->setCurrentIndex(2);
    ui::StringGrid* g = chart->Grid;
    EXPECT_EQ(g->ColCount(), 13);
    EXPECT_EQ(g->DisplayText(2, 8), QStringLiteral("<b>10</b>-17-27-02-04-05"));
    EXPECT_EQ(g->DisplayText(2, 2), QStringLiteral("01-02-04-05-06-08"));
    chart->GridClickCell(8, 1);
    EXPECT_EQ(chart->SelectedDigit(), 5);
    EXPECT_EQ(g->DisplayText(2, 2), QStringLiteral("01-02-04-<b>05</b>-06-08"));
    chart->GridClickCell(8, 1);
    EXPECT_EQ(chart->SelectedDigit(), -1);
    EXPECT_FALSE(g->DisplayText(2, 2).contains(QStringLiteral("<b>")));
    // Drawing 7 holds no 9; drawing 6 did: one drawing back. Digit 3 was last in drawing 3: 4 back. Digit
    // 7 held by no earlier drawing of the range says nothing more.
    EXPECT_TRUE(chart->GridGridHint(12, 8).endsWith(
        QStringLiteral("The last draw that contained numbers ending in 9 was 1 drawing back.")));
    EXPECT_TRUE(chart->GridGridHint(6, 8).endsWith(
        QStringLiteral("The last draw that contained numbers ending in 3 was 4 drawings back.")));
    EXPECT_TRUE(chart->GridGridHint(10, 3).endsWith(QStringLiteral("with last digit 7.")));

    chart->tabset1->setCurrentIndex(3);
    EXPECT_EQ(g->ColCount(), 12);
    EXPECT_EQ(g->PlainText(2, 0), QStringLiteral("10-40"));
    EXPECT_EQ(g->PlainText(11, 0), QStringLiteral("09-49"));
    EXPECT_EQ(g->DisplayText(9, 7), QStringLiteral("17-27"));
    ui::CellLook look;
    g->OnGetCellColor(9, 7, look); // two: high
    EXPECT_EQ(look.textColor, ui::ColorFromTColor(chart->HiColor3));
    g->OnGetCellColor(3, 1, look); // one: zero bias
    EXPECT_EQ(look.textColor, ui::ColorFromTColor(chart->ZeroBias3));
    g->OnGetCellColor(11, 1, look); // none: low on the empty colour
    EXPECT_EQ(look.textColor, ui::ColorFromTColor(chart->LowColor3));
    EXPECT_EQ(look.background, ui::ColorFromTColor(chart->EmptyColor3));
}

} // namespace

namespace {

// Run by hand with RV_SHOT_DIR and RV_DEMO (a demo history) set: pictures of every tab.
TEST_F(ChartGForm, DISABLED_ShowsEveryTabOverADemoHistory) {
    const QString dir = qEnvironmentVariable("RV_SHOT_DIR");
    ASSERT_TRUE(history().LoadFromFile(qEnvironmentVariable("RV_DEMO")));
    history().SetBonusMode(bmNoBonus);
    TChartG* chart = openG();
    ASSERT_NE(chart, nullptr);
    chart->resize(1200, 700);
    chart->show();
    for (int t = 0; t < 4; ++t) {
        chart->tabset1->setCurrentIndex(t);
        QTest::qWait(300);
        chart->grab().save(dir + QStringLiteral("/chartG%1.png").arg(t));
        if (t == 0 || t == 3) {
            testsupport::dialogs().expectSaveFile(dir + QStringLiteral("/chartG%1.pdf").arg(t));
            chart->acPrintNow->trigger();
        }
    }
}

} // namespace
