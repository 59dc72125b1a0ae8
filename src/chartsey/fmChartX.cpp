// Chart X's window: the number pad, the numbers box with its typing rules, the k-of-n grid, the best and
// worst number, the wheel hand-over, the group kept per history and bonus mode, and printing.
#include "fmChartX.h"

#include "Colors.h"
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
#include <QApplication>
#include <QClipboard>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The registration runs during static initialisation and only hands over a factory; a window
// exists once the lambda is called. FormCreate passes the same 33 to SetTabsetTag.
const tChartRegistration registration(33, [] { return new TChartX; });

const QString kSection = QStringLiteral("chartx");
// Blue-green-red order, as in Delphi: blue 80, green 80, red 00. The colour numbers in this file
// go through ui::ColorFromTColor before Qt gets them; read directly as RGB this one would be
// olive.
constexpr std::uint32_t kTeal = 0x808000;

} // namespace

// Builds and wires the widgets only; the history and the kept group are read later, when
// FormCreate calls Reset. Pad clicks, typing and the add commands all meet in GroupChanged, which
// recounts, repaints and stores.
TChartX::TChartX() {
    pnLeft = new QWidget(pnMain);
    pnLeft->setObjectName(QStringLiteral("pnLeft"));
    pnLeft->setAutoFillBackground(true);
    QPalette pal = pnLeft->palette();
    pal.setColor(QPalette::Window, ui::ColorFromTColor(kTeal));
    pal.setColor(QPalette::WindowText, Qt::white);
    pnLeft->setPalette(pal);
    auto* body = new QWidget(pnMain);
    auto* hl = new QHBoxLayout(body);
    hl->setContentsMargins(0, 0, 0, 0);
    hl->setSpacing(10);
    if (auto* layout = qobject_cast<QVBoxLayout*>(pnMain->layout())) {
        // The body takes over the grid's slot before hl receives the grid. The order matters:
        // adding a widget to another layout removes it from its old one, and replaceWidget would
        // then find no slot to fill.
        layout->replaceWidget(Grid, body);
        layout->setStretchFactor(body, 1);
    }
    hl->addWidget(pnLeft, 1);
    hl->addWidget(Grid, 0);

    auto* vl = new QVBoxLayout(pnLeft);
    vl->setContentsMargins(5, 20, 5, 10);
    vl->setSpacing(10);
    imPad = new QWidget(pnLeft);
    imPad->setObjectName(QStringLiteral("imPad"));
    // Without tracking, Qt sends move events only while a button is held, and the pad could not
    // light up the number under the pointer.
    imPad->setMouseTracking(true);
    // The pad is a plain QWidget; its painting, hovering and clicking are all done in eventFilter.
    imPad->installEventFilter(this);
    auto* padRow = new QHBoxLayout;
    padRow->addStretch(1);
    padRow->addWidget(imPad);
    padRow->addStretch(1);
    vl->addLayout(padRow);
    lbPrompt = new QLabel(QStringLiteral("Click numbers above or Enter two digit numbers below:"), pnLeft);
    vl->addWidget(lbPrompt);
    edNumbers = new QLineEdit(pnLeft);
    edNumbers->setObjectName(QStringLiteral("edNumbers"));
    edNumbers->installEventFilter(this);
    vl->setSpacing(0);
    vl->addWidget(edNumbers);
    vl->addSpacing(10);
    // textEdited is emitted for the user's own edits and not for setText, so WriteEditText can
    // rewrite the box without coming back here. For the same reason EditKey has to call
    // ReadBackEdit itself.
    connect(edNumbers, &QLineEdit::textEdited, this, [this] { ReadBackEdit(); });

    acWheel = new QAction(QStringLiteral("Wheel"), this);
    acWheel->setObjectName(QStringLiteral("acWheel"));
    acWheel->setShortcut(QKeySequence(Qt::Key_F7));
    acSelectAll = new QAction(QStringLiteral("Select All"), this);
    acSelectAll->setObjectName(QStringLiteral("acSelectAll"));
    acSelectAll->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_A));
    acAddBest = new QAction(QStringLiteral("Add Most Winning number"), this);
    acAddBest->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_B));
    acAddWorst = new QAction(QStringLiteral("Add Least Winning Number"), this);
    acAddWorst->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_W));
    // An action's shortcut works only once the action belongs to a widget, so the form takes them
    // all, whether or not a menu shows them.
    for (QAction* a : {acWheel, acSelectAll, acAddBest, acAddWorst})
        addAction(a);
    connect(acWheel, &QAction::triggered, this, &TChartX::acWheelExecute);
    connect(acSelectAll, &QAction::triggered, this, &TChartX::acSelectAllExecute);
    connect(acAddBest, &QAction::triggered, this, &TChartX::acAddBestExecute);
    connect(acAddWorst, &QAction::triggered, this, &TChartX::acAddWorstExecute);

    btnClear = new QPushButton(QStringLiteral("Clear"), pnLeft);
    btnSelectAll = new QPushButton(QStringLiteral("Select All"), pnLeft);
    btnSort = new QPushButton(QStringLiteral("Sort"), pnLeft);
    btnWheel = new QPushButton(QStringLiteral("Wheel"), pnLeft);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {btnClear, btnSelectAll, btnSort, btnWheel}) {
        // The panel's palette, with its white text on teal, is inherited by its children; the
        // buttons get the application's palette back to stay readable.
        b->setPalette(QApplication::palette());
        buttons->addWidget(b);
    }
    vl->addLayout(buttons);
    vl->addStretch(1);
    connect(btnClear, &QPushButton::clicked, this, &TChartX::acClearExecute);
    connect(btnSelectAll, &QPushButton::clicked, acSelectAll, &QAction::trigger);
    connect(btnSort, &QPushButton::clicked, this, &TChartX::acSortExecute);
    connect(btnWheel, &QPushButton::clicked, acWheel, &QAction::trigger);

    auto* menu = new QMenu(this);
    menu->addAction(acAddBest);
    menu->addAction(acAddWorst);
    menu->addAction(acPrint);
    menu->addAction(acSelectAll);
    menu->addAction(acWheel);
    // One menu serves both widgets. Each connection captures its own w because the requested
    // position comes in that widget's coordinates.
    for (QWidget* w : {pnLeft, imPad}) {
        w->setContextMenuPolicy(Qt::CustomContextMenu);
        connect(w, &QWidget::customContextMenuRequested, this,
                [menu, w](const QPoint& pos) { menu->exec(w->mapToGlobal(pos)); });
    }
    if (PopupMenu1) {
        // value(0) gives nullptr for an empty menu, and inserting before nullptr appends.
        // Otherwise Select All comes first, then the separator, then the old entries.
        QAction* first = PopupMenu1->actions().value(0);
        PopupMenu1->insertAction(first, acSelectAll);
        PopupMenu1->insertSeparator(first);
    }
    // The bonus buttons: the common action has run; the group kept for the new mode is shown.
    for (QAction* a : {acBonusON, acBonusOff, acBonusOnly})
        connect(a, &QAction::triggered, this, [this] { Reset(); });

    Grid->OnGetDisplText = [this](int col, int row, QString& text) { text = GridGetDisplText(col, row); };
    Grid->OnGetAlignment = [](int, int row) {
        return row < 2 ? Qt::AlignHCenter | Qt::AlignVCenter : Qt::AlignRight | Qt::AlignVCenter;
    };
    Grid->OnClickCell = [this](int col, int row) { GridClickCell(col, row); };
    Grid->OnGetHint = [this](int col, int row) { return GridHint(col, row); };
    Grid->OnSelectCell = [](int, int) { return false; };
    Grid->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    Grid->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
}

