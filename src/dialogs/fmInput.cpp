// The input dialog and its task-dialog form.
#include "fmInput.h"

#include "DialogService.h"
#include "TarqNumbers.h"
#include "TarqText.h"

#include <QApplication>
#include <QCheckBox>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <algorithm>

namespace {

// Asks for one line of text, with an optional check box, and answers 0, 1 or -1. Init must run
// before the dialog is shown: it fills the controls, measures the prompt and sizes the window,
// while layoutControls places everything by hand because no Qt layout is used. OK passes the value
// through the optional check and stores value and answer once it is accepted. The two functions at
// the end wrap this for callers and copy the value out unless the answer is 0.
constexpr int kGap = 10;

// Falls back to the primary screen without a widget, and to a 1024 by 768 area when there is no
// screen at all.
QRect screenAreaOf(const QWidget* w) {
    const QScreen* screen = w ? w->screen() : QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
}

} // namespace

TInputForm::TInputForm(QWidget* owner) : QDialog(nullptr), fOwner(owner) {
    // A window of its own (own task-bar entry), centred on its owner when shown.
    setObjectName(QStringLiteral("InputForm"));
    setWindowTitle(QStringLiteral("Input dialog form"));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0xFF, 0xFB, 0xF0)); // cream
    setPalette(pal);

    lbPrompt = new QLabel(this);
    lbPrompt->setObjectName(QStringLiteral("lbPrompt"));
    QFont bold = lbPrompt->font();
    bold.setBold(true);
    lbPrompt->setFont(bold);
    QPalette blue = lbPrompt->palette();
    blue.setColor(QPalette::WindowText, Qt::blue);
    lbPrompt->setPalette(blue);
    lbPrompt->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    edValue = new QLineEdit(this);
    edValue->setObjectName(QStringLiteral("edValue"));
    cbVerify = new QCheckBox(this);
    cbVerify->setObjectName(QStringLiteral("cbVerify"));
    btnOK = new QPushButton(QStringLiteral("OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setDefault(true);
    btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));

    connect(btnOK, &QPushButton::clicked, this, &TInputForm::btnOKClick);
    connect(btnCancel, &QPushButton::clicked, this, &TInputForm::btnCancelClick);
}

void TInputForm::Init(const QString& caption, const QString& prompt, const QString& value,
                      const QString& verify, bool taskStyle) {
    fTaskStyle = taskStyle;
    setWindowTitle(caption);
    QString text = prompt;
    // Must come before the lone carriage returns are replaced, or each pair would end as two line
    // breaks. "a\r\nb" becomes "a b", while "a\rb" becomes two lines.
    text.replace(QStringLiteral("\r\n"), QStringLiteral(" "));
    // A lone carriage return still breaks the line, as Windows labels show it.
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    text = text.trimmed();

    const QFontMetrics fm(lbPrompt->font());
    // The dialog is a fifth of the screen wide: 1920 pixels give 384. The prompt gets that less
    // the width of eight "#", but at least 40 pixels.
    const int clientWidth = screenAreaOf(fOwner).width() / 5;
    const int usable = std::max(40, clientWidth - fm.horizontalAdvance(QStringLiteral("########")));
    const QString wrapped =
        WrapToWidth([&fm](const QString& s) { return fm.horizontalAdvance(s); }, text, usable);
    // The wrapped copy serves to count the lines for the label's height; the label receives the
    // unwrapped text and does its own wrapping.
    const int lines = int(wrapped.count(QLatin1Char('\n'))) + 1;
    const int textWidth = fm.horizontalAdvance(text);
    lbPrompt->setText(text);
    lbPrompt->setWordWrap(textWidth > usable);
    lbPrompt->resize(std::min(textWidth, usable) + 2, lines * fm.height());

    edValue->setText(value);
    edValue->selectAll();

    QString box = verify;
    // "~Remember" shows as "Remember" with the box ticked. In task style the "~" stays part of the
    // text.
    if (!taskStyle && box.startsWith(QLatin1Char('~'))) {
        box.remove(0, 1);
        cbVerify->setChecked(true);
    }
    cbVerify->setText(box);
    cbVerify->setVisible(!box.isEmpty());
    // A hidden box must not keep a tick.
    if (box.isEmpty()) cbVerify->setChecked(false);
    const QFontMetrics boxFm(cbVerify->font());
    cbVerify->resize(
        std::max(boxFm.horizontalAdvance(box + QStringLiteral(" [ ]")), cbVerify->sizeHint().width()),
        cbVerify->sizeHint().height());

    resize(clientWidth, height());
    // Called directly because a hidden window gets its resize event later. The controls have to be
    // placed at the final width before the bottom of OK can give the height.
    layoutControls();
    const int bottom = btnOK->geometry().bottom() + 1 + kGap;
    resize(clientWidth, bottom);
    // Centred on the owner, or on the screen without one.
    const QRect around = fOwner ? fOwner->frameGeometry() : screenAreaOf(nullptr);
    move(around.center() - QPoint(width() / 2, height() / 2));
    edValue->setFocus();
}

