// The download progress window with Pause and Cancel.
#include "fmDlProgress.h"

#include "Colors.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QEventLoop>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLocale>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <limits>

namespace {

// Milliseconds on a monotonic clock: only the difference of two readings has a meaning, and a
// change of the system's date or time doesn't disturb it.
qint64 tickNow() {
    return QDeadlineTimer::current().deadline();
}

} // namespace

TdlProgressForm::TdlProgressForm(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("dlProgressForm"));
    setWindowTitle(QStringLiteral("Download Progress"));

    m_panel = new QFrame(this);
    m_panel->setObjectName(QStringLiteral("pnlMain"));
    m_lbState = new QLabel(QStringLiteral("Downloading:"), m_panel);
    m_lbState->setObjectName(QStringLiteral("lbState"));
    m_lbCommonName = new QLabel(m_panel);
    m_lbCommonName->setObjectName(QStringLiteral("lbCommonName"));
    m_lbCommonName->setAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    QFont bold = m_lbCommonName->font();
    bold.setBold(true);
    m_lbCommonName->setFont(bold);
    m_lbFileName = new QLabel(m_panel);
    m_lbFileName->setObjectName(QStringLiteral("lbFileName"));
    m_pbar = new QProgressBar(m_panel);
    m_pbar->setObjectName(QStringLiteral("pbar"));
    m_pbar->setTextVisible(false);
    // The byte label stands left of the total label, both at the panel's right edge.
    m_lbPercentDone = new QLabel(m_panel);
    m_lbPercentDone->setObjectName(QStringLiteral("lbPercentDone"));
    m_lbPercentDone->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_lbTotal = new QLabel(m_panel);
    m_lbTotal->setObjectName(QStringLiteral("lbTotal"));
    m_btnPause = new QPushButton(QStringLiteral("Pause"), this);
    m_btnPause->setObjectName(QStringLiteral("btnPause"));
    m_btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    m_btnCancel->setObjectName(QStringLiteral("btnCancel"));
    // QDialog makes its push buttons auto-default, so without these two lines Enter could press
    // Pause or Cancel during a download.
    m_btnPause->setAutoDefault(false);
    m_btnCancel->setAutoDefault(false);

    auto* grid = new QGridLayout(m_panel);
    grid->addWidget(m_lbState, 0, 0, 1, 2);
    grid->addWidget(m_lbCommonName, 1, 0, 1, 2);
    grid->addWidget(m_lbFileName, 2, 0, 1, 2);
    grid->addWidget(m_pbar, 3, 0, 1, 2);
    auto* counts = new QHBoxLayout;
    counts->addStretch(1);
    counts->addWidget(m_lbPercentDone);
    counts->addSpacing(10);
    counts->addWidget(m_lbTotal);
    counts->addSpacing(10);
    grid->addLayout(counts, 4, 0, 1, 2);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(m_btnPause);
    buttons->addWidget(m_btnCancel);
    buttons->addStretch(1);
    auto* outer = new QVBoxLayout(this);
    outer->addWidget(m_panel);
    outer->addLayout(buttons);
    setMinimumWidth(420);

    // The connection is kept because the button's slot is swapped while paused: btnPauseClick
    // starts a pause, AltPauseClick ends it.
    m_pauseHandler = connect(m_btnPause, &QPushButton::clicked, this, &TdlProgressForm::btnPauseClick);
    connect(m_btnCancel, &QPushButton::clicked, this, &TdlProgressForm::btnCancelClick);
    FormCreate();
}

TdlProgressForm::~TdlProgressForm() {
    if (m_pauseLoop) m_pauseLoop->quit();
}

// Start doesn't clear these flags, so a window once cancelled stays cancelled when it is started
// again.
void TdlProgressForm::FormCreate() {
    m_paused = false;
    m_cancelled = false;
}

void TdlProgressForm::Start(const QString& title, const QString& fileName, qint64 totalBytes) {
    m_lbFileName->setText(fileName);
    m_lbCommonName->setText(title);
    // The units come first because SetTotal writes them into the total label.
    SetUnits(QStringLiteral("bytes"));
    SetTotal(totalBytes);
    SetStartTick(tickNow());
    m_lastShown = -1;
    m_pbar->setValue(0);
    showBytes(0);
}

// A negative total counts as 0, which gives the bar the range 0 to 0, Qt's busy indicator. The
// label step is a fiftieth: 20 for a total of 1,000, but 0 below 50, where every forward move
// rewrites the label. m_total must be set before barValue is called, which takes its scale from
// it.
void TdlProgressForm::SetTotal(qint64 totalBytes) {
    m_total = std::max<qint64>(totalBytes, 0);
    m_labelStep = m_total / 50;
    m_pbar->setRange(0, barValue(m_total));
    m_lbTotal->setText(QStringLiteral("of %1 %2").arg(QLocale().toString(m_total), m_units));
    m_pbar->repaint();
}

