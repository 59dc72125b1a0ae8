// The main window's start-up, shut-down, save question and history display.
#include "fmMain.h"
#include "fmHvhOpen.h"
#include "uBatchSpt.h"

#include "Colors.h"
#include "DialogService.h"
#include "Fmt.h"
#include "MainHistoryCalls.h"
#include "TarqFiles.h"
#include "fmAbout.h"
#include "fmSplash.h"
#include "hvhu.h"
#include "uData.h"
#include "uLogging.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileInfo>
#include <QFrame>
#include <QHBoxLayout>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenuBar>
#include <QScreen>
#include <QShowEvent>
#include <QStackedWidget>
#include <QStyle>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWindow>
#include <stdexcept>
#include <utility>

namespace {

// Shared by the window's own limit, the start-up size and the width InitGrid works out, so that
// all three agree.
constexpr int kMinimumWidth = 630;
constexpr char kPickHistoryText[] = "Click to Pick History File";

QString titleTm() {
    return QString::fromUtf8(kApplicationTitle) + QStringLiteral("™");
}

// The text of an exception is a plain byte string; it is read in the system's local encoding,
// whereas the program's own constants are read as UTF-8.
QString errorText(const std::exception& e) {
    return QString::fromLocal8Bit(e.what());
}

void information(QWidget* parent, const QString& text) {
    ui::dialogs().information(QString::fromUtf8(kApplicationTitle), text, parent);
}

// Stops at one character so that the root folder "/" survives: "/data//" becomes "/data", while
// "/" stays as it is.
QString withoutTrailingSlash(QString folder) {
    while (folder.size() > 1 && folder.endsWith(QLatin1Char('/')))
        folder.chop(1);
    return folder;
}

} // namespace

// The order matters: widgets and menus use the actions made first, and FormCreate comes last
// because it loads a history into the finished grid, labels and menus. FormCreate may throw; the
// destructor below does not run then, which is why FormCreate saves the configuration itself on
// failure.
TEvzeltMainForm::TEvzeltMainForm(const QStringList& args, QWidget* parent) : QMainWindow(parent) {
    setObjectName(QStringLiteral("EvzeltMainForm"));
    buildActions();
    buildWidgets();
    BuildEditCommands();
    // The action table takes over the actions the command groups made; the menus are built from it.
    buildActionTable();
    buildFileCommands();
    buildMenus();
    installMessageHandling();
    buildClassicPage();
    FormCreate(args);
}

TEvzeltMainForm::~TEvzeltMainForm() {
    FormDestroy();
}

void TEvzeltMainForm::buildActions() {
    auto make = [this](const char* name, const QString& caption) {
        auto* action = new QAction(caption, this);
        action->setObjectName(QString::fromLatin1(name));
        return action;
    };
    acShowUnfiltered = make("acShowUnfiltered", QStringLiteral("Show File Unfiltered"));
    // Hidden until ShowHistory has loaded a history that is temporary, for instance a filtered
    // one.
    acShowUnfiltered->setVisible(false);
    acShowSorted = make("acShowSorted", QStringLiteral("Show drawings sorted"));
    acShowSorted->setCheckable(true);
    acWebSite = make("acWebSite", QStringLiteral("Website"));
    acGridBands = make("acGridBands", QStringLiteral("Show Grid Bands"));
    acGridBands->setCheckable(true);
    acConvert = make("acConvert", QStringLiteral("Convert"));
    buildWebActions();
    buildExportAction();
    buildFilterAction();
    buildFindActions();
}

