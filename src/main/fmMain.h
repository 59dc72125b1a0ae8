// The program's main window: it shows the settings object's current history, its caption, record count and
// range, asks to save a changed history, and runs the program's start-up and shut-down.
#pragma once

#include "HistoryGrid.h"
#include "SummaryStats.h"

#include <QMainWindow>
#include <QRect>
#include <QStringList>
#include <QVariantList>
#include <functional>
#include <memory>

class QAction;
class QComboBox;
class QFrame;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QMenu;
class QStackedWidget;
class QTimer;
class QToolButton;
class tHvh;
class tbatchList;
namespace ui {
class StringGrid;
}

// The application title as the user sees it in captions and messages.
inline constexpr char kApplicationTitle[] = "Evenor Zelt";

// Prints the history grid as report 2, after the print dialog when show is set; true when it printed.
bool PrintGameHistory(tHvh& history, ui::StringGrid& grid, bool show);

class TEvzeltMainForm : public QMainWindow {
    Q_OBJECT
public:
    // args: the command line, program first. Runs the whole start-up; an error is shown and raised again.
    explicit TEvzeltMainForm(const QStringList& args, QWidget* parent = nullptr);
    ~TEvzeltMainForm() override;

    // Asks to save a changed history; true when the user cancelled (or the save failed), so the caller
    // must keep the history. save off: the history is emptied afterwards; on: it is saved.
    bool AskSaveChanges(bool save);
    // Shows the history file (a bare name is looked up in the history folder); true when one was loaded.
    bool ShowHistory(const QString& fileName, bool applyFilter);
    // Recomputes the statistics, fits the grid to the drawings and updates caption and status texts.
    void RefreshHistory(bool modified);
    // A chart changed the active range.
    void Recalc();
    void UpdateCaption();
    void UpdateRecordStatus(int count);
    void UpdateRangeLabel();
    void UpdateWebSiteHint();
    void SetEditMode(bool on);
    bool EditMode() const { return fEditMode; }
    // A later start of the program asked this copy to show itself.
    void RestoreAndRaise();
    // A file handed over by a later start: opened as Open History opens a file, after the save question.
    void OpenHandedFile(const QString& file);
    // The file the command line names: its first argument unless that is a switch.
    static QString CommandLineFile(const QStringList& args);

    tHvh* Hvh() const { return fHvh; }
    const tSummaryStats& Stats() const { return HistGrid->Stats(); }
    bool FirstRun() const { return fFirstRun; }
    bool BatchMode() const { return fBatchMode; }

    // The save command: saves a loaded, modified history through the settings object; true when saved.
    bool acSaveHistoryExecute();

    // ---- Drawing editing commands (fmMainEdit.cpp) ----
    void acAddDrawExecute();
    void acInsertDrawingExecute();
    void acInsertDateExecute();
    void acInsertDrawOnlyExecute();
    void acEditDateExecute();
    void acEditNumbersExecute();
    void acEditBallsetExecute();
    void acDeleteDrawingExecute();
    void acDeleteDateOnlyExecute();
    void acDeleteNumbersExecute();
    // entry: 0-based entry of the "Delete Range" menu; the last one asks for the range.
    void acDeleteRangeExecute(int entry);
    void acCopyDrawExecute();
    void acPasteSpecialExecute();
    void acGoToDateExecute();
    void acGotoDrawNrExecute();
    // Asks the edit guard; true refuses the edit (sorted or filtered view not reloaded, read-only file).
    bool RefuseEdit();
    // The texts of the "Delete Range" entries, one per structure, then the entry that asks for a range.
    QStringList DeleteRangeEntries() const;
    QMenu* DeleteRangeMenu() const { return pmDeleteRange; }
    // Inserts a drawing of the text's numbers before the row; true when one was inserted.
    bool DropDrawingText(const QString& text, int row);
    bool CanDropAt(int col, int row) const;
    void HistGridDblClickCell(int col, int row);
    int NumbersColumn() const;
    int BallsetColumn() const;
    // 0 when there is no proposal.
    int ProposeBallset(int row) const;
    bool SkipSameDayBonus(int d, int position) const;
    bool NoRecentBallsets(int row) const;
    int LastEditorResult() const { return fLastResult; }

