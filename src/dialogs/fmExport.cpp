// Stand-in until the export dialog is built.
#include "fmExport.h"

void ExecuteExportForm(const QString&, ui::StringGrid&) {} // TODO(feature): the export dialog