// Sets up the single tab and shows the grid in place of the graph, then lets Reset load the group
// and fill everything.
void TChartX::FormCreate() {
    setProperty("helpContext", 13301);
    SetTabsetTag(33);
    TChartForm::FormCreate();
    HookTabChange(false);
    tabset1->addTab(QString());
    SetTabCaption(0, QStringLiteral("X: Nemtrial\u2122"));
    tabset1->setCurrentIndex(0);
    Grid->show();
    peGraph1->hide();
    // Recalc returns at once while Ready() is false, so this must precede Reset, or the first
    // display would have no match counts.
    SetReady(true);
    Reset();
    edNumbers->setFocus();
}

void TChartX::FormDestroy() {
    // The group is written while the form is still whole, before the base class takes it down.
    StoreGroup();
    fGridBuilt = false;
    TChartForm::FormDestroy();
}

// Writes nothing unless there is both a configuration and a history. GroupChanged calls it after
// every edit, so the kept group follows the screen and is not left until closing.
void TChartX::StoreGroup() {
    if (tConfigData* cfg = ConfigData(); cfg && History()) cfg->SetTestNumbers(fGroup.StoredText());
}

// Starts the chart over for the current history and bonus mode. The limits come first because
// LoadStored needs them. The old group is not stored here: the bonus action has already switched
// the mode, and a store now would write the old mode's group over the new one's.
void TChartX::Reset() {
    const tHvh* h = History();
    fLowest = 1;
    // Capped at 99 because the pad and the box work with two-digit numbers; 49 serves when there
    // is no history.
    fHighest = h ? std::min(h->RangeHighestNumber(), 99) : 49;
    // A column holds the numbers sharing a tens digit: 49 / 10 + 1 gives 5 columns, for tens 0 to
    // 4.
    fPadColumns = fHighest / 10 + 1;
    tConfigData* cfg = ConfigData();
    fGroup.LoadStored(cfg ? cfg->GetTestNumbers() : QString(), fLowest, fHighest);
    WriteEditText();
    FillGrid();
    LayoutChart();
    Recalc();
}

