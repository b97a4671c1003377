#include "online/FtpUpload.h"

#include "app/Constants.h"
#include "app/Prompt.h"

#include <QFileInfo>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <cstdlib>

namespace {

const int FTP_PORT = 21;

QString& testHost()
{
    static QString host;
    return host;
}

int& testPort()
{
    static int port = 0;
    return port;
}

} // namespace

FtpUpload::FtpUpload(QObject* parent) : QObject(parent) {}

FtpUpload::~FtpUpload()
{
    // Aborting a running reply emits its signals; none of them may reach this
    // half-destroyed object or its owner. The managers (with their replies, also those
    // already released but not yet deleted) go before m_file, which a reply reads.
    if (m_reply)
        m_reply->disconnect(this);
    qDeleteAll(findChildren<QNetworkAccessManager*>(QString(), Qt::FindDirectChildrenOnly));
}

bool FtpUpload::start(const QString& filePath, const QString& directory)
{
    if (isRunning())
        return false;
    m_file.setFileName(filePath);
    if (!m_file.open(QIODevice::ReadOnly))
        return false;

    m_errorCode = QNetworkReply::NoError;
    m_manager = new QNetworkAccessManager(this);
    // A request with the address only: the FTP backend needs no headers.
    QNetworkRequest request(url(directory, QFileInfo(filePath).fileName()));
    m_reply = m_manager->put(request, &m_file);
    connect(m_reply, &QNetworkReply::uploadProgress, this, &FtpUpload::uploadProgress);
    connect(m_reply, &QNetworkReply::finished, this, &FtpUpload::replyFinished);
    return true;
}

bool FtpUpload::refuseWhileRunning(QWidget* parent) const
{
    if (!isRunning())
        return false;
    Prompt::information(parent, "Upload in progress",
                        "An upload is already running.\nPlease wait until it has finished.");
    return true;
}

void FtpUpload::replyFinished()
{
    // A failed reply reports its error and then finishes as well; deciding here, once,
    // gives every upload exactly one outcome.
    m_errorCode = m_reply ? int(m_reply->error()) : int(QNetworkReply::UnknownNetworkError);
    release();
    if (m_errorCode == QNetworkReply::NoError)
        emit uploadFinished();
    else
        emit uploadError();
}

void FtpUpload::release()
{
    if (m_reply) {
        m_reply->deleteLater();
        m_reply = nullptr;
    }
    if (m_manager) {
        m_manager->deleteLater();
        m_manager = nullptr;
    }
    m_file.close();
}

QUrl FtpUpload::url(const QString& directory, const QString& fileName)
{
    const bool testing = !testHost().isEmpty();
    QUrl url("ftp://" + (testing ? testHost() : FTP_HOST) + directory + fileName,
             QUrl::TolerantMode);
    url.setUserName(FTP_USER, QUrl::DecodedMode);
    url.setPassword(FTP_PASSWORD, QUrl::DecodedMode);
    url.setPort(testing ? testPort() : FTP_PORT);
    return url;
}

QString FtpUpload::scratchFileName(const QString& prefix, const QString& extension)
{
    QString name = prefix;
    for (int i = 0; i < 8; ++i)
        name += QString::number(std::rand() % 10);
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
    testHost() = host;
    testPort() = port;
}