void TdlProgressForm::SetUnits(const QString& units) {
    m_units = units;
    m_lbTotal->setText(QStringLiteral("of %1 %2").arg(QLocale().toString(m_total), m_units));
}

void TdlProgressForm::SetStartTick(qint64 tick) {
    m_startTick = tick;
}

int TdlProgressForm::barValue(qint64 bytes) const {
    // The bar counts in int: very large files are shown in proportion.
    constexpr qint64 kMax = std::numeric_limits<int>::max();
    // Adding 1 keeps the scaled total within int: 5,000,000,000 / 2,147,483,647 is 2, so the scale
    // is 3 and the bar ends at 1,666,666,666. Range and position share this scale.
    const qint64 scale = m_total > kMax ? m_total / kMax + 1 : 1;
    return static_cast<int>(std::clamp<qint64>(bytes, 0, std::max<qint64>(m_total, 0)) / scale);
}

void TdlProgressForm::showBytes(qint64 bytes) {
    m_lbPercentDone->setText(QLocale().toString(bytes));
    m_lastShown = bytes;
}

void TdlProgressForm::SetPosition(qint64 bytes) {
    m_pbar->setValue(barValue(bytes));
    if (bytes == 0 || bytes == m_total || m_lastShown < 0 || bytes - m_lastShown >= m_labelStep)
        showBytes(bytes);
    // A click on Pause is handled inside this call, so SetPosition then returns only after the
    // download is resumed or cancelled.
    QCoreApplication::processEvents();
}

void TdlProgressForm::UseRedPanel() {
    const QColor from = ui::ColorFromTColor(0x0A01A5);
    // The selector needs the object name set in the constructor. QLabel is itself a QFrame, so a
    // plain QFrame rule would paint the gradient behind each label too.
    m_panel->setStyleSheet(
        QStringLiteral("QFrame#pnlMain { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, "
                       "stop:0 %1, stop:1 #800000); }"
                       "QFrame#pnlMain QLabel { color: white; background: transparent; }")
            .arg(from.name()));
}

// Ends a pause whichever value is passed: the waiting loop quits, btnPauseClick returns and the
// progress callback can report the flag.
void TdlProgressForm::SetCancelled(bool cancelled) {
    SetPaused(false);
    m_cancelled = cancelled;
    if (m_pauseLoop) m_pauseLoop->quit();
}

// Changes only the flag and the caption. Holding the download and letting it go is done by the
// loop in btnPauseClick.
void TdlProgressForm::SetPaused(bool paused) {
    m_paused = paused;
    m_btnPause->setText(paused ? QStringLiteral("Resume") : QStringLiteral("Pause"));
}

void TdlProgressForm::btnPauseClick() {
    if (m_pauseLoop) return;
    disconnect(m_pauseHandler);
    m_pauseHandler = connect(m_btnPause, &QPushButton::clicked, this, &TdlProgressForm::AltPauseClick);
    SetPaused(true);
    const qint64 began = tickNow();
    // The download that reported progress waits here, in the callback, while the window stays alive.
    QEventLoop loop;
    // Points to a local object, so it must be null again before this method returns. Until then it
    // also marks a pause in progress and turns away a nested call.
    m_pauseLoop = &loop;
    if (m_paused && !m_cancelled) loop.exec();
    m_pauseLoop = nullptr;
    // Moves the start by the length of the pause: started at 1,000, paused from 10,000 to 14,000,
    // the start becomes 5,000 and the elapsed time stays 9,000.
    m_startTick += tickNow() - began;
    if (m_paused) SetPaused(false);
    // After a cancel the button still leads to AltPauseClick, after a resume already to
    // btnPauseClick; dropping the connection first leaves exactly one in both cases.
    disconnect(m_pauseHandler);
    m_pauseHandler = connect(m_btnPause, &QPushButton::clicked, this, &TdlProgressForm::btnPauseClick);
}

void TdlProgressForm::AltPauseClick() {
    SetPaused(false);
    disconnect(m_pauseHandler);
    m_pauseHandler = connect(m_btnPause, &QPushButton::clicked, this, &TdlProgressForm::btnPauseClick);
    if (m_pauseLoop) m_pauseLoop->quit();
}

void TdlProgressForm::btnCancelClick() {
    SetCancelled(true);
}

void TdlProgressForm::closeEvent(QCloseEvent* event) {
    // Read before SetCancelled, which sets the flag; read afterwards, it would refuse every close.
    const bool mayClose = !m_cancelled;
    SetCancelled(true);
    if (mayClose)
        event->accept();
    else
        event->ignore();
}

void TdlProgressForm::reject() {
    // Escape asks to close like the window's close box.
    close();
}

tProgressCallback TdlProgressForm::ProgressCallback() {
    // The callback holds a bare pointer, so the window must outlive it. SetPosition runs first
    // because it handles the clicks: a Cancel pressed during this report is answered at once.
    return [this](const QString&, qint64 done, qint64, bool& cancel) {
        SetPosition(done);
        cancel = Cancelled();
    };
}
