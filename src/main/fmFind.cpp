// The Find window.
#include "fmFind.h"

#include "Colors.h"
#include "HistoryGrid.h"
#include "fmHitWith.h"
#include "hvhu.h"
#include "uData.h"

#include <QAction>
#include <QApplication>
#include <QButtonGroup>
#include <QCheckBox>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMouseEvent>
#include <QPainter>
#include <QPointer>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QVBoxLayout>

// Runs a search window over a lottery history: the user picks numbers on a pad or types them, then
// steps to the next or previous drawing that contains enough of them. Pad clicks go through
// ToggleNumber and ShowChosen, which rewrite the text from the chosen set, while typing goes
// through ParseText, which rebuilds the set from the text; both end in SetCount. A hit in search
// marks the numbers in the grid and moves it there. Init must run before the window is used, and
// fReady holds the handlers back while code changes the controls.
std::function<void()> TFindForm::OnBeep = [] { QApplication::beep(); };
// SetCount disables the Hit With button when this hook is empty, and btnHitWithClick checks it
// again before the call.
std::function<void(QWidget*, const QString&, int)> TFindForm::OnHitWith =
    [](QWidget*, const QString& numbers, int atLeast) { ShowHitWithCell(numbers, atLeast, false); };

namespace {

// The one open window. QPointer turns null by itself when the window is deleted, so later calls
// see that there is none.
QPointer<TFindForm> g_find;

// Windows order puts blue in the high byte and red in the low one, so 0x00FFFF below is yellow,
// not cyan. The values have to pass through ui::ColorFromTColor before Qt can use them.
constexpr std::uint32_t kTeal = 0x808000;
struct PadColors {
    std::uint32_t brush, font;
};
// Plain, chosen, chosen under the mouse, under the mouse (Windows colour values).
constexpr PadColors kPlain{0xDCF8FF, 0x000000}, kChosen{0x000000, 0x00FFFF}, kChosenHot{0x808080, 0xF0FBFF},
    kHot{0x00FFFF, 0x000000};

// Accepts ASCII digits alone, unlike QChar::isDigit, because edNumbersKey computes values by
// subtracting '0'.
bool isDigit(QChar c) {
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// Pads to two places, 7 becoming "07", since ParseText skips pieces of any other length.
QString twoDigits(int n) {
    return QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0'));
}

} // namespace

// The number pad: numbers in columns of ten, clicked to choose or drop them.
class TFindPad : public QWidget {
public:
    explicit TFindPad(TFindForm& form) : QWidget(&form), m_form(form) {
        setObjectName(QStringLiteral("BoxPad"));
        setMouseTracking(true);
        QFont f(QStringLiteral("Segoe Ui"));
        f.setPointSize(9);
        setFont(f);
    }
    // Cells repeat every 29 pixels across and 25 down. Both corners are inclusive: 37 is column 3,
    // row 7, so it spans x 91 to 116 and y 179 to 201.
    static QRect CellRect(int n) {
        const int col = n / 10, row = n % 10;
        return QRect(QPoint(29 * col + 4, 25 * row + 4), QPoint(29 * col + 29, 25 * row + 26));
    }
    // Inverse of CellRect. The narrow gap to the right of and below a cell counts as part of it: x
    // = 119 still gives column 3, as (119 - 4) / 29 is 3.
    int NumberAt(const QPoint& p) const {
        // Needed because integer division rounds toward zero, so x = 2 would otherwise land in
        // column 0.
        if (p.x() < 4 || p.y() < 4) return -1;
        const int col = (p.x() - 4) / 29, row = (p.y() - 4) / 25;
        // Without the row limit, a point below the tenth row of column 0 would be taken for number
        // 10.
        if (row > 9 || col > m_form.Highest() / 10) return -1;
        const int n = 10 * col + row;
        return m_form.Allowed(n) ? n : -1;
    }
    int Hover() const { return m_hover; }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), ui::ColorFromTColor(kTeal));
        for (int n = m_form.Lowest(); n <= m_form.Highest(); ++n) {
            const bool chosen = m_form.IsChosen(n), hot = n == m_hover;
            const PadColors& c = chosen ? (hot ? kChosenHot : kChosen) : (hot ? kHot : kPlain);
            const QRect cell = CellRect(n);
            p.fillRect(cell, ui::ColorFromTColor(c.brush));
            p.setPen(ui::ColorFromTColor(c.font));
            p.drawText(QRect(cell.left() + 6, cell.top() + 4, cell.width() - 6, cell.height() - 4),
                       Qt::AlignLeft | Qt::AlignTop, twoDigits(n));
        }
    }
    void mouseMoveEvent(QMouseEvent* e) override {
        const int n = NumberAt(e->position().toPoint());
        if (n != m_hover) {
            m_hover = n;
            update();
        }
    }
    void leaveEvent(QEvent*) override {
        m_hover = -1;
        update();
    }
    // Acts on release, so the number under the pointer when the button comes up is the one
    // toggled. The repaint comes from ShowChosen, at the end of ToggleNumber.
    void mouseReleaseEvent(QMouseEvent* e) override {
        if (e->button() != Qt::LeftButton) return;
        const int n = NumberAt(e->position().toPoint());
        if (n < 0) return;
        m_hover = n;
        m_form.ToggleNumber(n);
    }

