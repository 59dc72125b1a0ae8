// The date box of the grids.
#include "fmGridDate.h"

#include "DialogService.h"
#include "TarqDates.h"

#include <QCalendarWidget>
#include <QDateEdit>
#include <QHBoxLayout>
#include <QPushButton>

// Shows a frameless date box whose day number is set by Init before it runs and read by Day after
// it; the calendar popup must be switched on before calendarWidget is used, and a day clicked or
// activated there presses OK.
TDateForm::TDateForm() : QDialog(nullptr, Qt::Dialog | Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("DateForm"));
    setWindowTitle(QStringLiteral("Date"));
    dtDate = new QDateEdit(this);
    dtDate->setObjectName(QStringLiteral("dtDate"));
    dtDate->setCalendarPopup(true);
    btnOK = new QPushButton(QStringLiteral("OK"), this);
    btnOK->setObjectName(QStringLiteral("btnOK"));
    btnOK->setDefault(true);
    btnCancel = new QPushButton(QStringLiteral("Cancel"), this);
    btnCancel->setObjectName(QStringLiteral("btnCancel"));
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    auto* column = new QVBoxLayout(this);
    column->setContentsMargins(2, 2, 2, 2);
    column->setSpacing(2);
    column->addWidget(dtDate);
    column->addLayout(buttons);

    connect(btnOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    // Choosing a day in the calendar is the answer.
    connect(dtDate->calendarWidget(), &QCalendarWidget::clicked, btnOK, &QPushButton::click);
    connect(dtDate->calendarWidget(), &QCalendarWidget::activated, btnOK, &QPushButton::click);
}

// The box takes its final size before it is moved, so at is the top left corner of the box as
// shown.
void TDateForm::Init(int day, const QPoint& at) {
    dtDate->setDate(DayNumberToDate(day));
    adjustSize();
    move(at);
    dtDate->setFocus();
}

int TDateForm::Day() const {
    return DateToDayNumber(dtDate->date());
}

bool ExecuteDateForm(int& day, const QPoint& at) {
    TDateForm form;
    form.Init(day, at);
    // Leaves the caller's day as it was when the box is cancelled.
    if (ui::dialogs().execDialog(form) != QDialog::Accepted) return false;
    // Read from the form while it still exists; it is destroyed on return.
    day = form.Day();
    return true;
}
