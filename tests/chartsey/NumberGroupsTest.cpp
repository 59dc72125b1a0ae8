// Chart E's number groups without the chart: default sizes and the size menu, equal groups and labels,
// saved layouts read back (and refused), the group counts of a drawing per bonus mode, menu clicks.
#include "../core/HistoryFixture.h"
#include "ScriptedDialogs.h"
#include "cnfigini.h"
#include "uNumberGroups.h"

#include <QAction>
#include <QDialog>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// These tests check how the numbers 1 to the highest are cut into groups, each stored as its
// inclusive last number in Ends. The plain tests work on a single tNumberGroups, through
// InitNumberGroups, BuildEqualGroups and the lookup functions. The ChartEGroups tests use
// tChartEGroups, which holds a main and a bonus set, fills both in Load, selects one by the bonus
// mode in ChooseCurrent and writes them back in Save. Counts and expected values follow the
// selected set and depend on the drawing range and bonus mode held in the tHvh.
QStringList captions(const QMenu& menu) {
    QStringList texts;
    for (const QAction* a : menu.actions())
        texts << a->text();
    return texts;
}

// Highest number and size have to be set before BuildEqualGroups, which derives the ends from
// them. No menu is attached.
tNumberGroups equalGroups(int highest, int size) {
    tNumberGroups set;
    set.HighestNumber = highest;
    set.GroupSize = size;
    BuildEqualGroups(set);
    return set;
}

TEST(NumberGroups, DefaultSizeFromTheHighestNumber) {
    // Where the size does not divide the pool, the last group is the smaller one: 59 by 12 gives
    // four groups of 12 and one of 11, and 10 by 4 leaves a last group of 2. A pool of 8 stays one
    // group.
    const std::pair<int, int> cases[] = {{49, 7}, {39, 13}, {59, 12}, {69, 10}, {26, 9}, {10, 4}, {8, 8}};
    for (const auto& [highest, size] : cases)
        EXPECT_EQ(DefaultGroupSize(highest), size) << highest;
}

TEST(NumberGroups, TheMenuOffersTheExactFitsAndTheCustomItemAndIsRebuiltNotGrown) {
    QMenu menu;
    tNumberGroups set;
    InitNumberGroups(set, 49, 0, &menu, QString());
    // Only sizes that divide the highest number are offered, and the whole pool as a single group
    // is not: for 49 that leaves 1 and 7, for 12 it leaves 1, 2, 3, 4 and 6.
    const QStringList expected = {"Default", "49 Groups each with 1 numbers.", "7 Groups each with 7 numbers.",
                                  "Use Custom Group"};
    EXPECT_EQ(captions(menu), expected);
    // The action carries its group size as data, so a click need not parse the caption.
    EXPECT_EQ(menu.actions()[2]->data().toInt(), 7);
    EXPECT_EQ(set.DefaultSize, 7);
    EXPECT_EQ(set.GroupSize, 7);
    EXPECT_EQ(set.Ends, (tIntArray{7, 14, 21, 28, 35, 42, 49}));
    BuildGroupMenu(set);
    EXPECT_EQ(captions(menu), expected);

    QMenu sixty;
    tNumberGroups other;
    InitNumberGroups(other, 12, 0, &sixty, QString());
    EXPECT_EQ(captions(sixty),
              (QStringList{"Default", "12 Groups each with 1 numbers.", "6 Groups each with 2 numbers.",
                           "4 Groups each with 3 numbers.", "3 Groups each with 4 numbers.",
                           "2 Groups each with 6 numbers.", "Use Custom Group"}));
}

