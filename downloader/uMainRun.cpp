// Dunmere's run: arguments, size query, download with progress, safe save, signature check, start.
#include "uMainRun.h"

#include "DialogService.h"
#include "TarqUtils.h"
#include "cnfigini.h"
#include "fmProgress.h"
#include "uInstallerFile.h"
#include "uSignature.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QUrl>
#include <cstdio>
#include <sys/stat.h>
#include <unistd.h>

// Takes one installer from the command line to a started program. RunDownloader builds a tMainRun,
// whose constructor reads the site, the key and the size limit; Prepare checks arguments and key,
// opens the window and fetches size and signature; Execute streams the installer to disk, has it
// verified and launches it. Execute relies on the size and signature that Prepare stored, so it
// runs only after Prepare returned true. The web access reaches the window through a cancel query
// and through g_ProgressForm, and closeWindow ends both. Failures are kept in flags that decide
// the exit code.
TProgressForm* g_ProgressForm = nullptr;

namespace {

QByteArray nativePath(const QString& path) {
    return QFile::encodeName(path);
}

// A settings file that others can change cannot vouch for a key; says why, or nothing when it is fine.
QString iniTrustProblem(const QString& iniFile) {
    struct stat st {};
    if (::stat(nativePath(iniFile).constData(), &st) != 0) return {};
    // Write permission for the group or for others is enough to refuse the key: mode 0664 is
    // refused, 0644 passes this test.
    if (st.st_mode & (S_IWGRP | S_IWOTH))
        return QStringLiteral("The settings file %1 can be changed by other users, so its public key is not "
                              "trusted.")
            .arg(iniFile);
    // The owner must be the user the program runs as, or root.
    if (st.st_uid != ::geteuid() && st.st_uid != 0)
        return QStringLiteral(
                   "The settings file %1 belongs to another user, so its public key is not trusted.")
            .arg(iniFile);
    return {};
}

} // namespace

QString DefaultIniFile() {
    return QCoreApplication::applicationDirPath() + QStringLiteral("/dunmere.ini");
}

// Without an ini file the built-in site and the 512 MB limit stay, and the key stays empty. That
// leaves a text in m_keyProblem, which makes Prepare stop before it asks the site for anything.
tMainRun::tMainRun(const QStringList& arguments, const QString& iniFile) : m_arguments(arguments) {
    QString site = QString::fromLatin1(kSiteAddress);
    if (QFile::exists(iniFile)) {
        tConfig ini(iniFile);
        site = ini.ReadString(QStringLiteral("Dunmere"), QStringLiteral("SiteRoot"), site).trimmed();
        m_publicKey = ini.ReadString(QStringLiteral("Dunmere"), QStringLiteral("PublicKey"), QString());
        // The setting is held between 1 and 2048 MB and turned into bytes: 512 becomes
        // 536,870,912. The conversion to qint64 comes before the shift because 2048 MB,
        // 2,147,483,648 bytes, does not fit an int.
        m_maxInstaller =
            qint64(std::clamp(ini.ReadInteger(QStringLiteral("Dunmere"), QStringLiteral("MaxInstallerMB"), 512), 1,
                              2048))
            << 20;
        m_keyProblem = iniTrustProblem(iniFile);
    }
    // A problem already found with the file itself keeps its own message.
    if (m_publicKey.trimmed().isEmpty() && m_keyProblem.isEmpty())
        m_keyProblem = QStringLiteral("No public key for installers is configured in %1, so nothing "
                                      "downloaded is started.")
                           .arg(iniFile);
    // Addresses are joined as site/directory/file, so a root ending in slashes would put empty
    // segments into them.
    while (site.endsWith('/'))
        site.chop(1);
    m_site = site;
    m_access = std::make_unique<thttpAccess>(m_site, QString(), QString());
    m_localFolder = CommonDocumentsFolder() + QStringLiteral("halvern/");
}

tMainRun::~tMainRun() {
    closeWindow();
}

void tMainRun::showWindow() {
    // Execute calls this again after Prepare; the open window is kept, together with a cancel
    // already made in it.
    if (m_form) return;
    m_form.reset(new TProgressForm(nullptr));
    g_ProgressForm = m_form.get();
    m_form->Setup(m_programName, m_url, m_fileSize);
    m_form->show();
    QCoreApplication::processEvents();
    // Cancel and the close box act also while the site says nothing.
    m_access->SetCancelQuery([this] { return m_form && m_form->Cancelled(); });
}

