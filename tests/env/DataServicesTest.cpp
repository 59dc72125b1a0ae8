// The settings object's shared services: browsers from desktop entries, the shared texts, the link store's
// migration from older link lists and its web copy.
#include "../core/HistoryFixture.h"
#include "EnvFixture.h"
#include "LocalServers.h"
#include "TestEnv.h"
#include "uData.h"
#include "uWebFiles.h"

#include <QLocale>

using envtest::readAll;
using envtest::touch;

namespace {

TEST(Browsers, ListedFromTheDesktopEntriesThatOpenWebLinks) {
    QTemporaryDir tmp;
    const QString user = tmp.filePath(QStringLiteral("user")),
                  system = tmp.filePath(QStringLiteral("system"));
    // The helper writes the group header and the Type line itself, so each body starts straight
    // with keys of the [Desktop Entry] group.
    const auto entry = [](const QString& folder, const char* file, const char* body) {
        touch(folder + QLatin1Char('/') + QLatin1String(file),
              QByteArray("[Desktop Entry]\nType=Application\n") + body);
    };
    // This line is appended after the body, so it falls into whichever group the body opened last;
    // the zeta entry depends on that.
    const char* http = "MimeType=text/html;x-scheme-handler/http;x-scheme-handler/https;\n";
    // The path holds a blank, so its quotes decide where the command ends. The %u after them is
    // dropped, and the list carries the path in a single pair of quotes.
    entry(user, "alpha.desktop",
          QByteArray("Name=Alpha Browser\nExec=\"/opt/alpha browser/alpha\" %u\n").append(http).constData());
    // The quote is never closed, so everything up to the end of the line counts as the command, %U
    // included.
    entry(user, "beta.desktop",
          QByteArray("Name=Beta\nExec=\"/usr/bin/beta --new %U\n").append(http).constData());
    // A semicolon ends an entry in the resulting list, so one inside a name has to go: "Gam;ma" is
    // listed as "Gamma".
    entry(user, "gamma.desktop", QByteArray("Name=Gam;ma\nExec=gamma %u\n").append(http).constData());
    // The next three stay out of the list for one reason each: no web link type, no Exec line, and
    // Hidden=true.
    entry(user, "editor.desktop", "Name=Editor\nExec=edit %f\nMimeType=text/plain;\n");
    entry(user, "noexec.desktop", QByteArray("Name=No Command\n").append(http).constData());
    entry(user, "gone.desktop", QByteArray("Name=Gone\nExec=gone\nHidden=true\n").append(http).constData());
    // The appended MimeType line lands in the [Desktop Action new] group here, so the main group
    // declares no web links and Zeta is not listed.
    entry(user, "zeta.desktop",
          QByteArray("Name=Zeta\nExec=zeta\n[Desktop Action new]\nName=Other\n").append(http).constData());
    // Same file name as in the user folder, which is searched first: that entry wins and "Old
    // Alpha" must not show up.
    entry(system, "alpha.desktop",
          QByteArray("Name=Old Alpha\nExec=/usr/bin/alpha\n").append(http).constData());
    entry(system, "delta.desktop",
          QByteArray("Name=Delta\nExec=/usr/bin/delta %u\n").append(http).constData());

    // The order of folders matters twice: it settles which alpha.desktop counts, and it puts
    // Delta, found only in the system folder, last.
    const QString list = InstalledBrowsersIn({user, system});
    EXPECT_EQ(list,
              QStringLiteral("Alpha Browser=\"/opt/alpha browser/alpha\";Beta=\"/usr/bin/beta --new %U\";"
                             "Gamma=\"gamma\";Delta=\"/usr/bin/delta\";"));
    const struct {
        const char* name;
        const char* command;
    } cases[] = {{"Alpha Browser", "/opt/alpha browser/alpha"},
                 {"Beta", "/usr/bin/beta --new %U"},
                 {"Delta", "/usr/bin/delta"},
                 {"Alpha", ""}, // only a whole name matches
                 {"browser", ""},
                 {"", ""}};
    for (const auto& c : cases)
        EXPECT_EQ(BrowserCommandIn(list, QString::fromUtf8(c.name)), QString::fromUtf8(c.command)) << c.name;
    // A folder that does not exist gives an empty list rather than an error.
    EXPECT_EQ(InstalledBrowsersIn({tmp.filePath(QStringLiteral("none"))}), QString());
}

// Sizes 2 to 5 have names of their own; the sizes tried on either side of them get the number
// followed by 's.
TEST(SharedTexts, ComboSizeNames) {
    const struct {
        int n;
        const char* name;
    } cases[] = {{1, "1's"},    {2, "Pairs"}, {3, "Triads"}, {4, "Quads"},
                 {5, "Quints"}, {6, "6's"},   {12, "12's"}};
    for (const auto& c : cases)
        EXPECT_EQ(tConfigData::ComboSizeName(c.n), QString::fromLatin1(c.name)) << c.n;
}

// SetUp only works out the paths and leaves the settings closed, so a test can first put an ini
// file, a link list or a store in place and then call open() to have them read.
class DataServicesTest : public envtest::InstallTree {
protected:
    void SetUp() override {
        InstallTree::SetUp();
        iniPath = ProgramIniPath(QStringLiteral("evzelt"));
        iniFolder = QFileInfo(iniPath).path() + QLatin1Char('/');
        storePath = iniFolder + QStringLiteral("hvhinfo.xml");
    }
    void TearDown() override {
        SaveConfig();
        InstallTree::TearDown();
    }
    // The log is started before the settings object is created, so that messages written while it
    // loads, such as the import of old links, can be counted afterwards. A test that opens twice
    // calls SaveConfig in between and takes a new reference from the second call.
    tConfigData& open() {
        startLog(iniPath);
        CreateConfigData(iniPath, nullptr);
        return *ConfigData();
    }
    QString iniPath, iniFolder, storePath;
};

TEST_F(DataServicesTest, RangeCaptionAndHint) {
    tConfigData& c = open();
    const QString hintTail =
        QStringLiteral(" drawings. Entries outside this range, while still in the file, are not used in "
                       "calculations. Click here or on the Range Button to change the selected "
                       "range. (F3 or CTRL+R to open RANGE with keyboard)");
    EXPECT_EQ(c.RangeCaption(), QStringLiteral("Range: No file selected"));
    EXPECT_EQ(c.RangeHint(), QStringLiteral("Active range includes 0") + hintTail);

    // The caption prints dates in the default locale's short form, so US English is set for the
    // expected "3/5/24". The checks below are EXPECTs, which carry on after a failure; an ASSERT
    // would leave the function before the old locale is put back.
    const QLocale saved;
    QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates));
    const QDate d(2024, 3, 2);
    fixture::build(*c.CurrentHistory(), root + QStringLiteral("h/game.hvh"), {},
                   {{d, {1, 2, 3, 4, 5, 6}},
                    {d.addDays(3), {1, 2, 3, 4, 5, 7}},
                    {d.addDays(7), {1, 2, 3, 4, 5, 8}},
                    {d.addDays(10), {1, 2, 3, 4, 5, 9}}});
    // Drawings count from 1 and both ends belong to the range: 2 to 3 covers March 5 and March 9,
    // which makes 3 - 2 + 1 = 2 drawings for the hint.
    c.CurrentHistory()->SetRangeStart(2);
    c.CurrentHistory()->SetRangeEnd(3);
    c.CurrentHistory()->RecomputeRangeLimits();
    EXPECT_EQ(c.RangeCaption(), QStringLiteral("Range: 2 - 3 (3/5/24 - 3/9/24)"));
    EXPECT_EQ(c.RangeHint(), QStringLiteral("Active range includes 2") + hintTail);
    QLocale::setDefault(saved);
}

