// Safe saving, checking and starting of programs fetched from the web.
#include "uInstallerFile.h"

#include "TarqFiles.h"
#include "uSignature.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Puts a fetched program on disk and counts it as verified only after the bytes read back from the
// file pass a signature check. Both save functions take the same path: placeFor readies the
// folder, createNewFile makes the file, the body is written, finishNewFile syncs and closes it,
// and verifySaved settles the outcome. A stage that fails leaves its reason in why, and step tells
// how far the save came. Starting a program is a separate matter: installerLauncher hands out the
// built-in launcher or the one held in g_launcher.
class ProcessLauncher final : public tInstallerLauncher {
public:
    // Detached, so the program keeps running when this one ends. It gets its own folder as working
    // directory, and the argument list needs no quoting for spaces.
    bool Start(const QString& path, const QStringList& arguments) override {
        return QProcess::startDetached(path, arguments, QFileInfo(path).absolutePath());
    }
};

// Not owned: whoever installs a launcher keeps it alive until it is replaced or set back to null.
// Null means the built-in one.
tInstallerLauncher* g_launcher = nullptr;

// Call it straight after the failing system call, since a later library call may overwrite errno.
QString systemError() {
    return QString::fromLocal8Bit(std::strerror(errno));
}

QByteArray nativePath(const QString& path) {
    return QFile::encodeName(path);
}

} // namespace

tInstallerLauncher& installerLauncher() {
    static ProcessLauncher real;
    return g_launcher ? *g_launcher : real;
}

void setInstallerLauncher(tInstallerLauncher* launcher) {
    g_launcher = launcher;
}

