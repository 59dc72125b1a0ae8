// Files, folders, shell and processes on Linux: special folders from the XDG rules and the install prefix,
// atomic whole-file writes, the freedesktop trash, desktop entries, programs started without a shell.
#include "TarqFiles.h"

#include "rvversion.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QSaveFile>
#include <QStandardPaths>
#include <QStringDecoder>
#include <cerrno>
#include <malloc.h>

#ifndef RV_INSTALL_PREFIX
#define RV_INSTALL_PREFIX "/usr/local"
#endif

namespace {

const QChar kSep = QLatin1Char('/');

std::function<void(const QString&, const QString&)>& infoHandler() {
    static std::function<void(const QString&, const QString&)> handler;
    return handler;
}

QString programFolder() {
    return QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QString();
}

QString programFile() {
    return QCoreApplication::instance() ? QCoreApplication::applicationFilePath() : QString();
}

} // namespace

// ---- Folders and paths ------------------------------------------------------------------------------

QString SpecialFolderPath(int folderId) {
    switch (folderId) {
    case sfProgramFiles:
        return NoTrailingBackslash(QStringLiteral(RV_INSTALL_PREFIX));
    case sfCommonDocuments:
        return NoTrailingBackslash(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation));
    default:
        return {};
    }
}

QString ProgramFilesFolder() { return FolderWithBackslash(SpecialFolderPath(sfProgramFiles)); }

QString CommonDocumentsFolder() { return FolderWithBackslash(SpecialFolderPath(sfCommonDocuments)); }

QString NoTrailingBackslash(const QString& path) {
    qsizetype n = path.size();
    while (n > 0 && path[n - 1] == kSep) --n;
    // Stripping the root's "/" would turn it into the current directory.
    if (n == 0 && !path.isEmpty()) return QString(kSep);
    return path.left(n);
}

QString FolderWithBackslash(const QString& path) {
    if (path.isEmpty()) return path;
    const QString bare = NoTrailingBackslash(path);
    return bare == QString(kSep) ? bare : bare + kSep;
}

QString ParentFolder(const QString& path) {
    const QString bare = NoTrailingBackslash(path);
    if (bare == QString(kSep)) return bare;
    return bare.left(bare.lastIndexOf(kSep) + 1);
}

bool EnsureFolder(QString& path) {
    if (path.isEmpty()) return false;
    const QString absolute =
        path.startsWith(kSep) ? path : FolderWithBackslash(QDir::currentPath()) + NoTrailingBackslash(path);
    QDir().mkpath(absolute);
    if (!QFileInfo(absolute).isDir()) return false;
    path = absolute;
    return true;
}

QString BareFileName(const QString& path) {
    QString name = path.mid(path.lastIndexOf(kSep) + 1).toLower();
    const qsizetype dot = name.indexOf(QLatin1Char('.'));
    return dot < 0 ? name : name.left(dot);
}

QString PathForDisplay(const QString& path) {
    const QString lower = path.toLower();
    const struct {
        QString folder;
        const char* tag;
    } known[] = {{CommonDocumentsFolder().toLower(), "{Docs}/"},
                 {ProgramFilesFolder().toLower(), "{Progs}/"},
                 {FolderWithBackslash(programFolder()).toLower(), "{Exe}/"}};
    for (const auto& k : known) {
        if (!k.folder.isEmpty() && lower.startsWith(k.folder))
            return QLatin1String(k.tag) + lower.mid(k.folder.size());
    }
    return lower;
}

