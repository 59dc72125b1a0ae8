// The current history on the settings object: the two history kinds and their folders, the last history,
// the start-up reconciliation with the shared ini, opening a history with its saved range, and the browser.
#include "uBaseData.h"

#include "DialogService.h"
#include "Fmt.h"
#include "TarqUtils.h"
#include "hvhPicks.h"
#include "hvhu.h"
#include "uLogging.h"
#include "uProgramPlace.h"

#include <QDir>
#include <QFileInfo>
#include <stdexcept>

namespace {

// HistoryExt is compared with these two by exact, case-sensitive equality, so it must hold one of
// them as written here, leading dot included.
const QString kHvh = QStringLiteral(".hvh");
const QString kEzh = QStringLiteral(".ezh");
// The value under this key is "start,count,bonus", for example "40,520,1", in a section of the
// shared ini named after the bare file name.
const QString kRangeKey = QStringLiteral("hvhrange");

// The static lives inside the function, so it is constructed on the first call whatever the
// start-up order; the reference lets SetHistoryBrowser replace it.
tHistoryBrowser& historyBrowser() {
    static tHistoryBrowser browser;
    return browser;
}

// A relative name is resolved against the working directory, so the result is an absolute folder.
QString folderOf(const QString& file) {
    return FolderWithBackslash(QFileInfo(file).absolutePath());
}

// Both sides get the same ending first, so a missing final separator makes no difference. Only the
// text is compared; links are not resolved.
bool sameFolder(const QString& a, const QString& b) {
    return FolderWithBackslash(a).compare(FolderWithBackslash(b), Qt::CaseInsensitive) == 0;
}

// Histories of the kind in the folder; the extension is matched without regard to case.
int historiesIn(const QString& folder, const QString& ext) {
    // QDir treats an empty path as the working directory, so without this check an unset folder
    // would count unrelated files.
    if (folder.isEmpty()) return 0;
    return int(QDir(folder).entryList({QStringLiteral("*") + ext}, QDir::Files).size());
}

// The folder's history of that bare name and kind, found without regard to case (names stored as bare
// names are lower case); the lower-case name when there is none yet.
QString historyFileIn(const QString& folder, const QString& bare, const QString& ext) {
    // Sorting by name makes the choice repeatable when two files differ only in case.
    const QStringList hits = QDir(folder).entryList({bare + ext}, QDir::Files, QDir::Name);
    return folder + (hits.isEmpty() ? bare + ext : hits.first());
}

// The whole trimmed text must be a number: " 12 " gives 12, while "12a" or a missing field gives 0
// with ok false, so callers must test ok.
int leadingInteger(const QString& text, bool& ok) {
    return text.trimmed().toInt(&ok);
}

} // namespace

void SetHistoryBrowser(tHistoryBrowser browser) {
    historyBrowser() = std::move(browser);
}

// ---- Folders and kind -----------------------------------------------------------------------------------

QString TBaseData::GetHvhDir() {
    // The cached folder comes first, then the shared one, then the default. A folder read from the
    // shared ini is only returned; HvhDir is not assigned here.
    if (!SharedIni) return HvhDir;
    QString dir = HvhDir;
    if (dir.isEmpty()) {
        dir = SharedIni->GetHvhDir();
        // Another program may have stored the ".ezh" folder here; its parent is the ".hvh" folder.
        const qsizetype at = dir.indexOf(QLatin1String("/ezh/"), 0, Qt::CaseInsensitive);
        if (at >= 0) {
            LogFmt(QStringLiteral("gethvhdir hvh dir has \\ezh\\ in name - %s."), {dir});
            // The cut keeps the slash before "ezh": for "D:/hv/ezh/" the match is at 5, and the
            // first 6 characters give "D:/hv/".
            dir = dir.left(at + 1);
            if (historiesIn(dir, kHvh) < 2) {
                Log(QStringLiteral("gethvhdir truncated dir still has no hvh files. Reverting to default"));
                dir = SharedIni->DefaultHvhDir();
            }
            return dir;
        }
    }
    // A cached folder with fewer than two histories gives way to the shared one. SetHvhDir hands
    // the same folder to both places, so a folder it accepted with no histories can still come
    // back through the shared value.
    if (!dir.isEmpty() && historiesIn(dir, kHvh) >= 2) return dir;
    const QString shared = SharedIni->GetHvhDir();
    if (shared.isEmpty()) return SharedIni->DefaultHvhDir();
    // A shared value naming the ".ezh" folder was repaired into the cache when it was first read.
    if (shared.contains(QLatin1String("/ezh/"), Qt::CaseInsensitive) && !dir.isEmpty()) return dir;
    return shared;
}

