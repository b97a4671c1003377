#include "online/Updates.h"

#include "app/Constants.h"
#include "app/Prompt.h"

#include <QDesktopServices>
#include <QIcon>
#include <QLabel>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QProgressBar>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

namespace {

const int DEFAULT_TIMEOUT_MS = 15000;
// The version file holds a few bytes. A body past this size is not a version file, and a
// server that streams without end must not fill the memory until the time-out.
const qint64 MAX_BODY_BYTES = 64 * 1024;
// The version file holds one short line, such as 21.03; a longer text is some other page.
const int MAX_VERSION_CHARS = 16;
// A version file that has moved is followed this many times at most.
const int MAX_REDIRECTS = 5;

struct TestEndpoints
{
    QString versionUrl;
    QString downloadUrl;
    int timeoutMs = 0;
};

TestEndpoints& testEndpoints()
{
    static TestEndpoints endpoints;
    return endpoints;
}

QString versionUrl()
{
    return testEndpoints().versionUrl.isEmpty() ? VERSION_URL : testEndpoints().versionUrl;
}

QString downloadUrl()
{
    return testEndpoints().downloadUrl.isEmpty() ? DOWNLOAD_URL : testEndpoints().downloadUrl;
}

int timeoutMs()
{
    return testEndpoints().timeoutMs > 0 ? testEndpoints().timeoutMs : DEFAULT_TIMEOUT_MS;
}

const char* const TOO_LARGE = "The server sent more than 64 KiB, which is no version file.";

// Why the request failed, in words the user can act on; empty when it did not.
QString failureReason(QNetworkReply* reply)
{
    switch (reply->error()) {
    case QNetworkReply::NoError:
        break;
    case QNetworkReply::TooManyRedirectsError:
        return "The version file moved more than " + QString::number(MAX_REDIRECTS) + " times.";
    case QNetworkReply::InsecureRedirectError:
        return "The version file moved from HTTPS to plain HTTP, where it is not followed.";
    default:
        break;
    }
    // Any status but success, also a move that was not followed, is no version file.
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (status.isValid() && (status.toInt() < 200 || status.toInt() > 299)) {
        const QString phrase =
            reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString();
        return "The server answered " + QString::number(status.toInt()) +
               (phrase.isEmpty() ? QString() : " " + phrase) + ".";
    }
    return reply->error() == QNetworkReply::NoError ? QString() : reply->errorString();
}

// The version that the version file names, or why the body is no version file. The
// version is compared as text, not as a number: whatever short line differs from the
// program's own version names another one (21.04, 20.12, 21.04b alike).
QString versionIn(QNetworkReply* reply, const QByteArray& body, QString* failure)
{
    // Up to the first NUL byte, as Qt converts bytes to text; the line break that ends
    // the file and blanks around the version do not count.
    const QString text = QString(body).trimmed();
    const bool html =
        reply->header(QNetworkRequest::ContentTypeHeader).toString().startsWith("text/html") ||
        text.startsWith('<');
    if (text.isEmpty())
        *failure = "The server sent an empty version file.";
    else if (html)
        *failure = "The server sent a web page, not a version number.";
    else if (text.size() > MAX_VERSION_CHARS || text.contains('\n') || text.contains('\r'))
        *failure = "The server did not send a version number.";
    return failure->isEmpty() ? text : QString();
}

} // namespace

