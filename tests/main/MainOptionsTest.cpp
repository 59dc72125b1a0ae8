// The main window's preferences command (the save question before the history is put away, the history
// shown again with what the preferences changed) and its wheel commands.
#include "RecordingLauncher.h"
#include "../core/HistoryFixture.h"
#include "ProgramTree.h"
#include "ScriptedDialogs.h"
#include "TestFiles.h"
#include "fmMain.h"
#include "fmOptions.h"
#include "uData.h"
#include "uHvcommon.h"
#include "uInstallerFile.h"
#include "uLogging.h"
#include "uProgramPlace.h"

#include <QAction>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QToolButton>
#include <QTreeWidget>
#include <gtest/gtest.h>
#include <memory>

namespace {

using testsupport::dialogs;

// Each test gets its own temporary program tree with one saved history, opened by naming it on the
// command line. The members are declared so that tmp outlives the strings and the window that use
// its folder.
class MainOptionsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(tmp.isValid());
        root = tmp.path() + QLatin1Char('/');
        MakeProgramTree(root);
        history = root + QStringLiteral("hist/fivelot.hvh");
        const fixture::Game game{5, 0, 39, 0};
        tHvh h;
        fixture::build(h, history, game, fixture::series(game, 12, QDate(2024, 1, 1), 1));
        // The file must be on disk before the window is built, because the window loads it from
        // the path in its arguments.
        ASSERT_TRUE(h.SaveToFile());
        tHvcommon shared(false);
        shared.SetHvhDir(root + QStringLiteral("hist/"));
        form = std::make_unique<TEvzeltMainForm>(QStringList{QStringLiteral("rookvale"), history});
        ASSERT_TRUE(form->Hvh()->IsLoaded());
    }
    void TearDown() override {
        // The window goes first and the configuration is saved after it; the program place is
        // cleared last, once nothing here still writes below the temporary folder.
        form.reset();
        if (ConfigData()) SaveConfig();
        dialogs().verifyAndClear();
        ResetLogging();
        env::SetProgramPlace(nullptr);
    }
    void preferences() { form->findChild<QAction*>(QStringLiteral("acPreferences"))->trigger(); }

    QTemporaryDir tmp;
    QString root, history;
    std::unique_ptr<TEvzeltMainForm> form;
};

} // namespace

TEST_F(MainOptionsTest, AsksToSaveEditsThenShowsTheHistoryAgainAfterThePreferences) {
    tHvh& h = *form->Hvh();
    // The edit goes straight into the record's memory with no setter, yet IsModified() has to
    // notice it, or the command below would have no reason to ask.
    h.DrawingRecord(1)[hvhrec::Numbers] = 38;
    ASSERT_TRUE(h.IsModified());
    const QByteArray onDisk = testsupport::readAll(history);

    // Cancel keeps the edit in memory and the preferences closed.
    dialogs().expectMessage(QStringLiteral("Save changes to fivelot.hvh?"), ui::Answer::Cancel);
    // Answers are queued before the command, because trigger() runs its handler at once.
    preferences();
    dialogs().verifyAndClear();
    EXPECT_TRUE(h.IsModified());
    EXPECT_EQ(testsupport::readAll(history), onDisk);

    dialogs()
        .expectMessage(QStringLiteral("Save changes to fivelot.hvh?"), ui::Answer::Yes)
        .expectForm(QStringLiteral("Evenor Zelt Preferences"), [](QDialog& d) {
            auto& options = static_cast<TOptionsForm&>(d);
            // first() needs a match, so the text here must stay equal to the item's label in the
            // preferences tree.
            options.vst1->findItems(QStringLiteral("Hide SUMS"), Qt::MatchExactly | Qt::MatchRecursive)
                .first()
                ->setCheckState(0, Qt::Checked);
            options.BtnSave->click();
        });
    preferences();
    dialogs().verifyAndClear();
    EXPECT_NE(testsupport::readAll(history), onDisk);
    // h is still the reference taken at the start, so the window must keep the same history object
    // through the command.
    ASSERT_TRUE(h.IsLoaded());
    EXPECT_EQ(h.FileName(), history);
    EXPECT_EQ(h.DrawingRecord(1)[hvhrec::Numbers], 38);
    EXPECT_FALSE(h.IsModified());
    EXPECT_FALSE(ConfigData()->ShowSums());
}

namespace {

using testsupport::RecordingLauncher;

} // namespace

TEST_F(MainOptionsTest, WheelCommandsFollowTheProgramsFoundWhenTheMenuOpens) {
    RecordingLauncher launcher;
    setInstallerLauncher(&launcher);
    auto* wheel4 = form->findChild<QAction*>(QStringLiteral("acWheel4"));
    auto* filter = form->findChild<QAction*>(QStringLiteral("acWheelRnvk"));
    auto* button = form->findChild<QToolButton*>(QStringLiteral("btnW4"));
    ASSERT_TRUE(wheel4 && filter && button);
    EXPECT_FALSE(wheel4->isEnabled());
    // isHidden() is used because this window is never shown: isVisible() would be false for the
    // button whatever its own state.
    EXPECT_TRUE(button->isHidden());

    // Installed later: the menu looks once when it opens, and the button shows with its command.
    const QString program = root + QStringLiteral("prefix/halvern/wzelt/morwickwz.exe");
    QDir().mkpath(QFileInfo(program).path());
    // An empty file is enough for the search; the temporary QFile closes it at the end of the
    // statement.
    QFile(program).open(QIODevice::WriteOnly);
    // Emitting the signal by hand runs the menu's handler without opening a popup.
    emit form->findChild<QMenu*>(QStringLiteral("Wheels1"))->aboutToShow();
    EXPECT_TRUE(ConfigData()->WheelsReady);
    EXPECT_TRUE(wheel4->isEnabled());
    EXPECT_FALSE(button->isHidden());
    // Just one program was planted, so the other command has to stay disabled.
    EXPECT_FALSE(filter->isEnabled());

    wheel4->trigger();
    setInstallerLauncher(nullptr);
    EXPECT_EQ(launcher.started, QStringList{program});
    // The fixture built 12 drawings, hence s=1 and e=12.
    EXPECT_EQ(launcher.args, (QStringList{"4", "/v*=" + history, "s=1", "e=12"}));
}
