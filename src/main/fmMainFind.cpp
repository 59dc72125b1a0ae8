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
    acFindFirst = MakeCommand("acFindFirst", "FIND Lotto Numbers", &TEvzeltMainForm::acFindFirstExecute);
    acFindMissing =
        MakeCommand("acFindMissing", "&1 Find Missing Drawings", &TEvzeltMainForm::acFindMissingExecute);
    acRecalcBallsets = MakeCommand("acRecalcBallsets", "&3 Recompute Ballset values",
                                   &TEvzeltMainForm::acRecalcBallsetsExecute);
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

QAction* TEvzeltMainForm::MakeCommand(const char* name, const char* caption,
                                      void (TEvzeltMainForm::*handler)()) {
    auto* action = new QAction(QString::fromUtf8(caption), this);
    action->setObjectName(QString::fromLatin1(name));
    connect(action, &QAction::triggered, this, handler);
    return action;
}
