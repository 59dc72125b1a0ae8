// The per-executable test environment: a fresh temporary home with XDG folders, set before any test runs.
#pragma once

#include <QString>

namespace testsupport {

// The temporary home folder of this test executable (HOME points here).
QString homeDir();
// Folders below it that the XDG variables point at.
QString dataHome();    // XDG_DATA_HOME
QString configHome();  // XDG_CONFIG_HOME
QString runtimeDir();  // XDG_RUNTIME_DIR (mode 0700)

// Source fixtures (tests/data) and the build's data folder (demo histories and shipped files).
QString fixturePath(const QString& relative);
QString buildDataPath(const QString& relative);

} // namespace testsupport