private:
    TFindForm& m_form;
    int m_hover = -1;
};

TFindForm::TFindForm() : QWidget(nullptr, Qt::Tool) {
    setObjectName(QStringLiteral("TFindForm"));
    // Closing deletes the window, through Qt's deferred delete, so a key handler that calls
    // close() can still return normally.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("Find Lotto Numbers"));
    setProperty("helpContext", 10002);
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, ui::ColorFromTColor(kTeal));
    pal.setColor(QPalette::WindowText, Qt::white);
    setPalette(pal);

    // Actions of the pad's popup menu.
    acSelectAll = new QAction(QStringLiteral("Select all numbers"), this);
    acSelectAll->setObjectName(QStringLiteral("acSelectAll"));
    acSelectAll->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_A));
    // The shortcut works while focus is in this window or a child. The numbers edit claims Ctrl+A
    // for its own select-all, so edNumbersKey triggers this action itself.
    acSelectAll->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    addAction(acSelectAll);
    acClear = new QAction(QStringLiteral("Clear all numbers"), this);
    acClear->setObjectName(QStringLiteral("acClear"));
    acToggle = new QAction(QStringLiteral("Reverse selected numbers"), this);
    acToggle->setObjectName(QStringLiteral("acToggle"));

    BoxPad = new TFindPad(*this);
    PopupMenu1 = new QMenu(this);
    PopupMenu1->setObjectName(QStringLiteral("PopupMenu1"));
    PopupMenu1->addAction(acSelectAll);
    PopupMenu1->addAction(acClear);
    PopupMenu1->addAction(acToggle);
    BoxPad->setContextMenuPolicy(Qt::CustomContextMenu);
    btnClear = new QPushButton(QStringLiteral("Clear"), this);
    btnClear->setObjectName(QStringLiteral("btnClear"));
    lbPrompt = new QLabel(QStringLiteral("Click or Enter Two-Digit Numbers to Match"), this);
    lbPrompt->setObjectName(QStringLiteral("lbPrompt"));
    edNumbers = new QLineEdit(this);
    edNumbers->setObjectName(QStringLiteral("edNumbers"));
    QFont edFont(QStringLiteral("Tahoma"));
    edFont.setPixelSize(15);
    edNumbers->setFont(edFont);
    // Sends the edit's key presses to eventFilter first, where edNumbersKey can drop or replace
    // them.
    edNumbers->installEventFilter(this);
    rbMatchAll = new QRadioButton(QStringLiteral("Match All Numbers"), this);
    rbMatchAll->setObjectName(QStringLiteral("rbMatchAll"));
    rbMatchAll->setChecked(true);
    rbAtLeast = new QRadioButton(QStringLiteral("Match at Least"), this);
    rbAtLeast->setObjectName(QStringLiteral("rbAtLeast"));
    edAtLeast = new QSpinBox(this);
    edAtLeast->setObjectName(QStringLiteral("edAtLeast"));
    edAtLeast->setRange(1, 10);
    edAtLeast->setValue(1);
    cbIncludeBonus = new QCheckBox(QStringLiteral("Include Bonus Number"), this);
    cbIncludeBonus->setObjectName(QStringLiteral("cbIncludeBonus"));
    BtnLast = new QPushButton(QStringLiteral("Previous"), this);
    BtnLast->setObjectName(QStringLiteral("BtnLast"));
    BtnNext = new QPushButton(QStringLiteral("Next"), this);
    BtnNext->setObjectName(QStringLiteral("BtnNext"));
    btnHitWith = new QPushButton(QStringLiteral("Hit With"), this);
    btnHitWith->setObjectName(QStringLiteral("btnHitWith"));
    BtnClose = new QPushButton(QStringLiteral("Close"), this);
    BtnClose->setObjectName(QStringLiteral("BtnClose"));
    for (QPushButton* b : {btnClear, BtnLast, BtnNext, btnHitWith, BtnClose})
        b->setAutoDefault(false);
    auto* pnStatus = new QFrame(this);
    pnStatus->setObjectName(QStringLiteral("pnStatus"));
    pnStatus->setFrameShape(QFrame::StyledPanel);
    lbStatus = new QLabel(pnStatus);
    lbStatus->setObjectName(QStringLiteral("lbStatus"));
    auto* statusRow = new QHBoxLayout(pnStatus);
    statusRow->setContentsMargins(4, 2, 4, 2);
    statusRow->addWidget(lbStatus);

    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(8, 20, 8, 0);
    // The window fits its pad and controls; a wider game widens it.
    column->setSizeConstraint(QLayout::SetFixedSize);
    column->addWidget(BoxPad, 0, Qt::AlignHCenter);
    column->addSpacing(5);
    column->addWidget(btnClear, 0, Qt::AlignHCenter);
    column->addSpacing(10);
    column->addWidget(lbPrompt, 0, Qt::AlignHCenter);
    column->addWidget(edNumbers);
    column->addSpacing(10);
    auto* matchRow = new QGridLayout;
    matchRow->addWidget(rbMatchAll, 0, 0);
    matchRow->addWidget(rbAtLeast, 0, 1);
    matchRow->addWidget(edAtLeast, 0, 2);
    matchRow->addWidget(cbIncludeBonus, 1, 0, 1, 3);
    column->addLayout(matchRow);
    column->addSpacing(20);
    auto* buttons = new QHBoxLayout;
    for (QPushButton* b : {BtnLast, BtnNext, btnHitWith, BtnClose})
        buttons->addWidget(b);
    column->addLayout(buttons);
    column->addSpacing(8);
    column->addWidget(pnStatus);

    connect(BoxPad, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { PopupMenu1->popup(BoxPad->mapToGlobal(p)); });
    connect(acSelectAll, &QAction::triggered, this, &TFindForm::acSelectAllExecute);
    connect(acClear, &QAction::triggered, this, &TFindForm::acClearExecute);
    connect(acToggle, &QAction::triggered, this, &TFindForm::acToggleExecute);
    connect(btnClear, &QPushButton::clicked, this, &TFindForm::acClearExecute);
    // textEdited is not emitted by setText(), so ShowChosen can rewrite the text without starting
    // another parse. Pasting and deleting do arrive here.
    connect(edNumbers, &QLineEdit::textEdited, this, [this] {
        if (fReady) ParseText();
    });
    // The limit follows the game once this mode is switched on. There is no fReady test, because
    // SetCount also switches the mode while fReady is false and needs the new range.
    connect(rbAtLeast, &QRadioButton::toggled, this, [this](bool on) {
        if (on && fHvh) edAtLeast->setRange(1, std::max(1, fHvh->NumbersPlusBonus()));
    });
    // A value changed by the user selects "Match at Least"; fReady is false when SetCount or Init
    // sets the value, so the mode then stays as it is.
    connect(edAtLeast, &QSpinBox::valueChanged, this, [this] {
        if (fReady) rbAtLeast->setChecked(true);
    });
    connect(cbIncludeBonus, &QCheckBox::toggled, this, [this] {
        if (fReady) cbIncludeBonusClick();
    });
    connect(BtnNext, &QPushButton::clicked, this, &TFindForm::BtnNextClick);
    connect(BtnLast, &QPushButton::clicked, this, &TFindForm::BtnLastClick);
    connect(btnHitWith, &QPushButton::clicked, this, &TFindForm::btnHitWithClick);
    connect(BtnClose, &QPushButton::clicked, this, &QWidget::close);
}

