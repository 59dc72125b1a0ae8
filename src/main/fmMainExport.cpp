// The main window's export of its history grid to a text file.
#include "fmExport.h"
#include "fmMain.h"

#include <QAction>

void TEvzeltMainForm::buildExportAction() {
    acExport = new QAction(QStringLiteral("Export Grid to Text"), this);
    acExport->setObjectName(QStringLiteral("acExport"));
    acExport->setShortcut(QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_E));
    addAction(acExport);
    connect(acExport, &QAction::triggered, this, &TEvzeltMainForm::acExportExecute);
}

void TEvzeltMainForm::acExportExecute() {
    ExecuteExportForm(QStringLiteral("Chart_2"), *HistGrid);
}
