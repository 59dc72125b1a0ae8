// Charts H and I on the test game (60 drawings of 6/49, the range 1..55): tabs, cell texts, hints,
// the graph, the keys kept at close and printing.
#include "fmChartH.h"
#include "InputRefusals.h"
#include "fmChartI.h"
#include "../charts/ChartFixture.h"
#include "CellMarkup.h"
#include "Graph.h"
#include "LookByEye.h"
#include "TestFiles.h"
#include "hvhu.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDialog>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <gtest/gtest.h>

using namespace charttest;

namespace {

class ChartHIForm : public ChartTest {
protected:
    TBiasChart* openChart(int n) {
        auto* chart = ChartTest::openChart<TBiasChart>(n);
        EXPECT_NE(chart, nullptr);
        return chart;
    }
    static QString plain(const QString& s) { return ui::MarkupToPlain(s).trimmed(); }
    // The In-Last dialog answered with text and the box ticked or not; a null text cancels. A refused text
    // (its reason given) is shown over the open dialog, which is then cancelled.
    static void answerInLast(const QString& text, bool always, const QString& refusal = {}) {
        testsupport::dialogs().expectForm(QStringLiteral("Change InLast drawings"), [=](QDialog& d) {
            if (text.isNull()) {
                d.findChild<QPushButton*>(QStringLiteral("btnCancel"))->click();
                return;
            }
            d.findChild<QCheckBox*>(QStringLiteral("cbVerify"))->setChecked(always);
            if (!refusal.isEmpty()) {
                const QByteArray typed = text.toLatin1();
                testsupport::ExpectInputRefused(d, {{typed.constData(), refusal}});
                d.findChild<QPushButton*>(QStringLiteral("btnCancel"))->click();
                return;
            }
            d.findChild<QLineEdit*>(QStringLiteral("edValue"))->setText(text);
            d.findChild<QPushButton*>(QStringLiteral("btnOK"))->click();
        });
    }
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

// A new 6/49 history without drawings: the split and the expectation are still those of the game.
TEST_F(ChartHIForm, AnEmptyHistoryKeepsTheGamesSplitAndExpectation) {
    fixture::build(history(), root + QStringLiteral("hist/empty.hvh"), fixture::Game{6, 0, 49, 0}, {});
    struct Case {
        int chart;
        const char* label;
    };
    for (const Case c : {Case{17, "31 H"}, Case{18, "31e"}}) {
        TBiasChart* chart = openChart(c.chart);
        ASSERT_NE(chart, nullptr);
        if (c.chart == 17) {
            EXPECT_TRUE(chart->BiasCellHint(4, 0).contains(QStringLiteral("(1 to 25)")));
        }
        chart->tabset1->setCurrentIndex(2);
        const ui::GraphModel& m = chart->peGraph1->Model();
        EXPECT_EQ(m.PointLabels(), QStringList{QString::fromLatin1(c.label)});
        if (c.chart == 17) {
            EXPECT_EQ(m.TableText(0, 1), QStringLiteral("01 to 25"));
            EXPECT_EQ(m.TableText(1, 1), QStringLiteral("26 to 49"));
        }
        chart->close();
        QCoreApplication::processEvents();
    }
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

TEST_F(ChartHIForm, TheGraphTabShowsTheGraphInPlaceOfTheGrid) {
    for (int n : {17, 18}) {
        TBiasChart* chart = openChart(n);
        ASSERT_NE(chart, nullptr);
        const auto expectTab = [&](int t) {
            EXPECT_EQ(chart->peGraph1->isHidden(), t != 2) << n << " tab " << t;
            EXPECT_EQ(chart->Grid->isHidden(), t == 2) << n << " tab " << t;
        };
        for (int t : {2, 0, 2, 1}) {
            chart->tabset1->setCurrentIndex(t);
            expectTab(t);
        }
        chart->tabset1->setCurrentIndex(2);
        chart->Recalc(); // a range change while the graph is shown
        expectTab(2);
    }
}

// The projection is drawn on lines that each fit its merged column, all within the rows it spans, also
// in a game of three numbers where it spans only five rows.
TEST_F(ChartHIForm, TheProjectionFitsItsMergedColumn) {
    struct Case {
        int chart;
        fixture::Game game;
    };
    for (const Case& c : {Case{17, {6, 0, 49, 0}}, Case{18, {6, 0, 49, 0}}, Case{17, {3, 0, 9, 0}}}) {
        loadGame(c.game);
        const int n = c.chart;
        TBiasChart* chart = openChart(n);
        ASSERT_NE(chart, nullptr);
        chart->tabset1->setCurrentIndex(1);
        const ui::StringGrid& g = *chart->Grid;
        const QString text = g.DisplayText(11, 2);
        EXPECT_EQ(plain(text).simplified(), plain(chart->ProjectionText()).simplified());
        static const QRegularExpression paragraph(QStringLiteral("</?p[^>]*>"));
        const QStringList lines = QString(text).remove(paragraph).split(QStringLiteral("<BR>"));
        EXPECT_GE(lines.size(), 4) << n;
        for (const QString& line : lines)
            EXPECT_LE(ui::LayoutMarkup(line, g.CellFont(), Qt::black, Qt::AlignLeft).width, g.ColWidth(11) - 4)
                << line.toStdString();
        const QRect merged = g.MergedRect(11, 2);
        int height = 0;
        for (int r = merged.top(); r <= merged.bottom(); ++r)
            height += g.RowHeight(r);
        EXPECT_LE(ui::LayoutMarkup(text, g.CellFont(), Qt::black, Qt::AlignLeft).height, height) << n;
        chart->close();
        QCoreApplication::processEvents();
    }
}

// Every answer to the In-Last dialog, in turn on one chart: the size changes only on a new valid value,
// and a ticked box stores the global default even when the size stays.
TEST_F(ChartHIForm, TheInLastDialogChangesTheSizeAndATickedBoxTheDefault) {
    TBiasChart* chart = openChart(17);
    ASSERT_NE(chart, nullptr);
    chart->SetInLast(12);
    chart->Recalc();
    const QString section = QStringLiteral("chart_h"), key = QStringLiteral("h_InLast");
    struct Step {
        const char* reply; // null: Cancel
        bool ticked;
        const char* refusal; // the reason a refused text is given, or null
        int inLast, globalDefault;
    };
    const Step steps[] = {
        {"12", true, nullptr, 12, 12},
        {"15", false, nullptr, 15, 12},
        {nullptr, true, nullptr, 15, 12},
        {"56", true, "InLast is larger than the current range setting.", 15, 12},
        {"0", true, "The InLast group is a number of drawings, from 1 to 55.", 15, 12},
        {"abc", true, "The InLast group is a number of drawings, from 1 to 55.", 15, 12},
        {"55", false, nullptr, 55, 12},
    };
    for (const Step& s : steps) {
        const QString reply = s.reply ? QString::fromLatin1(s.reply) : QString();
        answerInLast(reply, s.ticked, s.refusal ? QString::fromLatin1(s.refusal) : QString());
        chart->GridClickCell(5, 0);
        EXPECT_EQ(testsupport::dialogs().pending(), 0) << reply.toStdString();
        EXPECT_EQ(chart->InLast(), s.inLast) << reply.toStdString();
        EXPECT_EQ(chart->Stats().Groups(), 55 - s.inLast) << reply.toStdString();
        EXPECT_EQ(chart->Grid->DisplayText(5, 0), QStringLiteral("In Last %1").arg(s.inLast));
        EXPECT_EQ(chart->TabCaption(2), QStringLiteral("H2. %1-Draw Bias History").arg(s.inLast));
        EXPECT_EQ(chart->InLastDefault(), s.globalDefault) << reply.toStdString();
        EXPECT_EQ(cfg->GetInteger(section, key, 10), s.globalDefault) << reply.toStdString();
    }
    // Chart I keeps its own default.
    TBiasChart* i = openChart(18);
    ASSERT_NE(i, nullptr);
    answerInLast(QStringLiteral("8"), true);
    i->GridClickCell(5, 0);
    EXPECT_EQ(i->InLast(), 8);
    EXPECT_EQ(cfg->GetInteger(QStringLiteral("chart_i"), QStringLiteral("i_InLast"), 10), 8);
    EXPECT_EQ(cfg->GetInteger(section, key, 10), 12);
}

// Tab 0 keeps its place over a visit to tab 1 in both charts; a recalculation keeps it in chart H and
// returns to the newest drawings (current row 1) in chart I.
TEST_F(ChartHIForm, TheTrackerKeepsItsPlaceAcrossTabsAndChartIReturnsToTheEndOnRecalc) {
    struct Case {
        int chart;
        bool recalcKeepsPlace;
    };
    for (const Case c : {Case{17, true}, Case{18, false}}) {
        TBiasChart* chart = openChart(c.chart);
        ASSERT_NE(chart, nullptr);
        chart->resize(900, 400);
        chart->FillGrid();
        ui::StringGrid& g = *chart->Grid;
        // Opened on the newest drawings: the grid cannot scroll further.
        const int end = g.TopRow();
        ASSERT_GT(end, 10) << c.chart;
        g.SetTopRow(g.RowCount() - 1);
        EXPECT_EQ(g.TopRow(), end) << c.chart;
        g.SetTopRow(5);
        chart->tabset1->setCurrentIndex(1);
        chart->tabset1->setCurrentIndex(0);
        EXPECT_EQ(g.TopRow(), 5) << c.chart;
        chart->Recalc();
        EXPECT_EQ(g.TopRow(), c.recalcKeepsPlace ? 5 : end) << c.chart;
        if (!c.recalcKeepsPlace) {
            EXPECT_EQ(g.Row(), 1);
        }
        chart->close();
        QCoreApplication::processEvents();
    }
}

} // namespace

namespace {

class ChartHIPrint : public ChartPrintingTest {
protected:
    QString printed(TBiasChart* chart, int tab) {
        chart->tabset1->setCurrentIndex(tab);
        return printNow(chart);
    }
};

TEST_F(ChartHIPrint, TrackerAndSummaryPrintWithTheGameInTheTitle) {
    struct Case {
        int chart, tab;
        const char *id, *title, *text;
    };
    const Case cases[] = {
        {17, 0, "RPT #H ", "H. Test game Gorrin", "Last Full Page"},
        {17, 1, "RPT #H1", "H1. Test game Low/High Summary/Projection", "Game 55 had"},
        {18, 0, "RPT #I ", "I. Test game Pessaly", "Last Full Page"},
        {18, 1, "RPT #I1", "I1. Test game Odd/Even Summary/Projection", "Game 55 had"},
    };
    for (const Case& c : cases) {
        TBiasChart* chart = openChart<TBiasChart>(c.chart);
        ASSERT_NE(chart, nullptr);
        const QString text = printed(chart, c.tab);
        for (const char* part : {c.id, c.title, c.text})
            EXPECT_TRUE(text.contains(QLatin1String(part))) << part << "\n" << text.left(600).toStdString();
        EXPECT_FALSE(text.contains(QStringLiteral("%s")));
        if (c.tab == 0) {
            EXPECT_TRUE(text.contains(history().DrawingDateText(55))) << c.chart;
        }
    }
}

} // namespace

// Charts H and I over the demo 6/49 history on a real display, for a look by eye: every tab, the grids
// printed, tab 0 back from tab 1 and after a recalculation, and the graph at a second In-Last size. Run with RV_DEMO (the demo history), RV_SHOT_DIR,
// RV_TEST_KEEP_PLATFORM=1 QT_QPA_PLATFORM=xcb under a display and --gtest_also_run_disabled_tests.
namespace {

TEST_F(ChartHIPrint, DISABLED_ShowsChartsHAndIOverADemoHistory) {
    const QString dir = qEnvironmentVariable("RV_SHOT_DIR", QStringLiteral("/tmp"));
    tHvh& h = history();
    ASSERT_TRUE(h.LoadFromFile(qEnvironmentVariable("RV_DEMO")));
    h.SetRangeEnd(h.DrawingCount());
    h.SetRangeStart(1);
    h.SetBonusMode(bmNoBonus);
    for (int n : {17, 18}) {
        TBiasChart* chart = openChart<TBiasChart>(n);
        ASSERT_NE(chart, nullptr);
        chart->setGeometry(30, 30, 1300, 800);
        chart->show();
        const QString name = QStringLiteral("chart%1").arg(QLatin1Char(n == 17 ? 'H' : 'I'));
        for (int t : {0, 1, 2}) {
            chart->tabset1->setCurrentIndex(t);
            testsupport::lookShot(chart, qPrintable(name + QString::number(t) + QStringLiteral(".png")));
        }
        for (int t : {0, 1}) {
            printed(chart, t);
            QFile::copy(pdf, dir + QLatin1Char('/') + name + QString::number(t) + QStringLiteral(".pdf"));
        }
        chart->tabset1->setCurrentIndex(0);
        chart->Grid->SetTopRow(3);
        chart->tabset1->setCurrentIndex(1);
        chart->tabset1->setCurrentIndex(0);
        testsupport::lookShot(chart, qPrintable(name + QStringLiteral("0-back.png")));
        chart->Recalc();
        testsupport::lookShot(chart, qPrintable(name + QStringLiteral("0-recalc.png")));
        chart->SetInLast(3);
        chart->Recalc();
        chart->tabset1->setCurrentIndex(2);
        testsupport::lookShot(chart, qPrintable(name + QStringLiteral("2-inlast3.png")));
    }
}

} // namespace
