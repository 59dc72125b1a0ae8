// The main window's commands: the action table and menus, chart dispatch and its refusals, keys, the
// classic page, hints, web links, the status panel, the dimmer and the messages from other programs.
#include "../core/HistoryFixture.h"
#include "Announce.h"
#include "FakeClock.h"
#include "ScriptedDialogs.h"
#include "TarqFiles.h"
#include "fmAbout.h"
#include "fmChart.h"
#include "fmContact.h"
#include "fmDimmer.h"
#include "fmMain.h"
#include "fmSplash.h"
#include "uChartSet.h"
#include "uData.h"
#include "uHvcommon.h"
#include "uLogging.h"
#include "uProgramPlace.h"

#include <QAbstractItemView>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDeadlineTimer>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPointer>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>
#include <memory>

namespace {

// Creates missing parent folders first, and WriteOnly truncates a file that is already there. The
// function returns void because ASSERT_TRUE leaves the function it stands in with a plain return.
// A failed open therefore ends this helper and marks the test failed, but the caller goes on. The
// destructor of f closes the file, so the bytes are on disk when the function returns.
void writeFile(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// A file that is missing or cannot be opened reads as an empty string, so the polling loops can
// call this before another process has created the file.
QString readText(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? QString::fromUtf8(f.readAll()) : QString();
}

// Keeps the event loop turning while it polls, because what the callers wait for arrives through
// timers, bus signals or other processes. A pass handles events for about 20 ms at most. The
// condition is asked once more after the loop, so one that comes true in the last pass still
// counts.
bool waitFor(const std::function<bool()>& done, int ms = 5000) {
    QDeadlineTimer deadline(ms);
    while (!done() && !deadline.hasExpired())
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
    return done();
}

// The charts the window asked to open, in place of the chart forms.
class RecordingCharts : public tChartSetBase {
public:
    // Static because the factory in SetUp makes the object and hands it over, leaving the tests no
    // pointer to it. "opened" is the history of requests in order and survives CloseAll; "open" is
    // the present state that IsOpen and OpenCount report. SetUp clears both, since they would
    // otherwise carry over from one test to the next.
    static inline QList<int> opened;
    static inline QSet<int> open;
    void CloseAll() override { open.clear(); }
    void RecalcAll() override {}
    // Appends to "opened" even if the chart is open already. A second request for an open chart
    // would thus show up as a repeated number, which is how the tests notice that the window asks
    // IsOpen first.
    void OpenChart(QWidget*, int n) override {
        opened << n;
        open.insert(n);
    }
    bool IsOpen(int n) const override { return open.contains(n); }
    int OpenCount() const override { return int(open.size()); }
};

// A program that ran before, with a 6/49 history "game1" (the last one) and a pick-1 history "pick1".
class MainCommandsTest : public ::testing::Test {
protected:
    // The order matters: the place is set before the ini path is asked for, the ini, log and
    // history files exist before a window starts, and the chart factory is in position before
    // start() is called. Tests change this state before or after start(), as they need.
    void SetUp() override {
        ASSERT_TRUE(tmp.isValid());
        root = tmp.path() + QLatin1Char('/');
        histDir = root + QStringLiteral("hist/");
        // An empty file is enough here, since the window is created inside the test process and
        // this path is not run.
        writeFile(root + QStringLiteral("bin/rookvale"), {});
        place = {root + QStringLiteral("bin/rookvale"), root + QStringLiteral("prefix/"),
                 root + QStringLiteral("data/")};
        // Passes the address of a fixture member, so the pointer has to be taken back in TearDown
        // before the fixture is destroyed.
        env::SetProgramPlace(&place);
        iniPath = ProgramIniPath(QStringLiteral("evzelt"));
        // Replaces the last four characters of the ini path, so that "x.ini" gives "x.log" in the
        // same folder. logText() reads from this path.
        logPath = iniPath.chopped(4) + QStringLiteral(".log");
        writeFile(iniPath, "[rookvale]\nShowSplash=0\n");
        writeFile(logPath, {});
        makeHistory(QStringLiteral("game1"), {6, 0, 49, 0}, QStringLiteral("Game One"));
        makeHistory(QStringLiteral("pick1"), {1, 0, 9, 0}, QStringLiteral("Pick One"));
        // Records the history folder and the last history, which is why a window started without
        // arguments comes up with game1. The pick1 file has to be named on the command line.
        tHvcommon shared(false);
        shared.SetHvhDir(histDir);
        shared.SetLastHistory(histDir + QStringLiteral("game1.hvh"));
        RecordingCharts::opened.clear();
        RecordingCharts::open.clear();
        // Tests that need real chart forms call InstallChartSet before start() to put the
        // registry-based set in place of this recording one.
        SetChartSetFactory([] { return std::make_unique<RecordingCharts>(); });
    }
    // The window goes first, while configuration, log and program place still exist for its
    // destructor. The configuration is then saved into the temporary folder, which lives until the
    // fixture itself is destroyed. The remaining calls reset process-wide state that the next test
    // would otherwise inherit.
    void TearDown() override {
        form.reset();
        if (ConfigData()) SaveConfig();
        ResetLogging();
        env::SetProgramPlace(nullptr);
        SetChartSetFactory(nullptr);
        TEvzeltMainForm::SetFavoritesForwarder(nullptr);
    }

    // Builds a history of four weekly drawings, 2, 9, 16 and 23 March 2024, and saves it to disk,
    // because the window loads histories from files. The game is passed as {numbers per drawing,
    // 0, highest number, 0}.
    void makeHistory(const QString& name, fixture::Game game, const QString& title) {
        tHvh h;
        const QDate d(2024, 3, 2);
        std::vector<fixture::Draw> draws;
        for (int i = 0; i < 4; ++i) {
            std::vector<int> numbers;
            // Counts upwards through the number field and wraps at the highest. For 6/49, drawing
            // 0 gets 1 to 6 and drawing 3 gets 19 to 24; for pick-1 the four drawings are 1, 2, 3
            // and 4. Numbers within a drawing differ as long as n is not above the highest.
            for (int k = 0; k < game.n; ++k)
                numbers.push_back(1 + (i * game.n + k) % game.highest);
            draws.push_back({d.addDays(7 * i), numbers});
        }
        QDir().mkpath(histDir);
        fixture::build(h, histDir + name + QStringLiteral(".hvh"), game, draws);
        // The title has to be set between build and save to get into the file. The web link prompt
        // shows this title, while links are stored under the file name.
        h.SetGameName(title);
        ASSERT_TRUE(h.SaveToFile());
    }

    // Puts the program name in front of the arguments, as on a real command line. The new window
    // is built before the assignment destroys an old one, so a test that starts twice resets
    // "form" first. The returned reference is valid until then.
    TEvzeltMainForm& start(const QStringList& args = {}) {
        form = std::make_unique<TEvzeltMainForm>(QStringList{QStringLiteral("rookvale")} + args);
        return *form;
    }
    // Searches all descendants of the window by object name. The result is null for an unknown
    // name, and most callers use it unchecked, so a renamed action shows up as a crash rather than
    // a failed expectation.
    QAction* action(const char* name) const { return form->findChild<QAction*>(QString::fromLatin1(name)); }
    QString logText() const { return readText(logPath); }

    // Declared first so that it is destroyed last: the folder is removed after the window and the
    // place that refer to paths inside it.
    QTemporaryDir tmp;
    env::tProgramPlace place;
    QString root, histDir, iniPath, logPath;
    std::unique_ptr<TEvzeltMainForm> form;
};

// ---- The action table ------------------------------------------------------------------------------------

struct ActionCase {
    const char* name;
    // UTF-8 text, because some captions hold a trademark sign. It is therefore compared through
    // fromUtf8, while the object names are plain Latin-1.
    const char* caption;
    // The order counts, as the list is compared with QAction::shortcuts() as a whole, and Qt
    // treats the first key as the primary one. An empty list demands that the action has no
    // shortcut.
    QList<QKeySequence> keys;
};

// Takes the key and its modifiers combined in one int, as the table below writes them.
QKeySequence k(int key) {
    return QKeySequence(key);
}

TEST_F(MainCommandsTest, EveryActionHasItsCaptionAndShortcuts) {
    // Held as int so that the | operator gives the combined key code that k() expects, instead of
    // a combination of enum types.
    const int c = Qt::CTRL, s = Qt::SHIFT;
    const ActionCase cases[] = {
        {"acOpenNew", "&New History", {}},
        {"acOpenFile", "&Open History", {}},
        {"acSaveHistory", "Save History", {k(c | Qt::Key_S)}},
        {"acSaveAs", "Save History as ...", {}},
        {"acReloadFile", "Reload File", {}},
        {"acShowUnfiltered", "Show File Unfiltered", {}},
        {"acRecent", "Open Recent Files", {}},
        {"acFileProperties", "File Properties", {}},
        {"acPreferences", "Preferences", {k(Qt::Key_F9)}},
        {"acPrint", "Print", {k(c | Qt::Key_P), k(Qt::Key_F2)}},
        {"acPrintNow", "Print with no wait", {k(c | Qt::Key_F2)}},
        {"acPrintSetup", "Print Setup", {}},
        {"acExport", "Export Grid to Text", {k(c | s | Qt::Key_E)}},
        {"acHvrAzazada", "Run Pellfetch", {}},
        {"acBatchStart", "Start batch updates.", {k(c | Qt::Key_U)}},
        {"acBatchNext", "", {k(c | Qt::Key_Return), k(c | Qt::Key_Enter)}},
        {"acBatchPrev", "", {k(c | Qt::Key_Backspace)}},
        {"acBatchFinish", "", {k(c | Qt::Key_X)}},
        {"acFindMissing", "&1 Find Missing Drawings", {}},
        {"acKillDupes", "&2 Kill Duplicate Drawings", {}},
        {"acRecalcBallsets", "&3 Recompute Ballset values", {}},
        {"acClearColSizing", "Reset Resized Cols", {}},
        {"acExit", "E&xit", {k(int(Qt::ALT) | Qt::Key_X)}},
        {"acAddDraw", "Add New Drawing    Enter", {}},
        {"acEditDate", "Edit Date", {}},
        {"acEditNumbers", "Edit Numbers", {}},
        {"acEditBallset", "Edit Ballset", {}},
        {"acInsertDrawing", "Insert Entire Drawing", {k(Qt::Key_Insert)}},
        {"acInsertDate", "Insert Only Date", {}},
        {"acInsertDrawOnly", "Insert Only Numbers", {}},
        {"acDeleteDrawing", "Delete Entire Drawing", {k(c | Qt::Key_Y)}},
        {"acDeleteDateOnly", "Delete Date Only", {}},
        {"acDeleteNumbers", "Delete Numbers Only", {}},
        {"acDeleteRange", "Delete Range", {}}, // the submenu of its generated entries
        {"acCopyDraw", "Copy Drawing", {k(c | Qt::Key_C)}},
        {"acPasteSpecial", "Paste Drawing(s)", {k(c | Qt::Key_V)}},
        {"acImport", "Import Drawings", {k(c | s | Qt::Key_I)}},
        {"acGotoDrawNr", "Goto Draw Number", {k(c | Qt::Key_G)}},
        {"acGoToDate", "Goto Draw Date", {k(c | Qt::Key_D)}},
        {"acFindFirst", "FIND Lotto Numbers", {k(c | Qt::Key_F)}},
        {"acRange", "Change Active Range", {k(c | Qt::Key_R), k(Qt::Key_F3)}},
        {"acL10Draws", "Change In Last 10", {}}, // the caption follows the count
        {"acFontPlus",
         "Increase Grid Font Size ( Ctrl +)",
         {k(c | Qt::KeypadModifier | Qt::Key_Plus), k(c | Qt::Key_Equal)}},
        {"acFontMinus",
         "Decrease Gird Font Size {Ctrl -)",
         {k(c | Qt::KeypadModifier | Qt::Key_Minus), k(c | Qt::Key_Minus)}},
        {"acGridFont", "Change Grid Font", {}},
        {"acGridBands", "Show Grid Bands", {}},
        {"acCustomGridColors", "Customize Grid Colors (advanced)", {}},
        {"acMainFormSize", "Set as default Mainform size.", {}},
        {"acSortDrawings", "Sort Drawings", {}},
        {"acShowSorted", "Show drawings sorted", {}},
        {"acShowHints", "Show Tooltip Hints", {k(c | Qt::Key_I)}},
        {"acHintsLonger", "Show Hints LONGER (+ 5 secs)", {}},
        {"acHintsShorter", "Show Hints for a SHORTER time (- 5 secs)", {}},
        {"acHintDelayLonger", "Wait LONGER before showing hints (+ 1/4 sec)", {}},
        {"acHintDelayShorter", "Wait LESS TIME before showing hints ( - 1/4 sec)", {}},
        {"acHvhWebSite", "Go to Lottery Web site", {k(int(Qt::ALT) | Qt::Key_QuoteLeft)}},
        {"acClickWebLink", "Go to web site (CTRL+1)", {}},
        {"acOpenAltLink", "Open 2nd Site (CTRL+2)", {}},
        {"acOpen2ndAlt", "Open 3rd Site (CTRL+3)", {}},
        {"acEditLinks", "Change Website Links", {}},
        {"acEditLink", "Add/change Website Link", {}},
        {"acHelpContents", "&Help Contents", {}},
        {"acWhatsNew", "See What's New", {}},
        {"acManual", "Evenor Zelt Manual (pdf)", {}},
        {"acQuickStart", "View Quick Start Guide PDF", {}},
        {"acPatternGuide", "View Stock Market Pattern Guide", {}},
        {"acUpgradeCheck", "Check for Software Update", {}},
        {"acCheckMessage", "Check for Message from Halvern", {}},
        {"acBrowseMessages", "Browse Past Messages", {}},
        {"acHalvern", "Go to Halvern Web Site", {}},
        {"acContactUs", "Contacting Halvern", {}},
        {"acRemote", "Get Teamviewer Help", {}},
        {"acAbout", "About Evenor Zelt", {}},
        {"acChart1", "1:  Manage History Files", {}},
        {"acChart2", "2:  Edit History File", {}},
        {"acChartORun", "O: History View Filters", {}},
        {"acChart3", "3: Tallisk™", {}},
        {"acChart9", "9: Fendrow, Triads, etc.", {}},
        {"acChartA", "A: Lummoch, Triads, etc", {}},
        {"acChartF", "F:  Ossmere", {}},
        {"acChartM", "M: Ball Sets/Rotation", {}},
        {"acChartS", "S: Standard Deviation", {}},
        {"acChartV", "V: Lottery Evenor Scoreboard", {}},
        {"acChartY", "Y: Brisonel", {}},
    };
    start();
    for (const ActionCase& ac : cases) {
        SCOPED_TRACE(ac.name);
        // Asks for all matches, not the first, so a name used twice fails as well as a missing
        // one. The assertion also guards the found[0] that follows.
        const QList<QAction*> found = form->findChildren<QAction*>(QString::fromLatin1(ac.name));
        ASSERT_EQ(found.size(), 1);
        EXPECT_EQ(found[0]->text(), QString::fromUtf8(ac.caption));
        EXPECT_EQ(found[0]->shortcuts(), ac.keys);
    }
    // The chart actions carry their chart numbers; a shortcut that fires belongs to one action only.
    const std::pair<const char*, int> tags[] = {{"acChart3", 3},  {"acChartA", 10}, {"acChartL", 21},
                                                {"acChartN", 23}, {"acChartS", 28}, {"acChartV", 31},
                                                {"acChartY", 34}};
    // Digits stand for themselves and letters count on from A = 10: L is 10 + 11 = 21, S is 10 +
    // 18 = 28 and Y is 10 + 24 = 34. The chart lists in the other tests use the same numbers.
    for (const auto& [name, tag] : tags)
        EXPECT_EQ(action(name)->data().toInt(), tag) << name;
    // Maps a key to the action that claimed it first, so that a clash can name both sides in the
    // failure message.
    QHash<QKeySequence, QString> owner;
    for (QAction* a : form->findChildren<QAction*>()) {
        // Hidden or disabled actions do not react to their shortcuts, so they may share a key with
        // a live one. The check covers the state right after the start with game1 loaded.
        if (!a->isVisible() || !a->isEnabled()) continue;
        for (const QKeySequence& key : a->shortcuts()) {
            EXPECT_FALSE(owner.contains(key))
                << key.toString().toStdString() << " " << a->objectName().toStdString() << " "
                << owner.value(key).toStdString();
            owner.insert(key, a->objectName());
        }
    }
}

// A menu entry either works or is one of the few shown greyed; entries whose commands are not there are
// hidden.
TEST_F(MainCommandsTest, MenusHoldTheirEntriesAndNoDeadOnes) {
    start();
    // Returns the captions in menu order without separators and hidden entries. A submenu appears
    // under its own title, not with its contents.
    auto visibleTexts = [](QMenu* m) {
        QStringList texts;
        for (QAction* a : m->actions())
            if (a->isVisible() && !a->isSeparator()) texts << a->text();
        return texts;
    };
    QStringList titles;
    for (QAction* a : form->menuBar()->actions())
        if (a->isVisible()) titles << a->text();
    // Compares the whole list, so an extra, missing or moved top-level menu fails.
    EXPECT_EQ(titles, (QStringList{"&File", "&Edit", "&Charts", "Wheels", "Help"}));

    auto* charts = form->findChild<QMenu*>(QStringLiteral("Charts1"));
    ASSERT_NE(charts, nullptr);
    // Keyed by submenu title. value() returns an empty list for a title that is not there, so a
    // missing group fails the comparison below and shows what was expected.
    QMap<QString, QStringList> groups;
    for (QAction* a : charts->actions())
        if (a->menu()) groups[a->text()] = visibleTexts(a->menu());
    EXPECT_EQ(groups.value(QStringLiteral("Short Term Charts")),
              (QStringList{"B: Parvance of History", "E: Nollaby", "F:  Ossmere", "G: Fintavel", "H: Gorrin",
                           "I: Pessaly"}));
    EXPECT_EQ(groups.value(QStringLiteral("Tormaly")),
              (QStringList{"3: Tallisk™", "5: Cavrell", "6: Belzane", "7: Tormaly", "N: Starvane",
                           "P: Position Hit Chart"}));

    // The wheel commands stay greyed while their programs are not installed, as here.
    const QSet<QString> greyed = {"acPrintSetup", "acClearColSizing", "acSortDrawings",
                                  "acEditLink",   "acWheel4",         "acWheel5",
                                  "acWheel6",     "acWheel10",        "acWheelRnvk"};
    // A std::function and not auto, because the lambda has to call itself for submenus. A visible
    // leaf entry passes if it is enabled or in the greyed list; being in that list does not
    // require it to be disabled. For a submenu its entries are checked, not its own enabled state.
    std::function<void(QMenu*)> check = [&](QMenu* m) {
        for (QAction* a : m->actions()) {
            if (!a->isVisible() || a->isSeparator()) continue;
            if (a->menu()) {
                check(a->menu());
                continue;
            }
            EXPECT_TRUE(a->isEnabled() || greyed.contains(a->objectName()))
                << m->title().toStdString() << ": " << a->text().toStdString();
        }
    };
    for (QAction* a : form->menuBar()->actions())
        if (a->menu()) check(a->menu());

    // The grid's pop-up menu stands in two columns.
    auto* left = form->findChild<QMenu*>(QStringLiteral("PopupColumn1"));
    auto* right = form->findChild<QMenu*>(QStringLiteral("PopupColumn2"));
    ASSERT_TRUE(left && right);
    // The walk over the menu bar does not start from these two columns, so they are checked
    // separately by the same rule.
    check(left);
    check(right);
    // The first two entries are fixed in place and order; of the others named below, just the
    // presence in the right column matters.
    EXPECT_EQ(visibleTexts(right).mid(0, 2), (QStringList{"Change In Last 5", "Change In Last 10"}));
    EXPECT_TRUE(visibleTexts(right).contains(QStringLiteral("Set as default Mainform size.")));
    EXPECT_TRUE(visibleTexts(left).contains(QStringLiteral("Show Grid Bands")));
}

// ---- Chart dispatch --------------------------------------------------------------------------------------

TEST_F(MainCommandsTest, TypedCharactersThePickerAndTheMenuOpenCharts) {
    TEvzeltMainForm& f = start();
    f.show();
    auto* grid = f.findChild<QWidget*>(QStringLiteral("HistGrid"));
    auto* picker = f.findChild<QComboBox*>(QStringLiteral("cbPickChart"));
    ASSERT_TRUE(grid && picker);
    // The heading at index 0 plus 28 charts. The spaces at the start of the heading and after "F.
    // Ossmere" belong to the texts compared below.
    ASSERT_EQ(picker->count(), 29);
    EXPECT_EQ(picker->itemText(0), QStringLiteral("    Pick Chart"));
    EXPECT_EQ(picker->itemText(15), QStringLiteral("F. Ossmere "));
    EXPECT_EQ(picker->itemText(28), QStringLiteral("Y. Brisonel"));

    QTest::keyClick(grid, Qt::Key_3);
    EXPECT_EQ(RecordingCharts::opened, QList<int>{3});
    QTest::keyClick(grid, Qt::Key_3); // open already: nothing more
    QTest::keyClick(grid, Qt::Key_M); // no chart has this letter
    QTest::keyClick(grid, Qt::Key_B);
    // B is chart 10 + 1 = 11. The second 3 and the M left no trace, so the list holds two entries.
    EXPECT_EQ(RecordingCharts::opened, (QList<int>{3, 11}));

    // Makes the charts count as closed so that chart 3 can be asked for again. "opened" is left
    // alone, so the next comparison still includes 3 and 11.
    RecordingCharts::open.clear();
    // Setting the index from code does not emit activated(), which Qt sends just for a choice by
    // the user. The test therefore sets the index and emits the signal itself.
    picker->setCurrentIndex(3);
    emit picker->activated(3); // "3. Tallisk"
    // The picker has to fall back to its heading after a choice, so that it works as a menu and
    // not as a display of the current chart.
    EXPECT_EQ(picker->currentIndex(), 0);
    EXPECT_EQ(picker->currentText(), QStringLiteral("    Pick Chart"));
    picker->setCurrentIndex(25);
    emit picker->activated(25); // "V. Scoreboard"
    // Index 25 leads to chart 31 (V is 10 + 21), which shows that the list position is not used as
    // the chart number.
    EXPECT_EQ(RecordingCharts::opened, (QList<int>{3, 11, 3, 31}));

    action("acChartL")->trigger();
    EXPECT_EQ(RecordingCharts::opened.last(), 21);
    // Reads the log from disk while the window is still running, so the entry must have been
    // written through by now and not at exit.
    EXPECT_TRUE(logText().contains(QStringLiteral("RunChart 3")));
}

// Through the real registry: "3" typed and "3. Tallisk" picked open the chart registered under 3, once; the
// chart's "Change Charts" request drops the picker down.
class PlainChart : public TChartForm {
public:
    // Both stay empty because this test is about opening, counting and closing, not about what a
    // chart shows.
    void Recalc() override {}
    void PrintChart(std::uint8_t) override {}
};

TEST_F(MainCommandsTest, ChartThreeOpensThroughTheRegistry) {
    // Replaces the recording set from SetUp and has to come before start(). The callback ignores
    // requests to refresh the main window, which play no part here.
    InstallChartSet([](QWidget*) {});
    // Null if no class is registered for chart 3; the end of the test then unregisters instead of
    // restoring.
    const tChartClass before = ChartClassOf(3);
    ASSERT_TRUE(RegisterChartClass(3, [] { return new PlainChart; }));
    TEvzeltMainForm& f = start();
    f.show();
    auto* picker = f.findChild<QComboBox*>(QStringLiteral("cbPickChart"));
    // The same checks run for the typed key and for the picker. The second pass relies on the
    // first having closed its chart and hidden the popup.
    for (const bool typed : {true, false}) {
        SCOPED_TRACE(typed);
        if (typed) {
            QTest::keyClick(f.findChild<QWidget*>(QStringLiteral("HistGrid")), Qt::Key_3);
        } else {
            picker->setCurrentIndex(3);
            emit picker->activated(3);
        }
        EXPECT_TRUE(ConfigData()->IsChartOpen(3));
        EXPECT_EQ(ConfigData()->OpenChartCount(), 1);
        // Pressing 3 again while the chart is open must not add a second one.
        QTest::keyClick(f.findChild<QWidget*>(QStringLiteral("HistGrid")), Qt::Key_3);
        EXPECT_EQ(ConfigData()->OpenChartCount(), 1);
        // Sends the window the event by which a chart asks for the picker. It is created with new
        // because postEvent takes ownership, and it is delivered by the processEvents call that
        // follows.
        QCoreApplication::postEvent(&f, new QEvent(QEvent::Type(WM_PICKCHART)));
        QCoreApplication::processEvents();
        EXPECT_TRUE(picker->view()->isVisible());
        picker->hidePopup();
        ConfigData()->CloseAllCharts();
        // Deferred deletions wait for control to return to an event loop, which does not happen
        // inside a test body, and processEvents leaves them pending. They are sent explicitly so
        // that the closed chart is gone before its state is checked and the next pass begins.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_FALSE(ConfigData()->IsChartOpen(3));
    }
    // Chart 3's own class goes back for the tests that follow in any order.
    if (before)
        RegisterChartClass(3, before);
    else
        UnregisterChartClass(3);
}

// A chart that counts its recomputations.
class CountingChart : public TChartForm {
public:
    explicit CountingChart(int number) : fNumber(number) {}
    // Sets the tag before calling the base, so that the base class's creation code already finds
    // the chart number in place.
    void FormCreate() override {
        SetTabsetTag(fNumber);
        TChartForm::FormCreate();
    }
    void Recalc() override { ++recalcs; }
    void PrintChart(std::uint8_t) override {}
    // Public so that the test can set it to zero between actions and count from there.
    int recalcs = 0;

private:
    int fNumber;
};

// A range moved in one chart recomputes each open chart once, also while the history counts as modified
// (a range change writes the header): the main window's refresh that follows does not do it again.
TEST_F(MainCommandsTest, ARangeChangeInAChartRecomputesEachOpenChartOnce) {
    // Unlike the empty callback in the registry test, this one really refreshes the main window
    // after a change in a chart. That is the path by which charts could be recomputed twice. The
    // cast gives null for another kind of widget, which is then skipped.
    InstallChartSet([](QWidget* main) {
        if (auto* m = qobject_cast<TEvzeltMainForm*>(main)) m->Recalc();
    });
    // Chart n is kept at index n - 3, which the restoring loop at the end relies on.
    const tChartClass before[2] = {ChartClassOf(3), ChartClassOf(4)};
    RegisterChartClass(3, [] { return new CountingChart(3); });
    RegisterChartClass(4, [] { return new CountingChart(4); });
    TEvzeltMainForm& f = start();
    ConfigData()->OpenChart(&f, 3);
    ConfigData()->OpenChart(&f, 4);
    // The cast is valid because InstallChartSet has put the real set in place; with the recording
    // set from SetUp it would be undefined behaviour. The same goes for the casts to
    // CountingChart, which depend on the two classes registered above.
    auto* set = static_cast<tChartSet*>(ConfigData()->Charts.get());
    auto* three = static_cast<CountingChart*>(set->Form(3));
    auto* four = static_cast<CountingChart*>(set->Form(4));
    ASSERT_TRUE(three && four);
    // Done before the range moves, so that the refresh meets a history that already counts as
    // modified.
    f.Hvh()->SetModified(true);
    const int last = f.Hvh()->RangeLast();
    // Recomputations made while the charts were opening are discarded, so the counts cover the
    // range change alone.
    three->recalcs = four->recalcs = 0;
    three->acRangeDown->trigger();
    EXPECT_EQ(f.Hvh()->RangeLast(), last - 1);
    EXPECT_EQ(three->recalcs, 1);
    EXPECT_EQ(four->recalcs, 1);
    // The main window's own Range command recomputes them once too.
    three->recalcs = four->recalcs = 0;
    // Queued before the command is triggered, because the dialog runs inside trigger() and the
    // test gets control back after it has closed.
    testsupport::dialogs().expectForm(QStringLiteral("Range - "), [](QDialog& d) {
        auto* e = d.findChild<QLineEdit*>(QStringLiteral("edStart"));
        e->setText(QStringLiteral("2"));
        // setText does not emit editingFinished, which a user causes by leaving the field. Without
        // it the dialog might not take over the new value before OK.
        emit e->editingFinished();
        d.findChild<QAction*>(QStringLiteral("acOK"))->trigger();
    });
    action("acRange")->trigger();
    // Fails if the expected dialog did not appear, so the counts that follow cannot pass merely
    // because the command did nothing.
    testsupport::dialogs().verifyAndClear();
    EXPECT_EQ(f.Hvh()->RangeFirst(), 2);
    EXPECT_EQ(three->recalcs, 1);
    EXPECT_EQ(four->recalcs, 1);
    // The charts are closed while their test classes are still registered; the previous classes go
    // back after that.
    ConfigData()->CloseAllCharts();
    for (int n : {3, 4})
        if (before[n - 3])
            RegisterChartClass(n, before[n - 3]);
        else
            UnregisterChartClass(n);
}

// Charts of pairs refuse a game of one number when typed or picked; the Charts menu opens them anyway.
TEST_F(MainCommandsTest, PairChartsRefuseAOneNumberGame) {
    // The file named as argument takes precedence over game1, which SetUp stored as the last
    // history.
    TEvzeltMainForm& f = start({histDir + QStringLiteral("pick1.hvh")});
    f.show();
    auto* grid = f.findChild<QWidget*>(QStringLiteral("HistGrid"));
    const std::pair<Qt::Key, QString> refused[] = {
        {Qt::Key_8, "8"}, {Qt::Key_9, "9"}, {Qt::Key_A, "A"}, {Qt::Key_L, "L"}};
    for (const auto& [key, letter] : refused) {
        // Expected before the key is pressed, as the message box appears during the click. The
        // letter in the text ties the refusal to the chart that was asked for.
        testsupport::dialogs().expectMessage(
            QStringLiteral("This lottery is using only 1 number in each drawing. Chart ") + letter +
            QStringLiteral(" is not useable for drawings with fewer than two numbers."));
        QTest::keyClick(grid, key);
        // Checked in each round, so a message that fails to appear is reported under its own key
        // and does not spill over to the next.
        testsupport::dialogs().verifyAndClear();
    }
    EXPECT_TRUE(RecordingCharts::opened.isEmpty());
    // Chart 7 opens from the keyboard even for this game, so the refusal depends on the chart and
    // not on the game alone. Chart 8, refused above when typed, then opens from its menu action
    // without a message.
    QTest::keyClick(grid, Qt::Key_7);
    action("acChart8")->trigger();
    EXPECT_EQ(RecordingCharts::opened, (QList<int>{7, 8}));
}

// Without a history every way to a chart leads to the history browser; nothing opens.
TEST_F(MainCommandsTest, WithoutAHistoryNoChartOpens) {
    // SetUp has stored this file as the last history, so deleting it before the start makes the
    // window look for a history that does not exist.
    QFile::remove(histDir + QStringLiteral("game1.hvh"));
    TEvzeltMainForm& f = start();
    // Showing the window without a history opens the browser; the user picks nothing.
    SetHistoryBrowser([](const QString&, const QString&, const QString&, const QString&) { return QString(); });
    testsupport::dialogs().expectMessage(QStringLiteral("could not be opened"));
    f.show();
    // Showing the window does not have to raise the message before show() returns, so the event
    // loop runs until the expected message has been answered. The key and the menu command are
    // tried after that.
    ASSERT_TRUE(QTest::qWaitFor([] { return testsupport::dialogs().pending() == 0; }));
    QTest::keyClick(f.findChild<QWidget*>(QStringLiteral("HistGrid")), Qt::Key_4);
    action("acChart4")->trigger();
    EXPECT_TRUE(RecordingCharts::opened.isEmpty());
}

// Ctrl+Space goes to the classic page (800 x 575) and back to the size before; "2" on the classic page
// leads to the grid, Escape back to the classic page, and a second Escape closes the window.
TEST_F(MainCommandsTest, ClassicPageAndBack) {
    TEvzeltMainForm& f = start();
    f.show();
    // A size unlike the classic 800 x 575, so that going back to it can be told from staying put.
    f.resize(900, 620);
    const QSize before = f.size();
    auto* grid = f.findChild<QWidget*>(QStringLiteral("HistGrid"));
    QTest::keyClick(grid, Qt::Key_Space, Qt::ControlModifier);
    EXPECT_TRUE(f.IsClassicMenu());
    EXPECT_EQ(f.size(), QSize(800, 575));
    f.resize(1000, 700); // a classic window keeps its size
    EXPECT_EQ(f.size(), QSize(800, 575));
    // The page is kept in the configuration as well as in the window.
    EXPECT_TRUE(ConfigData()->ClassicMenu);

    // The chart labels stand in two columns.
    auto* label3 = f.findChild<QLabel*>(QStringLiteral("lbChart_3"));
    auto* labelY = f.findChild<QLabel*>(QStringLiteral("lbChart_Y"));
    ASSERT_TRUE(label3 && labelY);
    EXPECT_EQ(label3->x(), 33);
    EXPECT_EQ(labelY->x(), 435);
    EXPECT_EQ(label3->text(), QStringLiteral(" 3. Tallisk"));
    EXPECT_EQ(labelY->toolTip(), QStringLiteral("Touch Y or click here to open Chart Y"));

    // A label of a chart opens it and leaves the classic page showing, whereas label 2 further
    // down switches to the grid page and asks for no chart.
    QTest::mouseClick(label3, Qt::LeftButton);
    EXPECT_EQ(RecordingCharts::opened, QList<int>{3});
    EXPECT_TRUE(f.IsClassicMenu());

    QTest::mouseClick(f.findChild<QLabel*>(QStringLiteral("lbChart_2")), Qt::LeftButton);
    EXPECT_FALSE(f.IsClassicMenu());
    EXPECT_EQ(f.size(), before);
    QTest::keyClick(grid, Qt::Key_Escape);
    EXPECT_TRUE(f.IsClassicMenu());
    // On the classic page the key goes to its selection field, not to the grid, which belongs to
    // the other page.
    QTest::keyClick(f.findChild<QWidget*>(QStringLiteral("edCmSelect")), Qt::Key_Escape);
    // The window is closed but still exists, since the fixture owns it; that is why it can be
    // asked for its visibility.
    EXPECT_FALSE(f.isVisible());
}

// ---- Hints -----------------------------------------------------------------------------------------------

TEST_F(MainCommandsTest, HintSwitchAndTimings) {
    TEvzeltMainForm& f = start();
    f.show();
    auto* button = f.findChild<QToolButton*>(QStringLiteral("BtnHints"));
    ASSERT_NE(button, nullptr);
    EXPECT_EQ(button->text(), QStringLiteral("i"));
    action("acShowHints")->trigger();
    EXPECT_EQ(button->text(), QStringLiteral("x"));
    EXPECT_FALSE(ConfigData()->ShowHints());
    // The four timing commands have no effect to adjust while hints are off, so they must be
    // greyed until the switch is on again.
    for (const char* name : {"acHintsLonger", "acHintsShorter", "acHintDelayLonger", "acHintDelayShorter"})
        EXPECT_FALSE(action(name)->isEnabled()) << name;
    // The button works the same switch as the menu action, so the check mark and the enabled state
    // follow it too.
    button->click();
    EXPECT_TRUE(action("acShowHints")->isChecked());
    EXPECT_TRUE(action("acHintsLonger")->isEnabled());

    struct Step {
        const char* action;
        // Milliseconds. The values before are put into the configuration, the action runs once,
        // and both values are compared, including the one it must leave unchanged.
        int pauseBefore, durationBefore, pauseAfter, durationAfter;
    };
    // The delay moves by 250 and stops at 200: 300 - 250 would be 50, so it becomes 200, and 210
    // ends there too, while 1000 + 250 is 1250. The duration moves by 5000 and stops at 5000: 9000
    // - 5000 would be 4000, so it becomes 5000.
    const Step steps[] = {
        {"acHintDelayShorter", 300, 20000, 200, 20000}, {"acHintDelayShorter", 200, 20000, 200, 20000},
        {"acHintDelayShorter", 210, 20000, 200, 20000}, {"acHintDelayLonger", 1000, 20000, 1250, 20000},
        {"acHintsShorter", 1000, 9000, 1000, 5000},     {"acHintsLonger", 1000, 20000, 1000, 25000},
    };
    for (const Step& s : steps) {
        SCOPED_TRACE(s.action);
        // Both values are set afresh, so a row does not depend on what the previous one left
        // behind.
        ConfigData()->SetHintPause(s.pauseBefore);
        ConfigData()->SetHintDuration(s.durationBefore);
        action(s.action)->trigger();
        EXPECT_EQ(ConfigData()->HintPause(), s.pauseAfter);
        EXPECT_EQ(ConfigData()->HintDuration(), s.durationAfter);
    }
    // The pop-up menu shows the values when it opens.
    ConfigData()->SetHintPause(750);
    ConfigData()->SetHintDuration(15000);
    auto* popup = f.findChild<QMenu*>(QStringLiteral("PopupMenu1"));
    // The captions are renewed by this signal, which Qt emits before a menu opens; it is sent by
    // hand so that no real popup is needed. The 750 ms are shown in seconds with one decimal as
    // 0.8, and 15000 ms as 15.0. The font command also gets a shorter caption than the one it
    // starts with.
    emit popup->aboutToShow();
    EXPECT_EQ(action("acHintDelayShorter")->text(),
              QStringLiteral("Wait LESS TIME before showing hints (0.8 - 1/4 sec)"));
    EXPECT_EQ(action("acHintsLonger")->text(), QStringLiteral("Show Hints LONGER (15.0 + 5 secs)"));
    EXPECT_EQ(action("acFontPlus")->text(), QStringLiteral("Increase Font Size (Ctrl +)"));
}

// ---- Web links -------------------------------------------------------------------------------------------

// A history without a link asks for one and keeps it; the chosen browser gets the link as its one argument;
// anything but a web address is never opened.
TEST_F(MainCommandsTest, WebLinksAskOnceAndStartTheBrowserWithTheLink) {
    const QString browser = root + QStringLiteral("bin/fakebrowser");
    const QString record = root + QStringLiteral("opened.txt");
    // printf repeats its format for each argument, so the number of bars in the record equals the
    // number of arguments. A link split in two would leave two bars.
    writeFile(browser, QStringLiteral("#!/bin/sh\nprintf '%s|' \"$@\" >> '%1'\n").arg(record).toUtf8());
    // Files made by writeFile are not executable, and the script could not be started without this
    // bit.
    QFile::setPermissions(browser, QFile::permissions(browser) | QFile::ExeOwner);
    TEvzeltMainForm& f = start();
    f.show();
    // An entry has the form name="path"; and the browser is then chosen by that name.
    ConfigData()->Browsers = QStringLiteral("Fake=\"%1\";").arg(browser);
    ConfigData()->SetProgramBrowser(QStringLiteral("Fake"));

    testsupport::dialogs().expectForm(QStringLiteral("Add a Primary Website Link"), [](QDialog& d) {
        EXPECT_TRUE(
            d.findChild<QLabel*>(QStringLiteral("lbPrompt"))
                ->text()
                .contains(QStringLiteral(
                    "You have not set a Primary link for this website\nEnter new link for Game One.")));
        // The link contains &, $( ) and ;, which a shell would act on. It has to reach the browser
        // character for character, so it must be passed as an argument and not through a command
        // line.
        d.findChild<QLineEdit*>(QStringLiteral("edValue"))
            ->setText(QStringLiteral("https://lotto.example/draws?a=1&b=$(id);x"));
        d.findChild<QPushButton*>(QStringLiteral("btnOK"))->click();
    });
    action("acHvhWebSite")->trigger();
    testsupport::dialogs().verifyAndClear();
    // Slot 0 is the primary link, stored under the file name game1 and not under the title shown
    // in the prompt.
    EXPECT_EQ(ConfigData()->GetHistoryLink(QStringLiteral("game1"), 0),
              QStringLiteral("https://lotto.example/draws?a=1&b=$(id);x"));
    // The browser is a separate process. The shell creates the record file before printf writes to
    // it, so the test waits first for the file and then for its full content.
    ASSERT_TRUE(waitFor([&] { return QFile::exists(record); }));
    EXPECT_TRUE(waitFor([&] {
        return readText(record) == QStringLiteral("https://lotto.example/draws?a=1&b=$(id);x|");
    })) << readText(record).toStdString();

    // A stored link that is no web address: no browser starts, and Cancel on an empty slot opens nothing.
    QFile::remove(record);
    // Slot 1 belongs to the second link. It is filled, so no prompt is expected; the empty slot 2
    // used next brings up the prompt that is cancelled.
    ConfigData()->SetHistoryLink(QStringLiteral("game1"), 1, QStringLiteral("file:///etc/passwd"));
    action("acOpenAltLink")->trigger();
    testsupport::dialogs().expectForm(QStringLiteral("Add a 2nd Alternate Website Link"), [](QDialog& d) {
        d.findChild<QPushButton*>(QStringLiteral("btnCancel"))->click();
    });
    action("acOpen2ndAlt")->trigger();
    testsupport::dialogs().verifyAndClear();
    // That nothing starts cannot be waited for as a condition, so a wrongly started browser gets a
    // fixed time to leave its record.
    QTest::qWait(200);
    EXPECT_FALSE(QFile::exists(record));

    // The browser menus list the installed browsers; "Set Browser" checks one of a radio group.
    auto* setBrowser = f.findChild<QMenu*>(QStringLiteral("SetBrowser1"));
    ASSERT_NE(setBrowser, nullptr);
}

// "Set Browser" keeps the chosen browser for every link; "UseBrowser" opens the page once in another one.
TEST_F(MainCommandsTest, BrowserMenusChooseTheBrowserOrUseOneOnce) {
    // The two browsers are made known through desktop entries in the user's applications folder.
    // They are written before the window starts, because its menus are read soon after.
    const QString apps = QStandardPaths::writableLocation(QStandardPaths::ApplicationsLocation);
    const QString record = root + QStringLiteral("opened.txt");
    for (const QString& name : {QStringLiteral("Alpha"), QStringLiteral("Beta")}) {
        const QString script = root + QStringLiteral("bin/") + name.toLower();
        // Writes one line per start, made of the script's own name and its first argument, so
        // counting lines counts starts and the text tells which browser ran.
        writeFile(script, QStringLiteral("#!/bin/sh\necho %1 \"$1\" >> '%2'\n").arg(name, record).toUtf8());
        QFile::setPermissions(script, QFile::permissions(script) | QFile::ExeOwner);
        // The MIME types mark the entry as a web browser. %u is the standard placeholder for the
        // address; arg() replaces numbered markers and leaves it as it is.
        writeFile(apps + QLatin1Char('/') + name.toLower() + QStringLiteral(".desktop"),
                  QStringLiteral("[Desktop Entry]\nType=Application\nName=%1\nExec=%2 %u\n"
                                 "MimeType=text/html;x-scheme-handler/http;\n")
                      .arg(name, script)
                      .toUtf8());
    }
    TEvzeltMainForm& f = start();
    f.show();
    // With a primary link present, choosing a browser leads straight to the page and no prompt for
    // a link comes up.
    ConfigData()->SetHistoryLink(QStringLiteral("game1"), 0, QStringLiteral("https://lotto.example/"));
    auto* setBrowser = f.findChild<QMenu*>(QStringLiteral("SetBrowser1"));
    auto* useBrowser = f.findChild<QMenu*>(QStringLiteral("UseBrowser1"));
    ASSERT_TRUE(setBrowser && useBrowser);
    QStringList names, checked;
    for (QAction* a : setBrowser->actions()) {
        names << a->text();
        if (a->isChecked()) checked << a->text();
    }
    EXPECT_EQ(names, (QStringList{"Default Browser", "Alpha", "Beta"}));
    EXPECT_EQ(checked, QStringList{"Default Browser"});
    // This menu has no "Default Browser" entry, so its positions are one lower: Alpha is at 0 here
    // but at 1 in "Set Browser", where Beta is at 2.
    ASSERT_EQ(useBrowser->actions().size(), 2);

    setBrowser->actions()[2]->trigger();
    EXPECT_EQ(ConfigData()->GetProgramBrowser(), QStringLiteral("Beta"));
    EXPECT_TRUE(setBrowser->actions()[2]->isChecked());
    EXPECT_FALSE(setBrowser->actions()[0]->isChecked());
    // Choosing a browser also opens the page at once. The test waits for that line before starting
    // the other browser, since two processes appending at the same time could write in either
    // order.
    ASSERT_TRUE(waitFor([&] { return readText(record).count(QLatin1Char('\n')) == 1; }));
    useBrowser->actions()[0]->trigger();
    ASSERT_TRUE(waitFor([&] { return readText(record).count(QLatin1Char('\n')) == 2; }));
    EXPECT_EQ(readText(record),
              QStringLiteral("Beta https://lotto.example/\nAlpha https://lotto.example/\n"));
    // The single use of Alpha has not changed the stored choice.
    EXPECT_EQ(ConfigData()->GetProgramBrowser(), QStringLiteral("Beta"));
}

// "Set as default Mainform size." stores the window's bounds; the next start takes them and shows the mark.
TEST_F(MainCommandsTest, DefaultWindowBoundsAreStoredAndApplied) {
    TEvzeltMainForm& f = start();
    f.show();
    f.setGeometry(40, 50, 700, 500);
    action("acMainFormSize")->trigger();
    // Stored as left, top, width and height, and not as two corners.
    EXPECT_EQ(ConfigData()->ReadString(QStringLiteral("rookvale"), QStringLiteral("defmaindim"), {}),
              QStringLiteral("40,50,700,500"));
    // The first window is destroyed before the settings are saved and the second is started, so
    // two windows do not exist side by side.
    form.reset();
    SaveConfig();
    TEvzeltMainForm& again = start();
    again.show();
    EXPECT_EQ(again.geometry(), QRect(40, 50, 700, 500));
    EXPECT_TRUE(action("acMainFormSize")->isChecked());
    // The action is a toggle: used while it is checked, it removes the stored bounds instead of
    // storing them again.
    action("acMainFormSize")->trigger();
    EXPECT_EQ(ConfigData()->ReadString(QStringLiteral("rookvale"), QStringLiteral("defmaindim"), {}),
              QString());
}

// ---- Status panel, dimmer, about box ---------------------------------------------------------------------

TEST_F(MainCommandsTest, StatusPanelClicksToggleFullHeightOnlyOnItsFreeSpace) {
    TEvzeltMainForm& f = start();
    f.show();
    f.setGeometry(100, 100, 800, 400);
    auto* panel = f.findChild<QWidget*>(QStringLiteral("pnStatus"));
    auto* count = f.findChild<QLabel*>(QStringLiteral("lbRecordCount"));
    auto* range = f.findChild<QLabel*>(QStringLiteral("lbRange"));
    ASSERT_TRUE(panel && count && range);
    const QRect area = f.screen()->availableGeometry();
    // Clicks on the two labels must not count as clicks on the panel, so the height stays at 400.
    QTest::mouseClick(count, Qt::LeftButton);
    QTest::mouseClick(range, Qt::LeftButton);
    EXPECT_EQ(f.height(), 400);
    // A point 12 pixels to the right of the record count, at half the panel's height, taken as a
    // spot that no label covers. It is given in the panel's coordinates.
    const QPoint free(count->geometry().right() + 12, panel->height() / 2);
    QTest::mouseClick(panel, Qt::LeftButton, {}, free);
    EXPECT_EQ(f.geometry().top(), area.top());
    EXPECT_EQ(f.height(), area.height());
    // The second click has to bring back the position and height from before the first, not some
    // default size.
    QTest::mouseClick(panel, Qt::LeftButton, {}, free);
    EXPECT_EQ(f.height(), 400);
    EXPECT_EQ(f.geometry().top(), 100);
}

TEST_F(MainCommandsTest, DimmerCoversTheWindowWhileAModalDialogRuns) {
    TEvzeltMainForm& f = start();
    // On the stack although the window is its parent. It is destroyed at the end of the test,
    // before TearDown deletes the window, and leaves the parent's child list by then; otherwise it
    // would be deleted twice.
    Tdimmerform dimmer(&f);
    f.show();
    QDialog dialog;
    dialog.setModal(true);
    dialog.show();
    EXPECT_TRUE(waitFor([&] { return dimmer.isVisible(); }));
    // As a child widget it is placed in the window's own coordinates, so it starts at 0,0 whatever
    // the window's place on the screen.
    EXPECT_EQ(dimmer.geometry(), f.rect());
    dialog.hide();
    EXPECT_TRUE(waitFor([&] { return !dimmer.isVisible(); }));

    // Not while a chart is open.
    action("acChart3")->trigger();
    // RecordingCharts now reports chart 3 as open, although no chart form exists; the count is
    // enough to keep the dimmer away.
    dialog.show();
    QCoreApplication::processEvents();
    EXPECT_FALSE(dimmer.isVisible());
    dialog.hide();
}

TEST_F(MainCommandsTest, AutomaticAboutBoxFadesUnlessClicked) {
    start();
    // The first pass lets the box fade to its end, the second stops the fading with a click.
    for (const bool click : {false, true}) {
        SCOPED_TRACE(click);
        ShowAboutForm(root, true);
        // A QPointer turns null when the box is deleted, so the test can notice this without
        // touching a dead object.
        QPointer<TAboutForm> about = AboutForm();
        ASSERT_TRUE(about);
        tConfigData& cfg = *ConfigData();
        // root ends with a slash, but the hint names the folder without it.
        EXPECT_EQ(about->findChild<QLabel*>(QStringLiteral("lbData"))->toolTip(),
                  QStringLiteral("Data: ") + NoTrailingBackslash(root) +
                      QStringLiteral(". Click to copy this folder name to the windows clipboard and open the folder."));
        // The folders as they are named: on this system a lower-cased path names another folder.
        EXPECT_EQ(about->findChild<QLabel*>(QStringLiteral("lbHistory"))->toolTip(),
                  QStringLiteral("Location of currently selected History Files:\rEzh Files: ") +
                      NoTrailingBackslash(cfg.GetEzhDir()) + QStringLiteral("\rHvh Files: ") +
                      NoTrailingBackslash(cfg.GetHvhDir()) + QStringLiteral("\rClick to Explore ") +
                      (cfg.UseEzhFiles() ? QStringLiteral("EZH") : QStringLiteral("HVH")) +
                      QStringLiteral(" files."));
        EXPECT_EQ(about->Timer().interval(), 5000);
        // The ticks are called directly, so the test does not have to wait for the 5 seconds or
        // for the fade.
        about->TimerTick();
        EXPECT_TRUE(about->Fading());
        EXPECT_EQ(about->Timer().interval(), 85);
        for (int i = 0; i < 10; ++i)
            about->TimerTick();
        // Ten ticks at 5 each take the opacity from 255 to 205, and by then the interval has
        // dropped from 85 to 65 ms.
        EXPECT_EQ(about->AlphaBlendValue(), 205);
        EXPECT_EQ(about->Timer().interval(), 65);
        if (click) {
            QTest::mousePress(about, Qt::LeftButton);
            // A click ends the fade for good: the timer stops and full opacity returns, so the box
            // stays until it is closed explicitly.
            EXPECT_FALSE(about->Fading());
            EXPECT_FALSE(about->Timer().isActive());
            EXPECT_EQ(about->AlphaBlendValue(), 255);
            about->close();
        } else {
            // From 205 at 5 a tick, 41 ticks reach zero, so 60 are enough. The pointer is tested
            // in each round because the box may go before the loop ends.
            for (int i = 0; i < 60 && about; ++i)
                about->TimerTick();
        }
        // The deletion after closing is deferred, so it has to be sent here before the pointer can
        // be null.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        EXPECT_FALSE(about);
    }
    EXPECT_TRUE(logText().contains(QStringLiteral("Aboutform destroy Done")));
}

TEST(SplashForm, ShowsTheReleaseAndClosesOnce) {
    ShowSplashForm(nullptr);
    TSplashForm* splash = SplashForm();
    ASSERT_NE(splash, nullptr);
    EXPECT_EQ(splash->size(), QSize(513, 293));
    EXPECT_EQ(splash->windowTitle(), QStringLiteral("Evenor Zelt"));
    EXPECT_EQ(splash->findChild<QLabel*>(QStringLiteral("lbReleased"))->text(),
              QStringLiteral("Released: 09/20/2024"));
    // Compares the beginning alone, so the test does not depend on the version number.
    EXPECT_TRUE(splash->findChild<QLabel*>(QStringLiteral("lbVersion"))
                    ->text()
                    .startsWith(QStringLiteral("Version: ")));
    CloseSplashForm();
    EXPECT_EQ(SplashForm(), nullptr);
    // Closing again with no splash form present must do nothing.
    CloseSplashForm();
}

// ---- Contact information ---------------------------------------------------------------------------------

TEST(ContactInfo, EasternTimeAcrossBothDaylightEdges) {
    struct Case {
        QDateTime utc;
        // Holds the Eastern wall-clock time but is labelled UTC, like the value EasternTimeAt
        // returns. The comparison is thus made on plain clock readings and does not depend on the
        // time zone of the machine.
        QDateTime eastern;
    };
    auto utc = [](int y, int m, int d, int h, int min) {
        return QDateTime(QDate(y, m, d), QTime(h, min), Qt::UTC);
    };
    // 2026: daylight time from Sunday 8 March 2:00 to Sunday 1 November 2:00 daylight time.
    const Case cases[] = {
        {utc(2026, 1, 15, 17, 0), utc(2026, 1, 15, 12, 0)}, {utc(2026, 3, 8, 6, 59), utc(2026, 3, 8, 1, 59)},
        {utc(2026, 3, 8, 7, 0), utc(2026, 3, 8, 3, 0)},     {utc(2026, 7, 4, 16, 0), utc(2026, 7, 4, 12, 0)},
        {utc(2026, 11, 1, 5, 59), utc(2026, 11, 1, 1, 59)}, {utc(2026, 11, 1, 6, 0), utc(2026, 11, 1, 1, 0)},
        {utc(2026, 11, 1, 7, 30), utc(2026, 11, 1, 2, 30)}, {utc(2027, 1, 1, 3, 0), utc(2026, 12, 31, 22, 0)},
    };
    // In March 6:59 UTC is 1:59 (minus 5 hours) and one minute later it is 3:00 (minus 4), so the
    // hour from 2:00 is skipped. In November 5:59 UTC is 1:59 and 6:00 UTC is 1:00 again, so that
    // hour comes twice. The last case also crosses into the previous year.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.utc.toString(Qt::ISODate).toStdString());
        EXPECT_EQ(EasternTimeAt(c.utc), c.eastern);
    }
    // Fixes the current time for the rest of the test at the first instant of daylight time, to
    // show that EasternTimeNow uses the same conversion.
    testsupport::ScopedFakeClock clock(utc(2026, 3, 8, 7, 0));
    EXPECT_EQ(EasternTimeNow(), utc(2026, 3, 8, 3, 0));
}

TEST(ContactInfo, LineStatesAndText) {
    struct Case {
        QDateTime eastern;
        QString support, orders, time;
    };
    // Takes a day of December 2026 and a time, labelled UTC although they mean Eastern wall-clock
    // time.
    auto at = [](int d, int h, int m) { return QDateTime(QDate(2026, 12, d), QTime(h, m), Qt::UTC); };
    const QString closed = QStringLiteral("OFFICE is CLOSED UNTIL MONDAY");
    // 1 December 2026 is a Tuesday.
    const Case cases[] = {
        {at(1, 11, 30), "Will open in 1 hour, 30 minutes", "ORDERS LINE is OPEN*", "11:30 am"},
        {at(1, 7, 5), "Will open in 5 hour, 55 minutes", "Will open in 0 hour, 55 minutes", "07:05 am"},
        {at(1, 13, 0), "TECH SUPPORT line is OPEN", "ORDERS LINE is OPEN*", "01:00 pm"},
        {at(1, 18, 15), "Will open in 18 hour, 45 minutes", "Will open in 13 hour, 45 minutes", "06:15 pm"},
        {at(4, 18, 15), closed, closed, "06:15 pm"}, // Friday evening
        {at(5, 11, 30), closed, closed, "11:30 am"}, // Saturday
        {at(6, 20, 0), closed, closed, "08:00 pm"},  // Sunday
    };
    // The waits count to the next opening, 13:00 for support and 8:00 for orders. At 7:05 that is
    // 5:55 and 0:55; at 18:15 it runs to the next day, giving 18:45 and 13:45. The opening minute
    // itself counts as open. From Friday evening to Sunday the fixed text replaces the count.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.eastern.toString(Qt::ISODate).toStdString());
        const tLineStates s = ContactLineStates(c.eastern);
        EXPECT_EQ(s.Support, c.support);
        EXPECT_EQ(s.Orders, c.orders);
        const QString text = ContactInfoText(c.eastern);
        EXPECT_TRUE(text.startsWith(QStringLiteral("HALVERN OFFICE TIME NOW IS   ") + c.time +
                                    QStringLiteral("\n     (Eastern Time Zone)\n\n")))
            << text.toStdString();
        // The state of each line has to stand directly under that line's own hours or note, so the
        // two cannot be swapped unnoticed.
        EXPECT_TRUE(text.contains(QStringLiteral("     Hours:  1pm to 5pm, Mon to Fri\n     ") + c.support));
        EXPECT_TRUE(text.contains(QStringLiteral("(* NO TECH SUPPORT ON ORDER LINE)\n     ") + c.orders));
        EXPECT_TRUE(
            text.endsWith(QStringLiteral("\n\nNote: Our offices are closed on USA postal holidays.")));
    }
}

