// Dunmere's run: arguments, size query, download with progress, safe save, signature check, start.
#include "uMainRun.h"

#include "DialogService.h"
#include "TarqUtils.h"
#include "cnfigini.h"
#include "fmProgress.h"
#include "uSignature.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QUrl>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

TProgressForm* g_ProgressForm = nullptr;

namespace {

class ProcessLauncher final : public tInstallerLauncher {
public:
    bool Start(const QString& path) override {
        return QProcess::startDetached(path, {}, QFileInfo(path).absolutePath());
    }
};

tInstallerLauncher* g_launcher = nullptr;

QString systemError() {
    return QString::fromLocal8Bit(std::strerror(errno));
}

QByteArray nativePath(const QString& path) {
    return QFile::encodeName(path);
}

// A settings file that others can change cannot vouch for a key; says why, or nothing when it is fine.
QString iniTrustProblem(const QString& iniFile) {
    struct stat st {};
    if (::stat(nativePath(iniFile).constData(), &st) != 0) return {};
    if (st.st_mode & (S_IWGRP | S_IWOTH))
        return QStringLiteral("The settings file %1 can be changed by other users, so its public key is not "
                              "trusted.")
            .arg(iniFile);
    if (st.st_uid != ::geteuid() && st.st_uid != 0)
        return QStringLiteral(
                   "The settings file %1 belongs to another user, so its public key is not trusted.")
            .arg(iniFile);
    return {};
}

// Makes the folder (mode 0700) when missing; refuses a link, another user's folder, or one that others
// can write to, since a file there could be swapped between the check and the start.
bool prepareFolder(const QString& folder, QString& why) {
    const QString bare = NoTrailingBackslash(folder);
    const QByteArray p = nativePath(bare);
    struct stat st {};
    if (::lstat(p.constData(), &st) != 0) {
        if (errno != ENOENT) {
            why = systemError();
            return false;
        }
        QDir().mkpath(QFileInfo(bare).absolutePath());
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
    if (st.st_mode & (S_IWGRP | S_IWOTH)) {
        why = QStringLiteral("other users can write to it");
        return false;
    }
    return true;
}

// Writes a new file: an old one (or a link of that name) is removed first, and the new one is created
// exclusively without following links, so the bytes land in this file and nowhere else.
bool writeNew(const QString& path, const QByteArray& data, QString& why) {
    const QByteArray p = nativePath(path);
    struct stat st {};
    if (::lstat(p.constData(), &st) == 0) {
        if (S_ISDIR(st.st_mode)) {
            why = QStringLiteral("a folder of that name is in the way");
            return false;
        }
        if (::unlink(p.constData()) != 0) {
            why = systemError();
            return false;
        }
    }
    const int fd = ::open(p.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0700);
    if (fd < 0) {
        why = systemError();
        return false;
    }
    qsizetype done = 0;
    bool ok = true;
    while (ok && done < data.size()) {
        const ssize_t n = ::write(fd, data.constData() + done, static_cast<size_t>(data.size() - done));
        if (n > 0) {
            done += n;
        } else if (n < 0 && errno == EINTR) {
            continue;
        } else {
            why = n < 0 ? systemError() : QStringLiteral("the disk took no more bytes");
            ok = false;
        }
    }
    if (ok && ::fsync(fd) != 0) {
        why = systemError();
        ok = false;
    }
    if (::close(fd) != 0 && ok) {
        why = systemError();
        ok = false;
    }
    if (!ok) ::unlink(p.constData());
    return ok;
}

// The file's bytes as they are on disk; what is checked is what will run.
bool readBack(const QString& path, qint64 expected, QByteArray& out, QString& why) {
    const int fd = ::open(nativePath(path).constData(), O_RDONLY | O_NOFOLLOW | O_CLOEXEC);
    if (fd < 0) {
        why = systemError();
        return false;
    }
    struct stat st {};
    bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size == expected;
    if (!ok) why = QStringLiteral("it is not the file just written");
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

} // namespace

tInstallerLauncher& installerLauncher() {
    static ProcessLauncher real;
    return g_launcher ? *g_launcher : real;
}

void setInstallerLauncher(tInstallerLauncher* launcher) {
    g_launcher = launcher;
}

QString DefaultIniFile() {
    return QCoreApplication::applicationDirPath() + QStringLiteral("/dunmere.ini");
}

tMainRun::tMainRun(const QStringList& arguments, const QString& iniFile) : m_arguments(arguments) {
    QString site = QString::fromLatin1(kSiteAddress);
    if (QFile::exists(iniFile)) {
        tConfig ini(iniFile);
        site = ini.ReadString(QStringLiteral("Dunmere"), QStringLiteral("SiteRoot"), site).trimmed();
        m_publicKey = ini.ReadString(QStringLiteral("Dunmere"), QStringLiteral("PublicKey"), QString());
        m_keyProblem = iniTrustProblem(iniFile);
    }
    if (m_publicKey.trimmed().isEmpty() && m_keyProblem.isEmpty())
        m_keyProblem = QStringLiteral("No public key for installers is configured in %1, so nothing "
                                      "downloaded is started.")
                           .arg(iniFile);
    while (site.endsWith('/'))
        site.chop(1);
    m_site = site;
    m_access = std::make_unique<thttpAccess>(m_site, QString(), QString());
    m_localFolder = CommonDocumentsFolder() + QStringLiteral("halvern/");
}

tMainRun::~tMainRun() = default;

bool tMainRun::IsPlainSegment(const QString& name) {
    if (name.isEmpty() || name.startsWith('.') || name.startsWith('-') || name.contains(QLatin1String("..")))
        return false;
    for (const QChar c : name) {
        if (c == '/' || c == '\\' || c.unicode() < 0x20 || c.unicode() == 0x7F) return false;
    }
    return true;
}

QString tMainRun::RequestUrl() const {
    return QStringLiteral("%1/%2/%3")
        .arg(m_site, QString::fromLatin1(QUrl::toPercentEncoding(m_webDir)),
             QString::fromLatin1(QUrl::toPercentEncoding(m_installerName)));
}

QString tMainRun::UsageText(const QString& message) {
    return QStringLiteral("Dunmere installer downloader, 05/30/2023\r\n") + message +
           QStringLiteral("\r\n\r\n"
                          "syntax:  Dunmere #1  #2  #3\r\n"
                          "     #1 = quoted program-name\r\n"
                          "     #2 = web-directory\r\n"
                          "     #3 = installer-filename\r\n\r\n"
                          "Example:\r\n"
                          "  Dunmere \"Pellfetch\" exes pfsetup.exe");
}

void tMainRun::ShowUsage(const QString& message) {
    ShowInfoBox(QString::fromLatin1(kDownloaderCaption), UsageText(message));
}

void tMainRun::tell(const QString& text) {
    ui::dialogs().message(QString::fromLatin1(kDownloaderCaption), text, ui::Icon::Warning, ui::Buttons::Ok,
                          nullptr);
}

bool tMainRun::Prepare() {
    if (m_arguments.size() < 3) {
        ShowUsage(QStringLiteral("Program requires three parameters."));
        return false;
    }
    SetProgramName(Unquote(m_arguments[0]));
    SetWebDir(Unquote(m_arguments[1]));
    SetInstallerName(Unquote(m_arguments[2]));
    // The two names become parts of an address and of a local path: one plain segment each.
    if (!IsPlainSegment(m_webDir)) {
        ShowUsage(QStringLiteral("The web directory \"%1\" must be one plain name, without \"/\", \"\\\" or "
                                 "\"..\", not starting with \".\" or \"-\".")
                      .arg(m_webDir));
        return false;
    }
    if (!IsPlainSegment(m_installerName)) {
        ShowUsage(QStringLiteral("The installer file name \"%1\" must be one plain file name, without \"/\", "
                                 "\"\\\" or \"..\", not starting with \".\" or \"-\".")
                      .arg(m_installerName));
        return false;
    }
    SetUrl(QStringLiteral("%1/%2/%3").arg(m_site, m_webDir, m_installerName));
    // Nothing large is downloaded that could not be checked: the key, the installer's size (a request
    // without body) and the signature come first.
    if (m_keyProblem.isEmpty()) m_keyProblem = CheckPublicKey(m_publicKey).reason();
    if (!m_keyProblem.isEmpty()) {
        tell(QStringLiteral("%1 was not downloaded.\r\n\r\n%2").arg(m_url, m_keyProblem));
        return false;
    }
    SetFileSize(m_access->GetFileSize(RequestUrl()));
    if (m_fileSize == 0) {
        // A failure on the way (no name resolution, a refused certificate) is not a missing file.
        const QString why = m_access->TransferError();
        if (!why.isEmpty())
            tell(QStringLiteral("Web file: %1 could not be reached: %2").arg(m_url, why));
        else
            ShowUsage(QStringLiteral("Web file: ") + m_url + QStringLiteral(" was not found."));
        return false;
    }
    m_access->GetFile(RequestUrl() + QStringLiteral(".sig"), m_signature);
    if (m_signature.isEmpty()) {
        const QString why = m_access->TransferError();
        tell(why.isEmpty()
                 ? QStringLiteral("%1 was not downloaded.\r\n\r\nThe installer's signature file %2.sig could "
                                  "not be downloaded.")
                       .arg(m_url, m_installerName)
                 : QStringLiteral("%1 was not downloaded.\r\n\r\nThe site could not be reached: %2")
                       .arg(m_url, why));
        return false;
    }
    return true;
}

void tMainRun::Execute() {
    QByteArray body;
    {
        std::unique_ptr<TProgressForm> form(new TProgressForm(nullptr));
        g_ProgressForm = form.get();
        form->Setup(m_programName, m_url, m_fileSize);
        form->show();
        QCoreApplication::processEvents();
        m_access->SetProgressCallback(&OnDownloadProgress);
        m_access->GetFile(RequestUrl(), body);
        m_access->SetProgressCallback({});
        g_ProgressForm = nullptr;
    }
    if (body.size() == m_fileSize) install(body);
}

void tMainRun::install(const QByteArray& body) {
    const QString path = m_localFolder + m_installerName;
    QString why;
    if (!prepareFolder(m_localFolder, why)) {
        tell(QStringLiteral("The installer could not be saved in %1: %2.").arg(m_localFolder, why));
        return;
    }
    if (!writeNew(path, body, why)) {
        tell(QStringLiteral("The installer could not be saved as %1: %2.").arg(path, why));
        return;
    }
    QByteArray onDisk;
    QString reason;
    if (!readBack(path, body.size(), onDisk, why)) {
        reason = QStringLiteral("The saved file could not be read back: %1.").arg(why);
    } else if (!m_keyProblem.isEmpty()) {
        reason = m_keyProblem;
    } else {
        reason = VerifyDetachedSignature(onDisk, m_signature, m_publicKey).reason();
    }
    if (!reason.isEmpty()) {
        ::unlink(nativePath(path).constData());
        tell(QStringLiteral("%1 was not started and has been deleted.\r\n\r\n%2").arg(path, reason));
        return;
    }
    if (!installerLauncher().Start(path))
        tell(QStringLiteral("The installer %1 could not be started.").arg(path));
}

void OnDownloadProgress(const QString&, qint64 bytesSoFar, qint64, bool& cancel) {
    if (!g_ProgressForm) return;
    g_ProgressForm->SetBytesDone(bytesSoFar);
    cancel = g_ProgressForm->Cancelled();
}

void ShowInfoBox(const QString& caption, const QString& text) {
    ui::dialogs().message(caption, text, ui::Icon::Information, ui::Buttons::Ok, nullptr);
}

int RunDownloader(int argc, char** argv) {
    // Taken before the application object, which removes the arguments it knows as its own.
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    std::unique_ptr<QApplication> app;
    if (!QCoreApplication::instance()) app = std::make_unique<QApplication>(argc, argv);
    try {
        tMainRun run(arguments);
        if (run.Prepare()) run.Execute();
    } catch (const std::exception& e) {
        ShowInfoBox(QString::fromLatin1(kDownloaderCaption), QString::fromLocal8Bit(e.what()));
    }
    return 0;
}
