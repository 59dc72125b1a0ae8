// The custom number groups dialog driven through its controls: what it opens with, groups by tens, equal
// splits, moving an end with the spin editor, and the ways out (OK, Un-Define, Cancel, the close button).
#include "../core/HistoryFixture.h"
#include "ScriptedDialogs.h"
#include "StringGrid.h"
#include "TarqNumbers.h"
#include "fmCustNG.h"

#include <QCheckBox>
#include <QLabel>
#include <QPushButton>
#include <QSpinBox>
#include <QTemporaryDir>
#include <functional>
#include <gtest/gtest.h>

namespace {

// The tests hand a list of group ends to ExecuteCustomGroups and drive the form it opens through
// its controls. Every end is the last number of its group, so a group starts one above the end
// before it, and the last end is the game's highest number. The fixture first builds a small game
// with load, then run queues the handler and opens the dialog. The form's Ends change while it is
// driven, and the caller's list is compared once the dialog has closed.
constexpr char kTitle[] = "Custom Number Groups";

class CustomGroups : public ::testing::Test {
protected:
    // One drawing is enough, as the dialog tests depend on the highest number only. A test may
    // call this again to rebuild h at the same path with another highest number.
    void load(int highest) {
        ASSERT_TRUE(tmp.isValid());
        fixture::build(h, tmp.filePath(QStringLiteral("g.hvh")), fixture::Game{6, 0, highest, 0},
                       {{QDate(2024, 1, 1), {1, 2, 3, 4, 5, 6}}});
        h.SetRangeEnd(1);
        h.SetRangeStart(1);
        h.RecomputeRangeLimits();
    }
    // Runs the dialog on ends, driving it with drive; returns what ExecuteCustomGroups returned.
    bool run(tIntArray& ends, const std::function<void(TCustNGForm&)>& drive) {
        // The handler has to be queued before ExecuteCustomGroups opens the form. Each drive
        // function finishes by clicking a way out or closing the form.
        testsupport::dialogs().expectForm(QString::fromLatin1(kTitle), [&](QDialog& d) {
            auto* form = qobject_cast<TCustNGForm*>(&d);
            ASSERT_NE(form, nullptr);
            drive(*form);
        });
        return ExecuteCustomGroups(nullptr, h, ends);
    }
    template <typename T> static T* child(QDialog& d, const char* name) {
        T* c = d.findChild<T*>(QString::fromLatin1(name));
        EXPECT_NE(c, nullptr) << name;
        return c;
    }
    // Row 0 is the heading, so group n stands in row n, while its end is Ends[n - 1].
    static QStringList row(TCustNGForm& d, int r) {
        auto* grid = child<ui::StringGrid>(d, "aGrid");
        QStringList texts;
        for (int c = 0; c < 4; ++c)
            texts << grid->DisplayText(c, r);
        return texts;
    }
    static void click(TCustNGForm& d, const char* button) { child<QPushButton>(d, button)->click(); }

