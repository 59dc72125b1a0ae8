// The environment part of the settings object: locations, start-up, main window placement, shut-down and
// the environment keys of the program ini.
#include "uBaseData.h"

#include "Clock.h"
#include "TarqUtils.h"
#include "hvhu.h"
#include "uAppHints.h"
#include "uCrashReport.h"
#include "uHVvers.h"
#include "uLogging.h"
#include "uProgramPlace.h"
#include "uStateAbbrev.h"
#include "uWebFiles.h"
#include "Colors.h"
#include "TarqText.h"
#include "uHintWin.h"

#include <algorithm>
#include <QCoreApplication>
#include <QDir>
#include <QFont>
#include <QFileInfo>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>
#include <sys/stat.h>
#include <unistd.h>

namespace {

// Finds where the program and its ini file live and runs the start-up and shut-down of the
// settings object. The constructor does the work in a fixed order: locations first, then crash
// reports, the main section, histories, hints, program paths, version data and the window's
// placement. The destructor stores the window's bounds and releases the owned objects. Most other
// methods read or write single keys of MainSection, and some setters also update the live program.
// fIniPrivate, determined once at start-up, decides whether ReadProgramPath takes a value from the
// ini at all.
const QString kDefaultVersion = QStringLiteral("0.0.0.0");
// The maker's web server and support address, unless the program ini names others.
const QString kMakerSite = QStringLiteral("https://www.halvern.example");
const QString kSupportAddress = QStringLiteral("support@halvern.example");

// Created on first use, so it does not depend on the initialisation order of other globals.
// ConfigureCrashReport fills it and CrashReportSetup hands it out.
tCrashReportSetup& crashSetup() {
    static tCrashReportSetup setup;
    return setup;
}

// Steps that come before the ini file is opened by the base class.
QString logOpening(const QString& iniPath) {
    Log(QStringLiteral("BaseData opening"), 1);
    AppHints().Enabled = false;
    LogFmt(QStringLiteral(":%s"),
           {PathForDisplay(QCoreApplication::arguments().join(QLatin1Char(' ')).toLower())});
    return iniPath;
}

// True when the folder, and the file when it exists, belong to this user and no one else can write them.
bool onlyUserCanWrite(const QString& file) {
    const uid_t me = geteuid();
    // The folder is tested as well as the file, because anyone who can write to the folder can
    // replace the file.
    for (const QString& p : {QFileInfo(file).absolutePath(), file}) {
        struct stat st {};
        if (::stat(QFile::encodeName(p).constData(), &st) != 0) {
            // A file that does not exist yet is accepted if its folder passed; a folder that
            // cannot be examined is not.
            if (p == file) continue;
            return false;
        }
        // Mode 0644 passes; 0664 fails on the group's write bit, and a folder with mode 0777 fails
        // as well.
        if (st.st_uid != me || (st.st_mode & (S_IWGRP | S_IWOTH))) return false;
    }
    return true;
}

// A null window counts as not sizeable, which spares the callers their own test. Equal minimum and
// maximum sizes mean a fixed window.
bool isSizeable(const QWidget* w) {
    return w && w->minimumSize() != w->maximumSize() &&
           !(w->windowFlags() & Qt::MSWindowsFixedSizeDialogHint);
}

} // namespace

const tCrashReportSetup& CrashReportSetup() {
    return crashSetup();
}

bool HasCommandLineSwitch(const QStringList& args, const QString& name) {
    // Starts at 1 because the first argument is the program itself.
    for (qsizetype i = 1; i < args.size(); ++i) {
        const QString& a = args[i];
        // On this platform an absolute path also begins with "/", so such an argument is a switch
        // only if no file of that name exists. "-NS" and "/ns" both match "ns"; "--ns" does not,
        // as only one character is removed.
        const bool isSwitch =
            a.startsWith(QLatin1Char('-')) || (a.startsWith(QLatin1Char('/')) && !QFileInfo::exists(a));
        if (isSwitch && a.mid(1).compare(name, Qt::CaseInsensitive) == 0) return true;
    }
    return false;
}

