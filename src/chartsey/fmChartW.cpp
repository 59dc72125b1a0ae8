// Chart W's window: the method, count and bounds, the chosen numbers, the k-of-n grid, the wheel hand-over,
// the hints of the controls, settings and printing.
#include "fmChartW.h"

#include "CellMarkup.h"
#include "Colors.h"
#include "DialogService.h"
#include "Fmt.h"
#include "Graph.h"
#include "StringGrid.h"
#include "TarqNumbers.h"
#include "fmHitWith.h"
#include "fmNumber.h"
#include "hvhu.h"
#include "uChartSet.h"
#include "uData.h"
#include "uPrintSpt.h"

#include <QAction>
#include <QActionGroup>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDateTime>
#include <QDragEnterEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRandomGenerator>
#include <QResizeEvent>
#include <QSignalBlocker>
#include <QSpinBox>
#include <QTabBar>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>

// Picks a set of lottery numbers from the history's scoreboard picks and tests that set against
// the drawings in the range. fStats holds the picks, the ranking, the chosen numbers and the match
// counts; the window feeds it and shows its results. A change of count or method ends in Choosing,
// which chooses, fills the memo, recounts the matches and redraws the grid, whose cells are read
// from fStats as they are painted. FormCreate has to set the method and bounds before the count,
// and Recalc does nothing until SetReady(true). The wheel action hands the chosen list to the
// settings object.
TChartW* ChartWForm = nullptr;

namespace {

// Built at static initialisation, so the factory is registered under 32 before any chart is
// opened. FormCreate passes the same number to SetTabsetTag; change both together.
const tChartRegistration registration(32, [] { return new TChartW; });

// Section of this window's settings: qpmethod, nongridhints and qpselected. FillGrid and
// PrintChart also make it the form's current section.
const QString kSection = QStringLiteral("chartw");
// The position in this array is the method number given to fStats.Choose and stored as qpmethod,
// so reordering the entries would change what a saved setting means.
const char* const kMethods[] = {"Scoreboard Balanced", "Scoreboard Not-Balanced", "Scoreboard Random Weighted",
                                "Balanced Random"};
// Must stay in the same order as kMethods: the index becomes the action's tag, which SelectMethod
// compares with the combo box index.
const char* const kMenuMethods[] = {"Scoreboard Balanced", "Scoreboard Not Balanced",
                                    "Scoreboard Random Weighted", "Random Balanced"};
const QString kNoNumbers = QStringLiteral("No numbers selected.");

const QString kMethodHint = QStringLiteral(
    "Click to select how the program will choose your numbers. Right-Click to change the default method.\n\n"
    "SCOREBOARD BALANCED picks the numbers from the scoreboard maintaining a balanced number of odd/even and "
    "low/high numbers. whenever any group would be more than 1 out of balance, that number is skipped. The "
    "skipped numbers are re-visited until the requested numbers are selected.\n\nSCOREBOARD NOT BALANCED picks "
    "the numbers directly from the scoreboard without regard to low/high or odd/even. Numbers are ordered the "
    "same as in Chart V when sorted by Total Score.\n\nSCOREBOARD WEIGHTED picks the numbers randomly but "
    "weighted according to the scoreboard. The chances a number is selected ranges between 80% for the topmost "
    "number and 20% for the lowest.\n\nRANDOM BALANCED picks numbers randomly but maintains the same low/high "
    "and odd/even balance.");

} // namespace

