// The main window's run-time filters: the command that runs the filters dialog, and the stored ballset
// filter applied when a history is opened.
#include "Fmt.h"
#include "HistoryGrid.h"
#include "fmChartO.h"
#include "fmMain.h"
#include "hvhu.h"
#include "uData.h"
#include "uLogging.h"
#include "uRuntimeFilters.h"

#include "DialogService.h"

#include <QAction>
#include <QFileInfo>
#include <QStackedWidget>

void TEvzeltMainForm::buildFilterAction() {
    acChartORun = new QAction(QStringLiteral("O: History View Filters"), this);
    acChartORun->setObjectName(QStringLiteral("acChartORun"));
    acChartORun->setProperty("category", QStringLiteral("Charts"));
    connect(acChartORun, &QAction::triggered, this, &TEvzeltMainForm::acChartORunExecute);
}

void TEvzeltMainForm::ApplyAutoFilter() {
    tConfigData* cfg = ConfigData();
    if (!cfg || !fHvh || !fHvh->IsLoaded()) return;
    const QString stored = cfg->GetAutoFilter();
    if (rtf::ApplyBallsetFilter(*fHvh, stored)) {
        LogFmt(QStringLiteral("Automatic filter %s kept %d drawings"), {stored, fHvh->DrawingCount()});
    } else if (!stored.trimmed().isEmpty() && fHvh->DrawingCount() > 0) {
        // The history stays whole; the user is told why the filter seems not to work.
        const QString text = LogFmt(
            QStringLiteral("Automatic filter %s matches no drawing of %s: the history is shown unfiltered."),
            {stored, fHvh->BareFileName()});
        ui::dialogs().information(QStringLiteral("Automatic Filter"), text, this);
    }
}

void TEvzeltMainForm::acChartORunExecute() {
    tConfigData* cfg = ConfigData();
    if (fRunningFilters || !cfg || !fHvh || !fHvh->IsLoaded()) return;
    fRunningFilters = true;
    struct Guard {
        bool& flag;
        ~Guard() { flag = false; }
    } guard{fRunningFilters};
    try {
        // Apply drops drawings from memory and Clear Filters reloads the file: unsaved edits are offered a
        // save first, and a cancel keeps the dialog closed.
        if (fHvh->IsModified() && !fHvh->IsTemporary() && !fHvh->IsReadOnly()) {
            const QFileInfo file(fHvh->FileName());
            const ui::Answer answer = ui::dialogs().message(
                QStringLiteral("History File Changed"),
                Fmt(QStringLiteral("Save changes to %s?\r\rto folder %s"), {file.fileName(), file.path()}),
                ui::Icon::Question, ui::Buttons::YesNoCancel, this);
            if (answer == ui::Answer::Cancel || (answer == ui::Answer::Yes && !acSaveHistoryExecute()))
                return;
        }
        cfg->CloseAllCharts();
        fShowingSorted = false;
        HistGrid->ClearSortIndex();
        if (ExecuteChartO(this, [this] { Recalc(); })) {
            acShowUnfiltered->setVisible(fHvh->IsTemporary());
            UpdateRangeLabel();
            Recalc();
            HistGrid->SetCursor(HistGrid->Col(), HistGrid->RowCount() - 1);
            HistGrid->ShowRowAtBottom(HistGrid->RowCount() - 1);
        }
        if (pages->currentWidget() == HistGrid) HistGrid->setFocus();
    } catch (const std::exception& e) {
        Log(QStringLiteral("acChartORunExecute - ") + QString::fromLocal8Bit(e.what()));
        ui::dialogs().information(QString::fromUtf8(kApplicationTitle),
                                  QStringLiteral("acChartORunExecute - ") + QString::fromLocal8Bit(e.what()),
                                  this);
    }
}
