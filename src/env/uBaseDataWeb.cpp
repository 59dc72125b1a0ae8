// The settings object's link to the maker's site: the internet checks on the versions data, the upgrade
// question, the maker's messages, the site's files, the abbreviation refresh, remote support and the
// search for the maker's history updater.
#include "uBaseData.h"

#include "Clock.h"
#include "DialogService.h"
#include "Fmt.h"
#include "TarqDates.h"
#include "TarqFiles.h"
#include "TarqNumbers.h"
#include "fmMessage.h"
#include "fmViewAlert.h"
#include "uHVvers.h"
#include "uInstallerFile.h"
#include "uInternetChecks.h"
#include "uLogging.h"
#include "uProgramPlace.h"
#include "uSignature.h"
#include "uStateAbbrev.h"
#include "uWWW.h"
#include "uWebFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QUrl>
#include <optional>

namespace {

const QString kMessageCaption = QStringLiteral("Check for Message from Halvern");
const QString kCheckRunning =
    QStringLiteral("The Halvern web site is being checked right now. Please try again in a moment.");
const QString kDamagedVersions =
    QStringLiteral("The Halvern web site answered, but the file it sent is damaged. Please try again later. If "
                   "this problem persists please contact Halvern by phone or email.");
// The leading slash matters for both site paths: siteAddress puts the site root in front of a path
// that starts with one and takes anything else as a complete address.
const QString kAbbrevWebPath = QStringLiteral("/update/hvh/abbrev.dat");
const QString kRemoteSupportWebPath = QStringLiteral("/exes/teamviewer11.exe");

QString yesNo(bool on) {
    return on ? QStringLiteral("Yes") : QStringLiteral("No");
}

// A damaged version text in the versions data counts as no version rather than stopping the checks.
std::optional<std::int32_t> versionOf(const QString& text) {
    // Blank text gives no value before VersionValue is asked. Callers compare only when each value
    // they need is present, so a blank or unreadable version rules an upgrade out instead of
    // counting as version zero.
    if (text.trimmed().isEmpty()) return std::nullopt;
    try {
        return VersionValue(text.trimmed());
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

// Sets the flag for its lifetime, then gives it back its value.
class tRunningFlag {
public:
    // Remembers the value found, not just false. An automatic check can start while another holds
    // the flag, and the inner one must not clear it for the outer one when it ends.
    explicit tRunningFlag(bool& flag) : fFlag(flag), fWas(flag) { fFlag = true; }
    // Runs on each way out of the scope, early returns and exceptions included, so a failed check
    // can't leave the flag set and block later manual checks.
    ~tRunningFlag() { fFlag = fWas; }
    tRunningFlag(const tRunningFlag&) = delete;
    tRunningFlag& operator=(const tRunningFlag&) = delete;

private:
    bool& fFlag;
    bool fWas;
};

bool isFile(const QString& path) {
    return !path.isEmpty() && QFileInfo(path).isFile();
}

} // namespace

// Grades the title by its exclamation marks and may rewrite it for display. "Sale" gives 0,
// "Sale!" gives 1 and "Sale!!" gives 2. An empty title is replaced by a default one of importance
// 0.
int AlertImportance(QString& title) {
    if (title.isEmpty()) {
        title = QStringLiteral("Message from Halvern");
        return 0;
    }
    int importance = title.contains(QLatin1Char('!')) ? 1 : 0;
    // The two marks must stand side by side: "Now! Sale!" stays at 1, while "Sale!! Today" reaches
    // 2 and keeps its text, as it doesn't end in a mark.
    if (title.contains(QLatin1String("!!"))) ++importance;
    // Only a trailing "!" is dropped, so that "Sale!!" shows "Sale!" and no title loses a letter.
    if (importance == 2 && title.endsWith(QLatin1Char('!'))) title.chop(1);
    return importance;
}

// Checks a program against the detached signature stored beside it under the same name plus
// ".sig". A problem with the key itself ends the check before either file is read. The reason is
// also overwritten when the check succeeds, so callers should read it only after a false result.
bool ProgramSignatureVerifies(const QString& file, const QString& publicKey, const QString& keyProblem,
                              QString& why) {
    if (!keyProblem.isEmpty()) {
        why = keyProblem;
        return false;
    }
    const QByteArray signature = LoadFileBytes(file + QStringLiteral(".sig"));
    // Empty signature bytes are treated as no signature at all and refused, so an empty .sig file
    // never reaches the verification.
    if (signature.isEmpty()) {
        why = QStringLiteral("%1 has no signature beside it.").arg(file);
        return false;
    }
    const tSignatureCheck check = VerifyDetachedSignature(LoadFileBytes(file), signature, publicKey);
    why = check.reason();
    return check.ok();
}

QString TBaseData::AppTitle() {
    return QStringLiteral("Evenor Zelt");
}

// ---- Versions data --------------------------------------------------------------------------------------

bool TBaseData::VersionsAvailable() const {
    return Versions && Versions->VersionsAvailable();
}

bool TBaseData::VersionsDownloaded() const {
    return Versions && Versions->Downloaded();
}

// Gives an empty title while there is no versions object; AlertImportance turns an empty title
// into the default one.
QString TBaseData::AlertTitle() {
    return Versions ? Versions->AlertCaption() : QString();
}

QString TBaseData::AlertFile() {
    return Versions ? Versions->DownloadAlertMessage() : QString();
}

void TBaseData::RefreshVersions() {
    if (!Versions) InternetChecks();
    if (Versions) Versions->RefreshNow();
}

// Brings the versions data up to date if needed, then derives the alert flag and the upgrade build
// from it. The result says only whether versions data is at hand, not whether there is a message
// or an upgrade. Without data both derived values keep what an earlier check left, so callers test
// VersionsAvailable before relying on them.
bool TBaseData::InternetChecks() {
    Log(QStringLiteral("InternetChecks"), 1);
    if (Versions) Versions->FetchIfStale();
    const bool available = VersionsAvailable();
    if (available) {
        fAlertAvailable = Versions->FindAlert();
        LogFmt(QStringLiteral("hvvers.alert.available: %s"), {yesNo(fAlertAvailable)});
        // Cleared before the product is looked up, so a product without an entry, or with an
        // unreadable version, doesn't keep the offer of an earlier check.
        UpgradeBuild.clear();
        const int pos = Versions->FindEntry(ProductId);
        if (pos >= 0) {
            const QString newBuild = Versions->EntryNewBuild(pos);
            const auto build = versionOf(ProgramVersion());
            const auto minimum = versionOf(Versions->EntryMinimumBuild(pos));
            const auto next = versionOf(newBuild);
            // An upgrade is offered from the minimum build, inclusive, up to the new build,
            // exclusive. With a minimum of 100 and a new build of 130, builds 100 to 129 get the
            // offer, while 99 and 130 don't. One missing version of the three means no offer.
            if (build && minimum && next && *minimum <= *build && *build < *next) UpgradeBuild = newBuild;
            LogFmt(QStringLiteral("hvvers.upgrade: %s"),
                   {UpgradeBuild.isEmpty() ? QStringLiteral("No") : QStringLiteral("Available")});
        }
    } else {
        Log(QStringLiteral("Unable to access Internet"));
    }
    // Takes back the indent that the first log line of this method opened; a return added in
    // between would have to do the same.
    LogOutdent();
    Log(QStringLiteral("InternetChecks.done: ") +
        (available ? QStringLiteral("True") : QStringLiteral("False")));
    return available;
}

// Runs the first downloads, then the internet checks if either the version or the news check is
// switched on. A call that arrives while a check runs does nothing and returns false, without a
// notice to the user.
bool TBaseData::StartupInternetChecks(const std::function<void()>& firstDownloads) {
    if (fWebChecking) return false;
    // The site's other files are fetched under the same flag: a manual check asked for meanwhile is told
    // that a check runs, instead of being refused by the busy connection.
    const tRunningFlag running(fWebChecking);
    if (firstDownloads) firstDownloads();
    // The downloads above have run by now, whatever these two answer. CheckNews is asked only if
    // CheckVersion says no.
    if (!(CheckVersion() || CheckNews())) return false;
    return InternetChecks();
}

// Tells the user about a running check and returns true if there is one. It must be called before
// the caller raises the flag with tRunningFlag, or the caller would be stopped by its own flag.
bool TBaseData::WebCheckRunning() {
    if (!fWebChecking) return false;
    ui::dialogs().information(AppTitle(), kCheckRunning, MainForm);
    return true;
}

// Reports a manual fetch that was cancelled or found the connection busy, and returns true so the
// caller stops there. Other outcomes, a damaged file among them, return false and are left to the
// caller's own messages.
bool TBaseData::ManualFetchStopped(const QString& caption, const QString& cancelled) {
    if (!Versions) return false;
    QString text;
    if (Versions->LastFetch() == ThvVers::tFetch::Cancelled)
        text = cancelled;
    else if (Versions->LastFetch() == ThvVers::tFetch::Busy)
        text = kCheckRunning;
    else
        return false;
    ui::dialogs().information(caption, text, MainForm);
    LogFmt(QStringLiteral("Web check stopped: %s"), {text});
    return true;
}

// ---- Upgrades -------------------------------------------------------------------------------------------

bool TBaseData::RunUpgrade(int flag) {
    if (!Versions) return false;
    const bool started = Versions->GetUpgrade(ProductId, AppTitle(), flag);
    // The day is recorded only for an upgrade that really started, so a failed or refused one
    // leaves the earlier day in place.
    if (started) LastUpgradeDay = env::TodayDayNumber();
    return started;
}

// Guards the check and leaves the work to upgradeCheck. Only a manual call is turned away by a
// running check; an automatic one goes on, and tRunningFlag then hands back the flag as it was.
bool TBaseData::UpgradeCheck(bool manual, int flag) {
    Log(QStringLiteral("UpgradeCheck.start"));
    if (manual && WebCheckRunning()) return false;
    const tRunningFlag running(fWebChecking);
    return upgradeCheck(manual, flag);
}

// Does the upgrade check with the flag already raised by UpgradeCheck. It returns true only if the
// user accepted a newer version and its upgrade started; a refusal, a failure or a re-install
// gives false.
bool TBaseData::upgradeCheck(bool manual, int flag) {
    if (manual) {
        RefreshVersions();
        // Asked straight after the refresh, because InternetChecks below may fetch again and
        // change the last outcome. It also spares the user a second message after cancelling.
        if (ManualFetchStopped(AppTitle(), QStringLiteral("The check for a new version was cancelled."))) return false;
    }
    // Works out UpgradeBuild from the data now held; the comparison further down depends on it.
    InternetChecks();
    if (!VersionsAvailable()) {
        const QString text =
            Versions && Versions->LastFetch() == ThvVers::tFetch::Damaged
                ? kDamagedVersions
                : QStringLiteral("Unable to access the Internet or the Halvern web site. Please try again later. "
                                 "If this problem persists please contact Halvern by phone or email.");
        // Shown for automatic checks too, unlike in checkMessages, which reports a missing
        // connection only after a manual request.
        ui::dialogs().information(AppTitle(), text, MainForm);
        LogFmt(QStringLiteral("UpgradeCheck.error exit: %s"), {text});
        return false;
    }
    const QString version = ProgramVersion();
    const auto build = versionOf(version);
    const auto next = versionOf(UpgradeBuild);
    if (!UpgradeBuild.isEmpty() && build && next && *build < *next) {
        const QString text =
            Fmt(QStringLiteral("A new version of ") + AppTitle() + QStringLiteral(" is available ") +
                    QStringLiteral("for a free update. The new version is build number %s.\r\n\r\n") +
                    QStringLiteral("NOTE: If you have had problems with past updates, please turn off ") +
                    QStringLiteral("your anti-virus program, then continue with the update or say NO to ") +
                    QStringLiteral("this update; close this program; and re-install from our web ") +
                    QStringLiteral("site at ") + MakerSite() + QStringLiteral("/fastlinks.htm") +
                    QStringLiteral(".\r\n\r\n") + QStringLiteral("Install the new version now?"),
                {UpgradeBuild});
        // Recorded before the question is asked, so a No counts as today's notice just as a Yes
        // does.
        SetLastNotice(static_cast<int>(env::TodayDayNumber()));
        bool started = false;
        if (ui::dialogs().message(QStringLiteral("Update Available"), text, ui::Icon::Information,
                                  ui::Buttons::YesNo, MainForm) == ui::Answer::Yes) {
            // Lets pending window events run before the upgrade starts. The web check flag is
            // still raised here, so a manual check triggered by one of those events is turned
            // away.
            QCoreApplication::processEvents();
            Log(QStringLiteral("UpgradeCheck.GetNewVersion"));
            started = RunUpgrade(flag);
            Log(QStringLiteral("UpgradeCheck.GetNewVersion.done"));
        }
        Log(QStringLiteral("Upgradecheck.done"));
        return started;
    }
    const QString text =
        Fmt(QStringLiteral("You are up to date at version %s.\r\rIf you need to re-install, click YES"),
            {version});
    if (ui::dialogs().message(QStringLiteral("Re-Install Available"), text, ui::Icon::Information,
                              ui::Buttons::YesNo, MainForm) == ui::Answer::Yes) {
        QCoreApplication::processEvents();
        Log(QStringLiteral("UpgradeCheck.GetNewVersion"));
        // A re-install started here still lets the window run on, as the question promised nothing else.
        RunUpgrade(flag);
    }
    return false;
}

// ---- Messages -------------------------------------------------------------------------------------------

void TBaseData::CheckMessages(bool manual) {
    Log(QStringLiteral("AlertMessage Check"));
    if (manual && WebCheckRunning()) return;
    const tRunningFlag running(fWebChecking);
    checkMessages(manual);
}

// Looks for a message from the maker and offers it. An automatic check stays silent when the site
// can't be reached or has nothing new; a manual one gets an answer in both cases.
void TBaseData::checkMessages(bool manual) {
    if (manual) {
        RefreshVersions();
        if (ManualFetchStopped(kMessageCaption, QStringLiteral("The check for messages was cancelled."))) return;
    }
    InternetChecks();
    if (!VersionsAvailable()) {
        if (manual)
            ui::dialogs().information(
                kMessageCaption,
                Versions && Versions->LastFetch() == ThvVers::tFetch::Damaged
                    ? kDamagedVersions
                    : QStringLiteral("Unable to access the Internet or the Halvern web site. If you are sure you "
                                     "are connected to the Internet please try again later. If this problem "
                                     "persists please advise Halvern of this problem via email."),
                MainForm);
        return;
    }
    if (fAlertAvailable) {
        QString title = AlertTitle();
        // Called before the form is shown, as it may replace or shorten the title the form
        // displays.
        const int importance = AlertImportance(title);
        bool doNotShowAgain = false;
        const bool showNow =
            ExecuteMessageForm(QStringLiteral("NEW MESSAGE FROM HALVERN"), title, importance, doNotShowAgain);
        if (showNow) {
            QString newest;
            // Versions is used without a null test here because VersionsAvailable, checked above,
            // is true only if the object exists.
            ExecuteViewAlertForm(Versions->AlertName(), AlertFile(), IniFolder, newest);
        }
        // A message that was neither opened nor dismissed for good isn't marked, so it isn't
        // counted as handled.
        if (showNow || doNotShowAgain) Versions->MarkAlertHandled();
    } else if (manual) {
        ui::dialogs().information(
            kMessageCaption,
            QStringLiteral("The Halvern web site was checked and there are no new messages from Halvern."),
            MainForm);
    }
}

// ---- Files of the maker's site
// -----------------------------------------------------------------------------

namespace {

QString siteAddress(const ThvVers& versions, const QString& address) {
    return address.startsWith(QLatin1Char('/')) ? versions.SiteRoot() + address : address;
}

// The site's files through the versions service, which knows the site and shows the progress window.
class tVersWebFiles : public tWebFiles {
public:
    // Keeps a reference to the settings object and reads its Versions pointer afresh on each call,
    // so it copes with a versions object that is missing. The settings object has to outlive it.
    explicit tVersWebFiles(TBaseData& data) : fData(data) {}
    qint64 FileSize(const QString& path) override {
        ThvVers* v = fData.Versions.get();
        // A negative size is raised to 0, so callers see one value for both an unknown size and no
        // site.
        return v ? std::max<qint64>(0, v->RemoteFileSize(siteAddress(*v, path))) : 0;
    }
    QDateTime FileDate(const QString& path) override {
        ThvVers* v = fData.Versions.get();
        return v ? v->RemoteFileDate(siteAddress(*v, path)) : QDateTime();
    }
    QByteArray GetFile(const QString& caption, const QString& path, QString& note) override {
        QByteArray content;
        ThvVers* v = fData.Versions.get();
        if (!v) {
            note = QStringLiteral("No web site to download from.");
            return content;
        }
        // Success is judged by the content alone. An empty result counts as a failure, and the
        // note then carries the last web error instead of the byte count.
        v->WebGetFile(caption, siteAddress(*v, path), content, 1);
        note = content.isEmpty() ? v->LastWebError()
                                 : QStringLiteral("Downloaded %1 bytes of %2.").arg(content.size()).arg(path);
        return content;
    }

private:
    TBaseData& fData;
};

} // namespace

// Builds the file access on first use and keeps it. A registered factory takes precedence over the
// versions service; since the choice is made once, a later change of factory or address doesn't
// alter an object already built.
tWebFiles& TBaseData::WebFiles() {
    if (!fWebFiles) {
        if (HasWebFilesFactory()) {
            // QUrl finds the host only after a scheme, so one is put in front of a bare address.
            const QUrl site(VersionsAddress.contains(QLatin1String("://"))
                                ? VersionsAddress
                                : QStringLiteral("https://") + VersionsAddress);
            // QUrl gives -1 for a port that isn't stated, so only a stated one is passed on: host
            // "site" with port 8080 becomes "site:8080", otherwise just "site".
            const QString server =
                site.port() > 0 ? QStringLiteral("%1:%2").arg(site.host()).arg(site.port()) : site.host();
            fWebFiles = MakeWebFiles(server);
        } else {
            fWebFiles = std::make_unique<tVersWebFiles>(*this);
        }
    }
    return *fWebFiles;
}

qint64 TBaseData::WebFileSize(const QString& address) {
    return WebFiles().FileSize(address);
}

QDateTime TBaseData::WebFileDate(const QString& address) {
    return WebFiles().FileDate(address);
}

// Fetches a file into the caller's buffer, which is overwritten even on failure, and keeps the
// explanation in DownloadNote. An empty file counts as a failure.
bool TBaseData::WebGetFile(const QString& caption, const QString& address, QByteArray& text) {
    text = WebFiles().GetFile(caption, address, DownloadNote);
    LogFmt(QStringLiteral("WebGetFile: %s"), {DownloadNote});
    return !text.isEmpty();
}

// ---- State abbreviations ----------------------------------------------------------------------------------

tStateAbbrev* TBaseData::StateAbbreviations() {
    if (!StateAbbrev) StateAbbrev = std::make_unique<tStateAbbrev>();
    // An update is tried if the table is empty or the versions data was downloaded. Repeated calls
    // cost little, as UpdateStateAbbreviations lets only its first call through.
    if (StateAbbrev->Count() == 0 || VersionsDownloaded()) UpdateStateAbbreviations();
    return StateAbbrev.get();
}

bool TBaseData::UpdateStateAbbreviations() {
    // The first call sees 0 and goes on; later ones see 1 or more and return. The count goes up
    // before any work is done, so a failed attempt isn't repeated by this object.
    if (AbbrevUpdates++ > 0) return false;
    Log(QStringLiteral("UpdateStateAbbreviations"), 1);
    struct Outdent {
        // Closes the log indent on every one of the returns below.
        ~Outdent() { LogOutdent(); }
    } outdent;
    const QString local = LocateAbbrevFile();
    if (WebFileSize(kAbbrevWebPath) <= 0) return false;
    const QDateTime webDate = WebFileDate(kAbbrevWebPath);
    // A missing web date becomes day 0. A local file with a recorded day of 0 or later is then
    // kept, while a missing local file is still downloaded.
    const qint64 day = webDate.isValid() ? DateToDayNumber(webDate.toLocalTime().date()) : 0;
    // With a recorded day of 45000, a site file of day 45000 is skipped and one of day 45001 is
    // fetched. Without a local file the dates don't matter.
    if (isFile(local) && AbbrevDate() >= day) return false;
    QByteArray content;
    if (!WebGetFile(QStringLiteral("State/Country Abbreviations File"), kAbbrevWebPath, content))
        return false;
    Log(QStringLiteral("Downloaded new abbrev.dat file."));
    if (!StateAbbrev) StateAbbrev = std::make_unique<tStateAbbrev>();
    // A download that is not a table leaves the local one as it was, and its date unrecorded, so the
    // next run tries again.
    if (!StateAbbrev->ReplaceAll(TextFromBytes(content))) {
        Log(QStringLiteral("The downloaded abbrev.dat is not an abbreviation table; kept the local one."));
        return false;
    }
    // Recorded only after the new table was accepted; recorded earlier, a bad download would pass
    // for the current one.
    SetAbbrevDate(day);
    SharedIni->WriteIntegerDef(QString::fromLatin1(tHvcommon::MainSectionName), QStringLiteral("abbrevdate"),
                               static_cast<int>(day), 0);
    return true;
}

// ---- Remote support ---------------------------------------------------------------------------------------

void TBaseData::RunRemoteSupport() {
    // Takes the first usable copy in this order: the private folder, the install location, a
    // verified download. The reason for the last failure is kept for the closing message.
    const QString name = QString::fromLatin1(kRemoteSupportProgram);
    const tVersOptions options = VersionsOptions();
    // The user's own folder first, then the install location; a copy in the user's folder runs only
    // with a signature that verifies.
    const QString privateFolder =
        Versions ? Versions->InstallerFolder() : CommonDocsDir + QStringLiteral("halvern/");
    const QString installed = ProgramFilesDir + QStringLiteral("halvern/evzelt/") + name;
    QString program;
    QString why;
    if (isFile(privateFolder + name)) {
        if (ProgramSignatureVerifies(privateFolder + name, options.PublicKey, options.KeyProblem, why))
            program = privateFolder + name;
        else
            LogFmt(QStringLiteral("RunTeamviewer: %s not used: %s"),
                   {PathForDisplay(privateFolder + name), why});
    }
    if (program.isEmpty() && isFile(installed)) program = installed;

    // Also reached if a private copy failed its signature check and no installed copy exists.
    // Without a versions object there is nothing to download with, and the search ends.
    if (program.isEmpty() && Versions) {
        QByteArray signature;
        const tSavedProgram saved = Versions->FetchVerifiedProgram(
            name + QStringLiteral(" remote support from the Halvern web site"),
            siteAddress(*Versions, kRemoteSupportWebPath), privateFolder, name, options.PublicKey,
            options.KeyProblem, signature);
        why = saved.why;
        if (saved.ok()) {
            // Kept beside the program, so the next run can check the copy without the site.
            QString sigWhy;
            // A failure here is only logged, since the program was already verified during the
            // download and can still run this time.
            if (!WriteNewFile(saved.path + QStringLiteral(".sig"), signature, sigWhy))
                LogFmt(QStringLiteral("RunTeamviewer: signature not kept: %s"), {sigWhy});
            program = saved.path;
        }
    }

    if (!program.isEmpty()) {
        LogFmt(QStringLiteral("RunTeamviewer executing from %s"), {PathForDisplay(program)});
        // A successful start ends the method; anything else falls through to the message below,
        // with the reason replaced.
        if (installerLauncher().Start(program, {})) return;
        why = QStringLiteral("%1 could not be started.").arg(program);
    }
    Log(QStringLiteral("RunTeamviewer failed to find or download executable"));
    QString text = QStringLiteral("Unable to locate or download teamviewer executable.\r\nTry turning off "
                                  "your anti-virus then try this "
                                  "again.");
    if (!why.isEmpty()) text += QStringLiteral("\r\n\r\n") + why;
    ui::dialogs().information(AppTitle(), text, MainForm);
}

// ---- The maker's history updater
// ----------------------------------------------------------------------------

QString TBaseData::GetHvrAzazada() {
    // Searches from the places tied to this installation to the looser ones and returns the first
    // match, or an empty string if there is none. The order decides which copy wins when several
    // exist.
    Log(QStringLiteral("GetHvrAzazada"));
    const QString exe = QString::fromLatin1(kUpdaterProgram);
    const QString sub = QStringLiteral("razazada/") + exe;
    const QString tree = env::PortableTreeOf(ExePath);

    // On a portable installation the copy in its own tree comes before the installed one.
    // Otherwise the tree is tried only after the install location and the history folder.
    if (Portable && !tree.isEmpty()) {
        for (const QString& path : {tree + sub, tree + exe})
            if (isFile(path)) {
                LogFmt(QStringLiteral("Updater found on FD in %s."), {PathForDisplay(path)});
                return path;
            }
        Log(QStringLiteral("Updater not found on fd in mw or mw\\razazada folders"));
    }
    const QString installed = ProgramFilesDir + QStringLiteral("halvern/") + sub;
    if (isFile(installed)) {
        Log(QStringLiteral("Updater found in Program files dir"));
        return installed;
    }

    // Outside the install locations and the portable tree a program is taken only with a signature that
    // verifies: a history folder or a desktop entry may hold anything.
    const tVersOptions options = VersionsOptions();
    // Logs why a candidate was refused and returns false, so the search moves on instead of
    // stopping with an error.
    auto verified = [&options](const QString& path) {
        QString why;
        if (ProgramSignatureVerifies(path, options.PublicKey, options.KeyProblem, why)) return true;
        LogFmt(QStringLiteral("Updater %s not used: %s"), {PathForDisplay(path), why});
        return false;
    };
    const QString kind = KindFolder();
    if (!kind.isEmpty()) {
        const QString folder = FolderWithBackslash(kind);
        // The subfolder is tried before the folder itself. A copy there that fails its signature
        // doesn't rule out the one beside it.
        if (isFile(folder + sub) && verified(folder + sub)) {
            LogFmt(QStringLiteral(".. found under history folder %s"), {PathForDisplay(folder + sub)});
            return folder + sub;
        }
        if (isFile(folder + exe) && verified(folder + exe)) {
            LogFmt(QStringLiteral(".. found in history folder - %s"), {PathForDisplay(folder + exe)});
            return folder + exe;
        }
    }
    if (!tree.isEmpty()) {
        for (const QString& path : {tree + sub, tree + exe})
            if (isFile(path)) {
                LogFmt(QStringLiteral("..found in MW at %s."), {PathForDisplay(path)});
                return path;
            }
    }

    Log(QStringLiteral(" .. still not found"));
    const QString desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    const QFileInfoList links = QDir(desktop).entryInfoList(
        {QStringLiteral("*.desktop"), QStringLiteral("*.lnk")}, QDir::Files, QDir::Name);
    for (const QFileInfo& link : links) {
        const QString target = ShortcutTarget(link.absoluteFilePath());
        // The target is lowered but the program name isn't, so kUpdaterProgram has to be in lower
        // case to match.
        if (!target.toLower().contains(exe)) continue;
        if (isFile(target) && verified(target)) {
            LogFmt(QStringLiteral(".. Found from Desktop icon - %s"), {PathForDisplay(target)});
            return target;
        }
        // The first shortcut, by name, that points to the updater settles the search; if its
        // target is missing or unverified, later shortcuts aren't looked at.
        break;
    }
    return QString();
}
