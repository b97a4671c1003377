/*
 * Tests the feedback dialog against the loopback FTP server. Each test fills the dialog's named
 * fields, clicks Send, and checks the prompts scripted by PromptScript, the message files written
 * to the app's temp folder and the copies received in the server's /mail/ folder. init() points
 * uploads at "ftp" before every test and cleanup() restores the endpoints, so tests that switch to
 * "ftp_refusing" or "silent" don't affect later ones. Uploads run in the event loop, so results
 * are awaited with QTRY_ macros that allow up to 20 seconds.
 */
#include "TestServers.h"
#include "app/data/AppPaths.h"
#include "library/MenuBar.h"
#include "online/Feedback.h"
#include "online/FtpUpload.h"
#include "support/data/TestFolder.h"
#include "support/ui/PromptScript.h"

#include <QAction>
#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QTextEdit>
#include <QtTest>

class TestFeedback : public QObject
{
    Q_OBJECT

    // The message files in "temp", oldest name first.
    static QStringList messageFiles()
    {
        // Sorting by name, the default, gives the order the comment states.
        return QDir(AppPaths::path("/temp")).entryList({"feedback_*.txt"}, QDir::Files);
    }

    static void fill(Feedback& dialog, const QString& email, const QString& subject,
                     const QString& content)
    {
        dialog.findChild<QLineEdit*>("email")->setText(email);
        dialog.findChild<QLineEdit*>("subject")->setText(subject);
        dialog.findChild<QTextEdit*>("content")->setPlainText(content);
    }

    static void clickSend(Feedback& dialog)
    {
        QTest::mouseClick(dialog.findChild<QPushButton*>("send"), Qt::LeftButton);
    }

private slots:
    // Fails the whole run at once if the servers aren't up, instead of each test timing out on its
    // own.
    void initTestCase() { QVERIFY2(TestServers::load(), "the online_servers fixture is not up"); }
    void init() { TestServers::useFtp(); }
    void cleanup() { TestServers::reset(); }

    void emptyFieldsAreRefusedInOrder_data()
    {
        QTest::addColumn<QString>("subject");
        QTest::addColumn<QString>("content");
        QTest::addColumn<QString>("text");
        // The "both empty" row shows that the subject is checked first: its message is the subject
        // one, and only one box is shown.
        QTest::newRow("both empty") << ""
                                    << ""
                                    << "You must define the subject";
        QTest::newRow("no subject") << ""
                                    << "Thanks"
                                    << "You must define the subject";
        QTest::newRow("no content") << "Hello"
                                    << ""
                                    << "You must fill the content field";
    }
    void emptyFieldsAreRefusedInOrder()
    {
        QFETCH(QString, subject);
        QFETCH(QString, content);
        QFETCH(QString, text);
        TestFolder folder(false);
        PromptScript prompts;
        Feedback dialog(nullptr);
        fill(dialog, "me@example.org", subject, content);
        clickSend(dialog);
        QCOMPARE(prompts.shown.size(), 1);
        QCOMPARE(prompts.shown.first().kind, Prompt::Information);
        QCOMPARE(prompts.shown.first().title, QString("Empty field"));
        QCOMPARE(prompts.shown.first().text, text);
        QCOMPARE(prompts.shown.first().parent, &dialog);
        // A refused send writes no message file at all.
        QVERIFY(messageFiles().isEmpty());
    }