TEST_F(DataServicesTest, OlderLinkListsMoveIntoTheStoreOnce) {
    // One old link sits in the ini and one in the text file, each beside an entry without an
    // address, which must not yield a link.
    touch(iniPath, "[rookvale]\nlastversion=1\n[locations]\nFL6of53=https://fl.example/results\nempty=\n");
    touch(iniFolder + QStringLiteral("hvhlinks.txt"), "pa5of43   https://pa.example/\nbroken\n");
    {
        tConfigData& c = open();
        // The lookup key is the bare file name: folder and extension are stripped before the
        // search.
        EXPECT_EQ(c.GetHistoryLink(QStringLiteral("/x/FL6of53.hvh"), 0),
                  QStringLiteral("https://fl.example/results"));
        EXPECT_EQ(c.GetWebLink(QStringLiteral("pa5of43")), QStringLiteral("https://pa.example/"));
        EXPECT_EQ(c.HistoryLinkCount(QStringLiteral("empty")), 0);
        // Index 1 is just past the single imported link, so this adds a second one, which
        // GetWebLink returns when its flag is true.
        c.SetHistoryLink(QStringLiteral("pa5of43"), 1, QStringLiteral("https://alt.example/"));
        EXPECT_EQ(c.GetWebLink(QStringLiteral("pa5of43.ezh"), true), QStringLiteral("https://alt.example/"));
        c.SetProgramBrowser(QStringLiteral("Beta"));
        // No browser was set for this link, so the program-wide choice answers for it.
        EXPECT_EQ(c.GetLinkBrowser(QStringLiteral("pa5of43"), 1), QStringLiteral("Beta"));
        EXPECT_TRUE(QFileInfo::exists(storePath));
        SaveConfig();
    }
    // The old section leaves the ini once its links are in the store, so the next start finds
    // nothing there to import.
    EXPECT_FALSE(QString::fromUtf8(readAll(iniPath)).contains(QLatin1String("[locations]")));
    const QStringList log = envtest::logTexts(logPath);
    EXPECT_EQ(log.filter(QStringLiteral("New hvhinfo file loaded from ini and hvhlinks.txt")).size(), 1);

    tConfigData& again = open(); // the log of the day goes on
    // Both runs write to the same log, so a count still at 1 shows that the second start did not
    // import.
    EXPECT_EQ(envtest::logTexts(logPath).filter(QStringLiteral("New hvhinfo file loaded")).size(), 1);
    EXPECT_EQ(again.HistoryLinkCount(QStringLiteral("pa5of43")), 2); // saved at shut-down, not imported again
    EXPECT_EQ(again.GetProgramBrowser(), QStringLiteral("Beta"));
}

