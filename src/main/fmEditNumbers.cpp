// The number editor laid over a cell of the history grid.
#include "fmEditNumbers.h"

#include "Colors.h"
#include "DialogService.h"
#include "TarqUtils.h"
#include "hvhu.h"
#include "uDrawText.h"

#include <QApplication>
#include <QClipboard>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFrame>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>
#include <QToolButton>
#include <algorithm>

// These hooks are shared by all editors and can be replaced. Either may be empty, so it is tested
// before each call.
std::function<void()> TEditNumbers::OnBeep = [] { QApplication::beep(); };
std::function<void(int)> TEditNumbers::OnOpenWebLink;

namespace {

constexpr int kFree = 127; // what an empty slot of the chosen list holds
constexpr int kPadHeight = 247;
// Limit on the chosen list; Init, edNumbersChange and AddNumber leave out numbers beyond it.
constexpr std::size_t kMaxChosen = 100;

// Accepts ASCII digits only, because edNumbersKeyPress computes values by subtracting '0'.
bool isDigit(QChar c) {
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

} // namespace

// The drop-down pad of every number of the game: a click picks or drops a number.
class TNumberPad : public QWidget {
public:
    explicit TNumberPad(TEditNumbers* editor) : QWidget(editor), m_editor(editor) {
        setObjectName(QStringLiteral("BoxPad"));
        setMouseTracking(true);
    }
    // The cell drawn highlighted, or -1 for none.
    int hot = -1;
    int lastClicked = -1;

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), ui::ColorFromTColor(0xFF2020));
        QFont font = this->font();
        font.setPointSize(9);
        for (int n = 0; n <= m_editor->fHighest; ++n)
            drawCell(p, font, n, n == hot);
    }
    // A press toggles the number. Positions outside the cells and cells outside the game's range
    // are ignored; the repaint comes from ShowText, which both calls end in.
    void mousePressEvent(QMouseEvent* event) override {
        const int n = TEditNumbers::PadCellAt(event->position().toPoint());
        if (n < m_editor->fLowest || n > m_editor->fHighest) return;
        if (m_editor->chosen(n))
            m_editor->RemoveNumber(n);
        else
            m_editor->AddNumber(n);
    }
    void mouseReleaseEvent(QMouseEvent* event) override {
        const int n = TEditNumbers::PadCellAt(event->position().toPoint());
        lastClicked = n;
        hot = n;
        update();
    }
    // Over a gap in the range the last highlight stays until another number is reached or the
    // mouse leaves the pad. It repaints only when the highlight changes.
    void mouseMoveEvent(QMouseEvent* event) override {
        const int n = TEditNumbers::PadCellAt(event->position().toPoint());
        const int h = n >= m_editor->fLowest && n <= m_editor->fHighest ? n : hot;
        if (h != hot) {
            hot = h;
            update();
        }
    }
    void leaveEvent(QEvent*) override {
        hot = -1;
        update();
    }

private:
    // Numbers outside the game are plain blue, and disallowed ones have grey text whether hot or
    // not. The font is passed by value, so bold set for one cell does not carry over to the next.
    void drawCell(QPainter& p, QFont font, int n, bool isHot) const {
        const QRect r = TEditNumbers::PadCellRect(n);
        if (n < m_editor->fLowest || n > m_editor->fHighest) {
            p.fillRect(r, Qt::blue);
            return;
        }
        std::uint32_t brush = 0xFFBFC8, text = 0x000000;
        bool bold = false;
        if (!m_editor->allowed(n)) {
            text = 0x808080;
        } else if (m_editor->chosen(n)) {
            brush = isHot ? 0xFFFFFF : 0xB0FFFB;
            bold = isHot;
        } else if (isHot) {
            brush = 0x70BFBB;
            bold = true;
        }
        p.setPen(QPen(Qt::black, 2));
        p.setBrush(ui::ColorFromTColor(brush));
        p.drawRect(r);
        font.setBold(bold);
        p.setFont(font);
        p.setPen(ui::ColorFromTColor(text));
        p.drawText(r.adjusted(5, 3, 0, 0), Qt::AlignLeft | Qt::AlignTop, TwoDigitText(n));
    }
    TEditNumbers* m_editor;
};

