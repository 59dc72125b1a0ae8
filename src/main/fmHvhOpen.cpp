// The history-file browser and the run of the history updater.
#include "fmHvhOpen.h"

#include "Clock.h"
#include "DialogService.h"
#include "Fmt.h"
#include "RichEditURL.h"
#include "TarqFiles.h"
#include "fmMain.h"
#include "fmSummary.h"
#include "uAppHints.h"
#include "uBaseData.h"
#include "uData.h"
#include "uFavorites.h"
#include "uHvcommon.h"
#include "uHvhList2.h"
#include "uLogging.h"
#include "uPause.h"
#include "uProfileIni.h"
#include "uStateAbbrev.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QScrollBar>
#include <QToolBar>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

namespace {

// Lets the user pick a history file from a tree of groups, states and files, and hands the choice
// back as path, semicolon and state code. InstallHistoryBrowser registers the entry point;
// ExecuteHvhOpenForm then creates the form, InitBrowser settles folder, extension, favourites and
// catalogue, and FillTree turns the catalogue into rows before the dialog runs. Rows keep
// catalogue indices, so a new catalogue must be followed by FillTree. The favourites are shared
// with the updater through its ini file, written before it runs and read back after. openBrowser
// keeps the browser to one at a time.
const QString kHvh = QStringLiteral(".hvh");
const QString kEzh = QStringLiteral(".ezh");
const QString kSearchPrompt = QStringLiteral("Type Filename Letters");
// Data roles on column 0 of a tree row: its kind, its catalogue index and its state code. They
// start at Qt::UserRole so they can't collide with the roles Qt uses itself.
constexpr int kKindRole = Qt::UserRole;
constexpr int kEntryRole = Qt::UserRole + 1;
constexpr int kStateRole = Qt::UserRole + 2;
// 500 ms apart: 15 minutes.
constexpr int kUpdaterChecks = 1800;

// Returns a reference to the static pointer so that the form's constructor can set it and its
// destructor can clear it. It doesn't own the form.
THvhOpenForm*& openBrowser() {
    static THvhOpenForm* form = nullptr;
    return form;
}

// The path must end in a slash, since the pattern is appended directly. A folder such as
// /data/ezh/ counts by its name even while it is empty.
bool IsEzhFolder(const QString& path) {
    return path.contains(QLatin1String("/ezh/"), Qt::CaseInsensitive) ||
           FilesMatch(path + QStringLiteral("*.ezh"));
}

// The updater's page; a setting, so a moved page needs no new program.
QString UpdaterDownloadPage() {
    const QString def = QStringLiteral("https://www.halvern.com/pellfetch.htm");
    tConfigData* cfg = ConfigData();
    return cfg ? cfg->GetString(cfg->MainSection, QStringLiteral("updaterpage"), def) : def;
}

// A lone slash is kept, so the root folder doesn't become an empty string; /a/b// becomes /a/b.
QString withoutTrailingSlash(QString folder) {
    while (folder.size() > 1 && folder.endsWith(QLatin1Char('/')))
        folder.chop(1);
    return folder;
}

// The file of that name in the folder, found without regard to case (catalogue names may differ in case
// from the disk's).
QString fileInFolder(const QString& folder, const QString& fileName) {
    // The exact name wins when it exists. Otherwise QDir's name filter, which ignores case by
    // default, can find ny06.hvh for NY06.hvh; of several hits the first by name is taken. With no
    // hit the exact path comes back, so callers must still test that the file exists.
    const QString exact = folder + fileName;
    if (QFileInfo::exists(exact)) return exact;
    const QStringList hits = QDir(folder).entryList({fileName}, QDir::Files, QDir::Name);
    return hits.isEmpty() ? exact : folder + hits.first();
}

} // namespace

// ---- Entry points ---------------------------------------------------------------------------------------

void ExecuteHvhOpenForm(const QString& currentFile, const QString& currentState, const QString& iniFolder,
                        const QString& updaterPath, QString& result) {
    // With a browser already open the call returns at once and leaves result as the caller set it.
    if (openBrowser()) return;
    // The default answer is the present history, so cancelling changes nothing.
    result = currentFile + QLatin1Char(';') + currentState;
    THvhOpenForm form;
    form.InitBrowser(currentFile, currentState, iniFolder, updaterPath);
    form.FillTree(currentFile, currentState);
    form.raise();
    ui::dialogs().execDialog(form);
    // An uncancelled choice can also be empty: pressing the button on a heading row means that no
    // history is wanted.
    if (!form.Cancelled()) result = form.Chosen();
}

// Returns true once the updater has run and no process by its names is left. It returns false when
// the program is missing or when the user gives up waiting, so callers refresh their files only on
// true.
bool RunHistoryUpdater(const QString& exePath, const QStringList& arguments) {
    if (exePath.isEmpty() || !QFileInfo::exists(exePath)) {
        const QString page = UpdaterDownloadPage();
        const QString text =
            Fmt(QStringLiteral(
                    "Pellfetch is apparently not installed or is being blocked by your anti-virus or "
                    "other protection software. This program is needed to update Halvern History "
                    "files from our web site.\n\nYou can, of course, update the files manually but "
                    "if you want to use this program please unblock s%s in your protection software "
                    "or re-install the program from our web site. The link to it is:\n\n"),
                {exePath}) +
            page + QStringLiteral("\n\nClick OK to go to the Halvern web site to install this free program.");
        if (ui::dialogs().message(QStringLiteral("Pellfetch not Installed"), text, ui::Icon::Warning,
                                  ui::Buttons::OkCancel) == ui::Answer::Ok)
            ui::openWebLink(page);
        return false;
    }
    LogFmt(QStringLiteral("RunHistoryUpdater %s"), {PathForDisplay(exePath)});
    RunAndWait(exePath, arguments);
    // The wait above covers the program started here, but a process by one of these names may
    // still be at work afterwards, so they are polled as well. The names are listed with and
    // without .exe.
    const QStringList names = {QStringLiteral("hvhhttp.exe"), QStringLiteral("pfsetup.exe"),
                               QStringLiteral("hvhhttp"), QStringLiteral("pfsetup")};
    for (;;) {
        // Events are processed between the checks so that the windows keep repainting during the
        // wait. Clicking OK in the message below starts another full round of checks.
        for (int check = 0; check < kUpdaterChecks; ++check) {
            if (!AnyProcessRunning(names)) return true;
            QCoreApplication::processEvents();
            PauseMs(500);
        }
        const ui::Answer answer = ui::dialogs().message(
            QStringLiteral("Pellfetch Problem"),
            QStringLiteral("It has been 15 minutes since pellfetch was started and it\nor PFsetup appears to "
                           "still be running.\n\nClick retry to wait up to another 15 minuts or cancel to "
                           "stop\nthis program. If Pellfetch or PFsetup has crashed, you may\nneed to use "
                           "windows task manager to \"end task\"."),
            ui::Icon::Warning, ui::Buttons::OkCancel);
        if (answer != ui::Answer::Ok) {
            Log(QStringLiteral("Pellfetch apparently hung. Ending program."));
            // Closing the windows the ordinary way still asks to save a changed history.
            QMetaObject::invokeMethod(qApp, &QApplication::closeAllWindows, Qt::QueuedConnection);
            // Queued behind the close request, so the windows are asked to close first. Both calls
            // wait for the event loop, which lets this function return false to its caller before
            // the program ends.
            QMetaObject::invokeMethod(qApp, &QCoreApplication::quit, Qt::QueuedConnection);
            return false;
        }
    }
}

