// The chart base form: controls, actions, creation, range and bonus handling, keys and the status panel.
#include "fmChart.h"

#include "DialogService.h"
#include "Fmt.h"
#include "Graph.h"
#include "HintWindow.h"
#include "StringGrid.h"
#include "TarqNumbers.h"
#include "fmExport.h"
#include "fmNumber.h"
#include "fmRange.h"
#include "hvhu.h"
#include "uChartLook.h"
#include "uChartSet.h"
#include "uData.h"
#include "uLogging.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QComboBox>
#include <QFileInfo>
#include <QFrame>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QScreen>
#include <QSpinBox>
#include <QStyle>
#include <QTabBar>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>
#include <QWheelEvent>
#include <cstdlib>
#include <stdexcept>

namespace {

// Builds and runs the window the charts share: tool bar, tabs, grid, graph and status panel, with
// operations a chart overrides. The constructor makes the actions, then the widgets that carry
// them, then the connections. FormCreate places the window and takes the current history, and
// InitChart ends the opening by setting fReady, which lets range changes refresh the charts. Range
// and bonus mode live in the history object, so a change is written there first and followed by
// RangeChanged or Recalc. Keys and wheel turns pass the event filter before the controls see them.
constexpr std::uint32_t kBonusBits = (1u << 2) | (1u << 3) | (1u << 4);
// btnNumber and udNumber.
constexpr std::uint32_t kNumberBits = (1u << 12) | (1u << 13);

QToolButton* toolButton(QWidget* parent, const char* name, QAction* action = nullptr) {
    auto* b = new QToolButton(parent);
    b->setObjectName(QLatin1String(name));
    b->setAutoRaise(true);
    // Without focus of its own, a clicked button leaves the keyboard with the grid.
    b->setFocusPolicy(Qt::NoFocus);
    // The button then follows its action's text, tool tip, enabled and checked state, so the code
    // below changes the actions and not the buttons.
    if (action) b->setDefaultAction(action);
    b->setMinimumSize(28, 26);
    return b;
}

bool isTextEditor(QObject* o) {
    // QAbstractSpinBox also covers date and time editors. The key preview leaves typed characters
    // to these controls.
    return qobject_cast<QLineEdit*>(o) || qobject_cast<QAbstractSpinBox*>(o) || qobject_cast<QComboBox*>(o);
}

} // namespace

QString NoticeSubtitle(const QString& left) {
    const tConfigData* cfg = ConfigData();
    // "A" with the notice "B" gives "A||B "; without a settings object it gives "A|| ".
    return left + QStringLiteral("||") + (cfg ? cfg->NoticeText : QString()) + QLatin1Char(' ');
}

TChartForm::TChartForm(QWidget* parent) : QWidget(parent, Qt::Window) {
    // Closing the window also deletes it, so code that runs after a successful close() must not
    // count on the form for long.
    setAttribute(Qt::WA_DeleteOnClose);
    buildActions();
    buildWidgets();
    connectControls();
}

TChartForm::~TChartForm() {
    // Only the base teardown can run here; the registry and the close event run the chart's own first.
    Teardown();
}

// ---- Construction ------------------------------------------------------------------------------------

void TChartForm::buildActions() {
    // A row holds the address of the member pointer to fill, so one loop can create, name and
    // store all the actions.
    struct Row {
        QAction** action;
        const char* name;
        const char* caption;
        const char* iconText;
        QList<QKeySequence> keys;
    };
    // With the keypad modifier the shortcut belongs to the plus key of the numeric pad.
    const QKeySequence ctrlNumPlus(QKeyCombination(Qt::ControlModifier | Qt::KeypadModifier, Qt::Key_Plus));
    const QKeySequence ctrlNumMinus(QKeyCombination(Qt::ControlModifier | Qt::KeypadModifier, Qt::Key_Minus));
    const Row rows[] = {
        // F2 belongs to acPrint alone: two actions on one shortcut would fire neither.
        {&acPrint,
         "acPrint",
         "Print",
         "Print",
         {QKeySequence(Qt::CTRL | Qt::Key_P), QKeySequence(Qt::Key_F2)}},
        {&acPrintGraph, "acPrintGraph", "Print Graphics", "", {}},
        {&acPrintNow, "acPrintNow", "", "", {QKeySequence(Qt::CTRL | Qt::Key_F2)}},
        {&acExport, "acExport", "Export Grid to Text", "", {}},
        {&acFontLarger, "acFontLarger", "Increase Font Size", "", {ctrlNumPlus}},
        {&acFontSmaller, "acFontSmaller", "Decrease Font Size", "", {ctrlNumMinus}},
        {&acFontChange, "acFontChange", "Change Font", "", {}},
        {&acHorzLines, "acHorzLines", "Show Horizontal Lines", "", {}},
        {&acVertLines, "acVertLines", "Show Vertical Lines", "", {}},
        {&acGridHints, "acGridHints", "Show Grid Hints", "i", {QKeySequence(Qt::CTRL | Qt::Key_I)}},
        {&acShowBands, "acShowBands", "Show Grid Bands", "", {}},
        {&acClearColSizing, "acClearColSizing", "Reset Resized Cols", "", {}},
        {&acSetDefSize, "acSetDefSize", "Set as default chart size.", "", {}},
        {&acBonusON, "acBonusON", "Bonus Numbers ON", "On", {}},
        {&acBonusOff, "acBonusOff", "No Bonus Number(s)", "Off", {}},
        {&acBonusOnly, "acBonusOnly", "Bonus Numbers ONLY", "Only", {}},
        {&acPbBonus, "acPbBonus", "", "", {QKeySequence(Qt::ALT | Qt::Key_B)}},
        {&acRange, "acRange", "", "", {QKeySequence(Qt::CTRL | Qt::Key_R), QKeySequence(Qt::Key_F3)}},
        // '+' and '-' reach these through the form's key preview, so a chart that takes keys can have them.
        {&acRangeUp, "acRangeUp", "", "+", {}},
        {&acRangeDown, "acRangeDown", "", "-", {}},
        {&acRangeEnd, "acRangeEnd", "", ">|", {}},
        {&acClose, "acClose", "", "", {}},
        {&acContextHelp, "acContextHelp", "Context Help", "?", {}},
        {&acPlotLines, "acPlotLines", "", "Line", {}},
        {&acPlotBars, "acPlotBars", "", "Bar", {}},
        {&acPlotArea, "acPlotArea", "", "Area", {}},
        {&acPlotBestLine, "acPlotBestLine", "", "Fit", {}},
        {&acBestCurve, "acBestCurve", "", "Curve", {}},
        {&acSwitchChart, "acSwitchChart", "&Change Charts", "Charts", {QKeySequence(Qt::CTRL | Qt::Key_M)}},
        {&acPickNumber, "acPickNumber", "# 99", "# 99", {QKeySequence(Qt::CTRL | Qt::Key_F)}},
    };
    for (const Row& r : rows) {
        auto* a = new QAction(QString::fromUtf8(r.caption), this);
        a->setObjectName(QLatin1String(r.name));
        // Left unset, the icon text is derived by Qt from the caption.
        if (*r.iconText) a->setIconText(QString::fromUtf8(r.iconText));
        a->setShortcuts(r.keys);
        a->setShortcutContext(Qt::WindowShortcut);
        // A shortcut works only while its action belongs to a widget, and some of these, such as
        // acPrintNow, are on no button or menu.
        addAction(a);
        *r.action = a;
    }
    for (QAction* a : {acHorzLines, acVertLines, acGridHints, acShowBands}) {
        a->setCheckable(true);
        a->setChecked(true);
    }
    acSetDefSize->setCheckable(true);
    for (QAction* a : {acBonusON, acBonusOff, acBonusOnly})
        a->setCheckable(true);
    // The data is the bonus mode that bonusAction passes on: 1 on, 2 off, 3 only.
    acBonusON->setData(1);
    acBonusOff->setData(2);
    acBonusOnly->setData(3);
    // The sign is multiplied by the range step in acRangeUpDownExecute.
    acRangeUp->setData(1);
    acRangeDown->setData(-1);
    // ShowNumberControls turns this on. Until then the disabled action also keeps Ctrl+F without
    // effect.
    acPickNumber->setEnabled(false);
    acPickNumber->setVisible(false);
    // Graph tabs print through PrintChart as grid tabs do; this command has nothing of its own to run.
    acPrintGraph->setEnabled(false);
    // The page of the chart's help context (the contents when it has none).
    connect(acContextHelp, &QAction::triggered, this, [this] {
        if (tConfigData* cfg = ConfigData()) cfg->ShowHelpTopic(property("helpContext").toInt());
    });
}

