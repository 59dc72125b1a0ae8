// The base form of every analysis chart: status panel with the range controls, the tool bar, tab set, grid
// and graph, the shared actions and keys, bonus buttons, grid look and column widths, and the calls that tie
// a chart to the registry, the current history, the settings object and the main window.
#pragma once

#include "uChartPicks.h"

#include <QMargins>
#include <QRect>
#include <QWidget>
#include <array>
#include <cstdint>
#include <functional>

class QAction;
class QComboBox;
class QKeyEvent;
class QFrame;
class QLabel;
class QMenu;
class QSpinBox;
class QTabBar;
class QToolButton;
class QWheelEvent;
class tHvh;
class thvp;
struct tGridSettings;

namespace ui {
class Graph;
class StringGrid;
} // namespace ui

// The line and band choices a tab keeps in its section ("horzlines", "vertlines", "gridbands"), or their
// defaults there.
struct tViewStates {
    bool HorzLines = true;
    bool VertLines = true;
    bool Bands = true;
};

// The event a chart posts to the main window to have it show itself and drop down its chart picker.
inline constexpr int WM_PICKCHART = 34769;

// A chart graph's subtitle line: `left` at the left, the copyright notice at the right.
QString NoticeSubtitle(const QString& left);

class TChartForm : public QWidget {
    Q_OBJECT
public:
    // Builds the controls and actions only; the registry then runs FormCreate and InitChart, so a chart's
    // own creation step is a virtual call made on a complete object.
    explicit TChartForm(QWidget* parent = nullptr);
    ~TChartForm() override;

    // ---- Creation and teardown ----
    // The base creation: placement, section, history, labels, tool bar mask, bonus buttons. A chart's
    // override sets its chart number (SetTabsetTag) first, calls this, then builds its tabs and recomputes.
    virtual void FormCreate();
    // Called once by the registry after FormCreate.
    void InitChart(QWidget* mainForm, int number);
    // The base teardown (column widths and look saved, registry slot emptied, main window raised). A chart's
    // override restores what it changed and calls this last. Runs once, when the window closes or the
    // registry frees it.
    virtual void FormDestroy();
    // Runs FormDestroy unless it ran already, then gives back a bonus mode the chart forced.
    void Teardown();
    // Whether the window may close now (closing, Esc, the close action); a chart refuses while busy.
    virtual bool FormCloseQuery() { return true; }
    // Whether the shown tab may change to tab now; asked before the tab bar or a key switches tabs.
    virtual bool TabChangeAllowed(int tab) { return (void)tab, true; }

    // ---- The virtual operations of every chart ----
    virtual void FillGrid();
    virtual void RefreshView();
    virtual void RangeChanged();
    virtual void Recalc() = 0;
    // showDialog 1: the print dialog first; 0: print at once with the stored settings.
    virtual void PrintChart(std::uint8_t showDialog) = 0;
    // The tab set's after-change step of a chart (refill for the new tab); the base does nothing.
    virtual void tabset1Changed() {}
    // A chart unhooks its after-change step while it builds its tabs.
    void HookTabChange(bool on) { fTabHooked = on; }

    // ---- Fields ----
    tHvh* History() const { return fHistory; }
    bool Ready() const { return fReady; }
    void SetReady(bool on) { fReady = on; }
    QWidget* MainForm() const { return fMainForm; }
    int Tag() const { return fTag; }
    // The chart number the chart's creation sets before the base creation runs.
    int TabsetTag() const { return fTabsetTag; }
    void SetTabsetTag(int n) { fTabsetTag = n; }
    std::uint32_t ToolbarMask() const { return fToolbarMask; }
    const QString& Section() const { return fSection; }
    void SetSection(const QString& name) { fSection = name; }
    const QString& SectionAtOpen() const { return fSectionAtOpen; }
    const QString& GraphTitle() const { return fGraphTitle; }
    void SetGraphTitle(const QString& title) { fGraphTitle = title; }
    std::uint8_t BandsMode() const { return fBandsMode; }
    void SetBandsMode(std::uint8_t mode);
    bool BandsOn() const { return fBandsMode != 0; }
    bool BandsWanted() const { return fBandsWanted; }
    void SetBandsWanted(bool on) { fBandsWanted = on; }
    int ShownTab() const { return fShownTab; }
    void SetShownTab(int tab) { fShownTab = tab; }
    bool RangeLocked() const { return fRangeLocked; }
    bool FullHeight() const { return fFullHeight; }
    bool FullWidth() const { return fFullWidth; }
    bool TakesKeys() const { return fTakesKeys; }
    void SetTakesKeys(bool on) { fTakesKeys = on; }
    // The remembered cursor, kept within the data rows and columns.
    int SavedRow() const;
    void SetSavedRow(int row) { fSavedRow = row; }
    int SavedCol() const;
    void SetSavedCol(int col) { fSavedCol = col; }
    const QString& HistoryBaseName() const { return fHistoryBaseName; }
    bool ColWidthsChanged() const { return fColWidthsChanged; }
    void SetColWidthsChanged(bool on) { fColWidthsChanged = on; }
    bool HeadingClicked() const { return fHeadingClicked; }
    // A right click elsewhere than the grid (chart 4's views) tells whether it was on a heading.
    void SetHeadingClicked(bool on) { fHeadingClicked = on; }
    int ClickedCol() const { return fClickedCol; }
    std::uint8_t PlotStyle() const { return fPlotStyle; }

    // ---- Operations for charts ----
    QString TabCaption(int i) const;
    void SetTabCaption(int i, const QString& text);
    // Bit i shows tool bar control i (0..16); bits 2 to 4 also show the bonus message.
    // Bits 2 to 4 stay clear while BonusButtonsAllowed() is false.
    void SetToolbarButtons(std::uint32_t mask);
    // The game has bonus numbers and the settings show the bonus buttons.
    bool BonusButtonsAllowed() const;
    void ShowGraphControls(bool on);
    // 0 line, 1 bars, 3 area, 8 points with a best-fit line, 10 points with a best-fit curve.
    void SetPlotStyle(std::uint8_t method);
    int GraphGridLines() const;
    void SetBonusMode(int mode);
    // A game with one bonus number per drawing: the bonus-only button goes, and bonus numbers are off while
    // the chart is open, always or only when the user's mode is bonus-only (the registry gives it back).
    void GuardOneBonusGame(bool always);
    void InitBonusButtons();
    void LockRange();
    void UpdateRangeCaption();
    void ShowBands(bool on);
    void ShowHorzLines(bool on);
    void ShowVertLines(bool on);
    bool HorzLinesOn() const;
    bool VertLinesOn() const;
    bool NumberInDrawing(int n, int d) const;
    bool CellInGrid(int col, int row) const;
    int HighestNumber() const;
    // The main window's history grid, whose look is every chart grid's default; nullptr without one.
    ui::StringGrid* MainGrid() const;
    // The bonus message for a mode, for a game with or without a separate bonus pool.
    static QString BonusMessage(int mode, bool separatePool);
    // The name a grid export of the current tab takes ("Chart_3-b", "Chart_E-2", "Hit_With_Chart").
    QString ExportName() const;

    // ---- Grid look, column widths and picks ----
    void LoadGridLook();
    void SaveGridLook();
    QString ColWidthsKey() const;
    bool LoadColWidths();
    void SaveColWidths();
    void ResetColWidths();
    void FitGridWidth();
    void StoreQindlePicks(char code, const tChartPicks& picks);
    // lbPicks shows the pick count, or hits/picks when a drawing follows the range, 4 pixels left of the
    // range buttons.
    void ShowPicksCount(const tChartPicks& picks);
    // The number column's text: two blanks (or "+" when peek-ahead shows n in the drawing after the
    // range), two digits and the pick mark.
    QString NumberCellText(int n, const tChartPicks& picks) const;
    // Peek-ahead is on and the drawing after the range holds n.
    bool PeekAheadHolds(int n) const;

    // ---- View states of a tab ----
    // Writes the grid's lines and bands under the section's keys (a value equal to its default removes
    // the key), and remembers section and defaults: the line and band actions write there when toggled.
    void SaveViewStates(const QString& section, const tViewStates& defaults = {});
    // Reads the section's keys and applies them to the grid and its actions; remembered as above.
    void LoadViewStates(const QString& section, const tViewStates& defaults = {});

    // ---- The one-number graph ----
    // Shows btnNumber and udNumber (1 to the highest number) and enables acPickNumber on the tab that
    // graphs one number; hides and disables them elsewhere. The wheel changes the number only while on.
    void ShowNumberControls(bool on);
    bool NumberControlsOn() const { return fNumberControls; }
    // The number the graph shows; setting it updates the button caption and the up-down, nothing else.
    int ShownNumber() const { return fShownNumber; }
    void SetShownNumber(int n);
    // The number pad (Ctrl+F): the picked number becomes the shown number.
    void acPickNumberExecute();
    // The up-down's position becomes the shown number.
    void udNumberClick();
    // Wheel away from the user: the lower number. True (handled) only when the number changed. A chart
    // whose wheel steps through something else on some tab overrides it.
    virtual bool FormMouseWheel(QWheelEvent* event);
    // A new number chosen through the pad, the up-down or the wheel; the chart redraws its graph.
    virtual void NumberChosen(int n) { (void)n; }
    // What the controls step through when it is not the lottery numbers (a chart of positions): low..high,
    // with the button's caption. high 0: the numbers again.
    void SetNumberRange(int low, int high, const QString& caption = QString());
    // The button's caption: a format of the shown value ("Position %d"); empty: "#" and two digits.
    void SetNumberCaption(const QString& caption) { fNumberCaption = caption; }

