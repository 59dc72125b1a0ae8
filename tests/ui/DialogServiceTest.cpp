// The dialog service seen by the program, the scripted stand-in of the tests, and the colour conversion.
#include "Colors.h"
#include "DialogService.h"
#include "ScriptedDialogs.h"

#include <QApplication>
#include <QFontInfo>
#include <gtest/gtest.h>
#include <gtest/gtest-spi.h>

using ui::Answer;

// The expectations go to the scripted object while the dialogs are opened through ui::dialogs(),
// which shows that main() has installed one behind the other. The yes-no-cancel helper arrives as
// a message call, so its buttons can be checked.
TEST(DialogService, ScriptedAnswersInOrder) {
    auto& d = testsupport::dialogs();
    d.expectMessage("Save changes", Answer::Cancel).expectInput("record number", "12").expectOpenFile("");
    EXPECT_EQ(ui::dialogs().askYesNoCancel("Rookvale", "Save changes to x?"), Answer::Cancel);
    QString value = "5";
    EXPECT_TRUE(ui::dialogs().input("Go to", "Enter desired record number:", value));
    EXPECT_EQ(value, "12");
    EXPECT_TRUE(ui::dialogs().openFileName("Open", "/tmp", "*.hvh").isEmpty());
    ASSERT_EQ(d.calls().size(), 3);
    EXPECT_EQ(d.calls()[0].buttons, ui::Buttons::YesNoCancel);
    EXPECT_EQ(d.pending(), 0);
}

TEST(DialogService, CancelledInputKeepsTheValue) {
    testsupport::dialogs().expectInputCancel("");
    QString value = "keep";
    EXPECT_FALSE(ui::dialogs().input("c", "p", value));
    EXPECT_EQ(value, "keep");
}

// EXPECT_NONFATAL_FAILURE catches the expected failure, so this test itself passes. The mismatched
// entry is used up by the second dialog and leaves nothing for the check after the test.
TEST(DialogService, UnexpectedOrMismatchedDialogsFailTheTest) {
    EXPECT_NONFATAL_FAILURE(ui::dialogs().information("Rookvale", "surprise"), "unexpected message dialog");
    testsupport::dialogs().expectMessage("other text");
    EXPECT_NONFATAL_FAILURE(ui::dialogs().information("Rookvale", "surprise"), "expected message dialog");
}

TEST(Colors, WindowsColourValuesAreBlueGreenRed) {
    // The lowest byte is red: 0x00A6A6FF splits into blue A6, green A6 and red FF.
    EXPECT_EQ(ui::ColorFromTColor(0x00A6A6FF), QColor(0xFF, 0xA6, 0xA6));
    EXPECT_EQ(ui::ColorFromTColor(0x00800000), QColor(0, 0, 0x80));  // navy
    EXPECT_EQ(ui::TColorFromColor(QColor(0x12, 0x34, 0x56)), 0x00563412u);
}

// Checks what main() sets up before the tests. It forces the offscreen platform only while
// RV_TEST_KEEP_PLATFORM is empty, so the first check depends on that variable.
TEST(TestEnvironment, RunsOffscreenWithAFontAndAPrivateHome) {
    EXPECT_EQ(QGuiApplication::platformName(), "offscreen");
    EXPECT_FALSE(QFontInfo(QApplication::font()).family().isEmpty());
    EXPECT_TRUE(qEnvironmentVariable("HOME").contains("rvtest-"));
    EXPECT_TRUE(qEnvironmentVariable("XDG_DATA_HOME").startsWith(qEnvironmentVariable("HOME")));
}