void TChartForm::buildWidgets() {
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(0, 0, 0, 0);
    root->setSpacing(0);

    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    Panel1->setFixedHeight(32);
    auto* panelLayout = new QHBoxLayout(Panel1);
    panelLayout->setContentsMargins(0, 0, 0, 0);
    chtoolbar = new QFrame(Panel1);
    chtoolbar->setObjectName(QStringLiteral("chtoolbar"));
    chtoolbar->setStyleSheet(
        QStringLiteral("#chtoolbar { background: qlineargradient(x1:0, y1:0, x2:0, y2:1, "
                       "stop:0 #f4f7fc, stop:1 #d8e2f0); }"));
    panelLayout->addWidget(chtoolbar);

    btnPrint = toolButton(chtoolbar, "btnPrint", acPrint);
    // Has no default action, because its text shows the state, "i" or "x"; connectControls handles
    // its click.
    BtnHints = toolButton(chtoolbar, "BtnHints");
    BtnHints->setText(QStringLiteral("i"));
    btnBonusOff = toolButton(chtoolbar, "btnBonusOff", acBonusOff);
    btnBonusOn = toolButton(chtoolbar, "btnBonusOn", acBonusON);
    btnBonusOnly = toolButton(chtoolbar, "btnBonusOnly", acBonusOnly);
    btnHelp = toolButton(chtoolbar, "btnHelp", acContextHelp);
    btnSwitchChart = toolButton(chtoolbar, "btnSwitchChart", acSwitchChart);
    BtnPlotLines = toolButton(chtoolbar, "BtnPlotLines", acPlotLines);
    btnPlotBars = toolButton(chtoolbar, "btnPlotBars", acPlotBars);
    btnPlotArea = toolButton(chtoolbar, "btnPlotArea", acPlotArea);
    btnPlotBestLine = toolButton(chtoolbar, "btnPlotBestLine", acPlotBestLine);
    btnPlotBestCurve = toolButton(chtoolbar, "btnPlotBestCurve", acBestCurve);
    btnNumber = toolButton(chtoolbar, "btnNumber", acPickNumber);
    btnNumber->setText(QStringLiteral("# 99"));
    udNumber = new QSpinBox(chtoolbar);
    udNumber->setObjectName(QStringLiteral("udNumber"));
    BtnAltNum = toolButton(chtoolbar, "BtnAltNum");
    BtnAltNum->setText(QStringLiteral(" Draws: 99 "));
    udAltNum = new QSpinBox(chtoolbar);
    udAltNum->setObjectName(QStringLiteral("udAltNum"));
    cbAstroSign = new QComboBox(chtoolbar);
    cbAstroSign->setObjectName(QStringLiteral("cbAstroSign"));
    cbAstroSign->addItems({QStringLiteral("Aries"), QStringLiteral("Taurus"), QStringLiteral("Gemini"),
                           QStringLiteral("Cancer"), QStringLiteral("Leo"), QStringLiteral("Virgo"),
                           QStringLiteral("Libra"), QStringLiteral("Scorpio"), QStringLiteral("Sagittarius"),
                           QStringLiteral("Capricorn"), QStringLiteral("Aquarius"),
                           QStringLiteral("Pisces")});
    // The position in this list is the control's bit in the tool bar masks: 2 to 4 are the bonus
    // buttons, 7 to 11 the plot buttons, 12 and 13 btnNumber and udNumber. Inserting or moving an
    // entry shifts every mask and the loop in ShowGraphControls, so new controls belong at the
    // end.
    ToolbarControls = {btnPrint,        BtnHints,         btnBonusOff,  btnBonusOn,  btnBonusOnly,
                       btnHelp,         btnSwitchChart,   BtnPlotLines, btnPlotBars, btnPlotArea,
                       btnPlotBestLine, btnPlotBestCurve, btnNumber,    udNumber,    BtnAltNum,
                       udAltNum,        cbAstroSign};
    // No layout manages these controls; LayoutToolbar places them one after another by their
    // widths, so they need a size first.
    for (QWidget* w : ToolbarControls)
        w->adjustSize();
    // Not part of ToolbarControls: it has no bit of its own and shows whenever a bonus button
    // does.
    lbBonusMsg = new QLabel(chtoolbar);
    lbBonusMsg->setObjectName(QStringLiteral("lbBonusMsg"));
    QFont bold = lbBonusMsg->font();
    bold.setBold(true);
    lbBonusMsg->setFont(bold);
    root->addWidget(Panel1);

    pnMain = new QFrame(this);
    pnMain->setObjectName(QStringLiteral("pnMain"));
    auto* mainLayout = new QVBoxLayout(pnMain);
    mainLayout->setContentsMargins(0, 0, 0, 0);
    mainLayout->setSpacing(0);
    tabset1 = new QTabBar(pnMain);
    tabset1->setObjectName(QStringLiteral("tabset1"));
    tabset1->setExpanding(false);
    tabset1->setDrawBase(true);
    tabset1->setFocusPolicy(Qt::NoFocus);
    mainLayout->addWidget(tabset1);
    lbNoDrawings = new QLabel(QStringLiteral("The history file has no drawings."), pnMain);
    lbNoDrawings->setObjectName(QStringLiteral("lbNoDrawings"));
    lbNoDrawings->setAlignment(Qt::AlignCenter);
    lbNoDrawings->setMargin(8);
    lbNoDrawings->hide();
    mainLayout->addWidget(lbNoDrawings);
    Grid = new ui::StringGrid(pnMain);
    Grid->setObjectName(QStringLiteral("Grid"));
    Grid->SetDefaultRowHeight(21);
    Grid->SetGridLines(true, true);
    Grid->SetRangeSelect(true);
    Grid->SetRowSelect(true);
    ui::GridColors colors = Grid->Colors();
    colors.band1 = QColor(0xC0, 0xC0, 0xC0); // silver
    colors.band2 = QColor(0xF0, 0xFB, 0xFF); // cream
    colors.selection = Qt::white;
    colors.selectionTo = QColor(0xA6, 0xCA, 0xF0);
    Grid->SetColors(colors);
    mainLayout->addWidget(Grid, 1);
    peGraph1 = new ui::Graph(pnMain);
    peGraph1->setObjectName(QStringLiteral("peGraph1"));
    peGraph1->hide();
    mainLayout->addWidget(peGraph1, 1);
    root->addWidget(pnMain, 1);

    pnStatus = new QFrame(this);
    pnStatus->setObjectName(QStringLiteral("pnStatus"));
    pnStatus->setFixedHeight(28);
    pnStatus->setStyleSheet(QStringLiteral(
        "#pnStatus { background: qlineargradient(x1:0, y1:0, x2:1, y2:0, stop:0 #ff0000, stop:1 #800000); }"
        "#pnStatus QLabel { color: white; background: transparent; }"));
    lbFile = new QLabel(pnStatus);
    lbFile->setObjectName(QStringLiteral("lbFile"));
    lbRange = new QLabel(QStringLiteral("Range Message"), pnStatus);
    lbRange->setObjectName(QStringLiteral("lbRange"));
    lbPicks = new QLabel(pnStatus);
    lbPicks->setObjectName(QStringLiteral("lbPicks"));
    lbPicks->hide();
    btnRange = toolButton(pnStatus, "btnRange", acRange);
    btnRange->setText(QStringLiteral("Range"));
    btnRange->setAutoRaise(false);
    btnRangeDown = toolButton(pnStatus, "btnRangeDown", acRangeDown);
    btnRangeUp = toolButton(pnStatus, "btnRangeUp", acRangeUp);
    btnRangeAll = toolButton(pnStatus, "btnRangeAll", acRangeEnd);
    for (QToolButton* b : {btnRange, btnRangeDown, btnRangeUp, btnRangeAll}) {
        b->setAutoRaise(false);
        b->setFixedHeight(22);
    }
    // connectControls installs the same filter on these two again; Qt then moves it to the front
    // and does not run it twice.
    pnStatus->installEventFilter(this);
    lbRange->installEventFilter(this);
    root->addWidget(pnStatus);

    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    PopupMenu1->addActions({acFontLarger, acFontSmaller, acFontChange, acClearColSizing});
    PopupMenu1->addSeparator();
    PopupMenu1->addActions({acHorzLines, acVertLines, acShowBands, acGridHints, acSetDefSize});
    PopupMenu1->addSeparator();
    PopupMenu1->addActions({acPrint, acExport});
    Grid->SetPopupMenu(PopupMenu1);
}

void TChartForm::connectControls() {
    connect(acPrint, &QAction::triggered, this, [this] { PrintChart(1); });
    connect(acPrintNow, &QAction::triggered, this, [this] { PrintChart(0); });
    connect(acExport, &QAction::triggered, this, &TChartForm::acExportExecute);
    connect(acFontLarger, &QAction::triggered, this, &TChartForm::acFontLargerExecute);
    connect(acFontSmaller, &QAction::triggered, this, &TChartForm::acFontSmallerExecute);
    connect(acFontChange, &QAction::triggered, this, &TChartForm::acFontChangeExecute);
    // ShowHorzLines refreshes the view itself; one refresh is enough.
    connect(acHorzLines, &QAction::triggered, this, [this](bool on) {
        ShowHorzLines(on);
        keepViewStates();
    });
    connect(acVertLines, &QAction::triggered, this, [this](bool on) {
        ShowVertLines(on);
        keepViewStates();
    });
    connect(acGridHints, &QAction::triggered, this, &TChartForm::acGridHintsExecute);
    connect(acShowBands, &QAction::triggered, this, [this](bool on) {
        if (tConfigData* cfg = ConfigData()) cfg->SetGridBands(fSection, on);
        ShowBands(on);
        keepViewStates();
    });
    connect(acClearColSizing, &QAction::triggered, this, &TChartForm::ResetColWidths);
    connect(acSetDefSize, &QAction::triggered, this, [this](bool on) {
        // A size of 0 by 0 stands for no default; FormCreate then keeps the size it takes from the
        // main window.
        if (tConfigData* cfg = ConfigData())
            cfg->SetDefaultChartSize(on ? QPoint(width(), height()) : QPoint(0, 0));
    });
    for (QAction* a : {acBonusON, acBonusOff, acBonusOnly})
        connect(a, &QAction::triggered, this, [this, a] { bonusAction(a->data().toInt()); });
    connect(acPbBonus, &QAction::triggered, this, &TChartForm::acPbBonusExecute);
    connect(acRange, &QAction::triggered, this, &TChartForm::acRangeExecute);
    connect(acRangeUp, &QAction::triggered, this, [this] { acRangeUpDownExecute(acRangeUp); });
    connect(acRangeDown, &QAction::triggered, this, [this] { acRangeUpDownExecute(acRangeDown); });
    connect(acRangeEnd, &QAction::triggered, this, [this] {
        // The triggered signal does not carry the modifiers, so the Ctrl key is looked up at the
        // moment the action runs.
        acRangeEndExecute(QGuiApplication::queryKeyboardModifiers().testFlag(Qt::ControlModifier));
    });
    connect(acClose, &QAction::triggered, this, &QWidget::close);
    connect(acPlotLines, &QAction::triggered, this, [this] { SetPlotStyle(0); });
    connect(acPlotBars, &QAction::triggered, this, [this] { SetPlotStyle(1); });
    connect(acPlotArea, &QAction::triggered, this, [this] { SetPlotStyle(3); });
    connect(acPlotBestLine, &QAction::triggered, this, [this] { SetPlotStyle(8); });
    connect(acBestCurve, &QAction::triggered, this, [this] { SetPlotStyle(10); });
    connect(acSwitchChart, &QAction::triggered, this, &TChartForm::acSwitchChartExecute);
    connect(acPickNumber, &QAction::triggered, this, &TChartForm::acPickNumberExecute);
    connect(udNumber, &QSpinBox::valueChanged, this, &TChartForm::udNumberClick);
    connect(BtnHints, &QToolButton::clicked, this, [this] {
        // Toggles from what the grid really shows. setChecked does not emit triggered, so the
        // handler is called by hand.
        acGridHints->setChecked(!Grid->ShowHints());
        acGridHintsExecute();
    });
    connect(PopupMenu1, &QMenu::aboutToShow, this, &TChartForm::PopupMenu1Popup);
    connect(tabset1, &QTabBar::currentChanged, this, &TChartForm::tabAboutToChange);

    Grid->OnKeyDown = [this](QKeyEvent* e) { return GridKeyDown(e); };
    Grid->OnColumnSized = [this](int) { fColWidthsChanged = true; };
    Grid->OnRightClickCell = [this](int col, int row) {
        // A click outside the columns leaves the last remembered cell and heading state as they
        // were.
        if (col < 0 || col >= Grid->ColCount()) return;
        // Fixed rows, fixed columns and the footer row all count as heading; PopupMenu1Popup words
        // the font commands by this.
        fHeadingClicked = row < Grid->FixedRows() || col < Grid->FixedCols() ||
                          (Grid->FooterRows() > 0 && row == Grid->RowCount() - 1);
        fClickedCol = col;
        Grid->SetCursor(col, row);
    };
    // Cells outside the grid and rows past the last data row never take the cursor.
    Grid->OnSelectCell = [this](int col, int row) {
        return CellInGrid(col, row) && row <= Grid->LastDataRow();
    };
    // The key preview watches every control but those that take typed text (and their inner parts).
    for (QWidget* w : findChildren<QWidget*>()) {
        // A widget is skipped when it or any parent below the form takes text, so the line edit
        // inside udNumber is left alone too. Controls a chart adds after this constructor are not
        // covered; keys they leave unused reach keyPressEvent.
        bool typing = false;
        for (QObject* o = w; o && o != this; o = o->parent())
            typing = typing || isTextEditor(o);
        if (!typing) w->installEventFilter(this);
    }
}

// ---- Creation and teardown -----------------------------------------------------------------------------

QRect TChartForm::WorkArea() const {
    const QScreen* s = screen() ? screen() : QGuiApplication::primaryScreen();
    // With no screen at all, a fixed rectangle gives the placement code something to calculate
    // with.
    return s ? s->availableGeometry() : QRect(0, 0, 1280, 1024);
}

namespace {

QMargins marginsOf(const QWidget& w) {
    const QRect f = w.frameGeometry(), g = w.geometry();
    // A frame starting at x 100 around contents starting at 108 gives a left margin of 8. Both
    // right edges are inclusive, so their difference needs no correction.
    return {g.left() - f.left(), g.top() - f.top(), f.right() - g.right(), f.bottom() - g.bottom()};
}

} // namespace

QMargins TChartForm::FrameMargins() const {
    if (isVisible()) {
        const QMargins own = marginsOf(*this);
        // A window that is already visible can still have no frame reported; it then falls through
        // to the main window's margins.
        if (!own.isNull()) return own;
    }
    // Before the window system frames this window, the main window's frame is the best guess.
    const tConfigData* cfg = ConfigData();
    const QWidget* main = cfg ? cfg->MainForm : nullptr;
    if (main && main->isVisible()) return marginsOf(*main);
    return {};
}

int TChartForm::ScreenClientWidth() const {
    const QMargins m = FrameMargins();
    return std::max(1, WorkArea().width() - m.left() - m.right());
}

void TChartForm::KeepOnScreen() {
    // A maximized or full-screen window has its bounds from the window system and is left alone.
    if (isMaximized() || isFullScreen()) return;
    const QRect wa = WorkArea();
    const QMargins m = FrameMargins();
    QRect g = geometry();
    // The size is cut to the work area before anything moves, but the minimum size wins even when
    // it does not fit.
    g.setWidth(std::max(minimumWidth(), std::min(g.width(), wa.width() - m.left() - m.right())));
    g.setHeight(std::max(minimumHeight(), std::min(g.height(), wa.height() - m.top() - m.bottom())));
    QRect f = g.marginsAdded(m);
    // Right and bottom are corrected first, left and top last, so a window too large for the work
    // area keeps its top left corner in view. With a work area from 0 to 1279, a frame at 1000
    // that is 400 wide ends at 1399 and moves back to 880.
    if (f.right() > wa.right()) f.moveRight(wa.right());
    if (f.bottom() > wa.bottom()) f.moveBottom(wa.bottom());
    if (f.left() < wa.left()) f.moveLeft(wa.left());
    if (f.top() < wa.top()) f.moveTop(wa.top());
    g = f.marginsRemoved(m);
    if (g != geometry()) setGeometry(g);
}