TFindForm::~TFindForm() {
    // Closed before any search found a drawing: the grid goes back to where it was.
    if (fGrid && !fEverFound && fOpeningRow > 0) fGrid->SetCursor(std::max(1, fGrid->Col()), fOpeningRow);
}

// Tests isHidden() rather than isVisible(), which is also false for a box whose window has not
// been shown yet.
bool TFindForm::IncludeBonus() const {
    return !cbIncludeBonus->isHidden() && cbIncludeBonus->isChecked();
}

void TFindForm::Init(tHvh& h, HistoryGrid& grid) {
    // Keeps the handlers quiet during setup; otherwise setting the bonus box would run
    // cbIncludeBonusClick as if the user had clicked it.
    fReady = false;
    fHvh = &h;
    fGrid = &grid;
    // Must be read before parkAtRangeStart moves the grid, as the destructor returns to this row.
    fOpeningRow = grid.Row();
    fCurrent = fPrevious = 0;
    fEverFound = false;
    grid.SetFound({});
    fLowest = h.LowestNumber();
    // The chosen set is scanned from 0 to 103 throughout, so higher numbers are cut off here.
    fHighest = std::min(h.CurrentHighestNumber(), 103);
    fChosen.reset();
    fCount = 0;

    // Without bonus numbers the box is hidden; otherwise it names the history's bonus.
    cbIncludeBonus->setHidden(h.BonusPerDrawing() < 1);
    if (h.BonusPerDrawing() >= 1) {
        cbIncludeBonus->setText(QStringLiteral("Include %1 numbers in search.").arg(h.BonusCaption()));
        bool on = false;
        if (tConfigData* cfg = ConfigData())
            on = cfg->GetBool(cfg->CurrentHistoryBaseName(), QStringLiteral("findwithbonus"), false);
        cbIncludeBonus->setChecked(on);
    } else {
        cbIncludeBonus->setChecked(false);
    }
    // With a highest number of 49 the pad is 29 * 4 + 34 = 150 wide; the last column ends at x =
    // 145, leaving a margin of 4 pixels.
    BoxPad->setFixedSize(29 * (fHighest / 10) + 34, 257);
    edAtLeast->setValue(1);
    lbStatus->clear();
    setText(QString());
    SetCount(0);
    UpdateButtons();
    parkAtRangeStart();
    adjustSize();
    fReady = true;
}

