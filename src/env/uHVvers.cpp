// The versions service: disk copy and download of the versions file, its sections, upgrade entries and
// installers, the maker's messages and downloads of other files of the site.
#include "uHVvers.h"

#include <limits>

#include "Clock.h"
#include "DialogService.h"
#include "TarqUtils.h"
#include "fmDlProgress.h"
#include "uHvcommon.h"
#include "uInflate.h"
#include "uInstallerFile.h"
#include "uLogging.h"
#include "uProfileIni.h"
#include "uProgramPlace.h"
#include "uWWW.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QtEndian>
#include <sys/stat.h>

namespace {

// Loads a versions file from a disk copy or the site, cuts it into sections and answers questions
// about upgrades and messages from them. One access object does the transfers, so size limits are
// set before each and a load asked for during another transfer is turned away. An upgrade goes
// from its entry to a file name, a size, a signature and a checked download, and only then to the
// launcher. Messages are picked by date, by the products found on this machine and by a log in the
// shared ini.
const QString kMessageLog = QStringLiteral("messagelog");
const QString kNotCorrectFormat = QStringLiteral("Data is not in correct format");
// One bit per product, bit i standing for kProducts[i]; a count of 3 would give binary 111. The
// count must stay below 32, as a 32-bit value cannot be shifted further.
constexpr std::uint32_t kAllProducts = (1u << kVersProductCount) - 1;

// The maker's products. Programs of this platform carry no extension; the maker's others keep the names
// their installers give them.
const tVersProduct kProducts[kVersProductCount] = {
    {"Rookvale", "rookvale", "rv"},
    {"Halvern Lotto Desk", "hvdesk.exe", "ld"},
    {"Halvern Pick Tracker", "picktrak.exe", "pt"},
    {"Halvern Keno Tracker", "kenotrak.exe", "kt"},
    {"Halvern Daily Numbers", "dailynrs.exe", "dn"},
    {"Halvern Power Picks", "pwrpicks.exe", "pp"},
    {"Halvern Lotto Reports", "hvreport.exe", "lr"},
    {"Morwick Wheel", "morwickwz.exe", "wz"},
    {"Morwick Filter Wheel", "morwickrnvk.exe", "fw"},
    {"Razazada History Updater", "hvhhttp.exe", "hu"},
    {"Halvern Menu", "hvmenu.exe", "hm"},
    {"Ferrow Lotto Manager", "ferrow.exe", "fr"},
    {"Halvern Number Pad", "numpad.exe", "np"},
    {"Halvern Scoreboard", "scorebrd.exe", "sb"},
    {"Halvern Pick 3 Pro", "pick3pro.exe", "p3"},
    {"Halvern Pick 4 Pro", "pick4pro.exe", "p4"},
    {"Halvern Print Studio", "hvprint.exe", "ps"},
    {"Halvern Lotto Calendar", "hvcalndr.exe", "lc"},
    {"Halvern Ticket Checker", "tickchk.exe", "tc"},
    {"Halvern Odds Calculator", "oddscalc.exe", "oc"},
    {"Halvern Lotto Library", "hvlibrary.exe", "ll"},
    {"Halvern Portable Menu", "mwmenu", "mw"},
};

// Skips a whole run, so "\r\n" and empty lines count as one break.
qsizetype skipLineBreaks(const QString& text, qsizetype pos) {
    while (pos < text.size() && (text[pos] == QLatin1Char('\r') || text[pos] == QLatin1Char('\n')))
        ++pos;
    return pos;
}

// Returns the text's size when no break follows, which ends the callers' loops.
qsizetype lineEnd(const QString& text, qsizetype pos) {
    while (pos < text.size() && text[pos] != QLatin1Char('\r') && text[pos] != QLatin1Char('\n'))
        ++pos;
    return pos;
}

// The text between the first "=" and the next "]", with "/" appended; '' when nothing lies between.
QString headerFolder(const QString& text) {
    const qsizetype eq = text.indexOf(QLatin1Char('='));
    if (eq < 0) return {};
    const qsizetype close = text.indexOf(QLatin1Char(']'), eq);
    // In "[x=]" the bracket directly follows the sign, the difference is 1 and there is no folder;
    // "[x=files]" gives "files/".
    if (close < 0 || close - eq <= 1) return {};
    return text.mid(eq + 1, close - eq - 1) + QLatin1Char('/');
}

QString withScheme(const QString& url) {
    return url.contains(QLatin1String("https://")) ? url : QStringLiteral("https://") + url;
}

// A date that cannot be read gives 0. AlertEligible takes that as a reason not to show the
// message.
int dayNumberOf(const QString& slashDate) {
    try {
        return static_cast<int>(ParseSlashDate(slashDate.trimmed()));
    } catch (const std::exception&) {
        return 0;
    }
}

int looseInteger(const QString& text) {
    try {
        return ParseLooseInteger(text);
    } catch (const std::exception&) {
        return 0;
    }
}

// The days a message stays shown. A number beyond 32 bits means until further notice.
qint64 windowDays(const QString& text) {
    // Collects the first run of digits only: "30 days, 2" gives "30".
    QString digits;
    for (const QChar c : text) {
        if (c.isDigit())
            digits += c;
        else if (!digits.isEmpty())
            break;
    }
    bool ok = false;
    const qint64 wide = digits.toLongLong(&ok);
    // A number too long even for 64 bits fails to convert and is treated as endless too. Half of
    // the largest value is returned so that AlertEligible can add the first day to it without
    // overflow.
    if (!digits.isEmpty() && (!ok || wide > std::numeric_limits<std::int32_t>::max()))
        return std::numeric_limits<qint64>::max() / 2;
    return looseInteger(text);
}

bool fileIn(const QString& folder, const QString& name) {
    return !folder.isEmpty() && QFileInfo(FolderWithBackslash(folder) + name).isFile();
}

} // namespace

// An index out of range gives the first or last product instead of reading outside the table.
const tVersProduct& VersProduct(int index) {
    return kProducts[qBound(0, index, kVersProductCount - 1)];
}