void TInputForm::resizeEvent(QResizeEvent* event) {
    QDialog::resizeEvent(event);
    layoutControls();
}

void TInputForm::layoutControls() {
    const int w = width();
    lbPrompt->move((w - lbPrompt->width()) / 2, kGap);
    const int margin = kGap;
    edValue->setGeometry(margin, lbPrompt->geometry().bottom() + 1 + kGap, std::max(20, w - 2 * margin),
                         edValue->sizeHint().height());
    const int boxTop = edValue->geometry().bottom() + 1 + kGap;
    cbVerify->move(margin, boxTop);
    int buttonsTop = boxTop;
    // Tests the text and not isVisible, which is false for a child until the dialog itself is
    // shown. Without a text the buttons move up into the box's place.
    if (!cbVerify->text().isEmpty())
        buttonsTop = cbVerify->geometry().bottom() + 1 + QFontMetrics(font()).height() / 2;
    // Both buttons get the larger of the two sizes, then are placed from the right edge: Cancel
    // outermost, OK to its left.
    const QSize b = btnCancel->sizeHint().expandedTo(btnOK->sizeHint());
    btnCancel->setGeometry(w - kGap - b.width(), buttonsTop, b.width(), b.height());
    btnOK->setGeometry(btnCancel->x() - kGap - b.width(), buttonsTop, b.width(), b.height());
}

void TInputForm::btnOKClick() {
    // Trimmed before the check, so the check sees exactly what the caller would get.
    const QString value = fTaskStyle ? edValue->text() : edValue->text().trimmed();
    if (fCheck) {
        const tInputRefusal refusal = fCheck(value);
        if (!refusal.text.isEmpty()) {
            ui::dialogs().message(refusal.caption.isEmpty() ? windowTitle() : refusal.caption, refusal.text,
                                  refusal.icon, ui::Buttons::Ok, this);
            // Open on the refused text, ready to be typed over.
            edValue->selectAll();
            edValue->setFocus();
            // Leaves before fValue and fAnswer are set, so cancelling after a refusal still
            // answers 0.
            return;
        }
    }
    fValue = value;
    fAnswer = !cbVerify->text().isEmpty() && cbVerify->isChecked() ? -1 : 1;
    accept();
}

void TInputForm::btnCancelClick() {
    fAnswer = 0;
    reject();
}

bool InputHasNumber(const QString& value) {
    return std::any_of(value.begin(), value.end(), [](QChar c) { return c.isDigit(); });
}

tInputCheck DrawingCountCheck(const QString& caption, const QString& what, const QString& tooLarge, int rangeCount) {
    // Captures by value because the check outlives this call. With a range of 300, "abc" and "0"
    // are refused with the text "from 1 to 300", "301" with tooLarge, and "300" passes.
    return [=](const QString& value) -> tInputRefusal {
        const int v = ParseLooseInteger(value);
        // The number test comes first in the condition, but both cases share one message. The
        // upper limit is shown as at least 1, even for an empty range.
        if (!InputHasNumber(value) || v <= 0)
            return {caption,
                    QStringLiteral("The %1 is a number of drawings, from 1 to %2.").arg(what).arg(std::max(1, rangeCount)),
                    ui::Icon::Information};
        if (v > rangeCount) return {caption, tooLarge, ui::Icon::Information};
        return {};
    };
}

int ExecuteInputForm(QWidget* owner, const QString& caption, const QString& prompt, QString& value,
                     const QString& verify, const tInputCheck& check) {
    TInputForm form(owner);
    form.Init(caption, prompt, value, verify);
    form.SetCheck(check);
    ui::dialogs().execDialog(form);
    // On cancel the caller's value keeps its old text.
    if (form.Answer() != 0) value = form.Value();
    return form.Answer();
}

int InputQueryTask(const QString& title, const QString& instruction, const QString& verification,
                   QString& text) {
    // With no owner, Init centres the dialog on the primary screen.
    TInputForm form(nullptr);
    form.Init(title, instruction, text, verification, true);
    ui::dialogs().execDialog(form);
    if (form.Answer() != 0) text = form.Value();
    return form.Answer();
}
