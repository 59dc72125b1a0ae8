// The versions service: the maker's versions file (kept as a scrambled disk copy, fetched at most daily),
// upgrade entries and installers, the maker's messages with their eligibility, and downloads of other
// files of the maker's site.
#pragma once

#include "uInstallerFile.h"

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <cstdint>
#include <functional>
#include <memory>

class TdlProgressForm;
class thttpAccess;
namespace env {
class tProfileIni;
}

// What the settings object hands the service besides the versions file's address.
struct tVersOptions {
    QString PublicKey;      // installers' signing key (Ed25519, base64 DER or PEM)
    QString KeyProblem;     // why the key cannot be trusted; refuses every installer when set
    QString SupportAddress; // named in the "Update Failed" box
    QString CAFile;         // trusted certificates in place of the system's ('' for the system's)
    // Download a stale versions file when the service opens; off, only the disk copy is read then and
    // FetchIfStale downloads it later (the program does so after its window shows).
    bool FetchOnOpen = true;
    qint64 MaxInstallerBytes = qint64(512) << 20; // the largest installer or program downloaded
};

// The maker's products: number (the inventory bit), name, program file name and inventory code.
struct tVersProduct {
    const char* Name;
    const char* FileName;
    const char* Code;
};
inline constexpr int kVersProductCount = 22;
const tVersProduct& VersProduct(int index);

// The number of the product with exactly that inventory code; -1 when none.
int ProductIndex(const QString& code);
// All products for a list holding "any", none for one holding "none", else the bits of the blank-separated
// codes that ProductIndex knows.
std::uint32_t ProductMask(const QString& list);

// The folder the maker's programs share: the data folder's "halvern/", or inside the maker's program-menu
// tree its "mw/" folder. Ends with "/".
QString VersSharedFolder();

class ThvVers {
public:
    // Length field mask, disk-copy key seed and message-key seed; the site's files use the same values.
    static constexpr std::uint32_t kLengthMask = 0x5A3C96E1u;
    static constexpr std::uint32_t kVersionsFileKeySeed = 0x48564653u;
    static constexpr std::uint32_t kAlertMessageKeySeed = 0x414C5254u;
    static constexpr int kMessageHeaderSize = 47;

    // url: the versions file's address as host and path (a leading "https://" is accepted).
    explicit ThvVers(const QString& url, const tVersOptions& options = {});
    ~ThvVers();
    ThvVers(const ThvVers&) = delete;
    ThvVers& operator=(const ThvVers&) = delete;

    // The 25-letter key of the disk copy and the 50-byte key of the message files.
    static QByteArray VersionsFileKey();
    static QByteArray AlertMessageKey();

    const QString& Address() const { return fUrl; }
    bool VersionsAvailable() const { return fValid; }
    bool Downloaded() const { return fDownloaded; }
    // How the last fetch of the versions file ended; the checks tell the user in these terms.
    enum class tFetch { NotAsked, Downloaded, Failed, Cancelled, Busy, Damaged };
    tFetch LastFetch() const { return fLastFetch; }
    const QString& LastError() const { return fError; }
    // The error of the last WebGetFile, kept apart from the versions data's validity.
    const QString& LastWebError() const { return fWebError; }
    const QString& SharedFolder() const { return fSharedDir; }
    const QString& SharedIniPath() const { return fSharedIni; }
    const QString& DiskCopyPath() const { return fDiskCopy; }
    const QString& SiteRoot() const { return fSiteRoot; }
    QString InstallerFolder() const;
    QStringList InstallerArguments() const;
    const QDateTime& DiskCopyDate() const { return fDiskDate; }
    const QString& EntriesText() const { return fEntries; }
    const QString& AlertsText() const { return fAlerts; }
    thttpAccess& Access() { return *fWww; }

    // The largest versions file, message file or other data file of the site, and signature.
    static constexpr qint64 kMaxDataFileBytes = qint64(4) << 20;
    static constexpr qint64 kMaxSignatureBytes = 16 * 1024;

    // A forced download of the versions file (with a progress window and Cancel) and its decoding.
    void RefreshNow();
    // Downloads and decodes the versions file when the disk copy is missing or stale and no download
    // was made yet in this run.
    void FetchIfStale();
    void ClearData();
    // Downloads when due (forced, or the disk copy is missing or older than today), then decodes.
    void LoadFile(bool forced, bool fetch = true);
    // The versions file's bytes: downloaded when forced or stale, else (and when that fails) the disk copy.
    // fetch false reads the disk copy only.
    QByteArray DownloadVersionsFile(bool forced, bool fetch = true);
    void SetError(const QString& message);

