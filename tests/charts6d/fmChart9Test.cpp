// Chart 9's form over small random histories, with a recording progress window that can act inside the
// search: tabs and keys, heading sorts, cell texts and the hit-with click, the best count, closing and
// range changes during a search, closing every chart from inside a search, the bonus guard and printing.
#include "../charts/ChartFixture.h"
#include "InputRefusals.h"
#include "CompanionFixture.h"
#include "Fmt.h"
#include "TarqNumbers.h"
#include "fmChart9.h"
#include "fmHitWith.h"

#include <QApplication>
#include <QCoreApplication>
#include <QDialog>
#include <QProcess>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPointer>
#include <QPushButton>
#include <QTabBar>
#include <QTimer>

using namespace charttest;

namespace {

class Chart9Test : public ChartTest {
protected:
    void SetUp() override {
        ChartTest::SetUp();
        TChart9::ProgressFactory() = [this]() -> std::unique_ptr<tSearchProgress> {
            auto p = std::make_unique<c9::FakeProgress>(log);
            p->onMessages = [this](c9::FakeProgress& fp) {
                if (onMessages) onMessages(fp);
            };
            return p;
        };
    }
    void TearDown() override {
        TChart9::ProgressFactory() = nullptr;
        ChartTest::TearDown();
    }
    // count drawings of a game, all of them in the range.
    void game(const c9::GameShape& shape, int count, tBonusMode mode = bmNoBonus, unsigned seed = 9) {
        c9::makeHistory(history(), shape, count, seed, 1, count, mode);
    }
    TChart9* open9() { return openChart<TChart9>(9); }
    QStringList rowTexts(TChart9* c, int row) const {
        QStringList texts;
        for (int col = 0; col < 8; ++col)
            texts << c->Grid->DisplayText(col, row);
        return texts;
    }
    // The numbers column, top to bottom.
    QStringList column(TChart9* c, int col) const {
        QStringList texts;
        for (int r = 1; r < c->Grid->RowCount(); ++r)
            texts << c->Grid->DisplayText(col, r);
        return texts;
    }

