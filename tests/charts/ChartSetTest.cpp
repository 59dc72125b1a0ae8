// The chart registry: opening, raising, closing, failures, and recomputation after range changes.
#include "ChartFixture.h"

#include <QAction>
#include <QCoreApplication>
#include <QPointer>
#include <stdexcept>

using namespace charttest;

namespace {

class ChartSetTest : public ChartTest {};

// A chart folder's way of filling the table: a static registration nothing else refers to.
const tChartRegistration registration(33, [] { return new TestChart(33); });

// Nothing in this test registers a class for 33, so the chart can only come from the static object
// above, which ran before main. Number 33 is letter X because 10 is A.
TEST_F(ChartSetTest, StaticRegistrationsFillTheClassTable) {
    TestChart* chart = open(33);
    ASSERT_NE(chart, nullptr);
    EXPECT_EQ(chart->windowTitle(), QStringLiteral("Chart X - Test game"));
    EXPECT_EQ(chart->Section(), QStringLiteral("chart33"));
}

TEST_F(ChartSetTest, OpensOnceRaisesTheSameWindowAndItsCloseBoxEmptiesTheSlot) {
    TestChart* first = open(6);
    ASSERT_NE(first, nullptr);
    EXPECT_TRUE(cfg->IsChartOpen(6));
    EXPECT_EQ(first->Tag(), 6);
    EXPECT_TRUE(first->Ready());
    EXPECT_EQ(first->windowTitle(), QStringLiteral("Chart 6 - Test game"));
    EXPECT_EQ(first->Section(), QStringLiteral("chart6"));
    EXPECT_TRUE(first->isVisible());

    EXPECT_EQ(open(6), first);
    EXPECT_EQ(cfg->OpenChartCount(), 1);
    // Opening a chart that is already open hands back the same window without computing it again.
    EXPECT_EQ(first->recalcs, 1);

    // A QPointer turns null when its object is deleted, which separates a form that is merely
    // closed from one that is gone.
    QPointer<TChartForm> closing(first);
    first->close();
    // The slot is empty at once, while the form still waits for its deletion.
    EXPECT_FALSE(cfg->IsChartOpen(6));
    EXPECT_EQ(cfg->OpenChartCount(), 0);
    ASSERT_FALSE(closing.isNull());
    TestChart* second = open(6);
    EXPECT_NE(second, closing.data());
    EXPECT_EQ(cfg->OpenChartCount(), 1);
    // No event loop runs in the test, so the deferred deletion has to be delivered by hand.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(closing.isNull());
    // The late deletion of the first form must not empty the slot, which by now belongs to the
    // second one.
    EXPECT_TRUE(cfg->IsChartOpen(6));
}

TEST_F(ChartSetTest, ANumberWithoutAClassIsNotDoneYet) {
    testsupport::dialogs().expectMessage(QStringLiteral("Chart M is not done yet."));
    open(22);
    EXPECT_EQ(cfg->OpenChartCount(), 0);
    // Numbers without a row in the class table never take a class.
    EXPECT_FALSE(RegisterChartClass(22, [] { return new TestChart(22); }));
    EXPECT_FALSE(RegisterChartClass(24, [] { return new TestChart(24); }));
    EXPECT_TRUE(RegisterChartClass(34, [] { return new TestChart(34); }));
    // The class table outlives the test, so the entry is taken out again.
    UnregisterChartClass(34);
}

// Numbers 1 to 9 are their own digit and 10 to 35 run from A to Z, so 14 is E. Outside that range
// the letter is empty, and a text that is no chart letter, lower case included, gives 0.
TEST_F(ChartSetTest, LettersAndNumbers) {
    struct Case {
        int number;
        const char* letter;
    } cases[] = {{1, "1"}, {9, "9"}, {10, "A"}, {14, "E"}, {22, "M"}, {35, "Z"}};
    for (const Case& c : cases) {
        EXPECT_EQ(tChartSet::ChartLetter(c.number), QLatin1String(c.letter));
        EXPECT_EQ(tChartSet::ChartNumber(QLatin1String(c.letter)), c.number);
    }
    EXPECT_EQ(tChartSet::ChartLetter(0), QString());
    EXPECT_EQ(tChartSet::ChartLetter(36), QString());
    EXPECT_EQ(tChartSet::ChartNumber(QStringLiteral("a")), 0);
    EXPECT_EQ(tChartSet::ChartNumber(QStringLiteral("0")), 0);
}

// Failures at each step of creation leave the slot empty and name the chart number.
enum class Failure { ConstructorThrows, NoForm, CreationThrows };

class ChartCreationFailure : public ChartTest, public ::testing::WithParamInterface<Failure> {};

TEST_P(ChartCreationFailure, ShowsTheMessageAndLeavesTheSlotEmpty) {
    switch (GetParam()) {
    case Failure::ConstructorThrows:
        // The return type is spelled out because a body that only throws would be deduced as void,
        // which does not convert to a form pointer.
        RegisterChartClass(6, []() -> TChartForm* { throw std::runtime_error("no memory"); });
        break;
    case Failure::NoForm:
        RegisterChartClass(6, []() -> TChartForm* { return nullptr; });
        break;
    case Failure::CreationThrows: {
        struct Failing : TestChart {
            Failing() : TestChart(6) {}
            void FormCreate() override {
                // The base part runs first, so the exception strikes a form that already exists
                // and is partly set up. The slot must still end up empty.
                TestChart::FormCreate();
                throw std::runtime_error("bad options");
            }
        };
        RegisterChartClass(6, [] { return new Failing; });
        break;
    }
    }
    // The same message is expected for all three failures, and it is scripted before open()
    // because that call raises it.
    testsupport::dialogs().expectMessage(QStringLiteral("Chart creation failed for chart 6."));
    open(6);
    EXPECT_FALSE(cfg->IsChartOpen(6));
    EXPECT_EQ(cfg->OpenChartCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(Steps, ChartCreationFailure,
                         ::testing::Values(Failure::ConstructorThrows, Failure::NoForm,
                                           Failure::CreationThrows));

TEST_F(ChartSetTest, ARangeChangeRecomputesEveryChartInSlotOrderThenTheMainWindow) {
    TestChart* c7 = open(7);
    TestChart* c3 = open(3);
    TestChart* c6 = open(6);
    // Opening the charts leaves entries of its own in the journal, so it is cleared to hold just
    // what the range change causes.
    journal().clear();
    c7->acRangeDown->trigger();
    // The charts were opened as 7, 3, 6 but are computed as 3, 6, 7: the slot number decides, not
    // the order of opening or which chart made the change.
    EXPECT_EQ(journal(), (QStringList{"recalc 3", "recalc 6", "recalc 7", "main"}));
    EXPECT_EQ(history().RangeLast(), 54);
    // Each chart's caption was refreshed after its recomputation.
    for (TestChart* c : {c3, c6, c7})
        EXPECT_EQ(c->lbRange->text(), cfg->RangeCaption());
}

TEST_F(ChartSetTest, ALockedChartUpdatesOnlyItsCaptionYetFollowsOtherCharts) {
    TestChart* c6 = open(6);
    TestChart* c7 = open(7);
    c6->LockRange();
    EXPECT_TRUE(c6->btnRangeUp->isHidden());
    EXPECT_FALSE(c6->btnRange->isEnabled());
    journal().clear();
    // A marker text, so that the check below proves the caption was written again and was not
    // simply still right.
    c6->lbRange->setText(QStringLiteral("old"));
    c6->RangeChanged();
    EXPECT_TRUE(journal().isEmpty());
    EXPECT_EQ(c6->lbRange->text(), cfg->RangeCaption());

    c7->acRangeUp->trigger();
    // The lock stops chart 6 from starting a recomputation itself; when chart 7 moves the range,
    // chart 6 is computed along with it.
    EXPECT_EQ(journal(), (QStringList{"recalc 6", "recalc 7", "main"}));
}

TEST_F(ChartSetTest, ANotReadyChartDoesNotStartARecomputation) {
    TestChart* c6 = open(6);
    c6->SetReady(false);
    journal().clear();
    c6->acRangeDown->trigger();
    EXPECT_TRUE(journal().isEmpty());
    // The caption is refreshed even though no chart and no main window is recomputed.
    EXPECT_EQ(c6->lbRange->text(), cfg->RangeCaption());
}

TEST_F(ChartSetTest, CloseAllFreesEveryChartInSlotOrder) {
    QPointer<TChartForm> a = open(7), b = open(3);
    journal().clear();
    cfg->CloseAllCharts();
    EXPECT_EQ(journal(), (QStringList{"destroy 3", "destroy 7"}));
    EXPECT_EQ(cfg->OpenChartCount(), 0);
    // The pointers are null without any event being processed, so these forms are deleted at once,
    // unlike one closed by its close box.
    EXPECT_TRUE(a.isNull());
    EXPECT_TRUE(b.isNull());
    // Freeing the settings object closes what is still open.
    open(6);
    journal().clear();
    SaveConfig();
    EXPECT_EQ(journal(), (QStringList{"destroy 6"}));
}

} // namespace