// Classifies the place of the executable for ProgramIniPath: 0 for a location under the program
// files or a folder path shorter than 4 characters, 1 for the menu folder, 4 for a folder of
// histories and 5 for anything else. The order counts, since the first test that fits wins.
int InstallLayout() {
    const env::tProgramPlace place = env::ProgramPlace();
    const QString folder = env::ExeFolderOf(place.ExePath);
    if (env::PathUnder(place.ExePath, place.ProgramFilesDir) || folder.size() < 4) return 0;
    if (InMenuFolder(place.ExePath)) return 1;
    // Two histories make it a history folder; a single file may have been dropped there by chance.
    const QStringList hvh = QDir(folder).entryList({QStringLiteral("*.hvh")}, QDir::Files);
    return hvh.size() >= 2 ? 4 : 5;
}

// The ini is named after the executable in lower case, so Zelt.exe gives zelt.ini. The subfolder
// is used in layouts 0, 1 and 4 and ignored in the default case, where the ini lies right beside
// the program.
QString ProgramIniPath(const QString& subFolder) {
    const env::tProgramPlace place = env::ProgramPlace();
    const QString name = QFileInfo(place.ExePath).completeBaseName().toLower() + QStringLiteral(".ini");
    QString sub = subFolder;
    // Reduces any number of trailing slashes to one: "data//" becomes "data/", and "/" becomes
    // empty and adds nothing to the path.
    while (sub.endsWith(QLatin1Char('/')))
        sub.chop(1);
    if (!sub.isEmpty()) sub += QLatin1Char('/');
    const QString exeFolder = env::ExeFolderOf(place.ExePath);
    switch (InstallLayout()) {
    case 0:
        return place.CommonDocsDir + QStringLiteral("halvern/") + sub + name;
    case 1:
        return env::PortableTreeOf(place.ExePath) + sub + name;
    case 4:
        return exeFolder + sub + name;
    default:
        return exeFolder + name;
    }
}

// Gives day and month at least two places and turns a three-letter month into a number. "d/M/yy"
// becomes "dd/MM/yy", and "dd MMM yyyy" becomes "dd MM yyyy".
QString NormaliseShortDateFormat(const QString& format) {
    // In Qt's notation months are "M" and minutes "m"; a date format holds no minutes, so the month
    // letters are counted case-insensitively and written back as "M".
    QString f = format.toLower();
    if (!f.contains(QLatin1String("mm"))) {
        const qsizetype m = f.indexOf(QLatin1Char('m'));
        if (m >= 0) f.insert(m, QLatin1Char('m'));
    }
    const qsizetype mmm = f.indexOf(QLatin1String("mmm"));
    if (mmm >= 0) f.remove(mmm, 1);
    if (!f.contains(QLatin1String("dd"))) {
        const qsizetype d = f.indexOf(QLatin1Char('d'));
        if (d >= 0) f.insert(d, QLatin1Char('d'));
    }
    return f.replace(QLatin1Char('m'), QLatin1Char('M'));
}