// The comparison is exact and the codes in the table are lower case, so callers must pass
// lower-case text.
int ProductIndex(const QString& code) {
    for (int i = 0; i < kVersProductCount; ++i)
        if (code == QLatin1String(kProducts[i].Code)) return i;
    return -1;
}

// "rv ld" gives bits 0 and 1, that is 3. The words "any" and "none" are looked for anywhere in the
// list and override the codes, "any" first. Unknown codes are passed over.
std::uint32_t ProductMask(const QString& list) {
    if (list.contains(QLatin1String("any"))) return kAllProducts;
    if (list.contains(QLatin1String("none"))) return 0;
    std::uint32_t mask = 0;
    for (const QString& code : list.split(QLatin1Char(' '), Qt::SkipEmptyParts)) {
        const int i = ProductIndex(code.trimmed());
        if (i >= 0) mask |= 1u << i;
    }
    return mask;
}

// A program outside the menu folder uses the common data folder. One inside it uses the portable
// tree it belongs to or, if none is found, an "mw" folder below its own.
QString VersSharedFolder() {
    const env::tProgramPlace place = env::ProgramPlace();
    if (!InMenuFolder(place.ExePath)) return place.CommonDocsDir + QStringLiteral("halvern/");
    const QString tree = env::PortableTreeOf(place.ExePath);
    return tree.isEmpty() ? env::ExeFolderOf(place.ExePath) + QStringLiteral("mw/") : tree;
}

// ---- Creation and the versions file --------------------------------------------------------------------

ThvVers::ThvVers(const QString& url, const tVersOptions& options) : fOptions(options), fUrl(url) {
    Log(QStringLiteral("Hvversion opening"), 1);
    Open();
}

ThvVers::~ThvVers() {
    ClearData();
}

// SaveToDisk scrambles and LoadFromDisk unscrambles with this key; if it changes, disk copies
// already written can no longer be read.
QByteArray ThvVers::VersionsFileKey() {
    return SeededLetters(kVersionsFileKeySeed, 25).toLatin1();
}

QByteArray ThvVers::AlertMessageKey() {
    // The result is not used: the call is made for the seed it sets, on which the SeededRandom
    // values below depend. It has to stay ahead of the loop, with no other use of the generator in
    // between.
    SeededLetters(kAlertMessageKeySeed, 0);
    QByteArray key(50, '\0');
    for (char& c : key)
        c = static_cast<char>(SeededRandom(256));
    return key;
}

// The order matters: the shared folder gives LoadFile the path of the disk copy, and the access
// object with its CA file must be ready before the first transfer. With FetchOnOpen off, only the
// disk copy is read.
void ThvVers::Open() {
    InitSharedDir();
    Log(QStringLiteral("fwww is open"));
    // Only HTTPS is spoken: an FTP address with a user and password would cross the network in clear.
    fSiteRoot = UrlSiteRoot(fUrl);
    fWww = std::make_unique<thttpAccess>(fSiteRoot, QString(), QString());
    if (!fOptions.CAFile.isEmpty()) fWww->SetCAFile(fOptions.CAFile);
    LogFmt(QStringLiteral("fWWW = <%s><%s><%s>"), {QStringLiteral("T"), fSiteRoot, QString()});
    LoadFile(false, fOptions.FetchOnOpen);
    Log(QStringLiteral("Hvvers is open."), -1);
}

// The disk copy carries the file name of the address, so two addresses ending in the same name
// share one copy.
void ThvVers::InitSharedDir() {
    fSharedDir = VersSharedFolder();
    fDiskCopy = fSharedDir + UrlFileName(fUrl);
    fSharedIni = tHvcommon::IniPathIn(fSharedDir);
    LogFmt(QStringLiteral("InitSharedDir: Shared=<%s>"), {PathForDisplay(fSharedDir)});
    LogFmt(QStringLiteral("InstallerUpdateRunParms=<%s>"), {InstallerArguments().join(QLatin1Char(' '))});
}

// Lies in the common data folder for a portable program too, unlike the folder given by
// VersSharedFolder.
QString ThvVers::InstallerFolder() const {
    return env::ProgramPlace().CommonDocsDir + QStringLiteral("halvern/");
}

QStringList ThvVers::InstallerArguments() const {
    // One argument of the list: the folder needs no quotes, whatever it holds.
    return {QStringLiteral("/dir=") + env::ExeFolderOf(env::ProgramPlace().ExePath)};
}

void ThvVers::RefreshNow() {
    if (!fDiskCopy.isEmpty()) LoadFile(true);
}

// Does nothing once a download has succeeded or been tried, so calling it often costs at most one
// attempt. A try made while another transfer was running does not count. A readable copy dated
// today needs no fetch either.
void ThvVers::FetchIfStale() {
    if (fDiskCopy.isEmpty() || fDownloaded || fFetchTried) return;
    if (!fStale && fValid) return;
    LoadFile(false);
}

void ThvVers::ClearData() {
    fText.clear();
    fEntries.clear();
    fEntriesLower.clear();
    fAlerts.clear();
    fSection4.clear();
    fHeader.clear();
    // -1 means that the list is not built yet; AlertCount then builds it from the new text. With 0
    // the messages of a later load would never be listed.
    fAlertCount = -1;
    fAlertList.clear();
    fValid = false;
}

// Marks the data as not valid as well, whatever the message.
void ThvVers::SetError(const QString& message) {
    fError = message;
    fValid = false;
}

// A missing or empty file leaves the copy stale. Otherwise only the day counts: a copy saved at
// 23:50 is stale ten minutes later, while one saved at 00:05 stays fresh until midnight.
QByteArray ThvVers::LoadFromDisk() {
    fStale = true;
    QByteArray bytes = LoadFileBytes(fDiskCopy);
    if (!bytes.isEmpty()) {
        fDiskDate = FileDateTime(fDiskCopy);
        Unscramble(fDiskKey, bytes.data(), static_cast<int>(bytes.size()));
        fStale = fDiskDate.date() < platform::clock().today();
    }
    LogFmt(QStringLiteral("LoadFromDisk: %s"),
           {bytes.isEmpty() ? QStringLiteral("No File") : QStringLiteral("Success")});
    return bytes;
}

