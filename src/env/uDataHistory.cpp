// Opening the current history with everything that follows it, saving it, and keeping its twin file of the
// other kind in step.
#include "uData.h"

#include "DialogService.h"
#include "Fmt.h"
#include "TarqUtils.h"
#include "hvhu.h"
#include "uLogging.h"

#include <QDir>
#include <QFileInfo>

namespace {

// The folder's file of that bare name and extension, found without regard to case.
QString fileIn(const QString& folder, const QString& bare, const QString& ext) {
    // QDir matches name filters without regard to case unless told otherwise. Among several hits
    // the first in name order is taken. With no hit the plain name is still returned, so callers
    // get a path they can create or must test for existence.
    const QStringList hits = QDir(folder).entryList({bare + ext}, QDir::Files, QDir::Name);
    return FolderWithBackslash(folder) + (hits.isEmpty() ? bare + ext : hits.first());
}

// Drawings are numbered from 1 and the last one is taken as the newest, which relies on date
// order. An empty history gives 0, which compares as older than a real date.
tPackedDate newestDate(const tHvh& h) {
    return h.DrawingCount() > 0 ? h.DrawingPackedDate(h.DrawingCount()) : tPackedDate(0);
}

bool sameShape(const tHvh& a, const tHvh& b) {
    return a.NumbersPerDrawing() == b.NumbersPerDrawing() && a.BonusPerDrawing() == b.BonusPerDrawing();
}

// The first drawing of the date at or before i.
int firstOfDate(const tHvh& h, int i, tPackedDate date) {
    // Several drawings may share a date. With dates 5, 7, 7, 7, i = 4 and date 7, the walk ends at
    // 2. An i of 0 or 1 comes back unchanged, and the drawing at i itself is not checked against
    // the date.
    while (i > 1 && h.DrawingPackedDate(i - 1) == date)
        --i;
    return i;
}

} // namespace

QString tConfigData::HvhPathOf(const QString& file) {
    return fileIn(GetHvhDir(), BareFileName(file), QStringLiteral(".hvh"));
}

QString tConfigData::EzhPathOf(const QString& file) {
    return fileIn(GetEzhDir(), BareFileName(file), QStringLiteral(".ezh"));
}

// Built on first use with the kind of file in force at that moment, so the kind has to be set
// before the first call.
tEZmruList* tConfigData::MruList() {
    if (!MruLists)
        MruLists = std::make_unique<tEZmruList>(this, 11, UseEzhFiles(), QStringLiteral("mru_list"));
    return MruLists.get();
}

THitStats* tConfigData::HitStats() {
    // The object is built once, from the history open at the first call. Later calls return the
    // same one, so SelectHistory rebuilds it after a load.
    if (!HitStatsObj) HitStatsObj = std::make_unique<THitStats>(CurrentHvh.get());
    return HitStatsObj.get();
}

bool tConfigData::SelectHistory(const QString& file) {
    // The comparison is made before loading; reopening the same history, whatever the case of its
    // name, leaves the charts open.
    if (GetLastHistory().compare(HistoryArgument(file), Qt::CaseInsensitive) != 0) CloseAllCharts();
    const QString path = LoadSelectedHistory(file);
    if (path.isEmpty()) return false;
    tHvh& h = *CurrentHvh;
    const bool ezh = IsEzhFile(path);

    // A folder holding several histories of the kind becomes the kind's folder; a lone file is pointed
    // into the kind's folder instead.
    if (!InKindFolder(path) && FolderHoldsHistories(path)) {
        SetUseEzhFiles(ezh);
        SetHistoryFolder(FolderWithBackslash(QFileInfo(path).absolutePath()));
    }
    PlaceSelectedHistory(path);

    const QString section = BareFileName(h.FileName());
    // These counts are kept per history, in a section named after its bare file name. A stored 0
    // is treated like a missing entry: L5draws becomes 5 and L10Draws becomes 10.
    const int l5 = GetInteger(section, QStringLiteral("L5draws"), 5);
    SetL5Draws(l5 == 0 ? 5 : l5);
    const int l10 = GetInteger(section, QStringLiteral("L10Draws"), 10);
    SetL10Draws(l10 == 0 ? 10 : l10);

    // Set even when the folder block above was skipped, and ahead of MruList(), which reads the
    // kind when it creates the list.
    SetUseEzhFiles(ezh);
    MruList()->Add(h.FileName());
    // Runs before the hit statistics and the open count are set, so drawings taken from the twin
    // are included in both and do not look like additions made since the open.
    UpdateFromTwin();
    if (h.BonusPerDrawing() > 0 && !h.HasSeparateBonusPool())
        h.SetBonusMode(BonusDefault() ? bmIncluded : bmLeftOut);
    if (HitStatsObj)
        HitStatsObj->Rebuild(&h);
    else
        HitStats();
    LoadPicks(BatchMode);
    SetOpenCount(h.DrawingCount());
    return true;
}

