// The main window's Import and Properties commands, for its menus to call: each shows its dialog over the
// current history and then shows the history again.
#pragma once

class TEvzeltMainForm;

void ImportDrawingsCommand(TEvzeltMainForm& main);
// True when the properties were saved.
bool HistoryPropertiesCommand(TEvzeltMainForm& main);