// Restarts the search. fCurrent = 0 means no current match, and fParked remembers where the grid
// was put, so adoptGridRow can tell this move from one by the user.
void TFindForm::parkAtRangeStart() {
    fCurrent = 0;
    fParked = std::max(1, fHvh->RangeFirst());
    fGrid->GoToDrawing(fParked);
}

void TFindForm::setText(const QString& text) {
    edNumbers->setText(text);
    edNumbers->setCursorPosition(int(text.size()));
}

void TFindForm::ToggleNumber(int n) {
    if (!Allowed(n)) return;
    fChosen[std::size_t(n)] = !fChosen[std::size_t(n)];
    ShowChosen();
}

// Rewrites the text in ascending order with a dash after each number, the last included: 17 and 3
// become "03-17-". Each group thus takes three characters, which the caret arithmetic in
// edNumbersKey relies on.
void TFindForm::ShowChosen() {
    QString text;
    int count = 0;
    for (int n = 0; n < 104; ++n) {
        if (!fChosen[std::size_t(n)]) continue;
        text += twoDigits(n) + u'-';
        ++count;
    }
    setText(text);
    SetCount(count);
    BoxPad->update();
}

// Brings the match mode, the spin box and the buttons in line with the number of chosen numbers.
void TFindForm::SetCount(int count) {
    // Saved and restored rather than set to true at the end, so that a call from Init leaves the
    // handlers held back.
    const bool ready = fReady;
    fReady = false;
    fCount = count;
    const int most = fHvh ? fHvh->NumbersPlusBonus() : 0;
    // More numbers than a drawing holds can never all match, so the mode changes to "Match at
    // Least".
    if (count > most)
        rbAtLeast->setChecked(true);
    else if (!rbAtLeast->isChecked())
        edAtLeast->setValue(std::min(most, count));
    // The threshold may not exceed the count: with "at least 4" and one of four numbers dropped,
    // it falls to 3. For a count of 0 the spin box stops at its minimum of 1.
    if (edAtLeast->value() > count) edAtLeast->setValue(count);
    BtnNext->setEnabled(count > 0);
    BtnLast->setEnabled(count > 0);
    btnHitWith->setEnabled(count > 0 && OnHitWith != nullptr);
    fReady = ready;
}

