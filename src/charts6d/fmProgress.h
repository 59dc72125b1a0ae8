// The progress window of the companion search: three lines of text, a bar with the percentage done,
// elapsed and remaining times, Pause/Resume, Cancel, and the choice to wait for "OK" at the end.
// It only sets the paused and cancelled flags; the search reads them between steps.
#pragma once

#include "uSearchProgress.h"

#include <QDialog>
#include <QElapsedTimer>
#include <cstdint>

class QCheckBox;
class QLabel;
class QProgressBar;
class QPushButton;

class TProgressForm : public QDialog, public tSearchProgress {
    Q_OBJECT
public:
    // The window is a top-level one of its own (its own taskbar entry), centred on the owner.
    explicit TProgressForm(QWidget* owner = nullptr);
    ~TProgressForm() override;

    void SetCaption(const QString& text) override { setWindowTitle(text); }
    void SetGeneral(const QString& text) override;
    void SetSecondary(const QString& text) override;
    void SetDetails(const QString& text) override;
    void SetMin(std::int64_t value) override { m_min = value; }
    // Also lets pending events through once.
    void SetMax(std::int64_t value) override;
    void SetStep(std::int64_t value) override { m_step = value; }
    void SetPosition(std::int64_t value) override;
    std::int64_t Max() const override { return m_max; }
    void Start() override;
    // True at most every 40 ms of real time, so a fast search does not spend its time on the window.
    bool UpdateDue() override;
    void ProcessMessages() override;
    void WaitWhilePaused() override;
    bool Paused() const override { return m_paused; }
    bool Cancelled() const override { return m_cancelled; }
    void Cancel() override { m_cancelled = true; }
    bool PauseWhenDone() const override;
    void SetPauseWhenDone(bool on) override;
    void SetPauseHint(const QString& text) override;
    // Turns Pause into "OK", hides Cancel and runs the window modally (through the dialog service) until
    // "OK" is pressed or the window closed; at once when the window was closed before.
    void WaitForOk() override;

    void UpdateTimes();
    static QString FormatElapsed(std::int64_t ms);

    void btPauseClick();
    void btCancelClick();

    bool Closed() const { return m_closed; }
    std::int64_t Position() const { return m_position; }
    std::int64_t ElapsedMs() const { return m_elapsed; }
    std::int64_t RemainingMs() const { return m_remaining; }
    int BarPosition() const;

public slots:
    // Closing the window: a running search is cancelled (a pause ends); the final wait ends.
    void reject() override;

private:
    void formShow();
    void centreLabel(QLabel* label, const QString& text);
    static std::int64_t nowMs();

    QLabel* m_lbGeneral = nullptr;
    QLabel* m_lbSecondary = nullptr;
    QLabel* m_lbDetails = nullptr;
    QProgressBar* m_bar = nullptr;
    QLabel* m_lbPercentage = nullptr;
    QLabel* m_lbLapsed = nullptr;
    QLabel* m_lbRemaining = nullptr;
    QPushButton* m_btPause = nullptr;
    QPushButton* m_btCancel = nullptr;
    QCheckBox* m_checkBox = nullptr;

    QString m_general, m_secondary, m_details;
    bool m_paused = false;
    bool m_closed = false;
    bool m_cancelled = false;
    bool m_waitingForOk = false;
    std::int64_t m_pauseStart = 0;
    std::int64_t m_min = 0, m_position = 0, m_step = 1, m_max = 0, m_shown = 0;
    std::int64_t m_start = 0;
    std::int64_t m_elapsed = 0;
    std::int64_t m_remaining = 2147483647;
    QElapsedTimer m_sinceUpdate;
};