void ThvVers::SaveToDisk(const QByteArray& bytes) {
    // Works on a copy, since the caller still has to decode the plain bytes.
    QByteArray scrambled = bytes;
    Scramble(fDiskKey, scrambled.data(), static_cast<int>(scrambled.size()));
    QString folder = fSharedDir;
    EnsureFolder(folder);
    Savestring(fDiskCopy, scrambled);
}

// Returns the bytes to be used, still undecoded: a good download, else the disk copy, else
// nothing. The exception is a damaged download without a disk copy, which is returned so that
// LoadFile can report it. How the fetch ended is kept in fLastFetch, and the steps are gathered in
// one log line.
QByteArray ThvVers::DownloadVersionsFile(bool forced, bool fetch) {
    QByteArray bytes = LoadFromDisk();
    QString note = bytes.isEmpty()
                       ? QStringLiteral("No Disk copy found.")
                       : QStringLiteral("Disk File found=%1.").arg(fDiskDate.toString(Qt::ISODate));
    if (forced) note += QStringLiteral(" (forced)");
    // A copy dated today is fetched again only when forced, and fetch=false keeps off the network
    // altogether.
    if (fetch && (forced || fStale)) {
        // Set aside so that it can be given back when the transfer brings nothing usable.
        const QByteArray disk = bytes;
        bytes.clear();
        fFetchTried = !fWww->Busy();
        fWww->SetMaxContentBytes(kMaxDataFileBytes);
        fLastFetch = tFetch::Failed;
        if (fWww->Busy()) {
            // Asked for from a window event while another transfer of the site runs: that one goes on.
            fLastFetch = tFetch::Busy;
            note += QStringLiteral(" Another transfer is running.");
        } else if (forced) {
            // Asked for by the user: shown with its progress and a Cancel button.
            bool cancelled = false;
            fetchWithProgress(QStringLiteral("Checking the Halvern web site"), fUrl, 0, bytes, cancelled,
                              {QStringLiteral("Hvvers.Refresh.Progress.create"),
                               QStringLiteral("Hvvers.Refresh.Progress.init"),
                               QStringLiteral("Hvvers.Refresh.Progress.show"),
                               QStringLiteral("Hvvers.Refresh.fww.getfile")});
            if (cancelled) {
                fLastFetch = tFetch::Cancelled;
                note += QStringLiteral(" Cancelled.");
            }
        } else {
            fWww->GetFile(fUrl, bytes);
        }
        if (bytes.isEmpty() && !fWww->TransferError().isEmpty())
            note += QStringLiteral(" (%1)").arg(fWww->TransferError());
        QString text;
        // A trial run of the decoding: its text is thrown away, and LoadFile decodes the returned
        // bytes again.
        QString damage = bytes.isEmpty() ? QString() : DecodeVersions(bytes, text);
        if (!bytes.isEmpty() && damage.isEmpty() && !SectionsOf(text).valid)
            damage = QStringLiteral("its sections are missing");
        // Also covers a file that unpacks well but whose first, third or fourth section is not
        // there.
        if (!damage.isEmpty()) {
            // Checked before it is stored: a damaged download never replaces a good copy, and without a
            // copy it is read (and its damage told) but not kept.
            fLastFetch = tFetch::Damaged;
            note += QStringLiteral(" The downloaded file is damaged (%1) and was not saved.").arg(damage);
            if (!disk.isEmpty()) {
                bytes = disk;
                note += QStringLiteral(" Download file restored");
            }
        } else if (!bytes.isEmpty()) {
            SaveToDisk(bytes);
            fDiskDate = platform::clock().now();
            fDownloaded = true;
            fLastFetch = tFetch::Downloaded;
            note += QStringLiteral(" New File Downloaded and saved (%1).").arg(PathForDisplay(fDiskCopy));
        } else {
            // Reached after a busy or cancelled fetch too, where fLastFetch already tells the
            // cause.
            note += QStringLiteral(" Version file download failed.");
            bytes = disk;
            note += bytes.isEmpty() ? QStringLiteral(" No Download file available.")
                                    : QStringLiteral(" Download file restored");
        }
    }
    Log(QStringLiteral("DownloadVerionsFile. ") + note);
    return bytes;
}

// Replaces all data by what the file now holds. After an error nothing of the former contents
// remains: the sections are empty, the data is not valid and the error text says why.
void ThvVers::LoadFile(bool forced, bool fetch) {
    // The key is made on the first load and kept, as reading and saving the disk copy both need
    // it.
    if (fDiskKey.isEmpty()) fDiskKey = VersionsFileKey();
    QByteArray bytes = DownloadVersionsFile(forced, fetch);
    // Cleared only now: the download lets the window handle events, which may read the data meanwhile.
    ClearData();
    QString error;
    if (bytes.isEmpty())
        error = QStringLiteral("No file: %1.").arg(fUrl);
    else if ((error = DecodeVersions(bytes, fText)).isEmpty())
        fHeader = bytes.left(12);
    if (!error.isEmpty()) {
        fText.clear();
        SetError(error);
        LogFmt(QStringLiteral("LoadFile.Error %s"), {error});
        return;
    }
    fError.clear();
    InitializeData();
    Log(QStringLiteral("LoadFile.InitializeData"));
}