void TBaseData::SetHvhDir(const QString& folder) {
    const QString dir = FolderWithBackslash(folder);
    // The empty test makes an empty argument reach the throw below even while HvhDir is still
    // empty. An unchanged folder returns before the existence check and writes nothing.
    if (!dir.isEmpty() && dir == HvhDir) return;
    // This check precedes every assignment, so after a throw the cache and the shared ini are as
    // they were.
    if (dir.isEmpty() || !QFileInfo(dir).isDir())
        throw std::runtime_error(QStringLiteral("Attempt to set hvh directory to non-existent folder %1.")
                                     .arg(folder)
                                     .toStdString());
    HvhDir = dir;
    if (SharedIni) SharedIni->SetHvhDir(dir);
    if (historiesIn(dir, kHvh) == 0) Log(QStringLiteral("Sethvhdir - dir has no hvh files - using anyway."));
    // HistoryFolder belongs to the current kind, so it moves only when ".hvh" is that kind;
    // SetEzhDir does the same for ".ezh".
    if (HistoryExt == kHvh) HistoryFolder = dir;
    LogFmt(QStringLiteral("Basedata: hvhdir set to %s."), {GetHvhDir()});
}

QString TBaseData::GetEzhDir() {
    if (EzhDir.isEmpty() && SharedIni) return SharedIni->GetEzhDir();
    return EzhDir;
}

void TBaseData::SetEzhDir(const QString& folder) {
    // Unlike SetHvhDir, a folder that does not exist is accepted and only logged; an empty
    // argument selects the default. InitHistory calls this without a try block for that reason.
    EzhDir = folder.isEmpty() ? DefaultEzhDir() : FolderWithBackslash(folder);
    if (historiesIn(EzhDir, kEzh) < 2)
        Log(QStringLiteral("basedata: setezhdir - dir has no ezh files - using anyway."));
    if (SharedIni) SharedIni->SetEzhDir(EzhDir);
    if (HistoryExt == kEzh) HistoryFolder = EzhDir;
    LogFmt(QStringLiteral("basedata: ezhdir set to %s"), {EzhDir});
}

QString TBaseData::DefaultEzhDir() const {
    if (Portable) return env::PortableTreeOf(ExePath) + QStringLiteral("ezh/");
    return CommonDocsDir + QStringLiteral("halvern/ezh/");
}

bool TBaseData::UseEzhFiles() {
    // The stored switch counts only while the shared ".ezh" folder exists; otherwise the answer is
    // false whatever the ini says.
    return SharedIni && QFileInfo(SharedIni->GetEzhDir()).isDir() && SharedIni->UseEzhFiles();
}

void TBaseData::SetUseEzhFiles(bool on) {
    // The shared switch, HistoryFolder and HistoryExt change together, because KindFolder and the
    // folder setters go by HistoryExt.
    if (SharedIni) SharedIni->SetUseEzhFiles(on);
    HistoryFolder = on ? GetEzhDir() : GetHvhDir();
    HistoryExt = on ? kEzh : kHvh;
}

bool TBaseData::OpenUpdate() {
    // Reading also writes: the value goes back to the shared ini and into fOpenUpdate. Without a
    // shared ini the answer is false.
    fOpenUpdate = SharedIni && SharedIni->OpenUpdate();
    if (SharedIni) SharedIni->SetOpenUpdate(fOpenUpdate);
    return fOpenUpdate;
}

QString TBaseData::KindFolder() {
    // Any extension other than ".ezh", an empty one included, counts as ".hvh".
    return HistoryExt == kEzh ? GetEzhDir() : GetHvhDir();
}

QString TBaseData::GetHistoryDir() {
    // The getter refreshes HistoryFolder, so a call has an effect even when its result is ignored.
    HistoryFolder = FolderWithBackslash(KindFolder());
    return HistoryFolder;
}