void InstallHistoryBrowser() {
    InstallCatalogueFavorites();
    // The main window passes other programs' favourites announcements on to an open browser.
    TEvzeltMainForm::SetFavoritesForwarder([] {
        // False tells the main window that no browser was there to take the announcement.
        if (!openBrowser()) return false;
        openBrowser()->FavoritesChanged();
        return true;
    });
    // The callback receives the updater path before the ini folder, while ExecuteHvhOpenForm takes
    // them the other way round. Both are strings, so the compiler wouldn't notice a mix-up.
    SetHistoryBrowser(
        [](const QString& last, const QString& state, const QString& updater, const QString& ini) {
            // Stays empty when a browser is already open, because ExecuteHvhOpenForm then returns
            // without writing to it.
            QString result;
            ExecuteHvhOpenForm(last, state, ini, updater, result);
            return result;
        });
}

// ---- Form -----------------------------------------------------------------------------------------------

THvhOpenForm::THvhOpenForm(QWidget* parent) : QDialog(parent) {
    openBrowser() = this;
    setObjectName(QStringLiteral("HvhOpenForm"));
    setWindowTitle(QStringLiteral("Select History File"));
    // The actions must exist before the widgets, which put them into the menu and copy their texts
    // and tool tips.
    buildActions();
    buildWidgets();
    resize(672, 402);
}

// The favourites are written to the updater's ini file before fFavMenu is reset, because
// fFavorites points into an object handed over to that menu. Exceptions are logged here, since one
// leaving a destructor would end the program.
THvhOpenForm::~THvhOpenForm() {
    try {
        SyncUpdaterFavorites();
        fFavMenu.reset();
    } catch (const std::exception& e) {
        LogFmt(QStringLiteral("HvhOpenForm.FormDestroy - %s"), {QString::fromLocal8Bit(e.what())});
    }
    // The catalogue was given the raw fAbbrev pointer, so it goes before the members are
    // destroyed.
    fCatalogue.reset();
    if (openBrowser() == this) openBrowser() = nullptr;
}

// Builds the actions from one table that pairs the member to fill with its name, caption, shortcut
// and handler. A new command needs a row here, and a place in buildWidgets if it is to appear in
// the menu.
void THvhOpenForm::buildActions() {
    struct Command {
        QAction** action;
        const char* name;
        const char* caption;
        QKeySequence shortcut;
        void (THvhOpenForm::*handler)();
    };
    const Command commands[] = {
        {&acOpen, "acOpen", "Open", {}, &THvhOpenForm::BtnOpenClick},
        {&acAddtoFavorites, "acAddtoFavorites", "Add Favorite", {}, &THvhOpenForm::acAddFavoriteExecute},
        {&acRemoveFavorite,
         "acRemoveFavorite",
         "Remove Favorite",
         {},
         &THvhOpenForm::acRemoveFavoriteExecute},
        {&acClearAll, "acClearAll", "Remove all favorites", {}, &THvhOpenForm::acClearAllExecute},
        {&acShowOneNrFiles,
         "acShowOneNrFiles",
         "Show One Number Files",
         {},
         &THvhOpenForm::acShowOneNrFilesExecute},
        {&acShowDeadFiles, "acShowDeadFiles", "ShowDeadFiles", {}, &THvhOpenForm::acShowDeadFilesExecute},
        {&acRefresh, "acRefresh", "Refresh", {}, &THvhOpenForm::acRefreshExecute},
        {&acDeleteFile, "acDeleteFile", "Delete File", QKeySequence(Qt::CTRL | Qt::Key_Y),
         &THvhOpenForm::acDeleteFileExecute},
        {&acNewDir, "acNewDir", "Change Folder ...", {}, &THvhOpenForm::acNewDirExecute},
        {&acRunUpdater, "acRunUpdater", "Run Pellfetch", QKeySequence(Qt::CTRL | Qt::Key_L),
         &THvhOpenForm::acRunUpdaterExecute},
        {&acShowHints, "acShowHints", "Show Hiints", QKeySequence(Qt::CTRL | Qt::Key_I),
         &THvhOpenForm::acShowHintsExecute},
        {&acFileSummary, "acFileSummary", "acFileSummary", QKeySequence(Qt::ALT | Qt::Key_I),
         &THvhOpenForm::acFileSummaryExecute},
    };
    for (const Command& c : commands) {
        auto* action = new QAction(QString::fromUtf8(c.caption), this);
        action->setObjectName(QString::fromLatin1(c.name));
        action->setShortcut(c.shortcut);
        // Connected to triggered, not toggled: setChecked calls made in code to show a stored
        // state therefore don't run the handlers, which would rebuild the tree.
        connect(action, &QAction::triggered, this, c.handler);
        // Adding the action to the form makes its shortcut work even when no menu or button shows
        // it, as with the file summary.
        addAction(action);
        *c.action = action;
    }
    // Must come before InitBrowser and FillTree, because setChecked has no effect on an action
    // that isn't checkable.
    acShowOneNrFiles->setCheckable(true);
    acShowDeadFiles->setCheckable(true);
    acShowHints->setCheckable(true);
    acAddtoFavorites->setToolTip(QStringLiteral("Click to add selected lotto to your favorite buttons."));
    acExit = new QAction(QStringLiteral("Exit"), this);
    acExit->setObjectName(QStringLiteral("Exit1"));
    connect(acExit, &QAction::triggered, this, &QDialog::reject);
}

