#include "TestServers.h"
#include "app/data/Settings.h"
#include "app/ui/ModalRun.h"
#include "library/MainWindow.h"
#include "library/MenuBar.h"
#include "online/Updates.h"
#include "support/data/TestFolder.h"
#include "support/ui/PromptScript.h"

#include <QAction>
#include <QDesktopServices>
#include <QLabel>
#include <QNetworkAccessManager>
#include <QPointer>
#include <QProgressBar>
#include <QtTest>

// Catches the addresses the program asks the desktop to open.
class UrlCatcher : public QObject
{
    Q_OBJECT
public:
    UrlCatcher() { QDesktopServices::setUrlHandler("http", this, "open"); }
    ~UrlCatcher() override { QDesktopServices::unsetUrlHandler("http"); }
    QList<QUrl> opened;
public slots:
    void open(const QUrl& url) { opened.append(url); }
};

// Also notes whether the window behind the update dialog had its menu bar yet.
class StartupPrompts : public PromptScript
{
public:
    bool menuBarExisted = false;
    QVariant answer(const Prompt::Request& request) override
    {
        if (request.title == "No updates available" && request.parent)
            menuBarExisted = !request.parent->parentWidget()->findChildren<MenuBar*>().isEmpty();
        return PromptScript::answer(request);
    }
};

class TestUpdates : public QObject
{
    Q_OBJECT

    // Runs one check the way the menu does and returns once the dialog is gone.
    static void runCheck()
    {
        QWidget parent;
        QPointer<Updates> dialog = new Updates(&parent);
        QCOMPARE(dialog->windowTitle(), QString("NKR - Updates"));
        QCOMPARE(dialog->findChild<QLabel*>("label")->text(), QString("Searching for updates..."));
        QCOMPARE(dialog->findChild<QProgressBar*>("progress")->value(), 0);
        dialog->exec();
        QTRY_VERIFY(dialog.isNull());
    }

    bool m_https = false;

private slots:
    void initTestCase()
    {
        QVERIFY2(TestServers::load(), "the online_servers fixture is not up");
        m_https = TestServers::trustHttps();
        QVERIFY(TestServers::serve("/updates/big.txt", QByteArray(100 * 1024, '2')));
    }
    void init()
    {
        Updates::setEndpointsForTesting(TestServers::url("/updates/version.txt"),
                                        TestServers::url("/downloads/nkr/"));
    }
    void cleanup() { TestServers::reset(); }

    void answer_data()
    {
        QTest::addColumn<QByteArray>("body");
        QTest::addColumn<int>("button");
        QTest::addColumn<QString>("title");
        QTest::addColumn<int>("opened");
        const int yes = QMessageBox::Yes;
        const int no = QMessageBox::No;
        const QString none = "No updates available";
        const QString update = "An update is available";
        const QString failed = "Update check failed";
        QTest::newRow("same version") << QByteArray("21.03") << yes << none << 0;
        QTest::newRow("same version, line break") << QByteArray("21.03\n") << yes << none << 0;
        QTest::newRow("same version, CR LF, blanks")
            << QByteArray(" 21.03 \r\n") << yes << none << 0;
        QTest::newRow("newer, Yes") << QByteArray("21.04") << yes << update << 1;
        QTest::newRow("newer, No") << QByteArray("21.04\n") << no << update << 0;
        QTest::newRow("older, Yes") << QByteArray("20.12") << yes << update << 1;
        // Compared as text: whatever short line differs from this version is another one.
        QTest::newRow("with a letter, Yes") << QByteArray("21.04b") << yes << update << 1;
        QTest::newRow("words, CR LF") << QByteArray("v22 beta\r\n") << no << update << 0;
        QTest::newRow("two lines") << QByteArray("21.04\n21.05") << yes << failed << 0;
        QTest::newRow("short HTML") << QByteArray("<b>21.04</b>") << yes << failed << 0;
        QTest::newRow("HTML page")
            << QByteArray("<html><body>Welcome</body></html>") << yes << failed << 0;
        QTest::newRow("empty") << QByteArray("") << yes << failed << 0;
        QTest::newRow("long number") << QByteArray("2103210321032103210321") << yes << failed << 0;
    }
    void answer()
    {
        QFETCH(QByteArray, body);
        QFETCH(int, button);
        QFETCH(QString, title);
        QFETCH(int, opened);
        QVERIFY(TestServers::serve("/updates/version.txt", body));
        UrlCatcher urls;
        PromptScript prompts;
        prompts.answer(QMessageBox::StandardButton(button));
        runCheck();
        QCOMPARE(prompts.titles(), QStringList{title});
        const Prompt::Request shown = prompts.shown.first();
        if (title == "No updates available") {
            QCOMPARE(shown.kind, Prompt::Information);
            QCOMPARE(shown.text, QString("No updates found"));
        } else if (title == "An update is available") {
            QCOMPARE(shown.kind, Prompt::Question);
            QCOMPARE(shown.text,
                     QString("An update is available. Do you want to download it now?"));
            QCOMPARE(shown.buttons, QMessageBox::Yes | QMessageBox::No);
        } else {
            QCOMPARE(shown.kind, Prompt::Warning);
            QVERIFY2(shown.text.startsWith("Could not check for updates.\n"),
                     qPrintable(shown.text));
        }
        QCOMPARE(urls.opened.size(), opened);
        if (opened)
            QCOMPARE(urls.opened.first(), QUrl(TestServers::url("/downloads/nkr/")));
    }