TEST(NumberGroups, EqualGroupsEndAtTheHighestNumberAndAreLabelledWithTwoDigits) {
    const tNumberGroups set = equalGroups(59, 12);
    EXPECT_EQ(set.Ends, (tIntArray{12, 24, 36, 48, 59}));
    EXPECT_EQ(GroupLabel(set, 0), "01-12");
    EXPECT_EQ(GroupLabel(set, 4), "49-59");
    EXPECT_EQ(GroupLabel(set, 4, QString()), "49-59");
    EXPECT_EQ(GroupLabel(set, 1, QStringLiteral(" to ")), "13 to 24");
    // There are five groups, 0 to 4, and an index on either side gives an empty label.
    EXPECT_EQ(GroupLabel(set, 5), "");
    EXPECT_EQ(GroupLabel(set, -1), "");
    EXPECT_EQ(GroupSizeOf(set, 4), 11);
    EXPECT_EQ(LargestGroupSize(set), 12);
    // Ends are inclusive: 48 still belongs to group 3 and 49 opens group 4. Numbers outside 1 to
    // 59 belong to no group and give -1.
    EXPECT_EQ(GroupOfNumber(set, 48), 3);
    EXPECT_EQ(GroupOfNumber(set, 49), 4);
    EXPECT_EQ(GroupOfNumber(set, 60), -1);
    EXPECT_EQ(GroupOfNumber(set, 0), -1);
    EXPECT_EQ(LargestGroupSize(tNumberGroups{}), 0);
}

TEST(NumberGroups, SavedLayoutsAreKeptOnlyWhenTheyFitTheNumbers) {
    struct Case {
        // A saved size of 0 means nothing was saved, and the list is then ignored. Otherwise the
        // size is recomputed from the list as its largest group: 5, 20, 49 has groups of 5, 15 and
        // 29, so GroupSize becomes 29 whatever was saved.
        int savedSize;
        const char* savedList;
        tIntArray ends;
        int groupSize;
    } cases[] = {
        {10, "10,20,30,40,49", {10, 20, 30, 40, 49}, 10},     // equal groups of 10
        {1, "5,20,49", {5, 20, 49}, 29},                       // custom: the size is only a switch
        {10, "10,20,30,40,50", {7, 14, 21, 28, 35, 42, 49}, 7}, // the pool changed
        {0, "10,20,30,40,49", {7, 14, 21, 28, 35, 42, 49}, 7},  // no size saved
        {10, "", {7, 14, 21, 28, 35, 42, 49}, 7},
        {10, "20,10,49", {7, 14, 21, 28, 35, 42, 49}, 7},       // damaged: not rising
        {10, "0,10,49", {7, 14, 21, 28, 35, 42, 49}, 7},
        {10, "99999999999,49", {7, 14, 21, 28, 35, 42, 49}, 7},
    };
    // A list is accepted only if its ends start above 0, rise and finish at 49. A refused one is
    // dropped as a whole for the default seven groups of 7, never repaired in part. 99999999999
    // does not fit an int and is refused too.
    for (const Case& c : cases) {
        tNumberGroups set;
        InitNumberGroups(set, 49, c.savedSize, nullptr, QString::fromLatin1(c.savedList));
        EXPECT_EQ(set.Ends, c.ends) << c.savedList;
        EXPECT_EQ(set.GroupSize, c.groupSize) << c.savedList;
        EXPECT_EQ(set.DefaultSize, 7);
    }
}

// A game of 5 numbers from 1..69 and one bonus number from a pool of 1..26.
class ChartEGroups : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(tmp.isValid());
        const fixture::Game game{5, 1, 69, hvhflag::PowerballType};
        // Each row holds the five main numbers and then the bonus number; 0 is an empty place.
        // Drawing 1 is left outside the range of 2 to 3 set below, so that tests can see it
        // ignored.
        fixture::build(h, tmp.filePath(QStringLiteral("pool.hvh")), game,
                       {{QDate(2024, 1, 1), {1, 7, 8, 69, 0, 26}},
                        {QDate(2024, 1, 3), {10, 11, 12, 13, 14, 3}},
                        {QDate(2024, 1, 5), {60, 61, 62, 63, 64, 13}}});
        h.SetStructureBonusHighest(0, 26);
        h.SetRangeEnd(3);
        h.SetRangeStart(2);
        h.RecomputeRangeLimits();
        // In this mode the bonus number counts among the main groups, making six numbers per
        // drawing.
        h.SetBonusMode(bmIncluded);
    }
    QTemporaryDir tmp;
    tHvh h;
    // A test's own tChartEGroups is destroyed before these fixture members, so the menus it was
    // given outlive it.
    QMenu pmGroupSize, pmPBGroupSize;
};

