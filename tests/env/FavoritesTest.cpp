// The favourites list in the shared ini, its buttons, and the announcement that makes other programs reload.
#include "Announce.h"
#include "EnvFixture.h"
#include "ScriptedDialogs.h"
#include "uFavorites.h"
#include "uHvcommon.h"

#include <QCoreApplication>
#include <QDBusConnectionInterface>
#include <QDeadlineTimer>
#include <QMenu>
#include <QProcess>
#include <QToolBar>
#include <QToolButton>

namespace {

// Polls done while running the event loop, so queued signals, bus messages and process state
// changes can arrive in between. done runs at least twice, even when it is true at once, so it
// must have no side effects. The last call still catches a condition that came true just as the
// time ran out.
bool waitFor(const std::function<bool()>& done, int ms = 10000) {
    QDeadlineTimer deadline(ms);
    while (!done() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return done();
}

class FavoritesTest : public envtest::InstallTree {
protected:
    // The base goes first because it sets root, from which folder is built.
    void SetUp() override {
        InstallTree::SetUp();
        folder = root + QStringLiteral("hist/");
        QDir().mkpath(folder);
    }
    // Dialog expectations are checked and cleared first, while the program place and the log of
    // the base are still set up.
    void TearDown() override {
        testsupport::dialogs().verifyAndClear();
        InstallTree::TearDown();
    }
    QString sharedFavorites() {
        return env::tProfileIni(sharedIniPath())
            .ReadString(QStringLiteral("hvcommon"), QStringLiteral("favorites"), QStringLiteral("<none>"));
    }
    // Ends in a slash, so file names are appended directly.
    QString folder;
};

TEST(CommaText, QuotesWhatNeedsItAndReadsBack) {
    const QStringList items = {QStringLiteral("plain"), QStringLiteral("two words"), QStringLiteral("a,b"),
                               QStringLiteral("say \"hi\""), QString()};
    // A blank, a comma, a quote or an empty entry puts the entry in quotes, and a quote inside is
    // doubled. The empty entry has to be written as two quotes, or it could not be read back as an
    // entry.
    const QString text = ToCommaText(items);
    EXPECT_EQ(text, QStringLiteral("plain,\"two words\",\"a,b\",\"say \"\"hi\"\"\",\"\""));
    EXPECT_EQ(FromCommaText(text), items);
    // Unquoted blanks split entries, as the other programs' lists do.
    EXPECT_EQ(FromCommaText(QStringLiteral(" a b , c")), QStringList({"a", "b", "c"}));
}

TEST_F(FavoritesTest, EntriesAreBuiltEditedAndStoredWithQuotesAsBars) {
    {
        // The inner scope matters: f stores its list when it is destroyed, and the ini is read
        // right after the closing brace.
        tFavorites f;
        EXPECT_EQ(f.Count(), 0);
        // Add tidies what it is given: the file name and the state go to lower case, the label to
        // upper case, and the title loses its outer blanks. So NY06, ny6 and NY end up as ny06
        // [NY6] and {ny}.
        f.Add(QStringLiteral("NY06"), QStringLiteral("  Lotto \"Big\", Six "), QStringLiteral("NY"),
              QStringLiteral("ny6"));
        // The same file in another case is a duplicate and is dropped whole, title and state
        // included, so three calls to Add leave two entries.
        f.Add(QStringLiteral("ny06"), QStringLiteral("again"), QStringLiteral("nj"), QStringLiteral("x"));
        f.Add(QStringLiteral("pb"), QStringLiteral("Powerball"), QStringLiteral("m%"), QStringLiteral("pb"));
        ASSERT_EQ(f.Count(), 2);
        EXPECT_EQ(f.Item(0), QStringLiteral("ny06 [NY6]<Lotto \"Big\", Six>{ny}"));
        EXPECT_EQ(f.FileOf(0), QStringLiteral("ny06"));
        EXPECT_EQ(f.LabelOf(0), QStringLiteral("NY6"));
        EXPECT_EQ(f.TitleOf(0), QStringLiteral("Lotto \"Big\", Six"));
        EXPECT_EQ(f.FolderOf(1), QStringLiteral("m%"));
        EXPECT_EQ(f.IndexOf(QStringLiteral("PB")), 1);
        // "p" begins "pb", but names are matched whole.
        EXPECT_EQ(f.IndexOf(QStringLiteral("p")), -1);
        // SetLabel keeps the case as typed, unlike Add.
        f.SetLabel(1, QStringLiteral("Power"));
        EXPECT_EQ(f.Item(1), QStringLiteral("pb [Power]<Powerball>{m%}"));
        EXPECT_EQ(f.CommaList(), QStringLiteral("ny06,pb"));
        EXPECT_FALSE(f.StoredText().contains(QLatin1Char('"')));
        EXPECT_TRUE(f.Modified());
    } // saved on destruction
    // The list is written as comma text and each double quote then becomes a bar. In the title,
    // "Big" is first doubled to ""Big"" and so ends up as ||Big||, while the quotes around the
    // whole entry become single bars.
    EXPECT_EQ(sharedFavorites(),
              QStringLiteral("|ny06 [NY6]<Lotto ||Big||, Six>{ny}|,|pb [Power]<Powerball>{m%}|"));

    tFavorites again;
    ASSERT_EQ(again.Count(), 2);
    EXPECT_EQ(again.TitleOf(0), QStringLiteral("Lotto \"Big\", Six"));
    EXPECT_EQ(again.FlagOf(0), 1);
    // Reading the list from the ini does not count as a change.
    EXPECT_FALSE(again.Modified());
    EXPECT_FALSE(again.Remove(QStringLiteral("tx")));
    // A full path will do: the folder, the extension and the case are ignored, which leaves pb.
    EXPECT_TRUE(again.Remove(QStringLiteral("/some/where/PB.hvh")));
    // One entry is left, so index 5 is out of range and is refused without harm to the list.
    EXPECT_FALSE(again.Delete(5));

    // An emptied list is stored as empty and stays empty.
    again.Clear();
    // Saved by hand because this list lives until the end of the test, too late for its destructor
    // to serve the checks below.
    again.Save();
    EXPECT_EQ(again.Count(), 0);
    EXPECT_EQ(sharedFavorites(), QString());
    tFavorites third;
    EXPECT_EQ(third.Count(), 0);
}

class FavMenuTest : public FavoritesTest {
protected:
    void SetUp() override {
        FavoritesTest::SetUp();
        bar = new QToolBar;
    }
    // Runs in reverse order of the setup. The menu holds a plain pointer to the bar, so it goes
    // before the bar; it was also handed the favourites list, which can save on destruction and so
    // needs the program place that the base takes away last.
    void TearDown() override {
        menu.reset();
        delete bar;
        FavoritesTest::TearDown();
    }
    // Call it after the test has created its files. The handlers write to members of the fixture,
    // which outlive the menu because TearDown destroys it first.
    void makeMenu() {
        menu =
            std::make_unique<tFavMenu>(folder, QStringLiteral(".hvh"), bar, std::make_unique<tFavorites>());
        QObject::connect(menu.get(), &tFavMenu::favoriteChosen, [this](int tag) { chosen << tag; });
        QObject::connect(menu.get(), &tFavMenu::favoritesEdited, [this](int i) { edited << i; });
    }
    QToolBar* bar = nullptr;
    std::unique_ptr<tFavMenu> menu;
    QList<int> chosen, edited;
};

TEST_F(FavMenuTest, ElevenButtonsCarryCtrlDigitsThenNone) {
    // The files must exist, since AddFavorite refuses a name that has no file.
    for (int i = 1; i <= 11; ++i)
        envtest::touch(folder + QStringLiteral("st%1.hvh").arg(i, 2, 10, QLatin1Char('0')));
    makeMenu();
    for (int i = 1; i <= 11; ++i)
        menu->AddFavorite(folder + QStringLiteral("st%1.hvh").arg(i, 2, 10, QLatin1Char('0')),
                          QStringLiteral("Game %1").arg(i), QStringLiteral("ST"),
                          QStringLiteral("s%1").arg(i));
    ASSERT_EQ(menu->Buttons().size(), 11u);
    for (int j = 0; j < 11; ++j) {
        const QString hint = menu->Buttons()[std::size_t(j)]->toolTip();
        const QString want = j < 9 ? QStringLiteral("(Ctrl+%1)").arg(j + 1) : QStringLiteral("(Ctrl+0)");
        // The first check wants the right digit, the second rules out any other shortcut. Index 0
        // has Ctrl+1, index 8 has Ctrl+9, index 9 has Ctrl+0 and index 10 has none.
        EXPECT_EQ(hint.contains(want), j < 10) << j;
        EXPECT_EQ(hint.contains(QStringLiteral("Ctrl+")), j < 10) << j;
        EXPECT_TRUE(hint.startsWith(QStringLiteral("Click to select Game %1").arg(j + 1))) << j;
    }
    EXPECT_EQ(menu->Buttons()[2]->text(), QStringLiteral("S3"));

    EXPECT_TRUE(menu->ClickButton(9));
    // The last index is 10, so 11 is past the end.
    EXPECT_FALSE(menu->ClickButton(11));
    ASSERT_TRUE(waitFor([&] { return !chosen.isEmpty(); }));
    EXPECT_EQ(chosen, QList<int>({9}));
    // LastClicked joins the full path and the lower-case state with a semicolon.
    EXPECT_EQ(menu->LastClicked(), folder + QStringLiteral("st10.hvh;st"));
    // One edit signal is expected for each of the eleven additions.
    ASSERT_TRUE(waitFor([&] { return edited.size() == 11; }));
}

TEST_F(FavMenuTest, AddingAgainRemovingAndPopupEdits) {
    envtest::touch(folder + QStringLiteral("ny06.hvh"));
    envtest::touch(folder + QStringLiteral("PB.hvh"));
    makeMenu();
    menu->AddFavorite(folder + QStringLiteral("ny06.hvh"), QStringLiteral("Lotto"), QStringLiteral("ny"),
                      QStringLiteral("ny6"));
    // Expected messages are set up before the call that shows them. Same file and same state: the
    // user is told, and the new label is not taken.
    testsupport::dialogs().expectMessage(QStringLiteral("File ny06 is already a Favorite."));
    menu->AddFavorite(folder + QStringLiteral("ny06.hvh"), QStringLiteral("Lotto"), QStringLiteral("ny"),
                      QStringLiteral("other"));
    // From another state: state and title change, the label stays.
    menu->AddFavorite(folder + QStringLiteral("ny06.hvh"), QStringLiteral("Lotto Six"), QStringLiteral("nj"),
                      QStringLiteral("other"));
    EXPECT_EQ(menu->Favorites().Item(0), QStringLiteral("ny06 [NY6]<Lotto Six>{nj}"));
    testsupport::dialogs().expectMessage(
        QStringLiteral("File zz01 does not exist and therefore cannot be added."));
    menu->AddFavorite(folder + QStringLiteral("zz01.hvh"), QStringLiteral("Z"), QStringLiteral("zz"),
                      QStringLiteral("z"));
    // A file spelt in capitals on disk is found by its lower-case name.
    menu->AddFavorite(folder + QStringLiteral("PB.hvh"), QStringLiteral("Powerball"), QStringLiteral("m%"),
                      QStringLiteral("pb"));
    // Two buttons, for ny06 and pb; the repeated additions and the refused zz01 made none.
    ASSERT_EQ(menu->Buttons().size(), 2u);
    testsupport::dialogs().expectMessage(QStringLiteral("File tx05 is not a favorite so can't be removed."));
    menu->RemoveFavorite(QStringLiteral("tx05"));

    // The popup on the second button: rename, then remove.
    testsupport::dialogs().expectInput(QStringLiteral("New Favorite Caption"), QStringLiteral("Power"));
    // Asking for the context menu ties the popup to button 1. It is then hidden and its actions
    // are triggered directly, found by object name.
    emit menu->Buttons()[1]->customContextMenuRequested(QPoint(1, 1));
    menu->Popup()->hide();
    menu->Popup()->findChild<QAction*>(QStringLiteral("miChangeFavoriteName"))->trigger();
    EXPECT_EQ(menu->Buttons()[1]->text(), QStringLiteral("Power"));
    menu->Popup()->findChild<QAction*>(QStringLiteral("miRemoveFavorite"))->trigger();
    EXPECT_EQ(menu->Buttons().size(), 1u);
    ASSERT_TRUE(waitFor([&] { return edited.contains(1); }));

    // A favourite whose file vanished goes at the next rebuild.
    QFile::remove(folder + QStringLiteral("ny06.hvh"));
    // The entry leaves both the buttons and the list behind them.
    menu->Refresh();
    EXPECT_EQ(menu->Buttons().size(), 0u);
    EXPECT_EQ(menu->Favorites().Count(), 0);
}

// Another program saves its favourites; this one hears the announcement and reloads. Runs on a private
// bus under dbus-run-session (CTest), where the other program is a second process of this executable.
TEST_F(FavoritesTest, BusSecondProgramSavesAndThisOneReloads) {
    const QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) {
        // With the variable set, a missing bus is a failure instead of a skip, so a run meant to
        // have a bus can't pass over this test unnoticed.
        if (qEnvironmentVariableIsSet("RV_REQUIRE_SESSION_BUS")) FAIL() << "no session bus";
        GTEST_SKIP() << "no session bus";
    }
    // Loaded while the ini is still empty, so the entry found later can only have come through
    // Reload.
    tFavorites mine;
    platform::AnnouncementListener listener(bus);
    ASSERT_TRUE(listener.listening());
    int reloads = 0;
    QObject::connect(&listener, &platform::AnnouncementListener::announced, [&](const QString& name) {
        if (name != QLatin1String(kFavoritesChangedMessage)) return;
        mine.Reload();
        ++reloads;
    });
    // A blocking round trip to the bus. Its reply comes after the bus has handled this
    // connection's earlier messages, the listener's subscription among them, so the announcement
    // can't be missed.
    ASSERT_TRUE(bus.interface()->isServiceRegistered(bus.baseService()).value());

    QProcess other;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // Gives the second process the same data folder, and with it the same shared ini.
    env.insert(QStringLiteral("RV_FAVORITES_DATA_DIR"), dataDir);
    other.setProcessEnvironment(env);
    other.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=FavoritesOtherProgram.SavesOneFavorite")});
    ASSERT_TRUE(other.waitForStarted());
    // waitFor, not a blocking wait, so the listener's events are handled while the other process
    // runs.
    ASSERT_TRUE(waitFor([&] { return other.state() == QProcess::NotRunning; }, 30000));
    EXPECT_EQ(other.exitCode(), 0) << other.readAll().toStdString();
    ASSERT_TRUE(waitFor([&] { return reloads > 0; }));
    ASSERT_EQ(mine.Count(), 1);
    EXPECT_EQ(mine.FileOf(0), QStringLiteral("ct05"));

    // Our own save reaches the others, never ourselves.
    mine.Add(QStringLiteral("ny06"), QStringLiteral("Lotto"), QStringLiteral("ny"), QStringLiteral("ny6"));
    mine.Save();
    // Nothing arriving can't be waited for directly. The round trip between the two event runs
    // gives an echo of our own save time to come in and be counted, so reloads staying at 1 means
    // something.
    QCoreApplication::processEvents(QEventLoop::AllEvents, 200);
    ASSERT_TRUE(bus.interface()->isServiceRegistered(bus.baseService()).value());
    QCoreApplication::processEvents(QEventLoop::AllEvents, 200);
    EXPECT_EQ(reloads, 1);
}

// The other program of the test above; does nothing when run on its own.
TEST(FavoritesOtherProgram, SavesOneFavorite) {
    const QString dataDir = qEnvironmentVariable("RV_FAVORITES_DATA_DIR");
    if (dataDir.isEmpty()) GTEST_SKIP() << "run by BusSecondProgramSavesAndThisOneReloads";
    QTemporaryDir tmp;
    // There is no InstallTree here, so the place is put together by hand: its own temporary
    // program and prefix, but the data folder of the calling test.
    env::tProgramPlace place{tmp.path() + QStringLiteral("/rookvale"),
                             tmp.path() + QStringLiteral("/prefix/"), dataDir};
    env::SetProgramPlace(&place);
    {
        // The scope ends the list before the place is taken away, since its destructor can save
        // too.
        tFavorites f;
        f.Add(QStringLiteral("ct05"), QStringLiteral("Cash 5"), QStringLiteral("ct"), QStringLiteral("ct5"));
        f.Save();
    }
    env::SetProgramPlace(nullptr);
}

} // namespace
