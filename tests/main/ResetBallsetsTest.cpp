// The ballset windows driven through their edits and buttons: the analysis and used values they show, the
// checks of a rule, the rules of modes 2, 3 and 4 on copies of the demo 5/39 history saved and read back, and
// clearing a range.
#include "../core/HistoryFixture.h"
#include "ScriptedDialogs.h"
#include "StringGrid.h"
#include "TestEnv.h"
#include "fmClearBs.h"
#include "fmResetBallsets.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using testsupport::dialogs;

// One value per drawing, in drawing order: drawing d is at index d - 1. A 0 means no ballset, and
// letters are stored as numbers, A as 1 and B as 2.
std::vector<int> ballsets(const tHvh& h) {
    std::vector<int> out;
    for (int d = 1; d <= h.DrawingCount(); ++d)
        out.push_back(h.DrawingRecord(d)[hvhrec::Ballset]);
    return out;
}

// A test fills h, sets its options, and only then calls open, which shows that state in the form.
// Dialogs a button will raise are queued before the click that raises them.
class ResetBallsetsTest : public ::testing::Test {
protected:
    // A numeric game drawn twice a day for `days` days, with the ballsets given per drawing (cycled).
    void twiceADay(const QString& name, int days, const std::vector<int>& values, int kind = 1) {
        std::vector<fixture::Draw> draws = fixture::series({6, 0, 49, 0}, 2 * days, QDate(2024, 1, 1), 1);
        for (std::size_t i = 0; i < draws.size(); ++i) {
            // The integer division gives two neighbouring drawings the same date: indexes 0 and 1
            // fall on 1 January, 2 and 3 on 2 January.
            draws[i].date = QDate(2024, 1, 1).addDays(qint64(i / 2));
            // An empty list gives every drawing 0, and testing for it first avoids a remainder by
            // zero.
            draws[i].ballset = values.empty() ? 0 : values[i % values.size()];
        }
        // The file name matters beyond the disk: "ny0" in the path switches the form to rotations.
        fixture::build(h, dir.path() + "/" + name, {6, 0, 49, 0}, draws);
        h.SetDrawTagKind(kind);
    }
    // Overwrites the pointer without deleting the form it held, so a test that opens a second form
    // must delete the first one itself.
    TResetBsForm& open() {
        form = new TResetBsForm(h);
        form->Refresh();
        return *form;
    }
    // The form works on h, so it goes before the members are destroyed. Deleting a null pointer
    // does nothing, which covers tests that have already deleted their form.
    void TearDown() override { delete form.data(); }
    QStringList memo() const { return form->Memo1->toPlainText().split('\n'); }
    // The entries are passed as text, so wrong ones can be given too. The form checks them on the
    // click, and any message it shows must have been queued by then.
    void apply(const QString& first, const QString& last, const QString& start, const QString& list) {
        form->edFirstDnr->setText(first);
        form->edLastDnr->setText(last);
        form->edStartWith->setText(start);
        form->edUseValues->setText(list);
        form->btnApply->click();
    }

    QTemporaryDir dir;
    tHvh h;
    // A QPointer turns null when its form is deleted, so TearDown cannot delete the same form
    // twice.
    QPointer<TResetBsForm> form;
};

struct CheckCase {
    const char* name;
    const char* file; // "ny0" in the path: mode 3
    const char* first;
    const char* last;
    const char* start;
    const char* list;
    const char* message;
};

// Joins the fixture with a CheckCase parameter, so that each wrong entry runs as a test of its own
// with a fresh history.
class BallsetCheckTest : public ResetBallsetsTest, public ::testing::WithParamInterface<CheckCase> {};

} // namespace

TEST_F(ResetBallsetsTest, SameDayNumbersRewriteEveryDateInTurn) {
    twiceADay("game.hvh", 10, {1, 2, 2, 1});
    open();
    EXPECT_EQ(form->Mode(), 2);
    EXPECT_EQ(form->lbApplyCaption->text(), "CHANGE SAME DAY BALLSET NUMBERS");
    EXPECT_EQ(memo().first(), "Ballsets: Numeric");
    // The list tells from which drawing on a pattern of same-day values holds, and for how many
    // days. Drawings 1 and 2 give "12", drawings 3 and 4 give "21", so each run lasts a single
    // day.
    EXPECT_TRUE(memo().contains("    1:     1 days \"12\"")) << memo().join('\n').toStdString();
    EXPECT_TRUE(memo().contains("    3:     1 days \"21\""));
    // Used values: value row over count row.
    EXPECT_EQ(form->BSVgrid->Cell(0, 0), "1");
    // The cycle 1, 2, 2, 1 runs five times over 20 drawings and holds two 1s each time, hence 10.
    EXPECT_EQ(form->BSVgrid->Cell(0, 1), "10");

    dialogs().expectMessage(
        "Verify: Change same-day ballset values to 12 starting with 1 in drawings 1 through 20",
        ui::Answer::Yes);
    apply("1", "20", "1", "12");
    std::vector<int> expected;
    // Each of the ten dates gets 1 for its first drawing and 2 for its second.
    for (int d = 0; d < 10; ++d)
        expected.insert(expected.end(), {1, 2});
    EXPECT_EQ(ballsets(h), expected);
    EXPECT_TRUE(h.IsModified());
    // With all dates alike, the single-day runs have merged into one of 10 days.
    EXPECT_TRUE(memo().contains("    1:    10 days \"12\""));
}