// Builds the controls and wires them up, but reads no history or settings; that waits for
// FormCreate. Signals are connected only after the widgets they touch exist.
TChartW::TChartW() {
    // The grid takes the right half, the controls the left.
    pnLeft = new QWidget(pnMain);
    pnLeft->setObjectName(QStringLiteral("pnLeft"));
    pnLeft->setAutoFillBackground(true);
    QPalette pal = pnLeft->palette();
    pal.setColor(QPalette::Window, ui::ColorFromTColor(0x808000));
    pal.setColor(QPalette::WindowText, Qt::white);
    pnLeft->setPalette(pal);
    QFont font = pnLeft->font();
    font.setPointSize(11);
    pnLeft->setFont(font);
    auto* body = new QWidget(pnMain);
    auto* hl = new QHBoxLayout(body);
    hl->setContentsMargins(0, 0, 0, 0);
    hl->setSpacing(0);
    if (auto* layout = qobject_cast<QVBoxLayout*>(pnMain->layout())) {
        // The grid's place in the main layout goes to a new container, which then holds the
        // control panel and the grid side by side with equal stretch.
        layout->replaceWidget(Grid, body);
        layout->setStretchFactor(body, 1);
    }
    hl->addWidget(pnLeft, 1);
    hl->addWidget(Grid, 1);

    auto* vl = new QVBoxLayout(pnLeft);
    vl->setContentsMargins(4, 8, 4, 8);
    vl->setSpacing(8);
    auto centredRow = [&](std::initializer_list<QWidget*> widgets) {
        auto* row = new QHBoxLayout;
        row->setSpacing(4);
        row->addStretch(1);
        for (QWidget* w : widgets)
            row->addWidget(w);
        row->addStretch(1);
        vl->addLayout(row);
    };
    lbMethod = new QLabel(QStringLiteral("Selection Method:  "), pnLeft);
    cbMethod = new QComboBox(pnLeft);
    cbMethod->setObjectName(QStringLiteral("cbMethod"));
    for (const char* m : kMethods)
        cbMethod->addItem(QString::fromLatin1(m));
    centredRow({lbMethod, cbMethod});
    lbCount = new QLabel(QStringLiteral("Number of Qindle Picks:  "), pnLeft);
    edCount = new QSpinBox(pnLeft);
    edCount->setObjectName(QStringLiteral("edCount"));
    lbBounds = new QLabel(pnLeft);
    lbBounds->setObjectName(QStringLiteral("lbBounds"));
    centredRow({lbCount, edCount, lbBounds});
    lbCaption = new QLabel(pnLeft);
    lbCaption->setObjectName(QStringLiteral("lbCaption"));
    lbCaption->setAlignment(Qt::AlignCenter);
    vl->addWidget(lbCaption);
    Memo = new QPlainTextEdit(pnLeft);
    Memo->setObjectName(QStringLiteral("Memo"));
    Memo->setReadOnly(true);
    Memo->setPlainText(kNoNumbers);
    // Child widgets inherit the panel's palette with its white text, so the memo gets the
    // application's palette back to stay readable; both buttons are treated the same way below.
    Memo->setPalette(QApplication::palette());
    Memo->setContextMenuPolicy(Qt::CustomContextMenu);
    Memo->setAcceptDrops(true);
    // In a scroll area the drag and drop events arrive at the viewport, not at the memo itself, so
    // the filter has to sit there.
    Memo->viewport()->installEventFilter(this);
    vl->addWidget(Memo, 1);
    acClear = new QAction(QStringLiteral("Clear"), this);
    acClear->setObjectName(QStringLiteral("acClear"));
    acWheel = new QAction(QStringLiteral("Wheel"), this);
    acWheel->setObjectName(QStringLiteral("acWheel"));
    acWheel->setShortcut(QKeySequence(Qt::Key_F7));
    // A shortcut works only while its action belongs to a widget; without this line F7 would do
    // nothing, because the button is merely connected to the action.
    addAction(acWheel);
    btnClear = new QPushButton(acClear->text(), pnLeft);
    btnClear->setObjectName(QStringLiteral("btnClear"));
    btnWheel = new QPushButton(acWheel->text(), pnLeft);
    btnWheel->setObjectName(QStringLiteral("btnWheel"));
    btnWheel->setPalette(QApplication::palette());
    btnClear->setPalette(QApplication::palette());
    // The Clear button at a third of the width, Wheel at two thirds.
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(2);
    buttons->addWidget(btnClear);
    buttons->addStretch(2);
    buttons->addWidget(btnWheel);
    buttons->addStretch(2);
    vl->addLayout(buttons);
    connect(btnClear, &QPushButton::clicked, acClear, &QAction::trigger);
    connect(btnWheel, &QPushButton::clicked, acWheel, &QAction::trigger);
    connect(acClear, &QAction::triggered, this, &TChartW::acClearExecute);
    connect(acWheel, &QAction::triggered, this, &TChartW::acWheelExecute);
    // edCountChange enables or disables only the action; this link carries the state over to the
    // button.
    connect(acWheel, &QAction::enabledChanged, btnWheel, &QPushButton::setEnabled);

    acCopy = new QAction(QStringLiteral("&Copy"), Memo);
    acCopy->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_C));
    // Limits Ctrl+C to the time the memo has the focus, so copying in other controls, such as the
    // count's editor, is left alone.
    acCopy->setShortcutContext(Qt::WidgetShortcut);
    Memo->addAction(acCopy);
    connect(acCopy, &QAction::triggered, this, [this] {
        if (QClipboard* cb = QApplication::clipboard()) cb->setText(Memo->textCursor().selectedText());
    });
    connect(Memo, &QWidget::customContextMenuRequested, this, [this](const QPoint& pos) {
        QMenu menu;
        menu.addAction(acCopy);
        menu.exec(Memo->mapToGlobal(pos));
    });

    acNonGridHints = new QAction(QStringLiteral("Show non-grid hints"), this);
    acNonGridHints->setObjectName(QStringLiteral("acNonGridHints"));
    acNonGridHints->setCheckable(true);
    connect(acNonGridHints, &QAction::triggered, this, &TChartW::acNonGridHintsExecute);
    PopupMenu1->addSeparator();
    PopupMenu1->addAction(acNonGridHints);

    pmMethod = new QMenu(this);
    QMenu* change = pmMethod->addMenu(QStringLiteral("Change Default Method"));
    agMethod = new QActionGroup(this);
    for (int tag = 0; tag < 4; ++tag) {
        QAction* a = change->addAction(QString::fromLatin1(kMenuMethods[tag]));
        a->setCheckable(true);
        // The tag is the method number: SelectMethod and cbMethodChange read it back to decide
        // which entry is ticked.
        a->setData(tag);
        agMethod->addAction(a);
        connect(a, &QAction::triggered, this, [this, tag] { DefaultMethodClick(tag); });
    }
    pmMethod->addAction(acNonGridHints);
    // The panel and the combo box open the same menu. Each handler captures its own widget because
    // the position arrives in that widget's coordinates.
    for (QWidget* w : {pnLeft, static_cast<QWidget*>(cbMethod)}) {
        w->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(w, &QWidget::customContextMenuRequested, this,
                [this, w](const QPoint& pos) { pmMethod->exec(w->mapToGlobal(pos)); });
    }

    // Connected after the items were added: adding the first item already changes the current
    // index, which would have started Choosing on a half-built form.
    connect(cbMethod, &QComboBox::currentIndexChanged, this, &TChartW::cbMethodChange);
    connect(edCount, &QSpinBox::valueChanged, this, &TChartW::edCountChange);
    // The spin box's inner line edit receives the clicks and keys, so eventFilter has to watch it
    // rather than edCount.
    if (QLineEdit* line = edCount->findChild<QLineEdit*>()) line->installEventFilter(this);

    Grid->OnGetDisplText = [this](int col, int row, QString& text) { text = GridGetDisplText(col, row); };
    Grid->OnGetAlignment = [this](int col, int row) { return GridGetAlignment(col, row); };
    Grid->OnClickCell = [this](int col, int row) { GridClickCell(col, row); };
    Grid->OnSelectCell = [](int, int) { return false; };
    Grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The two halves share the width by their stretch alone; the minimum widths (setMinimumWidths) keep
    // a narrow window from squeezing the controls or the group test below what shows them whole.
    pnLeft->setSizePolicy(QSizePolicy::Ignored, pnLeft->sizePolicy().verticalPolicy());
    Grid->setSizePolicy(QSizePolicy::Ignored, Grid->sizePolicy().verticalPolicy());
    // The columns follow the grid's own width, which the layout settles after the form's resize.
    Grid->viewport()->installEventFilter(this);
}