void TChartForm::cascade() {
    const QRect wa = WorkArea();
    const QMargins m = FrameMargins();
    const int step = std::max(16, captionHeight());
    QList<QPoint> taken;
    // Only other visible chart windows count as occupying a spot, by the top left of their frames.
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w != this && w->isVisible() && qobject_cast<TChartForm*>(w)) taken << w->frameGeometry().topLeft();
    auto isTaken = [&](const QPoint& p) {
        // Two corners collide when they are closer than half a step in both directions. With a
        // step of 30, an offset of (10, 10) is taken, while (20, 0) is free.
        for (const QPoint& q : taken)
            if (std::abs(q.x() - p.x()) < step / 2 && std::abs(q.y() - p.y()) < step / 2) return true;
        return false;
    };
    // Where the window's top left may stand with at least its smallest size on the screen.
    const QSize least = minimumSize().expandedTo(minimumSizeHint()).grownBy(m);
    // Holds the allowed corner positions, not the window. A work area 1280 wide and a smallest
    // window of 400 leave 881 positions, 0 to 880, hence the added 1.
    const QRect room(wa.topLeft(), QSize(std::max(1, wa.width() - least.width() + 1),
                                         std::max(1, wa.height() - least.height() + 1)));
    const QPoint spot = geometry().marginsAdded(m).topLeft();
    // A window that covers no other chart's corner stays where it is.
    if (!isTaken(spot)) return;
    // Steps down and right from here; then any free spot of that pattern from the work area's top left.
    QPoint free(-1, -1);
    for (int k = 1; k < 64 && free.x() < 0; ++k) {
        const QPoint p = spot + QPoint(k * step, k * step);
        if (!room.contains(p)) break;
        if (!isTaken(p)) free = p;
    }
    // Walks the step grid by diagonals, nearest to the corner first: for d = 2 it tries (0, 2),
    // (1, 1) and (2, 0) steps.
    for (int d = 0; d < 128 && free.x() < 0; ++d)
        for (int i = 0; i <= d && free.x() < 0; ++i) {
            const QPoint p = wa.topLeft() + QPoint(i * step, (d - i) * step);
            if (room.contains(p) && !isTaken(p)) free = p;
        }
    if (free.x() < 0) return;
    QRect g = geometry();
    g.moveTopLeft(free + QPoint(m.left(), m.top()));
    // setRight and setBottom shrink the rectangle and leave the new corner in place, where moving
    // it back could cover another chart again.
    g.setRight(std::min(g.right(), wa.right() - m.right()));
    g.setBottom(std::min(g.bottom(), wa.bottom() - m.bottom()));
    setGeometry(g);
}

int TChartForm::captionHeight() const {
    return style()->pixelMetric(QStyle::PM_TitleBarHeight);
}

void TChartForm::FormCreate() {
    tConfigData* cfg = ConfigData();
    // Everything below needs the settings and a current history, so opening fails here before any
    // state is changed.
    if (!cfg || !cfg->CurrentHistory()) throw std::runtime_error("chart opened without a settings object");
    Grid->SetShowHints(false);

    const QRect wa = workArea();
    const int cap = captionHeight();
    QWidget* main = cfg->MainForm;
    // The chart starts with the main window's bounds, one title bar height further right and down.
    // Without a main window it takes three quarters of the work area.
    QRect r = main ? main->geometry() : QRect(wa.left(), wa.top(), wa.width() * 3 / 4, wa.height() * 3 / 4);
    r.moveTopLeft(QPoint(r.left() + cap, r.top() + cap));
    fFullHeight = r.height() == wa.height();
    const QPoint def = cfg->GetDefaultChartSize();
    // Both values must be set; a stored size with a zero in it counts as none.
    if (def.x() != 0 && def.y() != 0) {
        r.setSize(QSize(def.x(), def.y()));
        acSetDefSize->setChecked(true);
    }
    // Counts as full width from one title bar height below the work area's width: with 1280 and
    // 30, from 1250 on, and the width is then set to 1250.
    fFullWidth = r.width() >= wa.width() - cap;
    if (fFullWidth) r.setWidth(wa.width() - cap);
    // Beside a maximized main window the chart opens maximized too, and the placement steps below
    // are skipped.
    if (main && main->isMaximized()) {
        setWindowState(windowState() | Qt::WindowMaximized);
    } else {
        // A window reaching below the work area moves up. If its top then lies above the area, it
        // takes the whole height.
        if (r.bottom() > wa.bottom()) r.moveTop(wa.bottom() - r.height());
        if (r.top() < wa.top()) {
            r.moveTop(wa.top());
            r.setHeight(wa.height());
        }
    }
    setGeometry(r);
    if (!(main && main->isMaximized())) {
        // The frame around the window counts too; and a window does not open over another chart window.
        KeepOnScreen();
        cascade();
    }

    fReady = false;
    fSection = QStringLiteral("chart%1").arg(fTabsetTag);
    {
        // Removing tabs changes the current one; with signals on, tabAboutToChange would save
        // widths and set fCurrentTab for tabs that are going away.
        const QSignalBlocker block(tabset1);
        while (tabset1->count() > 0)
            tabset1->removeTab(0);
    }
    fCurrentTab = -1;
    fShownTab = -1;

    fHistory = cfg->CurrentHistory();
    fHistoryBaseName = cfg->CurrentHistoryBaseName();
    const int count = fHistory->DrawingCount();
    lbFile->setText(QStringLiteral("%1 (%2)").arg(QFileInfo(fHistory->FileName()).fileName()).arg(count));
    lbFile->setToolTip(QStringLiteral("File %1 contains %2 drawings.").arg(fHistory->FileName()).arg(count));
    lbFile->adjustSize();
    Grid->hide();
    UpdateRangeCaption();

    // Bits 0 to 6, the controls from btnPrint to btnSwitchChart. The plot and number controls stay
    // hidden until a chart asks for them.
    std::uint32_t mask = 127;
    const bool hasBonus = fHistory->BonusPerDrawing() > 0;
    // The mode must fit the game: with no bonus numbers, a leftover "only" mode would leave
    // nothing to count.
    if (!hasBonus && fHistory->BonusMode() != bmNoBonus) fHistory->SetBonusMode(bmNoBonus);
    if (!hasBonus || cfg->HideBonus()) {
        mask &= ~kBonusBits;
        if (hasBonus) {
            fHistory->SetBonusMode(bmLeftOut);
            // This mode is the user's from now on: charts forcing theirs give it back, not an older one.
            if (tChartSet* set = ChartSet()) set->KeepUserBonusMode(*fHistory, bmLeftOut);
        }
    }
    SetToolbarButtons(mask);
    acExport->setEnabled(true);
    // fReady is still false here, so this sets the buttons and hints without a recalculation.
    InitBonusButtons();
    fSavedBounds = geometry();
    if (cfg->HideGridBands) acShowBands->setEnabled(false);
    fColWidthsChanged = false;
}

void TChartForm::InitChart(QWidget* mainForm, int number) {
    fMainForm = mainForm;
    fTag = number;
    setWindowTitle(QStringLiteral("Chart %1 - %2")
                       .arg(tConfigData::ChartLetter(number), fHistory ? fHistory->GameName() : QString()));
    fSectionAtOpen = fSection;
    // Runs before fReady is set, so it only brings the caption up to date and does not refresh the
    // other charts. Swapping it with the last line would start a refresh during opening.
    RangeChanged();
    fReady = true;
}

void TChartForm::Teardown() {
    // The close event and the destructor both come here; the flag makes the second call do
    // nothing, so nothing is saved or unregistered twice.
    if (fTornDown) return;
    fTornDown = true;
    // A forced bonus mode goes back first, whatever the chart's own teardown does.
    if (tChartSet* set = ChartSet()) set->ReleaseBonusMode(this);
    FormDestroy();
}

void TChartForm::FormDestroy() {
    tConfigData* cfg = ConfigData();
    // Widths and look are saved before the chart is unregistered, and only while settings and
    // history exist, as a chart whose opening failed has neither to save.
    if (cfg && fHistory) {
        SaveColWidths();
        SaveGridLook();
    }
    if (cfg) cfg->UnregisterChart(this);
    LogFmt(QStringLiteral("%s closed"), {fSection});
    if (fMainForm && fMainForm->isVisible()) {
        fMainForm->raise();
        fMainForm->activateWindow();
    }
}

void TChartForm::closeEvent(QCloseEvent* event) {
    // A chart already torn down is not asked again and simply closes.
    if (!fTornDown && !FormCloseQuery()) {
        event->ignore();
        return;
    }
    event->accept();
    // The slot empties now, not when the form is deleted later, so reopening never finds a dying form.
    Teardown();
}

// ---- Virtual operations --------------------------------------------------------------------------------

