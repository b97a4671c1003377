#include "online/FtpUpload.h"

#include "app/data/Constants.h"

#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMetaObject>
#include <QRandomGenerator>
#include <atomic>
#include <curl/curl.h>
#include <thread>

#if LIBCURL_VERSION_NUM < 0x074400
#error "The FTP upload needs libcurl 7.68 or later (curl_multi_poll and curl_multi_wakeup)"
#endif

namespace {

const int FTP_PORT = 21;
// Without progress for this long (connecting, waiting for a reply, sending data) an
// upload is given up: a server that stops answering must not hold the upload forever.
const long DEFAULT_TIMEOUT_SECONDS = 30;
// Progress goes out at most this often, and once more when the last byte has gone.
const qint64 PROGRESS_INTERVAL_MS = 100;

struct TestSettings
{
    QString host;
    int port = 0;
    int timeoutSeconds = 0;
};

TestSettings& testSettings()
{
    static TestSettings settings;
    return settings;
}

long timeoutSeconds()
{
    return testSettings().timeoutSeconds > 0 ? testSettings().timeoutSeconds
                                             : DEFAULT_TIMEOUT_SECONDS;
}

// libcurl's global set-up must run before any transfer and not alongside another
// thread's use of libcurl; it runs once, from the thread that starts the first upload,
// before that upload's worker exists.
bool curlReady()
{
    static const bool ready = curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK;
    return ready;
}

// The address handed to libcurl, without the account. libcurl takes the path of an ftp://
// address as relative to the folder a session starts in (the account's login folder),
// while the server keeps the uploads in folders named from its root: an encoded slash at
// the start of the path ("ftp://host/%2Fcheats/name") makes it absolute.
QByteArray transferAddress(QUrl url)
{
    url.setUserInfo(QString());
    url.setPath("/%2F" + url.path(QUrl::FullyEncoded).mid(1), QUrl::TolerantMode);
    return url.toEncoded();
}

// A failed transfer as the user is told of it. The number is the one Qt's network layer
// gives for the same failure (QNetworkReply::NetworkError), which the error box has always
// shown; libcurl's own numbers mean nothing to whoever reads the box.
struct Failure
{
    int code;
    QString reason;
};

Failure failure(CURLcode result, long timeoutSeconds)
{
    switch (result) {
    case CURLE_OK:
        return {0, QString()};
    case CURLE_COULDNT_RESOLVE_HOST:
        return {3, "The upload server could not be found. Is the computer online?"};
    case CURLE_COULDNT_CONNECT:
        return {1, "The upload server refused the connection."};
    case CURLE_OPERATION_TIMEDOUT:
    case CURLE_FTP_ACCEPT_TIMEOUT:
        return {4, "The upload server did not answer for " + QString::number(timeoutSeconds) +
                       " seconds."};
    case CURLE_LOGIN_DENIED:
        return {204, "The upload server refused the login."};
    case CURLE_UPLOAD_FAILED:        // the file itself refused
    case CURLE_REMOTE_ACCESS_DENIED: // its folder refused
    case CURLE_REMOTE_DISK_FULL:
        return {201, "The upload server refused the file."};
    default:
        return {99, QString("The upload failed: ") + curl_easy_strerror(result) + "."};
    }
}

} // namespace

// One upload: the file, the libcurl handles and the worker thread that drives them. The
// owner's thread only creates it, raises `aborted` and wakes the worker, and destroys it
// after the worker has ended; everything else happens on the worker.
struct FtpUpload::Transfer
{
    FtpUpload* owner = nullptr;
    QFile file; // read by the worker only
    curl_off_t size = 0;
    QByteArray url;
    QByteArray user;
    QByteArray password;
    long timeout = DEFAULT_TIMEOUT_SECONDS;
    CURLM* multi = nullptr;
    std::atomic<bool> aborted{false};
    std::thread thread;

    // Worker only.
    curl_off_t reported = 0;
    QElapsedTimer sinceReport;

    ~Transfer()
    {
        if (thread.joinable())
            thread.join();
        if (multi)
            curl_multi_cleanup(multi);
    }

    // Aborts the transfer from the owner's thread; the worker ends soon after.
    void abort()
    {
        aborted = true;
        if (multi)
            curl_multi_wakeup(multi);
    }

