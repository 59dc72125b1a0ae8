// Chart A's window offscreen: tabs and their captions, the grid over the store, the sub-run option kept
// across closing, the click into the hit-with chart, the bonus guard, a bonus click during a chart 9
// search, and printing.
#include "../charts/ChartFixture.h"
#include "CompanionFixture.h"
#include "Fmt.h"
#include "TestEnv.h"
#include "TarqNumbers.h"
#include "fmChart9.h"
#include "fmChartA.h"
#include "fmHitWith.h"

#include <QAction>
#include <QDialog>
#include <QTabBar>
#include <QTest>

using namespace charttest;

namespace {

// Fixture for chart A's window. A test fills the history with load or makeHistory, opens the chart
// through openA, acts on its tabs, headings and actions, and reads the grid back as trimmed text
// through column. The chart reads the range, bonus mode and number sets of the shared history, so
// these are set before it opens.
class ChartATest : public ChartTest {
protected:
    void TearDown() override {
        // The factory is static and outlives a test, while the lambdas stored in it capture this
        // fixture and a test's locals. It is emptied first, so that nothing later can call into
        // them.
        TChart9::ProgressFactory() = nullptr;
        ChartTest::TearDown();
    }
    // The drawings of a game, all in the range, with no number sets built yet.
    void load(const fixture::Game& game, const std::vector<std::vector<int>>& drawings) {
        tHvh& h = history();
        fixture::build(h, root + QStringLiteral("hist/game.hvh"), game, fixture::drawsOf(drawings));
        // Swapping with an empty temporary drops the sets that building the history may have left,
        // so the chart can't be served from them.
        tMapArray().swap(h.NumberSets());
        h.SetRangeEnd(int(drawings.size()));
        h.SetRangeStart(1);
        // The mode follows the game: 6/49 without a bonus gets bmNoBonus, while b = 1 gets
        // bmIncluded. A test that needs another mode sets it after load.
        h.SetBonusMode(game.b > 0 ? bmIncluded : bmNoBonus);
    }
    TChartA* openA() { return openChart<TChartA>(10); }
    // Starts at row 1 because row 0 holds the headings, and trims because cells are padded, as in
    // " 20-21  ". It takes the base form so that it can read chart 9's grid too. A result without
    // runs still gives one empty string, from the blank row.
    QStringList column(TChartForm* c, int col) const {
        QStringList texts;
        for (int r = 1; r < c->Grid->RowCount(); ++r)
            texts << c->Grid->DisplayText(col, r).trimmed();
        return texts;
    }
    // Shared by the fake progress windows of a test; as a member it outlives each of them.
    c9::FakeProgress::Log log;
};

TEST_F(ChartATest, OneTabPerRunLengthWithCaptionsThatGrowOnTheShownTab) {
    TChartA* chart = openA();
    ASSERT_NE(chart, nullptr);
    EXPECT_EQ(chart->windowTitle(), QStringLiteral("Chart A - Test game"));
    ASSERT_EQ(chart->tabset1->count(), 5);
    // The qualified call asks for the base form's caption, whatever TChartA declares under that
    // name.
    EXPECT_EQ(chart->TChartForm::TabCaption(0), QStringLiteral("A: Lummoch"));
    EXPECT_EQ(chart->TChartForm::TabCaption(1), QStringLiteral("1: Triads"));
    EXPECT_EQ(chart->TChartForm::TabCaption(2), QStringLiteral("2: Quads"));

    chart->tabset1->setCurrentIndex(1);
    EXPECT_EQ(chart->TChartForm::TabCaption(0), QStringLiteral("A: Pairs"));
    EXPECT_EQ(chart->TChartForm::TabCaption(1), QStringLiteral("1: Neighboring Triads"));
    // A tab's run length is its index plus 2, so tab 1 counts runs of three.
    EXPECT_EQ(chart->Statistics().K(), 3);
    chart->tabset1->setCurrentIndex(2);
    EXPECT_EQ(chart->TChartForm::TabCaption(1), QStringLiteral("1: Triads"));
    EXPECT_EQ(chart->TChartForm::TabCaption(2), QStringLiteral("2: Neighboring Quads"));
}

TEST_F(ChartATest, TheGridShowsTheRunsMostHitsFirstAndSortsByEveryHeading) {
    // The first drawing gives 3-4 and 20-21, the second 20-21 again, the third 8-9, although its
    // numbers are not in order. That makes three different pairs, hence four grid rows with the
    // heading.
    load(fixture::Game{6, 0, 49, 0}, {{3, 4, 20, 21, 40, 45}, {20, 21, 30, 33, 41, 45}, {1, 11, 20, 30, 8, 9}});
    TChartA* chart = openA();
    ui::StringGrid& g = *chart->Grid;
    ASSERT_EQ(g.ColCount(), 3);
    ASSERT_EQ(g.RowCount(), 4);
    EXPECT_EQ(g.DisplayText(0, 0), QStringLiteral("Hits"));
    EXPECT_EQ(g.DisplayText(1, 0), QStringLiteral(" 2-number Neighbors (3 Pairs)"));
    EXPECT_EQ(g.DisplayText(2, 0), QStringLiteral("SUM "));
    EXPECT_EQ(g.DisplayText(0, 1), QStringLiteral("2"));
    EXPECT_EQ(g.DisplayText(1, 1), QStringLiteral(" 20-21  "));
    EXPECT_EQ(g.DisplayText(2, 1), QStringLiteral("41 "));
    // 20-21 leads with two hits; the two pairs with one hit each follow by their numbers.
    EXPECT_EQ(column(chart, 1), (QStringList{"20-21", "03-04", "08-09"}));
    EXPECT_EQ(chart->GridGridHint(2, 1), QStringLiteral("20+21 = 41."));
    EXPECT_EQ(chart->GridGridHint(1, 1), QStringLiteral("Click to see hits with 20-21."));
    // The hint counts every occurrence, not each different pair: 2 + 1 + 1 = 4 over 3 drawings is
    // 133.3%.
    EXPECT_TRUE(chart->GridGridHint(0, 0).endsWith(QStringLiteral("4 Neighboring Pairs were found = 133.3% of drawings.")))
        << chart->GridGridHint(0, 0).toStdString();

    chart->GridClickCell(1, 0); // numbers: the smallest first
    EXPECT_EQ(column(chart, 1), (QStringList{"03-04", "08-09", "20-21"}));
    // A second click on the same heading reverses the order.
    chart->GridClickCell(1, 0);
    EXPECT_EQ(column(chart, 1), (QStringList{"20-21", "08-09", "03-04"}));
    chart->GridClickCell(2, 0); // the sums, largest first
    EXPECT_EQ(column(chart, 2), (QStringList{"41", "17", "7"}));
    ui::CellLook look;
    // This relies on the click just above: the gradient is checked on the heading that the grid is
    // now sorted by.
    chart->GridGetCellGradient(2, 0, look);
    EXPECT_TRUE(look.gradientTo.isValid());
    chart->GridClickCell(0, 0);
    EXPECT_EQ(column(chart, 0), (QStringList{"2", "1", "1"}));
}

TEST_F(ChartATest, WithoutARunTheHeadingSaysNoneOverOneEmptyRow) {
    // Neighbours in these drawings differ by two, so no run exists at all.
    load(fixture::Game{6, 0, 49, 0}, {{2, 4, 6, 8, 10, 12}, {1, 3, 5, 7, 9, 11}});
    TChartA* chart = openA();
    EXPECT_EQ(chart->Grid->RowCount(), 2);
    EXPECT_EQ(chart->Grid->DisplayText(1, 0), QStringLiteral(" 2-number Neighbors (None)"));
    EXPECT_EQ(chart->Grid->DisplayText(0, 1), QString());
    EXPECT_EQ(chart->PrintTitle().section(QLatin1Char('\r'), 0, 0), QStringLiteral("A. 0 Neighboring Pairs"));
    chart->GridClickCell(1, 1); // nothing to show: no window opens
}

TEST_F(ChartATest, TheSubRunOptionRecomputesAtOnceAndIsKeptAcrossClosing) {
    load(fixture::Game{6, 0, 49, 0}, {{5, 6, 7, 20, 30, 40}, {12, 13, 15, 22, 33, 44}});
    TChartA* chart = openA();
    // 5-6-7 counts as two pairs, 05-06 and 06-07, until sub-runs are excluded. 12-13 belongs to no
    // longer run, since 14 is missing, and so it stays.
    EXPECT_EQ(column(chart, 1), (QStringList{"05-06", "06-07", "12-13"}));
    chart->acNoSubCombos->trigger();
    EXPECT_TRUE(chart->ExcludeSubRuns());
    EXPECT_EQ(column(chart, 1), (QStringList{"12-13"}));
    EXPECT_TRUE(chart->GridGridHint(1, 1).endsWith(
        QStringLiteral(" Right-click and uncheck \"Exclude sub-combinations\" to show them as well.")));
    // Cleared so that the flag checked after closing can only come from the close storing the
    // option.
    cfg->SetModified(false);
    chart->close();
    EXPECT_TRUE(cfg->GetBool(QStringLiteral("chartA"), QStringLiteral("no-sub-combos"), false));
    EXPECT_TRUE(cfg->Modified());

    chart = openA();
    EXPECT_TRUE(chart->acNoSubCombos->isChecked());
    EXPECT_EQ(column(chart, 1), (QStringList{"12-13"}));
    chart->acNoSubCombos->trigger();
    chart->close();
    // Back at its default: the key goes.
    EXPECT_TRUE(cfg->GetBool(QStringLiteral("chartA"), QStringLiteral("no-sub-combos"), true));
    // Asking with both defaults proves that the key is gone: a stored value would give the same
    // answer twice.
    EXPECT_FALSE(cfg->GetBool(QStringLiteral("chartA"), QStringLiteral("no-sub-combos"), false));
}

TEST_F(ChartATest, ARunOpensItsDrawingsAndInBonusOnlyModeEachCountIsItsListsLength) {
    c9::makeHistory(history(), {"5/30+2", 5, 2, 30}, 150, 4, 1, 150, bmBonusOnly);
    tMapArray().swap(history().NumberSets());
    TChartA* chart = openA();
    ASSERT_EQ(history().BonusMode(), bmBonusOnly); // two bonus numbers: no guard
    // At least two runs are needed, so that the loop compares more than one count with its list.
    ASSERT_GE(chart->Grid->RowCount(), 3);
    for (int r = 1; r < chart->Grid->RowCount(); ++r) {
        const int hits = ParseLooseInteger(chart->Grid->DisplayText(0, r));
        const QString numbers = chart->Grid->DisplayText(1, r).trimmed();
        bool shown = false;
        // The handler must be registered before the click, because it runs inside GridClickCell.
        // Its reject closes the window and lets the click return, after which shown tells whether
        // it ran.
        testsupport::dialogs().expectForm("", [&](QDialog& d) {
            auto* hw = d.findChild<THitWith*>();
            ASSERT_NE(hw, nullptr);
            EXPECT_EQ(int(hw->List().Draws().size()), hits) << numbers.toStdString();
            EXPECT_EQ(hw->windowTitle().contains(Fmt("%d Hits with Neighbors %s", {hits, numbers})), true)
                << hw->windowTitle().toStdString();
            shown = true;
            d.reject();
        });
        chart->GridClickCell(1, r);
        EXPECT_TRUE(shown);
    }
}

TEST_F(ChartATest, AOneBonusGameShowsMainNumbersOnlyWhileTheChartIsOpen) {
    // The seventh number is the bonus, 3. If it counted, 02-03 would show up beside 01-02, so the
    // single row expected below proves that it is left out.
    load(fixture::Game{6, 1, 49, 0}, {{1, 2, 20, 30, 40, 45, 3}, {1, 2, 20, 30, 40, 45, 3}});
    // Replaces the bmIncluded that load chose. One bonus number per drawing can never form a pair,
    // so the chart switches the mode while open and puts it back on closing.
    history().SetBonusMode(bmBonusOnly);
    TChartA* chart = openA();
    EXPECT_EQ(history().BonusMode(), bmLeftOut);
    EXPECT_FALSE(chart->btnBonusOnly->isVisible());
    EXPECT_EQ(column(chart, 1), (QStringList{"01-02"}));
    EXPECT_EQ(column(chart, 0), (QStringList{"2"}));
    chart->close();
    EXPECT_EQ(history().BonusMode(), bmBonusOnly);
}

// The running search works on its own copy of the range's sets, so chart A rebuilding the history's sets
// under it changes nothing of its result: no deferral is needed for chart A's bonus click.
TEST_F(ChartATest, ABonusClickDuringAChart9SearchLeavesTheSearchsResultAsItWas) {
    // A plain fake window serves the searches that run while chart 9 opens and changes tabs; the
    // acting one replaces it only once the expected result is taken.
    TChart9::ProgressFactory() = [this]() -> std::unique_ptr<tSearchProgress> {
        return std::make_unique<c9::FakeProgress>(log);
    };
    c9::makeHistory(history(), {"5/30+2", 5, 2, 30}, 300, 7, 1, 300, bmIncluded);
    TChartA* a = openA();
    auto* nine = openChart<TChart9>(9);
    ASSERT_NE(nine, nullptr);
    nine->tabset1->setCurrentIndex(1);
    const QStringList before = column(nine, 1);
    ASSERT_GT(before.size(), 1);

    bool clicked = false;
    TChart9::ProgressFactory() = [&]() -> std::unique_ptr<tSearchProgress> {
        auto p = std::make_unique<c9::FakeProgress>(log);
        p->onMessages = [&](c9::FakeProgress&) {
            // The messages can come many times in a search, but only the first one may click.
            if (clicked) return;
            clicked = true;
            a->acBonusOnly->trigger();
        };
        return p;
    };
    ASSERT_TRUE(nine->SetBestCount(nine->BestCount())); // a fresh search of the same tab
    // The click happens only inside a search, so this also proves that one ran; otherwise the
    // comparison at the end would say nothing.
    ASSERT_TRUE(clicked);
    // Chart A rebuilt the sets during the search: they now hold the bonus numbers only.
    const std::uint8_t* rec = history().DrawingRecord(1) + hvhrec::Numbers;
    // In this 5+2 game rec[0] is a main number and rec[5] the first bonus number. The range starts
    // at drawing 1, whose set is element 0.
    EXPECT_TRUE(history().NumberSets()[0].Has(rec[5]));
    EXPECT_FALSE(history().NumberSets()[0].Has(rec[0]));
    EXPECT_EQ(a->Statistics().K(), 2);
    EXPECT_EQ(column(nine, 1), before);
}

// Built on the printing fixture for printNow, not on ChartATest, so load and openA are not
// available and the test prepares its history itself.
class ChartAPrintTest : public ChartPrintingTest {};

TEST_F(ChartAPrintTest, TheTitleCarriesTheTabAndTheCountOfRunsFound) {
    std::vector<fixture::Draw> draws;
    QDate d(2024, 1, 1);
    // Twelve different pairs, 2-3 up to 24-25, two to a drawing.
    for (int s = 2; s <= 24; s += 4) {
        // Six drawings: s = 2 gives 2-3 and 24-25, s = 22 gives 22-23 and 44-45. The two pairs
        // never touch, and 47 and 49 have no neighbour, so there are twelve pairs and no triad, as
        // the second tab's title confirms.
        draws.push_back({d, {s, s + 1, s + 2 + 20, s + 3 + 20, 49, 47}});
        d = d.addDays(3);
    }
    fixture::build(history(), root + QStringLiteral("hist/game.hvh"), fixture::Game{6, 0, 49, 0}, draws);
    tMapArray().swap(history().NumberSets());
    history().SetRangeEnd(int(draws.size()));
    history().SetRangeStart(1);
    auto* chart = openChart<TChartA>(10);
    ASSERT_NE(chart, nullptr);
    ASSERT_EQ(chart->Statistics().Store().Count(), 12);
    EXPECT_EQ(chart->PrintTitle(), QStringLiteral("A. 12 Neighboring Pairs\rTest game (game)"));
    const QString text = printNow(chart);
    EXPECT_TRUE(text.contains(QStringLiteral("RPT #A"))) << text.left(400).toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("A. 12 Neighboring Pairs"))) << text.left(400).toStdString();
    // A cell text in the output shows that the rows are printed, not just the title.
    EXPECT_TRUE(text.contains(QStringLiteral("02-03")));

    chart->tabset1->setCurrentIndex(1);
    EXPECT_TRUE(chart->PrintTitle().startsWith(QStringLiteral("A1. 0 Neighboring Triads\r")));
}

} // namespace