    // Export of the history grid to a text file (fmMainExport.cpp).
    void acExportExecute();

    // ---- File, tool and batch-update commands (fmMainFile.cpp) ----
    void acOpenHistoryExecute();
    void acOpenNewExecute();
    void acSaveAsExecute();
    void acConvertExecute();
    void acReloadFileExecute();
    void acShowUnfilteredExecute();
    void acShowSortedExecute();
    void acFilePropertiesExecute();
    void acImportExecute();
    void acRangeExecute();
    void acKillDupesExecute();
    void acHvrAzazadaExecute();
    void acBatchStartExecute();
    void acBatchNextExecute();
    void acBatchPrevExecute();
    void acBatchFinishExecute();
    void SetBatchMode(bool on);
    // direction: +1 the next due file, -1 the previous one.
    void BatchStep(int direction);
    // Starts a new batch log beside the program ini, keeping the two before it as ".1" and ".2".
    void StartBatchLog(const QString& file);
    void BatchLog(const QString& text);
    void BatchLogFmt(const QString& format, const QVariantList& args);
    QString BatchLogPath() const;
    // What a batch step does with the file it opened: by default the add-drawing wizard; a test installs
    // its own entry of drawings.
    static std::function<void(TEvzeltMainForm&)> BatchEntry;

    // The run-time filters (fmMainFilter.cpp): asks to save unsaved edits, closes the charts, runs the
    // filters dialog and shows the drawings it left in memory.
    void acChartORunExecute();

    // A named command of the window running handler; the action table gives it its shortcut and place.
    QAction* MakeCommand(const char* name, const char* caption, void (TEvzeltMainForm::*handler)());

    // Find, Find Missing and the ballset re-computation (fmMainFind.cpp).
    void acFindFirstExecute();
    void acFindMissingExecute();
    void acRecalcBallsetsExecute();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void buildActions();
    void buildWidgets();
    void FormCreate(const QStringList& args);
    void FormShow();
    void DoIdle();
    bool FormCloseQuery();
    void FormDestroy();
    // Lays the history grid out for the current history and fits the window to it.
    void InitGrid();

    // Calls into parts of the window that later work fills in (fmMainPending.cpp).
    void ApplyAutoFilter();
    void RebuildDeleteRangeMenu();
    void StartFirstDrawing();
    void SetShowSorted(bool on);
    void BuildBrowserMenus();
    void UpdateConvertCaption();
    void LayoutClassicButtons();
    void PlaceRangeControls();
    void AttachRecentFiles();
    void ApplyDefaultBounds();
    void SetClassicMenu(bool on);
    void StoreGridLook();

    // The maker's site and the help (fmMainWeb.cpp).
    void buildWebActions();
    // The first idle moment's one choice: first-run help, what's new, the upgrade offer or a new message.
    void IdleChoices();
    void OpenHelpTopic(int topic);
    void acSeeWhatsNewExecute();
    void acCheckUpdateExecute();
    void acCheckMessageExecute();
    void acRemoteExecute();

    // Drawing editing (fmMainEdit.cpp): commands, the grid's hooks and the wizard's state.
    void BuildEditCommands();
    void BuildDeleteRangeMenu();
    void SelectCell(int col, int row);
    QPoint CellScreenOrigin(int col, int row) const;
    void EditBonusFields(int d);
    bool EditBallsetCell(int d);
    bool eventFilter(QObject* watched, QEvent* event) override;
    int fLastResult = 0;
    int fStepDir = 1;
    bool fCancelled = false;
    bool fAdding = false;
    bool fFieldClicked = false;
    QMenu* pmDeleteRange = nullptr;
    QMenu* pmDrawings = nullptr;