// ---- Creation and teardown --------------------------------------------------------------------------------

void TChartW::FormCreate() {
    setProperty("helpContext", 13201);
    // Seeded once, at creation.
    const quint64 seed = quint64(QDateTime::currentMSecsSinceEpoch());
    // The 64-bit time is folded to 32 bits by XOR of its halves. The generator lives inside the
    // mutable lambda, so its state moves on with each call; a call yields 0 to bound - 1, so bound
    // 5 gives 0 to 4.
    fStats.SetRandom([gen = QRandomGenerator(quint32(seed ^ (seed >> 32)))](int bound) mutable {
        return int(gen.bounded(bound));
    });
    // Adding the first tab makes a QTabBar announce a new current tab; the tab handling is
    // therefore unhooked until the caption and index are set.
    HookTabChange(false);
    SetTabsetTag(32);
    TChartForm::FormCreate();
    ChartWForm = this;
    tabset1->addTab(QString());
    SetTabCaption(0, QStringLiteral("W: QindlePicks\u2122"));
    tabset1->setCurrentIndex(0);
    Grid->show();
    peGraph1->hide();
    HookTabChange(true);
    LockRange();
    tHvh* h = History();
    // For a game with a bonus number bits 2 to 4 of the mask are cleared (0x1C = 4 + 8 + 16); the
    // other bits stay as they were.
    if (h && h->BonusPerDrawing() > 0) SetToolbarButtons(ToolbarMask() & ~0x1Cu);
    tConfigData* cfg = ConfigData();
    SelectMethod(cfg ? cfg->GetIntegerIn(kSection, QStringLiteral("qpmethod"), 0, 0, 3) : 0);
    // Has to come before the count is set, since the spin box clamps its value to the range in
    // force at that moment.
    Bounds();
    fNonGridHints = cfg ? cfg->GetBool(kSection, QStringLiteral("nongridhints"), true) : true;
    ApplyNonGridHints();
    fStartCount = cfg ? cfg->GetInteger(kSection, QStringLiteral("qpselected"), 18) : 18;
    {
        // The signal is held back and edCountChange called by hand, because setValue stays silent
        // when the value doesn't change and the first choice would then be skipped. It gets the
        // clamped value, not fStartCount.
        QSignalBlocker block(edCount);
        edCount->setValue(fStartCount);
    }
    edCountChange(edCount->value());
    // Recalc returns at once while the form isn't ready, so this must precede it.
    SetReady(true);
    Recalc();
}

