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
    tHvh* h = main.Hvh();
    // The properties rewrite the file: not for a sorted or filtered view, nor a read-only file.
    if (!h || !h->IsLoaded() || main.RefuseEdit()) return false;
    const bool saved = ExecuteHvhPropForm(*main.Hvh());
    if (saved) {
        main.Hvh()->SetModified(false);
        main.ShowHistory(main.Hvh()->FileName(), true);
    } else {
        // Not shown again from the file: that would drop drawings edited and not yet saved.
        main.RefreshHistory(main.Hvh()->IsModified());
    }
    return saved;
}
