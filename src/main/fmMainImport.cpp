// The main window's Import and Properties commands.
#include "fmMainImport.h"

#include "fmHvhProp.h"
#include "fmImport.h"
#include "fmMain.h"
#include "hvhu.h"

void ImportDrawingsCommand(TEvzeltMainForm& main) {
    if (!main.Hvh()) return;
    ExecuteImportForm(&main);
    main.RefreshHistory(main.Hvh()->IsModified());
}

bool HistoryPropertiesCommand(TEvzeltMainForm& main) {
    if (!main.Hvh()) return false;
    const bool saved = ExecuteHvhPropForm(*main.Hvh());
    main.RefreshHistory(main.Hvh()->IsModified());
    return saved;
}