    c9::FakeProgress::Log log;
    std::function<void(c9::FakeProgress&)> onMessages;
};

TEST_F(Chart9Test, OneTabPerSizeAndLettersSelectThem) {
    game({"5/39", 5, 0, 39}, 120);
    TChart9* chart = open9();
    ASSERT_NE(chart, nullptr);
    EXPECT_EQ(Chart9Form, chart);
    QStringList captions;
    for (int i = 0; i < chart->tabset1->count(); ++i)
        captions << chart->tabset1->tabText(i);
    EXPECT_EQ(captions, QStringList({"9: Pairs", "A: Triads", "B: Quads", "C: Quints"}));
    EXPECT_EQ(chart->Grid->DisplayText(1, 0), Fmt(" %d-number matches (%.0n)", {2, double(chart->Search()->Store().Count())}));
    EXPECT_EQ(log.started, 1);

    EXPECT_TRUE(chart->FormKeyPress(QChar('b')));
    EXPECT_EQ(chart->tabset1->currentIndex(), 2);
    EXPECT_EQ(chart->Search()->Store().Width(), 4);
    EXPECT_TRUE(chart->Grid->DisplayText(1, 0).startsWith(" 4-number matches ("));
    // Q is no tab letter of chart 9: the base form's keys decide, and with four tabs it has none for it.
    EXPECT_FALSE(chart->FormKeyPress(QChar('Q')));
    EXPECT_EQ(chart->tabset1->currentIndex(), 2);
    EXPECT_TRUE(chart->FormKeyPress(QChar('1')));
    EXPECT_EQ(chart->tabset1->currentIndex(), 1);
    // Back to pairs: the cache serves it, no second search.
    const int started = log.started;
    chart->tabset1->setCurrentIndex(0);
    EXPECT_EQ(log.started, started);
    EXPECT_TRUE(chart->Search()->LastFromCache());
    // The tab under the mouse gives the tab set its hint.
    const QPoint onTab1 = chart->tabset1->tabRect(1).center();
    QMouseEvent move(QEvent::MouseMove, QPointF(onTab1), chart->tabset1->mapToGlobal(QPointF(onTab1)),
                     Qt::NoButton, Qt::NoButton, Qt::NoModifier);
    QCoreApplication::sendEvent(chart->tabset1, &move);
    EXPECT_EQ(chart->tabset1->toolTip(), chart->TabHint(1));
    EXPECT_TRUE(chart->TabHint(1).startsWith("This tab shows all companion 3's repeated at least once. The 39 "
                                             "numbers used in this lottery could make as many as "));
    EXPECT_TRUE(chart->TabHint(1).endsWith("as many as 10 3-number sub combinations, and each of those must be "
                                           "checked in each of the 120 drawings. This could take a lot of time."));
}

TEST_F(Chart9Test, HeadingsSortTheStoreWithoutSearching) {
    game({"6/49", 6, 0, 49}, 200);
    TChart9* chart = open9();
    ASSERT_GT(chart->Grid->RowCount(), 3);
    const int started = log.started;
    auto sums = [&] {
        std::vector<int> v;
        for (const QString& t : column(chart, 7))
            v.push_back(t.trimmed().toInt());
        return v;
    };
    chart->GridClickCell(7, 0);
    std::vector<int> s = sums();
    EXPECT_TRUE(std::is_sorted(s.rbegin(), s.rend())) << "greatest first";
    EXPECT_EQ(chart->Search()->Store().SortColumn(), 7);
    chart->GridClickCell(7, 0);
    s = sums();
    EXPECT_TRUE(std::is_sorted(s.begin(), s.end())) << "smallest first";
    EXPECT_TRUE(chart->GridGridHint(7, 0).endsWith("\r\rClick to reverse the sort by this column."));
    EXPECT_TRUE(chart->GridGridHint(2, 0).endsWith("\r\rClick to sort by this column."));

    chart->GridClickCell(1, 0);
    const QStringList numbers = column(chart, 1);
    QStringList sorted = numbers;
    std::sort(sorted.begin(), sorted.end());
    EXPECT_EQ(numbers, sorted);
    EXPECT_EQ(log.started, started);

    // The sorted heading is tinted from yellow one way, the other way when reversed.
    ui::CellLook look;
    chart->GridGetCellGradient(1, 0, look);
    EXPECT_EQ(look.background, QColor(0x91, 0x91, 0xFF));
    EXPECT_EQ(look.gradientTo, QColor(0xFF, 0xFF, 0x00));
    ui::CellLook other;
    chart->GridGetCellGradient(2, 0, other);
    EXPECT_FALSE(other.gradientTo.isValid());
}

TEST_F(Chart9Test, CellTextsAndTheClickIntoTheHitWithChart) {
    // 1 and 2 together in the first three drawings only (skips 0, 0, 0: median 0), the rest from 3..49.
    std::mt19937 rng(5);
    std::vector<fixture::Draw> draws;
    for (int i = 0; i < 300; ++i) {
        std::vector<int> pool;
        for (int v = 3; v <= 49; ++v)
            pool.push_back(v);
        std::shuffle(pool.begin(), pool.end(), rng);
        std::vector<int> numbers(pool.begin(), pool.begin() + 6);
        if (i < 3) numbers[0] = 1, numbers[1] = 2;
        std::sort(numbers.begin(), numbers.end());
        draws.push_back({QDate(2000, 1, 1).addDays(i), numbers, 0});
    }
    fixture::build(history(), root + "hist/texts.hvh", fixture::Game{6, 0, 49, 0}, draws);
    history().SetRangeEnd(300);
    history().SetRangeStart(1);
    TChart9* chart = open9();
    const tDataStorage& store = chart->Search()->Store();
    ASSERT_GT(store.Count(), 0);
    bool zeroMedianSeen = false;
    for (int row = 1; row <= store.Count(); ++row) {
        const tComboRecord r = store.ShownAt(row);
        const QStringList t = rowTexts(chart, row);
        ASSERT_EQ(t[0], FormatInteger(r.Hits()));
        ASSERT_EQ(t[1] + "(" + QString::number(r.KeySum()) + ")", store.KeyText(row - 1));
        ASSERT_EQ(t[2], FormatInteger(r.GamesOut()));
        ASSERT_EQ(t[3], QString::asprintf("%.2f", r.AverageSkip100() / 100.0));
        ASSERT_EQ(t[4], QString::asprintf("%.1f", r.MedianSkip100() / 100.0));
        ASSERT_EQ(t[5], FormatInteger(r.LongestSkip()));
        if (r.MedianSkip100() == 0) {
            zeroMedianSeen = true;
            ASSERT_EQ(t[6], "0.00");
        } else {
            ASSERT_EQ(t[6], QString::asprintf("%.2f", r.GamesOut() * 100.0 / r.MedianSkip100()));
        }
        ASSERT_EQ(t[7], QString::number(r.KeySum()) + " ");
    }
    EXPECT_TRUE(zeroMedianSeen) << "01-02";
    EXPECT_EQ(chart->GridGetAlignment(1, 1) & Qt::AlignHorizontal_Mask, Qt::AlignLeft);
    EXPECT_EQ(chart->GridGetAlignment(3, 1) & Qt::AlignHorizontal_Mask, Qt::AlignRight);

    const QString numbers = chart->Grid->DisplayText(1, 1).trimmed();
    EXPECT_EQ(chart->GridGridHint(1, 1), Fmt("Click to see hits with %s.", {numbers}));
    bool shown = false;
    testsupport::dialogs().expectForm("", [&](QDialog& d) {
        auto* hw = d.findChild<THitWith*>();
        ASSERT_NE(hw, nullptr);
        EXPECT_EQ(int(hw->List().Draws().size()), store.ShownAt(1).Hits());
        EXPECT_EQ(hw->List().NeedCount(), 2);
        shown = true;
        d.reject();
    });
    chart->GridClickCell(1, 1);
    EXPECT_TRUE(shown);
    // Other columns open nothing (an unexpected window fails the test).
    chart->GridClickCell(3, 1);
}

TEST_F(Chart9Test, AnEmptyResultShowsCountZeroAndOneEmptyRow) {
    // Two drawings without a common number: no pair was drawn twice.
    fixture::build(history(), root + "hist/empty.hvh", fixture::Game{6, 0, 49, 0},
                   {{QDate(2024, 1, 1), {1, 2, 3, 4, 5, 6}, 0}, {QDate(2024, 1, 2), {7, 8, 9, 10, 11, 12}, 0}});
    history().SetRangeEnd(2);
    history().SetRangeStart(1);
    TChart9* chart = open9();
    EXPECT_EQ(chart->Search()->Store().Count(), 0);
    EXPECT_EQ(chart->Grid->DisplayText(1, 0), " 2-number matches (0)");
    EXPECT_EQ(chart->Grid->RowCount(), 2);
    EXPECT_EQ(rowTexts(chart, 1).join(""), "");
    chart->GridClickCell(1, 1); // nothing to open
}

TEST_F(Chart9Test, TheBestCountKeepsAtMostThatManyAndIsRefusedDuringASearch) {
    game({"6/49", 6, 0, 49}, 300);
    TChart9* chart = open9();
    const int before = chart->Search()->Store().Count();
    ASSERT_GT(before, 11);
    EXPECT_EQ(chart->BestCount(), 1000);
    auto enter = [&](const QString& value) {
        testsupport::dialogs().expectForm("Change How Size of Best n", [&](QDialog& d) {
            d.findChild<QLineEdit*>("edValue")->setText(value);
            d.findChild<QPushButton*>("btnOK")->click();
        });
        chart->acChangeBest->trigger();
    };
    int started = log.started;
    // 10 or less, or no number, is refused with the reason while the dialog stays open.
    testsupport::dialogs().expectForm("Change How Size of Best n", [](QDialog& d) {
        const QString bounds = QStringLiteral("The number of combinations to show is from 11 to 2147483646.");
        testsupport::ExpectInputRefused(d, {{"10", bounds}, {"abc", bounds}});
        d.findChild<QPushButton*>("btnCancel")->click();
    });
    chart->acChangeBest->trigger();
    EXPECT_EQ(log.started, started);
    EXPECT_EQ(chart->Search()->Store().Count(), before);
    EXPECT_FALSE(cfg->KeyExists("chart9", "bestcount"));

    enter("11");
    EXPECT_EQ(log.started, started + 1);
    EXPECT_EQ(chart->Search()->Store().Count(), 11);
    EXPECT_EQ(chart->Grid->RowCount(), 12);
    EXPECT_EQ(cfg->GetInteger("chart9", "bestcount", 0), 11);
    chart->PopupMenu1Popup();
    EXPECT_EQ(chart->ChangeBestSize1->text(), "Change Best Size (Cur = 11)");

    // During a search the store keeps the size the search started with.
    bool refused = false;
    onMessages = [&](c9::FakeProgress&) {
        if (!refused) refused = !chart->SetBestCount(500);
    };
    chart->tabset1->setCurrentIndex(1);
    EXPECT_TRUE(refused);
    EXPECT_EQ(chart->BestCount(), 11);
    EXPECT_EQ(chart->Search()->Store().Capacity(), 11);
    EXPECT_LE(chart->Search()->Store().Count(), 11);

    // A damaged value is read as the least allowed one.
    onMessages = nullptr;
    chart->close();
    cfg->SetInteger("chart9", "bestcount", -5, 0);
    chart = open9();
    EXPECT_EQ(chart->BestCount(), 11);
}

TEST_F(Chart9Test, ClosingDuringASearchCancelsItAndClosesTheChartAfterIt) {
    game({"6/49", 6, 0, 49}, 200);
    TChart9* chart = open9();
    QPointer<TChart9> alive(chart);
    bool closed = true;
    int searches = log.started;
    onMessages = [&](c9::FakeProgress&) {
        if (closed) closed = chart->close();
        // Neither a tab change.
        chart->tabset1->setCurrentIndex(3);
    };
    chart->tabset1->setCurrentIndex(1);
    // The close waits for the search, which stops at once and starts nothing after it.
    EXPECT_FALSE(closed);
    EXPECT_TRUE(chart->Search()->LastSearchCancelled());
    EXPECT_EQ(log.started, searches + 1);
    EXPECT_EQ(chart->tabset1->currentIndex(), 1);
    onMessages = nullptr;
    QCoreApplication::processEvents();
    EXPECT_FALSE(cfg->IsChartOpen(9));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(alive.isNull());
}

TEST_F(Chart9Test, ARangeChangeGivesOneSearchAndOneMoreWhenASearchRuns) {
    game({"6/49", 6, 0, 49}, 200);
    TChart9* chart = open9();
    TestChart* other = open(6);
    ASSERT_NE(other, nullptr);
    int started = log.started;
    // No search running: one search for the change, which goes to every chart once.
    history().SetRangeStart(11);
    other->RangeChanged();
    EXPECT_EQ(log.started, started + 1);

    // During a search: the running one ends, then exactly one more over the new range.
    started = log.started;
    bool changed = false;
    onMessages = [&](c9::FakeProgress&) {
        if (changed) return;
        changed = true;
        history().SetRangeStart(21);
        other->RangeChanged();
    };
    chart->tabset1->setCurrentIndex(1);
    EXPECT_EQ(log.started, started + 2);
    onMessages = nullptr;
    EXPECT_FALSE(chart->Search()->Searching());
    // The result is the new range's.
    c9::PlainSearch plain(history(), 3, 1000);
    EXPECT_EQ(plain.run(chart->Search()->LastMethod()), c9::rowsOf(chart->Search()->Store()));

    // A change during a search the user cancels is served after it.
    started = log.started;
    changed = false;
    onMessages = [&](c9::FakeProgress& fp) {
        if (changed) return;
        changed = true;
        history().SetRangeStart(31);
        other->RangeChanged();
        fp.Cancel();
    };
    chart->tabset1->setCurrentIndex(2);
    EXPECT_EQ(log.started, started + 2);
    EXPECT_FALSE(chart->Search()->LastSearchCancelled());
}

TEST_F(Chart9Test, ClosingEveryChartFromInsideASearchFreesTheChartOnlyAfterIt) {
    game({"6/49", 6, 0, 49}, 200);
    TChart9* chart = open9();
    QPointer<TChart9> alive(chart);
    int closings = 0;
    onMessages = [&](c9::FakeProgress&) {
        if (closings++ == 0) cfg->CloseAllCharts();
    };
    chart->tabset1->setCurrentIndex(1);
    EXPECT_FALSE(cfg->IsChartOpen(9));
    EXPECT_EQ(Chart9Form, nullptr);
    EXPECT_TRUE(cfg->KeyExists("chart9", "bestcount"));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(alive.isNull());
    onMessages = nullptr;

    // The same during the first search, while the chart opens.
    onMessages = [&](c9::FakeProgress&) {
        if (closings++ == 0) cfg->CloseAllCharts();
    };
    closings = 0;
    alive = open9();
    EXPECT_FALSE(cfg->IsChartOpen(9));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(alive.isNull());
}

// Quitting during a search with the real progress window: the main window closes every chart from inside
// the search and then itself. No window may be left that keeps the program running (the program then stays
// without a window), and the chart goes once its cancelled search has returned.
TEST_F(Chart9Test, QuittingDuringASearchLeavesNoWindowThatKeepsTheProgramRunning) {
    TChart9::ProgressFactory() = nullptr;
    game({"6/49", 6, 0, 49}, 300);
    main->show();
    QStringList keepers;
    bool quitDone = false;
    QTimer::singleShot(0, main.get(), [&] {
        cfg->CloseAllCharts();
        main->close();
        quitDone = true;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->isVisible() && !w->parentWidget() && w->testAttribute(Qt::WA_QuitOnClose))
                keepers << w->objectName();
    });
    QPointer<TChart9> alive(open9());
    ASSERT_TRUE(quitDone);
    EXPECT_EQ(keepers, QStringList());
    EXPECT_FALSE(cfg->IsChartOpen(9));
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(alive.isNull());
}

