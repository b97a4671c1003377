/*
 * Gives the online tests access to the loopback servers started by the test fixture. The servers'
 * ports are read once from ports.json in the fixture's state folder into a process-wide JSON
 * object, so load() must run before port(), url() or useFtp() give anything but port 0. The other
 * methods point the app's uploads and update checks at these servers, serve files by writing them
 * under www/, and query the HTTP server's counters with a blocking GET.
 */
#include "TestServers.h"

#include "online/FtpUpload.h"
#include "online/Updates.h"

#include <QDir>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QSslCertificate>
#include <QSslConfiguration>
#include <QSslSocket>
#include <QTimer>

namespace {

QJsonObject& ports()
{
    // A function-local static shared by every method, filled by load(). An unknown name gives port
    // 0.
    static QJsonObject object;
    return object;
}

QString stateDir()
{
    return QStringLiteral(NKR_TEST_SERVERS_DIR);
}

} // namespace

bool TestServers::load()
{
    QFile file(stateDir() + "/ports.json");
    if (!file.open(QIODevice::ReadOnly))
        return false;
    ports() = QJsonDocument::fromJson(file.readAll()).object();
    // The file can exist without the servers being up, so having an "ftp" entry is what counts as
    // loaded.
    return ports().contains("ftp");
}

int TestServers::port(const QString& name)
{
    return ports().value(name).toInt();
}

void TestServers::useFtp(const QString& name)
{
    FtpUpload::setServerForTesting("127.0.0.1", port(name));
}

void TestServers::reset()
{
    FtpUpload::setServerForTesting(QString(), 0);
    FtpUpload::setTimeoutForTesting(0);
    Updates::setEndpointsForTesting(QString(), QString());
    Updates::setTimeoutForTesting(0);
}

QString TestServers::ftpPath(const QString& relative)
{
    return stateDir() + "/ftp" + relative;
}

QString TestServers::url(const QString& path, const QString& name)
{
    // Only the name "https" gives the https scheme. Every other name, including FTP ones, builds
    // an http URL on that server's port.
    return QString(name == "https" ? "https" : "http") +
           "://127.0.0.1:" + QString::number(port(name)) + path;
}

bool TestServers::trustHttps()
{
    if (port("https") == 0 || !QSslSocket::supportsSsl())
        return false;
    const QList<QSslCertificate> certificates =
        QSslCertificate::fromPath(stateDir() + "/tls-cert.pem");
    if (certificates.isEmpty())
        return false;
    QSslConfiguration configuration = QSslConfiguration::defaultConfiguration();
    // This changes the default configuration for the rest of the process, so every later TLS
    // connection also accepts the test certificate.
    configuration.addCaCertificates(certificates);
    QSslConfiguration::setDefaultConfiguration(configuration);
    return true;
}

bool TestServers::serve(const QString& path, const QByteArray& bytes)
{
    const QString local = stateDir() + "/www" + path;
    QDir().mkpath(QFileInfo(local).path());
    QFile file(local);
    // Fails on a short write as well as on open, so a partly written file is never reported as
    // served.
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           file.write(bytes) == bytes.size();
}

int TestServers::requestCount(const QString& path)
{
    bool ok = false;
    const int count = get("/__count?path=" + path).toInt(&ok);
    // A timeout or a non-number answer gives an empty or non-numeric body, so -1 stands for "no
    // count" rather than 0.
    return ok ? count : -1;
}

qint64 TestServers::streamedBytes(const QString& path)
{
    bool ok = false;
    const qint64 bytes = get("/__streamed?path=" + path).toLongLong(&ok);
    return ok ? bytes : -1;
}

QByteArray TestServers::get(const QString& path)
{
    QNetworkAccessManager manager;
    QNetworkReply* reply = manager.get(QNetworkRequest(QUrl(url(path))));
    QEventLoop loop;
    QObject::connect(reply, &QNetworkReply::finished, &loop, &QEventLoop::quit);
    // A 10-second limit: whichever comes first, finished or this timer, ends the loop, so a server
    // that doesn't answer can't hang the test.
    QTimer::singleShot(10000, &loop, &QEventLoop::quit);
    loop.exec();
    // An unfinished reply after the timeout gives an empty body rather than partial data.
    const QByteArray body = reply->isFinished() ? reply->readAll() : QByteArray();
    delete reply;
    return body;
}
