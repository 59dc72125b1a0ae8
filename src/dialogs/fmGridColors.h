// The colours of every grid ("gridsettings").
#pragma once

// True when the colours were saved.
bool ExecuteGridColors();
