// The maker's web files as the settings object reaches them: the size, date and content of a file on the
// maker's server. One small interface, so tests point it at a local server.
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <functional>
#include <memory>

class tWebFiles {
public:
    virtual ~tWebFiles() = default;
    // The file's size, 0 when it is absent or the server cannot be reached.
    virtual qint64 FileSize(const QString& path) = 0;
    // The file's last-modified time, invalid when unknown.
    virtual QDateTime FileDate(const QString& path) = 0;
    // The whole file, shown in the download progress window under the caption; empty on failure. note
    // says how the download went.
    virtual QByteArray GetFile(const QString& caption, const QString& path, QString& note) = 0;
};

// Over the program's HTTPS access to one server ("host" or "host:port"); caFile, when given, holds the
// certificates trusted in place of the system's. A server under ".invalid" is never contacted.
class tHttpWebFiles : public tWebFiles {
public:
    explicit tHttpWebFiles(const QString& server, const QString& caFile = QString());
    qint64 FileSize(const QString& path) override;
    QDateTime FileDate(const QString& path) override;
    QByteArray GetFile(const QString& caption, const QString& path, QString& note) override;

private:
    QString address(const QString& path) const;
    bool offline() const;

    QString fServer;
    QString fCaFile;
};

// Makes the web files of the settings objects created afterwards (server: the maker's, from the settings);
// an empty factory restores the plain HTTPS access.
using tWebFilesFactory = std::function<std::unique_ptr<tWebFiles>(const QString& server)>;
void SetWebFilesFactory(tWebFilesFactory factory);
std::unique_ptr<tWebFiles> MakeWebFiles(const QString& server);
// Whether a factory is installed; without one the settings object reaches the site through the versions
// service.
bool HasWebFilesFactory();