// Numbers run downwards in columns of ten. 41 is column 4, row 1, so its cell spans x 120 to 145
// and y 29 to 48, both ends included.
QRect TEditNumbers::PadCellRect(int n) {
    const int col = n / 10, row = n % 10;
    return QRect(QPoint(29 * col + 4, 24 * row + 5), QPoint(29 * col + 29, 24 * row + 24));
}

// The reverse of PadCellRect; the gap to the right of or below a cell counts as part of it.
// Margins are tested apart because integer division rounds towards zero: x = 2 would otherwise
// give column 0. Results reach 109, so callers that pick a number must check the game's range.
int TEditNumbers::PadCellAt(const QPoint& p) {
    if (p.x() < 0 || p.y() < 0) return -1;
    const int col = (p.x() - 4) / 29, row = (p.y() - 5) / 24;
    if (p.x() < 4 || p.y() < 5 || row > 9 || col > 10) return -1;
    return 10 * col + row;
}

TEditNumbers::TEditNumbers(QWidget* parent) : QDialog(parent) {
    setObjectName(QStringLiteral("EditNumbers"));
    setWindowTitle(QStringLiteral("Edit Numbers"));
    setWindowFlags(Qt::Dialog | Qt::FramelessWindowHint);

    Panel1 = new QFrame(this);
    Panel1->setObjectName(QStringLiteral("Panel1"));
    edNumbers = new QLineEdit(Panel1);
    edNumbers->setObjectName(QStringLiteral("edNumbers"));
    edNumbers->setFrame(false);
    QFont font(QStringLiteral("Tahoma"));
    font.setPixelSize(16);
    edNumbers->setFont(font);
    edNumbers->setAcceptDrops(true);
    BtnDown = new QToolButton(Panel1);
    BtnDown->setObjectName(QStringLiteral("BtnDown"));
    BtnDown->setArrowType(Qt::DownArrow);
    BtnDown->setFocusPolicy(Qt::NoFocus);
    lbTotal = new QLabel(Panel1);
    lbTotal->setObjectName(QStringLiteral("lbTotal"));
    lbTotal->hide();
    BoxPad = new TNumberPad(this);
    BoxPad->setParent(Panel1);
    BoxPad->hide();
    BtnClear = new QPushButton(QStringLiteral("Clear"), Panel1);
    BtnClear->setObjectName(QStringLiteral("BtnClear"));
    BtnOK = new QPushButton(QStringLiteral("OK"), Panel1);
    BtnOK->setObjectName(QStringLiteral("BtnOK"));
    BtnOK->setDefault(true);
    BtnCancel = new QPushButton(QStringLiteral("Cancel"), Panel1);
    BtnCancel->setObjectName(QStringLiteral("BtnCancel"));
    for (QPushButton* b : {BtnClear, BtnOK, BtnCancel}) {
        b->setAutoDefault(false);
        // No button takes the focus, so typing continues in the text field after a click and its
        // keys keep passing through eventFilter.
        b->setFocusPolicy(Qt::NoFocus);
        b->resize(b->sizeHint());
    }
    BtnOK->setDefault(true);

    connect(BtnOK, &QPushButton::clicked, this, &TEditNumbers::BtnOKClick);
    connect(BtnCancel, &QPushButton::clicked, this, [this] { close(nerCancel); });
    connect(BtnClear, &QPushButton::clicked, this, &TEditNumbers::BtnClearClick);
    connect(BtnDown, &QToolButton::clicked, this, &TEditNumbers::BtnDownClick);
    // This signal also fires when the program sets the text; fSettingText tells edNumbersChange to
    // ignore those changes.
    connect(edNumbers, &QLineEdit::textChanged, this, [this] { edNumbersChange(); });
    edNumbers->installEventFilter(this);
}

