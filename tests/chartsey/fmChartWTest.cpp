// Chart W's window: the bounds and count, the chosen numbers and the k-of-n grid, the methods and their
// settings, Clear, the wheel hand-over, and printing with the note.
#include "fmChartW.h"
#include "CellMarkup.h"
#include "ScoreboardFixture.h"
#include "RecordingLauncher.h"
#include "TarqNumbers.h"
#include "fmHitWith.h"
#include "uInstallerFile.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFontMetrics>
#include <QLineEdit>
#include <QTest>
#include <QLabel>
#include <QPlainTextEdit>
#include <QSpinBox>

using namespace charttest;
using namespace scoreboardtest;

namespace {

// Drives TChartW, opened as chart 32, from stored picks to what the user sees. A test first writes
// its picks into the shared history and its "chartw" settings into cfg, because the chart takes
// both up while opening. It then changes the count, the method or an action, and checks the chosen
// numbers in Stats() against the memo, the caption, the grid, the wheel record or the printed
// page. Closing the chart and choosing a default method write back to cfg, while Clear reaches
// into the history itself.
class ChartWForm : public ChartTest {
protected:
    // The bet size of 6 sets figures used throughout: the count's minimum is 6 + 1 = 7, and the
    // grid has one row for each of 0 to 6 matches. Changing it breaks the loops up to 6 and the
    // row numbers.
    void SetUp() override {
        ChartTest::SetUp();
        history().SetBetSize(6);
    }
    // Picks of chart 3 (ten numbers) and the given forced numbers, ranked into the history.
    void storePicks(const std::vector<int>& forced = {}, const std::vector<int>& excluded = {}) {
        // Without arguments the forced and excluded lists are empty, so the ranking rests on the
        // ten numbers under '3' alone.
        history().RankNumbers(
            picksRecord(55, {{'3', {2, 5, 11, 14, 20, 23, 31, 38, 41, 44}}, {'F', forced}, {'X', excluded}}));
    }
    // ASSERT_NE can't be used in a function that returns a value, so a null chart is only reported
    // here and callers assert again before using the pointer.
    TChartW* openW() {
        auto* chart = openChart<TChartW>(32);
        EXPECT_NE(chart, nullptr);
        return chart;
    }
};

TEST_F(ChartWForm, OpensWithTheBoundsTheStoredCountAndTheGroupTest) {
    storePicks({4, 9, 30}, {1, 2, 3, 6, 7});
    cfg->SetInteger(QStringLiteral("chartw"), QStringLiteral("qpselected"), 12, 18);
    TChartW* chart = openW();
    ASSERT_NE(chart, nullptr);
    EXPECT_EQ(chart->TabCaption(0), QStringLiteral("W: QindlePicks\u2122"));
    ASSERT_EQ(history().BetSize(), 6);
    // The lower bound is bet size plus one; the upper is the 49 numbers of the game less the five
    // excluded, 49 - 5 = 44.
    EXPECT_EQ(chart->lbBounds->text(), QStringLiteral("(7 to 44)"));
    EXPECT_EQ(chart->edCount->minimum(), 7);
    EXPECT_EQ(chart->edCount->value(), 12);
    // Held by reference, so the counts read after Recalc below are the new ones.
    const tChartWStats& s = chart->Stats();
    // An assertion, since the next line copies the first three elements. The forced numbers must
    // lead the list, in the order they were given.
    ASSERT_EQ(s.TakenCount(), 12);
    EXPECT_EQ(std::vector<int>(s.Chosen().begin(), s.Chosen().begin() + 3), (std::vector<int>{4, 9, 30}));
    for (int x : {1, 2, 3, 6, 7})
        EXPECT_FALSE(s.IsChosen(x)) << x;
    EXPECT_EQ(chart->Memo->toPlainText(), s.MemoText());
    EXPECT_EQ(chart->lbCaption->text(), QStringLiteral("Your best 12 numbers:"));
    EXPECT_TRUE(chart->acWheel->isEnabled());
    ui::StringGrid& g = *chart->Grid;
    // Row 0 is the title, row 1 the column captions, and k matches stand in row k + 2. Six matches
    // are therefore in row 8, the ninth row, and "3 of 6" is in row 5.
    EXPECT_EQ(g.RowCount(), 9);
    EXPECT_EQ(g.PlainText(0, 0), QStringLiteral("12-Number Group Test (55 Drawings)"));
    EXPECT_EQ(g.PlainText(0, 2).trimmed(), QStringLiteral("None of 6"));
    EXPECT_EQ(g.PlainText(0, 5).trimmed(), QStringLiteral("3 of 6"));
    // A drawing holds one definite number of the chosen numbers, so it is counted under a single k
    // and the sum over 0 to 6 must be the number of drawings.
    int total = 0;
    for (int k = 0; k <= 6; ++k)
        total += s.Matches(k);
    EXPECT_EQ(total, 55);
    EXPECT_TRUE(chart->lbBounds->toolTip().contains(QStringLiteral("You have 5 numbers that are excluded")));

    // A range change elsewhere recounts the drawings.
    history().SetRangeStart(30);
    // The range now runs from 30 to 55 with both ends included, 55 - 30 + 1 = 26 drawings.
    chart->Recalc();
    total = 0;
    for (int k = 0; k <= 6; ++k)
        total += s.Matches(k);
    EXPECT_EQ(total, 26);
    EXPECT_EQ(g.PlainText(0, 0), QStringLiteral("12-Number Group Test (26 Drawings)"));

    // The count chosen is kept at closing.
    chart->edCount->setValue(9);
    EXPECT_FALSE(chart->acWheel->isEnabled() && chart->edCount->value() <= 6);
    chart->close();
    // The default of 18 differs from 9, so the check passes only if closing really stored the
    // count.
    EXPECT_EQ(cfg->GetInteger(QStringLiteral("chartw"), QStringLiteral("qpselected"), 18), 9);
}

TEST_F(ChartWForm, TheGroupTestAndTheCountAreWideEnoughToRead) {
    storePicks();
    TChartW* chart = openW();
    ASSERT_NE(chart, nullptr);
    const ui::StringGrid& g = *chart->Grid;
    const QFont& font = g.FixedFont();
    // As opened, and in a window made as narrow as it goes.
    for (int width : {chart->width(), 200}) {
        chart->resize(width, chart->height());
        // Lets the pending resize and layout events run before any width is measured.
        QCoreApplication::processEvents();
        // The title in row 0 is measured against the three columns together, while the captions in
        // row 1 must each fit their own column.
        const int columns = g.ColWidth(0) + g.ColWidth(1) + g.ColWidth(2);
        EXPECT_GE(columns, ui::LayoutMarkup(g.DisplayText(0, 0), font, Qt::black, Qt::AlignLeft).width) << width;
        for (int c = 0; c < 3; ++c)
            EXPECT_GE(g.ColWidth(c), QFontMetrics(font).horizontalAdvance(ui::MarkupToPlain(g.DisplayText(c, 1)).trimmed()))
                << width << " " << c;
        EXPECT_GE(g.contentsRect().width(), columns) << width;
        // The count shows its number and both arrows.
        EXPECT_GE(chart->edCount->width(), chart->edCount->sizeHint().width()) << width;
    }
}

TEST_F(ChartWForm, WheelIsOffUpToTheBetSizeAndWithoutPicksNothingIsChosen) {
    storePicks();
    TChartW* chart = openW();
    ASSERT_NE(chart, nullptr);
    // Calls the handler directly: the spin box has a minimum of 7 and would not take 6 through
    // setValue.
    chart->edCountChange(6);
    EXPECT_FALSE(chart->acWheel->isEnabled());
    EXPECT_FALSE(chart->btnWheel->isEnabled());
    chart->edCountChange(7);
    EXPECT_TRUE(chart->btnWheel->isEnabled());
    chart->close();

    // The picks must be gone before the second chart opens, as that is when the numbers are
    // chosen.
    history().ClearPicks();
    chart = openW();
    EXPECT_EQ(chart->Stats().TakenCount(), 0);
    EXPECT_EQ(chart->Memo->toPlainText(), QStringLiteral("No numbers selected."));
    EXPECT_TRUE(chart->edCount->toolTip().startsWith(QStringLiteral("No qindlepicks are selected.")));
    chart->acWheelExecute(); // nothing, no message
}

TEST_F(ChartWForm, WheelHandsTheListToTheWheelProgramAndClearEmptiesEverything) {
    storePicks({17});
    testsupport::RecordingLauncher launcher;
    setInstallerLauncher(&launcher);
    cfg->WheelsReady = true;
    // A path under the test's root; the recording launcher notes the program and its argument, and
    // both are compared below.
    cfg->FoundWheelExe = root + QStringLiteral("bin/wheel");
    TChartW* chart = openW();
    ASSERT_NE(chart, nullptr);
    chart->edCount->setValue(8);
    chart->acWheel->trigger();
    const QString file = cfg->GetHistoryDir() + QStringLiteral("evzelt.whl");
    EXPECT_EQ(launcher.started, QStringList{root + QStringLiteral("bin/wheel")});
    EXPECT_EQ(launcher.args, QStringList{QStringLiteral("/f") + file});
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray record = f.readAll();
    // An assertion, because the bytes up to index 25 are read next. Byte 17 holds the count and
    // the numbers follow from byte 18, one byte each, in chosen order.
    ASSERT_EQ(record.size(), 123);
    EXPECT_EQ(record.at(17), 8);
    const std::vector<int>& chosen = chart->Stats().Chosen();
    for (int i = 0; i < 8; ++i)
        EXPECT_EQ(std::uint8_t(record.at(18 + i)), chosen[std::size_t(i)]) << i;
    // The forced number 17 comes before the ranked ones in the record too.
    EXPECT_EQ(record.at(18), 17);
    // The launcher is a local of this test, so the global pointer to it is taken back before it
    // goes out of scope.
    setInstallerLauncher(nullptr);

    chart->acClear->trigger();
    EXPECT_EQ(chart->Memo->toPlainText(), QStringLiteral("No numbers selected."));
    EXPECT_EQ(chart->lbCaption->text(), QStringLiteral("No Numbers Selected"));
    EXPECT_EQ(chart->Grid->PlainText(0, 0), QStringLiteral("No Numbers Selected"));
    EXPECT_EQ(chart->Grid->PlainText(0, 2), QString());
    // Clear empties more than the display: the picks record and the ranking in the history are
    // reset as well.
    EXPECT_EQ(picks::RecordLast(history().Picks()), 0);
    EXPECT_EQ(history().Ranking()[0], 0);
    // The expectation has to be set before the action runs. After Clear the wheel action asks for
    // a count, unlike in a chart opened without picks, where it stays silent.
    testsupport::dialogs().expectMessage(QStringLiteral("You must choose how many qindlepicks"));
    chart->acWheelExecute();
    // With the ranking gone a scoreboard method finds only the forced number, and stops.
    chart->edCount->setValue(9);
    // Nine numbers are asked for but only one can be found, and the caption gives the number
    // taken, not the number asked for.
    EXPECT_EQ(chart->Stats().Chosen(), std::vector<int>{17});
    EXPECT_EQ(chart->lbCaption->text(), QStringLiteral("Your best 1 numbers:"));
}

TEST_F(ChartWForm, MethodsComeFromTheComboBoxAndTheDefaultFromTheMenu) {
    storePicks();
    cfg->SetInteger(QStringLiteral("chartw"), QStringLiteral("qpmethod"), 7, 0);
    TChartW* chart = openW();
    ASSERT_NE(chart, nullptr);
    // The stored method 7 is no usable choice; the chart opens with 3 instead.
    EXPECT_EQ(chart->Method(), 3);
    chart->cbMethod->setCurrentIndex(1);
    // Not balanced: the ranking's first numbers as they stand.
    const tRanking& r = history().Ranking();
    // Ranked numbers start at index 1 of the ranking, so chosen[0] is compared with r[1],
    // chosen[1] with r[2] and so on.
    const std::vector<int>& chosen = chart->Stats().Chosen();
    for (std::size_t i = 0; i < chosen.size(); ++i)
        EXPECT_EQ(chosen[i], r[i + 1]) << i;
    chart->DefaultMethodClick(2);
    EXPECT_EQ(chart->Method(), 2);
    EXPECT_EQ(cfg->GetInteger(QStringLiteral("chartw"), QStringLiteral("qpmethod"), 0), 2);
    chart->DefaultMethodClick(0);
    // Getting the default -5 back proves that the key is missing; a stored 0 would be read as 0.
    EXPECT_EQ(cfg->GetInteger(QStringLiteral("chartw"), QStringLiteral("qpmethod"), -5), -5); // key removed
    // The non-grid hints go and come back, and are stored.
    EXPECT_FALSE(chart->cbMethod->toolTip().isEmpty());
    chart->acNonGridHints->trigger();
    EXPECT_TRUE(chart->cbMethod->toolTip().isEmpty());
    // Read with a default of true, so false can only come from a stored value.
    EXPECT_FALSE(cfg->GetBool(QStringLiteral("chartw"), QStringLiteral("nongridhints"), true));
    EXPECT_TRUE(chart->acGridHints->isChecked() == cfg->ShowHints());

    // Enter in the count, or on the form, draws the random method's numbers anew.
    chart->cbMethod->setCurrentIndex(3);
    int draws = 0;
    // Put in after the method is switched to 3, so draws made by the switch itself are not
    // counted. The remainder keeps each result from 0 to bound - 1, and the counter shows whether
    // numbers were drawn.
    chart->Stats().SetRandom([&](int bound) { return ++draws % bound; });
    // The key goes to the line edit inside the spin box, which is where typed keys arrive.
    QTest::keyClick(chart->edCount->findChild<QLineEdit*>(), Qt::Key_Return);
    EXPECT_GT(draws, 0);
    draws = 0;
    EXPECT_TRUE(chart->FormKeyPress(QLatin1Char('\r')));
    EXPECT_GT(draws, 0);
    EXPECT_EQ(chart->Stats().TakenCount(), chart->edCount->value());
}

TEST_F(ChartWForm, AnInDrawingsCellShowsThoseDrawingsHoldingExactlyKOfTheNumbers) {
    storePicks();
    cfg->SetInteger(QStringLiteral("chartw"), QStringLiteral("qpselected"), 8, 18);
    TChartW* chart = openW();
    ASSERT_NE(chart, nullptr);
    const int k = 2;
    bool shown = false;
    // Registered before the click, since the handler is what checks and closes the dialog.
    testsupport::dialogs().expectForm(QStringLiteral("HITS-WITH"), [&](QDialog& d) {
        auto* hw = d.findChild<THitWith*>();
        // A failed assertion leaves only this lambda, so "shown" stays false and the check after
        // the click fails too.
        ASSERT_NE(hw, nullptr);
        shown = true;
        EXPECT_EQ(int(hw->List().Draws().size()), chart->Stats().Matches(k));
        EXPECT_TRUE(hw->windowTitle().contains(TwoDigitText(chart->Stats().Chosen().front())));
        d.reject();
    });
    // Column 1 of row k + 2 = 4 holds the drawings with exactly two of the numbers; the list must
    // be as long as that count.
    chart->GridClickCell(1, k + 2);
    EXPECT_TRUE(shown);
    // Other cells open nothing.
    chart->GridClickCell(2, k + 2);
    chart->GridClickCell(1, 1);
}

// Has no bet size or picks of its own from ChartWForm, so the test ranks its numbers itself.
class ChartWPrint : public ChartPrintingTest {};

TEST_F(ChartWPrint, PrintsTheGroupTestWithTheChosenNumbersAsItsNote) {
    history().RankNumbers(picksRecord(55, {{'C', {8}}}));
    cfg->SetInteger(QStringLiteral("chartw"), QStringLiteral("qpselected"), 16, 18);
    auto* chart = openChart<TChartW>(32);
    ASSERT_NE(chart, nullptr);
    printToPdf(*chart, QStringLiteral("Chart W"), pdf);
    const QString text = pdfText();
    EXPECT_TRUE(text.contains(QStringLiteral("Chart W - 16 Qindlepicks"))) << text.left(600).toStdString();
    // The record was made with 55, and the printed page speaks of the drawing after it, 55 + 1 =
    // 56.
    EXPECT_TRUE(text.contains(QStringLiteral("Draw 56")));
    EXPECT_TRUE(text.contains(QStringLiteral("Your Best 16 numbers:")));
    EXPECT_TRUE(text.contains(QStringLiteral("RPT #W")));
    EXPECT_TRUE(text.contains(QStringLiteral("16-Number Group Test")));
}

// Chart W over the demo 6/49 history with a picks record, on a real display, for a look by eye. Run under a
// display with RV_TEST_KEEP_PLATFORM=1 QT_QPA_PLATFORM=xcb RV_SHOT_DIR=<folder> and
// --gtest_also_run_disabled_tests --gtest_filter='*DISABLED_ShowsChartW*'.
TEST_F(ChartWForm, DISABLED_ShowsChartWOverTheDemoHistory) {
    // With RV_SHOT_DIR unset the windows are still shown, but no picture or PDF is written.
    const QString dir = qEnvironmentVariable("RV_SHOT_DIR");
    auto shot = [&](QWidget* w, const char* name) {
        pause(700);
        if (!dir.isEmpty()) w->grab().save(dir + QLatin1Char('/') + QLatin1String(name));
    };
    ASSERT_TRUE(loadDemoWithPicks(history()));
    TChartW* chart = openW();
    ASSERT_NE(chart, nullptr);
    chart->setGeometry(30, 30, 1000, 600);
    shot(chart, "chartw.png");
    chart->cbMethod->setCurrentIndex(1);
    chart->edCount->setValue(10);
    shot(chart, "chartw-10.png");
    if (!dir.isEmpty()) {
        // An empty printer list stands in for the system's own during printing, and the null
        // afterwards removes it again for later tests.
        ui::SetSystemPrinterSource([] { return ui::SystemPrinters{}; });
        printToPdf(*chart, QStringLiteral("Chart W"), dir + QStringLiteral("/chartw.pdf"));
        ui::SetSystemPrinterSource(nullptr);
    }
}

} // namespace