// Layout: four bytes of mark, eight hex digits, then the body from byte 12. Digits of value 0 mean
// a plain body; otherwise they hold the unpacked length combined with kLengthMask. Returns '' on
// success, else the error text.
QString ThvVers::DecodeVersions(const QByteArray& bytes, QString& text) const {
    text.clear();
    if (bytes.size() < 12 || !bytes.startsWith("#ZAV")) return kNotCorrectFormat;
    const QByteArray body = bytes.mid(12);
    const std::uint32_t field = HexToCard(QString::fromLatin1(bytes.mid(4, 8)), 8);
    if (field == 0) {
        Log(QStringLiteral("LoadFile: Data not compressed"));
        text = TextFromBytes(body);
        return {};
    }
    Log(QStringLiteral("LoadFile: decompress"));
    // Applying the same exclusive-or a second time undoes it, which gives back the length.
    const qint64 expected = field ^ kLengthMask;
    const QByteArray inflated = InflateZlib(body.constData(), body.size(), expected);
    // The exact length is demanded, so a body cut short or unpacking to another size is rejected
    // rather than partly used.
    if (inflated.size() != expected) return QStringLiteral("Error decompressing file %1.").arg(UrlFileName(fUrl));
    text = TextFromBytes(inflated);
    return {};
}

// From "[a=b]", "k=1", "j=2", "[c]" on four lines the first call with join makes "[a=b]k=1;j=2;"
// and leaves pos at "[c]". The header gets no ";", as its "]" already parts it from the first
// entry. At the end of the text the result is ''.
QString ThvVers::NextSection(const QString& text, qsizetype& pos, bool join) {
    const qsizetype first = lineEnd(text, pos);
    QString section = text.mid(pos, first - pos);
    pos = skipLineBreaks(text, first);
    while (pos < text.size() && text[pos] != QLatin1Char('[')) {
        const qsizetype end = lineEnd(text, pos);
        section += text.mid(pos, end - pos);
        if (join) section += QLatin1Char(';');
        pos = skipLineBreaks(text, end);
    }
    return section;
}

ThvVers::tSections ThvVers::SectionsOf(const QString& text) {
    tSections s;
    qsizetype pos = 0;
    s.entries = NextSection(text, pos, true);
    // The second section is read only to move pos past it.
    NextSection(text, pos, false);
    s.alerts = NextSection(text, pos, true);
    s.fourth = NextSection(text, pos, true).toLower();
    const QLatin1Char open('[');
    // A missing section comes back as '' and fails this test, so a file with too few sections is
    // not valid.
    s.valid = s.entries.startsWith(open) && s.alerts.startsWith(open) && s.fourth.startsWith(open);
    return s;
}

void ThvVers::InitializeData() {
    const tSections s = SectionsOf(fText);
    fEntries = s.entries;
    // FindEntry searches this copy but its positions are used in fEntries, so the two must stay
    // the same length and be set together.
    fEntriesLower = fEntries.toLower();
    fAlerts = s.alerts;
    fSection4 = s.fourth;
    fValid = s.valid;
}

// ---- Upgrade entries -----------------------------------------------------------------------------------

int ThvVers::FindEntry(const QString& key) const {
    const QString wanted = key.toLower() + QLatin1Char('=');
    if (key.isEmpty()) return -1;
    // An occurrence that only ends another key ("bc=" inside "abc=") is passed over.
    for (qsizetype from = 0;;) {
        const qsizetype at = fEntriesLower.indexOf(wanted, from);
        if (at < 0) return -1;
        // An entry begins after the header's "]" or the ";" of the one before. A position returned
        // is therefore at least 1, and EntryField counts on that when it looks at the character
        // before it.
        if (at > 0 &&
            (fEntriesLower[at - 1] == QLatin1Char(';') || fEntriesLower[at - 1] == QLatin1Char(']')))
            return static_cast<int>(at);
        from = at + 1;
    }
}

// For "ab=1,2,3,x.exe;" field 4 is "x.exe"; fields count from 1 after the "=". A position that is
// not the start of an entry, such as the -1 of FindEntry, or a field beyond the last gives ''.
QString ThvVers::EntryField(const QString& text, int pos, int n) {
    if (pos <= 0 || pos >= text.size() || n < 1) return {};
    if (text[pos - 1] != QLatin1Char(';') && text[pos - 1] != QLatin1Char(']')) return {};
    qsizetype end = text.indexOf(QLatin1Char(';'), pos);
    if (end < 0) end = text.size();
    const QString entry = text.mid(pos, end - pos);
    const qsizetype eq = entry.indexOf(QLatin1Char('='));
    if (eq < 0) return {};
    qsizetype start = eq + 1;
    for (int field = 1;; ++field) {
        // A field holds at least one character: the next "," is looked for from the second one.
        const qsizetype comma = entry.indexOf(QLatin1Char(','), start + 1);
        if (field == n) return entry.mid(start, (comma < 0 ? entry.size() : comma) - start);
        if (comma < 0) return {};
        start = comma + 1;
    }
}

QString ThvVers::UpgradeFolder() const {
    return headerFolder(fEntries);
}

// With the header "[up=files]" and "x.exe" as field 4 this is "files/x.exe", relative to the
// site's root.
QString ThvVers::UpgradeFileUrl(int pos) const {
    return UpgradeFolder() + EntryField(fEntries, pos, 4);
}

qint64 ThvVers::RemoteFileSize(const QString& path) {
    return fWww->GetFileSize(path);
}

QDateTime ThvVers::RemoteFileDate(const QString& path) {
    return fWww->GetFileDate(path);
}

// For content held in memory; streamVerified calls withProgress itself, as it writes to a file.
void ThvVers::fetchWithProgress(const QString& title, const QString& url, qint64 size, QByteArray& content,
                                bool& cancelled, const tFetchLog& log) {
    withProgress(title, url, size, cancelled, log, [&] { fWww->GetFile(url, content); });
}

