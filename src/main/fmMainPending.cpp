// Parts of the main window that later work fills in: the window's commands, menus, classic page, sizing,
// hints and help. Each is called where the window's start-up and display need it.
#include "MainHistoryCalls.h"
#include "fmMain.h"
#include "hvhu.h"
#include "uData.h"
#include "uLogging.h"

#include <QStackedWidget>


void TEvzeltMainForm::StoreGridLook() {
    if (tConfigData* cfg = ConfigData())
        cfg->SaveGridSettings(QStringLiteral("gridsettings"), HistGrid->GridSettings());
}
