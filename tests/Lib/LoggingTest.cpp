// Tests of the log: the exact line format, runs of one day and of an earlier day, nesting, and failures.
#include "FakeClock.h"
#include "TarqUtils.h"
#include "uLogging.h"

#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

// Drives the log with a settable clock in a temporary folder, so that the file's lines can be
// matched exactly. The fixture gives the logger a lambda that reads now; a test moves time by
// assigning now before it logs. A test calls InitLogging with the path of an ini file, writes
// through Log, LogFmt or LogScope, and reads back the log of the same base name beside it. The
// logger's state outlives a single test, so the fixture resets it before and after each one.
const QDateTime kStart(QDate(2026, 3, 5), QTime(14, 7, 9, 123));
// The amount differs from run to run, so only its form is checked: 1,234 matches, 1234 without the
// comma does not.
const QString kMem = QStringLiteral("\\[Mem: \\d{1,3}(,\\d{3})*\\]");
// The first line carries the full date as yyMMdd, here 5 March 2026. The version is escaped
// because its dots would otherwise match any character.
const QString kFirstLine = QStringLiteral("260305 14:07:09\\.123 Logging Initialized\\. Build ") +
                           QRegularExpression::escape(ExeVersionText()) + kMem;

class LoggingTest : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        now = kStart;
        SetLogClock([this] { return now; });
        ResetLogging();
    }
    void TearDown() override {
        ResetLogging();
        // The clock's lambda holds a pointer to this fixture, so it has to go before the fixture
        // is destroyed.
        SetLogClock(nullptr);
    }
    QString iniPath() const { return dir.filePath(QStringLiteral("Rook.ini")); }
    QString logPath() const { return dir.filePath(QStringLiteral("Rook.log")); }
    // A log that can't be opened reads as empty text, which then fails the caller's match.
    QString logText() const {
        QFile f(logPath());
        return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
    }
    // The file system stamps the log with the real date, not the fake clock's. Whether InitLogging
    // keeps or deletes an old log follows this stamp, so tests set it by hand.
    void setLogDay(const QDateTime& t) {
        QFile f(logPath());
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(t, QFileDevice::FileModificationTime));
    }
    // Matches the whole log against lines given as regular expressions (CR LF after each).
    void expectLines(const QStringList& patterns) {
        // Anchored at both ends, so a surplus line fails too. An empty pattern stands for an empty
        // line.
        const QString re =
            QStringLiteral("\\A") + patterns.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n\\z");
        EXPECT_TRUE(QRegularExpression(re).match(logText()).hasMatch()) << logText().toStdString();
    }

    QTemporaryDir dir;
    QDateTime now;
};

TEST_F(LoggingTest, FirstRunWritesTheExactLineFormat) {
    EXPECT_TRUE(InitLogging(iniPath(), true, false));
    EXPECT_EQ(LogFileName(), logPath());
    // Lines show the time since the start, not the time of day: 1 h 2 min 3 s 4 ms later gives
    // 01:02:03.004.
    now = kStart.addMSecs(((1 * 60 + 2) * 60 + 3) * 1000 + 4);
    EXPECT_EQ(Log(QStringLiteral("Open %d%% of it")), QStringLiteral("Open %d%% of it"));
    EXPECT_EQ(LogFmt(QStringLiteral("Loaded %s: %d drawings"), {QStringLiteral("a.hvh"), 12}),
              QStringLiteral("Loaded a.hvh: 12 drawings"));
    // The elapsed hours wrap after a day: 25 hours show as 01:00:00.
    now = kStart.addSecs(25 * 3600);
    Log(QStringLiteral("next day"));
    EXPECT_EQ(Log(QString()), QString());
    expectLines({kFirstLine, QStringLiteral("01:02:03\\.004 Open %d%% of it") + kMem,
                 QStringLiteral("01:02:03\\.004 Loaded a\\.hvh: 12 drawings") + kMem,
                 QStringLiteral("01:00:00\\.000 next day") + kMem, QString()});
}

TEST_F(LoggingTest, LinesAreAppendedWithoutWaiting) {
    InitLogging(iniPath(), true, false);
    // Reset after InitLogging, so that only waits made by the two Log calls are counted.
    testsupport::sleeper().reset();
    Log(QStringLiteral("a"));
    Log(QStringLiteral("b"));
    EXPECT_EQ(testsupport::sleeper().count(), 0);
    expectLines({kFirstLine, QStringLiteral("\\S+ a") + kMem, QStringLiteral("\\S+ b") + kMem});
}

TEST_F(LoggingTest, SecondRunOfTheSameDayKeepsTheLogAfterAnEmptyLine) {
    ASSERT_TRUE(InitLogging(iniPath(), true, false));
    Log(QStringLiteral("first run"));
    // 13:07:09 on the same day, which keeps the log.
    setLogDay(kStart.addSecs(-3600));
    now = kStart.addSecs(600);
    // False because a log was already there. The last argument switches the lines from elapsed
    // time to full date and time, as the second run's pattern shows.
    EXPECT_FALSE(InitLogging(iniPath(), true, true));
    Log(QStringLiteral("second run"));
    expectLines({QStringLiteral("260305 14:07:09\\.123 Logging Initialized.*"),
                 QStringLiteral("\\S+ first run.*"), QString(),
                 QStringLiteral("260305 14:17:09\\.123 Logging Initialized.*"),
                 QStringLiteral("260305 14:17:09\\.123 second run") + kMem});
}

