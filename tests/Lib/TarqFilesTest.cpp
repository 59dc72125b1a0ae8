// Tests of the file, folder, shell and process routines, in the test's temporary home.
#include "TestFiles.h"
#include "TarqUtils.h"
#include "TestEnv.h"
#include "rvversion.h"
#include "uPause.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QThread>
#include <cstdlib>
#include <gtest/gtest.h>
#include <vector>

namespace {

// Records information messages for its lifetime.
struct MessageRecorder {
    QStringList texts;
    // The handler holds this object's address, so the recorder must not be copied or moved; its
    // destructor takes the handler out before texts is destroyed.
    MessageRecorder() {
        SetInfoMessageHandler([this](const QString&, const QString& text) { texts << text; });
    }
    ~MessageRecorder() { SetInfoMessageHandler(nullptr); }
};

// Runs in a temporary current directory for its lifetime.
struct ScopedCurrentDir {
    // Initialized before the constructor's body runs, so it still holds the folder to go back to.
    QString old = QDir::currentPath();
    explicit ScopedCurrentDir(const QString& dir) { QDir::setCurrent(dir); }
    ~ScopedCurrentDir() { QDir::setCurrent(old); }
};

// Replaces any old content. A failed assertion leaves only this helper, not the calling test. The
// file is closed on return, so callers can read it or set its permissions at once.
void writeFile(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

} // namespace

TEST(TarqFiles, SpecialFoldersFollowTheEnvironment) {
    EXPECT_EQ(CommonDocumentsFolder(), testsupport::dataHome() + "/");
    // The same folder as above but without the closing slash; the two calls differ in that.
    EXPECT_EQ(SpecialFolderPath(sfCommonDocuments), testsupport::dataHome());
    // An unknown folder number gives an empty text.
    EXPECT_EQ(SpecialFolderPath(12345), QString());

    const QString progs = ProgramFilesFolder();
    EXPECT_TRUE(progs.startsWith('/') && progs.endsWith('/') && !progs.endsWith("//")) << progs.toStdString();

    // Read at every call: a changed XDG_DATA_HOME takes effect at once, with its case kept.
    QTemporaryDir other;
    const QString mixed = other.path() + "/Shared Data";
    const QByteArray saved = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", mixed.toLocal8Bit());
    EXPECT_EQ(CommonDocumentsFolder(), mixed + "/");
    // Put back because later tests look for the trash and the shared documents below this folder.
    // The check before it is an EXPECT, so a failure still gets here.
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
    // Trailing slashes are dropped as a run, except that the root stays "/" and empty text stays
    // empty. ParentFolder ignores them, while BareFileName finds no name after one. The bare name
    // ends at the first dot, not the last: My.Game.HVH gives "my".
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
    // The known folder is found whatever its case, and the rest comes out in lower case. A tag
    // replaces only the beginning of a path, so the same folder further inside stays spelled out.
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
    for (const auto& c : cases)
        EXPECT_EQ(PathForDisplay(c.in), c.out) << c.in.toStdString();
}

TEST(TarqFiles, MasksSizesAndDates) {
    QTemporaryDir tmp;
    const QString dir = tmp.path() + "/";
    writeFile(dir + "Lotto.HVH", "12345");
    writeFile(dir + "b.txt", "");
    // A folder whose name fits *.hvh, so that the mask meets both a file and a folder.
    QDir().mkdir(dir + "sub.hvh");

    EXPECT_TRUE(FilesMatch(dir + "*.txt")); // exactly one match
    // Found although the file is named Lotto.HVH: case doesn't count.
    EXPECT_TRUE(FilesMatch(dir + "lotto.hvh"));
    EXPECT_TRUE(FolderHasMatch(tmp.path(), "s?b.*")); // folders count
    EXPECT_FALSE(FilesMatch(dir + "*.ezh"));
    EXPECT_FALSE(FilesMatch(dir + "missing/*.hvh"));

    EXPECT_EQ(FileSize64(dir + "*.hvh"), 5); // first by name: Lotto.HVH before sub.hvh
    EXPECT_EQ(FileSize64(dir + "Lotto.HVH"), 5);
    // 0 is an empty file; no match and an empty mask give -1.
    EXPECT_EQ(FileSize64(dir + "b.txt"), 0);
    EXPECT_EQ(FileSize64(dir + "*.ezh"), -1);
    EXPECT_EQ(FileSize64(""), -1);

    EXPECT_TRUE(FileDateTime(dir + "b.txt").isValid());
    EXPECT_FALSE(FileDateTime(dir + "missing").isValid());
}

TEST(TarqFiles, EnsureFolderCreatesParentsAndMakesPathsAbsolute) {
    QTemporaryDir tmp;
    // Declared after tmp and so destroyed before it: the current folder is restored before the
    // temporary one is removed.
    ScopedCurrentDir cwd(tmp.path());

    QString relative = "One/Two/";
    EXPECT_TRUE(EnsureFolder(relative));
    // EnsureFolder changes its argument: the path becomes absolute and loses its closing slash.
    EXPECT_EQ(relative, tmp.path() + "/One/Two");
    EXPECT_TRUE(QFileInfo(tmp.path() + "/One/Two").isDir());

    QString absolute = tmp.path() + "/Abs/Deep";
    EXPECT_TRUE(EnsureFolder(absolute));
    EXPECT_TRUE(EnsureFolder(absolute)); // already there
    EXPECT_EQ(absolute, tmp.path() + "/Abs/Deep");

    writeFile(tmp.path() + "/plain", "x");
    // A plain file stands where a parent folder would be needed, so nothing can be created; the
    // argument keeps its value.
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
    // The byte FC can't occur in UTF-8, so the whole text is read as Windows-1252, in which 80 is
    // the euro sign.
    writeFile(ansi, "Gr\xfc\xdf \x80\r\n");
    EXPECT_EQ(LoadFileString(utf8), QString::fromUtf8("Grüß €\r\n"));
    EXPECT_EQ(LoadFileString(ansi), QString::fromUtf8("Grüß €\r\n"));
    EXPECT_EQ(LoadFileBytes(ansi), QByteArray("Gr\xfc\xdf \x80\r\n"));
    // A missing file, a folder and an empty name all give empty text, so a caller can't tell them
    // from an empty file.
    EXPECT_EQ(LoadFileString(tmp.filePath("missing")), QString());
    EXPECT_EQ(LoadFileString(tmp.path()), QString()); // a folder
    EXPECT_EQ(LoadFileString(""), QString());
}

TEST(TarqFiles, SavestringReplacesAndEmptyTextDeletes) {
    QTemporaryDir tmp;
    MessageRecorder messages;
    const QString path = tmp.filePath("Out.TXT");
    EXPECT_TRUE(Savestring(path, QString::fromUtf8("first line\r\nzweite Zeile ü\r\n")));
    // Shorter than the text before it, so a remainder of the old content would show in the next
    // check.
    EXPECT_TRUE(Savestring(path, QStringLiteral("short")));
    EXPECT_EQ(LoadFileBytes(path), QByteArray("short"));
    EXPECT_EQ(QDir(tmp.path()).entryList(QDir::Files), QStringList{"Out.TXT"}); // nothing left beside it

    // Empty text doesn't leave an empty file: it deletes the file, and succeeds also when there is
    // none.
    EXPECT_TRUE(Savestring(path, QString()));
    EXPECT_FALSE(QFile::exists(path));
    EXPECT_TRUE(Savestring(path, QString())); // deleting a missing file is fine
    EXPECT_TRUE(messages.texts.isEmpty());
}

TEST(TarqFiles, SavestringThatCannotCreateReportsNothing) {
    QTemporaryDir tmp;
    MessageRecorder messages;
    writeFile(tmp.filePath("plain"), "keep");
    QString why;
    // The path leads through a plain file, so creating fails. Such a failure is told only by the
    // result and the optional reason; no message is shown.
    EXPECT_FALSE(Savestring(tmp.filePath("plain/child.txt"), QStringLiteral("data"), &why));
    EXPECT_EQ(why, QStringLiteral("Not a directory")) << "the reason is there for the caller to tell";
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

    bool ok = true;
    {
        // Eight bytes are far fewer than the 1000 to be written, so the failure comes during
        // writing, not at creation. The block ends the limit before the checks.
        testsupport::FileSizeLimit limit(8);
        ASSERT_TRUE(limit.active());
        ok = Savestring(path, QByteArray(1000, 'n'));
    }

    EXPECT_FALSE(ok);
    EXPECT_EQ(LoadFileBytes(path), old);
    // The half-written text must not stay beside the old file.
    EXPECT_EQ(QDir(tmp.path()).entryList(QDir::Files), QStringList{"keep.txt"});
    // Unlike a failed creation, a failed write does show a message, exactly one. ASSERT, because
    // the next line reads the first entry.
    ASSERT_EQ(messages.texts.size(), 1);
    EXPECT_EQ(messages.texts[0],
              QStringLiteral("TarqUtils: Savestring: %1\nFailed to write with error code=%2 (File too large)")
                  .arg(path)
                  .arg(EFBIG));
}

TEST(TarqFiles, MemoryInUseFollowsAllocations) {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the address sanitizer's allocator keeps no malloc statistics";
#endif
    const qint64 before = MemoryInUse();
    const qint64 big = 64 << 20;
    // On the heap, so that the delete below sets the moment at which the 64 MiB are given back.
    std::vector<char>* block = new std::vector<char>(big, 'x');
    const qint64 during = MemoryInUse();
    delete block;
    const qint64 after = MemoryInUse();
    EXPECT_GT(before, 0);
    EXPECT_GE(during - before, big);
    // Half the block is allowed as slack, as an allocator may keep some memory after a delete.
    EXPECT_LT(after, during - big / 2);
}

TEST(TarqFiles, VersionTexts) {
    const QString own =
        QStringLiteral("%1.%2.%3.0").arg(RV_VERSION_MAJOR).arg(RV_VERSION_MINOR).arg(RV_VERSION_PATCH);
    EXPECT_EQ(ExeVersionText(), own);
    EXPECT_EQ(FileVersionText(QCoreApplication::applicationFilePath()), own);
    // The patch number is left out: version 1.2.3 would give 1 * 100 + 2 * 10 = 120.
    EXPECT_EQ(ExeVersionNumber(), RV_VERSION_MAJOR * 100 + RV_VERSION_MINOR * 10);

    QTemporaryDir tmp;
    const QString other = tmp.filePath("other.bin");
    writeFile(other, "x");
    {
        // The time is set after the content is written and closed, since a later write would
        // change it again.
        QFile f(other);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(
            f.setFileTime(QDateTime(QDate(2024, 3, 7), QTime(10, 0)), QFileDevice::FileModificationTime));
    }
    // A file without a version shows its modification date, without leading zeros and with a
    // two-digit year.
    EXPECT_EQ(FileVersionText(other), QStringLiteral("date: 3/7/24"));
    EXPECT_EQ(FileVersionText(tmp.filePath("missing")), QString());
}

TEST(TarqFiles, UrlParts) {
    // The file name leaves out the query and one closing slash, and without a path it is the host.
    // UrlWithSlash looks only at the last character: it adds a slash even after a query, none
    // where one stands, and none to empty text.
    const struct {
        const char* url;
        const char* root;
        const char* file;
        const char* withSlash;
    } cases[] = {
        {"https://example.org/dir/file.exe?x=1", "https://example.org", "file.exe",
         "https://example.org/dir/file.exe?x=1/"},
        {"host/dir/", "host", "dir", "host/dir/"},
        {"host/dir/file.exe?x=1", "host", "file.exe", "host/dir/file.exe?x=1/"},
        {"ftp://example.org", "ftp://example.org", "example.org", "ftp://example.org/"},
        {"?q/a", "?q", "a", "?q/a/"}, // a "?" in first place starts no query
        {"", "", "", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.url);
        EXPECT_EQ(UrlSiteRoot(c.url), c.root);
        EXPECT_EQ(UrlFileName(c.url), c.file);
        EXPECT_EQ(UrlWithSlash(c.url), c.withSlash);
    }
}

TEST(TarqFiles, OpenFileStreamCheckedOpensAtOnceAndKeepsContent) {
    QTemporaryDir tmp;
    std::vector<int> pauses;
    // Records the pauses instead of waiting. The list must stay empty, also for a missing file or
    // a folder: neither is worth a retry.
    SetPauseFunction([&](int ms) { pauses.push_back(ms); });
    const QString path = tmp.filePath("data.bin");
    writeFile(path, "12345");

    auto write = OpenFileStreamChecked(path, tFileOpenMode::Write);
    ASSERT_TRUE(write);
    write->write("AB");
    // Closes the file, which also writes out what is still buffered, before it is read back.
    write.reset();
    EXPECT_EQ(LoadFileBytes(path), QByteArray("AB345")); // opened for writing, not emptied
    auto append = OpenFileStreamChecked(path, tFileOpenMode::Append);
    ASSERT_TRUE(append);
    append->write("!");
    append.reset();
    auto read = OpenFileStreamChecked(path, tFileOpenMode::Read);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->readAll(), QByteArray("AB345!"));
    EXPECT_TRUE(pauses.empty());
    // ReadWrite needs an existing file; it doesn't create one.
    EXPECT_FALSE(OpenFileStreamChecked(tmp.filePath("missing"), tFileOpenMode::ReadWrite));
    EXPECT_FALSE(OpenFileStreamChecked(tmp.path(), tFileOpenMode::Write)); // a folder
    EXPECT_FALSE(OpenFileStreamChecked(tmp.path(), tFileOpenMode::Read));
    EXPECT_TRUE(pauses.empty());

