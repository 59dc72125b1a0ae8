// What the combination search needs from its progress window: texts, a position, the user's pause and
// cancel, and the final wait. The search dialog implements it; tests replace it.
#pragma once

#include <QString>
#include <cstdint>

class tSearchProgress {
public:
    virtual ~tSearchProgress() = default;

    virtual void SetCaption(const QString& text) = 0;
    virtual void SetGeneral(const QString& text) = 0;
    virtual void SetSecondary(const QString& text) = 0;
    virtual void SetDetails(const QString& text) = 0;
    virtual void SetMin(std::int64_t value) = 0;
    virtual void SetMax(std::int64_t value) = 0;
    virtual void SetStep(std::int64_t value) = 0;
    virtual void SetPosition(std::int64_t value) = 0;
    virtual std::int64_t Max() const = 0;
    // Starts the timing and shows the window without blocking.
    virtual void Start() = 0;

    // Whether the search should report its position and details now; a window answers by the time since its
    // last update, so reporting costs nothing measurable however often the search offers it.
    virtual bool UpdateDue() { return true; }
    // Lets the user interface handle what is pending (the buttons act here).
    virtual void ProcessMessages() = 0;
    // While paused, waits for the next event once.
    virtual void WaitWhilePaused() = 0;
    virtual bool Paused() const = 0;
    virtual bool Cancelled() const = 0;
    // Asks the search to stop at its next test of the flag (e.g. when its owner is closing).
    virtual void Cancel() = 0;

    virtual bool PauseWhenDone() const = 0;
    virtual void SetPauseWhenDone(bool on) = 0;
    virtual void SetPauseHint(const QString& text) = 0;
    // Holds the finished search's window open until the user presses "OK" or closes it.
    virtual void WaitForOk() = 0;
};
