// Rookvale's start-up as a user meets it: from exec to the first painted main window, on the demo 6/49
// history, with a fresh home under the offscreen platform; and a second start that hands over to the
// running copy and ends. The floor is an empty Qt main window started and painted the same way.
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <arpa/inet.h>
#include <benchmark/benchmark.h>
#include <memory>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// A program folder of its own (the program and its data beside it, as in a build tree), so that every
// fresh start also finds no settings of an earlier one.
struct Sandbox {
    QTemporaryDir dir;
    QString exe, demo, runtime;
    Sandbox() {
        exe = dir.filePath(QStringLiteral("rookvale"));
        QDir().mkpath(dir.filePath(QStringLiteral("data")));
        demo = dir.filePath(QStringLiteral("data/demo649.hvh"));
        runtime = dir.filePath(QStringLiteral("run"));
        QDir().mkpath(runtime);
        QFile::setPermissions(runtime, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
        if (!QFile::copy(QStringLiteral(RV_ROOKVALE), exe) ||
            !QFile::copy(QStringLiteral(RV_BUILD_DATA "/demo649.hvh"), demo) ||
            !QFile::copy(QStringLiteral(RV_BUILD_DATA "/abbrev.dat"),
                         dir.filePath(QStringLiteral("data/abbrev.dat"))))
            std::abort();
        QFile::setPermissions(exe, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    }
    void forgetSettings() const {
        QFile::remove(dir.filePath(QStringLiteral("rookvale.ini")));
        QFile::remove(dir.filePath(QStringLiteral("rookvale.log")));
    }
};

Sandbox& sandbox() {
    static Sandbox s;
    return s;
}

QProcessEnvironment environment(const QString& home, const QString& report) {
    QProcessEnvironment env;
    env.insert(QStringLiteral("PATH"), QStringLiteral("/usr/bin:/bin"));
    env.insert(QStringLiteral("HOME"), home);
    env.insert(QStringLiteral("XDG_RUNTIME_DIR"), sandbox().runtime);
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    env.insert(QStringLiteral("ROOKVALE_REPORT_SHOWN"), report);
    return env;
}

// Starts the program and answers the seconds until it reports its painted window; -1 when it never does.
double timeToShown(QProcess& p, const QString& program, const QStringList& args) {
    QElapsedTimer timer;
    timer.start();
    p.start(program, args);
    QByteArray out;
    while (!out.contains("main window shown")) {
        if (!p.waitForReadyRead(30000)) return -1;
        out += p.readAllStandardOutput();
    }
    return double(timer.nsecsElapsed()) / 1e9;
}

void BM_StartToShownFloorEmptyWindow(benchmark::State& state) {
    for (auto _ : state) {
        QTemporaryDir home;
        QProcess p;
        p.setProcessEnvironment(environment(home.path(), QStringLiteral("quit")));
        const double s = timeToShown(p, QStringLiteral(RV_EMPTY_WINDOW), {});
        p.waitForFinished(30000);
        if (s < 0) state.SkipWithError("the empty window never showed");
        state.SetIterationTime(std::max(s, 0.0));
    }
}
BENCHMARK(BM_StartToShownFloorEmptyWindow)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

// A first start: no settings, a fresh home, the demo history on the command line.
void BM_FreshStartToShownMainWindow(benchmark::State& state) {
    const Sandbox& box = sandbox();
    for (auto _ : state) {
        box.forgetSettings();
        QTemporaryDir home;
        QProcess p;
        p.setProcessEnvironment(environment(home.path(), QStringLiteral("quit")));
        const double s = timeToShown(p, box.exe, {box.demo});
        p.waitForFinished(30000);
        if (s < 0) state.SkipWithError("the main window never showed");
        state.SetIterationTime(std::max(s, 0.0));
    }
}
BENCHMARK(BM_FreshStartToShownMainWindow)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

// A maker's site that accepts connections and never answers: the kernel completes them, nobody reads.
// Its port, or 0 when no socket could be made.
int silentSitePort() {
    static int port = [] {
        const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
        sockaddr_in a{};
        a.sin_family = AF_INET;
        a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
        socklen_t len = sizeof a;
        if (fd < 0 || ::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(fd, 64) != 0 ||
            ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len) != 0)
            return 0;
        return int(ntohs(a.sin_port));
    }();
    return port;
}

// A start whose settings name a silent site: the window shows before anything is asked of it (it once
// waited behind the splash for the connection's time-out).
void BM_StartToShownWithASilentSite(benchmark::State& state) {
    const Sandbox& box = sandbox();
    if (silentSitePort() == 0) {
        state.SkipWithError("no silent site");
        return;
    }
    for (auto _ : state) {
        box.forgetSettings();
        QFile ini(box.dir.filePath(QStringLiteral("rookvale.ini")));
        if (!ini.open(QIODevice::WriteOnly)) std::abort();
        ini.write(QStringLiteral("[rookvale]\nmakersite=127.0.0.1:%1\n").arg(silentSitePort()).toUtf8());
        ini.close();
        QTemporaryDir home;
        QProcess p;
        p.setProcessEnvironment(environment(home.path(), QStringLiteral("quit")));
        const double s = timeToShown(p, box.exe, {box.demo});
        p.kill();
        p.waitForFinished(30000);
        if (s < 0) state.SkipWithError("the main window never showed");
        state.SetIterationTime(std::max(s, 0.0));
    }
}
BENCHMARK(BM_StartToShownWithASilentSite)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(10);

// A second start while the first runs: it asks the first to show itself and ends.
void BM_SecondStartHandsOver(benchmark::State& state) {
    const Sandbox& box = sandbox();
    box.forgetSettings();
    QTemporaryDir home;
    QProcess first;
    first.setProcessEnvironment(environment(home.path(), QStringLiteral("1")));
    if (timeToShown(first, box.exe, {box.demo}) < 0) {
        state.SkipWithError("the first copy never showed");
        return;
    }
    for (auto _ : state) {
        QProcess second;
        second.setProcessEnvironment(environment(home.path(), QString()));
        QElapsedTimer timer;
        timer.start();
        second.start(box.exe, {box.demo});
        const bool ended = second.waitForFinished(30000) && second.exitCode() == 0;
        state.SetIterationTime(double(timer.nsecsElapsed()) / 1e9);
        if (!ended) state.SkipWithError("the second start did not hand over");
    }
    first.kill();
    first.waitForFinished(30000);
}
BENCHMARK(BM_SecondStartHandsOver)->UseManualTime()->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace
