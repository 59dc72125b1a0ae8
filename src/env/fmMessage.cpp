// The new-message notice.
#include "fmMessage.h"

#include "Colors.h"
#include "DialogService.h"

#include <QCheckBox>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

namespace {
// The bytes run blue, green, red: F0 is blue, FB green and FF red, a warm off-white.
constexpr std::uint32_t kCream = 0xF0FBFF;
}

Tmessageform::Tmessageform(QWidget* parent) : QDialog(parent, Qt::Tool) {
    setObjectName(QStringLiteral("messageform"));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, ui::ColorFromTColor(kCream));
    setPalette(pal);
    // The size must be fixed before the subject label takes its width from width(): 345 - 6 = 339,
    // which fits between the layout's side margins of 3.
    setFixedSize(345, 164);

    lbSubject = new QLabel(this);
    lbSubject->setObjectName(QStringLiteral("lbSubject"));
    lbSubject->setAlignment(Qt::AlignHCenter | Qt::AlignTop);
    lbSubject->setWordWrap(true);
    lbSubject->setFixedWidth(width() - 6);
    QFont subjectFont = lbSubject->font();
    subjectFont.setBold(true);
    lbSubject->setFont(subjectFont);
    QPalette red = lbSubject->palette();
    red.setColor(QPalette::WindowText, Qt::red);
    lbSubject->setPalette(red);

    lbPriority = new QLabel(this);
    lbPriority->setObjectName(QStringLiteral("lbPriority"));
    lbPriority->setAlignment(Qt::AlignHCenter);

    BtnOK = new QPushButton(QStringLiteral("Show Now"), this);
    BtnOK->setObjectName(QStringLiteral("BtnOK"));
    BtnOK->setToolTip(
        QStringLiteral("Click here to see this message now. It will be marked READ so it won't show again."));
    // Enter triggers this button unless another push button has the focus.
    BtnOK->setDefault(true);
    btnCancel = new QPushButton(QStringLiteral("Show Later"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    btnCancel->setToolTip(
        QStringLiteral("Click to leave this message marked NOT READ so it will show the next "
                       "time you open this program."));
    cbDNS = new QCheckBox(QStringLiteral("Don't show this message again."), this);
    cbDNS->setObjectName(QStringLiteral("cbDNS"));
    cbDNS->setToolTip(
        QStringLiteral("Click to mark this message READ so it will not be shown again.\r\nYou can "
                       "click Help then Browse Past Messages to get back to it."));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(3, 8, 3, 8);
    layout->addWidget(lbSubject, 0, Qt::AlignHCenter);
    layout->addWidget(lbPriority);
    layout->addStretch(1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(BtnOK);
    buttons->addWidget(btnCancel);
    buttons->addStretch(1);
    layout->addLayout(buttons);
    layout->addWidget(cbDNS, 0, Qt::AlignHCenter);

    connect(BtnOK, &QPushButton::clicked, this, &Tmessageform::BtnOKClick);
    connect(btnCancel, &QPushButton::clicked, this, &Tmessageform::btnCancelClick);
    // The toggled signal also fires when code changes the box, so DoNotShowAgain follows its state
    // however it was set.
    connect(cbDNS, &QCheckBox::toggled, this, &Tmessageform::cbDNSClick);
}

// Zero and below is routine, 1 is important, and 2 and above is urgent. The label's current font
// and palette are the starting point, so bold and italic are cleared first; otherwise a second
// call would inherit the style of the first. Each branch sets its own colour and point size for
// the same reason.
void Tmessageform::Setup(const QString& caption, const QString& subject, int priority) {
    setWindowTitle(caption);
    lbSubject->setText(subject);
    QFont f = lbPriority->font();
    QPalette pal = lbPriority->palette();
    f.setBold(false);
    f.setItalic(false);
    if (priority <= 0) {
        lbPriority->setText(QStringLiteral("This is a routine message."));
        pal.setColor(QPalette::WindowText, Qt::gray);
        f.setItalic(true);
        f.setPointSize(9);
    } else if (priority == 1) {
        lbPriority->setText(QStringLiteral("This is an important message!"));
        pal.setColor(QPalette::WindowText, Qt::black);
        f.setPointSize(12);
    } else {
        lbPriority->setText(QStringLiteral("This is an urgent message!"));
        pal.setColor(QPalette::WindowText, ui::ColorFromTColor(0x800000)); // navy
        f.setBold(true);
        f.setPointSize(12);
    }
    lbPriority->setFont(f);
    lbPriority->setPalette(pal);
    if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect s = screen->availableGeometry();
        // rect() starts at (0, 0), so its centre is the offset from the window's corner to its
        // middle. On a 1920 by 1080 area at the origin, (959, 539) - (172, 81) puts the corner at
        // (787, 458).
        move(s.center() - rect().center());
    }
}

void Tmessageform::BtnOKClick() {
    // The choice is stored before closing because ExecuteMessageForm reads it once the dialog has
    // ended.
    Later = false;
    close();
}

void Tmessageform::btnCancelClick() {
    Later = true;
    close();
}

void Tmessageform::cbDNSClick() {
    // Copying the state, not just setting true, means that ticking and then unticking the box ends
    // as false.
    DoNotShowAgain = cbDNS->isChecked();
}

// The result is true for Show Now and false for Show Later. The check box is reported separately,
// whichever button was pressed, so Show Later with the box ticked returns false with
// doNotShowAgain true. The caller's previous value of doNotShowAgain is always overwritten. Both
// answers are read from the form while it is still in scope.
bool ExecuteMessageForm(const QString& caption, const QString& subject, int priority, bool& doNotShowAgain) {
    Tmessageform form;
    form.Setup(caption, subject, priority);
    ui::dialogs().execDialog(form);
    doNotShowAgain = form.DoNotShowAgain;
    return !form.Later;
}