void TChartX::LayoutChart() {
    // Must agree with the cell positions in paintPad. For 49 the width is 29 * 4 + 34 = 150: the
    // last column starts at 120, is 25 wide and leaves 5 over. The tenth row starts at 229 and
    // ends at 251 of the 257.
    imPad->setFixedSize(29 * (fHighest / 10) + 34, 257);
    imPad->update();
}

void TChartX::Recalc() {
    const tHvh* h = History();
    if (!Ready() || !h) return;
    fGroup.ComputeMatches(*h);
    // Two heading rows, one row for no match and one for each k up to NumbersAnalysed: 6 gives 9
    // rows, with k = 6 in row 8. FillGrid uses the same sum.
    Grid->SetRowCount(h->NumbersAnalysed() + 3);
    Grid->Invalidate();
}

void TChartX::WriteEditText() {
    edNumbers->setText(fGroup.EditText());
}

// The common end of every change to the members. It leaves the box's text alone, because
// ReadBackEdit calls it in the middle of typing and setText would throw the cursor to the end.
void TChartX::GroupChanged() {
    imPad->update();
    if (const tHvh* h = History()) fGroup.ComputeMatches(*h);
    Grid->Invalidate();
    StoreGroup();
}

void TChartX::AddNumber(int x) {
    // A number already present, or one the group refuses, changes nothing: no rewrite, no recount
    // and no store.
    if (fGroup.Has(x) || !fGroup.Add(x)) return;
    WriteEditText();
    GroupChanged();
}

void TChartX::RemoveNumber(int x) {
    if (!fGroup.Has(x)) return;
    fGroup.Remove(x);
    WriteEditText();
    GroupChanged();
}

void TChartX::PadClick(int n) {
    // PadNumberAt's -1 for "no number" is below fLowest and is dropped here, so callers need not
    // test for it.
    if (n < fLowest || n > fHighest) return;
    if (fGroup.Has(n))
        RemoveNumber(n);
    else
        AddNumber(n);
    fLastClicked = n;
    fHot = n;
    imPad->update();
}

int TChartX::PadNumberAt(const QPoint& p) const {
    // Integer division rounds towards zero, so x = 3 would otherwise give (3 - 4) / 29 = 0 and
    // count as the first column.
    if (p.x() < 4 || p.y() < 4) return -1;
    // Point (70, 60) gives column 66 / 29 = 2 and row 56 / 25 = 2, so number 22. Cells are painted
    // 25 by 22 on a 29 by 25 pitch, and the gap to the right of or below a cell counts as that
    // cell.
    const int column = (p.x() - 4) / 29;
    const int row = (p.y() - 4) / 25;
    // An eleventh row must be refused: in column 0 it would read as 10, which really stands at the
    // top of column 1.
    if (row >= 10 || column > fPadColumns) return -1;
    const int n = column * 10 + row;
    return n >= fLowest && n <= fHighest ? n : -1;
}

void TChartX::PadHover(int n) {
    // Mouse moves arrive in a stream; the pad is repainted only when the number under the pointer
    // changes.
    if (n == fHot) return;
    fHot = n;
    imPad->update();
}