    void sendsTheMessage_data()
    {
        QTest::addColumn<QString>("email");
        QTest::addColumn<QString>("content");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("no address")
            << ""
            << "Thanks" << QByteArray("From: N/A\nSubject: Hello\n\nThanks");
        // The address is written as typed: its leading space gives two spaces after "From:". The
        // content's trailing spaces and inner newlines are kept, and the content is not trimmed.
        QTest::newRow("address, several lines, spaces only")
            << " me@example.org"
            << "line 1\nline 2\n   "
            << QByteArray("From:  me@example.org\nSubject: Hello\n\nline 1\nline 2\n   ");
    }
    void sendsTheMessage()
    {
        QFETCH(QString, email);
        QFETCH(QString, content);
        QFETCH(QByteArray, expected);
        TestFolder folder(false);
        PromptScript prompts;
        Feedback dialog(nullptr);
        dialog.show();
        fill(dialog, email, "Hello", content);
        clickSend(dialog);
        QTRY_COMPARE_WITH_TIMEOUT(prompts.titles(), QStringList{"Done"}, 20000);
        QCOMPARE(prompts.shown.first().text, QString("Your message has been sent"));

        const QStringList files = messageFiles();
        QCOMPARE(files.size(), 1);
        // The name is "feedback_" plus 8 digits, and the same name is used for the temp file and
        // for the file on the server.
        QVERIFY(QRegularExpression("^feedback_[0-9]{8}\\.txt$").match(files.first()).hasMatch());
        QCOMPARE(TestFolder::readFile(AppPaths::path("/temp/" + files.first())), expected);
        QCOMPARE(TestFolder::readFile(TestServers::ftpPath("/mail/" + files.first())), expected);
        // After a successful upload the title keeps its last percentage, 100%.
        QCOMPARE(dialog.windowTitle(), QString("NKR - Uploading feedback...(100%)"));
        // The dialog stays open with its fields.
        QVERIFY(dialog.isVisible());
        QCOMPARE(dialog.findChild<QLineEdit*>("subject")->text(), QString("Hello"));
    }

    void secondSendSendsASecondFile()
    {
        TestFolder folder(false);
        PromptScript prompts;
        Feedback dialog(nullptr);
        fill(dialog, "", "Hello", "first");
        clickSend(dialog);
        // While the first message is on its way, a second one is refused.
        clickSend(dialog);
        QCOMPARE(prompts.titles(), QStringList{"Upload in progress"});
        QCOMPARE(prompts.shown.first().kind, Prompt::Information);
        QCOMPARE(prompts.shown.first().text,
                 QString("An upload is already running.\nPlease wait until it has finished."));
        QCOMPARE(prompts.shown.first().parent, &dialog);
        // QTRY_ waits until the first upload is confirmed before the second send, which would
        // otherwise be refused as well.
        QTRY_COMPARE_WITH_TIMEOUT(prompts.titles().count("Done"), 1, 20000);
        dialog.findChild<QTextEdit*>("content")->setPlainText("second");
        clickSend(dialog);
        QTRY_COMPARE_WITH_TIMEOUT(prompts.titles().count("Done"), 2, 20000);

        const QStringList files = messageFiles();
        QCOMPARE(files.size(), 2);
        QByteArrayList received;
        for (const QString& name : files)
            received << TestFolder::readFile(TestServers::ftpPath("/mail/" + name));
        // Sorted because the file-name order need not match the send order. The check is only that
        // each message arrived once.
        std::sort(received.begin(), received.end());
        QCOMPARE(received, (QByteArrayList{"From: N/A\nSubject: Hello\n\nfirst",
                                           "From: N/A\nSubject: Hello\n\nsecond"}));
    }

    void networkErrorIsShownOnce()
    {
        TestFolder folder(false);
        TestServers::useFtp("ftp_refusing");
        PromptScript prompts;
        Feedback dialog(nullptr);
        fill(dialog, "", "Hello", "Thanks");
        clickSend(dialog);
        QTRY_VERIFY_WITH_TIMEOUT(!prompts.shown.isEmpty(), 20000);
        // Processing events after the first prompt lets a second error box appear if the failure
        // were reported twice.
        QCoreApplication::processEvents();
        QCOMPARE(prompts.titles(), QStringList{"An error occured"});
        QCOMPARE(prompts.shown.first().kind, Prompt::Warning);
        QCOMPARE(prompts.shown.first().text,
                 QString("A network error occured\n204\nThe upload server refused the login."));
        QCOMPARE(prompts.shown.first().parent, &dialog);
        // A failed upload reports no percentage.
        QCOMPARE(dialog.windowTitle(), QString("Send Feedback"));
    }

