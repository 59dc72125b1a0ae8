// The run-time filters dialog: its controls, the twelve filter views, the Selected bookkeeping, the edits
// and their stepping, and the keys.
#include "fmChartO.h"

#include "Colors.h"
#include "DialogService.h"
#include "Fmt.h"
#include "HintWindow.h"
#include "StringGrid.h"
#include "fmRange.h"
#include "hvhu.h"
#include "uData.h"
#include "uLogging.h"

#include <QApplication>
#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLocale>
#include <QPushButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QVBoxLayout>
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <stdexcept>

namespace {

// A character's position is the index of the filter it opens: '1' gives 0, 'A' gives 9 and 'C'
// gives 11. The thirteenth character, 'X', lies past the last filter and makes FormKeyPress clear
// the filters. The button captions are taken from here too, so the order must match the three name
// and text tables below.
constexpr char kKeys[] = "123456789ABCX";
constexpr const char* kButtonNames[rtf::kFilterCount] = {"btn_1", "btn_2", "btn_3", "btn_4",
                                                         "btn_5", "btn_6", "btn_7", "btn_8",
                                                         "btn_9", "btn_A", "btn_B", "Btn_C"};
constexpr const char* kLabelNames[rtf::kFilterCount] = {"lb_1", "lb_2", "lb_3", "lb_4", "lb_5", "lb_6",
                                                        "lb_7", "lb_8", "lb_9", "lb_A", "lb_B", "lb_C"};
constexpr const char* kLabelTexts[rtf::kFilterCount] = {
    "Day(s) of the Week", "Day(s) of the Month", "Month(s)",         "Astro Period(s)",
    "Specific Sums",      "Sum Range",           "Hits With",        "Low Numbers",
    "Odd Numbers",        "Draw Range",          "BallSet/Rotation", "GROUPED Draws"};
constexpr char kSumsHint[] =
    "This shows all of the sums found in the history. The superscripts show how many "
    "times each sum was found.";
// Width of a check box with its margins, left of a cell's text.
constexpr int kBoxWidth = 20;

// The count is passed as a double to go with the n format; the precision of zero leaves no
// decimals.
QString countText(int count) {
    return Fmt(QStringLiteral("%.0n"), {double(count)});
}

// Only a count of exactly 1 is singular, so zero also takes the "s".
QString plural(int count) {
    return count == 1 ? QString() : QStringLiteral("s");
}

QString ballsetName(const tHvh& h, int value) {
    return value == 0 ? QStringLiteral("none") : h.BallsetText(value);
}

// Counts the drawings stored in the file, which can be more than those held in memory once a
// filter has been applied. With no file name, or when the header can't be read, the count in
// memory stands in for it.
int drawingCountOnDisk(const tHvh& h) {
    tHvhHeader header;
    if (!h.FileName().isEmpty() && ReadHeaderOnly(header, h.FileName()))
        return int(HeaderDrawingCount(header));
    return h.DrawingCount();
}

// Runs a command of the dialog: a failure is logged and shown here, never carried into the event loop.
template <class Command> void runCommand(QWidget* parent, const char* name, Command command) {
    // Only exceptions derived from std::exception are handled. The message is the command's name,
    // a dash and the exception's own text. Whatever the command changed before it failed stays
    // changed.
    try {
        command();
    } catch (const std::exception& e) {
        const QString text =
            QString::fromLatin1(name) + QStringLiteral(" - ") + QString::fromLocal8Bit(e.what());
        Log(text);
        ui::dialogs().error(QStringLiteral("Runtime Filters"), text, parent);
    }
}

} // namespace

// The current history is dereferenced while the members are initialised, so it must exist before
// the dialog is built; ExecuteChartO checks that. fHvh must be initialised before fFilters, which
// is constructed from it.
TChartO::TChartO(tConfigData& cfg, QWidget* owner, std::function<void()> refreshOwner)
    : QDialog(owner), fCfg(cfg), fHvh(*cfg.CurrentHistory()), fRefreshOwner(std::move(refreshOwner)),
      fFilters(std::make_unique<rtf::tRuntimeFilters>(fHvh)) {
    setObjectName(QStringLiteral("ChartO"));
    setProperty("helpContext", 12401);
    buildWidgets();
    connectControls();

    // Opening.
    fFileCount = drawingCountOnDisk(fHvh);
    UpdateInMemory();
    setWindowTitle(Fmt(QStringLiteral("Chart O - Runtime Filters for %s"), {fHvh.GameName()}));
    // This may come before Tally because ShowFilter returns before it reads the tallies when no
    // filter is chosen.
    ShowFilter(rtf::fNone);
    Tally();
    // The number of drawings in memory at opening is the mark against which btnApplyClick decides
    // whether the dialog's result becomes true.
    fOpenCount = fHvh.DrawingCount();
    PlaceRangeButton();
    UpdateLabels();
}

TChartO::~TChartO() = default;

