// The program's hint window class: settings reach every hint window, widgets' hints show in it, and hints
// can be switched off.
#include "StringGrid.h"
#include "uHintWin.h"

#include <QApplication>
#include <QCursor>
#include <QEventLoop>
#include <QHelpEvent>
#include <QLabel>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

// Each value is compared or timed below. The 250 ms pause must stay shorter than the 400 ms wait
// at the end of the test, or the last visibility check would run too early.
ui::HintSettings userSettings() {
    ui::HintSettings s;
    s.background = QColor(0, 0x80, 0);
    s.textColor = Qt::yellow;
    s.font = QFont(QStringLiteral("DejaVu Sans"));
    s.font.setPointSize(11);
    s.pauseMs = 250;
    s.hidePauseMs = 4000;
    return s;
}

// Sends the event directly instead of posting it, so it is handled before the call returns and
// visibility can be checked on the next line.
bool sendToolTip(QWidget* w) {
    QHelpEvent help(QEvent::ToolTip, QPoint(2, 2), w->mapToGlobal(QPoint(2, 2)));
    return QApplication::sendEvent(w, &help);
}

TEST(HintWindow, InstalledSettingsReachEveryHintWindowAndWidgetHintsShowInIt) {
    // The settings are shared by the whole program, so they are kept here and installed again at
    // the end for the tests that follow.
    const ui::HintSettings before = ui::DefaultHintSettings();
    // One grid is built before the settings are installed and one after, so both an existing hint
    // window and a new one are covered.
    ui::StringGrid earlier;
    ui::InstallHintWindow(userSettings());
    ui::StringGrid later;
    for (const ui::StringGrid* g : {&earlier, &later}) {
        EXPECT_EQ(g->Hints()->Settings().background, QColor(0, 0x80, 0));
        EXPECT_EQ(g->Hints()->Settings().pauseMs, 250);
        EXPECT_EQ(g->Hints()->font().pointSize(), 11);
    }
    ui::SetApplicationHintHidePause(9000);
    EXPECT_EQ(later.Hints()->Settings().hidePauseMs, 9000);

    QLabel label(QStringLiteral("x"));
    // The angle brackets must come out escaped and the line break as a BR tag, since the hint
    // window takes markup.
    label.setToolTip(QStringLiteral("Two <lines>\nof hint"));
    label.show();
    ui::tCusHintWindow* window = ui::ApplicationHintWindow();
    ASSERT_NE(window, nullptr);
    sendToolTip(&label);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(window->HintText(), QStringLiteral("Two &lt;lines&gt;<BR>of hint"));
    EXPECT_EQ(window->Settings().textColor, QColor(Qt::yellow));
    QMouseEvent click(QEvent::MouseButtonPress, QPointF(1, 1), label.mapToGlobal(QPointF(1, 1)),
                      Qt::LeftButton, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(&label, &click);
    EXPECT_FALSE(window->isVisible()) << "a click hides the hint";

    // Switched off, no widget shows its hint.
    ui::SetApplicationHints(false);
    sendToolTip(&label);
    EXPECT_FALSE(window->isVisible());
    ui::ShowWidgetHint(&label, QPoint(5, 5));
    EXPECT_FALSE(window->isVisible());
    ui::SetApplicationHints(true);

    // Pointing at a widget shows its hint once the pause is over.
    label.move(100, 100);
    QCursor::setPos(label.mapToGlobal(label.rect().center()));
    QEvent enter(QEvent::Enter);
    QApplication::sendEvent(&label, &enter);
    EXPECT_FALSE(window->isVisible());
    QEventLoop loop;
    // 400 ms lies past the 250 ms pause and well before the 9000 ms hide pause, so the hint must
    // be showing when the loop ends.
    QTimer::singleShot(400, &loop, &QEventLoop::quit);
    loop.exec();
    EXPECT_TRUE(window->isVisible());
    ui::InstallHintWindow(before);
}

} // namespace