void TChartForm::FillGrid() {
    LoadGridLook();
    if (ui::HintWindow* hints = Grid->Hints()) {
        ui::HintSettings s = hints->Settings();
        s.background = ui::DefaultHintSettings().background;
        hints->SetSettings(s);
    }
    // The cursor is remembered before it goes to the first data cell, so a chart can put it back
    // through SavedRow and SavedCol after filling.
    fSavedRow = Grid->Row();
    fSavedCol = Grid->Col();
    // With no data rows the cursor stays. The limits keep it inside a grid that consists of fixed
    // columns alone.
    if (Grid->RowCount() > Grid->FixedRows())
        Grid->SetCursor(std::min(Grid->FixedCols(), Grid->ColCount() - 1),
                        std::min(Grid->FixedRows(), Grid->RowCount() - 1));
}

void TChartForm::RefreshView() {}

void TChartForm::RangeChanged() {
    UpdateRangeCaption();
    // The caption above is updated in any case; a chart that is still opening or has a locked
    // range stops here and refreshes nothing.
    if (!fReady || fRangeLocked || !fHistory) return;
    LogFmt(QStringLiteral("fmChart: Range = %s(%d-%d)"),
           {fHistory->BareFileName(), fHistory->RangeFirst(), fHistory->RangeLast()});
    if (tConfigData* cfg = ConfigData()) cfg->RefreshCharts();
    RefreshMainForm(fMainForm);
}

void TChartForm::UpdateRangeCaption() {
    // Every caller of a recomputation passes here, so the line follows drawings added or deleted too.
    lbNoDrawings->setVisible(fHistory && fHistory->DrawingCount() == 0);
    if (tConfigData* cfg = ConfigData()) {
        lbRange->setText(cfg->RangeCaption());
        const QString hint = cfg->RangeHint();
        lbRange->setToolTip(hint);
        btnRange->setToolTip(hint);
    }
    // The label's new width shifts the centred pair of button and label, so the panel is laid out
    // again.
    lbRange->adjustSize();
    LayoutStatusPanel();
}

// ---- Fields with rules -----------------------------------------------------------------------------------

int TChartForm::SavedRow() const {
    // The grid may have shrunk since the row was saved. With 50 rows and one footer row, a saved
    // 60 becomes 48, the last data row.
    return std::min(fSavedRow, Grid->RowCount() - Grid->FooterRows() - 1);
}

int TChartForm::SavedCol() const {
    return std::min(fSavedCol, Grid->ColCount() - 1);
}

void TChartForm::SetBandsMode(std::uint8_t mode) {
    fBandsMode = mode;
    // Only mode 1 uses the grid's own bands; any other value is just kept in fBandsMode.
    Grid->SetBands(mode == 1);
}

QString TChartForm::TabCaption(int i) const {
    return tabset1->tabText(i);
}

void TChartForm::SetTabCaption(int i, const QString& text) {
    tabset1->setTabText(i, text);
}

// ---- Tool bar and graph
// ------------------------------------------------------------------------------------

bool TChartForm::BonusButtonsAllowed() const {
    tConfigData* cfg = ConfigData();
    // Without a settings object the game alone decides.
    return fHistory && fHistory->BonusPerDrawing() > 0 && !(cfg && cfg->HideBonus());
}

void TChartForm::SetToolbarButtons(std::uint32_t mask) {
    // Whatever mask a chart asks for, every chart shows the bonus buttons the same way: only on a game
    // with bonus numbers and while the settings show them.
    if (!BonusButtonsAllowed()) mask &= ~kBonusBits;
    // Stored after the bonus bits are taken out, so later tests of the mask see what is really
    // shown. A requested 127 is kept as 99 on a game without bonus numbers.
    fToolbarMask = mask;
    for (int i = 0; i < int(ToolbarControls.size()); ++i)
        ToolbarControls[i]->setVisible(mask & (1u << i));
    lbBonusMsg->setVisible(mask & kBonusBits);
    LayoutToolbar();
}

void TChartForm::LayoutToolbar() {
    int x = 2;
    // Before the first layout the tool bar may have no height yet; the panel's fixed height stands
    // in for it.
    const int h = chtoolbar->height() > 0 ? chtoolbar->height() : Panel1->height();
    for (QWidget* w : ToolbarControls) {
        // isHidden asks whether the control itself was hidden. isVisible would be false for all of
        // them until the window shows, and the bar would be laid out empty.
        if (w->isHidden()) continue;
        // Spin boxes and the list get a small gap on their left; the buttons stand side by side.
        if (!qobject_cast<QToolButton*>(w)) x += 2;
        w->move(x, std::max(0, (h - w->height()) / 2));
        x += w->width();
    }
    lbBonusMsg->adjustSize();
    // Right-aligned with 10 pixels to spare, but at least 4 behind the last control. On a bar 400
    // wide an 80 wide label goes to 310; if the controls end at 320, it goes to 324.
    lbBonusMsg->move(std::max(x + 4, chtoolbar->width() - lbBonusMsg->width() - 10),
                     std::max(0, (h - lbBonusMsg->height()) / 2));
}

void TChartForm::ShowGraphControls(bool on) {
    // The five plot buttons by their position in ToolbarControls. fToolbarMask is not changed, so
    // a later SetToolbarButtons decides about them by its own mask.
    for (int i = 7; i <= 11; ++i)
        ToolbarControls[i]->setVisible(on);
    peGraph1->setVisible(on);
    FormResize();
}

void TChartForm::SetPlotStyle(std::uint8_t method) {
    // While the graph is hidden the request is dropped and fPlotStyle keeps its old value.
    if (peGraph1->isHidden()) return;
    fPlotStyle = method;
    peGraph1->Model().SetPlotMethod(ui::PlotMethod(method));
    peGraph1->Model().SetQuickStyle(method == 1 ? 4 : 2);
    peGraph1->Redraw();
}

int TChartForm::GraphGridLines() const {
    // Keeps the low seven bits: a stored 0x82 is returned as 2.
    return peGraph1->Model().GridLines() & 0x7F;
}

// ---- Bonus modes ---------------------------------------------------------------------------------------

QString TChartForm::BonusMessage(int mode, bool separatePool) {
    static const char* const plain[] = {"", "Bonus ON", "Bonus OFF", "Bonus ONLY"};
    static const char* const pool[] = {"Powerball Off", "Powerball ON", "Powerball OFF", "Powerball ONLY"};
    // The mode is the index into both tables, so anything outside 0 to 3 gives an empty text.
    if (mode < 0 || mode > 3) return QString();
    return QString::fromLatin1(separatePool ? pool[mode] : plain[mode]);
}

void TChartForm::InitBonusButtons() {
    if (!fHistory || fHistory->BonusPerDrawing() <= 0) return;
    const QString c = fHistory->BonusCaption();
    const QString v = fHistory->BonusPerDrawing() == 1 ? QStringLiteral(" is") : QStringLiteral(" are");
    QString on = c + v + QStringLiteral(" included in chart when pressed.");
    if (fHistory->HasSeparateBonusPool())
        on += QStringLiteral(
            "\n\n(NOT RECOMMENDED since this will give too much weight to the lower numbers).");
    // The buttons show their actions' hints.
    acBonusON->setToolTip(on);
    acBonusOff->setToolTip(c + v + QStringLiteral(" NOT included in chart when pressed."));
    acBonusOnly->setToolTip(QStringLiteral("Chart uses ONLY ") + c +
                            QStringLiteral(". The main numbers are ") + QStringLiteral("ignored."));
    // Sets the checked button and the message from the history's present mode. The charts are
    // recalculated only when the form is already open.
    SetBonusMode(fHistory->BonusMode());
    if (fReady) Recalc();
}

// Writes the mode to the history and brings buttons and message in line, but does not recalculate;
// the caller follows with Recalc where the figures must change.
void TChartForm::SetBonusMode(int mode) {
    if (!fHistory) return;
    // A game without bonus numbers has no bonus mode to enter: "only" would leave nothing to count.
    if (fHistory->BonusPerDrawing() <= 0) mode = bmNoBonus;
    if (mode != fHistory->BonusMode()) fHistory->SetBonusMode(tBonusMode(mode));
    // Modes 0 and 2 both leave the bonus numbers out, so both show as Off.
    acBonusOff->setChecked(mode == 0 || mode == 2);
    acBonusON->setChecked(mode == 1);
    acBonusOnly->setChecked(mode == 3);
    lbBonusMsg->setText(BonusMessage(mode, fHistory->HasSeparateBonusPool()));
    // The message is right-aligned by its width, which has just changed with the text.
    LayoutToolbar();
    lbBonusMsg->update();
}

