// A temporary install tree for the settings tests: the program's place, its data folder and a log.
#pragma once

#include "TestFiles.h"
#include "uLogging.h"
#include "uProgramPlace.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace envtest {

using testsupport::readAll;

inline void touch(const QString& path, const QByteArray& bytes = {}) {
    QDir().mkpath(QFileInfo(path).path());
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write(bytes);
}

// Lines of the log without their time and memory fields, indent kept.
inline QStringList logTexts(const QString& logPath) {
    QStringList texts;
    for (QString line :
         QString::fromUtf8(readAll(logPath)).split(QStringLiteral("\r\n"), Qt::SkipEmptyParts)) {
        const qsizetype time = line.indexOf(QLatin1Char(' '));
        line = line.mid(time + 1);
        const qsizetype mem = line.lastIndexOf(QStringLiteral("[Mem:"));
        texts << (mem >= 0 ? line.left(mem) : line);
    }
    return texts;
}

// The program lies at root/<exeRel>; the install prefix is root/prefix/ and the data folder root/data/.
class InstallTree : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(tmp.isValid());
        root = tmp.path() + QLatin1Char('/');
        dataDir = root + QStringLiteral("data/");
        QDir().mkpath(dataDir);
        placeAt(QStringLiteral("build/rookvale"));
    }
    void TearDown() override {
        env::SetProgramPlace(nullptr);
        ResetLogging();
    }
    // Puts the program file at root + rel (created) and installs the place.
    void placeAt(const QString& rel) {
        exePath = rel.startsWith(QLatin1Char('/')) ? rel : root + rel;
        if (exePath.startsWith(root)) touch(exePath);
        env::tProgramPlace place{exePath, root + QStringLiteral("prefix/"), dataDir};
        env::SetProgramPlace(&place);
    }
    void startLog(const QString& iniPath) {
        ResetLogging();
        QDir().mkpath(QFileInfo(iniPath).path());
        InitLogging(iniPath, true, false);
        logPath = LogFileName();
    }
    QString sharedIniPath() const { return dataDir + QStringLiteral("halvern/hvcommon.ini"); }

    QTemporaryDir tmp;
    QString root;
    QString dataDir;
    QString exePath;
    QString logPath;
};

} // namespace envtest
