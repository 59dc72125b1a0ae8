// Key presses and mouse clicks sent to a widget as a user's would arrive.
#pragma once

#include <QApplication>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QWidget>

namespace charttest {

// The helpers build Qt events on the stack and hand them to the given widget with sendEvent, which
// returns only after the handlers have run, so a test can check the outcome on its next line. A
// key or a click is a press followed by its release, while mouseMove sends a lone move with no
// button held.
inline void keyClick(QWidget* w, Qt::Key key, Qt::KeyboardModifiers mods = Qt::NoModifier) {
    // Stays empty for keys outside the branches below and for letters with Control. Key_7 gives
    // '0' + 7, the text "7".
    QString text;
    if (key == Qt::Key_Escape)
        text = QString(QChar(0x1B));
    else if (key == Qt::Key_Plus)
        text = QStringLiteral("+");
    else if (key >= Qt::Key_0 && key <= Qt::Key_9)
        text = QString(QChar('0' + (key - Qt::Key_0)));
    else if (key >= Qt::Key_A && key <= Qt::Key_Z && !(mods & Qt::ControlModifier))
        text = QString(QChar('a' + (key - Qt::Key_A)));
    QKeyEvent press(QEvent::KeyPress, key, mods, text);
    QApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, key, mods, text);
    QApplication::sendEvent(w, &release);
}

inline void mouseMove(QWidget* w, const QPoint& at) {
    QMouseEvent move(QEvent::MouseMove, QPointF(at), QPointF(w->mapToGlobal(at)), Qt::NoButton, Qt::NoButton,
                     Qt::NoModifier);
    QApplication::sendEvent(w, &move);
}

inline void mouseClick(QWidget* w, const QPoint& at, Qt::MouseButton button = Qt::LeftButton) {
    const QPointF global(w->mapToGlobal(at));
    QMouseEvent press(QEvent::MouseButtonPress, QPointF(at), global, button, button, Qt::NoModifier);
    QApplication::sendEvent(w, &press);
    // The released button is named as the cause but is no longer among the buttons held, as Qt
    // reports a release.
    QMouseEvent release(QEvent::MouseButtonRelease, QPointF(at), global, button, Qt::NoButton,
                        Qt::NoModifier);
    QApplication::sendEvent(w, &release);
}

} // namespace charttest