void TChartForm::GuardOneBonusGame(bool always) {
    // With a single bonus number per drawing, a chart on bonus numbers alone may have too little
    // to work with; games with none or several are left as they are.
    if (!fHistory || fHistory->BonusPerDrawing() != 1) return;
    SetToolbarButtons(fToolbarMask & ~(1u << 4));
    tChartSet* set = ChartSet();
    // Asks for the mode the user chose, since the history may at the moment hold one that a chart
    // has forced.
    const int userMode = set ? set->UserBonusMode(*fHistory) : int(fHistory->BonusMode());
    if (always || userMode == bmBonusOnly) {
        // Forced in the name of this form, so that Teardown can give the user's mode back through
        // ReleaseBonusMode.
        if (set)
            set->ForceBonusMode(this, bmLeftOut);
        else
            fHistory->SetBonusMode(bmLeftOut);
    }
    // Reads the mode back from the history so that the buttons and message show what is now in
    // force.
    SetBonusMode(fHistory->BonusMode());
}

void TChartForm::bonusAction(int mode) {
    SetBonusMode(mode);
    Recalc();
}

void TChartForm::acPbBonusExecute() {
    if (!fHistory || !fHistory->IsLoaded() || fHistory->BonusPerDrawing() <= 0) return;
    const int mode = fHistory->BonusMode();
    int next;
    // With a separate pool and no "only" button the key switches between two modes: 0 or 2 goes to
    // 1, anything else to 2. Otherwise it goes round three: 1 to 3, 3 to 2, and 0 or 2 to 1.
    if (fHistory->HasSeparateBonusPool() && !(fToolbarMask & (1u << 4)))
        next = mode == 2 || mode == 0 ? 1 : 2;
    else
        next = mode == 1 ? 3 : mode == 3 ? 2 : 1;
    SetBonusMode(next);
    Recalc();
}

// ---- Range ------------------------------------------------------------------------------------------------

void TChartForm::LockRange() {
    // The range commands test this flag themselves, and RangeChanged stops at it, so hiding the
    // controls is not the only guard.
    fRangeLocked = true;
    btnRangeDown->hide();
    btnRangeUp->hide();
    btnRangeAll->hide();
    btnRange->setEnabled(false);
    lbRange->setEnabled(false);
    for (QAction* a : {acRange, acRangeUp, acRangeDown, acRangeEnd})
        a->setEnabled(false);
}

void TChartForm::acRangeExecute() {
    if (fRangeLocked || !fHistory || !fHistory->IsLoaded()) return;
    // A range of the last N drawings is passed as a negative start: the last 100 become -100. The
    // same form comes back from the dialog and goes to SetRangeStart.
    int first = fHistory->RangeIsLastN() ? -fHistory->LastN() : fHistory->RangeFirst();
    int last = fHistory->RangeLast();
    // A cancelled dialog or a zero at either end leaves the range untouched.
    if (!ExecuteRangeForm(*fHistory, first, false, last) || first == 0 || last == 0) return;
    fHistory->SetRangeEnd(last);
    fHistory->SetRangeStart(first);
    RangeChanged();
}

void TChartForm::acRangeUpDownExecute(QAction* action) {
    if (fRangeLocked || !fHistory || !fHistory->IsLoaded()) return;
    const int step = ConfigData() ? ConfigData()->GetRangeStep() : 1;
    // A step of 10 shifts the range by 10 for acRangeUp and by -10 for acRangeDown; without
    // settings the step is 1.
    fHistory->ShiftRange(step * action->data().toInt());
    RangeChanged();
}

void TChartForm::acRangeEndExecute(bool ctrl) {
    if (fRangeLocked || !fHistory || !fHistory->IsLoaded()) return;
    fHistory->SetRangeEnd(fHistory->DrawingCount());
    // With Ctrl the range also starts anew, at the drawing found for the start date of the last
    // structure in the file's header.
    if (ctrl) {
        const int structures = StructureCount(fHistory->Header());
        if (structures > 0) {
            const int first =
                fHistory->FindDrawingByDate(StructurePackedStart(fHistory->Header(), structures - 1));
            // Keeps the start on an existing drawing: with 500 drawings, 0 becomes 1 and 501
            // becomes 500.
            fHistory->SetRangeStart(std::max(1, std::min(first, fHistory->DrawingCount())));
        }
    }
    RangeChanged();
}

// ---- Grid display options ---------------------------------------------------------------------------------

void TChartForm::ShowBands(bool on) {
    Grid->SetBands(on);
    fBandsMode = on ? 1 : 0;
    // Needed when the call does not come from the action itself. It emits no triggered signal, so
    // the handler does not run again.
    acShowBands->setChecked(on);
    RefreshView();
    Grid->Invalidate();
}

void TChartForm::ShowHorzLines(bool on) {
    // The grid takes both directions in one call, so the other one is passed back unchanged.
    Grid->SetGridLines(on, Grid->VertLines());
    acHorzLines->setChecked(on);
    Grid->Invalidate();
    RefreshView();
}

void TChartForm::ShowVertLines(bool on) {
    Grid->SetGridLines(Grid->HorzLines(), on);
    acVertLines->setChecked(on);
    Grid->Invalidate();
    RefreshView();
}

bool TChartForm::HorzLinesOn() const {
    return Grid->HorzLines();
}

bool TChartForm::VertLinesOn() const {
    return Grid->VertLines();
}

// ---- Queries
// ------------------------------------------------------------------------------------------------

bool TChartForm::NumberInDrawing(int n, int d) const {
    // The drawing number is checked before its record is fetched; anything out of range simply
    // counts as not drawn.
    if (!fHistory || d < 1 || d > fHistory->DrawingCount() || n < fHistory->LowestNumber()) return false;
    const std::uint8_t* rec = fHistory->DrawingRecord(d);
    if (!rec) return false;
    const int N = fHistory->NumbersPerDrawing(), B = fHistory->BonusPerDrawing();
    const int mode = fHistory->BonusMode();
    // Positions count from 1, the main numbers first and the bonus numbers behind them. With 5
    // main and 1 bonus number, mode 1 searches 1 to 6, mode 3 only 6, and modes 0 and 2 search 1
    // to 5.
    const int from = mode == 3 ? N + 1 : 1;
    const int to = mode == 1 || mode == 3 ? N + B : N;
    for (int p = from; p <= to; ++p)
        if (rec[hvhrec::Numbers + p - 1] == n) return true;
    return false;
}

bool TChartForm::CellInGrid(int col, int row) const {
    return Grid->IsCell(col, row);
}

int TChartForm::HighestNumber() const {
    return fHistory ? fHistory->RangeHighestNumber() : 0;
}

ui::StringGrid* TChartForm::MainGrid() const {
    QWidget* main = fMainForm ? fMainForm : (ConfigData() ? ConfigData()->MainForm : nullptr);
    // The main window's grid is found by its object name, so renaming it there makes this return
    // null.
    return main ? main->findChild<ui::StringGrid*>(QStringLiteral("HistGrid")) : nullptr;
}

QString TChartForm::ExportName() const {
    const int n = fTabsetTag;
    if (n < 1 || n > 35) return QStringLiteral("Hit_With_Chart");
    const int tab = tabset1->currentIndex();
    QString suffix;
    if (tab > 0) {
        // The blank at index 0 lines the letters up with the tab numbers. Tab 2 gives "-b" on
        // charts 1 to 9 and "-2" on the higher ones; the first tab adds nothing.
        static const QString letters = QStringLiteral(" abcdefghijklmnop");
        if (n <= 9)
            suffix = tab < letters.size() ? QStringLiteral("-") + letters[tab] : QString();
        else
            suffix = QStringLiteral("-%1").arg(tab);
    }
    return QStringLiteral("Chart_%1%2").arg(tConfigData::ChartLetter(n), suffix);
}

void TChartForm::acExportExecute() {
    ExecuteExportForm(ExportName(), *Grid);
}

bool TChartForm::GridKeyDown(QKeyEvent* e) {
    if (!(e->modifiers() & Qt::ControlModifier)) return false;
    if (e->key() != Qt::Key_Left && e->key() != Qt::Key_Right) return false;
    // Ctrl with Left narrows all columns by one and Ctrl with Right widens them. Other keys return
    // false and stay with the grid.
    Grid->ResizeAllCols(e->key() == Qt::Key_Left ? -1 : 1);
    Grid->Invalidate();
    fColWidthsChanged = true;
    return true;
}