namespace {

// The entries of the folder that match the mask, ignoring case, sorted by name.
QFileInfoList matchingEntries(const QString& folder, const QString& mask) {
    QDir dir(folder.isEmpty() ? QStringLiteral(".") : folder);
    dir.setNameFilters({mask});
    dir.setFilter(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
    dir.setSorting(QDir::Name);
    return dir.entryInfoList();
}

bool hasWildcard(const QString& s) {
    return s.contains(QLatin1Char('*')) || s.contains(QLatin1Char('?'));
}

} // namespace

bool FolderHasMatch(const QString& folder, const QString& mask) {
    if (mask.isEmpty()) return false;
    return !matchingEntries(folder, mask).isEmpty();
}

bool FilesMatch(const QString& pathWithMask) {
    const qsizetype cut = pathWithMask.lastIndexOf(kSep) + 1;
    return FolderHasMatch(pathWithMask.left(cut), pathWithMask.mid(cut));
}

qint64 FileSize64(const QString& fileName) {
    if (fileName.isEmpty()) return -1;
    const qsizetype cut = fileName.lastIndexOf(kSep) + 1;
    const QString name = fileName.mid(cut);
    QFileInfo info(fileName);
    if (hasWildcard(name)) {
        const QFileInfoList found = matchingEntries(fileName.left(cut), name);
        if (found.isEmpty()) return -1;
        info = found.first();
    } else if (!info.exists()) {
        return -1;
    }
    return info.isDir() ? 0 : info.size();
}

QDateTime FileDateTime(const QString& fileName) {
    const QFileInfo info(fileName);
    return info.exists() ? info.lastModified() : QDateTime();
}

// ---- Whole files --------------------------------------------------------------------------------------

QByteArray LoadFileBytes(const QString& fileName) {
    QFile file(fileName);
    if (fileName.isEmpty() || !file.open(QIODevice::ReadOnly)) return {};
    return file.readAll();
}

QString LoadFileString(const QString& fileName) {
    const QByteArray bytes = LoadFileBytes(fileName);
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8(bytes);
    if (!utf8.hasError()) return text;
    QStringDecoder cp1252("windows-1252");
    if (!cp1252.isValid()) return QString::fromLatin1(bytes);
    return cp1252(bytes);
}

bool Savestring(const QString& fileName, const QByteArray& data) {
    if (data.isEmpty()) {
        QFile::remove(fileName);
        return !QFileInfo(fileName).exists();
    }
    // Written beside the target and renamed over it at the end, so a failure leaves the old file whole.
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) return false;
    errno = 0;
    int code = 0;
    if (file.write(data) == data.size()) {
        errno = 0;
        if (file.commit()) return true;
        code = errno;
    } else {
        code = errno;
        file.cancelWriting();
    }
    if (code == 0) code = int(file.error());
    InfoMessage(QStringLiteral("TarqUtils: Savestring: %1\nFailed to write with error code=%2").arg(fileName).arg(code));
    return false;
}

bool Savestring(const QString& fileName, const QString& text) { return Savestring(fileName, text.toUtf8()); }

// ---- Shell --------------------------------------------------------------------------------------------

void InfoMessage(const QString& text) {
    const QString caption = QCoreApplication::instance() ? QCoreApplication::applicationName() : QString();
    if (infoHandler())
        infoHandler()(caption, text);
    else
        qInfo().noquote() << caption << text;
}

void SetInfoMessageHandler(std::function<void(const QString& caption, const QString& text)> handler) {
    infoHandler() = std::move(handler);
}

// ---- Programs and processes ---------------------------------------------------------------------------

qint64 MemoryInUse() {
    const struct mallinfo2 info = mallinfo2();
    return qint64(info.uordblks) + qint64(info.hblkhd);
}

// ---- Version information ------------------------------------------------------------------------------

QString FileVersionText(const QString& fileName) {
    const QFileInfo info(fileName);
    if (!info.exists()) return {};
    if (info.canonicalFilePath() == QFileInfo(programFile()).canonicalFilePath()) return ExeVersionText();
    return QStringLiteral("date: ") + QLocale().toString(info.lastModified().date(), QLocale::ShortFormat);
}

QString ExeVersionText() {
    return QStringLiteral("%1.%2.%3.0").arg(RV_VERSION_MAJOR).arg(RV_VERSION_MINOR).arg(RV_VERSION_PATCH);
}

int ExeVersionNumber() { return RV_VERSION_MAJOR * 100 + RV_VERSION_MINOR * 10; }
