// Chart F's window: tabs and the forced bonus mode, the range bias grid, the games without a band, the
// listing with its sort and click, the sum graph's window and keys, the frequency graph, the windows'
// setting, printing.
#include "LookByEye.h"
#include "fmChartF.h"
#include "../charts/ChartFixture.h"
#include "ChartFSums.h"
#include "Colors.h"
#include "Fmt.h"
#include "TarqNumbers.h"
#include "fmHitWith.h"
#include "fmPrintReady.h"

#include "TestEnv.h"

#include <QAction>
#include <QEventLoop>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QTest>
#include <QTimer>

using namespace charttest;

namespace {

using chartftest::sixOf45WithSum;

// Checks one chart window through its public members: each test builds or loads a lottery history,
// opens the chart on it, switches tabs by index and compares the texts, colours and positions with
// values worked out by hand. Tab 0 is the sum graph, 1 the range bias grid, 2 the frequency graph
// and 3 the listing; the two graphs share peGraph1 and the two tables share Grid, so what a check
// reads depends on the last tab set. The history and settings belong to the fixture and outlive a
// closed chart, which lets tests look at what closing leaves behind.
class ChartFForm : public ChartTest {
protected:
    // A 6-of-45 history of drawings with these sums, the range 1..last.
    void buildSums(const std::vector<int>& sums, int last) {
        // Drawing i + 1 gets sums[i] and a date i days after the first, so drawing numbers in the
        // tests are vector positions plus one. When last is smaller than the vector's size, the
        // remaining drawings lie after the range and act as the next drawings in the file.
        std::vector<fixture::Draw> draws;
        for (std::size_t i = 0; i < sums.size(); ++i)
            draws.push_back({QDate(2024, 1, 1).addDays(qint64(i)), sixOf45WithSum(sums[i]), 0});
        fixture::build(history(), root + QStringLiteral("hist/sums.hvh"), fixture::Game{6, 0, 45, 0}, draws);
        history().SetRangeEnd(last);
        history().SetRangeStart(1);
        history().SetBonusMode(bmNoBonus);
    }
    // Checks with EXPECT because the ASSERT macros return without a value and cannot be used in a
    // function that returns a pointer. Tests that must not go on with a null chart repeat the
    // check with ASSERT_NE.
    TChartF* openF() {
        auto* chart = openChart<TChartF>(15);
        EXPECT_NE(chart, nullptr);
        return chart;
    }
    // Forty drawings: 39 of sum 100, the last of sum 138.
    TChartF* openForty() {
        std::vector<int> sums(39, 100);
        sums.push_back(138);
        buildSums(sums, 40);
        TChartF* chart = openF();
        // The width is set in logical inches, not pixels, so that the number of drawings the sum
        // graph holds does not change with the screen's resolution. The graph test expects 80 at
        // this width.
        chart->resize(8 * chart->logicalDpiX(), 600);
        return chart;
    }
    QString cell(TChartF* chart, int col, int row) { return chart->Grid->DisplayText(col, row); }
};

TEST_F(ChartFForm, TabsAndTheBonusModeForcedWhileOpen) {
    loadGame(fixture::Game{6, 1, 45});
    // The mode must differ from bmLeftOut before the chart opens, or neither the forced change nor
    // the return to the old mode could be seen.
    ASSERT_EQ(history().BonusMode(), bmIncluded);
    TChartF* chart = openF();
    ASSERT_NE(chart, nullptr);
    EXPECT_EQ(chart->windowTitle(), QStringLiteral("Chart F - Test game"));
    const char* captions[] = {"F. Ossmere\u2122", "F1. Range Bias", "F2. Tobrune\u2122", "F3. Quorrel\u2122"};
    ASSERT_EQ(chart->tabset1->count(), 4);
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(chart->TabCaption(i), QString::fromUtf8(captions[i]));
    EXPECT_EQ(chart->SavedBonusMode(), bmIncluded);
    EXPECT_EQ(history().BonusMode(), bmLeftOut);
    // 28 is 4 + 8 + 16, so the check fails if even one of these three mask bits is set.
    EXPECT_EQ(chart->ToolbarMask() & 28u, 0u);
    EXPECT_FALSE(chart->btnBonusOn->isVisibleTo(chart));
    // Sums of the six main numbers only.
    EXPECT_EQ(chart->Stats().DrawingSum(history(), 1),
              [&] {
                  int s = 0;
                  for (int p = 0; p < 6; ++p) s += history().DrawingRecord(1)[hvhrec::Numbers + p];
                  return s;
              }());
    chart->close();
    // Work queued by the close gets its turn before the mode is read again.
    QCoreApplication::processEvents();
    EXPECT_EQ(history().BonusMode(), bmIncluded);
}

TEST_F(ChartFForm, RangeBiasGridOfASixOf45Game) {
    // Drawings 1..58 of sums 100, 120, 150 in turn, drawing 59 of sum 138 ends the range, drawing 60 of 170.
    std::vector<int> sums;
    // Since 58 % 3 is 1, drawing 58 has sum 100, 57 has 150 and 56 has 120. The OUT values and the
    // window counts below depend on this order.
    for (int d = 1; d <= 58; ++d) sums.push_back(d % 3 == 1 ? 100 : d % 3 == 2 ? 120 : 150);
    sums.push_back(138);
    sums.push_back(170);
    // The range ends at 59 although 60 drawings exist, so drawing 60 is outside every count and
    // shows only as the next drawing.
    buildSums(sums, 59);
    cfg->SetShowPeekAhead(false);
    TChartF* chart = openF();
    ASSERT_NE(chart, nullptr);
    chart->tabset1->setCurrentIndex(1);
    ui::StringGrid& g = *chart->Grid;
    EXPECT_TRUE(g.isVisible());
    EXPECT_FALSE(chart->peGraph1->isVisible());
    EXPECT_EQ(g.ColCount(), 15);
    // Two heading rows and four sum classes. The 15 columns are three leading ones and four
    // windows of three: hits, percentage and bias, starting at columns 3, 6, 9 and 12.
    EXPECT_EQ(g.RowCount(), 6);
    EXPECT_EQ(g.FixedRows(), 2);
    EXPECT_EQ(cell(chart, 0, 0), QStringLiteral("<p align=\"center\">Sum<br>Range</p>"));
    EXPECT_EQ(cell(chart, 3, 0), QStringLiteral("<p align=\"center\">59 Drawings</p>"));
    EXPECT_EQ(cell(chart, 6, 0), QStringLiteral("<p align=\"center\">50 Drawings</p>"));
    // A pick 6 of 45 sums from 1+2+3+4+5+6 = 21 to 40+41+42+43+44+45 = 255, with the middle at
    // 138. The classes mirror each other around it, hence the equal percentages in pairs, which
    // add up to 100.
    EXPECT_EQ(cell(chart, 7, 1), QStringLiteral("- % - "));
    // The last sum bolds its class; the next drawing's sum puts "+" before its class, peek-ahead off.
    EXPECT_EQ(cell(chart, 0, 2), QStringLiteral("<p align=\"center\">21-106 (15.06%)</p>"));
    // 138 is the top of its class and 170, below, the bottom of the last one, so both sums also
    // test that class limits are inclusive.
    EXPECT_EQ(cell(chart, 0, 3), QStringLiteral("<p align=\"center\"><b>107-138 (34.94%)</b></p>"));
    EXPECT_EQ(cell(chart, 0, 4), QStringLiteral("<p align=\"center\">139-169 (34.94%)</p>"));
    EXPECT_EQ(cell(chart, 0, 5), QStringLiteral("<p align=\"center\">+170-255 (15.06%)</p>"));
    // OUT: class 3 never came in the range, so the whole range.
    EXPECT_EQ(cell(chart, 1, 5), QStringLiteral("59"));
    EXPECT_EQ(cell(chart, 1, 3), QStringLiteral("0"));
    EXPECT_EQ(cell(chart, 1, 2), QStringLiteral("1"));
    // Window 50 (drawings 10..59): 17, 17, 16 and 0 against 8, 18, 18 and 8 expected.
    const char* hits[] = {"17 ", "17 ", "16 ", "0 "};
    const char* bias[] = {"+9 ", "-1 ", "-2 ", "-8 "};
    for (int c = 0; c < 4; ++c) {
        EXPECT_EQ(cell(chart, 6, c + 2), QLatin1String(hits[c])) << c;
        EXPECT_EQ(cell(chart, 8, c + 2), QLatin1String(bias[c])) << c;
    }
    // 17 of 50 drawings.
    EXPECT_EQ(cell(chart, 7, 2), QStringLiteral("34.0% "));
    EXPECT_TRUE(chart->GridGridHint(0, 3).endsWith(
        QStringLiteral("This is bold because the last drawing, 59, had a sum (138) in this range.")));
    EXPECT_TRUE(chart->GridGridHint(0, 5).contains(QStringLiteral("drawing 60, the next drawing in the file")));
    // The same -8 as in the cell, put in words: the hint drops the sign and says LESS.
    EXPECT_EQ(chart->GridGridHint(8, 5),
              QStringLiteral("In the most recent 50 drawings, sums in 170-255 are 8 drawings LESS than expected."));
    EXPECT_EQ(chart->GridGridHint(1, 3),
              QStringLiteral("The last drawing had a sum of 138 which was in the range of 107-138."));
    EXPECT_EQ(chart->GridGetAlignment(1, 3), Qt::AlignCenter);
    EXPECT_EQ(chart->GridGetAlignment(6, 3), Qt::AlignRight | Qt::AlignVCenter);

    // A narrowed range keeps the first window at the count found at opening.
    history().SetRangeStart(30);
    chart->Recalc();
    EXPECT_EQ(cell(chart, 3, 0), QStringLiteral("<p align=\"center\">59 Drawings</p>"));
    EXPECT_EQ(chart->Stats().RangeCount(), 30);
}

TEST_F(ChartFForm, WindowsSettingIsKeptOnlyWhenItDiffersFromTheDefault) {
    loadGame(fixture::Game{6, 0, 45});
    const QString section = QStringLiteral("chartf1"), key = QStringLiteral("drawgroups");
    // The three numbers fill the second to fourth windows, at columns 6, 9 and 12. The first
    // window takes its size from the range and is not part of the setting.
    cfg->SetString(section, key, QStringLiteral("30,20,5"), QString());
    TChartF* chart = openF();
    chart->tabset1->setCurrentIndex(1);
    EXPECT_EQ(cell(chart, 6, 0), QStringLiteral("<p align=\"center\">30 Drawings</p>"));
    EXPECT_EQ(cell(chart, 12, 0), QStringLiteral("<p align=\"center\">5 Drawings</p>"));
    chart->close();
    QCoreApplication::processEvents();
    // The fallback "none" cannot be mistaken for a list of windows, so the check tells a stored
    // value from an absent key.
    EXPECT_EQ(cfg->GetString(section, key, QStringLiteral("none")), QStringLiteral("30,20,5"));

    // 50,25,10 is the default. It is stored by hand first, so that finding "none" after the close
    // proves the key was removed and not just never written.
    cfg->SetString(section, key, QStringLiteral("50,25,10"), QString());
    openF()->close();
    QCoreApplication::processEvents();
    EXPECT_EQ(cfg->GetString(section, key, QStringLiteral("none")), QStringLiteral("none"));
}

TEST_F(ChartFForm, AGameWithoutABandShowsDashesAndNoBandOnTheGraphs) {
    // With 11 numbers of 80 the middle sum is 11 x 81 / 2 = 445.5, which is still shown although
    // the game has no band.
    loadGame(fixture::Game{11, 0, 80});
    TChartF* chart = openF();
    ASSERT_NE(chart, nullptr);
    EXPECT_FALSE(chart->Stats().HasBand());
    ui::GraphModel& m = chart->peGraph1->Model();
    // Only the sums themselves; a game with a band has two more series for its lower and upper
    // limits.
    EXPECT_EQ(m.SeriesCount(), 1);
    EXPECT_EQ(m.TableText(2, 1), QStringLiteral("445.5")); // more than ten numbers: the midpoint sum
    EXPECT_EQ(m.TableText(4, 1), QStringLiteral("-"));
    chart->tabset1->setCurrentIndex(1);
    EXPECT_EQ(chart->Grid->RowCount(), 6);
    for (int row = 2; row < 6; ++row)
        for (int col : {0, 1, 5, 14})
            EXPECT_EQ(cell(chart, col, row), QStringLiteral("-")) << col << "," << row;
    chart->tabset1->setCurrentIndex(2);
    const ui::GraphSeries& counts = m.Series(0);
    // Colours are written as TColor values, with red in the lowest byte, so 0x0000FF is red. With
    // no band there are no blue bars, and no yellow one either.
    for (const QColor& c : counts.pointColors)
        ASSERT_EQ(c, ui::ColorFromTColor(0x0000FF));
    for (int row : {4, 5, 6})
        EXPECT_EQ(m.TableText(row, 1), QStringLiteral("-"));
    // On the sum graph this same cell held 445.5; the frequency graph puts a dash there for such a
    // game.
    EXPECT_EQ(m.TableText(2, 1), QStringLiteral("-"));
}

TEST_F(ChartFForm, ListingTextsSortAndTheDrawingsOfASum) {
    TChartF* chart = openForty();
    ASSERT_NE(chart, nullptr);
    chart->tabset1->setCurrentIndex(3);
    ASSERT_TRUE(chart->ListingReady());
    ui::StringGrid& g = *chart->Grid;
    EXPECT_EQ(g.ColCount(), 5);
    // One row for each possible sum, 255 - 21 + 1 = 235, and one heading row.
    EXPECT_EQ(g.RowCount(), 255 - 21 + 2);
    EXPECT_EQ(cell(chart, 1, 0), QStringLiteral("TIMES  "));
    // Sum order: row 1 is 21, never drawn; sum 138 is row 118, drawn once in 40, in the last drawing.
    for (int col = 0; col < 5; ++col)
        EXPECT_EQ(cell(chart, col, 1), QStringLiteral("--- "));
    // In sum order a sum's row is the sum less the lowest sum, plus one for the heading. This
    // holds only until another column is sorted.
    const int row138 = 138 - 21 + 1;
    const char* texts[] = {"138  ", "1  ", "2.50", "1 ", "40 "};
    for (int col = 0; col < 5; ++col)
        EXPECT_EQ(cell(chart, col, row138), QLatin1String(texts[col])) << col;
    // Sum 100 last came in drawing 39. The listing counts the last drawing as 1 ago, so this is 40
    // - 39 + 1 = 2, unlike OUT on the bias grid, which starts at 0.
    EXPECT_EQ(cell(chart, 3, 100 - 21 + 1), QStringLiteral("2 "));
    EXPECT_EQ(chart->GridGridHint(3, row138),
              QStringLiteral("The sum of 138 last happened 1 drawings ago in draw number 40."));
    EXPECT_TRUE(chart->GridGridHint(0, 0).startsWith(
        QStringLiteral("This column shows all the possible sums for a pick 6 of 45 lottery.\n\nClick")));

    // Column 1 twice: most first (equal counts with the higher sums first), then least first.
    chart->GridClickCell(1, 0);
    EXPECT_EQ(chart->SortDirection(), -1);
    EXPECT_EQ(cell(chart, 0, 1), QStringLiteral("100  "));
    EXPECT_EQ(cell(chart, 0, 2), QStringLiteral("138  "));
    // Rows of undrawn sums show only dashes, so their order can be read only through ListingSum.
    // Among the sums drawn 0 times the highest, 255, comes first.
    EXPECT_EQ(chart->ListingSum(3), 255);
    ui::CellLook look;
    chart->GridGetCellColor(1, 0, look);
    EXPECT_EQ(look.background, ui::ColorFromTColor(0x00FFFF));
    chart->GridClickCell(1, 0);
    EXPECT_EQ(chart->SortDirection(), 1);
    // The second click turns the order of equal counts round as well: 21 is now the first of the
    // undrawn sums, and sum 100 with its 39 drawings ends the list.
    EXPECT_EQ(chart->ListingSum(1), 21);
    EXPECT_EQ(chart->ListingSum(g.RowCount() - 1), 100);
    // Another column: descending, but the sum column ascending.
    chart->GridClickCell(3, 0);
    EXPECT_EQ(chart->SortDirection(), -1);
    // This click also puts the rows back in sum order, which the row numbers in the clicks on
    // cells below rely on.
    chart->GridClickCell(0, 0);
    EXPECT_EQ(chart->SortDirection(), 1);

    // A count lists its drawings; other cells open nothing.
    bool shown = false;
    // The handler is registered before the click because it has to act on the dialog that the
    // click opens. It ends the dialog with reject, and the flag proves that it ran at all.
    testsupport::dialogs().expectForm("", [&](QDialog& d) {
        auto* hw = d.findChild<THitWith*>();
        ASSERT_NE(hw, nullptr);
        EXPECT_EQ(hw->List().Draws().size(), 39u);
        EXPECT_EQ(hw->windowTitle(), QStringLiteral("39 Drawings with sum 100"));
        shown = true;
        d.reject();
    });
    chart->GridClickCell(1, 100 - 21 + 1);
    EXPECT_TRUE(shown);
    chart->GridClickCell(0, row138);
    // Row 1 is sum 21, which has no drawings, so even a click in the count column opens no list.
    chart->GridClickCell(1, 1);
}

TEST_F(ChartFForm, SumGraphWindowAndItsKeys) {
    TChartF* chart = openForty();
    ASSERT_NE(chart, nullptr);
    // The window was resized after opening, so the graph is filled again for the new width before
    // its numbers are checked.
    chart->FillGrid();
    ui::GraphModel& m = chart->peGraph1->Model();
    EXPECT_EQ(chart->GraphCap(), 80);
    // The cap is 80, but the view holds no more points than there are drawings.
    EXPECT_EQ(m.PointsInView(), 40);
    EXPECT_EQ(m.ScrollPosition(), 0);
    EXPECT_EQ(m.PointAxisTitle(), QStringLiteral("Draw Numbers (1 - 40)"));
    EXPECT_EQ(m.Title(), QStringLiteral("Chart F - Sums for Test game"));
    ASSERT_EQ(m.SeriesCount(), 3);
    EXPECT_EQ(m.Series(1).values.value(0), 107);
    EXPECT_EQ(m.Series(2).values.value(0), 169);
    EXPECT_EQ(m.TableText(2, 1), QStringLiteral("138"));
    EXPECT_EQ(m.TableText(4, 1), QStringLiteral("107-169"));
    // Each drawing's label and sum are made when shown: the graph keeps no text per drawing.
    EXPECT_TRUE(m.Annotations().isEmpty());
    EXPECT_TRUE(m.PointLabels().isEmpty());
    // Points count from 0 and drawings from 1, so point 39 is drawing 40.
    EXPECT_EQ(m.NoteAt(0, 39), QStringLiteral("138"));
    EXPECT_EQ(m.PointLabel(39), QStringLiteral("40"));
    EXPECT_TRUE(m.AnnotationsShown());
    chart->close();
    QCoreApplication::processEvents();

    std::vector<int> sums;
    for (int d = 1; d <= 200; ++d) sums.push_back(100 + d % 50);
    buildSums(sums, 200);
    chart = openF();
    chart->resize(8 * chart->logicalDpiX(), 600);
    chart->FillGrid();
    ui::GraphModel& m2 = chart->peGraph1->Model();
    // The view opens on the latest drawings: 200 - 80 = 120 is the last possible position, and the
    // caption adds one to give 121 - 200.
    EXPECT_EQ(m2.ScrollPosition(), 120);
    EXPECT_EQ(m2.PointAxisTitle(), QStringLiteral("Draw Numbers (121 - 200)"));
    EXPECT_FALSE(chart->peGraph1->toolTip().isEmpty());
    struct Step {
        int key;
        Qt::KeyboardModifiers mods;
        int pos;
        const char* caption;
    } steps[] = {
        {Qt::Key_Home, Qt::NoModifier, 0, "Draw Numbers (1 - 80)"},
        {Qt::Key_PageDown, Qt::NoModifier, 80, "Draw Numbers (81 - 160)"},
        {Qt::Key_PageDown, Qt::NoModifier, 120, "Draw Numbers (121 - 200)"},
        {Qt::Key_PageUp, Qt::NoModifier, 41, "Draw Numbers (42 - 121)"},
        {Qt::Key_Left, Qt::ControlModifier, 0, "Draw Numbers (1 - 80)"},
        {Qt::Key_Right, Qt::ControlModifier, 80, "Draw Numbers (81 - 160)"},
        {Qt::Key_End, Qt::NoModifier, 120, "Draw Numbers (121 - 200)"},
    };
    // The steps build on each other. The second Page Down would reach 160 but stops at 120. Page
    // Up goes back 79, from 120 to 41, so drawing 121 stays in view, while Page Down moves on by
    // 80. Ctrl+Left from 41 stops at 0.
    for (const Step& s : steps) {
        QTest::keyClick(chart->peGraph1, Qt::Key(s.key), s.mods);
        EXPECT_EQ(m2.ScrollPosition(), s.pos) << s.caption;
        EXPECT_EQ(m2.PointAxisTitle(), QLatin1String(s.caption));
    }
    // The tip seen after opening must be gone once the keys have been used.
    EXPECT_TRUE(chart->peGraph1->toolTip().isEmpty());
    // The scroll bar reports the user's moves through the same step.
    chart->peGraph1->HorzScrollBar()->setValue(10);
    EXPECT_EQ(m2.PointAxisTitle(), QStringLiteral("Draw Numbers (11 - 90)"));
    // The frequency graph takes no scroll keys.
    chart->tabset1->setCurrentIndex(2);
    QTest::keyClick(chart->peGraph1, Qt::Key_Home);
    EXPECT_EQ(m2.PointAxisTitle(), QStringLiteral("Sums of the Numbers in Drawings of Test game"));
}

TEST_F(ChartFForm, FrequencyGraphColoursLegendAndShadowsKey) {
    TChartF* chart = openForty();
    ASSERT_NE(chart, nullptr);
    const QString section = QStringLiteral("chartf2"), key = QStringLiteral("chartf2-shadows");
    // The key must be absent up to this point, which shows that the first visit to the tab writes
    // it, not the opening of the chart.
    EXPECT_EQ(cfg->GetString(section, key, QStringLiteral("none")), QStringLiteral("none"));
    chart->tabset1->setCurrentIndex(2);
    EXPECT_NE(cfg->GetString(section, key, QStringLiteral("none")), QStringLiteral("none"));
    EXPECT_TRUE(chart->ShadowsOn());
    ui::GraphModel& m = chart->peGraph1->Model();
    EXPECT_EQ(m.Title(), QStringLiteral("F2: Tobrune Graph\u2122"));
    // The bars run from the lowest to the highest sum drawn, 138 - 100 + 1 = 39, with the undrawn
    // sums between them included. Point i is therefore sum 100 + i.
    ASSERT_EQ(m.PointCount(), 39); // sums 100..138
    const ui::GraphSeries& s = m.Series(0);
    EXPECT_EQ(s.values.value(0), 39);
    EXPECT_EQ(s.values.value(38), 1);
    EXPECT_EQ(s.pointColors.value(0), ui::ColorFromTColor(0x0000FF));  // 100: below the band
    EXPECT_EQ(s.pointColors.value(20), ui::ColorFromTColor(0xFF0000)); // 120: in the band
    // The yellow bar is sum 138 although it came once and sum 100 came 39 times, so this colour
    // does not follow the counts in the history.
    EXPECT_EQ(s.pointColors.value(38), ui::ColorFromTColor(0x00FFFF)); // 138: the most frequent sum
    EXPECT_EQ(m.Axis(0).step, 10); // midpoint 138
    EXPECT_EQ(m.TableText(2, 1), QStringLiteral("138"));
    // Shares are of all 40 drawings: 39 / 40 is 97.5% below the band and 1 / 40 is 2.5% within it.
    EXPECT_EQ(m.TableText(4, 1), QStringLiteral("39   97.5%"));
    EXPECT_EQ(m.TableText(5, 0), QStringLiteral("107-169 (blue):"));
    EXPECT_EQ(m.TableText(5, 1), QStringLiteral("1   2.5%"));
    // Each drawn sum's count stands over its bar, hidden until the user switches them on.
    EXPECT_EQ(m.NoteAt(0, 0), QStringLiteral("39"));
    EXPECT_EQ(m.NoteAt(0, 1), QString());
    EXPECT_EQ(m.NoteAt(0, 38), QStringLiteral("1"));
    EXPECT_FALSE(m.AnnotationsShown());
    // The action belongs to the graph control and not to a tab, so one pointer serves both graphs.
    // Its check mark has to be set anew with each fill.
    QAction* annotations = chart->peGraph1->AnnotationsAction();
    EXPECT_TRUE(annotations->isEnabled());
    EXPECT_FALSE(annotations->isChecked());
    annotations->trigger();
    EXPECT_TRUE(m.AnnotationsShown());
    // Filled again, they start hidden again; the sum graph's start shown and switch off.
    chart->Recalc();
    EXPECT_FALSE(m.AnnotationsShown());
    chart->tabset1->setCurrentIndex(0);
    EXPECT_TRUE(annotations->isChecked());
    annotations->trigger();
    EXPECT_FALSE(m.AnnotationsShown());
}

TEST_F(ChartFForm, ListingOpensOnTheMostFrequentSum) {
    ASSERT_TRUE(LoadDemo649(history()));
    TChartF* chart = openF();
    ASSERT_NE(chart, nullptr);
    chart->resize(900, 700);
    QCoreApplication::processEvents();
    chart->tabset1->setCurrentIndex(3);
    const ui::StringGrid& g = *chart->Grid;
    const int top = chart->Stats().MostFrequentSum();
    ASSERT_GT(chart->Stats().SumFrequency(top), 0);
    // Compares the chosen sum with every sum between the lowest and the highest seen. Equal counts
    // pass, so the test does not fix which of several equally frequent sums is chosen.
    for (int s = chart->Stats().LowestSeen(); s <= chart->Stats().HighestSeen(); ++s)
        ASSERT_LE(chart->Stats().SumFrequency(s), chart->Stats().SumFrequency(top)) << s;
    // The current row is turned into a sum through ListingSum, so the check needs no row
    // arithmetic.
    EXPECT_EQ(chart->ListingSum(g.Row()), top);
    EXPECT_EQ(cell(chart, 0, g.Row()), FormatInteger(top) + QStringLiteral("  "));
    // The rows in view are drawn sums, not the never-drawn lowest ones.
    EXPECT_GT(g.TopRow(), 1);
    EXPECT_NE(cell(chart, 0, g.TopRow()), QStringLiteral("--- "));
}

class ChartFPrint : public ChartPrintingTest {};

TEST_F(ChartFPrint, RangeBiasAndListingPrintWithTheirTitles) {
    auto* chart = openChart<TChartF>(15);
    ASSERT_NE(chart, nullptr);
    struct Tab {
        int tab;
        const char* title;
        const char* text;
    } tabs[] = {{1, "F1: Range Bias Chart", "Drawings"}, {3, "F3: Quorrel", "TIMES"}};
    for (const Tab& t : tabs) {
        chart->tabset1->setCurrentIndex(t.tab);
        // Both answers must be ready before they are needed: the handler for the print form before
        // the action is triggered, and the file name before the Print button is clicked inside it.
        testsupport::dialogs().expectForm(QString(), [&](QDialog& d) {
            auto& form = static_cast<TPrintReady&>(d);
            form.rbLandscape->click();
            testsupport::dialogs().expectSaveFile(pdf);
            form.BtnPrint->click();
        });
        chart->acPrint->trigger();
        const QString text = pdfText();
        EXPECT_TRUE(text.contains(QLatin1String(t.title))) << text.left(400).toStdString();
        EXPECT_TRUE(text.contains(QLatin1String(t.text)));
        // The fallback is true, so the check passes only if the landscape choice was really stored
        // under the chart's section.
        EXPECT_FALSE(cfg->GetBool(chart->Section(), QStringLiteral("Portrait"), true)) << t.tab;
    }
}

} // namespace

