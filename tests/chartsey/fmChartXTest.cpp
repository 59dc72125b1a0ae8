// Chart X's window: the stored group loaded and kept per bonus mode, the pad's hit test, the k-of-n grid,
// typing into the numbers box, best and worst numbers, and the wheel hand-over.
#include "../charts/ChartFixture.h"
#include "ScoreboardFixture.h"
#include "LookByEye.h"
#include "RecordingLauncher.h"
#include "fmChartX.h"
#include "uInstallerFile.h"

#include <QLineEdit>
#include <QTest>

using namespace charttest;

namespace {

// Drives TChartX, opened as chart 33, around one group of test numbers. The group is put into cfg
// before the chart opens; pad clicks, typing and the add actions then change it, and the numbers
// box and the k-of-n grid follow. Closing the chart stores the group again, and a change of bonus
// mode swaps it for the group of the new mode. The tests also follow the group into the wheel
// record, the hints and the printed note.
class ChartXForm : public ChartTest {
protected:
    TChartX* openX() {
        auto* chart = openChart<TChartX>(33);
        EXPECT_NE(chart, nullptr);
        return chart;
    }
};

TEST_F(ChartXForm, LoadsTheStoredGroupShowsItsCountsAndStoresItOnClosing) {
    cfg->SetTestNumbers(QStringLiteral("03,07,55,09"));
    TChartX* chart = openX();
    ASSERT_NE(chart, nullptr);
    EXPECT_EQ(chart->TabCaption(0), QStringLiteral("X: Nemtrial\u2122"));
    // 55 is above the game's highest number, 49, so it is dropped on loading and three numbers
    // remain.
    EXPECT_EQ(chart->edNumbers->text(), QStringLiteral("03-07-09-"));
    ui::StringGrid& g = *chart->Grid;
    // The grid keeps nine rows whatever the group's size: two heading rows, then k matches in row
    // k + 2. With three numbers, row 5 is the last one filled and row 6 stays blank.
    EXPECT_EQ(g.RowCount(), 9);
    EXPECT_EQ(g.PlainText(0, 2), QStringLiteral("None of 3     "));
    EXPECT_EQ(g.PlainText(0, 5), QStringLiteral("3 of 3     "));
    EXPECT_EQ(g.PlainText(0, 6), QString());

    // Three more numbers make a group of six, which brings row 2 + 6 = 8 into use.
    for (int n : {11, 12, 13}) chart->PadClick(n);
    EXPECT_EQ(g.PlainText(0, 8), QStringLiteral("6 of 6     "));
    // A drawing counts under one k only, so the counts from 0 to 6 add up to the drawings in the
    // range.
    std::uint32_t sum = 0;
    for (int k = 0; k <= 6; ++k) sum += chart->Group().Matches(k);
    EXPECT_EQ(int(sum), history().RangeCount());
    chart->PadClick(7); // a member leaves
    EXPECT_EQ(chart->edNumbers->text(), QStringLiteral("03-09-11-12-13-"));

    chart->acClearExecute();
    EXPECT_EQ(g.PlainText(0, 0), QStringLiteral("No Numbers Selected"));
    EXPECT_EQ(g.PlainText(0, 2), QString());
    chart->PadClick(40);
    chart->PadClick(2);
    chart->close();
    // The stored text keeps the order in which the numbers were clicked, 40 before 02, and is not
    // sorted.
    EXPECT_EQ(cfg->GetTestNumbers(), QStringLiteral("40,02"));
}

TEST_F(ChartXForm, PadHitTest) {
    TChartX* chart = openX();
    ASSERT_NE(chart, nullptr);
    struct Case { int x, y, n; };
    // The cases fit cells 29 pixels wide and 25 high after a margin of 4, with ten numbers down
    // each column: number = 10 * ((x - 4) / 29) + (y - 4) / 25 in whole division. For (32, 253)
    // that is 10 * 0 + 9 = 9, and one pixel past the column's edge, (33, 4), gives 10. Results of
    // 0 or above the highest number come back as -1.
    const Case cases[] = {
        {4, 4, -1},    // number 0 is not on the pad
        {4, 29, 1},    // the first pixel of 01's cell
        {32, 4 + 25 * 9 + 24, 9}, // the last pixels of 09's cell
        {33, 4, 10},   // next column
        {4 + 29 * 3, 4 + 25 * 9, 39},
        {4 + 29 * 4, 4 + 25 * 9, 49},
        {4 + 29 * 5, 4, -1},  // 50: above the highest
        {4 + 29 * 7, 4, -1},  // a column beyond the pad
        {10, 4 + 25 * 10, -1}, // below the tenth row
    };
    for (const Case& c : cases) EXPECT_EQ(chart->PadNumberAt(QPoint(c.x, c.y)), c.n) << c.x << "," << c.y;
}

TEST_F(ChartXForm, TypingBeepsAtRefusedNumbersAndReadsTheGroupBack) {
    TChartX* chart = openX();
    ASSERT_NE(chart, nullptr);
    chart->edNumbers->setFocus();
    // Only digits are typed; the box adds the dash after each complete number.
    QTest::keyClicks(chart->edNumbers, QStringLiteral("0512"));
    EXPECT_EQ(chart->edNumbers->text(), QStringLiteral("05-12-"));
    EXPECT_EQ(chart->Group().Count(), 2);
    // The 5 could begin a valid number, but the 0 would make 50 and is refused. The 5 stays
    // selected, so the next key replaces it, and a half-typed number does not count in the group.
    QTest::keyClicks(chart->edNumbers, QStringLiteral("50"));
    EXPECT_EQ(chart->edNumbers->text(), QStringLiteral("05-12-5"));
    EXPECT_EQ(chart->edNumbers->selectedText(), QStringLiteral("5"));
    EXPECT_EQ(chart->Group().Count(), 2);
}

TEST_F(ChartXForm, BestAndWorstAddANumberAndTheBonusOnlyGroupIsKeptApart) {
    loadGame(fixture::Game{5, 1, 39, 0x40});
    history().SetStructureBonusHighest(0, 10);
    // Works out the range limits again after the bonus numbers' highest was set to 10, before the
    // chart opens on them.
    history().RecomputeRangeLimits();
    cfg->SetTestNumbers(QStringLiteral("01,02"));
    TChartX* chart = openX();
    ASSERT_NE(chart, nullptr);
    chart->acAddBest->trigger();
    EXPECT_EQ(chart->Group().Count(), 3);
    chart->acAddWorst->trigger();
    EXPECT_EQ(chart->Group().Count(), 4);
    // Taken before the mode changes, to compare with the group that comes back later.
    const QString main = chart->Group().StoredText();
    cfg->SetTestNumbers(main); // what the chart keeps
    chart->acBonusOnly->trigger();
    EXPECT_EQ(history().BonusMode(), bmBonusOnly);
    // The bonus-only group has nothing stored yet, so it starts empty and does not take over the
    // four main numbers.
    EXPECT_EQ(chart->Group().Count(), 0);
    EXPECT_GE(chart->Highest(), 1);
    chart->AddNumber(1);
    chart->acBonusON->trigger();
    EXPECT_EQ(chart->Group().StoredText(), main);
    // GetTestNumbers takes no mode; its answer follows the history's current one. Going back to
    // bonus only must therefore bring up the 01 added there, not the main group.
    history().SetBonusMode(bmBonusOnly);
    EXPECT_EQ(cfg->GetTestNumbers(), QStringLiteral("01"));
}

TEST_F(ChartXForm, WheelHandsTheGroupToTheWheelProgram) {
    testsupport::RecordingLauncher launcher;
    setInstallerLauncher(&launcher);
    cfg->WheelsReady = true;
    cfg->FoundWheelExe = root + QStringLiteral("bin/wheel");
    cfg->SetTestNumbers(QStringLiteral("30,04,17"));
    TChartX* chart = openX();
    ASSERT_NE(chart, nullptr);
    chart->acWheel->trigger();
    const QString file = cfg->GetHistoryDir() + QStringLiteral("evzelt.whl");
    EXPECT_EQ(launcher.args, QStringList{QStringLiteral("/f") + file});
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray record = f.readAll();
    // Guards the byte reads below. Byte 17 is the count, and the numbers follow in stored order,
    // 30, 4, 17, without sorting.
    ASSERT_EQ(record.size(), 123);
    EXPECT_EQ(record.at(17), 3);
    EXPECT_EQ(record.at(18), 30);
    EXPECT_EQ(record.at(19), 4);
    EXPECT_EQ(record.at(20), 17);
    // Taken back before the local launcher goes out of scope.
    setInstallerLauncher(nullptr);
}

} // namespace

