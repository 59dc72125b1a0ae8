// Stand-in until the grid colours dialog is built: nothing is saved.
#include "fmGridColors.h"

bool ExecuteGridColors() {
    return false; // TODO(feature): the grid colours dialog
}
