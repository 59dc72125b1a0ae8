// The ini file shared with the maker's other programs, opened afresh at every access.
#include "uHvcommon.h"

#include "TarqUtils.h"
#include "uLogging.h"
#include "uProgramPlace.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

// Finds the shared ini, making it when missing, and gives each setting its own read and write on
// top of it. The constructor first settles whether the program runs from the maker's menu tree,
// because that decides which ini IniPath returns, then reads the display flags and history
// folders. Settings are read through ReadString and written through WriteStringDef; both pass keys
// not worth storing to DeleteKey. Folder caches and flags stay in the object between calls. The
// destructor clears out dead entries when the constructor found that due.
const QString kMain = QStringLiteral("hvcommon");
const QString kFileName = QStringLiteral("hvcommon.ini");

QString& shippedDemoFolder() {
    static QString folder;
    return folder;
}

// A history folder made just now gets the shipped demo histories of its kind, so that a new user has
// histories to open; a file already there is never replaced.
void copyShippedDemos(const QString& folder, const QString& ext) {
    const QString from = shippedDemoFolder();
    if (from.isEmpty()) return;
    const QDir shipped(from);
    for (const QString& name : shipped.entryList({QStringLiteral("demo*") + ext}, QDir::Files, QDir::Name)) {
        const QString target = FolderWithBackslash(folder) + name;
        if (QFileInfo::exists(target)) continue;
        if (QFile::copy(shipped.filePath(name), target)) {
            // QFile::copy carries the permissions over, so a demo shipped read-only would leave
            // the user a history that cannot be changed.
            QFile::setPermissions(target, QFile::permissions(target) | QFileDevice::WriteOwner);
            LogFmt(QStringLiteral("hvcommon: demo history %s copied to %s."), {name, PathForDisplay(folder)});
        }
    }
}

// Makes the folder when it is missing; a folder made here gets the demo histories of the kind.
void ensureHistoryFolder(const QString& path, const QString& ext) {
    // Noted before EnsureFolder runs, because afterwards a new folder can't be told from an old
    // one. Demos deleted from an existing folder therefore don't come back.
    const bool made = !QFileInfo(path).isDir();
    QString folder = path;
    EnsureFolder(folder);
    if (made && QFileInfo(path).isDir()) copyShippedDemos(path, ext);
}

bool isMainSection(const QString& section) {
    return section.compare(kMain, Qt::CaseInsensitive) == 0;
}

// The file named kFileName in the folder, matched without regard to case; the plain name when none exists.
QString findIniIn(const QString& folder) {
    // QDir's name filters ignore case unless told otherwise, so "HVCommon.INI" is found too; of
    // several spellings the first in name order is taken. The folder must end with a slash, since
    // the name is simply appended.
    const QStringList hits = QDir(folder).entryList({kFileName}, QDir::Files | QDir::Hidden, QDir::Name);
    return folder + (hits.isEmpty() ? kFileName : hits.first());
}

// A date-time of the shared file: the platform's day-and-fraction number, or a date-time text.
double parseDateTime(const QString& text) {
    // Plain numbers are taken as they are. A text becomes days since the epoch:
    // "1899-12-31T12:00:00" lies 129600000 ms after it, and divided by 86400000 that is 1.5. Text
    // that fits none of the three formats gives 0.
    bool ok = false;
    const double v = text.toDouble(&ok);
    if (ok) return v;
    const QDateTime epoch(QDate(1899, 12, 30), QTime(0, 0));
    for (const QDateTime& dt : {QDateTime::fromString(text, Qt::ISODate),
                                QDateTime::fromString(text, QStringLiteral("M/d/yyyy h:mm:ss")),
                                QDateTime::fromString(text, QStringLiteral("M/d/yyyy"))}) {
        if (dt.isValid()) return static_cast<double>(epoch.msecsTo(dt)) / 86400000.0;
    }
    return 0;
}

} // namespace

// Has to be called before a tHvcommon is made: outside the menu tree its constructor creates the
// missing default folders, and a folder that exists by then gets no demos later.
void SetShippedDemoFolder(const QString& folder) {
    shippedDemoFolder() = folder;
}

