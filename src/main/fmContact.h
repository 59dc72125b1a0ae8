// The maker's contact information: office time in the Eastern time zone and whether the telephone lines
// are open.
#pragma once

#include <QDateTime>
#include <QString>

// The Eastern wall time for a UTC time: five hours behind, one hour less from the second Sunday of March
// at 2:00 to the first Sunday of November at 2:00 daylight time. The result carries no time zone.
QDateTime EasternTimeAt(const QDateTime& utc);
// The Eastern wall time now, from the program's clock.
QDateTime EasternTimeNow();

struct tLineStates {
    QString Support;
    QString Orders;
};
// The states of the support line (1pm to 5pm) and the orders line (8am to 5pm), Monday to Friday.
tLineStates ContactLineStates(const QDateTime& eastern);
// The whole text of the contact box at that Eastern time.
QString ContactInfoText(const QDateTime& eastern);
// Shows the contact box.
void ShowContactInfo();
