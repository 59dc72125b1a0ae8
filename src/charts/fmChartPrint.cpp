// The chart base form's printing: a grid tab through the print engine after the print dialog, a graph tab
// through the graph's own print dialog.
#include "DialogService.h"
#include "Graph.h"
#include "fmChart.h"
#include "fmPrintReady.h"
#include "hvhu.h"
#include "uData.h"
#include "uPrintSpt.h"

bool TChartForm::PrintGridTab(const QString& title, const QString& tabCode, bool portraitDefault,
                              bool showDialog, const std::function<void(thvp&)>& afterDialog, int kind,
                              tHvh* history, bool newestLast) {
    tConfigData* cfg = ConfigData();
    thvp job(title, Grid, tReportKind(kind), QStringLiteral("RPT #") + tabCode, history);
    job.NewestLast = newestLast;
    job.Options.Portrait =
        cfg ? cfg->GetBool(fSection, QStringLiteral("Portrait"), portraitDefault) : portraitDefault;
    if (!ShowPrintDialog(job, showDialog)) return false;
    // Only choices made in the dialog are kept; printing at once leaves the settings as they are.
    if (showDialog) {
        if (cfg) cfg->SetBool(fSection, QStringLiteral("Portrait"), job.Options.Portrait, portraitDefault);
        SavePrinterSettings(job);
    }
    // Fields a chart sets once the dialog is done (notes, blocks, gutter, lines) hold when the job prints.
    if (afterDialog) afterDialog(job);
    if (job.PrintGrid()) return true;
    ui::dialogs().error(QStringLiteral("Print"), job.LastError, this);
    return false;
}

bool TChartForm::PrintGraphTab() {
    return peGraph1->PrintWithDialog(true);
}

QString TChartForm::ReportTitle(const QString& title) const {
    return QString(title).replace(QStringLiteral("%s"), fHistory ? fHistory->GameName() : QString());
}
