// The main window's file, tool and batch-update commands: open, new, save, save as, convert, reload, the
// sorted and unfiltered views, the whole-history dialogs, the history updater and the batch update.
#include "Clock.h"
#include "DialogService.h"
#include "Fmt.h"
#include "MainHistoryCalls.h"
#include "TarqFiles.h"
#include "fmEditNumbers.h"
#include "fmHvhOpen.h"
#include "fmHvhProp.h"
#include "fmImport.h"
#include "fmFindMissing.h"
#include "fmMain.h"
#include "fmResetBallsets.h"
#include "fmRange.h"
#include "hvhu.h"
#include "uBatchSpt.h"
#include "uData.h"
#include "uLogging.h"

#include <QAction>
#include <QApplication>
#include <QFile>
#include <QFileInfo>
#include <QMetaObject>
#include <QTimer>
#include <stdexcept>

namespace {

// Name of the batch log in the settings folder; StartBatchLog keeps two older logs beside it, with
// .1 and .2 added to this name.
const QString kBatchLogName = QStringLiteral("batupd.log");

QString appTitle() {
    return QString::fromUtf8(kApplicationTitle);
}

void information(QWidget* parent, const QString& text) {
    ui::dialogs().information(appTitle(), text, parent);
}

// Gives the file's folder in a form that a file name can be appended to directly.
QString folderOf(const QString& file) {
    return FolderWithBackslash(QFileInfo(file).absolutePath());
}

} // namespace

// When this is set, BatchStep hands each opened batch file to it instead of opening the number
// entry. The step then returns at once, so the function itself has to bring on the next file.
std::function<void(TEvzeltMainForm&)> TEvzeltMainForm::BatchEntry;

// The action table made and connected the commands; what is left is their starting state.
void TEvzeltMainForm::buildFileCommands() {
    // The actions are looked up by name and used below without a null check, so the action table
    // must have created them before this runs.
    acBatchStart = findAction("acBatchStart");
    acBatchNext = findAction("acBatchNext");
    acBatchPrev = findAction("acBatchPrev");
    acBatchFinish = findAction("acBatchFinish");
    // The batch buttons show while a batch runs.
    for (QAction* a : {acBatchNext, acBatchPrev, acBatchFinish})
        a->setVisible(false);
}

// ---- Open, new, save ------------------------------------------------------------------------------------

void TEvzeltMainForm::acOpenHistoryExecute() {
    tConfigData* cfg = ConfigData();
    if (!cfg) return;
    if (fBatchMode) {
        information(this, QStringLiteral("Cannot change lotteries when in Batch Mode"));
        return;
    }
    // True means the user cancelled, so the command stops before any chart is closed or drawing
    // dropped. The other commands here read the result in the same way.
    if (AskSaveChanges(false)) return;
    cfg->CloseAllCharts();
    CloseFindMissing();
    // The settings object follows the chosen file's kind itself; the user is told against the kind before.
    const QString kindBefore = cfg->HistoryExt;
    QString result;
    cfg->OpenHistoryDialog(result);
    if (result.isEmpty()) {
        ShowHistory(QString(), false);
        return;
    }
    // The dialog may return more than a path, parted by semicolons. Only the text before the first
    // one is the file: "a.hvh;x" gives "a.hvh".
    const QString file = result.section(QLatin1Char(';'), 0, 0);
    const QString name = QFileInfo(file).fileName();
    if (!name.contains(QLatin1Char('.'))) {
        LogFmt(QStringLiteral("fmMain.acOpenfileExecute pickhistory returned [%s] - no ext."), {result});
        return;
    }
    const QString ext = QLatin1Char('.') + QFileInfo(file).suffix();
    // Letter case is ignored, so picking a .HVH file while .hvh is in use is no change of kind and
    // brings no message.
    if (ext.compare(kindBefore, Qt::CaseInsensitive) != 0) {
        information(this, Fmt(QStringLiteral("V* is currently set to using %s files.Switching to %s files."),
                              {kindBefore, ext.toLower()}));
        // Any extension other than .ezh switches the setting to the other kind. The convert
        // caption depends on this setting, so it is refreshed right after.
        cfg->SetUseEzhFiles(ext.compare(QLatin1String(".ezh"), Qt::CaseInsensitive) == 0);
        UpdateConvertCaption();
    }
    ShowHistory(file, true);
}