    // A check that could not ask the server says so, with the reason, instead of
    // reporting that there is no update.
    void failedRequest_data()
    {
        QTest::addColumn<QString>("url");
        QTest::addColumn<QString>("reason");
        QTest::newRow("404") << TestServers::url("/status/404") << "404";
        QTest::newRow("500") << TestServers::url("/status/500") << "500";
        QTest::newRow("missing file") << TestServers::url("/updates/none.txt") << "404";
        QTest::newRow("closed port") << TestServers::url("/version.txt", "closed") << "refused";
        QTest::newRow("unknown host") << "http://nkr-host.invalid/version.txt"
                                      << "";
        QTest::newRow("silent server")
            << TestServers::url("/version.txt", "silent") << "did not answer within 0.5 seconds";
        QTest::newRow("moved six times")
            << TestServers::url("/redirect/5/updates/version.txt") << "moved more than 5 times";
        QTest::newRow("HTTPS moved to HTTP")
            << TestServers::url("/redirect-to?url=" + QUrl::toPercentEncoding(
                                                          TestServers::url("/updates/version.txt")),
                                "https")
            << "from HTTPS to plain HTTP";
        QTest::newRow("sends more than 64 KiB")
            << TestServers::url("/updates/big.txt") << "sent more than 64 KiB";
        // Said at once, not after the time-out.
        QTest::newRow("announces more than 64 KiB")
            << TestServers::url("/large/1000000") << "sent more than 64 KiB";
        QTest::newRow("stops in the middle") << TestServers::url("/large/50000")
                                             << "did not send its whole answer within 0.5 seconds";
    }
    void failedRequest()
    {
        QFETCH(QString, url);
        QFETCH(QString, reason);
        if (url.startsWith("https") && !m_https)
            QSKIP("the loopback HTTPS server is not there (no openssl tool)");
        Updates::setEndpointsForTesting(url, TestServers::url("/downloads/nkr/"));
        Updates::setTimeoutForTesting(500);
        UrlCatcher urls;
        PromptScript prompts;
        QElapsedTimer clock;
        clock.start();
        runCheck();
        QVERIFY(clock.elapsed() < 10000);
        QCOMPARE(prompts.titles(), QStringList{"Update check failed"});
        QVERIFY2(prompts.shown.first().text.contains(reason, Qt::CaseInsensitive),
                 qPrintable(prompts.shown.first().text));
        QVERIFY(urls.opened.isEmpty());
    }

