// Web access over libcurl: HTTPS reads with certificate checks, FTP over TLS, transfers in 1024-byte blocks.
#include "uWWW.h"

#include "uLogging.h"

#include <QCoreApplication>
#include <QEventLoop>
#include <QFile>
#include <QIODevice>
#include <QPointer>
#include <QThread>
#include <QTimer>
#include <QFileInfo>
#include <QStringList>
#include <QUrl>
#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <curl/curl.h>
#include <mutex>
#include <thread>

namespace {

// Failures go to the log; texts logged here never hold the password (it only reaches libcurl's options).
void note(const QString& line) {
    Log(line);
}

// Reserved up front at most; the rest grows only with bytes that actually arrive.
constexpr qint64 kReserveCap = qint64(16) << 20;

void globalInit() {
    static std::once_flag once;
    std::call_once(once, [] { curl_global_init(CURL_GLOBAL_DEFAULT); });
}

CURL* h(void* p) {
    return static_cast<CURL*>(p);
}

size_t discardHeader(char*, size_t size, size_t count, void*) {
    return size * count;
}

std::mutex g_limitsMutex;
tTransferLimits g_defaultLimits;

// How often the waiting thread asks the cancel query.
constexpr int kCancelPollMs = 50;

bool hasControlChars(const QString& s) {
    return std::any_of(s.begin(), s.end(), [](QChar c) { return c.unicode() < 0x20 || c.unicode() == 0x7F; });
}

} // namespace

// One request's state, seen by the curl callbacks.
struct tAbstractWebAccess::Transfer {
    enum class Kind { Query, Download, Upload };
    Kind kind = Kind::Query;
    CURL* curl = nullptr;
    const tProgressCallback* progress = nullptr;
    QString name; // passed to the progress callback
    QByteArray* content = nullptr;
    QIODevice* sink = nullptr; // the body goes here instead of content when set
    const QByteArray* upload = nullptr;
    qint64 expected = -1;     // announced length; -1 until known
    qint64 maxContent = kMaxContentBytes;
    bool needHttp200 = false; // a download accepted only with status 200 and an announced length
    qint64 done = 0;
    qint64 reported = 0;
    bool cancel = false;
    bool refused = false;
    bool tooLarge = false;
    bool sinkFailed = false;
    // Set when the request runs on its own thread: progress is then handed to the waiting thread.
    struct Relay* relay = nullptr;
    std::atomic<bool> abort{false};

    // Reports every finished 1024-byte block, and the last short one once everything is there.
    bool report() {
        while (reported + kBlockSize <= done || (expected >= 0 && done == expected && reported < done)) {
            reported = std::min(reported + kBlockSize, done);
            if (progress && *progress) {
                (*progress)(name, reported, expected, cancel);
                if (cancel) return false;
            }
        }
        return true;
    }
    bool reportFromHere();

    static size_t onWrite(char* data, size_t size, size_t count, void* user) {
        auto* t = static_cast<Transfer*>(user);
        const qint64 n = static_cast<qint64>(size * count);
        if (t->expected < 0 && t->needHttp200) {
            long status = 0;
            curl_off_t length = -1;
            curl_easy_getinfo(t->curl, CURLINFO_RESPONSE_CODE, &status);
            curl_easy_getinfo(t->curl, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
            if (status != 200 || length < 0 || length > t->maxContent) {
                t->refused = true;
                t->tooLarge = status == 200 && length > t->maxContent;
                return 0;
            }
            t->expected = length;
            if (!t->sink)
                t->content->reserve(static_cast<qsizetype>(std::min<qint64>(length, kReserveCap)));
        }
        const qint64 limit = t->expected >= 0 ? t->expected : t->maxContent;
        if (t->done + n > limit) {
            t->refused = true;
            t->tooLarge = t->done + n > t->maxContent;
            return 0;
        }
        if (t->sink) {
            if (t->sink->write(data, n) != n) {
                t->sinkFailed = true;
                return 0;
            }
        } else {
            t->content->append(data, static_cast<qsizetype>(n));
        }
        t->done += n;
        return t->reportFromHere() ? static_cast<size_t>(n) : 0;
    }

    static size_t onRead(char* buffer, size_t size, size_t count, void* user) {
        auto* t = static_cast<Transfer*>(user);
        if (t->abort || t->cancel) return CURL_READFUNC_ABORT;
        const qint64 left = t->upload->size() - t->done;
        const qint64 n = std::min<qint64>({left, kBlockSize, static_cast<qint64>(size * count)});
        if (n <= 0) return 0;
        std::copy_n(t->upload->constData() + t->done, n, buffer);
        t->done += n;
        if (!t->reportFromHere()) t->abort = true;
        return static_cast<size_t>(n);
    }

    // Called by the transfer library at least once a second, also while nothing arrives.
    static int onProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
        auto* t = static_cast<Transfer*>(user);
        return t->abort ? 1 : 0;
    }
};