Updates::Updates(QWidget* parent) : QDialog(parent, Qt::Dialog)
{
    setModal(true);
    setWindowTitle("NKR - Updates");
    setWindowIcon(QIcon(":/icons/nkr"));
    setFont(QFont("Verdana", 10, QFont::Normal, false));

    m_label = new QLabel("Searching for updates...", this);
    m_label->setObjectName("label");
    m_bar = new QProgressBar(this);
    m_bar->setObjectName("progress");
    m_bar->setRange(0, 100);
    m_bar->setValue(0);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(m_label);
    layout->addWidget(m_bar);

    m_manager = new QNetworkAccessManager(this);
    connect(m_manager, &QNetworkAccessManager::finished, this, &Updates::replyObtained);
    QNetworkRequest request{QUrl(versionUrl())};
    // A web site that has moved sends the request on; that is followed a few times, but
    // never from HTTPS down to plain HTTP.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setMaximumRedirectsAllowed(MAX_REDIRECTS);
    m_reply = m_manager->get(request);
    // Qt stops reading from the network once this much waits unread, so at most this
    // much is ever held; anything past MAX_BODY_BYTES ends the check.
    m_reply->setReadBufferSize(2 * MAX_BODY_BYTES);
    connect(m_reply, &QNetworkReply::metaDataChanged, this, &Updates::checkBodySize);
    connect(m_reply, &QNetworkReply::readyRead, this, &Updates::checkBodySize);

    // Without a bound of its own, a server that accepts the connection and never answers
    // would hold start-up behind this modal dialog forever.
    m_timer = new QTimer(this);
    m_timer->setSingleShot(true);
    connect(m_timer, &QTimer::timeout, this, &Updates::giveUp);
    m_timer->start(timeoutMs());
}

void Updates::giveUp()
{
    if (!m_reply)
        return;
    // What had come by then says what went wrong: too much, part of an answer, or none.
    if (bodyTooLarge())
        m_bodyTooLarge = true;
    else if (m_reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid())
        m_partAnswer = true;
    else
        m_timedOut = true;
    m_reply->abort(); // finishes the reply, which calls replyObtained
}

bool Updates::bodyTooLarge() const
{
    // A body announced as too large is not waited for: it may come slowly, and the time-out
    // would then tell of a server that does not answer.
    const QVariant announced = m_reply->header(QNetworkRequest::ContentLengthHeader);
    return m_reply->bytesAvailable() > MAX_BODY_BYTES ||
           (announced.isValid() && announced.toLongLong() > MAX_BODY_BYTES);
}

void Updates::checkBodySize()
{
    if (!m_reply || !bodyTooLarge())
        return;
    m_bodyTooLarge = true;
    m_reply->abort(); // finishes the reply, which calls replyObtained
}

void Updates::replyObtained(QNetworkReply* reply)
{
    m_timer->stop();
    m_reply = nullptr;
    reply->deleteLater();
    m_bar->setValue(50);

    const QString seconds = QString::number(timeoutMs() / 1000.0);
    QString failure;
    QString version;
    if (m_bodyTooLarge) {
        failure = TOO_LARGE;
    } else if (m_timedOut) {
        failure = "The server did not answer within " + seconds + " seconds.";
    } else if (m_partAnswer) {
        failure = "The server did not send its whole answer within " + seconds + " seconds.";
    } else {
        failure = failureReason(reply);
        if (failure.isEmpty()) {
            const QByteArray body = reply->readAll();
            if (body.size() > MAX_BODY_BYTES)
                failure = TOO_LARGE;
            else
                version = versionIn(reply, body, &failure);
        }
    }

    if (!failure.isEmpty()) {
        Prompt::warning(this, "Update check failed", "Could not check for updates.\n" + failure);
    } else if (version == APP_VERSION) {
        Prompt::information(this, "No updates available", "No updates found");
    } else if (Prompt::question(this, "An update is available",
                                "An update is available. Do you want to download it now?",
                                QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes) {
        QDesktopServices::openUrl(QUrl(downloadUrl()));
    }

    m_bar->setValue(100);
    deleteLater();
}

void Updates::setEndpointsForTesting(const QString& versionUrlForTests,
                                     const QString& downloadUrlForTests)
{
    testEndpoints().versionUrl = versionUrlForTests;
    testEndpoints().downloadUrl = downloadUrlForTests;
}

void Updates::setTimeoutForTesting(int milliseconds)
{
    testEndpoints().timeoutMs = milliseconds;
}
