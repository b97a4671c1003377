#pragma once

#include <QObject>
#include <QString>
#include <QUrl>

#include <memory>

// Stores one file on the project's FTP upload server under its own name, with the
// built-in account (passive mode, binary). The game upload and the feedback both send
// through this class, one file at a time per owner.
//
// The transfer runs on a worker thread of its own, so the user interface never waits on
// the network; progress and the outcome come back as signals in the owner's thread. A
// server that makes no progress for the time-out ends the upload with an error, and an
// upload counts as sent only once the server has confirmed that it stored the file. The
// upload goes straight to the server, never through a proxy that the environment names.
class FtpUpload : public QObject
{
    Q_OBJECT

public:
    explicit FtpUpload(QObject* parent = nullptr);
    // A running upload is aborted; its signals no longer come.
    ~FtpUpload() override;

    // Opens filePath read-only and starts storing it in directory ("/cheats/", "/mail/"),
    // a folder named from the server's root whatever folder the account logs in to.
    // Returns false when the file cannot be opened or an upload is still running; nothing
    // is sent then.
    bool start(const QString& filePath, const QString& directory);
    // True from a successful start() until its uploadFinished() or uploadError().
    bool isRunning() const;

    // Why the last upload that ended failed, numbered as Qt's network layer numbers it
    // (QNetworkReply::NetworkError: 1 connection refused, 3 host not found, 4 time-out,
    // 201 file refused, 204 login refused, 99 anything else); 0 when it was sent.
    int errorCode() const { return m_errorCode; }
    // The text of the error box: "A network error occured", that number, and what happened
    // in words (e.g. "The upload server refused the login."), one per line.
    QString errorMessage() const;

    // "ftp://" + host + directory + fileName with the account and the port set on it.
    static QUrl url(const QString& directory, const QString& fileName);

    // prefix + 8 random decimal digits + extension, e.g. "upload_40736918.nkr"; the digits
    // differ from one copy of the program to the next.
    static QString scratchFileName(const QString& prefix, const QString& extension);

    // actual * 100 / total with the fraction dropped; -1 when the report carries no
    // usable total (0 of 0 for an empty file, a negative total when the size is unknown).
    static int percentage(qint64 actual, qint64 total);

    // Tests only: send to host:port instead of the deployment server on port 21. An
    // empty host restores the deployment values.
    static void setServerForTesting(const QString& host, int port);
    // Tests only: give up after this many seconds without progress (connecting, waiting
    // for an answer, sending data) instead of 30; 0 restores.
    static void setTimeoutForTesting(int seconds);

signals:
    void uploadProgress(qint64 actual, qint64 total);
    // Exactly one of these two ends every started upload.
    void uploadFinished();
    void uploadError();

private:
    struct Transfer;

    void transferEnded(Transfer* transfer, int code);

    std::unique_ptr<Transfer> m_transfer;
    int m_errorCode = 0;
    QString m_errorReason;
};
