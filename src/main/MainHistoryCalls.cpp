// The settings object's history calls the main window needs.
#include "MainHistoryCalls.h"

#include "TarqFiles.h"
#include "hvhu.h"
#include "uData.h"
#include "uLogging.h"

#include <QFileInfo>

namespace mainhist {

bool SelectHistory(tConfigData& cfg, const QString& file) {
    return cfg.SelectHistory(file);
}

QString GetLastHistory(tConfigData& cfg) {
    return cfg.GetLastHistory();
}

// A folder is set only when it is given, exists and differs from the current one. The comparison
// is of plain text, so the same folder spelled differently is set again.
void RestoreHistoryFolders(tConfigData& cfg, const QString& hvhFolder, const QString& ezhFolder) {
    // Each kind keeps its own folder: the ".hvh" folder never takes the ".ezh" one.
    if (!hvhFolder.isEmpty() && QFileInfo(hvhFolder).isDir() && cfg.GetHvhDir() != hvhFolder)
        cfg.UseHistoryFolder(hvhFolder);
    if (!ezhFolder.isEmpty() && QFileInfo(ezhFolder).isDir() && cfg.GetEzhDir() != ezhFolder)
        cfg.SetEzhDir(ezhFolder);
}

QString HistoryPathFor(tConfigData& cfg, const QString& name) {
    return cfg.HistoryPathFor(name);
}

bool SaveHvh(tConfigData& cfg) {
    // Fetched before the save and read after it, so saving must leave this object in place.
    // Without a current history the save is still tried, but the answer is false.
    const tHvh* hvh = cfg.CurrentHistory();
    return cfg.SaveHvh() && hvh && !hvh->IsModified();
}

void ClearPicks(tConfigData& cfg) {
    cfg.ClearPicks();
}

QString RangeCaption(tConfigData& cfg) {
    return cfg.RangeCaption();
}

QString RangeHint(tConfigData& cfg) {
    return cfg.RangeHint();
}

QString GetWebLink(tConfigData& cfg, const QString& bareName) {
    return cfg.GetWebLink(bareName);
}

void StartupInternetChecks(tConfigData& cfg) {
    // The callback holds cfg by reference, so the settings object must still exist whenever the
    // callback runs.
    cfg.StartupInternetChecks([&cfg] { cfg.UpdateHvhLinks(); });
}

} // namespace mainhist