void TBaseData::SetHistoryFolder(const QString& folder) {
    // Only the current kind's folder changes, so the kind must be chosen with SetUseEzhFiles
    // beforehand. For ".hvh" a missing folder throws.
    HistoryFolder = folder;
    if (HistoryExt == kEzh)
        SetEzhDir(folder);
    else
        SetHvhDir(folder);
}

void TBaseData::UseHistoryFolder(const QString& folder) {
    // This sets the ".hvh" folder even while ".ezh" is the current kind, and throws as SetHvhDir
    // does.
    SetHvhDir(folder);
}

QString TBaseData::HistoryPathFor(const QString& name) {
    if (name.isEmpty()) return QString();
    const QString dir = GetHistoryDir();
    // The name's own folder and extension are dropped: "C:\old\pick.hvh" is looked up as "pick" in
    // the current folder with the current extension. Backslashes are turned first so that a
    // Windows path is cut as well. If no name remains, the folder itself is returned.
    const QString bare = BareFileName(QString(name).replace(QLatin1Char('\\'), QLatin1Char('/')));
    return bare.isEmpty() ? dir : historyFileIn(dir, bare, HistoryExt);
}

bool TBaseData::InKindFolder(const QString& file) {
    // The kind is taken from the file, not from HistoryExt, so a file of the other kind is
    // measured against its own folder.
    return sameFolder(folderOf(file), IsEzhFile(file) ? GetEzhDir() : GetHvhDir());
}

bool TBaseData::FolderHoldsHistories(const QString& file) {
    return historiesIn(folderOf(file), IsEzhFile(file) ? kEzh : kHvh) >= 2;
}

// ---- Last history and state -----------------------------------------------------------------------------

QString TBaseData::GetLastHistory() {
    // Only a bare name is stored, so the path follows later changes of kind or folder, and the
    // file it names need not exist.
    return SharedIni ? HistoryPathFor(SharedIni->LastHistory()) : QString();
}

void TBaseData::SetLastHistory(const QString& file) {
    if (!SharedIni) return;
    const QString name = file.mid(file.lastIndexOf(QLatin1Char('/')) + 1);
    const bool ezh = IsEzhFile(name);
    // A name without a dot says nothing about the kind and leaves it alone. InitHistory relies on
    // this when it passes the stored bare name back in.
    if (name.contains(QLatin1Char('.'))) SetUseEzhFiles(ezh);
    SharedIni->SetLastHistory(BareFileName(name));
    // A name without a slash stops here, which is how callers record a history without moving the
    // shared folders.
    if (!file.contains(QLatin1Char('/'))) return;
    // Through this object's setters, so its cached folders and the shared ones stay in step.
    const QString folder = folderOf(file);
    if (ezh) {
        if (!sameFolder(folder, GetEzhDir())) SetEzhDir(folder);
    } else if (!sameFolder(folder, GetHvhDir())) {
        SetHvhDir(folder);
    }
}

QString TBaseData::GetLastState() {
    const QString state = SharedIni ? SharedIni->LastState() : QString();
    const qsizetype bar = state.lastIndexOf(QLatin1Char('|'));
    // Only the part after the last bar is returned: "a|b" gives "b". A bar in first place does not
    // count, so "|b" stays whole.
    return bar > 0 ? state.mid(bar + 1) : state;
}

void TBaseData::SetLastState(const QString& state) {
    if (SharedIni) SharedIni->SetLastState(state);
}

// ---- Start-up ------------------------------------------------------------------------------------------