tHvcommon::tHvcommon(bool firstRun) {
    Log(QStringLiteral("hvcommon opening"), 1);
    const env::tProgramPlace place = env::ProgramPlace();
    fCommonDocsDir = place.CommonDocsDir;
    ExePath = place.ExePath;
    // IniPath, DefaultHvhDir and GetEzhDir branch on Portable and use the tree folders, so these
    // are set before the first of those calls.
    Portable = InMenuFolder(ExePath);
    if (Portable) {
        TreeFolder = env::PortableTreeOf(ExePath);
        if (TreeFolder.isEmpty()) TreeFolder = env::ExeFolderOf(ExePath) + QStringLiteral("mw/");
        TreeEzhFolder = TreeFolder + QStringLiteral("ezh/");
    }
    UnderProgramFiles = env::PathUnder(ExePath, place.ProgramFilesDir);
    // A Linux system has no drive whose root holds the maker's "mw" folder; the data folder stands in.
    DefaultHvhFolder = CommonIniFolder() + QStringLiteral("mw/");
    FoundIniPath = IniPath();
    IniFolder = env::ExeFolderOf(FoundIniPath);

    if (firstRun)
        WriteInteger(kMain, QStringLiteral("usedby"), ReadInteger(kMain, QStringLiteral("usedby"), 0) + 1);
    LastRunDay = ReadInteger(kMain, QStringLiteral("lastrun"), 0);
    const qint64 today = env::TodayDayNumber();
    // The stored day moves forward only when a cleanup falls due, so it marks the last cleanup
    // round, not the last start. With 45000 stored, day 45030 gives 30 and nothing happens; day
    // 45031 gives 31 and the cleaning is left for the destructor. A missing value reads as 0 and
    // is due at once.
    CleanupDue = today - LastRunDay > 30;
    if (CleanupDue) {
        LastRunDay = today;
        WriteInteger(kMain, QStringLiteral("lastrun"), static_cast<int>(today));
    }
    ShowOneNrFiles = ReadInteger(kMain, QStringLiteral("show_one_nr_files"), 0) == 1;
    ShowDeadFiles = ReadInteger(kMain, QStringLiteral("show_dead_files"), 0) == 1;
    HvhDirCache = GetHvhDir();
    // GetHvhDir fills its own cache, but GetEzhDir doesn't, so this assignment is what saves later
    // calls from reading the ini again.
    EzhDirCache = GetEzhDir();
    LogFmt(QStringLiteral("HvCommon.%s in %s"),
           {firstRun ? QStringLiteral("created") : QStringLiteral("found"), PathForDisplay(IniFolder)});
    Log(QStringLiteral("HVcommon is Open"), -1);
}

tHvcommon::~tHvcommon() {
    Log(QStringLiteral("Hvcommon closing"));
    if (CleanupDue) CleanHVcommon();
    Log(QStringLiteral("Hvcommon is closed"));
}

QString tHvcommon::IniPathIn(const QString& folder) {
    return findIniIn(folder);
}

QString tHvcommon::CommonIniFolder() const {
    return fCommonDocsDir + QStringLiteral("halvern/");
}

// In the menu tree the tree's own file is used, and the common one serves just as its starting
// content.
QString tHvcommon::IniPath() {
    const QString common = findIniIn(CommonIniFolder());
    QString path = common;
    if (Portable) {
        path = findIniIn(TreeFolder);
        if (!QFileInfo::exists(path) && QFileInfo::exists(common)) {
            const QByteArray bytes = LoadFileBytes(common);
            // The copy is made only when the bytes open with the main section's header; otherwise
            // the tree gets a fresh file below.
            if (bytes.startsWith("[hvcommon]")) Savestring(path, bytes);
        }
    }
    if (!QFileInfo::exists(path)) {
        QString folder = env::ExeFolderOf(path);
        EnsureFolder(folder);
        const QString text = QStringLiteral("[hvcommon]\r\ncreated=%1\r\n").arg(env::TodayDayNumber());
        env::tProfileIni(path).WriteLines(text.split(QStringLiteral("\r\n"), Qt::SkipEmptyParts));
    }
    return path;
}

void tHvcommon::NoteWriteFailure(const env::tProfileIni& ini, bool ok) {
    if (ok || fWriteFailureLogged) return;
    // Once: every later write to the same file fails the same way.
    fWriteFailureLogged = true;
    LogFmt(QStringLiteral("hvcommon: cannot write %s - changes to it are lost."), {PathForDisplay(ini.Path())});
    InfoMessage(QStringLiteral("The shared settings could not be saved to\n%1\n(%2)."
                               "\n\nThe file was left as it was; changes to it are not saved.")
                    .arg(QDir::toNativeSeparators(ini.Path()), ini.LastError()));
}

// The value is trimmed before it is compared, so a stored "5 " counts as the default "5" and its
// key goes, unless the section is the main one. A read can thus write to the file and meet a write
// failure.
QString tHvcommon::ReadString(const QString& section, const QString& key, const QString& def) {
    const QString value = env::tProfileIni(IniPath()).ReadString(section, key, def).trimmed();
    if (value.isEmpty() || value == def) DeleteKey(section, key);
    return value;
}

