// Dunmere's download window.
#include "fmProgress.h"

#include "ControlPlacement.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QEventLoop>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <limits>

// Shows a fixed-size download window and is also where a running download lets its user act. Setup
// stores the names and the total and derives the bar's step; SetBytesDone then moves the bar,
// emits the signal and processes events, so the Pause and Cancel handlers run nested inside a
// progress report. A pause therefore holds the reporting code in a local event loop, which
// m_pauseLoop points to while it runs; resuming and cancelling end it through that pointer.
// Cancelling otherwise just sets a flag, which the downloading code has to read after a report.
TProgressForm::TProgressForm(QWidget* parent) : QDialog(parent, Qt::Tool) {
    setObjectName(QStringLiteral("ProgressForm"));
    setWindowTitle(QStringLiteral("Halvern Software Downloader"));
    setFixedSize(413, 172);
    QFont f(QStringLiteral("Segoe UI"));
    f.setPointSize(9);
    setFont(f);

    m_lbVersion = new QLabel(QStringLiteral("Version 1.0.0.1"), this);
    m_lbVersion->setObjectName(QStringLiteral("lbVersion"));
    QFont small = font();
    small.setPointSize(7);
    m_lbVersion->setFont(small);
    m_lbVersion->adjustSize();
    m_lbVersion->move(width() - m_lbVersion->width() - 8, 6);

    QFont bold = font();
    bold.setBold(true);
    m_lbInstalling = new QLabel(QStringLiteral("Downloading"), this);
    m_lbInstalling->setObjectName(QStringLiteral("lbInstalling"));
    m_lbInstalling->setFont(bold);
    m_lbInstalling->move(16, 14);
    m_lbInstalling->adjustSize();

    QFont title = bold;
    title.setPointSize(11);
    m_lbDownloading = new QLabel(this);
    m_lbDownloading->setObjectName(QStringLiteral("lbDownloading"));
    m_lbDownloading->setFont(title);
    m_lbDownloading->move(16, 38);

    m_lbFilename = new QLabel(this);
    m_lbFilename->setObjectName(QStringLiteral("lbFilename"));
    m_lbFilename->setGeometry(16, 66, width() - 32, 18);

    m_pbar = new QProgressBar(this);
    m_pbar->setObjectName(QStringLiteral("pbar"));
    m_pbar->setGeometry(16, 90, width() - 32, 18);
    m_pbar->setTextVisible(false);

    const QString buttonStyle = QStringLiteral(
        "QPushButton { color: white; font-weight: bold; border: 1px solid #400000; border-radius: 8px;"
        " background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #d01010, stop:1 #000000); }"
        "QPushButton:pressed { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #000000, stop:1 "
        "#d01010); }");
    m_btnPause = new QPushButton(QStringLiteral("Pause"), this);
    m_btnPause->setObjectName(QStringLiteral("btnPause"));
    m_btnPause->setGeometry(width() / 2 - 100, 124, 90, 30);
    m_btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    m_btnCancel->setObjectName(QStringLiteral("btnCancel"));
    m_btnCancel->setGeometry(width() / 2 + 10, 124, 90, 30);
    for (QPushButton* b : {m_btnPause, m_btnCancel}) {
        b->setStyleSheet(buttonStyle);
        b->setAutoDefault(false);
    }

    m_pauseHandler = connect(m_btnPause, &QPushButton::clicked, this, &TProgressForm::btnPauseClick);
    connect(m_btnCancel, &QPushButton::clicked, this, &TProgressForm::btnCancelClick);
    FormCreate();
}

TProgressForm::~TProgressForm() {
    if (m_pauseLoop) m_pauseLoop->quit();
}

void TProgressForm::FormCreate() {
    m_paused = false;
    m_cancelled = false;
}

void TProgressForm::FormShow() {
    repaint();
}

void TProgressForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    FormShow();
}