void TEvzeltMainForm::acOpenNewExecute() {
    if (!fHvh) return;
    if (fBatchMode) {
        information(this, QStringLiteral("Cannot create a new lottery file when in Batch Mode"));
        return;
    }
    // The name is kept before Clear empties the history, so that a dialog left without saving can
    // bring the earlier file back.
    const QString previous = fHvh->FileName();
    if (AskSaveChanges(false)) return;
    fHvh->Clear();
    const bool saved = ExecuteHvhPropForm(*fHvh);
    ShowHistory(saved ? fHvh->FileName() : previous, false);
}

// Saves a loaded, modified history; a filtered or sorted copy goes to Save As instead.
bool TEvzeltMainForm::acSaveHistoryExecute() {
    tConfigData* cfg = ConfigData();
    // With nothing to save the answer is true, not false: the filters command goes on after true
    // and gives up on false.
    if (!cfg || !fHvh || !fHvh->IsLoaded() || !fHvh->IsModified()) return true;
    if (fHvh->IsTemporary()) {
        acSaveAsExecute();
        // Save As returns no result, so the modified mark stands in for it: still set means the
        // user cancelled or the save failed.
        return !fHvh->IsModified();
    }
    cfg->SaveHistoryRange(fHvh->FileName(), fHvh->RangeFirst(), cfg->BonusDefault());
    const bool saved = mainhist::SaveHvh(*cfg);
    // A save that succeeded has just found the history unmodified; checking again would go over every
    // drawing once more.
    RefreshHistory(!(saved && fHvh == cfg->CurrentHistory()) && fHvh->IsModified());
    return saved;
}

void TEvzeltMainForm::acSaveAsExecute() {
    tConfigData* cfg = ConfigData();
    if (!cfg || !fHvh || !fHvh->IsLoaded()) return;
    const bool ezh = fHvh->IsEzhKind();
    const QString filter = ezh ? QStringLiteral("Evenor Zelt History files, (.ezh) (*.ezh)")
                               : QStringLiteral("Halvern History files, (.hvh) (*.hvh)");
    QString proposed = fHvh->FileName();
    if (fHvh->IsTemporary()) {
        const QFileInfo info(proposed);
        // A filtered or sorted copy is offered under a new name, so the full file is not the
        // default target: "abc.hvh" is proposed as "abc-1.hvh".
        proposed = folderOf(proposed) + fHvh->BareFileName() + QStringLiteral("-1.") + info.suffix();
    }
    QString chosen = ui::dialogs().saveFileName(QStringLiteral("Save As ..."), proposed, filter, this);
    // Cancelling and keeping exactly the current name both end here, with nothing written.
    if (chosen.isEmpty() || chosen == fHvh->FileName()) return;
    const QString ext = ezh ? QStringLiteral(".ezh") : QStringLiteral(".hvh");
    // Only a name without a suffix is completed: "abc" becomes "abc.hvh" for that kind, while
    // "abc.txt" stays as typed.
    if (QFileInfo(chosen).suffix().isEmpty()) chosen += ext;
    // The window takes the new name only once the file is written there: after a failure (reported by
    // the save) the next Save and Export go where they went before.
    const tHvh::tFileBinding before = fHvh->FileBinding();
    fHvh->SetFileName(chosen);
    fHvh->SetTemporary(false);
    fHvh->SetReadOnly(false);
    if (mainhist::SaveHvh(*cfg)) {
        acShowUnfiltered->setVisible(false);
    } else if (fHvh->FileName() == chosen) {
        fHvh->RestoreFileBinding(before);
    }
    RefreshHistory(fHvh->IsModified());
}

// ---- Convert --------------------------------------------------------------------------------------------