TEST_F(LoggingTest, LogOfAnEarlierDayIsDeletedAtStart) {
    InitLogging(iniPath(), true, false);
    Log(QStringLiteral("yesterday's run"));
    setLogDay(kStart.addDays(-1));
    // Still false although the old log is deleted: the result tells that one was found, not that
    // it was kept.
    EXPECT_FALSE(InitLogging(iniPath(), true, false));
    expectLines({kFirstLine});
}

TEST_F(LoggingTest, NestedStepsIndentTwoDashesPerLevel) {
    InitLogging(iniPath(), true, false);
    // A positive step counts after its line is written, a negative one before. The level goes 0,
    // 1, 1, then 3 after "deeper"; "back" drops it to 1 first, "close" to 0, and "top" stays at 0.
    // A braced list is evaluated left to right, which this order needs.
    const QStringList out = {
        Log(QStringLiteral("open"), 1), Log(QStringLiteral("inner")),    Log(QStringLiteral("deeper"), 2),
        Log(QStringLiteral("deepest")), Log(QStringLiteral("back"), -2), Log(QStringLiteral("close"), -1),
        Log(QStringLiteral("top"), -5), // never below no indent
    };
    EXPECT_EQ(out, QStringList({"open", "--inner", "--deeper", "------deepest", "--back", "close", "top"}));
    LogIndent();
    LogIndent();
    // Two in and one out leave one level, hence the two dashes before x.
    LogOutdent();
    EXPECT_EQ(Log(QStringLiteral("x")), QStringLiteral("--x"));
    LogOutdent();
    // One outdent more than there are levels; the indent stays at none.
    LogOutdent();
    EXPECT_EQ(Log(QString()), QString()); // an empty line with no indent: no time, no memory
    const QRegularExpression tail(QStringLiteral(" --x") + kMem + QStringLiteral("\r\n\r\n\\z"));
    EXPECT_TRUE(tail.match(logText()).hasMatch()) << logText().toStdString();
}

TEST_F(LoggingTest, ScopeKeepsTheIndentBalancedWhenAnExceptionPasses) {
    InitLogging(iniPath(), true, false);
    try {
        LogScope outer(QStringLiteral("outer start"), QStringLiteral("outer end"));
        LogScope inner(QStringLiteral("inner start"), QStringLiteral("inner end"));
        // Unwinding destroys inner, then outer, and each writes its end line and takes back its
        // level.
        throw std::runtime_error("failed");
    } catch (const std::runtime_error&) {
    }
    EXPECT_EQ(Log(QStringLiteral("after")), QStringLiteral("after"));
    const QString text = logText();
    // The space before the text is the one after the time, so it shows exactly how many dashes
    // follow.
    EXPECT_TRUE(text.contains(QStringLiteral(" --inner start[")));
    EXPECT_TRUE(text.contains(QStringLiteral(" --inner end[")));
    EXPECT_TRUE(text.contains(QStringLiteral(" outer end[")));
}

TEST_F(LoggingTest, WithoutForceNothingIsWritten) {
    EXPECT_TRUE(InitLogging(iniPath(), false, false));
    EXPECT_FALSE(LoggingOn());
    // With logging off the text comes back empty instead of being echoed.
    EXPECT_EQ(Log(QStringLiteral("a"), 1), QString());
    EXPECT_EQ(LogFmt(QStringLiteral("%d"), {1}), QString());
    EXPECT_FALSE(QFileInfo::exists(logPath()));
}

TEST_F(LoggingTest, UnwritableLogLosesTheLineQuietly) {
    ASSERT_TRUE(QDir(dir.path()).mkdir(QStringLiteral("Rook.log"))); // a folder where the file should be
    InitLogging(iniPath(), true, false);
    // A line that can't be written gives the same empty result as logging switched off, and no
    // exception.
    EXPECT_EQ(Log(QStringLiteral("lost"), 1), QString());
    EXPECT_EQ(Log(QStringLiteral("lost too")), QString());
}

TEST_F(LoggingTest, UnfitLocationsAreRefused) {
    for (const QString& base :
         {QStringLiteral("/x.ini"), ProgramFilesFolder() + QStringLiteral("share/rookvale/x.ini")}) {
        // Both the root folder and a folder below the program files must throw; reaching
        // ADD_FAILURE means a location was accepted.
        try {
            InitLogging(base, true, false);
            ADD_FAILURE() << base.toStdString();
        } catch (const ELogging& e) {
            EXPECT_TRUE(
                QString::fromStdString(e.what()).startsWith(QStringLiteral("Invalid log file location - /")));
        }
        // After a refusal logging stays off.
        EXPECT_EQ(Log(QStringLiteral("a")), QString());
    }
}

TEST_F(LoggingTest, MissingFolderIsCreated) {
    const QString base = dir.filePath(QStringLiteral("a/b/Rook.ini"));
    EXPECT_TRUE(InitLogging(base, true, false));
    EXPECT_TRUE(QFileInfo::exists(dir.filePath(QStringLiteral("a/b/Rook.log"))));
}

} // namespace