// Saves the count, then marks the grid as not built, so that a late request for cell text gets an
// empty string.
void TChartW::FormDestroy() {
    // The count chosen while the chart was open is kept for the next time.
    if (tConfigData* cfg = ConfigData())
        cfg->SetInteger(kSection, QStringLiteral("qpselected"), edCount->value(), 18);
    fGridBuilt = false;
    // Cleared only if it still points here; a window created later may have taken the pointer
    // over.
    if (ChartWForm == this) ChartWForm = nullptr;
    TChartForm::FormDestroy();
}

// Loads fStats from the history and takes the permitted counts from it. Without a history nothing
// is touched. The highest number is looked up only when the range ends at drawing 1 or later,
// otherwise 0 is passed.
void TChartW::Bounds() {
    tHvh* h = History();
    if (!h) return;
    fStats.Setup(h->Picks(), h->Ranking(), h->RangeLast() >= 1 ? h->HighestNumberAt(h->RangeLast()) : 0,
                 h->BetSize());
    const int lowest = fStats.LowestCount();
    const int highest = fStats.HighestCount();
    lbBounds->setText(QStringLiteral("(%1 to %2)").arg(lowest).arg(highest));
    // Narrowing the range may move the value; blocked, that doesn't start a choice. The caller
    // sets the count afterwards.
    QSignalBlocker block(edCount);
    // Everything excluded leaves fewer numbers than a wheel needs: the count stays at the lowest.
    edCount->setRange(lowest, std::max(lowest, highest));
    ApplyNonGridHints();
}