    // Upgrade entries: positions are indexes into the entries text, -1 for none.
    int FindEntry(const QString& key) const;
    // Field n (from 1) of the entry that starts at pos in text; '' when pos starts no entry.
    static QString EntryField(const QString& text, int pos, int n);
    QString EntryMinimumBuild(int pos) const { return EntryField(fEntries, pos, 1); }
    QString EntryNewBuild(int pos) const { return EntryField(fEntries, pos, 2); }
    QString UpgradeFolder() const;
    QString UpgradeFileUrl(int pos) const;
    // Downloads the product's installer, checks its signature and starts it; true when started. Tells the
    // user of every failure itself.
    bool GetUpgrade(const QString& key, const QString& title, int flag);
    // Downloads a data file of the site (path: host and path; at most kMaxDataFileBytes) with a progress
    // window; content is empty on any failure, whose text LastWebError then holds.
    void WebGetFile(const QString& title, const QString& path, QByteArray& content, int flag);
    // Fetches a program of the site (path: host and path): its signature first, then the program
    // streamed into folder + name with a progress window, saved only when the signature verifies
    // against the key. signature receives the signature.
    tSavedProgram FetchVerifiedProgram(const QString& title, const QString& path, const QString& folder,
                                       const QString& name, const QString& publicKey,
                                       const QString& keyProblem, QByteArray& signature);
    qint64 RemoteFileSize(const QString& path);
    QDateTime RemoteFileDate(const QString& path);

    // Messages of the maker.
    int AlertCount();
    QString AlertEntry(int index);
    QString AlertFileName(int index);
    QString AlertFolder() const;
    // Chooses the first message not yet handled and meant for this computer now.
    bool FindAlert();
    bool AlertHandled(const env::tProfileIni& ini, const QString& entry) const;
    // The message file's name ("name.dat", lower case) when the message is meant for this computer now.
    QString AlertEligible(const QString& entry);
    void MarkAlertHandled();
    int CurrentAlert() const { return fAlertIndex; }
    QString AlertName();
    QString AlertCaption();
    QString DownloadAlertMessage();
    // Bit i set: product i found installed. Worked out once per service.
    std::uint32_t InstalledInventory();

    // Called with the progress window once it shows (tests press its buttons here).
    std::function<void(TdlProgressForm&)> OnProgressShown;

private:
    void Open();
    void InitSharedDir();
    QByteArray LoadFromDisk();
    void SaveToDisk(const QByteArray& bytes);
    void InitializeData();
    // The text of a versions file as served (header, then plain or compressed text); what is wrong with it
    // when it cannot be read, '' when it can.
    QString DecodeVersions(const QByteArray& bytes, QString& text) const;
    static QString NextSection(const QString& text, qsizetype& pos, bool join);
    // The first, third and fourth sections, and whether all three are there.
    struct tSections {
        QString entries, alerts, fourth;
        bool valid = false;
    };
    static tSections SectionsOf(const QString& text);
    void ListAlerts();
    // Fetches url into content with a progress window; cancelled tells whether the user stopped it.
    // The log texts name the caller's steps: window created, started, shown, fetch begun.
    struct tFetchLog {
        QString create, init, show, getfile;
    };
    void fetchWithProgress(const QString& title, const QString& url, qint64 size, QByteArray& content,
                           bool& cancelled, const tFetchLog& log);
    // The same window around any fetch.
    void withProgress(const QString& title, const QString& url, qint64 size, bool& cancelled,
                      const tFetchLog& log, const std::function<void()>& fetch);
    // Streams a program of size bytes from url into folder + name with a progress window and verifies
    // it against the signature; cancelled tells whether the user stopped it.
    tSavedProgram streamVerified(const QString& title, const QString& url, qint64 size, const QString& folder,
                                 const QString& name, const QByteArray& signature, const QString& publicKey,
                                 const QString& keyProblem, bool& cancelled, const tFetchLog& log);
    // Fetches the installer's signature, then streams the installer into its private file with a
    // progress window, verifies and starts it; '' when started, else the error text.
    QString runUpgrade(const QString& url, const QString& displayName, qint64 size, const QString& title,
                       bool& cancelled, bool& shown);

    std::unique_ptr<thttpAccess> fWww;
    tVersOptions fOptions;
    QString fUrl;
    QString fSiteRoot;
    QString fSharedDir;
    QString fSharedIni;
    QString fDiskCopy;
    QByteArray fDiskKey;
    bool fStale = true;
    bool fFetchTried = false; // a download of the versions file was tried in this run
    QDateTime fDiskDate;
    bool fDownloaded = false;
    tFetch fLastFetch = tFetch::NotAsked;
    QByteArray fHeader;
    QString fText;
    QString fEntries;
    QString fEntriesLower;
    QString fAlerts;
    QString fSection4;
    bool fValid = false;
    int fAlertCount = -1;
    QStringList fAlertList;
    int fAlertIndex = -1;
    QString fError;
    QString fWebError;
    bool fInventoryKnown = false;
    std::uint32_t fInventory = 0;
};