// Adds to the current history, in memory only, the twin's drawings that follow its own newest
// ones, and returns how many. Saving is left to the caller. A twin of another shape adds nothing
// and gives 0.
int tConfigData::AppendFromTwin(tHvh& twin) {
    tHvh& h = *CurrentHvh;
    if (!sameShape(h, twin)) {
        LogFmt(QStringLiteral("Twin %s has another shape of drawing - not used."), {twin.FileName()});
        return 0;
    }
    const tPackedDate c = newestDate(h);
    int i = firstOfDate(twin, twin.FindDrawingByDate(c), c);
    const int n = firstOfDate(h, h.DrawingCount(), c);
    // Passes over the twin's drawings of the shared newest date that are already held here. If
    // this history ends with one drawing of day 7 and the twin with that one, a second of day 7
    // and one of day 8, the loop stops at the second and two are added.
    while (i <= twin.DrawingCount() && twin.DrawingPackedDate(i) == c &&
           h.HasDuplicateOf(twin.DrawingRecord(i), n))
        ++i;
    int added = 0;
    for (; i <= twin.DrawingCount(); ++i) {
        h.AppendDrawing(twin.DrawingRecord(i));
        // The count has already grown, so it is the number of the drawing just appended.
        h.GuessBallset(h.DrawingCount());
        ++added;
    }
    return added;
}

void tConfigData::UpdateFromTwin() {
    tHvh& h = *CurrentHvh;
    // Set before the early returns, because SaveHvh compares the drawing count with it to decide
    // whether the twin needs replacing.
    TwinCount = h.DrawingCount();
    // Twins are the files of one name in the two kinds' folders; a history kept elsewhere has none.
    if (!InKindFolder(h.FileName())) return;
    const bool ezh = IsEzhFile(h.FileName());
    QString twinPath;
    if (ezh) {
        if (!OpenUpdate()) return;
        twinPath = HvhPathOf(h.FileName());
    } else {
        // An .hvh history takes drawings from its .ezh twin when either setting is on; an .ezh
        // history depends on OpenUpdate alone.
        if (!OpenUpdateHvh() && !CloseUpdateEzh()) return;
        twinPath = EzhPathOf(h.FileName());
    }
    tHvhHeader header;
    // The header alone is read first, which spares loading a whole twin that has nothing to offer.
    if (!QFileInfo::exists(twinPath) || !ReadHeaderOnly(header, twinPath)) return;
    // Equal dates go on to the full comparison, since the twin may hold a further drawing of the
    // same day.
    if (newestDate(h) > header.word(hvhoff::LastDate)) return;

    tHvh twin;
    if (!twin.LoadFromFile(twinPath)) return;
    const int added = AppendFromTwin(twin);
    if (added > 0) {
        // A failed save is only logged; the added drawings stay in the open history and count in
        // TwinCount all the same.
        if (!h.SaveToFile()) LogFmt(QStringLiteral("OnOpen file, could not save %s."), {h.FileName()});
        TwinCount = h.DrawingCount();
        LogFmt(QStringLiteral("OnOpen file, %d records added from %s"),
               {added, ezh ? QStringLiteral("HVH") : QStringLiteral("EZH")});
    }
    twin.Clear();
}

bool tConfigData::SaveCurrent() {
    tHvh& h = *CurrentHvh;
    h.SetLoaded(true);
    if (h.SaveToFile()) {
        LogFmt(QStringLiteral("SaveHvh - saved %s."), {h.FileName()});
        return true;
    }
    if (h.SaveConflict()) return ResolveSaveConflict();
    return ReportSaveFailure();
}