// Rebuilds the set without touching the text, so a half-typed group stays in place. "05-05-1"
// gives a count of 1: the second 05 is a repeat and "1" is not yet a number.
void TFindForm::ParseText() {
    fChosen.reset();
    int count = 0;
    for (const QString& piece : edNumbers->text().split(u'-')) {
        if (piece.size() != 2 || !isDigit(piece[0]) || !isDigit(piece[1])) continue;
        const int n = piece.toInt();
        if (!Allowed(n) || fChosen[std::size_t(n)]) continue;
        fChosen[std::size_t(n)] = true;
        ++count;
    }
    SetCount(count);
    BoxPad->update();
}

// Choosing all numbers normally exceeds what a drawing holds: with 49 numbers and 7 per drawing,
// SetCount switches to "Match at Least".
void TFindForm::acSelectAllExecute() {
    for (int n = 1; n <= fHighest; ++n)
        fChosen[std::size_t(n)] = true;
    ShowChosen();
}

void TFindForm::acToggleExecute() {
    for (int n = 1; n <= fHighest; ++n)
        fChosen.flip(std::size_t(n));
    ShowChosen();
}

void TFindForm::acClearExecute() {
    fChosen.reset();
    ShowChosen();
}

int TFindForm::requiredCount() const {
    return rbMatchAll->isChecked() ? fCount : edAtLeast->value();
}

// Lets a search continue from the drawing the user has moved to: after a hit in 120, a click on
// 200 makes Next start at 201.
void TFindForm::adoptGridRow() {
    const int shown = fGrid->RowToDrawing(fGrid->Row());
    if (shown == fCurrent) return;
    // The window parked the grid at the range's first drawing: that drawing is still to be searched.
    if (fCurrent == 0 && shown == fParked) return;
    fCurrent = shown;
}

void TFindForm::publishFound() {
    if (!fGrid) return;
    tFoundNumbers found;
    for (int n = 0; n < 104; ++n)
        found.numbers[std::size_t(n)] = fChosen[std::size_t(n)];
    found.minCount = requiredCount();
    found.withBonus = IncludeBonus();
    fGrid->SetFound(found);
}

// Tests the drawings from `from` to `to`, both included, in the direction of step. A range that is
// empty in that direction reports "Not Found", and a failed search leaves fCurrent and the grid as
// they were.
bool TFindForm::search(int from, int to, int step) {
    // Callers make sure that numbers are chosen, so this is at least 1; a need of 0 would match
    // the very first drawing tested.
    const int need = requiredCount();
    std::bitset<256> numbers;
    for (int n = 0; n < 104; ++n)
        numbers[std::size_t(n)] = fChosen[std::size_t(n)];
    for (int d = from; step > 0 ? d <= to : d >= to; d += step) {
        if (FoundNumberCount(*fHvh, d, numbers, IncludeBonus()) < need) continue;
        // Going forward, the previous match is where the search started (the parked drawing at first).
        fPrevious = step > 0 ? (fCurrent > 0 ? fCurrent : fParked) : d;
        // Set after fPrevious, which is derived from the old value.
        fCurrent = d;
        fEverFound = true;
        BtnNext->setText(QStringLiteral("Find Next"));
        publishFound();
        UpdateButtons();
        fGrid->GoToDrawing(d);
        lbStatus->setText(QStringLiteral("Found in draw #") + QString::number(d));
        return true;
    }
    lbStatus->setText(QStringLiteral("Not Found"));
    return false;
}

void TFindForm::BtnNextClick() {
    if (!fHvh || fCount <= 0) return;
    adoptGridRow();
    // Starts behind the current match but not before the range: with a range from 100, a current
    // drawing of 0 or 40 starts at 100, and 120 starts at 121.
    search(std::max(fCurrent, fHvh->RangeFirst() - 1) + 1, fHvh->RangeLast(), 1);
}