// Later steps rely on earlier ones: the main section is named by ExeName, ReadProgramPath needs
// fIniPrivate and MainSection, the default program folders need Portable and ProgramFilesDir, and
// Versions needs VersionsAddress. Moving a step up can make it work with empty values.
TBaseData::TBaseData(const QString& iniPath, QWidget* mainForm, const QString& productId)
    : tConfig(logOpening(iniPath)) {
    LogFmt(QStringLiteral("Ini file Opened: %s"), {PathForDisplay(iniPath)});

    const env::tProgramPlace place = env::ProgramPlace();
    ProductId = productId;
    MainForm = mainForm;
    Wow64 = false; // no 32-bit emulation layer on this platform
    ProgramFilesDir = place.ProgramFilesDir;
    CommonDocsDir = place.CommonDocsDir;
    ExePath = place.ExePath;
    ExeFolder = env::ExeFolderOf(ExePath);
    Portable = InMenuFolder(ExePath);
    UnderProgramFiles = env::PathUnder(ExePath, ProgramFilesDir);
    ExeName = QFileInfo(ExePath).completeBaseName().toLower();
    IniFolder = env::ExeFolderOf(QFileInfo(iniPath).absoluteFilePath());
    NoSplash = HasCommandLineSwitch(QCoreApplication::arguments(), QStringLiteral("ns"));
    // Must be set before the first ReadProgramPath or VersionsOptions call. The path is made
    // absolute because the folder part is examined too.
    fIniPrivate = onlyUserCanWrite(QFileInfo(iniPath).absoluteFilePath());

    // Comes after IniFolder is set, as that folder is passed to the crash report.
    ConfigureCrashReport();

    MainSection = ExeName;
    // Asked before the constructor writes anything to the section, since a written key would make
    // it exist.
    FirstRun = !SectionExists(MainSection);
    if (FirstRun) {
        Log(QStringLiteral("First run - ini file initialized."));
        if (MainForm) {
            const QScreen* screen =
                MainForm->screen() ? MainForm->screen() : QGuiApplication::primaryScreen();
            if (screen) {
                const QRect s = screen->geometry();
                MainForm->move((s.width() - MainForm->width()) / 2, (s.height() - MainForm->height()) / 2);
            }
        }
        // Empty keys fix the order of the section's first keys; empty ones are dropped when the file is
        // written.
        for (const char* key : {"lastversion", "programdir", "MainForm"})
            WriteString(MainSection, QString::fromLatin1(key), QString());
    }

    CurrentHvh = std::make_unique<tHvh>();

    if (Portable) {
        // The old folder has to be read before SetProgramDir overwrites it.
        const QString old = GetString(MainSection, QStringLiteral("programdir"), QString());
        SetProgramDir(ExeFolder);
        // A different folder means that the portable tree was moved or got another mount point;
        // the old folder and today's day number are kept. No stored folder, as on a first run,
        // does not count as a move.
        if (!old.isEmpty() && old.compare(ExeFolder, Qt::CaseInsensitive) != 0) {
            SetProgWasDir(old);
            SetProgMoved(env::TodayDayNumber());
        }
    }

    SharedIni = std::make_unique<tHvcommon>(FirstRun);

    HvhDir = GetHvhDir();
    DefaultEzhFolder = DefaultEzhDir();
    EzhDir = GetEzhDir();
    SetUseEzhFiles(UseEzhFiles());

    InitHistory();

    Log(QStringLiteral("InitHints"));
    InitHints();

    // Sets the format for the whole program; the message viewer, for one, reads it back for the
    // date in its title.
    platform::LocaleInfo::setShortDateFormat(
        NormaliseShortDateFormat(platform::LocaleInfo::shortDateFormat()));

    InitHelp();

    OpenSection(MainSection);

    VersionsAddress = MakerSite() + QStringLiteral("/exes/hvvers.dat");

    // An empty value is passed on deliberately: SetWheelExe then looks for the program in its
    // default folder.
    SetWheelExe(ReadProgramPath(QStringLiteral("wzeltexe"), QString()));
    const QString filterDefault = DefaultFilterWheelFolder();
    FilterWheelExe = ReadProgramPath(QStringLiteral("rnvkexe"), filterDefault);
    // A folder (the default is one) names the program inside it; with no folder known, a bare file name
    // would be looked up in whatever the current directory is, so nothing is taken.
    if (FilterWheelExe.isEmpty() || QFileInfo(FilterWheelExe).isDir()) {
        // Completes a folder to the program file, so a default ending in "rnvk/" becomes
        // "rnvk/morwickrnvk.exe". With neither a value nor a default the path stays empty.
        const QString folder = FilterWheelExe.isEmpty() ? filterDefault : FolderWithBackslash(FilterWheelExe);
        SetFilterWheelExe(folder.isEmpty() ? QString() : folder + QStringLiteral("morwickrnvk.exe"));
    }
    // Whatever the path came from, a relative one or one that does not exist is dropped here,
    // because SetFilterWheelExe itself does not check.
    if (!FilterWheelExe.isEmpty() &&
        (QFileInfo(FilterWheelExe).isRelative() || !QFileInfo::exists(FilterWheelExe)))
        SetFilterWheelExe(QString());

    // Only the disk copy now: the program's window shows before anything is asked of the network.
    tVersOptions versionsOptions = VersionsOptions();
    versionsOptions.FetchOnOpen = false;
    Versions = std::make_unique<ThvVers>(VersionsAddress, versionsOptions);

    fUpdaterPath = GetHvrAzazada();

    if (MainForm) RestoreMainFormPlacement();

    const QString version = ProgramVersion();
    // Tests for any difference, so going back to an older version counts as new as well. Storing
    // the version at once keeps NewVersion from being set again at the next start of the same
    // version.
    if (GetString(MainSection, QStringLiteral("lastversion"), kDefaultVersion) != version) {
        NewVersion = true;
        SetString(MainSection, QStringLiteral("lastversion"), version, kDefaultVersion);
        LogFmt(QStringLiteral("Basedata: new version detected-%s"), {version});
    }

    ShowOneNrFiles = SharedIni->ShowOneNrFiles;

    NoticeText = QStringLiteral("Copyright (c) %1 Halvern. All rights reserved.").arg(2024);

    Log(QStringLiteral("BaseData is Open"), -1);
}