    // ---- The window on the screen ----
    // The work area of the screen the window is on.
    QRect WorkArea() const;
    // What the window system adds around the client area: this window's frame once it has one, else the main
    // window's (the same decoration), else none.
    QMargins FrameMargins() const;
    // The widest client area the work area holds.
    int ScreenClientWidth() const;
    // Keeps the whole window, frame included, within the work area: a window larger than it is cut to it,
    // one reaching past an edge moves in. A maximised window is left alone.
    void KeepOnScreen();
    // The client width at which every column of the grid shows beside what else the window holds.
    int GridFitWidth() const;
    // The client width the tool bar, the tabs and the status panel need to show whole.
    int FurnitureWidth() const;
    // Whether the grid has the window's width to itself (no other content beside it).
    bool GridFillsWidth() const;
    // With the form-fits-grid setting on and no default chart size stored: the window as wide as its shown
    // grid (never narrower than its furniture), within the screen, its left edge kept. A grid that shares
    // the width with other content leaves the window as it is.
    void SizeToGrid();
    // The client area at least clientWidth wide, within the screen; a window that then reaches past the right
    // edge moves in. Nothing before the window first shows (it is sized to its grid then).
    void WidenTo(int clientWidth);

    // ---- Handlers (public so charts can reuse and tests can drive them) ----
    // The form's key preview; true when the key was used.
    virtual bool FormKeyPress(QChar key);
    void FormShow();
    void FormResize();
    void LayoutToolbar();
    void LayoutStatusPanel();
    void pnStatusClick();
    void pnStatusContextPopup();
    void PopupMenu1Popup();
    void acRangeUpDownExecute(QAction* action);
    // Ctrl held: the range also starts with the history's last structure.
    void acRangeEndExecute(bool ctrl);
    void acRangeExecute();
    void acPbBonusExecute();
    void acExportExecute();
    void acFontLargerExecute();
    void acFontSmallerExecute();
    void acFontChangeExecute();
    void acGridHintsExecute();
    void acSwitchChartExecute();
    // Ctrl+Left / Ctrl+Right: every column one pixel narrower or wider; true when the key was used.
    bool GridKeyDown(QKeyEvent* event);
    // ---- Printing for charts' PrintChart ----
    // The grid of the current tab through the print engine: the report id "RPT #" + tabCode, orientation
    // from the key "Portrait" of the chart section; afterDialog sets job fields once the dialog is done.
    // kind: 3 the entire chart, 2 the last full page, 6 the last full page of columns (the grid printed
    // turned); history: the history whose drawings the grid's rows are (the dialog then offers a drawing
    // range), none for other grids; newestLast: kind 6 columns run oldest first, so the last full page
    // holds the newest. True when printed; a failure is shown.
    bool PrintGridTab(const QString& title, const QString& tabCode, bool portraitDefault, bool showDialog,
                      const std::function<void(thvp&)>& afterDialog = {}, int kind = 3,
                      tHvh* history = nullptr, bool newestLast = false);
    // The graph of the current tab through the graph's own print dialog, in landscape.
    bool PrintGraphTab();
    // The chart's title text with "%s" replaced by the game name; a CR starts the subtitle.
    QString ReportTitle(const QString& title) const;

    // ---- Controls (names as the charts and tests reach them) ----
    QFrame* pnStatus = nullptr;
    QToolButton* btnRange = nullptr;
    QToolButton* btnRangeDown = nullptr;
    QToolButton* btnRangeUp = nullptr;
    QToolButton* btnRangeAll = nullptr;
    QLabel* lbRange = nullptr;
    QLabel* lbFile = nullptr;
    QLabel* lbPicks = nullptr;
    QFrame* Panel1 = nullptr;
    QFrame* chtoolbar = nullptr;
    QToolButton* btnPrint = nullptr;
    QToolButton* BtnHints = nullptr;
    QToolButton* btnBonusOff = nullptr;
    QToolButton* btnBonusOn = nullptr;
    QToolButton* btnBonusOnly = nullptr;
    QToolButton* btnHelp = nullptr;
    QToolButton* btnSwitchChart = nullptr;
    QToolButton* BtnPlotLines = nullptr;
    QToolButton* btnPlotBars = nullptr;
    QToolButton* btnPlotArea = nullptr;
    QToolButton* btnPlotBestLine = nullptr;
    QToolButton* btnPlotBestCurve = nullptr;
    QToolButton* btnNumber = nullptr;
    QSpinBox* udNumber = nullptr;
    QToolButton* BtnAltNum = nullptr;
    QSpinBox* udAltNum = nullptr;
    QComboBox* cbAstroSign = nullptr;
    QLabel* lbBonusMsg = nullptr;
    QFrame* pnMain = nullptr;
    QTabBar* tabset1 = nullptr;
    // "The history file has no drawings.", shown above the tab's grid or graph while that is so.
    QLabel* lbNoDrawings = nullptr;
    ui::StringGrid* Grid = nullptr;
    ui::Graph* peGraph1 = nullptr;
    QMenu* PopupMenu1 = nullptr;
    // The tool bar's indexed controls, bit i of the mask showing control i.
    std::array<QWidget*, 17> ToolbarControls{};

