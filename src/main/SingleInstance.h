// One running copy per program file: a lock file in the user's runtime folder marks the running copy, and a
// local socket of the same name lets a second start ask that copy to restore and raise its window.
#pragma once

#include <QLockFile>
#include <QObject>
#include <QString>
#include <memory>

class QLocalServer;

class tSingleInstance : public QObject {
    Q_OBJECT
public:
    // runtimeFolder empty: the user's runtime folder ($XDG_RUNTIME_DIR), or without one the user's own
    // folder "rookvale-runtime" (mode 0700) in the cache folder.
    explicit tSingleInstance(const QString& programPath, const QString& runtimeFolder = QString(),
                             QObject* parent = nullptr);
    ~tSingleInstance() override;

    // True when this copy may run: it now holds the lock (taking over one left by a copy that was killed)
    // and listens for requests, or the lock could not be made at all. False when another copy runs.
    bool Claim();
    // Asks the running copy to restore and raise its window, and to open the file when one is named (an
    // absolute path); true when it took the request.
    bool AskRunningCopyToRestore(int timeoutMs = 3000, const QString& file = QString());

    // The instance name of the program path, short enough for a socket path.
    static QString InstanceKey(const QString& programPath);
    QString LockPath() const;
    QString SocketPath() const;

signals:
    // A later start asked this copy to show itself.
    void restoreRequested();
    // A later start handed over a file to open (after restoreRequested).
    void openRequested(const QString& file);

private:
    void onNewConnection();

    QString m_key;
    QString m_folder;
    std::unique_ptr<QLockFile> m_lock;
    QLocalServer* m_server = nullptr;
};