// Chart F over the demo 6/49 history on a real display, for a look by eye. Run under a display with
// RV_TEST_KEEP_PLATFORM=1 QT_QPA_PLATFORM=xcb RV_SHOT_DIR=<folder> and the options
// --gtest_also_run_disabled_tests --gtest_filter='*DISABLED_ShowsChartF*'.
namespace {

using testsupport::pause;

// The DISABLED_ prefix keeps this out of normal runs. It takes pictures for a person to judge and
// checks little beyond the opening of the chart.
TEST_F(ChartFForm, DISABLED_ShowsChartFOverTheDemoHistory) {
    const QString dir = qEnvironmentVariable("RV_SHOT_DIR");
    const auto shot = testsupport::lookShot;
    tHvh& h = history();
    ASSERT_TRUE(LoadDemo649(h));
    TChartF* chart = openF();
    ASSERT_NE(chart, nullptr);
    chart->setGeometry(30, 30, 1400, 850);
    chart->FillGrid();
    shot(chart, "chartf-f.png");
    QTest::keyClick(chart->peGraph1, Qt::Key_PageUp);
    shot(chart, "chartf-f-pgup.png");
    const char* names[] = {"", "chartf-f1.png", "chartf-f2.png", "chartf-f3.png"};
    for (int tab = 1; tab <= 3; ++tab) {
        chart->tabset1->setCurrentIndex(tab);
        shot(chart, names[tab]);
        // The frequency graph gets a picture only, and without a target folder no PDF can be
        // written.
        if (tab == 2 || dir.isEmpty()) continue;
        // An empty printer list takes the place of the system's while the form is open, so the
        // result does not depend on the machine. Passing nullptr afterwards ends the replacement.
        ui::SetSystemPrinterSource([] { return ui::SystemPrinters{}; });
        testsupport::dialogs().expectForm(QString(), [&](QDialog& d) {
            testsupport::dialogs().expectSaveFile(dir + (tab == 1 ? QStringLiteral("/chartf1.pdf")
                                                                  : QStringLiteral("/chartf3.pdf")));
            static_cast<TPrintReady&>(d).BtnPrint->click();
        });
        chart->acPrint->trigger();
        ui::SetSystemPrinterSource(nullptr);
    }
    // The loop ended on tab 3, so this click lands on the listing's count heading and sorts by it.
    chart->GridClickCell(1, 0);
    shot(chart, "chartf-f3-sorted.png");
}

} // namespace

namespace {

TEST_F(ChartFForm, AHistoryWithoutDrawingsOpensOnEveryTab) {
    fixture::build(history(), root + QStringLiteral("hist/empty.hvh"), fixture::Game{6, 0, 45, 0}, {});
    TChartF* chart = openF();
    ASSERT_NE(chart, nullptr);
    EXPECT_FALSE(chart->Stats().Ready());
    // Tab 0 comes last for two reasons: the chart already opens on it, so only a return from
    // another tab is a real switch, and the End key below has to reach the sum graph, which takes
    // scroll keys.
    for (int tab : {1, 2, 3, 0}) {
        chart->tabset1->setCurrentIndex(tab);
        EXPECT_EQ(chart->GridGridHint(0, 0), QString()) << tab;
        // No dialog is expected here, as there are no drawings to list.
        chart->GridClickCell(1, 1);
    }
    // There is no result to compare; with no drawings to scroll to, the key only has to be handled
    // without failing.
    QTest::keyClick(chart->peGraph1, Qt::Key_End);
}

} // namespace