// Builds three bands: the counts on top, the filter buttons beside the teal panel in the middle,
// and the status panel below. No signal is connected yet, so giving the edits their first ranges
// here can't start edSumChange.
void TChartO::buildWidgets() {
    setSizeGripEnabled(false);
    auto* root = new QVBoxLayout(this);
    root->setContentsMargins(4, 4, 4, 4);

    pnTop = new QFrame(this);
    pnTop->setObjectName(QStringLiteral("pnTop"));
    auto* top = new QHBoxLayout(pnTop);
    top->setContentsMargins(5, 2, 5, 2);
    lbRecordCount = new QLabel(pnTop);
    lbRecordCount->setObjectName(QStringLiteral("lbRecordCount"));
    lbInMemory = new QLabel(pnTop);
    lbInMemory->setObjectName(QStringLiteral("lbInMemory"));
    top->addWidget(lbRecordCount, 1);
    top->addWidget(lbInMemory);
    root->addWidget(pnTop);

    auto* middle = new QHBoxLayout;
    auto* left = new QGridLayout;
    left->setVerticalSpacing(4);
    for (int k = 0; k < rtf::kFilterCount; ++k) {
        fButtons[k] = new QPushButton(QString(QLatin1Char(kKeys[k])), this);
        fButtons[k]->setObjectName(QString::fromLatin1(kButtonNames[k]));
        fButtons[k]->setProperty("tag", k);
        fButtons[k]->setFixedWidth(28);
        // Push buttons in a QDialog are auto-default unless told otherwise, and Enter would then
        // click one of them. Enter is handled in FormKeyPress instead, so auto-default is switched
        // off for all the push buttons of this dialog.
        fButtons[k]->setAutoDefault(false);
        fLabels[k] = new QLabel(QString::fromLatin1(kLabelTexts[k]), this);
        fLabels[k]->setObjectName(QString::fromLatin1(kLabelNames[k]));
        fLabels[k]->setProperty("tag", k);
        fLabels[k]->setCursor(Qt::PointingHandCursor);
        left->addWidget(fButtons[k], k, 0);
        left->addWidget(fLabels[k], k, 1);
    }
    // The empty row under the last filter takes up the spare height, which keeps the twelve rows
    // together at the top.
    left->setRowStretch(rtf::kFilterCount, 1);
    middle->addLayout(left);

    pnRight = new QFrame(this);
    pnRight->setObjectName(QStringLiteral("pnRight"));
    // A plain child widget doesn't paint its palette's Window colour by itself; without this the
    // teal would not show.
    pnRight->setAutoFillBackground(true);
    QPalette teal = pnRight->palette();
    teal.setColor(QPalette::Window, QColor(0, 128, 128));
    teal.setColor(QPalette::WindowText, Qt::white);
    pnRight->setPalette(teal);
    auto* right = new QVBoxLayout(pnRight);
    lbFilterName = new QLabel(pnRight);
    lbFilterName->setObjectName(QStringLiteral("lbFilterName"));
    lbFilterName->setAlignment(Qt::AlignCenter);
    QFont titleFont = lbFilterName->font();
    titleFont.setBold(true);
    lbFilterName->setFont(titleFont);
    grid = new ui::StringGrid(pnRight);
    grid->setObjectName(QStringLiteral("grid"));
    grid->SetFixedRows(0);
    grid->SetFixedCols(0);
    grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // The label comes back through the reference and the edit as the result. The two sum edits get
    // no caption here because they are shared by the sum range, draw range and groups views, and
    // each of those writes its own.
    auto makeEdit = [this](const char* name, const char* labelName, QLabel*& label) {
        label = new QLabel(pnRight);
        label->setObjectName(QString::fromLatin1(labelName));
        auto* edit = new TFilterSpinEdit(pnRight);
        edit->setObjectName(QString::fromLatin1(name));
        edit->setMinimumWidth(80);
        return edit;
    };
    edHighSum = makeEdit("edHighSum", "lbHighSum", lbHighSum);
    edLowSum = makeEdit("edLowSum", "lbLowSum", lbLowSum);
    edSkips = makeEdit("edSkips", "lbSkips", lbSkips);
    lbSkips->setText(QStringLiteral("Group Size"));
    // The lower bound of 1 means showGroups always has at least one column to build.
    edSkips->setRange(1, rtf::kMaxGroupSize);
    lbSelected = new QLabel(pnRight);
    lbSelected->setObjectName(QStringLiteral("lbSelected"));
    lbSelected->setAlignment(Qt::AlignCenter);
    btnUncheckAll = new QPushButton(QStringLiteral("Select None"), pnRight);
    btnUncheckAll->setObjectName(QStringLiteral("btnUncheckAll"));
    btnApply = new QPushButton(QStringLiteral("Apply"), pnRight);
    btnApply->setObjectName(QStringLiteral("btnApply"));
    btnCheckAll = new QPushButton(QStringLiteral("Select All"), pnRight);
    btnCheckAll->setObjectName(QStringLiteral("btnCheckAll"));
    for (QPushButton* b : {btnUncheckAll, btnApply, btnCheckAll})
        b->setAutoDefault(false);
    cbAutoSelect = new QCheckBox(QStringLiteral("Apply automatically when this file is opened."), pnRight);
    cbAutoSelect->setObjectName(QStringLiteral("cbAutoSelect"));

    auto centred = [](QWidget* w) {
        auto* row = new QHBoxLayout;
        row->addStretch(1);
        row->addWidget(w);
        row->addStretch(1);
        return row;
    };
    right->addStretch(1);
    right->addWidget(lbFilterName);
    right->addLayout(centred(grid));
    fEdits = new QGridLayout;
    fEdits->setHorizontalSpacing(10);
    placeEdits(false);
    auto* editRow = new QHBoxLayout;
    editRow->addStretch(1);
    editRow->addLayout(fEdits);
    editRow->addStretch(1);
    right->addLayout(editRow);
    right->addSpacing(4);
    right->addWidget(lbSelected);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnUncheckAll);
    buttons->addWidget(btnApply);
    buttons->addWidget(btnCheckAll);
    buttons->addStretch(1);
    right->addLayout(buttons);
    right->addLayout(centred(cbAutoSelect));
    right->addStretch(2);
    middle->addWidget(pnRight, 1);
    root->addLayout(middle, 1);

    pnStatus = new QFrame(this);
    pnStatus->setObjectName(QStringLiteral("pnStatus"));
    pnStatus->setFrameShape(QFrame::StyledPanel);
    auto* status = new QHBoxLayout(pnStatus);
    status->setContentsMargins(5, 4, 5, 4);
    btnClear = new QPushButton(QStringLiteral("Clear Filters"), pnStatus);
    btnClear->setObjectName(QStringLiteral("btnClear"));
    btnRange = new QPushButton(QStringLiteral("Range"), pnStatus);
    btnRange->setObjectName(QStringLiteral("btnRange"));
    lbRange = new QLabel(pnStatus);
    lbRange->setObjectName(QStringLiteral("lbRange"));
    lbRange->setCursor(Qt::PointingHandCursor);
    BtnDone = new QPushButton(QStringLiteral("Done"), pnStatus);
    BtnDone->setObjectName(QStringLiteral("BtnDone"));
    for (QPushButton* b : {btnClear, btnRange, BtnDone})
        b->setAutoDefault(false);
    status->addWidget(btnClear);
    status->addSpacing(5);
    status->addStretch(1);
    status->addWidget(btnRange);
    status->addWidget(lbRange);
    status->addStretch(1);
    status->addWidget(BtnDone);
    root->addWidget(pnStatus);
    resize(880, 560);
}

// The edits stacked in rows; the sum range shows its lowest sum first.
void TChartO::placeEdits(bool lowFirst) {
    // With lowFirst the rows are low, high, group size; otherwise high, low, group size. The
    // second order suits the draw range and groups views, where edHighSum holds the first draw and
    // edLowSum the last, so the first draw stands on top.
    const std::pair<QLabel*, QSpinBox*> high{lbHighSum, edHighSum}, low{lbLowSum, edLowSum};
    int row = 0;
    for (auto [label, edit] : {lowFirst ? low : high, lowFirst ? high : low, {lbSkips, edSkips}}) {
        // Both widgets leave their old row before they are added again, so the layout holds each
        // of them once. On the first call, from buildWidgets, they aren't in the layout yet and
        // the removal has no effect.
        fEdits->removeWidget(label);
        fEdits->removeWidget(edit);
        fEdits->addWidget(label, row, 0, Qt::AlignRight);
        fEdits->addWidget(edit, row++, 1);
    }
}

