// Stand-in until the range dialog is built: the range stays as it is.
#include "fmRange.h"

bool ExecuteRangeForm(tHvh&, int&, bool, int&) {
    return false; // TODO(feature): the range dialog
}
