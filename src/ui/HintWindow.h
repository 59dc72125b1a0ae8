// The program's hint window: markup hints on a coloured background, at most a fifth of the screen wide,
// shown after a short pause and hidden again after a while.
#pragma once

#include <QColor>
#include <QFont>
#include <QLabel>
#include <QList>
#include <QPoint>
#include <QTimer>

namespace ui {

struct HintSettings {
    QColor background = QColor(0, 0, 128); // navy
    QColor textColor = Qt::white;
    QFont font = QFont(QStringLiteral("Segoe UI"), 10);
    int pauseMs = 200;
    int hidePauseMs = 15000;
};

// The settings every new hint window starts with; the settings object sets them at start-up.
HintSettings& DefaultHintSettings();

class HintWindow : public QLabel {
    Q_OBJECT
public:
    HintWindow();
    ~HintWindow() override;
    // Every hint window that exists now, so new settings reach the ones made before them.
    static QList<HintWindow*> Instances();

    void SetSettings(const HintSettings& settings);
    const HintSettings& Settings() const { return m_settings; }

    // Shows the markup text near the global point (kept on its screen) and starts the hide timer; an empty
    // text hides the window.
    void ShowHint(const QString& text, const QPoint& globalPos);
    void HideHint();
    // The text last shown, as given.
    const QString& HintText() const { return m_text; }

private:
    void applyLook();

    HintSettings m_settings;
    QString m_text;
    QTimer m_hideTimer;
};

} // namespace ui