// Hands the progress of a request on its own thread to the thread that waits for it, and waits for
// the answer (so a paused progress window holds the transfer, and a cancel reaches it).
struct tAbstractWebAccess::Relay {
    QObject* context = nullptr; // lives on the waiting thread
    std::mutex mutex;
    std::condition_variable answered;
    bool pending = false;
    bool keepGoing = true;
};

bool tAbstractWebAccess::Transfer::reportFromHere() {
    if (!relay) return report();
    if (!progress || !*progress) return true;
    std::unique_lock lock(relay->mutex);
    relay->pending = true;
    QMetaObject::invokeMethod(
        relay->context,
        [this] {
            const bool go = report();
            std::lock_guard guard(relay->mutex);
            relay->pending = false;
            relay->keepGoing = go;
            relay->answered.notify_all();
        },
        Qt::QueuedConnection);
    relay->answered.wait(lock, [this] { return !relay->pending || abort; });
    return relay->keepGoing && !abort;
}

tAbstractWebAccess::tAbstractWebAccess(const QString& server, const QString& user, const QString& password)
    : m_server(server), m_user(user), m_password(password), m_ftpMode(!user.isEmpty()) {
    m_agent = QCoreApplication::instance() ? QFileInfo(QCoreApplication::applicationFilePath()).fileName()
                                           : QStringLiteral("rookvale");
    m_errorBuffer = new char[CURL_ERROR_SIZE + 1]();
}

tAbstractWebAccess::~tAbstractWebAccess() {
    // Destroyed from an event handled while its own request waits: that request stops, and its thread
    // ends before the handle it uses goes.
    if (m_running) {
        m_running->abort = true;
        if (Relay* relay = m_running->relay) {
            std::lock_guard lock(relay->mutex);
            relay->answered.notify_all();
        }
        if (m_worker && m_worker->joinable()) m_worker->join();
    }
    if (m_curl) curl_easy_cleanup(h(m_curl));
    delete[] m_errorBuffer;
}

bool tAbstractWebAccess::Connect() {
    if (m_busy) {
        // A window event during a transfer asked this object for another one: the handle is in use by
        // the running request's thread and is left untouched, options and all.
        m_transferError = QStringLiteral("Another transfer of this connection is still running.");
        return false;
    }
    if (!m_curl) {
        globalInit();
        m_curl = curl_easy_init();
        if (!m_curl) return false;
    }
    if (!m_ftpMode || m_ftpOpen) return true;
    // Logging in once; the handle keeps the control connection for the later requests.
    prepare(QStringLiteral("ftp://%1/").arg(m_server));
    curl_easy_setopt(h(m_curl), CURLOPT_NOBODY, 1L);
    Transfer t;
    if (!perform(t)) {
        note(QStringLiteral("FTP login to %1 as %2 failed: %3").arg(m_server, m_user, lastError()));
        return false;
    }
    char* entry = nullptr;
    curl_easy_getinfo(h(m_curl), CURLINFO_FTP_ENTRY_PATH, &entry);
    m_curDir = entry && *entry == '/' ? QString::fromUtf8(entry) : QStringLiteral("/");
    m_ftpOpen = true;
    return true;
}