// A combo box without a selection reports -1, which becomes method 0.
int TChartW::Method() const {
    return std::clamp(cbMethod->currentIndex(), 0, 3);
}

// Sets the combo box and the menu ticks without choosing: the signal is blocked, so a caller that
// wants new numbers calls Choosing itself, as DefaultMethodClick does.
void TChartW::SelectMethod(int method) {
    method = std::clamp(method, 0, 3);
    {
        QSignalBlocker block(cbMethod);
        cbMethod->setCurrentIndex(method);
    }
    for (QAction* a : agMethod->actions())
        a->setChecked(a->data().toInt() == method);
}

// ---- Choosing ---------------------------------------------------------------------------------------------

void TChartW::Choosing() {
    Choosing(fStats.PickCount());
}

// The central step: choose n numbers, show them, count their matches, refresh hints and grid. With
// no picks in fStats it returns first and leaves the display as it is; n = 0 gives the empty
// selection.
void TChartW::Choosing(int n) {
    if (!fStats.PicksExist()) return;
    // The history's ranking as it is now: Clear empties it while the copy of the picks stays.
    if (const tHvh* h = History()) fStats.SetRanking(h->Ranking());
    fStats.Choose(n, Method());
    if (n == 0) {
        Memo->setPlainText(kNoNumbers);
        lbCaption->setText(QStringLiteral("No Numbers Selected"));
    } else {
        Memo->setPlainText(fStats.MemoText());
        // The real count: a method may run out of numbers it can take.
        lbCaption->setText(QStringLiteral("Your best %1 numbers:").arg(fStats.TakenCount()));
    }
    // Follows Choose because the counts belong to the numbers just chosen; before the redraw
    // because the cells read them.
    if (tHvh* h = History()) fStats.ComputeMatches(*h);
    ApplyNonGridHints();
    Grid->Invalidate();
}

// Also called directly by Clear, Enter and FormCreate, where the spin box emits no signal or the
// same count must be chosen again.
void TChartW::edCountChange(int value) {
    Choosing(value);
    const tHvh* h = History();
    // Wheeling needs more numbers than one bet holds: with a bet size of 6 the action is enabled
    // from 7. PickCount is read after Choosing has updated it.
    acWheel->setEnabled(h && value > h->BetSize() && fStats.PickCount() > 0);
}

// Asks for a number within the bounds. A result of 0 or less changes nothing; otherwise setValue
// triggers edCountChange through the signal, though not when the number equals the present count.
void TChartW::edCountClick() {
    if (!fStats.PicksExist()) return;
    const int n = PickNumber(this, fStats.LowestCount(), std::max(fStats.LowestCount(), fStats.HighestCount()),
                             edCount->value());
    if (n > 0) edCount->setValue(n);
}

// Ticks the method now in use but doesn't store it; only DefaultMethodClick writes qpmethod.
void TChartW::cbMethodChange(int index) {
    for (QAction* a : agMethod->actions())
        a->setChecked(a->data().toInt() == index);
    Choosing();
}

void TChartW::DefaultMethodClick(int tag) {
    if (tConfigData* cfg = ConfigData()) cfg->SetInteger(kSection, QStringLiteral("qpmethod"), tag, 0);
    SelectMethod(tag);
    Choosing();
}

// Enter chooses again with the same count, which gives a random method a fresh draw. Other keys go
// to the base form.
bool TChartW::FormKeyPress(QChar key) {
    if (key == QLatin1Char('\r') || key == QLatin1Char('\n')) {
        edCountChange(edCount->value());
        return true;
    }
    return TChartForm::FormKeyPress(key);
}

// ---- Actions ----------------------------------------------------------------------------------------------

