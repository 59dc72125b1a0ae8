// The start-up services connect the lower layers' messages and pauses to the user interface.
#include "CoreMessage.h"
#include "FakeClock.h"
#include "ProgramMain.h"
#include "QtPrint.h"
#include "ScriptedDialogs.h"
#include "TarqFiles.h"
#include "uPause.h"
#include "uStateAbbrev.h"

#include <gtest/gtest.h>

namespace {

// The lower layers are called as ordinary program code would call them, and the scripted dialogs
// and the recording sleeper show where each call ended up.
TEST(StartupHooks, MessagesReachTheDialogsAndPausesTheSleeper) {
    InstallStartupHooks(QStringLiteral("/nonexistent-data"));
    // Expectations are queued before the messages are sent. Each needs only a part of the text:
    // the second one stops before "odd count 30".
    testsupport::dialogs()
        .expectMessage(QStringLiteral("Unable to Open file"))
        .expectMessage(QStringLiteral("Compute Stats - "));
    CoreMessage(QStringLiteral("Error"), QStringLiteral("Unable to Open file x"), tCoreMessageKind::Warning);
    InfoMessage(QStringLiteral("Compute Stats - odd count 30 is outside its table"));
    ASSERT_EQ(testsupport::dialogs().calls().size(), 2);
    EXPECT_EQ(testsupport::dialogs().calls()[0].icon, ui::Icon::Warning);
    EXPECT_EQ(testsupport::dialogs().calls()[1].caption, QStringLiteral("Evenor Zelt"));

    testsupport::sleeper().reset();
    PauseMs(100);
    EXPECT_EQ(testsupport::sleeper().totalMs(), 100);

    // The hooks are process-wide, so they are cleared for later tests. The pause function goes to
    // the recording sleeper instead.
    SetCoreMessageHandler({});
    SetInfoMessageHandler(nullptr);
    SetModifierKeyQuery(nullptr);
    SetAbbrevChangedAnnouncer(nullptr);
    SetPauseFunction([](int ms) { testsupport::sleeper().sleepMs(ms); });
}

} // namespace
