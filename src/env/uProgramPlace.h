// Where the running program lies: its file, the install prefix and the per-user data folder. Tests point it
// at a temporary install tree.
#pragma once

#include <QString>

namespace env {

struct tProgramPlace {
    QString ExePath;         // full path of the program file, case kept
    QString ProgramFilesDir; // the install prefix, with one trailing "/"
    QString CommonDocsDir;   // the data folder ($XDG_DATA_HOME), with one trailing "/"
};

// The place in force: the running program's unless a test installed another.
tProgramPlace ProgramPlace();
// Installs a place (copied); nullptr returns to the running program's.
void SetProgramPlace(const tProgramPlace* place);

// The program's folder with one trailing "/".
QString ExeFolderOf(const QString& exePath);
// The program path up to and including its first "/mw/" (found without regard to case), '' when it has none.
QString PortableTreeOf(const QString& exePath);
// Whether a path lies below a folder, compared without regard to case.
bool PathUnder(const QString& path, const QString& folder);
// Day number of today (whole days since 30 December 1899).
qint64 TodayDayNumber();

} // namespace env
