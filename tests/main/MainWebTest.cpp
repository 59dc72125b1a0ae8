// The main window's first idle moment, its help by topic and F1, and the help pages of every help context
// the program uses.
#include "RecordingLauncher.h"
#include "../core/HistoryFixture.h"
#include "LocalServers.h"
#include "ScriptedDialogs.h"
#include "TarqDates.h"
#include "TestEnv.h"
#include "TestKeys.h"
#include "fmHelp.h"
#include "fmMain.h"
#include "fmMessage.h"
#include "uData.h"
#include "uHVvers.h"
#include "uInstallerFile.h"
#include "uLogging.h"
#include "uProgramPlace.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QDirIterator>
#include <QKeyEvent>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QTimer>
#include <QtTest/QTest>
#include <gtest/gtest.h>
#include <memory>

using testsupport::dialogs;

namespace {

// Creates the folder when needed and replaces an existing file; empty bytes leave an empty file. A
// failed ASSERT returns from this helper only, so the calling test is marked as failed but runs
// on.
void writeFile(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// A file that cannot be opened reads as empty, so the failure shows up in the caller's check of
// the content, such as the search for a title in a help page.
QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// "a.b.c.d" with d moved by delta.
QString buildPlus(int delta) {
    QStringList parts = TBaseData::ProgramVersion().split('.');
    parts[3] = QString::number(parts[3].toInt() + delta);
    return parts.join('.');
}

// A program at root/bin/rookvale; the versions service reads a copy of the versions file that was
// fetched today, so it asks no site. Help topics shown are recorded.
class MainWebTest : public ::testing::Test {
protected:
    // Also called by the tests themselves, after TearDown(), to start a new round on the same
    // fixture object. Everything kept in members is therefore set again here, but the temporary
    // folder and the files in it carry over from round to round.
    void SetUp() override {
        ASSERT_TRUE(tmp.isValid());
        root = tmp.path() + QLatin1Char('/');
        writeFile(root + "bin/rookvale", {});
        const env::tProgramPlace place{root + "bin/rookvale", root + "prefix/", root + "data/"};
        env::SetProgramPlace(&place);
        iniPath = ProgramIniPath("evzelt");
        // The log sits beside the ini file under the same base name: the last four characters, the
        // extension, are replaced. Writing it empty also clears what an earlier round logged.
        writeFile(iniPath.chopped(4) + ".log", {});
        shown.clear();
        // Read before it is replaced on the next line, so that TearDown() can put it back.
        savedHelpFolder = HelpFolder();
        SetHelpFolder(testsupport::buildDataPath("help/"));
        // The recorder takes the place of the help window, so a topic opened by the program ends
        // up in shown as its number and page path. It captures this and must be removed before the
        // fixture object goes away.
        SetHelpViewer([this](int context, const QString& page) { shown << qMakePair(context, page); });
    }
    void TearDown() override {
        // The window is destroyed while its configuration still exists, and the configuration is
        // saved before the program place it belongs to is cleared.
        form.reset();
        if (ConfigData()) SaveConfig();
        SetHelpViewer({});
        // The help folder goes back as the test found it, for the tests that follow in any order.
        SetHelpFolder(savedHelpFolder);
        ResetLogging();
        env::SetProgramPlace(nullptr);
        dialogs().verifyAndClear();
    }
    // The versions data as downloaded today: an upgrade entry for this program and a message, or neither.
    QString savedHelpFolder;
    // Must run before the window is started, since the first idle moment acts on this file. The
    // section lines are written in every case, so leaving out an entry still gives a complete
    // file.
    void plantVersions(bool upgrade, bool message) {
        const QDate d = QDate::currentDate();
        const QByteArray entry = upgrade ? "evzelt=0.0.0.1," + buildPlus(1).toLatin1() + ",1,ez.exe\r\n" : "";
        const QByteArray alert =
            message
                ? QString("News=%1/%2/%3,3,Hello,,,\r\n").arg(d.month()).arg(d.day()).arg(d.year()).toUtf8()
                : "";
        QByteArray bytes = "#ZAV00000000[x=up]\r\n" + entry + "[s=s]\r\n[a=msgs]\r\n" + alert + "[f=f]\r\n";
        const QByteArray key = ThvVers::VersionsFileKey();
        // Scrambles the bytes in place with the program's own key, so the length stays the same.
        // The upgrade test's server hands out its versions file as plain text instead.
        Scramble(key, bytes.data(), static_cast<int>(bytes.size()));
        writeFile(root + "data/halvern/hvvers.dat", bytes);
    }
    // The ini file and the versions data have to be written before this call. The reference is
    // valid until form is reset, which TearDown() does.
    TEvzeltMainForm& start() {
        form = std::make_unique<TEvzeltMainForm>(QStringList{"rookvale", "-ns"});
        return *form;
    }
    // Handles events until the window's first idle moment has run: on a busy machine it may still wait
    // for the window to be painted, and its site requests must not meet the test's own later.
    void idle() {
        // A few rounds of events let the window begin its work; the wait below then ends as soon
        // as the timer stops, or fails after 60 seconds.
        for (int i = 0; i < 3; ++i)
            QCoreApplication::processEvents();
        const QTimer* timer = form ? form->findChild<QTimer*>("IdleTimer") : nullptr;
        // Fails when no window was started or the timer has another name. As in writeFile, the
        // ASSERT leaves just this helper.
        ASSERT_NE(timer, nullptr);
        ASSERT_TRUE(QTest::qWaitFor([timer] { return !timer->isActive(); }, 60000));
    }

    QTemporaryDir tmp;
    QString root, iniPath;
    std::unique_ptr<TEvzeltMainForm> form;
    QList<QPair<int, QString>> shown;
};

TEST_F(MainWebTest, FirstIdleMomentTakesExactlyOneChoiceInOrder) {
    enum class Choice { None, Help10210, Help10220, UpgradeOffer, MessageNotice };
    struct Case {
        const char* what;
        const char* ini; // '' for a first run; "*" stands for this build's lastversion line
        bool upgrade;
        bool message;
        Choice expected;
    };
    // The first three cases offer both an upgrade and a message, so the ini text alone decides
    // between them. With no ini the first-run topic wins; with an ini but no lastversion line it
    // is the new-build topic; with that line the upgrade comes before the message. Switching off
    // CheckVersion then lets the message through.
    const Case cases[] = {
        {"first run", "", true, true, Choice::Help10210},
        {"new build", "[rookvale]\nCheckNews=1\n", true, true, Choice::Help10220},
        {"upgrade offer", "[rookvale]\n*", true, true, Choice::UpgradeOffer},
        {"upgrade check off", "[rookvale]\n*CheckVersion=0\n", true, true, Choice::MessageNotice},
        {"new message", "[rookvale]\n*", false, true, Choice::MessageNotice},
        {"message check off", "[rookvale]\n*CheckNews=0\n", false, true, Choice::None},
        {"nothing new", "[rookvale]\n*", false, false, Choice::None},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The framework has already called SetUp() once, so each case undoes that and starts
        // again. All cases share one temporary folder, and an empty ini text writes no file, so
        // "first run" has to stay the first case: later on, an earlier case's ini would still be
        // there.
        TearDown();
        SetUp();
        QString ini = QString::fromLatin1(c.ini);
        // "[rookvale]\n*CheckNews=0\n" becomes the section line, then lastversion= with this
        // build's version, then CheckNews=0, each on its own line.
        ini.replace("*", "lastversion=" + TBaseData::ProgramVersion() + "\n");
        if (!ini.isEmpty()) writeFile(iniPath, ini.toUtf8());
        plantVersions(c.upgrade, c.message);
        // The answers are queued before start(), because the questions come up while idle() is
        // handling events.
        if (c.expected == Choice::UpgradeOffer)
            dialogs().expectMessage("The new version is build number " + buildPlus(1), ui::Answer::No);
        if (c.expected == Choice::MessageNotice)
            dialogs().expectForm("NEW MESSAGE FROM HALVERN",
                                 [](QDialog& d) { static_cast<Tmessageform&>(d).btnCancel->click(); });
        start();
        idle();
        dialogs().verifyAndClear();
        QList<int> topics;
        for (const auto& s : shown)
            topics << s.first;
        const QList<int> expectedTopics = c.expected == Choice::Help10210   ? QList<int>{10210}
                                          : c.expected == Choice::Help10220 ? QList<int>{10220}
                                                                            : QList<int>{};
        // Comparing the whole list also catches a topic opened next to the expected one, and for
        // the dialog cases it shows that no topic was opened at all.
        EXPECT_EQ(topics, expectedTopics);
    }
}

TEST_F(MainWebTest, F1OpensTheHelpPageOfTheFocusedWindow) {
    writeFile(iniPath, ("[rookvale]\nlastversion=" + TBaseData::ProgramVersion() + "\n").toUtf8());
    // With the current lastversion and nothing to offer, the first idle moment opens no topic, so
    // the single entry expected in shown can come only from the key.
    plantVersions(false, false);
    TEvzeltMainForm& f = start();
    f.show();
    idle();
    QWidget* grid = f.findChild<QWidget*>("HistGrid");
    ASSERT_NE(grid, nullptr);
    grid->setFocus();
    QKeyEvent press(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
    // sendEvent delivers the key directly and returns when it has been handled, so the test does
    // not depend on the desktop giving the window the keyboard focus.
    QApplication::sendEvent(grid, &press);
    ASSERT_EQ(shown.size(), 1);
    EXPECT_EQ(shown[0].first, 10001);
    EXPECT_EQ(shown[0].second, testsupport::buildDataPath("help/10001.html"));
}

TEST_F(MainWebTest, F1OverAModalDialogOpensAHelpWindowTheDialogLeavesUsable) {
    writeFile(iniPath, ("[rookvale]\nlastversion=" + TBaseData::ProgramVersion() + "\n").toUtf8());
    // Takes the recorder off so that a real help window is created.
    SetHelpViewer({});
    // No main window is started in this test, so the configuration is created directly.
    CreateConfigData(iniPath, nullptr);
    QDialog dialog;
    dialog.setProperty("helpContext", 10220);
    dialog.setWindowModality(Qt::ApplicationModal);
    dialog.show();
    QKeyEvent press(QEvent::KeyPress, Qt::Key_F1, Qt::NoModifier);
    QApplication::sendEvent(&dialog, &press);
    ASSERT_NE(HelpForm(), nullptr);
    // An application-modal dialog blocks input to the other windows except its own children. Being
    // a child of the dialog is what keeps the help window usable while the dialog is open.
    EXPECT_EQ(HelpForm()->parentWidget(), &dialog);
    EXPECT_EQ(HelpForm()->tbHelp->source().toLocalFile(), testsupport::buildDataPath("help/10220.html"));
    dialog.hide();
    // Deleted while the dialog still exists; the dialog is a local object and would otherwise
    // destroy its child at the end of the test.
    delete HelpForm();
}

using testsupport::RecordingLauncher;

// An installer started by the upgrade command closes the window through its close query, so a changed
// history is offered for saving first and a cancel keeps the window and the changes.
TEST_F(MainWebTest, AcceptedUpgradeClosesTheWindowOnlyAfterTheSaveQuestion) {
    QTemporaryDir siteDir(testsupport::homeDir() + "/upgrade-XXXXXX");
    testsupport::LocalHttpsServer server(siteDir.path());
    ASSERT_TRUE(server.isRunning()) << qPrintable(server.error());
    testsupport::TestKey key;
    const QByteArray body(1200, 'x');
    writeFile(siteDir.filePath("exes/hvvers.dat"), "#ZAV00000000[x=up]\r\nevzelt=0.0.0.1," +
                                                       buildPlus(1).toLatin1() +
                                                       ",1,ez_setup.exe\r\n[s=s]\r\n[a=m]\r\n[f=f]\r\n");
    writeFile(siteDir.filePath("up/ez_setup.exe"), body);
    // The signature covers exactly the bytes served as the installer, and the matching public key
    // goes into the ini file below. Changing body after this point would break the match.
    writeFile(siteDir.filePath("up/ez_setup.exe.sig"), key.sign(body));
    RecordingLauncher launcher;
    // One launcher serves both rounds, so the programs it records add up.
    setInstallerLauncher(&launcher);

    for (const ui::Answer answer : {ui::Answer::Cancel, ui::Answer::No}) {
        SCOPED_TRACE(answer == ui::Answer::Cancel ? "cancel" : "no");
        TearDown();
        SetUp();
        // Both checks are off so that the first idle moment asks nothing and the command triggered
        // later is the only source of questions. The site and the installer key point the program
        // at the local server and the test key.
        writeFile(iniPath, ("[rookvale]\nlastversion=" + TBaseData::ProgramVersion() + "\nCheckVersion=0\n" +
                            "CheckNews=0\nmakersite=" + server.hostPort() +
                            "\ninstallerkey=" + key.publicBase64() + "\n")
                               .toUtf8());
        const QString game = root + "hist/game.hvh";
        QDir().mkpath(root + "hist");
        tHvh h;
        fixture::build(h, game, {6, 0, 49, 0}, {{QDate(2024, 3, 2), {1, 2, 3, 4, 5, 6}}});
        ASSERT_TRUE(h.SaveToFile());
        form = std::make_unique<TEvzeltMainForm>(QStringList{"rookvale", game, "-ns"});
        form->show();
        idle();
        tConfigData* cfg = ConfigData();
        tVersOptions options = cfg->VersionsOptions();
        options.CAFile = testsupport::testPki().caFile;
        // The temporary folder is shared by both rounds, so a copy fetched in the first could
        // still be there in the second. Without it the command has to turn to the server.
        QFile::remove(root + "data/halvern/hvvers.dat");
        // The service is replaced before the command runs, so that its options name the test
        // certificate authority that the local HTTPS server relies on.
        cfg->Versions = std::make_unique<ThvVers>(cfg->VersionsAddress, options);
        // Changes the record in memory without saving, which is what makes the close query ask.
        // Without this edit the save question queued below would not come.
        form->Hvh()->DrawingRecord(1)[hvhrec::Numbers] = 44;
        form->RefreshHistory(true);

        dialogs().expectMessage("Install the new version now?", ui::Answer::Yes);
        dialogs().expectMessage("Save changes to game.hvh?", answer);
        form->findChild<QAction*>("acUpgradeCheck")->trigger();
        dialogs().verifyAndClear();
        // The installer is started before the save question, so it counts even when the answer is
        // Cancel: 1 after the first round, 2 after the second. The expected numbers depend on the
        // order of the answers in the loop.
        EXPECT_EQ(launcher.started.size(), answer == ui::Answer::Cancel ? 1 : 2);
        EXPECT_EQ(form->isVisible(), answer == ui::Answer::Cancel);
    }
    setInstallerLauncher(nullptr);
}

// Every help context in the program's sources: the forms' "helpContext" properties (a number or a
// constant of the same file) and the topics opened by number.
QSet<int> programHelpContexts() {
    // The folder is fixed when the test is compiled, so the source tree must still be at that
    // place when the test runs.
    const QString sources = QStringLiteral(RV_TEST_SUPPORT_DIR "/../../src");
    // Captures what stands before the closing bracket: setProperty("helpContext", 10220) gives
    // 10220, while a constant gives its name, which is looked up below.
    static const QRegularExpression property(QStringLiteral("\"helpContext\",\\s*([A-Za-z_0-9]+)\\)"));
    static const QRegularExpression topic(QStringLiteral("(?:OpenHelpTopic|ShowHelpTopic)\\((\\d+)\\)"));
    QSet<int> contexts;
    QDirIterator it(sources, {"*.cpp", "*.h"}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString text = QString::fromUtf8(readAll(it.next()));
        for (const auto& m : property.globalMatch(text)) {
            bool number = false;
            int value = m.captured(1).toInt(&number);
            if (!number) {
                // A name such as Topic is searched for as "Topic = 10220" in the same text. If the
                // file does not define it, the empty capture converts to 0 and the check below
                // reports it.
                const QRegularExpression constant(QRegularExpression::escape(m.captured(1)) +
                                                  "\\s*=\\s*(\\d+)");
                value = constant.match(text).captured(1).toInt();
            }
            EXPECT_GT(value, 0) << "help context not understood: " << qPrintable(m.captured(0));
            contexts << value;
        }
        // Only topics written as plain digits in the call are found; a call with a variable does
        // not match.
        for (const auto& m : topic.globalMatch(text))
            contexts << m.captured(1).toInt();
    }
    return contexts;
}

TEST_F(MainWebTest, EveryHelpContextHasAPageTheHelpWindowShows) {
    const QSet<int> contexts = programHelpContexts();
    // Guards against a scan that found nothing, for example in a wrong folder: the loop below
    // would then have nothing to check and the test would pass.
    for (int known : {10001, 10210, 10220})
        EXPECT_TRUE(contexts.contains(known)) << known;
    SetHelpViewer({});
    writeFile(iniPath, ("[rookvale]\nlastversion=" + TBaseData::ProgramVersion() + "\n").toUtf8());
    CreateConfigData(iniPath, nullptr);
    QList<int> sorted = contexts.values();
    // The set has no fixed order; sorting makes the pages come in the same order in each run.
    std::sort(sorted.begin(), sorted.end());
    for (int context : sorted) {
        SCOPED_TRACE(context);
        const QString page = testsupport::buildDataPath(QString("help/%1.html").arg(context));
        ASSERT_EQ(HelpPageFor(context), page);
        ConfigData()->ShowHelpTopic(context);
        ASSERT_NE(HelpForm(), nullptr);
        EXPECT_EQ(HelpForm()->tbHelp->source().toLocalFile(), page);
        // Needed for the next check too, since every window title ends with an empty string.
        EXPECT_FALSE(HelpForm()->tbHelp->documentTitle().isEmpty());
        EXPECT_TRUE(HelpForm()->windowTitle().endsWith(HelpForm()->tbHelp->documentTitle()));
    }
    // Topic 0 and a context without a page show the index.
    for (int context : {0, 4242}) {
        ConfigData()->ShowHelpTopic(context);
        // 4242 stands for any number that has no page of its own.
        EXPECT_EQ(HelpForm()->tbHelp->source().toLocalFile(), testsupport::buildDataPath("help/index.html"));
    }
    delete HelpForm();
}

TEST(HelpPages, EveryLinkLeadsToAPage) {
    const QDir help(QStringLiteral(RV_TEST_SUPPORT_DIR "/../../data/help"));
    // The match stops at a # sign, so a link to "10001.html#top" is checked as 10001.html, and a
    // link within the page, "#top", is skipped. A link that is not the bare name of a page in this
    // folder fails the check below.
    static const QRegularExpression href(QStringLiteral("href=\"([^\"#]+)"));
    const QStringList pages = help.entryList({"*.html"}, QDir::Files);
    // Stops here when the folder is wrong or empty, where the loop would otherwise pass without
    // checking a page.
    ASSERT_TRUE(pages.contains("index.html"));
    for (const QString& page : pages) {
        const QString text = QString::fromUtf8(readAll(help.filePath(page)));
        EXPECT_TRUE(text.contains("<title>")) << qPrintable(page);
        for (const auto& m : href.globalMatch(text))
            EXPECT_TRUE(pages.contains(m.captured(1))) << qPrintable(page + " links to " + m.captured(1));
        // The index leads to every other page.
        if (page != "index.html") {
            // The quote right after the name is part of the search, so the index must link to the
            // page itself; a link with an anchor does not count.
            EXPECT_TRUE(readAll(help.filePath("index.html")).contains(("href=\"" + page + "\"").toUtf8()))
                << qPrintable(page);
        }
    }
}

} // namespace