void tMainRun::closeWindow() {
    if (!m_form) return;
    // The query looks at m_form and the progress callback uses the global pointer, so both are
    // withdrawn before the form is destroyed.
    m_access->SetCancelQuery({});
    g_ProgressForm = nullptr;
    m_form.reset();
}

bool tMainRun::IsPlainSegment(const QString& name) {
    // A space is allowed, so "pf setup.exe" passes; "a..b" is refused although it holds no
    // separator.
    if (name.isEmpty() || name.startsWith('.') || name.startsWith('-') || name.contains(QLatin1String("..")))
        return false;
    for (const QChar c : name) {
        if (c == '/' || c == '\\' || c.unicode() < 0x20 || c.unicode() == 0x7F) return false;
    }
    return true;
}

QString tMainRun::RequestUrl() const {
    // "pf setup.exe" is requested as "pf%20setup.exe". The site is inserted as it is, since
    // encoding would also change its colon and slashes.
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

void tMainRun::ShowUsage(const QString& message, bool usageError) {
    // Once set, the mark stays, and ExitCode puts it before an ordinary failure.
    m_usageError = m_usageError || usageError;
    // Started from a terminal, the text shows there too.
    const QString text = UsageText(message);
    std::fprintf(stderr, "%s\n", qPrintable(QString(text).remove(QLatin1Char('\r'))));
    std::fflush(stderr);
    ShowInfoBox(QString::fromLatin1(kDownloaderCaption), text);
}

void tMainRun::tell(const QString& text) {
    closeWindow();
    m_failed = true;
    ui::dialogs().message(QString::fromLatin1(kDownloaderCaption), text, ui::Icon::Warning, ui::Buttons::Ok,
                          nullptr);
}

bool tMainRun::Prepare() {
    if (m_arguments.size() < 3) {
        ShowUsage(QStringLiteral("Program requires three parameters."), true);
        return false;
    }
    SetProgramName(Unquote(m_arguments[0]));
    SetWebDir(Unquote(m_arguments[1]));
    SetInstallerName(Unquote(m_arguments[2]));
    // The two names become parts of an address and of a local path: one plain segment each.
    if (!IsPlainSegment(m_webDir)) {
        ShowUsage(QStringLiteral("The web directory \"%1\" must be one plain name, without \"/\", \"\\\" or "
                                 "\"..\", not starting with \".\" or \"-\".")
                      .arg(m_webDir),
                  true);
        return false;
    }
    if (!IsPlainSegment(m_installerName)) {
        ShowUsage(QStringLiteral("The installer file name \"%1\" must be one plain file name, without \"/\", "
                                 "\"\\\" or \"..\", not starting with \".\" or \"-\".")
                      .arg(m_installerName),
                  true);
        return false;
    }
    SetUrl(QStringLiteral("%1/%2/%3").arg(m_site, m_webDir, m_installerName));
    // Nothing large is downloaded that could not be checked: the key, the installer's size (a request
    // without body) and the signature come first.
    if (m_keyProblem.isEmpty()) m_keyProblem = CheckPublicKey(m_publicKey).reason();
    // Stops on the constructor's finding or on that of the key check, before the window opens and
    // before any request goes out.
    if (!m_keyProblem.isEmpty()) {
        tell(QStringLiteral("%1 was not downloaded.\r\n\r\n%2").arg(m_url, m_keyProblem));
        return false;
    }
    // The window shows before anything is asked of the site, so a slow or silent site is seen waiting.
    showWindow();
    SetFileSize(m_access->GetFileSize(RequestUrl()));
    // The user can cancel while the site is still silent. That ends the run without a message, but
    // with exit code 1.
    if (m_form && m_form->Cancelled()) {
        closeWindow();
        m_failed = true;
        return false;
    }
    if (m_fileSize == 0) {
        // A failure on the way (no name resolution, a refused certificate) is not a missing file.
        const QString why = m_access->TransferError();
        if (!why.isEmpty()) {
            tell(QStringLiteral("Web file: %1 could not be reached: %2").arg(m_url, why));
        } else {
            // ShowUsage neither closes the window nor marks a failure, so both happen here. Its
            // usageError stays false: a missing file gives exit code 1, not 2.
            closeWindow();
            m_failed = true;
            ShowUsage(QStringLiteral("Web file: ") + m_url + QStringLiteral(" was not found."));
        }
        return false;
    }
    if (m_fileSize > m_maxInstaller) {
        tell(QStringLiteral("%1 was not downloaded: it is %2 bytes, more than the %3 bytes an installer may "
                            "have.")
                 .arg(m_url)
                 .arg(m_fileSize)
                 .arg(m_maxInstaller));
        return false;
    }
    // The window was opened with a total of 0 because the size was not known yet; the bar gets its
    // real range here.
    m_form->SetTotalBytes(m_fileSize);
    m_access->SetMaxContentBytes(kMaxSignatureBytes);
    m_access->GetFile(RequestUrl() + QStringLiteral(".sig"), m_signature);
    if (m_signature.isEmpty()) {
        const QString why = m_access->TransferError();
        if (m_access->TooLarge()) {
            // The site answered: with a file too large to be a signature.
            tell(QStringLiteral("%1 was not downloaded.\r\n\r\nThe installer's signature file %2.sig on the "
                                "site is larger than the %3 bytes a signature file may have.")
                     .arg(m_url, m_installerName)
                     .arg(kMaxSignatureBytes));
            return false;
        }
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

bool tMainRun::Execute() {
    showWindow();
    // Replaces the small limit that Prepare set for the signature file, which an installer would
    // exceed.
    m_access->SetMaxContentBytes(m_maxInstaller);
    m_access->SetLimits(m_access->Limits().ForLargeFile());
    m_access->SetProgressCallback(&OnDownloadProgress);
    // Streamed into the new file as it arrives; the signature came before (Prepare).
    const tSavedProgram saved = SaveVerifiedDownload(
        m_localFolder, m_installerName, m_fileSize,
        [this](QIODevice& out, QString& why) {
            // False tells the saving code that the transfer failed. The reason may be empty, and
            // install then leaves it out of its message.
            if (m_access->GetFileTo(RequestUrl(), out)) return true;
            why = m_access->TransferError();
            return false;
        },
        m_signature, m_publicKey, m_keyProblem);
    m_access->SetProgressCallback({});
    // Read before closeWindow destroys the form. A cancel wins over whatever the save returned, so
    // an installer that was already verified is not started either.
    const bool cancelled = m_form && m_form->Cancelled();
    closeWindow();
    if (cancelled) {
        m_failed = true;
        return false;
    }
    return install(saved);
}

bool tMainRun::install(const tSavedProgram& saved) {
    // Verified is the one result that leaves the switch and reaches the launch; the other cases
    // tell the user and return false.
    switch (saved.step) {
    case tSavedProgram::FolderRefused:
        tell(QStringLiteral("The installer could not be saved in %1: %2.").arg(m_localFolder, saved.why));
        return false;
    case tSavedProgram::NotWritten:
        tell(QStringLiteral("The installer could not be saved as %1: %2.").arg(saved.path, saved.why));
        return false;
    case tSavedProgram::NotDownloaded:
        // Cut short, or more or other than announced: nothing of it is kept or started.
        tell(QStringLiteral("%1 was not installed: the download did not arrive whole (%2 bytes announced)%3.")
                 .arg(m_url)
                 .arg(m_fileSize)
                 .arg(saved.why.isEmpty() ? QString() : QStringLiteral(": ") + saved.why));
        return false;
    case tSavedProgram::NotVerified:
        tell(QStringLiteral("%1 was not started and has been deleted.\r\n\r\n%2").arg(saved.path, saved.why));
        return false;
    case tSavedProgram::Verified:
        break;
    }
    if (!installerLauncher().Start(saved.path, {})) {
        tell(QStringLiteral("The installer %1 could not be started.").arg(saved.path));
        return false;
    }
    return true;
}

void OnDownloadProgress(const QString&, qint64 bytesSoFar, qint64, bool& cancel) {
    if (!g_ProgressForm) return;
    // This call handles window events and can last a whole pause. Reading the flag after it lets a
    // click made meanwhile stop the download in this same report.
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
    // Declared outside the try block, so an application object made here outlives the run and its
    // window.
    std::unique_ptr<QApplication> app;
    if (!QCoreApplication::instance()) app = std::make_unique<QApplication>(argc, argv);
    try {
        tMainRun run(arguments);
        // Execute's result can be dropped, because a failure or a cancel has already set the flag
        // that ExitCode reads.
        if (run.Prepare()) run.Execute();
        return run.ExitCode();
    } catch (const std::exception& e) {
        ShowInfoBox(QString::fromLatin1(kDownloaderCaption), QString::fromLocal8Bit(e.what()));
        return 1;
    }
}
