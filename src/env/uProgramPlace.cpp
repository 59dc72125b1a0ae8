// Where the running program lies, with a replaceable place for tests.
#include "uProgramPlace.h"

#include "Clock.h"
#include "TarqUtils.h"

#include <QCoreApplication>
#include <QDate>
#include <QFileInfo>
#include <optional>

namespace env {
namespace {

// Answers where the program and its data lie, and tests paths against those places. An installed
// place is used whole; without one, the place is worked out anew at each call. Folders are brought
// to a single trailing slash on both ways in, so callers can append names directly.
std::optional<tProgramPlace>& installed() {
    static std::optional<tProgramPlace> place;
    return place;
}

QString withSlash(QString folder) {
    // "/opt//" becomes "/opt/", the root "/" stays, and an empty folder stays empty.
    while (folder.endsWith(QLatin1Char('/')) && folder.size() > 1)
        folder.chop(1);
    if (!folder.isEmpty() && !folder.endsWith(QLatin1Char('/'))) folder += QLatin1Char('/');
    return folder;
}

} // namespace

tProgramPlace ProgramPlace() {
    if (installed()) return *installed();
    tProgramPlace place;
    place.ExePath = QCoreApplication::applicationFilePath();
    place.ProgramFilesDir = withSlash(ProgramFilesFolder());
    place.CommonDocsDir = withSlash(CommonDocumentsFolder());
    return place;
}

void SetProgramPlace(const tProgramPlace* place) {
    if (place) {
        tProgramPlace p = *place;
        p.ProgramFilesDir = withSlash(p.ProgramFilesDir);
        p.CommonDocsDir = withSlash(p.CommonDocsDir);
        installed() = p;
    } else {
        installed().reset();
    }
}

QString ExeFolderOf(const QString& exePath) {
    return withSlash(QFileInfo(exePath).path());
}

QString PortableTreeOf(const QString& exePath) {
    // "/home/u/MW/bin/x" has its match at 7 and gives the first 11 characters, "/home/u/MW/".
    const qsizetype at = exePath.indexOf(QLatin1String("/mw/"), 0, Qt::CaseInsensitive);
    return at < 0 ? QString() : exePath.left(at + 4);
}

bool PathUnder(const QString& path, const QString& folder) {
    // The slash on both sides keeps "/data2" from passing as lying under "/data"; the folder
    // itself does pass.
    return !folder.isEmpty() && withSlash(path).startsWith(withSlash(folder), Qt::CaseInsensitive);
}

qint64 TodayDayNumber() {
    return DateToDayNumber(platform::clock().today());
}

} // namespace env