void TEvzeltMainForm::buildWidgets() {
    RecentFiles1 = new QMenu(QStringLiteral("Recent Files"), this);
    RecentFiles1->setObjectName(QStringLiteral("RecentFiles1"));
    buildPrintActions(nullptr);

    auto* central = new QWidget(this);
    auto* column = new QVBoxLayout(central);
    column->setContentsMargins(4, 4, 4, 4);

    auto* tools = new QFrame(central);
    tools->setObjectName(QStringLiteral("pnTools"));
    auto* toolRow = new QHBoxLayout(tools);
    toolRow->setContentsMargins(0, 0, 0, 0);
    edSelectedHvh = new QLineEdit(tools);
    edSelectedHvh->setObjectName(QStringLiteral("edSelectedHvh"));
    edSelectedHvh->setReadOnly(true);
    cbPickChart = new QComboBox(tools);
    cbPickChart->setObjectName(QStringLiteral("cbPickChart"));
    cbPickChart->addItem(QStringLiteral("Pick a Chart"));
    sbRange = new QToolButton(tools);
    sbRange->setObjectName(QStringLiteral("sbRange"));
    sbRange->setText(QStringLiteral("Range"));
    lbRange = new QLabel(tools);
    lbRange->setObjectName(QStringLiteral("lbRange"));
    lbEditing = new QLabel(tools);
    lbEditing->setObjectName(QStringLiteral("lbEditing"));
    toolRow->addWidget(edSelectedHvh, 2);
    toolRow->addWidget(cbPickChart, 1);
    toolRow->addWidget(sbRange);
    toolRow->addWidget(lbRange, 2);
    toolRow->addWidget(lbEditing);
    column->addWidget(tools);

    pages = new QStackedWidget(central);
    HistGrid = new HistoryGrid(pages);
    HistGrid->setObjectName(QStringLiteral("HistGrid"));
    pages->addWidget(HistGrid);
    // Stores the grid's look as soon as the user changes it; FormDestroy stores it once more on
    // the way out.
    HistGrid->OnLookChanged = [this] { StoreGridLook(); };
    auto* classic = new QWidget(pages);
    classic->setObjectName(QStringLiteral("tsClassic"));
    lbClassicFile = new QLabel(classic);
    lbClassicFile->setObjectName(QStringLiteral("lbClassicFile"));
    lbClassicGame = new QLabel(classic);
    lbClassicGame->setObjectName(QStringLiteral("lbClassicGame"));
    lbClassicVersion = new QLabel(classic);
    lbClassicVersion->setObjectName(QStringLiteral("lbClassicVersion"));
    pages->addWidget(classic);
    column->addWidget(pages, 1);

    pnStatus = new QFrame(central);
    pnStatus->setObjectName(QStringLiteral("pnStatus"));
    auto* statusRow = new QHBoxLayout(pnStatus);
    statusRow->setContentsMargins(0, 0, 0, 0);
    lbRecordCount = new QLabel(pnStatus);
    lbRecordCount->setObjectName(QStringLiteral("lbRecordCount"));
    lbVersion = new QLabel(pnStatus);
    lbVersion->setObjectName(QStringLiteral("lbVersion"));
    statusRow->addWidget(lbRecordCount);
    statusRow->addStretch(1);
    statusRow->addWidget(lbVersion);
    // The range button and label stand centred on the status panel, placed by hand.
    sbRange->setParent(pnStatus);
    // Changing the parent also takes both controls out of the tool row's layout. They are not
    // added to statusRow, so no layout positions them, and UpdateRangeLabel places them again
    // whenever the caption changes.
    lbRange->setParent(pnStatus);
    column->addWidget(pnStatus);

    setCentralWidget(central);
    setMinimumWidth(kMinimumWidth);
    resize(900, 640);
    buildGridCommands();
}

// ---- Start-up ---------------------------------------------------------------------------------------------

QString TEvzeltMainForm::CommandLineFile(const QStringList& args) {
    // Only the first argument can name the file; when it is a switch, no file is named. An absolute path
    // begins with "/": only a "/" argument that names no existing file is a switch.
    if (args.size() < 2) return QString();
    // The program's own name is argument 0, so the first real argument is number 1.
    const QString& a = args[1];
    if (a.isEmpty() || a.startsWith(QLatin1Char('-'))) return QString();
    // "/data/my.hvh" is taken as a file when it exists, whereas "/ns" is taken as a switch. A name
    // without a leading slash is returned unchecked, and ShowHistory looks for it and reports it
    // when it is missing.
    if (a.startsWith(QLatin1Char('/')) && !QFileInfo::exists(a)) return QString();
    return a;
}

