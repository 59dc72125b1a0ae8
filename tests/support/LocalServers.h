// Local HTTPS and FTP-over-TLS servers for the web-access tests: loopback only, any free port, a
// certificate made at test time and trusted through a CA file, never by switching verification off.
#pragma once

#include <QProcess>
#include <QString>
#include <QStringList>
#include <memory>

class QTemporaryDir;

namespace testsupport {

// A test CA and a server certificate it signed for 127.0.0.1, plus a second CA that signed nothing the
// servers use (a client trusting only it must refuse them). Made once per test executable.
struct TestPki {
    QString caFile;      // trust this to reach the servers
    QString otherCaFile; // an unrelated CA
    QString certFile;    // server certificate (subjectAltName IP:127.0.0.1)
    QString keyFile;     // its private key
    bool ok = false;
};
const TestPki& testPki();

// A server process started from a script in tests/support; stopped when the object goes.
class LocalServer {
public:
    virtual ~LocalServer();
    LocalServer(const LocalServer&) = delete;
    LocalServer& operator=(const LocalServer&) = delete;

    bool isRunning() const { return m_port != 0; }
    quint16 port() const { return m_port; }
    // "127.0.0.1:<port>"
    QString hostPort() const;
    // Why it failed to start, for the test's message.
    QString error() const { return m_error; }

protected:
    LocalServer() = default;
    void start(const QString& script, QStringList args);

    std::unique_ptr<QTemporaryDir> m_work;

private:
    QProcess m_process;
    quint16 m_port = 0;
    QString m_error;
};

// Serves the files of rootDir with Content-Length and Last-Modified, and crafted answers under "/_/":
// /_/status/<code> (that status with an HTML body), /_/notfoundpage (a "not found" page with 200),
// /_/nolength, /_/short/<announced>/<sent> (truncating), /_/bytes/<n>, /_/redirect?to=<address>, and
// the hostile ones: /_/silent (never answers), /_/trickle/<announced> (a byte every half second),
// /_/stream/<n> (n bytes without a length), /_/announce/<n> (announces n bytes, sends 10); a file whose
// name ends in ".cut" is announced whole and cut off after half of it.
class LocalHttpsServer : public LocalServer {
public:
    explicit LocalHttpsServer(const QString& rootDir);
    // "127.0.0.1:<port>/" + path (no scheme, as the program's callers pass addresses).
    QString address(const QString& path) const;
    // Every request so far as "METHOD path user-agent".
    QStringList requests() const;

private:
    QString m_log;
};

// One user with a password, home in rootDir, TLS required on control and data connections (or, with
// tls false, a server without TLS, to show that a client refuses to log in there).
class LocalFtpsServer : public LocalServer {
public:
    LocalFtpsServer(const QString& rootDir, const QString& user, const QString& password, bool tls = true);
};

} // namespace testsupport
