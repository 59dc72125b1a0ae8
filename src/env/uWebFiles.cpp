// The maker's web files over the program's HTTPS access, with the download progress window.
#include "uWebFiles.h"

#include "fmDlProgress.h"
#include "uWWW.h"

#include <QApplication>

namespace {

// Hands out an object that fetches sizes, dates and contents from one server, made by the
// installed factory or else the HTTPS one. The HTTPS object keeps only the server and the
// certificate file, and opens a fresh access object for each request. Every request first checks
// that there is a real host to ask.
tWebFilesFactory& factory() {
    static tWebFilesFactory f;
    return f;
}

} // namespace

void SetWebFilesFactory(tWebFilesFactory f) {
    factory() = std::move(f);
}

bool HasWebFilesFactory() {
    return static_cast<bool>(factory());
}

std::unique_ptr<tWebFiles> MakeWebFiles(const QString& server) {
    if (factory()) return factory()(server);
    return std::make_unique<tHttpWebFiles>(server);
}

tHttpWebFiles::tHttpWebFiles(const QString& server, const QString& caFile)
    : fServer(server), fCaFile(caFile) {}

QString tHttpWebFiles::address(const QString& path) const {
    // Puts exactly one slash between server and path when the path has none: "h" and "a/b" give
    // "h/a/b".
    return fServer + (path.startsWith(QLatin1Char('/')) ? path : QLatin1Char('/') + path);
}

bool tHttpWebFiles::offline() const {
    // A reserved name is the placeholder for a server not yet set.
    const QString host = fServer.section(QLatin1Char(':'), 0, 0);
    // The port is cut off before the test, so "name:8080" is judged as "name".
    return host.isEmpty() || IsReservedHostName(host);
}

qint64 tHttpWebFiles::FileSize(const QString& path) {
    if (offline()) return 0;
    thttpAccess web(fServer, QString(), QString());
    web.SetCAFile(fCaFile);
    // A negative size from the access object is reported as 0, the value for an absent file.
    return std::max<qint64>(0, web.GetFileSize(address(path)));
}

QDateTime tHttpWebFiles::FileDate(const QString& path) {
    if (offline()) return {};
    thttpAccess web(fServer, QString(), QString());
    web.SetCAFile(fCaFile);
    return web.GetFileDate(address(path));
}

QByteArray tHttpWebFiles::GetFile(const QString& caption, const QString& path, QString& note) {
    QByteArray content;
    if (offline()) {
        note = QStringLiteral("No web site to download from.");
        return content;
    }
    thttpAccess web(fServer, QString(), QString());
    web.SetCAFile(fCaFile);
    const QString url = address(path);
    std::unique_ptr<TdlProgressForm> form;
    // Widgets need a QApplication; under a plain core application the download runs without a
    // window.
    if (qobject_cast<QApplication*>(QCoreApplication::instance())) {
        form = std::make_unique<TdlProgressForm>();
        form->Start(caption, thttpAccess::DisplayName(url), 0);
        form->show();
        web.SetProgressCallback(form->ProgressCallback());
    }
    web.GetFile(url, content);
    const bool cancelled = form && form->Cancelled();
    // Success is judged by the content alone, so a file of zero bytes is reported as failed, or as
    // cancelled if the user pressed for that.
    note = content.isEmpty() ? (cancelled ? QStringLiteral("Download of %1 cancelled.")
                                          : QStringLiteral("Download of %1 failed."))
                                   .arg(thttpAccess::DisplayName(url))
                             : QStringLiteral("Downloaded %1 bytes of %2.")
                                   .arg(content.size())
                                   .arg(thttpAccess::DisplayName(url));
    return content;
}