TEST_F(Chart9Test, AOneBonusGameInBonusOnlyModeShowsBonusOffWhileOpen) {
    game({"6/49+1", 6, 1, 49}, 150, bmBonusOnly);
    TChart9* chart = open9();
    EXPECT_EQ(history().BonusMode(), bmLeftOut);
    EXPECT_FALSE(chart->ToolbarMask() & (1u << 4));
    chart->close();
    EXPECT_EQ(history().BonusMode(), bmBonusOnly);
}

TEST_F(Chart9Test, TheWaitAtTheEndComesFromTheSettingsAndGoesBackAtClose) {
    game({"6/49", 6, 0, 49}, 100);
    cfg->SetBool("chart9", "ProgressWait", true, false);
    TChart9* chart = open9();
    EXPECT_TRUE(log.pauseWhenDoneGiven);
    EXPECT_EQ(log.waitedForOk, 1);
    // The user unticks the box in the window of the next search.
    onMessages = [](c9::FakeProgress& fp) { fp.pauseWhenDone = false; };
    chart->tabset1->setCurrentIndex(1);
    EXPECT_EQ(log.waitedForOk, 1);
    chart->close();
    EXPECT_FALSE(cfg->KeyExists("chart9", "ProgressWait"));
}

class Chart9PrintTest : public Chart9Test {
protected:
    void SetUp() override {
        Chart9Test::SetUp();
        ui::SetSystemPrinterSource([] { return ui::SystemPrinters{}; });
    }
    void TearDown() override {
        ui::SetSystemPrinterSource(nullptr);
        Chart9Test::TearDown();
    }
};

TEST_F(Chart9PrintTest, TheShownTabPrintsUnderItsTitle) {
    game({"6/49", 6, 0, 49}, 200);
    TChart9* chart = open9();
    struct Case {
        int tab;
        const char* title;
    };
    for (const Case& c : {Case{0, "9. Companion Pairs"}, Case{1, "9A. Companion Triads"}}) {
        chart->tabset1->setCurrentIndex(c.tab);
        const QString pdf = root + QStringLiteral("nine%1.pdf").arg(c.tab);
        testsupport::dialogs().expectSaveFile(pdf);
        chart->acPrintNow->trigger();
        const QString text = testsupport::PdfText(pdf);
        EXPECT_TRUE(text.contains("RPT #9")) << text.left(400).toStdString();
        EXPECT_TRUE(text.contains(c.title)) << text.left(400).toStdString();
        EXPECT_TRUE(text.contains(chart->Grid->DisplayText(1, 1).trimmed())) << c.tab;
    }
}

} // namespace