// Lays out the favourites bar, the tree and the bottom panel from top to bottom. The tree takes
// the stretch, so the other two keep their height when the window grows.
void THvhOpenForm::buildWidgets() {
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(0, 0, 0, 0);
    column->setSpacing(0);
    tbFavorites = new QToolBar(this);
    tbFavorites->setObjectName(QStringLiteral("tbFavorites"));
    tbFavorites->setToolTip(
        QStringLiteral("Right click on a file and choose \"Add Favorite\" to show your lotteries here."));
    tbFavorites->setMinimumHeight(26);
    column->addWidget(tbFavorites);

    vst1 = new QTreeWidget(this);
    vst1->setObjectName(QStringLiteral("vst1"));
    vst1->setHeaderLabels({QStringLiteral("Lottery"), QStringLiteral("Filename"), QStringLiteral("Drawings"),
                           QStringLiteral("Last Draw")});
    vst1->headerItem()->setTextAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
    vst1->setSelectionBehavior(QAbstractItemView::SelectRows);
    vst1->setAllColumnsShowFocus(true);
    vst1->setMouseTracking(true);
    vst1->setToolTip(QStringLiteral("Double-click to open a file, right-click for more options."));
    vst1->setContextMenuPolicy(Qt::CustomContextMenu);
    // The tree would otherwise take letter keys for its own keyboard search; the filter gives them
    // to the form's search first.
    vst1->installEventFilter(this);
    column->addWidget(vst1, 1);

    auto* popup = new QMenu(this);
    popup->setObjectName(QStringLiteral("pmTree"));
    for (QAction* a : {acOpen, acAddtoFavorites, acRemoveFavorite})
        popup->addAction(a);
    popup->addSeparator();
    for (QAction* a : {acClearAll, acShowOneNrFiles, acShowDeadFiles, acRefresh, acDeleteFile, acNewDir})
        popup->addAction(a);
    popup->addSeparator();
    popup->addAction(acExit);
    connect(vst1, &QWidget::customContextMenuRequested, this, [this, popup](const QPoint& at) {
        // A right click selects the row under it.
        if (QTreeWidgetItem* item = vst1->itemAt(at)) vst1->setCurrentItem(item);
        // A scroll area reports the menu position in viewport coordinates. Mapping it through the
        // tree itself would be off by the height of the header.
        popup->popup(vst1->viewport()->mapToGlobal(at));
    });

    Panel1 = new QWidget(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    auto* row = new QHBoxLayout(Panel1);
    BtnOpen = new QPushButton(QStringLiteral("Select"), Panel1);
    BtnOpen->setObjectName(QStringLiteral("BtnOpen"));
    // Push buttons in a dialog answer Enter by default. That is switched off on the panel's push
    // buttons, since FormKeyPress handles Enter for the whole window.
    BtnOpen->setAutoDefault(false);
    Button1 = new QPushButton(acAddtoFavorites->text(), Panel1);
    Button1->setObjectName(QStringLiteral("Button1"));
    Button1->setToolTip(acAddtoFavorites->toolTip());
    Button1->setAutoDefault(false);
    auto* searchBox = new QWidget(Panel1);
    auto* searchColumn = new QVBoxLayout(searchBox);
    searchColumn->setContentsMargins(0, 0, 0, 0);
    lbSrhProgress = new QLabel(QStringLiteral("Incremental Search Progress"), searchBox);
    lbSrhProgress->setObjectName(QStringLiteral("lbSrhProgress"));
    lbSrhProgress->setAlignment(Qt::AlignCenter);
    lbSrhProgress->hide();
    lbSearch = new QLabel(kSearchPrompt, searchBox);
    lbSearch->setObjectName(QStringLiteral("lbSearch"));
    lbSearch->setAlignment(Qt::AlignCenter);
    lbSearch->setToolTip(
        QStringLiteral("Type the state or country abbreviations\r\nfollowed by the pick-size to "
                       "quickly find\r\nthe lottery file you want. Ex: ny6 or frak."));
    searchColumn->addWidget(lbSrhProgress);
    searchColumn->addWidget(lbSearch);
    BtnUpdater = new QToolButton(Panel1);
    BtnUpdater->setObjectName(QStringLiteral("BtnUpdater"));
    BtnUpdater->setText(QStringLiteral("Pellfetch"));
    BtnUpdater->setToolTip(QStringLiteral("Start Pellfetch ( Ctrl + u )"));
    lbChange = new QLabel(QStringLiteral("Change"), Panel1);
    lbChange->setObjectName(QStringLiteral("lbChange"));
    lbFolder = new QLabel(QStringLiteral("Folder"), Panel1);
    lbFolder->setObjectName(QStringLiteral("lbFolder"));
    BtnNewDir = new QToolButton(Panel1);
    BtnNewDir->setObjectName(QStringLiteral("BtnNewDir"));
    BtnNewDir->setText(QStringLiteral("..."));
    BtnNewDir->setToolTip(QStringLiteral("Click to change to a different history folder"));
    btnCancel = new QPushButton(QStringLiteral("Cancel"), Panel1);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    btnCancel->setToolTip(QStringLiteral("Click to keep the same history."));
    btnCancel->setAutoDefault(false);
    row->addWidget(BtnOpen);
    row->addWidget(Button1);
    row->addWidget(searchBox, 1);
    row->addWidget(BtnUpdater);
    row->addWidget(lbChange);
    row->addWidget(lbFolder);
    row->addWidget(BtnNewDir);
    row->addWidget(btnCancel);
    column->addWidget(Panel1);

    connect(BtnOpen, &QPushButton::clicked, this, &THvhOpenForm::BtnOpenClick);
    connect(Button1, &QPushButton::clicked, acAddtoFavorites, &QAction::trigger);
    connect(vst1, &QTreeWidget::itemDoubleClicked, this, [this] { BtnOpenClick(); });
    // While FillTree clears and fills the tree, fReady is false and these changes are ignored. A
    // group or state row switches the button to its no-file caption.
    connect(vst1, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
        if (fReady) SetSelectButton(item && KindOf(item) == FileRow);
    });
    connect(BtnUpdater, &QToolButton::clicked, acRunUpdater, &QAction::trigger);
    connect(BtnNewDir, &QToolButton::clicked, acNewDir, &QAction::trigger);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    // Labels send no click signal, so eventFilter watches them for a mouse release and treats it
    // as the folder button.
    for (QLabel* label : {lbChange, lbFolder})
        label->installEventFilter(this);
}

