// The single-instance rule of the program: the lock, the request socket and the hand-over of a second start.
#include "SingleInstance.h"

#include "TarqFiles.h"
#include "uLogging.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QLocalServer>
#include <QLocalSocket>
#include <QStandardPaths>
#include <unistd.h>

namespace {

constexpr char kRestoreRequest[] = "restore\n";
// "open " and a file's absolute path, UTF-8, on one line.
constexpr char kOpenRequest[] = "open ";
constexpr char kRestoreAnswer[] = "ok\n";
constexpr qint64 kMaxRequest = 8192;
// A socket path must fit the system's limit of 107 bytes; long program paths keep their tail and a hash.
constexpr qsizetype kMaxKeyLength = 48;

// A folder only this user can enter: ours and mode 0700 (made so when it is ours).
bool privateFolder(const QString& folder) {
    constexpr auto kOwnerOnly = QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner;
    if (folder.isEmpty() || !QDir().mkpath(folder)) return false;
    const QFileInfo info(folder);
    if (!info.isDir() || info.isSymLink() || info.ownerId() != ::getuid()) return false;
    const auto all = QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ExeGroup |
                     QFileDevice::ReadOther | QFileDevice::WriteOther | QFileDevice::ExeOther;
    if ((info.permissions() & all) == 0 && (info.permissions() & kOwnerOnly) == kOwnerOnly) return true;
    return QFile::setPermissions(folder, kOwnerOnly);
}

// The user's runtime folder, or without one a folder of the user's own below the cache folder; never the
// shared temporary folder, where another user could hold the lock or the socket first.
QString userRuntimeFolder() {
    const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
    if (!runtime.isEmpty() && QFileInfo(runtime).isDir()) return runtime;
    const QString own = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation) +
                        QStringLiteral("/rookvale-runtime");
    return privateFolder(own) ? own : QString();
}

} // namespace

tSingleInstance::tSingleInstance(const QString& programPath, const QString& runtimeFolder, QObject* parent)
    : QObject(parent), m_key(InstanceKey(programPath)), m_folder(runtimeFolder) {
    if (m_folder.isEmpty()) m_folder = userRuntimeFolder();
}

tSingleInstance::~tSingleInstance() {
    if (m_server) m_server->close();
}

QString tSingleInstance::InstanceKey(const QString& programPath) {
    const QString name = InstanceMutexName(programPath);
    if (name.size() <= kMaxKeyLength) return name;
    const QByteArray hash =
        QCryptographicHash::hash(name.toUtf8(), QCryptographicHash::Sha1).toHex().left(16);
    return name.right(kMaxKeyLength - 17) + QLatin1Char('-') + QString::fromLatin1(hash);
}

QString tSingleInstance::LockPath() const {
    return m_folder + QLatin1Char('/') + m_key + QStringLiteral(".lock");
}

QString tSingleInstance::SocketPath() const {
    return m_folder + QLatin1Char('/') + m_key + QStringLiteral(".sock");
}

bool tSingleInstance::Claim() {
    if (m_folder.isEmpty()) {
        Log(QStringLiteral("Single instance: no private folder for the lock; running as the only copy"));
        return true;
    }
    QDir().mkpath(m_folder);
    m_lock = std::make_unique<QLockFile>(LockPath());
    // Only a lock whose process is gone counts as stale, however old it is.
    m_lock->setStaleLockTime(0);
    if (!m_lock->tryLock(0)) {
        if (m_lock->error() == QLockFile::LockFailedError) return false;
        // The lock cannot be made at all: run as the only copy.
        Log(QStringLiteral("Single instance: no lock file at %1").arg(LockPath()));
        m_lock.reset();
        return true;
    }
    // A copy that was killed leaves its socket behind.
    QLocalServer::removeServer(SocketPath());
    m_server = new QLocalServer(this);
    m_server->setSocketOptions(QLocalServer::UserAccessOption);
    if (!m_server->listen(SocketPath())) {
        Log(QStringLiteral("Single instance: cannot listen at %1 - %2")
                .arg(SocketPath(), m_server->errorString()));
        return true;
    }
    connect(m_server, &QLocalServer::newConnection, this, &tSingleInstance::onNewConnection);
    return true;
}

void tSingleInstance::onNewConnection() {
    while (QLocalSocket* socket = m_server->nextPendingConnection()) {
        connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
        connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
            // A request is one line; anything else is dropped with the connection.
            if (!socket->canReadLine()) {
                if (socket->bytesAvailable() > kMaxRequest) socket->abort();
                return;
            }
            const QByteArray line = socket->readLine(kMaxRequest);
            QString file;
            if (line.startsWith(kOpenRequest) && line.endsWith('\n'))
                file = QString::fromUtf8(line.mid(qsizetype(sizeof kOpenRequest) - 1).chopped(1));
            const bool open = file.startsWith(QLatin1Char('/'));
            if (line == kRestoreRequest || open) {
                socket->write(kRestoreAnswer);
                socket->flush();
                emit restoreRequested();
                if (open) emit openRequested(file);
            }
            socket->disconnectFromServer();
        });
    }
}

bool tSingleInstance::AskRunningCopyToRestore(int timeoutMs, const QString& file) {
    QByteArray request = kRestoreRequest;
    if (!file.isEmpty()) {
        const QString path = QFileInfo(file).absoluteFilePath();
        // A name with a line break cannot be handed over on one line.
        if (path.contains(QLatin1Char('\n')) || path.contains(QLatin1Char('\r'))) return false;
        request = kOpenRequest + path.toUtf8() + '\n';
        if (request.size() > kMaxRequest) return false;
    }
    QLocalSocket socket;
    socket.connectToServer(SocketPath());
    if (!socket.waitForConnected(timeoutMs)) return false;
    socket.write(request);
    if (!socket.waitForBytesWritten(timeoutMs)) return false;
    while (!socket.canReadLine()) {
        if (!socket.waitForReadyRead(timeoutMs)) return false;
    }
    return socket.readLine(64) == kRestoreAnswer;
}
