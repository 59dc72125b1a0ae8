// The state and country abbreviation table: locating the shared file, reading, editing and saving it.
#include "uStateAbbrev.h"

#include "TarqUtils.h"
#include "uLogging.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>
#include <algorithm>

namespace {

// Finds the abbreviation file, holds its lines sorted without regard to case, answers lookups from
// them and saves edits. A line is a code, "=", a name and optionally ";" with the codes of sharing
// locations; lookups take it apart afresh. Edits change the list and call Save, which only counts
// the call while updating is on, and otherwise writes the whole file and runs the announcer. The
// program folder is shared by all tables and must be set before one is constructed, because the
// constructor locates the file.
const QString kFileName = QStringLiteral("abbrev.dat");
const QString kSharedFolder = QStringLiteral("halvern/");
// Size in bytes that a menu copy must exceed to be used when nothing was copied over it.
constexpr qint64 kUsableMenuCopy = 100;

std::function<bool()>& announcer() {
    // A local static exists from the first call on, so the setter works even during the start-up
    // of other static objects.
    static std::function<bool()> f;
    return f;
}

QString& programFolderSetting() {
    static QString folder;
    return folder;
}

// The file of that name in the folder, whatever the case of its name ("ABBREV.DAT" is the same table);
// the lower-case name when the folder holds none.
QString FindInFolder(const QString& folder, const QString& name) {
    const QStringList entries = QDir(folder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    // The exact spelling wins; otherwise the loop takes the first match in name order.
    if (entries.contains(name)) return folder + name;
    for (const QString& entry : entries) {
        if (entry.compare(name, Qt::CaseInsensitive) == 0) return folder + entry;
    }
    return folder + name;
}

qint64 SizeOf(const QString& path) {
    const QFileInfo info(path);
    // A missing file gives -1, so even an empty file counts as larger than none.
    return info.isFile() ? info.size() : -1;
}

bool CopyOver(const QString& from, const QString& to) {
    const QByteArray bytes = LoadFileBytes(from);
    QString folder = ParentFolder(to);
    // The order matters: an empty source stops here before a folder is made or the target is
    // touched.
    return !bytes.isEmpty() && EnsureFolder(folder) && Savestring(to, bytes);
}

// Inside the program-menu tree the table lies in the tree's folder: the program's folder up to and
// including "/mw/", or the program's folder itself when it holds no "/mw/".
QString MenuFolder(const QString& programFolder) {
    const qsizetype mw = programFolder.indexOf(QLatin1String("/mw/"), 0, Qt::CaseInsensitive);
    // The 4 keeps "/mw/" itself: "c:/mw/prog/" gives "c:/mw/".
    return mw < 0 ? programFolder : programFolder.left(mw + 4);
}

// Used by Save and ReplaceAll when no file was chosen; unlike LocateAbbrevFile it only names the
// path and copies nothing.
QString DefaultPath() {
    const QString programFolder = FolderWithBackslash(AbbrevProgramFolder());
    if (InMenuFolder(programFolder)) return FindInFolder(MenuFolder(programFolder), kFileName);
    return FindInFolder(CommonDocumentsFolder() + kSharedFolder, kFileName);
}

bool LessIgnoringCase(const QString& a, const QString& b) {
    return a.compare(b, Qt::CaseInsensitive) < 0;
}

bool IsCode(const QString& code) {
    static const QRegularExpression re(QStringLiteral("^[A-Za-z0-9]{1,8}$"));
    return re.match(code).hasMatch();
}

struct ParsedLines {
    QStringList lines;
    int badCount = 0;
    int firstBad = 0; // 1-based line number
};

ParsedLines ParseLines(const QString& text) {
    ParsedLines parsed;
    const QStringList raw = text.split(QLatin1Char('\n'));
    for (qsizetype n = 0; n < raw.size(); ++n) {
        // Trimming also removes the "\r" that splitting at "\n" leaves on Windows line ends.
        const QString line = raw[n].trimmed();
        if (line.isEmpty()) continue;
        if (tStateAbbrev::HasTableShape(line)) {
            parsed.lines.append(line);
        } else if (parsed.badCount++ == 0) {
            // Blank lines count too, so the number matches what an editor shows; later bad lines
            // only raise the count.
            parsed.firstBad = int(n + 1);
        }
    }
    // Insert relies on this order. Lines that differ only in case keep their order in the text.
    std::stable_sort(parsed.lines.begin(), parsed.lines.end(), LessIgnoringCase);
    return parsed;
}

QString CodeOf(const QString& line) {
    // Relies on the line having passed HasTableShape, which demands an "=".
    return line.left(line.indexOf(QLatin1Char('=')));
}

} // namespace

void SetAbbrevChangedAnnouncer(std::function<bool()> f) {
    // Save calls it after a successful write; its result only decides whether a note is logged.
    announcer() = std::move(f);
}

void SetAbbrevProgramFolder(const QString& folder) {
    programFolderSetting() = folder;
}

QString AbbrevProgramFolder() {
    if (!programFolderSetting().isEmpty()) return programFolderSetting();
    // Without an application object the folder is empty.
    return QCoreApplication::instance() ? QCoreApplication::applicationDirPath() : QString();
}

// Inside the program-menu tree the tree's own copy is used; a larger shared copy is copied over it first.
// Elsewhere the shared copy is used; a larger shipped copy is copied over it first, so a newer program
// brings its newer table.
QString LocateAbbrevFile() {
    const QString programFolder = FolderWithBackslash(AbbrevProgramFolder());
    const QString shared = FindInFolder(CommonDocumentsFolder() + kSharedFolder, kFileName);
    const qint64 sharedSize = SizeOf(shared);
    // Stays empty when the menu tree has no usable copy; the constructor then loads nothing, and
    // the first Save falls back to DefaultPath.
    QString chosen;
    if (InMenuFolder(programFolder)) {
        const QString menu = FindInFolder(MenuFolder(programFolder), kFileName);
        const qint64 menuSize = SizeOf(menu);
        // Size decides, not date: a shared file of 2000 bytes replaces a menu copy of 1500 or a
        // missing one (-1), but not one of equal size.
        if (sharedSize >= 0 && menuSize < sharedSize && CopyOver(shared, menu)) {
            LogFmt(QStringLiteral("Abbrev copied from %s to %s"),
                   {PathForDisplay(shared), PathForDisplay(menu)});
            chosen = menu;
        } else if (SizeOf(menu) > kUsableMenuCopy) {
            // Also reached when the copying failed, which is why the size is measured again.
            chosen = menu;
        }
    } else {
        // Chosen even when the file does not exist yet; a later Save then creates it there.
        chosen = shared;
        const QString install = FindInFolder(programFolder, kFileName);
        const qint64 installSize = SizeOf(install);
        if (installSize >= 0 && sharedSize < installSize && CopyOver(install, shared))
            LogFmt(QStringLiteral("Abbrev copied from installed folder to %s."), {PathForDisplay(shared)});
    }
    LogFmt(QStringLiteral("Abbrev filename: %s"), {PathForDisplay(chosen)});
    return chosen;
}

bool tStateAbbrev::HasTableShape(const QString& line) {
    // The name needs at least one character that is neither a space nor ";". "ny=New York;pa,oh"
    // passes; "ny=" and "ny=New York;p a" do not.
    static const QRegularExpression re(
        QStringLiteral("^[A-Za-z0-9]{1,8}=[^;\\x00-\\x1f]*[^;\\s][^;\\x00-\\x1f]*"
                       "(;[A-Za-z0-9,]*)?$"));
    return re.match(line).hasMatch();
}

tStateAbbrev::tStateAbbrev() {
    Log(QStringLiteral("tStateAbbrev.create"));
    FFileName = LocateAbbrevFile();
    if (!FFileName.isEmpty() && QFileInfo(FFileName).isFile()) {
        Load();
        LogFmt(QStringLiteral("Abbrev file successfully loaded from %s"), {PathForDisplay(FFileName)});
    } else {
        LogFmt(QStringLiteral("Abbrev file not found: %s."), {PathForDisplay(FFileName)});
    }
}

tStateAbbrev::~tStateAbbrev() {
    Log(QStringLiteral("tStateAbbrev.destroy"));
}

// Lines without the table's shape are left out and reported; the file as it was is kept aside when the
// table is next written, so nothing in it is lost.
void tStateAbbrev::Load() {
    const ParsedLines parsed = ParseLines(LoadFileString(FFileName));
    FLines = parsed.lines;
    FLoadError.clear();
    FKeepDamaged = parsed.badCount > 0;
    if (FKeepDamaged) {
        FLoadError = QStringLiteral("The abbreviation file %1 is damaged: %2 line(s) are not of the form "
                                    "code=Name, the first at line %3. They were left out.")
                         .arg(FFileName)
                         .arg(parsed.badCount)
                         .arg(parsed.firstBad);
        Log(FLoadError);
    }
}

void tStateAbbrev::Reload() {
    // A missing file leaves the lines in memory as they are.
    if (FFileName.isEmpty() || !QFileInfo(FFileName).isFile()) return;
    Load();
    // Edits still waiting to be saved were just replaced by the file's lines, so their count is
    // dropped with the update mode.
    FUpdating = false;
    FPending = 0;
}

bool tStateAbbrev::ReplaceAll(const QString& text) {
    const ParsedLines parsed = ParseLines(text);
    // Stricter than Load: one bad line rejects the whole text, and the current table stays.
    if (parsed.badCount > 0) {
        LogFmt(QStringLiteral("Abbrev text not used: %d line(s) are not of the form code=Name."),
               {parsed.badCount});
        return false;
    }
    // Keeps a blank text from wiping the table.
    if (parsed.lines.isEmpty()) {
        Log(QStringLiteral("Abbrev text not used: it holds no lines."));
        return false;
    }
    if (FFileName.isEmpty()) FFileName = DefaultPath();
    FLines = parsed.lines;
    // During an update this is true although nothing is written yet.
    return Save();
}

int tStateAbbrev::IndexOfCode(const QString& code) const {
    const QString key = code.trimmed();
    // A blank key is refused before the search.
    if (key.isEmpty()) return -1;
    for (qsizetype i = 0; i < FLines.size(); ++i) {
        if (CodeOf(FLines[i]).compare(key, Qt::CaseInsensitive) == 0) return int(i);
    }
    return -1;
}

QString tStateAbbrev::NameOf(const QString& code) const {
    const int i = IndexOfCode(code);
    // An unknown code gives a readable text rather than an empty one: "aus" gives ".No country for
    // aus", "zz" gives ".No state for zz". Callers cannot test for an unknown code by emptiness.
    if (i < 0)
        return QStringLiteral(".No %1 for %2")
            .arg(code.size() == 3 ? QStringLiteral("country") : QStringLiteral("state"), code);
    const QString& line = FLines[i];
    const qsizetype eq = line.indexOf(QLatin1Char('='));
    const qsizetype semi = line.indexOf(QLatin1Char(';'), eq);
    // A length of -1 means up to the end. In "ny=New York;pa" the "=" is at 2 and the ";" at 11,
    // which gives 8 characters.
    return line.mid(eq + 1, semi < 0 ? -1 : semi - eq - 1);
}

QString tStateAbbrev::SharedList(const QString& key) const {
    const int i = IndexOfCode(key);
    if (i < 0) return QString();
    const qsizetype semi = FLines[i].indexOf(QLatin1Char(';'));
    // Returned as the file spells it; SharedCodes gives the same list split and in lower case.
    return semi < 0 ? QString() : FLines[i].mid(semi + 1);
}

QString tStateAbbrev::NamesText() const {
    // Follows the order of the table, as CodesText does, so the lines of both texts correspond.
    QString text;
    for (const QString& line : FLines)
        text += NameOf(CodeOf(line)) + QStringLiteral("\r\n");
    return text;
}

QString tStateAbbrev::CodesText() const {
    QString text;
    for (const QString& line : FLines)
        text += CodeOf(line) + QStringLiteral("\r\n");
    return text;
}

QString tStateAbbrev::AvailableStatesText(const QString& key) const {
    const int k = IndexOfCode(key);
    // An unknown key excludes nothing by sharing.
    const QStringList shared = k < 0 ? QStringList() : SharedCodes(k);
    QString text;
    for (qsizetype i = 1; i < FLines.size(); ++i) {
        const QString code = CodeOf(FLines[i]);
        const QString name = NameOf(code);
        // Multi-state entries and codes already shared are left out. The code is lowered because
        // SharedCodes returns lower case.
        if (name.contains(QLatin1String("multi-"), Qt::CaseInsensitive) || shared.contains(code.toLower()))
            continue;
        text += name + QStringLiteral(" (") + code.toUpper() + QStringLiteral(")\r\n");
    }
    return text;
}

QStringList tStateAbbrev::SharedCodes(int index) const {
    const qsizetype semi = FLines[index].indexOf(QLatin1Char(';'));
    if (semi < 0) return {};
    // Skipping empty parts absorbs the comma that SetSharedCodes writes after the last code.
    return FLines[index].mid(semi + 1).toLower().split(QLatin1Char(','), Qt::SkipEmptyParts);
}

void tStateAbbrev::SetSharedCodes(int index, const QStringList& codes) {
    QString& line = FLines[index];
    const qsizetype semi = line.indexOf(QLatin1Char(';'));
    // The old list is cut off first, then written anew with a comma after each code, as in "ny=New
    // York;pa,oh,". No codes leave a bare ";", which HasTableShape still accepts.
    if (semi >= 0) line.truncate(semi);
    line += QLatin1Char(';');
    for (const QString& code : codes)
        line += code + QLatin1Char(',');
}

void tStateAbbrev::Insert(const QString& line) {
    // Needs FLines sorted by the same comparison; a line equal but for case goes after the
    // existing one.
    FLines.insert(std::upper_bound(FLines.begin(), FLines.end(), line, LessIgnoringCase), line);
}

// Renaming a location keeps its sharing list: the list belongs to the code, not to the name.
bool tStateAbbrev::SetEntry(const QString& code, const QString& name) {
    const QString key = code.trimmed().toLower();
    const QString properName = ProperCase(name.trimmed());
    // A ";" in the name would be read back as the start of the sharing list.
    if (properName.isEmpty() || !IsCode(key) || properName.contains(QLatin1Char(';'))) return false;
    const int i = IndexOfCode(key);
    QString line = key + QLatin1Char('=') + properName;
    if (i >= 0) {
        const qsizetype semi = FLines[i].indexOf(QLatin1Char(';'));
        if (semi >= 0) line += FLines[i].mid(semi);
    }
    // The same test that Load applies, so a line stored here is not rejected at the next start.
    if (!HasTableShape(line)) return false;
    if (i >= 0) {
        // An unchanged entry causes no write and no announcement.
        if (FLines[i] == line) return true;
        // Removed and inserted anew rather than changed in place, because a new name can alter the
        // line's place in the order.
        FLines.removeAt(i);
    }
    Insert(line);
    Save();
    return true;
}

void tStateAbbrev::DeleteEntry(const QString& code) {
    const int i = IndexOfCode(code.trimmed().toLower());
    if (i < 0) return;
    FLines.removeAt(i);
    Save();
}

void tStateAbbrev::AddShared(const QString& key, const QString& codes) {
    const int i = IndexOfCode(key);
    if (i < 0) return;
    QStringList list = SharedCodes(i);
    bool changed = false;
    for (const QString& item : codes.split(QLatin1Char(','))) {
        const QString code = item.trimmed().toLower();
        // Adding "PA, x,oh" to "oh," gives "oh,pa,": the first is lowered, the second is too short
        // and the third is there already.
        if (code.size() < 2 || !IsCode(code) || list.contains(code)) continue;
        list.insert(std::upper_bound(list.begin(), list.end(), code), code);
        changed = true;
    }
    if (!changed) return;
    SetSharedCodes(i, list);
    Save();
}

void tStateAbbrev::RemoveShared(const QString& key, const QString& codes) {
    if (key.trimmed().isEmpty() || codes.trimmed().isEmpty()) return;
    const int i = IndexOfCode(key);
    if (i < 0) return;
    QStringList list = SharedCodes(i);
    // Counts what was really taken out; at zero the file is not written.
    qsizetype removed = 0;
    for (const QString& item : codes.split(QLatin1Char(',')))
        removed += list.removeAll(item.trimmed().toLower());
    if (removed == 0) return;
    SetSharedCodes(i, list);
    Save();
}

void tStateAbbrev::SetUpdating(bool flag) {
    if (flag) {
        // Switching on twice keeps the count, so earlier edits are not forgotten. There is no
        // nesting: a single switch-off ends the update.
        if (!FUpdating) FPending = 0;
        FUpdating = true;
        return;
    }
    // Must be cleared before Save is called, or Save would only count again.
    FUpdating = false;
    if (FPending > 0) {
        FPending = 0;
        // However many edits were counted, the file is written and announced once.
        Save();
    }
}

// The file is replaced whole (written beside, then renamed), so readers never see it half written and
// nothing holds it against the write: one attempt, and the announcement follows at once.
bool tStateAbbrev::Save() {
    // True here means the change was noted; the write follows when updating ends.
    if (FUpdating) {
        ++FPending;
        return true;
    }
    if (FFileName.isEmpty()) FFileName = DefaultPath();
    QString folder = ParentFolder(FFileName);
    EnsureFolder(folder);
    if (FKeepDamaged && QFileInfo(FFileName).isFile()) {
        const QString aside = FFileName + QStringLiteral(".damaged");
        // QFile::copy does not overwrite, so an older copy has to go first.
        QFile::remove(aside);
        if (!QFile::copy(FFileName, aside)) {
            LogFmt(QStringLiteral("Abbrev file not written: its damaged copy cannot be kept aside as %s"),
                   {aside});
            // Stops before the write, since the damaged file would otherwise be lost.
            return false;
        }
        // Cleared after one copy; a later Save would otherwise replace the damaged copy with the
        // repaired table.
        FKeepDamaged = false;
    }
    QString text;
    for (const QString& line : FLines)
        text += line + QStringLiteral("\r\n");
    if (!Savestring(FFileName, text)) {
        LogFmt(QStringLiteral("Abbrev file could not be written: %s"), {PathForDisplay(FFileName)});
        return false;
    }
    // Announced only after the write, so a listener that reloads finds the new table. A failed
    // announcement does not make Save fail.
    if (announcer() && !announcer()())
        LogFmt(QStringLiteral("%s not announced: no session bus"),
               {QString::fromLatin1(AbbrevChangedMessage)});
    return true;
}