void TEvzeltMainForm::UpdateConvertCaption() {
    tConfigData* cfg = ConfigData();
    if (!cfg) return;
    acConvert->setText(cfg->UseEzhFiles() ? QStringLiteral("Convert to .HVH")
                                          : QStringLiteral("Convert to .EZH"));
}

// Converts in memory only: the setting, the file kind and the file name change, and the history is
// marked modified. The file of the new kind is written by the next save.
void TEvzeltMainForm::acConvertExecute() {
    tConfigData* cfg = ConfigData();
    if (!cfg || !fHvh || !fHvh->IsLoaded()) return;
    if (AskSaveChanges(true)) return;
    // Taken before the history is renamed; the messages and the new path are both built from it.
    const QString bare = fHvh->BareFileName();
    QString message;
    if (fHvh->IsEzhKind()) {
        cfg->SetUseEzhFiles(false);
        fHvh->SetFileKind(2);
        message = QStringLiteral("Preferences: \"Use EZH Files\" was UNCHECKED.\r\n\r\n") + bare +
                  QStringLiteral(" will save as Halvern History, (.hvh),\r\n") +
                  QStringLiteral("in selected history folder ") + cfg->GetHistoryDir() +
                  QStringLiteral("\r\n\r\n") +
                  Fmt(QStringLiteral(
                          "Note: Due to Ferrow 64k limit,\r\nonly the most recent %d records will be saved."),
                      {fHvh->MaxDrawings()});
    } else {
        cfg->SetUseEzhFiles(true);
        fHvh->SetFileKind(3);
        message = QStringLiteral("Preferences: \"Use EZH files\" was CHECKED.\r\n\r\n") + bare +
                  QStringLiteral(" will save as Evenor Zelt History, (.ezh),\r\n") +
                  QStringLiteral("in selected history folder ") + cfg->GetHistoryDir();
    }
    UpdateConvertCaption();
    fHvh->SetFileName(cfg->HistoryPathFor(bare));
    // Without this mark acSaveHistoryExecute would return early and the converted file would not
    // be written.
    fHvh->SetModified(true);
    RefreshHistory(true);
    information(this, message);

    // Only a conversion to .ezh goes on. The .hvh kind holds a limited number of drawings, so an
    // .ezh file already on disk under the new name may be the longer one.
    if (!fHvh->IsEzhKind() || !QFileInfo::exists(fHvh->FileName())) return;
    tHvh onDisk;
    // The file must load and really be of kind 3; its extension alone is not enough to offer it.
    if (!onDisk.LoadFromFile(fHvh->FileName()) || onDisk.FileKind() != 3) return;
    // With 5000 drawings on disk and 4000 in memory this is 1000 and the user is asked. Zero or
    // less means the file on disk has nothing extra to offer.
    const int more = onDisk.DrawingCount() - fHvh->DrawingCount();
    if (more <= 0) return;
    if (ui::dialogs().message(
            QStringLiteral("Switch to bigger file?"),
            Fmt(QStringLiteral("%s is available on disk with %d more records\rthan the file in "
                               "memory. Do you want to switch to it?"),
                {bare, more}),
            ui::Icon::Warning, ui::Buttons::YesNo, this) == ui::Answer::Yes) {
        // The user gave up the copy in memory, so its modified mark is dropped before the file on
        // disk takes its place.
        fHvh->SetModified(false);
        ShowHistory(fHvh->FileName(), true);
    }
}

// ---- Reload and views -----------------------------------------------------------------------------------

void TEvzeltMainForm::acReloadFileExecute() {
    if (fHvh) ShowHistory(fHvh->FileName(), true);
}

void TEvzeltMainForm::acShowUnfilteredExecute() {
    if (fHvh) ShowHistory(fHvh->FileName(), false);
}

void TEvzeltMainForm::acShowSortedExecute() {
    SetShowSorted(acShowSorted->isChecked());
}

