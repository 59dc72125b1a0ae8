// Stand-in until the input dialogs are built: the dialog service's plain input box.
#include "fmInput.h"

#include "DialogService.h"

int ExecuteInputForm(QWidget* owner, const QString& caption, const QString& prompt, QString& value,
                     const QString&) {
    QString text = value;
    if (!ui::dialogs().input(caption, prompt, text, owner)) return 0;
    value = text.trimmed();
    return 1;
}

int InputQueryTask(const QString& title, const QString& instruction, const QString&, QString& text) {
    QString value = text;
    if (!ui::dialogs().input(title, instruction, value)) return 0;
    text = value;
    return 1;
}