void tAbstractWebAccess::prepare(const QString& url) {
    CURL* c = h(m_curl);
    curl_easy_reset(c);
    m_errorBuffer[0] = 0;
    m_transferError.clear();
    curl_easy_setopt(c, CURLOPT_ERRORBUFFER, m_errorBuffer);
    curl_easy_setopt(c, CURLOPT_URL, url.toUtf8().constData());
    m_reservedHost = IsReservedHostName(QUrl(url).host());
    curl_easy_setopt(c, CURLOPT_USERAGENT, m_agent.toUtf8().constData());
    curl_easy_setopt(c, CURLOPT_NOSIGNAL, 1L);
    // A server that never answers, trickles or drags on ends the transfer with a reason.
    curl_easy_setopt(c, CURLOPT_CONNECTTIMEOUT, static_cast<long>(std::max(1, m_limits.connectSeconds)));
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_LIMIT, std::max(1L, m_limits.lowSpeedBytes));
    curl_easy_setopt(c, CURLOPT_LOW_SPEED_TIME, static_cast<long>(std::max(1, m_limits.lowSpeedSeconds)));
    curl_easy_setopt(c, CURLOPT_TIMEOUT, static_cast<long>(std::max(1, m_limits.totalSeconds)));
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(c, CURLOPT_SSL_VERIFYHOST, 2L);
    if (!m_caFile.isEmpty()) curl_easy_setopt(c, CURLOPT_CAINFO, QFile::encodeName(m_caFile).constData());
    if (m_ftpMode) {
        curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "ftp");
        curl_easy_setopt(c, CURLOPT_USE_SSL, static_cast<long>(CURLUSESSL_ALL));
        curl_easy_setopt(c, CURLOPT_USERNAME, m_user.toUtf8().constData());
        curl_easy_setopt(c, CURLOPT_PASSWORD, m_password.toUtf8().constData());
        curl_easy_setopt(c, CURLOPT_FTP_FILEMETHOD, static_cast<long>(CURLFTPMETHOD_SINGLECWD));
    } else {
        curl_easy_setopt(c, CURLOPT_PROTOCOLS_STR, "https");
        curl_easy_setopt(c, CURLOPT_REDIR_PROTOCOLS_STR, "https");
        curl_easy_setopt(c, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(c, CURLOPT_MAXREDIRS, 10L);
    }
}

tTransferLimits tAbstractWebAccess::DefaultLimits() {
    std::lock_guard lock(g_limitsMutex);
    return g_defaultLimits;
}

void tAbstractWebAccess::SetDefaultLimits(const tTransferLimits& limits) {
    std::lock_guard lock(g_limitsMutex);
    g_defaultLimits = limits;
}

bool tAbstractWebAccess::perform(Transfer& t) {
    m_tooLarge = false;
    CURL* c = h(m_curl);
    t.curl = c;
    t.progress = &m_progress;
    t.maxContent = m_maxContent;
    QByteArray sink;
    if (!t.content) t.content = &sink;
    curl_easy_setopt(c, CURLOPT_WRITEFUNCTION, &Transfer::onWrite);
    curl_easy_setopt(c, CURLOPT_WRITEDATA, &t);
    curl_easy_setopt(c, CURLOPT_HEADERFUNCTION, &discardHeader);
    curl_easy_setopt(c, CURLOPT_NOPROGRESS, 0L);
    curl_easy_setopt(c, CURLOPT_XFERINFOFUNCTION, &Transfer::onProgress);
    curl_easy_setopt(c, CURLOPT_XFERINFODATA, &t);
    if (t.kind == Transfer::Kind::Upload) {
        curl_easy_setopt(c, CURLOPT_UPLOAD, 1L);
        curl_easy_setopt(c, CURLOPT_READFUNCTION, &Transfer::onRead);
        curl_easy_setopt(c, CURLOPT_READDATA, &t);
        curl_easy_setopt(c, CURLOPT_INFILESIZE_LARGE, static_cast<curl_off_t>(t.upload->size()));
    }
    if (m_reservedHost) {
        // Names that can never resolve are not looked up: no request leaves the machine for a placeholder.
        qstrncpy(m_errorBuffer, "Could not resolve host: reserved name", CURL_ERROR_SIZE);
        m_transferError = QString::fromUtf8(m_errorBuffer);
        return false;
    }
    if (m_busy) {
        // A window event during a transfer asked this object for another one: the handle is in use.
        m_transferError = QStringLiteral("Another transfer of this connection is still running.");
        return false;
    }
    m_busy = true;
    const auto rc = static_cast<CURLcode>(runRequest(t));
    m_busy = false;
    m_transferError.clear(); // a request refused meanwhile left its reason here
    m_tooLarge = t.tooLarge;
    if (rc != CURLE_OK) {
        // A cancel from the progress callback is the user's, not a transfer failure.
        if (t.tooLarge)
            m_transferError = QStringLiteral("The file is larger than the %1 bytes allowed for it.").arg(t.maxContent);
        else if (t.sinkFailed)
            m_transferError = QStringLiteral("The download could not be written to disk.");
        else if (!t.cancel && !t.refused)
            m_transferError = m_errorBuffer[0] ? QString::fromUtf8(m_errorBuffer)
                                               : QString::fromUtf8(curl_easy_strerror(rc));
        return false;
    }
    if (t.kind == Transfer::Kind::Download && t.expected >= 0 && t.done < t.expected) {
        m_transferError = QStringLiteral("The transfer ended after %1 of %2 bytes.").arg(t.done).arg(t.expected);
        return false;
    }
    // A transfer of unannounced length reports its last short block at the end.
    if (t.kind == Transfer::Kind::Download && !t.report()) return false;
    return !t.cancel && !t.refused;
}

