// The companion search's progress window.
#include "fmProgress.h"

#include "Clock.h"
#include "DialogService.h"
#include "Fmt.h"
#include "uBitsRay.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>

namespace {

// Shows how far a long search has got and lets the user pause or cancel it. The caller drives it:
// Start shows the window, SetMax sets the upper end, SetPosition reports progress and WaitForOk
// holds the finished window open. The buttons only change state such as m_paused and m_cancelled,
// and their clicks arrive while events are processed, as in SetMax, ProcessMessages or a paused
// SetPosition. Times are measured from m_start, which moves forward after a pause.
constexpr int kClientWidth = 341;
constexpr int kClientHeight = 175;

QFont tahoma(int pixels, bool bold = false) {
    QFont f(QStringLiteral("Tahoma"));
    f.setPixelSize(pixels);
    f.setBold(bold);
    return f;
}

} // namespace

// The owner is used only to centre the window. It does not become the Qt parent, so it will not
// delete this dialog.
TProgressForm::TProgressForm(QWidget* owner) : QDialog(nullptr, Qt::Dialog | Qt::WindowStaysOnTopHint) {
    setObjectName(QStringLiteral("ProgressForm"));
    // A window of its own, but never one that keeps the program running: closing the main window during a
    // search must still end the program (the search is cancelled by the charts closing).
    setAttribute(Qt::WA_QuitOnClose, false);
    setFixedSize(kClientWidth, kClientHeight);
    setFont(tahoma(12));
    setAutoFillBackground(true);

    auto label = [this](const char* name, int y, const QFont& font) {
        auto* l = new QLabel(this);
        l->setObjectName(QString::fromLatin1(name));
        l->setFont(font);
        l->move(0, y);
        return l;
    };
    m_lbGeneral = label("lbGeneral", 18, tahoma(13, true));
    m_lbSecondary = label("lbSecondary", 40, tahoma(13, true));
    m_lbDetails = label("lbDetails", 58, font());
    // Both headings stay hidden until SetGeneral or SetSecondary gives them text.
    m_lbGeneral->hide();
    m_lbSecondary->hide();
    centreLabel(m_lbDetails, QStringLiteral("Progress Details"));

    m_bar = new QProgressBar(this);
    m_bar->setObjectName(QStringLiteral("ProgressBar1"));
    m_bar->setGeometry(10, 83, 321, 16);
    m_bar->setRange(0, 100);
    m_bar->setTextVisible(false);
    m_lbPercentage = label("lbPercentage", 100, font());
    centreLabel(m_lbPercentage, QStringLiteral("00.0%"));
    m_lbLapsed = label("lbLapsed", 116, font());
    m_lbLapsed->move(8, 116);
    m_lbLapsed->setText(QStringLiteral("Lapsed:  "));
    m_lbRemaining = label("lbRemaining", 136, font());
    m_lbRemaining->move(8, 136);
    m_lbRemaining->setText(QStringLiteral("Remaining:  "));
    // No layout manages these labels, so room is reserved now for the longer texts set later.
    for (QLabel* l : {m_lbLapsed, m_lbRemaining})
        l->setMinimumWidth(160);

    m_btPause = new QPushButton(QStringLiteral("Pause"), this);
    m_btPause->setObjectName(QStringLiteral("btPause"));
    m_btPause->setGeometry(176, 124, 75, 25);
    m_btPause->setDefault(true);
    m_btCancel = new QPushButton(QStringLiteral("Cancel"), this);
    m_btCancel->setObjectName(QStringLiteral("btCancel"));
    m_btCancel->setGeometry(256, 124, 75, 25);
    m_checkBox = new QCheckBox(QStringLiteral("Pause when finished or cancelled."), this);
    m_checkBox->setObjectName(QStringLiteral("CheckBox1"));
    m_checkBox->move(4, 155);
    m_checkBox->setChecked(true);

    connect(m_btPause, &QPushButton::clicked, this, &TProgressForm::btPauseClick);
    connect(m_btCancel, &QPushButton::clicked, this, &TProgressForm::btCancelClick);

    if (owner) {
        const QRect g = owner->window()->frameGeometry();
        move(g.center() - QPoint(kClientWidth / 2, kClientHeight / 2));
    }
    // Must be set before SetPosition, which works out the lapsed time from it.
    m_start = nowMs();
    SetPosition(0);
    m_elapsed = 0;
}