void TBaseData::InitHistory() {
    if (SharedIni) {
        SetLastHistory(SharedIni->LastHistory());

        // The maker's other programs stamp the shared file when they change the folders.
        const double lastDate = SharedIni->LastDate();
        const QString key = QStringLiteral("LastChanged");
        bool ok = false;
        double lastChanged = GetString(MainSection, key, QStringLiteral("0")).toDouble(&ok);
        if (!ok) lastChanged = 0;
        // A missing or unreadable own stamp counts as 0, so any positive shared stamp makes the
        // shared folders be taken over. Once the stamp is stored the two are equal, and the next
        // start skips this.
        if (lastChanged < lastDate) {
            try {
                SetHvhDir(SharedIni->GetHvhDir());
            } catch (const std::runtime_error& e) {
                Log(QString::fromStdString(e.what()));
            }
            SetEzhDir(SharedIni->GetEzhDir());
            // The stamp is stored even when the ".hvh" folder was refused, so the same shared
            // change is not tried again at each start.
            SetFloat(MainSection, key, lastDate, 0);
        }
    }

    // This runs after the shared folders were taken over, so in a portable run the program's own
    // tree has the last word. A folder anywhere below the tree is left as it is.
    if (Portable) {
        const QString tree = env::PortableTreeOf(ExePath);
        const QString hvh = GetHvhDir();
        if (!tree.isEmpty() && !hvh.contains(tree, Qt::CaseInsensitive)) {
            LogFmt(QStringLiteral("InitHistory changed hvhdir from %s to %s."), {hvh, tree});
            try {
                SetHvhDir(tree);
            } catch (const std::runtime_error& e) {
                Log(QString::fromStdString(e.what()));
            }
        }
        const QString ezh = GetEzhDir();
        const QString treeEzh = tree + QStringLiteral("ezh/");
        if (!tree.isEmpty() && !ezh.contains(treeEzh, Qt::CaseInsensitive)) {
            LogFmt(QStringLiteral("InitHistory changed ezhdir from %s to %s."), {ezh, treeEzh});
            SetEzhDir(treeEzh);
        }
    }
    // GetHistoryDir also sets HistoryFolder, so this line does more than log; without it the field
    // might not match the folders settled above.
    LogFmt(QStringLiteral("HistoryDir=[%s], HistoryExt=[%s]"), {PathForDisplay(GetHistoryDir()), HistoryExt});
}

// ---- Opening a history -----------------------------------------------------------------------------------

QString TBaseData::HistoryArgument(const QString& argument) {
    QString text = argument.trimmed();
    if (text.startsWith(QLatin1Char('"'))) {
        const qsizetype close = text.indexOf(QLatin1Char('"'), 1);
        // Whatever follows the closing quote is dropped, and with no closing quote the rest of the
        // text is taken. A quoted name is not checked for existence.
        return (close < 0 ? text.mid(1) : text.mid(1, close - 1)).trimmed();
    }
    if (QFileInfo::exists(text)) return text;
    // A switch follows the name after a blank; a name may hold " -" itself, so the first cut that names an
    // existing file wins, else the first cut.
    QString first;
    // For "my -old.hvh -batch" the first cut gives "my"; if no such file exists, the second gives
    // "my -old.hvh", which is returned if it exists. If neither exists, the answer is "my".
    for (qsizetype at = text.indexOf(QLatin1Char(' ')); at >= 0;
         at = text.indexOf(QLatin1Char(' '), at + 1)) {
        const QString rest = text.mid(at).trimmed();
        if (!rest.startsWith(QLatin1Char('-')) && !rest.startsWith(QLatin1Char('/'))) continue;
        const QString name = text.left(at).trimmed();
        if (QFileInfo::exists(name)) return name;
        if (first.isNull()) first = name;
    }
    return first.isNull() ? text : first;
}

QString TBaseData::ReadHistoryRange(const QString& section) {
    return SharedIni ? SharedIni->ReadString(section, kRangeKey, QString()) : QString();
}

void TBaseData::DeleteHistoryKey(const QString& section, const QString& key) {
    if (SharedIni) SharedIni->DeleteKey(section, key);
}

