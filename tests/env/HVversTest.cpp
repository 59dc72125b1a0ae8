// The versions service against a local HTTPS site: the versions file and its disk copy, entries, messages
// and their eligibility, and upgrades that start only a verified installer.
#include "RecordingLauncher.h"
#include "EnvFixture.h"
#include "FakeClock.h"
#include "LocalServers.h"
#include "ScriptedDialogs.h"
#include "TarqUtils.h"
#include "TestEnv.h"
#include "TestKeys.h"
#include "fmDlProgress.h"
#include "uHVvers.h"
#include "uInstallerFile.h"
#include "uProfileIni.h"

#include <QProcess>
#include <QtEndian>

using envtest::touch;
using testsupport::dialogs;

namespace {

// "#ZAV", the masked length in hexadecimal (or "00000000" for plain text), then the body.
QByteArray versionsFile(const QByteArray& text, bool compressed, qint64 announced = -1) {
    // Plain text carries eight zeros where the masked length would stand, so the header is 12
    // bytes in both forms.
    if (!compressed) return "#ZAV00000000" + text;
    // A negative value means the true size; a test passes another number to announce a wrong
    // length.
    const quint32 length = static_cast<quint32>(announced < 0 ? text.size() : announced);
    // The length is combined with the mask by exclusive or and padded to eight digits, which keeps
    // the body at byte 12. qCompress puts a 4-byte length of its own before the zlib stream, and
    // mid(4) drops it.
    return "#ZAV" + QByteArray::number(length ^ ThvVers::kLengthMask, 16).rightJustified(8, '0').toUpper() +
           qCompress(text).mid(4);
}

// A message file: 47 header bytes with the length at byte 4, the zlib stream, all scrambled.
QByteArray messageFile(const QByteArray& text) {
    QByteArray header(ThvVers::kMessageHeaderSize, 'h');
    // The length is that of the plain text, low byte first; the other header bytes are just
    // filler.
    qToLittleEndian<quint32>(static_cast<quint32>(text.size()), header.data() + 4);
    QByteArray bytes = header + qCompress(text).mid(4);
    const QByteArray key = ThvVers::AlertMessageKey();
    // Scrambles in place, header included, so a reader has to unscramble before it can find the
    // length.
    Scramble(key, bytes.data(), static_cast<int>(bytes.size()));
    return bytes;
}

// Month, day and year without leading zeros: 7 March 2025 gives 3/7/2025.
QString slashDate(const QDate& d) {
    return QStringLiteral("%1/%2/%3").arg(d.month()).arg(d.day()).arg(d.year());
}

using testsupport::RecordingLauncher;

// Site and server are shared by all tests of a suite, while the install tree, clock and launcher
// are new for each test. Derived fixtures inherit this, and each of their suites starts its own
// server.
class HVversTest : public envtest::InstallTree {
protected:
    static void SetUpTestSuite() {
        site = new QTemporaryDir(testsupport::homeDir() + "/site-XXXXXX");
        server = new testsupport::LocalHttpsServer(site->path());
    }
    // The server goes before the folder it serves.
    static void TearDownTestSuite() {
        delete server;
        delete site;
    }
    void SetUp() override {
        InstallTree::SetUp();
        ASSERT_TRUE(server->isRunning()) << qPrintable(server->error());
        // Empties what the previous test published. This removes the site folder itself too, so
        // the next line has to create it again.
        QDir(site->path()).removeRecursively();
        QDir().mkpath(site->filePath("exes"));
        // Installers are handed to the recording launcher, so tests can see what would have been
        // started.
        setInstallerLauncher(&launcher);
    }
    void TearDown() override {
        // The launcher is a member of this fixture and must not stay installed after it is gone.
        setInstallerLauncher(nullptr);
        InstallTree::TearDown();
    }

    void publish(const QString& rel, const QByteArray& bytes) {
        QDir().mkpath(QFileInfo(site->filePath(rel)).path());
        touch(site->filePath(rel), bytes);
    }
    void publishVersions(const QByteArray& text, bool compressed = false) {
        publish("exes/hvvers.dat", versionsFile(text, compressed));
    }
    // Constructing ThvVers already loads the versions file, so a test must publish its files and
    // set the clock before calling this. The CA file lets the client accept the local server's
    // certificate. Tests of upgrades pass the public key that belongs to their signatures.
    std::unique_ptr<ThvVers> open(const QString& publicKey = {}) {
        tVersOptions options;
        options.CAFile = testsupport::testPki().caFile;
        options.PublicKey = publicKey;
        options.SupportAddress = "help@halvern.example";
        return std::make_unique<ThvVers>(server->address("exes/hvvers.dat"), options);
    }
    // The server's request list runs on through the suite, so tests compare this with an earlier
    // count instead of expecting a fixed number.
    int versionRequests() const { return server->requests().filter("GET /exes/hvvers.dat").size(); }
    QString shared() const { return dataDir + "halvern/"; }

