// Web access against a local HTTPS server and a local FTP-over-TLS server.
#include "EventWatch.h"
#include "LocalServers.h"
#include "TestEnv.h"
#include "uLogging.h"
#include "uWWW.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QTcpServer>
#include <QTimer>
#include <QTemporaryDir>
#include <QUrl>
#include <gtest/gtest.h>
#include <memory>

using testsupport::EventWatch;
using testsupport::LocalFtpsServer;
using testsupport::LocalHttpsServer;
using testsupport::testPki;

namespace {

// Byte i holds i % 251, a period that does not divide 1024. The blocks of a 2500-byte body thus
// start with the values 0, 20 and 40, and a block lost, repeated or swapped changes the
// comparison.
QByteArray counting(int n) {
    QByteArray b(n, '\0');
    for (int i = 0; i < n; ++i)
        b[i] = static_cast<char>(i % 251);
    return b;
}

// A failed ASSERT leaves only this helper, which must return void for it; the caller runs on with
// the failure recorded. The QFile closes on return, so the data is on disk before a server is
// started on the folder.
void writeFile(const QString& path, const QByteArray& data) {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << qPrintable(path);
    f.write(data);
}

// A file that cannot be opened gives the same empty array as an empty file, so a caller checking
// that something is absent must also check that something is present.
QByteArray readFile(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// The defaulted comparison covers name, done and total, which lets a whole QList of steps be
// compared at once: order, number and values of the progress calls.
struct Step {
    QString name;
    qint64 done;
    qint64 total;
    bool operator==(const Step&) const = default;
};

// Records every progress call; cancels at the given call number (1-based).
struct Recorder {
    QList<Step> steps;
    int cancelAt = 0;
    // The returned function holds a pointer to this Recorder, so the Recorder must live as long as
    // transfers can report to it. A test that makes a new one has to set the callback again before
    // the next transfer.
    tProgressCallback callback() {
        return [this](const QString& name, qint64 done, qint64 total, bool& cancel) {
            steps.append({name, done, total});
            // With cancelAt 0 nothing is cancelled. The flag is set after the call is recorded, so
            // the cancelling call counts too: cancelAt = 2 leaves two steps if the transfer stops
            // at once, and more if it goes on.
            if (cancelAt && steps.size() >= cancelAt) cancel = true;
        };
    }
};

// Given in UTC and whole seconds: the comparison does not depend on the machine's time zone, and
// HTTP dates carry no fractions of a second.
const QDateTime kStamp(QDate(2025, 3, 4), QTime(5, 6, 7), Qt::UTC);

// Folder and server are shared by the suite, as starting them once is enough; the client is a
// plain member and so new for each test. Callbacks, limits and size caps set in one test do not
// reach the next.
class HttpsAccess : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        root = new QTemporaryDir(testsupport::homeDir() + "/www-XXXXXX");
        // 1024 bytes fill exactly one progress block; 2500 bytes make two full blocks and a rest
        // of 452.
        writeFile(root->filePath("exact.bin"), counting(1024));
        writeFile(root->filePath("data.bin"), counting(2500));
        QDir().mkpath(root->filePath("exes"));
        writeFile(root->filePath("exes/setup.bin"), counting(300));
        // The time is set after the content, because writing would move it again. setFileTime
        // needs an open file, and ReadWrite opens it without truncating.
        QFile stamped(root->filePath("data.bin"));
        stamped.open(QIODevice::ReadWrite);
        stamped.setFileTime(kStamp, QFileDevice::FileModificationTime);
        server = new LocalHttpsServer(root->path());
    }
    static void TearDownTestSuite() {
        // The server goes first, since it serves the folder that the QTemporaryDir removes when
        // deleted.
        delete server;
        delete root;
    }
    void SetUp() override {
        // A failed ASSERT in SetUp keeps the test body from running, so a server that did not
        // start shows its own error and not a row of failed requests.
        ASSERT_TRUE(server->isRunning()) << qPrintable(server->error());
        web.SetCAFile(testPki().caFile);
    }
    static QString at(const QString& path) { return server->address(path); }

    static inline QTemporaryDir* root = nullptr;
    static inline LocalHttpsServer* server = nullptr;
    thttpAccess web{"", "", ""};
};