    // A body without end is cut short: the check fails as soon as the body is too long
    // to be a version file, long before the time-out, having read only a little of it.
    void endlessBody()
    {
        // The server remembers each path's last stream, so the path is this run's own.
        const QString path =
            QString("/endless/%1/version.txt").arg(QCoreApplication::applicationPid());
        Updates::setEndpointsForTesting(TestServers::url(path), TestServers::url("/downloads/"));
        Updates::setTimeoutForTesting(20000);
        UrlCatcher urls;
        PromptScript prompts;
        QElapsedTimer clock;
        clock.start();
        runCheck();
        QVERIFY2(clock.elapsed() < 10000, qPrintable(QString::number(clock.elapsed())));
        QCOMPARE(prompts.titles(), QStringList{"Update check failed"});
        QCOMPARE(prompts.shown.first().text,
                 QString("Could not check for updates.\nThe server sent more than 64 KiB, which "
                         "is no version file."));
        QVERIFY(urls.opened.isEmpty());
        // The server stops once the client has gone; what it sent by then is what the
        // socket buffers and the bounded read took, not the gigabytes it had ready.
        QTRY_VERIFY_WITH_TIMEOUT(TestServers::streamedBytes(path) >= 0, 20000);
        const qint64 sent = TestServers::streamedBytes(path);
        QVERIFY2(sent > 64 * 1024 && sent < 32 * 1024 * 1024, qPrintable(QString::number(sent)));
    }

    // A version file that has moved is followed a few times, but never from HTTPS down to
    // plain HTTP (failedRequest).
    void movedVersionFile_data()
    {
        QTest::addColumn<QString>("url");
        QTest::newRow("moved once") << TestServers::url("/redirect/0/updates/version.txt");
        QTest::newRow("moved five times") << TestServers::url("/redirect/4/updates/version.txt");
        QTest::newRow("HTTPS, moved within HTTPS")
            << TestServers::url("/redirect/0/updates/version.txt", "https");
        QTest::newRow("HTTP moved to HTTPS") << TestServers::url(
            "/redirect-to?url=" +
            QUrl::toPercentEncoding(TestServers::url("/updates/version.txt", "https")));
    }
    void movedVersionFile()
    {
        QFETCH(QString, url);
        if (url.contains("https") && !m_https)
            QSKIP("the loopback HTTPS server is not there (no openssl tool)");
        QVERIFY(TestServers::serve("/updates/version.txt", "21.03"));
        Updates::setEndpointsForTesting(url, TestServers::url("/downloads/nkr/"));
        PromptScript prompts;
        runCheck();
        QCOMPARE(prompts.titles(), QStringList{"No updates available"});
    }

    // The opener deletes the dialog once its modal run has ended (ModalRun). Closed before
    // the answer, the check goes on without it: the answer is shown over the opener when it
    // comes, and the check goes with the opener if that goes first.
    void deletedAfterItsRunStillAnswers_data()
    {
        QTest::addColumn<bool>("parentDeleted");
        QTest::newRow("answer arrives") << false;
        QTest::newRow("parent deleted first") << true;
    }
    void deletedAfterItsRunStillAnswers()
    {
        QFETCH(bool, parentDeleted);
        QVERIFY(TestServers::serve("/updates/version.txt", "21.04"));
        // The server answers a second after the dialog has been closed.
        Updates::setEndpointsForTesting(TestServers::url("/delay/1000/updates/version.txt"),
                                        TestServers::url("/downloads/nkr/"));
        Updates::setTimeoutForTesting(20000);
        UrlCatcher urls;
        PromptScript prompts;
        prompts.answer(QMessageBox::Yes);
        QScopedPointer<QWidget> parent(new QWidget);
        QPointer<Updates> dialog = new Updates(parent.data());
        QTimer::singleShot(0, dialog, [dialog] { dialog->close(); });
        ModalRun::exec(dialog);
        QVERIFY(dialog.isNull());
        QVERIFY(prompts.shown.isEmpty());
        if (parentDeleted) {
            QPointer<QNetworkAccessManager> check = parent->findChild<QNetworkAccessManager*>();
            QVERIFY(check);
            parent.reset();
            QVERIFY(check.isNull());
            QCoreApplication::processEvents();
            QVERIFY(prompts.shown.isEmpty());
            return;
        }
        QTRY_COMPARE_WITH_TIMEOUT(prompts.titles(), QStringList{"An update is available"}, 20000);
        QCOMPARE(prompts.shown.first().parent, parent.data());
        QCOMPARE(urls.opened, QList<QUrl>{QUrl(TestServers::url("/downloads/nkr/"))});
        // Nothing of the check is left once the answer has been shown.
        QTRY_VERIFY(parent->findChildren<QNetworkAccessManager*>().isEmpty());
    }

