// The preferences dialog driven through its tree and buttons: the rows it shows, what it stores, the
// path rows with their folder chooser, and the portable tree's lock.
#include "EnvFixture.h"
#include "ScriptedDialogs.h"
#include "TarqFiles.h"
#include "fmOptions.h"
#include "uData.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

using envtest::touch;
using testsupport::dialogs;

namespace {

// Every node of the tree in display order.
QList<QTreeWidgetItem*> nodes(QTreeWidget* tree) {
    QList<QTreeWidgetItem*> all;
    // The iterator goes depth first, parent before children, so a path row's value row comes
    // directly after its caption row.
    for (QTreeWidgetItemIterator it(tree); *it; ++it)
        all << *it;
    return all;
}

// The search goes below the top level because the options hang under headings. It yields null when
// no row has exactly this text, and the first row if several do; most callers use the result
// unchecked, so a changed caption would crash them.
QTreeWidgetItem* row(QTreeWidget* tree, const QString& text) {
    const QList<QTreeWidgetItem*> found = tree->findItems(text, Qt::MatchExactly | Qt::MatchRecursive);
    return found.isEmpty() ? nullptr : found.first();
}

void click(QTreeWidget* tree, QTreeWidgetItem* item) {
    // Scrolling comes first because the item's rectangle is measured in viewport coordinates: a
    // row outside the visible part would be clicked at a point beyond the viewport. For the same
    // reason the click goes to the viewport and not to the tree itself.
    tree->scrollToItem(item);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(item).center());
}

// SetUp only works out the ini path; the configuration is created when a test calls open(). That
// gap lets a test move the program or recompute the path first. After open(), run() can be called
// repeatedly on the same configuration, so a test can check what one visit to the dialog leaves
// for the next.
class OptionsFormTest : public envtest::InstallTree {
protected:
    void SetUp() override {
        // The base builds the tree first, since the ini path depends on where the program lies.
        InstallTree::SetUp();
        iniPath = ProgramIniPath(QStringLiteral("evzelt"));
    }
    void TearDown() override {
        // The configuration is saved and the scripts are checked before the base takes the tree
        // down, the reverse of the order in SetUp.
        SaveConfig();
        dialogs().verifyAndClear();
        InstallTree::TearDown();
    }
    tConfigData& open() {
        CreateConfigData(iniPath, nullptr);
        return *ConfigData();
    }
    // Runs the preferences; drive works the shown dialog's tree and buttons.
    void run(const std::function<void(TOptionsForm&)>& drive) {
        // The script is queued before the dialog is executed, and it runs while ExecuteOptionsForm
        // is still on the stack. Capturing drive by reference is therefore sound.
        dialogs().expectForm(QStringLiteral("Evenor Zelt Preferences"), [&](QDialog& d) {
            auto& form = static_cast<TOptionsForm&>(d);
            // The form must be shown before drive works on it, because the simulated mouse clicks
            // rely on laid-out row positions.
            form.show();
            drive(form);
        });
        // The result is 0 whether drive leaves through BtnSave or BtnCancel, so tests tell the two
        // apart by what was stored.
        EXPECT_EQ(ExecuteOptionsForm(), 0);
    }
    // A missing key reads as "-", which keeps it distinct from a key stored as "0" or as empty
    // text. The tests need this because an option back at its default has its key removed:
    // showsums reads "0" while the sums are hidden and "-" afterwards.
    QString mainKey(const QString& key) {
        tConfigData& c = *ConfigData();
        return c.KeyExists(c.MainSection, key) ? c.GetString(c.MainSection, key, QString())
                                               : QStringLiteral("-");
    }

    QString iniPath;
};

