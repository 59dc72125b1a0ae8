// Stand-in until the text window is built: a text is shown in a message box.
#include "fmViewMemo.h"

#include "DialogService.h"

void ExecuteViewMemo(QWidget* owner, const QString& caption, int mode, const QString& name) {
    if (mode == 1) ui::dialogs().information(caption, name, owner); // TODO(feature): the text window
}