int tAbstractWebAccess::runRequest(Transfer& t) {
    CURL* c = h(m_curl);
    QCoreApplication* app = QCoreApplication::instance();
    // Off the application's thread (or without one) the request simply runs here.
    if (!app || QThread::currentThread() != app->thread()) {
        const CURLcode rc = curl_easy_perform(c);
        return rc;
    }
    QEventLoop loop;
    QObject context;
    Relay relay;
    relay.context = &context;
    t.relay = &relay;
    std::atomic<bool> finished{false};
    CURLcode rc = CURLE_OK;
    std::thread worker([&] {
        rc = curl_easy_perform(c);
        finished = true;
        QMetaObject::invokeMethod(&context, [&loop] { loop.quit(); }, Qt::QueuedConnection);
    });
    m_running = &t;
    m_worker = &worker;
    // The cancel button of a progress window is heard also while no bytes come.
    bool cancelled = false;
    const tCancelQuery cancelQuery = m_cancelQuery;
    QTimer poll;
    QObject::connect(&poll, &QTimer::timeout, &context, [&] {
        if (cancelQuery && cancelQuery()) {
            cancelled = true;
            t.abort = true;
            std::lock_guard lock(relay.mutex);
            relay.answered.notify_all();
        }
    });
    poll.start(kCancelPollMs);
    if (!finished) loop.exec();
    if (!finished) {
        // The loop ended before the request: the application is quitting. The request stops.
        t.abort = true;
        std::lock_guard lock(relay.mutex);
        relay.answered.notify_all();
    }
    if (worker.joinable()) worker.join();
    m_running = nullptr;
    m_worker = nullptr;
    t.relay = nullptr;
    if (cancelled) t.cancel = true;
    return rc;
}

long tAbstractWebAccess::responseCode() const {
    long code = 0;
    if (m_curl) curl_easy_getinfo(h(m_curl), CURLINFO_RESPONSE_CODE, &code);
    return code;
}

QString tAbstractWebAccess::lastError() const {
    return QString::fromUtf8(m_errorBuffer);
}

QString tAbstractWebAccess::ftpPath(const QString& name) const {
    const QString joined = name.startsWith('/') ? name : m_curDir + '/' + name;
    QStringList out;
    for (const QString& part : joined.split('/', Qt::SkipEmptyParts)) {
        if (part == QLatin1String(".")) continue;
        if (part == QLatin1String("..")) {
            if (!out.isEmpty()) out.removeLast();
            continue;
        }
        out << part;
    }
    return '/' + out.join('/');
}

QString tAbstractWebAccess::ftpUrl(const QString& absPath, bool folder) const {
    // "%2F" makes the path absolute: the request goes to the same place whatever the server's login folder.
    QStringList parts;
    for (const QString& part : absPath.split('/', Qt::SkipEmptyParts))
        parts << QString::fromLatin1(QUrl::toPercentEncoding(part));
    QString url = QStringLiteral("ftp://%1/%2F").arg(m_server) + parts.join('/');
    if (folder && !parts.isEmpty()) url += '/';
    return url;
}

bool tAbstractWebAccess::ftpReady() {
    return m_ftpMode && Connect();
}