// ---- Set-up ---------------------------------------------------------------------------------------------

void THvhOpenForm::SetExtension(const QString& extension) {
    // A given extension wins. With an empty one the folder decides, so fFolder must be set before
    // the call; a folder without .ezh files is taken as .hvh.
    if (!extension.isEmpty())
        fExtension = extension;
    else
        fExtension = FilesMatch(fFolder + QStringLiteral("*.ezh")) ? kEzh : kHvh;
}

// Must run once before FillTree. The order matters: the folder and extension come first, then the
// favourites menu and the state table, then a possible updater run, and last the catalogue, which
// thereby sees whatever the updater fetched.
void THvhOpenForm::InitBrowser(const QString& currentFile, const QString& currentState,
                               const QString& iniFolder, const QString& updaterPath) {
    fCurrentFile = currentFile;
    fCurrentState = currentState;
    fIniFolder = iniFolder;
    fUpdaterPath = updaterPath;
    // The updater gets its own folder as its one argument, or an empty string when no path is
    // known.
    fUpdaterArgs = {updaterPath.isEmpty() ? QString()
                                          : FolderWithBackslash(QFileInfo(updaterPath).absolutePath())};

    auto favorites = std::make_unique<tFavorites>();
    // A plain pointer kept for direct use; ownership moves into fFavMenu further down. Moving the
    // unique_ptr doesn't move the object, so the pointer stays good for as long as the menu keeps
    // it.
    fFavorites = favorites.get();
    tHvcommon& common = fFavorites->Common();
    const QFileInfo current(currentFile);
    if (!currentFile.isEmpty() && current.isFile()) {
        fFolder = FolderWithBackslash(current.absolutePath());
        // NY06.HVH gives .hvh. A name without a dot gives an empty string, which makes
        // SetExtension judge by the folder's content.
        const QString suffix = current.fileName().contains(QLatin1Char('.'))
                                   ? QLatin1Char('.') + current.suffix().toLower()
                                   : QString();
        SetExtension(suffix);
    } else if (common.UseEzhFiles()) {
        fExtension = kEzh;
        fFolder = FolderWithBackslash(common.GetEzhDir());
    } else {
        fExtension = kHvh;
        fFolder = FolderWithBackslash(common.GetHvhDir());
    }

    fShowOneNrFiles = common.ShowOneNrFiles;
    fShowDeadFiles = common.ShowDeadFiles;
    acShowOneNrFiles->setChecked(fShowOneNrFiles);
    acShowDeadFiles->setChecked(fShowDeadFiles);
    common.SetShowOneNrFiles(fShowOneNrFiles);
    common.SetShowDeadFiles(fShowDeadFiles);

    // Inside the menu folder the controls for changing folder start hidden; Ctrl+U brings them
    // out.
    ShowFolderControls(!InMenuFolder(fFolder));

    fAbbrev = std::make_unique<tStateAbbrev>();
    fFavMenu = std::make_unique<tFavMenu>(fFolder, fExtension, tbFavorites, std::move(favorites));
    connect(fFavMenu.get(), &tFavMenu::favoriteChosen, this, &THvhOpenForm::WMFavoriteChosen);
    connect(fFavMenu.get(), &tFavMenu::favoritesEdited, this, &THvhOpenForm::WMFavoritesEdited);

    // A folder without at least two usable histories wants the updater to fetch them.
    int score = 0;
    // A file that passes the one-number filter scores one point, and a name containing pa0640
    // scores one more. So pa0640.hvh alone reaches 2 and is enough, while a single other file
    // scores 1 and starts the updater.
    const QStringList files = QDir(fFolder).entryList({QStringLiteral("*") + fExtension},
                                                      QDir::Files | QDir::Hidden | QDir::System);
    for (const QString& name : files) {
        if (PassesOneNumberFilter(name)) ++score;
        if (name.toLower().contains(QLatin1String("pa0640"))) ++score;
        if (score > 1) break;
    }
    // fReady is still false here, so acRunUpdaterExecute returns before it touches the tree. It
    // does use fFavMenu, which must exist by now.
    if (score < 2) acRunUpdaterExecute();
    MakeCatalogue();
    fReady = true;
}

// The action is hidden along with the labels and the button, so the context menu doesn't offer a
// folder change that the panel conceals.
void THvhOpenForm::ShowFolderControls(bool on) {
    lbChange->setVisible(on);
    lbFolder->setVisible(on);
    BtnNewDir->setVisible(on);
    acNewDir->setVisible(on);
}

// Replaces the catalogue for the current folder and extension. Rows already in the tree still
// carry indices into the old one until FillTree has run.
void THvhOpenForm::MakeCatalogue() {
    fCatalogue = std::make_unique<THvhList2>(fFolder, fAbbrev.get(), fExtension);
}

// Looks for 01 straight after a two-letter or a three-letter prefix, so ny01 and abc01 are both
// held back. Names too short to have those characters pass, because mid then returns less than two
// of them.
bool THvhOpenForm::PassesOneNumberFilter(const QString& name) const {
    if (fShowOneNrFiles) return true;
    return name.mid(2, 2) != QLatin1String("01") && name.mid(3, 2) != QLatin1String("01");
}

// ---- The tree -------------------------------------------------------------------------------------------

int THvhOpenForm::KindOf(const QTreeWidgetItem* item) {
    // The -1 for a null item matches no row kind, so callers can pass the current item without
    // testing it first.
    return item ? item->data(0, kKindRole).toInt() : -1;
}

int THvhOpenForm::EntryOf(const QTreeWidgetItem* item) {
    // Catalogue indices in use start at 1, so 0 stands for no entry.
    return item ? item->data(0, kEntryRole).toInt() : 0;
}

