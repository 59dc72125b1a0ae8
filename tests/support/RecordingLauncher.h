// A program launcher for tests: it starts nothing and records each program and its last argument list.
#pragma once

#include "uInstallerFile.h"

#include <QStringList>

namespace testsupport {

class RecordingLauncher : public tInstallerLauncher {
public:
    bool Start(const QString& path, const QStringList& arguments) override {
        started << path;
        args = arguments;
        return true;
    }
    QStringList started;
    QStringList args;
};

} // namespace testsupport
