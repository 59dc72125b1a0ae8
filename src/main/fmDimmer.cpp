// The dimmer overlay: created with the main window; showing it comes with the dimmer's own work.
#include "fmDimmer.h"

Tdimmerform::Tdimmerform(QWidget* mainForm) : QWidget(nullptr, Qt::FramelessWindowHint), fMainForm(mainForm) {
    setObjectName(QStringLiteral("dimmerform"));
    setWindowTitle(QStringLiteral("dimmerform"));
}

void Tdimmerform::ShowOverMainForm() {}
