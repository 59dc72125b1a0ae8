// Files, folders, shell and processes on Linux: XDG folders, freedesktop trash, desktop entries, /proc.
#include "TarqFiles.h"

#include "rvversion.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QLocale>
#include <QProcess>
#include <QSaveFile>
#include <QSet>
#include <QStandardPaths>
#include <QStringDecoder>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <malloc.h>
#include <sys/utsname.h>
#include <unistd.h>

#ifndef RV_INSTALL_PREFIX
// Used when the build sets no prefix of its own; SpecialFolderPath falls back on it when the
// program does not run from an installed tree.
#define RV_INSTALL_PREFIX "/usr/local"
#endif

namespace {

// The one separator of all path routines here, including those with "Backslash" in their names.
const QChar kSep = QLatin1Char('/');

// A static inside the function is built on first use, so a handler can be set during start-up
// whatever the order of static initialisers. The returned reference lets the setter assign to it;
// an empty function means none is set.
std::function<void(const QString&, const QString&)>& infoHandler() {
    static std::function<void(const QString&, const QString&)> handler;
    return handler;
}

std::function<Qt::KeyboardModifiers()>& modifierQuery() {
    static std::function<Qt::KeyboardModifiers()> query;
    return query;
}

// Qt can give the program's folder only once an application object exists; before that the result
// is empty, and InstalledPrefixOf takes empty as "not installed".
QString programFolder() {
    return QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QString();
}

QString programFile() {
    return QCoreApplication::instance() ? QCoreApplication::applicationFilePath() : QString();
}

} // namespace

// ---- Folders and paths ------------------------------------------------------------------------------

QString SpecialFolderPath(int folderId) {
    // An id other than these two gives an empty path, which FolderWithBackslash leaves empty
    // rather than turning it into the root.
    switch (folderId) {
    case sfProgramFiles: {
        const QString installed = InstalledPrefixOf(programFolder());
        return NoTrailingBackslash(installed.isEmpty() ? QStringLiteral(RV_INSTALL_PREFIX) : installed);
    }
    case sfCommonDocuments:
        // On Linux this is the user's own data folder, taken from XDG_DATA_HOME when that is set.
        return NoTrailingBackslash(QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation));
    default:
        return {};
    }
}

QString ProgramFilesFolder() {
    return FolderWithBackslash(SpecialFolderPath(sfProgramFiles));
}

// Two signs must agree before the program counts as installed: its folder has the install name for
// binaries, and the data folder exists under the same prefix. The name alone could also fit a
// build folder.
QString InstalledPrefixOf(const QString& programFolder) {
    if (programFolder.isEmpty()) return {};
    const QDir bin(programFolder);
    if (bin.dirName() != QStringLiteral(RV_INSTALL_BINDIR)) return {};
    // The path of the folder without its last part: for a program in /usr/local/bin this is
    // /usr/local.
    const QString prefix = QFileInfo(bin.absolutePath()).path();
    return QFileInfo(prefix + QStringLiteral("/" RV_INSTALL_DATADIR "/rookvale")).isDir() ? prefix
                                                                                          : QString();
}

// Outside an installed tree the data is looked for in "data/" beside the program. Without an
// application object the program folder is empty, and the result is "data/" relative to the
// current folder.
QString ShippedDataFolder() {
    const QString installed = InstalledPrefixOf(programFolder());
    if (!installed.isEmpty()) return installed + QStringLiteral("/" RV_INSTALL_DATADIR "/rookvale/");
    return FolderWithBackslash(programFolder()) + QStringLiteral("data/");
}

QString CommonDocumentsFolder() {
    return FolderWithBackslash(SpecialFolderPath(sfCommonDocuments));
}

// "/home/a//" becomes "/home/a", "///" becomes "/", and an empty path stays empty.
QString NoTrailingBackslash(const QString& path) {
    qsizetype n = path.size();
    while (n > 0 && path[n - 1] == kSep)
        --n;
    // Stripping the root's "/" would turn it into the current directory.
    if (n == 0 && !path.isEmpty()) return QString(kSep);
    return path.left(n);
}

