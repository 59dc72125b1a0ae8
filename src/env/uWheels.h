// The maker's wheeling programs: how a wheel command's count and command line are made from the history.
#pragma once

#include <QString>
#include <QStringList>

class tHvh;

// The count a wheel command passes: the command number, except that a game whose bet size makes the
// wheel size (pick-3 with wheel 4, pick-7 with wheel 6, bet 8 or 9 with wheel 10) passes its bet size.
int WheelCount(int command, int betSize);
// The wheeling program's arguments for the history file and the range first..last: the count (never for
// command 1, the filtering program), "/v*=" with the file, "s=" and "e=" with the range, and "B-" when the
// game has bonus numbers and none are in use. The file stays one argument whatever it holds.
QStringList WheelProgramArgs(int command, const tHvh& history, const QString& file, int first, int last);
