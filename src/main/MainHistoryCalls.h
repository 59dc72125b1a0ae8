// The main window's calls into the settings object's current-history selection, saving, range texts, web
// links and start-up checks, in one place.
#pragma once

#include <QString>

class tConfigData;

namespace mainhist {

// Opens the file as the current history; true when it is loaded.
bool SelectHistory(tConfigData& cfg, const QString& file);
// The last history of the previous run as a path in the history folder, '' when none.
QString GetLastHistory(tConfigData& cfg);
// Sets the folders of both history kinds back to these (a file opened from elsewhere must not change them);
// a folder that no longer exists is left alone.
void RestoreHistoryFolders(tConfigData& cfg, const QString& hvhFolder, const QString& ezhFolder);
// The bare name of name in the history folder with the history extension; '' for an empty name.
QString HistoryPathFor(tConfigData& cfg, const QString& name);
// Saves the current history; false when it was not written, and the history then stays modified.
bool SaveHvh(tConfigData& cfg);
void ClearPicks(tConfigData& cfg);
QString RangeCaption(tConfigData& cfg);
QString RangeHint(tConfigData& cfg);
// The primary web link of a history, '' when none is known.
QString GetWebLink(tConfigData& cfg, const QString& bareName);
void StartupInternetChecks(tConfigData& cfg);

} // namespace mainhist
