// The program's hint window class and its installation: widgets' hints and grids' hints all show in it, with
// the user's font, colours, pause and duration, and the hints as a whole can be switched off.
#pragma once

#include "HintWindow.h"

class QPoint;
class QWidget;

namespace ui {

// The hint window class of the program.
using tCusHintWindow = HintWindow;

// Makes the settings the program's hint settings (DefaultHintSettings): every hint window, existing or made
// later, takes them, and a widget's hint (its toolTip) shows in the program's hint window once the pointer
// rested on it for the pause.
void InstallHintWindow(const HintSettings& settings);
// The application's hints on or off; off, no widget shows its hint.
void SetApplicationHints(bool on);
bool ApplicationHints();
void SetApplicationHintPause(int ms);
void SetApplicationHintHidePause(int ms);
// Shows the widget's hint at the point now (what the pause ends in); nothing while hints are off or the
// widget has none.
void ShowWidgetHint(QWidget* widget, const QPoint& globalPos);
// The window widgets' hints show in; nullptr before InstallHintWindow.
tCusHintWindow* ApplicationHintWindow();

} // namespace ui
