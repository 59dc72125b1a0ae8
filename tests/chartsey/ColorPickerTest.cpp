// The colour picker driven through its controls: the entry selected for the colour handed in, previews,
// OK and Cancel, the space key, and the named colours' table.
#include "ScriptedDialogs.h"
#include "fmColorPicker.h"

#include <QCheckBox>
#include <QFrame>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Each test queues a handler for the dialog with this title, then calls ExecuteColorPicker or
// PickChartColor, which runs the handler while the dialog is open. The handler finds controls by
// object name, checks the previews and leaves by a button or by rejecting. What counts afterwards
// is the returned bool together with the colour variable, which is passed by reference and changes
// only on OK. Colours are integers with red in the lowest byte, so 0x123456 is QColor(0x56, 0x34,
// 0x12).
constexpr char kTitle[] = "Color Picker";

// The name has to match the control's object name and T its class. A miss is recorded as a failure
// under that name, and null is returned.
template <typename T> T* child(QDialog& d, const char* name) {
    T* c = d.findChild<T*>(QString::fromLatin1(name));
    EXPECT_NE(c, nullptr) << name;
    return c;
}

QListWidget* list(QDialog& d) {
    return child<QListWidget>(d, "clListbox");
}

// setCurrentItem moves the selection but does not emit itemClicked, so the signal is emitted by
// hand to stand for a mouse click. The ASSERT leaves only this helper; the calling handler carries
// on.
void pick(QDialog& d, const QString& name) {
    const QList<QListWidgetItem*> items = list(d)->findItems(name, Qt::MatchExactly);
    ASSERT_FALSE(items.isEmpty()) << name.toStdString();
    list(d)->setCurrentItem(items.first());
    emit list(d)->itemClicked(items.first());
}

QColor background(QDialog& d, const char* panel) {
    return child<QFrame>(d, panel)->palette().color(QPalette::Window);
}

TEST(ColorPicker, AColourNotListedSelectsNothingAndOkHandsItBack) {
    std::uint32_t color = 0x123456;
    testsupport::dialogs().expectForm(QString::fromLatin1(kTitle), [](QDialog& d) {
        EXPECT_EQ(list(d)->currentRow(), -1);
        EXPECT_EQ(background(d, "pnColor"), QColor(0x56, 0x34, 0x12));
        EXPECT_EQ(background(d, "pnCurrent"), QColor(0x56, 0x34, 0x12));
        EXPECT_EQ(child<QLabel>(d, "lbCurrent")->palette().color(QPalette::WindowText), QColor(0x56, 0x34, 0x12));
        child<QPushButton>(d, "btnToClip")->click();
    });
    EXPECT_TRUE(ExecuteColorPicker(nullptr, color));
    EXPECT_EQ(color, 0x123456u);
}

// The list holds the 21 standard entries in rows 0 to 20 and the 144 named ones from row 21 on.
// MoneyGreen is in both parts, so its text alone cannot tell which was selected; the row has to be
// below StandardCount.
TEST(ColorPicker, AStandardColourSelectsTheStandardEntryBeforeItsNamedTwin) {
    std::uint32_t color = 0xC0DCC0; // MoneyGreen
    testsupport::dialogs().expectForm(QString::fromLatin1(kTitle), [](QDialog& d) {
        auto* picker = qobject_cast<tColorPicker*>(&d);
        ASSERT_NE(picker, nullptr);
        EXPECT_EQ(picker->StandardCount, 21);
        EXPECT_EQ(list(d)->count(), 21 + 144);
        EXPECT_LT(list(d)->currentRow(), picker->StandardCount);
        EXPECT_EQ(list(d)->currentItem()->text(), "MoneyGreen");
        EXPECT_EQ(list(d)->item(picker->StandardCount)->text(), "MoneyGreen");
        child<QPushButton>(d, "btnClose")->click();
    });
    EXPECT_FALSE(ExecuteColorPicker(nullptr, color));
}

// The start value 255 is pure red. Two picks in a row show that pnColor follows the latest one,
// while pnCurrent keeps the colour handed in.
TEST(ColorPicker, PreviewsThenCancelOrCloseLeaveTheColour) {
    for (const bool viaButton : {true, false}) {
        std::uint32_t color = 255;
        testsupport::dialogs().expectForm(QString::fromLatin1(kTitle), [&](QDialog& d) {
            pick(d, QStringLiteral("WebSkyBlue"));
            pick(d, QStringLiteral("Navy"));
            EXPECT_EQ(background(d, "pnColor"), QColor(0, 0, 0x80));
            EXPECT_EQ(child<QLabel>(d, "lbTextSample")->palette().color(QPalette::WindowText), QColor(0, 0, 0x80));
            EXPECT_EQ(background(d, "pnCurrent"), QColor(0xFF, 0, 0));
            if (viaButton)
                child<QPushButton>(d, "btnClose")->click();
            else
                d.reject();
        });
        EXPECT_FALSE(ExecuteColorPicker(nullptr, color));
        EXPECT_EQ(color, 255u);
    }
}