// For example "setup-1.2.run" passes, "a/b" fails on the slash and "a..b" on the double dot. A
// leading "-" is refused because a command could take such a name for an option.
bool IsPlainFileName(const QString& name) {
    if (name.isEmpty() || name.startsWith(QLatin1Char('.')) || name.startsWith(QLatin1Char('-')) ||
        name.contains(QLatin1String("..")))
        return false;
    for (const QChar c : name) {
        const char16_t u = c.unicode();
        // Plain ASCII ranges, so accented letters and look-alikes from other scripts are refused
        // too.
        const bool ok = (u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') ||
                        u == '_' || u == '-' || u == '.';
        if (!ok) return false;
    }
    return true;
}

bool PreparePrivateFolder(const QString& folder, QString& why) {
    // A trailing slash would make lstat follow a link to its target, and the link test below would
    // then miss it.
    const QString bare = NoTrailingBackslash(folder);
    const QByteArray p = nativePath(bare);
    struct stat st {};
    if (::lstat(p.constData(), &st) != 0) {
        // Only a missing folder is created; an error such as denied access ends here.
        if (errno != ENOENT) {
            why = systemError();
            return false;
        }
        // Makes the parents only; the last folder is left to mkdir so that it has its narrow mode
        // from the start. A failure here shows up as the error of mkdir.
        QDir().mkpath(QFileInfo(bare).absolutePath());
        // EEXIST passes because another process may have made the folder since the lstat; the
        // second lstat and the tests below judge whatever now stands there.
        if (::mkdir(p.constData(), 0700) != 0 && errno != EEXIST) {
            why = systemError();
            return false;
        }
        if (::lstat(p.constData(), &st) != 0) {
            why = systemError();
            return false;
        }
    }
    if (S_ISLNK(st.st_mode) || !S_ISDIR(st.st_mode)) {
        why = QStringLiteral("it is not a plain folder");
        return false;
    }
    if (st.st_uid != ::geteuid()) {
        why = QStringLiteral("it belongs to another user");
        return false;
    }
    // Reading by others is allowed: mode 0755 passes, 0775 is refused for its group write bit.
    if (st.st_mode & (S_IWGRP | S_IWOTH)) {
        why = QStringLiteral("other users can write to it");
        return false;
    }
    return true;
}

namespace {

// Creates the file anew: an old one (or a link of that name) is removed first, and the new one is
// created exclusively without following links. The descriptor, or -1 with why.
int createNewFile(const QByteArray& p, QString& why) {
    struct stat st {};
    // When lstat fails, whether the file is missing or out of reach, the open below decides and
    // reports.
    if (::lstat(p.constData(), &st) == 0) {
        if (S_ISDIR(st.st_mode)) {
            why = QStringLiteral("a folder of that name is in the way");
            return -1;
        }
        // Removes the name only; if it was a link, its target stays untouched.
        if (::unlink(p.constData()) != 0) {
            why = systemError();
            return -1;
        }
    }
    // O_EXCL makes this fail if the name has come back since the unlink. The owner's execute bit
    // is set at creation so that the file can be started later.
    const int fd = ::open(p.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0700);
    if (fd < 0) why = systemError();
    return fd;
}

// Syncs and closes the descriptor; ok false (or a failure here) removes the file again.
bool finishNewFile(int fd, const QByteArray& p, bool ok, QString& why) {
    // Forces late write errors to appear now, while the file can still be rejected.
    if (ok && ::fsync(fd) != 0) {
        why = systemError();
        ok = false;
    }
    // The close runs in either case, but its error is taken only when nothing failed before, so
    // the first reason survives.
    if (::close(fd) != 0 && ok) {
        why = systemError();
        ok = false;
    }
    if (!ok) ::unlink(p.constData());
    return ok;
}

} // namespace

bool WriteNewFile(const QString& path, const QByteArray& data, QString& why) {
    const QByteArray p = nativePath(path);
    const int fd = createNewFile(p, why);
    if (fd < 0) return false;
    qsizetype done = 0;
    bool ok = true;
    while (ok && done < data.size()) {
        // One call may take only part of the data: if 4096 of 10000 bytes are taken, the next call
        // starts at offset 4096 with 5904 to go.
        const ssize_t n = ::write(fd, data.constData() + done, static_cast<size_t>(data.size() - done));
        if (n > 0) {
            done += n;
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else {
            // A result of 0 counts as a failure, as retrying it could loop forever.
            why = n < 0 ? systemError() : QStringLiteral("the disk took no more bytes");
            ok = false;
        }
    }
    return finishNewFile(fd, p, ok, why);
}

bool ReadBackFile(const QString& path, qint64 expected, QByteArray& out, QString& why) {
    const int fd = ::open(nativePath(path).constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        why = systemError();
        return false;
    }
    struct stat st {};
    // Asked of the open descriptor and not of the path, so the answers concern the very file that
    // is read below.
    bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size == expected;
    if (!ok) why = QStringLiteral("it is not the file just written");
    // Left empty after a failed check, which also skips the loop. The uninitialized bytes are all
    // overwritten before true is returned; after false, out must not be used.
    out = QByteArray(ok ? static_cast<qsizetype>(expected) : 0, Qt::Uninitialized);
    qsizetype done = 0;
    while (ok && done < out.size()) {
        const ssize_t n = ::read(fd, out.data() + done, static_cast<size_t>(out.size() - done));
        if (n > 0) {
            done += n;
        } else if (!(n < 0 && errno == EINTR)) {
            why = n < 0 ? systemError() : QStringLiteral("it ended early");
            ok = false;
        }
    }
    ::close(fd);
    return ok;
}

namespace {

// Reads the saved file back and checks its signature; a file that fails is deleted again.
tSavedProgram verifySaved(tSavedProgram r, const QString& name, qint64 expected, const QByteArray& signature,
                          const QString& publicKey, const QString& keyProblem) {
    QByteArray onDisk;
    QString why;
    if (!ReadBackFile(r.path, expected, onDisk, why)) {
        r.why = QStringLiteral("The saved file could not be read back: %1.").arg(why);
    } else if (!keyProblem.isEmpty()) {
        // A key with a known problem ends the matter before the signature is looked at.
        r.why = keyProblem;
    } else {
        const tSignatureCheck check = VerifyDetachedSignature(onDisk, signature, publicKey);
        // An empty signature has the wrong length and so comes back as BadSignature; here it gets
        // a message naming the file that is absent. Key faults are found earlier in the check and
        // keep their own message.
        if (check.status == tSignatureStatus::BadSignature && signature.isEmpty())
            r.why =
                QStringLiteral("The installer's signature file %1.sig could not be downloaded.").arg(name);
        else
            r.why = check.reason();
    }
    // An empty why is the only sign of success here, so each failing branch above must set a text.
    if (!r.why.isEmpty()) {
        ::unlink(nativePath(r.path).constData());
        r.step = tSavedProgram::NotVerified;
        return r;
    }
    r.step = tSavedProgram::Verified;
    return r;
}

// The path in the private folder, made ready; FolderRefused with why when the folder is not safe.
tSavedProgram placeFor(const QString& folder, const QString& name) {
    tSavedProgram r;
    r.path = FolderWithBackslash(folder) + name;
    // Otherwise step keeps its default NotWritten, which is why callers test for FolderRefused
    // alone.
    if (!PreparePrivateFolder(folder, r.why)) r.step = tSavedProgram::FolderRefused;
    return r;
}

} // namespace

tSavedProgram SaveVerifiedProgram(const QString& folder, const QString& name, const QByteArray& body,
                                  const QByteArray& signature, const QString& publicKey,
                                  const QString& keyProblem) {
    tSavedProgram r = placeFor(folder, name);
    if (r.step == tSavedProgram::FolderRefused) return r;
    if (!WriteNewFile(r.path, body, r.why)) {
        r.step = tSavedProgram::NotWritten;
        return r;
    }
    return verifySaved(r, name, body.size(), signature, publicKey, keyProblem);
}

tSavedProgram SaveVerifiedDownload(const QString& folder, const QString& name, qint64 expected,
                                   const std::function<bool(QIODevice&, QString&)>& download,
                                   const QByteArray& signature, const QString& publicKey,
                                   const QString& keyProblem) {
    tSavedProgram r = placeFor(folder, name);
    if (r.step == tSavedProgram::FolderRefused) return r;
    const QByteArray p = nativePath(r.path);
    const int fd = createNewFile(p, r.why);
    if (fd < 0) {
        r.step = tSavedProgram::NotWritten;
        return r;
    }
    bool ok = false;
    {
        // The block ends the QFile before the descriptor is closed. DontCloseHandle leaves the
        // closing to finishNewFile, which still needs the descriptor for its sync, and Unbuffered
        // keeps no bytes back in the QFile.
        QFile out;
        if (out.open(fd, QIODevice::WriteOnly | QIODevice::Unbuffered, QFileDevice::DontCloseHandle)) {
            ok = download(out, r.why);
            // The size is compared even when download reports success, so 900 bytes of an
            // announced 1000 are refused.
            if (ok && out.size() != expected) {
                r.why = QStringLiteral("%1 of %2 bytes arrived").arg(out.size()).arg(expected);
                ok = false;
            }
        } else {
            r.why = out.errorString();
        }
    }
    if (!finishNewFile(fd, p, ok, r.why)) {
        // finishNewFile got ok by value, so it still tells the two cases apart: false means the
        // download or the opening failed, true means the sync or close did.
        r.step = ok ? tSavedProgram::NotWritten : tSavedProgram::NotDownloaded;
        return r;
    }
    return verifySaved(r, name, expected, signature, publicKey, keyProblem);
}
