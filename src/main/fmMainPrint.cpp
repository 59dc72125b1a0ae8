// The main window's print commands: the history grid printed as report 2.
#include "DialogService.h"
#include "Fmt.h"
#include "fmMain.h"
#include "fmPrintReady.h"
#include "hvhu.h"
#include "uData.h"
#include "uLogging.h"
#include "uPrintSpt.h"

#include <QAction>
#include <QMenu>

// Prints the history grid as a report, for a command that shows the print dialog and one that does
// not. Both handlers pass through one routine and differ only in its show flag. The stored page
// orientation goes into the job before the dialog step, and a job that fails to print is reported
// with its own error text. The handlers do nothing without a loaded history.
bool PrintGameHistory(tHvh& history, ui::StringGrid& grid, bool show) {
    const QString title = Fmt(QStringLiteral("2. %s Game History"), {history.GameName()});
    thvp job(title, &grid, rkLastPage, QStringLiteral("RPT #2"), &history);
    tConfigData* cfg = ConfigData();
    const QString section = QStringLiteral("chart2");
    if (cfg) job.Options.Portrait = cfg->GetBool(section, QStringLiteral("C2Portrait"), true);
    if (!ShowPrintDialog(job, show)) return false;
    // Settings are stored only after a shown dialog was accepted, and before printing, so the
    // choice is kept even when the print fails.
    if (show && cfg) {
        cfg->SetBool(section, QStringLiteral("C2Portrait"), job.Options.Portrait, true);
        SavePrinterSettings(job);
    }
    if (!job.PrintGrid()) {
        ui::dialogs().error(title, Fmt(QStringLiteral("The history was not printed: %s"), {job.LastError}));
        return false;
    }
    return true;
}

void TEvzeltMainForm::buildPrintActions(QMenu* fileMenu) {
    acPrint = new QAction(QStringLiteral("Print"), this);
    acPrint->setObjectName(QStringLiteral("acPrint"));
    acPrint->setShortcuts({QKeySequence(Qt::CTRL | Qt::Key_P), QKeySequence(Qt::Key_F2)});
    acPrintNow = new QAction(QStringLiteral("Print with no wait"), this);
    acPrintNow->setObjectName(QStringLiteral("acPrintNow"));
    acPrintNow->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F2));
    for (QAction* a : {acPrint, acPrintNow}) {
        a->setShortcutContext(Qt::WindowShortcut);
        // Adding the action to the window itself is what makes its shortcut work: acPrintNow is
        // put in no menu here.
        addAction(a);
    }
    if (fileMenu) fileMenu->addAction(acPrint);
    connect(acPrint, &QAction::triggered, this, &TEvzeltMainForm::acPrintExecute);
    connect(acPrintNow, &QAction::triggered, this, &TEvzeltMainForm::acPrintNowExecute);
}

void TEvzeltMainForm::acPrintExecute() {
    // An exception must not leave a slot and run into Qt's event loop, so it is logged and shown
    // here.
    try {
        if (fHvh && fHvh->IsLoaded()) PrintGameHistory(*fHvh, *HistGrid, true);
    } catch (const std::exception& e) {
        ui::dialogs().error(QString::fromLatin1(kApplicationTitle),
                            Log(QStringLiteral("acPrint: ") + e.what()));
    }
}

void TEvzeltMainForm::acPrintNowExecute() {
    try {
        if (fHvh && fHvh->IsLoaded()) PrintGameHistory(*fHvh, *HistGrid, false);
    } catch (const std::exception& e) {
        ui::dialogs().error(QString::fromLatin1(kApplicationTitle),
                            Log(QStringLiteral("acPrintNow: ") + e.what()));
    }
}