QString THvhOpenForm::StateOf(const QTreeWidgetItem* item) {
    return item ? item->data(0, kStateRole).toString() : QString();
}

// Rebuilds the tree from the catalogue and selects the wanted file, if it is listed. It also puts
// the dialog back to its uncommitted state, so it serves both the first show and the refreshes. An
// empty file name selects no row.
void THvhOpenForm::FillTree(const QString& fileToSelect, const QString& stateCode) {
    fReady = false;
    // The refresh and the updater drop the catalogue before they call this, and it is made anew
    // here.
    if (!fCatalogue && !fFolder.isEmpty()) MakeCatalogue();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    setProperty("helpContext", 10900);
    acShowHints->setChecked(AppHints().Enabled);
    // Holds until BtnOpenClick or WMFavoriteChosen clears it, so closing the window in some other
    // way counts as a cancel.
    fCancelled = true;
    setWindowTitle(QStringLiteral("Select History File - ") + withoutTrailingSlash(fFolder.toLower()));
    const QString name = BareFileName(fileToSelect);
    SetSelectButton(!name.isEmpty());

    vst1->clear();
    // Clearing the tree has deleted its items, so the old pointer must not be kept for showEvent.
    fRowToSelect = nullptr;
    QTreeWidgetItem* fallback = nullptr;
    // Starting at 40 characters keeps the first column reasonably wide when the game names are
    // short.
    int longest = 40;
    if (fCatalogue) {
        const QString dateFormat = NormaliseShortDateFormat(platform::LocaleInfo::shortDateFormat());
        QTreeWidgetItem* group = nullptr;
        QTreeWidgetItem* state = nullptr;
        QString lastGroup, lastState;
        const THvhList2& list = *fCatalogue;
        // VisibleCount is the last index, not one past it, hence the comparison with <=.
        for (int i = list.FirstIndex(); i <= list.VisibleCount(); ++i) {
            const QString g = list.GroupName(i), code = list.StateCodeAt(i);
            // A heading is added when the group differs from the previous entry's, which relies on
            // the catalogue keeping a group's entries together; a group that came back later would
            // get a second heading.
            if (!group || g != lastGroup) {
                group = new QTreeWidgetItem(vst1, {g});
                group->setData(0, kKindRole, int(GroupRow));
                group->setData(0, kEntryRole, i);
                lastGroup = g;
                // Forces a new state row under the new group, even when the state code is the same
                // as in the last entry.
                state = nullptr;
            }
            if (!state || code != lastState) {
                state = new QTreeWidgetItem(group, {list.StateNameAt(i)});
                state->setData(0, kKindRole, int(StateRow));
                state->setData(0, kEntryRole, i);
                state->setData(0, kStateRole, code);
                lastState = code;
            }
            const QString game = list.ShortGameNameAt(i).trimmed();
            // An entry that isn't primary gets the state's name in capitals before the game, which
            // tells it apart from the primary ones.
            const QString lottery =
                list.IsPrimaryAt(i) ? game : list.StateNameAt(i).toUpper() + QLatin1Char(' ') + game;
            auto* file =
                new QTreeWidgetItem(state, {lottery, list.FileNameAt(i),
                                            Fmt(QStringLiteral("%.0n"), {double(list.DrawingCountAt(i))}),
                                            list.LastDateAt(i).toString(dateFormat)});
            file->setTextAlignment(2, Qt::AlignRight | Qt::AlignVCenter);
            file->setData(0, kKindRole, int(FileRow));
            file->setData(0, kEntryRole, i);
            file->setData(0, kStateRole, code);
            longest = std::max(longest, int(game.size()));
            // A file can be listed under more than one state. The row with the wanted state wins;
            // otherwise the last other match is used. With rows under ny and nj, the state nj
            // picks the second, and an unknown state picks whichever came last.
            if (!name.isEmpty() && list.FileNameAt(i).compare(name, Qt::CaseInsensitive) == 0) {
                if (code == stateCode)
                    fRowToSelect = file;
                else
                    fallback = file;
            }
        }
    } else {
        Log(QStringLiteral("Hfl was not assigned"));
    }
    vst1->expandAll();
    if (!fRowToSelect) fRowToSelect = fallback;
    if (fRowToSelect) SelectRow(fRowToSelect);
    vst1->setVisible(true);
    PaintFavorites();
    SetSearchText(QString());
    // Sized on the first fill only, so a refresh keeps the widths and window size the user has set
    // since.
    if (fFirstShow) SizeColumns(longest);
    fFirstShow = false;
    fReady = true;
    QApplication::restoreOverrideCursor();
    vst1->setEnabled(true);
}

// The name alone isn't enough, because the same file can stand under several states: the
// favourite's FolderOf value must also equal the row's state code, without regard to case.
bool THvhOpenForm::IsFavoriteRow(const QTreeWidgetItem* item) const {
    if (!fFavorites || KindOf(item) != FileRow) return false;
    const int i = fFavorites->IndexOf(RowFileName(item));
    return i >= 0 && fFavorites->FolderOf(i).compare(StateOf(item), Qt::CaseInsensitive) == 0;
}

// Resets ordinary rows as well as marking favourites, so it can be called after a removal without
// rebuilding the tree. It must follow each change to the favourites for the colours to be right.
void THvhOpenForm::PaintFavorites() {
    for (QTreeWidgetItemIterator it(vst1); *it; ++it) {
        QTreeWidgetItem* item = *it;
        if (KindOf(item) != FileRow) continue;
        const bool favorite = IsFavoriteRow(item);
        for (int c = 0; c < vst1->columnCount(); ++c) {
            QFont font = item->font(c);
            font.setBold(favorite);
            item->setFont(c, font);
            // An empty QVariant removes the stored colour, so the row returns to the palette's
            // text colour.
            item->setData(c, Qt::ForegroundRole, favorite ? QVariant(QColor(Qt::blue)) : QVariant());
        }
    }
}

// Returns the catalogue's name, to which callers add fExtension when they need a file on disk.
// Group and state rows, a dropped catalogue and an index outside 1..VisibleCount give an empty
// string.
QString THvhOpenForm::RowFileName(const QTreeWidgetItem* item) const {
    if (!fCatalogue || KindOf(item) != FileRow) return QString();
    const int i = EntryOf(item);
    return i >= 1 && i <= fCatalogue->VisibleCount() ? fCatalogue->FileNameAt(i) : QString();
}