namespace {

// By eye: RV_SHOT_DIR=dir build/tests/test_charts6d --gtest_also_run_disabled_tests
// --gtest_filter='*ShowsChartA*' leaves pictures of the pairs and triads tabs and the printed pairs in dir.
TEST_F(ChartATest, DISABLED_ShowsChartAOverTheDemoHistory) {
    tHvh& h = history();
    ASSERT_TRUE(h.LoadFromFile(testsupport::buildDataPath(QStringLiteral("demo649.hvh"))));
    tMapArray().swap(h.NumberSets());
    h.SetRangeEnd(h.DrawingCount() - 1);
    h.SetRangeStart(1);
    TChartA* chart = openA();
    ASSERT_NE(chart, nullptr);
    const QString dir = qEnvironmentVariable("RV_SHOT_DIR");
    chart->setGeometry(40, 40, 900, 860);
    // Runs the event loop for a while so that the window is painted before it is grabbed.
    QTest::qWait(600);
    // Without a directory the test ends here, having only opened the chart, and writes nothing.
    if (dir.isEmpty()) return;
    chart->grab().save(dir + QStringLiteral("/chartA-0.png"));
    // With no printers listed, printing asks for a file to save, which the next line answers. The
    // source is global, so it is reset right after printing.
    ui::SetSystemPrinterSource([] { return ui::SystemPrinters{}; });
    testsupport::dialogs().expectSaveFile(dir + QStringLiteral("/chartA-0.pdf"));
    chart->acPrintNow->trigger();
    ui::SetSystemPrinterSource(nullptr);
    chart->tabset1->setCurrentIndex(1);
    QTest::qWait(600);
    chart->grab().save(dir + QStringLiteral("/chartA-1.png"));
}

} // namespace
