// The pause of the utility library: every wait in Lib goes through here, so tests can skip real waits.
#pragma once

#include <functional>

// Pauses for ms milliseconds through the installed function (a real sleep unless one is installed).
void PauseMs(int ms);
// Installs the function that pauses; an empty function restores the real sleep.
void SetPauseFunction(std::function<void(int)> pause);
