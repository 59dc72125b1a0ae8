// The picks file handed to the wheeling program: the history's name, highest number, bet size and the
// picked numbers in one fixed 123-byte record, and the argument that names the file.
#pragma once

#include "hvhPicks.h"

#include <QString>
#include <QStringList>
#include <array>
#include <cstdint>

class tHvh;

constexpr int kQindlePicksRecordSize = 123;
using tQindlePicksRecord = std::array<std::uint8_t, kQindlePicksRecordSize>;

namespace qindle {
inline const QString kFileName = QStringLiteral("evzelt.whl");
constexpr int NameOffset = 0; // string[14]
constexpr int NameMax = 14;
constexpr int Highest = 15;
constexpr int BetSize = 16;
constexpr int Count = 17;
constexpr int Flags = 17; // the flag of number n (1..100) is at 17 + n
} // namespace qindle

// Fills the record from the history (at its active range and bonus mode) and the 101 pick bytes.
void BuildQindlePicksRecord(tQindlePicksRecord& record, const tHvh& history, const tPickBytes& picks);
// Writes folder + "evzelt.whl" atomically, making the folder when missing; nothing for an empty folder.
// True when the file holds the record afterwards. A file that cannot be written is logged and reported
// to the user and leaves any earlier file as it was.
bool WriteQindlePicksFile(const tQindlePicksRecord& record, const QString& folder);
// " /f" and the picks file's path, as the wheeling program's command line shows it.
QString QindlePicksArgs(const QString& folder);
// The same as the one argument handed to the wheeling program: "/f" and the path, never split or quoted.
QStringList QindlePicksArgList(const QString& folder);
// The lower-case name without folder and extension followed by "$": the name of a temporary copy.
QString TempCopyName(const QString& fileName);