    // Start-up: a load error of the start and the first run's menu question wait until the window is on
    // the screen, so they stand over it.
    void AskMenuStyle(int attempt);
    bool fMenuQuestionPending = false;
    bool fAskMenuStyle = false;
    QString fPendingLoadError;
    // Tells the user why a history could not be opened (once the window shows, during the start).
    void reportLoadFailure(const QString& fileName, const QString& reason);

    // Grid commands (fmMainGrid.cpp): the In-Last counts, the grid's font, colours and hint colour, and the
    // recent files.
    void buildGridCommands();
    void SetInLast5(int n);
    void SetInLast10(int n);
    void acL5DrawsExecute();
    void acL10DrawsExecute();
    void acGridFontExecute();
    void acCustomGridColorsExecute();
    void acRecentExecute(int tag);
    void ApplyGridHintColor();
    QAction* acL5Draws = nullptr;
    QAction* acL10Draws = nullptr;
    QAction* acGridFont = nullptr;
    QAction* acCustomGridColors = nullptr;
    QMenu* PopupMenu1 = nullptr;
    // Printing the history grid (fmMainPrint.cpp).
    void buildPrintActions(QMenu* fileMenu);
    void acPrintExecute();
    void acPrintNowExecute();
    QAction* acPrint = nullptr;
    QAction* acPrintNow = nullptr;

    tHvh* fHvh = nullptr;
    bool fEditMode = false;
    bool fBatchMode = false;
    bool fGridReady = false;
    bool fFirstRun = false;
    bool fFirstShow = true;
    bool fCommandLineFile = false;
    bool fShowingSorted = false;
    bool fDestroyed = false;
    QString fLastHistory;
    QRect fOpeningBounds;
    QTimer* fIdleTimer = nullptr;
    int fIdleWaits = 0; // times the first idle moment waited for the window to be painted

    QAction* acShowUnfiltered = nullptr;
    QAction* acShowSorted = nullptr;
    QAction* acWebSite = nullptr;
    QAction* acGridBands = nullptr;
    QAction* acConvert = nullptr;
    QAction* acSeeWhatsNew = nullptr;
    QAction* acCheckUpdate = nullptr;
    QAction* acCheckMessage = nullptr;
    QAction* acRemote = nullptr;
    QMenu* RecentFiles1 = nullptr;

    // File, tool and batch-update commands (fmMainFile.cpp).
    void buildFileCommands();
    QAction* acBatchStart = nullptr;
    QAction* acBatchNext = nullptr;
    QAction* acBatchPrev = nullptr;
    QAction* acBatchFinish = nullptr;
    std::unique_ptr<tbatchList> fBatchList;
    QString fBatchStartFile;
    int fBatchFileCount = 0;
    int fBatchFilesUpdated = 0;
    int fBatchDrawsPosted = 0;

    // Export of the history grid (fmMainExport.cpp).
    void buildExportAction();
    QAction* acExport = nullptr;