void TChartW::acClearExecute() {
    {
        // The count's lower bound is set aside for the empty selection.
        QSignalBlocker block(edCount);
        // Without this setValue(0) would be clamped to the lowest count.
        edCount->setMinimum(0);
        edCount->setValue(0);
    }
    // Called by hand as the signal is blocked: it empties the memo and the group test and disables
    // the wheel action, because 0 is not above the bet size.
    edCountChange(0);
    {
        // Restoring the minimum lifts the shown value from 0 to the lowest count. The block keeps
        // that from choosing numbers again, so the box can show 7, say, while the selection is
        // empty.
        QSignalBlocker block(edCount);
        edCount->setMinimum(fStats.LowestCount());
    }
    if (tHvh* h = History()) h->ClearPicks();
}

// Without picks it does nothing. With chosen numbers it passes their list to the settings object,
// and with none it tells the user to set a count first.
void TChartW::acWheelExecute() {
    if (!fStats.PicksExist()) return;
    if (fStats.PickCount() > 0) {
        if (tConfigData* cfg = ConfigData()) cfg->SendQindlePicksToWheel(fStats.ListBytes());
        return;
    }
    ui::dialogs().message(windowTitle(),
                          QStringLiteral("You must choose how many qindlepicks you want in order to wheel them."),
                          ui::Icon::Information, ui::Buttons::Ok, this);
}

void TChartW::acNonGridHintsExecute() {
    // The member is the source of the state and ApplyNonGridHints sets the tick from it.
    // setChecked doesn't emit triggered, so this handler isn't entered again.
    fNonGridHints = !fNonGridHints;
    if (tConfigData* cfg = ConfigData()) cfg->SetBool(kSection, QStringLiteral("nongridhints"), fNonGridHints, true);
    ApplyNonGridHints();
}

// Sets all hint texts anew from the current state. Choosing calls it each time because several
// texts contain the count or depend on whether picks exist. The actions always keep their texts;
// only the widgets' hints are emptied when the option is off.
void TChartW::ApplyNonGridHints() {
    acNonGridHints->setChecked(fNonGridHints);
    const tHvh* h = History();
    const int n = fStats.PickCount();
    const bool on = fNonGridHints;
    cbMethod->setToolTip(on ? kMethodHint : QString());
    lbBounds->setToolTip(on ? fStats.BoundsHint(h ? h->GameName() : QString()) : QString());
    edCount->setToolTip(
        !on ? QString()
        : fStats.PicksExist()
            ? QStringLiteral("Click here to directly change the number of Qindlepick numbers you want or use the "
                             "up/down arrows to change it by one each time.\n\nIf a random method has been "
                             "selected, press ENTER to regenerate the Qindlepicks.")
            : QStringLiteral("No qindlepicks are selected. Please close this chart and run at least one of charts "
                             "3, 4, 5, 6, 7, C and or D. Then run this chart again."));
    acWheel->setToolTip(n > 0 ? QStringLiteral("Click here to wheel your %1 numbers.").arg(n)
                              : QStringLiteral("Select how many qindle picks you want, then click here to wheel "
                                               "them."));
    acClear->setToolTip(n > 0 ? QStringLiteral("Click to clear the %1 numbers selected.").arg(n)
                              : QStringLiteral("No numbers are selected."));
    btnWheel->setToolTip(on ? acWheel->toolTip() : QString());
    btnClear->setToolTip(on ? acClear->toolTip() : QString());
}

// ---- Recomputation and grid -------------------------------------------------------------------------------

void TChartW::Recalc() {
    tHvh* h = History();
    if (!Ready() || !h) return;
    // Takes over the history's current picks and ranking. Recalc itself doesn't call Choosing, so
    // it leaves the memo and caption alone.
    fStats.SetPicks(h->Picks(), h->Ranking());
    // Another chart's range change reaches the counts too.
    fStats.ComputeMatches(*h);
    FillGrid();
}

