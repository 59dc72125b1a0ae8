// Routing widgets' hints into the program's hint window.
#include "uHintWin.h"

#include <QApplication>
#include <QCursor>
#include <QEvent>
#include <QHelpEvent>
#include <QPointer>
#include <QTimer>
#include <QWidget>
#include <memory>

namespace ui {
namespace {

// Watches every widget of the application: entering one with a hint starts the pause, leaving it, a click
// or a key hides the hint; Qt's own tooltips of such widgets are replaced.
class HintRouter : public QObject {
public:
    HintRouter() {
        m_pause.setSingleShot(true);
        connect(&m_pause, &QTimer::timeout, this, [this] {
            if (m_pending && m_pending->underMouse()) ShowWidgetHint(m_pending, QCursor::pos());
        });
    }

    bool enabled = true;
    std::unique_ptr<tCusHintWindow> window;

    void hide() {
        m_pause.stop();
        if (window) window->HideHint();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override {
        switch (event->type()) {
        case QEvent::ToolTip: {
            auto* w = qobject_cast<QWidget*>(watched);
            // Widgets without a hint text of their own (item views ask their model) keep Qt's handling.
            if (!w || w->toolTip().isEmpty()) return false;
            if (enabled && !(window && window->isVisible()) && !m_pause.isActive())
                ShowWidgetHint(w, static_cast<QHelpEvent*>(event)->globalPos());
            return true;
        }
        case QEvent::Enter:
            if (auto* w = qobject_cast<QWidget*>(watched); w && !w->toolTip().isEmpty() && enabled) {
                hide();
                m_pending = w;
                m_pause.start(DefaultHintSettings().pauseMs);
            }
            break;
        case QEvent::Leave:
            if (watched == m_pending) {
                m_pending = nullptr;
                hide();
            }
            break;
        case QEvent::MouseButtonPress:
        case QEvent::KeyPress:
        case QEvent::Wheel:
            if (window && window->isVisible()) hide();
            break;
        default:
            break;
        }
        return false;
    }

private:
    QTimer m_pause;
    QPointer<QWidget> m_pending;
};

HintRouter* g_router = nullptr;

// Plain hint texts as markup: the text itself, its line breaks kept.
QString markupOf(const QString& plain) {
    QString text = plain.toHtmlEscaped();
    text.replace(QStringLiteral("\r\n"), QStringLiteral("<BR>"));
    text.replace(QLatin1Char('\n'), QStringLiteral("<BR>"));
    text.replace(QLatin1Char('\r'), QStringLiteral("<BR>"));
    return text;
}

void applyToAll() {
    for (HintWindow* w : HintWindow::Instances())
        w->SetSettings(DefaultHintSettings());
}

} // namespace

void InstallHintWindow(const HintSettings& settings) {
    // Hints go off while the class changes and come on again, so the new look takes effect everywhere.
    const bool wasOn = ApplicationHints();
    SetApplicationHints(false);
    DefaultHintSettings() = settings;
    // Widgets need a widget application; a console one keeps only the settings.
    if (!g_router && qobject_cast<QApplication*>(QCoreApplication::instance())) {
        // Freed when the event loop ends; a program that never runs one leaves it to the process's end, as
        // a widget must not outlive the application object.
        g_router = new HintRouter;
        qApp->installEventFilter(g_router);
        QObject::connect(qApp, &QCoreApplication::aboutToQuit, [] {
            delete g_router;
            g_router = nullptr;
        });
        g_router->window = std::make_unique<tCusHintWindow>();
        g_router->window->setObjectName(QStringLiteral("ApplicationHintWindow"));
    }
    applyToAll();
    SetApplicationHints(wasOn);
}

void SetApplicationHints(bool on) {
    if (!g_router) return;
    g_router->enabled = on;
    if (!on) g_router->hide();
}

bool ApplicationHints() {
    return g_router ? g_router->enabled : true;
}

void SetApplicationHintPause(int ms) {
    DefaultHintSettings().pauseMs = ms;
    applyToAll();
}

void SetApplicationHintHidePause(int ms) {
    DefaultHintSettings().hidePauseMs = ms;
    applyToAll();
}

void ShowWidgetHint(QWidget* widget, const QPoint& globalPos) {
    if (!g_router || !g_router->enabled || !widget || widget->toolTip().isEmpty()) return;
    g_router->window->ShowHint(markupOf(widget->toolTip()), globalPos);
}

tCusHintWindow* ApplicationHintWindow() {
    return g_router ? g_router->window.get() : nullptr;
}

} // namespace ui
