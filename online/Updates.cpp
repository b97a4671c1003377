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
#include <QRegularExpression>
#include <QTimer>
#include <QUrl>
#include <QVBoxLayout>

namespace {

const int DEFAULT_TIMEOUT_MS = 15000;
// The version file holds a few bytes. A body past this size is not a version file, and a
// server that streams without end must not fill the memory until the time-out.
const qint64 MAX_BODY_BYTES = 64 * 1024;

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

// A version file holds a short run of numbers separated by dots, such as 21.03. Anything
// else (an HTML page from a misconfigured server, a captive portal) is not an answer.
bool looksLikeVersion(const QString& text)
{
    static const QRegularExpression version("^[0-9]+(\\.[0-9]+)*$");
    return text.size() <= 16 && version.match(text).hasMatch();
}

// Why the request failed, in words the user can act on.
QString failureReason(QNetworkReply* reply)
{
    const QVariant status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute);
    if (status.isValid() && status.toInt() >= 400) {
        const QString phrase =
            reply->attribute(QNetworkRequest::HttpReasonPhraseAttribute).toString();
        return "The server answered " + QString::number(status.toInt()) +
               (phrase.isEmpty() ? QString() : " " + phrase) + ".";
    }
    return reply->errorString();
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
    m_reply = m_manager->get(QNetworkRequest(QUrl(versionUrl())));
    // Qt stops reading from the network once this much waits unread, so at most this
    // much is ever held; anything past MAX_BODY_BYTES ends the check.
    m_reply->setReadBufferSize(2 * MAX_BODY_BYTES);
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
    m_timedOut = true;
    m_reply->abort(); // finishes the reply, which calls replyObtained
}

void Updates::checkBodySize()
{
    if (!m_reply || m_reply->bytesAvailable() <= MAX_BODY_BYTES)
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

    QString failure;
    QString version;
    if (m_timedOut) {
        failure = "The server did not answer within " + QString::number(timeoutMs() / 1000.0) +
                  " seconds.";
    } else if (m_bodyTooLarge) {
        failure = "The server did not send a version number.";
    } else if (reply->error() != QNetworkReply::NoError) {
        failure = failureReason(reply);
    } else {
        version = QString(reply->readAll()).trimmed();
        if (!looksLikeVersion(version))
            failure = "The server did not send a version number.";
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