// Must run after buildWidgets: it uses the control pointers, and the event filter installed at the
// end reaches only the children that exist at that moment.
void TChartO::connectControls() {
    for (int k = 0; k < rtf::kFilterCount; ++k) {
        connect(fButtons[k], &QPushButton::clicked, this, [this, k] { btn_FilterClick(k); });
        // A QLabel has no clicked signal, so its clicks and hover are picked up in eventFilter.
        // The loop at the end of this method installs the same filter on every child again, but Qt
        // keeps a filter once per object, so the events are still seen once.
        fLabels[k]->installEventFilter(this);
    }
    connect(btnCheckAll, &QPushButton::clicked, this, &TChartO::btnCheckAllClick);
    connect(btnUncheckAll, &QPushButton::clicked, this, &TChartO::btnUncheckAllClick);
    connect(btnApply, &QPushButton::clicked, this, &TChartO::btnApplyClick);
    connect(btnClear, &QPushButton::clicked, this, &TChartO::btnClearClick);
    connect(BtnDone, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnRange, &QPushButton::clicked, this, &TChartO::lbRangeClick);
    lbRange->installEventFilter(this);
    for (TFilterSpinEdit* edit : {edHighSum, edLowSum, edSkips}) {
        // valueChanged is also emitted when code sets a value. The views therefore fill the edits
        // under a QSignalBlocker and work out the first selection count themselves.
        connect(edit, &QSpinBox::valueChanged, this, &TChartO::edSumChange);
        // The result tells the edit whether sumStep has already set the value. The edit is
        // captured so that sumStep knows which end of the range is moving.
        edit->OnStep = [this, edit](int steps) { return sumStep(edit, steps); };
    }
    grid->OnCheckBoxClick = [this](int col, int row, bool checked) { gridCheckBoxClick(col, row, checked); };
    grid->OnGetHint = [this](int col, int row) { return gridHint(col, row); };
    // In views built from pairs of rows, even rows hold values and odd rows hold counts. Weekday
    // names, the whole astro view and the values of the low and odd views are centred; everything
    // else is right-aligned.
    grid->OnGetAlignment = [this](int, int row) -> Qt::Alignment {
        const bool centre = (fFilter == rtf::fWeekdays && row == 0) || fFilter == rtf::fAstro ||
                            ((fFilter == rtf::fLowCounts || fFilter == rtf::fOddCounts) && row % 2 == 0);
        return (centre ? Qt::AlignHCenter : Qt::AlignRight) | Qt::AlignVCenter;
    };
    grid->OnGetCellColor = [this](int, int row, ui::CellLook& look) {
        // Value rows take the look of fixed cells so that they read as headings over their counts.
        // The flag is set by the views that want this; ShowFilter clears it first, and for the
        // groups view it stays off.
        if (!fValueRowsStyled || row % 2 != 0) return;
        look.font = grid->FixedFont();
        look.background = grid->Colors().fixed;
        look.gradientTo = grid->Colors().fixedTo;
        look.textColor = grid->Colors().fixedText;
    };
    // The form sees every key before its controls.
    for (QWidget* child : findChildren<QWidget*>())
        child->installEventFilter(this);
}

// ---- Keys and mouse ---------------------------------------------------------------------------------------

bool TChartO::eventFilter(QObject* watched, QEvent* event) {
    // Returning true keeps the event from the control it was meant for. Every other event goes on
    // to the base class and then to the control.
    switch (event->type()) {
    case QEvent::KeyPress:
        if (FormKeyPress(static_cast<QKeyEvent*>(event))) return true;
        break;
    case QEvent::Enter:
    case QEvent::Leave:
        // Only the twelve filter labels change their look on hover. The event isn't consumed, so
        // the label still gets it.
        for (QLabel* label : fLabels)
            if (watched == label)
                label->setStyleSheet(event->type() == QEvent::Enter
                                         ? QStringLiteral("color: navy; font-weight: bold;")
                                         : QStringLiteral("color: black;"));
        break;
    case QEvent::MouseButtonRelease:
        if (static_cast<QMouseEvent*>(event)->button() != Qt::LeftButton) break;
        // lbRange isn't one of the filter labels, so it is tested on its own; it does the same as
        // the Range button.
        if (watched == lbRange) {
            lbRangeClick();
            return true;
        }
        for (int k = 0; k < rtf::kFilterCount; ++k)
            if (watched == fLabels[k]) {
                btn_FilterClick(k);
                return true;
            }
        break;
    default:
        break;
    }
    return QDialog::eventFilter(watched, event);
}

void TChartO::keyPressEvent(QKeyEvent* event) {
    // A key arrives here when the dialog itself has the focus or when a child left it unhandled.
    // FormKeyPress goes first because QDialog would answer Escape by closing at once, even with a
    // filter open.
    if (!FormKeyPress(event)) QDialog::keyPressEvent(event);
}

// A spin box contains a line edit, so a focus widget inside one of the three edits counts as well
// as the edit itself. With no focus widget the answer is false.
bool TChartO::Editing() const {
    const QWidget* focus = QApplication::focusWidget();
    for (const QWidget* edit :
         {static_cast<QWidget*>(edHighSum), static_cast<QWidget*>(edLowSum), static_cast<QWidget*>(edSkips)})
        if (focus && (focus == edit || edit->isAncestorOf(focus))) return true;
    return false;
}

// Returns true when the key has been used up. Escape and Enter come before the Editing test so
// that they work while a number is being typed; the filter keys come after it, so that digits
// typed in an edit don't switch the view.
bool TChartO::FormKeyPress(QKeyEvent* event) {
    switch (event->key()) {
    case Qt::Key_Escape:
        // The first Escape closes the open filter and returns to the prompt; the next one closes
        // the dialog.
        if (fFilter >= 0)
            ShowFilter(rtf::fNone);
        else
            reject();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // With no filter open there is nothing to apply, so Enter is left to the ordinary key
        // handling.
        if (fFilter < 0) return false;
        // btnApplyClick returns without doing anything when no drawing or the whole range is
        // selected; the dialog closes in either case.
        btnApplyClick();
        accept();
        return true;
    default:
        break;
    }
    if (Editing() || (event->modifiers() & (Qt::ControlModifier | Qt::AltModifier))) return false;
    const QString text = event->text().toUpper();
    // A character outside Latin-1 converts to 0. It must be turned away here because strchr also
    // finds the terminating zero of kKeys, and that position, 13, would be taken for the clear
    // command.
    if (text.size() != 1 || text[0].toLatin1() == 0) return false;
    const char* at = std::strchr(kKeys, text[0].toLatin1());
    if (!at) return false;
    // Typing 'b' has become 'B', which stands at position 10 and opens the eleventh filter; 'X'
    // stands at 12, which is past the last filter, and clears.
    const int index = int(at - kKeys);
    if (index < rtf::kFilterCount)
        btn_FilterClick(index);
    else
        btnClearClick();
    return true;
}

