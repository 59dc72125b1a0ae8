// The dimmer veil over the main window.
#include "fmDimmer.h"

#include <QKeyEvent>
#include <QPainter>

Tdimmerform::Tdimmerform(QWidget* mainForm) : QWidget(mainForm), fMainForm(mainForm) {
    setObjectName(QStringLiteral("dimmerform"));
    setWindowTitle(QStringLiteral("dimmerform"));
    // Qt then paints no background of its own, so the translucent fill in paintEvent blends with
    // the main window beneath.
    setAttribute(Qt::WA_NoSystemBackground);
    hide();
}

void Tdimmerform::ShowOverMainForm() {
    if (!fMainForm) return;
    // Uses rect(), as a child's coordinates start at its parent's corner. The size is taken anew
    // at each call.
    setGeometry(fMainForm->rect());
    raise();
    show();
}

void Tdimmerform::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), QColor(0, 0, 0, fAlpha));
}

void Tdimmerform::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Escape)
        hide();
    else
        QWidget::keyPressEvent(event);
}