// Going through the bare form leaves exactly one slash at the end: "a" and "a//" both give "a/".
// An empty path is returned as it is, since a slash added to it would name the root.
QString FolderWithBackslash(const QString& path) {
    if (path.isEmpty()) return path;
    const QString bare = NoTrailingBackslash(path);
    return bare == QString(kSep) ? bare : bare + kSep;
}

// The result keeps its closing slash: "/a/b/" gives "/a/" and "/a" gives "/". A name without a
// folder gives an empty text, because lastIndexOf returns -1 and the cut falls at 0.
QString ParentFolder(const QString& path) {
    const QString bare = NoTrailingBackslash(path);
    if (bare == QString(kSep)) return bare;
    return bare.left(bare.lastIndexOf(kSep) + 1);
}

// Changes path only on success, when it becomes absolute. A relative path is taken from the
// current folder.
bool EnsureFolder(QString& path) {
    if (path.isEmpty()) return false;
    const QString absolute =
        path.startsWith(kSep) ? path : FolderWithBackslash(QDir::currentPath()) + NoTrailingBackslash(path);
    QDir().mkpath(absolute);
    // The folder's presence decides, not what mkpath returned; a plain file of that name therefore
    // counts as failure.
    if (!QFileInfo(absolute).isDir()) return false;
    path = absolute;
    return true;
}

// Cuts at the first dot, not the last: "/x/Report.tar.gz" gives "report", and ".profile" gives an
// empty name.
QString BareFileName(const QString& path) {
    QString name = path.mid(path.lastIndexOf(kSep) + 1).toLower();
    const qsizetype dot = name.indexOf(QLatin1Char('.'));
    return dot < 0 ? name : name.left(dot);
}

// The whole result is in lower case, so it is for showing and does not fit for opening a file on a
// case-sensitive system.
QString PathForDisplay(const QString& path) {
    const QString lower = path.toLower();
    // The first match wins. For an installed program its own folder lies below the install prefix,
    // so a path there shows as {Progs} and not as {Exe}.
    const struct {
        QString folder;
        const char* tag;
    } known[] = {{CommonDocumentsFolder().toLower(), "{Docs}/"},
                 {ProgramFilesFolder().toLower(), "{Progs}/"},
                 {FolderWithBackslash(programFolder()).toLower(), "{Exe}/"}};
    for (const auto& k : known) {
        // An empty folder is passed over because any text starts with the empty text and would
        // match it.
        if (!k.folder.isEmpty() && lower.startsWith(k.folder))
            return QLatin1String(k.tag) + lower.mid(k.folder.size());
    }
    return lower;
}