void TChartO::btn_FilterClick(int filter) {
    // ShowFilter hides this box only when no filter is chosen, so it is hidden here on every
    // switch; showBallsets brings it back when it is wanted.
    cbAutoSelect->hide();
    ShowFilter(filter);
}

// ---- Tallies and labels -----------------------------------------------------------------------------------

void TChartO::Tally() {
    // btnClearClick and lbRangeClick call this after they change the drawings or the range, and
    // before ShowFilter, which fills the views from the tallies.
    fFilters->Tally();
}

void TChartO::UpdateInMemory() {
    lbInMemory->setText(Fmt(QStringLiteral("In Memory: %d"), {fHvh.DrawingCount()}));
}

void TChartO::UpdateLabels() {
    // The file count is the one read at opening and doesn't shrink when a filter is applied. A
    // negative range count is shown as 0.
    lbRecordCount->setText(Fmt(QStringLiteral("Records in file: %d, in range: %d"),
                               {fFileCount, std::max(0, fHvh.RangeCount())}));
    lbRange->setText(fCfg.RangeCaption());
    const QString hint = fCfg.RangeHint();
    lbRange->setToolTip(hint);
    btnRange->setToolTip(hint);
}

// The layout centres the range button and label in the status panel, right of Clear Filters.
void TChartO::PlaceRangeButton() {
    // Activating the layout places the controls now instead of waiting for the event loop.
    pnStatus->layout()->activate();
}

// Sets the number that btnApplyClick tests and the label that shows it, so the two stay in step.
// With 50 of 200 drawings in range the label reads 25.0%; an empty range gives 0 instead of a
// division by zero.
void TChartO::SetSelected(int count) {
    fSelected = count;
    const int range = std::max(0, fHvh.RangeCount());
    const double percent = range > 0 ? count * 100.0 / range : 0.0;
    lbSelected->setText(Fmt(QStringLiteral("Selected: %d (%.1n%%)"), {count, percent}));
}

// ---- Views ------------------------------------------------------------------------------------------------

int TChartO::colWidthFor(const QString& text) const {
    // A cell may be drawn in the normal or the fixed font, so the wider of the two measurements
    // counts, plus 6 pixels of margin.
    const QFont& a = grid->CellFont();
    const QFont& b = grid->FixedFont();
    const QFontMetrics ma(a), mb(b);
    return std::max(ma.horizontalAdvance(text), mb.horizontalAdvance(text)) + 6;
}

// Puts the box in the grid and its value and count in fBoxes under the same cell. Hints, totals
// and the choice to apply are all looked up there, so whoever removes the boxes from the grid must
// clear fBoxes as well.
void TChartO::addBox(int col, int row, int value, int count, bool checked) {
    grid->AddCheckBox(col, row, checked);
    fBoxes[{col, row}] = Box{value, count};
}

// values laid out in pairs of rows, columns per row: the value with its box, under it its count.
void TChartO::showCountRows(int values, const std::function<int(int)>& valueOf,
                            const std::function<int(int)>& countOf, const std::function<QString(int)>& textOf,
                            int columns) {
    // Never more columns than values, and at least one, which keeps the division below valid. For
    // 31 days in 8 columns there are 4 pairs, so 8 rows, and day 31 (i = 30) lands in column 6,
    // row 6. With no values the grid gets one column and no rows.
    columns = std::max(1, std::min(columns, values));
    const int rows = (values + columns - 1) / columns * 2;
    grid->SetColCount(columns);
    grid->SetRowCount(rows);
    for (int i = 0; i < values; ++i) {
        const int col = i % columns, row = i / columns * 2;
        grid->SetCell(col, row, textOf(i));
        grid->SetCell(col, row + 1, countText(countOf(i)) + QLatin1Char(' '));
        // The box sits in the value row only, which is why gridHint looks one row up for a count
        // cell.
        addBox(col, row, valueOf(i), countOf(i));
    }
    for (int c = 0; c < columns; ++c)
        grid->AutoSizeCol(c, kBoxWidth + 8);
}

void TChartO::setSumCell(int col, int row, bool bold) {
    // A sum's text stands one column left of its box, and the box record holds the numbers to
    // print.
    const auto box = fBoxes.find({col + 1, row});
    if (box == fBoxes.end()) return;
    // Counts are padded with underscores to the number of digits of the highest sum, so that the
    // superscripts have equal length. With a highest sum of 245, a count of 7 becomes "__7".
    const int digits = int(QString::number(fFilters->Tallies().HighestSum).size());
    const QString sum = QString::number(box->second.value);
    const QString count = QString::number(box->second.count).rightJustified(digits, QLatin1Char('_'));
    grid->SetCell(col, row,
                  QStringLiteral("<P ALIGN=RIGHT>%1<SUP>%2</SUP></P>")
                      .arg(bold ? QStringLiteral("<B>") + sum + QStringLiteral("</B>") : sum, count));
}

void TChartO::showSums() {
    const std::vector<int>& list = fFilters->Tallies().SumList;
    // Six sums go in a row, each taking a text column and a box column, hence 12 columns. The sum
    // at index 8 gets its text in column 4 and its box in column 5 of row 1.
    const int rows = (int(list.size()) + 5) / 6;
    grid->SetColCount(12);
    grid->SetRowCount(std::max(1, rows));
    for (int i = 0; i < int(list.size()); ++i) {
        const int col = i % 6 * 2, row = i / 6;
        // The box has to be recorded before setSumCell is called, since that method reads the sum
        // and its count from fBoxes.
        addBox(col + 1, row, list[std::size_t(i)],
               fFilters->Tallies().Sums[std::size_t(list[std::size_t(i)])]);
        setSumCell(col, row, false);
    }
    // Even columns hold the sum with its superscript and odd ones just the box. The widths are
    // measured on sample strings, as the cells themselves contain markup.
    for (int c = 0; c < 12; ++c)
        grid->SetColWidth(c, colWidthFor(c % 2 ? QStringLiteral("##") : QStringLiteral("###9999")));
    grid->SetRangeSelect(true);
    // One tooltip serves the whole grid, so the hints for single cells are switched off.
    // ShowFilter resets both before the next view.
    grid->setToolTip(QString::fromLatin1(kSumsHint));
    grid->SetShowHints(false);
}

