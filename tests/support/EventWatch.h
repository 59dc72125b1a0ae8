// Watches the calling thread's event handling while something runs: the longest wait of a 10 ms timer,
// so a test sees whether a window would have answered meanwhile.
#pragma once

#include <QElapsedTimer>
#include <QTimer>
#include <algorithm>

namespace testsupport {

struct EventWatch {
    QElapsedTimer clock;
    qint64 last = 0;
    qint64 longest = 0; // milliseconds
    QTimer timer;
    EventWatch() {
        clock.start();
        QObject::connect(&timer, &QTimer::timeout, [this] {
            const qint64 now = clock.elapsed();
            longest = std::max(longest, now - last);
            last = now;
        });
        timer.start(10);
    }
    qint64 seconds() const { return clock.elapsed() / 1000; }
    // Events went on being handled through the wait: no pause took half of it. Waits under a second
    // are too short to judge. A relative test, so a loaded machine slows both sides alike.
    bool eventsFlowed() const {
        const qint64 total = clock.elapsed();
        return total < 1000 || longest * 2 < total;
    }
};

} // namespace testsupport