// Sorting rewrites the numbers in memory, so there is no way back but to read the file again. A
// history that sorts its drawings by itself has no second view, and the call does nothing.
void TEvzeltMainForm::SetShowSorted(bool on) {
    if (!fHvh || !fHvh->IsLoaded() || fHvh->AutosortDrawings()) return;
    // Set here as well, so that the menu check is right when the call comes from code and not from
    // the action.
    acShowSorted->setChecked(on);
    if (on) {
        fHvh->SortNumbers();
        fShowingSorted = true;
        // The temporary mark sends a later Save to Save As, which keeps the sorted numbers from
        // replacing the file's own order. A filtered copy already carries it.
        if (!fHvh->IsTemporary()) fHvh->SetTemporary(true);
        UpdateRecordStatus(fHvh->DrawingCount());
    } else if (fHvh->IsTemporary()) {
        // The name must be read before Clear, as it is needed to load the file again.
        const QString file = fHvh->FileName();
        fHvh->Clear();
        fHvh->LoadFromFile(file);
        fHvh->SetTemporary(false);
        fShowingSorted = false;
    }
    RefreshHistory(false);
}

// ---- Dialogs on the whole history -----------------------------------------------------------------------

void TEvzeltMainForm::acFilePropertiesExecute() {
    if (!fHvh || !fHvh->IsLoaded() || RefuseEdit()) return;
    CloseResetBallsets();
    // Unsaved edits are saved or dropped first: the dialog's Cancel reloads the file from disk.
    const QString file = fHvh->FileName();
    if (AskSaveChanges(false)) return;
    // The dialog works on a freshly read file; if that file cannot be shown, there is nothing to
    // edit.
    if (!ShowHistory(file, false)) return;
    if (ExecuteHvhPropForm(*fHvh)) fHvh->SetModified(false);
    // If the dialog leaves the history without a name, the file remembered at the start is opened
    // again.
    ShowHistory(fHvh->FileName().isEmpty() ? file : fHvh->FileName(), true);
}

void TEvzeltMainForm::acImportExecute() {
    tConfigData* cfg = ConfigData();
    if (!cfg || !ExecuteImportForm(this)) return;
    // The import may have put another history object in place, so the window takes its pointer
    // afresh before using it.
    fHvh = cfg->CurrentHistory();
    UpdateRecordStatus(fHvh->DrawingCount());
    InitGrid();
    // The import changed the drawings: open charts recompute.
    RefreshHistory(fHvh->IsModified());
}

void TEvzeltMainForm::acRangeExecute() {
    if (!fHvh || !fHvh->IsLoaded()) return;
    // The form starts from the current range and changes both numbers through references. A zero
    // at either end counts as no range, and the old one stays.
    int first = fHvh->RangeFirst(), last = fHvh->RangeLast();
    if (!ExecuteRangeForm(*fHvh, first, false, last) || first == 0 || last == 0) return;
    fHvh->SetRangeStart(first);
    fHvh->SetRangeEnd(last);
    LogFmt(QStringLiteral("MainForm:Range Changed: %s [%d,%d]"), {fHvh->BareFileName(), first, last});
    // Open charts recompute here, once; the window's own refresh that follows leaves them alone.
    if (tConfigData* cfg = ConfigData()) cfg->RefreshCharts();
    RefreshHistory(false);
}

void TEvzeltMainForm::acKillDupesExecute() {
    if (!fHvh || !fHvh->IsLoaded() || RefuseEdit()) return;
    // The count decides what follows: only a removal changes the drawings, so only then do the
    // window and charts refresh.
    const int removed = fHvh->KillDuplicates();
    if (removed > 0) {
        information(this, Fmt(QStringLiteral("%d duplicate dawings were removed."), {removed}));
        RefreshHistory(true);
    } else {
        information(this, QStringLiteral("No duplicates were found"));
    }
}

// ---- The history updater --------------------------------------------------------------------------------

void TEvzeltMainForm::acHvrAzazadaExecute() {
    tConfigData* cfg = ConfigData();
    if (!cfg || !fHvh) return;
    const QString updater = cfg->UpdaterPath();
    const QString folder = cfg->GetHistoryDir();
    const QString bare = fHvh->BareFileName();
    if (AskSaveChanges(false)) return;
    // The folder is one argument, blanks and all.
    if (!RunHistoryUpdater(updater, {folder})) return;
    ShowHistory(bare, true);
    SetClassicMenu(cfg->ClassicMenu);
}