TEST_F(ChartEGroups, BothSetsComeFromTheGameAndTheBonusOnlyModeUsesThePoolSet) {
    tConfig cfg(tmp.filePath(QStringLiteral("r.ini")));
    tChartEGroups g;
    g.Load(h, cfg, QStringLiteral("pool"), &pmGroupSize, &pmPBGroupSize);
    // The default size for 69 is 10, which leaves 61 to 69 as a last group of 9; for the pool of
    // 26 it is 9, which leaves 19 to 26 as a group of 8.
    EXPECT_EQ(g.Main.Ends, (tIntArray{10, 20, 30, 40, 50, 60, 69}));
    EXPECT_EQ(g.Bonus.Ends, (tIntArray{9, 18, 26}));
    EXPECT_FALSE(g.BonusCurrent());
    EXPECT_EQ(pmGroupSize.actions().first()->text(), "Set Group size to default = 10");

    // Included mode: drawing 2 holds 10..14 and bonus 3, all in the main groups.
    EXPECT_EQ(g.GroupCountsOfDrawing(h, 2), (std::vector<int>{2, 4, 0, 0, 0, 0, 0}));
    // Drawing 1 lies before the range.
    EXPECT_EQ(g.GroupCountsOfDrawing(h, 1), (std::vector<int>(7, 0)));
    // There is no drawing 4. The result still has one zero per group, so callers can index it
    // without checking.
    EXPECT_EQ(g.GroupCountsOfDrawing(h, 4), (std::vector<int>(7, 0)));
    // The expected count is group size times numbers drawn over pool size: 10 * 6 / 69 is about
    // 0.87 for the first group, and the last one has only 9 numbers. Group 7 does not exist and
    // expects 0.
    EXPECT_DOUBLE_EQ(g.ExpectedPerDrawing(h, 0), 10.0 * 6 / 69);
    EXPECT_DOUBLE_EQ(g.ExpectedPerDrawing(h, 6), 9.0 * 6 / 69);
    EXPECT_DOUBLE_EQ(g.ExpectedPerDrawing(h, 7), 0);
    // The window of 5 is longer than the range of two drawings, yet all five count: 5 * 10 * 6 /
    // 69.
    EXPECT_DOUBLE_EQ(g.ExpectedInWindow(h, 5, 0), 50.0 * 6 / 69);
    EXPECT_DOUBLE_EQ(g.ExpectedPerGroup(h), 6.0 * 10 / 69);

    h.SetBonusMode(bmBonusOnly);
    // Called after the mode changes, to switch the current set and the caption of the default
    // item. That caption goes to pmGroupSize for either set, now with the pool's 9.
    g.ChooseCurrent(h);
    EXPECT_TRUE(g.BonusCurrent());
    EXPECT_EQ(pmGroupSize.actions().first()->text(), "Set Group size to default = 9");
    EXPECT_EQ(pmPBGroupSize.actions().first()->text(), "Default");
    EXPECT_EQ(g.GroupLabel(2), "19-26");
    // Only the bonus number 13 counts, and it lies in the second pool group, 10 to 18.
    EXPECT_EQ(g.GroupCountsOfDrawing(h, 3), (std::vector<int>{0, 1, 0}));
    EXPECT_DOUBLE_EQ(g.ExpectedPerDrawing(h, 2), 8.0 / 26);

    h.SetBonusMode(bmLeftOut);
    g.ChooseCurrent(h);
    EXPECT_FALSE(g.BonusCurrent());
    // 60 closes the sixth group and 61 to 64 fall in the seventh. The bonus 13 would be in the
    // second, which stays 0.
    EXPECT_EQ(g.GroupCountsOfDrawing(h, 3), (std::vector<int>{0, 0, 0, 0, 0, 1, 4}));
}

