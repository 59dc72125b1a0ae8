// The program's hint window.
#include "HintWindow.h"

#include "CellMarkup.h"

#include <QGuiApplication>
#include <QScreen>
#include <QTextDocument>
#include <algorithm>
#include <cmath>

namespace ui {

HintSettings& DefaultHintSettings() {
    static HintSettings settings;
    return settings;
}

namespace {
QList<HintWindow*>& instances() {
    static QList<HintWindow*> list;
    return list;
}
} // namespace

QList<HintWindow*> HintWindow::Instances() {
    return instances();
}

HintWindow::~HintWindow() {
    instances().removeOne(this);
}

// Input passes through the hint to the window below it, so a hint never stands between the pointer and
// the cell it points at.
HintWindow::HintWindow()
    : QLabel(nullptr, Qt::ToolTip | Qt::FramelessWindowHint | Qt::WindowTransparentForInput) {
    setObjectName(QStringLiteral("HintWindow"));
    setTextFormat(Qt::RichText);
    setWordWrap(true);
    setMargin(4);
    setAttribute(Qt::WA_ShowWithoutActivating);
    m_hideTimer.setSingleShot(true);
    connect(&m_hideTimer, &QTimer::timeout, this, &HintWindow::HideHint);
    SetSettings(DefaultHintSettings());
    instances().append(this);
}

void HintWindow::SetSettings(const HintSettings& settings) {
    m_settings = settings;
    applyLook();
}

void HintWindow::applyLook() {
    setFont(m_settings.font);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, m_settings.background);
    pal.setColor(QPalette::WindowText, m_settings.textColor);
    setPalette(pal);
}

void HintWindow::ShowHint(const QString& text, const QPoint& globalPos) {
    m_text = text;
    if (text.isEmpty()) {
        HideHint();
        return;
    }
    QScreen* screen = QGuiApplication::screenAt(globalPos);
    if (!screen) screen = QGuiApplication::primaryScreen();
    const QRect area = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    // As wide as the text needs, at most a fifth of the screen; as high as the wrapped text needs.
    const QString html = MarkupToRichText(text, m_settings.font);
    QTextDocument doc;
    doc.setDefaultFont(m_settings.font);
    doc.setDocumentMargin(0);
    doc.setHtml(html);
    const int frame = 2 * (margin() + frameWidth()) + 2;
    const int w = std::min(std::max(100, area.width() / 5), int(std::ceil(doc.idealWidth())) + frame);
    setText(html);
    // The label's size for a width never falls below its minimum: the previous hint's fixed size goes
    // first, or a short hint would keep a long one's height.
    setMinimumSize(0, 0);
    setMaximumSize(QWIDGETSIZE_MAX, QWIDGETSIZE_MAX);
    setFixedSize(w, heightForWidth(w));
    QPoint at = globalPos + QPoint(0, 20);
    if (at.x() + width() > area.right()) at.setX(area.right() - width());
    if (at.y() + height() > area.bottom()) at.setY(globalPos.y() - height() - 4);
    move(std::max(area.left(), at.x()), std::max(area.top(), at.y()));
    show();
    m_hideTimer.start(m_settings.hidePauseMs);
}

void HintWindow::HideHint() {
    m_hideTimer.stop();
    hide();
}

} // namespace ui