TEST_F(ResetBallsetsTest, RotationsHoldTheDrawingNumbersWithinTheHistory) {
    twiceADay("ny0game.hvh", 3, {1});
    open();
    EXPECT_EQ(form->Mode(), 3);
    EXPECT_EQ(memo().first(), "Ballsets: Numeric - with 1 sequential Rotations");
    // The question repeats the range as typed, -5 through 999, although only drawings 1 to 6
    // exist.
    dialogs().expectMessage(
        "Verify: Change rotations to 2468 starting with rotation 4 in drawings -5 through 999.",
        ui::Answer::Yes);
    apply("-5", "999", "4", "2468");
    // Starting at 4, the rotation runs on through 2468 and wraps from 8 to 2, regardless of dates.
    // The range was cut to the history, so drawing 1 gets the 4.
    EXPECT_EQ(ballsets(h), (std::vector<int>{4, 6, 8, 2, 4, 6}));
    // A declined confirmation changes nothing.
    dialogs().expectMessage("Verify: Change rotations", ui::Answer::No);
    // Carried out, this would have given 2, 4, 6, 8, 2, 4, so the unchanged values show that No
    // was obeyed.
    apply("1", "6", "2", "2468");
    EXPECT_EQ(ballsets(h), (std::vector<int>{4, 6, 8, 2, 4, 6}));
}

TEST_P(BallsetCheckTest, AWrongEntryIsToldAndChangesNothing) {
    const CheckCase& c = GetParam();
    twiceADay(QString::fromLatin1(c.file), 3, {1, 2});
    open();
    // Only the complaint is queued, no "Verify" question: a wrong entry is turned down before the
    // user is asked to confirm.
    dialogs().expectMessage(QString::fromLatin1(c.message));
    apply(c.first, c.last, c.start, c.list);
    EXPECT_EQ(ballsets(h), (std::vector<int>{1, 2, 1, 2, 1, 2}));
}