TEST_F(ChartEGroups, EmptyPlacesAndNumbersAboveTheRangeCountNowhere) {
    tConfig cfg(tmp.filePath(QStringLiteral("r.ini")));
    // Drawing 2 gets an empty place and a number above the pool's 69.
    std::uint8_t* rec = h.DrawingRecord(2) + hvhrec::Numbers;
    // The bytes are changed in the record itself: 10 and 11 give way to 0 and 70, leaving 12, 13
    // and 14 for the second group.
    rec[0] = 0;
    rec[1] = 70;
    tChartEGroups g;
    g.Load(h, cfg, QStringLiteral("pool"), nullptr, nullptr);
    // No ChooseCurrent is needed here, as the included and left-out modes both use the main set.
    h.SetBonusMode(bmLeftOut);
    EXPECT_EQ(g.GroupCountsOfDrawing(h, 2), (std::vector<int>{0, 3, 0, 0, 0, 0, 0}));
}

TEST_F(ChartEGroups, LayoutsSurviveARestartTheBonusPoolsToo) {
    const QString ini = tmp.filePath(QStringLiteral("r.ini"));
    {
        tConfig cfg(ini);
        tChartEGroups g;
        g.Load(h, cfg, QStringLiteral("pool"), &pmGroupSize, &pmPBGroupSize);
        g.Main.Ends = {30, 69};
        // The groups are 1-30 and 31-69, so the largest has 39 numbers. That differs from the
        // default of 10, so this size is stored.
        g.Main.GroupSize = 39;
        // Largest group 9, the pool's default: its size key is removed, its list kept.
        g.Bonus.Ends = {9, 10, 19, 26};
        g.Bonus.GroupSize = LargestGroupSize(g.Bonus);
        g.Save(h, cfg, QStringLiteral("pool"));
        EXPECT_TRUE(cfg.Modified());
        EXPECT_FALSE(cfg.KeyExists(QStringLiteral("pool"), QStringLiteral("E-PbNgSize")));
        EXPECT_EQ(cfg.GetString(QStringLiteral("pool"), QStringLiteral("E-PbNgList"), QString()), "9,10,19,26");
        EXPECT_EQ(cfg.GetInteger(QStringLiteral("pool"), QStringLiteral("E-NgSize"), 0), 39);
        // Writes the settings to disk; the second tConfig below reads the same file as a restarted
        // program would.
        cfg.UpdateFile();
    }
    tConfig cfg(ini);
    tChartEGroups g;
    g.Load(h, cfg, QStringLiteral("pool"), &pmGroupSize, &pmPBGroupSize);
    EXPECT_EQ(g.Main.Ends, (tIntArray{30, 69}));
    EXPECT_EQ(g.Main.GroupSize, 39);
    // The list comes back although its size key was removed, so a missing key must not discard a
    // stored list in Load.
    EXPECT_EQ(g.Bonus.Ends, (tIntArray{9, 10, 19, 26}));
    EXPECT_EQ(g.Bonus.GroupSize, 9);
}