TProgressForm::~TProgressForm() = default;

std::int64_t TProgressForm::nowMs() {
    return platform::clock().now().toMSecsSinceEpoch();
}

// The label has to take its new size before its left edge is computed: a width of 101 gives (341 -
// 101) / 2 = 120. Its height in the window is kept.
void TProgressForm::centreLabel(QLabel* label, const QString& text) {
    label->setText(text);
    label->adjustSize();
    label->move((kClientWidth - label->width()) / 2, label->y());
}

// The text is also kept in m_general so that formShow can apply it again.
void TProgressForm::SetGeneral(const QString& text) {
    m_general = text;
    centreLabel(m_lbGeneral, text);
    m_lbGeneral->show();
}

void TProgressForm::SetSecondary(const QString& text) {
    m_secondary = text;
    centreLabel(m_lbSecondary, text);
    m_lbSecondary->show();
}

void TProgressForm::SetDetails(const QString& text) {
    m_details = text;
    centreLabel(m_lbDetails, text);
}

// Handles pending events, so a click on Pause or Cancel can run inside this call. The bar keeps
// its old value until the next SetPosition.
void TProgressForm::SetMax(std::int64_t value) {
    m_max = value;
    QCoreApplication::processEvents();
}

int TProgressForm::BarPosition() const {
    return m_bar->value();
}

void TProgressForm::SetPosition(std::int64_t value) {
    WaitWhilePaused();
    m_position = value;
    m_shown = value;
    // Divided by the span plus one: position 100 of 0..100 fills the bar to 99.
    const std::int64_t span = m_max - m_min + 1;
    std::int64_t scaled = 0;
    // Guards the multiplication by 100: a value above about 9.2e16 throws EIntOverflow instead of
    // wrapping.
    if (__builtin_mul_overflow(value, std::int64_t{100}, &scaled)) throw EIntOverflow();
    // With a span of 200, position 50 gives 5000 / 200 = 25. An empty or negative span shows 0.
    m_bar->setValue(span > 0 ? int(std::clamp<std::int64_t>(scaled / span, 0, 100)) : 0);
    UpdateTimes();
}

// Estimates the remaining time by assuming a steady pace. With 30000 ms gone and the bar at 25,
// the total is 120000 ms, leaving 90000 ms, shown as 00:01:30.
void TProgressForm::UpdateTimes() {
    m_elapsed = nowMs() - m_start;
    m_lbLapsed->setText(QStringLiteral("Lapsed:  ") + FormatElapsed(m_elapsed));
    const std::int64_t span = m_max - m_min + 1;
    const double percentage = span > 0 ? double(m_shown) / double(span) * 100 : 0;
    centreLabel(m_lbPercentage, Fmt(QStringLiteral("%.0n%%"), {percentage}));
    const int bar = m_bar->value();
    // Avoids dividing by zero; until the bar reaches 1 the previous remaining text stays.
    if (bar <= 0) return;
    const std::int64_t total = std::int64_t(double(m_elapsed) * 100 / bar);
    const std::int64_t remaining = total >= m_elapsed ? total - m_elapsed : 0;
    m_lbRemaining->setText(
        Fmt(QStringLiteral("Remaining:  %.2d:%.2d:%.2d"),
            {qint64(remaining / 3600000), qint64(remaining / 60000 % 60), qint64(remaining / 1000 % 60)}));
    m_remaining = remaining;
}