// Previous counts the same positions as Next and the grid's bold marks.
void TFindForm::BtnLastClick() {
    if (!fHvh || fCount <= 0) return;
    adoptGridRow();
    // No match yet and the grid still on the parked drawing, so there is nothing earlier to
    // search.
    if (fCurrent <= 0) {
        lbStatus->setText(QStringLiteral("Not Found"));
        return;
    }
    search(fCurrent - 1, fHvh->RangeFirst(), -1);
}

// Runs from Init and after a hit; between those, SetCount sets the same buttons from the count
// alone.
void TFindForm::UpdateButtons() {
    const bool text = !edNumbers->text().isEmpty();
    BtnLast->setEnabled(text && fPrevious > 0);
    BtnNext->setEnabled(text && fHvh && fCurrent < fHvh->DrawingCount());
}

void TFindForm::cbIncludeBonusClick() {
    if (tConfigData* cfg = ConfigData()) {
        const QString section = cfg->CurrentHistoryBaseName();
        // Compares first, so an unchanged setting does not mark the configuration for saving.
        if (cfg->GetBool(section, QStringLiteral("findwithbonus"), false) != cbIncludeBonus->isChecked()) {
            cfg->SetBool(section, QStringLiteral("findwithbonus"), cbIncludeBonus->isChecked(), false);
            cfg->MarkForSave();
        }
    }
    // Refreshes marks already shown, as the bonus choice alters what counts as a hit; without
    // marks there is nothing to renew. The search then restarts at the range's beginning.
    if (fGrid && fGrid->Found().Any()) publishFound();
    parkAtRangeStart();
}

void TFindForm::btnHitWithClick() {
    if (fCount <= 0 || !OnHitWith) return;
    // Drops half-typed groups and repeats from the text. Through SetCount it also renews the spin
    // box, whose value can be out of date after a switch to "Match All Numbers" and is passed on
    // below.
    ShowChosen();
    QString text = edNumbers->text();
    // Removes the dash that ShowChosen puts behind the last number: "03-17-" is handed over as
    // "03-17".
    if (text.endsWith(u'-')) text.chop(1);
    OnHitWith(this, text, edAtLeast->value());
    raise();
    activateWindow();
}

bool TFindForm::eventFilter(QObject* watched, QEvent* event) {
    // Returning true keeps the key from the edit; false lets the edit handle it as usual.
    if (watched == edNumbers && event->type() == QEvent::KeyPress && fReady) {
        if (edNumbersKey(static_cast<QKeyEvent*>(event))) return true;
    }
    return QWidget::eventFilter(watched, event);
}