// ---- Keys ------------------------------------------------------------------------------------------------

bool TChartForm::FormKeyPress(QChar key) {
    if (key == QChar(0x1B)) {
        close();
        return true;
    }
    // A chart that takes typed keys gets plus, minus and the letters for itself; Escape, Space,
    // the digits and the back quote still work here.
    if (!fTakesKeys && (key == QLatin1Char('+') || key == QLatin1Char('-'))) {
        (key == QLatin1Char('+') ? acRangeUp : acRangeDown)->trigger();
        return true;
    }
    const int count = tabset1->count();
    if (key == QLatin1Char(' ')) {
        // Goes round: from the last of four tabs, (3 + 1) % 4 leads back to tab 0. Without tabs
        // the key is still used up.
        if (count > 0) selectTab((tabset1->currentIndex() + 1) % count);
        return true;
    }
    if (key == QLatin1Char('`') || key == QLatin1Char('~')) {
        if (count > 0) selectTab(0);
        return true;
    }
    if (key >= QLatin1Char('0') && key <= QLatin1Char('9')) {
        const int tab = key.digitValue();
        // "0" is the first tab. A digit without a tab is not used up and goes on to the control.
        if (tab >= count) return false;
        selectTab(tab);
        return true;
    }
    if (!fTakesKeys && key.isLetter() && key.toUpper() >= QLatin1Char('A') &&
        key.toUpper() <= QLatin1Char('Z')) {
        // Letters begin at the second tab: "A" is tab 1 and "C" tab 3, the same tabs as the digits
        // 1 and 3.
        const int tab = key.toUpper().unicode() - 'A' + 1;
        if (tab >= count) return false;
        selectTab(tab);
        return true;
    }
    return false;
}

bool TChartForm::selectTab(int tab) {
    if (tab == tabset1->currentIndex()) return true;
    if (!TabChangeAllowed(tab)) return false;
    // setCurrentIndex calls tabAboutToChange before it returns; the flag tells it that the chart
    // has already agreed, so the question is not put twice.
    fTabChangeAsked = true;
    tabset1->setCurrentIndex(tab);
    fTabChangeAsked = false;
    return true;
}

bool TChartForm::previewKey(QKeyEvent* k) {
    // Shift and the keypad are ignored because characters such as "+" or "~" may need them. Any
    // other modifier leaves the key to shortcuts and controls.
    const auto mods = k->modifiers() & ~Qt::KeypadModifier & ~Qt::ShiftModifier;
    if (mods != Qt::NoModifier) return false;
    if (k->key() == Qt::Key_Escape) return FormKeyPress(QChar(0x1B));
    return k->text().size() == 1 && FormKeyPress(k->text()[0]);
}

void TChartForm::keyPressEvent(QKeyEvent* event) {
    // Keys that controls a chart added itself leave unused arrive here.
    if (!previewKey(event)) QWidget::keyPressEvent(event);
}

void TChartForm::wheelEvent(QWheelEvent* event) {
    if (!FormMouseWheel(event)) QWidget::wheelEvent(event);
}

bool TChartForm::eventFilter(QObject* watched, QEvent* event) {
    if (watched == Grid && event->type() == QEvent::Show && fShownOnce && !fSizedToGrid) {
        // Set before the timer runs, so a grid hidden and shown again in the meantime does not
        // queue a second sizing.
        fSizedToGrid = true;
        // Once the fill that showed the grid is done.
        QTimer::singleShot(0, this, [this] {
            // The chart may have been closed or its grid hidden again before the timer fires.
            if (fTornDown || Grid->isHidden()) return;
            SizeToGrid();
            KeepOnScreen();
            if (!isMaximized()) cascade();
            fSavedBounds = geometry();
        });
    }
    if (event->type() == QEvent::KeyPress && !isTextEditor(watched) &&
        previewKey(static_cast<QKeyEvent*>(event)))
        return true;
    // The wheel over the graph (or any other control) steps the one-number graph while it shows.
    if (event->type() == QEvent::Wheel && FormMouseWheel(static_cast<QWheelEvent*>(event))) return true;
    if (watched == pnStatus || watched == lbRange) {
        if (event->type() == QEvent::MouseButtonRelease && watched == pnStatus) {
            auto* m = static_cast<QMouseEvent*>(event);
            const int x = m->position().toPoint().x();
            // Clicks on the labels reach the panel as well and are told apart by their x position.
            // Those on the file name or the picks, with 5 pixels around them, do not change the
            // height.
            const bool onFile = x <= lbFile->geometry().right() + 5;
            const bool onPicks = !lbPicks->isHidden() && x >= lbPicks->x() - 5;
            if (m->button() == Qt::LeftButton && !onFile && !onPicks) pnStatusClick();
            return true;
        }
        if (event->type() == QEvent::MouseButtonRelease && watched == lbRange) {
            // The click counts as handled even with a locked range; passed on, it would reach the
            // panel and change the window's height.
            if (!fRangeLocked) acRange->trigger();
            return true;
        }
        if (event->type() == QEvent::ContextMenu && watched == pnStatus) {
            pnStatusContextPopup();
            return true;
        }
        // The layout follows the panel's new size, and the event still goes on to the panel.
        if (event->type() == QEvent::Resize && watched == pnStatus) FormResize();
    }
    return QWidget::eventFilter(watched, event);
}

// ---- Status panel and layout
// --------------------------------------------------------------------------------

void TChartForm::LayoutStatusPanel() {
    const int h = pnStatus->height();
    lbFile->adjustSize();
    lbFile->move(5, (h - lbFile->height()) / 2);
    lbRange->adjustSize();
    // Centres button and label as a pair: on a panel 800 wide, a button of 60 and a label of 238
    // with 2 between them start at 250. A long file name pushes them to the right.
    const int x = std::max((pnStatus->width() - (btnRange->width() + lbRange->width() + 2)) / 2,
                           lbFile->geometry().right() + 5);
    btnRange->move(x, (h - btnRange->height()) / 2);
    lbRange->move(btnRange->geometry().right() + 3, (h - lbRange->height()) / 2);
}

void TChartForm::FormResize() {
    const int pw = pnStatus->width(), h = pnStatus->height();
    // Placed from the right edge inwards; each control takes its place from the one before, so the
    // order of these lines matters.
    btnRangeAll->move(pw - btnRangeAll->width() - 5, (h - btnRangeAll->height()) / 2);
    btnRangeUp->move(btnRangeAll->x() - btnRangeUp->width() - 2, btnRangeAll->y());
    btnRangeDown->move(btnRangeUp->x() - btnRangeDown->width() - 2, btnRangeAll->y());
    lbPicks->adjustSize();
    lbPicks->move(btnRangeDown->x() - lbPicks->width() - 5, (h - lbPicks->height()) / 2 + 1);
    LayoutStatusPanel();
    LayoutToolbar();
    // After a resize or a change between grid and graph, the keyboard goes back to a visible grid.
    if (Grid->isVisible()) Grid->setFocus();
}

void TChartForm::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    FormResize();
    // A window grown past the work area by a chart's own sizing is brought back once the sizing is done.
    if (isVisible() && !fScreenCheckQueued && !WorkArea().contains(frameGeometry())) {
        // Several resizes in a row share one pending check.
        fScreenCheckQueued = true;
        QTimer::singleShot(0, this, [this] {
            // Cleared before KeepOnScreen, whose own resize may need to queue another check.
            fScreenCheckQueued = false;
            if (!fTornDown) KeepOnScreen();
        });
    }
}

void TChartForm::pnStatusClick() {
    const QRect wa = workArea();
    QRect g = geometry();
    if (fFullHeight) {
        // The saved height equals the present one when the chart opened at full height, so there
        // is nothing smaller to return to. It then takes two thirds: 600 of 900, starting 150 plus
        // a title bar height below the top.
        if (g.height() == fSavedBounds.height()) {
            g.setHeight(wa.height() * 2 / 3);
            g.moveTop(wa.top() + (wa.height() - g.height()) / 2 + captionHeight());
        } else {
            g.setHeight(fSavedBounds.height());
            g.moveTop(fSavedBounds.top());
        }
        fFullHeight = false;
    } else {
        // Only the vertical half of the saved bounds is written here; the horizontal half belongs
        // to pnStatusContextPopup. setTop also changes the rectangle's height, so setHeight has to
        // follow it.
        fSavedBounds.setTop(g.top());
        fSavedBounds.setHeight(g.height());
        g.moveTop(wa.top());
        g.setHeight(wa.height());
        fFullHeight = true;
    }
    setGeometry(g);
}

