// Dunmere against a local HTTPS server: arguments, the saved and verified installer, and cancelling.
#include "LocalServers.h"
#include "ScriptedDialogs.h"
#include "TestEnv.h"
#include "TestKeys.h"
#include "fmProgress.h"
#include "uMainRun.h"

#include <QElapsedTimer>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>
#include <sys/stat.h>

using testsupport::dialogs;

namespace {

// Runs the downloader against a local HTTPS server and checks what it tells the user, what it
// saves and what it starts. One key pair, one folder of good and damaged installers and one server
// are shared by the suite, while each test gets its own ini file, no save folder to begin with and
// a launcher that only records. A run has two steps: Prepare checks the arguments, the ini, the
// key and the signature file, and Execute downloads, verifies, saves and starts. Expected messages
// are queued before a run, and loops call verifyAndClear so that the next round starts with an
// empty list.
const QString kCaption = "Halvern Web Downloader/Installer";

// Takes the place of the real launcher: it records each path, starts no process and answers true
// as if the start had worked. Installers are expected to be started without arguments.
class FakeLauncher : public tInstallerLauncher {
public:
    bool Start(const QString& path, const QStringList& arguments) override {
        EXPECT_TRUE(arguments.isEmpty());
        started << path;
        return true;
    }
    QStringList started;
};

// Makes the same bytes on every call, so a test can rebuild the expected file without keeping it.
// The pattern climbs by 7 and wraps: 3, 10, 17 and so on to 255 at index 36, then 6 at index 37.
QByteArray installerBytes(int n) {
    QByteArray b(n, '\0');
    for (int i = 0; i < n; ++i)
        b[i] = static_cast<char>((i * 7 + 3) % 256);
    return b;
}

// Permissions are set after the file is closed; with none given the file keeps those it was
// created with. The ASSERT ends only this helper, not the test that called it.
void writeFile(const QString& path, const QByteArray& data, QFile::Permissions perms = {}) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << qPrintable(path);
    f.write(data);
    f.close();
    if (perms) f.setPermissions(perms);
}