// Null when the current row is a heading or there is none, which is how the commands know that no
// file is selected.
QTreeWidgetItem* THvhOpenForm::FileRowItem() const {
    QTreeWidgetItem* item = vst1->currentItem();
    return KindOf(item) == FileRow ? item : nullptr;
}

void THvhOpenForm::SelectRow(QTreeWidgetItem* item) {
    vst1->setCurrentItem(item);
    vst1->scrollToItem(item, QAbstractItemView::PositionAtTop);
    // Eight rows stay above it where the tree allows.
    QScrollBar* bar = vst1->verticalScrollBar();
    // The bar counts rows only in per-item mode; in per-pixel mode the 8 would mean pixels. Going
    // below the start does no harm, since the bar limits its value: 3 less 8 ends at 0.
    if (vst1->verticalScrollMode() == QAbstractItemView::ScrollPerItem) bar->setValue(bar->value() - 8);
    BtnOpen->setEnabled(true);
    SetSelectButton(KindOf(item) == FileRow);
}

// The button stays usable without a file row, because BtnOpenClick then returns an empty choice,
// meaning no history.
void THvhOpenForm::SetSelectButton(bool file) {
    BtnOpen->setText(file ? QStringLiteral("Select") : QStringLiteral("No File"));
    BtnOpen->setToolTip(file ? QStringLiteral("Click to Select this file")
                             : QStringLiteral("Click to choose \"No History Selected\""));
}

// Derives the column widths from sample texts in the tree's font, so they follow the font size.
// With longest at 40 the first column has room for 45 capital Cs.
void THvhOpenForm::SizeColumns(int longest) {
    const QFontMetrics m(vst1->font());
    const int w0 = m.horizontalAdvance(QString(longest + 5, QLatin1Char('C')));
    const int w1 = m.horizontalAdvance(QStringLiteral("##########"));
    const int w3 = m.horizontalAdvance(QStringLiteral("##/##/######"));
    vst1->setColumnWidth(0, w0);
    vst1->setColumnWidth(1, w1);
    vst1->setColumnWidth(2, w1);
    vst1->setColumnWidth(3, w3);
    int width = w0 + 2 * w1 + w3 + 24;
    if (const QScreen* s = screen()) {
        width = std::min(width, s->availableGeometry().width());
        resize(width, height());
        // Centres the window across the screen's free area and leaves its height on the screen
        // alone: 900 wide on a free width of 1920 starting at 0 gives x 510.
        move(s->availableGeometry().left() + (s->availableGeometry().width() - width) / 2, y());
    } else {
        resize(width, height());
    }
    lbSearch->setText(QStringLiteral("Type filename letters"));
}

// FillTree selected and scrolled before the window had its final layout, so both are repeated once
// it is shown. The focus goes to the tree so that typing searches at once.
void THvhOpenForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    if (fRowToSelect) {
        vst1->setCurrentItem(fRowToSelect);
        vst1->scrollToItem(fRowToSelect);
        vst1->setFocus();
    }
}

// ---- Choosing -------------------------------------------------------------------------------------------

void THvhOpenForm::BtnOpenClick() {
    fChosen.clear();
    fCancelled = false;
    const QTreeWidgetItem* item = FileRowItem();
    // Without a file row the dialog is accepted with an empty choice, which stands for no history.
    if (!item || !fCatalogue) {
        accept();
        return;
    }
    const QString path = fileInFolder(fFolder, RowFileName(item) + fExtension);
    // The same path, semicolon and state form that ExecuteHvhOpenForm builds for the default
    // answer.
    fChosen = path + QLatin1Char(';') + fCatalogue->StateCodeAt(EntryOf(item));
    // The catalogue can still list a file that has since gone from the disk, so the path is tested
    // before the dialog accepts it.
    if (QFileInfo::exists(path)) {
        accept();
        return;
    }
    ui::dialogs().information(
        QStringLiteral("Select History File"),
        QStringLiteral("The history file for this favorite is missing.\nPlease select a "
                       "different favorite or run\nthe updater to get the file back."),
        this);
    reject();
}

// A click on a favourite button closes the browser at once, whatever row is selected in the tree.
void THvhOpenForm::WMFavoriteChosen() {
    fChosen = fFavMenu->LastClicked();
    fCancelled = false;
    accept();
}

void THvhOpenForm::WMFavoritesEdited() {
    // Saving announces the change to the other programs.
    fFavorites->Save();
    PaintFavorites();
}

// Answers an announcement from another program, so it reloads and redraws but doesn't save: a save
// would announce the change again. It does nothing until InitBrowser has made the menu.
void THvhOpenForm::FavoritesChanged() {
    if (!fFavMenu) return;
    fFavorites->Reload();
    fFavMenu->Refresh();
    PaintFavorites();
}

// ---- Keys -----------------------------------------------------------------------------------------------

