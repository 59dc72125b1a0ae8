// Dunmere's download window: program name, address, a bar over the announced size, Pause and Cancel.
#pragma once

#include <QDialog>

class QEventLoop;
class QLabel;
class QProgressBar;
class QPushButton;

class TProgressForm : public QDialog {
    Q_OBJECT
public:
    explicit TProgressForm(QWidget* parent = nullptr);
    ~TProgressForm() override;

    void Setup(const QString& programName, const QString& address, qint64 totalBytes);
    void SetProgramName(const QString& text);
    void SetFileName(const QString& text);
    void SetTotalBytes(qint64 n);
    // Records the bytes, moves the bar only by at least a step (and always to 0 and to the total), then
    // lets the window handle pending events so its buttons and close box act during the download.
    void SetBytesDone(qint64 n);
    void SetCancelled(bool on);
    void SetPaused(bool on);

    QString ProgramName() const { return m_programName; }
    QString FileName() const { return m_fileName; }
    bool Cancelled() const { return m_cancelled; }
    bool Paused() const { return m_paused; }
    qint64 BytesDone() const { return m_bytesDone; }
    qint64 Step() const { return m_step; }
    qint64 TotalBytes() const { return m_totalBytes; }
    // The bar's position in bytes.
    qint64 BarPosition() const { return m_barBytes; }

    void FormCreate();
    void FormShow();
    // Holds the download, whose progress report led here, in a local event loop until the same
    // button is clicked again or the download is cancelled.
    void btnPauseClick();
    void btnCancelClick();

signals:
    // After every progress report, before the window handles events.
    void bytesDone(qint64 n);

protected:
    void showEvent(QShowEvent* event) override;
    // The close is allowed only once cancelled; any close request cancels.
    void closeEvent(QCloseEvent* event) override;
    void reject() override;

private:
    void resumeClick();
    void setBar(qint64 bytes);

    QLabel* m_lbVersion = nullptr;
    QLabel* m_lbInstalling = nullptr;
    QLabel* m_lbDownloading = nullptr;
    QLabel* m_lbFilename = nullptr;
    QProgressBar* m_pbar = nullptr;
    QPushButton* m_btnPause = nullptr;
    QPushButton* m_btnCancel = nullptr;
    QEventLoop* m_pauseLoop = nullptr;
    QMetaObject::Connection m_pauseHandler;

    QString m_programName;
    QString m_fileName;
    bool m_cancelled = false;
    bool m_paused = false;
    qint64 m_bytesDone = 0;
    qint64 m_step = 0;
    qint64 m_totalBytes = 0;
    qint64 m_barBytes = 0;
};