QByteArray readFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The static members are shared by the suite, while the work folder and the launcher are new for
// each test.
class Downloader : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        key = new testsupport::TestKey;
        root = new QTemporaryDir(testsupport::homeDir() + "/site-XXXXXX");
        QDir().mkpath(root->filePath("exes"));
        QDir().mkpath(root->filePath("my dir"));
        const QByteArray body = installerBytes(5000);
        const QByteArray sig = key->sign(body);
        QByteArray flipped = body;
        // One flipped bit keeps the size at 5000 bytes, so only the signature can reveal the
        // change.
        flipped[2500] = static_cast<char>(flipped[2500] ^ 0x10);
        testsupport::TestKey other;
        // Path below the site root, content and signature. An empty signature means that no .sig
        // file is written, so the server has none to give.
        const QList<std::tuple<QString, QByteArray, QByteArray>> files = {
            {"exes/ok.bin", body, sig},
            {"exes/flip.bin", flipped, sig},
            {"exes/trunc.bin", body.left(4900), sig},
            {"exes/short.bin", body, sig.left(63)},
            {"exes/other.bin", body, other.sign(body)},
            {"exes/unsigned.bin", body, {}},
            {"exes/big.bin", installerBytes(102400), key->sign(installerBytes(102400))},
            {"my dir/setup file.bin", body, sig},
            {"exes/cut.cut", body, sig},                                  // arrives half
            {"exes/huge.bin", installerBytes(1200000), {}},               // above a 1 MB cap
            {"exes/bigsig.bin", body, QByteArray(100000, 's')},           // a "signature" of 100 KB
        };
        for (const auto& [name, data, signature] : files) {
            writeFile(root->filePath(name), data);
            if (!signature.isEmpty()) writeFile(root->filePath(name + ".sig"), signature);
        }
        server = new testsupport::LocalHttpsServer(root->path());
    }
    static void TearDownTestSuite() {
        // The server goes before the folder it serves.
        delete server;
        delete root;
        delete key;
    }
    void SetUp() override {
        ASSERT_TRUE(server->isRunning()) << qPrintable(server->error());
        setInstallerLauncher(&launcher);
        // The folder outlives a single test; removing it makes the program create it afresh.
        QDir(saveFolder()).removeRecursively();
        writeIni(key->publicBase64());
    }
    // The launcher is a member of the fixture and dies with it, so the program must not keep a
    // pointer to it.
    void TearDown() override { setInstallerLauncher(nullptr); }

    static QString saveFolder() { return testsupport::dataHome() + "/halvern"; }
    static QString site() { return "https://" + server->hostPort(); }
    QString iniFile() const { return work.filePath("dunmere.ini"); }
    // The default permissions give access to the owner only; an ini that the group can write to is
    // refused. SiteRoot is written with a trailing slash here, yet the address still has a single
    // slash before the folder.
    void writeIni(const QString& publicKey, QFile::Permissions perms = QFile::ReadOwner | QFile::WriteOwner) {
        QFile::remove(iniFile());
        writeFile(iniFile(),
                  QString("[Dunmere]\nSiteRoot=%1/\nPublicKey=%2\n").arg(site(), publicKey).toUtf8(), perms);
    }
    // One whole run, trusting the test CA.
    void run(const QStringList& args) {
        // The CA file has to be set before Prepare, which already talks to the site. Both results
        // are dropped: callers judge a run by the messages, the launcher and the saved file.
        tMainRun r(args, iniFile());
        r.Access().SetCAFile(testsupport::testPki().caFile);
        if (r.Prepare()) r.Execute();
    }

    static inline testsupport::TestKey* key = nullptr;
    static inline QTemporaryDir* root = nullptr;
    static inline testsupport::LocalHttpsServer* server = nullptr;
    QTemporaryDir work;
    FakeLauncher launcher;
};

TEST_F(Downloader, UsageTextAndTooFewArguments) {
    const QString expected = "Dunmere installer downloader, 05/30/2023\r\n"
                             "Program requires three parameters.\r\n\r\n"
                             "syntax:  Dunmere #1  #2  #3\r\n"
                             "     #1 = quoted program-name\r\n"
                             "     #2 = web-directory\r\n"
                             "     #3 = installer-filename\r\n\r\n"
                             "Example:\r\n"
                             "  Dunmere \"Pellfetch\" exes pfsetup.exe";
    for (const QStringList& args : {QStringList{}, QStringList{"\"Pellfetch\"", "exes"}}) {
        dialogs().expectMessage("Program requires three parameters.");
        tMainRun r(args, iniFile());
        EXPECT_FALSE(r.Prepare());
        ASSERT_EQ(dialogs().calls().size(), 1);
        EXPECT_EQ(dialogs().calls()[0].text, expected);
        EXPECT_EQ(dialogs().calls()[0].caption, kCaption);
        EXPECT_EQ(dialogs().calls()[0].icon, ui::Icon::Information);
        dialogs().verifyAndClear();
    }
    // The program's own entry: no arguments, the usage box and the usage on stderr, a failing exit code.
    dialogs().expectMessage("Program requires three parameters.");
    char name[] = "dunmere";
    char* argv[] = {name, nullptr};
    testing::internal::CaptureStderr();
    EXPECT_EQ(RunDownloader(1, argv), tMainRun::kUsageExitCode);
    const std::string err = testing::internal::GetCapturedStderr();
    EXPECT_NE(err.find("Program requires three parameters."), std::string::npos) << err;
    EXPECT_NE(err.find("syntax:  Dunmere #1  #2  #3"), std::string::npos) << err;
}