bool THvhOpenForm::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        // Delete acts on the selected row, as the menu's command does, and asks first.
        if (watched == vst1 && key->key() == Qt::Key_Delete && key->modifiers() == Qt::NoModifier) {
            acDeleteFileExecute();
            return true;
        }
        // Returning true keeps a handled key from the tree; keys that neither method wants go on
        // to it as usual.
        if (FormKeyDown(key) || FormKeyPress(key)) return true;
    } else if (event->type() == QEvent::MouseButtonRelease && (watched == lbChange || watched == lbFolder)) {
        acNewDirExecute();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

// Takes keys that reach the dialog while the focus is somewhere other than the tree, and treats
// them the same way as eventFilter does.
void THvhOpenForm::keyPressEvent(QKeyEvent* event) {
    if (FormKeyDown(event) || FormKeyPress(event)) return;
    QDialog::keyPressEvent(event);
}

bool THvhOpenForm::FormKeyDown(QKeyEvent* event) {
    // Ctrl must be the only modifier. Ctrl with Shift, or with a keypad digit, which carries its
    // own modifier, is left to others.
    if (event->modifiers() != Qt::ControlModifier) return false;
    const int key = event->key();
    if (key == Qt::Key_U) {
        if (InMenuFolder(fFolder)) ShowFolderControls(true);
        return true;
    }
    if (key >= Qt::Key_0 && key <= Qt::Key_9) {
        // The digits follow the buttons from the left: Ctrl+1 clicks index 0, Ctrl+9 index 8, and
        // Ctrl+0 the tenth at index 9.
        if (fFavMenu) fFavMenu->ClickButton(key == Qt::Key_0 ? 9 : key - Qt::Key_1);
        return true;
    }
    return false;
}

// Handles the typed search together with Enter and Escape. Shift and the keypad are allowed, while
// Ctrl and Alt combinations are refused so that the shortcuts still work.
bool THvhOpenForm::FormKeyPress(QKeyEvent* event) {
    if (event->modifiers() & ~(Qt::ShiftModifier | Qt::KeypadModifier)) return false;
    switch (event->key()) {
    case Qt::Key_Backspace:
        // On an empty text left(-1) returns the whole string, which is empty too. Shortening the
        // text starts no new search, so the selected row stays.
        SetSearchText(fSearchText.left(fSearchText.size() - 1));
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (BtnOpen->isEnabled()) BtnOpenClick();
        return true;
    case Qt::Key_Escape:
        reject();
        return true;
    case Qt::Key_Space:
        SetSearchText(QString());
        return true;
    default:
        break;
    }
    const QString text = event->text();
    // One ASCII letter or digit is accepted; dead keys, symbols and accented letters go back
    // unhandled.
    if (text.size() != 1 || !text[0].isLetterOrNumber() || text[0].unicode() > 127) return false;
    const QChar c = text[0].toLower();
    // 0 and 1 after a letter are taken as typed, since a two-digit size may begin with them: ny, 1
    // and 0 give ny10.
    QString search = fSearchText;
    // Pick sizes are two digits in file names: "ny6" looks for "ny06".
    if (c >= QLatin1Char('2') && c <= QLatin1Char('9') && !search.isEmpty() && search.back().isLetter())
        search += QLatin1Char('0');
    SetSearchText(search + c);
    // When the longer text finds nothing, the search starts again with the new character alone;
    // after a failed nyz, z is tried. If that fails too the text is cleared, so what is displayed
    // has a matching row.
    if (!FindIncremental()) {
        SetSearchText(QString(c));
        if (!FindIncremental()) SetSearchText(QString());
    }
    return true;
}

void THvhOpenForm::SetSearchText(const QString& text) {
    fSearchText = text;
    lbSearch->setText(text.isEmpty() ? kSearchPrompt : text);
    lbSrhProgress->setVisible(!text.isEmpty());
}

// Searches from the top each time, so the first matching row wins. The text may match the file
// name or the state code followed by the name: frak finds a file ak05 listed under fr. The
// comparison is case-sensitive and the typed text is lower case. An empty text would match the
// first file row.
bool THvhOpenForm::FindIncremental() {
    if (!fCatalogue) return false;
    for (QTreeWidgetItemIterator it(vst1); *it; ++it) {
        QTreeWidgetItem* item = *it;
        if (KindOf(item) != FileRow) continue;
        const QString name = RowFileName(item);
        if (name.startsWith(fSearchText) || (StateOf(item) + name).startsWith(fSearchText)) {
            SelectRow(item);
            vst1->setFocus();
            return true;
        }
    }
    return false;
}

// ---- Actions --------------------------------------------------------------------------------------------

void THvhOpenForm::acAddFavoriteExecute() {
    // File rows are made from fCatalogue, so it is used below without a check of its own.
    const QTreeWidgetItem* item = FileRowItem();
    if (!item || !fFavMenu) return;
    const int i = EntryOf(item);
    const QString name = RowFileName(item);
    fFavMenu->AddFavorite(fFolder + name + fExtension, fCatalogue->ShortGameNameAt(i), StateOf(item),
                          fCatalogue->LocationCodeOf(name));
    PaintFavorites();
}

void THvhOpenForm::acRemoveFavoriteExecute() {
    const QTreeWidgetItem* item = FileRowItem();
    if (!item || !fFavMenu) return;
    // The favourite is removed by file name alone; the state of the row plays no part.
    fFavMenu->RemoveFavorite(RowFileName(item));
    PaintFavorites();
}

void THvhOpenForm::acClearAllExecute() {
    if (!fFavMenu) return;
    fFavMenu->ClearAll();
    PaintFavorites();
}

void THvhOpenForm::acShowOneNrFilesExecute() {
    fShowOneNrFiles = acShowOneNrFiles->isChecked();
    // Stored before the refresh, so whatever reads the setting while the catalogue is rebuilt
    // finds the new value.
    if (fFavorites) fFavorites->Common().SetShowOneNrFiles(fShowOneNrFiles);
    acRefreshExecute();
}

void THvhOpenForm::acShowDeadFilesExecute() {
    fShowDeadFiles = acShowDeadFiles->isChecked();
    if (fFavorites) fFavorites->Common().SetShowDeadFiles(fShowDeadFiles);
    acRefreshExecute();
}

void THvhOpenForm::acShowHintsExecute() {
    AppHints().Enabled = acShowHints->isChecked();
}

// Discards the catalogue and its list file in the folder, then fills the tree afresh. The selected
// row is kept if there is one; otherwise the history the browser was opened with is looked for.
void THvhOpenForm::acRefreshExecute() {
    if (!fCatalogue) return;
    QString name = fCurrentFile.isEmpty() ? QString() : QFileInfo(fCurrentFile).fileName();
    QString state = fCurrentState;
    if (const QTreeWidgetItem* item = FileRowItem()) {
        name = RowFileName(item) + fExtension;
        state = StateOf(item);
    }
    // The name and state had to be read first, because RowFileName returns an empty string once
    // the catalogue is gone.
    fCatalogue.reset();
    QFile::remove(fFolder + QString::fromLatin1(kHvhListFileName));
    FillTree(name.isEmpty() ? QString() : fFolder + name, state);
}

// Moves the selected file to the trash after asking. If that fails, the row and the favourites
// stay as they were, so the tree still agrees with the disk.
void THvhOpenForm::acDeleteFileExecute() {
    QTreeWidgetItem* item = FileRowItem();
    if (!item) return;
    const QString name = RowFileName(item);
    const QString path = fileInFolder(fFolder, name + fExtension);
    if (!ui::dialogs().askYesNo(QStringLiteral("Delete File"),
                                Fmt(QStringLiteral("Move %s to the trash?"), {path}), ui::Icon::Question,
                                this))
        return;
    if (!QFile::moveToTrash(path)) {
        LogFmt(QStringLiteral("HvhOpenForm: %s could not be moved to the trash."), {PathForDisplay(path)});
        return;
    }
    LogFmt(QStringLiteral("HvhOpenForm: %s moved to the trash."), {PathForDisplay(path)});
    // Saved at once, so that other programs don't keep a favourite whose file is no longer there.
    if (fFavorites && fFavorites->IndexOf(name) >= 0) {
        fFavMenu->RemoveFavorite(name);
        fFavorites->Save();
    }
    QTreeWidgetItem* parent = item->parent();
    QTreeWidgetItem* next = nullptr;
    if (parent) {
        // The following sibling must be found before the item is deleted. For the last child,
        // child() returns null and no row is selected here.
        const int at = parent->indexOfChild(item);
        next = parent->child(at + 1);
    }
    // Deleting the item takes it out of the tree. The catalogue keeps its entry, so the indices
    // stored in the other rows still fit.
    delete item;
    if (next) SelectRow(next);
    PaintFavorites();
}

void THvhOpenForm::acNewDirExecute() {
    const QString chosen =
        ui::dialogs().folderName(QStringLiteral("Change History File folder"), fFolder, this);
    if (chosen.isEmpty()) return;
    // The trailing slash is needed by the patterns below and by the comparison with fFolder.
    const QString dir = FolderWithBackslash(chosen);
    // Only a folder of histories (or the updater's own) can be taken.
    if (!IsEzhFolder(dir) && !FilesMatch(dir + QStringLiteral("hvhhttp*")) &&
        !FilesMatch(dir + QStringLiteral("*.hvh"))) {
        LogFmt(QStringLiteral("HvhOpenForm: %s holds no history files."), {PathForDisplay(dir)});
        return;
    }
    if (dir == fFolder) return;
    // Read before the folder and extension change, while the row still belongs to the old
    // catalogue. The same file name is then looked for in the new folder.
    QString rowName;
    if (const QTreeWidgetItem* item = FileRowItem()) rowName = RowFileName(item) + fExtension;
    fFolder = dir;
    fExtension = IsEzhFolder(dir) ? kEzh : kHvh;
    // The menu keeps its own folder and extension, so both are passed on before it is refreshed.
    fFavMenu->SetFolder(fFolder);
    fFavMenu->SetExtension(fExtension);
    MakeCatalogue();
    FillTree(rowName.isEmpty() ? QString() : fFolder + rowName, fCurrentState);
    fFavMenu->Refresh();
    PaintFavorites();
}

// Hands the favourites to the updater, runs it, and takes back what it left in the ini file. When
// the run fails or is given up, the import and the rebuild are skipped.
void THvhOpenForm::acRunUpdaterExecute() {
    SyncUpdaterFavorites();
    if (!RunHistoryUpdater(fUpdaterPath, fUpdaterArgs)) return;
    ImportUpdaterFavorites(fFolder);
    fFavMenu->Refresh();
    if (!fReady) return; // the browser is still being set up and fills its tree next
    QString rowName;
    if (const QTreeWidgetItem* item = FileRowItem()) rowName = RowFileName(item) + fExtension;
    // Dropped so that FillTree builds a new catalogue with the fetched files. The selected row's
    // name was read above, while the old one still existed.
    fCatalogue.reset();
    FillTree(rowName.isEmpty() ? QString() : fFolder + rowName, fCurrentState);
    fFavMenu->Refresh();
    PaintFavorites();
}

void THvhOpenForm::acFileSummaryExecute() {
    if (fCatalogue) ExecuteSummaryForm(this, *fCatalogue);
}

// ---- The updater's favourites ---------------------------------------------------------------------------

void THvhOpenForm::SyncUpdaterFavorites() {
    if (fFolder.isEmpty() || !fFavorites) return;
    const QString ini = fileInFolder(fFolder, QStringLiteral("hvhhttp.ini"));
    // Only an existing ini file is written to; none is created in a folder the updater doesn't
    // use.
    if (!QFileInfo::exists(ini)) return;
    env::tProfileIni(ini).WriteString(QStringLiteral("hvhhttp"), QStringLiteral("favorites"),
                                      fFavorites->CommaList());
    Log(QStringLiteral("Updater Ini file favorites synced with favorites"));
}

// Adds the files named in the updater's ini file to the favourites. An ini file that can't be
// opened leaves them alone, while one without a favourites entry clears them.
void THvhOpenForm::ImportUpdaterFavorites(const QString& folder) {
    if (folder.isEmpty() || !fFavorites) return;
    QFile file(fileInFolder(folder, QStringLiteral("hvhhttp.ini")));
    if (!file.open(QIODevice::ReadOnly)) return;
    QString t = QString::fromUtf8(file.readAll()).toLower() + QLatin1Char(',');
    qsizetype at = t.indexOf(QLatin1String("favorites"));
    if (at < 0) {
        fFavorites->Clear();
        return;
    }
    // Skips the nine letters of the key, then cuts at the equals sign and at the line end. From
    // favorites=ny06,pa05 followed by another line, ny06,pa05 is left. Without an equals sign
    // nothing is left and no name is added.
    t = t.mid(at + 9);
    at = t.indexOf(QLatin1Char('='));
    t = at < 0 ? QString() : t.mid(at + 1);
    at = t.indexOf(QRegularExpression(QStringLiteral("[\r\n]")));
    if (at >= 0) t = t.left(at);
    // Built fresh from the folder, because the updater may have added files that fCatalogue, if it
    // exists at all, doesn't know.
    const THvhList2 list(folder, fAbbrev.get(), fExtension);
    for (QString name : t.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        name = name.trimmed();
        const int k = list.IndexOfFile(name);
        // Skips blanks, files the folder doesn't hold, and names that are favourites already, so
        // running the updater again adds no duplicates.
        if (name.isEmpty() || k < 1 || fFavorites->IndexOf(name) >= 0) continue;
        fFavorites->Add(name, list.ShortGameNameAt(k), list.FileKeyAt(k), list.LocationCodeOf(name));
    }
}