// The result is false in every case, so callers can return it directly as the outcome of the save.
bool tConfigData::ReportSaveFailure() {
    tHvh& h = *CurrentHvh;
    const QString why =
        h.IsReadOnly() || h.IsTemporary()
            ? QStringLiteral("The history is read-only or a filtered copy.")
            : QStringLiteral("The file could not be written (%1); the file on disk was left as it was.")
                  .arg(h.LastError());
    LogFmt(QStringLiteral("SaveHvh - could not save %s."), {h.FileName()});
    ui::dialogs().error(QStringLiteral("Save History"),
                        QStringLiteral("The history was not saved to\n%1\n\n%2\nIts changes are still open.")
                            .arg(h.FileName(), why),
                        MainForm);
    return false;
}

// True means the history was written, either over the changed file or under a new name. Cancelling
// or a failed write gives false.
bool tConfigData::ResolveSaveConflict() {
    tHvh& h = *CurrentHvh;
    LogFmt(QStringLiteral("SaveHvh - %s changed on disk since it was opened."), {h.FileName()});
    const int pick = ui::dialogs().choice(
        QStringLiteral("Save History"),
        QStringLiteral("The file\n%1\nwas changed on disk by another program or user since it was opened "
                       "here. Saving over it would lose what they saved.")
            .arg(h.FileName()),
        {QStringLiteral("Save under another name"), QStringLiteral("Overwrite the file on disk"),
         QStringLiteral("Cancel (the changes stay open)")},
        0, MainForm);
    if (pick == 1) {
        LogFmt(QStringLiteral("SaveHvh - overwriting %s as asked."), {h.FileName()});
        return h.SaveToFile(true) || ReportSaveFailure();
    }
    if (pick != 0) return false;
    const QString filter = h.IsEzhKind() ? QStringLiteral("Evenor Zelt History files, (.ezh) (*.ezh)")
                                         : QStringLiteral("Halvern History files, (.hvh) (*.hvh)");
    const QFileInfo info(h.FileName());
    // The proposed name puts "-1" before the extension: game.hvh becomes game-1.hvh.
    QString chosen = ui::dialogs().saveFileName(
        QStringLiteral("Save As ..."),
        info.dir().filePath(info.completeBaseName() + QStringLiteral("-1.") + info.suffix()), filter, MainForm);
    if (chosen.isEmpty() || chosen == h.FileName()) return false;
    if (QFileInfo(chosen).suffix().isEmpty()) chosen += QLatin1Char('.') + info.suffix();
    // The history keeps its old name unless the file is written under the new one.
    const tHvh::tFileBinding before = h.FileBinding();
    h.SetFileName(chosen);
    if (h.SaveToFile()) return true;
    // Reported before the old binding is restored, so the message names the file that could not be
    // written.
    ReportSaveFailure();
    h.RestoreFileBinding(before);
    return false;
}

// Called before the twin is replaced by a full copy. Drawings later than this history's newest
// date are first taken in here, so the copy that follows contains them too. Twins with an equal or
// earlier last date are not loaded.
void tConfigData::KeepNewerTwinDrawings(const QString& twinPath) {
    tHvh& h = *CurrentHvh;
    tHvhHeader header;
    if (!ReadHeaderOnly(header, twinPath) || header.word(hvhoff::LastDate) <= newestDate(h)) return;
    tHvh twin;
    if (!twin.LoadFromFile(twinPath)) return;
    const int added = AppendFromTwin(twin);
    if (added > 0 && h.SaveToFile())
        LogFmt(QStringLiteral("SaveHvh - %d newer drawings of %s kept in %s before replacing it."),
               {added, twinPath, h.FileName()});
}