// Shows the window, runs the given fetch and reports whether the user cancelled. Events are
// handled before the transfer so that the window gets painted, which means that other handlers may
// run while this method is active.
void ThvVers::withProgress(const QString& title, const QString& url, qint64 size, bool& cancelled,
                           const tFetchLog& log, const std::function<void()>& fetch) {
    Log(log.create);
    TdlProgressForm form(nullptr);
    Log(log.init);
    form.Start(title, UrlFileName(url), size);
    form.UseRedPanel();
    Log(log.show);
    form.show();
    QCoreApplication::processEvents();
    if (OnProgressShown) OnProgressShown(form);
    Log(log.getfile);
    fWww->SetProgressCallback(form.ProgressCallback());
    fWww->SetCancelQuery([&form] { return form.Cancelled(); });
    fetch();
    // Both callbacks reach into the form, which ends with this method; left in place, the next
    // transfer would call into a destroyed window.
    fWww->SetProgressCallback({});
    fWww->SetCancelQuery({});
    cancelled = form.Cancelled();
}

// True means that the installer was started, not that it has finished. Each failure but one ends
// in the dialog at the bottom; the exception is a message already shown by runUpgrade.
bool ThvVers::GetUpgrade(const QString& key, const QString& title, int /*flag*/) {
    Log(QStringLiteral("Hvvers.GetUpgrade"));
    SetError(QString());
    const QString updateFailed = QStringLiteral("Update Failed");
    bool cancelled = false;
    QString displayName;
    const int pos = FindEntry(key);
    if (pos < 0) {
        SetError(QStringLiteral("Versions file does not show an update for key, ") + key);
    } else if (!IsPlainFileName(EntryField(fEntries, pos, 4))) {
        // The name becomes a local path: anything but a plain name is refused.
        LogFmt(QStringLiteral("Hvvers.GetUpgrade refused installer name <%s>"),
               {EntryField(fEntries, pos, 4)});
        SetError(QStringLiteral("The versions file names an installer \"%1\" that is not a plain file name, "
                                "so it was not downloaded.")
                     .arg(EntryField(fEntries, pos, 4)));
    } else {
        const QString url = withScheme(fSiteRoot + QLatin1Char('/') + UpgradeFileUrl(pos));
        displayName = UrlFileName(url);
        LogFmt(QStringLiteral("Hvvers.GetUpgrade.Filesize %s"), {url});
        // The size is asked for first: 0 or less is taken as a missing file, and a good value goes
        // on to the size limit, the progress window and the saving of the file.
        const qint64 size = fWww->GetFileSize(url);
        LogFmt(QStringLiteral("Hvvers.GetUpgrade.Filesize %d"), {size});
        if (size <= 0) {
            SetError(
                QStringLiteral("Update item was found in the versions file\rbut update file was NOT found "
                               "on web site.\rThis is almost certainly due to an anti-virus\rprogram."));
        } else {
            Log(QStringLiteral("Hvvers.GetUpgrade.RunUpgrade"));
            // Set by runUpgrade when it has told the user itself, so that no second dialog
            // follows.
            bool shown = false;
            const QString error = runUpgrade(url, displayName, size, title, cancelled, shown);
            if (error.isEmpty()) return true;
            if (shown) return false;
            SetError(error);
        }
    }
    // A cancelled download gets no request to report it. If no entry was found there is no file
    // name yet, and the subject line uses the key instead.
    QString text = fError;
    if (!cancelled && !fOptions.SupportAddress.isEmpty())
        text += QStringLiteral("\r\n\r\nPlease report this problem by e-mail to %1 with the subject line "
                               "\"%2 Install Error\".")
                    .arg(fOptions.SupportAddress, displayName.isEmpty() ? key : displayName);
    ui::dialogs().error(updateFailed, text);
    LogFmt(QStringLiteral("Hvvers.GetUpgrade.error %s"), {fError});
    return false;
}

// Returns '' once the installer is started, else the text for the user. The steps run from cheap
// to costly: size limit, removal of an older installer, signature, download with its check, start.
QString ThvVers::runUpgrade(const QString& url, const QString& displayName, qint64 size, const QString& title,
                            bool& cancelled, bool& shown) {
    if (size > fOptions.MaxInstallerBytes)
        return QStringLiteral("The installer %1 has %2 bytes, more than the %3 an installer may have.")
            .arg(displayName)
            .arg(size)
            .arg(fOptions.MaxInstallerBytes);
    QString folder = InstallerFolder();
    LogFmt(QStringLiteral("Hvvers.GetUpgrade.Run.EnsureDirExists=%s"), {PathForDisplay(folder)});
    const QString target = folder + displayName;
    QString oldVersion;
    struct stat st {};
    // lstat looks at the name itself, so a symbolic link is noticed even if its target does not
    // exist.
    if (::lstat(QFile::encodeName(target).constData(), &st) == 0) {
        if (ProcessRunning(displayName)) {
            const QString text =
                QStringLiteral("The previous version of %1 is apparently still running, so the executable "
                               "cannot be deleted and replaced by the new download.\n\nPlease close that "
                               "program if you can find it, then start this installer again. You may need to "
                               "use task manager to find and kill the process which should appear as %2.")
                    .arg(target, displayName);
            SetError(text);
            ui::dialogs().error(QStringLiteral("Update Failed"), text);
            shown = true;
            return text;
        }
        // Read before the file is removed; it serves only for the log line after the download.
        oldVersion = FileVersionText(target);
        int tries = 0;
        bool gone = false;
        // Five tries with 100 ms before and after each take at least one second in all. If the
        // file is still there, that is logged and the download goes on.
        while (!gone && tries < 5) {
            ++tries;
            platform::sleepMs(100);
            QFile::remove(target);
            platform::sleepMs(100);
            gone = ::lstat(QFile::encodeName(target).constData(), &st) != 0;
        }
        LogFmt(QStringLiteral("Installer %s %s (tries: %d)."),
               {PathForDisplay(target),
                gone ? QStringLiteral("was deleted successfully") : QStringLiteral("Failed to delete"),
                tries});
    }

    // The signature first: nothing large is fetched that could not be checked.
    QByteArray signature;
    // The limit belongs to the shared access object and stays as last set, so it is lowered for
    // this small file and raised again in streamVerified.
    fWww->SetMaxContentBytes(kMaxSignatureBytes);
    fWww->GetFile(url + QStringLiteral(".sig"), signature);
    if (signature.isEmpty())
        return QStringLiteral("The installer's signature file %1.sig could not be downloaded.").arg(displayName);
    Log(QStringLiteral("Hvvers.GetUpgrade.run.Save"));
    const tSavedProgram saved = streamVerified(
        title, url, size, folder, displayName, signature, fOptions.PublicKey, fOptions.KeyProblem, cancelled,
        {QStringLiteral("Hvvers.GetUpgrade.Progress.create"), QStringLiteral("Hvvers.GetUpgrade.Progress.init"),
         QStringLiteral("Hvvers.GetUpgrade.Progress.show"), QStringLiteral("Hvvers.GetUpgrade.fww.getfile")});
    // Every outcome but Verified returns here, so the launcher below is reached only with a file
    // whose signature was checked.
    switch (saved.step) {
    case tSavedProgram::FolderRefused:
        return QStringLiteral("The installer could not be saved in %1: %2.").arg(folder, saved.why);
    case tSavedProgram::NotWritten:
        return QStringLiteral("The installer could not be saved as %1: %2.").arg(saved.path, saved.why);
    case tSavedProgram::NotDownloaded:
        return cancelled ? QStringLiteral("Download Cancelled!") : QStringLiteral("Download of file failed.");
    case tSavedProgram::NotVerified:
        return QStringLiteral("%1 was not started and has been deleted.\r\n\r\n%2")
            .arg(saved.path, saved.why);
    case tSavedProgram::Verified:
        break;
    }
    if (!oldVersion.isEmpty() && FileVersionText(saved.path) == oldVersion)
        Log(QStringLiteral("After saving download, Version number did not change"));
    Log(QStringLiteral("Hvvers.GetUpgrade.Run.ShellExecute"));
    // Starts the path reported by the saving step, which is the file that was checked.
    if (!installerLauncher().Start(saved.path, InstallerArguments()))
        return QStringLiteral("The installer %1 could not be started.").arg(saved.path);
    return {};
}

