// The single-instance rule, in one process and between real processes of this test program.
#include "SingleInstance.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>
#include <cstdio>
#include <gtest/gtest.h>

namespace {

constexpr char kChildRuntimeVar[] = "RV_INSTANCE_CHILD_RUNTIME";
constexpr char kChildFileVar[] = "RV_INSTANCE_CHILD_FILE";

void say(const char* marker) {
    std::printf("@%s@\n", marker);
    std::fflush(stdout);
}

TEST(SingleInstance, OneCopyPerProgramPathIgnoringCase) {
    QTemporaryDir runtime;
    struct Case {
        const char* second;
        bool runs;
    };
    const Case cases[] = {
        {"/opt/Rook Vale/bin/rookvale", false},
        {"/OPT/rook vale/BIN/Rookvale", false},
        {"/opt/rook vale/copy/rookvale", true},
    };
    tSingleInstance first(QStringLiteral("/opt/Rook Vale/bin/rookvale"), runtime.path());
    ASSERT_TRUE(first.Claim());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.second);
        tSingleInstance second(QString::fromUtf8(c.second), runtime.path());
        EXPECT_EQ(second.Claim(), c.runs);
    }
}

TEST(SingleInstance, LongProgramPathsStillGiveAUsableSocket) {
    QTemporaryDir runtime;
    const QString deep =
        QStringLiteral("/home/someone/") + QString(150, QLatin1Char('x')) + QStringLiteral("/rookvale");
    tSingleInstance first(deep, runtime.path());
    ASSERT_TRUE(first.Claim());
    EXPECT_LT(first.SocketPath().toUtf8().size(), 100);
    EXPECT_NE(tSingleInstance::InstanceKey(deep), tSingleInstance::InstanceKey(deep + QLatin1Char('2')));
}

