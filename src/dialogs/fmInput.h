// One line of text with a prompt and an optional check box, as a plain dialog and as a task dialog.
#pragma once

#include <QString>

class QWidget;

// 0 cancelled (or closed), 1 OK, -1 OK with the check box ticked; on OK value is the trimmed text. A verify
// text starting with "~" shows the box ticked; an empty one hides it.
int ExecuteInputForm(QWidget* owner, const QString& caption, const QString& prompt, QString& value,
                     const QString& verify);
// The same on a task dialog: 0 when not OK, else 1, or -1 with a verification text whose box is ticked.
int InputQueryTask(const QString& title, const QString& instruction, const QString& verification, QString& text);
