// Rookvale's program main: one running copy per program file, the start-up services, the main window and
// its message loop.
#pragma once

#include <QString>

// Runs the program; dataFolder holds the files it ships (the abbreviation table). Returns the exit code.
int RunRookvale(int argc, char** argv, const QString& dataFolder);

// Connects the lower layers to the user interface: messages, modifier keys, pauses and announcements.
void InstallStartupHooks(const QString& dataFolder);
