#pragma once

#include <QFile>
#include <QObject>
#include <QString>
#include <QUrl>

class QNetworkAccessManager;
class QNetworkReply;
class QWidget;

// Stores one file on the project's FTP upload server under its own name, with the
// built-in account. The game upload and the feedback both send through this class, one
// file at a time per owner. Each upload gets a fresh network access manager, released
// with its reply as soon as the upload has ended.
class FtpUpload : public QObject
{
    Q_OBJECT

public:
    explicit FtpUpload(QObject* parent = nullptr);
    ~FtpUpload() override;

    // Opens filePath read-only and starts storing it in directory ("/cheats/", "/mail/").
    // Returns false when the file cannot be opened; nothing is sent then. Must not be
    // called while isRunning().
    bool start(const QString& filePath, const QString& directory);
    bool isRunning() const { return m_reply != nullptr; }

    // Shows a message and returns true when an upload is still running, so that the
    // caller does not start another one.
    bool refuseWhileRunning(QWidget* parent) const;

    // The QNetworkReply::NetworkError of the last upload that ended.
    int errorCode() const { return m_errorCode; }

    // "ftp://" + host + directory + fileName with the account and the port set on it.
    static QUrl url(const QString& directory, const QString& fileName);

    // prefix + 8 random decimal digits + extension, e.g. "upload_40736918.nkr".
    static QString scratchFileName(const QString& prefix, const QString& extension);

    // actual * 100 / total with the fraction dropped; -1 when the report carries no
    // usable total (Qt reports 0 of 0 for an upload that failed before sending, and a
    // total of -1 when it cannot tell the size).
    static int percentage(qint64 actual, qint64 total);

    // Tests only: send to host:port instead of the deployment server on port 21. An
    // empty host restores the deployment values.
    static void setServerForTesting(const QString& host, int port);

signals:
    void uploadProgress(qint64 actual, qint64 total);
    // Exactly one of these two ends every started upload.
    void uploadFinished();
    void uploadError();

private slots:
    void replyFinished();

private:
    void release();

    QNetworkAccessManager* m_manager = nullptr;
    QNetworkReply* m_reply = nullptr;
    QFile m_file;
    int m_errorCode = 0;
};
