// The dimmer: a half-transparent dark veil laid over the main window while a modal dialog runs.
#pragma once

#include <QWidget>

// A child of the main window covering it, so the veil needs no window compositor to be half transparent.
class Tdimmerform : public QWidget {
    Q_OBJECT
public:
    explicit Tdimmerform(QWidget* mainForm);
    // Covers the main window's bounds and shows itself without blocking.
    void ShowOverMainForm();
    // 0 clear to 255 opaque.
    int AlphaBlendValue() const { return fAlpha; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QWidget* fMainForm;
    int fAlpha = 128;
};