// The maker's copy of the link store on a local HTTPS server.
class WebLinksTest : public DataServicesTest {
protected:
    // Server and folder are shared by the tests of this suite, so the request list keeps growing
    // from test to test; counts are compared with a value taken beforehand.
    static void SetUpTestSuite() {
        www = new QTemporaryDir(testsupport::homeDir() + QStringLiteral("/www-XXXXXX"));
        QDir().mkpath(www->filePath(QStringLiteral("update/hvh")));
        server = new testsupport::LocalHttpsServer(www->path());
    }
    static void TearDownTestSuite() {
        delete server;
        delete www;
    }
    void SetUp() override {
        ASSERT_TRUE(server->isRunning()) << qPrintable(server->error());
        DataServicesTest::SetUp();
        // The host passed in is ignored: every web client made during these tests talks to the
        // local server and accepts its test certificate authority. TearDown clears the factory
        // again.
        SetWebFilesFactory([](const QString&) {
            return std::make_unique<tHttpWebFiles>(server->hostPort(), testsupport::testPki().caFile);
        });
    }
    void TearDown() override {
        SetWebFilesFactory({});
        DataServicesTest::TearDown();
    }
    // ReadWrite opens the file without truncating it, so only its time changes. It has to run
    // after the content is written, since writing sets the time to now.
    static void stamp(const QString& path, int daysAgo) {
        QFile f(path);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        f.setFileTime(QDateTime::currentDateTime().addDays(-daysAgo), QFileDevice::FileModificationTime);
    }
    void serve(const QByteArray& body, int daysAgo) {
        const QString path = www->filePath(QStringLiteral("update/hvh/hvhinfo.xml"));
        touch(path, body);
        stamp(path, daysAgo);
    }
    void local(const QByteArray& body, int daysAgo) {
        touch(storePath, body);
        stamp(storePath, daysAgo);
    }
    // Only downloads are counted here; other kinds of request are filtered out.
    static QStringList gets() {
        return server->requests().filter(QRegularExpression(QStringLiteral("^GET ")));
    }

