// The download progress window: a bar over the file's size with Pause and Cancel, driven by the web
// access's progress callback.
#pragma once

#include "uWWW.h"

#include <QDialog>

class QEventLoop;
class QFrame;
class QLabel;
class QProgressBar;
class QPushButton;

class TdlProgressForm : public QDialog {
    Q_OBJECT
public:
    explicit TdlProgressForm(QWidget* parent = nullptr);
    ~TdlProgressForm() override;

    // Shows the title (centred) and the file name, sets the total, position 0 and the start time.
    void Start(const QString& title, const QString& fileName, qint64 totalBytes);
    // Moves the bar; rewrites the byte label only at 0, at the total or a label step past the last
    // value shown; then lets the window handle pending events (its buttons act here).
    void SetPosition(qint64 bytes);
    // The red look the download routines give every progress window.
    void UseRedPanel();
    // Leaves the paused state and sets cancelled.
    void SetCancelled(bool cancelled);
    // The Pause button reads "Resume" while paused.
    void SetPaused(bool paused);
    void SetTotal(qint64 totalBytes);
    void SetUnits(const QString& units);
    // Milliseconds on the monotonic clock; time spent paused is added to it.
    void SetStartTick(qint64 tick);

    bool Paused() const { return m_paused; }
    bool Cancelled() const { return m_cancelled; }
    qint64 Total() const { return m_total; }
    qint64 StartTick() const { return m_startTick; }
    qint64 LabelStep() const { return m_labelStep; }

    // A progress callback for the web access: shows the bytes and answers with the cancelled flag.
    tProgressCallback ProgressCallback();

    void FormCreate();
    // Holds the download in a local event loop until resumed or cancelled.
    void btnPauseClick();
    void AltPauseClick();
    void btnCancelClick();

protected:
    // The window may close only while not yet cancelled; a close request always cancels.
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    void showBytes(qint64 bytes);
    int barValue(qint64 bytes) const;

    QFrame* m_panel = nullptr;
    QLabel* m_lbState = nullptr;
    QLabel* m_lbCommonName = nullptr;
    QLabel* m_lbFileName = nullptr;
    QLabel* m_lbTotal = nullptr;
    QLabel* m_lbPercentDone = nullptr;
    QProgressBar* m_pbar = nullptr;
    QPushButton* m_btnPause = nullptr;
    QPushButton* m_btnCancel = nullptr;
    QEventLoop* m_pauseLoop = nullptr;
    QMetaObject::Connection m_pauseHandler;

    bool m_paused = false;
    bool m_cancelled = false;
    qint64 m_startTick = 0;
    qint64 m_total = 0;
    qint64 m_labelStep = 0;
    qint64 m_lastShown = -1;
    QString m_units = QStringLiteral("bytes");
};