void TChartO::showSumRange() {
    const rtf::tFilterTallies& t = fFilters->Tallies();
    lbFilterName->setText(Fmt(QStringLiteral("%s (Low=%d, High=%d)"),
                              {rtf::FilterTitle(rtf::fSumRange), t.LowestSum, t.HighestSum}));
    lbHighSum->setText(QStringLiteral("Highest Sum"));
    lbLowSum->setText(QStringLiteral("Lowest Sum"));
    placeEdits(true);
    const rtf::tSumWindow w = fFilters->DefaultSumRange();
    for (QSpinBox* edit : {static_cast<QSpinBox*>(edLowSum), static_cast<QSpinBox*>(edHighSum)}) {
        // Setting a range can clamp the current value and so emit valueChanged; the blocker keeps
        // edSumChange out until both edits are filled.
        const QSignalBlocker quiet(edit);
        // The smaller value is used as the lower bound so that the range stays in order even if
        // the lowest sum is above the highest.
        edit->setRange(std::min(t.LowestSum, t.HighestSum), t.HighestSum);
    }
    {
        const QSignalBlocker quietLow(edLowSum), quietHigh(edHighSum);
        edLowSum->setValue(w.Low);
        edHighSum->setValue(w.High);
    }
    for (QWidget* w2 : {static_cast<QWidget*>(lbLowSum), static_cast<QWidget*>(edLowSum),
                        static_cast<QWidget*>(lbHighSum), static_cast<QWidget*>(edHighSum)})
        w2->show();
    // Signals were blocked, so the total of the default window is stored here; ShowFilter passes
    // it to SetSelected at its end.
    fSelected = w.Total;
}