// ---- Batch update ---------------------------------------------------------------------------------------

void TEvzeltMainForm::SetBatchMode(bool on) {
    fBatchMode = on;
    if (tConfigData* cfg = ConfigData()) {
        cfg->SetBatchMode(on);
        if (tEZmruList* mru = cfg->MruList()) mru->SetRecording(!on);
    }
    HistGrid->SetBatchMode(on);
}

// Empty when there is no settings object.
QString TEvzeltMainForm::BatchLogPath() const {
    tConfigData* cfg = ConfigData();
    return cfg ? FolderWithBackslash(cfg->GetIniFolder()) + kBatchLogName : QString();
}

// Shifts the logs from the oldest up: .2 is deleted, .1 becomes .2 and the current log becomes .1.
// The order matters because QFile::rename does not overwrite an existing file. On a first run
// these calls simply fail, and the first BatchLog creates the file.
void TEvzeltMainForm::StartBatchLog(const QString& file) {
    QFile::remove(file + QStringLiteral(".2"));
    QFile::rename(file + QStringLiteral(".1"), file + QStringLiteral(".2"));
    QFile::rename(file, file + QStringLiteral(".1"));
    BatchLog(QStringLiteral("Batch Started"));
}

void TEvzeltMainForm::BatchLog(const QString& text) {
    const QString bare = fHvh ? fHvh->BareFileName() : QString();
    const QDateTime now = platform::clock().now();
    // The stamp ends in tenths of a second: 437 ms gives the digit 4.
    const QString stamp =
        now.toString(QStringLiteral("yyMMdd hh:mm:ss.")) + QString::number(now.time().msec() / 100);
    const QByteArray line =
        (stamp + QStringLiteral("  ") + bare + QLatin1Char(' ') + text + QStringLiteral("\r\n")).toUtf8();
    // The file is opened and closed for each line, so lines already written survive if the batch
    // breaks off.
    QFile log(BatchLogPath());
    // A failed write loses the line only; the batch goes on.
    if (log.open(QIODevice::WriteOnly | QIODevice::Append)) log.write(line);
}

void TEvzeltMainForm::BatchLogFmt(const QString& format, const QVariantList& args) {
    BatchLog(Fmt(format, args));
}

// Starts a batch over the files that need updating. Once batch mode is on, a refusal or an empty
// list also ends through acBatchFinishExecute, which turns the mode off and enables the start
// command again.
void TEvzeltMainForm::acBatchStartExecute() {
    tConfigData* cfg = ConfigData();
    if (!cfg || !fHvh) return;
    if (fBatchMode) {
        information(this, QStringLiteral("Batch processing is already started."));
        return;
    }
    Log(QStringLiteral("Batch started"));
    // Remembered so that acBatchFinishExecute can reopen this history. A cancelled save leaves
    // before batch mode is switched on, so nothing has to be undone.
    fBatchStartFile = fHvh->FileName();
    if (AskSaveChanges(false)) {
        LogFmt(QStringLiteral("FileSaveCancelled was cancelled for file %s."), {fBatchStartFile});
        return;
    }
    SetBatchMode(true);
    acBatchStart->setEnabled(false);
    StartBatchLog(BatchLogPath());
    fBatchFileCount = fBatchFilesUpdated = fBatchDrawsPosted = 0;
    fBatchList =
        std::make_unique<tbatchList>(cfg->GetHistoryDir(), cfg->HistoryExt, platform::clock().today());
    if (!fBatchList) throw std::runtime_error("Batch processing failed to create batchlist");
    if (fBatchList->Count() > 0) {
        if (ui::dialogs().message(
                appTitle(),
                Fmt(QStringLiteral("Found %d files that need updated. Proceed with updates?"),
                    {fBatchList->Count()}),
                ui::Icon::Information, ui::Buttons::YesCancel, this) == ui::Answer::Yes) {
            for (QAction* a : {acBatchNext, acBatchPrev, acBatchFinish})
                a->setVisible(true);
            acBatchNextExecute();
        } else {
            acBatchFinishExecute();
        }
    } else {
        ui::dialogs().information(QStringLiteral("Batch Processing"),
                                  QStringLiteral("No files were found that need updating."), this);
        acBatchFinishExecute();
    }
}