// The result tells whether the history's own file was saved. Once that is done, trouble with the
// twin is logged and true is still returned.
bool tConfigData::SaveHvh() {
    if (!CurrentHvh) return false;
    tHvh& h = *CurrentHvh;
    // A filtered copy holds fewer drawings than its file by design: no overwrite question, only the refusal.
    if (h.IsTemporary()) return SaveCurrent();
    const bool ezh = IsEzhFile(h.FileName());
    // A file saved by someone else since the open gets its own question (in SaveCurrent), not this one.
    if (ezh && !h.FileChangedOnDisk()) {
        tHvhHeader disk;
        // With 1200 drawings on disk and 1150 open, the question speaks of 50 more. An unreadable
        // header skips the question.
        if (ReadHeaderOnly(disk, h.FileName()) && qint64(HeaderDrawingCount(disk)) > h.DrawingCount()) {
            const qint64 more = qint64(HeaderDrawingCount(disk)) - h.DrawingCount();
            const ui::Answer answer = ui::dialogs().message(
                Fmt(QStringLiteral("Overwrite warning - %s"), {h.GameName()}),
                Fmt(QStringLiteral(
                        "WARNING: The file on disk has %d more drawings.\rClick OK to OVERWRITE\ror "
                        "CANCEL to STOP the save."),
                    {more}),
                ui::Icon::Stop, ui::Buttons::OkCancel, MainForm);
            if (answer != ui::Answer::Ok) return false;
        }
    }
    if (!SaveCurrent()) return false;
    // Tested after the save, since resolving a conflict may have given the history another name
    // and folder.
    if (!InKindFolder(h.FileName())) return true;

    bool update = false;
    QString twinPath;
    if (ezh) {
        twinPath = HvhPathOf(h.FileName());
        if (h.DrawingCount() == OpenCount && QFileInfo::exists(twinPath)) return true;
        if (CloseReplaceHvh()) {
            if (h.DrawingCount() != TwinCount) {
                KeepNewerTwinDrawings(twinPath);
                if (h.SaveCopyAsHvh(twinPath))
                    LogFmt(QStringLiteral("SaveHvh - OnCloseReplHvh - Saved to hvh, %s."), {twinPath});
                else
                    LogFmt(QStringLiteral("SaveHvh - could not write %s."), {twinPath});
            }
        } else {
            update = CloseUpdateHvh() && h.DrawingCount() > 0;
            LogFmt(QStringLiteral("SaveHvh - onCloseUpdHvh - Hvh updated, %s"), {twinPath});
        }
    } else if (h.DrawingCount() > 0 && CloseUpdateEzh() && !OpenUpdate()) {
        // Skipped when OpenUpdate is on, because an .ezh history then fetches these drawings
        // itself in UpdateFromTwin when it is opened.
        twinPath = EzhPathOf(h.FileName());
        if (QFileInfo::exists(twinPath)) {
            update = true;
            LogFmt(QStringLiteral("SaveHvh - OnCloseUpdEzh - updated ezh file %s."), {twinPath});
        } else {
            h.SaveCopyAsEzh(twinPath, false);
            LogFmt(QStringLiteral("SaveHvh - onCloseUpdEzh saved %s to missing ezh file."), {twinPath});
        }
    }
    if (!update) return true;

    // Stays true when the twin is missing, its header cannot be read, or its last date is later
    // than this history's newest.
    bool fullCopy = true;
    tHvhHeader header;
    if (QFileInfo::exists(twinPath) && ReadHeaderOnly(header, twinPath) &&
        newestDate(h) >= header.word(hvhoff::LastDate)) {
        // A twin that does not load, or holds drawings of another shape, is left as it is.
        fullCopy = false;
        tHvh twin;
        if (!twin.LoadFromFile(twinPath) || !sameShape(h, twin)) {
            LogFmt(QStringLiteral("SaveHvh - %s not updated: it cannot be read as this game."), {twinPath});
        } else {
            int t = twin.DrawingCount();
            const tPackedDate d = newestDate(twin);
            t = firstOfDate(twin, t, d);
            int k = firstOfDate(h, h.FindDrawingByDate(d), d);
            // Starts both files at the twin's newest date and steps over drawings whose numbers
            // all agree. If the twin ends with one drawing of day 7 and this history has that one,
            // another of day 7 and one of day 8, k stops at the second, and appending is
            // considered from there.
            while (k <= h.DrawingCount() && t <= twin.DrawingCount() && twin.DrawingPackedDate(t) == d &&
                   h.CommonNumberCount(twin.DrawingRecord(t), h.DrawingRecord(k)) == h.NumbersPlusBonus()) {
                ++t;
                ++k;
            }
            for (; k <= h.DrawingCount(); ++k)
                if (!twin.SharesNumbersWithLast(h.DrawingRecord(k), 50))
                    twin.AppendDrawing(h.DrawingRecord(k));
            if (!twin.SaveToFile()) LogFmt(QStringLiteral("SaveHvh - could not write %s."), {twinPath});
            twin.Clear();
        }
    }
    // Only an .ezh history writes a full copy here; an .hvh history leaves a newer or unreadable
    // .ezh twin untouched.
    if (fullCopy && ezh) {
        KeepNewerTwinDrawings(twinPath);
        if (!h.SaveCopyAsHvh(twinPath)) LogFmt(QStringLiteral("SaveHvh - could not write %s."), {twinPath});
    }
    return true;
}
