// The main window's preferences command: the history is put away (unsaved edits are offered a save first),
// the preferences run, and the window takes up what they changed by showing the last history again.
#include "fmMain.h"
#include "fmOptions.h"
#include "hvhu.h"
#include "uData.h"
#include "uLogging.h"

#include "DialogService.h"

#include <QAction>
#include <QMenu>

void TEvzeltMainForm::buildOptionsAction(QMenu* fileMenu) {
    acPreferences = new QAction(QStringLiteral("Preferences"), this);
    acPreferences->setObjectName(QStringLiteral("acPreferences"));
    acPreferences->setShortcut(QKeySequence(Qt::Key_F9));
    acPreferences->setShortcutContext(Qt::WindowShortcut);
    addAction(acPreferences);
    fileMenu->addAction(acPreferences);
    connect(acPreferences, &QAction::triggered, this, &TEvzeltMainForm::acPreferencesExecute);
}

void TEvzeltMainForm::acPreferencesExecute() {
    tConfigData* cfg = ConfigData();
    if (!cfg || !fHvh) return;
    try {
        // The guard speaks only for a history in memory: without one there is nothing to protect.
        if (fHvh->IsLoaded() && RefuseEdit()) return;
        // The preferences may change the history's folder or kind, so the history is put away first.
        if (AskSaveChanges(false)) return;
        fHvh->Clear();
        const bool sorted = cfg->ShowSorted();
        const bool classic = cfg->ClassicMenu;
        Log(QStringLiteral("Preferences"), 1);
        ExecuteOptionsForm();
        Log(QStringLiteral("Preferences done"), -1);
        acGridBands->setEnabled(!cfg->GetBool(cfg->MainSection, QStringLiteral("hidegridbands"), false));
        // TODO(feature): update the wheel buttons once the Wheels menu is on the window.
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