// ---- Messages from other programs ------------------------------------------------------------------------

// Another program's favourites announcement reaches an open history browser; without one it is logged.
// Runs on any session bus there is (the CTest run gives it a private one).
TEST_F(MainCommandsTest, FavouritesAnnouncedByAnotherProgramReachTheBrowser) {
    if (!QDBusConnection::sessionBus().isConnected()) {
        // With this variable set, a missing bus is a failure, so a run that is meant to have one
        // cannot pass by skipping. A missing dbus-send still just skips the test.
        if (qEnvironmentVariableIsSet("RV_REQUIRE_SESSION_BUS")) FAIL() << "no session bus";
        GTEST_SKIP() << "no session bus";
    }
    const QString dbusSend = QStandardPaths::findExecutable(QStringLiteral("dbus-send"));
    if (dbusSend.isEmpty()) GTEST_SKIP() << "no dbus-send";
    start();
    int forwarded = 0;
    bool browserOpen = true;
    // The return value tells the window whether a browser took the message, and it decides which
    // of the two log lines is written. browserOpen is captured by reference, so changing it later
    // changes the answer of the same forwarder.
    TEvzeltMainForm::SetFavoritesForwarder([&] {
        ++forwarded;
        return browserOpen;
    });
    // Sends the signal from a separate process, so that it arrives as a message from outside. A
    // failed assertion leaves this lambda and not the test, but the waits that follow then fail as
    // well.
    auto announce = [&] {
        QProcess sender;
        sender.start(dbusSend,
                     {QStringLiteral("--session"), QStringLiteral("--type=signal"),
                      QStringLiteral("/com/halvern/Announce"),
                      QStringLiteral("com.halvern.Announce.Announced"),
                      QStringLiteral("string:HalvernFavoritesChanged"), QStringLiteral("string:other")});
        ASSERT_TRUE(sender.waitForFinished(5000));
        ASSERT_EQ(sender.exitCode(), 0);
    };
    announce();
    // The signal is delivered through the event loop some time after the sender has ended, so the
    // count is waited for. The log line gets its own wait, as it may be written after the
    // forwarder returns.
    ASSERT_TRUE(waitFor([&] { return forwarded == 1; }));
    EXPECT_TRUE(waitFor([&] {
        return logText().contains(QStringLiteral("FavoritesChanged received ==> sent to fmOpenHvhform"));
    }));
    EXPECT_TRUE(
        logText().contains(QStringLiteral("Evzelt.Main FavoritesChanged message from External program.")));
    browserOpen = false;
    announce();
    ASSERT_TRUE(waitFor([&] { return forwarded == 2; }));
    EXPECT_TRUE(waitFor(
        [&] { return logText().contains(QStringLiteral("hvhOpenform not open - message ignored.")); }));

    // This program's own announcement is noted and not forwarded.
    platform::announce(QStringLiteral("HalvernFavoritesChanged"));
    EXPECT_TRUE(
        waitFor([&] { return logText().contains(QStringLiteral("message from Evzelt - ignored.")); }));
    // Checked after the "ignored" line has appeared, when the announcement has certainly been
    // handled; checked earlier, the count could still be 2 simply because nothing had arrived.
    EXPECT_EQ(forwarded, 2);
}

} // namespace