void TProgressForm::Setup(const QString& programName, const QString& address, qint64 totalBytes) {
    SetProgramName(programName);
    SetFileName(address);
    SetTotalBytes(totalBytes);
    // One fiftieth of the total: 5,000,000 bytes give a step of 100,000. A total under 50 gives 0,
    // and then any report that does not go backwards moves the bar.
    m_step = m_totalBytes / 50;
}

void TProgressForm::SetProgramName(const QString& text) {
    m_programName = text;
    m_lbDownloading->setText(text);
    m_lbDownloading->adjustSize();
    ui::CentreInParent(m_lbDownloading);
}

void TProgressForm::SetFileName(const QString& text) {
    m_fileName = text;
    m_lbFilename->setText(text);
}

void TProgressForm::SetTotalBytes(qint64 n) {
    // A negative total counts as 0. The range then becomes 0 to 0, which Qt shows as a busy
    // indicator.
    m_totalBytes = std::max<qint64>(n, 0);
    // The bar counts in int: a larger total is shown in proportion.
    constexpr qint64 kMax = std::numeric_limits<int>::max();
    // A total of 5,000,000,000 gives 5,000,000,000 / 2,147,483,647 + 1 = 3, so the bar runs to
    // 1,666,666,666. Without the added 1 the quotient could still exceed an int.
    const qint64 scale = m_totalBytes > kMax ? m_totalBytes / kMax + 1 : 1;
    m_pbar->setRange(0, static_cast<int>(m_totalBytes / scale));
    setBar(0);
}

void TProgressForm::setBar(qint64 bytes) {
    m_barBytes = bytes;
    constexpr qint64 kMax = std::numeric_limits<int>::max();
    // Must be the same divisor as in SetTotalBytes, or the value would not match the bar's range.
    const qint64 scale = m_totalBytes > kMax ? m_totalBytes / kMax + 1 : 1;
    m_pbar->setValue(static_cast<int>(std::clamp<qint64>(bytes, 0, m_totalBytes) / scale));
}

void TProgressForm::SetBytesDone(qint64 n) {
    m_bytesDone = n;
    // With a total of 1000 and a step of 20, reports of 10, 20, 35 and 45 move the bar at 20 and
    // 45 only.
    if (n == 0 || n == m_totalBytes || n - m_barBytes >= m_step) setBar(n);
    emit bytesDone(n);
    QCoreApplication::processEvents();
}

void TProgressForm::SetCancelled(bool on) {
    m_cancelled = on;
    // A paused download is blocked inside its own progress report; ending the loop lets that
    // report return so its caller can see the flag.
    if (on && m_pauseLoop) m_pauseLoop->quit();
}

void TProgressForm::SetPaused(bool on) {
    m_paused = on;
}

void TProgressForm::btnPauseClick() {
    if (m_pauseLoop) return;
    disconnect(m_pauseHandler);
    m_pauseHandler = connect(m_btnPause, &QPushButton::clicked, this, &TProgressForm::resumeClick);
    m_paused = true;
    QEventLoop loop;
    m_pauseLoop = &loop;
    // After a cancel the loop is not entered, since it would hold back a download that is meant to
    // stop.
    if (m_paused && !m_cancelled) loop.exec();
    m_pauseLoop = nullptr;
    m_paused = false;
    disconnect(m_pauseHandler);
    m_pauseHandler = connect(m_btnPause, &QPushButton::clicked, this, &TProgressForm::btnPauseClick);
}

void TProgressForm::resumeClick() {
    m_paused = false;
    if (m_pauseLoop) m_pauseLoop->quit();
}

void TProgressForm::btnCancelClick() {
    SetCancelled(true);
}

void TProgressForm::closeEvent(QCloseEvent* event) {
    // Read before SetCancelled changes it: the first close request only cancels and leaves the
    // window open, a later one closes it.
    const bool mayClose = m_cancelled;
    SetCancelled(true);
    if (mayClose)
        event->accept();
    else
        event->ignore();
}

void TProgressForm::reject() {
    // QDialog's own reject would hide the window without a close event; this way Escape cancels
    // the download as the close box does.
    close();
}
