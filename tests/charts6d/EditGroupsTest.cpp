// Chart 7's game groups dialog, driven through its edits and buttons: saving unchanged, changed and default
// sizes, the checks in their order, cancelling.
#include "ScriptedDialogs.h"
#include "TarqNumbers.h"
#include "fmEditGroups.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <array>
#include <gtest/gtest.h>
#include <vector>

namespace {

using tGroups = std::array<std::int32_t, 6>;
constexpr char kTitle[] = "Edit Chart 7 Game Groups";

// Looks a widget up by its object name. The check is an EXPECT because gtest's ASSERT macros only
// compile in functions returning void; a failure prints the name that was not found.
template <typename T> T* child(QDialog& d, const char* name) {
    T* c = d.findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(c, nullptr) << name;
    return c;
}

// Types the largest, middle and smallest size into edGroup1 to edGroup3 as key presses, so the
// input takes the same path as a user's typing.
void enter(QDialog& d, std::int32_t l, std::int32_t m, std::int32_t s) {
    const std::pair<const char*, std::int32_t> edits[] = {{"edGroup1", l}, {"edGroup2", m}, {"edGroup3", s}};
    for (const auto& [name, value] : edits) {
        QLineEdit* e = child<QLineEdit>(d, name);
        // With the old text selected, the first key replaces it; otherwise typing 70 over 50 would
        // leave digits of both in the edit.
        e->selectAll();
        QTest::keyClicks(e, QString::number(value));
    }
}

void click(QDialog& d, const char* button) {
    QTest::mouseClick(child<QPushButton>(d, button), Qt::LeftButton);
}

TEST(EditGroups, ShowsTheSizesAndDefaultsAndSavingThemUnchangedIsNoChange) {
    // The first three entries are the current sizes, shown in the edits; the last three are the
    // defaults, shown in the labels. They differ here so that a mix-up of the two halves would
    // show.
    tGroups groups{50, 25, 10, 60, 30, 12};
    // The script has to be queued before ExecuteEditGroups, which returns only after the dialog
    // has been dealt with.
    testsupport::dialogs().expectForm(QString::fromLatin1(kTitle), [&](QDialog& d) {
        EXPECT_EQ(child<QLabel>(d, "Label7")->text(), "Enter the game groups for chart 7.");
        EXPECT_EQ(child<QLabel>(d, "Label4")->text(), "Largest Group:");
        EXPECT_EQ(child<QLineEdit>(d, "edGroup1")->text(), "50");
        EXPECT_EQ(child<QLineEdit>(d, "edGroup2")->text(), "25");
        EXPECT_EQ(child<QLineEdit>(d, "edGroup3")->text(), "10");
        EXPECT_EQ(child<QLabel>(d, "lbDefGroup1")->text(), "(default = 60)");
        EXPECT_EQ(child<QLabel>(d, "lbDefGroup3")->text(), "(default = 12)");
        enter(d, 50, 25, 10);
        click(d, "btnSave");
    });
    // The same sizes were typed again and saved, so the result depends on the values and not on
    // whether the edits were touched.
    EXPECT_FALSE(ExecuteEditGroups(groups));
    EXPECT_EQ(groups, (tGroups{50, 25, 10, 60, 30, 12}));
}

TEST(EditGroups, ChangedSizesAreStored) {
    tGroups groups{50, 25, 10, 50, 25, 10};
    testsupport::dialogs().expectForm(QString::fromLatin1(kTitle), [](QDialog& d) {
        enter(d, 70, 35, 7);
        click(d, "btnSave");
    });
    EXPECT_TRUE(ExecuteEditGroups(groups));
    EXPECT_EQ(groups, (tGroups{70, 35, 7, 50, 25, 10}));
}

TEST(EditGroups, DefaultThenSaveStoresTheDefaults) {
    tGroups groups{30, 20, 5, 50, 25, 10};
    testsupport::dialogs().expectForm(QString::fromLatin1(kTitle), [](QDialog& d) {
        enter(d, 44, 33, 22);
        // Default puts entries 3 to 5 of the array into the edits, replacing the typed 44, 33 and
        // 22; the result is then stored through Save.
        click(d, "btnDefault");
        EXPECT_EQ(child<QLineEdit>(d, "edGroup1")->text(), "50");
        EXPECT_EQ(child<QLineEdit>(d, "edGroup2")->text(), "25");
        EXPECT_EQ(child<QLineEdit>(d, "edGroup3")->text(), "10");
        click(d, "btnSave");
    });
    EXPECT_TRUE(ExecuteEditGroups(groups));
    EXPECT_EQ(groups, (tGroups{50, 25, 10, 50, 25, 10}));
}

TEST(EditGroups, CancelAndEscapeKeepTheSizesAfterEdits) {
    for (const bool escape : {false, true}) {
        tGroups groups{50, 25, 10, 50, 25, 10};
        testsupport::dialogs().expectForm(QString::fromLatin1(kTitle), [&](QDialog& d) {
            enter(d, 90, 45, 9);
            if (escape)
                QTest::keyClick(&d, Qt::Key_Escape);
            else
                click(d, "btnCancel");
            EXPECT_EQ(d.result(), QDialog::Rejected);
        });
        EXPECT_FALSE(ExecuteEditGroups(groups)) << escape;
        EXPECT_EQ(groups, (tGroups{50, 25, 10, 50, 25, 10})) << escape;
    }
}

TEST(EditGroups, AnArrayOfAnotherLengthIsRefused) {
    // No form is queued here, since the length must be refused by the exception.
    std::vector<std::int32_t> five{50, 25, 10, 50, 25};
    try {
        ExecuteEditGroups(five);
        // Reached only if nothing was thrown.
        ADD_FAILURE() << "no assertion";
    } catch (const AssertionError& e) {
        EXPECT_STREQ(e.what(), "execute entry groups array not 6");
    }
}

// A refused save names the first failing check, stores nothing and leaves the dialog open; mended sizes
// then save.
struct RefusedCase {
    std::int32_t l, m, s;
    const char* message;
};

class EditGroupsRefused : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(EditGroupsRefused, FirstFailingCheckIsShownAndTheDialogStaysOpen) {
    const RefusedCase c = GetParam();
    tGroups groups{50, 25, 10, 50, 25, 10};
    int closes = 0;
    testsupport::dialogs().expectForm(QString::fromLatin1(kTitle), [&](QDialog& d) {
        // Counts how often the dialog finishes: still 0 after the refused save, 1 after the good
        // one.
        QObject::connect(&d, &QDialog::finished, &d, [&closes] { ++closes; });
        enter(d, c.l, c.m, c.s);
        click(d, "btnSave");
        // Nothing left in the queue means the message was already shown during the Save click.
        EXPECT_EQ(testsupport::dialogs().pending(), 0);
        EXPECT_EQ(closes, 0);
        EXPECT_EQ(groups, (tGroups{50, 25, 10, 50, 25, 10}));
        // The largest size differs from the stored 50, so this save counts as a change and the
        // call returns true.
        enter(d, 60, 25, 10);
        click(d, "btnSave");
        EXPECT_EQ(closes, 1);
    });
    testsupport::dialogs().expectMessage(QString::fromLatin1(c.message));
    EXPECT_TRUE(ExecuteEditGroups(groups));
    EXPECT_EQ(groups, (tGroups{60, 25, 10, 50, 25, 10}));
    // Call 0 is the form and call 1 the message; the ASSERT stops the test before a missing entry
    // is indexed.
    ASSERT_EQ(testsupport::dialogs().calls().size(), 2);
    EXPECT_EQ(testsupport::dialogs().calls()[1].text, QString::fromLatin1(c.message));
    EXPECT_EQ(testsupport::dialogs().calls()[1].icon, ui::Icon::Information);
}

// Several rows break more than one rule to pin the order of the checks. 0, 30, 40 is also out of
// order, yet zero is reported; -5, 10, 20 is also negative, yet largest against middle is
// reported. -5, -10, -20 descends correctly and so gets as far as the negative check. Equal
// neighbours, as in 30, 30, 10, are refused too.
INSTANTIATE_TEST_SUITE_P(
    Checks, EditGroupsRefused,
    ::testing::Values(RefusedCase{30, 30, 10, "Largest group must be larger than middle group size."},
                      RefusedCase{40, 20, 0, "Group sizes cannot be zero."},
                      RefusedCase{0, 30, 40, "Group sizes cannot be zero."},
                      RefusedCase{40, 20, 20, "Middle group must be larger than smallest group."},
                      RefusedCase{-5, -10, -20, "Group sizes cannot be negative."},
                      RefusedCase{-5, 10, 20, "Largest group must be larger than middle group size."}));

} // namespace
