// Dunmere's run: check the three arguments, find the installer on the maker's site, download it with a
// progress window, save it, check its signature and start it.
#pragma once

#include "uInstallerFile.h"
#include "uWWW.h"

#include <QString>
#include <QStringList>
#include <memory>

class TProgressForm;

// The window of the download in progress, while there is one.
extern TProgressForm* g_ProgressForm;

// The maker's site root, used when Dunmere's ini file does not name another.
inline constexpr const char* kSiteAddress = "https://www.halvern.example";
// Caption of every message box of the downloader.
inline constexpr const char* kDownloaderCaption = "Halvern Web Downloader/Installer";

// Dunmere's settings file: "dunmere.ini" beside the program.
QString DefaultIniFile();

class tMainRun {
public:
    // Create: arguments are the command line without the program; the ini file holds [Dunmere]
    // SiteRoot (https address of the site) and PublicKey (the installers' signing key).
    explicit tMainRun(const QStringList& arguments, const QString& iniFile = DefaultIniFile());
    ~tMainRun();
    tMainRun(const tMainRun&) = delete;
    tMainRun& operator=(const tMainRun&) = delete;

    // Checks the arguments and the public key, shows the progress window, then asks the site for the
    // installer's size and fetches its signature; false (after telling the user) when there is nothing
    // to download.
    bool Prepare();
    // Downloads, saves, verifies and starts the installer; false (after telling the user, unless they
    // cancelled) when it was not started.
    bool Execute();
    // 0 when the run did what it was asked; kUsageExitCode for a wrong command line; 1 when it failed or
    // was cancelled.
    int ExitCode() const { return m_usageError ? kUsageExitCode : m_failed ? 1 : 0; }
    // The largest installer accepted ([Dunmere] MaxInstallerMB, 512 by default) and signature.
    qint64 MaxInstallerBytes() const { return m_maxInstaller; }
    static constexpr qint64 kMaxSignatureBytes = 16 * 1024;
    // The usage box and the same text on stderr; a wrong command line marks a usage error.
    void ShowUsage(const QString& message, bool usageError = false);
    // Prepare stopped at the command line.
    bool UsageError() const { return m_usageError; }
    static constexpr int kUsageExitCode = 2;

    void SetProgramName(const QString& s) { m_programName = s; }
    void SetWebDir(const QString& s) { m_webDir = s; }
    void SetInstallerName(const QString& s) { m_installerName = s; }
    void SetUrl(const QString& s) { m_url = s; }
    void SetFileSize(qint64 n) { m_fileSize = n; }
    void SetLocalFolder(const QString& s) { m_localFolder = s; }

    QString ProgramName() const { return m_programName; }
    QString WebDir() const { return m_webDir; }
    QString InstallerName() const { return m_installerName; }
    // The address as the user gave it (shown in the window and the messages).
    QString Url() const { return m_url; }
    // The address as requested: the two names percent-encoded.
    QString RequestUrl() const;
    qint64 FileSize() const { return m_fileSize; }
    QString LocalFolder() const { return m_localFolder; }
    QString SiteAddress() const { return m_site; }
    thttpAccess& Access() { return *m_access; }

    // The usage text around a message.
    static QString UsageText(const QString& message);
    // A name that is one plain path segment: no "/", "\", "..", control characters, leading "." or "-".
    static bool IsPlainSegment(const QString& name);

private:
    // Tells what became of the saved download; starts it when verified.
    bool install(const tSavedProgram& saved);
    // Tells the user why the run failed (the progress window closed first).
    void tell(const QString& text);
    void showWindow();
    void closeWindow();

    std::unique_ptr<TProgressForm> m_form;
    bool m_failed = false;
    qint64 m_maxInstaller = qint64(512) << 20;
    std::unique_ptr<thttpAccess> m_access;
    bool m_usageError = false;
    QStringList m_arguments;
    QString m_programName;
    QString m_webDir;
    QString m_installerName;
    QString m_url;
    qint64 m_fileSize = 0;
    QString m_localFolder;
    QString m_site;
    QString m_publicKey;
    QString m_keyProblem; // why the ini file's key is not trusted, when it is not
    QByteArray m_signature; // the installer's detached signature, fetched before the installer
};

// The progress callback handed to the web access: moves the window and answers with its cancel flag.
void OnDownloadProgress(const QString& name, qint64 bytesSoFar, qint64 total, bool& cancel);

// A message box without owner, with the information icon.
void ShowInfoBox(const QString& caption, const QString& text);

// The whole run; creates the application object when there is none. Returns the run's ExitCode().
int RunDownloader(int argc, char** argv);
