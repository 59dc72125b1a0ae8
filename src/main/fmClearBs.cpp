// The Clear Ballset Values dialog.
#include "fmClearBs.h"

#include "DialogService.h"
#include "Fmt.h"
#include "hvhu.h"
#include "uResetBallsets.h"

#include <QFormLayout>
#include <QIntValidator>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

// Offers the whole history, from 1 to the drawing count, as the range. The dialog keeps a
// reference to the history, which must outlive it.
TClearBsForm::TClearBsForm(tHvh& h, QWidget* parent) : QDialog(parent), m_h(h) {
    setObjectName(QStringLiteral("TClearBsForm"));
    setWindowTitle(QStringLiteral("Clear Ballset Values"));
    edFrom = new QLineEdit(QStringLiteral("1"), this);
    edFrom->setObjectName(QStringLiteral("edFrom"));
    // The upper bound fits an int, so toInt cannot overflow on accepted text; an empty field reads
    // as 0.
    edFrom->setValidator(new QIntValidator(0, 1000000000, edFrom));
    edTo = new QLineEdit(QString::number(h.DrawingCount()), this);
    edTo->setObjectName(QStringLiteral("edTo"));
    edTo->setValidator(new QIntValidator(0, 1000000000, edTo));
    BtnClearBs = new QPushButton(QStringLiteral("Clear Values"), this);
    BtnClearBs->setObjectName(QStringLiteral("BtnClearBs"));
    auto* form = new QFormLayout;
    form->addRow(QStringLiteral("From Draw#: "), edFrom);
    form->addRow(QStringLiteral("To Draw#: "), edTo);
    auto* column = new QVBoxLayout(this);
    column->addLayout(form);
    column->addWidget(BtnClearBs, 0, Qt::AlignHCenter);
    connect(BtnClearBs, &QPushButton::clicked, this, &TClearBsForm::BtnClearBsClick);
}

// The question comes before the range check. After No, or with a reversed range such as 10 to 5,
// nothing changes and Cleared() stays false, but the dialog closes in either case.
void TClearBsForm::BtnClearBsClick() {
    const int from = edFrom->text().toInt(), to = edTo->text().toInt();
    if (ui::dialogs().message(
            QStringLiteral("Verify"),
            Fmt(QStringLiteral("Verify - clear ballset values between draw %d and %d?"), {from, to}),
            ui::Icon::Question, ui::Buttons::YesNo, this) == ui::Answer::Yes &&
        to >= from) {
        ClearBallsets(m_h, from, to);
        m_h.SetModified(true);
        m_cleared = true;
    }
    accept();
}

// The form lives on the stack, so its result can still be read after the dialog has closed.
bool ExecuteClearBs(tHvh& h, QWidget* parent) {
    TClearBsForm form(h, parent);
    ui::dialogs().execDialog(form);
    return form.Cleared();
}