TBaseData::~TBaseData() {
    Log(QStringLiteral("BaseData Closing"), 1);
    AppHints().Enabled = false;
    // The main window is held by a plain pointer, so it must still exist when the settings object
    // is destroyed; only null is caught by isSizeable.
    if (isSizeable(MainForm))
        SaveFormBounds(MainSection, QStringLiteral("MainForm"),
                       {MainForm->geometry(), MainForm->isMaximized()});
    // Released explicitly to fix the order, rather than leaving it to the order in which the
    // members are declared, and to have it done before the closing log line.
    CurrentHvh.reset();
    StateAbbrev.reset();
    SharedIni.reset();
    Versions.reset();
    Log(QStringLiteral("Basedata Closed"), -1);
}

void TBaseData::ConfigureCrashReport() {
    crashSetup().Folder = IniFolder;
    crashSetup().Attachments = {LogFileName(), FileName()};
    InstallCrashReport(crashSetup().Folder, crashSetup().Attachments);
}

QString TBaseData::ReadProgramPath(const QString& key, const QString& def) {
    // Used for values that decide which programs are run, not only for paths: VersionsOptions
    // reads the installer key through it. An ini that others can write yields the default, and a
    // log entry appears only if there was a key to ignore.
    if (!fIniPrivate) {
        if (KeyExists(MainSection, key))
            LogFmt(QStringLiteral("%s ignored: the ini file lies where other users can change it."), {key});
        return def;
    }
    return GetString(MainSection, key, def);
}

// ---- Placement of the main window ---------------------------------------------------------------------

void TBaseData::RestoreMainFormPlacement() {
    // A window of fixed size is left where it is.
    if (!isSizeable(MainForm)) return;
    const std::optional<tFormBounds> stored = RestoreFormBounds(MainSection, QStringLiteral("MainForm"));
    // Without stored bounds the window's present geometry goes through the same limits, so a
    // window too large for the screen is cut down on a first run too.
    const QRect r = stored ? stored->Rect : MainForm->geometry();
    const bool maximised = stored && stored->Maximized;
    const QScreen* screen = MainForm->screen() ? MainForm->screen() : QGuiApplication::primaryScreen();
    const QRect work = screen ? screen->availableGeometry() : QRect(0, 0, 1024, 768);
    int left = r.left(), top = r.top(), width = r.width(), height = r.height();
    if (top < work.top()) top = work.top();
    // The upper limit is raised to the window's minimum when the screen is smaller than that,
    // because qBound needs a maximum that is not below its minimum. The window's minimum wins over
    // the screen in that case.
    height = qBound(MainForm->minimumHeight(), height, qMax(MainForm->minimumHeight(), work.height()));
    // Moves the window up before shrinking it. On a work area from 0 to 1040 a top of 900 with a
    // height of 400 would reach 1300, so top becomes 640. Only when that lands above the work area
    // is the window put at its top and given its full height.
    if (top + height > work.height()) {
        top = work.height() - height;
        if (top < work.top()) {
            top = work.top();
            height = work.height();
        }
    }
    if (left < work.left()) left = work.left();
    width = qBound(MainForm->minimumWidth(), width, qMax(MainForm->minimumWidth(), work.width()));
    MainForm->setGeometry(left, top, width, height);
    // Set after the geometry, so that leaving the maximised state returns to the bounds computed
    // above.
    if (maximised) MainForm->setWindowState(MainForm->windowState() | Qt::WindowMaximized);
}