    // Declared before h so that h is destroyed first, and the directory holding its file is
    // removed after it.
    QTemporaryDir tmp;
    tHvh h;
};

TEST_F(CustomGroups, OpensOnTheGroupsHandedIn) {
    load(49);
    tIntArray ends{7, 14, 21, 28, 35, 42, 49};
    EXPECT_TRUE(run(ends, [](TCustNGForm& d) {
        EXPECT_EQ(child<QLabel>(d, "lbLottoName")->text(), "Test game");
        auto* spin = child<QSpinBox>(d, "spnGroupCount");
        EXPECT_EQ(spin->value(), 7);
        EXPECT_EQ(spin->minimum(), 1);
        EXPECT_EQ(spin->maximum(), 25);
        EXPECT_FALSE(child<QCheckBox>(d, "cb0to9")->isChecked());
        auto* grid = child<ui::StringGrid>(d, "aGrid");
        // One heading row and one row for each of the 25 possible groups; those beyond the current
        // count stay blank.
        EXPECT_EQ(grid->RowCount(), 26);
        EXPECT_EQ(row(d, 0), (QStringList{"Group", "Start", "End", "Size"}));
        EXPECT_EQ(row(d, 1), (QStringList{"1", "01", "07", "7"}));
        EXPECT_EQ(row(d, 7), (QStringList{"7", "43", "49", "7"}));
        EXPECT_EQ(row(d, 8), (QStringList{"", "", "", ""}));
        click(d, "btnOK");
    }));
    EXPECT_EQ(ends, (tIntArray{7, 14, 21, 28, 35, 42, 49}));
}

// The first group by tens has only nine numbers, 1 to 9. With a highest number of 40 the fifth
// group is 40 alone, size 40 - 39 = 1; with 49 it is 40 to 49, size 10.
TEST_F(CustomGroups, TickingGivesGroupsByTensUpToTheHighestNumber) {
    for (const auto& [highest, expected] : {std::pair{49, tIntArray{9, 19, 29, 39, 49}},
                                            std::pair{40, tIntArray{9, 19, 29, 39, 40}}}) {
        load(highest);
        tIntArray ends{10, 20, 30, highest};
        EXPECT_TRUE(run(ends, [&](TCustNGForm& d) {
            child<QCheckBox>(d, "cb0to9")->click();
            EXPECT_TRUE(child<QCheckBox>(d, "cb0to9")->isChecked());
            EXPECT_EQ(child<QSpinBox>(d, "spnGroupCount")->value(), 5);
            EXPECT_EQ(row(d, 5), (QStringList{"5", "40", TwoDigitText(highest), QString::number(highest - 39)}));
            click(d, "btnOK");
        }));
        EXPECT_EQ(ends, expected) << highest;
    }
}

TEST_F(CustomGroups, MovingAnEndWithTheSpinEditorClearsTheTickAndTheLastEndStays) {
    load(49);
    tIntArray ends{9, 19, 29, 39, 49};
    EXPECT_TRUE(run(ends, [](TCustNGForm& d) {
        auto* tick = child<QCheckBox>(d, "cb0to9");
        EXPECT_TRUE(tick->isChecked());
        auto* grid = child<ui::StringGrid>(d, "aGrid");
        EXPECT_FALSE(grid->CanEditCell(2, 5)); // the last end
        EXPECT_FALSE(grid->CanEditCell(1, 2));
        EXPECT_FALSE(grid->CanEditCell(3, 2));
        // An end may move from one above the previous end to one below the next, so no group
        // becomes empty. With ends 9, 19, 29 the second may go from 10 to 28.
        EXPECT_EQ(grid->EditorOf(2, 1).min, 1);
        EXPECT_EQ(grid->EditorOf(2, 1).max, 18);
        EXPECT_EQ(grid->EditorOf(2, 2).min, 10);
        EXPECT_EQ(grid->EditorOf(2, 2).max, 28);
        ASSERT_TRUE(grid->EditCell(2, 2));
        auto* spin = qobject_cast<QSpinBox*>(grid->Editor());
        ASSERT_NE(spin, nullptr);
        EXPECT_EQ(spin->value(), 19);
        spin->stepBy(-1);
        spin->stepBy(-1);
        // The step reaches Ends at once, with the editor still open. Only this end moves: group 2
        // shrinks to 10-17 and group 3 grows to 18-29, and clearing the tick does not split the
        // numbers afresh.
        EXPECT_EQ(d.Ends[1], 17);
        EXPECT_FALSE(tick->isChecked());
        EXPECT_EQ(row(d, 2), (QStringList{"2", "10", "17", "8"}));
        EXPECT_EQ(row(d, 3), (QStringList{"3", "18", "29", "12"}));
        // A step back to 19 is a by-tens layout again.
        spin->stepBy(2);
        EXPECT_TRUE(tick->isChecked());
        spin->stepBy(-2);
        click(d, "btnOK");
    }));
    EXPECT_EQ(ends, (tIntArray{9, 17, 29, 39, 49}));
}

TEST_F(CustomGroups, AnEqualSplitCoversEveryNumber) {
    load(49);
    tIntArray ends{7, 14, 21, 28, 35, 42, 49};
    EXPECT_TRUE(run(ends, [](TCustNGForm& d) {
        child<QSpinBox>(d, "spnGroupCount")->stepBy(1);
        EXPECT_EQ(d.GroupCount, 8);
        EXPECT_FALSE(child<QCheckBox>(d, "cb0to9")->isChecked());
        click(d, "btnOK");
    }));
    // 49 / 8 is 6 in whole numbers, so seven groups of 6 end at 42 and the last takes the
    // remaining 7.
    EXPECT_EQ(ends, (tIntArray{6, 12, 18, 24, 30, 36, 42, 49}));

    // Unticking a by-tens layout splits into as many equal groups; 5 of 49 are by tens again.
    ends = {9, 19, 29, 39, 49};
    EXPECT_TRUE(run(ends, [](TCustNGForm& d) {
        child<QSpinBox>(d, "spnGroupCount")->setValue(3);
        // 49 / 3 gives 16, which leaves 17 numbers for the last group.
        EXPECT_EQ(d.Ends, (tIntArray{16, 32, 49}));
        click(d, "btnOK");
    }));
    EXPECT_EQ(ends, (tIntArray{16, 32, 49}));
}

TEST_F(CustomGroups, UndefineEmptiesAndCancelOrCloseKeepTheEnds) {
    load(49);
    tIntArray ends{7, 14, 21, 28, 35, 42, 49};
    // Un-Define returns true like OK; the caller tells the two apart by the empty list.
    EXPECT_TRUE(run(ends, [](TCustNGForm& d) { click(d, "btnUndefine"); }));
    EXPECT_TRUE(ends.empty());

    const tIntArray kept{7, 14, 21, 28, 35, 42, 49};
    for (const char* way : {"btnCancel", "close"}) {
        ends = kept;
        EXPECT_FALSE(run(ends, [&](TCustNGForm& d) {
            // Ticking first regroups the form by tens, so the unchanged list shows that the form's
            // edits do not reach the caller without OK.
            child<QCheckBox>(d, "cb0to9")->click();
            if (QByteArray(way) == "close")
                d.close();
            else
                click(d, way);
        })) << way;
        EXPECT_EQ(ends, kept) << way;
    }
}

} // namespace