// ---- Opening and closing ----

void TEditNumbers::Init(tHvh& hvh, int drawing, const QPoint& limit, const QPoint& cellOrigin, int cellWidth,
                        int b) {
    // The history is kept by address and used again in WriteBack, so it must outlive the editor.
    fHvh = &hvh;
    fDrawing = drawing;
    fBonus = b;
    fLimit = limit;
    move(cellOrigin);
    // Remembered because opening the pad may move the editor up; BtnDownClick returns it here.
    fCollapsedTop = cellOrigin.y();

    const int w = BtnClear->width() + BtnOK->width() + 8 + BtnCancel->width() + 4;
    const int editHeight = edNumbers->sizeHint().height();
    edNumbers->setGeometry(2, 2, std::max(cellWidth, w + 4), editHeight);
    BtnDown->setGeometry(edNumbers->geometry().right() - 1, 2, 20, editHeight);
    fCollapsedWidth = edNumbers->x() + edNumbers->width() + BtnDown->width();

    const int n = hvh.NumbersPerDrawing();
    // With b at 0 the editor fills all main numbers from position 1; otherwise it fills the single
    // bonus position n + b. With 5 main numbers and b = 2 that is position 7, stored at offset 6
    // from the first number.
    fToFill = b == 0 ? n : 1;
    fFirstPos = b == 0 ? 1 : n + b;
    fHighest = b > 0 && hvh.HasSeparateBonusPool() ? hvh.BonusHighestAt() : hvh.CurrentHighestNumber();
    // 103 is the last number that sortIfAuto walks over and RemoveNumber accepts.
    fHighest = std::clamp(fHighest, 0, 103);
    fLowest = hvh.LowestNumber();
    fAllowed.reset();
    for (int v = fLowest; v <= fHighest; ++v)
        fAllowed.set(std::size_t(v));
    // Two digits for each number and a dash between them: 5 numbers need 14 characters, one needs
    // 2.
    fMaxLen = 3 * fToFill - 1;

    fChosen.clear();
    fChosenSet.reset();
    fOpened.clear();
    // The whole record is saved so that WriteBack can undo an edit. For a drawing outside the
    // history the copy and the list stay empty.
    if (drawing >= 1 && drawing <= hvh.DrawingCount()) {
        const std::uint8_t* rec = hvh.DrawingRecord(drawing);
        fOpened.assign(rec, rec + hvh.RecordSize());
        for (int p = fFirstPos; p < fFirstPos + fToFill; ++p) {
            const int v = rec[hvhrec::Numbers + p - 1];
            if (allowed(v) && !chosen(v) && fChosen.size() < kMaxChosen) {
                fChosen.push_back(v);
                fChosenSet.set(std::size_t(v));
            }
        }
    }
    // The order matters: BuildPad computes the collapsed height that resize needs, layoutButtons
    // works from the new size, and ShowText centres the count label by the panel's width.
    BuildPad();
    resize(fCollapsedWidth, fCollapsedHeight);
    Panel1->setGeometry(rect());
    layoutButtons();
    ShowText();
}

// The pad is as wide as the column of the highest number: for 49 that column ends at x 145, giving
// a width of 149. Its height always has room for ten rows.
void TEditNumbers::BuildPad() {
    fCollapsedHeight = edNumbers->geometry().bottom() + 1 + BtnOK->height() + 8;
    const int width = PadCellRect(fHighest).right() + 1 + 3;
    BoxPad->resize(width, kPadHeight);
    fExpandedHeight = kPadHeight + fCollapsedHeight + lbTotal->sizeHint().height() + 4;
}

