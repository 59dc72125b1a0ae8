// The settings object's link to the maker's site against a local HTTPS site: the versions checks and the
// upgrade question, messages, the abbreviation refresh, remote support and the updater search.
#include "RecordingLauncher.h"
#include "EventWatch.h"
#include "EnvFixture.h"
#include "LocalServers.h"
#include "ScriptedDialogs.h"
#include "TarqDates.h"
#include "TarqNumbers.h"
#include "TestEnv.h"
#include "TestKeys.h"
#include "fmMessage.h"
#include "uData.h"
#include "uHVvers.h"
#include "uInstallerFile.h"
#include "uInternetChecks.h"
#include "uProfileIni.h"
#include "uStateAbbrev.h"
#include "uWWW.h"
#include "fmDlProgress.h"

#include <QDateTime>
#include <QLabel>
#include <QPushButton>
#include <QTimer>

using envtest::readAll;
using envtest::touch;
using testsupport::dialogs;

namespace {

using testsupport::RecordingLauncher;

// "a.b.c.d" with d moved by delta.
QString buildPlus(int delta) {
    QStringList parts = TBaseData::ProgramVersion().split('.');
    parts[3] = QString::number(parts[3].toInt() + delta);
    return parts.join('.');
}

// The program at root/build/rookvale with its ini naming the local site and the installers' key.
class InternetChecksTest : public envtest::InstallTree {
protected:
    static void SetUpTestSuite() {
        site = new QTemporaryDir(testsupport::homeDir() + "/web-XXXXXX");
        server = new testsupport::LocalHttpsServer(site->path());
    }
    static void TearDownTestSuite() {
        delete server;
        delete site;
    }
    void SetUp() override {
        InstallTree::SetUp();
        ASSERT_TRUE(server->isRunning()) << qPrintable(server->error());
        QDir(site->path()).removeRecursively();
        QDir().mkpath(site->path());
        QDir(sharedAbbrevFolder()).removeRecursively();
        setInstallerLauncher(&launcher);
        SetAbbrevProgramFolder(root + "shipped");
        writeIni();
    }
    void writeIni(const QString& site = {}) {
        iniPath = ProgramIniPath("evzelt");
        touch(iniPath, ("[rookvale]\nlastversion=" + TBaseData::ProgramVersion() +
                        "\nmakersite=" + (site.isEmpty() ? server->hostPort() : site) +
                        "\ninstallerkey=" + key.publicBase64() + "\n")
                           .toUtf8());
    }
    void TearDown() override {
        SaveConfig();
        setInstallerLauncher(nullptr);
        SetAbbrevProgramFolder(QString());
        dialogs().verifyAndClear();
        InstallTree::TearDown();
    }

    void publish(const QString& rel, const QByteArray& bytes) { touch(site->filePath(rel), bytes); }
    void publishVersions(const QByteArray& entries, const QByteArray& alerts = {}) {
        publish("exes/hvvers.dat",
                "#ZAV00000000[x=up]\r\n" + entries + "\r\n[s=s]\r\n[a=msgs]\r\n" + alerts + "\r\n[f=f]\r\n");
    }
    // The settings object with its versions service trusting the local site.
    tConfigData& open() {
        CreateConfigData(iniPath, nullptr);
        tConfigData& c = *ConfigData();
        reconnect(c);
        return c;
    }
    void reconnect(tConfigData& c) {
        QFile::remove(dataDir + "halvern/hvvers.dat");
        tVersOptions options = c.VersionsOptions();
        options.CAFile = testsupport::testPki().caFile;
        c.Versions = std::make_unique<ThvVers>(c.VersionsAddress, options);
    }
    int requests(const QString& what) const { return server->requests().filter(what).size(); }
    static QString sharedAbbrevFolder() { return testsupport::dataHome() + "/halvern/"; }

