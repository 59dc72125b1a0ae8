// File access on a web server over HTTPS or on an FTP server over TLS, with progress and cancel.
// Failures never raise: they show as an empty content, -1, 0, an invalid date or false, and the caller
// words the message.
#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <algorithm>
#include <functional>
#include <thread>

class QIODevice;

// Called after every block of a transfer with (file name, bytes done, bytes in all, in/out cancel);
// setting cancel stops the transfer, which then fails.
using tProgressCallback = std::function<void(const QString& name, qint64 done, qint64 total, bool& cancel)>;

// Asked on the calling thread while a transfer runs, whether or not bytes arrive; true stops it.
using tCancelQuery = std::function<bool()>;

// How long a transfer may take: a hung or trickling server ends it with a reason within these.
struct tTransferLimits {
    int connectSeconds = 20;         // name look-up, connection and TLS handshake
    long lowSpeedBytes = 256;        // slower than this many bytes a second ...
    int lowSpeedSeconds = 30;        // ... for this long ends the transfer
    int totalSeconds = 120;          // the whole transfer, answer included

    // The same limits for an installer or program: a large file over a slow line may take an hour; the
    // speed limit still ends a trickle.
    tTransferLimits ForLargeFile() const {
        tTransferLimits large = *this;
        large.totalSeconds = std::max(totalSeconds, 3600);
        return large;
    }
};

class tAbstractWebAccess {
public:
    // server: the host (with ":port" when not the standard one). A non-empty user selects FTP mode;
    // FTP always runs over TLS (explicit, required), so the password never crosses the network in clear.
    tAbstractWebAccess(const QString& server, const QString& user, const QString& password);
    virtual ~tAbstractWebAccess();
    tAbstractWebAccess(const tAbstractWebAccess&) = delete;
    tAbstractWebAccess& operator=(const tAbstractWebAccess&) = delete;

    // FTP delete; true on success.
    virtual bool DeleteFile(const QString& name);
    // -1 here; the size of the remote file in the derived classes.
    virtual qint64 GetFileSize(const QString& name);
    // The FTP current folder (at most 260 characters); empty on failure.
    virtual QString GetCurrentDir();
    // Empty content here; the whole remote file in the derived classes.
    virtual void GetFile(const QString& name, QByteArray& content);
    // FTP write in blocks of 1024 bytes with progress; false when empty, refused, cut short or cancelled.
    virtual bool PutFile(const QByteArray& content, const QString& remoteName);
    // FTP change of folder (absolute, or relative to the current one); true on success.
    virtual bool SetCurrentDir(const QString& folder);
    // Invalid here; the last-modified time (UTC) over HTTPS.
    virtual QDateTime GetFileDate(const QString& name);
    // false here; whether the status is 200 over HTTPS.
    virtual bool FileExists(const QString& name);

    // Opens what the mode needs once (in FTP mode: logs in); every operation starts with it.
    bool Connect();
    // Why the last request did not reach an answer (name resolution, connection, certificate, a limit
    // of time, speed or size, a body cut short), in the transfer library's words or ours; '' when it got
    // one (a missing file is an answer).
    QString TransferError() const { return m_transferError; }
    // The last request got an answer, but its body is larger than this object accepts: the site was
    // reached (TransferError() then says how large is allowed).
    bool TooLarge() const { return m_tooLarge; }
    // A transfer of this object is running (a window event asking for another one is refused).
    bool Busy() const { return m_busy; }
    // The body is an HTML page that says "not found" (a server's stand-in for a missing file).
    static bool IsNotFoundPage(const QByteArray& body);