void TChartForm::pnStatusContextPopup() {
    const QRect wa = workArea();
    QRect g = geometry();
    if (fFullWidth) {
        // As with the height: an unchanged width means the chart opened at full width, and a
        // narrower one has to be worked out.
        if (g.width() == fSavedBounds.width()) {
            tConfigData* cfg = ConfigData();
            const QPoint def = cfg ? cfg->GetDefaultChartSize() : QPoint();
            QWidget* main = cfg ? cfg->MainForm : nullptr;
            // The stored default width; else the main window's, or half the screen when that fills it.
            int w = def.x();
            if (w == 0) w = main && main->width() < wa.width() ? main->width() : wa.width() / 2;
            g.setWidth(w);
            g.moveLeft((main ? main->x() : wa.left()) + captionHeight());
        } else {
            g.setWidth(fSavedBounds.width());
            g.moveLeft(fSavedBounds.left());
        }
        fFullWidth = false;
    } else {
        fSavedBounds.setLeft(g.left());
        fSavedBounds.setWidth(g.width());
        g.setWidth(wa.width());
        // Moves the window left until its right edge meets that of the work area. With an area
        // from 0 to 1279 and a width of 1280 this gives 1279 - 1280 + 1 = 0.
        if (g.right() > wa.right()) g.moveLeft(wa.right() - g.width() + 1);
        fFullWidth = true;
    }
    setGeometry(g);
}

// ---- Showing, hints, popup, switching
// ------------------------------------------------------------------------

void TChartForm::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    // Spontaneous show events come from the window system, such as after minimizing; hints and
    // placement are then left as they are.
    if (event->spontaneous()) return;
    FormShow();
    // The first time the window shows, its grid is filled and laid out: the window takes the grid's width.
    if (!fShownOnce) {
        // From here on the event filter sizes the window when the grid first shows later than the
        // window itself.
        fShownOnce = true;
        placeAtOpen();
        return;
    }
    KeepOnScreen();
}

void TChartForm::placeAtOpen() {
    // The first time a filled grid shows, the window takes its width; a chart whose grid shows only later
    // (a search run once the window shows, a graph tab first) is sized then (see eventFilter).
    if (!Grid->isHidden()) {
        fSizedToGrid = true;
        SizeToGrid();
    }
    KeepOnScreen();
    if (!isMaximized()) cascade();
    // These are the bounds the window opens with, which the status panel's clicks restore.
    fSavedBounds = geometry();
}

void TChartForm::FormShow() {
    if (tConfigData* cfg = ConfigData()) acGridHints->setChecked(cfg->ShowHints());
    // setChecked emits no triggered signal, so the grid and the button are brought in line by this
    // call.
    acGridHintsExecute();
    FormResize();
}

void TChartForm::acGridHintsExecute() {
    const bool on = acGridHints->isChecked();
    Grid->SetShowHints(on);
    BtnHints->setText(on ? QStringLiteral("i") : QStringLiteral("x"));
    if (tConfigData* cfg = ConfigData()) cfg->SetShowHints(on);
}

void TChartForm::PopupMenu1Popup() {
    const QString heading = fHeadingClicked ? QStringLiteral("Heading ") : QString();
    acFontLarger->setText(QStringLiteral("Increase %1Font size").arg(heading));
    acFontSmaller->setText(QStringLiteral("Decrease %1Font size").arg(heading));
}

void TChartForm::acSwitchChartExecute() {
    // Copied first, because the form deletes itself once it has closed. If the chart refuses to
    // close, no picker is opened.
    QWidget* main = fMainForm;
    if (!close()) return;
    // Posted and not sent, so the main window acts on it from the event loop, after this handler
    // has returned.
    if (main) QCoreApplication::postEvent(main, new QEvent(QEvent::Type(WM_PICKCHART)));
}

void TChartForm::tabAboutToChange(int newIndex) {
    // A change the chart refuses (the tab bar's own clicks and keys) goes straight back, unfilled.
    if (fTabHooked && !fTabChangeAsked && fCurrentTab >= 0 && newIndex >= 0 && newIndex != fCurrentTab &&
        !TabChangeAllowed(newIndex)) {
        // Going back to the old tab must not report a change, or this slot would be entered again.
        const QSignalBlocker block(tabset1);
        tabset1->setCurrentIndex(fCurrentTab);
        return;
    }
    // The outgoing tab's widths are kept before the chart fills the new one.
    fShownTab = fCurrentTab;
    SaveColWidths();
    // Changed only after the save, so that while the widths are stored both tab fields still name
    // the outgoing tab.
    fCurrentTab = newIndex;
    if (fTabHooked) tabset1Changed();
}

// ---- The one-number graph ------------------------------------------------------------------------------

void TChartForm::ShowNumberControls(bool on) {
    fNumberControls = on;
    acPickNumber->setEnabled(on);
    acPickNumber->setVisible(on);
    if (on) {
        // A new range can change the spin box's value; without the block that would count as the
        // user's choice and call NumberChosen.
        const QSignalBlocker block(udNumber);
        // A high limit above 0 means SetNumberRange has given the limits. Otherwise the range runs
        // from 1 to the highest number, and to at least 1 when there is none.
        const int high = fNumberHigh > 0 ? fNumberHigh : std::max(1, HighestNumber());
        udNumber->setRange(fNumberHigh > 0 ? fNumberLow : 1, high);
        // A number shown before is pulled into the new limits: 53 becomes 49 when 49 is the
        // highest. The chart is not told through NumberChosen.
        SetShownNumber(std::clamp(fShownNumber, fNumberHigh > 0 ? fNumberLow : 1, high));
    }
    // Only these two: the plot-style buttons keep what ShowGraphControls gave them.
    fToolbarMask = on ? fToolbarMask | kNumberBits : fToolbarMask & ~kNumberBits;
    btnNumber->setVisible(on);
    udNumber->setVisible(on);
    LayoutToolbar();
}

void TChartForm::SetShownNumber(int n) {
    fShownNumber = n;
    const QString caption =
        fNumberCaption.isEmpty() ? QStringLiteral("#") + TwoDigitText(n) : Fmt(fNumberCaption, {n});
    acPickNumber->setText(caption);
    acPickNumber->setIconText(caption);
    // The caption's width changes with the number, and LayoutToolbar places the following controls
    // by that width.
    btnNumber->adjustSize();
    // Setting the value would otherwise come back through udNumberClick as a new choice.
    const QSignalBlocker block(udNumber);
    udNumber->setValue(n);
    LayoutToolbar();
}

void TChartForm::SetNumberRange(int low, int high, const QString& caption) {
    fNumberLow = low;
    fNumberHigh = high;
    SetNumberCaption(caption);
    // Controls already showing take over the new limits at once; hidden ones read them when they
    // are turned on.
    if (fNumberControls) ShowNumberControls(true);
}

void TChartForm::acPickNumberExecute() {
    if (!fNumberControls || !fHistory) return;
    const int low = fNumberHigh > 0 ? fNumberLow : fHistory->LowestNumber();
    const int high = fNumberHigh > 0 ? fNumberHigh : HighestNumber();
    const int n = PickNumber(this, low, high, fShownNumber);
    // An unchanged number or one outside the limits does nothing, so the chart is not recomputed
    // for it.
    if (n == fShownNumber || n < low || n > high) return;
    SetShownNumber(n);
    NumberChosen(n);
}

void TChartForm::udNumberClick() {
    const int n = udNumber->value();
    // Values that arrive while the controls are off, or that repeat the shown number, are not
    // choices of the user.
    if (!fNumberControls || n == fShownNumber) return;
    SetShownNumber(n);
    NumberChosen(n);
}

bool TChartForm::FormMouseWheel(QWheelEvent* event) {
    const int delta = event->angleDelta().y();
    if (!fNumberControls || delta == 0) return false;
    // Turning the wheel up lowers the number: from 12 it goes to 11, and turning it down goes to
    // 13.
    const int n = fShownNumber - (delta > 0 ? 1 : -1);
    // At either limit the event is not used up, so the control under the pointer can still act on
    // it.
    if (n < (fNumberHigh > 0 ? fNumberLow : 1) || n > (fNumberHigh > 0 ? fNumberHigh : HighestNumber()))
        return false;
    event->accept();
    SetShownNumber(n);
    NumberChosen(n);
    return true;
}