// Centres the three buttons with 8 pixels between them and stretches the text field up to the
// arrow button. It must run after each change of the dialog's size.
void TEditNumbers::layoutButtons() {
    const int sum = BtnClear->width() + BtnOK->width() + BtnCancel->width();
    const int top = height() - BtnOK->height() - 4;
    int x = (width() - sum - 16) / 2;
    for (QPushButton* b : {BtnClear, BtnOK, BtnCancel}) {
        b->move(x, top);
        x += b->width() + 8;
    }
    BtnDown->move(width() - BtnDown->width() - 4, BtnDown->y());
    edNumbers->resize(std::max(20, BtnDown->x() - 4 - edNumbers->x()), edNumbers->height());
}

void TEditNumbers::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    edNumbers->setFocus();
}

// Stores the result for WriteBack and ResultCode, then ends the modal loop. Closing by this route
// keeps fResult in step with the way the editor was left.
void TEditNumbers::close(std::uint8_t code) {
    fResult = code;
    done(code);
}

// Runs after the dialog has ended. Every result except nerCancel stores the chosen numbers,
// nerBack and nerEmpty included.
void TEditNumbers::WriteBack() {
    if (!fHvh) return;
    // A cancelled edit leaves the drawing as it was read, bonus numbers a paste stored included.
    if (fResult == nerCancel) {
        if (!fOpened.empty() && fDrawing >= 1 && fDrawing <= fHvh->DrawingCount())
            std::copy(fOpened.begin(), fOpened.end(), fHvh->DrawingRecord(fDrawing));
        return;
    }
    if (fHvh->DrawingCount() == 0) fHvh->AddDrawing();
    std::uint8_t* rec = fHvh->DrawingRecord(fDrawing);
    if (!rec) return;
    // All edited positions are zeroed first, so a short entry leaves no old numbers behind: 3
    // chosen out of 5 end with two zeros.
    for (int p = fFirstPos; p < fFirstPos + fToFill; ++p)
        rec[hvhrec::Numbers + p - 1] = 0;
    for (std::size_t i = 0; i < fChosen.size() && int(i) < fToFill; ++i)
        rec[hvhrec::Numbers + fFirstPos - 1 + int(i)] = std::uint8_t(fChosen[i]);
    // Bonus numbers are sorted only after the last of them was edited. Sorting earlier would bring
    // an unfilled 0 to the front: 9, 0 would become 0, 9.
    const int n = fHvh->NumbersPerDrawing(), b = fHvh->BonusPerDrawing();
    if (fHvh->AutosortBonus() && b >= 2 && fBonus == b)
        std::sort(rec + hvhrec::Numbers + n, rec + hvhrec::Numbers + n + b);
}

std::vector<int> TEditNumbers::Chosen() const {
    return fChosen;
}

// ---- The text ----

void TEditNumbers::ShowText() {
    QStringList groups;
    for (int v : fChosen)
        groups << TwoDigitText(v);
    QString text = groups.join(QLatin1Char('-'));
    // An unfinished list ends with a dash, ready for the next number: three of five show as
    // 04-11-23-.
    if (int(fChosen.size()) < fToFill && !fChosen.empty()) text += QLatin1Char('-');
    fSettingText = true;
    edNumbers->setText(text);
    fSettingText = false;
    SetCount(int(fChosen.size()));
    BoxPad->update();
}

// Rebuilds the list in ascending order from the set, so both must hold the same numbers before the
// call. Without autosort the typed order stays.
void TEditNumbers::sortIfAuto() {
    if (!fHvh || !fHvh->AutosortDrawings()) return;
    fChosen.clear();
    for (int v = 0; v < 104; ++v)
        if (fChosenSet[std::size_t(v)]) fChosen.push_back(v);
}

