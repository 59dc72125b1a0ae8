// Export of any grid to a .csv or .txt file.
#pragma once

#include <QString>

namespace ui { class StringGrid; }

// name: the export name ("Chart_2", "Chart_3-b", "Hit_With_Chart"); the rules are kept per name.
void ExecuteExportForm(const QString& name, ui::StringGrid& grid);
