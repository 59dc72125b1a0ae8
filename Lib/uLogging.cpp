// The program's log: line format, day rollover and indent; the file is opened for each line.
#include "uLogging.h"

#include "Fmt.h"
#include "TarqUtils.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTime>
#include <mutex>

namespace {

// Appends time-stamped lines to one text file, nested by dashes, from a single state shared by the
// whole process. InitLogging picks the file and turns writing on; before that, Log calls move the
// indent but write nothing. The functions that use the state take its mutex first and then call
// helpers such as writeLocked, which expect it to be held. Log, LogFmt and LogScope all end in
// writeLocked, which keeps the indent in step even while logging is off.
constexpr int kMaxLevelsPerCall = 22;

// The mutex guards all the other fields. The indent holds two dashes per level.
struct LogState {
    std::mutex mutex;
    QString fileName;
    bool on = false;
    bool absoluteTimes = false;
    QDateTime start;
    QString indent;
    QString build;
    std::function<QDateTime()> now;
};

// Built on first use, so logging also works from the constructors of other static objects.
LogState& state() {
    static LogState s;
    return s;
}

// An installed clock runs with the mutex held and must not log itself: the mutex is not recursive.
QDateTime nowLocked(const LogState& s) {
    return s.now ? s.now() : QDateTime::currentDateTime();
}

bool logSwitchOnCommandLine() {
    // Without an application object there are no arguments to ask for.
    if (!QCoreApplication::instance()) return false;
    const QStringList args = QCoreApplication::arguments();
    for (qsizetype i = 1; i < args.size(); ++i) {
        const QString a = args[i].toLower();
        if (a == QLatin1String("/log") || a == QLatin1String("-log") || a == QLatin1String("--log"))
            return true;
    }
    return false;
}

QString timeField(const LogState& s, const QDateTime& now) {
    if (s.absoluteTimes) return now.toString(QStringLiteral("yyMMdd hh:mm:ss.zzz "));
    constexpr qint64 kDayMs = 24LL * 60 * 60 * 1000;
    // Elapsed time wraps at a day, so 25 hours show as 01:00:00.000. Adding a day before the
    // second remainder keeps it positive when the clock was set back: -1000 ms becomes 86399000,
    // shown as 23:59:59.000.
    const qint64 elapsed = ((s.start.msecsTo(now) % kDayMs) + kDayMs) % kDayMs;
    return QTime(0, 0).addMSecs(int(elapsed)).toString(QStringLiteral("hh:mm:ss.zzz "));
}

// Appends one line to the log, opening it for this line only. Appending needs no wait for another
// process to let go of the file. Returns false when the line could not be written.
bool appendLine(const LogState& s, const QByteArray& bytes) {
    QFile file(s.fileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append)) return false;
    const bool ok = file.write(bytes) == bytes.size();
    file.close();
    // Closing flushes the buffer, so a full disk may show only now.
    return ok && file.error() == QFileDevice::NoError;
}

QString writeLocked(LogState& s, const QString& text, int delta) {
    // Widened before the negation, since the lowest int has no positive counterpart. Surplus
    // outdents stop at an empty indent.
    if (delta < 0) s.indent.chop(qMin<qsizetype>(s.indent.size(), 2LL * -qint64(delta)));
    QString out;
    if (s.on) {
        QByteArray bytes;
        // Only an empty text at the outermost level gives a bare line without time or memory
        // figure.
        if (s.indent.isEmpty() && text.isEmpty()) {
            bytes = "\r\n";
        } else {
            const QString line = timeField(s, nowLocked(s)) + s.indent + text +
                                 Fmt(QStringLiteral("[Mem: %.0n]"), {MemoryInUse()}) + QStringLiteral("\r\n");
            bytes = line.toUtf8();
        }
        if (appendLine(s, bytes)) out = s.indent + text;
    }
    // Added after the line, so the opening line stands outside its own level. One call adds at
    // most 44 dashes.
    if (delta > 0) s.indent += QString(2 * qMin(delta, kMaxLevelsPerCall), QLatin1Char('-'));
    return out;
}

} // namespace

bool InitLogging(const QString& baseName, bool force, bool absoluteTimes) {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    QString base = baseName;
    if (base.isEmpty() && QCoreApplication::instance()) base = QCoreApplication::applicationFilePath();
    const QFileInfo baseInfo(base);
    // Only the extension is ours to choose; the rest of the path keeps its case, as Linux needs.
    const QString folder = baseInfo.absolutePath();
    s.fileName = QDir(folder).filePath(baseInfo.completeBaseName() + QStringLiteral(".log"));
    // Asked before the first line is written, since that write creates the file.
    const bool existed = QFileInfo::exists(s.fileName);

    s.on = force || logSwitchOnCommandLine();
    s.start = nowLocked(s);
    s.indent.clear();
    s.build = ExeVersionText();

    const QString folderSlash = folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
    const QString programFiles = ProgramFilesFolder();
    // The length test refuses the root and one-letter folders below it: "/a/" has 3 characters,
    // "/ab/" has 4 and passes.
    if (base.isEmpty() || folderSlash.size() < 4 ||
        (!programFiles.isEmpty() && folderSlash.startsWith(programFiles))) {
        // Switched off before the throw, so a caller that catches the error can go on calling Log
        // without writing there.
        s.on = false;
        throw ELogging(QStringLiteral("Invalid log file location - %1").arg(folderSlash).toStdString());
    }
    QString ensured = folder;
    EnsureFolder(ensured);

    // With logging off, an old log is left as it is.
    if (s.on && existed) {
        const QDate fileDay = QFileInfo(s.fileName).lastModified().date();
        if (fileDay == s.start.date()) {
            appendLine(s, "\r\n");
        } else {
            QFile::remove(s.fileName);
        }
    }
    // The first line carries the full date even when the caller wants elapsed times, which are
    // counted from this moment.
    s.absoluteTimes = true;
    writeLocked(s, Fmt(QStringLiteral("Logging Initialized. Build %s"), {s.build}), 0);
    s.absoluteTimes = absoluteTimes;
    return !existed;
}

QString Log(const QString& text, int delta) {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    return writeLocked(s, text, delta);
}

QString LogFmt(const QString& format, const QVariantList& args, int delta) {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    return writeLocked(s, args.isEmpty() ? format : Fmt(format, args), delta);
}

void LogIndent() {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    s.indent += QStringLiteral("--");
}

void LogOutdent() {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    s.indent.chop(qMin<qsizetype>(s.indent.size(), 2));
}

// The lock is held for each line and not for the whole scope, so lines of other threads can fall
// in between and share the indent.
LogScope::LogScope(const QString& startText, QString endText) : m_endText(std::move(endText)) {
    Log(startText, 1);
}

LogScope::~LogScope() {
    Log(m_endText, -1);
}

QString LogFileName() {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    return s.fileName;
}

bool LoggingOn() {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    return s.on;
}

void SetLogClock(std::function<QDateTime()> now) {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    s.now = std::move(now);
}

// An installed clock stays in force; SetLogClock with an empty function removes it.
void ResetLogging() {
    LogState& s = state();
    std::lock_guard lock(s.mutex);
    s.fileName.clear();
    s.on = false;
    s.absoluteTimes = false;
    s.start = QDateTime();
    s.indent.clear();
}