// Reads the whole text again at each change, so list and set always follow what is shown.
// Disallowed and repeated numbers are left out of the list but remain in the text.
void TEditNumbers::edNumbersChange() {
    if (fSettingText) return;
    fChosen.clear();
    fChosenSet.reset();
    QString text = edNumbers->text();
    while (!text.isEmpty()) {
        const int v = NextInteger(text, QStringLiteral("-"));
        if (allowed(v) && !chosen(v) && fChosen.size() < kMaxChosen) {
            fChosen.push_back(v);
            fChosenSet.set(std::size_t(v));
        }
    }
    // With autosort the numbers show ascending once the group typed is complete. A lone digit still being
    // typed (the 4 of 41) is not complete: sorting it now or closing on it would store a number nobody
    // typed and send the second digit to another window.
    const bool open = lastGroupOpen();
    const std::vector<int> typed = fChosen;
    if (!open) sortIfAuto();
    // The text is rewritten only when sorting changed the order and the group is finished. With
    // five to fill, 23-11- becomes 11-23- and the caret goes back to the end.
    if (fChosen != typed &&
        (edNumbers->text().endsWith(QLatin1Char('-')) || int(fChosen.size()) == fToFill)) {
        ShowText();
        edNumbers->setCursorPosition(int(edNumbers->text().size()));
    }
    SetCount(int(fChosen.size()), !open);
    BoxPad->update();
}

// True while the caret stands behind a single last digit that can still grow. With a highest
// number of 49, a lone 4 is open since 40 is possible, but a lone 5 is not.
bool TEditNumbers::lastGroupOpen() const {
    const QString text = edNumbers->text();
    const int size = int(text.size());
    if (size == 0 || edNumbers->cursorPosition() != size || !isDigit(text.back())) return false;
    if (size >= 2 && isDigit(text.at(size - 2))) return false;
    // A second digit could still make a number of the game of it.
    return 10 * text.back().digitValue() <= fHighest;
}

void TEditNumbers::SetCount(int count, bool typed) {
    lbTotal->setText(QStringLiteral("%1 of %2").arg(count).arg(fToFill));
    lbTotal->adjustSize();
    lbTotal->move((Panel1->width() - lbTotal->width()) / 2, lbTotal->y());
    // OK is available for a full or an empty entry, so 3 of 5 disables it. With a single position
    // to fill it is always available.
    const bool ok = count == fToFill || count == 0 || fToFill == 1;
    BtnOK->setEnabled(ok);
    // The last digit of a complete entry closes the editor, as the user typed it: the caret stands behind
    // the last group (two digits, or one that cannot be extended).
    const QString text = edNumbers->text();
    // With the pad down a full entry does not close the editor, so numbers can still be exchanged
    // there.
    if (ok && typed && !fPadDown && count == fToFill && edNumbers->cursorPosition() == text.size() &&
        !text.endsWith(QLatin1Char('-')))
        BtnOKClick();
}

void TEditNumbers::BtnOKClick() {
    // Enter on a lone last digit: the entry is complete now, in the order autosort gives it.
    sortIfAuto();
    // A full entry gives nerOK. An empty one gives nerEmpty for main numbers but nerOK for a bonus
    // number. A partial entry of main numbers leaves the editor open.
    const int count = int(fChosen.size());
    if (count == fToFill && count > 0)
        close(nerOK);
    else if (count == 0)
        close(fBonus > 0 ? nerOK : nerEmpty);
    else if (fToFill == 1)
        close(nerOK);
}

// Empties the entry but keeps the editor open; OK then closes it with the empty result.
void TEditNumbers::BtnClearClick() {
    fChosen.clear();
    fChosenSet.reset();
    fSettingText = true;
    edNumbers->clear();
    fSettingText = false;
    SetCount(0);
    BoxPad->update();
}