void TChartX::paintPad(QPainter& p) {
    p.fillRect(imPad->rect(), ui::ColorFromTColor(kTeal));
    for (int n = fLowest; n <= fHighest; ++n) {
        // Tens digit across, units digit down: 37 stands at x = 3 * 29 + 4 = 91, y = 7 * 25 + 4 =
        // 179. The top left place, for 0, stays empty because counting starts at fLowest.
        const QRect r((n / 10) * 29 + 4, (n % 10) * 25 + 4, 25, 22);
        const bool in = fGroup.Has(n);
        const bool hot = n == fHot;
        std::uint32_t brush = 0xDCF8FF, text = 0x000000;
        if (in && hot) {
            brush = 0x808080;
            text = 0xF0FBFF;
        } else if (in) {
            brush = 0x000000;
            text = 0x00FFFF;
        } else if (hot) {
            brush = 0x00FFFF;
        }
        p.fillRect(r, ui::ColorFromTColor(brush));
        p.setPen(ui::ColorFromTColor(text));
        p.drawText(r.adjusted(6, 4, 0, 0), Qt::AlignLeft | Qt::AlignTop, TwoDigitText(n));
    }
}

// XEditKey applies the typing rules to a copy of the box's state, which is then written back. The
// result is true even for a refused key, so that the box does not insert the character itself.
bool TChartX::EditKey(QChar key) {
    // With a selection the cursor may be at either end of it, so the state takes the selection's
    // start instead.
    tXEditState s{edNumbers->text(), edNumbers->hasSelectedText() ? edNumbers->selectionStart() : edNumbers->cursorPosition(),
                  int(edNumbers->selectedText().size())};
    const tXKeyResult r = XEditKey(s, key, fHighest);
    if (r == tXKeyResult::Refused) return true;
    // A beep does not end the key: the state is still written back to the box.
    if (r == tXKeyResult::Beep) QApplication::beep();
    edNumbers->setText(s.text);
    // setText left the cursor at the end, so the position or selection worked out by XEditKey has
    // to be put back.
    if (s.selLength > 0)
        edNumbers->setSelection(s.selStart, s.selLength);
    else
        edNumbers->setCursorPosition(s.selStart);
    ReadBackEdit();
    return true;
}

void TChartX::ReadBackEdit() {
    // The text is the master here: the group is read again from the whole box, not changed number
    // by number.
    fGroup.ReadBack(edNumbers->text());
    GroupChanged();
}

bool TChartX::eventFilter(QObject* watched, QEvent* event) {
    if (imPad && watched == imPad) {
        switch (event->type()) {
        case QEvent::Paint: {
            // Painting on another widget from a filter works only while that widget's paint event
            // is being delivered. Returning true stops its own painting.
            QPainter p(imPad);
            paintPad(p);
            return true;
        }
        case QEvent::MouseMove:
            PadHover(PadNumberAt(static_cast<QMouseEvent*>(event)->position().toPoint()));
            break;
        case QEvent::Leave:
            PadHover(-1);
            break;
        case QEvent::MouseButtonRelease:
            PadClick(PadNumberAt(static_cast<QMouseEvent*>(event)->position().toPoint()));
            return true;
        default:
            break;
        }
    } else if (edNumbers && watched == edNumbers) {
        if (event->type() == QEvent::Enter) SetTakesKeys(true);
        if (event->type() == QEvent::Leave) SetTakesKeys(false);
        if (event->type() == QEvent::KeyPress) {
            auto* ke = static_cast<QKeyEvent*>(event);
            if (ke->matches(QKeySequence::Copy)) {
                // Copies the whole text, whether or not part of it is selected.
                if (QClipboard* cb = QApplication::clipboard()) cb->setText(edNumbers->text());
                return true;
            }
            const int pos = edNumbers->cursorPosition();
            const QString t = edNumbers->text();
            // Steps over the dash. In "05-12" from position 3 the cursor is put at 2, and because
            // false is returned the box then makes its own move to 1, between 0 and 5.
            if (ke->key() == Qt::Key_Left && pos >= 2 && t[pos - 1] == QLatin1Char('-')) {
                edNumbers->setCursorPosition(pos - 1);
                return false;
            }
            // The mirror of the case above, with pairs starting at every third position: from 1
            // the cursor goes to 2 and the box moves it on to 3, past the dash. The size test
            // leaves the last pair to the box.
            if (ke->key() == Qt::Key_Right && pos % 3 == 1 && pos + 1 < t.size()) {
                edNumbers->setCursorPosition(pos + 1);
                return false;
            }
            const QString text = ke->text();
            // Only printable characters go through the typing rules. Backspace and Delete are left
            // to the box, and their changes come back through textEdited.
            if (text.size() == 1 && text[0].isPrint()) return EditKey(text[0]);
        }
    }
    return TChartForm::eventFilter(watched, event);
}

