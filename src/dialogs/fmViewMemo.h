// A read-only text window for a file (mode 0), a text (mode 1) or a shipped resource (mode 2).
#pragma once

#include <QString>

class QWidget;

void ExecuteViewMemo(QWidget* owner, const QString& caption, int mode, const QString& name);
