#include "TestServers.h"
#include "app/data/AppPaths.h"
#include "app/data/Constants.h"
#include "online/FtpUpload.h"
#include "support/data/TestFolder.h"

#include <QRegularExpression>
#include <QSignalSpy>
#include <QtTest>
#include <cstdlib>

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

    // Two copies of the program started in the same second seed the C library's generator
    // alike (start-up seeds it with the time); their uploads must still get names of
    // their own, or one replaces the other on the server.
    void scratchNames()
    {
        std::srand(1);
        const QString a = FtpUpload::scratchFileName("upload_", ".nkr");
        std::srand(1);
        const QString b = FtpUpload::scratchFileName("upload_", ".nkr");
        QVERIFY2(QRegularExpression("^upload_[0-9]{8}\\.nkr$").match(a).hasMatch(), qPrintable(a));
        QVERIFY2(QRegularExpression("^upload_[0-9]{8}\\.nkr$").match(b).hasMatch(), qPrintable(b));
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

    // A server that refuses HELP is an ordinary server for this upload: the file is
    // stored, and only then reported as sent.
    void storesTheFileByteForByte_data()
    {
        QTest::addColumn<QString>("server");
        QTest::newRow("upload server") << "ftp";
        QTest::newRow("HELP refused") << "ftp_nohelp";
    }
    void storesTheFileByteForByte()
    {
        QFETCH(QString, server);
        TestFolder folder(false);
        TestServers::useFtp(server);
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
        QCOMPARE(upload.errorCode(), 0);
        QCOMPARE(TestFolder::readFile(TestServers::ftpPath("/cheats/" + name)), bytes);
        QVERIFY(!QFile::exists(TestServers::ftpPath("/mail/" + name)));
        // "/cheats/" from the root, not from the folder the session starts in.
        QVERIFY(!QFile::exists(TestServers::ftpPath("/login/cheats/" + name)));
        QVERIFY(!progress.isEmpty());
        for (const QList<QVariant>& report : progress)
            QCOMPARE(report.at(1).toLongLong(), qint64(bytes.size()));
        QCOMPARE(progress.last().at(0).toLongLong(), qint64(bytes.size()));
        // The scratch file is left for the temp folder's removal.
        QVERIFY(QFile::exists(AppPaths::path("/temp/" + name)));
    }

    // Proxy settings of the environment are not for the upload: through a proxy the
    // account would go to a stranger, and the proxy's own answer is no confirmation
    // from the upload server.
    void proxyVariablesAreIgnored_data()
    {
        QTest::addColumn<QByteArray>("variable");
        QTest::newRow("ftp_proxy") << QByteArray("ftp_proxy");
        QTest::newRow("all_proxy") << QByteArray("all_proxy");
        QTest::newRow("ALL_PROXY") << QByteArray("ALL_PROXY");
    }
    void proxyVariablesAreIgnored()
    {
        QFETCH(QByteArray, variable);
        TestFolder folder(false);
        TestServers::useFtp();
        const QString name = FtpUpload::scratchFileName("upload_", ".nkr");
        const QString path = AppPaths::path("/temp/" + name);
        QVERIFY(TestFolder::writeFile(path, "Name: A\nCRC: 1234ABCD"));
        const int proxied = TestServers::requestCount("/__proxy");
        QVERIFY(proxied >= 0);

        // Set for this test only; a no_proxy of the machine that spares the loopback
        // address would hide the proxy.
        struct Variable
        {
            const QByteArray name;
            const bool wasSet;
            const QByteArray old;
            Variable(const QByteArray& variableName, const QByteArray& value)
                : name(variableName), wasSet(qEnvironmentVariableIsSet(name.constData())),
                  old(qgetenv(name.constData()))
            {
                if (value.isNull())
                    qunsetenv(name.constData());
                else
                    qputenv(name.constData(), value);
            }
            ~Variable()
            {
                if (wasSet)
                    qputenv(name.constData(), old);
                else
                    qunsetenv(name.constData());
            }
        };
        const Variable proxy(variable, TestServers::url("").toUtf8());
        const Variable noProxy("no_proxy", QByteArray());
        const Variable noProxyUpper("NO_PROXY", QByteArray());
        FtpUpload upload;
        QSignalSpy finished(&upload, &FtpUpload::uploadFinished);
        QSignalSpy failed(&upload, &FtpUpload::uploadError);
        QVERIFY(upload.start(path, "/cheats/"));
        QTRY_VERIFY_WITH_TIMEOUT(finished.count() + failed.count() == 1, 20000);

        QCOMPARE(TestServers::requestCount("/__proxy"), proxied);
        QCOMPARE(failed.count(), 0);
        QCOMPARE(TestFolder::readFile(TestServers::ftpPath("/cheats/" + name)),
                 QByteArray("Name: A\nCRC: 1234ABCD"));
    }

    // The error is numbered as Qt's network layer numbers it (QNetworkReply::NetworkError)
    // and told in words.
    void failureEndsOnce_data()
    {
        QTest::addColumn<QString>("server");
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("reason");
        QTest::newRow("login refused")
            << "ftp_refusing" << 204 << "The upload server refused the login.";
        QTest::newRow("server down")
            << "closed" << 1 << "The upload server refused the connection.";
        QTest::newRow("file refused")
            << "ftp_readonly" << 201 << "The upload server refused the file.";
        QTest::newRow("unknown host")
            << "" << 3 << "The upload server could not be found. Is the computer online?";
    }
    void failureEndsOnce()
    {
        QFETCH(QString, server);
        QFETCH(int, code);
        QFETCH(QString, reason);
        TestFolder folder(false);
        if (server.isEmpty())
            FtpUpload::setServerForTesting("nkr-host.invalid", 21);
        else
            TestServers::useFtp(server);
        const QString path = AppPaths::path("/temp/feedback_00000000.txt");
        QVERIFY(TestFolder::writeFile(path, "From: N/A"));

        FtpUpload upload;
        QSignalSpy finished(&upload, &FtpUpload::uploadFinished);
        QSignalSpy failed(&upload, &FtpUpload::uploadError);
        QSignalSpy progress(&upload, &FtpUpload::uploadProgress);
        QVERIFY(upload.start(path, "/mail/"));
        QTRY_COMPARE_WITH_TIMEOUT(failed.count(), 1, 20000);
        QCOMPARE(upload.errorCode(), code);
        QCOMPARE(upload.errorMessage(),
                 "A network error occured\n" + QString::number(code) + "\n" + reason);
        QVERIFY(!upload.isRunning());
        QCoreApplication::processEvents();
        QCOMPARE(finished.count(), 0);
        QCOMPARE(failed.count(), 1);
        // Nothing was stored, so no progress was reported.
        QVERIFY(progress.isEmpty());
        QVERIFY(!QFile::exists(TestServers::ftpPath("/mail/feedback_00000000.txt")));
        // Free for the next upload.
        QVERIFY(upload.start(path, "/mail/"));
        QTRY_COMPARE_WITH_TIMEOUT(failed.count(), 2, 20000);
    }

    // A server that stops answering, drops the session or never confirms the stored file
    // ends the upload with an error within the time-out, and the next upload goes through.
    void misbehavingServerFailsInTime_data()
    {
        QTest::addColumn<QString>("server");
        QTest::addColumn<int>("size");
        QTest::addColumn<int>("code"); // QNetworkReply::NetworkError
        const int timedOut = 4;        // TimeoutError
        const int other = 99;          // UnknownNetworkError
        QTest::newRow("never greets") << "silent" << 1000 << timedOut;
        QTest::newRow("drops the session during the data") << "ftp_closing" << 1000000 << other;
        QTest::newRow("drops the session instead of confirming")
            << "ftp_unconfirmed" << 100000 << other;
        // More than the socket buffers hold: the sending itself stops.
        QTest::newRow("stalls the data connection") << "ftp_stalling" << 16000000 << timedOut;
        // All of it fits in the socket buffers: the confirmation never comes.
        QTest::newRow("stalls before confirming") << "ftp_stalling" << 1000 << timedOut;
    }
    void misbehavingServerFailsInTime()
    {
        QFETCH(QString, server);
        QFETCH(int, size);
        QFETCH(int, code);
        TestFolder folder(false);
        TestServers::useFtp(server);
        FtpUpload::setTimeoutForTesting(2);
        const QString name = FtpUpload::scratchFileName("upload_", ".nkr");
        const QString path = AppPaths::path("/temp/" + name);
        const QByteArray bytes(size, 'n');
        QVERIFY(TestFolder::writeFile(path, bytes));

        FtpUpload upload;
        QSignalSpy finished(&upload, &FtpUpload::uploadFinished);
        QSignalSpy failed(&upload, &FtpUpload::uploadError);
        QElapsedTimer clock;
        clock.start();
        QVERIFY(upload.start(path, "/cheats/"));
        QTRY_COMPARE_WITH_TIMEOUT(failed.count(), 1, 20000);
        // The time-out, plus the few seconds over which libcurl averages the speed.
        QVERIFY2(clock.elapsed() < 15000, qPrintable(QString::number(clock.elapsed())));
        QCOMPARE(finished.count(), 0);
        QVERIFY(!upload.isRunning());
        QCOMPARE(upload.errorCode(), code);
        if (code == 4) // TimeoutError
            QVERIFY2(
                upload.errorMessage().endsWith("\nThe upload server did not answer for 2 seconds."),
                qPrintable(upload.errorMessage()));
        else
            QVERIFY2(upload.errorMessage().startsWith("A network error occured\n99\nThe upload "
                                                      "failed: "),
                     qPrintable(upload.errorMessage()));

        TestServers::useFtp();
        QVERIFY(upload.start(path, "/mail/"));
        QTRY_COMPARE_WITH_TIMEOUT(finished.count(), 1, 20000);
        QCOMPARE(failed.count(), 1);
        QCOMPARE(TestFolder::readFile(TestServers::ftpPath("/mail/" + name)), bytes);
    }

    void missingFileStartsNothing()
    {
        TestFolder folder(false);
        FtpUpload upload;
        QVERIFY(!upload.start(AppPaths::path("/temp/none.nkr"), "/cheats/"));
        QVERIFY(!upload.isRunning());
    }

    // Destroyed in the middle of an upload, with the deployment time-out far away: the
    // transfer is aborted at once and nothing reaches the owner afterwards.
    void destroyedWhileRunning_data()
    {
        QTest::addColumn<QString>("server");
        QTest::addColumn<int>("size");
        QTest::newRow("connecting to a silent server") << "silent" << 1000;
        QTest::newRow("sending into a stalled connection") << "ftp_stalling" << 16000000;
        QTest::newRow("waiting for the confirmation") << "ftp_stalling" << 1000;
    }
    void destroyedWhileRunning()
    {
        QFETCH(QString, server);
        QFETCH(int, size);
        TestFolder folder(false);
        TestServers::useFtp(server);
        const QString path = AppPaths::path("/temp/upload_00000000.nkr");
        QVERIFY(TestFolder::writeFile(path, QByteArray(size, 'n')));
        int outcomes = 0;
        auto* upload = new FtpUpload;
        connect(upload, &FtpUpload::uploadFinished, this, [&outcomes] { ++outcomes; });
        connect(upload, &FtpUpload::uploadError, this, [&outcomes] { ++outcomes; });
        QSignalSpy progress(upload, &FtpUpload::uploadProgress);
        QVERIFY(upload->start(path, "/cheats/"));
        // Against the stalling server, wait until the data is on its way or all sent.
        if (server == "ftp_stalling")
            QTRY_VERIFY_WITH_TIMEOUT(!progress.isEmpty(), 20000);
        QElapsedTimer clock;
        clock.start();
        delete upload;
        QVERIFY2(clock.elapsed() < 3000, qPrintable(QString::number(clock.elapsed())));
        QCoreApplication::processEvents();
        QCOMPARE(outcomes, 0);
    }
};

QTEST_MAIN(TestFtpUpload)
#include "tst_ftpupload.moc"