// Two of 1..6 in drawings 1 to 4, two of 1..9 from drawing 5 on: numbers 7 to 9 are expected only where
// they could be drawn, each number at the odds of the pool it was drawn from.
TEST(NumberGroupsExpectation, AGrownPoolExpectsTheNewNumbersOnlyFromTheirFirstDrawing) {
    QTemporaryDir tmp;
    ASSERT_TRUE(tmp.isValid());
    tHvh h;
    const std::vector<std::vector<int>> numbers = {{1, 2}, {3, 4}, {5, 6}, {1, 6}, {7, 8}, {9, 1}, {2, 8}, {4, 9}};
    const std::vector<fixture::Draw> draws = fixture::drawsOf(numbers);
    fixture::build(h, tmp.filePath(QStringLiteral("grown.hvh")), fixture::Game{2, 0, 6}, draws);
    // Index 4 is the fifth drawing; from its date on the pool reaches 9.
    AddStructure(h.Header(), draws[4].date, 9);
    h.SetRangeEnd(8);
    h.SetRangeStart(1);
    h.RecomputeRangeLimits();
    tConfig cfg(tmp.filePath(QStringLiteral("r.ini")));
    tChartEGroups g;
    g.Load(h, cfg, QStringLiteral("grown"), nullptr, nullptr);
    // The groups run to 9, the grown pool's highest number, although the range begins while the
    // pool is still 6.
    g.SetGroupSize(3);
    ASSERT_EQ(g.Main.Ends, (tIntArray{3, 6, 9}));

    const struct {
        int window;
        double expected[3];
    } cases[] = {
        {8, {4 + 8.0 / 3, 4 + 8.0 / 3, 8.0 / 3}},     // the whole range: 16 numbers drawn, 16 expected
        {4, {8.0 / 3, 8.0 / 3, 8.0 / 3}},             // the newest four: one pool of 9
        {10, {6 + 8.0 / 3, 6 + 8.0 / 3, 8.0 / 3}},    // two more drawings as the range's first one
    };
    for (const auto& c : cases)
        for (int group = 0; group < 3; ++group)
            EXPECT_NEAR(g.ExpectedInWindow(h, c.window, group), c.expected[group], 1e-9)
                << "window " << c.window << ", group " << group;
}

TEST_F(ChartEGroups, MenuItemsSetSizesAndACancelledCustomDialogChangesNothing) {
    tConfig cfg(tmp.filePath(QStringLiteral("r.ini")));
    tChartEGroups g;
    g.Load(h, cfg, QStringLiteral("pool"), &pmGroupSize, &pmPBGroupSize);
    // 69 is divisible by 1, 3 and 23, so the items are the default, these three sizes and the
    // custom item last. The pointers are used again after each click, so a click must not delete
    // the actions.
    const QList<QAction*> items = pmGroupSize.actions();
    ASSERT_EQ(items[1]->text(), "69 Groups each with 1 numbers.");
    ASSERT_EQ(items[3]->text(), "3 Groups each with 23 numbers.");
    EXPECT_TRUE(g.pmGroupsizeItemclick(h, items[3], nullptr));
    EXPECT_EQ(g.Main.Ends, (tIntArray{23, 46, 69}));
    EXPECT_EQ(g.Main.GroupSize, 23);

    testsupport::dialogs().expectForm(QStringLiteral("Custom Number Groups"), [](QDialog& d) {
        d.findChild<QPushButton*>(QStringLiteral("btnCancel"))->click();
    });
    // False tells the caller that nothing changed. Un-Define below returns true, as it replaces
    // the layout with the default groups of 10.
    EXPECT_FALSE(g.pmGroupsizeItemclick(h, items.last(), nullptr));
    EXPECT_EQ(g.Main.Ends, (tIntArray{23, 46, 69}));
    EXPECT_EQ(g.Main.GroupSize, 23);

    testsupport::dialogs().expectForm(QStringLiteral("Custom Number Groups"), [](QDialog& d) {
        d.findChild<QPushButton*>(QStringLiteral("btnUndefine"))->click();
    });
    EXPECT_TRUE(g.pmGroupsizeItemclick(h, items.last(), nullptr));
    EXPECT_EQ(g.Main.GroupSize, 10);
    EXPECT_EQ(g.Main.Ends.size(), 7u);

    // A size other than the default is set first, so that the default item has something to undo.
    // 30 does not divide 69 and leaves a last group of 9.
    g.SetGroupSize(30);
    EXPECT_EQ(g.Main.Ends, (tIntArray{30, 60, 69}));
    EXPECT_TRUE(g.pmGroupsizeItemclick(h, items.first(), nullptr));
    EXPECT_EQ(g.Main.GroupSize, 10);
}

} // namespace
