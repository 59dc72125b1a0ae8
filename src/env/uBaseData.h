// The environment part of the settings object: the program ini in memory, the program's folders, the
// shared ini, the current history object and the services created at start.
#pragma once

#include "cnfigini.h"
#include "uHvcommon.h"

#include <QDateTime>
#include <QRect>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>

class QObject;
class QWidget;
class tHvh;
class tStateAbbrev;
class ThvVers;
struct tVersOptions;
class tWebFiles;

// Where the program ini lies, decided from where the program runs:
// 0 installed (or at a root folder), 1 inside the portable tree, 4 a folder holding histories, 5 any other.
int InstallLayout();
// Full path of the program ini for the caller's sub folder.
QString ProgramIniPath(const QString& subFolder);

// Whether the command line (program first) holds the switch: an argument "-name", or "/name" when no file
// of that path exists, so an absolute path is never taken for a switch. Compared without regard to case.
bool HasCommandLineSwitch(const QStringList& args, const QString& name);

// Short date format (Qt notation) with two-digit months and days, as every date of the program shows.
QString NormaliseShortDateFormat(const QString& format);

// Where crash reports go and which files they carry; the crash handler reads it.
struct tCrashReportSetup {
    QString Folder;
    QStringList Attachments;
};
const tCrashReportSetup& CrashReportSetup();

// The history-file browser as the settings object runs it: given the last history and state, the updater's
// path and the ini folder, it answers the chosen file and the browser state joined by ";", or ''.
using tHistoryBrowser = std::function<QString(const QString& lastHistory, const QString& lastState,
                                              const QString& updaterPath, const QString& iniFolder)>;
// Installs the browser (the main window's, or a test's); without one the dialog answers ''.
void SetHistoryBrowser(tHistoryBrowser browser);

class TBaseData : public tConfig {
public:
    TBaseData(const QString& iniPath, QWidget* mainForm, const QString& productId);
    ~TBaseData() override;
    TBaseData(const TBaseData&) = delete;
    TBaseData& operator=(const TBaseData&) = delete;

    // Opens a history file as the current one.
    virtual bool SelectHistory(const QString& file);

    void RestoreMainFormPlacement();
    // Makes sure the program ini is written when the settings object is freed.
    void MarkForSave() { SetModified(true); }

    QString GetIniFolder() const { return IniFolder; }
    tHvh* CurrentHistory() const;
    QString CurrentHistoryBaseName() const;
    static QString ProgramVersion();
    bool NewVersionDetected() const { return NewVersion; }
    bool ShowSplash();
    tStateAbbrev* StateAbbreviations();

    // History folders and kind. A folder always ends with "/".
    QString GetHvhDir();
    // Throws for a folder that does not exist.
    void SetHvhDir(const QString& folder);
    QString GetEzhDir();
    void SetEzhDir(const QString& folder);
    QString DefaultEzhDir() const;
    bool UseEzhFiles();
    void SetUseEzhFiles(bool on);
    bool OpenUpdate();
    // Folder of the current kind; also kept in HistoryFolder.
    QString GetHistoryDir();
    QString KindFolder();
    void SetHistoryFolder(const QString& folder);
    void UseHistoryFolder(const QString& folder);
    // The history of that bare name in the current folder with the current extension ('' for '').
    QString HistoryPathFor(const QString& name);
    bool InKindFolder(const QString& file);
    bool FolderHoldsHistories(const QString& file);

    // Last history and browser state, shared with the maker's other programs.
    QString GetLastHistory();
    void SetLastHistory(const QString& file);
    QString GetLastState();
    void SetLastState(const QString& state);

    // Loads the file into the current history with its saved range; false when it did not load.
    bool OpenHistoryWithRange(const QString& file);
    // Runs the history-file browser; result is its "file;state" answer, '' when cancelled.
    void OpenHistoryDialog(QString& result);
    void SaveHistoryRange(const QString& file, int start, bool bonus);
    QString ReadHistoryRange(const QString& section);
    // Picks of the current history, kept as text in the shared ini for the range they were made for.
    void ClearPicks();
    void SavePicks();
    void LoadPicks(bool batch);
    void DeleteHistoryKey(const QString& section, const QString& key);

    // The file named by a command-line style argument: switches after it cut off, quotes removed.
    static QString HistoryArgument(const QString& argument);

    // Program ini keys of the main section.
    void SetProgramDir(const QString& folder);
    void SetProgWasDir(const QString& folder);
    void SetProgMoved(qint64 day);
    bool CheckNews();
    void SetCheckNews(bool on);
    bool CheckVersion();
    void SetCheckVersion(bool on);
    int HintDuration();
    void SetHintDuration(int ms);
    int HintPause();
    void SetHintPause(int ms);
    bool ShowHints();
    void SetShowHints(bool on);
    // The hint window's background ("hwhintcolor") as a Windows colour value.
    std::uint32_t HintColor() const;
    void SetShowSplash(bool on);
    void SetLastNotice(int day);
    qint64 AbbrevDate();
    void SetAbbrevDate(qint64 day);
    QString SavedPrinterId();