    void run()
    {
        const CURLcode result = perform();
        // The server confirmed the whole file: the last report says so, whatever the
        // throttling of the reports left out.
        if (result == CURLE_OK && reported < size)
            report(size);
        FtpUpload* target = owner;
        Transfer* self = this;
        QMetaObject::invokeMethod(
            owner, [target, self, result] { target->transferEnded(self, int(result)); },
            Qt::QueuedConnection);
    }

    CURLcode perform()
    {
        if (!multi)
            return CURLE_FAILED_INIT;
        CURL* easy = curl_easy_init();
        if (!easy)
            return CURLE_FAILED_INIT;
        curl_easy_setopt(easy, CURLOPT_URL, url.constData());
#if LIBCURL_VERSION_NUM >= 0x075500
        curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "ftp");
#else
        curl_easy_setopt(easy, CURLOPT_PROTOCOLS, long(CURLPROTO_FTP));
#endif
        // Straight to the upload server, whatever proxy the environment names (ftp_proxy,
        // all_proxy): a proxy would be handed the account, and its own answer is no word
        // from the server that the file was stored.
        curl_easy_setopt(easy, CURLOPT_PROXY, "");
        curl_easy_setopt(easy, CURLOPT_USERNAME, user.constData());
        curl_easy_setopt(easy, CURLOPT_PASSWORD, password.constData());
        curl_easy_setopt(easy, CURLOPT_UPLOAD, 1L);
        curl_easy_setopt(easy, CURLOPT_TRANSFERTEXT, 0L); // binary: the bytes as they are
        curl_easy_setopt(easy, CURLOPT_FTPPORT, static_cast<char*>(nullptr)); // passive mode
        curl_easy_setopt(easy, CURLOPT_INFILESIZE_LARGE, size);
        curl_easy_setopt(easy, CURLOPT_READFUNCTION, &Transfer::read);
        curl_easy_setopt(easy, CURLOPT_READDATA, this);
        curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
        curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, &Transfer::progress);
        curl_easy_setopt(easy, CURLOPT_XFERINFODATA, this);
        curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L); // no signals: this is not the main thread
        curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT, timeout); // also covers greeting and login
        curl_easy_setopt(easy, CURLOPT_SERVER_RESPONSE_TIMEOUT, timeout);
        // libcurl averages the speed over the last few seconds, so a transfer that stops
        // sending is given up a few seconds after the time-out proper.
        curl_easy_setopt(easy, CURLOPT_LOW_SPEED_LIMIT, 1L);
        curl_easy_setopt(easy, CURLOPT_LOW_SPEED_TIME, timeout);
#if LIBCURL_VERSION_NUM >= 0x075700
        // An aborted upload must not wait for a name look-up that hangs; the look-up's
        // thread ends on its own.
        curl_easy_setopt(easy, CURLOPT_QUICK_EXIT, 1L);
#endif
        // Closing right after the transfer keeps the good-bye inside the transfer, bounded
        // by the same time-out, instead of in a cached connection.
        curl_easy_setopt(easy, CURLOPT_FORBID_REUSE, 1L);

        CURLcode result = CURLE_FAILED_INIT;
        if (curl_multi_add_handle(multi, easy) == CURLM_OK) {
            int running = 1;
            while (!aborted) {
                if (curl_multi_perform(multi, &running) != CURLM_OK)
                    break;
                if (running == 0) {
                    int queued = 0;
                    while (CURLMsg* message = curl_multi_info_read(multi, &queued)) {
                        if (message->msg == CURLMSG_DONE && message->easy_handle == easy)
                            result = message->data.result;
                    }
                    break;
                }
                // Returns on network activity, on curl's own timers, or when abort() wakes it.
                if (curl_multi_poll(multi, nullptr, 0, 1000, nullptr) != CURLM_OK)
                    break;
            }
            if (aborted)
                result = CURLE_ABORTED_BY_CALLBACK;
            curl_multi_remove_handle(multi, easy);
        }
        curl_easy_cleanup(easy);
        return result;
    }

    void report(curl_off_t sent)
    {
        reported = sent;
        sinceReport.start();
        FtpUpload* target = owner;
        const qint64 actual = sent;
        const qint64 total = size;
        QMetaObject::invokeMethod(
            owner, [target, actual, total] { emit target->uploadProgress(actual, total); },
            Qt::QueuedConnection);
    }

    static size_t read(char* buffer, size_t size, size_t count, void* data)
    {
        auto* transfer = static_cast<Transfer*>(data);
        if (transfer->aborted)
            return CURL_READFUNC_ABORT;
        const qint64 n = transfer->file.read(buffer, qint64(size * count));
        return n < 0 ? CURL_READFUNC_ABORT : size_t(n);
    }

    // Called by libcurl at least once a second, also while it waits for the server.
    static int progress(void* data, curl_off_t, curl_off_t, curl_off_t, curl_off_t sent)
    {
        auto* transfer = static_cast<Transfer*>(data);
        if (transfer->aborted)
            return 1;
        // Nothing is reported before the first byte has gone out, so that a failure
        // before sending shows no percentage.
        if (sent > transfer->reported &&
            (sent >= transfer->size || !transfer->sinceReport.isValid() ||
             transfer->sinceReport.elapsed() >= PROGRESS_INTERVAL_MS))
            transfer->report(sent);
        return 0;
    }
};