bool tAbstractWebAccess::DeleteFile(const QString& name) {
    if (hasControlChars(name) || !ftpReady()) return false;
    const QString path = ftpPath(name);
    prepare(QStringLiteral("ftp://%1/").arg(m_server));
    curl_easy_setopt(h(m_curl), CURLOPT_NOBODY, 1L);
    curl_slist* cmds = curl_slist_append(nullptr, ("DELE " + path).toUtf8().constData());
    curl_easy_setopt(h(m_curl), CURLOPT_QUOTE, cmds);
    Transfer t;
    const bool ok = perform(t);
    curl_slist_free_all(cmds);
    if (!ok) note(QStringLiteral("FTP delete of %1 failed: %2").arg(path, lastError()));
    return ok;
}

qint64 tAbstractWebAccess::GetFileSize(const QString&) {
    return -1;
}

QString tAbstractWebAccess::GetCurrentDir() {
    if (!ftpReady()) return {};
    return m_curDir.left(260);
}

void tAbstractWebAccess::GetFile(const QString&, QByteArray& content) {
    content.clear();
}

bool tAbstractWebAccess::PutFile(const QByteArray& content, const QString& remoteName) {
    if (content.isEmpty() || hasControlChars(remoteName) || !ftpReady()) return false;
    const QString path = ftpPath(remoteName);
    prepare(ftpUrl(path, false));
    if (m_ascii) curl_easy_setopt(h(m_curl), CURLOPT_TRANSFERTEXT, 1L);
    Transfer t;
    t.kind = Transfer::Kind::Upload;
    t.upload = &content;
    t.expected = content.size();
    t.name = remoteName;
    bool ok = perform(t);
    curl_off_t sent = 0;
    curl_easy_getinfo(h(m_curl), CURLINFO_SIZE_UPLOAD_T, &sent);
    ok = ok && sent == content.size();
    if (!ok)
        note(QStringLiteral("FTP write of %1 failed after %2 of %3 bytes (response %4): %5")
                 .arg(path)
                 .arg(sent)
                 .arg(content.size())
                 .arg(responseCode())
                 .arg(t.cancel ? QStringLiteral("cancelled") : lastError()));
    return ok;
}

bool tAbstractWebAccess::SetCurrentDir(const QString& folder) {
    if (hasControlChars(folder) || !ftpReady()) return false;
    const QString path = ftpPath(folder);
    prepare(ftpUrl(path, true));
    curl_easy_setopt(h(m_curl), CURLOPT_NOBODY, 1L);
    Transfer t;
    if (!perform(t)) return false;
    m_curDir = path;
    return true;
}

QDateTime tAbstractWebAccess::GetFileDate(const QString&) {
    return {};
}

bool tAbstractWebAccess::FileExists(const QString&) {
    return false;
}

bool tAbstractWebAccess::IsNotFoundPage(const QByteArray& body) {
    const QByteArray lower = body.toLower();
    return lower.contains("<!doctype html") && lower.contains("not found");
}

