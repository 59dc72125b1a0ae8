// The main window's commands on the maker's site and the help: the first idle moment's choice, the
// upgrade and message checks, remote support and help topics.
#include "fmMain.h"
#include "uData.h"
#include "uLogging.h"

#include <QAction>

void TEvzeltMainForm::buildWebActions() {
    auto make = [this](const char* name, const QString& caption, void (TEvzeltMainForm::*handler)()) {
        auto* action = new QAction(caption, this);
        action->setObjectName(QString::fromLatin1(name));
        connect(action, &QAction::triggered, this, handler);
        return action;
    };
    acSeeWhatsNew =
        make("acSeeWhatsNew", QStringLiteral("See What's New"), &TEvzeltMainForm::acSeeWhatsNewExecute);
    acCheckUpdate = make("acCheckUpdate", QStringLiteral("Check for Software Update"),
                         &TEvzeltMainForm::acCheckUpdateExecute);
    acCheckMessage = make("acCheckMessage", QStringLiteral("Check for Message from Halvern"),
                          &TEvzeltMainForm::acCheckMessageExecute);
    acRemote = make("acRemote", QStringLiteral("Get Teamviewer Help"), &TEvzeltMainForm::acRemoteExecute);
}

void TEvzeltMainForm::IdleChoices() {
    tConfigData* cfg = ConfigData();
    if (!cfg) return;
    if (cfg->FirstRun) {
        OpenHelpTopic(10210);
    } else if (cfg->NewVersionDetected()) {
        acSeeWhatsNewExecute();
    } else if (cfg->CheckVersion() && !cfg->UpgradeBuild.isEmpty()) {
        // The offer at start: no refresh of the versions data, which the start-up checks just read.
        if (cfg->UpgradeCheck(false, 1)) close();
    } else if (cfg->CheckNews() && cfg->AlertAvailable()) {
        cfg->CheckMessages(false);
    }
}

void TEvzeltMainForm::OpenHelpTopic(int topic) {
    if (tConfigData* cfg = ConfigData()) cfg->ShowHelpTopic(topic);
}

void TEvzeltMainForm::acSeeWhatsNewExecute() {
    OpenHelpTopic(10220);
}

// An installer started: the window closes through its close query, so open charts close and a changed
// history is offered for saving before the installer replaces the program.
void TEvzeltMainForm::acCheckUpdateExecute() {
    tConfigData* cfg = ConfigData();
    if (cfg && cfg->UpgradeCheck(true, 1)) close();
}

void TEvzeltMainForm::acCheckMessageExecute() {
    if (tConfigData* cfg = ConfigData()) cfg->CheckMessages(true);
}

void TEvzeltMainForm::acRemoteExecute() {
    if (tConfigData* cfg = ConfigData()) cfg->RunRemoteSupport();
}