// Runs inside the constructor, before the window is visible. Logging comes first, then the
// configuration, because the current history and everything after it are reached through the
// configuration.
void TEvzeltMainForm::FormCreate(const QStringList& args) {
    try {
        const QString iniPath = ProgramIniPath(QStringLiteral("evzelt"));
        QString logBase = iniPath;
        // The log takes the settings file's path without its four-character extension, so both
        // share folder and base name.
        if (logBase.endsWith(QLatin1String(".ini"), Qt::CaseInsensitive)) logBase.chop(4);
        // The answer is kept because FormShow uses it to decide whether to ask for the menu style.
        fFirstRun = InitLogging(logBase, true, false);
        Log(QStringLiteral("Mainform Opening"), 1);
        ShowSplashForm(this);
        setProperty("helpContext", 10001);
        if (width() < kMinimumWidth) resize(kMinimumWidth, height());

        CreateConfigData(iniPath, this);
        InstallHistoryBrowser();
        tConfigData* cfg = ConfigData();
        fHvh = cfg ? cfg->CurrentHistory() : nullptr;
        // Everything below dereferences both pointers. Throwing here leads to the handler at the
        // end, which reports the problem and lets the construction fail.
        if (!fHvh) throw std::runtime_error("Assertion failed: no current history (fmMain)");
        // The window's own command line decides, also when it is not the process's.
        if (HasCommandLineSwitch(args, QStringLiteral("ns"))) cfg->NoSplash = true;

        // Read before ShowHistory opens anything, so it still names the history of the previous
        // run.
        fLastHistory = mainhist::GetLastHistory(*cfg);
        // Both kinds' folders as the previous run left them: a file opened from elsewhere changes neither.
        const QString hvhFolder = cfg->GetHvhDir(), ezhFolder = cfg->GetEzhDir();
        QString file = CommandLineFile(args);
        fCommandLineFile = !file.isEmpty();
        if (!fCommandLineFile) file = fLastHistory;
        // A first start: the demo 6/49 history, when the history folder holds it.
        if (file.isEmpty() && QFileInfo(mainhist::HistoryPathFor(*cfg, QStringLiteral("demo649"))).isFile())
            file = mainhist::HistoryPathFor(*cfg, QStringLiteral("demo649"));

        SetEditMode(false);
        ShowHistory(file, true);
        if (fCommandLineFile) mainhist::RestoreHistoryFolders(*cfg, hvhFolder, ezhFolder);

        fIdleTimer = new QTimer(this);
        fIdleTimer->setObjectName(QStringLiteral("IdleTimer"));
        fIdleTimer->setSingleShot(true);
        connect(fIdleTimer, &QTimer::timeout, this, &TEvzeltMainForm::DoIdle);
        // A zero interval fires as soon as the event loop gets to it. The timer is single-shot, so
        // DoIdle runs once unless it starts the timer again itself.
        fIdleTimer->start(0);
        BuildBrowserMenus();
        cbPickChart->setCurrentIndex(0);

        // Taken after ShowHistory, since InitGrid may have changed the window's width to suit the
        // columns.
        fOpeningBounds = geometry();
        UpdateConvertCaption();
        UpdateWheelButtons();
        LayoutClassicButtons();
        Log(QStringLiteral("Mainform is open"), -1);
    } catch (const std::exception& e) {
        // The splash form is closed first so that it does not stand in front of the error message.
        CloseSplashForm();
        information(this, QStringLiteral("FormCreate - ") + errorText(e));
        // The failure may have come before the configuration was created, in which case there is
        // nothing to save.
        if (ConfigData()) SaveConfig();
        // Passed on so that the constructor fails too and no half-built window is used.
        throw;
    }
    CloseSplashForm();
}

void TEvzeltMainForm::showEvent(QShowEvent* event) {
    QMainWindow::showEvent(event);
    // Spontaneous events come from the window system, for example when a minimized window is
    // restored; only a show requested by the program runs FormShow.
    if (!event->spontaneous()) FormShow();
}

// Can run again if the window is hidden and shown later, so whatever belongs to the first show
// depends on fFirstShow.
void TEvzeltMainForm::FormShow() {
    tConfigData* cfg = ConfigData();
    if (!cfg) return;
    Log(QStringLiteral("Form Show started"), 1);
    // The destructor of this local object undoes the log indentation on every way out, including
    // an exception.
    struct Outdent {
        ~Outdent() { LogOutdent(); }
    } outdent;
    if (cfg->ShowSplash()) {
        Log(QStringLiteral("About form opened"));
        ShowAboutForm(cfg->GetIniFolder(), true);
        QCoreApplication::processEvents();
    }

    const QString version = TBaseData::ProgramVersion();
    const QString versionHint =
        Fmt(QStringLiteral("This is %s build %s. Click here or Use Help : Check for Software "
                           "Update, to see if a newer version is available."),
            {QString::fromUtf8(kApplicationTitle), version});
    for (QLabel* label : {lbVersion, lbClassicVersion}) {
        label->setText(version);
        label->setToolTip(versionHint);
    }
    lbClassicVersion->move(6, lbClassicVersion->y());

    Log(QStringLiteral("Setting label backgrounds transparent"));
    SetShowHints(cfg->ShowHints());
    Log(QStringLiteral("Updating MRU list in Files Menu."));
    AttachRecentFiles();
    ApplyDefaultBounds();
    if (cfg->HideGridBands) acGridBands->setEnabled(false);
    SetClassicMenu(cfg->ClassicMenu);

    // The menu question belongs to the first show of a first run. A load error kept by
    // reportLoadFailure takes the same delayed path, even when there is no question to ask.
    fAskMenuStyle = fFirstShow && fFirstRun;
    if (fAskMenuStyle || !fPendingLoadError.isEmpty()) {
        // Asked once the window is painted, so the question stands over it rather than over nothing.
        fMenuQuestionPending = true;
        QTimer::singleShot(0, this, [this] { AskMenuStyle(0); });
    }
    // When the question is still to come, AskMenuStyle logs the style once it has been answered.
    if (!fAskMenuStyle) {
        LogFmt(QStringLiteral("%s Menu Selected"),
               {cfg->ClassicMenu ? QStringLiteral("Classic") : QStringLiteral("Standard")});
    }
    fFirstShow = false;
    Log(QStringLiteral("Form Show completed"));
}