void TEvzeltMainForm::acBatchNextExecute() {
    BatchStep(1);
}

void TEvzeltMainForm::acBatchPrevExecute() {
    BatchStep(-1);
}

// Closes the books on the open batch file, then moves one file on or back and opens it for entry.
// Positions count from 1; 0 means that no batch file has been opened yet.
void TEvzeltMainForm::BatchStep(int direction) {
    tConfigData* cfg = ConfigData();
    if (!fBatchMode || !fBatchList || !cfg) return;
    const QString hint =
        Fmt(QStringLiteral("File number %d of %d"), {fBatchList->Position() + 1, fBatchList->Count()});
    acBatchNext->setToolTip(hint);
    acBatchPrev->setToolTip(hint);
    // There is nothing before the first file. The check comes before the save below, so a refused
    // step back leaves the open file as it is.
    if (direction < 0 && fBatchList->Position() <= 1) return;
    // At position 0 the open history is still the user's own, so it is neither counted nor logged.
    if (fBatchList->Position() > 0 && fHvh->IsLoaded()) {
        if (fHvh->IsModified()) {
            // A file opened with 1200 drawings that now has 1203 adds 3. A changed drawing adds 0,
            // yet the file still counts as updated.
            const int added = fHvh->DrawingCount() - fBatchFileCount;
            ++fBatchFilesUpdated;
            fBatchDrawsPosted += added;
            BatchLogFmt(QStringLiteral("%d record(s) added"), {added});
            mainhist::SaveHvh(*cfg);
            fHvh->Clear();
        } else {
            BatchLog(QStringLiteral("Unchanged"));
        }
    }
    QString name;
    // When no file is left in this direction, the batch ends with its summary.
    if (!fBatchList->NextFile(direction, name)) {
        acBatchFinishExecute();
        return;
    }
    ShowHistory(fBatchList->Folder() + name, false);
    // The starting count for the next step's sum, so it must be taken after the file is loaded and
    // before any entry.
    fBatchFileCount = fHvh->DrawingCount();
    OpenWebLink(false, 0);
    if (BatchEntry) {
        BatchEntry(*this);
        return;
    }
    acAddDrawExecute();
    // An empty entry in the number editor moves on to the next file.
    if (fBatchMode && LastEditorResult() == nerEmpty) QTimer::singleShot(0, this, [this] { BatchStep(1); });
}

void TEvzeltMainForm::acBatchFinishExecute() {
    // A second call finds the mode already off and does nothing, so the summary appears once per
    // batch.
    if (!fBatchMode) return;
    Log(QStringLiteral("Batch finished"));
    // Out of batch mode first: the history open before comes back with its picks, its whole grid and the
    // window's width, also when the batch found nothing to update.
    SetBatchMode(false);
    if (!fBatchStartFile.isEmpty() && QFileInfo::exists(fBatchStartFile))
        ShowHistory(fBatchStartFile, true);
    else
        InitGrid();
    const QString summary =
        Fmt(QStringLiteral("%d files Checked\r%d Files Opened\r%d Files Updated\r%d Drawings posted"),
            {fBatchList ? fBatchList->FilesScanned() : 0, fBatchList ? fBatchList->Count() : 0,
             fBatchFilesUpdated, fBatchDrawsPosted});
    ui::dialogs().information(QStringLiteral("Batch processing summary"), summary, this);
    BatchLog(QStringLiteral("Batch Processing Summary\r\n") + summary);
    // Released only now, since the summary above still reads its counts.
    fBatchList.reset();
    acBatchStart->setEnabled(true);
    for (QAction* a : {acBatchNext, acBatchPrev, acBatchFinish})
        a->setVisible(false);
}
