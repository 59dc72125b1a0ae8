// The contact box: the maker's office time and the state of its telephone lines.
#include "fmContact.h"

#include "Clock.h"
#include "DialogService.h"
#include "Fmt.h"

namespace {

const QString kClosed = QStringLiteral("OFFICE is CLOSED UNTIL MONDAY");

// The nth Sunday (1-based) of the month.
QDate nthSunday(int year, int month, int n) {
    QDate d(year, month, 1);
    while (d.dayOfWeek() != Qt::Sunday)
        d = d.addDays(1);
    return d.addDays(7 * (n - 1));
}

// "Will open in ..." for a line that opens at the hour; after closing time it opens the next day.
QString opensIn(const QDateTime& t, int openHour) {
    QDateTime opening(t.date(), QTime(openHour, 0), t.timeSpec());
    if (t.time().hour() >= 17) opening = opening.addDays(1);
    const qint64 minutes = t.secsTo(opening) / 60;
    return Fmt(QStringLiteral("Will open in %d hour, %d minutes"), {int(minutes / 60), int(minutes % 60)});
}

} // namespace

QDateTime EasternTimeAt(const QDateTime& utc) {
    // Wall times are carried as UTC values so no local zone shifts them.
    QDateTime t = utc.toUTC().addSecs(-5 * 3600);
    const int year = t.date().year();
    const QDateTime start(nthSunday(year, 3, 2), QTime(2, 0), Qt::UTC);
    // Daylight time ends at 2:00 daylight time, which is 1:00 standard time.
    const QDateTime end(nthSunday(year, 11, 1), QTime(1, 0), Qt::UTC);
    if (t >= start && t < end) t = t.addSecs(3600);
    return t;
}

QDateTime EasternTimeNow() {
    return EasternTimeAt(platform::clock().now());
}

tLineStates ContactLineStates(const QDateTime& eastern) {
    const int weekday = eastern.date().dayOfWeek();
    const int h = eastern.time().hour();
    // From Friday's closing the next opening is Monday's.
    if (weekday >= Qt::Saturday || (weekday == Qt::Friday && h >= 17)) return {kClosed, kClosed};
    tLineStates s;
    s.Support = (h >= 13 && h < 17) ? QStringLiteral("TECH SUPPORT line is OPEN") : opensIn(eastern, 13);
    s.Orders = (h >= 8 && h < 17) ? QStringLiteral("ORDERS LINE is OPEN*") : opensIn(eastern, 8);
    return s;
}

QString ContactInfoText(const QDateTime& eastern) {
    const tLineStates s = ContactLineStates(eastern);
    const QString time = QLocale::c().toString(eastern.time(), QStringLiteral("hh:mm ap"));
    QStringList lines;
    lines << Fmt(QStringLiteral("HALVERN OFFICE TIME NOW IS   %s\n     (Eastern Time Zone)"), {time})
          << QString() << QStringLiteral("TECH SUPPORT:  (555) 010-4400")
          << QStringLiteral("     Hours:  1pm to 5pm, Mon to Fri") << QStringLiteral("     ") + s.Support
          << QString() << QStringLiteral("ORDERS:  (555) 010-4401")
          << QStringLiteral("     Hours:  8am to 5pm, Mon to Fri")
          << QStringLiteral("     (* NO TECH SUPPORT ON ORDER LINE)") << QStringLiteral("     ") + s.Orders
          << QString() << QStringLiteral("EMAIL CONTACTS:")
          << QStringLiteral("     Tech Support:  support@halvern.com")
          << QStringLiteral("     Error Reports:  errors@halvern.com")
          << QStringLiteral("     Suggestions:  suggestions@halvern.com")
          << QStringLiteral("WEB: www.halvern.com - click \"Contact Us\" at the top of any page.")
          << QString() << QStringLiteral("Note: Our offices are closed on USA postal holidays.");
    return lines.join(QLatin1Char('\n'));
}

void ShowContactInfo() {
    ui::dialogs().information(QStringLiteral("Halvern Contact Information"),
                              ContactInfoText(EasternTimeNow()));
}
