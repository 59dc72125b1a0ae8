// The main() of every test executable: a fresh temporary home and XDG folders, an offscreen
// QApplication (only when tests run, not when CTest lists them), the scripted dialogs and no real pauses.
#include "FakeClock.h"
#include "ScriptedDialogs.h"
#include "TestEnv.h"
#include "uPause.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QTemporaryDir>
#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>

namespace testsupport {
namespace {

QTemporaryDir* g_home = nullptr;

// Verifies and clears the scripted dialogs after every test, so one test's script never leaks.
class DialogListener : public ::testing::EmptyTestEventListener {
    void OnTestEnd(const ::testing::TestInfo&) override {
        dialogs().verifyAndClear();
        sleeper().reset();
    }
};

void makeDir(const QString& path, QFile::Permissions perms = {}) {
    QDir().mkpath(path);
    if (perms) QFile::setPermissions(path, perms);
}

} // namespace

QString homeDir() { return g_home ? g_home->path() : QString(); }
QString dataHome() { return homeDir() + QStringLiteral("/.local/share"); }
QString configHome() { return homeDir() + QStringLiteral("/.config"); }
QString runtimeDir() { return homeDir() + QStringLiteral("/runtime"); }
QString fixturePath(const QString& relative) { return QStringLiteral(RV_TEST_DATA_DIR "/") + relative; }
QString buildDataPath(const QString& relative) { return QStringLiteral(RV_BUILD_DATA_DIR "/") + relative; }

FakeSleeper& sleeper() {
    static FakeSleeper instance;
    return instance;
}

} // namespace testsupport

int main(int argc, char** argv) {
    ::testing::InitGoogleTest(&argc, argv);
    // CTest lists the tests at build time without our environment: answer without touching anything.
    for (int i = 1; i < argc; ++i) {
        if (std::strncmp(argv[i], "--gtest_list_tests", 18) == 0) return RUN_ALL_TESTS();
    }
    if (::testing::GTEST_FLAG(list_tests)) return RUN_ALL_TESTS();

    QTemporaryDir home(QDir::tempPath() + QStringLiteral("/rvtest-XXXXXX"));
    testsupport::g_home = &home;
    using testsupport::makeDir;
    makeDir(testsupport::dataHome());
    makeDir(testsupport::configHome());
    makeDir(testsupport::homeDir() + QStringLiteral("/.cache"));
    makeDir(testsupport::runtimeDir(), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    qputenv("HOME", home.path().toLocal8Bit());
    qputenv("XDG_DATA_HOME", testsupport::dataHome().toLocal8Bit());
    qputenv("XDG_CONFIG_HOME", testsupport::configHome().toLocal8Bit());
    qputenv("XDG_CACHE_HOME", (home.path() + QStringLiteral("/.cache")).toLocal8Bit());
    qputenv("XDG_RUNTIME_DIR", testsupport::runtimeDir().toLocal8Bit());
    if (qgetenv("RV_TEST_KEEP_PLATFORM").isEmpty()) qputenv("QT_QPA_PLATFORM", "offscreen");

    QApplication app(argc, argv);
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    ui::setDialogs(&testsupport::dialogs());
    platform::setSleeper(&testsupport::sleeper());
    SetPauseFunction([](int ms) { testsupport::sleeper().sleepMs(ms); });
    ::testing::UnitTest::GetInstance()->listeners().Append(new testsupport::DialogListener);
    const int rc = RUN_ALL_TESTS();
    ui::setDialogs(nullptr);
    platform::setSleeper(nullptr);
    SetPauseFunction(nullptr);
    testsupport::g_home = nullptr;
    return rc;
}
