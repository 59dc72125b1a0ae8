// A clock and a sleeper for tests: time stands still until the test moves it, and pauses cost nothing.
#pragma once

#include "Clock.h"

namespace testsupport {

class FakeClock : public platform::Clock {
public:
    explicit FakeClock(const QDateTime& start = QDateTime(QDate(2026, 1, 15), QTime(12, 0)))
        : m_now(start) {}
    QDateTime now() const override { return m_now; }
    void set(const QDateTime& t) { m_now = t; }
    void advanceMs(qint64 ms) { m_now = m_now.addMSecs(ms); }

private:
    QDateTime m_now;
};

// Installs a FakeClock for its lifetime.
class ScopedFakeClock : public FakeClock {
public:
    using FakeClock::FakeClock;
    ScopedFakeClock() { platform::setClock(this); }
    explicit ScopedFakeClock(const QDateTime& start) : FakeClock(start) { platform::setClock(this); }
    ~ScopedFakeClock() override { platform::setClock(nullptr); }
};

// Records pauses instead of sleeping; installed for every test executable by the test main.
class FakeSleeper : public platform::Sleeper {
public:
    void sleepMs(int ms) override {
        m_totalMs += ms;
        ++m_count;
    }
    qint64 totalMs() const { return m_totalMs; }
    int count() const { return m_count; }
    void reset() { m_totalMs = 0; m_count = 0; }

private:
    qint64 m_totalMs = 0;
    int m_count = 0;
};

FakeSleeper& sleeper();

} // namespace testsupport
