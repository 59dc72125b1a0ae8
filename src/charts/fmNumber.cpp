// The number pad.
#include "fmNumber.h"

#include "Colors.h"
#include "DialogService.h"

#include <QAction>
#include <QCursor>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>
#include <QPushButton>

namespace {

// The rows of kCellColors follow the 0 to 3 that StateOf returns, because paintPad uses that state
// directly as the index.
struct CellColors {
    std::uint32_t fill, text, frame;
};
// By state: ordinary, current, current under the mouse, another under the mouse (Windows colour values).
constexpr CellColors kCellColors[] = {
    {0xDCF8FF, 0x000000, 0xC0C0C0},
    {0x000000, 0x00FFFF, 0xC0C0C0},
    {0x808080, 0xF0FBFF, 0x000000},
    {0x00FFFF, 0x000000, 0x000000},
};
constexpr std::uint32_t kTeal = 0x808000;

} // namespace

TPickForm::TPickForm(QWidget* owner)
    : QDialog(owner, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("TPickForm"));
    setWindowTitle(QStringLiteral("Pick a Number"));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, ui::ColorFromTColor(kTeal));
    setPalette(pal);
    boxPad = new QWidget(this);
    boxPad->setObjectName(QStringLiteral("boxPad"));
    // Without tracking, Qt sends mouse moves just while a button is held, and the highlight would
    // not follow a free pointer.
    boxPad->setMouseTracking(true);
    // boxPad is a plain QWidget, so its drawing and its mouse handling both happen in eventFilter.
    boxPad->installEventFilter(this);
    btCancel = new QPushButton(QStringLiteral("Cancel"), this);
    btCancel->setObjectName(QStringLiteral("btCancel"));
    btCancel->setDefault(true);
    connect(btCancel, &QPushButton::clicked, this, &QDialog::reject);
    acClose = new QAction(this);
    acClose->setObjectName(QStringLiteral("acClose"));
    addAction(acClose);
    connect(acClose, &QAction::triggered, this, &QDialog::reject);
}

// Tens choose the column and units the row: 27 is column 2, row 7, giving x 50 to 69 and y 137 to
// 153.
QRect TPickForm::CellRect(int n) {
    const int col = n / 10, row = n % 10;
    return QRect(QPoint(col * 23 + 4, row * 19 + 4), QPoint(col * 23 + 23, row * 19 + 20));
}

int TPickForm::NumberAt(const QPoint& p) {
    // Integer division rounds towards zero, so without this test a point at x = 2 would count as
    // column 0.
    if (p.x() < 4 || p.y() < 4) return -1;
    // The gap after a cell counts as part of it: (70, 154) gives 66 / 23 = 2 and 150 / 19 = 7, so
    // 27. The column has no upper limit here; eventFilter checks the result against the range.
    const int col = (p.x() - 4) / 23, row = (p.y() - 4) / 19;
    return row >= 0 && row < 10 && col >= 0 ? col * 10 + row : -1;
}

void TPickForm::Init(int lowest, int highest, int current) {
    fLowest = lowest;
    fHighest = highest;
    fCurrent = current;
    fOpenedAt = QCursor::pos();
    fHover = -1;
    acClose->setShortcut(QKeySequence(Qt::Key_Escape));
    // The width follows from the highest number alone: 49 gives b = 4, five columns and a pad 120
    // pixels wide.
    const int b = highest / 10;
    fColumns = b + 1;
    boxPad->setGeometry(0, 0, 23 * b + 28, 197);
    const int buttonWidth = btCancel->sizeHint().width();
    const int below = 6;
    int clientWidth = boxPad->width();
    // A narrow pad is centred in a window two buttons wide.
    if (clientWidth <= 2 * buttonWidth) {
        clientWidth = 2 * buttonWidth;
        boxPad->move((clientWidth - boxPad->width()) / 2, 0);
    }
    btCancel->setGeometry((clientWidth - buttonWidth) / 2, boxPad->height() + below, buttonWidth,
                          btCancel->sizeHint().height());
    setFixedSize(clientWidth, boxPad->height() + btCancel->height() + 2 * below);
    move(fOpenedAt + QPoint(0, 10));
}

int TPickForm::StateOf(int n) const {
    if (n == fCurrent) return n == fHover ? 2 : 1;
    return n == fHover ? 3 : 0;
}

void TPickForm::paintPad(QPainter& p) {
    p.fillRect(boxPad->rect(), ui::ColorFromTColor(kTeal));
    QFont f = font();
    f.setPixelSize(11);
    p.setFont(f);
    // Numbers below zero have no cell, so drawing starts at 0 at the lowest.
    for (int n = std::max(0, fLowest); n <= fHighest; ++n) {
        const QRect cell = CellRect(n);
        const CellColors& c = kCellColors[StateOf(n)];
        const QRect frame(cell.topLeft() + QPoint(1, 1), QSize(17, 15));
        p.fillRect(frame, ui::ColorFromTColor(c.fill));
        p.setPen(ui::ColorFromTColor(c.frame));
        // drawRect with a one-pixel pen covers one pixel more than the given width and height, so
        // the rectangle is shrunk to stay on the filled area.
        p.drawRect(frame.adjusted(0, 0, -1, -1));
        p.setPen(ui::ColorFromTColor(c.text));
        p.drawText(QRect(cell.left() + 3, cell.top() + 2, 16, 14), Qt::AlignLeft | Qt::AlignVCenter,
                   QStringLiteral("%1").arg(n, 2, 10, QLatin1Char('0')));
    }
}

bool TPickForm::eventFilter(QObject* watched, QEvent* event) {
    if (watched != boxPad) return QDialog::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::Paint: {
        QPainter p(boxPad);
        paintPad(p);
        return true;
    }
    case QEvent::MouseMove: {
        const int n = NumberAt(static_cast<QMouseEvent*>(event)->position().toPoint());
        fHover = n >= fLowest && n <= fHighest ? n : -1;
        boxPad->update();
        return true;
    }
    case QEvent::Leave:
        fHover = -1;
        boxPad->update();
        return false;
    case QEvent::MouseButtonRelease: {
        const int n = NumberAt(static_cast<QMouseEvent*>(event)->position().toPoint());
        fHover = -1;
        boxPad->update();
        // A release outside the offered numbers leaves the pad open and fCurrent as it was.
        if (n < fLowest || n > fHighest) return true;
        fCurrent = n;
        accept();
        return true;
    }
    default:
        return false;
    }
}

void TPickForm::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape) {
        acClose->trigger();
        return;
    }
    // Enter yields a control character, not a printable one, so it passes on to QDialog and
    // presses the default button, Cancel.
    if (!event->text().isEmpty() && event->text()[0].isPrint()) {
        ui::dialogs().information(windowTitle(), QStringLiteral("Key Pressed."), this);
        return;
    }
    QDialog::keyPressEvent(event);
}

int PickNumber(QWidget* chartForm, int lowest, int highest, int current) {
    TPickForm pad(chartForm);
    pad.Init(lowest, highest, current);
    // The dialog result can be ignored: fCurrent changes on a valid click and nowhere else after
    // Init.
    ui::dialogs().execDialog(pad);
    return pad.Current();
}
