// The batch list of history files due for new drawings.
#include "uBatchSpt.h"

#include "TarqFiles.h"
#include "uLogging.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

namespace {
// How long a missing drawing is looked for, in days after it was expected.
constexpr int kDueWindowDays = 29;
} // namespace

tbatchList::tbatchList(const QString& folder, const QString& extension, const QDate& today)
    : FFolder(FolderWithBackslash(folder)), FExtension(extension),
      FYesterday((today.isValid() ? today : QDate::currentDate()).addDays(-1)), FStore(10240, 1000) {
    Scan();
}

bool tbatchList::IsTempCopyName(const QString& fileName, const QString& extension) {
    if (extension.isEmpty() || !fileName.endsWith(extension, Qt::CaseSensitive)) return false;
    const QString stem = fileName.chopped(extension.size());
    if (!stem.endsWith(QLatin1Char('$'))) return false;
    const QString bare = stem.chopped(1);
    return !bare.isEmpty() && !bare.contains(QLatin1Char('$')) && bare == bare.toLower();
}

void tbatchList::Scan() {
    FStore.Clear();
    FScanned = 0;
    FPosition = 0;
    QStringList leftovers;
    const QFileInfoList files = QDir(FFolder).entryInfoList(
        QDir::Files | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot, QDir::Name);
    for (const QFileInfo& info : files) {
        const QString name = info.fileName();
        if (FExtension.isEmpty() || !name.endsWith(FExtension, Qt::CaseSensitive)) continue;
        if (name.contains(QLatin1Char('$'))) {
            if (IsTempCopyName(name, FExtension)) leftovers << name;
            continue;
        }
        ++FScanned;
        if (IsDue(name)) FStore.Add(name);
    }
    for (const QString& name : leftovers) {
        if (QFile::remove(FFolder + name)) LogFmt(QStringLiteral("Deleted temporary copy %s"), {name});
    }
}

bool tbatchList::IsDue(const QString& name) {
    if (!FHvh.LoadFromFile(FFolder + name)) return false;
    bool due = false;
    const int n = FHvh.DrawingCount();
    // A dead game is no longer drawn, and a history without drawings gives nothing to expect.
    if (n > 0 && !FHvh.IsDead()) {
        const int s = FHvh.SameDateCount(n);
        const QDate last = FHvh.DrawingDate(n);
        if (FHvh.DrawingDate(1).daysTo(last) > 6) {
            // The same weekday a week before held more drawings: the last day is not complete yet.
            const tPackedDate weekBefore = tHvh::PackDate(last.addDays(-7));
            const int k = FHvh.FindDrawingByDate(weekBefore);
            due = k <= n && FHvh.DrawingPackedDate(k) == weekBefore && FHvh.SameDateCount(k) > s;
        }
        if (!due) {
            const QDate expected = PackedToDate(FHvh.NextDrawingDate(n));
            const qint64 overdue = expected.daysTo(FYesterday.addDays(FHvh.IsFarEast() ? 1 : 0));
            due = overdue >= 0 && overdue <= kDueWindowDays;
        }
    }
    FHvh.Clear();
    return due;
}

bool tbatchList::NextFile(int direction, QString& name) {
    name.clear();
    if (direction < 0 && FPosition > 0) FPosition = std::max(0, FPosition - 2);
    if (FPosition < Count()) name = FStore.GetItem(FPosition++);
    return !name.isEmpty();
}