// The keys of the numbers edit; true when handled or dropped here.
bool TFindForm::edNumbersKey(QKeyEvent* event) {
    const int key = event->key();
    const bool keypad = event->modifiers() & Qt::KeypadModifier;
    // The keypad flag is removed so that the comparisons below treat keypad and main keys alike.
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_F3 ||
        (key == Qt::Key_Plus && keypad)) {
        if (fCount > 0) BtnNext->click();
        return true;
    }
    if (key == Qt::Key_Minus && keypad) {
        if (fCount > 0 && BtnLast->isEnabled()) BtnLast->click();
        return true;
    }
    if (key == Qt::Key_Escape) {
        close();
        return true;
    }
    if (key == Qt::Key_A && mods == Qt::ControlModifier) {
        acSelectAll->trigger();
        return true;
    }
    const QString shown = edNumbers->text();
    const int shownCaret = edNumbers->cursorPosition();
    // From behind a dash the caret first steps over it, then the edit makes its own move: in
    // "03-17" it goes from 3 to 1, in front of the digit 3, ready to overtype it.
    if (key == Qt::Key_Left) {
        if (mods == Qt::NoModifier && shownCaret > 0 && shown.at(shownCaret - 1) == u'-')
            edNumbers->setCursorPosition(shownCaret - 1);
        return false;
    }
    // Skips the dash: in "03-17" the caret goes from 1 straight to 3, in front of the next group.
    if (key == Qt::Key_Right) {
        if (mods == Qt::NoModifier && shownCaret + 1 < shown.size() && shown.at(shownCaret + 1) == u'-') {
            edNumbers->setCursorPosition(shownCaret + 2);
            return true;
        }
        return false;
    }
    if (key == Qt::Key_Backspace || key == Qt::Key_Delete) return false;
    const QString typed = event->text();
    // Keys without printable text, such as Home or control shortcuts, go on to the edit; printable
    // text that is not a single plain character is dropped.
    if (typed.size() != 1 || (mods & Qt::ControlModifier)) return !typed.isEmpty() && typed.at(0).isPrint();
    const QChar c = typed.at(0);

    // Overtyping: a digit typed in front of a digit replaces it.
    if (isDigit(c) && !edNumbers->hasSelectedText() && shownCaret < shown.size() &&
        isDigit(shown.at(shownCaret)))
        edNumbers->setSelection(shownCaret, 1);
    // From here text and caret describe the edit as if the selection were already removed; the
    // selection itself is replaced by insert() below.
    QString text = edNumbers->text();
    int caret = edNumbers->cursorPosition();
    if (edNumbers->hasSelectedText()) {
        caret = edNumbers->selectionStart();
        text.remove(caret, edNumbers->selectedText().size());
    }
    // A dash is let through at caret positions 2, 5, 8 and so on, where a two-digit group ends.
    if (c == u'-') return caret % 3 != 2;
    if (!isDigit(c)) return true;

    const bool afterDigit = caret > 0 && isDigit(text.at(caret - 1));
    // The group before the caret is full, so the dash is supplied: "03" followed by 1 becomes
    // "03-1".
    if (afterDigit && caret > 1 && isDigit(text.at(caret - 2))) {
        edNumbers->insert(QStringLiteral("-") + c);
        ParseText();
        return true;
    }
    if (afterDigit) {
        const int v = 10 * (text.at(caret - 1).unicode() - '0') + (c.unicode() - '0');
        bool repeat = false;
        // Compares with the complete groups in front of the one being typed. For "03-0" the caret
        // is 4, so the group at 0 is checked, and typing 3 is refused as a repeat.
        for (int g = 0; g + 2 <= caret - 1; g += 3)
            if (isDigit(text.at(g)) && isDigit(text.at(g + 1)) && text.mid(g, 2).toInt() == v) repeat = true;
        if (v > fHighest || repeat) {
            if (OnBeep) OnBeep();
            // Selects the first digit so that the next one typed replaces it: with a highest
            // number of 49, a 5 after "5" beeps and leaves the 5 selected.
            edNumbers->setSelection(caret - 1, 1);
            return true;
        }
        // An overtyped digit of an existing group keeps its dash and the order of the text.
        const bool dashFollows = caret + 1 < shown.size() && shown.at(caret + 1) == u'-';
        edNumbers->insert(QString(c));
        ParseText();
        // A number completed at the end is sorted in: "17-0" and 5 become "05-17-".
        if (!dashFollows) ShowChosen();
        return true;
    }
    // A first digit is not checked here. Alone it is ignored by ParseText; in front of an existing
    // digit, as when "17" becomes "27", ParseText decides whether the new number counts.
    edNumbers->insert(QString(c));
    ParseText();
    return true;
}

// Receives keys that the focused child left unhandled, so Escape and Enter also work outside the
// numbers edit.
void TFindForm::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        close();
        return;
    }
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) && fCount > 0) {
        BtnNext->click();
        return;
    }
    QWidget::keyPressEvent(event);
}

void TFindForm::closeEvent(QCloseEvent* event) {
    // The bold marks vanish with the window.
    if (fGrid) fGrid->SetFound({});
    QWidget::closeEvent(event);
}

void ShowFindForm(tHvh& h, HistoryGrid& grid, int left) {
    // A second call just brings the open window forward; its history, grid and position arguments
    // are not used.
    if (g_find) {
        g_find->raise();
        g_find->activateWindow();
        return;
    }
    g_find = new TFindForm;
    // The window lives no longer than the main window's grid.
    QObject::connect(&grid, &QObject::destroyed, g_find, [] { delete g_find.data(); });
    // Must come before the move below, since Init sizes the window and its height is needed for
    // centring: a main window at y = 100 and 800 high puts a 500 high form at 250.
    g_find->Init(h, grid);
    const QWidget* main = grid.window();
    g_find->move(left, main->y() + (main->height() - g_find->height()) / 2);
    g_find->show();
}

TFindForm* FindForm() {
    return g_find.data();
}

void CloseFindForm() {
    if (g_find) g_find->close();
}