    // ---- The action table and menus, web links, hints and help (fmMainActions.cpp) ----
public:
    // The chart picker's entries, and the classic page's characters in tag order (1-based: entry i stands
    // for character i).
    static const char* const kPickChartTexts[29];
    static QString ClassicOrder();
    // Opens link index (0..2) of the current history, asking for it when none is stored. fromWebButton:
    // the web-site button or a browser menu asked, so the batch's guard against opening a page twice
    // does not hold.
    void OpenWebLink(bool fromWebButton, int index);
    // Asks for link index of the file; '' when cancelled or empty.
    QString AskWebLink(const QString& fileName, int index);
    void SetShowHints(bool on);
    bool IsClassicMenu() const { return fClassic; }
    // ---- Chart dispatch, keys and messages (fmMainCharts.cpp) ----
    // Runs a chart by its character: the picker, the classic labels and typed keys.
    void RunChart(QChar c);
    // The Charts menu's entries: opens chart n directly (without RunChart's refusals).
    void acChartExecute(int n);
    void acChart1Execute();
    void acChart2Execute();
    // An announcement from another program (own: sent by this one) that the favourites changed.
    void FavoritesChanged(bool own);
    // What reloads the favourites of an open history browser; answers false when no browser is open.
    static void SetFavoritesForwarder(std::function<bool()> forward);
    // A chart's "Change Charts" button: show the window and drop the chart picker down.
    void ShowChartPicker();
    // Keys the window sees before its controls; true when used.
    bool FormKeyDown(QKeyEvent* event);
    bool FormKeyPress(QKeyEvent* event);

private:
    friend class tMainFormFilter;
    void buildActionTable();
    void buildMenus();
    void installMessageHandling();
    void PopupMenu1Popup();
    void pmWebPopup();
    void SelectBrowser1Click(QAction* entry);
    void UseBrowser1Click(QAction* entry);
    void acMainFormSizeExecute();
    void HintTiming(int pauseDelta, int durationDelta);
    void OpenDocument(const QString& path);
    void acHalvernExecute();
    void cbPickChartChange(int index);
    void ClassicMenuClick(int tag);
    // Shows or hides a dimmer around a modal dialog.
    void ModalChanged(bool begins);
    // ---- Classic page, status panel and sizing (fmMainClassic.cpp) ----
    void buildClassicPage();
    void FormResize();
    void pnStatusClick(bool right, bool ctrl, int x);
    bool OnFreeStatusPart(int x) const;
    void UpdateStatusHint(int x);
    QAction* findAction(const char* name) const;
    QAction* acShowHints = nullptr;
    QAction* acMainFormSize = nullptr;
    QMenu* pmWeb = nullptr;
    QMenu* UseBrowser1 = nullptr;
    QMenu* SetBrowser1 = nullptr;
    QMenu* Wheels1 = nullptr;
    QToolButton* BtnHints = nullptr;
    QToolButton* btnWebSite = nullptr;
    QWidget* tsClassic = nullptr;
    QWidget* pnTools = nullptr;
    QWidget* edCmSelect = nullptr;
    QList<QLabel*> ClassicLabels;
    QList<QToolButton*> ClassicButtons;
    QString fLastLink;
    bool fBrowserOverride = false;
    bool fClassic = false;
    bool fCameFromClassic = false;
    bool fInPicker = false;
    bool fInChart1 = false;
    bool fClassicSwitching = false;
    bool fFullHeight = false;
    bool fFullWidth = false;
    QSize fStandardSize;
    QObject* fFilter = nullptr;

    // The preferences command and the wheeling programs (fmMainOptions.cpp).
    void acPreferencesExecute();
    // Opening the Wheels menu: the programs are looked for once, then the wheel commands follow them.
    void Wheels1Click();
    // Each wheel command is there when its program is known; the classic buttons follow the commands.
    void UpdateWheelButtons();
    // A wheel command: starts the wheel program of the tag for the current history.
    void WheelZeltClick(int tag);

    // The run-time filters (fmMainFilter.cpp).
    void buildFilterAction();
    QAction* acChartORun = nullptr;
    bool fRunningFilters = false;

    // Find, Find Missing and the ballset re-computation (fmMainFind.cpp).
    void buildFindActions();
    QAction* acFindFirst = nullptr;
    QAction* acFindMissing = nullptr;
    QAction* acRecalcBallsets = nullptr;

    QLineEdit* edSelectedHvh = nullptr;
    QComboBox* cbPickChart = nullptr;
    QToolButton* sbRange = nullptr;
    QLabel* lbRange = nullptr;
    QLabel* lbVersion = nullptr;
    QLabel* lbEditing = nullptr;
    QLabel* lbRecordCount = nullptr;
    QLabel* lbClassicFile = nullptr;
    QLabel* lbClassicGame = nullptr;
    QLabel* lbClassicVersion = nullptr;
    QFrame* pnStatus = nullptr;
    QStackedWidget* pages = nullptr;
    HistoryGrid* HistGrid = nullptr;
};