// Calls itself through a timer until the window is exposed, at most 100 times at 10 ms, so about a
// second. After that it goes on regardless, so the question and a kept error are not lost on a
// slow display.
void TEvzeltMainForm::AskMenuStyle(int attempt) {
    constexpr int kExposeWaitMs = 10, kExposeAttempts = 100;
    const QWindow* window = windowHandle();
    if (isVisible() && (!window || !window->isExposed()) && attempt < kExposeAttempts) {
        QTimer::singleShot(kExposeWaitMs, this, [this, attempt] { AskMenuStyle(attempt + 1); });
        return;
    }
    if (isVisible()) repaint();
    if (!fPendingLoadError.isEmpty()) {
        // The text is taken out before the dialog opens, because the dialog runs its own event
        // loop and a further call must not show the same error again.
        const QString text = std::exchange(fPendingLoadError, QString());
        ui::dialogs().error(QStringLiteral("Open History"), text, this);
    }
    // Called just to show a load error: there is no question to ask, and DoIdle may proceed.
    if (!fAskMenuStyle) {
        fMenuQuestionPending = false;
        return;
    }
    fAskMenuStyle = false;
    Log(QStringLiteral("Menu style choice shown"));
    const bool classic = ui::dialogs().askYesNo(
        QString::fromUtf8(kApplicationTitle),
        QStringLiteral("Evenor Zelt is set to use CLASSIC menu to emulate the old DOS Ferrow program.\r\n\r\n"
                       "Click\r\n   YES to use CLASSIC menu,\r\n   NO for STANDARD menu.\r\n\r\n"
                       "You can change this at any time with\r\n   CTRL+SPACE from either menu\r\n"
                       "or File|Preferences \"Use Classic Menu\" checkbox."),
        ui::Icon::Question, this);
    // Cleared only after the answer, since DoIdle keeps postponing its work while this flag is
    // set.
    fMenuQuestionPending = false;
    SetClassicMenu(classic);
    LogFmt(QStringLiteral("%s Menu Selected"),
           {classic ? QStringLiteral("Classic") : QStringLiteral("Standard")});
}

// Does the start-up work that can wait until the window stands. Whenever it is too early, it
// starts its timer again and returns, so the event loop stays free in between.
void TEvzeltMainForm::DoIdle() {
    tConfigData* cfg = ConfigData();
    if (!cfg) return;
    // Idle means no dialog waits for the user either, such as the first run's menu question.
    if (QApplication::activeModalWidget() || fMenuQuestionPending) {
        fIdleTimer->start(100);
        return;
    }
    // The window is on the screen, painted, before anything is asked of the network; the checks' transfers
    // then run beside the window, which goes on answering.
    constexpr int kPaintWaitMs = 20, kPaintAttempts = 100;
    const QWindow* window = windowHandle();
    // Waits at most 100 times 20 ms, about two seconds in all. The count is a member because each
    // wait ends this call and the next one starts afresh. A window that was never shown does not
    // wait.
    if (isVisible() && (!window || !window->isExposed()) && fIdleWaits < kPaintAttempts) {
        ++fIdleWaits;
        fIdleTimer->start(kPaintWaitMs);
        return;
    }
    // Remembered so that a window closed during the checks can be told apart from one that was not
    // visible to begin with.
    const bool shown = isVisible();
    if (shown) repaint();
    // An error here is shown and logged; the program goes on, as after any failed command.
    try {
        Log(QStringLiteral("DoIdle started"), 1);
        mainhist::StartupInternetChecks(*cfg);
        // Closed while the checks ran: nothing more to offer.
        if (shown && !isVisible()) {
            // The indentation opened at "DoIdle started" has to be undone on each way out: here,
            // after the choices and in the handler.
            LogOutdent();
            return;
        }
        IdleChoices();
        LogOutdent();
        SetShowHints(cfg->ShowHints());
        Log(QStringLiteral("DoIdle done"));
    } catch (const std::exception& e) {
        LogOutdent();
        information(this, QStringLiteral("Error happened in DoIdle, ") + errorText(e));
        Log(QStringLiteral("DoIdle failed - ") + errorText(e));
    }
}