    auto created = OpenFileStreamChecked(path, tFileOpenMode::Create);
    ASSERT_TRUE(created);
    EXPECT_EQ(created->size(), 0);
    // Create throws when it fails, whereas the other modes give an empty result.
    EXPECT_THROW(OpenFileStreamChecked(path + "/child", tFileOpenMode::Create), EFCreateError);
    EXPECT_TRUE(pauses.empty());
    // The function refers to the local list and must be removed before that goes out of scope.
    SetPauseFunction(nullptr);
}

TEST(TarqFiles, RunAndWaitPassesArgumentsWithoutAShell) {
    QTemporaryDir tmp;
    const QString script = tmp.filePath("echo args.sh"), out = tmp.filePath("args.txt");
    // The script writes its working folder and then one argument per line into the file named
    // first, and ends with 7, so one run shows the folder, the arguments and the exit code.
    writeFile(script,
              "#!/bin/sh\nout=\"$1\"; shift\npwd > \"$out\"\nprintf '%s\\n' \"$@\" >> \"$out\"\nexit 7\n");
    QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);

    // Each of these would be split, expanded or run if a shell read the command line. The empty
    // one at the end has to arrive as an argument too.
    const QStringList args = {"two words", "say \"hi\"", "it's", "$(touch pwned)",
                              "a;b|c&d",   "`id`",       "*",    ""};
    EXPECT_EQ(RunAndWait(script, QStringList{out} + args, tmp.path()), 7);
    const QStringList lines = QString::fromUtf8(LoadFileBytes(out)).split('\n');
    // Compared in canonical form, as pwd may print the folder with its links resolved.
    EXPECT_EQ(lines.first(), QFileInfo(tmp.path()).canonicalFilePath());
    EXPECT_EQ(lines.mid(1, args.size()), args);
    // Had the touch been run, its file would lie in the script's working folder or in the test's
    // own; both are looked at.
    EXPECT_FALSE(QFile::exists(tmp.filePath("pwned")));
    EXPECT_FALSE(QFile::exists("pwned"));

    writeFile(script, "#!/bin/sh\nkill -TERM $$\n");
    // The script kills itself. A death by signal is reported as shells do, 128 plus the signal:
    // 128 + 15 = 143. Rewriting the file kept its execute permission.
    EXPECT_EQ(RunAndWait(script), 128 + SIGTERM);
    // -1 means that the program was not started.
    EXPECT_EQ(RunAndWait(tmp.filePath("no such program")), -1);
    EXPECT_EQ(RunAndWait(tmp.filePath("args.txt")), -1); // not executable
}