// ---- Read-only accessors ------------------------------------------------------------------------------

tHvh* TBaseData::CurrentHistory() const {
    // The missing history is logged but null is still returned, so callers must test for it. The
    // object stays owned by the settings.
    if (!CurrentHvh) Log(QStringLiteral("BaseData Gethvh failed."));
    return CurrentHvh.get();
}

QString TBaseData::CurrentHistoryBaseName() const {
    // The same bare name as the shared ini, the recent-file lists and the favourites use, so the sections
    // of one history match in both ini files also for a name holding further dots.
    return CurrentHvh ? BareFileName(CurrentHvh->FileName()) : QString();
}

QString TBaseData::ProgramVersion() {
    return ExeVersionText();
}

bool TBaseData::ShowSplash() {
    // The command-line switch "ns" overrides the key; without the key there is no splash.
    return !NoSplash && GetBool(MainSection, QStringLiteral("ShowSplash"), false);
}

// ---- Start-up services --------------------------------------------------------------------------------

void TBaseData::InitHints() {
    const QString name = GetString(MainSection, QStringLiteral("hwfontname"), QString());
    // An empty font name stands for all four appearance keys: if it is missing, the four are
    // written below with the values just read.
    const bool missing = name.isEmpty();
    tAppHints& hints = AppHints();
    hints.FontName = GetString(MainSection, QStringLiteral("hwfontname"), QStringLiteral("segoui"));
    hints.FontSize = GetInteger(MainSection, QStringLiteral("hwfontsize"), 13);
    hints.FontColorName = GetString(MainSection, QStringLiteral("hwfontcolor"), QStringLiteral("White"));
    hints.BackColorName = GetString(MainSection, QStringLiteral("hwhintcolor"), QStringLiteral("Blue"));
    if (missing) {
        // Written once so the user finds them in the file; the opposite default makes sure they are.
        WriteString(MainSection, QStringLiteral("hwfontname"), hints.FontName);
        WriteString(MainSection, QStringLiteral("hwfontsize"), QString::number(hints.FontSize));
        WriteString(MainSection, QStringLiteral("hwfontcolor"), hints.FontColorName);
        WriteString(MainSection, QStringLiteral("hwhintcolor"), hints.BackColorName);
        SetModified(true);
    }
    hints.Pause = HintPause();
    hints.HidePause = HintDuration();
    ui::HintSettings look;
    look.font = QFont(hints.FontName);
    // QFont accepts only point sizes above zero, so 0 or a negative number from the ini becomes
    // 13. hints.FontSize itself keeps the value read.
    look.font.setPointSize(hints.FontSize > 0 ? hints.FontSize : 13);
    look.textColor = ui::ColorFromTColor(ColorFromName(hints.FontColorName));
    // HintColor reads the name from AppHints, so BackColorName must already have been filled in.
    look.background = ui::ColorFromTColor(HintColor());
    look.pauseMs = hints.Pause;
    look.hidePauseMs = hints.HidePause;
    ui::InstallHintWindow(look);
    // The fallback is the duration read a moment ago, so the value does not change; the call
    // passes it on to the running application.
    SetHintDuration(GetInteger(MainSection, QStringLiteral("hintduration"), hints.HidePause));
}

std::uint32_t TBaseData::HintColor() const {
    return ColorFromName(AppHints().BackColorName);
}