// Afterwards content holds either the whole file or nothing, and WebError's text tells the reason
// in the second case.
void ThvVers::WebGetFile(const QString& title, const QString& path, QByteArray& content, int /*flag*/) {
    content.clear();
    fWebError.clear();
    LogFmt(QStringLiteral("WebGetFile %s"), {path}, 1);
    const QString url = withScheme(path);
    const qint64 size = fWww->GetFileSize(url);
    if (size <= 0) {
        fWebError = QStringLiteral("File was not found on site: ") + title;
    } else {
        bool cancelled = false;
        // Data files of the site; programs come through FetchVerifiedProgram.
        fWww->SetMaxContentBytes(kMaxDataFileBytes);
        fetchWithProgress(title, url, size, content, cancelled,
                          {QStringLiteral("WebGetfile.Progress.create"), QStringLiteral("WebGetFile.Progress.init"),
                           QStringLiteral("Hvvers.webGetFile.Progress.show"),
                           QStringLiteral("WebGetFile.fww.getfile")});
        Log(QStringLiteral("WebGetfile.Progress.closed"));
        // Compared with the size the site gave beforehand: 900 bytes of 1000 count as a failure,
        // and the part received is cleared below.
        if (content.size() != size) {
            fWebError = cancelled ? QStringLiteral("Download Cancelled!")
                                  : QStringLiteral("Download of file failed.");
            LogFmt(QStringLiteral("WebGetfile.fww.getfile - file: %s (%s)"), {url, fWebError});
        }
    }
    if (!fWebError.isEmpty()) content.clear();
    Log(QStringLiteral("WebGetFile done"), -1);
}

// SaveVerifiedDownload asks for the content through the lambda, which streams it into the device
// it is handed and passes on the transfer's error as the reason. All of this runs inside the
// progress window, so cancelling stops the transfer.
tSavedProgram ThvVers::streamVerified(const QString& title, const QString& url, qint64 size,
                                      const QString& folder, const QString& name, const QByteArray& signature,
                                      const QString& publicKey, const QString& keyProblem, bool& cancelled,
                                      const tFetchLog& log) {
    // Streamed into its private file as it arrives, not held in memory.
    fWww->SetMaxContentBytes(fOptions.MaxInstallerBytes);
    // Kept so that the limits for large files apply to this transfer alone; they are put back
    // below before the method returns.
    const tTransferLimits limits = fWww->Limits();
    fWww->SetLimits(limits.ForLargeFile());
    tSavedProgram saved;
    withProgress(title, url, size, cancelled, log, [&] {
        saved = SaveVerifiedDownload(
            folder, name, size,
            [this, &url](QIODevice& out, QString& why) {
                if (fWww->GetFileTo(url, out)) return true;
                why = fWww->TransferError();
                return false;
            },
            signature, publicKey, keyProblem);
    });
    fWww->SetLimits(limits);
    return saved;
}

// Takes the same steps as runUpgrade but shows no message and starts nothing: the caller reads
// step and why from the result. The signature is handed back as well.
tSavedProgram ThvVers::FetchVerifiedProgram(const QString& title, const QString& path, const QString& folder,
                                            const QString& name, const QString& publicKey,
                                            const QString& keyProblem, QByteArray& signature) {
    LogFmt(QStringLiteral("FetchVerifiedProgram %s"), {path});
    const QString url = withScheme(path);
    tSavedProgram saved;
    // Filled in first, so that the early returns also name the file and count as not downloaded.
    saved.path = FolderWithBackslash(folder) + name;
    saved.step = tSavedProgram::NotDownloaded;
    const qint64 size = fWww->GetFileSize(url);
    if (size <= 0) {
        saved.why = QStringLiteral("File was not found on site: ") + title;
        return saved;
    }
    if (size > fOptions.MaxInstallerBytes) {
        saved.why = QStringLiteral("%1 has %2 bytes, more than the %3 a program may have.")
                        .arg(name)
                        .arg(size)
                        .arg(fOptions.MaxInstallerBytes);
        return saved;
    }
    // The signature first: nothing large is fetched that could not be checked.
    fWww->SetMaxContentBytes(kMaxSignatureBytes);
    fWww->GetFile(url + QStringLiteral(".sig"), signature);
    if (signature.isEmpty()) {
        // Without a signature the result is "not verified", although the program itself was never
        // requested.
        saved.step = tSavedProgram::NotVerified;
        saved.why = QStringLiteral("The signature file %1.sig could not be downloaded.").arg(name);
        return saved;
    }
    bool cancelled = false;
    saved = streamVerified(title, url, size, folder, name, signature, publicKey, keyProblem, cancelled,
                           {QStringLiteral("WebGetfile.Progress.create"), QStringLiteral("WebGetFile.Progress.init"),
                            QStringLiteral("Hvvers.webGetFile.Progress.show"),
                            QStringLiteral("WebGetFile.fww.getfile")});
    // Only a failed transfer gets its text made here; for the other outcomes the reason given by
    // the saving step stands.
    if (saved.step == tSavedProgram::NotDownloaded)
        saved.why = cancelled ? QStringLiteral("Download Cancelled!")
                              : QStringLiteral("Download of file failed.") +
                                    (saved.why.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(saved.why));
    return saved;
}