    QAction* acPrint = nullptr;
    QAction* acPrintGraph = nullptr;
    QAction* acPrintNow = nullptr;
    QAction* acExport = nullptr;
    QAction* acFontLarger = nullptr;
    QAction* acFontSmaller = nullptr;
    QAction* acFontChange = nullptr;
    QAction* acHorzLines = nullptr;
    QAction* acVertLines = nullptr;
    QAction* acGridHints = nullptr;
    QAction* acShowBands = nullptr;
    QAction* acClearColSizing = nullptr;
    QAction* acSetDefSize = nullptr;
    QAction* acBonusON = nullptr;
    QAction* acBonusOff = nullptr;
    QAction* acBonusOnly = nullptr;
    QAction* acPbBonus = nullptr;
    QAction* acRange = nullptr;
    QAction* acRangeUp = nullptr;
    QAction* acRangeDown = nullptr;
    QAction* acRangeEnd = nullptr;
    QAction* acClose = nullptr;
    QAction* acContextHelp = nullptr;
    QAction* acPlotLines = nullptr;
    QAction* acPlotBars = nullptr;
    QAction* acPlotArea = nullptr;
    QAction* acPlotBestLine = nullptr;
    QAction* acBestCurve = nullptr;
    QAction* acSwitchChart = nullptr;
    QAction* acPickNumber = nullptr;

protected:
    void closeEvent(QCloseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    // The form's key preview over a key event; true when it used the key.
    bool previewKey(QKeyEvent* event);
    void buildActions();
    void buildWidgets();
    void connectControls();
    void applyLook(const tGridSettings& look);
    tGridSettings currentLook() const;
    tGridSettings defaultLook() const;
    void bonusAction(int mode);
    void tabAboutToChange(int newIndex);
    // Selects tab when the chart allows the change; false when it refused.
    bool selectTab(int tab);
    // The toggled line or band action's choice, kept for the tab that loaded its view states.
    void keepViewStates();
    QRect workArea() const { return WorkArea(); }
    int captionHeight() const;
    // The spot of a new window: its own when no other chart window stands there, else one step down and
    // right at a time (back to the work area's top left when the steps run out of room); the window is cut
    // to what the screen holds from there.
    void cascade();
    // The window's size and place the first time it shows.
    void placeAtOpen();
    // The width the grid needs to show every column: columns, frame, row header and vertical scroll bar.
    int gridNeed() const;

    tHvh* fHistory = nullptr;
    bool fReady = false;
    QWidget* fMainForm = nullptr;
    int fTag = 0;
    int fTabsetTag = 0;
    std::uint32_t fToolbarMask = 127;
    QString fSection;
    QString fSectionAtOpen;
    QString fGraphTitle;
    std::uint8_t fBandsMode = 1;
    bool fBandsWanted = true;
    int fShownTab = -1;
    bool fRangeLocked = false;
    QRect fSavedBounds;
    bool fFullHeight = false;
    bool fFullWidth = false;
    bool fTakesKeys = false;
    int fSavedRow = 0;
    int fSavedCol = 0;
    QString fHistoryBaseName;
    bool fColWidthsChanged = false;
    bool fHeadingClicked = false;
    int fClickedCol = -1;
    std::uint8_t fPlotStyle = 0;
    bool fTornDown = false;
    int fCurrentTab = -1;
    bool fTabHooked = true;
    bool fTabChangeAsked = false;
    bool fNumberControls = false;
    int fShownNumber = 1;
    int fNumberLow = 0;
    int fNumberHigh = 0;
    QString fNumberCaption;
    QString fViewSection;
    tViewStates fViewDefaults;
    bool fShownOnce = false;
    bool fSizedToGrid = false;
    bool fScreenCheckQueued = false;
};