TEST(TarqFiles, ProcessListFindsRunningPrograms) {
    const QString self = QCoreApplication::applicationFilePath();
    const QString selfName = QFileInfo(self).fileName();
    EXPECT_TRUE(ProcessRunning(selfName));
    EXPECT_TRUE(ProcessRunning(selfName.toUpper()));
    EXPECT_TRUE(ProcessRunning("/some/other/folder/" + selfName)); // only the file name counts
    EXPECT_FALSE(ProcessRunning("no-such-program-here"));
    EXPECT_FALSE(ProcessRunning(""));
    EXPECT_TRUE(AnyProcessRunning({"no-such-program-here", selfName}));
    EXPECT_FALSE(AnyProcessRunning({"no-such-program-here", "neither-this"}));

    // A script shows under its own name, not only under its interpreter's. The name is this run's own, so
    // that another user running the same test at once does not answer for it.
    QTemporaryDir tmp;
    const QString name = QStringLiteral("Wt-%1").arg(QCoreApplication::applicationPid());
    const QString script = tmp.filePath(name);
    // read blocks until input arrives or ends, which keeps the script running while the test looks
    // for it.
    writeFile(script, "#!/bin/sh\nread line\n");
    QFile::setPermissions(script, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QProcess child;
    child.start(script, {});
    ASSERT_TRUE(child.waitForStarted());
    EXPECT_TRUE(ProcessRunning(name.toLower()));
    // Ends the script's input, so that read returns and the script finishes.
    child.closeWriteChannel();
    ASSERT_TRUE(child.waitForFinished());
    EXPECT_FALSE(ProcessRunning(name.toLower()));
}

TEST(TarqFiles, InstanceNamesAndMenuTree) {
    // Letters become lower case, a colon becomes ~, either kind of slash becomes _ and a blank
    // becomes -.
    EXPECT_EQ(InstanceMutexName("C:\\Program Files\\X.exe"), "c~_program-files_x.exe");
    EXPECT_EQ(InstanceMutexName("/opt/My Apps/Rookvale"), "_opt_my-apps_rookvale");

    QTemporaryDir tmp;
    const QString drive = tmp.path() + "/Stick";
    QDir().mkpath(drive + "/MW/games");
    // The MW folder alone is not enough; MWMenu.exe has to lie beside it, as the next lines show.
    EXPECT_FALSE(InMenuFolder(drive + "/MW/rookvale"));
    writeFile(drive + "/MWMenu.exe", "");
    EXPECT_TRUE(InMenuFolder(drive + "/MW/rookvale"));
    EXPECT_TRUE(InMenuFolder(drive + "/mw/games/x.hvh"));
    EXPECT_FALSE(InMenuFolder(drive + "/rookvale"));
    // The folder name has to match whole: MW2 only begins like MW.
    EXPECT_FALSE(InMenuFolder(drive + "/MW2/rookvale"));
    // Here the last name is enough, with no such folder on disk.
    EXPECT_TRUE(InMenuFolder("/anywhere/MWmenu"));
}

TEST(TarqFiles, ModifierKeysComeFromTheInstalledQuery) {
    EXPECT_FALSE(ModifierKeyDown(0)); // nothing installed
    Qt::KeyboardModifiers down = Qt::ShiftModifier | Qt::ControlModifier;
    // Refers to down itself, so that the later assignment to down changes the answer without a new
    // query.
    SetModifierKeyQuery([&] { return down; });
    EXPECT_TRUE(ModifierKeyDown(0));
    // Index 0 stands for Shift, 1 for Alt and 2 for Ctrl; other numbers are answered with false.
    EXPECT_FALSE(ModifierKeyDown(1));
    EXPECT_TRUE(ModifierKeyDown(2));
    EXPECT_FALSE(ModifierKeyDown(3));
    EXPECT_FALSE(ModifierKeyDown(-1));
    down = Qt::AltModifier;
    EXPECT_TRUE(ModifierKeyDown(1));
    SetModifierKeyQuery(nullptr);
}

TEST(TarqFiles, TrashAndDelete) {
    QTemporaryDir tmp;
    const QString trash = testsupport::dataHome() + "/Trash";
    const QString file = tmp.filePath("Old Message.rtf");
    writeFile(file, "message");
    EXPECT_TRUE(ShellDeleteFile(file, true));
    EXPECT_FALSE(QFile::exists(file));
    EXPECT_EQ(LoadFileBytes(trash + "/files/Old Message.rtf"), QByteArray("message"));
    // The trash keeps a .trashinfo entry for each file, in a folder of its own.
    EXPECT_TRUE(QFile::exists(trash + "/info/Old Message.rtf.trashinfo"));

    writeFile(file, "again");
    EXPECT_TRUE(RecycleFile(file));
    EXPECT_FALSE(QFile::exists(file));
    // The second file has the same name as the first and must get another one instead of replacing
    // it. The count of 2 needs a trash that was empty before this test.
    EXPECT_EQ(QDir(trash + "/files").entryList(QDir::Files).size(), 2); // both kept

    // A folder is deleted with its contents; a link to a folder leaves the folder alone.
    const QString dir = tmp.filePath("tree"), kept = tmp.filePath("kept");
    QDir().mkpath(dir + "/sub");
    writeFile(dir + "/sub/a.txt", "a");
    QDir().mkpath(kept);
    writeFile(kept + "/b.txt", "b");
    ASSERT_TRUE(QFile::link(kept, tmp.filePath("link")));
    EXPECT_TRUE(ShellDeleteFile(dir, false));
    EXPECT_FALSE(QFileInfo::exists(dir));
    // Only the link may go. Following it would delete b.txt in the folder it points to, which the
    // last check rules out.
    EXPECT_TRUE(ShellDeleteFile(tmp.filePath("link"), false));
    // isSymLink looks at the link itself, while exists would look at its target.
    EXPECT_FALSE(QFileInfo(tmp.filePath("link")).isSymLink());
    EXPECT_TRUE(QFile::exists(kept + "/b.txt"));

    // Deleting something that isn't there is a failure here, unlike saving empty text with
    // Savestring.
    EXPECT_FALSE(ShellDeleteFile(tmp.filePath("missing"), false));
    EXPECT_FALSE(ShellDeleteFile(tmp.filePath("missing"), true));
    EXPECT_FALSE(RecycleFile(""));
}

TEST(TarqFiles, ShortcutsFromDesktopEntries) {
    const QString desktop = testsupport::homeDir() + "/Desktop";
    QDir().mkpath(desktop);
    const QString app = desktop + "/wheel.desktop";
    // Holds what a reader can trip over: a translated Comment that must not replace the plain one,
    // an Exec in a later section that must not win, the escape \s for a blank, %f to be dropped
    // and %% to become one percent sign. The quotes inside the last quoted argument are escaped
    // twice, once as a value of the file and once for the command line.
    writeFile(app,
              "# made by hand\n[Desktop Entry]\nType=Application\nName=Wheel\nComment=Wheeling\\sprogram\n"
              "Comment[de]=Anderes\nIcon=wheel\nPath=/srv/wheel\n"
              "Exec=sh \"/opt/My Wheel/run.sh\" --picks %f \"say \\\\\"hi\\\\\"\" 100%%\n"
              "[Desktop Action New]\nExec=other\n");
    EXPECT_EQ(ShortcutTarget(app), "sh");

    TShellLink link;
    // Set beforehand, to show that reading clears it.
    link.HotKey = 5;
    ASSERT_TRUE(ReadShellLink(app, link));
    // ShortcutTarget gives the program as written, while ReadShellLink looks it up on PATH.
    EXPECT_EQ(link.Path, QStandardPaths::findExecutable("sh"));
    // Arguments with blanks are quoted again and inner quotes escaped, so that the single text can
    // be split back into the same list.
    EXPECT_EQ(link.Arguments, "\"/opt/My Wheel/run.sh\" --picks \"say \\\"hi\\\"\" 100%");
    EXPECT_EQ(link.WorkingDirectory, "/srv/wheel");
    EXPECT_EQ(link.Description, "Wheeling program");
    EXPECT_EQ(link.IconLocation, "wheel");
    EXPECT_EQ(link.HotKey, 0);

    const QString web = desktop + "/site.desktop";
    writeFile(web, "[Desktop Entry]\nType=Link\nURL=https://example.org/\n");
    EXPECT_EQ(ShortcutTarget(web), "https://example.org/");
    ASSERT_TRUE(ReadShellLink(web, link));
    EXPECT_EQ(link.Path, "https://example.org/");

    const QString gone = desktop + "/gone.desktop";
    writeFile(gone, "[Desktop Entry]\nType=Application\nExec=/no/such/program --x\n");
    EXPECT_EQ(ShortcutTarget(gone), "/no/such/program"); // as written
    EXPECT_FALSE(ReadShellLink(gone, link));             // but it does not resolve
    // link still held the site from the read before; a failed read must not leave it there.
    EXPECT_TRUE(link.Path.isEmpty());

    const QString notEntry = desktop + "/notes.txt";
    // An Exec line outside a [Desktop Entry] section doesn't count.
    writeFile(notEntry, "Exec=sh\n");
    EXPECT_EQ(ShortcutTarget(notEntry), QString());
    EXPECT_FALSE(ReadShellLink(notEntry, link));
    EXPECT_EQ(ShortcutTarget(desktop + "/missing.desktop"), QString());

    // In a PIF file the path starts at byte 36 and ends at the first zero byte, so the tail must
    // not show up.
    QByteArray pif(36, 'x');
    pif += QByteArray("C:\\GAMES\\WHEEL.EXE") + QByteArray(10, '\0') + "tail";
    writeFile(desktop + "/OLD.PIF", pif);
    EXPECT_EQ(ShortcutTarget(desktop + "/OLD.PIF"), "C:\\GAMES\\WHEEL.EXE");
    // Without a zero byte the path ends after 63 characters, though 100 follow.
    writeFile(desktop + "/long.pif", QByteArray(36, 'x') + QByteArray(100, 'p'));
    EXPECT_EQ(ShortcutTarget(desktop + "/long.pif"), QString(63, 'p'));
}

namespace {

// Waits for a file that a started program writes; programs started detached end on their own.
QByteArray waitForFile(const QString& path) {
    QDeadlineTimer deadline(20000);
    while (!deadline.hasExpired()) {
        // A new QFileInfo each time, since one that is kept would go on giving its cached size.
        // The short sleep after the first sign of content gives the writer time to finish.
        if (QFileInfo(path).size() > 0) {
            QThread::msleep(50);
            return LoadFileBytes(path);
        }
        QThread::msleep(20);
    }
    // Empty after 20 seconds, which fails the caller's comparison.
    return {};
}

} // namespace

TEST(TarqFiles, ShellExecuteRunsProgramsAndOpensOtherFiles) {
    QTemporaryDir tmp;
    const QString program = tmp.filePath("installer"), out = tmp.filePath("out.txt");
    // Writes under another name and then renames, so that the waiting test never reads half a
    // file. The bar after each argument shows where it ends.
    writeFile(program, "#!/bin/sh\nprintf '%s|' \"$@\" > \"$1.tmp\"; mv \"$1.tmp\" \"$1\"\n");
    QFile::setPermissions(program, QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    ASSERT_TRUE(ShellExecuteFile(program, {out, "/dir=\"My Folder\""}));
    EXPECT_EQ(waitForFile(out), QByteArray(out.toUtf8() + "|/dir=\"My Folder\"|"));

    // Anything else goes to the desktop's opener, here a stand-in first on PATH.
    const QString bin = tmp.filePath("bin"), opened = tmp.filePath("opened.txt");
    QDir().mkpath(bin);
    writeFile(bin + "/xdg-open", ("#!/bin/sh\nprintf '%s|' \"$@\" > '" + opened + ".tmp'; mv '" + opened +
                                  ".tmp' '" + opened + "'\n")
                                     .toUtf8());
    QFile::setPermissions(bin + "/xdg-open", QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    const QByteArray savedPath = qgetenv("PATH");
    qputenv("PATH", bin.toLocal8Bit() + ":" + savedPath);
    const QString text = tmp.filePath("export file.txt");
    // Looks like a script but gets no execute permission: the permission decides, not the content.
    writeFile(text, "#!/bin/sh\nexit 0\n");
    QFile::setPermissions(text, QFile::ReadOwner | QFile::WriteOwner); // not executable: opened, not run
    // The result is kept and checked only after PATH is restored, because a failing ASSERT leaves
    // the test at once.
    const bool started = ShellExecuteFile(text, {"ignored"});
    qputenv("PATH", savedPath);
    ASSERT_TRUE(started);
    // Only the file's own path reaches the opener; the argument list is dropped.
    EXPECT_EQ(waitForFile(opened), QByteArray(text.toUtf8() + "|"));

    EXPECT_FALSE(ShellExecuteFile(tmp.filePath("missing")));
    EXPECT_FALSE(ShellExecuteFile(""));
}