int tHvcommon::ReadInteger(const QString& section, const QString& key, int def) {
    // A digit run too long for any number is damage: the default stands for it.
    bool saturated = false;
    const int value = ParseLooseInteger(ReadString(section, key, QString::number(def)), &saturated);
    if (!saturated) return value;
    LogFmt(QStringLiteral("hvcommon: damaged value [%s] %s read as its default"), {section, key});
    return def;
}

void tHvcommon::WriteStringDef(const QString& section, const QString& key, const QString& value,
                               const QString& def) {
    if (value != def) {
        env::tProfileIni ini(IniPath());
        NoteWriteFailure(ini, ini.WriteString(section, key, value));
    } else {
        DeleteKey(section, key);
    }
}

void tHvcommon::WriteString(const QString& section, const QString& key, const QString& value) {
    // With an empty default, only empty text counts as the default. WriteInteger therefore stores
    // a 0 like every other number, unlike WriteIntegerDef.
    WriteStringDef(section, key, value, QString());
}

void tHvcommon::WriteInteger(const QString& section, const QString& key, int value) {
    WriteString(section, key, QString::number(value));
}

void tHvcommon::WriteIntegerDef(const QString& section, const QString& key, int value, int def) {
    WriteStringDef(section, key, QString::number(value), QString::number(def));
}

void tHvcommon::DeleteKey(const QString& section, const QString& key) {
    // ReadString and WriteStringDef both come here, so this one test protects the main section
    // from them, however its name is capitalised. CleanHVcommon calls the ini object directly and
    // isn't held back by it.
    if (isMainSection(section)) return;
    env::tProfileIni ini(IniPath());
    NoteWriteFailure(ini, ini.DeleteKey(section, key, true));
}

QString tHvcommon::GetHvhDir() {
    QString dir = HvhDirCache;
    // DefaultHvhDir runs before the ini is read, so outside the menu tree the default folder is
    // made even when another one is stored.
    if (dir.isEmpty()) dir = ReadString(kMain, QStringLiteral("hvhdir"), DefaultHvhDir());
    // True just when the cache was empty and a folder came back. The value is then written to the
    // ini, which turns a default into a stored choice. Later calls answer from the cache and don't
    // see what other programs write.
    if (dir.compare(HvhDirCache, Qt::CaseInsensitive) != 0) SetHvhDir(dir);
    return dir;
}

void tHvcommon::SetHvhDir(const QString& folder) {
    WriteString(kMain, QStringLiteral("hvhdir"), folder);
    HvhDirCache = folder;
}

QString tHvcommon::GetEzhDir() {
    if (Portable) return TreeEzhFolder;
    QString dir = EzhDirCache;
    if (dir.isEmpty()) dir = ReadString(kMain, QStringLiteral("ezhdir"), DefaultEzhDir());
    // The folder needs a part named "ezh" with a slash on both sides: "/data/ezh/" passes, while
    // "/data/ezh" falls back to the default. The fallback is returned without being written to the
    // ini.
    if (!dir.contains(QLatin1String("/ezh/"), Qt::CaseInsensitive)) {
        const QString def = DefaultEzhDir();
        LogFmt(QStringLiteral("hvcommon.getezhdir invalid - %s. Changed to default %s"), {dir, def});
        dir = def;
    }
    return dir;
}

void tHvcommon::SetEzhDir(const QString& folder) {
    WriteString(kMain, QStringLiteral("ezhdir"), folder);
    EzhDirCache = folder;
}

QString tHvcommon::DefaultHvhDir() const {
    if (Portable) return TreeFolder;
    // Made when missing, as the ".ezh" one is, so the default can always become the current folder.
    ensureHistoryFolder(DefaultHvhFolder, QStringLiteral(".hvh"));
    return DefaultHvhFolder;
}

QString tHvcommon::DefaultEzhDir() const {
    if (Portable) return TreeEzhFolder;
    const QString folder = CommonIniFolder() + QStringLiteral("ezh/");
    ensureHistoryFolder(folder, QStringLiteral(".ezh"));
    return FolderWithBackslash(folder);
}

bool tHvcommon::UseEzhFiles() {
    return ReadInteger(kMain, QStringLiteral("use_Ezhfiles"), 0) == 1;
}

void tHvcommon::SetUseEzhFiles(bool on) {
    WriteString(kMain, QStringLiteral("use_Ezhfiles"), on ? QStringLiteral("1") : QStringLiteral("0"));
}

bool tHvcommon::OpenUpdate() {
    return ReadInteger(kMain, QStringLiteral("open_update"), 0) == 1;
}

void tHvcommon::SetOpenUpdate(bool on) {
    WriteString(kMain, QStringLiteral("open_update"), on ? QStringLiteral("1") : QStringLiteral("0"));
}

void tHvcommon::SetShowOneNrFiles(bool on) {
    ShowOneNrFiles = on;
    WriteString(kMain, QStringLiteral("show_one_nr_files"), on ? QStringLiteral("1") : QStringLiteral("0"));
}

