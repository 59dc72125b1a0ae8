// The crash reporter. The signal handler uses only async-signal-safe calls (open, write, read, close,
// sigaction, raise) on buffers filled at start-up; backtrace() is called once at installation, so its
// library is loaded before any signal arrives.
#include "uCrashReport.h"

#include "TarqFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <csignal>
#include <cstring>
#include <cxxabi.h>
#include <exception>
#include <execinfo.h>
#include <fcntl.h>
#include <string>
#include <typeinfo>
#include <unistd.h>

namespace {

// Turns a crash into a text report plus copies of chosen files. InstallCrashReport fills the
// global path buffers and registers onSignal and onTerminate; the first of them to run sets
// g_reporting and hands a description to writeReport, which appends to the report file and then
// runs copyFile for each filled slot. ReportHandledFailure goes to writeReport as well, but leaves
// g_reporting alone. While g_report is empty, writeReport returns at once.
constexpr size_t kPathMax = 4096;
constexpr int kMaxAttachments = 4;
constexpr int kSignals[] = {SIGSEGV, SIGBUS, SIGFPE, SIGILL, SIGABRT};

struct Copy {
    char from[kPathMax];
    char to[kPathMax];
};

char g_report[kPathMax];
char g_program[kPathMax];
Copy g_copies[kMaxAttachments];
int g_copyCount = 0;
// Set by the first fatal path and not cleared, which limits a crash to one report: a second fatal
// signal during writeReport skips the report and goes on to end the process.
volatile sig_atomic_t g_reporting = 0;
bool g_installed = false;
alignas(16) char g_altStack[64 * 1024];

void put(int fd, const char* text) {
    size_t left = std::strlen(text);
    while (left > 0) {
        const ssize_t n = ::write(fd, text, left);
        if (n <= 0) return;
        text += n;
        left -= static_cast<size_t>(n);
    }
}

// Fills the buffer from its end, so no reversing is needed: -57 stores '7', '5', then '-'.
// Negating as unsigned keeps the lowest long long in range, and the do loop gives 0 its one digit.
void putNumber(int fd, long long value) {
    char digits[24];
    int i = sizeof digits - 1;
    digits[i] = '\0';
    const bool negative = value < 0;
    unsigned long long v = negative ? 0ULL - static_cast<unsigned long long>(value) : value;
    do {
        digits[--i] = static_cast<char>('0' + v % 10);
        v /= 10;
    } while (v && i > 1);
    if (negative) digits[--i] = '-';
    put(fd, digits + i);
}

// The source is opened first, so a missing one leaves an earlier copy untouched; otherwise O_TRUNC
// replaces it. The 8192-byte block has to fit in g_altStack when a signal leads here.
void copyFile(const Copy& c) {
    const int in = ::open(c.from, O_RDONLY | O_CLOEXEC);
    if (in < 0) return;
    const int out = ::open(c.to, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    if (out >= 0) {
        char block[8192];
        ssize_t n;
        while ((n = ::read(in, block, sizeof block)) > 0)
            if (::write(out, block, static_cast<size_t>(n)) != n) break;
        ::close(out);
    }
    ::close(in);
}

// Appends one report and copies the attachments; safe inside a signal handler.
void writeReport(const char* failure, const char* detail) {
    // Without a report path the attachments are not copied either. A report file that fails to
    // open does not stop the copies below.
    if (g_report[0] == '\0') return;
    const int fd = ::open(g_report, O_WRONLY | O_CREAT | O_APPEND | O_CLOEXEC, 0600);
    if (fd >= 0) {
        put(fd, "==== Crash report ====\nTime (seconds since 1970, UTC): ");
        putNumber(fd, static_cast<long long>(::time(nullptr)));
        put(fd, "\nProgram: ");
        put(fd, g_program);
        put(fd, "\nProcess: ");
        putNumber(fd, static_cast<long long>(::getpid()));
        put(fd, "\nFailure: ");
        put(fd, failure);
        if (detail && *detail) {
            put(fd, ": ");
            put(fd, detail);
        }
        put(fd, "\nBacktrace:\n");
        void* frames[64];
        const int count = ::backtrace(frames, 64);
        ::backtrace_symbols_fd(frames, count, fd);
        put(fd, "\n");
        ::close(fd);
    }
    for (int i = 0; i < g_copyCount; ++i)
        copyFile(g_copies[i]);
}

const char* signalName(int sig) {
    switch (sig) {
    case SIGSEGV:
        return "signal SIGSEGV (invalid memory access)";
    case SIGBUS:
        return "signal SIGBUS (bus error)";
    case SIGFPE:
        return "signal SIGFPE (arithmetic error)";
    case SIGILL:
        return "signal SIGILL (illegal instruction)";
    case SIGABRT:
        return "signal SIGABRT (aborted)";
    default:
        return "fatal signal";
    }
}

// The signal being handled stays blocked until this returns, so the raise takes effect after the
// return, under the default action.
void onSignal(int sig) {
    if (!g_reporting) {
        g_reporting = 1;
        writeReport(signalName(sig), nullptr);
    }
    // SA_RESETHAND put the default action back: the signal ends the process as it would have.
    ::raise(sig);
}

void onTerminate() {
    if (!g_reporting) {
        g_reporting = 1;
        std::string what = "uncaught exception";
        std::string detail;
        if (std::exception_ptr e = std::current_exception()) {
            try {
                std::rethrow_exception(e);
            } catch (const std::exception& ex) {
                int status = 0;
                char* type = abi::__cxa_demangle(typeid(ex).name(), nullptr, nullptr, &status);
                what += " ";
                what += status == 0 && type ? type : typeid(ex).name();
                std::free(type);
                detail = ex.what();
            } catch (...) {
                what += " of an unknown type";
            }
        } else {
            what = "terminate called without an exception";
        }
        writeReport(what.c_str(), detail.c_str());
    }
    // Back to the default first, so abort ends the process without going through onSignal.
    std::signal(SIGABRT, SIG_DFL);
    std::abort();
}

void setPath(char* target, const QString& path) {
    const QByteArray bytes = QFile::encodeName(path);
    // The terminating zero needs a byte too: 4095 bytes fit, while 4096 leave an empty path, which
    // counts as unset.
    if (static_cast<size_t>(bytes.size()) >= kPathMax) {
        target[0] = '\0';
        return;
    }
    std::memcpy(target, bytes.constData(), static_cast<size_t>(bytes.size()) + 1);
}

} // namespace

void InstallCrashReport(const QString& folder, const QStringList& attachments) {
    const QString dir =
        folder.isEmpty() || folder.endsWith(QLatin1Char('/')) ? folder : folder + QLatin1Char('/');
    // Emptied first and set last, so writeReport does nothing while the slots are refilled. An
    // empty folder leaves it empty and reporting off.
    g_report[0] = '\0';
    g_copyCount = 0;
    if (!dir.isEmpty()) {
        for (const QString& file : attachments) {
            if (file.isEmpty() || g_copyCount == kMaxAttachments) continue;
            Copy& c = g_copies[g_copyCount];
            setPath(c.from, file);
            setPath(c.to, dir + QStringLiteral("crashreport-") + QFileInfo(file).fileName());
            // A slot counts once both paths fit; otherwise the next attachment reuses it.
            if (c.from[0] && c.to[0]) ++g_copyCount;
        }
        setPath(g_report, dir + QString::fromLatin1(kCrashReportFile));
    }
    setPath(g_program,
            QCoreApplication::applicationFilePath() + QStringLiteral(" version ") + ExeVersionText());
    if (g_installed) return;
    g_installed = true;
    void* warm[1];
    ::backtrace(warm, 1);
    // A stack overflow leaves no room on the normal stack, so the handler runs on this one.
    // sigaltstack applies to the calling thread alone.
    stack_t stack{};
    stack.ss_sp = g_altStack;
    stack.ss_size = sizeof g_altStack;
    ::sigaltstack(&stack, nullptr);
    struct sigaction action {};
    action.sa_handler = onSignal;
    action.sa_flags = SA_ONSTACK | SA_RESETHAND;
    sigemptyset(&action.sa_mask);
    for (int sig : kSignals)
        ::sigaction(sig, &action, nullptr);
    std::set_terminate(onTerminate);
}

// The temporary byte arrays live until writeReport returns, so both pointers stay valid.
void ReportHandledFailure(const QString& what, const QString& detail) {
    writeReport(what.toUtf8().constData(), detail.toUtf8().constData());
}

QString CrashReportPath() {
    return QFile::decodeName(g_report);
}
