// Crash reports: a child process of this test program crashes after the settings object set the reporter
// up, and leaves a report naming the failure beside copies of its log and program ini.
#include "uCrashReport.h"
#include "uData.h"
#include "uLogging.h"

#include <QCoreApplication>
#include <QProcess>
#include <QProcessEnvironment>
#include <QTemporaryDir>
#include <csignal>
#include <gtest/gtest.h>
#include <stdexcept>

namespace {

// Runs only as the child: sets up the settings object in RV_CRASH_DIR and fails as RV_CRASH_CHILD says.
TEST(CrashReportChild, Fail) {
    // In an ordinary run of the test program the variable is unset, so this test skips itself and
    // the crash below is not reached.
    const QString mode = qEnvironmentVariable("RV_CRASH_CHILD");
    if (mode.isEmpty()) GTEST_SKIP() << "runs as a child of CrashReport tests";
    const QString ini = qEnvironmentVariable("RV_CRASH_DIR") + QStringLiteral("/rookvale.ini");
    // Logging starts before the settings object is created, because the parent expects the line
    // "config is open." in the copied log.
    InitLogging(ini, true, false);
    CreateConfigData(ini, nullptr);
    Log(QStringLiteral("about to fail"));
    // The type and text of this exception are what the parent looks for in the report, so a change
    // here needs the same change in its table.
    if (mode == QLatin1String("throw")) throw std::out_of_range("drawing 9999 is beyond the history");
    // Reached with "segv", and equally with a mode the line above does not know.
    std::raise(SIGSEGV);
}

TEST(CrashReport, UncaughtExceptionAndFatalSignalLeaveAReportWithLogAndIniCopies) {
    const struct {
        const char* mode;
        const char* failure;
    } cases[] = {
        {"throw", "uncaught exception std::out_of_range: drawing 9999 is beyond the history"},
        {"segv", "signal SIGSEGV"},
    };
    for (const auto& c : cases) {
        QTemporaryDir dir;
        QFile ini(dir.filePath(QStringLiteral("rookvale.ini")));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        // These bytes are compared with the ini copy at the end, so the child must crash before
        // its settings object changes the file.
        ini.write("[rookvale]\nlastversion=0.0.0.1\n");
        ini.close();

        QProcess child;
        // The child inherits the whole environment, with just the two variables added that turn
        // the skipped test into a crashing one.
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("RV_CRASH_CHILD"), QString::fromLatin1(c.mode));
        env.insert(QStringLiteral("RV_CRASH_DIR"), dir.path());
        child.setProcessEnvironment(env);
        // The filter keeps the child from starting the parent test again. With catching left on,
        // GoogleTest would turn the exception into an ordinary test failure and the process would
        // not crash.
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--gtest_filter=CrashReportChild.Fail"),
                     QStringLiteral("--gtest_catch_exceptions=0")});
        ASSERT_TRUE(child.waitForFinished(60000)) << c.mode;
        // Writing the report must not turn the crash into a normal exit: the process still has to
        // die abnormally.
        EXPECT_EQ(child.exitStatus(), QProcess::CrashExit) << c.mode;

        QFile report(dir.filePath(QString::fromLatin1(kCrashReportFile)));
        ASSERT_TRUE(report.open(QIODevice::ReadOnly)) << c.mode;
        const QString text = QString::fromUtf8(report.readAll());
        EXPECT_TRUE(text.contains(QStringLiteral("Failure: ") + QString::fromLatin1(c.failure)))
            << text.toStdString();
        // Takes the text after the first heading. Without a heading it is empty, counts no line
        // ends and fails the next check.
        const QString trace = text.section(QStringLiteral("Backtrace:\n"), 1);
        EXPECT_GE(trace.count(QLatin1Char('\n')), 3) << text.toStdString();

        QFile iniCopy(dir.filePath(QStringLiteral("crashreport-rookvale.ini")));
        ASSERT_TRUE(iniCopy.open(QIODevice::ReadOnly)) << c.mode;
        EXPECT_EQ(iniCopy.readAll(), QByteArray("[rookvale]\nlastversion=0.0.0.1\n"));
        QFile logCopy(dir.filePath(QStringLiteral("crashreport-rookvale.log")));
        ASSERT_TRUE(logCopy.open(QIODevice::ReadOnly)) << c.mode;
        const QByteArray log = logCopy.readAll();
        EXPECT_TRUE(log.contains("config is open.")) << c.mode;
        EXPECT_TRUE(log.contains("about to fail")) << c.mode;
    }
}

} // namespace
