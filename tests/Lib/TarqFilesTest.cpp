// Tests of the file, folder, shell and process routines, in the test's temporary home.
#include "TarqUtils.h"
#include "TestEnv.h"
#include "rvversion.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <csignal>
#include <cstdlib>
#include <gtest/gtest.h>
#include <sys/resource.h>
#include <vector>

namespace {

// Records information messages for its lifetime.
struct MessageRecorder {
    QStringList texts;
    MessageRecorder() {
        SetInfoMessageHandler([this](const QString&, const QString& text) { texts << text; });
    }
    ~MessageRecorder() { SetInfoMessageHandler(nullptr); }
};

// Runs in a temporary current directory for its lifetime.
struct ScopedCurrentDir {
    QString old = QDir::currentPath();
    explicit ScopedCurrentDir(const QString& dir) { QDir::setCurrent(dir); }
    ~ScopedCurrentDir() { QDir::setCurrent(old); }
};

void writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

} // namespace

TEST(TarqFiles, SpecialFoldersFollowTheEnvironment) {
    EXPECT_EQ(CommonDocumentsFolder(), testsupport::dataHome() + "/");
    EXPECT_EQ(SpecialFolderPath(sfCommonDocuments), testsupport::dataHome());
    EXPECT_EQ(SpecialFolderPath(12345), QString());

    const QString progs = ProgramFilesFolder();
    EXPECT_TRUE(progs.startsWith('/') && progs.endsWith('/') && !progs.endsWith("//")) << progs.toStdString();

    // Read at every call: a changed XDG_DATA_HOME takes effect at once, with its case kept.
    QTemporaryDir other;
    const QString mixed = other.path() + "/Shared Data";
    const QByteArray saved = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", mixed.toLocal8Bit());
    EXPECT_EQ(CommonDocumentsFolder(), mixed + "/");
    qputenv("XDG_DATA_HOME", saved);
}

TEST(TarqFiles, PathForms) {
    struct Case {
        const char* in;
        const char* noTrailing;
        const char* withSlash;
        const char* parent;
        const char* bare;
    };
    const Case cases[] = {
        {"/data/games///", "/data/games", "/data/games/", "/data/", ""},
        {"/data/My.Game.HVH", "/data/My.Game.HVH", "/data/My.Game.HVH/", "/data/", "my"},
        {"Game.hvh", "Game.hvh", "Game.hvh/", "", "game"},
        {"/top", "/top", "/top/", "/", "top"},
        {"/", "/", "/", "/", ""},
        {"", "", "", "", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.in);
        EXPECT_EQ(NoTrailingBackslash(c.in), c.noTrailing);
        EXPECT_EQ(FolderWithBackslash(c.in), c.withSlash);
        EXPECT_EQ(ParentFolder(c.in), c.parent);
        EXPECT_EQ(BareFileName(c.in), c.bare);
    }
}

TEST(TarqFiles, PathForDisplayShortensKnownFolders) {
    const QString docs = CommonDocumentsFolder(), progs = ProgramFilesFolder();
    const QString exe = QCoreApplication::applicationDirPath() + "/";
    const struct {
        QString in, out;
    } cases[] = {
        {docs + "Halvern/Lotto.HVH", "{Docs}/halvern/lotto.hvh"},
        {docs.toUpper() + "x.ini", "{Docs}/x.ini"},
        {progs + "Rookvale/bin", "{Progs}/rookvale/bin"},
        {exe + "Data/A.hvh", "{Exe}/data/a.hvh"},
        {"/elsewhere" + docs + "a.hvh", ("/elsewhere" + docs + "a.hvh").toLower()}, // only a leading folder
        {"/Other/File.TXT", "/other/file.txt"},
    };
    for (const auto& c : cases) EXPECT_EQ(PathForDisplay(c.in), c.out) << c.in.toStdString();
}

TEST(TarqFiles, MasksSizesAndDates) {
    QTemporaryDir tmp;
    const QString dir = tmp.path() + "/";
    writeFile(dir + "Lotto.HVH", "12345");
    writeFile(dir + "b.txt", "");
    QDir().mkdir(dir + "sub.hvh");

    EXPECT_TRUE(FilesMatch(dir + "*.txt")); // exactly one match
    EXPECT_TRUE(FilesMatch(dir + "lotto.hvh"));
    EXPECT_TRUE(FolderHasMatch(tmp.path(), "s?b.*")); // folders count
    EXPECT_FALSE(FilesMatch(dir + "*.ezh"));
    EXPECT_FALSE(FilesMatch(dir + "missing/*.hvh"));

    EXPECT_EQ(FileSize64(dir + "*.hvh"), 5); // first by name: Lotto.HVH before sub.hvh
    EXPECT_EQ(FileSize64(dir + "Lotto.HVH"), 5);
    EXPECT_EQ(FileSize64(dir + "b.txt"), 0);
    EXPECT_EQ(FileSize64(dir + "*.ezh"), -1);
    EXPECT_EQ(FileSize64(""), -1);

    EXPECT_TRUE(FileDateTime(dir + "b.txt").isValid());
    EXPECT_FALSE(FileDateTime(dir + "missing").isValid());
}

TEST(TarqFiles, EnsureFolderCreatesParentsAndMakesPathsAbsolute) {
    QTemporaryDir tmp;
    ScopedCurrentDir cwd(tmp.path());

    QString relative = "One/Two/";
    EXPECT_TRUE(EnsureFolder(relative));
    EXPECT_EQ(relative, tmp.path() + "/One/Two");
    EXPECT_TRUE(QFileInfo(tmp.path() + "/One/Two").isDir());

    QString absolute = tmp.path() + "/Abs/Deep";
    EXPECT_TRUE(EnsureFolder(absolute));
    EXPECT_TRUE(EnsureFolder(absolute)); // already there
    EXPECT_EQ(absolute, tmp.path() + "/Abs/Deep");

    writeFile(tmp.path() + "/plain", "x");
    QString underFile = tmp.path() + "/plain/sub";
    EXPECT_FALSE(EnsureFolder(underFile));
    EXPECT_EQ(underFile, tmp.path() + "/plain/sub");

    QString empty;
    EXPECT_FALSE(EnsureFolder(empty));
}

