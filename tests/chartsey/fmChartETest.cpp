// Chart E's window over the fixture's 6/49 history (60 drawings, range 1..55): its tabs, the draws used,
// bias texts, the analysis window cycle, the group analysis after a layout change; then over nine drawings
// made by hand: the peek-ahead mark, hints, window changes, the tracker's colours, the drawings behind a
// run and the colour menu.
#include "fmChartE.h"
#include "InputRefusals.h"
#include "../charts/ChartFixture.h"
#include "Colors.h"
#include "LookByEye.h"
#include "Printers.h"
#include "TestEnv.h"
#include "fmPrintReady.h"
#include "StringGrid.h"
#include "fmHitWith.h"
#include "hvhu.h"

#include <QAction>
#include <QCoreApplication>
#include <QDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QProcess>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTabBar>
#include <QToolButton>

using namespace charttest;

namespace {

// Chart E opened over the fixture's history, in a test of the fixture F.
template <typename F>
class ChartEOf : public F {
protected:
    TChartE* openE() {
        this->cfg->OpenChart(this->main.get(), 14);
        auto* chart = dynamic_cast<TChartE*>(static_cast<tChartSet*>(this->cfg->Charts.get())->Form(14));
        EXPECT_NE(chart, nullptr);
        return chart;
    }
};
using ChartEForm = ChartEOf<ChartTest>;
using ChartEPrint = ChartEOf<ChartPrintingTest>;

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

// Tab E opens on the newest drawings of the demo 6/49 history: the column of the range's last drawing is
// wholly in view, at the window's size when opened, after the window grows, and after a recomputation.
TEST_F(ChartEForm, TabEOpensWithTheNewestDrawingInView) {
    tHvh& h = history();
    ASSERT_TRUE(LoadDemo649(h));
    h.SetBonusMode(bmNoBonus);
    TChartE* chart = openE();
    ASSERT_NE(chart, nullptr);
    ui::StringGrid& g = *chart->Grid;
    const auto newestInView = [&] {
        QCoreApplication::processEvents();
        const int last = g.ColCount() - 1, section = last - g.FixedCols();
        EXPECT_EQ(chart->DrawingOfColumn(last), h.RangeLast());
        const int x = g.horizontalHeader()->sectionViewportPosition(section);
        return x >= 0 && x + g.ColWidth(last) <= g.viewport()->width();
    };
    ASSERT_GT(g.TotalWidth(), 2000);
    EXPECT_TRUE(newestInView());
    chart->resize(1400, 850);
    EXPECT_TRUE(newestInView());
    g.SetLeftCol(1);
    chart->PopNrsUsedClick(2);
    EXPECT_TRUE(newestInView());
}

TEST_F(ChartEForm, TheGroupSizeControlsNameTheSizeAndExplainThemselves) {
    TChartE* chart = openE();
    ASSERT_NE(chart, nullptr);
    EXPECT_EQ(chart->btnNumber->text(), QStringLiteral("Group Size: 7"));
    EXPECT_TRUE(chart->btnNumber->toolTip().startsWith(
        QStringLiteral("Click to change the number of NUMBERS in each group to the default or an exact-fit size")));
    EXPECT_EQ(chart->udNumber->toolTip(), QStringLiteral("Click the up or down arrows to change the number-group size."));
    EXPECT_TRUE(chart->btnNumber->isEnabled());
    chart->udNumber->setValue(10);
    EXPECT_EQ(chart->btnNumber->text(), QStringLiteral("Group Size: 10"));
    chart->tabset1->setCurrentIndex(3);
    EXPECT_EQ(chart->btnNumber->text(), QStringLiteral("Group Size: 10"));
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

// Groups of seven: 01-07, 08-14, 15-21, 22-28, 29-35, 36-42, 43-49. The range is drawings 2..8. Group 01-07
// counts 1 (before the range), then 0 3 0 1 1 1 0: six hits in seven drawings, exactly as expected; drawing 9,
// after the range, holds numbers of 01-07 and 22-28 only.
const std::vector<std::vector<int>> kNine = {
    {3, 8, 15, 29, 36, 43},  {9, 10, 16, 30, 37, 44},  {1, 2, 4, 17, 31, 45},
    {11, 12, 18, 32, 38, 46}, {5, 13, 19, 33, 39, 47}, {6, 14, 20, 34, 40, 48},
    {7, 8, 21, 35, 41, 49},   {9, 15, 22, 36, 42, 43}, {1, 2, 22, 23, 24, 25},
};

class ChartEHandMade : public ChartEForm {
protected:
    TChartE* openNine() {
        fixture::build(history(), root + QStringLiteral("hist/game.hvh"), fixture::Game{6, 0, 49, 0},
                       fixture::drawsOf(kNine));
        history().SetRangeEnd(8);
        history().SetRangeStart(2);
        history().SetBonusMode(bmNoBonus);
        TChartE* chart = openE();
        if (chart) chart->PopNrsUsedClick(1);
        return chart;
    }
    static void answerWindow(const QString& caption, const QString& text) {
        testsupport::dialogs().expectForm(caption, [text](QDialog& d) {
            d.findChild<QLineEdit*>(QStringLiteral("edValue"))->setText(text);
            d.findChild<QPushButton*>(QStringLiteral("btnOK"))->click();
        });
    }
    static void triggerColorItem(TChartE* chart, const QString& item) {
        for (QAction* a : chart->pmBiasColors->actions())
            if (a->text() == item) {
                a->trigger();
                return;
            }
        ADD_FAILURE() << item.toStdString();
    }
    static void pickColor(const QString& name) {
        testsupport::dialogs().expectForm(QStringLiteral("Color Picker"), [name](QDialog& d) {
            auto* list = d.findChild<QListWidget*>(QStringLiteral("clListbox"));
            const QList<QListWidgetItem*> items = list->findItems(name, Qt::MatchExactly);
            ASSERT_FALSE(items.isEmpty());
            list->setCurrentItem(items.first());
            emit list->itemClicked(items.first());
            d.findChild<QPushButton*>(QStringLiteral("btnToClip"))->click();
        });
    }
};

TEST_F(ChartEHandMade, TabEMarksTheNextDrawingsGroupsAndHintsOnlyDrawingsInTheRange) {
    cfg->SetShowPeekAhead(false);
    TChartE* chart = openNine();
    ASSERT_NE(chart, nullptr);
    ui::StringGrid& g = *chart->Grid;
    // Column 2 is drawing 3: three numbers of 01-07, none in drawing 2.
    EXPECT_EQ(g.PlainText(2, 1), QStringLiteral("3"));
    EXPECT_EQ(chart->GridGetHint(2, 1), QStringLiteral("3 numbers (01-02-04) from 01-07 group hit in the draw #3"));
    EXPECT_EQ(chart->GridGetHint(1, 1), QStringLiteral("No numbers in 01-07 group were in draw #2"));
    EXPECT_EQ(chart->lbStatus->text(), QStringLiteral(" 7 Groups expecting: 0.86 numbers per group in 1 draw"));
    // The cursor's cell is not shown selected.
    ui::CellLook cursor;
    cursor.selected = true;
    g.OnGetCellColor(g.Col(), g.Row(), cursor);
    EXPECT_FALSE(cursor.selected);
    // Three drawings back from drawing 3 reach drawing 1 before the range: its 03 counts, its hint leaves it out.
    chart->PopNrsUsedClick(3);
    EXPECT_EQ(g.PlainText(2, 1), QStringLiteral("4"));
    EXPECT_EQ(chart->GridGetHint(2, 1),
              QStringLiteral("4 numbers (01-02-04) from 01-07 group hit in the last 3 drawings from 1 to 3."));
    EXPECT_EQ(chart->GridGetHint(2, 4), QStringLiteral("No numbers in 22-28 group were in drawngs 1 to 3"));
    EXPECT_EQ(chart->lbStatus->text(), QStringLiteral(" 7 Groups expecting: 2.57 numbers per group in 3 draws"));

    // Peek-ahead: exactly the groups with a number in drawing 9 carry "+".
    chart->PopNrsUsedClick(1);
    auto marks = [&] {
        QString m;
        for (int r = 1; r <= 7; ++r)
            m += g.PlainText(0, r).left(1);
        return m;
    };
    EXPECT_EQ(marks(), QStringLiteral("       "));
    cfg->SetShowPeekAhead(true);
    EXPECT_EQ(marks(), QStringLiteral("+  +   "));
    EXPECT_EQ(g.PlainText(0, 4), QStringLiteral("+22-28"));
    // The hints name the group as its heading reads.
    EXPECT_EQ(chart->GridGetHint(1, 4), QStringLiteral("No numbers in +22-28 group were in draw #2"));
    history().SetRangeEnd(9);
    chart->Recalc();
    EXPECT_EQ(marks(), QStringLiteral("       ")); // nothing after the range
}

TEST_F(ChartEHandMade, BiasTabReadsAnExactExpectationAndWindowChangesAreChecked) {
    TChartE* chart = openNine();
    ASSERT_NE(chart, nullptr);
    chart->tabset1->setCurrentIndex(1);
    ui::StringGrid& g = *chart->Grid;
    // 01-07: 6 hits where 7 drawings x 6 numbers x 7/49 expect 6.
    EXPECT_EQ(g.PlainText(1, 0), QStringLiteral("7-Game Bias"));
    EXPECT_EQ(g.PlainText(1, 2), QStringLiteral("6 "));
    EXPECT_EQ(g.PlainText(2, 2), QStringLiteral("0"));
    EXPECT_EQ(g.PlainText(3, 2), QStringLiteral("100.0% "));
    EXPECT_EQ(chart->GridGetHint(2, 2),
              QStringLiteral("Numbers between 01 and 07 had EXACTLY the expected hits in the current range of drawings"));
    EXPECT_EQ(chart->GridGetHint(3, 2),
              QStringLiteral("Numbers between 01 and 07 were EXACTLY NORMAL in the current range of drawings."));
    // The footer's averages line up with the hits above them.
    EXPECT_TRUE(chart->GridGetAlignment(1, g.RowCount() - 1) & Qt::AlignRight);
    // 08-14: 8 hits.
    EXPECT_EQ(g.PlainText(3, 3), QStringLiteral("133.3% "));
    EXPECT_EQ(chart->GridGetHint(3, 3),
              QStringLiteral("Numbers between 08 and 14 were ABOVE normal by 33.3% in the current range of drawings."));

    // Window 1 holds 50 drawings; the range only 7.
    const QString caption = QStringLiteral("Change 50 Game Group Size");
    // Refused lengths are told while the dialog stays open; a Cancel then changes nothing.
    testsupport::dialogs().expectForm(caption, [](QDialog& d) {
        const QString bounds = QStringLiteral("The group size is a number of drawings, from 1 to 7.");
        testsupport::ExpectInputRefused(
            d, {{"abc", bounds}, {"0", bounds}, {"8", QStringLiteral("Group value is larger than the current range setting.")}});
        d.findChild<QPushButton*>(QStringLiteral("btnCancel"))->click();
    });
    EXPECT_FALSE(chart->ChangeWindow(1));
    EXPECT_EQ(chart->Stats().Window(1), 50);
    // A click on the window's title changes it and recomputes.
    answerWindow(caption, QStringLiteral("4"));
    chart->GridClickCell(5, 0);
    EXPECT_EQ(chart->Stats().Window(1), 4);
    EXPECT_EQ(g.PlainText(4, 0), QStringLiteral("4-Game Bias"));
    EXPECT_EQ(g.PlainText(4, 2), QStringLiteral("3 ")); // 05, 06, 07 in drawings 5..8
    // The same length again changes nothing; cancelling neither.
    answerWindow(QStringLiteral("Change 4 Game Group Size"), QStringLiteral("4"));
    EXPECT_FALSE(chart->ChangeWindow(1));
    testsupport::dialogs().expectForm(QStringLiteral("Change 4 Game Group Size"), [](QDialog& d) { d.reject(); });
    EXPECT_FALSE(chart->ChangeWindow(1));
    // Whole-range columns are not windows.
    chart->GridClickCell(1, 0);
    EXPECT_EQ(testsupport::dialogs().pending(), 0);
}

TEST_F(ChartEHandMade, TrackerCellsAreColouredByTheNumbersTheyList) {
    TChartE* chart = openNine();
    ASSERT_NE(chart, nullptr);
    chart->tabset1->setCurrentIndex(4);
    ui::StringGrid& g = *chart->Grid;
    ASSERT_EQ(g.RowCount(), 8);
    EXPECT_EQ(chart->lbStatus->text(), QStringLiteral(" 7 Groups expecting: 0.86 numbers per group"));
    EXPECT_TRUE(chart->lbStatus->isVisibleTo(chart));
    struct Case {
        int row, col;
        const char* text;
        bool empty, high;
    } const cases[] = {
        {2, 2, "01-02-04", false, true}, // drawing 3
        {1, 2, "", true, false},         // drawing 2: none of 01-07
        {1, 3, "09-10", false, true},
        {5, 2, "06", false, true},       // one number reaches 6 x 7/49
    };
    for (const Case& c : cases) {
        EXPECT_EQ(g.PlainText(c.col, c.row), QString::fromLatin1(c.text)) << c.row << "," << c.col;
        ui::CellLook look;
        g.OnGetCellColor(c.col, c.row, look);
        EXPECT_EQ(look.background, c.empty ? ui::ColorFromTColor(chart->EmptyColor4) : QColor(Qt::white));
        EXPECT_EQ(look.textColor, ui::ColorFromTColor(c.high ? chart->HiColor4 : chart->LowColor4));
    }
    EXPECT_EQ(chart->GridGetHint(2, 2), QStringLiteral("01-02-04"));
    chart->tabset1->setCurrentIndex(2);
    EXPECT_FALSE(chart->lbStatus->isVisibleTo(chart));
}

TEST_F(ChartEHandMade, ARunsCellListsItsDrawingsAndACountNeverMetShowsDashes) {
    TChartE* chart = openNine();
    ASSERT_NE(chart, nullptr);
    chart->tabset1->setCurrentIndex(5);
    ui::StringGrid& g = *chart->Grid;
    // 01-07 counts 0 3 0 1 1 1 0: the longest run is 3; rows 2..4 are runs of 1..3, then the four summaries.
    ASSERT_EQ(g.RowCount(), 9);
    EXPECT_EQ(g.PlainText(2, 4), QStringLiteral("1"));
    EXPECT_EQ(g.PlainText(2, 2), QStringLiteral("-"));
    std::vector<int> listed;
    auto expectList = [&](const QString& caption) {
        listed.clear();
        testsupport::dialogs().expectForm(caption, [&](QDialog& d) {
            auto* hw = d.findChild<THitWith*>();
            ASSERT_NE(hw, nullptr);
            EXPECT_EQ(hw->windowTitle(), caption);
            for (int r = 1; r < hw->Grid->RowCount(); ++r)
                listed.push_back(hw->Grid->DisplayText(0, r).toInt());
            d.reject();
        });
    };
    expectList(QStringLiteral("1 Occurences of of 3 draws-in-a-row for 1-Number in [01 to 07]"));
    chart->GridClickCell(2, 4);
    EXPECT_EQ(listed, (std::vector<int>{5, 6, 7}));
    expectList(QStringLiteral("1 Occurences of 3-Numbers in [01 to 07]"));
    chart->GridClickCell(4, 5); // Total of count 3
    EXPECT_EQ(listed, (std::vector<int>{3}));
    // "Last", "Avg Skip" and "MAX Skip" list nothing.
    for (int row : {6, 7, 8})
        chart->GridClickCell(2, row);
    EXPECT_EQ(testsupport::dialogs().pending(), 0);

    // Count 2 never came.
    for (int row : {5, 6, 7, 8})
        EXPECT_EQ(g.PlainText(3, row), QStringLiteral("-")) << row;
    EXPECT_EQ(chart->GridGetHint(3, 6), QStringLiteral("2 numbers between 01 and 07 has never happened."));
    EXPECT_EQ(chart->GridGetHint(3, 8), QStringLiteral("2 numbers between 01 and 07 has never happened."));
    EXPECT_EQ(g.PlainText(2, 6), QStringLiteral("1")); // count 1 last in drawing 7, one before the range's end
}

TEST_F(ChartEHandMade, TheColourMenuActsOnTheTabShown) {
    TChartE* chart = openNine();
    ASSERT_NE(chart, nullptr);
    pickColor(QStringLiteral("Lime"));
    triggerColorItem(chart, QStringLiteral("Low Bias Color"));
    EXPECT_EQ(chart->LowColor0, 0x00FF00u);
    EXPECT_EQ(chart->LowColor4, 0xFF0000u);
    // Tab E has no zero-bias colour: no picker.
    triggerColorItem(chart, QStringLiteral("Zero Bias Color"));
    // Cells without numbers take the empty colour.
    pickColor(QStringLiteral("Yellow"));
    triggerColorItem(chart, QStringLiteral("Empty Cell Color"));
    ui::CellLook look;
    chart->Grid->OnGetCellColor(1, 1, look);
    EXPECT_EQ(look.background, QColor(Qt::yellow));
    triggerColorItem(chart, QStringLiteral("Set to Defaults"));
    EXPECT_EQ(chart->LowColor0, 0xFF0000u);
    EXPECT_EQ(chart->EmptyColor0, 15128749u);

    chart->tabset1->setCurrentIndex(4);
    pickColor(QStringLiteral("Lime"));
    triggerColorItem(chart, QStringLiteral("Zero Bias Color"));
    EXPECT_EQ(chart->ZeroBias4, 0x00FF00u);
    triggerColorItem(chart, QStringLiteral("Set to Defaults"));
    EXPECT_EQ(chart->ZeroBias4, 139u);

    // The other tabs keep their colours: no picker.
    chart->tabset1->setCurrentIndex(1);
    triggerColorItem(chart, QStringLiteral("High Bias Color"));
    EXPECT_EQ(chart->HiColor0, 255u);
    EXPECT_EQ(chart->HiColor4, 255u);
    EXPECT_EQ(testsupport::dialogs().pending(), 0);
}

// Printing to a PDF file without the dialog: titles, report ids, the landscape tabs, and tab E's last full
// page holding the newest of 300 drawings with their numbers turned in the heading.
TEST_F(ChartEPrint, TabsPrintWithTheirTitlesAndTabEsLastPageHoldsTheNewestDrawings) {
    const fixture::Game game{6, 0, 49, 0};
    fixture::build(history(), root + QStringLiteral("hist/game.hvh"), game,
                   fixture::series(game, 300, QDate(2020, 1, 1), 1));
    history().SetRangeEnd(300);
    history().SetRangeStart(1);
    TChartE* chart = openE();
    ASSERT_NE(chart, nullptr);
    // A portrait choice kept from before does not hold for tabs E and E4.
    for (const char* section : {"charte", "charte4"})
        cfg->SetBool(QString::fromLatin1(section), QStringLiteral("Portrait"), true, false);
    struct Case {
        int tab;
        const char* id;
        const char* title;
        bool portrait;
    } const cases[] = {
        {0, "RPT #E ", "E. Test game Nollaby", false},
        {1, "RPT #E1", "E1. Test game Ten Game Group Bias", true},
        {4, "RPT #E4", "E4. Test game Number Group Tracker", false},
    };
    for (const Case& c : cases) {
        chart->tabset1->setCurrentIndex(c.tab);
        const QString text = printNow(chart);
        EXPECT_TRUE(text.contains(QLatin1String(c.id))) << text.left(300).toStdString();
        EXPECT_TRUE(text.contains(QLatin1String(c.title))) << c.tab;
        const QString info = testsupport::PdfInfo(pdf);
        EXPECT_TRUE(info.contains(c.portrait ? QStringLiteral("595 x 842") : QStringLiteral("842 x 595")))
            << c.tab << info.toStdString();
        if (c.tab == 0) {
            EXPECT_TRUE(text.contains(QStringLiteral("295"))) << text.toStdString();
            EXPECT_FALSE(text.contains(QStringLiteral("105")));
            EXPECT_FALSE(chart->PrintMode());
        }
    }
}

// Every tab over the demo 6/49 history on a real display, and the printed pages of E, E1 and E4 (the last
// full page), for a look by eye. Run under a display with RV_TEST_KEEP_PLATFORM=1 QT_QPA_PLATFORM=xcb
// RV_SHOT_DIR=<folder> and --gtest_also_run_disabled_tests --gtest_filter='*DISABLED_ShowsChartE*'.
TEST_F(ChartEForm, DISABLED_ShowsChartEOverTheDemoHistory) {
    const QString dir = qEnvironmentVariable("RV_SHOT_DIR");
    tHvh& h = history();
    ASSERT_TRUE(LoadDemo649(h));
    h.SetBonusMode(bmNoBonus);
    TChartE* chart = openE();
    ASSERT_NE(chart, nullptr);
    chart->setGeometry(30, 30, 1400, 850);
    chart->show();
    chart->PopNrsUsedClick(3);
    for (int t = 0; t < 6; ++t) {
        chart->tabset1->setCurrentIndex(t);
        testsupport::lookShot(chart, QStringLiteral("chartE%1.png").arg(t).toLatin1().constData());
        if (dir.isEmpty() || !(t == 0 || t == 1 || t == 4)) continue;
        ui::SetSystemPrinterSource([] { return ui::SystemPrinters{}; });
        testsupport::dialogs().expectForm(QString(), [&](QDialog& d) {
            auto& ready = static_cast<TPrintReady&>(d);
            if (t == 4) {
                EXPECT_TRUE(ready.rbLastPage->isChecked());
            }
            testsupport::dialogs().expectSaveFile(dir + QStringLiteral("/chartE%1.pdf").arg(t));
            ready.BtnPrint->click();
        });
        chart->acPrint->trigger();
        ui::SetSystemPrinterSource(nullptr);
    }
}

} // namespace
