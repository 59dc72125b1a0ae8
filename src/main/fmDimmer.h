// The dimmer overlay that darkens the main window while a modal step runs.
#pragma once

#include <QWidget>

class Tdimmerform : public QWidget {
    Q_OBJECT
public:
    explicit Tdimmerform(QWidget* mainForm);
    // Lays the dimmer over the main window's bounds and shows it without blocking.
    void ShowOverMainForm();

private:
    QWidget* fMainForm;
};