    static inline QTemporaryDir* site = nullptr;
    static inline testsupport::LocalHttpsServer* server = nullptr;
    testsupport::TestKey key;
    RecordingLauncher launcher;
    QString iniPath;
};

TEST_F(InternetChecksTest, VersionsDataDecideTheUpgradeOfferAndTheManualQuestion) {
    struct Case {
        const char* what;
        QByteArray entries; // '' publishes no versions file
        bool available;
        QString upgradeBuild;
        QString manualQuestion; // part of the message the manual check shows
    };
    const QByteArray below = "evzelt=" + buildPlus(1).toLatin1() + ",9.0.0.0,9.0,ez.exe";
    const QByteArray inside = "evzelt=0.0.0.1," + buildPlus(1).toLatin1() + ",1,ez.exe";
    const QByteArray atNew = "evzelt=0.0.0.1," + buildPlus(0).toLatin1() + ",1,ez.exe";
    const Case cases[] = {
        {"below the minimum", below, true, "",
         "You are up to date at version " + TBaseData::ProgramVersion()},
        {"inside the window", inside, true, buildPlus(1), "The new version is build number " + buildPlus(1)},
        {"at the new build", atNew, true, "", "You are up to date"},
        {"no entry", "other=0.0.0.1,9.0.0.0,9,o.exe", true, "", "You are up to date"},
        {"damaged version texts", "evzelt=x,y,1,ez.exe", true, "", "You are up to date"},
        {"no data", "", false, "", "Unable to access the Internet or the Halvern web site. Please try again"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(site->filePath("exes/hvvers.dat"));
        if (!c.entries.isEmpty()) publishVersions(c.entries);
        writeIni();
        tConfigData& cfg = open();
        EXPECT_EQ(cfg.StartupInternetChecks(), c.available);
        EXPECT_EQ(cfg.UpgradeBuild, c.upgradeBuild);
        // The manual check asks (and is told No), so nothing is installed.
        dialogs().expectMessage(c.manualQuestion, ui::Answer::No);
        EXPECT_FALSE(cfg.UpgradeCheck(true, 1));
        dialogs().verifyAndClear();
        EXPECT_TRUE(launcher.started.isEmpty());
        cfg.SetCheckVersion(false);
        cfg.SetCheckNews(false);
        EXPECT_FALSE(cfg.StartupInternetChecks()); // both start-up checks off: nothing is evaluated
        SaveConfig();
    }
}

// Opening the settings asks nothing of the network (the window shows first); the start-up checks'
// transfers end within their limits against a silent or trickling site while events keep being handled.
TEST_F(InternetChecksTest, StartUpAsksNothingBeforeTheWindowAndItsChecksNeverHoldIt) {
    publishVersions("evzelt=0.0.0.1," + buildPlus(1).toLatin1() + ",1,ez.exe");
    const qsizetype before = server->requests().size();
    CreateConfigData(iniPath, nullptr);
    tConfigData& cfg = *ConfigData();
    EXPECT_EQ(server->requests().size(), before);
    const tTransferLimits saved = tAbstractWebAccess::DefaultLimits();
    tAbstractWebAccess::SetDefaultLimits({5, 100, 2, 10});
    const struct {
        const char* what;
        QString path;
        bool available;
        int withinSeconds;
    } cases[] = {
        {"silent", "_/silent", false, 10},
        {"trickling", "_/trickle/1000", false, 10},
        {"sound", "exes/hvvers.dat", true, 5},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        QFile::remove(dataDir + "halvern/hvvers.dat");
        tVersOptions options = cfg.VersionsOptions();
        options.CAFile = testsupport::testPki().caFile;
        options.FetchOnOpen = false;
        cfg.Versions = std::make_unique<ThvVers>(server->address(c.path), options);
        const qsizetype asked = server->requests().size();
        testsupport::EventWatch watch;
        EXPECT_EQ(cfg.StartupInternetChecks(), c.available);
        EXPECT_EQ(server->requests().size(), asked + 1);
        EXPECT_LE(watch.seconds(), c.withinSeconds);
        EXPECT_TRUE(watch.eventsFlowed()) << watch.longest << " ms without events";
    }
    tAbstractWebAccess::SetDefaultLimits(saved);
}

// A manual check against a site that never answers shows its progress window, whose Cancel ends it
// at once; the window's events go on meanwhile.
TEST_F(InternetChecksTest, AManualCheckShowsItsProgressAndCancelEndsItAgainstASilentSite) {
    tConfigData& cfg = open();
    tVersOptions options = cfg.VersionsOptions();
    options.CAFile = testsupport::testPki().caFile;
    options.FetchOnOpen = false;
    cfg.Versions = std::make_unique<ThvVers>(server->address("_/silent"), options);
    bool shown = false;
    cfg.Versions->OnProgressShown = [&shown](TdlProgressForm& form) {
        shown = true;
        QTimer::singleShot(300, &form, [&form] { form.findChild<QPushButton*>("btnCancel")->click(); });
    };
    // The user's own Cancel is told as such, not as a site that could not be reached.
    dialogs().expectMessage("The check for a new version was cancelled.");
    testsupport::EventWatch watch;
    EXPECT_FALSE(cfg.UpgradeCheck(true, 1));
    EXPECT_TRUE(shown);
    EXPECT_LE(watch.seconds(), 5);
    EXPECT_TRUE(watch.eventsFlowed()) << watch.longest << " ms without events";
}

// A manual check asked for while another transfer of the site runs is told that a check runs: during the
// start-up check's first downloads, and from inside any other transfer of the site's connection.
TEST_F(InternetChecksTest, AManualCheckDuringAnotherIsToldThatOneRuns) {
    tConfigData& cfg = open();
    publish("update/hvh/hvhinfo.xml", "<hvhinfo></hvhinfo>");
    {
        QFile web(site->filePath("update/hvh/hvhinfo.xml"));
        ASSERT_TRUE(web.open(QIODevice::ReadWrite));
        ASSERT_TRUE(web.setFileTime(QDateTime::currentDateTime().addDays(2), QFileDevice::FileModificationTime));
    }
    int shown = 0;
    cfg.Versions->OnProgressShown = [&](TdlProgressForm&) {
        if (shown++ > 0) return;
        cfg.UpgradeCheck(true, 1);
        cfg.CheckMessages(true);
    };
    dialogs().expectMessage("being checked right now").expectMessage("being checked right now");
    cfg.StartupInternetChecks([&cfg] { cfg.UpdateHvhLinks(); });
    dialogs().verifyAndClear();
    EXPECT_EQ(shown, 1);

    tVersOptions options = cfg.VersionsOptions();
    options.CAFile = testsupport::testPki().caFile;
    options.FetchOnOpen = false;
    cfg.Versions = std::make_unique<ThvVers>(server->address("_/silent"), options);
    cfg.Versions->OnProgressShown = [&cfg](TdlProgressForm& form) {
        QTimer::singleShot(200, &form, [&cfg, &form] {
            cfg.CheckMessages(true);
            form.findChild<QPushButton*>("btnCancel")->click();
        });
    };
    dialogs().expectMessage("being checked right now");
    cfg.RefreshVersions();
}

TEST_F(InternetChecksTest, AcceptedUpgradeStartsTheVerifiedInstallerAndRecordsTheDay) {
    const QByteArray body(2000, 'u');
    publishVersions("evzelt=0.0.0.1," + buildPlus(1).toLatin1() + ",1,ez_setup.exe");
    publish("up/ez_setup.exe", body);
    publish("up/ez_setup.exe.sig", key.sign(body));
    tConfigData& cfg = open();
    ASSERT_TRUE(cfg.InternetChecks());
    dialogs().expectMessage("Install the new version now?", ui::Answer::Yes);
    EXPECT_TRUE(cfg.UpgradeCheck(false, 1));
    EXPECT_EQ(launcher.started, QStringList{dataDir + "halvern/ez_setup.exe"});
    EXPECT_EQ(cfg.LastUpgradeDay, env::TodayDayNumber());
    EXPECT_EQ(cfg.LastNotice, env::TodayDayNumber());
}

TEST(AlertImportance, FromTheTitle) {
    struct Case {
        QString title;
        int importance;
        QString shown;
    };
    const Case cases[] = {
        {"Hi", 0, "Hi"},   {"Hi!", 1, "Hi!"}, {"Hi!!", 2, "Hi!"}, {"", 0, "Message from Halvern"},
        {"!!x", 2, "!!x"}, // no letter of the title is lost
    };
    for (const Case& c : cases) {
        QString title = c.title;
        EXPECT_EQ(AlertImportance(title), c.importance) << qPrintable(c.title);
        EXPECT_EQ(title, c.shown) << qPrintable(c.title);
    }
}

TEST_F(InternetChecksTest, MessagesAreAnnouncedShownAndMarkedHandled) {
    const QString today = QString("%1/%2/%3")
                              .arg(QDate::currentDate().month())
                              .arg(QDate::currentDate().day())
                              .arg(QDate::currentDate().year());
    publishVersions("", ("News=" + today + ",5,Big news!!,,,").toUtf8());
    tConfigData& cfg = open();

    // Later: nothing is shown or marked; the next check announces it again.
    dialogs().expectForm("NEW MESSAGE FROM HALVERN", [](QDialog& d) {
        auto& form = static_cast<Tmessageform&>(d);
        EXPECT_EQ(form.lbSubject->text(), "Big news!");
        EXPECT_EQ(form.lbPriority->text(), "This is an urgent message!");
        form.btnCancel->click();
    });
    cfg.CheckMessages(false);
    dialogs().verifyAndClear();
    env::tProfileIni shared(cfg.Versions->SharedIniPath());
    EXPECT_EQ(shared.ReadString("messagelog", "News", ""), "");

    // Show now: the viewer gets the message, which is then marked handled.
    dialogs().expectForm("NEW MESSAGE FROM HALVERN",
                         [](QDialog& d) { static_cast<Tmessageform&>(d).BtnOK->click(); });
    dialogs().expectForm("", [](QDialog& d) { d.reject(); });
    cfg.CheckMessages(true);
    dialogs().verifyAndClear();
    EXPECT_TRUE(shared.ReadString("messagelog", "News", "").endsWith(",1,Big news!!"));

    dialogs().expectMessage("there are no new messages from Halvern.");
    cfg.CheckMessages(true);
    dialogs().verifyAndClear();
    cfg.CheckMessages(false); // at start nothing new is silent

    QFile::remove(site->filePath("exes/hvvers.dat"));
    reconnect(cfg);
    cfg.CheckMessages(false); // offline at start: silent
    dialogs().expectMessage("If you are sure you are connected to the Internet");
    cfg.CheckMessages(true);
}

TEST_F(InternetChecksTest, AbbreviationsRefreshOnlyFromANewerWebFileAndOncePerRun) {
    const QDateTime webTime(QDate(2026, 3, 1), QTime(12, 0));
    const qint64 webDay = DateToDayNumber(webTime.date());
    publish("update/hvh/abbrev.dat", "fl=Florida\r\nny=New York\r\n");
    QFile web(site->filePath("update/hvh/abbrev.dat"));
    ASSERT_TRUE(web.open(QIODevice::ReadWrite));
    ASSERT_TRUE(web.setFileTime(webTime, QFileDevice::FileModificationTime));
    web.close();
    const QString local = sharedAbbrevFolder() + "abbrev.dat";

    // A local table recorded as of the web file's day: nothing is downloaded.
    touch(local, "ga=Georgia\r\n");
    {
        tConfigData& cfg = open();
        cfg.SetAbbrevDate(webDay);
        const int gets = requests("GET /update/hvh/abbrev.dat");
        EXPECT_FALSE(cfg.UpdateStateAbbreviations());
        EXPECT_EQ(requests("GET /update/hvh/abbrev.dat"), gets);
        EXPECT_EQ(readAll(local), "ga=Georgia\r\n");
        SaveConfig();
    }
    // A day older: the web file replaces the table and its day is stored in both ini files.
    tConfigData& cfg = open();
    cfg.SetAbbrevDate(webDay - 1);
    EXPECT_TRUE(cfg.UpdateStateAbbreviations());
    EXPECT_EQ(cfg.StateAbbreviations()->NameOf("ny"), "New York");
    EXPECT_EQ(cfg.AbbrevDate(), webDay);
    EXPECT_EQ(cfg.SharedIni->ReadInteger("hvcommon", "abbrevdate", 0), webDay);
    // Once per run: the second call asks nothing of the site.
    const int all = server->requests().size();
    EXPECT_FALSE(cfg.UpdateStateAbbreviations());
    EXPECT_EQ(server->requests().size(), all);
}

TEST_F(InternetChecksTest, ADownloadThatIsNoTableLeavesTheLocalOne) {
    publish("update/hvh/abbrev.dat", "this is no table\r\n");
    const QString local = sharedAbbrevFolder() + "abbrev.dat";
    touch(local, "ga=Georgia\r\n");
    tConfigData& cfg = open();
    EXPECT_FALSE(cfg.UpdateStateAbbreviations());
    EXPECT_EQ(readAll(local), "ga=Georgia\r\n");
    EXPECT_EQ(cfg.AbbrevDate(), 0);
}

TEST_F(InternetChecksTest, RemoteSupportRunsOnlyAVerifiedCopy) {
    const QByteArray program(1500, 't');
    const QString privateCopy = dataDir + "halvern/teamviewer11.exe";
    const QString failure = "Unable to locate or download teamviewer executable.";

    // Nothing on the site, an unsigned copy in the user's folder: nothing starts.
    touch(privateCopy, "unsigned");
    tConfigData& cfg = open();
    dialogs().expectMessage(failure);
    cfg.RunRemoteSupport();
    dialogs().verifyAndClear();
    EXPECT_TRUE(launcher.started.isEmpty());

    // A signature that does not belong to the program: refused, and the download is not kept.
    testsupport::TestKey other;
    publish("exes/teamviewer11.exe", program);
    publish("exes/teamviewer11.exe.sig", other.sign(program));
    dialogs().expectMessage(failure);
    cfg.RunRemoteSupport();
    dialogs().verifyAndClear();
    EXPECT_TRUE(launcher.started.isEmpty());
    EXPECT_FALSE(QFileInfo::exists(privateCopy));

    // Signed by the installers' key: saved privately with its signature and started without arguments.
    publish("exes/teamviewer11.exe.sig", key.sign(program));
    cfg.RunRemoteSupport();
    EXPECT_EQ(launcher.started, QStringList{privateCopy});
    EXPECT_TRUE(launcher.args.isEmpty());
    EXPECT_EQ(readAll(privateCopy), program);

    // The kept copy verifies and runs without asking the site.
    const int gets = requests("GET /exes/teamviewer11.exe");
    cfg.RunRemoteSupport();
    EXPECT_EQ(launcher.started.size(), 2);
    EXPECT_EQ(requests("GET /exes/teamviewer11.exe"), gets);
}

// The updater search over a tree of candidates: install locations and the portable tree are taken as
// they are; a history folder or a desktop entry elsewhere only with a signature that verifies.
TEST_F(InternetChecksTest, UpdaterSearchOrder) {
    struct Case {
        const char* what;
        bool portable;
        QStringList files;  // below root; ".sig" files are signed for their program
        QString desktopExe; // a desktop entry's program below root
        QString expected;   // below root, '' for none
    };
    const Case cases[] = {
        {"portable tree first",
         true,
         {"mw/razazada/hvhhttp.exe", "mw/hvhhttp.exe", "prefix/halvern/razazada/hvhhttp.exe"},
         "",
         "mw/razazada/hvhhttp.exe"},
        {"portable tree's own folder",
         true,
         {"mw/hvhhttp.exe", "prefix/halvern/razazada/hvhhttp.exe"},
         "",
         "mw/hvhhttp.exe"},
        {"install location before the history folder",
         false,
         {"prefix/halvern/razazada/hvhhttp.exe", "hist/razazada/hvhhttp.exe",
          "hist/razazada/hvhhttp.exe.sig"},
         "",
         "prefix/halvern/razazada/hvhhttp.exe"},
        {"signed in the history folder's sub folder",
         false,
         {"hist/razazada/hvhhttp.exe", "hist/razazada/hvhhttp.exe.sig", "hist/hvhhttp.exe",
          "hist/hvhhttp.exe.sig"},
         "",
         "hist/razazada/hvhhttp.exe"},
        {"signed in the history folder",
         false,
         {"hist/hvhhttp.exe", "hist/hvhhttp.exe.sig"},
         "",
         "hist/hvhhttp.exe"},
        {"unsigned in the history folder", false, {"hist/hvhhttp.exe"}, "", ""},
        {"signed program of a desktop entry",
         false,
         {"tools/hvhhttp.exe", "tools/hvhhttp.exe.sig"},
         "tools/hvhhttp.exe",
         "tools/hvhhttp.exe"},
        {"unsigned program of a desktop entry", false, {"tools/hvhhttp.exe"}, "tools/hvhhttp.exe", ""},
        {"nothing", false, {}, "", ""},
    };
    const QString desktop = testsupport::homeDir() + "/Desktop/";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        for (const char* dir : {"mw", "prefix", "hist", "tools"})
            QDir(root + dir).removeRecursively();
        QDir(desktop).removeRecursively();
        QDir().mkpath(root + "hist");
        if (c.portable) {
            touch(root + "mwmenu");
            placeAt("mw/rookvale");
        } else {
            QFile::remove(root + "mwmenu");
            placeAt("build/rookvale");
        }
        writeIni("127.0.0.1:1"); // no site: the search needs none
        for (const QString& f : c.files) {
            if (f.endsWith(".sig"))
                touch(root + f, key.sign("updater " + f.chopped(4).toUtf8()));
            else
                touch(root + f, "updater " + f.toUtf8());
        }
        if (!c.desktopExe.isEmpty())
            touch(desktop + "updater.desktop",
                  ("[Desktop Entry]\nType=Application\nExec=" + root + c.desktopExe + " --all\n").toUtf8());
        CreateConfigData(iniPath, nullptr);
        tConfigData& cfg = *ConfigData();
        cfg.SetHvhDir(root + "hist/");
        EXPECT_EQ(cfg.UpdaterPath(), c.expected.isEmpty() ? QString() : root + c.expected);
        SaveConfig();
    }
    QDir(desktop).removeRecursively();
}

} // namespace