TEST(ColorPicker, OkTakesThePreviewedColour) {
    std::uint32_t color = 255;
    testsupport::dialogs().expectForm(QString::fromLatin1(kTitle), [](QDialog& d) {
        pick(d, QStringLiteral("SkyBlue"));
        child<QPushButton>(d, "btnToClip")->click();
    });
    EXPECT_TRUE(ExecuteColorPicker(nullptr, color));
    // 0xF0CAA6 reads as blue F0, green CA, red A6.
    EXPECT_EQ(color, 0xF0CAA6u);
}

TEST(ColorPicker, TheCustomEntryTakesAnyColour) {
    std::uint32_t color = 0;
    testsupport::dialogs().expectForm(QString::fromLatin1(kTitle), [](QDialog& d) {
        // The colour answer is queued before the pick, because picking this entry is what asks for
        // it. QColor(1, 2, 3) comes back as 1 + 2 * 256 + 3 * 65536 = 0x030201.
        testsupport::dialogs().expectColor(QColor(1, 2, 3));
        pick(d, QStringLiteral("Custom..."));
        child<QPushButton>(d, "btnToClip")->click();
    });
    EXPECT_TRUE(ExecuteColorPicker(nullptr, color));
    EXPECT_EQ(color, 0x030201u);
}

TEST(ColorPicker, SpaceTogglesTheSampleBackgroundWhereverTheFocusIs) {
    std::uint32_t color = 0;
    testsupport::dialogs().expectForm(QString::fromLatin1(kTitle), [](QDialog& d) {
        EXPECT_EQ(background(d, "pxTextSample"), QColor(Qt::white));
        QTest::keyClick(list(d), Qt::Key_Space);
        EXPECT_TRUE(child<QCheckBox>(d, "ckbBlacken")->isChecked());
        EXPECT_EQ(background(d, "pxTextSample"), QColor(Qt::black));
        // A focused button normally takes Space as a click, which here would accept the dialog.
        // The key must only flip the sample back to white.
        QTest::keyClick(child<QPushButton>(d, "btnToClip"), Qt::Key_Space);
        EXPECT_EQ(background(d, "pxTextSample"), QColor(Qt::white));
        // The check box reacts to Space by itself as well, so this guards against one key press
        // toggling twice and leaving the sample white.
        QTest::keyClick(child<QCheckBox>(d, "ckbBlacken"), Qt::Key_Space);
        EXPECT_EQ(background(d, "pxTextSample"), QColor(Qt::black));
        d.reject();
    });
    EXPECT_FALSE(ExecuteColorPicker(nullptr, color));
}

TEST(ColorPicker, AChartPicksWithTheMainWindowMinimisedMeanwhile) {
    QWidget mainWindow, chart;
    mainWindow.setWindowState(Qt::WindowMaximized);
    for (const bool ok : {true, false}) {
        std::uint32_t color = 255;
        testsupport::dialogs().expectForm(QString::fromLatin1(kTitle), [&](QDialog& d) {
            EXPECT_TRUE(mainWindow.windowState() & Qt::WindowMinimized);
            EXPECT_EQ(d.parentWidget(), &chart);
            pick(d, QStringLiteral("Lime"));
            child<QPushButton>(d, ok ? "btnToClip" : "btnClose")->click();
        });
        EXPECT_EQ(PickChartColor(&chart, &mainWindow, color), ok);
        EXPECT_EQ(color, ok ? 0x00FF00u : 255u);
        // The state has to be exactly what it was before the pick, after OK and after Cancel
        // alike; the second round also starts from it.
        EXPECT_EQ(mainWindow.windowState(), Qt::WindowMaximized);
    }
}

TEST(ColorPicker, TheNamedColoursAreTheExtendedOnesThenTheWebColoursDownToBlack) {
    const std::vector<tNamedColor>& named = tColorPicker::NamedColors();
    // An ASSERT, since the fixed indexes below need the full table: 4 extended colours at 0 to 3,
    // then 140 web colours at 4 to 143.
    ASSERT_EQ(named.size(), 144u);
    EXPECT_STREQ(named[0].name, "MoneyGreen");
    EXPECT_EQ(named[1].color, 0xF0CAA6u);
    EXPECT_STREQ(named[3].name, "MedGray");
    EXPECT_EQ(named[3].color, 0xA4A0A0u);
    EXPECT_STREQ(named[4].name, "WebWhite");
    EXPECT_STREQ(named.back().name, "WebBlack");
    EXPECT_EQ(named.back().color, 0u);
    const auto web = [&](const char* name) {
        for (const tNamedColor& e : named)
            if (QByteArray(e.name) == name) return e.color;
        // Not found gives 0xFFFFFFFF, which no 24-bit colour equals, so a missing name fails the
        // comparison.
        return ~0u;
    };
    EXPECT_EQ(web("WebSnow"), 0xFAFAFFu);
    EXPECT_EQ(web("WebCornflowerBlue"), 0xED9564u);
}

} // namespace
