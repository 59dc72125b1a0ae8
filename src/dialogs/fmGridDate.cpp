// Stand-in until the date dialog is built: nothing is picked.
#include "fmGridDate.h"

bool ExecuteDateForm(int&, const QPoint&) {
    return false; // TODO(feature): the date dialog
}