namespace {

// The entries of the folder that match the mask, ignoring case, sorted by name.
QFileInfoList matchingEntries(const QString& folder, const QString& mask) {
    // An empty folder means the current one, which lets a mask without a path work. Hidden and
    // system entries are included, so dot files and broken links are found too.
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

// Subfolders count as matches as well as files. An empty mask matches nothing.
bool FolderHasMatch(const QString& folder, const QString& mask) {
    if (mask.isEmpty()) return false;
    return !matchingEntries(folder, mask).isEmpty();
}

bool FilesMatch(const QString& pathWithMask) {
    const qsizetype cut = pathWithMask.lastIndexOf(kSep) + 1;
    return FolderHasMatch(pathWithMask.left(cut), pathWithMask.mid(cut));
}

// -1 means not found, which keeps a missing file apart from an empty one. With a wildcard in the
// last part, the first match by name is measured. A folder gives 0.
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

// A missing file gives an invalid QDateTime, which the caller can test with isValid.
QDateTime FileDateTime(const QString& fileName) {
    const QFileInfo info(fileName);
    return info.exists() ? info.lastModified() : QDateTime();
}

// ---- URLs ---------------------------------------------------------------------------------------------

QString UrlSiteRoot(const QString& url) {
    const qsizetype scheme = url.indexOf(QLatin1String("//"));
    // The search starts behind the two slashes of the scheme, so they are not taken for the end of
    // the host. The result has no closing slash.
    const qsizetype slash = url.indexOf(kSep, scheme < 0 ? 0 : scheme + 2);
    return slash < 0 ? url : url.left(slash);
}

QString UrlFileName(const QString& url) {
    QString path = url;
    // The query goes first because it may hold slashes itself: "a/b.zip?x=1/2" must give "b.zip"
    // and not "2".
    const qsizetype query = path.indexOf(QLatin1Char('?'));
    if (query > 0) path.truncate(query);
    if (path.endsWith(kSep)) path.chop(1);
    return path.mid(path.lastIndexOf(kSep) + 1);
}

QString UrlWithSlash(const QString& url) {
    return url.isEmpty() || url.endsWith(kSep) ? url : url + kSep;
}

// Gives an empty, invalid QUrl for anything but a strictly valid http or https address with a
// host, so text such as a file path or another scheme is turned away. The caller needs to test
// only isValid.
QUrl CheckedWebUrl(const QString& link) {
    const QUrl url(link.trimmed(), QUrl::StrictMode);
    if (!url.isValid() || url.host().isEmpty()) return QUrl();
    const QString scheme = url.scheme().toLower();
    if (scheme != QLatin1String("http") && scheme != QLatin1String("https")) return QUrl();
    return url;
}

// ---- Whole files --------------------------------------------------------------------------------------

QByteArray LoadFileBytes(const QString& fileName) {
    QFile file(fileName);
    if (fileName.isEmpty() || !file.open(QIODevice::ReadOnly)) return {};
    return file.readAll();
}

QString LoadFileString(const QString& fileName) {
    return TextFromBytes(LoadFileBytes(fileName));
}

QString TextFromBytes(const QByteArray& bytes) {
    // Stateless makes a character cut off at the end of the bytes count as an error, instead of
    // being held back for a next call.
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8(bytes);
    if (!utf8.hasError()) return text;
    // Text that is not valid UTF-8 is read as Windows-1252: a lone byte E9 (hex) becomes "é".
    // Where Qt has no such decoder, Latin-1 steps in; it differs in the bytes 80 to 9F.
    QStringDecoder cp1252("windows-1252");
    if (!cp1252.isValid()) return QString::fromLatin1(bytes);
    return cp1252(bytes);
}

// Empty data means the file should not exist: it is removed, and the result is true when none is
// there afterwards, even if there was none before.
bool Savestring(const QString& fileName, const QByteArray& data, QString* cannotCreate) {
    if (data.isEmpty()) {
        QFile::remove(fileName);
        return !QFileInfo(fileName).exists();
    }
    // Written beside the target and renamed over it at the end, so a failure leaves the old file whole.
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        // A failure to open is handed back through cannotCreate without a message; later failures
        // are shown by InfoMessage and leave cannotCreate untouched.
        if (cannotCreate) *cannotCreate = file.errorString();
        return false;
    }
    // A successful call does not reset errno, so it is cleared before the write and again before
    // the commit; an old value would otherwise be reported as the reason.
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
    // The code as the message always had it, and the reason in words after it.
    const QString reason = code != 0 ? QString::fromLocal8Bit(std::strerror(code)) : file.errorString();
    if (code == 0) code = int(file.error());
    InfoMessage(QStringLiteral("TarqUtils: Savestring: %1\nFailed to write with error code=%2 (%3)")
                    .arg(fileName)
                    .arg(code)
                    .arg(reason));
    return false;
}

// Unlike Savestring it shows no message, leaving the reason to the caller, and empty data gives an
// empty file instead of removing it.
bool WriteFileAtomically(const QString& fileName, const QByteArray& data, QString* reason) {
    // Unbuffered, so a failed write shows in write() itself; a buffered one would fail only in the flush
    // at commit, after which the empty temporary file could still replace the target.
    QSaveFile file(fileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Unbuffered)) {
        if (reason) *reason = file.errorString();
        return false;
    }
    errno = 0;
    if (file.write(data) != data.size() || file.error() != QFileDevice::NoError) {
        // errno is copied at once, since the calls that build the reason text may change it.
        const int code = errno;
        if (reason) *reason = code != 0 ? QString::fromLocal8Bit(std::strerror(code)) : file.errorString();
        // Drops the temporary file, so the target keeps its old contents.
        file.cancelWriting();
        return false;
    }
    errno = 0;
    if (file.commit()) return true;
    const int code = errno;
    if (reason) *reason = code != 0 ? QString::fromLocal8Bit(std::strerror(code)) : file.errorString();
    return false;
}