void TEvzeltMainForm::RestoreAndRaise() {
    Log(QStringLiteral("Restore requested by a later start"));
    // A minimized window needs showNormal, because show() leaves the window state as it is.
    if (isMinimized())
        showNormal();
    else
        show();
    raise();
    activateWindow();
}

// Receives a file from a later start of the program. It repeats the steps of opening a file by
// hand: refuse in batch mode, check the file, offer to save, close the charts, then load.
void TEvzeltMainForm::OpenHandedFile(const QString& file) {
    // A dialog of this program is open (it may be working on the history): the file waits until it closes.
    if (QApplication::activeModalWidget()) {
        // The name is captured by value, since the caller's string may be gone when the timer
        // fires half a second later.
        QTimer::singleShot(500, this, [this, file] { OpenHandedFile(file); });
        return;
    }
    LogFmt(QStringLiteral("File handed over by a later start: %s"), {file});
    if (fBatchMode) {
        information(this, QStringLiteral("Cannot change lotteries when in Batch Mode"));
        return;
    }
    // Tested before AskSaveChanges, which empties the current history; a wrong name thus leaves
    // the loaded history in place.
    if (!QFileInfo(file).isFile()) {
        reportLoadFailure(file, QStringLiteral("The file does not exist."));
        return;
    }
    // True means the user cancelled or the save failed, so the current history stays.
    if (AskSaveChanges(false)) return;
    if (tConfigData* cfg = ConfigData()) cfg->CloseAllCharts();
    ShowHistory(file, true);
}

// ---- Shut-down --------------------------------------------------------------------------------------------

void TEvzeltMainForm::closeEvent(QCloseEvent* event) {
    if (FormCloseQuery())
        event->accept();
    else
        event->ignore();
}

// Answers true when the window may close. The charts are closed and edit mode is ended before the
// question, so both stay that way even if the user then cancels.
bool TEvzeltMainForm::FormCloseQuery() {
    tConfigData* cfg = ConfigData();
    if (!cfg) return true;
    cfg->CloseAllCharts();
    if (fEditMode) SetEditMode(false);
    // AskSaveChanges answers true for "stop", hence the negation.
    return !AskSaveChanges(false);
}

void TEvzeltMainForm::FormDestroy() {
    // Makes a second call harmless, so the work is done once even if something besides the
    // destructor calls this.
    if (fDestroyed) return;
    fDestroyed = true;
    Log(QStringLiteral("#################### Mainform.DestoryStart -SaveConfig"));
    if (ConfigData()) {
        // The grid's look goes into the configuration first, so that the save that follows
        // includes it.
        StoreGridLook();
        SaveConfig();
    }
    fGridReady = false;
    HistGrid->hide();
    Log(QStringLiteral("MainForm.FormDestory - done"));
}

// ---- Save question ----------------------------------------------------------------------------------------

bool TEvzeltMainForm::AskSaveChanges(bool save) {
    // The answer tells the caller whether to stop: true after a cancel, a failed save or an error,
    // false when it may go on. Without a history there is nothing to lose.
    if (!fHvh) return false;
    try {
        // A history that is not loaded, is read-only or temporary, or has "$" in its file name is
        // passed over without a question, and is left as it is rather than cleared.
        if (!fHvh->IsLoaded() || fHvh->IsReadOnly() || fHvh->IsTemporary() ||
            fHvh->FileName().contains(QLatin1Char('$')))
            return false;
        bool cancelled = false;
        if (fHvh->IsModified() && !fHvh->FileName().isEmpty()) {
            const QFileInfo file(fHvh->FileName());
            const ui::Answer answer = ui::dialogs().message(
                QStringLiteral("History File Changed"),
                Fmt(QStringLiteral("Save changes to %s?\r\rto folder %s"), {file.fileName(), file.path()}),
                ui::Icon::Question, ui::Buttons::YesNoCancel, this);
            // A save that did not write the file keeps the history, as a cancel does.
            if (answer == ui::Answer::Yes)
                cancelled = !acSaveHistoryExecute();
            else if (answer != ui::Answer::No)
                cancelled = true;
        }
        if (cancelled) {
            Log(QStringLiteral("FileSaveCancelled - cancelled"));
            return true;
        }
        // FormCloseQuery and OpenHandedFile pass false: by now the changes are saved or given up,
        // so the history is emptied.
        if (!save) {
            fHvh->Clear();
        } else if (!mainhist::SaveHvh(*ConfigData())) {
            Log(QStringLiteral("FileSaveCancelled - cancelled by SaveHvh"));
            return true;
        }
        SetEditMode(false);
        return false;
    } catch (const std::exception& e) {
        // The history is kept, as after a cancel; the exception goes no further than this question.
        information(this, QStringLiteral("FileSaveCancelled - ") + errorText(e));
        Log(QStringLiteral("FileSavecancelled Error - ") + errorText(e));
        return true;
    }
}