void TEditNumbers::BtnDownClick() {
    fPadDown = !fPadDown;
    if (fPadDown) {
        // Places the count label below the text field and the pad below the label, and widens the
        // dialog when the pad would not fit.
        const int labelTop = edNumbers->geometry().bottom() + 1 + 4;
        lbTotal->move(lbTotal->x(), labelTop);
        const int padTop = labelTop + lbTotal->height() + 4;
        int w = width();
        if (w < BoxPad->width() + BtnDown->width() + 8) w = BoxPad->width() + BtnDown->width() + 8;
        resize(w, fExpandedHeight);
        BoxPad->move((w - BoxPad->width()) / 2, padTop);
        // A limit of 0 or less means none. With a limit of 600, a height of 350 and buttons 25
        // high, the editor moves up to y = 215.
        if (fLimit.y() > 0 && y() + height() > fLimit.y())
            move(x(), fLimit.y() - height() - BtnOK->height() - 10);
        Panel1->setFrameStyle(QFrame::Box | QFrame::Plain);
        lbTotal->show();
        BoxPad->show();
    } else {
        resize(fCollapsedWidth, fCollapsedHeight);
        move(x(), fCollapsedTop);
        lbTotal->hide();
        BoxPad->hide();
        Panel1->setFrameStyle(QFrame::NoFrame);
    }
    // The panel must take the dialog's new size first, because SetCount centres the label by it.
    Panel1->setGeometry(rect());
    layoutButtons();
    SetCount(int(fChosen.size()));
    BoxPad->update();
}

// ---- Numbers from the pad and the clipboard ----

void TEditNumbers::AddNumber(int n) {
    // More numbers than needed may be picked: 6 of 5 disables OK until one is dropped again.
    if (chosen(n) || !allowed(n) || fChosen.size() >= kMaxChosen) return;
    fChosen.push_back(n);
    fChosenSet.set(std::size_t(n));
    sortIfAuto();
    ShowText();
}

// The range check keeps the set from being indexed out of bounds. Removing a number keeps the
// order of the rest, so no sorting is needed.
void TEditNumbers::RemoveNumber(int n) {
    if (n < 0 || n >= 104) return;
    fChosenSet.reset(std::size_t(n));
    fChosen.erase(std::remove(fChosen.begin(), fChosen.end(), n), fChosen.end());
    ShowText();
}

void TEditNumbers::PasteNumbers() {
    QClipboard* clipboard = QGuiApplication::clipboard();
    QString text = clipboard->text();
    if (text.isEmpty()) return;
    text.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    const tEditorPaste paste = ReadPastedNumbers(text);
    const int n = fHvh->NumbersPerDrawing(), b = fHvh->BonusPerDrawing();
    for (int i = 0; i < int(paste.numbers.size()); ++i) {
        // The first values join the chosen list. When main numbers are edited, further ones go
        // straight into the record's bonus positions: with 5 main numbers and 1 bonus, the sixth
        // value is stored there and a seventh is ignored.
        if (i < fToFill) {
            AddNumber(paste.numbers[std::size_t(i)]);
        } else if (fBonus == 0 && b > 0 && i >= n && i < n + b) {
            if (std::uint8_t* rec = fHvh->DrawingRecord(fDrawing))
                rec[hvhrec::Numbers + i] = std::uint8_t(paste.numbers[std::size_t(i)]);
        }
    }
    // Text that does not end after a digit leaves the editor open and the clipboard as it was.
    if (!paste.endsAfterDigit) return;
    clipboard->setText(QString());
    if (int(fChosen.size()) >= fToFill) {
        BtnOK->setEnabled(true);
        BtnOKClick();
    }
}

// ---- Keys ----

void TEditNumbers::keyPressEvent(QKeyEvent* event) {
    const bool ctrl = event->modifiers() == Qt::ControlModifier;
    if (ctrl && event->key() >= Qt::Key_1 && event->key() <= Qt::Key_3) {
        if (OnOpenWebLink) OnOpenWebLink(event->key() - Qt::Key_0);
        return;
    }
    // Handled here because QDialog's own Escape handling would close the dialog without setting
    // fResult.
    if (event->key() == Qt::Key_Escape) {
        close(nerCancel);
        return;
    }
    QDialog::keyPressEvent(event);
}

