// For the look-by-eye tests that run on a real display: wait for the window to settle, then save a
// picture of it into the folder named by RV_SHOT_DIR (nothing is saved without it).
#pragma once

#include <QEventLoop>
#include <QString>
#include <QTimer>
#include <QWidget>

namespace testsupport {

inline void pause(int ms) {
    QEventLoop loop;
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    loop.exec();
}

inline void lookShot(QWidget* w, const char* name) {
    pause(700);
    const QString dir = qEnvironmentVariable("RV_SHOT_DIR");
    if (!dir.isEmpty()) w->grab().save(dir + QLatin1Char('/') + QLatin1String(name));
}

} // namespace testsupport
