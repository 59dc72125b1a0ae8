// The main window's commands that open the Find, Find Missing and Re-compute Ballsets windows.
#include "DialogService.h"
#include "HistoryGrid.h"
#include "fmFind.h"
#include "fmFindMissing.h"
#include "fmMain.h"
#include "fmResetBallsets.h"
#include "hvhu.h"
#include "uLogging.h"

#include <QAction>

// The action table takes these over: it gives them their shortcuts and menu places.
void TEvzeltMainForm::buildFindActions() {
    struct Command {
        QAction** action;
        const char* name;
        const char* caption;
        void (TEvzeltMainForm::*handler)();
    };
    const Command commands[] = {
        {&acFindFirst, "acFindFirst", "FIND Lotto Numbers", &TEvzeltMainForm::acFindFirstExecute},
        {&acFindMissing, "acFindMissing", "&1 Find Missing Drawings", &TEvzeltMainForm::acFindMissingExecute},
        {&acRecalcBallsets, "acRecalcBallsets", "&3 Recompute Ballset values",
         &TEvzeltMainForm::acRecalcBallsetsExecute},
    };
    for (const Command& c : commands) {
        auto* action = new QAction(QString::fromUtf8(c.caption), this);
        action->setObjectName(QString::fromLatin1(c.name));
        connect(action, &QAction::triggered, this, c.handler);
        *c.action = action;
    }
}

void TEvzeltMainForm::acFindFirstExecute() {
    if (!fHvh || !fHvh->IsLoaded() || fHvh->DrawingCount() == 0) return;
    ShowFindForm(*fHvh, *HistGrid, x() + HistGrid->NumbersEdge());
}

void TEvzeltMainForm::acFindMissingExecute() {
    if (!fHvh || !fHvh->IsLoaded() || fHvh->DrawingCount() == 0) return;
    ShowFindMissing(*HistGrid, x() + HistGrid->NumbersEdge() + HistGrid->ColWidth(0));
}

void TEvzeltMainForm::acRecalcBallsetsExecute() {
    if (!fHvh || !fHvh->IsLoaded()) return;
    const bool opening = ResetBallsetsForm() == nullptr;
    TResetBsForm* form = ShowResetBallsets(*fHvh);
    // The window shows the settings object's history: it goes when the main window goes.
    if (opening) connect(this, &QObject::destroyed, form, [form] { delete form; });
    form->OnRefuseEdit = [this] { return RefuseEdit(); };
    form->OnChanged = [this] { RefreshHistory(fHvh->IsModified()); };
}