    static inline QTemporaryDir* site = nullptr;
    static inline testsupport::LocalHttpsServer* server = nullptr;
    // Starts at the real time and is then moved by the tests, which gives stale copies and passing
    // days without waiting.
    testsupport::ScopedFakeClock clock{QDateTime::currentDateTime()};
    RecordingLauncher launcher;
};

// Sections count by position, not by name: the first holds the entries and the third the alerts.
// The value in a section's heading is the site folder of its files, as "up" is for installers.
const QByteArray kSections = "[x=up]\r\nabc=1.0.0.0,2.0.0.0,2.0,abc_setup.exe\r\n"
                             "[second=s]\r\nignored\r\n"
                             "[alerts=msg]\r\n"
                             "[Fourth=X]\r\nline\r\n";

TEST_F(HVversTest, LoadFileDecodesPlainAndCompressedAndRefusesDamagedFiles) {
    struct Case {
        const char* what;
        QByteArray file;
        bool valid;
        QString error;
    };
    // The size mismatch announces one byte more than the text has. The damaged stream keeps 40
    // bytes: the 12 of the header and 28 of the zlib data. A file that decodes but lacks sections
    // is invalid with an empty error text.
    const Case cases[] = {
        {"plain", versionsFile(kSections, false), true, ""},
        {"compressed", versionsFile(kSections, true), true, ""},
        {"bad magic", "#ZAX00000000" + kSections, false, "Data is not in correct format"},
        {"shorter than its header", "#ZAV0000", false, "Data is not in correct format"},
        {"size mismatch", versionsFile(kSections, true, kSections.size() + 1), false,
         "Error decompressing file hvvers.dat."},
        {"damaged stream", versionsFile(kSections, true).left(40), false,
         "Error decompressing file hvvers.dat."},
        {"sections missing", versionsFile("[x=up]\r\nabc=1\r\n", false), false, ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Without this the good copy stored by an earlier case would be used in place of a refused
        // file.
        QFile::remove(shared() + "hvvers.dat");
        publish("exes/hvvers.dat", c.file);
        const auto vers = open();
        EXPECT_EQ(vers->VersionsAvailable(), c.valid);
        EXPECT_EQ(vers->LastError(), c.error);
        if (c.valid) {
            // Line ends are gone: the heading stands first and each entry ends in a semicolon. The
            // positions that FindEntry returns count in this text.
            EXPECT_EQ(vers->EntriesText(), "[x=up]abc=1.0.0.0,2.0.0.0,2.0,abc_setup.exe;");
            EXPECT_EQ(vers->AlertsText(), "[alerts=msg]");
        }
    }
    // With neither a site file nor a disk copy, nothing can be loaded and the error names the full
    // address.
    QDir(site->path()).removeRecursively();
    QFile::remove(shared() + "hvvers.dat");
    const auto offline = open();
    EXPECT_FALSE(offline->VersionsAvailable());
    EXPECT_EQ(offline->LastError(), "No file: " + server->address("exes/hvvers.dat") + ".");
}

TEST_F(HVversTest, TheSiteIsAskedAtMostDailyAlwaysWhenForcedAndTheDiskCopyServesOffline) {
    publishVersions(kSections, true);
    const int before = versionRequests();
    {
        const auto vers = open();
        EXPECT_TRUE(vers->Downloaded());
        EXPECT_EQ(versionRequests(), before + 1);
    }
    // The disk copy is scrambled, and unscrambles to the file as served.
    QByteArray disk = envtest::readAll(shared() + "hvvers.dat");
    EXPECT_NE(disk, versionsFile(kSections, true));
    // Works in place on the bytes just read, so disk holds the plain form afterwards.
    Unscramble(ThvVers::VersionsFileKey(), disk.data(), static_cast<int>(disk.size()));
    EXPECT_EQ(disk, versionsFile(kSections, true));

    {
        const auto vers = open();
        EXPECT_TRUE(vers->VersionsAvailable());
        // Still the same day, so the copy is used and the request count stays put.
        EXPECT_FALSE(vers->Downloaded());
        EXPECT_EQ(versionRequests(), before + 1);
        vers->RefreshNow();
        EXPECT_EQ(versionRequests(), before + 2);
    }
    // A copy from yesterday is stale; the site unreachable, it is used again.
    clock.advanceMs(24 * 3600 * 1000);
    QFile::remove(site->filePath("exes/hvvers.dat"));
    const auto vers = open();
    // The site was asked, which the count shows, but had no file to give.
    EXPECT_EQ(versionRequests(), before + 3);
    EXPECT_FALSE(vers->Downloaded());
    EXPECT_TRUE(vers->VersionsAvailable());
    // The heading "[x=up]" takes positions 0 to 5, so the first entry starts at 6.
    EXPECT_EQ(vers->FindEntry("abc"), 6);
}

// A damaged download is found before it is stored: it never replaces a good disk copy, which serves
// instead, and without a copy nothing is stored.
TEST_F(HVversTest, ADamagedDownloadIsNeverStored) {
    // With the 12 header bytes the file comes to exactly kMaxDataFileBytes.
    QByteArray noise(ThvVers::kMaxDataFileBytes - 12, 'n');
    const struct {
        const char* what;
        QByteArray file;
    } damaged[] = {
        {"damaged stream", versionsFile(kSections, true).left(40)},
        {"sections missing", versionsFile("[x=up]\r\nabc=1\r\n", false)},
        {"4 MB of noise", "#ZAV00000000" + noise},
    };
    for (const auto& d : damaged) {
        SCOPED_TRACE(d.what);
        // Each kind of damage is tried twice: first with no copy, where nothing may be written,
        // then over a good one.
        QFile::remove(shared() + "hvvers.dat");
        publish("exes/hvvers.dat", d.file);
        EXPECT_FALSE(open()->VersionsAvailable());
        EXPECT_FALSE(QFileInfo::exists(shared() + "hvvers.dat"));

        publishVersions(kSections, true);
        // With no copy on disk the site is asked whatever the time, and the good file is stored.
        ASSERT_TRUE(open()->Downloaded());
        const QByteArray good = envtest::readAll(shared() + "hvvers.dat");
        clock.advanceMs(24 * 3600 * 1000); // stale: the site is asked again
        publish("exes/hvvers.dat", d.file);
        const auto vers = open();
        EXPECT_FALSE(vers->Downloaded());
        EXPECT_TRUE(vers->VersionsAvailable());
        EXPECT_EQ(vers->FindEntry("abc"), 6);
        // Compared byte for byte: the old copy is not even rewritten.
        EXPECT_EQ(envtest::readAll(shared() + "hvvers.dat"), good);
    }
}

TEST_F(HVversTest, EntriesGiveTheirFieldsAndKeysMatchWholeNames) {
    publishVersions("[x=up]\r\nabc=1.0.0.0,2.0.0.0,2.0,abc_setup.exe\r\nbc=3.0.0.0,4.0.0.0,4.0,bc.exe\r\n"
                    "[s=s]\r\n[a=m]\r\n[f=f]\r\n");
    const auto vers = open();
    ASSERT_TRUE(vers->VersionsAvailable());
    // Keys are found whatever their case.
    const int abc = vers->FindEntry("ABC");
    EXPECT_EQ(abc, 6); // right after "]"
    EXPECT_EQ(vers->EntryMinimumBuild(abc), "1.0.0.0");
    EXPECT_EQ(vers->EntryNewBuild(abc), "2.0.0.0");
    // Joins the folder from the section heading and the fourth field of the entry.
    EXPECT_EQ(vers->UpgradeFileUrl(abc), "up/abc_setup.exe");
    // "bc" inside "abc=" is passed over; its own entry is found.
    const int bc = vers->FindEntry("bc");
    // The abc entry takes 38 characters with its semicolon, so bc starts at 44. A match inside
    // "abc=" would have given 7, which is why the field is checked as well.
    EXPECT_GT(bc, abc);
    EXPECT_EQ(vers->EntryNewBuild(bc), "4.0.0.0");
    // Both names end in "c", but neither is "c".
    EXPECT_EQ(vers->FindEntry("c"), -1);
    EXPECT_EQ(ThvVers::EntryField(vers->EntriesText(), abc + 1, 1), ""); // not an entry start
}

class AlertTest : public HVversTest {
protected:
    // Alerts published with the product wz installed (its program in the wheel folder).
    std::unique_ptr<ThvVers> openWith(const QStringList& alerts) {
        touch(shared() + "wzelt/morwickwz.exe");
        // A copy from an earlier call would still be fresh and would hide the new alerts.
        QFile::remove(shared() + "hvvers.dat");
        publishVersions("[x=up]\r\n[s=s]\r\n[a=msgs]\r\n" + alerts.join("\r\n").toUtf8() + "\r\n[f=f]\r\n");
        return open();
    }
    // Uses the fake clock, so alerts dated today stay in step with the day the service sees.
    QString today() const { return slashDate(clock.today()); }
};

TEST_F(AlertTest, EligibilityByDateWindowAndInstalledProducts) {
    struct Case {
        const char* what;
        QString fields; // after "name=date,days,title,"
        int dayShift;   // days from the alert's date to the day of the check
        bool eligible;
    };
    // The fields are days, title, requireAll, requireNone and requireOne, and they follow the date
    // directly. The window includes its last day: 5 days still holds at a shift of 5, while 0 days
    // ends with the date itself. Here rv and wz count as installed and p3 and p4 do not; the
    // unknown code zz is ignored.
    const Case cases[] = {
        {"today, 0 days", "0,T,,none,any", 0, true},
        {"tomorrow, 0 days", "0,T,,none,any", 1, false},
        {"requireAll any: every product", "0,T,any,,", 0, false},
        {"inside the window", "5,T,,,", 5, true},
        {"before the date", "5,T,,,", -1, false},
        {"requireAll installed", "0,T,rv wz,,", 0, true},
        {"requireAll with a code nothing installed has", "0,T,rv p3,,", 0, false},
        {"requireAll with an unknown code only", "0,T,zz,,", 0, true},
        {"requireNone installed", "0,T,,wz,", 0, false},
        {"requireNone not installed", "0,T,,p3 p4,", 0, true},
        {"requireOne, one of them installed", "0,T,,,p3 wz", 0, true},
        {"requireOne, none installed", "0,T,,,p3 p4", 0, false},
        {"requireOne none", "0,T,,,none", 0, true},
        // A huge window is until further notice, never an overflow into the past.
        {"the largest 32-bit days", "2147483647,T,,,", 400, true},
        {"days beyond 32 bits", "99999999999,T,,,", 400, true},
    };
    // Kept before the loop moves the clock, so every case counts from the same day.
    const QDate start = clock.today();
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // Back to the start day for the load; the clock moves to the day of the check only after
        // the file is open. Noon keeps both times well away from a change of date.
        clock.set(QDateTime(start, QTime(12, 0)));
        const QString entry = "News=" + slashDate(start) + "," + c.fields;
        const auto vers = openWith({entry});
        clock.set(QDateTime(start.addDays(c.dayShift), QTime(12, 0)));
        // The answer is the message's file name in lower case, or an empty text when the alert
        // does not apply.
        EXPECT_EQ(vers->AlertEligible(entry), c.eligible ? "news.dat" : "");
    }
}

TEST_F(HVversTest, InventoryFromTheProgramItsFoldersAndDesktopEntries) {
    touch(shared() + "hvmenu.exe");      // 10: the maker's folder only
    touch(dataDir + "mw/mwmenu");        // 21: the portable tree's folder only
    touch(root + "picktrak.exe");        // 2: beside the program's folder
    touch(root + "numpad.exe");          // 12: beside the program's folder
    touch(shared() + "mw/scorebrd.exe"); // 13
    touch(shared() + "oddscalc.exe");    // 19 is not looked for in the maker's folder
    // The desktop folder lies in the test home, outside the temporary tree, so it has to be
    // removed by hand at the end or later tests would find these entries.
    const QString desktop = testsupport::homeDir() + "/Desktop/";
    touch(desktop + "f.desktop", "[Desktop Entry]\nType=Application\nExec=/opt/Ferrow/run\n");
    touch(desktop + "t.desktop", "[Desktop Entry]\nType=Application\nExec=/opt/x/tickchk.exe --go\n");
    const auto vers = open();
    std::uint32_t expected = 0;
    // Bits 0, 11 and 18 have no file made above: they stand for the running program and the two
    // desktop entries. Bit 19 is left out although its file exists, because it lies in the wrong
    // folder. The mask comes to 0x243C05.
    for (int i : {0, 2, 10, 11, 12, 13, 18, 21})
        expected |= 1u << i;
    EXPECT_EQ(BitMaskToText(vers->InstalledInventory()), BitMaskToText(expected));
    QDir(desktop).removeRecursively();
}

TEST_F(AlertTest, HandledMessagesAreSkippedAndTheChosenOneDownloads) {
    const auto vers = openWith({"old=" + today() + ",9,Old news,,,", "bad/name=" + today() + ",9,Path,,,",
                                "New1=" + today() + ",9,Fresh!,,,"});
    // All three are counted, even the one whose name holds a slash; the sorting out is left to
    // FindAlert.
    ASSERT_EQ(vers->AlertCount(), 3);
    EXPECT_EQ(vers->AlertFileName(2), "msgs/New1.dat");
    env::tProfileIni ini(vers->SharedIniPath());
    // The log value is day number, handled flag and title.
    ini.WriteString("messagelog", "old", "5,1,Old news"); // an early day, but the second field says handled
    // "old" is marked as handled and "bad/name" is no plain name, which leaves New1.
    ASSERT_TRUE(vers->FindAlert());
    EXPECT_EQ(vers->AlertName(), "New1");
    EXPECT_EQ(vers->AlertCaption(), "Fresh!");

    const QByteArray text = "{\\rtf1 Hello \\b reader\\b0.}";
    publish("msgs/New1.dat", messageFile(text));
    EXPECT_EQ(vers->DownloadAlertMessage(), QString::fromLatin1(text));

    // Writes the same kind of log line as above, with today's day number. After that no alert is
    // left to offer, so the next search fails and resets the current one to -1.
    vers->MarkAlertHandled();
    EXPECT_EQ(ini.ReadString("messagelog", "New1", ""),
              QString("%1,1,Fresh!").arg(DateToDayNumber(clock.today())));
    EXPECT_FALSE(vers->FindAlert());
    EXPECT_EQ(vers->CurrentAlert(), -1);
}

TEST_F(AlertTest, WebDownloadErrorsLeaveTheVersionsDataValid) {
    const auto vers = openWith({});
    ASSERT_TRUE(vers->VersionsAvailable());
    // Filled beforehand, to show that a failed download empties it instead of leaving old content.
    QByteArray content = "old";
    vers->WebGetFile("Links file", server->address("update/missing.xml"), content, 1);
    EXPECT_TRUE(content.isEmpty());
    // The message uses the label passed in, not the address.
    EXPECT_EQ(vers->LastWebError(), "File was not found on site: Links file");
    EXPECT_TRUE(vers->VersionsAvailable());

    publish("update/links.xml", "<links/>");
    vers->WebGetFile("Links file", server->address("update/links.xml"), content, 1);
    EXPECT_EQ(content, "<links/>");
    // A download that succeeds clears the earlier error.
    EXPECT_EQ(vers->LastWebError(), "");
}

class UpgradeTest : public HVversTest {
protected:
    void SetUp() override {
        // The base empties the site, so it must run before anything is published.
        HVversTest::SetUp();
        body = QByteArray(3000, 'i');
        publishSite();
    }
    // Also puts the site back in order after a test has damaged it. The entries are a good one,
    // one whose file name leads out of the folder, and one whose file is cut short.
    void publishSite() {
        publishVersions(
            "[x=up]\r\nabc=1.0.0.0,2.0.0.0,2.0,abc_setup.exe\r\nbad=1.0.0.0,2.0.0.0,2.0,../x.exe\r\n"
            "cut=1.0.0.0,2.0.0.0,2.0,cut_setup.cut\r\n[s=s]\r\n[a=m]\r\n[f=f]\r\n");
        publish("up/abc_setup.exe", body);
        publish("up/abc_setup.exe.sig", key.sign(body));
        // The test site cuts a ".cut" file off after half of it.
        publish("up/cut_setup.cut", body);
        // Signs the whole body, so the failure of this file comes from the transfer and not from a
        // missing signature.
        publish("up/cut_setup.cut.sig", key.sign(body));
    }
    QString target() const { return shared() + "abc_setup.exe"; }
    testsupport::TestKey key;
    QByteArray body;
};

TEST_F(UpgradeTest, AVerifiedInstallerIsSavedPrivatelyAndStartedWithTheProgramFolder) {
    const auto vers = open(key.publicBase64());
    ASSERT_TRUE(vers->GetUpgrade("ABC", "Rookvale", 1));
    EXPECT_EQ(launcher.started, QStringList{target()});
    // The program lies at build/rookvale under root; the argument is its folder, with the closing
    // slash.
    EXPECT_EQ(launcher.args, QStringList{"/dir=" + root + "build/"});
    EXPECT_EQ(envtest::readAll(target()), body);
    // Neither the group nor others may write to the saved installer.
    EXPECT_EQ(QFileInfo(target()).permissions() & (QFile::WriteGroup | QFile::WriteOther), 0);
}

TEST_F(UpgradeTest, FailuresAreToldAndStartNothing) {
    struct Case {
        const char* what;
        QString key;
        std::function<void()> arrange;
        QString message;
        bool supportLine;
    };
    // Declared before the table because one of its cases holds a reference to it.
    testsupport::TestKey other;
    // The expected messages are fragments: the text shown also carries the support address, which
    // is not part of them.
    const Case cases[] = {
        {"no entry", "zzz", [] {}, "Versions file does not show an update for key, zzz", true},
        {"plain names only", "bad", [] {}, "not a plain file name", true},
        {"installer missing on the site", "abc",
         [this] { QFile::remove(site->filePath("up/abc_setup.exe")); },
         "Update item was found in the versions file\rbut update file was NOT found on web site.", true},
        {"signature missing", "abc", [this] { QFile::remove(site->filePath("up/abc_setup.exe.sig")); },
         "abc_setup.exe.sig could not be downloaded", true},
        {"another key's signature", "abc",
         [this, &other] { publish("up/abc_setup.exe.sig", other.sign(body)); }, "does not match", true},
        {"cut short on the way", "cut", [] {}, "Download of file failed.", true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The damage is done before the upgrade is asked for. The versions file is the same in
        // every case, so a disk copy from an earlier case does no harm.
        c.arrange();
        const auto vers = open(key.publicBase64());
        dialogs().expectMessage(c.message);
        EXPECT_FALSE(vers->GetUpgrade(c.key, "Rookvale", 1));
        ASSERT_EQ(dialogs().calls().size(), 1);
        EXPECT_EQ(dialogs().calls()[0].caption, "Update Failed");
        EXPECT_EQ(dialogs().calls()[0].text.contains("help@halvern.example"), c.supportLine);
        // Clears the recorded calls too, so the count of one holds for the next case. This
        // fixture's TearDown does not check dialogs, so each test has to.
        dialogs().verifyAndClear();
        EXPECT_TRUE(launcher.started.isEmpty());
        // A refused or broken download leaves no file behind, whole or partial.
        EXPECT_FALSE(QFile::exists(target()));
        EXPECT_FALSE(QFile::exists(shared() + "cut_setup.cut"));
        publishSite();
    }

    // Cancelled in the progress window: no support line.
    const auto vers = open(key.publicBase64());
    // Cancels as soon as the progress window is shown.
    vers->OnProgressShown = [](TdlProgressForm& form) { form.SetCancelled(true); };
    dialogs().expectMessage("Download Cancelled!");
    EXPECT_FALSE(vers->GetUpgrade("abc", "Rookvale", 1));
    // value(0) gives an empty record if no dialog came up, so this line can't crash; the missing
    // message is then reported by verifyAndClear.
    EXPECT_FALSE(dialogs().calls().value(0).text.contains("help@halvern.example"));
    dialogs().verifyAndClear();
    EXPECT_TRUE(launcher.started.isEmpty());
}

TEST_F(UpgradeTest, AnInstallerStillRunningBlocksTheUpgrade) {
    // A running program of the installer's name, and the old installer in place.
    const QString running = tmp.filePath("abc_setup.exe");
    // A copy of sleep under the installer's name, in another folder than the target: a running
    // program is recognised by its name, not its path. Its 30 seconds outlast the check.
    ASSERT_TRUE(QFile::copy("/bin/sleep", running));
    QProcess process;
    process.start(running, {"30"});
    ASSERT_TRUE(process.waitForStarted());
    touch(target(), "old installer");

    const auto vers = open(key.publicBase64());
    dialogs().expectMessage("The previous version of " + target() + " is apparently still running");
    EXPECT_FALSE(vers->GetUpgrade("abc", "Rookvale", 1));
    dialogs().verifyAndClear();
    EXPECT_TRUE(launcher.started.isEmpty());
    // The refusal comes before anything is written, so the old file is untouched.
    EXPECT_EQ(envtest::readAll(target()), "old installer");
    process.kill();
    // Waits until the process is really gone, or the second attempt could still find it running.
    process.waitForFinished();

    // Once it has ended, the old installer is replaced.
    EXPECT_TRUE(vers->GetUpgrade("abc", "Rookvale", 1));
    EXPECT_EQ(envtest::readAll(target()), body);
}

} // namespace