    static inline QTemporaryDir* www = nullptr;
    static inline testsupport::LocalHttpsServer* server = nullptr;
};

const QByteArray kLocal =
    "<hvhinfo>\n  <file>fl6of53\n    <link>https://local.example/</link></file></hvhinfo>";

TEST_F(WebLinksTest, ANewerSoundCopyReplacesTheLocalStoreOnceARun) {
    local(kLocal, 5);
    const QByteArray web =
        "<hvhinfo>\n  <file>fl6of53\n    <link>https://web.example/</link></file></hvhinfo>";
    serve(web, 1);
    const qsizetype before = gets().size();
    tConfigData& c = open();
    // Nothing is asked of the web before the window shows; its first idle moment looks.
    EXPECT_EQ(gets().size(), before);
    // Until the web has been looked at, the local store answers.
    EXPECT_EQ(c.GetWebLink(QStringLiteral("fl6of53")), QStringLiteral("https://local.example/"));
    c.UpdateHvhLinks();
    EXPECT_EQ(gets().size(), before + 1);
    EXPECT_EQ(readAll(storePath), web);
    // The links in memory are replaced along with the file, without reopening the settings.
    EXPECT_EQ(c.GetWebLink(QStringLiteral("fl6of53")), QStringLiteral("https://web.example/"));

    // All requests are counted this time, not just GETs, so a mere look at the date of the web
    // copy would show as well.
    const qsizetype requests = server->requests().size();
    c.UpdateHvhLinks(); // a second call in the run does not look at the web
    EXPECT_EQ(server->requests().size(), requests);
}

// The local store is from today and the web copy three days old, so the dates alone settle it and
// no GET is sent.
TEST_F(WebLinksTest, ANewerLocalStoreIsNotDownloaded) {
    local(kLocal, 0);
    serve("<hvhinfo>\n  <file>fl6of53\n    <link>https://web.example/</link></file></hvhinfo>", 3);
    const qsizetype before = gets().size();
    tConfigData& c = open();
    c.UpdateHvhLinks();
    EXPECT_EQ(gets().size(), before);
    EXPECT_EQ(readAll(storePath), kLocal);
    EXPECT_EQ(c.GetWebLink(QStringLiteral("fl6of53")), QStringLiteral("https://local.example/"));
}

TEST_F(WebLinksTest, ABrokenOrHostileCopyLeavesTheLocalStoreAsItWas) {
    // The first body is not complete XML, the second has the wrong root element, and the other
    // three are well formed but hold a link that is not a web address.
    const struct {
        const char* what;
        QByteArray body;
    } cases[] = {
        {"cut short", "<hvhinfo>\n  <file>fl6of53\n    <link>https://web.example/</link>"},
        {"not a link store", "<html><body>maintenance</body></html>"},
        {"script link", "<hvhinfo><file>fl6of53<link>javascript:alert(1)</link></file></hvhinfo>"},
        {"local file link", "<hvhinfo><file>fl6of53<link>file:///etc/passwd</link></file></hvhinfo>"},
        {"program link", "<hvhinfo><file>fl6of53<link>/usr/bin/xterm</link></file></hvhinfo>"},
    };
    int refused = 0;
    for (const auto& c : cases) {
        // Dates of 5 days against 1 make the web copy the newer one in each round, so it is
        // downloaded and only its content can be the reason to refuse it.
        local(kLocal, 5);
        serve(c.body, 1);
        const qsizetype before = gets().size();
        tConfigData& cfg = open();
        cfg.UpdateHvhLinks();
        EXPECT_EQ(gets().size(), before + 1) << c.what;
        EXPECT_EQ(readAll(storePath), kLocal) << c.what;
        EXPECT_EQ(cfg.GetWebLink(QStringLiteral("fl6of53")), QStringLiteral("https://local.example/"))
            << c.what;
        // The log runs on through the rounds, so the expected count rises with them, from 1 after
        // the first body to 5 after the last.
        EXPECT_EQ(envtest::logTexts(logPath).filter(QStringLiteral("Downloaded hvhinfo.xml not used")).size(),
                  ++refused)
            << c.what;
        // Ending the run here lets the next round's open() start a new one, which may look at the
        // web again.
        SaveConfig();
    }
}

} // namespace