// ---- Actions ----------------------------------------------------------------------------------------------

void TChartX::acClearExecute() {
    fGroup.Clear();
    WriteEditText();
    GroupChanged();
}

void TChartX::acSelectAllExecute() {
    // Adds to the group directly instead of through AddNumber, so the box, the counts and the
    // store are brought up to date once and not for each number.
    for (int n = 1; n <= fHighest; ++n)
        fGroup.Add(n);
    WriteEditText();
    GroupChanged();
}

void TChartX::acSortExecute() {
    // Sorting changes the order and not the members, so the match counts stand and no recount is
    // needed.
    fGroup.Sort();
    WriteEditText();
    StoreGroup();
}

void TChartX::acWheelExecute() {
    if (tConfigData* cfg = ConfigData()) cfg->SendQindlePicksToWheel(fGroup.List());
}

// Copies the group into a tTestNumbers and asks for one more number over the current range, the
// most winning when best is true and the least winning when false. An answer of 0 means there is
// nothing to add. At counts from 1.
void TChartX::AddPicked(bool best) {
    const tHvh* h = History();
    if (!h) return;
    tTestNumbers group;
    TestNrsInit(group, *h);
    for (int i = 1; i <= fGroup.Count(); ++i)
        TestNrsAdd(group, fGroup.At(i));
    const int x = TestNrsPickNumber(group, h->RangeFirst(), h->RangeLast(), fHighest, best);
    if (x == 0) return;
    AddNumber(x);
    ReadBackEdit();
}

// ---- Grid -------------------------------------------------------------------------------------------------

void TChartX::FillGrid() {
    SetSection(kSection);
    TChartForm::FillGrid();
    // While this is false GridGetDisplText returns nothing and GridClickCell ignores clicks, so a
    // half-built grid is never read.
    fGridBuilt = false;
    const tHvh* h = History();
    ui::StringGrid& g = *Grid;
    g.BeginUpdate();
    g.SetColCount(3);
    g.SetRowCount((h ? h->NumbersAnalysed() : 0) + 3);
    g.SetFixedRows(2);
    g.SetFixedCols(0);
    g.SetFooterRows(0);
    // FillGrid runs again on every Reset, so earlier merges are undone before the title row is
    // merged across the three columns.
    g.SplitAllCells();
    g.MergeCells(0, 0, 3, 1);
    g.SetRowSelect(false);
    g.SetRangeSelect(false);
    QFont bold = g.FixedFont();
    bold.setBold(true);
    const int textHeight = QFontMetrics(g.CellFont().pointSize() >= bold.pointSize() ? g.CellFont() : bold)
                               .height();
    // Multiplying first keeps the fraction in whole numbers: 18 * 7 / 6 is 21, while 7 / 6 alone
    // would be 1.
    g.SetDefaultRowHeight(textHeight * 7 / 6);
    g.SetRowHeight(0, QFontMetrics(bold).height() * 9 / 6);
    g.SetRowHeight(1, QFontMetrics(bold).height() * 9 / 6);
    const QFontMetrics fm(bold);
    int total = 0;
    const char* const headings[] = {"Numbers Matched", "In Drawings", "% of Drawings"};
    for (int c = 0; c < 3; ++c) {
        const int w = fm.horizontalAdvance(QString::fromLatin1(headings[c])) * 11 / 10;
        g.SetColWidth(c, w);
        total += w;
    }
    g.EndUpdate();
    LoadColWidths();
    g.setFixedWidth(total + g.frameWidth() * 2);
    fGridBuilt = true;
    g.Invalidate();
}