bool TEditNumbers::eventFilter(QObject* watched, QEvent* event) {
    if (watched != edNumbers) return QDialog::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::KeyPress: {
        auto* key = static_cast<QKeyEvent*>(event);
        // Steering keys come first; only what they leave over is checked as typed text.
        if (edNumbersKeyDown(key)) return true;
        return edNumbersKeyPress(key);
    }
    case QEvent::KeyRelease: {
        auto* key = static_cast<QKeyEvent*>(event);
        const QString t = key->text();
        // After overtyping, the caret steps over the dash: 7 typed over the 4 of 04-11 gives 07-11
        // with the caret before the second group. A dash at the very end is not skipped.
        if (!fInserting && t.size() == 1 && isDigit(t.at(0))) {
            const QString text = edNumbers->text();
            const int caret = edNumbers->cursorPosition();
            if (caret < text.size() - 1 && text.at(caret) == QLatin1Char('-'))
                edNumbers->setCursorPosition(caret + 1);
        }
        return false;
    }
    case QEvent::MouseButtonPress:
        if (fPadDown) BtnDownClick();
        return false;
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        auto* drag = static_cast<QDragMoveEvent*>(event);
        if (drag->mimeData()->hasText()) drag->acceptProposedAction();
        return true;
    }
    case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        if (!drop->mimeData()->hasText()) return true;
        // A drop replaces the clipboard text and takes the same path as a paste. Returning true
        // keeps the field from inserting the raw text itself.
        QGuiApplication::clipboard()->setText(drop->mimeData()->text().trimmed());
        drop->acceptProposedAction();
        PasteNumbers();
        return true;
    }
    default:
        return false;
    }
}

// The keys that steer rather than type; true when handled.
bool TEditNumbers::edNumbersKeyDown(QKeyEvent* event) {
    // Keys of the numeric keypad carry an extra modifier, which would make the comparison with
    // Ctrl alone fail.
    const Qt::KeyboardModifiers mods = event->modifiers() & ~Qt::KeypadModifier;
    const bool ctrl = mods == Qt::ControlModifier;
    const QString text = edNumbers->text();
    const int caret = edNumbers->cursorPosition();
    const bool atStart = caret == 0 && !edNumbers->hasSelectedText();
    switch (event->key()) {
    case Qt::Key_V:
        if (!ctrl) return false;
        PasteNumbers();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (ctrl) {
            close(text.isEmpty() ? nerEmpty : nerCancel);
            return true;
        }
        // Enter is consumed even when OK is disabled, so an incomplete entry stays open.
        if (BtnOK->isEnabled()) BtnOKClick();
        return true;
    case Qt::Key_Escape:
        close(nerCancel);
        return true;
    case Qt::Key_Backspace:
        // At the start of the text, Backspace and Left leave the editor with nerBack; elsewhere
        // they edit or move as usual.
        if (!atStart) return false;
        close(nerBack);
        return true;
    case Qt::Key_Left:
        if (atStart) {
            close(nerBack);
            return true;
        }
        // Steps in front of the dash and lets the field move once more: in 04-11 the caret goes
        // from 3 to 2 here and ends at 1.
        if (mods == Qt::NoModifier && caret > 0 && text.at(caret - 1) == QLatin1Char('-'))
            edNumbers->setCursorPosition(caret - 1);
        return false;
    case Qt::Key_Right:
        // Skips the place before a dash: in 04-11 the caret goes from 1 directly to 3.
        if (mods == Qt::NoModifier && caret + 1 < text.size() && text.at(caret + 1) == QLatin1Char('-')) {
            edNumbers->setCursorPosition(caret + 2);
            return true;
        }
        return false;
    default:
        break;
    }
    if (ctrl && event->key() >= Qt::Key_1 && event->key() <= Qt::Key_3) {
        if (OnOpenWebLink) OnOpenWebLink(event->key() - Qt::Key_0);
        return true;
    }
    // Overtyping: a digit typed in front of a digit replaces it.
    const QString typed = event->text();
    // Only selects the old digit; edNumbersKeyPress then finds the selection and replaces it.
    if (typed.size() == 1 && isDigit(typed.at(0)) && !edNumbers->hasSelectedText() && caret < text.size() &&
        isDigit(text.at(caret)))
        edNumbers->setSelection(caret, 1);
    return false;
}