// ---- Messages ------------------------------------------------------------------------------------------

void ThvVers::ListAlerts() {
    // "[m=msgs]a=1;b=2;" gives the entries "a=1" and "b=2". Empty parts are skipped, as the last
    // ";" would otherwise add an empty entry. Without a "]" there are no entries.
    fAlertList.clear();
    const qsizetype close = fAlerts.indexOf(QLatin1Char(']'));
    if (close >= 0) fAlertList = fAlerts.mid(close + 1).split(QLatin1Char(';'), Qt::SkipEmptyParts);
    fAlertCount = static_cast<int>(fAlertList.size());
}

int ThvVers::AlertCount() {
    if (fAlertCount < 0) ListAlerts();
    return fAlertCount;
}

// An index out of range gives ''. AlertName and AlertCaption rely on that when fAlertIndex is -1.
QString ThvVers::AlertEntry(int index) {
    return index >= 0 && index < AlertCount() ? fAlertList[index] : QString();
}

QString ThvVers::AlertFolder() const {
    return headerFolder(fAlerts);
}

// Folder "msgs/" and entry "news1=..." make "msgs/news1.dat".
QString ThvVers::AlertFileName(int index) {
    return AlertFolder() + AlertEntry(index).section(QLatin1Char('='), 0, 0) + QStringLiteral(".dat");
}

// Stops at the first entry that is not handled, has a plain name and suits this machine. Its index
// is kept for the name, caption, download and mark methods, so this one has to run before them.
bool ThvVers::FindAlert() {
    fAlertIndex = -1;
    const env::tProfileIni ini(fSharedIni);
    for (int i = 0; i < AlertCount(); ++i) {
        const QString entry = AlertEntry(i);
        // Tested first, as AlertEligible may have to search the disk for installed products.
        if (AlertHandled(ini, entry)) continue;
        const QString name = entry.section(QLatin1Char('='), 0, 0);
        if (!IsPlainFileName(name)) {
            // The name becomes a local file name of the saved message.
            LogFmt(QStringLiteral("Alert name refused: <%s>"), {name});
            continue;
        }
        if (!AlertEligible(entry).isEmpty()) {
            fAlertIndex = i;
            break;
        }
    }
    return fAlertIndex >= 0;
}

// The log holds "day,mark,caption" under the message's name. A message counts as handled if the
// logged day is not before the entry's date, or if the second field starts with 0 or 1. A log of
// "45000" alone does not cover an entry dated day 45010, whereas "45000,1,News" does. An entry
// without a name is never handled.
bool ThvVers::AlertHandled(const env::tProfileIni& ini, const QString& entry) const {
    const qsizetype eq = entry.indexOf(QLatin1Char('='));
    const QString key = eq > 0 ? entry.left(eq) : QString();
    bool handled = false;
    const QString value = key.isEmpty() ? QString() : ini.ReadString(kMessageLog, key, QString());
    if (!value.isEmpty()) {
        const QString rest = entry.mid(eq + 1);
        const int entryDay = dayNumberOf(rest.section(QLatin1Char(','), 0, 0));
        handled = looseInteger(value.section(QLatin1Char(','), 0, 0)) >= entryDay;
        const QString second = QuotedField(value, QLatin1Char(','), 2);
        if (second.startsWith(QLatin1Char('0')) || second.startsWith(QLatin1Char('1'))) handled = true;
    }
    LogFmt(QStringLiteral("AlertHandled: <%s> %s"),
           {key, handled ? QStringLiteral("T") : QStringLiteral("F")});
    return handled;
}

// Returns the message's file name, or '' if it is not to be shown. The fields are
// name=date,days,title,all,none,one; each split takes the next from the front, so their order must
// not change and the last list is what remains. Lower case is needed for the product codes.
QString ThvVers::AlertEligible(const QString& entry) {
    QString rest = entry.toLower();
    QString name, date, days, title, all, none;
    SplitFirst(rest, QStringLiteral("="), name);
    SplitFirst(rest, QStringLiteral(","), date);
    SplitFirst(rest, QStringLiteral(","), days);
    const QString file = name + QStringLiteral(".dat");
    const qint64 first = dayNumberOf(date);
    const qint64 today = env::TodayDayNumber();
    // Both ends count: a first day of 100 with 10 days is shown from day 100 to day 110.
    if (first <= 0 || today < first || today > first + windowDays(days)) return {};

    // Asked for only after the date has passed, since the first call searches folders and desktop
    // links.
    const std::uint32_t inventory = InstalledInventory();
    LogFmt(QStringLiteral("AlertEligible: Inventory=%s"), {BitMaskToText(inventory)});
    SplitFirst(rest, QStringLiteral(","), title);
    SplitFirst(rest, QStringLiteral(","), all);
    SplitFirst(rest, QStringLiteral(","), none);
    // An empty list gives 0 and sets no condition. "any" asks for every product in the first list,
    // for no product at all in the second and for at least one in the third.
    const std::uint32_t requireAll = ProductMask(all);
    const std::uint32_t requireNone = ProductMask(none);
    const std::uint32_t requireOne = ProductMask(rest);
    // With products 011 installed and 101 required, the common bits are 001, not 101, so the
    // message is left out.
    if (requireAll != 0 && (inventory & requireAll) != requireAll) {
        LogFmt(QStringLiteral("Missing one of RequireAll=%s"), {all});
        return {};
    }
    if (requireNone != 0 && (inventory & requireNone) != 0) {
        LogFmt(QStringLiteral("Has ReqireNone: %s"), {none});
        return {};
    }
    if (requireOne == 0 || (inventory & requireOne) != 0) {
        LogFmt(QStringLiteral("Result = %s"), {file});
        return file;
    }
    LogFmt(QStringLiteral("Does not have ReqireOne: %s"), {rest});
    return {};
}