TEST_F(OptionsFormTest, ShowsTheTableWithInvertedTicksAndClosingUnchangedStoresNothing) {
    tConfigData& c = open();
    c.SetShowSums(false);
    c.SetCheckVersion(true);
    const QStringList before = c.ReadSectionValues(c.MainSection);
    // The flag is cleared after the setters above, so that Modified at the end speaks only for the
    // dialog.
    c.SetModified(false);
    run([&](TOptionsForm& form) {
        QTreeWidget* tree = form.vst1;
        EXPECT_EQ(tree->topLevelItemCount(), 5);
        // Headings and check rows in table order, each path row followed by its value row.
        QStringList shown;
        for (QTreeWidgetItem* item : nodes(tree))
            shown << item->text(0);
        // The tree has one row for each table record plus one value row for each of the four path
        // options. The check is fatal because the loop below indexes by these positions.
        ASSERT_EQ(shown.size(), OptionCount() + 4);
        int r = 0;
        // Two counters run side by side: i over the tree rows, r over the table records. With a
        // path caption at row 10, its value row 11 has no record, so the extra step makes the next
        // record meet row 12.
        for (int i = 0; i < shown.size(); ++i) {
            const tOptionRecord& rec = OptionRecord(r++);
            EXPECT_EQ(shown[i], QString::fromUtf8(rec.Caption));
            EXPECT_EQ(nodes(tree)[i]->toolTip(0), QString::fromUtf8(rec.Hint));
            if (rec.Kind == okPath) ++i;
        }
        EXPECT_TRUE(row(tree, QStringLiteral("Lottery Files"))->font(0).bold());
        EXPECT_EQ(row(tree, QStringLiteral("Lottery Files"))->flags() & Qt::ItemIsUserCheckable, 0);
        // Captions that say Hide or Do NOT are ticked when the stored setting is off: showsums was
        // set to false above, so "Hide SUMS" is ticked. Captions worded positively, such as "Use
        // Classic Menu", follow the setting directly.
        const struct {
            const char* caption;
            bool ticked;
        } ticks[] = {{"Hide Splash Screen", true},         // ShowSplash off by default
                     {"Do NOT Check for Upgrades", false}, // CheckVersion on
                     {"Use Classic Menu", false},
                     {"Hide SUMS", true}, // showsums off, as stored above
                     {"Hide DAY of the week", false},
                     {"Set Bonus Numbers OFF on file open", false},
                     {"Expand form to fit grid width", true},
                     {"Hide Grid Bands", false},
                     {"Hide Qindlepicks", false}};
        for (const auto& t : ticks)
            EXPECT_EQ(row(tree, QString::fromUtf8(t.caption))->checkState(0) == Qt::Checked, t.ticked)
                << t.caption;
        // The click lands in the middle of the row, away from its check box. It must not toggle
        // the option, so the button keeps saying Close.
        click(tree, row(tree, QStringLiteral("Hide Odd/Even")));
        EXPECT_EQ(form.BtnSave->text(), QStringLiteral("Close"));
        QTest::mouseClick(form.BtnSave, Qt::LeftButton);
    });
    EXPECT_EQ(c.ReadSectionValues(c.MainSection), before);
    EXPECT_FALSE(c.Modified());
}

