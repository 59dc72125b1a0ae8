// The program's log: one text file beside the ini file, one line per reported step, nested by indent.
#pragma once

#include <QDateTime>
#include <QString>
#include <QVariantList>
#include <functional>
#include <stdexcept>

// Raised when the log would be placed where it must not be (a root folder or the program's install folder).
class ELogging : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

// Starts the log: its file is the base name (empty: the program's own path) with the extension ".log".
// Logging is on when force is set or the command line holds the switch "/log" (or "-log"). A log left
// from an earlier day is deleted; one of today gets an empty line before this run. Throws ELogging
// "Invalid log file location - <folder>" for an unfit folder. Returns true when the log did not exist.
bool InitLogging(const QString& baseName, bool force, bool absoluteTimes);

// Writes the text unchanged as one line (never read as a format). A negative delta takes that many
// levels off the indent before the line, a positive one adds them after it. Returns the indent and the
// text as written, or an empty text when nothing was written.
QString Log(const QString& text, int delta = 0);

// As Log, with the text formatted by Fmt; with no arguments the format is written unchanged.
QString LogFmt(const QString& format, const QVariantList& args, int delta = 0);

void LogIndent();
void LogOutdent();

// Logs a line one level in on construction and a line one level out on destruction, also when an
// exception passes, so the indent stays balanced.
class LogScope {
public:
    LogScope(const QString& startText, QString endText);
    ~LogScope();
    LogScope(const LogScope&) = delete;
    LogScope& operator=(const LogScope&) = delete;

private:
    QString m_endText;
};

// The path of the log file ("" before InitLogging).
QString LogFileName();
// Whether lines are written.
bool LoggingOn();
// The source of "now" for the log's times and day check; an empty function restores the system clock.
void SetLogClock(std::function<QDateTime()> now);
// Stops logging and forgets the file, the indent and the start time (for tests).
void ResetLogging();