qint64 tftpAccess::GetFileSize(const QString& name) {
    if (hasControlChars(name) || !ftpReady()) return -1;
    prepare(ftpUrl(ftpPath(name), false));
    curl_easy_setopt(h(handle()), CURLOPT_NOBODY, 1L);
    Transfer t;
    if (!perform(t)) return -1;
    curl_off_t length = -1;
    curl_easy_getinfo(h(handle()), CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
    return length;
}

void tftpAccess::GetFile(const QString& name, QByteArray& content) {
    content.clear();
    const qint64 size = GetFileSize(name);
    if (size < 0 || size > kMaxContentBytes) return;
    prepare(ftpUrl(ftpPath(name), false));
    if (AsciiTransfer()) curl_easy_setopt(h(handle()), CURLOPT_TRANSFERTEXT, 1L);
    content.reserve(static_cast<qsizetype>(std::min(size, kReserveCap)));
    Transfer t;
    t.kind = Transfer::Kind::Download;
    t.content = &content;
    t.expected = size;
    t.name = name;
    if (!perform(t) || content.size() != size) {
        note(QStringLiteral("FTP read of %1 failed after %2 of %3 bytes: %4")
                 .arg(name)
                 .arg(content.size())
                 .arg(size)
                 .arg(t.cancel ? QStringLiteral("cancelled") : lastError()));
        content.clear();
    }
}

QString thttpAccess::FullUrl(const QString& name) {
    return name.startsWith(QLatin1String("https://")) ? name : QStringLiteral("https://") + name;
}

QString thttpAccess::DisplayName(const QString& name) {
    const QString path = name.left(name.indexOf('?'));
    return path.mid(path.lastIndexOf('/') + 1);
}

bool thttpAccess::head(const QString& name, long& status, qint64& length, QDateTime& date) {
    status = 0;
    length = -1;
    date = QDateTime();
    if (!Connect()) return false;
    prepare(FullUrl(name));
    CURL* c = h(handle());
    curl_easy_setopt(c, CURLOPT_NOBODY, 1L);
    curl_easy_setopt(c, CURLOPT_FILETIME, 1L);
    // Always asked of the server itself, never answered from a cache on the way.
    curl_slist* headers = curl_slist_append(nullptr, "Cache-Control: no-cache");
    headers = curl_slist_append(headers, "Pragma: no-cache");
    curl_easy_setopt(c, CURLOPT_HTTPHEADER, headers);
    Transfer t;
    const bool ok = perform(t);
    curl_slist_free_all(headers);
    if (!ok) {
        note(QStringLiteral("HTTPS request for %1 failed: %2").arg(FullUrl(name), lastError()));
        return false;
    }
    status = responseCode();
    curl_off_t len = -1;
    curl_easy_getinfo(c, CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &len);
    length = len;
    curl_off_t when = -1;
    curl_easy_getinfo(c, CURLINFO_FILETIME_T, &when);
    if (when >= 0) date = QDateTime::fromSecsSinceEpoch(when, Qt::UTC);
    return true;
}

bool thttpAccess::FileExists(const QString& name) {
    long status;
    qint64 length;
    QDateTime date;
    return head(name, status, length, date) && status == 200;
}

qint64 thttpAccess::GetFileSize(const QString& name) {
    long status;
    qint64 length;
    QDateTime date;
    if (!head(name, status, length, date) || status != 200) return 0;
    return std::max<qint64>(length, 0);
}

QDateTime thttpAccess::GetFileDate(const QString& name) {
    long status;
    qint64 length;
    QDateTime date;
    if (!head(name, status, length, date) || status != 200) return {};
    return date;
}

void thttpAccess::GetFile(const QString& name, QByteArray& content) {
    content.clear();
    if (!download(name, &content, nullptr)) content.clear();
}

bool thttpAccess::GetFileTo(const QString& name, QIODevice& out) {
    return download(name, nullptr, &out);
}

bool thttpAccess::download(const QString& name, QByteArray* content, QIODevice* sink) {
    if (!Connect()) return false;
    const QString url = FullUrl(name);
    prepare(url);
    QByteArray head; // the start of a body written to a device, for the "not found" page check
    Transfer t;
    t.kind = Transfer::Kind::Download;
    t.content = content ? content : &head;
    t.sink = sink;
    t.needHttp200 = true;
    t.name = DisplayName(name);
    const bool ok = perform(t);
    const long status = responseCode();
    // An empty body never reaches the write callback: check its status and length here.
    curl_off_t length = -1;
    curl_easy_getinfo(h(handle()), CURLINFO_CONTENT_LENGTH_DOWNLOAD_T, &length);
    if (!ok || status != 200 || length < 0 || t.done != length || (content && IsNotFoundPage(*content))) {
        note(QStringLiteral("HTTPS download of %1 gave no file (status %2, %3 of %4 bytes)%5")
                 .arg(url)
                 .arg(status)
                 .arg(t.done)
                 .arg(static_cast<qint64>(length))
                 .arg(t.cancel                    ? QStringLiteral(": cancelled")
                      : !TransferError().isEmpty() ? ": " + TransferError()
                                                   : QString()));
        return false;
    }
    return true;
}

bool IsReservedHostName(const QString& host) {
    const QString h = host.toLower();
    for (const char* tld : {"invalid", "example", "test"})
        if (h == QLatin1String(tld) || h.endsWith(QLatin1Char('.') + QLatin1String(tld))) return true;
    return false;
}