// Rebuilds the grid's structure; the texts come later from GridGetDisplText. Safe to repeat, since
// old merges are split before the title row is merged again.
void TChartW::FillGrid() {
    SetSection(kSection);
    TChartForm::FillGrid();
    // While this is false cell texts are empty and resizing doesn't lay out the columns, so
    // nothing works on a half-changed grid.
    fGridBuilt = false;
    const tHvh* h = History();
    const int N = h ? h->NumbersPerDrawing() : 0;
    ui::StringGrid& g = *Grid;
    g.BeginUpdate();
    g.SetColCount(3);
    // Title, headings and one row for each k from 0 to N: with 6 numbers per drawing that makes 9
    // rows, the last for k = 6.
    g.SetRowCount(N + 3);
    g.SetFixedRows(2);
    g.SetFixedCols(1);
    g.SetFooterRows(0);
    g.SplitAllCells();
    g.MergeCells(0, 0, 3, 1);
    g.SetRowSelect(false);
    g.SetRangeSelect(false);
    const int cellHeight = QFontMetrics(g.CellFont()).height();
    const int headHeight = QFontMetrics(g.FixedFont()).height();
    // A third more than the taller font: a height of 18 gives rows of 24 pixels.
    g.SetDefaultRowHeight(std::max(cellHeight, headHeight) * 8 / 6);
    g.SetRowHeight(0, headHeight * 8 / 6);
    g.SetRowHeight(1, headHeight * 8 / 6);
    g.EndUpdate();
    LayoutGrid();
    LoadColWidths();
    fGridBuilt = true;
    // Only after fGridBuilt is set, because the headings it measures would otherwise come back
    // empty.
    setMinimumWidths();
    g.Invalidate();
}

// Shares the width 30 : 35 : 35. Integer division may leave a pixel over: 301 gives 90, 105 and
// 105.
void TChartW::LayoutGrid() {
    // Inside the frame: the viewport leaves out the fixed column, which the shares include.
    const int width = Grid->contentsRect().width();
    const int first = width * 30 / 100;
    Grid->SetColWidth(0, first);
    Grid->SetColWidth(1, (width - first) / 2);
    Grid->SetColWidth(2, (width - first) / 2);
}

void TChartW::setMinimumWidths() {
    edCount->setMinimumWidth(0);
    // Comes before the panel is measured, whose minimum includes the minimum widths of its
    // children.
    edCount->setMinimumWidth(edCount->sizeHint().width());
    pnLeft->setMinimumWidth(pnLeft->minimumSizeHint().width());
    // The grid's client width at which every heading fits its column's share (LayoutGrid) and the title
    // fits the three together; a few pixels for the cell margins.
    const auto width = [this](int col, int row) {
        return ui::LayoutMarkup(Grid->DisplayText(col, row).trimmed(), Grid->FixedFont(), Qt::black, Qt::AlignLeft)
                   .width +
               6;
    };
    // Turns the space a heading needs back into a whole width by dividing by its column's share: a
    // heading of 66 pixels in the first column needs 66 / 0.30 = 220, one of 70 in the second 70 /
    // 0.35 = 200. The largest wins. These shares must match LayoutGrid.
    const double client = std::max({double(width(0, 0)), width(0, 1) / 0.30, width(1, 1) / 0.35, width(2, 1) / 0.35});
    // LayoutGrid works inside the frame, so the frame is added on both sides.
    Grid->setMinimumWidth(int(std::ceil(client)) + 2 * Grid->frameWidth());
}

void TChartW::resizeEvent(QResizeEvent* event) {
    TChartForm::resizeEvent(event);
    if (fGridBuilt) LayoutGrid();
}

bool TChartW::eventFilter(QObject* watched, QEvent* event) {
    // The base form watches the controls while this one is still being built.
    if (Memo && watched == Memo->viewport()) {
        // Anything may be dragged over the memo; nothing is dropped.
        if (event->type() == QEvent::DragEnter || event->type() == QEvent::DragMove) {
            // Drag enter and drag move events both derive from QDropEvent, which makes one cast
            // enough for the two.
            static_cast<QDropEvent*>(event)->acceptProposedAction();
            return true;
        }
        if (event->type() == QEvent::Drop) {
            event->ignore();
            return true;
        }
    } else if (Grid && watched == Grid->viewport()) {
        if (event->type() == QEvent::Resize && fGridBuilt) LayoutGrid();
    } else if (edCount && watched == edCount->findChild<QLineEdit*>()) {
        // The release isn't consumed: after the number dialog the event still goes on to the base
        // form.
        if (event->type() == QEvent::MouseButtonRelease) edCountClick();
        // Enter in the count takes what was typed and chooses again (a random method draws anew).
        if (event->type() == QEvent::KeyPress) {
            const int key = static_cast<QKeyEvent*>(event)->key();
            if (key == Qt::Key_Return || key == Qt::Key_Enter) {
                // Commits the typed text first, so that value() is current. edCountChange is then
                // called explicitly, because an unchanged count emits no signal. Returning true
                // stops the key here.
                edCount->interpretText();
                edCountChange(edCount->value());
                return true;
            }
        }
    }
    return TChartForm::eventFilter(watched, event);
}