// Cell texts are worked out on demand from the group and its counts, so a repaint is enough after
// a change. Row 0 is the title, row 1 the headings, and row r from 2 on stands for k = r - 2.
QString TChartX::GridGetDisplText(int col, int row) const {
    if (!fGridBuilt) return {};
    const tHvh* h = History();
    if (!h) return {};
    const int n = fGroup.Count();
    if (row == 0)
        return n == 0 ? QStringLiteral("No Numbers Selected")
                      : QStringLiteral("<p align=\"Center\"><b>%1</b>-Number Test Results (%2 drawings)</p>")
                            .arg(n)
                            .arg(h->RangeCount());
    if (row == 1) {
        static const char* const headings[] = {"Numbers Matched", "In Drawings", "% of Drawings"};
        return QString::fromLatin1(headings[col]);
    }
    const int k = row - 2;
    // The grid has rows for the largest group, so those past the current one stay blank: with 5
    // numbers, rows 2 to 7 are filled.
    if (n == 0 || k > n) return {};
    switch (col) {
    case 0:
        return QStringLiteral("%1 of %2     ").arg(k == 0 ? QStringLiteral("None") : QString::number(k)).arg(n);
    case 1:
        return Fmt(QStringLiteral("%.0n     "), {double(fGroup.Matches(k))});
    default:
        // 25 matching drawings in a range of 200 give 12.5%; an empty range gives 0 and no
        // division by zero.
        return Fmt(QStringLiteral("%.1f%%     "),
                   {h->RangeCount() > 0 ? fGroup.Matches(k) * 100.0 / h->RangeCount() : 0.0});
    }
}

QString TChartX::GridHint(int col, int row) const {
    const int n = fGroup.Count();
    if (row == 1) {
        switch (col) {
        case 0:
            return QStringLiteral("This column shows how many of your numbers are correct for that row.");
        case 1:
            return QStringLiteral(
                "This column shows how many drawings contained some or all of your numbers. Note these are exact "
                "matches. I.e. if it says 6 of 10 of your numbers, then 7, 8, 9, or 10 number matches would NOT "
                "be counted -- only if the drawing contains exactly 6 of your numbers.\n\nClick on a number in "
                "this column to see the drawings that were found.");
        default:
            return QStringLiteral(
                "This column shows the percentage of the total drawings represented by the drawings indicated.");
        }
    }
    const int k = row - 2;
    if (row < 2 || k > n) return {};
    const QString kText = k == 0 ? QStringLiteral("None") : QString::number(k);
    // Uses the cell's own text, so hint and grid show the same figure, and trims the padding
    // blanks off it.
    const QString cell = GridGetDisplText(col, row).trimmed();
    switch (col) {
    case 0:
        return QStringLiteral("This row shows how many drawings contained exactly %1 of your group of %2 numbers.")
            .arg(k)
            .arg(n);
    case 1:
        return QStringLiteral("Exactly %1 of your numbers were in %2 drawings.\n\nClick here to see the drawings.")
            .arg(kText, cell);
    default: {
        const tHvh* h = History();
        return QStringLiteral("%1 of the %2 drawings in the current range contained %3 of your numbers.")
            .arg(cell)
            .arg(h ? h->RangeCount() : 0)
            .arg(kText);
    }
    }
}

void TChartX::GridClickCell(int col, int row) {
    const int n = fGroup.Count();
    // Only the drawings column answers, and only in rows for k = 0 to n.
    if (!fGridBuilt || col != 1 || row < 2 || n == 0 || row - 2 > n) return;
    QString numbers;
    for (int i = 1; i <= n; ++i)
        numbers += TwoDigitText(fGroup.At(i)) + QLatin1Char('-');
    // Passes the group as dash-ended pairs, such as "05-12-", with the row's exact match count.
    // The two calls after it bring this window back to the front.
    ShowHitWithCell(numbers, row - 2, true);
    raise();
    activateWindow();
}

// ---- Printing ---------------------------------------------------------------------------------------------

void TChartX::PrintChart(std::uint8_t showDialog) {
    const tHvh* h = History();
    const QString title = QStringLiteral("Chart X - Nemtrial\rwith %1 numbers in %2")
                              .arg(fGroup.Count())
                              .arg(h ? h->GameName() : QString());
    SetSection(kSection);
    PrintGridTab(title, QStringLiteral("X"), true, showDialog != 0, [this](thvp& job) {
        job.Notes = fGroup.NoteText();
        job.Options.HorzLines = 1;
    });
}
