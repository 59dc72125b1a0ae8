// Helpers of the settings object's internet checks that stand on their own: a message's importance from
// its title and the names of the maker's companion programs.
#pragma once

#include <QString>

// Importance of the maker's message from its title: 1 for a "!", 2 for "!!"; an empty title becomes
// "Message from Halvern" (0). At importance 2 a title ending in "!" loses that one "!".
int AlertImportance(QString& title);

// The maker's history-updater program and the remote-support program, as the maker ships them.
inline constexpr char kUpdaterProgram[] = "hvhhttp.exe";
inline constexpr char kRemoteSupportProgram[] = "teamviewer11.exe";

// Whether the program file comes with a detached signature (file + ".sig") that verifies against the
// public key; why tells otherwise.
bool ProgramSignatureVerifies(const QString& file, const QString& publicKey, const QString& keyProblem,
                              QString& why);