// Supplies each cell when it is painted: row 0 the title, row 1 the headings, and row r from 2 on
// the drawings that matched r - 2 of the chosen numbers.
QString TChartW::GridGetDisplText(int col, int row) const {
    if (!fGridBuilt) return {};
    const tHvh* h = History();
    if (!h) return {};
    const int n = fStats.PickCount();
    if (row == 0)
        return QStringLiteral("<p align=\"center\">%1</p>")
            .arg(n == 0 ? QStringLiteral("No Numbers Selected")
                        : QStringLiteral("<b>%1</b>-Number Group Test (%2 Drawings)").arg(n).arg(h->RangeCount()));
    if (row == 1) {
        static const char* const headings[] = {"Matched", "In Drawings", "% of Drawings"};
        return QStringLiteral("<p align=\"center\">    %1    </p>").arg(QString::fromLatin1(headings[col]));
    }
    const int k = row - 2;
    // No drawing can match more numbers than were chosen, so those rows stay blank, as do all of
    // them for an empty selection.
    if (n == 0 || k > n) return {};
    switch (col) {
    case 0:
        return QStringLiteral("%1 of %2").arg(k == 0 ? QStringLiteral("None") : QString::number(k)).arg(h->BetSize());
    case 1:
        return Fmt(QStringLiteral("%.0n    "), {double(fStats.Matches(k))});
    default:
        // The share of the drawings in the range: 25 matches in 200 drawings show as 12.5%. An
        // empty range gives 0.0 instead of a division by zero.
        return Fmt(QStringLiteral("%.1f%%    "),
                   {h->RangeCount() > 0 ? fStats.Matches(k) * 100.0 / h->RangeCount() : 0.0});
    }
}

Qt::Alignment TChartW::GridGetAlignment(int col, int row) const {
    if (row < 2 || col == 0) return Qt::AlignHCenter | Qt::AlignVCenter;
    return Qt::AlignRight | Qt::AlignVCenter;
}

// Responds only to the In Drawings column, and only in rows that show a count; the limits mirror
// the blank rows of GridGetDisplText.
void TChartW::GridClickCell(int col, int row) {
    if (!fGridBuilt || col != 1 || row < 2 || fStats.PickCount() == 0 || row - 2 > fStats.PickCount()) return;
    QString numbers;
    // Each number is followed by a dash, the last one too.
    for (int x : fStats.Chosen())
        numbers += TwoDigitText(x) + QLatin1Char('-');
    ShowHitWithCell(numbers, row - 2, true);
    // ShowHitWithCell comes first, so this window is the one brought to the front at the end.
    raise();
    activateWindow();
}

// ---- Printing ---------------------------------------------------------------------------------------------

void TChartW::PrintChart(std::uint8_t showDialog) {
    const tHvh* h = History();
    const QString title = QStringLiteral("Chart W - %1 Qindlepicks\rfor %2 Draw %3")
                              .arg(fStats.PickCount())
                              .arg(h ? h->GameName() : QString())
                              .arg(h ? h->RangeLast() + 1 : 0);
    const QString section = Section();
    SetSection(kSection);
    PrintGridTab(title, QStringLiteral("W"), true, showDialog != 0, [this](thvp& job) {
        job.Notes = fStats.NoteText();
        job.Options.HorzLines = 1;
    });
    SetSection(section);
}
