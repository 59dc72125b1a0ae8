// The main window's start-up, caption and status texts, and the save question on closing.
#include "../core/HistoryFixture.h"
#include "CoreMessage.h"
#include "HintWindow.h"
#include "InputFormReply.h"
#include "QtPrint.h"
#include "ScriptedDialogs.h"
#include "fmMain.h"
#include "uData.h"
#include "uHvcommon.h"
#include "uLogging.h"
#include "uProgramPlace.h"

#include <QAbstractButton>
#include <QAction>
#include <QCoreApplication>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>
#include <algorithm>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <stdexcept>
#include <utility>

namespace {

// Starts the main window in a temporary program tree and checks what the user sees and what is
// left on disk. The fixture writes the program file, ini, log, histories and shared settings
// first, and start() then builds a window that reads them. Dialog answers are scripted before the
// action that raises the dialog and verified after it. Results are read from widgets found by
// object name, from ConfigData(), and from the bytes of the ini, log and history files. Tests that
// loop over cases call TearDown and SetUp themselves, so each case begins with a fresh tree.
QByteArray readAll(const QString& path) {
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Returns void because ASSERT_TRUE needs that. A failed open is recorded and ends this helper,
// while the calling test goes on.
void writeFile(const QString& path, const QByteArray& bytes) {
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// A program at root/bin/rookvale that ran before (its ini and log exist), histories in root/hist/ (the
// history folder) and one more in root/other/.
class MainFormTest : public ::testing::Test {
protected:
    // Also called by hand between the cases of one test, within the same temporary folder, so it
    // has to overwrite or remove whatever the previous case left there.
    void SetUp() override {
        ASSERT_TRUE(tmp.isValid());
        root = tmp.path() + QLatin1Char('/');
        histDir = root + QStringLiteral("hist/");
        otherDir = root + QStringLiteral("other/");
        // Clears more than files: the failing save in ClosingAChangedHistoryAsksToSaveIt leaves a
        // folder where game1.hvh belongs, and the history could not be written again over it.
        QDir(histDir).removeRecursively();
        writeFile(root + QStringLiteral("bin/rookvale"), {});
        const env::tProgramPlace place{root + QStringLiteral("bin/rookvale"),
                                       root + QStringLiteral("prefix/"), root + QStringLiteral("data/")};
        env::SetProgramPlace(&place);
        // Asked for after the program place is set, so that the ini and the log derived from it
        // belong to the temporary tree.
        iniPath = ProgramIniPath(QStringLiteral("evzelt"));
        logPath = iniPath.chopped(4) + QStringLiteral(".log");
        writeFile(iniPath, "[rookvale]\nShowSplash=1\n");
        writeFile(logPath, {});
        makeHistory(histDir + QStringLiteral("game1.hvh"), QStringLiteral("Game One"));
        makeHistory(histDir + QStringLiteral("game2.hvh"), QStringLiteral("Game Two"));
        makeHistory(otherDir + QStringLiteral("Other3.hvh"), QStringLiteral("Game Three"));
        makeHistory(otherDir + QStringLiteral("other4.hvh"), QStringLiteral("Game Four"));
        tHvcommon shared(false);
        shared.SetHvhDir(histDir);
        shared.SetLastHistory(histDir + QStringLiteral("game1.hvh"));
    }
    // The window goes first, because closing it can still change settings, and these are saved
    // next. Both may be absent: a loop's first case calls this before any window was started, and
    // AFailedStartSavesTheSettings ends with ConfigData() null.
    void TearDown() override {
        form.reset();
        if (ConfigData()) SaveConfig();
        ResetLogging();
        env::SetProgramPlace(nullptr);
    }

    // Saves four weekly drawings of a 6/49 game holding the numbers 1 to 24 in order. Drawing 2
    // therefore starts with 7, and the 44 that several tests write into it occurs nowhere else in
    // the history.
    static void makeHistory(const QString& path, const QString& game) {
        QDir().mkpath(QFileInfo(path).path());
        tHvh h;
        const QDate d(2024, 3, 2);
        fixture::build(h, path, {6, 0, 49, 0},
                       {{d, {1, 2, 3, 4, 5, 6}},
                        {d.addDays(7), {7, 8, 9, 10, 11, 12}},
                        {d.addDays(14), {13, 14, 15, 16, 17, 18}},
                        {d.addDays(21), {19, 20, 21, 22, 23, 24}}});
        h.SetGameName(game);
        ASSERT_TRUE(h.SaveToFile());
    }

    // Builds the window without showing it; the program name takes the first place in the list, as
    // on a real command line. The new window is built before the assignment destroys the old one,
    // so a test that starts twice must call form.reset() first if the second window is to read
    // what the first one stored at its end.
    TEvzeltMainForm& start(const QStringList& args) {
        form = std::make_unique<TEvzeltMainForm>(QStringList{QStringLiteral("rookvale")} + args);
        return *form;
    }
    QString recordLabel() const { return form->findChild<QLabel*>(QStringLiteral("lbRecordCount"))->text(); }
    QString recordHint() const {
        return form->findChild<QLabel*>(QStringLiteral("lbRecordCount"))->toolTip();
    }
    QString logText() const { return QString::fromUtf8(readAll(logPath)); }

    // Declared before form, so that the folder is destroyed after the window that uses it.
    QTemporaryDir tmp;
    QString root, histDir, otherDir, iniPath, logPath;
    std::unique_ptr<TEvzeltMainForm> form;
};

TEST_F(MainFormTest, CaptionAndRecordStatusFollowTheHistoryState) {
    enum class Change { None, Filtered, ReadOnly, Modified, Missing };
    struct Case {
        const char* name;
        QString file;
        Change change;
        QString caption;
        QString label;
        QString hint;
    };
    // The folder is shown without its trailing slash, hence chopped(1).
    const QString inHist =
        QStringLiteral(" in folder ") + histDir.chopped(1) + QStringLiteral(" with 4 drawings.");
    const QString game1Hint = QStringLiteral("Halvern History history file: game1") + inHist;
    // The asterisk has two places. A filtered or read-only history has it after the record count,
    // as in "Records: 4*", while unsaved edits put it before the game name in the caption, as in
    // "*Game One".
    const Case cases[] = {
        {"loaded", histDir + QStringLiteral("game1.hvh"), Change::None,
         QStringLiteral("Evenor Zelt™ - Game One"), QStringLiteral("GAME1.hvh  Records: 4"), game1Hint},
        {"filtered copy", histDir + QStringLiteral("game1.hvh"), Change::Filtered,
         QStringLiteral("Evenor Zelt™ - Game One"), QStringLiteral("GAME1.hvh  Records: 4*"),
         game1Hint +
             QStringLiteral("\n\nThis file is filtered so it is not showing all of the actual drawings. "
                            "Reload the file to undo the filtering.")},
        {"read-only", histDir + QStringLiteral("game1.hvh"), Change::ReadOnly,
         QStringLiteral("Evenor Zelt™ - Game One"), QStringLiteral("GAME1.hvh  Records: 4*"),
         game1Hint + QStringLiteral(" (Read Only)")},
        {"modified", histDir + QStringLiteral("game1.hvh"), Change::Modified,
         QStringLiteral("Evenor Zelt™ - *Game One"), QStringLiteral("GAME1.hvh  Records: 4"),
         game1Hint + QStringLiteral(" (Modified)")},
        {"missing", QString(), Change::Missing, QStringLiteral("Evenor Zelt™ - No File Selected"),
         QStringLiteral("  Records: 0"),
         QStringLiteral("No file is selected. History folder is ") + histDir + QStringLiteral(".")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The framework has already run SetUp once, so it is undone before the case gets its own
        // tree.
        TearDown();
        SetUp();
        // Missing: the last history of the previous run is gone and no file is named (the window, never
        // shown here, tells the user once it shows).
        if (c.change == Change::Missing) QFile::remove(histDir + QStringLiteral("game1.hvh"));
        TEvzeltMainForm& f = start(c.file.isEmpty() ? QStringList() : QStringList{c.file});
        tHvh* h = f.Hvh();
        switch (c.change) {
        case Change::None:
        case Change::Missing:
            break;
        case Change::Filtered:
            h->SetTemporary(true);
            break;
        case Change::ReadOnly:
            h->SetReadOnly(true);
            break;
        case Change::Modified:
            // Writing into the record is enough to make IsModified() true; SetModified() is not
            // called.
            h->DrawingRecord(2)[hvhrec::Numbers] = 44;
            break;
        }
        // The state was changed directly on the history, so the window has to be told to bring its
        // caption, label and hint up to date.
        f.RefreshHistory(h->IsModified());
        EXPECT_EQ(f.windowTitle(), c.caption);
        EXPECT_EQ(recordLabel(), c.label);
        EXPECT_EQ(recordHint(), c.hint);
    }
    // The window of the last case, "missing", is still open here, so the box must show its prompt
    // in place of a file name.
    EXPECT_EQ(form->findChild<QLineEdit*>(QStringLiteral("edSelectedHvh"))->text(),
              QStringLiteral("Click to Pick History File"));
}

// A file named on the command line opens and keeps its case; the folders of both kinds stay as they were,
// although the file's own folder holds histories of its kind and so becomes the current folder at first.
TEST_F(MainFormTest, CommandLineFileLeavesTheHistoryFoldersAlone) {
    const QString ezhDir = root + QStringLiteral("ezh/");
    const QString elsewhere = root + QStringLiteral("elsewhere/");
    makeHistory(ezhDir + QStringLiteral("e1.ezh"), QStringLiteral("Ezh One"));
    makeHistory(ezhDir + QStringLiteral("e2.ezh"), QStringLiteral("Ezh Two"));
    makeHistory(elsewhere + QStringLiteral("Far5.ezh"), QStringLiteral("Game Five"));
    makeHistory(elsewhere + QStringLiteral("far6.ezh"), QStringLiteral("Game Six"));
    // One file of each kind, both outside the folder configured for that kind, so that each of the
    // two folder settings is put at risk once.
    const QString files[] = {otherDir + QStringLiteral("Other3.hvh"), elsewhere + QStringLiteral("Far5.ezh")};
    for (const QString& file : files) {
        SCOPED_TRACE(file.toStdString());
        // Ends the previous round completely before the shared settings are touched: window, then
        // settings, then log. The ezh folder has to be stored before the next window starts, since
        // that window reads it.
        form.reset();
        if (ConfigData()) SaveConfig();
        ResetLogging();
        tHvcommon(false).SetEzhDir(ezhDir);
        TEvzeltMainForm& f = start({file});
        ASSERT_TRUE(f.Hvh()->IsLoaded());
        EXPECT_EQ(f.Hvh()->FileName(), file);
        EXPECT_FALSE(f.windowTitle().contains(QLatin1Char('*'))) << f.windowTitle().toStdString();
        EXPECT_EQ(ConfigData()->GetHvhDir(), histDir);
        EXPECT_EQ(ConfigData()->GetEzhDir(), ezhDir);
        // A second look through a new object tells whether the stored folders, and not just the
        // running program's copy, are unchanged.
        tHvcommon shared(false);
        EXPECT_EQ(shared.GetHvhDir(), histDir);
        EXPECT_EQ(shared.GetEzhDir(), ezhDir);
    }
}

// "/ns" is a switch, not a file: the last history opens and the about box stays closed.
TEST_F(MainFormTest, NoSplashSwitchOpensTheLastHistoryWithoutTheAboutBox) {
    struct Case {
        QStringList args;
        bool about;
    };
    // A file after a switch is not the command line's file: only the first argument can name one.
    const Case cases[] = {{{QStringLiteral("/ns")}, false},
                          {{QStringLiteral("-NS")}, false},
                          {{QStringLiteral("/ns"), QStringLiteral("game2.hvh")}, false},
                          {{}, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.args.join(QLatin1Char(' ')).toStdString());
        TearDown();
        SetUp();
        TEvzeltMainForm& f = start(c.args);
        f.show();
        EXPECT_EQ(f.Hvh()->FileName(), histDir + QStringLiteral("game1.hvh"));
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Evenor Zelt™ - Game One"));
        // SetUp stores ShowSplash=1, so the about box is due in every case and the switch alone
        // holds it back. The log is the evidence: it names the about form when that opens, and the
        // completed showing in all cases.
        EXPECT_EQ(logText().contains(QStringLiteral("About form opened")), c.about);
        EXPECT_TRUE(logText().contains(QStringLiteral("Form Show completed")));
    }
}

// The first showing of a first run asks for the menu style once, over the painted window; the answer is
// the stored choice.
TEST_F(MainFormTest, FirstRunAsksForTheMenuStyleOnceOverThePaintedWindow) {
    // Notes what the screen held when the question came.
    struct Witness : testsupport::ScriptedDialogs {
        QWidget* form = nullptr;
        bool exposedAndVisible = false;
        ui::Answer message(const QString& caption, const QString& text, ui::Icon icon, ui::Buttons buttons,
                           QWidget* parent) override {
            // There is no window handle until the native window has been created, so it is tested
            // before isExposed() is called on it.
            exposedAndVisible =
                form && form->isVisible() && form->windowHandle() && form->windowHandle()->isExposed();
            // The answer still comes from the shared script, which is why the expectation is set
            // on testsupport::dialogs() although this object is the installed service.
            return testsupport::dialogs().message(caption, text, icon, buttons, parent);
        }
    };
    struct PaintSpy : QObject {
        bool painted = false;
        // Returning false lets the event go on to the window; the spy watches and swallows
        // nothing.
        bool eventFilter(QObject*, QEvent* e) override {
            if (e->type() == QEvent::Paint) painted = true;
            return false;
        }
    };
    const std::pair<ui::Answer, bool> cases[] = {{ui::Answer::Yes, true}, {ui::Answer::No, false}};
    for (const auto& [answer, classic] : cases) {
        SCOPED_TRACE(classic);
        TearDown();
        SetUp();
        // The missing log is what makes this start a first run. SetUp has just written one, so it
        // is removed after SetUp and before the start.
        QFile::remove(logPath);
        TEvzeltMainForm& f = start({});
        EXPECT_TRUE(f.FirstRun());
        Witness witness;
        witness.form = &f;
        PaintSpy spy;
        f.installEventFilter(&spy);
        ui::setDialogs(&witness);
        testsupport::dialogs().expectMessage(QStringLiteral("to use CLASSIC menu"), answer);
        f.show();
        // show() has returned and the question is still outstanding: it has to come later, from
        // the event loop, or it would stand over a window not yet drawn.
        EXPECT_EQ(testsupport::dialogs().pending(), 1) << "not asked before the window is on the screen";
        bool paintedBeforeQuestion = false;
        // Copies the spy's flag on each poll while the question is outstanding and stops copying
        // once it has been asked. A first paint that happens during or after the question
        // therefore does not count.
        EXPECT_TRUE(QTest::qWaitFor([&] {
            if (testsupport::dialogs().pending() == 0) return true;
            paintedBeforeQuestion = spy.painted;
            return false;
        }));
        // The witness is a local of this loop round, so the shared service is put back before it
        // goes out of scope.
        ui::setDialogs(&testsupport::dialogs());
        f.removeEventFilter(&spy);
        testsupport::dialogs().verifyAndClear();
        EXPECT_TRUE(paintedBeforeQuestion);
        EXPECT_TRUE(witness.exposedAndVisible);
        EXPECT_EQ(ConfigData()->ClassicMenu, classic);
        f.hide();
        f.show(); // asks no more
        // Gives a wrongly repeated question time to arrive from the event loop; none is scripted
        // at this point.
        QTest::qWait(20);
        EXPECT_TRUE(logText().contains(classic ? QStringLiteral("Classic Menu Selected")
                                               : QStringLiteral("Standard Menu Selected")));
    }
}

// Closing with a changed history asks to save it; Cancel, and a save that cannot write the file, keep the
// window open and the changes in memory.
TEST_F(MainFormTest, ClosingAChangedHistoryAsksToSaveIt) {
    // The last three fields are separate outcomes: saveFails prepares the disk, closes is what
    // close() must return, and changedOnDisk tells whether the file's bytes must differ
    // afterwards. With "no" the window closes and the file stays as it was.
    struct Case {
        const char* name;
        ui::Answer answer;
        bool saveFails;
        bool closes;
        bool changedOnDisk;
    };
    const Case cases[] = {
        {"cancel", ui::Answer::Cancel, false, false, false},
        {"yes, saved", ui::Answer::Yes, false, true, true},
        {"yes, save fails", ui::Answer::Yes, true, false, false},
        {"no", ui::Answer::No, false, true, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TearDown();
        SetUp();
        const QString path = histDir + QStringLiteral("game1.hvh");
        const QByteArray before = readAll(path);
        TEvzeltMainForm& f = start({});
        f.show();
        f.Hvh()->DrawingRecord(2)[hvhrec::Numbers] = 44;
        f.RefreshHistory(true);
        if (c.saveFails) {
            // The history's path became a folder: the save cannot put the file there.
            QFile::remove(path);
            QDir().mkpath(path + QStringLiteral("/x"));
        }
        testsupport::dialogs().expectMessage(
            QStringLiteral("Save changes to game1.hvh?\r\rto folder ") + histDir.chopped(1), c.answer);
        // The failure report is queued after the save question, in the order in which the user
        // meets them.
        if (c.saveFails) testsupport::dialogs().expectMessage(QStringLiteral("The history was not saved"));
        EXPECT_EQ(f.close(), c.closes);
        testsupport::dialogs().verifyAndClear();
        // After the failing save the path is a folder, so there are no file bytes to compare.
        if (!c.saveFails) {
            EXPECT_EQ(readAll(path) != before, c.changedOnDisk);
        }
        // The remaining checks concern a window that stayed open: it must be visible, still marked
        // as changed, and hold the 44 in drawing 2 with all four drawings present.
        if (c.closes) continue;
        EXPECT_TRUE(f.isVisible());
        EXPECT_TRUE(f.Hvh()->IsModified());
        EXPECT_EQ(f.Hvh()->DrawingRecord(2)[hvhrec::Numbers], 44);
        EXPECT_EQ(f.Hvh()->DrawingCount(), 4);
    }
}

// A grid font changed by the user is stored, both at once and when the window closes, and the next start
// shows the grid in it.
TEST_F(MainFormTest, GridLookChangedByTheUserIsThereAtTheNextStart) {
    // Looks the grid up on each call, because the window is replaced halfway through and a kept
    // pointer would dangle.
    auto grid = [this] { return form->findChild<HistoryGrid*>(QStringLiteral("HistGrid")); };
    start({});
    const int size = grid()->CellFont().pointSize() + 1;
    grid()->ChangeFontSize(+1);
    ASSERT_EQ(grid()->CellFont().pointSize(), size);
    // Read before the window closes, so this proves the immediate store; the second start then
    // proves that the value survives closing.
    EXPECT_EQ(ConfigData()->LoadGridSettings(QStringLiteral("gridsettings")).Font.Size, size);
    // Destroyed before the next start, so that the second window reads what the first one left
    // behind.
    form.reset();
    start({});
    EXPECT_EQ(grid()->CellFont().pointSize(), size);
}

// An error that reaches the end of the start is shown, and the settings are saved before it ends the start.
TEST_F(MainFormTest, AFailedStartSavesTheSettings) {
    // A dialog service that fails its first two dialogs: the loader's message, then the history display's
    // report of that failure, so the error leaves the display and reaches the start itself.
    struct Failing : testsupport::ScriptedDialogs {
        // Counts down over the whole start. The loader's message throws and leaves 1, the report
        // of that error throws and leaves 0, and the third message, the one beginning
        // "FormCreate", passes to the shared script.
        int failures = 2;
        ui::Answer message(const QString& caption, const QString& text, ui::Icon icon, ui::Buttons buttons,
                           QWidget* parent) override {
            if (failures > 0) {
                --failures;
                throw std::runtime_error("the dialog failed");
            }
            return testsupport::dialogs().message(caption, text, icon, buttons, parent);
        }
    } failing;
    QByteArray bytes = readAll(histDir + QStringLiteral("game1.hvh"));
    // 200 main numbers per drawing is a shape the loader refuses, which brings up the first of the
    // dialogs needed here.
    bytes[hvhoff::NumbersPerDrawing] = char(200);
    writeFile(histDir + QStringLiteral("shape.hvh"), bytes);
    // Sends the loader's messages to whichever dialog service is installed when they come, so that
    // the failing one receives them.
    SetCoreMessageHandler([](const QString& caption, const QString& text, tCoreMessageKind) {
        ui::dialogs().error(caption, text);
    });
    ui::setDialogs(&failing);
    testsupport::dialogs().expectMessage(QStringLiteral("FormCreate - the dialog failed"));
    // Taken after SetUp wrote the ini and before the start, so a difference later shows that the
    // failed start wrote its settings.
    const QByteArray iniBefore = readAll(iniPath);
    // The constructor throws, so the assignment in start() is not reached and form stays null.
    EXPECT_THROW(start({histDir + QStringLiteral("shape.hvh")}), std::runtime_error);
    ui::setDialogs(&testsupport::dialogs());
    SetCoreMessageHandler(nullptr);
    testsupport::dialogs().verifyAndClear();
    // The failed start must also release the settings, which is why TearDown checks the pointer
    // before saving.
    EXPECT_EQ(ConfigData(), nullptr) << "saved and closed";
    EXPECT_NE(readAll(iniPath), iniBefore);
    EXPECT_TRUE(logText().contains(QStringLiteral("SaveConfig")));
}

// An error inside the history display or the save question is reported there and goes no further (the
// event loop that called them never sees it); the save question then keeps the history.
TEST_F(MainFormTest, ErrorsInTheDisplayAndTheSaveQuestionStopThere) {
    struct FailingOnce : testsupport::ScriptedDialogs {
        bool failed = false;
        ui::Answer message(const QString& caption, const QString& text, ui::Icon icon, ui::Buttons buttons,
                           QWidget* parent) override {
            // std::exchange returns the old flag and sets it in one step, so the first message
            // throws and later ones, starting with the report of that error, reach the shared
            // script.
            if (!std::exchange(failed, true)) throw std::runtime_error("the dialog failed");
            return testsupport::dialogs().message(caption, text, icon, buttons, parent);
        }
    };
    TEvzeltMainForm& f = start({});
    f.show();
    QByteArray bytes = readAll(histDir + QStringLiteral("game1.hvh"));
    bytes[hvhoff::NumbersPerDrawing] = char(200);
    writeFile(histDir + QStringLiteral("shape.hvh"), bytes);
    SetCoreMessageHandler([](const QString& caption, const QString& text, tCoreMessageKind) {
        ui::dialogs().error(caption, text);
    });
    {
        // The block limits the failing service's life, and the shared one is installed again
        // before the block ends.
        FailingOnce failing;
        ui::setDialogs(&failing);
        testsupport::dialogs().expectMessage(QStringLiteral("ShowHistory: the dialog failed"));
        // Starts as true, so the later EXPECT_FALSE can pass only if ShowHistory itself returned
        // false. The variable closed below works the same way.
        bool shown = true;
        EXPECT_NO_THROW(shown = f.ShowHistory(histDir + QStringLiteral("shape.hvh"), true));
        EXPECT_FALSE(shown);
        ui::setDialogs(&testsupport::dialogs());
        testsupport::dialogs().verifyAndClear();
    }
    SetCoreMessageHandler(nullptr);

    // Loads a sound history again after the failed one, so that there is something to change and a
    // save question to raise.
    ASSERT_TRUE(f.ShowHistory(histDir + QStringLiteral("game2.hvh"), true));
    f.Hvh()->DrawingRecord(2)[hvhrec::Numbers] = 44;
    f.RefreshHistory(true);
    {
        FailingOnce failing;
        ui::setDialogs(&failing);
        testsupport::dialogs().expectMessage(QStringLiteral("FileSaveCancelled - the dialog failed"));
        bool closed = true;
        EXPECT_NO_THROW(closed = f.close());
        ui::setDialogs(&testsupport::dialogs());
        testsupport::dialogs().verifyAndClear();
        EXPECT_FALSE(closed);
    }
    EXPECT_TRUE(f.isVisible());
    EXPECT_TRUE(f.Hvh()->IsModified());
    EXPECT_EQ(f.Hvh()->DrawingRecord(2)[hvhrec::Numbers], 44);
    // The edit was kept on purpose; clearing the mark ends the test without unsaved changes.
    f.Hvh()->SetModified(false);
}

// A history that cannot be opened is named with the reason, and the window then shows no history.
struct LoadFailure {
    // Shown as the test's name, with its spaces replaced by the generator at the end of the suite.
    const char* name;
    const char* file;                            // in the history folder
    std::function<QByteArray(QByteArray)> bytes; // from a sound history's bytes; none: no file at all
    // A part of the expected message, not all of it.
    const char* reason;
};

// MainFormTest already derives from Test, so the parameter is added through WithParamInterface;
// TestWithParam would bring in a second Test base.
class MainFormLoadFailureTest : public MainFormTest, public ::testing::WithParamInterface<LoadFailure> {};

TEST_P(MainFormLoadFailureTest, IsShownWithTheFileAndTheReason) {
    const LoadFailure& c = GetParam();
    const QString path = histDir + QString::fromLatin1(c.file);
    if (c.bytes) writeFile(path, c.bytes(readAll(histDir + QStringLiteral("game1.hvh"))));
    // The loader's own messages reach the user as in the program.
    SetCoreMessageHandler([](const QString& caption, const QString& text, tCoreMessageKind) {
        ui::dialogs().error(caption, text);
    });
    testsupport::dialogs().expectMessage(QString::fromLatin1(c.reason));
    // With no file to write, the bare name is passed instead of a path. The message must still
    // contain the full path, so the name has to be resolved against the history folder.
    TEvzeltMainForm& f = start({c.bytes ? path : QString::fromLatin1(c.file)});
    SetCoreMessageHandler(nullptr);
    // Told over the shown window, after the start's own message from the loader where there is one.
    f.show();
    // The message may already have come during the start or may follow once the window is shown,
    // so the test waits for the script to run empty and does not fix the moment.
    EXPECT_TRUE(QTest::qWaitFor([] { return testsupport::dialogs().pending() == 0; }));
    EXPECT_TRUE(f.isVisible());
    // Exactly one message: a failure told by the loader must not be told again by the window. The
    // calls are examined before verifyAndClear().
    ASSERT_EQ(testsupport::dialogs().calls().size(), 1);
    EXPECT_TRUE(testsupport::dialogs().calls()[0].text.contains(path))
        << testsupport::dialogs().calls()[0].text.toStdString();
    testsupport::dialogs().verifyAndClear();
    EXPECT_FALSE(f.Hvh()->IsLoaded());
    EXPECT_EQ(f.findChild<QLineEdit*>(QStringLiteral("edSelectedHvh"))->text(), "Click to Pick History File");
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Evenor Zelt™ - No File Selected"));
}

// Takes the bytes by value, so the caller's array keeps its content.
QByteArray withByte(QByteArray bytes, int at, char value) {
    bytes[at] = value;
    return bytes;
}

INSTANTIATE_TEST_SUITE_P(
    Histories, MainFormLoadFailureTest,
    ::testing::Values(
        LoadFailure{"missing", "gone.hvh", nullptr, "The file does not exist."},
        LoadFailure{"empty", "empty.hvh", [](QByteArray) { return QByteArray(); }, "The file is empty."},
        LoadFailure{"short", "short.hvh", [](QByteArray) { return QByteArray("HVH\x02"); }, "too short"},
        LoadFailure{"random bytes", "noise.hvh",
                    [](QByteArray b) {
                        // A fixed formula stands in for randomness, so each run gets the same
                        // file: byte 0 is 13 and byte 1 is (7919 + 13) % 251 = 151. The length
                        // stays that of a sound history, so the refusal is due to the content and
                        // not to the size.
                        for (qsizetype i = 0; i < b.size(); ++i)
                            b[i] = char((i * 7919 + 13) % 251);
                        return b;
                    },
                    "not a history file"},
        LoadFailure{"damaged signature", "sig.hvh", [](QByteArray b) { return withByte(b, 1, 'X'); },
                    "header is missing or damaged"},
        LoadFailure{"impossible shape", "shape.hvh",
                    [](QByteArray b) { return withByte(b, hvhoff::NumbersPerDrawing, char(200)); },
                    "claims 200 main"}),
    [](const auto& info) {
        // Test names may hold letters, digits and underscores but no spaces: "damaged signature"
        // becomes "damaged_signature".
        std::string n = info.param.name;
        std::replace(n.begin(), n.end(), ' ', '_');
        return n;
    });

// The In-Last commands ask for a count, show it in their captions and the column heading, and keep it.
TEST_F(MainFormTest, InLastCommandsChangeTheCountCaptionAndHeading) {
    TEvzeltMainForm& f = start({});
    auto* grid = f.findChild<HistoryGrid*>(QStringLiteral("HistGrid"));
    auto* acL5 = f.findChild<QAction*>(QStringLiteral("acL5Draws"));
    auto* acL10 = f.findChild<QAction*>(QStringLiteral("acL10Draws"));
    ASSERT_TRUE(grid && acL5 && acL10);
    EXPECT_EQ(acL5->text(), QStringLiteral("Change In Last 5"));
    const QString caption = QStringLiteral("Change How Many Games Back");

    // The answer is set up before the trigger, since the input form opens inside it. The prompt
    // names the count now in force and then the default, so after this change to 7 the next prompt
    // reads "New In-Last 7 (Default = 5)".
    answerInputForm(caption, QStringLiteral("New In-Last 5 (Default = 5)"), QStringLiteral("7"));
    acL5->trigger();
    EXPECT_EQ(acL5->text(), QStringLiteral("Change In Last 7"));
    EXPECT_EQ(grid->DisplayText(grid->ColumnOf(ctInL5), 0), QStringLiteral("In L7"));
    // Stored in the section named after the history file. The key stays L5draws although the count
    // is now 7, because it names the column and not its value.
    EXPECT_EQ(ConfigData()->ReadString(QStringLiteral("game1"), QStringLiteral("L5draws"), {}), QStringLiteral("7"));

    // 0 and Cancel change nothing.
    answerInputForm(caption, QStringLiteral("New In-Last 7 (Default = 5)"), QStringLiteral("0"));
    acL5->trigger();
    // The null string stands for Cancel.
    answerInputForm(caption, QStringLiteral("New In-Last 10 (Default = 10)"), QString());
    acL10->trigger();
    EXPECT_EQ(acL5->text(), QStringLiteral("Change In Last 7"));
    EXPECT_EQ(acL10->text(), QStringLiteral("Change In Last 10"));

    // The counts belong to the history: the next start shows them again.
    form.reset();
    TEvzeltMainForm& again = start({});
    EXPECT_EQ(again.findChild<QAction*>(QStringLiteral("acL5Draws"))->text(), QStringLiteral("Change In Last 7"));
}

// The font and colour commands change the grid and store its look; the grid's hints take the hint colour.
TEST_F(MainFormTest, GridFontColoursAndHintColourCommands) {
    // Replaces the ini written by SetUp and has to come before start(), which reads the fonts,
    // colours and pause from it.
    writeFile(iniPath, "[rookvale]\nShowSplash=0\nhwfontname=DejaVu Sans\nhwfontsize=11\nhwfontcolor=Yellow\n"
                       "hwhintcolor=Green\nhintpause=250\n");
    TEvzeltMainForm& f = start({});
    auto* grid = f.findChild<HistoryGrid*>(QStringLiteral("HistGrid"));
    ASSERT_NE(grid, nullptr);
    // The colour names resolve to fixed values: Green is the half-bright 0, 0x80, 0, and Yellow,
    // taken from the grid's font colour, is the hint's text colour.
    EXPECT_EQ(grid->Hints()->Settings().background, QColor(0, 0x80, 0));
    EXPECT_EQ(grid->Hints()->Settings().textColor, QColor(0xFF, 0xFF, 0));
    EXPECT_EQ(grid->Hints()->Settings().pauseMs, 250);
    EXPECT_EQ(grid->Hints()->Settings().font.family(), QStringLiteral("DejaVu Sans"));

    QFont chosen(QStringLiteral("DejaVu Serif"));
    chosen.setPointSize(15);
    testsupport::dialogs().expectFont(chosen);
    f.findChild<QAction*>(QStringLiteral("acGridFont"))->trigger();
    EXPECT_EQ(grid->CellFont().pointSize(), 15);
    EXPECT_EQ(ConfigData()->LoadGridSettings(QStringLiteral("gridsettings")).Font.Size, 15);
    testsupport::dialogs().expectFont(QFont(QString())); // cancelled
    f.findChild<QAction*>(QStringLiteral("acGridFont"))->trigger();
    EXPECT_EQ(grid->CellFont().pointSize(), 15);

    testsupport::dialogs().expectForm(QStringLiteral("Grid Custom Colors"), [](QDialog& d) {
        // The colour dialog opens from inside the custom colours form, so its answer is queued in
        // that form's script, just before the click that opens it.
        testsupport::dialogs().expectColor(QColor(0x20, 0x40, 0x60));
        d.findChild<QAbstractButton*>(QStringLiteral("gridselectioncolorto"))->click();
        d.findChild<QAbstractButton*>(QStringLiteral("btnSave"))->click();
    });
    f.findChild<QAction*>(QStringLiteral("acCustomGridColors"))->trigger();
    EXPECT_EQ(grid->Colors().selectionTo, QColor(0x20, 0x40, 0x60));
}

// Recent Files lists the histories opened before (not the open one) and opens one, asking first to save
// unsaved edits.
TEST_F(MainFormTest, RecentFilesOpenAnEarlierHistoryAfterTheSaveQuestion) {
    TEvzeltMainForm& f = start({});
    // Opening game2 makes game1 an earlier history, and so the single entry in the menu.
    ASSERT_TRUE(f.ShowHistory(histDir + QStringLiteral("game2.hvh"), true));
    f.show();
    auto* menu = f.findChild<QMenu*>(QStringLiteral("RecentFiles1"));
    ASSERT_NE(menu, nullptr);
    ASSERT_EQ(menu->actions().size(), 1);
    EXPECT_EQ(menu->actions()[0]->text(), QStringLiteral("&1 game1"));

    // Cancel has to come first: it leaves game2 open and changed, so the second round can choose
    // the same entry again. No then drops the edit and opens game1.
    for (const ui::Answer answer : {ui::Answer::Cancel, ui::Answer::No}) {
        // Moving the first drawing one day back is an edit that keeps the drawings in date order.
        f.Hvh()->SetDrawingDate(1, f.Hvh()->DrawingDate(1).addDays(-1));
        testsupport::dialogs().expectMessage(QStringLiteral("Save changes to game2.hvh?"), answer);
        menu->actions()[0]->trigger();
        QCoreApplication::processEvents();
        testsupport::dialogs().verifyAndClear();
        EXPECT_EQ(f.Hvh()->GameName(), answer == ui::Answer::Cancel ? QStringLiteral("Game Two") : QStringLiteral("Game One"));
    }
    // The two histories have changed places: game1 is open now, so game2 is the one listed.
    ASSERT_EQ(menu->actions().size(), 1);
    EXPECT_EQ(menu->actions()[0]->text(), QStringLiteral("&1 game2"));
}

} // namespace
