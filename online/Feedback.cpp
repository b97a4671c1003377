/*
 * Builds the feedback dialog and sends its message: send() checks the fields, writes the text to a
 * scratch file under "/temp/" and hands it to an FtpUpload for "/mail/". The uploader then reports
 * back through three slots, as a percentage in the window title and a message box for the outcome.
 */
#include "online/Feedback.h"

#include "app/data/AppPaths.h"
#include "app/ui/Prompt.h"
#include "online/FtpUpload.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSaveFile>
#include <QTextEdit>
#include <QVBoxLayout>

Feedback::Feedback(QWidget* parent) : QDialog(parent, Qt::Dialog)
{
    setModal(true);
    setWindowTitle("Send Feedback");
    setWindowIcon(QIcon(":/icons/feedback"));
    setFont(QFont("Verdana", 10, QFont::Normal, false));

    auto* emailLabel = new QLabel("Your email address:", this);
    m_email = new QLineEdit(this);
    m_email->setObjectName("email");
    m_email->setPlaceholderText("Required only if you want to be answered");
    auto* aboutYou = new QGroupBox("About You", this);
    auto* aboutYouLayout = new QHBoxLayout(aboutYou);
    aboutYouLayout->addWidget(emailLabel);
    aboutYouLayout->addWidget(m_email);

    auto* subjectLabel = new QLabel("Subject:", this);
    m_subject = new QLineEdit(this);
    m_subject->setObjectName("subject");
    auto* contentLabel = new QLabel("Content:", this);
    m_content = new QTextEdit(this);
    m_content->setObjectName("content");
    m_content->setPlaceholderText("Please write in English or French");
    auto* message = new QGroupBox("About what you want to say", this);
    auto* messageLayout = new QGridLayout(message);
    messageLayout->addWidget(subjectLabel, 0, 0, 1, 1);
    messageLayout->addWidget(m_subject, 0, 1, 1, 1);
    messageLayout->addWidget(contentLabel, 1, 0, 1, 1);
    messageLayout->addWidget(m_content, 1, 1, 1, 1);

    m_send = new QPushButton(QIcon(":/icons/ok"), "Send", this);
    m_send->setObjectName("send");
    m_cancel = new QPushButton(QIcon(":/icons/ko"), "Cancel", this);
    m_cancel->setObjectName("cancel");
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(m_send);
    buttons->addWidget(m_cancel);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(aboutYou);
    layout->addWidget(message);
    layout->addLayout(buttons);

    // The uploader is a child of the dialog, so deleting the dialog aborts a running upload and
    // none of its signals reach these slots afterwards.
    m_upload = new FtpUpload(this);
    connect(m_upload, &FtpUpload::uploadFinished, this, &Feedback::uploadFinished);
    connect(m_upload, &FtpUpload::uploadError, this, &Feedback::uploadError);
    connect(m_upload, &FtpUpload::uploadProgress, this, &Feedback::uploadProgress);

    connect(m_send, &QPushButton::clicked, this, &Feedback::send);
    // Cancel deletes the dialog at once, which ends its modal run; closing the window
    // finishes it first. Either way the deletion happens once.
    connect(m_cancel, &QPushButton::clicked, this, &QObject::deleteLater);
    connect(this, &QDialog::finished, this, &QObject::deleteLater);

    m_email->setFocus(Qt::OtherFocusReason);
}

// Example: email "", subject "Hi", content "x" gives "From: N/A\nSubject: Hi\n\nx"; an empty email
// becomes "N/A".
QString Feedback::messageText(const QString& email, const QString& subject, const QString& content)
{
    return "From: " + (email.isEmpty() ? QString("N/A") : email) + "\nSubject: " + subject +
           "\n\n" + content;
}

void Feedback::send()
{
    // Checked first, so a second click during an upload writes no new scratch file.
    if (m_upload->isRunning()) {
        Prompt::information(this, "Upload in progress",
                            "An upload is already running.\nPlease wait until it has finished.");
        return;
    }
    if (m_subject->text().isEmpty()) {
        Prompt::information(this, "Empty field", "You must define the subject");
        return;
    }
    if (m_content->toPlainText().isEmpty()) {
        Prompt::information(this, "Empty field", "You must fill the content field");
        return;
    }

    // Eight random digits name the file both locally and on the server, where start() stores it
    // under its own file name.
    const QString name = FtpUpload::scratchFileName("feedback_", ".txt");
    const QString path = AppPaths::path("/temp/" + name);
    const QByteArray bytes =
        messageText(m_email->text(), m_subject->text(), m_content->toPlainText()).toLocal8Bit();
    QSaveFile file(path);
    // QSaveFile replaces the target only on commit(), so a short write leaves no partial message
    // file; each step runs only if the one before succeeded.
    const bool written =
        file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit();
    // A file that cannot be written and a start() that returns false, for example because the file
    // will not open, both end in this same box.
    if (!written || !m_upload->start(path, "/mail/"))
        Prompt::critical(this, "Cannot open file", "Cannot open the temp file");
}

void Feedback::uploadFinished()
{
    Prompt::information(this, "Done", "Your message has been sent");
}

void Feedback::uploadError()
{
    Prompt::warning(this, "An error occured", m_upload->errorMessage());
}

void Feedback::uploadProgress(qint64 actual, qint64 total)
{
    // percentage() returns -1 for a total of zero or less, or an actual outside 0..total, and the
    // title then stays as it was; 512 of 2048 bytes gives 25, shown as "(25%)".
    const int percent = FtpUpload::percentage(actual, total);
    if (percent >= 0)
        setWindowTitle("NKR - Uploading feedback...(" + QString::number(percent) + "%)");
}