// ---- History display --------------------------------------------------------------------------------------

bool TEvzeltMainForm::ShowHistory(const QString& fileName, bool applyFilter) {
    // Loads the named history and fills the window from it; the answer tells whether one was
    // loaded. An empty name or a failed load still runs the display steps below, so the window
    // then shows its "no file" state instead of leftovers.
    tConfigData* cfg = ConfigData();
    if (!cfg || !fHvh) return false;
    try {
        setWindowTitle(titleTm());
        fShowingSorted = false;
        // The sort index describes the rows of the history shown so far and must go before another
        // one is loaded.
        HistGrid->ClearSortIndex();
        // File names keep their case; a "/" begins the path, not a switch.
        QString name = fileName.trimmed();
        bool loaded = false;
        // The grid's context menu is off until a history has loaded, so its commands cannot be
        // reached without one.
        HistGrid->setContextMenuPolicy(Qt::NoContextMenu);
        if (!name.isEmpty()) {
            // A bare name such as "demo649" is turned into a full path in the history folder; a
            // path that already names a file is used directly.
            if (!QFileInfo(name).isFile()) name = mainhist::HistoryPathFor(*cfg, name);
            if (QFileInfo(name).isFile()) {
                if (mainhist::SelectHistory(*cfg, name) && fHvh->IsLoaded()) {
                    if (applyFilter) ApplyAutoFilter();
                    // Read after the automatic filter has run, so that it reflects the history as
                    // it is now shown.
                    acShowUnfiltered->setVisible(fHvh->IsTemporary());
                    SetInLast5(cfg->L5Draws);
                    SetInLast10(cfg->L10Draws);
                    RebuildDeleteRangeMenu();
                    HistGrid->setContextMenuPolicy(Qt::DefaultContextMenu);
                    HistGrid->SetHitStats(cfg->HitStats());
                    HistGrid->ComputeStats();
                    UpdateWebSiteHint();
                    loaded = true;
                } else {
                    LogFmt(QStringLiteral("ShowHistory: %s could not be loaded."), {name});
                    // An error that was already shown during loading is not reported a second
                    // time.
                    if (!fHvh->LastError().isEmpty() && !fHvh->LastErrorShown())
                        reportLoadFailure(name, fHvh->LastError());
                }
            } else {
                LogFmt(QStringLiteral("Last File used (%s) missing."), {name});
                reportLoadFailure(name, QStringLiteral("The file does not exist."));
            }
        }
        if (!loaded) {
            edSelectedHvh->setText(QString::fromUtf8(kPickHistoryText));
            acWebSite->setToolTip(QString::fromUtf8(kPickHistoryText));
        } else {
            edSelectedHvh->setText(fHvh->GameName());
        }

        UpdateRecordStatus(fHvh->DrawingCount());
        InitGrid();
        acShowSorted->setChecked(false);
        // A history that sorts its drawings by itself has no unsorted order to switch from, so the
        // command is disabled.
        acShowSorted->setEnabled(!fHvh->AutosortDrawings());
        RefreshHistory(false);
        // An empty history goes straight to entering its first drawing, but only in a visible
        // window; during start-up this is skipped. Otherwise the saved sorted view is restored
        // where the command is available.
        if (isVisible() && loaded && fHvh->DrawingCount() == 0)
            StartFirstDrawing();
        else if (acShowSorted->isEnabled() && cfg->ShowSorted())
            SetShowSorted(true);
        QCoreApplication::processEvents();
        return loaded;
    } catch (const std::exception& e) {
        // Reported here: an exception must not reach the event loop that called this.
        information(this, QStringLiteral("ShowHistory: ") + errorText(e));
        Log(QStringLiteral("ShowHistory failed - ") + errorText(e));
        return false;
    }
}

// Before the window is visible the message is kept instead of shown; FormShow finds it and
// AskMenuStyle displays it. There is room for one message, so a later failure replaces an earlier
// one.
void TEvzeltMainForm::reportLoadFailure(const QString& fileName, const QString& reason) {
    const QString text =
        QStringLiteral("The history file\n%1\ncould not be opened.\n\n%2").arg(fileName, reason);
    if (!isVisible()) {
        fPendingLoadError = text;
        return;
    }
    ui::dialogs().error(QStringLiteral("Open History"), text, this);
}

