// The splash form shown while the main window starts.
#pragma once

class QWidget;

// Shows the splash over the owner without blocking.
void ShowSplashForm(QWidget* owner);
// Closes and releases the splash when one is showing.
void CloseSplashForm();