TEST_F(HttpsAccess, QueriesAnswerOnlyForStatus200AndNeverDoubleTheScheme) {
    struct Case {
        QString address;
        bool exists;
        qint64 size;
        QDateTime date;
    };
    // A failed size query over HTTPS gives 0, unlike the FTP client's -1. An invalid date on an
    // existing file means that its date is not checked: setup.bin carries the time at which the
    // suite wrote it.
    const QList<Case> cases = {
        {at("data.bin"), true, 2500, kStamp},
        {"https://" + at("data.bin"), true, 2500, kStamp},
        {at("exes/setup.bin"), true, 300, QDateTime()},
        {at("missing.bin"), false, 0, QDateTime()},
        {"https://" + at("missing.bin"), false, 0, QDateTime()},
        {at("_/status/500"), false, 0, QDateTime()},
        {"127.0.0.1:1/closed.bin", false, 0, QDateTime()},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(qPrintable(c.address));
        EXPECT_EQ(web.FileExists(c.address), c.exists);
        EXPECT_EQ(web.GetFileSize(c.address), c.size);
        if (c.date.isValid()) {
            EXPECT_EQ(web.GetFileDate(c.address), c.date);
        } else if (!c.exists) {
            EXPECT_FALSE(web.GetFileDate(c.address).isValid());
        }
    }
    // The program's file name goes out as the user agent.
    const QString agent = QFileInfo(QCoreApplication::applicationFilePath()).fileName();
    // The server is shared, so its first recorded request may stem from an earlier test; the check
    // relies on the clients of this suite sending the same agent.
    ASSERT_FALSE(server->requests().isEmpty());
    EXPECT_TRUE(server->requests().first().endsWith(" " + agent));
}