QString ThvVers::AlertName() {
    return AlertEntry(fAlertIndex).section(QLatin1Char('='), 0, 0);
}

// The title is the third field after the "=", behind date and days. It is taken from the entry
// itself, so its case is kept, unlike in AlertEligible.
QString ThvVers::AlertCaption() {
    const QString entry = AlertEntry(fAlertIndex);
    return QuotedField(entry.mid(entry.indexOf(QLatin1Char('=')) + 1), QLatin1Char(','), 3);
}

// Writes for example "45000,1,News" under the message's name. The 1 is what makes AlertHandled
// pass over the message from then on.
void ThvVers::MarkAlertHandled() {
    if (fAlertIndex < 0) return;
    env::tProfileIni ini(fSharedIni);
    ini.WriteString(kMessageLog, AlertName(),
                    QStringLiteral("%1,1,%2").arg(env::TodayDayNumber()).arg(AlertCaption()));
}

// Gives '' when no message was found, the file is too short or the unpacked length is not the
// stated one. The header is scrambled together with the text, so the whole file is unscrambled
// before the length is read.
QString ThvVers::DownloadAlertMessage() {
    if (fAlertIndex < 0) return {};
    QByteArray bytes;
    fWww->SetMaxContentBytes(kMaxDataFileBytes);
    fWww->GetFile(withScheme(fSiteRoot + QLatin1Char('/') + AlertFileName(fAlertIndex)), bytes);
    // Must come before the read of bytes 4 to 7 below, which needs a header of at least eight
    // bytes.
    if (bytes.size() <= kMessageHeaderSize) return {};
    Unscramble(AlertMessageKey(), bytes.data(), static_cast<int>(bytes.size()));
    // The lowest byte comes first: 10 01 00 00 in hex is 0x110, or 272 bytes.
    const qint64 expected = qFromLittleEndian<quint32>(bytes.constData() + 4);
    const QByteArray text =
        InflateZlib(bytes.constData() + kMessageHeaderSize, bytes.size() - kMessageHeaderSize, expected);
    return text.size() == expected ? TextFromBytes(text) : QString();
}

// Sets bit i for each product found by the running program's own path, by its file in certain
// folders or by a desktop link. The search is made once per object; a product installed later is
// not noticed by it.
std::uint32_t ThvVers::InstalledInventory() {
    if (fInventoryKnown) return fInventory;
    const env::tProgramPlace place = env::ProgramPlace();
    const QString exe = place.ExePath.toLower();
    const QString exeFolder = env::ExeFolderOf(place.ExePath);
    const QString parent = ParentFolder(exeFolder);
    // No drive roots here: the data folder stands in for the root of the data drive.
    const QString docs = place.CommonDocsDir;
    const QString halvern = docs + QStringLiteral("halvern/");
    std::uint32_t inv = 0;
    for (int i = 0; i < kVersProductCount; ++i) {
        const QString file = QString::fromLatin1(kProducts[i].FileName);
        const QString own = exe.mid(exe.lastIndexOf(QLatin1Char('/')) + 1);
        // A name ending in ".exe" may stand anywhere in the path, but a name without an extension
        // must be the program's whole file name, as a folder could easily contain such a word.
        bool found = (file.endsWith(QLatin1String(".exe")) && exe.contains(file)) || own == file;
        if (!found) {
            // Which folders are searched depends on the position in kProducts, as do the numbers
            // used for links below. A product put in the middle of the table would shift them all,
            // and the bits with them.
            QStringList folders;
            if (i == 10)
                folders = {halvern};
            else if (i == 21)
                folders = {docs + QStringLiteral("mw/")};
            else if (i <= 7 || i == 20)
                folders = {halvern + QStringLiteral("wzelt/"), exeFolder, parent,
                           halvern + QStringLiteral("mw/"), halvern};
            else
                folders = {parent, docs + QStringLiteral("mw/"), halvern + QStringLiteral("mw/")};
            for (const QString& f : folders)
                if (fileIn(f, file)) {
                    found = true;
                    break;
                }
        }
        if (found) inv |= 1u << i;
    }
    const QString desktop = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
    const QFileInfoList links = QDir(desktop).entryInfoList(
        {QStringLiteral("*.desktop"), QStringLiteral("*.lnk"), QStringLiteral("*.pif")}, QDir::Files);
    for (const QFileInfo& link : links) {
        const QString target = ShortcutTarget(link.absoluteFilePath()).toLower();
        if (target.isEmpty()) continue;
        // Any target containing this word counts as product 11, whatever its file name, and the
        // link is not looked at further.
        if (target.contains(QLatin1String("ferrow"))) {
            inv |= 1u << 11;
            continue;
        }
        // Only these products are recognised by a link, and the test is whether the target
        // contains the file name. The link's own name plays no part.
        for (int i : {7, 8, 9, 10, 11, 18})
            if (target.contains(QLatin1String(kProducts[i].FileName))) inv |= 1u << i;
    }
    fInventory = inv;
    fInventoryKnown = true;
    return inv;
}
