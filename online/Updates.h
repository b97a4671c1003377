#pragma once

#include <QDialog>

class QLabel;
class QNetworkReply;
class QProgressBar;

// Asks the project website for the current version as soon as it is constructed and
// tells the user whether an update exists. Run it with exec(): it deletes itself once
// the answer has been handled, which ends the modal run, so the opener must not touch
// it afterwards. A server that does not answer within the time-out, or sends more than a
// small version file, counts as a failed check; a version file that has moved is
// followed a few times, never from HTTPS down to plain HTTP. Closing the dialog before the
// answer does not cancel the check: the answer is shown when it comes, over the opener
// once the opener has deleted the dialog.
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
    // Shows the answer over the dialog and ends it; the check calls it when the answer has
    // come while the dialog is still there.
    void replyObtained(QNetworkReply* reply);

private:
    struct Check;

    QLabel* m_label;
    QProgressBar* m_bar;
    Check* m_check; // not owned: see Check in Updates.cpp
};
