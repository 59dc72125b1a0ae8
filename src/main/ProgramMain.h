// Rookvale's program main: one running copy per program file, the start-up services, the main window and
// its message loop.
#pragma once

#include <QString>

// Runs the program; dataFolder holds the files it ships (the abbreviation table), empty for the one found
// relative to the program (ShippedDataFolder). Returns the exit code.
//
// With the environment variable ROOKVALE_REPORT_SHOWN set, the line "rookvale: main window shown" goes to
// standard output once the main window is first painted (for start-up timing); set to "quit", the program
// then ends.
int RunRookvale(int argc, char** argv, const QString& dataFolder);

// Connects the lower layers to the user interface: messages, modifier keys, pauses and announcements.
void InstallStartupHooks(const QString& dataFolder);
