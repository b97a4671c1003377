#include "online/Updates.h"

#include "app/data/Constants.h"
#include "app/ui/Prompt.h"

#include <QDesktopServices>
#include <QIcon>
#include <QLabel>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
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

// The answer, told over parent: the failure, no update, or the offer to download.
void tell(QWidget* parent, const QString& version, const QString& failure)
{
    if (!failure.isEmpty()) {
        Prompt::warning(parent, "Update check failed", "Could not check for updates.\n" + failure);
    } else if (version == APP_VERSION) {
        Prompt::information(parent, "No updates available", "No updates found");
    } else if (Prompt::question(parent, "An update is available",
                                "An update is available. Do you want to download it now?",
                                QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes) {
        QDesktopServices::openUrl(QUrl(downloadUrl()));
    }
}

} // namespace

// The request for the version file, with its bounds. It lives beside the dialog, as a child
// of the dialog's opener, rather than inside it: the user may close the dialog before the
// answer has come, and the opener then deletes the dialog, yet the check goes on and its
// answer is shown over the opener. It goes with the opener, and deletes itself once the
// answer has been shown.
struct Updates::Check : QObject
{
    explicit Check(Updates* updates);

    void giveUp();
    bool tooLarge() const;
    void checkBodySize();
    void finished(QNetworkReply* finishedReply);
    // The version the answer names; empty, with *failure saying why, when there is none.
    QString version(QNetworkReply* finishedReply, QString* failure) const;

    QPointer<Updates> dialog;
    QPointer<QWidget> opener;
    QNetworkAccessManager* manager;
    QNetworkReply* reply;
    QTimer* timer;
    bool timedOut = false;
    bool partAnswer = false; // the time-out came in the middle of the answer
    bool bodyTooLarge = false;
};

Updates::Check::Check(Updates* updates)
    : QObject(updates->parentWidget()), dialog(updates), opener(updates->parentWidget())
{
    manager = new QNetworkAccessManager(this);
    connect(manager, &QNetworkAccessManager::finished, this,
            [this](QNetworkReply* finishedReply) { finished(finishedReply); });
    QNetworkRequest request{QUrl(versionUrl())};
    // A web site that has moved sends the request on; that is followed a few times, but
    // never from HTTPS down to plain HTTP.
    request.setAttribute(QNetworkRequest::RedirectPolicyAttribute,
                         QNetworkRequest::NoLessSafeRedirectPolicy);
    request.setMaximumRedirectsAllowed(MAX_REDIRECTS);
    reply = manager->get(request);
    // Qt stops reading from the network once this much waits unread, so at most this
    // much is ever held; anything past MAX_BODY_BYTES ends the check.
    reply->setReadBufferSize(2 * MAX_BODY_BYTES);
    connect(reply, &QNetworkReply::metaDataChanged, this, [this] { checkBodySize(); });
    connect(reply, &QNetworkReply::readyRead, this, [this] { checkBodySize(); });

    // Without a bound of its own, a server that accepts the connection and never answers
    // would hold start-up behind the modal dialog forever.
    timer = new QTimer(this);
    timer->setSingleShot(true);
    connect(timer, &QTimer::timeout, this, [this] { giveUp(); });
    timer->start(timeoutMs());
}

void Updates::Check::giveUp()
{
    if (!reply)
        return;
    // What had come by then says what went wrong: too much, part of an answer, or none.
    if (tooLarge())
        bodyTooLarge = true;
    else if (reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid())
        partAnswer = true;
    else
        timedOut = true;
    reply->abort(); // finishes the reply, which calls finished()
}

bool Updates::Check::tooLarge() const
{
    // A body announced as too large is not waited for: it may come slowly, and the time-out
    // would then tell of a server that does not answer.
    const QVariant announced = reply->header(QNetworkRequest::ContentLengthHeader);
    return reply->bytesAvailable() > MAX_BODY_BYTES ||
           (announced.isValid() && announced.toLongLong() > MAX_BODY_BYTES);
}

void Updates::Check::checkBodySize()
{
    if (!reply || !tooLarge())
        return;
    bodyTooLarge = true;
    reply->abort(); // finishes the reply, which calls finished()
}

void Updates::Check::finished(QNetworkReply* finishedReply)
{
    timer->stop();
    reply = nullptr;
    finishedReply->deleteLater();
    QPointer<QObject> self(this);
    if (dialog) {
        dialog->replyObtained(finishedReply);
    } else {
        QString failure;
        const QString found = version(finishedReply, &failure);
        tell(opener, found, failure);
    }
    // Unless it went with the opener while the answer was shown.
    if (self)
        deleteLater();
}

QString Updates::Check::version(QNetworkReply* finishedReply, QString* failure) const
{
    const QString seconds = QString::number(timeoutMs() / 1000.0);
    if (bodyTooLarge) {
        *failure = TOO_LARGE;
    } else if (timedOut) {
        *failure = "The server did not answer within " + seconds + " seconds.";
    } else if (partAnswer) {
        *failure = "The server did not send its whole answer within " + seconds + " seconds.";
    } else {
        *failure = failureReason(finishedReply);
        if (failure->isEmpty()) {
            const QByteArray body = finishedReply->readAll();
            if (body.size() > MAX_BODY_BYTES)
                *failure = TOO_LARGE;
            else
                return versionIn(finishedReply, body, failure);
        }
    }
    return QString();
}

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

    m_check = new Check(this);
}

void Updates::replyObtained(QNetworkReply* reply)
{
    m_bar->setValue(50);
    QString failure;
    const QString version = m_check->version(reply, &failure);
    QPointer<Updates> self(this);
    tell(this, version, failure);
    // Unless it went with its opener while the answer was shown.
    if (!self)
        return;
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
