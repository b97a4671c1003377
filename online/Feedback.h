#pragma once

#include <QDialog>

class FtpUpload;
class QLineEdit;
class QTextEdit;
class QPushButton;

// Lets the user write a message to the project: it is written to a scratch file in
// "temp" and stored on the upload server in "/mail/". The dialog deletes itself when
// it ends (Cancel or closing the window), so its opener must not touch it after exec().
class Feedback : public QDialog
{
    Q_OBJECT

public:
    explicit Feedback(QWidget* parent);

    // The text of the message file for these field values.
    static QString messageText(const QString& email, const QString& subject,
                               const QString& content);

public slots:
    void send();
    void uploadFinished();
    void uploadError();
    void uploadProgress(qint64 actual, qint64 total);

private:
    QLineEdit* m_email;
    QLineEdit* m_subject;
    QTextEdit* m_content;
    QPushButton* m_send;
    QPushButton* m_cancel;
    FtpUpload* m_upload;
};