void TChartO::showNumbers() {
    // The clamp keeps the grid between 1 and 100 numbers, ten to a row. With 49 as the highest
    // there are 5 rows, and 49 itself stands in column 8 of row 4.
    const int highest = std::clamp(fHvh.RangeHighestNumber(), 1, 100);
    const int rows = (highest + 9) / 10;
    grid->SetColCount(10);
    grid->SetRowCount(rows);
    for (int n = 1; n <= highest; ++n) {
        const int col = (n - 1) % 10, row = (n - 1) / 10;
        grid->SetCell(col, row, QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')));
        // The count is 0 because this view's total isn't added up from the boxes;
        // NumbersMatchCount works it out from all the ticked numbers together.
        addBox(col, row, n, 0);
    }
    for (int c = 0; c < 10; ++c)
        grid->SetColWidth(c, colWidthFor(QStringLiteral("#####")) + kBoxWidth);
    grid->SetRangeSelect(true);
}

void TChartO::showLowOdd(bool odd) {
    // A drawing of n numbers can have 0 to n low or odd ones, which makes n + 1 values to choose
    // from.
    const int n = std::clamp(fHvh.NumbersPerDrawing(), 0, 25);
    const int values = n + 1;
    // Up to 10 values stand in one line, up to 20 in two, and more in three. For n = 15 the 16
    // values take 8 columns; for n = 25 the 26 values take 9.
    const int columns = values > 20 ? (n + 3) / 3 : values > 10 ? (n + 2) / 2 : n + 1;
    const auto& counts = odd ? fFilters->Tallies().Odds : fFilters->Tallies().Lows;
    showCountRows(
        values, [](int i) { return i; }, [&](int i) { return counts[std::size_t(i)]; },
        [](int i) { return QString::number(i); }, columns);
    fValueRowsStyled = true;
}

void TChartO::showDrawRange() {
    // The edits swap roles here: edHighSum holds the first draw and edLowSum the last.
    // currentChoice and edSumChange read them the same way.
    lbHighSum->setText(QStringLiteral("Lowest Draw #:"));
    lbLowSum->setText(QStringLiteral("Highest Draw #:"));
    // At least 1, so that the range of the edits stays valid with no drawings.
    const int count = std::max(1, fHvh.DrawingCount());
    const QSignalBlocker quietLow(edLowSum), quietHigh(edHighSum);
    edHighSum->setRange(1, count);
    edLowSum->setRange(1, count);
    edHighSum->setValue(fHvh.RangeFirst());
    edLowSum->setValue(fHvh.RangeLast());
    for (QWidget* w : {static_cast<QWidget*>(lbLowSum), static_cast<QWidget*>(edLowSum),
                       static_cast<QWidget*>(lbHighSum), static_cast<QWidget*>(edHighSum)})
        w->show();
    // Both ends count, so draws 10 to 19 make 10. If the last draw lies before the first, the
    // result is 0.
    fSelected = std::max(0, edLowSum->value() - edHighSum->value() + 1);
}

void TChartO::showBallsets() {
    // With no tag kind there is nothing to choose: the single cell holds a message without a box,
    // fBoxes stays empty and the automatic check box stays hidden.
    if (fHvh.DrawTagKind() == 0) {
        grid->SetColCount(1);
        grid->SetRowCount(1);
        grid->SetCell(0, 0,
                      Fmt(QStringLiteral("Ballsets/rotations are not defined for %s"), {fHvh.GameName()}));
        grid->AutoSizeCol(0, 12);
        return;
    }
    const tNumberSet13 stored = TextToNumberSet(fCfg.GetAutoFilter());
    const auto& counts = fFilters->Tallies().Ballsets;
    std::vector<int> values;
    // Only values that occur get a box, so a position in the grid differs from the value; valueOf
    // translates between them. The list is ascending, which puts "none" (value 0) first whenever
    // it is present.
    for (int v = 0; v <= 100; ++v)
        if (counts[std::size_t(v)] > 0) values.push_back(v);
    const auto valueOf = [&](int i) { return values[std::size_t(i)]; };
    showCountRows(
        int(values.size()), valueOf, [&](int i) { return counts[std::size_t(valueOf(i))]; },
        [&](int i) { return ballsetName(fHvh, valueOf(i)); }, 10);
    // The boxes are ticked as the stored automatic filter has them.
    int selected = 0;
    // The total is built from the boxes ticked here, so later clicks can add to it or subtract
    // from it. A stored value that doesn't occur in the tallies has no box and is passed over.
    for (const auto& [cell, box] : fBoxes) {
        if (stored.Has(box.value)) {
            grid->SetChecked(cell.first, cell.second, true);
            selected += box.count;
        }
    }
    // The first column, where "none" stands if it occurs, is widened to at least the sample text
    // plus its box.
    grid->SetColWidth(0, std::max(grid->ColWidth(0), colWidthFor(QStringLiteral("NONE##")) + kBoxWidth));
    cbAutoSelect->setChecked(!stored.IsEmpty());
    cbAutoSelect->show();
    fValueRowsStyled = true;
    fSelected = selected;
}

void TChartO::showGroups(bool keepTicks) {
    const int size = edSkips->value();
    tNumberSet128 ticked;
    // The ticks must be read before the boxes are removed, because the grid is the only place that
    // holds them.
    if (keepTicks) ticked = tickedValues();
    grid->RemoveCheckBoxes();
    grid->ClearCells();
    fBoxes.clear();
    const std::vector<int> counts = rtf::GroupCounts(edHighSum->value(), edLowSum->value(), size);
    grid->SetColCount(size);
    grid->SetRowCount(2);
    int selected = 0;
    for (int p = 0; p < size; ++p) {
        // The cell shows the position counted from 1, while the box's value counts from 0. With a
        // group size of 3 the cells read 1, 2, 3 and the values are 0, 1, 2.
        grid->SetCell(p, 0, QString::number(p + 1));
        grid->SetCell(p, 1, countText(counts[std::size_t(p)]));
        addBox(p, 0, p, counts[std::size_t(p)], ticked.Has(p));
        if (ticked.Has(p)) selected += counts[std::size_t(p)];
    }
    for (int c = 0; c < size; ++c)
        grid->AutoSizeCol(c, kBoxWidth + 8);
    // Remembered so that edSumChange can tell whether the group size has been reduced.
    fGroupSize = size;
    // edSumChange calls this method directly, without ShowFilter, so the label and the grid's size
    // have to be brought up to date here.
    SetSelected(selected);
    FitGrid(false);
}

void TChartO::FitGrid(bool scroll) {
    const int frame = 2 * grid->frameWidth();
    const int rowsHeight = grid->RowCount() * grid->DefaultRowHeight();
    // 200 pixels are set aside for the controls around the grid, but the grid's room is never
    // taken as less than 120.
    const int room = std::max(120, pnRight->height() - 200);
    const bool needsScroll = scroll && rowsHeight > room;
    grid->setVerticalScrollBarPolicy(needsScroll ? Qt::ScrollBarAlwaysOn : Qt::ScrollBarAlwaysOff);
    const int bar = needsScroll ? grid->verticalScrollBar()->sizeHint().width() : 0;
    // The size is fixed to the content plus the frame and, if present, the scroll bar. In a panel
    // 560 pixels high there is room for 360: 500 pixels of rows are cut to 360 and scroll, while
    // 300 are shown whole.
    grid->setFixedSize(grid->TotalWidth() + frame + bar,
                       std::min(rowsHeight, needsScroll ? room : rowsHeight) + frame);
}

void TChartO::ShowFilter(int filter) {
    // An index past the last filter leaves the current view as it is; a negative one closes it.
    if (filter > rtf::fGroups) return;
    fFilter = filter < 0 ? rtf::fNone : filter;
    pnRight->show();
    // Puts back the default order of the edits, which the sum range view reverses.
    placeEdits(false);
    grid->RemoveCheckBoxes();
    grid->ClearCells();
    // Goes together with RemoveCheckBoxes: a record left over from the previous view would count
    // towards totals and choices of the new one.
    fBoxes.clear();
    fValueRowsStyled = false;
    grid->SetRangeSelect(false);
    grid->SetShowHints(true);
    ui::HintSettings hint = grid->Hints()->Settings();
    hint.background = ui::ColorFromTColor(fCfg.HintColor());
    grid->Hints()->SetSettings(hint);
    grid->setToolTip(QString());
    grid->hide();
    // Everything is hidden first and each view shows what it needs. While btnApply is hidden,
    // edSumChange ignores changes.
    for (QWidget* w :
         {static_cast<QWidget*>(lbHighSum), static_cast<QWidget*>(edHighSum), static_cast<QWidget*>(lbLowSum),
          static_cast<QWidget*>(edLowSum), static_cast<QWidget*>(lbSkips), static_cast<QWidget*>(edSkips),
          static_cast<QWidget*>(btnUncheckAll), static_cast<QWidget*>(btnCheckAll),
          static_cast<QWidget*>(btnApply), static_cast<QWidget*>(lbSelected)})
        w->hide();
    if (fFilter < 0) {
        cbAutoSelect->hide();
        lbFilterName->setText(QStringLiteral("Click a Filter button"));
        return;
    }
    lbFilterName->setText(rtf::FilterTitle(fFilter));
    // Views that open with a selection overwrite this; the others start from zero, which the
    // adding and subtracting in gridCheckBoxClick relies on.
    fSelected = 0;
    const rtf::tFilterTallies& t = fFilters->Tallies();
    const QLocale locale;
    // Weekdays, days, months and periods count from 1.
    const auto next = [](int i) { return i + 1; };
    bool withGrid = true;
    switch (fFilter) {
    case rtf::fWeekdays:
        showCountRows(
            7, next, [&](int i) { return t.Weekdays[std::size_t(i + 1)]; },
            [&](int i) { return locale.dayName(i + 1, QLocale::ShortFormat); }, 7);
        fValueRowsStyled = true;
        break;
    case rtf::fDays:
        showCountRows(
            31, next, [&](int i) { return t.Days[std::size_t(i + 1)]; },
            [](int i) { return QString::number(i + 1); }, 8);
        fValueRowsStyled = true;
        break;
    case rtf::fMonths:
        showCountRows(
            12, next, [&](int i) { return t.Months[std::size_t(i + 1)]; },
            [&](int i) { return locale.monthName(i + 1, QLocale::ShortFormat); }, 6);
        fValueRowsStyled = true;
        break;
    case rtf::fAstro:
        showCountRows(
            12, next, [&](int i) { return t.Astro[std::size_t(i + 1)]; },
            [](int i) { return rtf::AstroName(i + 1); }, 4);
        fValueRowsStyled = true;
        break;
    case rtf::fSums:
        showSums();
        break;
    case rtf::fSumRange:
        showSumRange();
        withGrid = false;
        break;
    case rtf::fNumbers:
        showNumbers();
        break;
    case rtf::fLowCounts:
    case rtf::fOddCounts:
        showLowOdd(fFilter == rtf::fOddCounts);
        break;
    case rtf::fDrawRange:
        showDrawRange();
        withGrid = false;
        break;
    case rtf::fBallsets:
        showBallsets();
        break;
    case rtf::fGroups: {
        lbHighSum->setText(QStringLiteral("Starting Draw:"));
        lbLowSum->setText(QStringLiteral("Ending Draw:"));
        const int count = std::max(1, fHvh.DrawingCount());
        {
            // All three edits are blocked, so the grid isn't rebuilt once for every value set; the
            // call to showGroups below builds it a single time.
            const QSignalBlocker a(edHighSum), b(edLowSum), c(edSkips);
            edHighSum->setRange(1, count);
            edLowSum->setRange(1, count);
            edHighSum->setValue(fHvh.RangeFirst());
            edLowSum->setValue(fHvh.RangeLast());
            edSkips->setValue(1);
        }
        for (QWidget* w : {static_cast<QWidget*>(lbLowSum), static_cast<QWidget*>(edLowSum),
                           static_cast<QWidget*>(lbHighSum), static_cast<QWidget*>(edHighSum),
                           static_cast<QWidget*>(lbSkips), static_cast<QWidget*>(edSkips)})
            w->show();
        showGroups(false);
        break;
    }
    default:
        break;
    }
    if (withGrid) {
        // Only the sums and numbers views may scroll; in the others the grid is as high as its
        // rows.
        FitGrid(fFilter == rtf::fSums || fFilter == rtf::fNumbers);
        grid->show();
        // Undoes any scrolling left from the previous view. The ballset view can have no rows at
        // all, hence the test.
        if (grid->RowCount() > 0) grid->SetTopRow(0);
        if (fFilter == rtf::fSums || fFilter == rtf::fNumbers || fFilter == rtf::fBallsets) grid->setFocus();
    }
    // Every filter view offers the select buttons, also those made of edits only.
    btnUncheckAll->show();
    btnCheckAll->show();
    btnApply->show();
    lbSelected->show();
    // The views have mostly set just the field, so this writes the label from it.
    SetSelected(fSelected);
}

// ---- Hints ------------------------------------------------------------------------------------------------

QString TChartO::gridHint(int col, int row) const {
    // Odd rows are count cells, whose box is recorded in the row above. A cell that leads to no
    // box gets no hint.
    const bool countCell = row % 2 != 0;
    const auto box = fBoxes.find({col, countCell ? row - 1 : row});
    if (box == fBoxes.end()) return {};
    const int v = box->second.value;
    const QString count = countText(box->second.count);
    const QLocale locale;
    switch (fFilter) {
    case rtf::fWeekdays: {
        const QString day = locale.dayName(v, QLocale::LongFormat);
        return countCell ? Fmt(QStringLiteral("%s drawings happened on %s"), {count, day})
                         : Fmt(QStringLiteral("Click to select drawings that happened on %s."), {day});
    }
    case rtf::fDays:
        return countCell
                   ? Fmt(QStringLiteral("%s drawings happened on day %d of the month."), {count, v})
                   : Fmt(QStringLiteral("Click to select drawings that happened on day %d of any month"),
                         {v});
    case rtf::fMonths: {
        const QString month = locale.monthName(v, QLocale::LongFormat);
        return countCell ? Fmt(QStringLiteral("%s drawings happened in %s."), {count, month})
                         : Fmt(QStringLiteral("Click to select drawings that happened in %s."), {month});
    }
    case rtf::fAstro: {
        if (countCell) return Fmt(QStringLiteral("%s drawings happened in %s"), {count, rtf::AstroName(v)});
        // A start is coded as month * 256 + day, so 789 means month 3, day 21. The remainder makes
        // the twelfth period be followed by the first.
        const int start = rtf::AstroStart(v), next = rtf::AstroStart(v % 12 + 1);
        // A period ends on the day before the next one starts: if the next start is day 21, the
        // hint says 20.
        return Fmt(QStringLiteral("%s is %s, %d to %s, %d."),
                   {rtf::AstroName(v), locale.monthName(start / 256, QLocale::LongFormat), start % 256,
                    locale.monthName(next / 256, QLocale::LongFormat), next % 256 - 1});
    }
    case rtf::fLowCounts:
    case rtf::fOddCounts: {
        const QString phrase = fFilter == rtf::fLowCounts
                                   ? Fmt(QStringLiteral("had %s low number%s (1 to %d)"),
                                         {countText(v), plural(v), fHvh.LowHighSplit()})
                                   : Fmt(QStringLiteral("had %s odd number%s"), {countText(v), plural(v)});
        if (countCell) return Fmt(QStringLiteral("%s drawings %s."), {count, phrase});
        return fFilter == rtf::fLowCounts ? Fmt(QStringLiteral("Click to select drawings that %s."), {phrase})
                                          : Fmt(QStringLiteral("Cick to select drawings that %s."), {phrase});
    }
    case rtf::fBallsets: {
        const QString name = ballsetName(fHvh, v);
        if (!countCell)
            return Fmt(QStringLiteral("Click to select drawings that have rotation \"%s\"."), {name});
        // The verb has to agree with the count, so the number itself is needed next to its
        // formatted text.
        const int n = box->second.count;
        return Fmt(QStringLiteral("%s drawing%s %s rotation \"%s\"."),
                   {count, plural(n), n == 1 ? QStringLiteral("has") : QStringLiteral("have"), name});
    }
    default:
        return {};
    }
}

// ---- Selection --------------------------------------------------------------------------------------------

tNumberSet128 TChartO::tickedValues() const {
    // Whether a box is ticked is known only to the grid, and which value it stands for only to
    // fBoxes, so the two are combined here.
    tNumberSet128 set;
    for (const auto& [cell, box] : fBoxes)
        if (grid->IsChecked(cell.first, cell.second)) set.Include(box.value);
    return set;
}

void TChartO::gridCheckBoxClick(int col, int row, bool checked) {
    const auto box = fBoxes.find({col, row});
    if (box == fBoxes.end()) return;
    // Number boxes carry no counts of their own, so the matches are counted afresh from the whole
    // set after every click.
    if (fFilter == rtf::fNumbers) {
        SetSelected(fFilters->NumbersMatchCount(tickedValues()));
        return;
    }
    if (fFilter == rtf::fSums) setSumCell(col - 1, row, checked);
    // Works because fSelected is the sum of the counts of the ticked boxes: with 120 selected,
    // ticking a box of 30 gives 150 and unticking it gives 120 again.
    SetSelected(fSelected + (checked ? box->second.count : -box->second.count));
}

void TChartO::btnCheckAllClick() {
    int selected = 0;
    for (const auto& [cell, box] : fBoxes) {
        grid->SetChecked(cell.first, cell.second, true);
        // Bold is part of the cell's text and not a state of the box, so the cell has to be
        // written again whenever the tick changes.
        if (fFilter == rtf::fSums) setSumCell(cell.first - 1, cell.second, true);
        selected += box.count;
    }
    // The numbers total is read from the ticks, so it can be taken only after the loop has set
    // them all.
    SetSelected(fFilter == rtf::fNumbers ? fFilters->NumbersMatchCount(tickedValues()) : selected);
}

void TChartO::btnUncheckAllClick() {
    for (const auto& [cell, box] : fBoxes) {
        grid->SetChecked(cell.first, cell.second, false);
        if (fFilter == rtf::fSums) setSumCell(cell.first - 1, cell.second, false);
    }
    SetSelected(0);
}

rtf::tFilterChoice TChartO::currentChoice() const {
    rtf::tFilterChoice c;
    c.Filter = fFilter;
    switch (fFilter) {
    case rtf::fSums:
        // Sums are handed over as a list instead of the number set used by the other grid views.
        // The loop follows the order of fBoxes, not that of the sums, which is why the list is
        // sorted afterwards.
        for (const auto& [cell, box] : fBoxes)
            if (grid->IsChecked(cell.first, cell.second)) c.Sums.push_back(box.value);
        std::sort(c.Sums.begin(), c.Sums.end());
        break;
    case rtf::fSumRange:
        c.Low = edLowSum->value();
        c.High = edHighSum->value();
        break;
    case rtf::fDrawRange:
        // The swapped edits of the draw range view: the first draw comes from edHighSum and the
        // last from edLowSum.
        c.Low = edHighSum->value();
        c.High = edLowSum->value();
        break;
    case rtf::fGroups:
        // The chosen values are positions within a group, counted from 0, so they have a meaning
        // only together with the start, end and size below.
        c.Chosen = tickedValues();
        c.Start = edHighSum->value();
        c.End = edLowSum->value();
        c.Size = edSkips->value();
        break;
    default:
        c.Chosen = tickedValues();
        break;
    }
    return c;
}

// ---- Edits ------------------------------------------------------------------------------------------------

void TChartO::edSumChange() {
    // btnApply is hidden when no filter is open and while ShowFilter is setting one up, and
    // changes at those times must not touch the selection.
    if (btnApply->isHidden()) return;
    switch (fFilter) {
    case rtf::fSumRange: {
        const int low = edLowSum->value(), high = edHighSum->value();
        // A lowest sum above the highest selects nothing.
        SetSelected(high < low ? 0 : fFilters->SumRangeCount(low, high));
        break;
    }
    case rtf::fDrawRange:
        SetSelected(std::max(0, edLowSum->value() - edHighSum->value() + 1));
        break;
    case rtf::fGroups:
        // Ticks survive a change of the draws or a larger group size, and are dropped when the
        // size is reduced. Going from 4 to 5 keeps the ticks on positions 1 to 4; going from 5 to
        // 4 starts with none.
        showGroups(edSkips->value() >= fGroupSize);
        break;
    default:
        break;
    }
}

// In the sum range filter the arrows jump to the next sum that occurs.
bool TChartO::sumStep(TFilterSpinEdit* edit, int steps) {
    // False leaves the step to the edit's ordinary behaviour. When the step is handled here, only
    // its direction counts, not its size.
    if (fFilter != rtf::fSumRange || steps == 0 || edit == edSkips) return false;
    const rtf::tFilterTallies& t = fFilters->Tallies();
    const std::vector<int>& list = t.SumList;
    const int v = edit->value();
    int target = v;
    if (steps > 0) {
        // Finds the first sum above the current value, which needs SumList in ascending order.
        // With sums 80, 83 and 90, going up from 83 gives 90; above the last sum the value stays
        // where it is.
        const auto next = std::upper_bound(list.begin(), list.end(), v);
        if (next != list.end()) target = *next;
        target =
            std::min(target, edit == edLowSum ? std::max(edHighSum->value(), t.HighestSum) : t.HighestSum);
    } else {
        // lower_bound gives the first sum not below the value, so the one before it is strictly
        // smaller: with 80, 83 and 90, going down from 84 or from 90 gives 83.
        const auto next = std::lower_bound(list.begin(), list.end(), v);
        if (next != list.begin()) target = *std::prev(next);
        // The highest-sum edit can't be stepped below the lowest-sum edit. With the low at 85,
        // stepping the high down from 90 finds 83 and is raised to 85.
        target = std::max(target, edit == edLowSum ? t.LowestSum : std::max(edLowSum->value(), t.LowestSum));
    }
    // If the value changes, this emits valueChanged, and edSumChange then updates the selected
    // count.
    edit->setValue(target);
    return true;
}

// ---- Apply, clear and range -------------------------------------------------------------------------------

void TChartO::btnApplyClick() {
    runCommand(this, "btnApplyClick", [this] {
        // Selecting nothing or the whole range would filter nothing out, so neither is applied and
        // the view stays open.
        if (fFilter < 0 || fSelected == 0 || fSelected == fHvh.RangeCount()) return;
        cbAutoSelect->hide();
        // The choice is read from the grid and the edits, so it must be taken before ShowFilter
        // clears them.
        const rtf::tFilterChoice choice = currentChoice();
        // The ballset filter stores its choice if the box is ticked and empties the stored one if
        // not. Sums, sum range and draw range leave the stored filter alone, and the remaining
        // filters empty it.
        if (fFilter == rtf::fBallsets)
            fCfg.SetAutoFilter(cbAutoSelect->isChecked() ? rtf::BallsetFilterText(choice.Chosen) : QString());
        else if (fFilter != rtf::fSums && fFilter != rtf::fSumRange && fFilter != rtf::fDrawRange)
            fCfg.SetAutoFilter(QString());
        LogFmt(QStringLiteral("Runtime filter %d applied"), {fFilter});
        fFilters->Apply(choice);
        UpdateInMemory();
        // The result turns true when fewer drawings are in range than were in memory at opening.
        if (fHvh.RangeCount() < fOpenCount) fResult = true;
        ShowFilter(rtf::fNone);
        UpdateLabels();
    });
}

void TChartO::btnClearClick() {
    runCommand(this, "btnClearClick", [this] {
        // Emptied even when no reload is needed, and before the reload, so that no automatic
        // filter is stored by the time the history is loaded again.
        fCfg.SetAutoFilter(QString());
        // A reload is needed only if the range covers fewer drawings than the file had at opening.
        if (fHvh.RangeCount() < fFileCount) {
            const QString file = fHvh.FileName();
            Log(QStringLiteral("Runtime filters cleared: history reloaded"));
            fCfg.SelectHistory(file);
            // The tallies still describe the drawings from before the reload, so they are renewed
            // before ShowFilter reads them.
            Tally();
            fResult = true;
            UpdateInMemory();
        }
        // Showing the filter again puts its inputs back to their defaults.
        ShowFilter(fFilter);
        UpdateLabels();
    });
}

void TChartO::lbRangeClick() {
    runCommand(this, "lbRangeClick", [this] {
        // A range given as the last N drawings is passed to the range form as a negative start, so
        // the last 50 become -50; any other range passes its first drawing.
        int first = fHvh.RangeIsLastN() ? -std::abs(fHvh.LastN()) : fHvh.RangeFirst();
        int last = fHvh.RangeLast();
        // Cancelling the form, or getting a zero for either end, leaves the range untouched.
        if (!ExecuteRangeForm(fHvh, first, false, last) || first == 0 || last == 0) return;
        fHvh.SetRangeEnd(last);
        fHvh.SetRangeStart(first);
        UpdateLabels();
        fCfg.RefreshCharts();
        // The owner's callback is optional, and calling an empty std::function would throw.
        if (fRefreshOwner) fRefreshOwner();
        // The new range changes the counts, so they are tallied again before the open view is
        // rebuilt.
        Tally();
        ShowFilter(fFilter);
    });
}

bool ExecuteChartO(QWidget* owner, std::function<void()> refreshOwner) {
    tConfigData* cfg = ConfigData();
    // The constructor dereferences the current history without a test, so a missing configuration,
    // a missing history or one that isn't loaded ends here with false and no dialog opens.
    if (!cfg || !cfg->CurrentHistory() || !cfg->CurrentHistory()->IsLoaded()) return false;
    TChartO dialog(*cfg, owner, std::move(refreshOwner));
    ui::dialogs().execDialog(dialog);
    return dialog.Result();
}