// ---- Environment keys of the main section --------------------------------------------------------------

void TBaseData::SetProgramDir(const QString& folder) {
    SetString(MainSection, QStringLiteral("programdir"), folder, QString());
}

void TBaseData::SetProgWasDir(const QString& folder) {
    // The member and the key are set together, so code reading ProgWasDir sees the new folder
    // without asking the ini.
    ProgWasDir = folder;
    SetString(MainSection, QStringLiteral("progwasdir"), folder, QString());
}

void TBaseData::SetProgMoved(qint64 day) {
    ProgMoved = day;
    SetInt64(MainSection, QStringLiteral("progmoved"), day, 0);
}

bool TBaseData::CheckNews() {
    return GetBool(MainSection, QStringLiteral("CheckNews"), true);
}
void TBaseData::SetCheckNews(bool on) {
    // The default passed is the opposite of the value, so the two can never be equal. As the note
    // in InitHints says, that makes sure the key is written, here even for true, which CheckNews
    // would assume anyway.
    SetBool(MainSection, QStringLiteral("CheckNews"), on, !on);
}
bool TBaseData::CheckVersion() {
    return GetBool(MainSection, QStringLiteral("CheckVersion"), true);
}
void TBaseData::SetCheckVersion(bool on) {
    SetBool(MainSection, QStringLiteral("CheckVersion"), on, !on);
}
int TBaseData::HintDuration() {
    return GetInteger(MainSection, QStringLiteral("hintduration"), 20000);
}

void TBaseData::SetHintDuration(int ms) {
    // Three places hold the duration: the ini key, AppHints and the application's own setting.
    // They are changed together here; writing the key alone would leave the running tooltips as
    // they were.
    SetInteger(MainSection, QStringLiteral("hintduration"), ms, 20000);
    AppHints().HidePause = ms;
    ui::SetApplicationHintHidePause(ms);
}

int TBaseData::HintPause() {
    return GetInteger(MainSection, QStringLiteral("hintpause"), 1000);
}

void TBaseData::SetHintPause(int ms) {
    SetInteger(MainSection, QStringLiteral("hintpause"), ms, 1000);
    AppHints().Pause = ms;
    ui::SetApplicationHintPause(ms);
}

bool TBaseData::ShowHints() {
    return GetBool(MainSection, QStringLiteral("showhints"), true);
}

void TBaseData::SetShowHints(bool on) {
    SetBool(MainSection, QStringLiteral("showhints"), on, true);
    // Takes effect at once through AppHints and the application, besides being stored for the next
    // start.
    AppHints().Enabled = on;
    ui::SetApplicationHints(on);
}

void TBaseData::SetShowSplash(bool on) {
    SetBool(MainSection, QStringLiteral("ShowSplash"), on, !on);
}

void TBaseData::SetLastNotice(int day) {
    LastNotice = day;
    SetInteger(MainSection, QStringLiteral("LastNotice"), day, 0);
}

qint64 TBaseData::AbbrevDate() {
    // Read as text and converted to 64 bits; text that is not a number gives 0, the same as a
    // missing key.
    return GetString(MainSection, QStringLiteral("abbrevdate"), QStringLiteral("0")).toLongLong();
}

void TBaseData::SetAbbrevDate(qint64 day) {
    SetInt64(MainSection, QStringLiteral("abbrevdate"), day, 0);
}

QString TBaseData::SavedPrinterId() {
    return GetString(MainSection, QStringLiteral("PrinterID"), QString());
}

// ---- Wheeling programs -------------------------------------------------------------------------------

QString TBaseData::DefaultWheelFolder() {
    // A portable copy looks below the history folder, an installed one below the program files.
    // The folder is returned only if the program is really in it, so an empty result means "not
    // installed" and callers can test for that alone.
    const QString folder =
        (Portable ? GetHvhDir() : ProgramFilesDir + QStringLiteral("halvern/")) + QStringLiteral("wzelt/");
    return QFileInfo::exists(folder + QStringLiteral("morwickwz.exe")) ? folder : QString();
}