// The "ny0a" cases meet the rotation checks, the "a" cases those of same-day numbers. With six
// drawings, 0 and 7 are just outside the range and are refused here, whereas rotations accept such
// bounds and cut them. The names become part of the test names, so they must be unique and without
// spaces.
INSTANTIATE_TEST_SUITE_P(
    Cases, BallsetCheckTest,
    ::testing::Values(
        CheckCase{"NoStart", "ny0a.hvh", "1", "6", "0", "12", "A value for first must be defined."},
        CheckCase{"NoRotations", "ny0a.hvh", "1", "6", "1", "", "Rotations cannot be blank."},
        CheckCase{"OneRotation", "ny0a.hvh", "1", "6", "1", "1", "Only one rotation value is entered."},
        CheckCase{"StartNotInRotations", "ny0a.hvh", "1", "6", "5", "1234", "5 must be in 1234."},
        CheckCase{"FirstBelowOne", "a.hvh", "0", "6", "1", "12", "Starting draw number must be 1 or higher."},
        CheckCase{"LastBeyondCount", "a.hvh", "1", "7", "1", "12",
                  "Ending draw number cannot be more than the records in the file."},
        CheckCase{"StartNotInList", "a.hvh", "1", "6", "3", "12",
                  "Starting ballset letter must be in the list of letters."}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(ResetBallsetsTest, WithoutBallsetsOrWithRandomOnesNothingIsListed) {
    // Kind 0 turns ballsets off, whatever the records hold.
    twiceADay("none.hvh", 3, {}, 0);
    open();
    EXPECT_EQ(form->BSVgrid->PlainText(0, 0), "NO Ballsets/rotations found");
    EXPECT_EQ(form->lbApplyCaption->text(), "NO BALLSETS USED");
    EXPECT_EQ(memo(), (QStringList{"Ballsets: NONE - Ballsets are turned off.", "--------------------",
                                   "Warning!! Ballsets are TURNED OFF so nothing can be changed here."}));
    // Has to come before the next open, which would otherwise lose this form.
    delete form.data();

    twiceADay("random.hvh", 3, {1, 2});
    // Set before open, so that the form reads it when it is filled.
    h.SetBallsetsRandom(true);
    open();
    EXPECT_EQ(memo(), (QStringList{"Ballsets: Numeric", "--------------------",
                                   "Warning!! Ballsets are RANDOM so nothing can be changed here."}));
    EXPECT_TRUE(form->cb_BsRandom->isChecked());
    form->cb_BsRandom->click(); // the option belongs to the properties
    EXPECT_TRUE(form->cb_BsRandom->isChecked());
}

TEST_F(ResetBallsetsTest, ClearBsEmptiesARangeAndAReversedRangeNothing) {
    twiceADay("game.hvh", 3, {1, 2});
    open();
    // Queues two dialogs for one click on btnClearBs: first the range form, then the question
    // raised by its own button. The form is expected to offer the whole history, 1 to 6.
    const auto clear = [](const QString& from, const QString& to) {
        // from and to are captured by copy, because the handler runs only after this lambda has
        // returned.
        dialogs().expectForm("Clear Ballset Values", [from, to](QDialog& d) {
            auto& f = static_cast<TClearBsForm&>(d);
            EXPECT_EQ(f.edFrom->text(), "1");
            EXPECT_EQ(f.edTo->text(), "6");
            f.edFrom->setText(from);
            f.edTo->setText(to);
            f.BtnClearBs->click();
        });
        dialogs().expectMessage(
            QString("Verify - clear ballset values between draw %1 and %2?").arg(from, to), ui::Answer::Yes);
    };
    // Even when answered with Yes, a range from 5 down to 3 holds no drawing and clears nothing.
    clear("5", "3");
    form->btnClearBs->click();
    EXPECT_EQ(ballsets(h), (std::vector<int>{1, 2, 1, 2, 1, 2}));
    clear("2", "3");
    form->btnClearBs->click();
    // Both ends of the range are cleared: drawings 2 and 3 become 0, their neighbours stay.
    EXPECT_EQ(ballsets(h), (std::vector<int>{1, 0, 0, 2, 1, 2}));
    EXPECT_TRUE(h.IsModified());
    // The cleared drawings now count as a value of their own, listed first as "none".
    EXPECT_EQ(form->BSVgrid->Cell(0, 0), "none");
}

// The demo 5/39 history: drawn daily, so every drawing opens a new date.
TEST_F(ResetBallsetsTest, ModesTwoThreeAndFourRewriteTheDemoHistory) {
    struct Mode {
        const char* folder;
        int kind;
        const char* first;
        const char* last;
        const char* start;
        const char* list;
        std::function<int(int d)> expected; // for drawings 1..count; -1: unchanged
    };
    // Where every drawing opens a new date, the same-day rule uses the start value only for the
    // first drawing of the range and the first entry of the list for all others. Start 2 with "42"
    // from 10 to 20 gives 2, then 4 ten times; start B with "AB" from 5 to 8 gives B, A, A, A.
    // Rotations ignore dates and repeat 4, 6, 8, 2.
    const Mode modes[] = {
        {"plain", 1, "10", "20", "2", "42", [](int d) { return d == 10             ? 2
                                                               : d > 10 && d <= 20 ? 4
                                                                                   : -1; }},
        {"ny0", 1, "1", "100000", "4", "2468",
         [](int d) {
             return std::vector<int>{4, 6, 8, 2}[std::size_t((d - 1) % 4)];
         }},
        {"letters", 2, "5", "8", "B", "AB", [](int d) { return d == 5            ? 2
                                                               : d > 5 && d <= 8 ? 1
                                                                                 : -1; }},
    };
    for (const Mode& m : modes) {
        SCOPED_TRACE(m.folder);
        // Each mode has its own folder, since the path helps to choose the mode.
        const QString path = dir.path() + "/" + m.folder + "/demo539.hvh";
        QDir().mkpath(dir.path() + "/" + m.folder);
        ASSERT_TRUE(QFile::copy(testsupport::buildDataPath("demo539.hvh"), path));
        // QFile::copy takes over the permissions of its source, so a copy of a write-protected
        // demo file could not be saved.
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        // Loaded before anything is changed, as the yardstick for the drawings that must stay as
        // they were.
        tHvh original;
        ASSERT_TRUE(original.LoadFromFile(path));
        ASSERT_TRUE(h.LoadFromFile(path));
        h.SetReadOnly(false);
        h.SetDrawTagKind(m.kind);
        open();
        dialogs().expectMessage("Verify: Change", ui::Answer::Yes);
        apply(m.first, m.last, m.start, m.list);
        ASSERT_TRUE(h.SaveToFile()) << h.LastError().toStdString();
        // The form must be gone before the next round loads another file into h and opens a new
        // form.
        delete form.data();

        // Read from disk into a separate object, so the checks cover what was saved and not what h
        // still holds in memory.
        tHvh reloaded;
        ASSERT_TRUE(reloaded.LoadFromFile(path));
        ASSERT_EQ(reloaded.DrawingCount(), original.DrawingCount());
        const std::vector<int> before = ballsets(original), after = ballsets(reloaded);
        for (int d = 1; d <= reloaded.DrawingCount(); ++d) {
            const int want = m.expected(d);
            ASSERT_EQ(after[std::size_t(d - 1)], want < 0 ? before[std::size_t(d - 1)] : want)
                << "drawing " << d;
            // Rewriting ballsets must leave the drawn numbers alone.
            ASSERT_EQ(reloaded.DrawingNumbersText(d), original.DrawingNumbersText(d));
        }
    }
}
