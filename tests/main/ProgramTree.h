// A program tree in a temporary folder for the main-window tests: an empty "bin/rookvale" stands for the
// running program, with "prefix/" and "data/" beside it and a "hist/" folder for the histories.
#pragma once

#include "uProgramPlace.h"

#include <QDir>
#include <QFile>
#include <QString>

// Makes the tree below root (ending in "/") and installs it as the program's place.
inline void MakeProgramTree(const QString& root) {
    QDir().mkpath(root + QStringLiteral("bin"));
    QDir().mkpath(root + QStringLiteral("hist"));
    QFile(root + QStringLiteral("bin/rookvale")).open(QIODevice::WriteOnly);
    const env::tProgramPlace place{root + QStringLiteral("bin/rookvale"), root + QStringLiteral("prefix/"),
                                   root + QStringLiteral("data/")};
    env::SetProgramPlace(&place);
}