// The text is stored as UTF-8, which LoadFileString tries first when reading. An empty text
// removes the file, as empty data does.
bool Savestring(const QString& fileName, const QString& text, QString* cannotCreate) {
    return Savestring(fileName, text.toUtf8(), cannotCreate);
}

namespace {

// Opens an existing file in the mode; never creates or empties it.
bool openExisting(QFile& file, tFileOpenMode mode) {
    // ExistingOnly makes the open fail when the file is gone by now, where ReadWrite and Append
    // would otherwise create it.
    switch (mode) {
    case tFileOpenMode::Read:
        return file.open(QIODevice::ReadOnly | QIODevice::ExistingOnly);
    case tFileOpenMode::ReadWrite:
        return file.open(QIODevice::ReadWrite | QIODevice::ExistingOnly);
    case tFileOpenMode::Append:
        return file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::ExistingOnly);
    case tFileOpenMode::Write: {
        // QFile empties a file opened write-only by name; through a descriptor it does not.
        if (QFileInfo(file.fileName()).isDir()) return false;
        // Without O_TRUNC the contents stay and writing starts at the beginning. O_CLOEXEC keeps
        // the descriptor from being inherited by programs started meanwhile.
        const int fd = ::open(QFile::encodeName(file.fileName()).constData(), O_WRONLY | O_CLOEXEC);
        if (fd < 0) return false;
        // With AutoCloseHandle the QFile owns the descriptor once this succeeds; after a failure
        // it is still ours and is closed below.
        if (file.open(fd, QIODevice::WriteOnly, QFileDevice::AutoCloseHandle)) return true;
        ::close(fd);
        return false;
    }
    // OpenFileStreamChecked handles Create itself, so here it just falls through to false.
    case tFileOpenMode::Create:
        break;
    }
    return false;
}

} // namespace

// The modes fail in two ways: Create throws EFCreateError, while the others return a null pointer
// that the caller must test. An existing file is emptied by Create and left whole by the rest. The
// caller owns the stream.
std::unique_ptr<QFile> OpenFileStreamChecked(const QString& fileName, tFileOpenMode mode) {
    auto file = std::make_unique<QFile>(fileName);
    if (mode == tFileOpenMode::Create) {
        if (fileName.isEmpty() || !file->open(QIODevice::ReadWrite | QIODevice::Truncate))
            throw EFCreateError(QStringLiteral("Cannot create file \"%1\". %2")
                                    .arg(fileName, file->errorString())
                                    .toStdString());
        return file;
    }
    if (fileName.isEmpty() || !QFileInfo::exists(fileName)) return nullptr;
    // No probe and pause first: nothing holds a file against another opener here.
    if (!openExisting(*file, mode)) return nullptr;
    return file;
}

// ---- Shell --------------------------------------------------------------------------------------------

bool RecycleFile(const QString& path) {
    // When the trash cannot take the file it stays where it is; there is no fallback to deleting
    // it for good.
    return !path.isEmpty() && QFile::moveToTrash(path);
}

bool ShellDeleteFile(const QString& path, bool toRecycleBin) {
    const QFileInfo info(path);
    // exists() follows links, so a link whose target is gone looks missing; the second test still
    // lets it be deleted.
    if (path.isEmpty() || (!info.exists() && !info.isSymLink())) return false;
    if (toRecycleBin) return RecycleFile(path);
    // A link goes alone; following it would delete what it points at.
    if (info.isDir() && !info.isSymLink()) return QDir(path).removeRecursively();
    return QFile::remove(path);
}

