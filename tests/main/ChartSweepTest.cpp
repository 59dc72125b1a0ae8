// Every chart of the program over what breaks charts most easily: a history with no drawings or one, the
// range stepped past its ends, every tab shown; hostile values in every ini key a chart reads; and the bonus
// modes that charts force or users pick, which must never outlive the chart or trap a game without bonus
// numbers.
#include "../charts/ChartFixture.h"
#include "fmChart3.h"
#include "fmChartO.h"
#include "fmHitWith.h"

#include <QAction>
#include <QCoreApplication>
#include <QDialog>
#include <QEvent>
#include <QScreen>
#include <QToolButton>
#include <array>

using namespace charttest;

namespace {

QString letterOf(int n) {
    return tConfigData::ChartLetter(n);
}

// Shows every tab as a user looking at it would: painted, and every grid cell asked for its text and hint.
// The texts that show a number range ending at 0 (a game whose highest number was lost) are returned.
QStringList showEveryTab(TChartForm* chart) {
    QStringList lost;
    const auto look = [&lost](const QString& text) {
        if (text.contains(QStringLiteral(" to 00")) || text.contains(QStringLiteral(" to 0)"))) lost << text;
    };
    for (int t = 0; t < chart->tabset1->count(); ++t) {
        chart->tabset1->setCurrentIndex(t);
        chart->grab();
        ui::StringGrid* g = chart->Grid;
        if (g->isHidden()) continue;
        for (int r = 0; r < std::min(g->RowCount(), 120); ++r)
            for (int c = 0; c < std::min(g->ColCount(), 120); ++c) {
                look(g->DisplayText(c, r));
                look(g->HintText(c, r));
            }
    }
    return lost;
}

class ChartSweep : public ProgramChartTest {
protected:
    void TearDown() override {
        tConfig::SetReadObserver(nullptr);
        if (set()) set()->CloseAll();
        ProgramChartTest::TearDown();
    }
    // Steps the range back and forth past both ends, as the "-" and "+" keys do.
    static void stepRange(TChartForm* chart) {
        for (QChar key :
             {QLatin1Char('-'), QLatin1Char('-'), QLatin1Char('+'), QLatin1Char('+'), QLatin1Char('+')})
            chart->FormKeyPress(key);
    }
    // The hit-with window and the run-time filters, which open modally outside the registry: every view
    // shown.
    void showModalCharts(bool empty) {
        bool hitWith = false;
        testsupport::dialogs().expectForm(QStringLiteral("HITS-WITH"), [&](QDialog& d) {
            auto* hw = d.findChild<THitWith*>();
            ASSERT_NE(hw, nullptr);
            hitWith = true;
            EXPECT_EQ(showEveryTab(hw), QStringList());
            EXPECT_EQ(hw->lbNoDrawings->isVisibleTo(hw), empty);
            d.reject();
        });
        ShowHitWithCell(QStringLiteral("01-02-"), 1, false);
        EXPECT_TRUE(hitWith) << "hit-with";
        bool filters = false;
        testsupport::dialogs().expectForm(QStringLiteral("Runtime Filters"), [&](QDialog& d) {
            auto* o = dynamic_cast<TChartO*>(&d);
            ASSERT_NE(o, nullptr);
            filters = true;
            for (int f = -1; f < 12; ++f) {
                o->ShowFilter(f);
                o->grab();
            }
            d.reject();
        });
        ExecuteChartO(main.get());
        EXPECT_TRUE(filters) << "chart O";
    }
};

// ---- Few drawings ---------------------------------------------------------------------------------------

struct FewDrawings {
    const char* name;
    fixture::Game game;
    int drawings;
};

class ChartsOnFewDrawings : public ChartSweep, public ::testing::WithParamInterface<FewDrawings> {};

TEST_P(ChartsOnFewDrawings, EveryChartOpensStepsAndShowsEveryTab) {
    const FewDrawings& p = GetParam();
    fixture::build(history(), root + QStringLiteral("hist/few.hvh"), p.game,
                   fixture::series(p.game, p.drawings, QDate(2024, 1, 1), 3));
    history().SetRangeEnd(p.drawings);
    history().SetRangeStart(1);
    history().SetBonusMode(p.game.b > 0 ? bmIncluded : bmNoBonus);
    const bool empty = p.drawings == 0;
    for (int n : ProgramCharts()) {
        SCOPED_TRACE(letterOf(n).toStdString());
        // Chart P says so in a message of its own, once per window; the range steps ask nothing more.
        if (empty && n == tConfigData::ChartNumber(QStringLiteral("P")))
            testsupport::dialogs().expectMessage(QStringLiteral("The history file has no drawings."));
        TChartForm* chart = openAny(n);
        ASSERT_NE(chart, nullptr);
        stepRange(chart);
        EXPECT_LE(history().RangeLast(), history().DrawingCount());
        EXPECT_LE(history().RangeFirst(), std::max(1, history().RangeLast()));
        EXPECT_EQ(showEveryTab(chart), QStringList());
        EXPECT_EQ(!chart->lbNoDrawings->isHidden(), empty);
        closeChart(n);
        testsupport::dialogs().verifyAndClear();
    }
    showModalCharts(empty);
}

const FewDrawings kFewDrawings[] = {
    {"NoDrawings", {6, 0, 49, 0}, 0},
    {"NoDrawingsWithABonusPool", {5, 1, 69, hvhflag::PowerballType}, 0},
    {"OneDrawing", {6, 0, 49, 0}, 1},
    {"OneDrawingWithTwoBonusNumbers", {5, 2, 50, 0}, 1},
    {"TwoDrawingsOfThreeNumbers", {3, 0, 10, 0}, 2},
};
INSTANTIATE_TEST_SUITE_P(, ChartsOnFewDrawings, ::testing::ValuesIn(kFewDrawings),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Hostile ini values ---------------------------------------------------------------------------------

struct Hostile {
    const char* name;
    fixture::Game game;
    const char* value;
    int drawings = 60;
};

class ChartsOnHostileIni : public ChartSweep, public ::testing::WithParamInterface<Hostile> {
protected:
    struct Key {
        const tConfig* ini;
        QString section;
        QString key;
        bool operator==(const Key& o) const { return ini == o.ini && section == o.section && key == o.key; }
    };
    // The keys read while chart n opens, steps its range, shows every tab and closes.
    QList<Key> keysReadBy(int n) {
        QList<Key> keys;
        tConfig::SetReadObserver([&keys](const tConfig& ini, const QString& section, const QString& key) {
            const Key k{&ini, section, key};
            if (!keys.contains(k)) keys << k;
        });
        if (TChartForm* chart = openAny(n)) {
            stepRange(chart);
            showEveryTab(chart);
        }
        closeChart(n);
        tConfig::SetReadObserver(nullptr);
        // Set, this flag rightly keeps chart 9's progress window up until the user closes it.
        keys.removeIf([](const Key& k) {
            return k.section == QStringLiteral("chart9") && k.key == QStringLiteral("ProgressWait");
        });
        return keys;
    }
};

TEST_P(ChartsOnHostileIni, EveryChartOpensOnItWhateverItsKeysHold) {
    const Hostile& p = GetParam();
    fixture::build(history(), root + QStringLiteral("hist/hostile.hvh"), p.game,
                   fixture::series(p.game, p.drawings, QDate(2024, 1, 1), 3));
    history().SetRangeEnd(std::max(1, p.drawings - 5));
    history().SetRangeStart(1);
    history().SetBonusMode(p.game.b > 0 ? bmIncluded : bmNoBonus);
    const QString value = QString::fromLatin1(p.value);
    for (int n : ProgramCharts()) {
        SCOPED_TRACE(letterOf(n).toStdString());
        const QList<Key> keys = keysReadBy(n);
        ASSERT_FALSE(keys.isEmpty());
        const QString absent = QStringLiteral("\x01absent");
        QStringList before;
        for (const Key& k : keys) {
            auto* ini = const_cast<tConfig*>(k.ini);
            before << ini->ReadString(k.section, k.key, absent);
            ini->WriteString(k.section, k.key, value);
        }
        const int first = history().RangeFirst(), last = history().RangeLast();
        TChartForm* chart = openAny(n);
        ASSERT_NE(chart, nullptr);
        stepRange(chart);
        EXPECT_LE(history().RangeLast(), history().DrawingCount());
        showEveryTab(chart);
        // However wide the stored columns, a form fitted to its grid stays within the screen.
        EXPECT_LE(chart->width(), chart->screen()->availableGeometry().width());
        closeChart(n);
        testsupport::dialogs().verifyAndClear();
        for (int i = 0; i < keys.size(); ++i) {
            auto* ini = const_cast<tConfig*>(keys[i].ini);
            if (before[i] == absent)
                ini->DeleteKey(keys[i].section, keys[i].key);
            else
                ini->WriteString(keys[i].section, keys[i].key, before[i]);
        }
        history().SetRangeEnd(last);
        history().SetRangeStart(first);
    }
}

const Hostile kHostile[] = {
    {"Lowest", {6, 0, 49, 0}, "-2147483648"},
    {"Highest", {6, 0, 49, 0}, "2147483647"},
    // Large without overflowing: what a size or a window count must not take at face value.
    {"Large", {6, 0, 49, 0}, "99999999"},
    {"MinusOne", {6, 0, 49, 0}, "-1"},
    {"Garbage", {6, 0, 49, 0}, "9x,\xff;-"},
    {"LowestWithABonusPool", {5, 1, 69, hvhflag::PowerballType}, "-2147483648"},
    {"HighestWithABonusPool", {5, 1, 69, hvhflag::PowerballType}, "2147483647"},
    {"HighestWithTwoBonusNumbers", {5, 2, 50, 0}, "2147483647"},
    {"LargeOnOneDrawing", {6, 0, 49, 0}, "99999999", 1},
    {"LowestOnOneDrawing", {5, 1, 69, hvhflag::PowerballType}, "-2147483648", 1},
};
INSTANTIATE_TEST_SUITE_P(, ChartsOnHostileIni, ::testing::ValuesIn(kHostile),
                         [](const auto& info) { return std::string(info.param.name); });

// ---- Bonus modes ----------------------------------------------------------------------------------------

// On a game without bonus numbers, "only" pressed in chart N must not leave chart 3 counting no numbers.
TEST_F(ChartSweep, OnlyInChartNLeavesChartThreeCountingTheMainNumbers) {
    TChartForm* n = openAny(tConfigData::ChartNumber(QStringLiteral("N")));
    ASSERT_NE(n, nullptr);
    n->acBonusOnly->trigger();
    closeChart(tConfigData::ChartNumber(QStringLiteral("N")));
    auto* three = dynamic_cast<TChart3*>(openAny(3));
    ASSERT_NE(three, nullptr);
    EXPECT_EQ(history().BonusMode(), bmNoBonus);
    int hits = 0;
    for (int k = 1; k <= 49; ++k)
        hits += three->Statistics().Hits(k);
    EXPECT_EQ(hits, 6 * history().RangeCount());
    EXPECT_TRUE(three->btnBonusOnly->isHidden());
}

struct Forcing {
    const char* chart;
    int userMode;
    int whileOpen; // the mode the chart shows while open
};

class ForcedBonusModes : public ChartSweep, public ::testing::WithParamInterface<Forcing> {};

// A chart that cannot use the user's mode shows its own while open and gives the user's back at closing,
// whether the one bonus number comes from a pool of its own or from the main numbers' pool.
TEST_P(ForcedBonusModes, TheChartGivesTheUsersModeBackAtClosing) {
    const Forcing& p = GetParam();
    const int n = tConfigData::ChartNumber(QString::fromLatin1(p.chart));
    for (bool ownPool : {true, false}) {
        SCOPED_TRACE(ownPool ? "own pool" : "main pool");
        if (ownPool)
            ASSERT_TRUE(history().LoadFromFile(testsupport::buildDataPath(QStringLiteral("demo569.hvh"))));
        else
            loadGame(fixture::Game{6, 1, 49, 0});
        ASSERT_EQ(history().BonusPerDrawing(), 1);
        history().SetBonusMode(tBonusMode(p.userMode));
        TChartForm* chart = openAny(n);
        ASSERT_NE(chart, nullptr);
        EXPECT_EQ(history().BonusMode(), p.whileOpen);
        showEveryTab(chart);
        EXPECT_TRUE(chart->btnBonusOnly->isHidden()) << "no bonus-only view with one bonus number";
        closeChart(n);
        EXPECT_EQ(history().BonusMode(), p.userMode);
    }
}

const Forcing kForcing[] = {
    {"8", bmBonusOnly, bmLeftOut}, {"8", bmIncluded, bmLeftOut},  {"9", bmBonusOnly, bmLeftOut},
    {"9", bmIncluded, bmIncluded}, {"A", bmIncluded, bmLeftOut},  {"A", bmBonusOnly, bmLeftOut},
    {"F", bmIncluded, bmLeftOut},  {"F", bmBonusOnly, bmLeftOut}, {"L", bmIncluded, bmNoBonus},
    {"L", bmBonusOnly, bmNoBonus}, {"P", bmIncluded, bmLeftOut},  {"P", bmBonusOnly, bmLeftOut},
};
INSTANTIATE_TEST_SUITE_P(, ForcedBonusModes, ::testing::ValuesIn(kForcing), [](const auto& info) {
    return std::string("Chart") + info.param.chart + "Mode" + std::to_string(info.param.userMode);
});

// Several forcing charts at once, closed in any order, and the others opened beside them: the user's mode
// comes back once the last forcing chart has gone, and no chart keeps a mode of its own behind.
TEST_F(ChartSweep, OverlappingChartsGiveTheUsersModeBackWhateverTheClosingOrder) {
    ASSERT_TRUE(history().LoadFromFile(testsupport::buildDataPath(QStringLiteral("demo569.hvh"))));
    const QList<int> all = ProgramCharts();
    for (int userMode : {int(bmIncluded), int(bmBonusOnly)}) {
        SCOPED_TRACE(userMode);
        history().SetBonusMode(tBonusMode(userMode));
        for (int n : all)
            ASSERT_NE(openAny(n), nullptr) << letterOf(n).toStdString();
        // A range change recomputes every open chart in whatever mode the last forcing chart left.
        ASSERT_NE(set()->Form(3), nullptr);
        stepRange(set()->Form(3));
        for (int i = 0; i < all.size(); ++i) {
            // Every second chart from the front, then the rest from the back.
            const int n = i % 2 == 0 ? all[i] : all[all.size() - i];
            closeChart(n);
        }
        for (int n : all)
            closeChart(n);
        EXPECT_EQ(set()->OpenCount(), 0);
        EXPECT_EQ(history().BonusMode(), userMode);
    }
}

// A chart shows the bonus buttons it offers on every tab alike, so a mode entered on one tab can be left on
// any other; "off" and "on" come and go together.
TEST_F(ChartSweep, EachChartKeepsItsBonusButtonsOnEveryTab) {
    ASSERT_TRUE(history().LoadFromFile(testsupport::buildDataPath(QStringLiteral("demo569.hvh"))));
    history().SetBonusMode(bmIncluded);
    for (int n : ProgramCharts()) {
        SCOPED_TRACE(letterOf(n).toStdString());
        TChartForm* chart = openAny(n);
        ASSERT_NE(chart, nullptr);
        const auto shown = [chart] {
            return std::array<bool, 3>{!chart->btnBonusOff->isHidden(), !chart->btnBonusOn->isHidden(),
                                       !chart->btnBonusOnly->isHidden()};
        };
        const std::array<bool, 3> first = shown();
        EXPECT_EQ(first[0], first[1]);
        for (int t = 1; t < chart->tabset1->count(); ++t) {
            chart->tabset1->setCurrentIndex(t);
            EXPECT_EQ(shown(), first) << "tab " << t;
        }
        closeChart(n);
        EXPECT_EQ(history().BonusMode(), bmIncluded);
    }
}

} // namespace
