// The picks file for the wheeling program.
#include "uQindlePicks.h"

#include "CoreMessage.h"
#include "TarqFiles.h"
#include "hvhu.h"
#include "uLogging.h"

#include <QFileInfo>
#include <QSaveFile>
#include <algorithm>

namespace {

// Packs a history's data and picks into a fixed record, writes that record to a file and forms the
// arguments that name the file. The writer and the argument functions take the path from one
// helper, so they must be given the same folder to mean the same file.
QString picksFilePath(const QString& folder) {
    return FolderWithBackslash(folder) + qindle::kFileName;
}

} // namespace

void BuildQindlePicksRecord(tQindlePicksRecord& record, const tHvh& history, const tPickBytes& picks) {
    record.fill(0);
    // Cut after the conversion, so that length byte and text end at byte 14, before Highest at 15.
    const QByteArray name = ToWindows1252(history.BareFileName()).left(qindle::NameMax);
    record[qindle::NameOffset] = std::uint8_t(name.size());
    std::copy(name.begin(), name.end(), record.begin() + qindle::NameOffset + 1);
    const int highest = std::clamp(history.HighestNumberAt(history.RangeLast()), 0, 255);
    record[qindle::Highest] = std::uint8_t(highest);
    record[qindle::BetSize] = std::uint8_t(history.BetSize());
    int count = 0;
    for (int n = 1; n <= 100; ++n) {
        // Number 1 goes to byte 18, just after Count, and 100 to byte 117. A pick above the
        // highest number keeps its flag but is not counted: with highest 39, picks 5 and 45 give a
        // count of 1.
        record[std::size_t(qindle::Flags + n)] = picks[std::size_t(n)];
        if (n <= highest && picks[std::size_t(n)] != 0) ++count;
    }
    record[qindle::Count] = std::uint8_t(count);
}

bool WriteQindlePicksFile(const tQindlePicksRecord& record, const QString& folder) {
    if (folder.isEmpty()) return true;
    QString dir = folder;
    EnsureFolder(dir);
    const QString path = picksFilePath(dir);
    // Written beside the file and renamed over it, so a wheeling program that still reads the old
    // picks never sees half a record.
    QSaveFile file(path);
    bool written = file.open(QIODevice::WriteOnly);
    if (written) {
        written = file.write(reinterpret_cast<const char*>(record.data()), qint64(record.size())) ==
                  qint64(record.size());
        // A short write is cancelled, so the earlier file stays; the comma expression then yields
        // false.
        written = written ? file.commit() : (file.cancelWriting(), false);
    }
    if (written) return true;
    Log(QStringLiteral("Qindlepicks Save to file produced error - %1").arg(file.errorString()));
    CoreMessage(
        QStringLiteral("Information"),
        QStringLiteral("Error creating the Qindle Picks File, %1. Apparently the file is being used by "
                       "another program (probably Ferrow) and cannot be overwritten with the new "
                       "qindlepicks.\r\rPlease close any other programs that could be trying to pass "
                       "Qindlepicks, then try again.")
            .arg(path),
        tCoreMessageKind::Information);
    return false;
}

QString QindlePicksArgs(const QString& folder) {
    return QStringLiteral(" /f") + picksFilePath(folder);
}

QStringList QindlePicksArgList(const QString& folder) {
    return {QStringLiteral("/f") + picksFilePath(folder)};
}

QString TempCopyName(const QString& fileName) {
    // Only the last extension goes: "A.b.c" becomes "a.b$".
    return QFileInfo(fileName).completeBaseName().toLower() + QLatin1Char('$');
}