    void progressInTheTitle_data()
    {
        QTest::addColumn<qint64>("actual");
        QTest::addColumn<qint64>("total");
        QTest::addColumn<QString>("title");
        // 300 of 600 gives 50%. A total of 0 or below has no meaningful percentage, so the title
        // stays "Send Feedback".
        QTest::newRow("half") << qint64(300) << qint64(600) << "NKR - Uploading feedback...(50%)";
        QTest::newRow("nothing to send") << qint64(0) << qint64(0) << "Send Feedback";
        QTest::newRow("size unknown") << qint64(300) << qint64(-1) << "Send Feedback";
    }
    void progressInTheTitle()
    {
        QFETCH(qint64, actual);
        QFETCH(qint64, total);
        QFETCH(QString, title);
        TestFolder folder(false);
        Feedback dialog(nullptr);
        dialog.uploadProgress(actual, total);
        QCOMPARE(dialog.windowTitle(), title);
    }

    void opensWithTheAddressFieldFocused()
    {
        TestFolder folder(false);
        Feedback dialog(nullptr);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        QTRY_COMPARE(QApplication::focusWidget(), dialog.findChild<QLineEdit*>("email"));
    }

    // However the dialog ends, also while a message is on its way or after it arrived,
    // it is deleted once and the upload's answer never reaches it afterwards.
    void dialogDeletesItselfOnce_data()
    {
        QTest::addColumn<bool>("cancel");
        QTest::addColumn<QString>("upload"); // "", "running" or "sent"
        QTest::newRow("Cancel") << true << "";
        QTest::newRow("window closed") << false << "";
        QTest::newRow("Cancel while sending") << true << "running";
        QTest::newRow("window closed while sending") << false << "running";
        QTest::newRow("window closed after sending") << false << "sent";
    }
    void dialogDeletesItselfOnce()
    {
        QFETCH(bool, cancel);
        QFETCH(QString, upload);
        TestFolder folder(false);
        // The silent server never answers, so the upload is still running at the end.
        TestServers::useFtp(upload == "running" ? "silent" : "ftp");
        PromptScript prompts;
        QWidget parent;
        // QPointer becomes null when the dialog is deleted, so the test can see the deletion
        // without touching a dangling pointer.
        QPointer<Feedback> dialog = new Feedback(&parent);
        QCOMPARE(dialog->windowTitle(), QString("Send Feedback"));
        // A zero-delay timer runs inside exec()'s event loop, which is where the dialog must be
        // filled and closed.
        QTimer::singleShot(0, dialog, [dialog, cancel, upload, &prompts] {
            if (!upload.isEmpty()) {
                fill(*dialog, "", "Hello", "Thanks");
                clickSend(*dialog);
            }
            // Closed whatever happens, so that exec() returns; the box is checked below.
            if (upload == "sent" &&
                !QTest::qWaitFor([&prompts] { return !prompts.shown.isEmpty(); }, 20000))
                qWarning("the message was not sent in time");
            if (cancel)
                QTest::mouseClick(dialog->findChild<QPushButton*>("cancel"), Qt::LeftButton);
            else
                dialog->close();
        });
        // Blocks until the lambda closes the dialog, then the dialog's deletion is awaited below.
        dialog->exec();
        QTRY_VERIFY(dialog.isNull());
        QVERIFY(parent.findChildren<Feedback*>().isEmpty());
        // Only an upload that finished before closing shows "Done". A running upload against the
        // silent server never answers, so its closed dialog gets no prompt.
        QCOMPARE(prompts.titles(), upload == "sent" ? QStringList{"Done"} : QStringList());
    }

    void menuEntryRunsTheDialog()
    {
        TestFolder folder(false);
        MenuBar bar(nullptr);
        bool shown = false;
        // The menu action blocks in the modal dialog, so the check and the Cancel click have to
        // run from inside that loop.
        QTimer::singleShot(0, &bar, [&bar, &shown] {
            Feedback* dialog = bar.findChild<Feedback*>();
            shown = dialog && dialog->isModal() && dialog->isVisible();
            if (dialog)
                QTest::mouseClick(dialog->findChild<QPushButton*>("cancel"), Qt::LeftButton);
        });
        bar.findChild<QAction*>("menuFeedbackAction")->trigger();
        QVERIFY(shown);
        // The dialog is deleted after Cancel, not just hidden, so no Feedback child is left under
        // the menu bar.
        QTRY_VERIFY(bar.findChildren<Feedback*>().isEmpty());
    }
};

QTEST_MAIN(TestFeedback)
#include "tst_feedback.moc"