TEST(TarqFiles, LoadFileStringDecodesUtf8ElseWindows1252) {
    QTemporaryDir tmp;
    const QString utf8 = tmp.filePath("utf8.txt"), ansi = tmp.filePath("ansi.txt");
    writeFile(utf8, "Gr\xc3\xbc\xc3\x9f \xe2\x82\xac\r\n");
    writeFile(ansi, "Gr\xfc\xdf \x80\r\n");
    EXPECT_EQ(LoadFileString(utf8), QString::fromUtf8("Grüß €\r\n"));
    EXPECT_EQ(LoadFileString(ansi), QString::fromUtf8("Grüß €\r\n"));
    EXPECT_EQ(LoadFileBytes(ansi), QByteArray("Gr\xfc\xdf \x80\r\n"));
    EXPECT_EQ(LoadFileString(tmp.filePath("missing")), QString());
    EXPECT_EQ(LoadFileString(tmp.path()), QString()); // a folder
    EXPECT_EQ(LoadFileString(""), QString());
}

TEST(TarqFiles, SavestringReplacesAndEmptyTextDeletes) {
    QTemporaryDir tmp;
    MessageRecorder messages;
    const QString path = tmp.filePath("Out.TXT");
    EXPECT_TRUE(Savestring(path, QString::fromUtf8("first line\r\nzweite Zeile ü\r\n")));
    EXPECT_TRUE(Savestring(path, QStringLiteral("short")));
    EXPECT_EQ(LoadFileBytes(path), QByteArray("short"));
    EXPECT_EQ(QDir(tmp.path()).entryList(QDir::Files), QStringList{"Out.TXT"}); // nothing left beside it

    EXPECT_TRUE(Savestring(path, QString()));
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_TRUE(Savestring(path, QString())); // deleting a missing file is fine
    EXPECT_TRUE(messages.texts.isEmpty());
}

TEST(TarqFiles, SavestringThatCannotCreateReportsNothing) {
    QTemporaryDir tmp;
    MessageRecorder messages;
    writeFile(tmp.filePath("plain"), "keep");
    EXPECT_FALSE(Savestring(tmp.filePath("plain/child.txt"), QStringLiteral("data")));
    EXPECT_FALSE(Savestring(tmp.path(), QStringLiteral("data"))); // the target is a folder
    EXPECT_EQ(LoadFileBytes(tmp.filePath("plain")), QByteArray("keep"));
    EXPECT_TRUE(messages.texts.isEmpty());
}

TEST(TarqFiles, SavestringFailedWriteKeepsOldFileAndReports) {
    QTemporaryDir tmp;
    MessageRecorder messages;
    const QString path = tmp.filePath("keep.txt");
    const QByteArray old = "the old content, whole";
    writeFile(path, old);

    // A file size limit makes the write fail part-way, as a full disk would (root ignores permissions).
    struct rlimit saved {};
    ASSERT_EQ(getrlimit(RLIMIT_FSIZE, &saved), 0);
    auto* oldHandler = std::signal(SIGXFSZ, SIG_IGN);
    struct rlimit small = saved;
    small.rlim_cur = 8;
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &small), 0);
    const bool ok = Savestring(path, QByteArray(1000, 'n'));
    setrlimit(RLIMIT_FSIZE, &saved);
    std::signal(SIGXFSZ, oldHandler);

    EXPECT_FALSE(ok);
    EXPECT_EQ(LoadFileBytes(path), old);
    EXPECT_EQ(QDir(tmp.path()).entryList(QDir::Files), QStringList{"keep.txt"});
    ASSERT_EQ(messages.texts.size(), 1);
    EXPECT_EQ(messages.texts[0],
              QStringLiteral("TarqUtils: Savestring: %1\nFailed to write with error code=%2").arg(path).arg(EFBIG));
}

TEST(TarqFiles, MemoryInUseFollowsAllocations) {
    const qint64 before = MemoryInUse();
    const qint64 big = 64 << 20;
    std::vector<char>* block = new std::vector<char>(big, 'x');
    const qint64 during = MemoryInUse();
    delete block;
    const qint64 after = MemoryInUse();
    EXPECT_GT(before, 0);
    EXPECT_GE(during - before, big);
    EXPECT_LT(after, during - big / 2);
}

TEST(TarqFiles, VersionTexts) {
    const QString own = QStringLiteral("%1.%2.%3.0").arg(RV_VERSION_MAJOR).arg(RV_VERSION_MINOR).arg(RV_VERSION_PATCH);
    EXPECT_EQ(ExeVersionText(), own);
    EXPECT_EQ(FileVersionText(QCoreApplication::applicationFilePath()), own);
    EXPECT_EQ(ExeVersionNumber(), RV_VERSION_MAJOR * 100 + RV_VERSION_MINOR * 10);

    QTemporaryDir tmp;
    const QString other = tmp.filePath("other.bin");
    writeFile(other, "x");
    {
        QFile f(other);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(QDateTime(QDate(2024, 3, 7), QTime(10, 0)), QFileDevice::FileModificationTime));
    }
    EXPECT_EQ(FileVersionText(other), QStringLiteral("date: 3/7/24"));
    EXPECT_EQ(FileVersionText(tmp.filePath("missing")), QString());
}