namespace {

// The keys of a desktop entry's main group, values unescaped; empty when the file is none.
QHash<QString, QString> readDesktopEntry(const QString& fileName) {
    // Lines outside the main group are ignored, and when a key comes twice the later value
    // replaces the earlier.
    QHash<QString, QString> keys;
    bool inMain = false;
    for (const QString& raw : LoadFileString(fileName).split(QLatin1Char('\n'))) {
        // Trimming also takes off the carriage return of files with Windows line ends.
        const QString line = raw.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char('#'))) continue;
        if (line.startsWith(QLatin1Char('['))) {
            // Another group, such as one describing an extra action, switches this off again, so
            // its Exec cannot replace the main one.
            inMain = line == QLatin1String("[Desktop Entry]");
            continue;
        }
        const qsizetype eq = line.indexOf(QLatin1Char('='));
        if (!inMain || eq <= 0) continue;
        const QString key = line.left(eq).trimmed();
        if (key.contains(QLatin1Char('['))) continue; // a translation
        QString value;
        const QString rawValue = line.mid(eq + 1).trimmed();
        for (qsizetype i = 0; i < rawValue.size(); ++i) {
            QChar c = rawValue[i];
            // The value escapes; any other backslash is left for the Exec rules.
            if (c == QLatin1Char('\\') && i + 1 < rawValue.size()) {
                // The two strings run in parallel: the letter at k in "from" stands for the
                // character at k in "to", so \s gives a blank. A backslash before a double quote
                // is not in the list and reaches execWords unchanged.
                static const QString from = QStringLiteral("sntr\\"), to = QStringLiteral(" \n\t\r\\");
                const qsizetype k = from.indexOf(rawValue[i + 1]);
                if (k >= 0) {
                    c = to[k];
                    ++i;
                }
            }
            value += c;
        }
        keys.insert(key, value);
    }
    return keys;
}

// The words of an Exec value: blanks separate, double quotes group (with \", \`, \$ and \\ inside),
// field codes such as %f and %U are dropped and %% stands for %.
QStringList execWords(const QString& exec) {
    // For example, app "a b" %f %% gives the three words app, a b and %.
    QStringList words;
    QString word;
    // inWord tells a word that is still empty from no word at all, so runs of blanks between words
    // add nothing.
    bool inWord = false, quoted = false;
    for (qsizetype i = 0; i < exec.size(); ++i) {
        const QChar c = exec[i];
        if (quoted) {
            if (c == QLatin1Char('"')) {
                quoted = false;
            } else {
                if (c == QLatin1Char('\\') && i + 1 < exec.size()) ++i;
                word += exec[i];
            }
        } else if (c == QLatin1Char('"')) {
            quoted = inWord = true;
        } else if (c == QLatin1Char(' ') || c == QLatin1Char('\t')) {
            if (inWord) words << word;
            word.clear();
            inWord = false;
        } else if (c == QLatin1Char('%') && i + 1 < exec.size()) {
            // The step forward swallows the code letter. A % at the very end has no letter to
            // swallow and is copied as text by the last branch.
            if (exec[++i] == QLatin1Char('%')) word += c;
            inWord = true;
        } else {
            word += c;
            inWord = true;
        }
    }
    // The last word has no blank behind it to close it, so it is added here, also when its quote
    // was left open.
    if (inWord) words << word;
    words.removeAll(QString()); // a word that held only a field code
    return words;
}

QString quotedWord(const QString& w) {
    if (!w.isEmpty() && !w.contains(QLatin1Char(' ')) && !w.contains(QLatin1Char('"'))) return w;
    QString q = w;
    // Backslashes are doubled before the quotes are escaped; the other way round, the backslashes
    // just added would be doubled too. The word a "b" becomes "a \"b\"".
    q.replace(QLatin1Char('\\'), QLatin1String("\\\\")).replace(QLatin1Char('"'), QLatin1String("\\\""));
    return QLatin1Char('"') + q + QLatin1Char('"');
}

// The program (or URL) of a desktop entry as written, and its arguments; false when it names none.
bool desktopTarget(const QHash<QString, QString>& keys, QString& target, QStringList& arguments) {
    // An entry without a Type counts as an application.
    const QString type = keys.value(QStringLiteral("Type"), QStringLiteral("Application"));
    arguments.clear();
    if (type == QLatin1String("Link")) {
        target = keys.value(QStringLiteral("URL"));
    } else if (type == QLatin1String("Application")) {
        arguments = execWords(keys.value(QStringLiteral("Exec")));
        // The first word is the program; taking it out leaves just the arguments in the list.
        target = arguments.isEmpty() ? QString() : arguments.takeFirst();
    } else {
        target.clear();
    }
    return !target.isEmpty();
}

