// Parts of the main window that later work fills in: the window's commands, menus, classic page, sizing,
// hints and help. Each is called where the window's start-up and display need it.
#include "MainHistoryCalls.h"
#include "fmMain.h"
#include "hvhu.h"
#include "uData.h"
#include "uLogging.h"

#include <QStackedWidget>

// Saves a loaded, modified history; a filtered or sorted copy is never written here.
bool TEvzeltMainForm::acSaveHistoryExecute() {
    tConfigData* cfg = ConfigData();
    if (!cfg || !fHvh || !fHvh->IsLoaded() || !fHvh->IsModified()) return true;
    if (fHvh->IsTemporary()) return false;
    const bool saved = mainhist::SaveHvh(*cfg);
    RefreshHistory(fHvh->IsModified());
    return saved;
}

void TEvzeltMainForm::SetShowSorted(bool on) {
    Q_UNUSED(on);
}

void TEvzeltMainForm::UpdateConvertCaption() {}

void TEvzeltMainForm::StoreGridLook() {
    if (tConfigData* cfg = ConfigData())
        cfg->SaveGridSettings(QStringLiteral("gridsettings"), HistGrid->GridSettings());
}
