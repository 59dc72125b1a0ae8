// System clock, real sleeps and locale facts.
#include "Clock.h"

#include <QLocale>
#include <QThread>

namespace platform {
namespace {

// Supplies the current time, real waits and locale facts to the whole program. The clock and the
// sleeper are each reached through an accessor that returns the installed replacement while its
// pointer is set and the built-in object otherwise. The date separator is derived from the short
// date format in force, so a format set here changes it too.
class SystemClock final : public Clock {
public:
    QDateTime now() const override { return QDateTime::currentDateTime(); }
};

class RealSleeper final : public Sleeper {
public:
    void sleepMs(int ms) override {
        // Zero and negative waits return at once; the cast would turn a negative count into an
        // enormous one.
        if (ms > 0) QThread::msleep(static_cast<unsigned long>(ms));
    }
};

SystemClock g_systemClock;
RealSleeper g_realSleeper;
Clock* g_clock = nullptr;
Sleeper* g_sleeper = nullptr;

} // namespace

Clock& clock() { return g_clock ? *g_clock : g_systemClock; }
void setClock(Clock* c) { g_clock = c; }
Sleeper& sleeper() { return g_sleeper ? *g_sleeper : g_realSleeper; }
void setSleeper(Sleeper* s) { g_sleeper = s; }

static QString g_shortDateFormat;

QString LocaleInfo::shortDateFormat() {
    return g_shortDateFormat.isEmpty() ? QLocale().dateFormat(QLocale::ShortFormat) : g_shortDateFormat;
}

void LocaleInfo::setShortDateFormat(const QString& format) { g_shortDateFormat = format; }

QChar LocaleInfo::dateSeparator() {
    // The first character of the short format that is not a date letter.
    for (QChar c : shortDateFormat()) {
        // The apostrophe is passed over because it only quotes literal text in Qt's formats;
        // "M/d/yy" gives "/".
        if (!c.isLetter() && c != QLatin1Char('\'')) return c;
    }
    return QLatin1Char('/');
}

QChar LocaleInfo::decimalSeparator() {
    const QString s = QLocale().decimalPoint();
    return s.isEmpty() ? QLatin1Char('.') : s.at(0);
}

QChar LocaleInfo::thousandSeparator() {
    const QString s = QLocale().groupSeparator();
    return s.isEmpty() ? QLatin1Char(',') : s.at(0);
}

} // namespace platform