// An old DOS program-information file keeps its program's path at byte 36.
QString pifTarget(const QString& fileName) {
    // Reads at most 63 bytes, up to the first zero byte. A file too short to reach byte 36 gives
    // an empty path.
    QByteArray field = LoadFileBytes(fileName).mid(36, 63);
    const qsizetype nul = field.indexOf('\0');
    if (nul >= 0) field.truncate(nul);
    QStringDecoder cp1252("windows-1252");
    return cp1252.isValid() ? cp1252(field) : QString::fromLatin1(field);
}

} // namespace

QHash<QString, QString> ReadDesktopEntry(const QString& fileName) {
    return readDesktopEntry(fileName);
}

QStringList DesktopExecWords(const QString& exec) {
    return execWords(exec);
}

// Returns the target as the entry writes it, perhaps a bare program name; ReadShellLink is the one
// that looks it up on disk.
QString ShortcutTarget(const QString& fileName) {
    if (fileName.endsWith(QLatin1String(".pif"), Qt::CaseInsensitive)) return pifTarget(fileName);
    QString target;
    QStringList arguments;
    return desktopTarget(readDesktopEntry(fileName), target, arguments) ? target : QString();
}

bool ReadShellLink(const QString& fileName, TShellLink& link) {
    // Cleared first, so after a failure the caller holds an empty link and not the values of an
    // earlier one.
    ClearShellLink(link);
    const QHash<QString, QString> keys = readDesktopEntry(fileName);
    QString target;
    QStringList arguments;
    if (!desktopTarget(keys, target, arguments)) return false;
    // A web link is not checked on disk. A missing Type reads as empty here and takes the program
    // path, in step with the default in desktopTarget.
    if (keys.value(QStringLiteral("Type")) != QLatin1String("Link")) {
        // Resolve the program: a bare name through PATH, a path must name an existing file.
        const QString found = target.contains(kSep) ? (QFileInfo(target).isFile() ? target : QString())
                                                    : QStandardPaths::findExecutable(target);
        if (found.isEmpty()) return false;
        target = found;
    }
    // The arguments become one string, so those with blanks or quotes are quoted to keep their
    // borders visible.
    QStringList quoted;
    for (const QString& a : arguments)
        quoted << quotedWord(a);
    link.Arguments = quoted.join(QLatin1Char(' '));
    link.Path = target;
    // In a desktop entry the key Path names the working folder; the program itself comes from
    // Exec.
    link.WorkingDirectory = keys.value(QStringLiteral("Path"));
    link.Description = keys.value(QStringLiteral("Comment"));
    link.IconLocation = keys.value(QStringLiteral("Icon"));
    return true;
}

void ClearShellLink(TShellLink& link) {
    link = TShellLink();
}

namespace {

// A file the system can run itself: executable and a binary or a script with "#!".
bool isRunnable(const QFileInfo& info) {
    // The executable permission alone does not decide, since a plain document can carry it; the
    // first bytes settle it.
    if (!info.isFile() || !info.isExecutable()) return false;
    QFile f(info.absoluteFilePath());
    if (!f.open(QIODevice::ReadOnly)) return false;
    const QByteArray head = f.read(4);
    // The literal is split because E is a hex digit: written in one piece, the escape would run on
    // past 7f.
    return head == "\x7f"
                   "ELF" ||
           head.startsWith("#!");
}

} // namespace

// The arguments reach only a file that runs itself; a document is opened without them. True means
// that a program was started, not that it managed to open the document.
bool ShellExecuteFile(const QString& file, const QStringList& arguments, const QString& workingFolder) {
    const QFileInfo info(file);
    if (file.isEmpty() || !info.exists()) return false;
    if (isRunnable(info)) return QProcess::startDetached(info.absoluteFilePath(), arguments, workingFolder);
    // Anything else opens with the program the desktop associates with it.
    const QString xdgOpen = QStandardPaths::findExecutable(QStringLiteral("xdg-open"));
    if (!xdgOpen.isEmpty()) return QProcess::startDetached(xdgOpen, {info.absoluteFilePath()}, workingFolder);
    const QString gio = QStandardPaths::findExecutable(QStringLiteral("gio"));
    if (!gio.isEmpty())
        return QProcess::startDetached(gio, {QStringLiteral("open"), info.absoluteFilePath()}, workingFolder);
    return false;
}