TEST_F(OptionsFormTest, StoresTheTickedOptionsAndTheCaptionFollowsChanges) {
    tConfigData& c = open();
    run([&](TOptionsForm& form) {
        QTreeWidgetItem* sums = row(form.vst1, QStringLiteral("Hide SUMS"));
        sums->setCheckState(0, Qt::Checked);
        // The caption compares the rows with their state at opening and does not count edits:
        // ticking gives Keep, and unticking the same row returns to Close.
        EXPECT_EQ(form.BtnSave->text(), QStringLiteral("Keep"));
        sums->setCheckState(0, Qt::Unchecked);
        EXPECT_EQ(form.BtnSave->text(), QStringLiteral("Close"));
        sums->setCheckState(0, Qt::Checked);
        row(form.vst1, QStringLiteral("Do NOT Check for Upgrades"))->setCheckState(0, Qt::Checked);
        row(form.vst1, QStringLiteral("Use Classic Menu"))->setCheckState(0, Qt::Checked);
        QTest::mouseClick(form.BtnSave, Qt::LeftButton);
    });
    // The two inverted options store 0 when ticked, while the classic menu, which is worded
    // positively, stores 1.
    EXPECT_EQ(mainKey(QStringLiteral("showsums")), QStringLiteral("0"));
    EXPECT_EQ(mainKey(QStringLiteral("CheckVersion")), QStringLiteral("0"));
    EXPECT_EQ(mainKey(QStringLiteral("clasicmenu")), QStringLiteral("1"));
    EXPECT_TRUE(c.ClassicMenu);
    // Untouched options keep their keys away, also those whose setters always write.
    EXPECT_EQ(mainKey(QStringLiteral("CheckNews")), QStringLiteral("-"));
    EXPECT_EQ(mainKey(QStringLiteral("showsorted")), QStringLiteral("-"));
    EXPECT_TRUE(c.Modified());

    // The second visit starts from the stored state, with "Hide SUMS" ticked. Unticking it returns
    // the option to its default, which must remove the key and not write a 1.
    run([&](TOptionsForm& form) {
        row(form.vst1, QStringLiteral("Hide SUMS"))->setCheckState(0, Qt::Unchecked);
        QTest::mouseClick(form.BtnSave, Qt::LeftButton);
    });
    EXPECT_EQ(mainKey(QStringLiteral("showsums")), QStringLiteral("-"));

    // Cancel stores nothing.
    run([&](TOptionsForm& form) {
        row(form.vst1, QStringLiteral("Hide DAY of the week"))->setCheckState(0, Qt::Checked);
        QTest::mouseClick(form.BtnCancel, Qt::LeftButton);
    });
    // The row was ticked before Cancel, yet the day of the week is still shown, so a tick takes
    // effect only through BtnSave.
    EXPECT_TRUE(c.ShowDay());
}

TEST_F(OptionsFormTest, APathRowTakesOnlyAFolderHoldingTheProgramOrHistories) {
    tConfigData& c = open();
    const QString empty = root + QStringLiteral("empty");
    const QString wheel = root + QStringLiteral("wheel");
    QDir().mkpath(empty);
    // This folder holds the wheel program's file, which is what makes it acceptable to the
    // chooser; the folder called empty stays without it.
    touch(wheel + QStringLiteral("/morwickwz.exe"));
    const QString hvhOne = root + QStringLiteral("one");
    touch(hvhOne + QStringLiteral("/a.hvh"));
    // The history folder is remembered now, to show at the end that a refused one leaves it
    // unchanged.
    const QString oldHvhDir = c.GetHvhDir();

    run([&](TOptionsForm& form) {
        QTreeWidgetItem* caption = row(form.vst1, QStringLiteral("Wheel Zelt Executable:"));
        ASSERT_EQ(caption->childCount(), 1);
        QTreeWidgetItem* path = caption->child(0);
        EXPECT_TRUE(path->text(0).isEmpty());
        // The chooser opens on top of the preferences and carries the caption of the row that was
        // clicked. Its script is queued from inside the outer script, just before the click that
        // brings it up.
        dialogs().expectForm(QStringLiteral("Wheel Zelt Executable:"), [&](QDialog& d) {
            auto& picker = static_cast<TFolderPickForm&>(d);
            picker.edFolder->setText(empty);
            EXPECT_FALSE(picker.btnOK->isEnabled());
            // Clicking the disabled button must do nothing. The result still reads Rejected, which
            // shows that the dialog was not accepted with a folder lacking the program.
            QTest::mouseClick(picker.btnOK, Qt::LeftButton);
            EXPECT_EQ(picker.result(), QDialog::Rejected);
            picker.edFolder->setText(wheel);
            EXPECT_TRUE(picker.btnOK->isEnabled());
            QTest::mouseClick(picker.btnOK, Qt::LeftButton);
        });
        click(form.vst1, path);
        // The chooser has already closed when click returns. The row then shows the full path of
        // the program's file, although only its folder was entered.
        EXPECT_EQ(path->text(0), wheel + QStringLiteral("/morwickwz.exe"));
        EXPECT_EQ(form.BtnSave->text(), QStringLiteral("Keep"));
        // Confirming the folder the chooser started in leaves the row as it was.
        QTreeWidgetItem* ezh = row(form.vst1, QStringLiteral("Evenor Zelt EZH files folder:"))->child(0);
        const QString ezhStored = ezh->text(0);
        // The row gets a text that differs from the folder the chooser will start in; otherwise a
        // confirmed but unchanged folder being written into the row would go unnoticed.
        ezh->setText(0, empty);
        const QString defaultEzh = c.DefaultEzhDir();
        // The default folder is given two ezh files, and the chooser's OK button must then be
        // enabled as soon as it opens.
        touch(defaultEzh + QStringLiteral("a.ezh"));
        touch(defaultEzh + QStringLiteral("b.ezh"));
        dialogs().expectForm(QStringLiteral("Evenor Zelt EZH files folder:"), [&](QDialog& d) {
            auto& picker = static_cast<TFolderPickForm&>(d);
            // The row names the folder without files, yet the chooser starts in the default one.
            // Both sides are compared without the trailing separator, which defaultEzh carries and
            // Folder() does not.
            EXPECT_EQ(picker.Folder(), NoTrailingBackslash(defaultEzh));
            EXPECT_TRUE(picker.btnOK->isEnabled());
            QTest::mouseClick(picker.btnOK, Qt::LeftButton);
        });
        click(form.vst1, ezh);
        EXPECT_EQ(ezh->text(0), empty);
        // The stored text goes back into the row so that saving below does not take this option
        // for a changed one.
        ezh->setText(0, ezhStored);
        // A history folder with no history at all is not stored, whatever the row shows.
        row(form.vst1, QStringLiteral("Ferrow DOS HVH Folder:"))->child(0)->setText(0, empty);
        QTest::mouseClick(form.BtnSave, Qt::LeftButton);
    });
    EXPECT_EQ(c.WheelExe, wheel + QStringLiteral("/morwickwz.exe"));
    EXPECT_EQ(mainKey(QStringLiteral("wzeltexe")), c.WheelExe);
    EXPECT_EQ(c.GetHvhDir(), oldHvhDir);

    // Stored only when it names the program's file and differs; a folder with one history is taken.
    EXPECT_FALSE(SetOptionValue(c, 27, false, empty + QStringLiteral("/morwickwz.exe")));
    EXPECT_FALSE(SetOptionValue(c, 27, false, c.WheelExe));
    EXPECT_FALSE(SetOptionValue(c, 30, false, empty));
    EXPECT_TRUE(SetOptionValue(c, 30, false, hvhOne));
    EXPECT_EQ(c.GetHvhDir(), hvhOne + QStringLiteral("/"));
}

