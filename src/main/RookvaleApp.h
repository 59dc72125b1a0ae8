// Rookvale's application object: every event passes its guard, so a failure inside any handler, paint or
// timer is reported and the program goes on instead of ending with the exception.
#pragma once

#include <QApplication>

class TRookvaleApp : public QApplication {
public:
    TRookvaleApp(int& argc, char** argv) : QApplication(argc, argv) {}
    bool notify(QObject* receiver, QEvent* event) override;
};

// Delivers the event through app's own QApplication::notify. An exception thrown on the way stops here:
// it is logged, written to the crash report and shown in an error message once the event is done (a
// failure equal to the one shown last is not shown again, so a failing paint cannot flood the screen);
// the answer is then false.
bool NotifyGuarded(QApplication& app, QObject* receiver, QEvent* event);
