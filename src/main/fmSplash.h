// The splash form shown while the main window starts.
#pragma once

#include <QWidget>

class QLabel;

// The release date of this build, shown on the splash and in the about box.
QDate ReleaseDate();

class TSplashForm : public QWidget {
    Q_OBJECT
public:
    explicit TSplashForm(QWidget* owner);

protected:
    void paintEvent(QPaintEvent* event) override;
};

// Shows the splash over the owner without blocking.
void ShowSplashForm(QWidget* owner);
// Closes and releases the splash when one is showing.
void CloseSplashForm();
// The splash now showing, nullptr when none.
TSplashForm* SplashForm();