void tHvcommon::SetShowDeadFiles(bool on) {
    ShowDeadFiles = on;
    WriteString(kMain, QStringLiteral("show_dead_files"), on ? QStringLiteral("1") : QStringLiteral("0"));
}

QString tHvcommon::LastHistory() {
    QString name = ReadString(kMain, QStringLiteral("lasthistory"), QString());
    // A stored path is cut down to its name. Backslashes are turned first, so "C:\mw\demo1.hvh"
    // reaches BareFileName as "C:/mw/demo1.hvh".
    if (name.contains(QLatin1Char('/')) || name.contains(QLatin1Char('\\')) ||
        name.contains(QLatin1Char('.')))
        name = BareFileName(QString(name).replace(QLatin1Char('\\'), QLatin1Char('/')));
    return name;
}

void tHvcommon::SetLastHistory(const QString& file) {
    const qsizetype slash = file.lastIndexOf(QLatin1Char('/'));
    const QString name = file.mid(slash + 1);
    const qsizetype dot = name.lastIndexOf(QLatin1Char('.'));
    // Comes before the UseEzhFiles test below, which reads back the kind just written. For
    // "/data/ezh/demo1.ezh" the ending ".ezh" turns the kind on and the folder becomes
    // "/data/ezh/". A name without a dot leaves the kind as it was.
    if (dot >= 0) SetUseEzhFiles(name.mid(dot) == QLatin1String(".ezh"));
    WriteString(kMain, QStringLiteral("lasthistory"), BareFileName(file));
    if (slash < 0) return;
    const QString folder = file.left(slash + 1);
    if (UseEzhFiles()) {
        if (folder != GetEzhDir()) SetEzhDir(folder);
    } else if (folder != GetHvhDir()) {
        SetHvhDir(folder);
    }
}

QString tHvcommon::LastState() {
    return ReadString(kMain, QStringLiteral("laststate"), QString());
}

void tHvcommon::SetLastState(const QString& state) {
    // Keeps what follows the last bar: "A|B|C" is stored as "C". A text whose only bar is its
    // first character is stored whole.
    const qsizetype bar = state.lastIndexOf(QLatin1Char('|'));
    WriteString(kMain, QStringLiteral("laststate"), bar > 0 ? state.mid(bar + 1) : state);
}

double tHvcommon::LastDate() {
    const QString text = ReadString(kMain, QStringLiteral("lastdate"), QString());
    return text.isEmpty() ? 0 : parseDateTime(text);
}

QString tHvcommon::ReadFavorites() {
    return ReadString(kMain, QStringLiteral("favorites"), QString());
}

void tHvcommon::WriteFavorites(const QString& text) {
    WriteString(kMain, QStringLiteral("favorites"), text);
}

QString tHvcommon::ReadPicks(const QString& section) {
    return ReadString(section, QStringLiteral("scoreboard"), QString());
}

void tHvcommon::WritePicks(const QString& section, const QString& text) {
    WriteString(section, QStringLiteral("scoreboard"), text);
}

void tHvcommon::DeletePicks(const QString& section) {
    DeleteKey(section, QStringLiteral("scoreboard"));
}

QString tHvcommon::ReadWeights(const QString& section) {
    const QString def = QString::fromLatin1(DefaultWeights);
    const QString list = ReadString(section, QStringLiteral("weights"), def);
    return list.isEmpty() ? def : list;
}

void tHvcommon::WriteWeights(const QString& section, const QString& list) {
    Weights = list;
    WriteStringDef(section, QStringLiteral("weights"), list, QString::fromLatin1(DefaultWeights));
}

void tHvcommon::CleanHVcommon() {
    env::tProfileIni ini(IniPath());
    const QStringList sections = ini.Sections();
    int erased = 0;
    for (qsizetype s = sections.size() - 1; s >= 0; --s) {
        const QStringList lines = ini.SectionLines(sections[s]);
        int kept = 0;
        for (qsizetype i = lines.size() - 1; i >= 0; --i) {
            const QString line = lines[i].trimmed();
            const qsizetype eq = line.indexOf(QLatin1Char('='));
            // An "=" that is the last character means the key has no value: "favorites=" has 10
            // characters and its "=" at 9, so it goes. Lines without "=" count as kept, and one
            // kept line is enough to save the section.
            if (eq >= 0 && eq == line.size() - 1)
                NoteWriteFailure(ini, ini.DeleteKey(sections[s], line.left(eq).trimmed(), false));
            else
                ++kept;
        }
        if (kept == 0) {
            NoteWriteFailure(ini, ini.EraseSection(sections[s]));
            ++erased;
        }
    }
    LogFmt(QStringLiteral("CleanHVcommon.ini %d sections erased."), {erased});
}
