// Starts the local test servers and makes their certificates with the openssl command.
#include "LocalServers.h"

#include "TestEnv.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QThread>

namespace testsupport {
namespace {

bool runOpenssl(const QStringList& args, QString& error) {
    QProcess p;
    // With both channels merged, readAll() below also returns what openssl writes to its error
    // output.
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral("openssl"), args);
    // The wait also fails when openssl could not be started, so a missing program takes the same
    // path as a timeout, a crash or a non-zero exit code.
    if (!p.waitForFinished(30000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        error = QStringLiteral("openssl %1: %2").arg(args.join(' '), QString::fromLocal8Bit(p.readAll()));
        return false;
    }
    return true;
}

// Makes a self-signed authority, valid for two days, with an unencrypted key so that no passphrase
// is asked for. The name serves both as the subject and as the stem of the two file names.
bool makeCa(const QString& dir, const QString& name, QString& error) {
    return runOpenssl({"req", "-x509", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:P-256", "-nodes",
                       "-days", "2", "-subj", "/CN=" + name, "-keyout", dir + "/" + name + ".key", "-out",
                       dir + "/" + name + ".pem", "-addext", "basicConstraints=critical,CA:TRUE", "-addext",
                       "keyUsage=critical,keyCertSign,cRLSign"},
                      error);
}

TestPki makePki() {
    TestPki pki;
    const QString dir = homeDir() + QStringLiteral("/test-pki");
    QDir().mkpath(dir);
    QString error;
    const QString ext = dir + QStringLiteral("/server.ext");
    QFile f(ext);
    if (!f.open(QIODevice::WriteOnly)) return pki;
    // Clients connect to an IP address, so the certificate must name it as an IP entry; a host
    // name entry would not match.
    f.write("subjectAltName=IP:127.0.0.1\nbasicConstraints=CA:FALSE\nextendedKeyUsage=serverAuth\n");
    // Closing writes the buffered text out before openssl reads the file.
    f.close();
    // The order matters: the server certificate is signed with the key of testca, which must exist
    // by then. The chain stops at the first failure, leaving that command's output in the error
    // text. The second authority signs nothing here, so the server certificate does not verify
    // against it.
    const bool ok =
        makeCa(dir, QStringLiteral("testca"), error) && makeCa(dir, QStringLiteral("otherca"), error) &&
        runOpenssl({"req", "-newkey", "ec", "-pkeyopt", "ec_paramgen_curve:P-256", "-nodes", "-subj",
                    "/CN=127.0.0.1", "-keyout", dir + "/server.key", "-out", dir + "/server.csr"},
                   error) &&
        runOpenssl({"x509", "-req", "-in", dir + "/server.csr", "-CA", dir + "/testca.pem", "-CAkey",
                    dir + "/testca.key", "-CAcreateserial", "-days", "2", "-extfile", ext, "-out",
                    dir + "/server.pem"},
                   error);
    if (!ok) {
        qWarning("%s", qPrintable(error));
        return pki;
    }
    pki.caFile = dir + QStringLiteral("/testca.pem");
    pki.otherCaFile = dir + QStringLiteral("/otherca.pem");
    pki.certFile = dir + QStringLiteral("/server.pem");
    pki.keyFile = dir + QStringLiteral("/server.key");
    pki.ok = true;
    return pki;
}

QString supportScript(const QString& name) {
    return QStringLiteral(RV_TEST_SUPPORT_DIR "/") + name;
}

} // namespace

// The certificates are made on the first call and shared for the rest of the process. A failed
// attempt is kept as well and not tried again.
const TestPki& testPki() {
    static const TestPki pki = makePki();
    return pki;
}

LocalServer::~LocalServer() {
    // The server is first asked to end and is killed only if it is still running after three
    // seconds.
    if (m_process.state() != QProcess::NotRunning) {
        m_process.terminate();
        if (!m_process.waitForFinished(3000)) {
            m_process.kill();
            m_process.waitForFinished(3000);
        }
    }
}

QString LocalServer::hostPort() const {
    return QStringLiteral("127.0.0.1:%1").arg(m_port);
}

// The constructors must create the work folder before calling this, because the port file goes
// there. The outcome is left in the port or in the error text.
void LocalServer::start(const QString& script, QStringList args) {
    const TestPki& pki = testPki();
    if (!pki.ok) {
        m_error = QStringLiteral("no test certificate");
        return;
    }
    const QString portFile = m_work->filePath(QStringLiteral("port"));
    args = QStringList{supportScript(script), "--cert",      pki.certFile, "--key",
                       pki.keyFile,           "--port-file", portFile} +
           args;
    m_process.setProcessChannelMode(QProcess::ForwardedChannels);
    // Debian's interpreter: the one that sees the distribution's server modules.
    m_process.start(QStringLiteral("/usr/bin/python3"), args);
    if (!m_process.waitForStarted(10000)) {
        m_error = QStringLiteral("cannot start /usr/bin/python3: ") + m_process.errorString();
        return;
    }
    QElapsedTimer timer;
    timer.start();
    // The server reports its port through the file, which is polled every 20 ms. A file that is
    // missing or still empty gives no valid number, so the loop goes on.
    while (timer.elapsed() < 60000) { // a busy machine may take long to start the interpreter
        QFile f(portFile);
        if (f.open(QIODevice::ReadOnly)) {
            bool ok = false;
            const uint port = QString::fromLatin1(f.readAll()).trimmed().toUInt(&ok);
            if (ok && port > 0 && port < 65536) {
                m_port = static_cast<quint16>(port);
                return;
            }
        }
        if (m_process.state() == QProcess::NotRunning) break;
        QThread::msleep(20);
    }
    m_error = QStringLiteral("%1 did not report its port").arg(script);
}

LocalHttpsServer::LocalHttpsServer(const QString& rootDir) {
    m_work = std::make_unique<QTemporaryDir>(homeDir() + QStringLiteral("/server-XXXXXX"));
    m_log = m_work->filePath(QStringLiteral("requests.log"));
    start(QStringLiteral("https_server.py"), {"--root", rootDir, "--log", m_log});
}

QString LocalHttpsServer::address(const QString& path) const {
    // The slash is added here, so the path is given without a leading one. The result has no
    // scheme.
    return hostPort() + '/' + path;
}

QStringList LocalHttpsServer::requests() const {
    QFile f(m_log);
    // A log that cannot be opened, such as one not yet written, counts as no requests.
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QString::fromUtf8(f.readAll()).split('\n', Qt::SkipEmptyParts);
}

LocalFtpsServer::LocalFtpsServer(const QString& rootDir, const QString& user, const QString& password,
                                 bool tls) {
    m_work = std::make_unique<QTemporaryDir>(homeDir() + QStringLiteral("/server-XXXXXX"));
    QStringList args{"--root", rootDir, "--user", user, "--password", password};
    // TLS is the script's default. A plain server is still started with the certificate options,
    // so it needs the test certificates too.
    if (!tls) args << "--plain";
    start(QStringLiteral("ftps_server.py"), args);
}

} // namespace testsupport
