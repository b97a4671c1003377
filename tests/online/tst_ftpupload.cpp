#include "TestServers.h"
#include "app/AppPaths.h"
#include "app/Constants.h"
#include "online/FtpUpload.h"
#include "support/PromptScript.h"
#include "support/TestFolder.h"

#include <QNetworkReply>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QtTest>

// The one upload mechanism behind the game upload and the feedback, against the loopback
// FTP server.
class TestFtpUpload : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { QVERIFY2(TestServers::load(), "the online_servers fixture is not up"); }
    void cleanup() { TestServers::reset(); }

    void deploymentAddress()
    {
        const QUrl url = FtpUpload::url("/cheats/", "upload_12345678.nkr");
        QCOMPARE(url.scheme(), QString("ftp"));
        QCOMPARE(url.host(), FTP_HOST.toLower());
        QCOMPARE(url.port(), 21);
        QCOMPARE(url.path(), QString("/cheats/upload_12345678.nkr"));
        QCOMPARE(url.userName(), FTP_USER);
        QCOMPARE(url.password(), FTP_PASSWORD);
    }

    void scratchNames()
    {
        const QString a = FtpUpload::scratchFileName("upload_", ".nkr");
        const QString b = FtpUpload::scratchFileName("upload_", ".nkr");
        QVERIFY2(QRegularExpression("^upload_[0-9]{8}\\.nkr$").match(a).hasMatch(), qPrintable(a));
        QVERIFY(a != b);
    }

    void percentage_data()
    {
        QTest::addColumn<qint64>("actual");
        QTest::addColumn<qint64>("total");
        QTest::addColumn<int>("percent");
        QTest::newRow("quarter") << qint64(512) << qint64(2048) << 25;
        QTest::newRow("fraction dropped") << qint64(2047) << qint64(2048) << 99;
        QTest::newRow("complete") << qint64(2048) << qint64(2048) << 100;
        QTest::newRow("large file") << qint64(3) << qint64(4000000000LL) << 0;
        QTest::newRow("nothing to send") << qint64(0) << qint64(0) << -1;
        QTest::newRow("size unknown") << qint64(10) << qint64(-1) << -1;
    }
    void percentage()
    {
        QFETCH(qint64, actual);
        QFETCH(qint64, total);
        QFETCH(int, percent);
        QCOMPARE(FtpUpload::percentage(actual, total), percent);
    }

    void storesTheFileByteForByte()
    {
        TestFolder folder(false);
        TestServers::useFtp();
        const QString name = FtpUpload::scratchFileName("upload_", ".nkr");
        QByteArray bytes("Name: A \xc3\xa9\nCRC: 1234ABCD\r\n\n");
        bytes += QByteArray(100000, 'x'); // several blocks, so progress is reported
        QVERIFY(TestFolder::writeFile(AppPaths::path("/temp/" + name), bytes));

        FtpUpload upload;
        QSignalSpy finished(&upload, &FtpUpload::uploadFinished);
        QSignalSpy failed(&upload, &FtpUpload::uploadError);
        QSignalSpy progress(&upload, &FtpUpload::uploadProgress);
        QVERIFY(upload.start(AppPaths::path("/temp/" + name), "/cheats/"));
        QVERIFY(upload.isRunning());
        // One file at a time.
        QVERIFY(!upload.start(AppPaths::path("/temp/" + name), "/mail/"));

        QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 20000);
        QCOMPARE(failed.count(), 0);
        QVERIFY(!upload.isRunning());
        QCOMPARE(upload.errorCode(), int(QNetworkReply::NoError));
        QCOMPARE(TestFolder::readFile(TestServers::ftpPath("/cheats/" + name)), bytes);
        QVERIFY(!QFile::exists(TestServers::ftpPath("/mail/" + name)));
        QVERIFY(!progress.isEmpty());
        QCOMPARE(progress.last().at(0).toLongLong(), qint64(bytes.size()));
        // The scratch file is left for the temp folder's removal.
        QVERIFY(QFile::exists(AppPaths::path("/temp/" + name)));
    }

    void failureEndsOnce_data()
    {
        QTest::addColumn<QString>("server");
        QTest::addColumn<int>("code");
        QTest::newRow("login refused")
            << "ftp_refusing" << int(QNetworkReply::AuthenticationRequiredError);
        QTest::newRow("server down") << "closed" << int(QNetworkReply::ConnectionRefusedError);
    }
    void failureEndsOnce()
    {
        QFETCH(QString, server);
        QFETCH(int, code);
        TestFolder folder(false);
        TestServers::useFtp(server);
        const QString path = AppPaths::path("/temp/feedback_00000000.txt");
        QVERIFY(TestFolder::writeFile(path, "From: N/A"));

        FtpUpload upload;
        QSignalSpy finished(&upload, &FtpUpload::uploadFinished);
        QSignalSpy failed(&upload, &FtpUpload::uploadError);
        QVERIFY(upload.start(path, "/mail/"));
        QTRY_COMPARE_WITH_TIMEOUT(failed.count(), 1, 20000);
        QCOMPARE(upload.errorCode(), code);
        QVERIFY(!upload.isRunning());
        // The reply finishes after its error; that must not count as a success, nor
        // report the error a second time.
        QCOMPARE(finished.count(), 0);
        QCOMPARE(failed.count(), 1);
        // Free for the next upload.
        QVERIFY(upload.start(path, "/mail/"));
        QTRY_COMPARE_WITH_TIMEOUT(failed.count(), 2, 20000);
    }

    void missingFileStartsNothing()
    {
        TestFolder folder(false);
        FtpUpload upload;
        QVERIFY(!upload.start(AppPaths::path("/temp/none.nkr"), "/cheats/"));
        QVERIFY(!upload.isRunning());
    }

    void refusesWhileRunning()
    {
        TestFolder folder(false);
        TestServers::useFtp("silent");
        const QString path = AppPaths::path("/temp/upload_00000000.nkr");
        QVERIFY(TestFolder::writeFile(path, "Name: A\nCRC: B"));
        PromptScript prompts;
        {
            FtpUpload upload;
            QVERIFY(!upload.refuseWhileRunning(nullptr));
            QVERIFY(prompts.shown.isEmpty());
            QVERIFY(upload.start(path, "/cheats/"));
            QVERIFY(upload.refuseWhileRunning(nullptr));
            QCOMPARE(prompts.titles(), QStringList{"Upload in progress"});
            // Destroyed in the middle of an upload: nothing may reach it afterwards.
        }
        QCoreApplication::processEvents();
    }
};

QTEST_MAIN(TestFtpUpload)
#include "tst_ftpupload.moc"