TEST_F(Downloader, ArgumentsNamesAndAddresses) {
    struct Case {
        QStringList args;
        QString message; // empty: Prepare succeeds
        QString programName, webDir, installerName;
    };
    const QString dirMsg = "The web directory";
    const QString nameMsg = "The installer file name";
    // Quotes and outer blanks are removed even when a quote has no partner, and a fourth argument
    // is ignored. Names that could leave the folder, start with a dot or a dash, hold two dots in
    // a row or are empty once unquoted are refused. The last row passes these checks and fails
    // only because the site lacks the file.
    const QList<Case> cases = {
        {{"\"Pell fetch\"", "\"my dir\"", "setup file.bin", "ignored"},
         "",
         "Pell fetch",
         "my dir",
         "setup file.bin"},
        {{"\"Pell fetch", " \"my dir", "\"setup file.bin"}, "", "Pell fetch", "my dir", "setup file.bin"},
        {{"x", "..", "ok.bin"}, dirMsg, {}, {}, {}},
        {{"x", "a/b", "ok.bin"}, dirMsg, {}, {}, {}},
        {{"x", "-exes", "ok.bin"}, dirMsg, {}, {}, {}},
        {{"x", "exes", "../ok.bin"}, nameMsg, {}, {}, {}},
        {{"x", "exes", "..\\ok.bin"}, nameMsg, {}, {}, {}},
        {{"x", "exes", ".profile"}, nameMsg, {}, {}, {}},
        {{"x", "exes", "setup..bin"}, nameMsg, {}, {}, {}},
        {{"x", "exes", "-rf"}, nameMsg, {}, {}, {}},
        {{"x", "exes", "\"\""}, nameMsg, {}, {}, {}},
        {{"x", "exes", "missing.bin"},
         "Web file: " + site() + "/exes/missing.bin was not found.",
         {},
         {},
         {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(qPrintable(c.args.join('|')));
        if (!c.message.isEmpty()) dialogs().expectMessage(c.message);
        tMainRun r(c.args, iniFile());
        r.Access().SetCAFile(testsupport::testPki().caFile);
        EXPECT_EQ(r.Prepare(), c.message.isEmpty());
        if (c.message.isEmpty()) {
            EXPECT_EQ(r.ProgramName(), c.programName);
            EXPECT_EQ(r.WebDir(), c.webDir);
            EXPECT_EQ(r.InstallerName(), c.installerName);
            EXPECT_EQ(r.Url(), site() + "/" + c.webDir + "/" + c.installerName);
            EXPECT_EQ(r.FileSize(), 5000);
            const QStringList last = server->requests().mid(server->requests().size() - 2);
            ASSERT_EQ(last.size(), 2);
            // Url() keeps the blanks as typed; they turn into %20 only in the request. The blank
            // after ".bin" ends the path, so the .sig address would not match.
            EXPECT_TRUE(last[0].startsWith("HEAD /my%20dir/setup%20file.bin "));
            EXPECT_TRUE(last[1].startsWith("GET /my%20dir/setup%20file.bin.sig ")) << "the signature first";
        }
        dialogs().verifyAndClear();
    }
    // Prepare alone starts nothing, not even in the rows where it succeeds.
    EXPECT_TRUE(launcher.started.isEmpty());
}

TEST_F(Downloader, OnlyAVerifiedInstallerIsKeptAndStarted) {
    struct Case {
        QString what;
        QString file;
        QString publicKey;
        bool groupWritableIni;
        QString reason; // empty: saved and started
        bool beforeDownload = false; // refused before the installer is downloaded
    };
    const QString mismatch = "does not match";
    // The PEM key is put on one line because an ini value ends at the line break. Rows with
    // beforeDownload set fail in Prepare; the other failures show only in Execute, once the body
    // has arrived.
    const QList<Case> cases = {
        {"valid", "ok.bin", key->publicBase64(), false, ""},
        {"valid, PEM key", "ok.bin", key->publicPem().replace('\n', ' '), false, ""},
        {"flipped byte", "flip.bin", key->publicBase64(), false, mismatch},
        {"truncated body", "trunc.bin", key->publicBase64(), false, mismatch},
        {"63-byte signature", "short.bin", key->publicBase64(), false, "signature is damaged"},
        {"another key's signature", "other.bin", key->publicBase64(), false, mismatch},
        {"no signature file", "unsigned.bin", key->publicBase64(), false,
         "unsigned.bin.sig could not be downloaded", true},
        {"no key", "ok.bin", "", false, "No public key for installers is configured", true},
        {"RSA key", "ok.bin", testsupport::rsaPublicBase64(), false, "not an Ed25519 key", true},
        {"unreadable key", "ok.bin", "bm90IGEga2V5", false, "public key cannot be read", true},
        {"group-writable ini", "ok.bin", key->publicBase64(), true, "can be changed by other users", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(qPrintable(c.what));
        launcher.started.clear();
        writeIni(c.publicKey, c.groupWritableIni ? QFile::ReadOwner | QFile::WriteOwner | QFile::ReadGroup |
                                                       QFile::WriteGroup
                                                 : QFile::ReadOwner | QFile::WriteOwner);
        const QString saved = saveFolder() + "/" + c.file;
        // Several rows use ok.bin; a copy left by an earlier one would hide a wrong result.
        QFile::remove(saved);
        if (!c.reason.isEmpty()) dialogs().expectMessage(c.reason);
        if (c.beforeDownload) {
            tMainRun r({"\"Test Program\"", "exes", c.file}, iniFile());
            r.Access().SetCAFile(testsupport::testPki().caFile);
            // Remembers where this run's requests begin, since earlier rows did download the same
            // file name.
            const qsizetype before = server->requests().size();
            EXPECT_FALSE(r.Prepare());
            // The blank after the name lets the GET for the .sig file through and catches only the
            // installer itself.
            for (const QString& request : server->requests().mid(before))
                EXPECT_FALSE(request.startsWith("GET /exes/" + c.file + " "))
                    << "the installer is not downloaded";
            EXPECT_FALSE(QFile::exists(saved));
            ASSERT_EQ(dialogs().calls().size(), 1);
            // Refused early, the message opens with the web address; after a download it opens
            // with the path of the deleted file.
            EXPECT_TRUE(dialogs().calls()[0].text.startsWith(r.Url() + " was not downloaded."));
            dialogs().verifyAndClear();
            continue;
        }
        run({"\"Test Program\"", "exes", c.file});
        if (c.reason.isEmpty()) {
            EXPECT_EQ(launcher.started, QStringList{saved});
            EXPECT_EQ(readFile(saved), installerBytes(5000));
        } else {
            EXPECT_TRUE(launcher.started.isEmpty());
            EXPECT_FALSE(QFile::exists(saved));
            ASSERT_EQ(dialogs().calls().size(), 1);
            EXPECT_TRUE(
                dialogs().calls()[0].text.startsWith(saved + " was not started and has been deleted."));
        }
        dialogs().verifyAndClear();
    }
}

// A site that cannot be reached is reported with the transfer's own reason, not as a missing file.
TEST_F(Downloader, UnreachableSiteIsReportedAsWhatItIs) {
    struct Case {
        const char* what;
        QString site;
        bool trustTestCa;
        QString reason;
    };
    // The first row talks to the running test server but is not given its CA; names under .invalid
    // are reserved and never resolve.
    const Case cases[] = {
        {"untrusted certificate", site(), false, "SSL certificate problem"},
        {"unknown host", "https://no-such-host.invalid", true, "Could not resolve host"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // writeIni would put in the test server's address, so the ini is written by hand with the
        // row's site.
        QFile::remove(iniFile());
        writeFile(iniFile(),
                  QString("[Dunmere]\nSiteRoot=%1\nPublicKey=%2\n").arg(c.site, key->publicBase64()).toUtf8(),
                  QFile::ReadOwner | QFile::WriteOwner);
        dialogs().expectMessage("could not be reached: ");
        tMainRun r({"p", "exes", "ok.bin"}, iniFile());
        if (c.trustTestCa) r.Access().SetCAFile(testsupport::testPki().caFile);
        EXPECT_FALSE(r.Prepare());
        ASSERT_EQ(dialogs().calls().size(), 1);
        EXPECT_TRUE(dialogs().calls()[0].text.contains(c.reason)) << qPrintable(dialogs().calls()[0].text);
        EXPECT_FALSE(dialogs().calls()[0].text.contains("was not found"));
        dialogs().verifyAndClear();
    }
}

TEST_F(Downloader, TheSaveFolderIsPrivateAndLinksAreNeverFollowed) {
    // A missing folder is made private to the user.
    run({"p", "exes", "ok.bin"});
    ASSERT_EQ(launcher.started.size(), 1);
    struct stat st {};
    ASSERT_EQ(::stat(QFile::encodeName(saveFolder()).constData(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0700u);

    // A link left where the installer goes is replaced, its target untouched.
    const QString target = work.filePath("elsewhere.bin");
    writeFile(target, "keep me");
    const QString saved = saveFolder() + "/ok.bin";
    QFile::remove(saved);
    // QFile::link takes the target first and the name of the new link second.
    ASSERT_TRUE(QFile::link(target, saved));
    launcher.started.clear();
    run({"p", "exes", "ok.bin"});
    EXPECT_EQ(launcher.started, QStringList{saved});
    EXPECT_EQ(readFile(target), "keep me");
    EXPECT_FALSE(QFileInfo(saved).isSymLink());

    // A folder others can write to, or a link in place of the folder, is refused and reported.
    ::chmod(QFile::encodeName(saveFolder()).constData(), 0770);
    launcher.started.clear();
    dialogs().expectMessage("other users can write to it");
    run({"p", "exes", "ok.bin"});
    EXPECT_TRUE(launcher.started.isEmpty());
    dialogs().verifyAndClear();

    QDir(saveFolder()).removeRecursively();
    // The link points to this test's own work folder, so a file saved through it would turn up
    // there.
    ASSERT_TRUE(QFile::link(work.path(), saveFolder()));
    dialogs().expectMessage("it is not a plain folder");
    run({"p", "exes", "ok.bin"});
    EXPECT_TRUE(launcher.started.isEmpty());
    EXPECT_FALSE(QFile::exists(work.filePath("ok.bin")));
    // Removes the link itself and not the folder behind it, so the next test finds a free name.
    QFile::remove(saveFolder());
}

TEST_F(Downloader, AStoppedDownloadSavesAndStartsNothing) {
    // Each way of stopping is applied while the download runs, at the progress report it chooses.
    struct Case {
        QString what;
        std::function<bool(TProgressForm&, qint64 done)> stop; // true once it acted
    };
    const QList<Case> cases = {
        {"cancel at 99 %",
         [](TProgressForm& f, qint64 done) {
             // Whole numbers only: for 102400 bytes the click waits until done * 100 reaches
             // 10137600, which is the first report of 101376 bytes or more.
             if (done * 100 < f.TotalBytes() * 99) return false;
             f.findChild<QPushButton*>("btnCancel")->click();
             return true;
         }},
        {"pause then cancel",
         [](TProgressForm& f, qint64) {
             // The timer is set before Pause is clicked, because a paused report does not return
             // until the user acts; the Cancel click has to come from the events handled during
             // the pause.
             QTimer::singleShot(5, &f, [&f] { f.findChild<QPushButton*>("btnCancel")->click(); });
             f.findChild<QPushButton*>("btnPause")->click();
             return true;
         }},
        {"close box",
         [](TProgressForm& f, qint64) {
             // The first close counts as Cancel and leaves the window to the run, which takes it
             // down itself.
             f.close();
             return true;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(qPrintable(c.what));
        qint64 stoppedAt = -1;
        qint64 last = -1;
        // The window exists once the run shows it and handles events for the first time.
        QTimer::singleShot(0, [&] {
            ASSERT_NE(g_ProgressForm, nullptr);
            // The form is also the context object, so the connection ends with it. The locals
            // captured by reference outlive the run.
            QObject::connect(g_ProgressForm, &TProgressForm::bytesDone, g_ProgressForm, [&](qint64 done) {
                last = done;
                // Once stoppedAt is set the stop is not applied again, while last goes on
                // recording; equal values below therefore show that progress went no further after
                // the stop.
                if (stoppedAt < 0 && c.stop(*g_ProgressForm, done)) stoppedAt = done;
            });
        });
        run({"p", "exes", "big.bin"});
        EXPECT_GE(stoppedAt, 0);
        EXPECT_EQ(last, stoppedAt);
        EXPECT_LT(last, 102400);
        EXPECT_EQ(g_ProgressForm, nullptr);
        EXPECT_TRUE(launcher.started.isEmpty());
        EXPECT_FALSE(QFile::exists(saveFolder() + "/big.bin"));
    }
}

// The window shows before the site is asked anything: a silent site keeps it waiting with Cancel, not an
// empty screen. A download cut short, or a file larger than its kind allows, is an error with a message
// and a non-zero exit; nothing is saved or started.
TEST_F(Downloader, TheWindowShowsFirstAndShortOrOversizedDownloadsFailLoudly) {
    {
        SCOPED_TRACE("silent site");
        bool windowSeen = false;
        // Prepare blocks until the site answers or the user cancels, so this timer can only fire
        // from the events it handles while waiting.
        QTimer::singleShot(300, [&] {
            windowSeen = g_ProgressForm && g_ProgressForm->isVisible();
            if (g_ProgressForm) g_ProgressForm->findChild<QPushButton*>("btnCancel")->click();
        });
        tMainRun r({"p", "_", "silent"}, iniFile());
        r.Access().SetCAFile(testsupport::testPki().caFile);
        QElapsedTimer clock;
        clock.start();
        EXPECT_FALSE(r.Prepare());
        EXPECT_TRUE(windowSeen);
        EXPECT_LT(clock.elapsed(), 5000);
        EXPECT_EQ(r.ExitCode(), 1);
        EXPECT_EQ(g_ProgressForm, nullptr);
    }
    // The ini ends inside [Dunmere], so an added line falls in that section. 1 MB is 1048576
    // bytes: huge.bin with 1200000 is over it, cut.cut with 5000 is not.
    const QByteArray ini = readFile(iniFile());
    QFile::remove(iniFile());
    writeFile(iniFile(), ini + "MaxInstallerMB=1\n", QFile::ReadOwner | QFile::WriteOwner);
    struct Case {
        const char* name;
        const char* message;
        bool prepared;
    };
    // cut.cut has a proper size and signature and passes Prepare; its loss shows only during
    // Execute. The other two are refused in Prepare: one for the installer's size, one for a
    // signature file of 100000 bytes.
    const Case cases[] = {
        {"cut.cut", "did not arrive whole", true},
        {"huge.bin", "more than the 1048576 bytes", false},
        // The site answered: the message says what it sent, not that it could not be reached.
        {"bigsig.bin", "signature file bigsig.bin.sig on the site is larger than the 16384 bytes", false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        dialogs().expectMessage(QString::fromLatin1(c.message));
        tMainRun r({"p", "exes", c.name}, iniFile());
        r.Access().SetCAFile(testsupport::testPki().caFile);
        EXPECT_EQ(r.Prepare(), c.prepared);
        if (c.prepared) {
            EXPECT_FALSE(r.Execute());
        }
        EXPECT_EQ(r.ExitCode(), 1);
        dialogs().verifyAndClear();
        EXPECT_TRUE(launcher.started.isEmpty());
        EXPECT_FALSE(QFile::exists(saveFolder() + "/" + c.name));
    }
    // The oversized installer is refused before its body is ever requested.
    EXPECT_TRUE(server->requests().filter("GET /exes/huge.bin ").isEmpty());
}

} // namespace