// Goes to the installed handler or, without one, to the log, so code here can report before any
// window exists.
void InfoMessage(const QString& text) {
    const QString caption = QCoreApplication::instance() ? QCoreApplication::applicationName() : QString();
    if (infoHandler())
        infoHandler()(caption, text);
    else
        qInfo().noquote() << caption << text;
}

// An empty function puts InfoMessage back to writing to the log.
void SetInfoMessageHandler(std::function<void(const QString& caption, const QString& text)> handler) {
    infoHandler() = std::move(handler);
}

// ---- Programs and processes ---------------------------------------------------------------------------

int RunAndWait(const QString& program, const QStringList& arguments, const QString& workingFolder) {
    QProcess process;
    process.setProgram(program);
    process.setArguments(arguments);
    process.setWorkingDirectory(workingFolder);
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    process.setInputChannelMode(QProcess::ForwardedInputChannel);
    process.start();
    if (!process.waitForStarted(-1)) return -1;
    process.waitForFinished(-1);
    // A process ended by a signal has no exit code; give the shell's number for it.
    if (process.exitStatus() == QProcess::CrashExit) return 128 + process.exitCode();
    return process.exitCode();
}

namespace {

// The program file names of the running processes, lower case: the file the process runs, the first
// word of its command line, and for a script started through its "#!" line the script's own name (the
// kernel's short name of the process then begins the second word).
QSet<QString> runningProgramNames() {
    const auto fileName = [](const QString& path) { return path.mid(path.lastIndexOf(kSep) + 1).toLower(); };
    QSet<QString> names;
    const QStringList pids = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString& pid : pids) {
        bool numeric = false;
        pid.toInt(&numeric);
        // Only the folders of /proc whose names are numbers stand for processes.
        if (!numeric) continue;
        const QString base = QStringLiteral("/proc/") + pid;
        char target[4096];
        // readlink writes no closing zero, so n is the length used below. It fails for processes
        // this user may not inspect; the command line and short name can still identify them.
        const ssize_t n = ::readlink(QFile::encodeName(base + QStringLiteral("/exe")).constData(), target,
                                     sizeof target - 1);
        if (n > 0) {
            QString exe = QFile::decodeName(QByteArray(target, int(n)));
            // The kernel adds these 10 characters when the program's file was removed or replaced
            // while running; without the cut the name would not match.
            if (exe.endsWith(QLatin1String(" (deleted)"))) exe.chop(10);
            names.insert(fileName(exe));
        }
        // The arguments in cmdline are parted by zero bytes. A process that ended meanwhile reads
        // as empty and adds no name.
        const QList<QByteArray> words = LoadFileBytes(base + QStringLiteral("/cmdline")).split('\0');
        const QString comm = QString::fromUtf8(LoadFileBytes(base + QStringLiteral("/comm"))).trimmed();
        if (!comm.isEmpty()) names.insert(comm.toLower());
        if (!words.isEmpty() && !words[0].isEmpty()) names.insert(fileName(QFile::decodeName(words[0])));
        if (words.size() > 1 && !comm.isEmpty()) {
            const QString script = QFile::decodeName(words[1]);
            const QString scriptName = script.mid(script.lastIndexOf(kSep) + 1);
            // The kernel cuts the short name to 15 characters, hence the prefix test:
            // "tool-with-long-" finds tool-with-long-name.py as the second word. When the
            // interpreter was called by hand, the short name is its own and normally does not
            // match.
            if (scriptName.startsWith(comm)) names.insert(scriptName.toLower());
        }
    }
    return names;
}

} // namespace

bool ProcessRunning(const QString& programFileName) {
    return AnyProcessRunning({programFileName});
}