    void SetProgressCallback(tProgressCallback callback) { m_progress = std::move(callback); }
    void SetCancelQuery(tCancelQuery query) { m_cancelQuery = std::move(query); }
    // The limits of every request of this object; new objects take DefaultLimits().
    void SetLimits(const tTransferLimits& limits) { m_limits = limits; }
    const tTransferLimits& Limits() const { return m_limits; }
    static tTransferLimits DefaultLimits();
    static void SetDefaultLimits(const tTransferLimits& limits);
    // The largest body this object accepts (the kind of file decides it); a longer announced length
    // fails before reading, a longer body while reading.
    void SetMaxContentBytes(qint64 bytes) { m_maxContent = std::min(bytes, kMaxContentBytes); }
    qint64 MaxContentBytes() const { return m_maxContent; }
    void SetAsciiTransfer(bool ascii) { m_ascii = ascii; }
    bool AsciiTransfer() const { return m_ascii; }
    bool FtpMode() const { return m_ftpMode; }
    QString AgentName() const { return m_agent; }
    QString Server() const { return m_server; }
    QString UserName() const { return m_user; }
    // Trust the CA certificates of this PEM file in place of the system's; checking stays on.
    void SetCAFile(const QString& path) { m_caFile = path; }
    QString CAFile() const { return m_caFile; }

    // The largest content any object accepts; a longer announced length fails at once, so a hostile
    // length cannot make the program reserve memory for it.
    static constexpr qint64 kMaxContentBytes = qint64(1) << 30;
    static constexpr int kBlockSize = 1024;

protected:
    struct Transfer;
    struct Relay;
    // Resets the handle for one request to url with the common options of the mode.
    void prepare(const QString& url);
    // Runs the prepared request; for downloads fills content, reporting blocks to the callback. On the
    // application's thread the request runs on a thread of its own while this one goes on handling
    // events, so no window waits for the network.
    bool perform(Transfer& t);
    // curl_easy_perform of the prepared request, on its own thread when called on the application's.
    int runRequest(Transfer& t);
    long responseCode() const;
    QString lastError() const;
    void* handle() const { return m_curl; }

    // FTP helpers: an absolute, normalised path from a name; its URL; the folder check.
    QString ftpPath(const QString& name) const;
    QString ftpUrl(const QString& absPath, bool folder) const;
    bool ftpReady();

private:
    QString m_server;
    QString m_user;
    QString m_password;
    QString m_agent;
    QString m_caFile;
    QString m_curDir;
    bool m_ftpMode = false;
    bool m_ftpOpen = false;
    bool m_ascii = false;
    void* m_curl = nullptr;
    char* m_errorBuffer = nullptr;
    bool m_reservedHost = false;
    bool m_busy = false;
    Transfer* m_running = nullptr;   // the request whose thread is running, and that thread
    std::thread* m_worker = nullptr;
    QString m_transferError;
    bool m_tooLarge = false;
    tProgressCallback m_progress;
    tCancelQuery m_cancelQuery;
    tTransferLimits m_limits = DefaultLimits();
    qint64 m_maxContent = kMaxContentBytes;
};

class tftpAccess : public tAbstractWebAccess {
public:
    using tAbstractWebAccess::tAbstractWebAccess;
    // Size of the remote file, -1 on failure.
    qint64 GetFileSize(const QString& name) override;
    // The whole remote file; empty on failure or cancel.
    void GetFile(const QString& name, QByteArray& content) override;
};

// Addresses are host and path; "https://" is put in front unless they begin with it. Only HTTPS is
// spoken, redirects included, and certificates are always checked.
class thttpAccess : public tAbstractWebAccess {
public:
    using tAbstractWebAccess::tAbstractWebAccess;
    // The announced length when the status is 200; 0 otherwise.
    qint64 GetFileSize(const QString& name) override;
    // The body only with status 200, an announced length and all of it received; else empty.
    void GetFile(const QString& name, QByteArray& content) override;
    // The same, written to out as it arrives (for large files); false, with TransferError() or a
    // status that tells why, when not all of it came.
    bool GetFileTo(const QString& name, QIODevice& out);
    QDateTime GetFileDate(const QString& name) override;
    bool FileExists(const QString& name) override;

    // The address with "https://" in front unless it begins with it.
    static QString FullUrl(const QString& name);
    // The text after the last "/" of the address, cut before any "?".
    static QString DisplayName(const QString& name);

private:
    bool download(const QString& name, QByteArray* content, QIODevice* sink);
    // One request without body and without cache; false on any error.
    bool head(const QString& name, long& status, qint64& length, QDateTime& date);
};

// Host names reserved never to resolve (".invalid", ".example", ".test"): placeholders, never looked up.
bool IsReservedHostName(const QString& host);