// Hours are not wrapped at 24, so 90061000 ms reads 25:01:01.
QString TProgressForm::FormatElapsed(std::int64_t ms) {
    return Fmt(QStringLiteral("%.2d:%.2d:%.2d"),
               {qint64(ms / 3600000), qint64(ms / 60000 % 60), qint64(ms / 1000 % 60)});
}

void TProgressForm::formShow() {
    if (!m_general.isEmpty()) SetGeneral(m_general);
    centreLabel(m_lbDetails, QString());
}

// Restarts the clock, so time between construction and this call is not counted. m_remaining holds
// a very large value until UpdateTimes has an estimate.
void TProgressForm::Start() {
    m_shown = 0;
    m_start = nowMs();
    m_elapsed = 0;
    m_lbLapsed->setText(QStringLiteral("Lapsed:  0"));
    m_remaining = 2147483647;
    formShow();
    show();
}

// Limits updates to one per 40 ms. The first call returns true, and each true restarts the
// interval, so ask once per update.
bool TProgressForm::UpdateDue() {
    if (m_sinceUpdate.isValid() && m_sinceUpdate.elapsed() < 40) return false;
    m_sinceUpdate.start();
    return true;
}

void TProgressForm::ProcessMessages() {
    QCoreApplication::processEvents();
}

// While paused, sleeps until events arrive, handles them and returns, which lets the Resume or
// Cancel click through.
void TProgressForm::WaitWhilePaused() {
    if (m_paused) QCoreApplication::processEvents(QEventLoop::WaitForMoreEvents);
}

bool TProgressForm::PauseWhenDone() const {
    return m_checkBox->isChecked();
}

void TProgressForm::SetPauseWhenDone(bool on) {
    m_checkBox->setChecked(on);
}

void TProgressForm::SetPauseHint(const QString& text) {
    m_checkBox->setToolTip(text);
}

void TProgressForm::btPauseClick() {
    m_paused = !m_paused;
    if (m_waitingForOk) {
        // "OK" ends the final wait.
        if (m_paused) accept();
        return;
    }
    m_btPause->setText(m_paused ? QStringLiteral("Resume") : QStringLiteral("Pause"));
    QPalette pal = palette();
    if (m_paused) {
        // Remembered so that resuming can shift m_start. Started at 1000, paused at 5000 and
        // resumed at 8000, m_start becomes 4000, and at 9000 the lapsed time is 5000 ms.
        m_pauseStart = nowMs();
        m_bar->hide();
        pal.setColor(QPalette::Window, pal.color(QPalette::Disabled, QPalette::Text));
    } else {
        m_start += nowMs() - m_pauseStart; // the pause does not count as elapsed time
        pal.setColor(QPalette::Window, pal.color(QPalette::Active, QPalette::Button));
        m_bar->show();
    }
    setPalette(pal);
}

// Resumes first, so that the clock is corrected, the bar is back and SetPosition no longer waits.
// The window stays open; only the flag is set.
void TProgressForm::btCancelClick() {
    if (m_paused) btPauseClick();
    m_cancelled = true;
}

// Reached by Escape or by closing the window. Before the end it counts as a cancel; at the end it
// leaves m_paused set, as a click on OK does.
void TProgressForm::reject() {
    m_closed = true;
    if (m_position < m_max) {
        if (m_paused) btPauseClick();
        m_cancelled = true;
    } else {
        m_paused = true;
    }
    QDialog::reject();
}

void TProgressForm::WaitForOk() {
    // Once the user has closed the window there is nothing left to confirm.
    if (m_closed) return;
    m_btPause->setText(QStringLiteral("OK"));
    m_btCancel->hide();
    // Must precede SetPosition, which would otherwise wait for events, and lets the first OK click
    // toggle m_paused to true.
    m_paused = false;
    // Moves the position to the end, so closing the window during the wait does not count as a
    // cancel.
    SetPosition(m_max);
    m_waitingForOk = true;
    ui::dialogs().execDialog(*this);
    m_waitingForOk = false;
}