void TEvzeltMainForm::Recalc() {
    Log(QStringLiteral("Recalc"));
    // The chart that changed the range has just recomputed every open chart; a second pass would double
    // the wait.
    RefreshHistory(false);
}

// Brings statistics, row count, caption, range and status into line with the history. Pass true
// when the drawings have changed, so that open charts are refreshed as well.
void TEvzeltMainForm::RefreshHistory(bool modified) {
    tConfigData* cfg = ConfigData();
    if (!cfg || !fHvh) return;
    // Batch mode skips the statistics but still updates the rows and labels below.
    if (!fBatchMode && fHvh->IsLoaded()) {
        if (THitStats* hits = cfg->HitStats()) hits->Rebuild(fHvh);
        HistGrid->ComputeStats();
        if (modified) cfg->RefreshCharts();
    }
    const int count = fHvh->IsLoaded() ? fHvh->DrawingCount() : 0;
    // One row more than there are drawings and at least two in all: 0 and 1 drawings both give 2
    // rows, 250 give 251.
    const int rows = std::max(1, count) + 1;
    if (HistGrid->RowCount() != rows) {
        // The position is read before the row count changes and put back afterwards, limited to
        // the rows that remain: a cursor on row 250 moves to 200 when 201 rows are left.
        const int top = HistGrid->TopRow(), row = HistGrid->Row();
        HistGrid->SetRowCount(rows);
        HistGrid->SetCursor(HistGrid->Col(), std::min(row, rows - 1));
        if (top < rows) HistGrid->SetTopRow(top);
    }
    // Repainted even when the row count is the same, because the contents of the rows may have
    // changed.
    HistGrid->Invalidate();
    UpdateCaption();
    UpdateRangeLabel();
    UpdateRecordStatus(count);
}

void TEvzeltMainForm::UpdateCaption() {
    if (!fHvh) return;
    const QString game = fHvh->GameName();
    // The modified mark takes precedence: a changed history shows "*" before its name, and the "No
    // File Selected" text appears only for an unchanged history without a name.
    const QString marker = fHvh->IsModified() ? QStringLiteral("*")
                           : game.isEmpty()   ? QStringLiteral("No File Selected")
                                              : QString();
    setWindowTitle(Fmt(QStringLiteral("%s - %s%s"), {titleTm(), marker, game}));
}

void TEvzeltMainForm::UpdateRecordStatus(int count) {
    tConfigData* cfg = ConfigData();
    if (!cfg || !fHvh) return;
    const QString bare = fHvh->BareFileName();
    const QString fileLabel = bare.isEmpty() ? QString() : bare.toUpper() + cfg->HistoryExt;
    lbClassicFile->setText(fileLabel);
    lbClassicGame->setText(fHvh->GameName().trimmed());

    QString text = Fmt(QStringLiteral("%s  Records: %d"), {fileLabel, count});
    QString hint;
    if (fHvh->IsLoaded()) {
        const QString kind =
            fHvh->IsEzhKind() ? QString::fromUtf8(kApplicationTitle) : QStringLiteral("Halvern History");
        // The count is converted to double because the %n format expects a floating-point value;
        // it is written without decimals.
        hint = Fmt(QStringLiteral("%s history file: %s in folder %s with %.0n drawings."),
                   {kind, bare, withoutTrailingSlash(QFileInfo(fHvh->FileName()).path()), double(count)});
    } else {
        hint = Fmt(QStringLiteral("No file is selected. History folder is %s."), {cfg->HistoryFolder});
    }
    // The markers tell about a loaded history; an empty history object is read-only by nature.
    const bool loaded = fHvh->IsLoaded();
    if (loaded && (fHvh->IsTemporary() || fHvh->IsReadOnly())) text += QLatin1Char('*');
    if (loaded && fHvh->IsTemporary()) {
        hint += QStringLiteral("\n\n");
        // A temporary history is either filtered or merely sorted. It counts as sorted only when
        // the sorted view is on and the history does not sort itself; each case has its own advice
        // for getting back.
        if (fHvh->AutosortDrawings() || !fShowingSorted)
            hint += QStringLiteral("This file is filtered so it is not showing all of the actual drawings. "
                                   "Reload the file to undo the filtering.");
        else
            hint +=
                QStringLiteral("The drawings are sorted from in-draw order. Right click and uncheck \"Show "
                               "Sorted\" if you want to modify the history.");
    } else if (loaded && fHvh->IsReadOnly()) {
        hint += QStringLiteral(" (Read Only)");
    } else if (fHvh->IsModified()) {
        hint += QStringLiteral(" (Modified)");
    }
    lbRecordCount->setText(text);
    lbRecordCount->setToolTip(hint);
}