// Typed characters; true when the key is dropped or handled here.
bool TEditNumbers::edNumbersKeyPress(QKeyEvent* event) {
    if (fInserting) return false;
    const QString typed = event->text();
    if (event->key() == Qt::Key_Backspace) return false;
    if (typed.size() != 1 || (event->modifiers() & Qt::ControlModifier)) {
        // Keys without text (arrows, Home, Delete) keep their usual meaning.
        return !typed.isEmpty() && typed.at(0).isPrint();
    }
    const QChar c = typed.at(0);
    // Where the character goes: a selection is replaced by it.
    const QString shown = edNumbers->text();
    // The text as it would be without the selection, while the unchanged copy is still needed to
    // see whether a dash follows.
    QString text = shown;
    int caret = edNumbers->cursorPosition();
    if (edNumbers->hasSelectedText()) {
        caret = edNumbers->selectionStart();
        text.remove(caret, edNumbers->selectedText().size());
    }
    // A full text takes no more characters, but overtyping still works because the selected digit
    // is already taken out.
    if (text.size() >= fMaxLen) return true;
    // A dash is accepted only behind the second digit of a group, at caret 2, 5, 8 and so on;
    // there the field inserts it itself.
    if (c == QLatin1Char('-')) return caret % 3 != 2;
    if (!isDigit(c)) return true;

    auto insert = [this](const QString& s) {
        fInserting = true;
        edNumbers->insert(s);
        fInserting = false;
    };
    const bool afterDigit = caret > 0 && isDigit(text.at(caret - 1));
    if (afterDigit && caret > 1 && isDigit(text.at(caret - 2))) {
        // Two digits stand before the caret: the new digit begins the next group.
        insert(QStringLiteral("-") + c);
        return true;
    }
    if (afterDigit) {
        const int v = 10 * (text.at(caret - 1).unicode() - '0') + (c.unicode() - '0');
        bool repeat = false;
        // Looks at the complete groups before this one, which start at every third character. In
        // 04-11-1 a second 1 makes 11, which the group at 3 already holds.
        for (int g = 0; g + 2 <= caret - 1; g += 3) {
            if (text.mid(g, 2).toInt() == v && isDigit(text.at(g)) && isDigit(text.at(g + 1))) repeat = true;
        }
        // The rejected digit is not inserted, and the first digit is selected so that the next key
        // replaces it. With a highest number of 49, 3 typed after 5 would make 53 and is refused.
        if (v > fHighest || repeat) {
            if (OnBeep) OnBeep();
            edNumbers->setSelection(caret - 1, 1);
            return true;
        }
        // True while there is room for another group. With 14 characters allowed, the digit at
        // caret 1 gets a dash behind it and the last one at caret 13 does not.
        const bool completes = caret + 1 < fMaxLen;
        // An overtyped digit of an existing group has its dash already.
        const bool dashFollows = caret + 1 < shown.size() && shown.at(caret + 1) == QLatin1Char('-');
        insert(completes && !dashFollows ? QString(c) + QLatin1Char('-') : QString(c));
        return true;
    }
    // The first digit of a group goes in unchecked; edNumbersChange decides whether it already
    // stands for a complete number.
    insert(QString(c));
    return true;
}

std::uint8_t ExecuteNumberEditor(tHvh& hvh, int drawing, const QPoint& limit, const QPoint& cellOrigin,
                                 int cellWidth, int b) {
    // The numbers reach the history only in WriteBack, after the dialog has ended, and the caller
    // learns from the returned code how it was left.
    TEditNumbers form;
    form.Init(hvh, drawing, limit, cellOrigin, cellWidth, b);
    ui::dialogs().execDialog(form);
    form.WriteBack();
    return form.ResultCode();
}
