#pragma once

#include <QDialog>

class QLabel;
class QNetworkAccessManager;
class QNetworkReply;
class QProgressBar;
class QTimer;

// Asks the project website for the current version as soon as it is constructed and
// tells the user whether an update exists. Run it with exec(): it deletes itself once
// the answer has been handled, which ends the modal run, so the opener must not touch
// it afterwards. A server that does not answer within the time-out, or sends more than a
// small version file, counts as a failed check; a version file that has moved is
// followed a few times, never from HTTPS down to plain HTTP.
class Updates : public QDialog
{
    Q_OBJECT

public:
    explicit Updates(QWidget* parent);

    // Tests only: fetch the version from versionUrl and offer downloadUrl instead of the
    // project website. Empty texts restore the deployment addresses.
    static void setEndpointsForTesting(const QString& versionUrl, const QString& downloadUrl);
    // Tests only: give up after milliseconds instead of 15 seconds; 0 restores.
    static void setTimeoutForTesting(int milliseconds);

public slots:
    void replyObtained(QNetworkReply* reply);

private:
    void giveUp();
    void checkBodySize();
    bool bodyTooLarge() const;

    QLabel* m_label;
    QProgressBar* m_bar;
    QNetworkAccessManager* m_manager;
    QNetworkReply* m_reply;
    QTimer* m_timer;
    bool m_timedOut = false;
    bool m_bodyTooLarge = false;
    bool m_partAnswer = false; // the time-out came in the middle of the answer
};