void TEvzeltMainForm::UpdateRangeLabel() {
    tConfigData* cfg = ConfigData();
    if (!cfg || !fHvh) return;
    const QString hint = mainhist::RangeHint(*cfg);
    lbRange->setText(mainhist::RangeCaption(*cfg));
    lbRange->setToolTip(hint);
    sbRange->setToolTip(hint);
    // Placed after the texts are set, because the label's width depends on its new caption.
    PlaceRangeControls();
    // Picks ranked over a different range no longer apply. If the ranking began at drawing 101 and
    // the range now begins at 51, they are cleared; a ranking start of 0 is left alone.
    if (fHvh->IsLoaded() && fHvh->RankingRangeStart() != 0 && fHvh->RankingRangeStart() != fHvh->RangeFirst())
        mainhist::ClearPicks(*cfg);
    HistGrid->Invalidate();
}

void TEvzeltMainForm::UpdateWebSiteHint() {
    tConfigData* cfg = ConfigData();
    if (!cfg || !fHvh) return;
    // The link is looked up by the history's file name, while the hint shows the game's name.
    const QString link = mainhist::GetWebLink(*cfg, fHvh->BareFileName());
    if (!link.isEmpty())
        acWebSite->setToolTip(
            Fmt(QStringLiteral("Click to Open Web site for %s.\n%s"), {fHvh->GameName(), link}));
    else
        acWebSite->setToolTip(
            QStringLiteral("No Website is known for this lottery. Right click and choose Website "
                           "Link | add to enter a link for this lottery."));
}

void TEvzeltMainForm::SetEditMode(bool on) {
    fEditMode = on;
    lbEditing->setText(on ? QStringLiteral("Edit") : QString());
    // Files can be dropped on the grid only while no drawing is being edited.
    HistGrid->setAcceptDrops(!on);
}

// Prepares the grid for the current history and then fits the window to it. fGridReady is false
// while this runs and becomes true as the last step.
void TEvzeltMainForm::InitGrid() {
    tConfigData* cfg = ConfigData();
    if (!cfg) return;
    fGridReady = false;
    HistGrid->SetHistory(fHvh);
    // The switches are passed by position, so their order here must match the order the grid
    // expects.
    HistGrid->SetSwitches({cfg->ShowDay(), cfg->ShowSums(), cfg->ShowOddEven(), cfg->ShowLowHigh(),
                           cfg->ShowInL5(), cfg->ShowInL10(), cfg->ShowSd(), cfg->ShowUg()});
    HistGrid->SetBatchMode(fBatchMode);
    HistGrid->SetInactiveColor(ui::ColorFromTColor(cfg->InactiveBand1));
    const tGridSettings look = cfg->LoadGridSettings(QStringLiteral("gridsettings"));
    HistGrid->ApplyGridSettings(look);
    acGridBands->setChecked(look.Bands);
    ApplyGridHintColor();
    if (fHvh && fHvh->IsLoaded()) HistGrid->SetHitStats(cfg->HitStats());
    // Comes after the history, switches and look have been set, and before NeededWidth is asked
    // for below.
    HistGrid->InitGrid();

    // The window takes the width the columns need (with the grid's frame, scroll bar and the margins around
    // it), at least its minimum, and stays on the screen.
    const QMargins margins = centralWidget()->layout()->contentsMargins();
    // Adds up what surrounds the columns. With margins of 4 on each side, a frame of 1 and a
    // scroll bar of 16, that is 8 + 2 + 16 = 26, so columns needing 700 ask for a window 726 wide.
    const int chrome = margins.left() + margins.right() + 2 * HistGrid->frameWidth() +
                       HistGrid->style()->pixelMetric(QStyle::PM_ScrollBarExtent, nullptr, HistGrid);
    int wanted = std::max(HistGrid->NeededWidth() + chrome, kMinimumWidth);
    const QScreen* screen = this->screen();
    if (screen) wanted = std::min(wanted, screen->availableGeometry().width());
    if (wanted != width()) {
        resize(wanted, height());
        // A window that now reaches past the right edge is centred horizontally on its screen: at
        // 726 wide in an area of 1920 it starts 597 from the left. Its vertical position is kept.
        if (screen && frameGeometry().right() > screen->availableGeometry().right()) {
            const QRect area = screen->availableGeometry();
            move(area.left() + (area.width() - frameGeometry().width()) / 2, y());
        }
    }
    fGridReady = true;
}