FtpUpload::FtpUpload(QObject* parent) : QObject(parent) {}

FtpUpload::~FtpUpload()
{
    // Nothing of the aborted upload reaches this object any more: the worker is joined
    // here, and the events it posted go with the object.
    if (m_transfer)
        m_transfer->abort();
    m_transfer.reset();
}

bool FtpUpload::start(const QString& filePath, const QString& directory)
{
    if (isRunning())
        return false;
    auto transfer = std::make_unique<Transfer>();
    transfer->file.setFileName(filePath);
    if (!transfer->file.open(QIODevice::ReadOnly))
        return false;

    transfer->owner = this;
    transfer->size = transfer->file.size();
    const QUrl address = url(directory, QFileInfo(filePath).fileName());
    // The account goes to libcurl on its own rather than inside the address.
    transfer->user = address.userName(QUrl::FullyDecoded).toUtf8();
    transfer->password = address.password(QUrl::FullyDecoded).toUtf8();
    transfer->url = transferAddress(address);
    transfer->timeout = timeoutSeconds();
    // Without a multi handle the worker reports CURLE_FAILED_INIT, so the upload still
    // ends with an error rather than never.
    transfer->multi = curlReady() ? curl_multi_init() : nullptr;

    m_errorCode = 0;
    m_errorReason.clear();
    m_transfer = std::move(transfer);
    Transfer* running = m_transfer.get();
    m_transfer->thread = std::thread([running] { running->run(); });
    return true;
}

bool FtpUpload::isRunning() const
{
    return m_transfer != nullptr;
}

void FtpUpload::transferEnded(Transfer* transfer, int code)
{
    if (transfer != m_transfer.get())
        return;
    const Failure ended = failure(CURLcode(code), transfer->timeout);
    m_transfer.reset(); // joins the worker, which has nothing left to do
    m_errorCode = ended.code;
    m_errorReason = ended.reason;
    if (code == CURLE_OK)
        emit uploadFinished();
    else
        emit uploadError();
}

QString FtpUpload::errorMessage() const
{
    return "A network error occured\n" + QString::number(m_errorCode) + "\n" + m_errorReason;
}

QUrl FtpUpload::url(const QString& directory, const QString& fileName)
{
    const bool testing = !testSettings().host.isEmpty();
    QUrl url("ftp://" + (testing ? testSettings().host : FTP_HOST) + directory + fileName,
             QUrl::TolerantMode);
    url.setUserName(FTP_USER, QUrl::DecodedMode);
    url.setPassword(FTP_PASSWORD, QUrl::DecodedMode);
    url.setPort(testing ? testSettings().port : FTP_PORT);
    return url;
}

QString FtpUpload::scratchFileName(const QString& prefix, const QString& extension)
{
    // Not the C library's rand(): start-up seeds it with the time in seconds, so two copies
    // of the program started together would name their uploads alike and one would
    // replace the other on the server. Qt's global generator is seeded by the system.
    QString name = prefix;
    for (int i = 0; i < 8; ++i)
        name += QString::number(QRandomGenerator::global()->bounded(10));
    return name + extension;
}

int FtpUpload::percentage(qint64 actual, qint64 total)
{
    if (total <= 0 || actual < 0 || actual > total)
        return -1;
    return int(actual * 100 / total);
}

void FtpUpload::setServerForTesting(const QString& host, int port)
{
    testSettings().host = host;
    testSettings().port = port;
}

void FtpUpload::setTimeoutForTesting(int seconds)
{
    testSettings().timeoutSeconds = seconds;
}