// Without a runtime folder the lock and the socket go to a folder of the user's own, never the shared
// temporary folder.
TEST(SingleInstance, WithoutARuntimeFolderUsesAPrivateFolderOfTheUser) {
    const QByteArray saved = qgetenv("XDG_RUNTIME_DIR");
    qunsetenv("XDG_RUNTIME_DIR");
    const QString own = QDir::homePath() + QStringLiteral("/.cache/rookvale-runtime");
    QDir().mkpath(own);
    QFile::setPermissions(own, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner |
                                   QFileDevice::ReadOther |
                                   QFileDevice::ExeOther); // loosened: made 0700 again
    {
        tSingleInstance first(QStringLiteral("/opt/rookvale/bin/rookvale"));
        EXPECT_EQ(QFileInfo(first.LockPath()).absolutePath(), own);
        EXPECT_EQ(QFileInfo(first.SocketPath()).absolutePath(), own);
        ASSERT_TRUE(first.Claim());
        EXPECT_EQ(QFileInfo(own).permissions() & 0x7077, // owner, group and others
                  QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
        tSingleInstance second(QStringLiteral("/opt/rookvale/bin/rookvale"));
        EXPECT_FALSE(second.Claim());
    }
    qputenv("XDG_RUNTIME_DIR", saved);
}

// Reads a child's output until the marker appears or the child ends.
bool waitForMarker(QProcess& child, QByteArray& seen, const char* marker, int timeoutMs = 20000) {
    const QByteArray wanted = QByteArray("@") + marker + "@";
    QElapsedTimer timer;
    timer.start();
    while (!seen.contains(wanted)) {
        if (timer.elapsed() > timeoutMs) return false;
        if (!child.waitForReadyRead(200) && child.state() == QProcess::NotRunning) {
            seen += child.readAllStandardOutput();
            return seen.contains(wanted);
        }
        seen += child.readAllStandardOutput();
    }
    return true;
}

// A second start of the same program hands over to the first and ends without a window; once the first
// copy is killed, its lock is taken over by the next start.
TEST(SingleInstance, SecondStartHandsOverAndAKilledCopyIsTakenOver) {
    QTemporaryDir runtime;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QString::fromLatin1(kChildRuntimeVar), runtime.path());
    auto start = [&](QProcess& p) {
        p.setProcessEnvironment(env);
        p.setProcessChannelMode(QProcess::SeparateChannels);
        p.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=SingleInstanceChild.Run")});
        ASSERT_TRUE(p.waitForStarted(10000));
    };

    QProcess first;
    QByteArray firstOut;
    start(first);
    ASSERT_TRUE(waitForMarker(first, firstOut, "first-running")) << firstOut.toStdString();

    QProcess second;
    QByteArray secondOut;
    start(second);
    ASSERT_TRUE(second.waitForFinished(20000));
    secondOut = second.readAllStandardOutput();
    EXPECT_EQ(second.exitCode(), 0);
    EXPECT_TRUE(secondOut.contains("@second-handed-over windows=0@")) << secondOut.toStdString();
    EXPECT_TRUE(waitForMarker(first, firstOut, "restore-requested")) << firstOut.toStdString();

    first.kill();
    ASSERT_TRUE(first.waitForFinished(10000));
    tSingleInstance probe(QCoreApplication::applicationFilePath(), runtime.path());
    ASSERT_TRUE(QFile::exists(probe.LockPath())) << "a killed copy leaves its lock behind";

    QProcess third;
    QByteArray thirdOut;
    start(third);
    EXPECT_TRUE(waitForMarker(third, thirdOut, "first-running")) << thirdOut.toStdString();
    // ...and answers the next start in its turn.
    QProcess fourth;
    start(fourth);
    ASSERT_TRUE(fourth.waitForFinished(20000));
    EXPECT_TRUE(fourth.readAllStandardOutput().contains("@second-handed-over windows=0@"));
    EXPECT_TRUE(waitForMarker(third, thirdOut, "restore-requested")) << thirdOut.toStdString();
    // A start that names a file hands the file over to the running copy.
    const QString file = runtime.path() + QStringLiteral("/some game.hvh");
    env.insert(QString::fromLatin1(kChildFileVar), file);
    QProcess fifth;
    start(fifth);
    ASSERT_TRUE(fifth.waitForFinished(20000));
    EXPECT_EQ(fifth.exitCode(), 0);
    EXPECT_TRUE(fifth.readAllStandardOutput().contains("@second-handed-over windows=0@"));
    EXPECT_TRUE(waitForMarker(third, thirdOut, ("open " + file.toUtf8()).constData())) << thirdOut.toStdString();
    third.kill();
    third.waitForFinished(10000);
}

// The child side of the test above: it runs only when started by it.
TEST(SingleInstanceChild, Run) {
    const QString runtime = qEnvironmentVariable(kChildRuntimeVar);
    if (runtime.isEmpty()) GTEST_SKIP() << "started only by SingleInstance.SecondStartHandsOver...";
    tSingleInstance instance(QCoreApplication::applicationFilePath(), runtime);
    if (!instance.Claim()) {
        const bool taken = instance.AskRunningCopyToRestore(3000, qEnvironmentVariable(kChildFileVar));
        const QByteArray line = QByteArray(taken ? "second-handed-over" : "second-not-taken") +
                                " windows=" + QByteArray::number(QApplication::topLevelWidgets().size());
        say(line.constData());
        return;
    }
    QWidget window;
    window.show();
    QEventLoop loop;
    QObject::connect(&instance, &tSingleInstance::restoreRequested, &loop, [] { say("restore-requested"); });
    QObject::connect(&instance, &tSingleInstance::openRequested, &loop,
                     [](const QString& file) { say(("open " + file.toUtf8()).constData()); });
    say("first-running");
    // The parent kills this copy; the timer only keeps a lost child from running on.
    QTimer::singleShot(60000, &loop, &QEventLoop::quit);
    loop.exec();
}

} // namespace