bool TBaseData::OpenHistoryWithRange(const QString& file) {
    // CurrentHvh must be set before the call; LoadSelectedHistory checks that.
    tHvh& h = *CurrentHvh;
    const QString section = BareFileName(file);
    const QString saved = ReadHistoryRange(section);
    if (!saved.isEmpty()) LogFmt(QStringLiteral("hvhOpen ini value = %s"), {saved});

    // A failed load leaves the last history and the saved range untouched.
    if (!h.LoadFromFile(file)) return false;
    // Outside its kind's folder only the name is recorded: where the history belongs is decided by the
    // caller, and the shared folder must not follow a file opened from anywhere.
    SetLastHistory(InKindFolder(file) ? file : QFileInfo(file).fileName());

    if (!saved.isEmpty()) {
        const QStringList parts = saved.split(QLatin1Char(','));
        bool okStart = false, okCount = false;
        const int start = leadingInteger(parts.value(0), okStart);
        const int savedCount = leadingInteger(parts.value(1), okCount);
        int bonus = h.HasSeparateBonusPool() ? 0 : h.BonusInUse();
        // The larger count wins: "40,500,1" with 520 drawings in the file gives 520, so a history
        // that has grown since the save keeps its start.
        const int count = std::max(okCount ? savedCount : 0, h.DrawingCount());
        // The bonus stays on only if a "1" occurs after the second comma; a value without that
        // field turns it off.
        if (!parts.mid(2).join(QLatin1Char(',')).contains(QLatin1Char('1'))) bonus = 0;
        // A start beyond the drawings would leave the range empty; such a value is dropped.
        if (!okStart || count < start || start > h.DrawingCount()) {
            DeleteHistoryKey(section, kRangeKey);
        } else {
            // A saved value that matches the file's own range and bonus adds nothing, so its key
            // is removed, though the start is still applied below.
            const std::pair<int, int> header = h.StoredRange();
            if (start == header.first && count == header.second && h.BonusInUse() == bonus)
                DeleteHistoryKey(section, kRangeKey);
            // A start of 0 is what SaveHistoryRange writes when only the bonus had to be kept, so
            // the loaded range stands.
            if (start != 0) h.SetRangeStart(start);
        }
        h.SetBonusShown(bonus);
        h.SetModified(false);
    } else if (SharedIni) {
        // Used only when no "hvhrange" value exists. The file's own start is expressed as this key
        // stores it: a LastN of 50 becomes -50, otherwise it is the first drawing.
        const int wanted = h.LastN() != 0 ? -std::abs(h.LastN()) : h.RangeFirst();
        const int stored = SharedIni->ReadInteger(section, QStringLiteral("rangestart"), 0);
        if (stored == wanted) {
            DeleteHistoryKey(section, QStringLiteral("rangestart"));
            LogFmt(QStringLiteral("HvhOpen removed duplicate start range from common ini for %s."),
                   {section});
        } else if (stored != 0 && stored <= h.DrawingCount()) {
            h.SetRangeStart(stored);
            h.SetModified(false);
        }
    }
    // Applying a saved range is not an edit, so the history must not look changed after opening.
    h.SetModified(false);
    return true;
}

void TBaseData::SaveHistoryRange(const QString& file, int start, bool bonus) {
    if (!SharedIni || !CurrentHvh) return;
    const tHvh& h = *CurrentHvh;
    const QString section = BareFileName(file);
    const std::pair<int, int> header = h.StoredRange();
    const bool hasBonus = h.BonusPerDrawing() > 0;
    QString text;
    if (start != 0 || (bonus && hasBonus))
        text = QStringLiteral("%1,%2,%3").arg(start).arg(h.DrawingCount()).arg(bonus ? 1 : 0);
    // Nothing needs keeping when the start equals the file's own and the bonus is absent, separate
    // or not shown. The empty text then written reads back as no saved range.
    if (start == header.first && (!hasBonus || h.HasSeparateBonusPool() || !bonus)) text.clear();
    SharedIni->WriteString(section, kRangeKey, text);
}

// ---- Picks ------------------------------------------------------------------------------------------------

void TBaseData::ClearPicks() {
    // The loaded history's file name selects the ini section, so without one there is nothing to
    // address.
    if (!CurrentHvh || !CurrentHvh->IsLoaded()) return;
    CurrentHvh->ClearPicks();
    if (SharedIni) SharedIni->DeletePicks(BareFileName(CurrentHvh->FileName()));
}

void TBaseData::SavePicks() {
    if (!CurrentHvh || !SharedIni) return;
    const tHvh& h = *CurrentHvh;
    // A record whose last drawing is 0 holds no picks; clearing also removes an older stored set
    // that would otherwise return at the next load.
    if (picks::RecordLast(h.Picks()) == 0) {
        ClearPicks();
        return;
    }
    const QString section = BareFileName(h.FileName());
    // The first drawing is stored with the picks so that LoadPicks can tell which range they were
    // made for.
    SharedIni->WritePicks(section, PicksToText(h.Picks(), h.RangeFirst()));
    ReadHistoryRange(section); // an empty range key is dropped by the reading
}

void TBaseData::LoadPicks(bool batch) {
    if (!CurrentHvh || !CurrentHvh->IsLoaded() || !SharedIni) return;
    tHvh& h = *CurrentHvh;
    const QString section = BareFileName(h.FileName());
    if (batch) {
        SharedIni->DeletePicks(section);
        return;
    }
    tPicksRecord record{};
    const int first = PicksFromText(record, SharedIni->ReadPicks(section));
    // Both ends must match: picks made for drawings 1 to 500 are refused once the range runs to
    // 501, and the stored copy is deleted too.
    if (first == h.RangeFirst() && picks::RecordLast(record) == h.RangeLast()) {
        h.RankNumbers(record);
    } else {
        h.ClearPicks();
        SharedIni->DeletePicks(section);
    }
}

QString TBaseData::LoadSelectedHistory(const QString& file) {
    if (!CurrentHvh) {
        const QString text = QStringLiteral("selectHistory - failed: hvh not assigned");
        Log(text);
        throw std::runtime_error(text.toStdString());
    }
    QString path = HistoryArgument(file);
    if (path.isEmpty()) return QString();
    if (!QFileInfo::exists(path) && Portable) {
        // The portable tree may have been moved (another mount point): try the same place in the tree the
        // program runs from.
        const qsizetype at = path.indexOf(QLatin1String("/mw/"), 0, Qt::CaseInsensitive);
        // With the tree "/media/b/mw/", the path "/media/a/mw/ezh/x.ezh" matches at 8; the text
        // from 12 on is "ezh/x.ezh", giving "/media/b/mw/ezh/x.ezh". The 4 is the length of
        // "/mw/", and the new path is used only if it exists.
        const QString tree = env::PortableTreeOf(ExePath);
        if (at >= 0 && !tree.isEmpty() && QFileInfo::exists(tree + path.mid(at + 4)))
            path = tree + path.mid(at + 4);
    }
    // A missing file opens nothing, whatever was open before.
    if (!QFileInfo(path).isFile()) return QString();
    // Cleared before loading, so a read-only mark left by the previous history does not carry over
    // to this one.
    CurrentHvh->SetReadOnly(false);
    if (!OpenHistoryWithRange(path) || !CurrentHvh->IsLoaded()) return QString();
    return path;
}

void TBaseData::PlaceSelectedHistory(const QString& file) {
    // The history keeps the path it was opened from: every save writes there, and a history that was only
    // opened has nothing to save. Outside its kind's folder only the name is recorded as the last history.
    SetLastHistory(InKindFolder(file) ? file : QFileInfo(file).fileName());
}

bool TBaseData::SelectHistory(const QString& file) {
    const QString path = LoadSelectedHistory(file);
    // An empty path means nothing was loaded, so no last history is recorded for it.
    if (path.isEmpty()) return false;
    PlaceSelectedHistory(path);
    return true;
}

void TBaseData::OpenHistoryDialog(QString& result) {
    result = historyBrowser() ? historyBrowser()(GetLastHistory(), GetLastState(), GetHvrAzazada(), IniFolder)
                              : QString();
    // Cancelling also empties the current history, so callers cannot count on the earlier one
    // still being loaded.
    if (result.isEmpty()) {
        if (CurrentHvh) CurrentHvh->Clear();
        return;
    }
    // The split is at the first semicolon, so the state may contain more of them: "/h/a.hvh;x;y"
    // gives the state "x;y".
    const qsizetype semi = result.indexOf(QLatin1Char(';'));
    const QString file = semi < 0 ? result : result.left(semi);
    const QString state = semi < 0 ? QString() : result.mid(semi + 1);
    if (file.compare(GetLastHistory(), Qt::CaseInsensitive) == 0 &&
        state.compare(GetLastState(), Qt::CaseInsensitive) == 0)
        return;
    // For a file that does not exist nothing is recorded, but result still carries the answer to
    // the caller.
    if (!QFileInfo::exists(file)) return;
    SetLastHistory(file);
    SetLastState(state);
    const QString folder = folderOf(file);
    if (folder != FolderWithBackslash(HistoryFolder)) {
        // The kind comes first because SetHistoryFolder picks its setter by HistoryExt; in the
        // other order the folder could be stored for the wrong kind.
        SetUseEzhFiles(IsEzhFile(file));
        SetHistoryFolder(folder);
    }
}