// Takes one picture of the running processes for all names. Folders and letter case are ignored,
// and the calling program is itself among the processes.
bool AnyProcessRunning(const QStringList& programFileNames) {
    const QSet<QString> running = runningProgramNames();
    for (const QString& name : programFileNames) {
        const QString file = name.mid(name.lastIndexOf(kSep) + 1).toLower();
        if (!file.isEmpty() && running.contains(file)) return true;
    }
    return false;
}

bool IsWow64() {
    // A 64-bit build settles this at compile time. A 32-bit build asks the kernel for the machine
    // name, where x86_64 or aarch64 shows a 64-bit system.
    if constexpr (sizeof(void*) >= 8) return false;
    struct utsname system {};
    if (uname(&system) != 0) throw std::runtime_error("Bad process handle");
    return QByteArray(system.machine).contains("64");
}

// Turns a path into one plain name without separators: "/opt/My App" becomes "_opt_my-app".
QString InstanceMutexName(const QString& path) {
    QString name = path.toLower();
    name.replace(QLatin1Char(' '), QLatin1Char('-'))
        .replace(QLatin1Char(':'), QLatin1Char('~'))
        .replace(QLatin1Char('\\'), QLatin1Char('_'))
        .replace(kSep, QLatin1Char('_'));
    return name;
}

// The maker's menu tree: the path names the menu program itself, or lies below a folder "mw" whose
// parent holds the menu program ("mwmenu", or "mwmenu.exe" on a drive shared with Windows).
bool InMenuFolder(const QString& path) {
    if (path.contains(QLatin1String("mwmenu"), Qt::CaseInsensitive)) return true;
    const qsizetype mw = path.indexOf(QLatin1String("/mw/"), 0, Qt::CaseInsensitive);
    if (mw < 0) return false;
    // For "/games/mw/tool" the match is at 6 and the holder is "/games/". Keeping the slash
    // matters for a path that begins with "/mw/": the holder is then the root, where an empty text
    // would mean the current folder.
    const QString holder = path.left(mw + 1);
    return FolderHasMatch(holder, QStringLiteral("mwmenu")) ||
           FolderHasMatch(holder, QStringLiteral("mwmenu.exe"));
}

// 0 is Shift, 1 is Alt and 2 is Ctrl. Another number, or no query installed, reads as not pressed.
bool ModifierKeyDown(int which) {
    static const Qt::KeyboardModifier keys[] = {Qt::ShiftModifier, Qt::AltModifier, Qt::ControlModifier};
    if (which < 0 || which > 2 || !modifierQuery()) return false;
    // The first call fetches the stored function and the second runs it, so the state is that of
    // this moment.
    return modifierQuery()().testFlag(keys[which]);
}

void SetModifierKeyQuery(std::function<Qt::KeyboardModifiers()> query) {
    modifierQuery() = std::move(query);
}

qint64 MemoryInUse() {
    const struct mallinfo2 info = mallinfo2();
    // glibc counts large blocks that it maps on their own in hblkhd and not in uordblks, so both
    // are needed for the total.
    return qint64(info.uordblks) + qint64(info.hblkhd);
}

// ---- Version information ------------------------------------------------------------------------------

QString FileVersionText(const QString& fileName) {
    const QFileInfo info(fileName);
    // This test must come before the comparison: the canonical path of a missing file is empty,
    // and so is that of an unknown program file, so the two would look equal.
    if (!info.exists()) return {};
    // Canonical paths resolve links, so the running program is recognised through a link too. Any
    // other file is described by its date.
    if (info.canonicalFilePath() == QFileInfo(programFile()).canonicalFilePath()) return ExeVersionText();
    return QStringLiteral("date: ") + QLocale().toString(info.lastModified().date(), QLocale::ShortFormat);
}

QString ExeVersionText() {
    return QStringLiteral("%1.%2.%3.0").arg(RV_VERSION_MAJOR).arg(RV_VERSION_MINOR).arg(RV_VERSION_PATCH);
}

// Version 2.5.3 gives 250; the patch number is left out. The minor number must stay below 10 for a
// higher version to give a higher number.
int ExeVersionNumber() {
    return RV_VERSION_MAJOR * 100 + RV_VERSION_MINOR * 10;
}
