// Plain forms of the settings object's history calls the main window needs, until the settings object
// offers them: open and save the file as it is, folders from the shared ini.
#include "MainHistoryCalls.h"

#include "TarqFiles.h"
#include "hvhu.h"
#include "uData.h"
#include "uLogging.h"

#include <QFileInfo>

namespace mainhist {

namespace {

QString withSlash(QString folder) {
    if (!folder.isEmpty() && !folder.endsWith(QLatin1Char('/'))) folder += QLatin1Char('/');
    return folder;
}

} // namespace

bool SelectHistory(tConfigData& cfg, const QString& file) {
    if (cfg.SelectHistory(file)) return true;
    tHvh* hvh = cfg.CurrentHistory();
    if (!hvh || file.isEmpty() || !QFileInfo(file).isFile()) return false;
    hvh->SetReadOnly(false);
    if (!hvh->LoadFromFile(file) || !hvh->IsLoaded()) return false;
    if (cfg.SharedIni) cfg.SharedIni->SetLastHistory(file);
    cfg.SetUseEzhFiles(hvh->IsEzhKind());
    return true;
}

QString HistoryPathFor(tConfigData& cfg, const QString& name) {
    if (name.isEmpty()) return QString();
    const QString bare = QFileInfo(name).completeBaseName();
    QString path = withSlash(cfg.HistoryFolder);
    if (!bare.isEmpty()) path += bare + cfg.HistoryExt;
    return path;
}

QString GetLastHistory(tConfigData& cfg) {
    return cfg.SharedIni ? HistoryPathFor(cfg, cfg.SharedIni->LastHistory()) : QString();
}

void UseHistoryFolder(tConfigData& cfg, const QString& folder) {
    const QString f = withSlash(folder);
    if (f.isEmpty() || !QFileInfo(f).isDir()) return;
    cfg.HvhDir = f;
    if (cfg.SharedIni) cfg.SharedIni->SetHvhDir(f);
    if (cfg.HistoryExt == QLatin1String(".hvh")) cfg.HistoryFolder = f;
}

bool SaveHvh(tConfigData& cfg) {
    tHvh* hvh = cfg.CurrentHistory();
    if (!hvh) return false;
    hvh->SetLoaded(true);
    return hvh->SaveToFile() && !hvh->IsModified();
}

void ClearPicks(tConfigData& cfg) {
    if (tHvh* hvh = cfg.CurrentHistory(); hvh && hvh->IsLoaded()) hvh->ClearPicks();
}

QString RangeCaption(tConfigData& cfg) {
    const tHvh* hvh = cfg.CurrentHistory();
    if (!hvh || !hvh->IsLoaded()) return QStringLiteral("Range: No file selected");
    return QStringLiteral("Range: %1 - %2 (%3 - %4)")
        .arg(hvh->RangeFirst())
        .arg(hvh->RangeLast())
        .arg(hvh->DrawingDateText(hvh->RangeFirst()), hvh->DrawingDateText(hvh->RangeLast()));
}

QString RangeHint(tConfigData& cfg) {
    const tHvh* hvh = cfg.CurrentHistory();
    const int count = hvh && hvh->IsLoaded() ? std::max(0, hvh->RangeLast() - hvh->RangeFirst() + 1) : 0;
    return QStringLiteral("Active range includes ") + QString::number(count) +
           QStringLiteral(" drawings. Entries outside this range, while still in the file, are not used in "
                          "calculations. Click here or on the Range Button to change the selected range. "
                          "(F3 or CTRL+R to open RANGE with keyboard)");
}

QString GetWebLink(tConfigData&, const QString&) {
    return QString();
}

void StartupInternetChecks(tConfigData&) {}

} // namespace mainhist
