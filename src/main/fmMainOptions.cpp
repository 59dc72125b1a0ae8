// The main window's preferences command (the history is put away, unsaved edits offered a save first, the
// preferences run, and the last history shown again with what they changed) and its wheel commands.
#include "fmFindMissing.h"
#include "fmMain.h"
#include "fmOptions.h"
#include "hvhu.h"
#include "uData.h"
#include "uLogging.h"

#include "DialogService.h"

#include <QAction>
#include <QMenu>

void TEvzeltMainForm::acPreferencesExecute() {
    tConfigData* cfg = ConfigData();
    if (!cfg || !fHvh) return;
    try {
        // The guard speaks only for a history in memory: without one there is nothing to protect.
        if (fHvh->IsLoaded() && RefuseEdit()) return;
        // The preferences may change the history's folder or kind, so the history is put away first.
        if (AskSaveChanges(false)) return;
        CloseFindMissing();
        fHvh->Clear();
        const bool sorted = cfg->ShowSorted();
        const bool classic = cfg->ClassicMenu;
        Log(QStringLiteral("Preferences"), 1);
        ExecuteOptionsForm();
        Log(QStringLiteral("Preferences done"), -1);
        acGridBands->setEnabled(!cfg->HideGridBands);
        UpdateWheelButtons();
        if (cfg->ShowSorted() != sorted) acShowSorted->setChecked(cfg->ShowSorted());
        UpdateConvertCaption();
        ShowHistory(cfg->GetLastHistory(), true);
        if (cfg->ClassicMenu != classic) SetClassicMenu(cfg->ClassicMenu);
    } catch (const std::exception& e) {
        const QString why = QString::fromLocal8Bit(e.what());
        Log(QStringLiteral("acPreferencesExecute - ") + why);
        ui::dialogs().information(QString::fromUtf8(kApplicationTitle),
                                  QStringLiteral("Preferences - ") + why, this);
    }
}

// ---- Wheels ----------------------------------------------------------------------------------------------

void TEvzeltMainForm::Wheels1Click() {
    tConfigData* cfg = ConfigData();
    if (cfg && !cfg->WheelsReady) cfg->InitZeltWheels();
    UpdateWheelButtons();
}

void TEvzeltMainForm::UpdateWheelButtons() {
    tConfigData* cfg = ConfigData();
    for (const char* name : {"acWheel4", "acWheel5", "acWheel6", "acWheel10", "acWheelRnvk"})
        if (QAction* action = findAction(name))
            action->setEnabled(cfg && cfg->WheelInstalled(action->data().toInt()));
}

void TEvzeltMainForm::WheelZeltClick(int tag) {
    tConfigData* cfg = ConfigData();
    if (!cfg) return;
    LogFmt(QStringLiteral("WheelZeltClick %d"), {tag});
    if (!cfg->RunWheelProgram(tag)) LogFmt(QStringLiteral("WheelZeltClick %d: nothing started"), {tag});
}