    // Closing the dialog ends its modal run but not the check: the answer still comes,
    // and the dialog is deleted once after it, or with its parent if that goes first.
    void closedBeforeTheAnswer_data()
    {
        QTest::addColumn<bool>("parentDeleted");
        QTest::newRow("answer arrives") << false;
        QTest::newRow("parent deleted first") << true;
    }
    void closedBeforeTheAnswer()
    {
        QFETCH(bool, parentDeleted);
        // The silent server keeps the dialog waiting until the time-out.
        Updates::setEndpointsForTesting(TestServers::url("/version.txt", "silent"),
                                        TestServers::url("/downloads/nkr/"));
        Updates::setTimeoutForTesting(500);
        PromptScript prompts;
        QScopedPointer<QWidget> parent(new QWidget);
        QPointer<Updates> dialog = new Updates(parent.data());
        QTimer::singleShot(0, dialog, [dialog] { dialog->close(); });
        dialog->exec();
        QVERIFY(!dialog.isNull());
        QVERIFY(prompts.shown.isEmpty());
        if (parentDeleted) {
            parent.reset();
            QVERIFY(dialog.isNull());
            // The request and its time-out went with the dialog.
            QCoreApplication::processEvents();
            QVERIFY(prompts.shown.isEmpty());
        } else {
            QTRY_COMPARE(prompts.titles(), QStringList{"Update check failed"});
            QTRY_VERIFY(dialog.isNull());
        }
    }

    void startupCheck_data()
    {
        QTest::addColumn<bool>("update");
        QTest::newRow("automatic check on") << true;
        QTest::newRow("automatic check off") << false;
    }
    void startupCheck()
    {
        QFETCH(bool, update);
        TestFolder folder;
        QVERIFY(writeOptions(folder.root(), update).ok);
        // The server counts requests for as long as it runs, so the path is this run's own.
        const QString path = QString("/startup-%1-%2/version.txt")
                                 .arg(update ? "on" : "off")
                                 .arg(QCoreApplication::applicationPid());
        QVERIFY(TestServers::serve(path, "21.03"));
        Updates::setEndpointsForTesting(TestServers::url(path), TestServers::url("/downloads/"));
        StartupPrompts prompts;
        {
            MainWindow window;
            // The check has run to its end inside the constructor, before the menu bar.
            QCOMPARE(prompts.titles().count("No updates available"), update ? 1 : 0);
            QVERIFY(!prompts.menuBarExisted);
            QVERIFY(window.findChildren<Updates*>().isEmpty());
        }
        QCOMPARE(TestServers::requestCount(path), update ? 1 : 0);
    }

    void menuEntry()
    {
        QVERIFY(TestServers::serve("/updates/version.txt", "21.04"));
        UrlCatcher urls;
        PromptScript prompts;
        prompts.answer(QMessageBox::Yes);
        MenuBar bar(nullptr);
        bar.findChild<QAction*>("menuCheckUpdatesAction")->trigger();
        QCOMPARE(prompts.titles(), QStringList{"An update is available"});
        QCOMPARE(urls.opened, QList<QUrl>{QUrl(TestServers::url("/downloads/nkr/"))});
        QTRY_VERIFY(bar.findChildren<Updates*>().isEmpty());
    }
};

QTEST_MAIN(TestUpdates)
#include "tst_updates.moc"