QString TBaseData::DefaultFilterWheelFolder() {
    // Same rule as DefaultWheelFolder, with the "rnvk/" folder and its own program file.
    const QString folder =
        (Portable ? GetHvhDir() : ProgramFilesDir + QStringLiteral("halvern/")) + QStringLiteral("rnvk/");
    return QFileInfo::exists(folder + QStringLiteral("morwickrnvk.exe")) ? folder : QString();
}

void TBaseData::SetWheelExe(const QString& path) {
    // Accepts three forms: empty for the default folder, a folder, or the full path of the
    // program.
    WheelExe = path.isEmpty() ? DefaultWheelFolder() : path;
    // Anything that does not contain the program's name is taken for a folder: /opt/wz becomes
    // /opt/wz/morwickwz.exe. The comparison is in lower case, so a path spelled MorwickWZ.EXE is
    // left as it is.
    if (!WheelExe.isEmpty() && !WheelExe.toLower().contains(QLatin1String("morwickwz.exe")))
        WheelExe = FolderWithBackslash(WheelExe) + QStringLiteral("morwickwz.exe");
    // A relative path would name a program in whatever the current directory is.
    if (QFileInfo(WheelExe).isRelative() || !QFileInfo::exists(WheelExe)) WheelExe.clear();
    // A path that was cleared is stored as empty, which makes the next start try the default
    // folder again.
    SetString(MainSection, QStringLiteral("wzeltexe"), WheelExe, QString());
    LogFmt(QStringLiteral("Wheel Zelt location set to: %s"), {WheelExe});
    SetModified(true);
}

void TBaseData::SetFilterWheelExe(const QString& path) {
    // An unchanged path returns early and does not mark the settings as modified. The path is
    // stored as given; completing a folder and checking that the file exists are left to the
    // caller, as the constructor does.
    if (path == FilterWheelExe) return;
    FilterWheelExe = path;
    SetString(MainSection, QStringLiteral("rnvkexe"), path, DefaultFilterWheelFolder());
    SetModified(true);
}

// ---- The maker's site --------------------------------------------------------------------------------

QString TBaseData::MakerSite() {
    // Blanks and trailing slashes are removed because the constructor appends a path that begins
    // with "/". A value that is empty or consists only of slashes falls back to the built-in site.
    QString site = GetString(MainSection, QStringLiteral("makersite"), kMakerSite).trimmed();
    while (site.endsWith(QLatin1Char('/')))
        site.chop(1);
    return site.isEmpty() ? kMakerSite : site;
}

// Collects what ThvVers needs from the ini. The size limit is clamped before it is converted, so 0
// counts as 1 MB and 5000 as 2048. The default of 512 gives 536870912 bytes; the cast to qint64
// comes before the shift because 2048 MB is 2 to the power of 31 and does not fit a 32-bit int.
tVersOptions TBaseData::VersionsOptions() {
    tVersOptions options;
    options.SupportAddress = GetString(MainSection, QStringLiteral("supportaddress"), kSupportAddress);
    // The key decides which downloaded installers run: taken only from an ini no one else can change.
    options.PublicKey = ReadProgramPath(QStringLiteral("installerkey"), QString()).trimmed();
    // KeyProblem is filled only when there is no key to use, and it separates two causes: a key
    // that is present but was passed over because others can write the ini, and a key that is
    // missing or blank.
    if (options.PublicKey.isEmpty())
        options.KeyProblem = KeyExists(MainSection, QStringLiteral("installerkey")) && !fIniPrivate
                                 ? QStringLiteral("The program's settings file can be changed by other users, "
                                                  "so its public key for installers is not trusted.")
                                 : QStringLiteral("No public key for installers is configured (key installerkey "
                                                  "of the program's settings file), so nothing downloaded is "
                                                  "started.");
    // The largest installer accepted, in MB (1 to 2048).
    options.MaxInstallerBytes =
        qint64(std::clamp(GetInteger(MainSection, QStringLiteral("maxinstallermb"), 512), 1, 2048)) << 20;
    return options;
}