TEST_F(HttpsAccess, GetFileReportsEach1024ByteBlock) {
    struct Case {
        QString address;
        QByteArray body;
        QList<Step> steps;
    };
    // The second address shows two things at once: a given scheme is kept, and the query is left
    // out of the reported name, so data.bin?v=2 appears as data.bin. Its last step reports 2500,
    // the real end, not 3072.
    const QList<Case> cases = {
        {at("exact.bin"), counting(1024), {{"exact.bin", 1024, 1024}}},
        {"https://" + at("data.bin?v=2"),
         counting(2500),
         {{"data.bin", 1024, 2500}, {"data.bin", 2048, 2500}, {"data.bin", 2500, 2500}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(qPrintable(c.address));
        Recorder rec;
        web.SetProgressCallback(rec.callback());
        // Old content must be replaced, not appended to; the tests of failing transfers use the
        // same word to see that it is cleared.
        QByteArray content("stale");
        web.GetFile(c.address, content);
        EXPECT_EQ(content, c.body);
        EXPECT_EQ(rec.steps, c.steps);
    }
}

TEST_F(HttpsAccess, CancelFromTheCallbackGivesNoContent) {
    Recorder rec;
    // The second of three blocks cancels, with 2048 of 2500 bytes reported. What had arrived by
    // then must not be handed out as content.
    rec.cancelAt = 2;
    web.SetProgressCallback(rec.callback());
    QByteArray content;
    web.GetFile(at("data.bin"), content);
    EXPECT_TRUE(content.isEmpty());
    EXPECT_EQ(rec.steps.size(), 2);
}

// A window event handled while a transfer runs may ask the same object for another request: it is
// refused without touching the running one, which completes whole.
TEST_F(HttpsAccess, ARequestAskedDuringATransferIsRefusedAndLeavesItWhole) {
    // -1 stands for "not asked yet". The refused request returns 0, which also closes the guard in
    // the callback, so the nested request is made once although three blocks are reported.
    qint64 sizeMeanwhile = -1;
    QString reasonMeanwhile;
    web.SetProgressCallback([&](const QString&, qint64, qint64, bool&) {
        if (sizeMeanwhile >= 0) return;
        sizeMeanwhile = web.GetFileSize(at("exes/setup.bin"));
        reasonMeanwhile = web.TransferError();
    });
    QByteArray content;
    web.GetFile(at("data.bin"), content);
    EXPECT_EQ(sizeMeanwhile, 0);
    EXPECT_TRUE(reasonMeanwhile.contains("still running")) << qPrintable(reasonMeanwhile);
    EXPECT_EQ(content, counting(2500));
    // The refusal's reason was readable inside the callback, but the outer transfer ends well and
    // must not leave that reason behind.
    EXPECT_TRUE(web.TransferError().isEmpty()) << qPrintable(web.TransferError());
    // The callback refers to local variables and would act on this request as well; without it,
    // the query shows that the object takes requests again.
    web.SetProgressCallback({});
    EXPECT_EQ(web.GetFileSize(at("exes/setup.bin")), 300);
}

TEST_F(HttpsAccess, ErrorPagesShortBodiesAndHostileLengthsGiveNoContent) {
    // The unusual status 203 is a success in HTTP terms, yet only 200 counts here. 1073741825 is
    // 2^30 + 1, one byte over the accepted size, so the announced length alone has to be refused.
    const QStringList addresses = {
        at("missing.bin"),  // 404 with an HTML body
        at("_/status/500"), // 500 with a body
        at("_/status/203"), // a body, but not the file asked for
        "https://" + at("_/notfoundpage"),
        at("_/nolength"),              // no announced length
        at("_/short/5000/100"),        // the connection ends early
        at("_/short/999999999999/10"), // a length no download may reserve
        at("_/short/1073741825/10"),   // just above the largest accepted content
    };
    for (const QString& a : addresses) {
        SCOPED_TRACE(qPrintable(a));
        QByteArray content("stale");
        web.GetFile(a, content);
        EXPECT_TRUE(content.isEmpty());
    }
}

// Hung, trickling, oversized and truncating servers: each transfer ends with a reason within its
// limits, and the window's thread keeps handling events meanwhile. Limits are checked with wide margins.
TEST_F(HttpsAccess, HostileServersEndWithAReasonWithinTheLimitsAndNeverHoldTheEvents) {
    struct Case {
        const char* what;
        QString address;
        tTransferLimits limits;
        qint64 cap;
        const char* reason; // a part of TransferError()
        int withinSeconds;
    };
    // Both trickling cases use the same address. With 100 and 2 as the middle limits the transfer
    // counts as too slow; with 1 and 30 it passes that check, and the last limit of 3 seconds ends
    // it. The caps are bytes: 4 << 20 is 4194304, far below the announced 900000000.
    const Case cases[] = {
        {"silent", at("_/silent"), {5, 100, 2, 60}, 1 << 20, "too slow", 10},
        {"trickling under the speed limit", at("_/trickle/1000"), {5, 100, 2, 60}, 1 << 20, "too slow", 10},
        {"trickling for ever", at("_/trickle/1000"), {5, 1, 30, 3}, 1 << 20, "timed out", 10},
        {"announces more than its kind allows", at("_/announce/900000000"), {5, 100, 10, 60}, 4 << 20,
         "larger than", 5},
        {"sends more than its kind allows", at("_/bytes/300000"), {5, 100, 10, 60}, 100000, "larger than",
         5},
        {"cut short", at("_/short/5000/100"), {5, 100, 10, 60}, 1 << 20, "", 5},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // A client of its own for each case keeps limits, cap and error text of one case out of
        // the next.
        thttpAccess one("", "", "");
        one.SetCAFile(testPki().caFile);
        one.SetLimits(c.limits);
        one.SetMaxContentBytes(c.cap);
        // Created just before the transfer, so that the measured time and the gaps between events
        // belong to GetFile alone.
        EventWatch watch;
        QByteArray content("stale");
        one.GetFile(c.address, content);
        EXPECT_TRUE(content.isEmpty());
        EXPECT_FALSE(one.TransferError().isEmpty());
        // The "cut short" case gives an empty reason, which every text contains; for it only the
        // check above, that there is some error text, has weight.
        EXPECT_TRUE(one.TransferError().contains(QLatin1String(c.reason), Qt::CaseInsensitive))
            << qPrintable(one.TransferError());
        EXPECT_LE(watch.seconds(), c.withinSeconds);
        EXPECT_TRUE(watch.eventsFlowed()) << watch.longest << " ms without events";
    }
}

TEST_F(HttpsAccess, AServerThatAcceptsAndNeverShakesHandsEndsAtTheConnectLimit) {
    // The kernel completes the connection; nobody ever reads it.
    QTcpServer mute;
    ASSERT_TRUE(mute.listen(QHostAddress::LocalHost));
    // Without this the Qt server would accept the connection as soon as events are handled during
    // the transfer. The client is left connected, waiting for a TLS answer that does not come.
    mute.pauseAccepting();
    thttpAccess one("", "", "");
    one.SetCAFile(testPki().caFile);
    // Only the first limit can end the transfer within the 8 seconds checked below; 30 and 60 are
    // too long to hide a connect limit that does not cover the handshake.
    one.SetLimits({2, 100, 30, 60});
    EventWatch watch;
    QByteArray content;
    one.GetFile(QStringLiteral("127.0.0.1:%1/x.bin").arg(mute.serverPort()), content);
    EXPECT_TRUE(content.isEmpty());
    EXPECT_FALSE(one.TransferError().isEmpty());
    EXPECT_LE(watch.seconds(), 8);
    EXPECT_TRUE(watch.eventsFlowed()) << watch.longest << " ms without events";
}

TEST_F(HttpsAccess, ACancelQueryStopsATransferThatReceivesNothing) {
    thttpAccess one("", "", "");
    one.SetCAFile(testPki().caFile);
    QElapsedTimer clock;
    clock.start();
    // No data arrives, so the progress callback gets no chance to cancel; the query has to be
    // asked while the client waits. It turns true after 300 ms, and the 5000 ms below leave room
    // for a slow machine.
    one.SetCancelQuery([&clock] { return clock.elapsed() > 300; });
    QByteArray content;
    one.GetFile(at("_/silent"), content);
    EXPECT_TRUE(content.isEmpty());
    EXPECT_TRUE(one.TransferError().isEmpty()); // the user's cancel is no failure of the transfer
    EXPECT_LT(clock.elapsed(), 5000);
}

TEST_F(HttpsAccess, GetFileToStreamsTheBodyToADevice) {
    QBuffer out;
    out.open(QIODevice::WriteOnly);
    EXPECT_TRUE(web.GetFileTo(at("data.bin"), out));
    EXPECT_EQ(out.data(), counting(2500));
    QBuffer cut;
    cut.open(QIODevice::WriteOnly);
    // Only the result tells the caller that the body is incomplete; the test makes no demand on
    // what the device holds by then.
    EXPECT_FALSE(web.GetFileTo(at("_/short/5000/100"), cut));
    // The cap is below the 2500 bytes of the file, and the device must stay empty: the refusal
    // comes before the first write. The cap stays set on this client, so this case stands last.
    web.SetMaxContentBytes(1000);
    QBuffer big;
    big.open(QIODevice::WriteOnly);
    EXPECT_FALSE(web.GetFileTo(at("data.bin"), big));
    EXPECT_TRUE(big.data().isEmpty());
}

TEST_F(HttpsAccess, CertificatesAreAlwaysChecked) {
    // One round trusts a different authority, the other sets no file at all. An empty setting must
    // not switch the check off.
    for (const QString& ca : {testPki().otherCaFile, QString()}) {
        thttpAccess other("", "", "");
        other.SetCAFile(ca);
        QByteArray content;
        other.GetFile(at("data.bin"), content);
        EXPECT_TRUE(content.isEmpty());
        EXPECT_FALSE(other.FileExists(at("data.bin")));
    }
}

TEST_F(HttpsAccess, RedirectsFollowOnlyToHttps) {
    // Both targets name the same file and differ only in the scheme, so a refusal can only be due
    // to the scheme.
    const QString plain = "http://" + at("data.bin");
    const QString secure = "https://" + at("data.bin");
    QByteArray content;
    // The target is an address inside a query value, hence the percent encoding of its own colon
    // and slashes.
    web.GetFile(at("_/redirect?to=" + QUrl::toPercentEncoding(secure)), content);
    EXPECT_EQ(content, counting(2500));
    // content still holds the 2500 bytes of the first redirect, so the empty result shows that the
    // refused one cleared it.
    web.GetFile(at("_/redirect?to=" + QUrl::toPercentEncoding(plain)), content);
    EXPECT_TRUE(content.isEmpty());
    EXPECT_FALSE(web.FileExists(plain));
}

TEST(WebAccess, NotFoundPagesAndDisplayNames) {
    // Ignoring case, a page needs both an HTML doctype and the words "not found". The second text
    // lacks the words, the third the doctype, so a file that merely mentions them is kept.
    EXPECT_TRUE(tAbstractWebAccess::IsNotFoundPage("<!DOCTYPE HTML><title>404 Not Found</title>"));
    EXPECT_FALSE(tAbstractWebAccess::IsNotFoundPage("<!doctype html><p>found it</p>"));
    EXPECT_FALSE(tAbstractWebAccess::IsNotFoundPage("file not found in archive"));
    // The query has to be cut off before the last slash is searched; otherwise 1/2 would give the
    // name "2".
    EXPECT_EQ(thttpAccess::DisplayName("host/exes/setup.exe?x=1/2"), "setup.exe");
    EXPECT_EQ(thttpAccess::DisplayName("setup.exe"), "setup.exe");
    EXPECT_EQ(thttpAccess::FullUrl("https://h/x"), "https://h/x");
    EXPECT_EQ(thttpAccess::FullUrl("h/x"), "https://h/x");
}

TEST(WebAccess, BaseClassAndModesGiveFailureResults) {
    tAbstractWebAccess base("127.0.0.1:1", "", "");
    QByteArray content("x");
    base.GetFile("a", content);
    EXPECT_TRUE(content.isEmpty());
    // The base class reports an unknown size as -1, where the HTTPS client gives 0.
    EXPECT_EQ(base.GetFileSize("a"), -1);
    EXPECT_FALSE(base.FileExists("a"));
    EXPECT_FALSE(base.FtpMode());
    // FTP operations need FTP mode.
    EXPECT_FALSE(base.SetCurrentDir("a"));
    EXPECT_FALSE(base.DeleteFile("a"));
    EXPECT_FALSE(base.PutFile("data", "a"));
    EXPECT_TRUE(tftpAccess("127.0.0.1:1", "u", "p").FtpMode());
}

constexpr auto kUser = "tester";
// The space and the colon would break a login that puts the password unescaped into an address or
// splits user and password at the wrong place.
constexpr auto kPassword = "pa ss:word";

class FtpsAccess : public ::testing::Test {
protected:
    static void SetUpTestSuite() {
        root = new QTemporaryDir(testsupport::homeDir() + "/ftp-XXXXXX");
        writeFile(root->filePath("data.bin"), counting(2500));
        QDir().mkpath(root->filePath("sub"));
        writeFile(root->filePath("sub/inner.txt"), "inner");
        server = new LocalFtpsServer(root->path(), kUser, kPassword);
    }
    static void TearDownTestSuite() {
        delete server;
        delete root;
    }
    void SetUp() override {
        ASSERT_TRUE(server->isRunning()) << qPrintable(server->error());
        // Made here and not as a plain member, because the port is known only once the server
        // runs. A new client for each test also starts in the top folder, whatever folder an
        // earlier test changed to.
        ftp = std::make_unique<tftpAccess>(server->hostPort(), kUser, kPassword);
        ftp->SetCAFile(testPki().caFile);
    }

    static inline QTemporaryDir* root = nullptr;
    static inline LocalFtpsServer* server = nullptr;
    std::unique_ptr<tftpAccess> ftp;
};

TEST_F(FtpsAccess, GetReportsBlocksAndHonoursCancel) {
    EXPECT_EQ(ftp->GetCurrentDir(), "/");
    EXPECT_EQ(ftp->GetFileSize("data.bin"), 2500);
    EXPECT_EQ(ftp->GetFileSize("missing.bin"), -1);

    Recorder rec;
    ftp->SetProgressCallback(rec.callback());
    QByteArray content;
    ftp->GetFile("data.bin", content);
    EXPECT_EQ(content, counting(2500));
    EXPECT_EQ(rec.steps,
              (QList<Step>{{"data.bin", 1024, 2500}, {"data.bin", 2048, 2500}, {"data.bin", 2500, 2500}}));

    // The three steps of the full transfer must go, or the count checked below would be 4.
    rec.steps.clear();
    rec.cancelAt = 1;
    ftp->GetFile("data.bin", content);
    EXPECT_TRUE(content.isEmpty());
    EXPECT_EQ(rec.steps.size(), 1);
    // The connection is still usable after a cancelled transfer.
    rec.cancelAt = 0;
    // With cancelAt still 1, this transfer would be cancelled at its first block too.
    ftp->GetFile("sub/inner.txt", content);
    EXPECT_EQ(content, "inner");
}

TEST_F(FtpsAccess, PutDeleteAndChangeOfFolder) {
    Recorder rec;
    ftp->SetProgressCallback(rec.callback());
    EXPECT_TRUE(ftp->SetCurrentDir("sub"));
    EXPECT_EQ(ftp->GetCurrentDir(), "/sub");
    EXPECT_FALSE(ftp->SetCurrentDir("nowhere"));
    // A refused change leaves the client in the folder it was in; the upload below depends on
    // that, as its name is relative.
    EXPECT_EQ(ftp->GetCurrentDir(), "/sub");

    EXPECT_TRUE(ftp->PutFile(counting(1500), "up.bin"));
    EXPECT_EQ(readFile(root->filePath("sub/up.bin")), counting(1500));
    // Uploads report in the same 1024-byte blocks as downloads, and the folder changes before it
    // reported nothing.
    EXPECT_EQ(rec.steps, (QList<Step>{{"up.bin", 1024, 1500}, {"up.bin", 1500, 1500}}));
    EXPECT_EQ(ftp->GetFileSize("/sub/up.bin"), 1500);

    QByteArray content;
    ftp->GetFile("inner.txt", content);
    EXPECT_EQ(content, "inner");

    EXPECT_TRUE(ftp->DeleteFile("up.bin"));
    EXPECT_FALSE(QFile::exists(root->filePath("sub/up.bin")));
    // Deleting a file that is gone is a failure, not a silent success.
    EXPECT_FALSE(ftp->DeleteFile("up.bin"));

    EXPECT_TRUE(ftp->SetCurrentDir(".."));
    EXPECT_EQ(ftp->GetCurrentDir(), "/");
    EXPECT_TRUE(ftp->SetCurrentDir("/sub"));
    EXPECT_EQ(ftp->GetCurrentDir(), "/sub");
}

TEST_F(FtpsAccess, RefusedEmptyOrCancelledWritesReportFalse) {
    EXPECT_FALSE(ftp->PutFile({}, "empty.bin"));
    EXPECT_FALSE(ftp->PutFile("data", "no/such/folder/x.bin"));
    // FTP commands end with a line break, so this name could carry a second command that deletes
    // data.bin. The last check of the test shows that the file is still there.
    EXPECT_FALSE(ftp->PutFile("data", "bad\r\nDELE data.bin"));
    Recorder rec;
    rec.cancelAt = 1;
    ftp->SetProgressCallback(rec.callback());
    EXPECT_FALSE(ftp->PutFile(counting(4000), "cancelled.bin"));
    EXPECT_TRUE(QFile::exists(root->filePath("data.bin")));
}

TEST_F(FtpsAccess, LoginNeedsTheRightPasswordATrustedCertificateAndTls) {
    QTemporaryDir logDir;
    // Logging starts before the failing logins so that their messages land in this file, in a
    // folder that vanishes with the test.
    InitLogging(logDir.filePath("ftp"), true, false);
    tftpAccess wrong(server->hostPort(), kUser, "wrong");
    wrong.SetCAFile(testPki().caFile);
    EXPECT_TRUE(wrong.GetCurrentDir().isEmpty());
    EXPECT_EQ(wrong.GetFileSize("data.bin"), -1);

    tftpAccess untrusted(server->hostPort(), kUser, kPassword);
    untrusted.SetCAFile(testPki().otherCaFile);
    EXPECT_EQ(untrusted.GetFileSize("data.bin"), -1);

    // A server without TLS never sees the password: the client stops before logging in.
    LocalFtpsServer plain(root->path(), kUser, kPassword, false);
    ASSERT_TRUE(plain.isRunning()) << qPrintable(plain.error());
    tftpAccess clear(plain.hostPort(), kUser, kPassword);
    clear.SetCAFile(testPki().caFile);
    EXPECT_TRUE(clear.GetCurrentDir().isEmpty());
    EXPECT_EQ(clear.GetFileSize("data.bin"), -1);

    // The failures are logged, the passwords never.
    const QByteArray log = readFile(LogFileName());
    ResetLogging();
    // This check gives the next two their weight: an unreadable log would come back empty and
    // contain no password either.
    EXPECT_TRUE(log.contains("FTP login"));
    EXPECT_FALSE(log.contains("wrong"));
    EXPECT_FALSE(log.contains(kPassword));
}

} // namespace

// Placeholder servers under reserved names are never looked up, so nothing leaves the machine for them.
TEST(WebAccess, ReservedNamesFailWithoutALookup) {
    // The last label decides, in any case of letters, and a lone label counts as well. In
    // example.com the reserved word is not the last label, and testing.org only begins like one.
    for (const char* host : {"www.halvern.example", "example", "site.invalid", "a.b.TEST"})
        EXPECT_TRUE(IsReservedHostName(QString::fromLatin1(host))) << host;
    for (const char* host : {"127.0.0.1", "localhost", "example.com", "testing.org", ""})
        EXPECT_FALSE(IsReservedHostName(QString::fromLatin1(host))) << host;
    thttpAccess web(QStringLiteral("www.halvern.example"), QString(), QString());
    QByteArray content;
    web.GetFile(QStringLiteral("https://www.halvern.example/exes/hvvers.dat"), content);
    EXPECT_TRUE(content.isEmpty());
    // Both failure values, 0 and -1, are accepted here.
    EXPECT_LE(web.GetFileSize(QStringLiteral("https://www.halvern.example/exes/hvvers.dat")), 0);
}
