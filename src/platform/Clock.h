// The clock, the pause and the locale services: everything time- or locale-dependent goes through here,
// so tests can replace "now" and skip real waits.
#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>

namespace platform {

class Clock {
public:
    virtual ~Clock() = default;
    virtual QDateTime now() const = 0;
    QDate today() const { return now().date(); }
};

// The clock in force; the system clock unless a test installed another.
Clock& clock();
// Installs a clock (not owned); nullptr restores the system clock.
void setClock(Clock* c);

class Sleeper {
public:
    virtual ~Sleeper() = default;
    virtual void sleepMs(int ms) = 0;
};

// The pause service in force; real sleeps unless a test installed another.
Sleeper& sleeper();
void setSleeper(Sleeper* s);

// Convenience for the pause service.
inline void sleepMs(int ms) { sleeper().sleepMs(ms); }

// Locale facts, read from QLocale() at every call so a changed default takes effect at once.
struct LocaleInfo {
    // The short date format in Qt's notation (e.g. "M/d/yy").
    static QString shortDateFormat();
    // Replaces the locale's short date format for the whole program; an empty text returns to the locale's.
    static void setShortDateFormat(const QString& format);
    static QChar dateSeparator();
    static QChar decimalSeparator();
    static QChar thousandSeparator();
};

} // namespace platform