    // Wheeling programs.
    void SetWheelExe(const QString& path);
    void SetFilterWheelExe(const QString& path);
    QString DefaultWheelFolder();
    QString DefaultFilterWheelFolder();

    // Whether program paths may be taken from the program ini: it lies in a folder only this user can write.
    bool IniIsPrivate() const { return fIniPrivate; }

    // The maker's web server (key makersite) and what the versions service needs from the program ini:
    // the installers' public key (installerkey, read only from a private ini) and the support address.
    QString MakerSite();
    tVersOptions VersionsOptions();
    // ---- Files on the maker's web site (uBaseDataWeb.cpp); address: the path on the site ----
    // The file's size, 0 when it is absent or the site cannot be reached.
    qint64 WebFileSize(const QString& address);
    // The file's last-modified time, invalid when unknown.
    QDateTime WebFileDate(const QString& address);
    // Downloads the whole file, showing progress under the caption; DownloadNote says how it went.
    // False when nothing arrived.
    bool WebGetFile(const QString& caption, const QString& address, QByteArray& text);
    tWebFiles& WebFiles();
    std::unique_ptr<tWebFiles> fWebFiles;

    // ---- The maker's site, upgrades, messages, remote support and the updater (uBaseDataWeb.cpp) ----
    // The application title as messages and downloads name it.
    static QString AppTitle();
    // Evaluates the versions data: sets fAlertAvailable and UpgradeBuild; false without versions data.
    bool InternetChecks();
    // InternetChecks when a start-up check is switched on, else false; firstDownloads (the site's other
    // files) run before, also when the checks are off. The whole counts as a running web check.
    bool StartupInternetChecks(const std::function<void()>& firstDownloads = {});
    // A forced download of the versions file.
    void RefreshVersions();
    bool VersionsAvailable() const;
    bool VersionsDownloaded() const;
    bool AlertAvailable() const { return fAlertAvailable; }
    QString AlertTitle();
    QString AlertFile();
    // The upgrade question (manual: the menu command, which refreshes the versions data first); true when
    // an installer was started, after which the main window closes.
    bool UpgradeCheck(bool manual, int flag);
    bool RunUpgrade(int flag);
    // The maker's new message: notice, viewer and the handled mark; manual also reports nothing new.
    void CheckMessages(bool manual);
    // Refreshes the abbreviation table from the site when the site's copy is newer; once per run.
    bool UpdateStateAbbreviations();
    // Starts the remote-support program, downloading it first when no verified copy is at hand.
    void RunRemoteSupport();

    // ---- Help and hints (uBaseDataHelp.cpp) ----
    // Opens the help page of the context (0: the index) in the program's help window.
    void ShowHelpTopic(int context);

    bool NoSplash = false;
    QWidget* MainForm = nullptr;
    QString IniFolder;
    bool FirstRun = false;
    qint64 LastUpgradeDay = 0;
    QString MainSection;
    bool NewVersion = false;
    std::unique_ptr<ThvVers> Versions;
    QString ProductId;
    QString DownloadNote;
    QString VersionsAddress;
    bool fAlertAvailable = false;
    // A check of the maker's site is running (its transfer lets the window handle events meanwhile).
    bool fWebChecking = false;
    // Says so and answers true when a check is running already.
    bool WebCheckRunning();
    // After the refresh of a manual check: true, and the user told so, when the user cancelled the fetch
    // or another check held the site's connection.
    bool ManualFetchStopped(const QString& caption, const QString& cancelled);
    bool upgradeCheck(bool manual, int flag);
    void checkMessages(bool manual);
    QString UpgradeBuild;
    QString ProgramFilesDir;
    QString CommonDocsDir;
    std::unique_ptr<tStateAbbrev> StateAbbrev;
    std::unique_ptr<tHvh> CurrentHvh;
    QString ExeName;
    QString ExePath;
    QString NoticeText;
    bool Wow64 = false;
    int LastNotice = 0;
    bool ShowOneNrFiles = false;
    QString FilterWheelExe;
    QString WheelExe;
    QString EzhDir;
    QString DefaultEzhFolder;
    bool fOpenUpdate = false;
    QString HistoryFolder;
    QString HistoryExt;
    QString ExeFolder;
    QString ProgWasDir;
    qint64 ProgMoved = 0;
    QString fUpdaterPath;
    std::unique_ptr<tHvcommon> SharedIni;
    QString HelpFile;
    bool UnderProgramFiles = false;
    bool Portable = false;
    QString HvhDir;
    // F1 anywhere in the program opens the help page of the focused window's help context.
    std::unique_ptr<QObject> HelpHook;
    int AbbrevUpdates = 0;

protected:
    // The steps of SelectHistory: load the named file (answers its path, '' when nothing was loaded),
    // then record it as the last history, pointing it into the folder of its kind when it lies elsewhere.
    QString LoadSelectedHistory(const QString& file);
    void PlaceSelectedHistory(const QString& file);

    void InitHistory();
    // Start-up services whose full forms come with their own work.
    void InitHints();
    void InitHelp();
    QString GetHvrAzazada();

private:
    void ConfigureCrashReport();
    QString ReadProgramPath(const QString& key, const QString& def);

    bool fIniPrivate = false;
};