TEST_F(OptionsFormTest, InThePortableTreeThePathRowsAreLockedUntilTheHiddenKey) {
    // The mwmenu file next to the mw folder is what makes this a portable tree, so it is laid down
    // before the program is placed.
    touch(root + QStringLiteral("stick/mwmenu"));
    placeAt(QStringLiteral("stick/mw/rookvale"));
    // SetUp worked out the path for the program's former place, so it is computed again after the
    // move and before open() reads it.
    iniPath = ProgramIniPath(QStringLiteral("evzelt"));
    tConfigData& c = open();
    ASSERT_TRUE(c.Portable);
    run([&](TOptionsForm& form) {
        QTreeWidgetItem* path = row(form.vst1, QStringLiteral("Evenor Zelt EZH files folder:"))->child(0);
        // While the rows are locked, a click on a path row must bring up this message in place of
        // the folder chooser.
        dialogs().expectMessage(QStringLiteral("Folder is on Halvern flash drive or installed copy"));
        click(form.vst1, path);
        EXPECT_FALSE(form.Unlocked());
        // Control+U goes to the tree, which has to pass it on for the form to unlock. The same
        // click as before then opens the chooser.
        QTest::keyClick(form.vst1, Qt::Key_U, Qt::ControlModifier);
        EXPECT_TRUE(form.Unlocked());
        dialogs().expectForm(QStringLiteral("Evenor Zelt EZH files folder:"), [](QDialog& d) { d.reject(); });
        click(form.vst1, path);
        // Rejecting the chooser leaves the row as it was, and unlocking by itself does not count
        // as a change.
        EXPECT_EQ(form.BtnSave->text(), QStringLiteral("Close"));
        QTest::mouseClick(form.BtnCancel, Qt::LeftButton);
    });
}

} // namespace