namespace {

TEST_F(ChartXForm, HintsOfTheCountRowsNameTheGroup) {
    cfg->SetTestNumbers(QStringLiteral("01,02,03,04,05,06"));
    TChartX* chart = openX();
    ASSERT_NE(chart, nullptr);
    // Row 8 stands for 8 - 2 = 6 matches and row 2 for none. Row 9 lies past the last row and must
    // give an empty hint.
    EXPECT_EQ(chart->GridHint(0, 8), QStringLiteral("This row shows how many drawings contained exactly 6 of your group of 6 numbers."));
    EXPECT_TRUE(chart->GridHint(1, 8).startsWith(QStringLiteral("Exactly 6 of your numbers were in ")));
    EXPECT_TRUE(chart->GridHint(2, 2).endsWith(QStringLiteral(" drawings in the current range contained None of your numbers.")));
    EXPECT_EQ(chart->GridHint(0, 9), QString());
}

} // namespace

namespace {

class ChartXPrint : public ChartPrintingTest {};

TEST_F(ChartXPrint, PrintsTheGridWithTheGroupAsItsNote) {
    // 44 is stored first on purpose for the check of the note, which must begin with 01,02: the
    // printed list is in rising order even though the stored one is not.
    cfg->SetTestNumbers(QStringLiteral("44,01,02,03,04,05,06,07,08,09,10,11,12,13,14,15"));
    auto* chart = openChart<TChartX>(33);
    ASSERT_NE(chart, nullptr);
    scoreboardtest::printToPdf(*chart, QStringLiteral("Chart X"), pdf);
    const QString text = pdfText();
    EXPECT_TRUE(text.contains(QStringLiteral("Chart X - Nemtrial"))) << text.left(600).toStdString();
    EXPECT_TRUE(text.contains(QStringLiteral("with 16 numbers in Test game")));
    EXPECT_TRUE(text.contains(QStringLiteral("Your 16 numbers: 01,02")));
    EXPECT_TRUE(text.contains(QStringLiteral("RPT #X")));
    EXPECT_TRUE(text.contains(QStringLiteral("16-Number Test Results")));
}

// A 6-number group over the demo 6/49 history on a real display, and its printed page, for a look by eye.
// Run under a display with RV_DEMO=<demo649.hvh> RV_TEST_KEEP_PLATFORM=1 QT_QPA_PLATFORM=xcb
// RV_SHOT_DIR=<folder> and --gtest_also_run_disabled_tests --gtest_filter='*DISABLED_ShowsASixNumberGroup*'.
TEST_F(ChartXPrint, DISABLED_ShowsASixNumberGroupOverADemoHistory) {
    const QString dir = qEnvironmentVariable("RV_SHOT_DIR");
    // Stops the test if RV_DEMO does not name a history that can be loaded.
    ASSERT_TRUE(history().LoadFromFile(qEnvironmentVariable("RV_DEMO")));
    // Set before the group is stored, because test numbers are kept separately for each bonus
    // mode.
    history().SetBonusMode(bmNoBonus);
    cfg->SetTestNumbers(QStringLiteral("05,11,17,23,38,44"));
    auto* chart = openChart<TChartX>(33);
    ASSERT_NE(chart, nullptr);
    chart->show();
    testsupport::lookShot(chart, "chartX.png");
    if (!dir.isEmpty()) scoreboardtest::printToPdf(*chart, QStringLiteral("Chart X"), dir + QStringLiteral("/chartX.pdf"));
}

} // namespace
