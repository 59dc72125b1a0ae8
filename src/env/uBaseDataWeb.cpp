// The settings object's access to files on the maker's web site.
#include "uBaseData.h"

#include "uLogging.h"
#include "uWebFiles.h"

#include <QUrl>

tWebFiles& TBaseData::WebFiles() {
    if (!fWebFiles) {
        const QUrl site(VersionsAddress);
        const QString server =
            site.port() > 0 ? QStringLiteral("%1:%2").arg(site.host()).arg(site.port()) : site.host();
        fWebFiles = MakeWebFiles(server);
    }
    return *fWebFiles;
}

qint64 TBaseData::WebFileSize(const QString& address) {
    return WebFiles().FileSize(address);
}

QDateTime TBaseData::WebFileDate(const QString& address) {
    return WebFiles().FileDate(address);
}

bool TBaseData::WebGetFile(const QString& caption, const QString& address, QByteArray& text) {
    text = WebFiles().GetFile(caption, address, DownloadNote);
    LogFmt(QStringLiteral("WebGetFile: %s"), {DownloadNote});
    return !text.isEmpty();
}
