// The range dialog: the span of drawings for the active range ("Set") or for a deletion ("Delete").
#pragma once

class tHvh;

// Shows the dialog over the history; true when OK was pressed, with first (negative: the last N drawings)
// and last set from it.
bool ExecuteRangeForm(tHvh& hvh, int& first, bool deleteMode, int& last);
