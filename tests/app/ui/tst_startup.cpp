/*
 * Tests start-up and shutdown. It checks the shape of the constants, the creation of the temp,
 * config and fusion folders under the AppPaths root, and the restoring of MainWindow's stored
 * size, fitted to the screen. It also checks that closing the window stores its size and deletes
 * temp, and that a temp given as a symbolic link is removed without following it. Most tests build
 * a TestFolder first. They call setCheatsFolder("C:/") before making a window, which the test
 * comments say keeps the update check off.
 */
#include "app/data/AppPaths.h"
#include "app/data/Constants.h"
#include "app/data/Settings.h"
#include "app/data/WorkingFolders.h"
#include "cheats/CheatWindow.h"
#include "library/MainWindow.h"
#include "support/data/TestFolder.h"
#include "support/ui/PromptScript.h"

#include <QDir>
#include <QFile>
#include <QScreen>
#include <QSettings>
#include <QtTest>

class TestStartup : public QObject
{
    Q_OBJECT

private slots:
    void constants()
    {
        QCOMPARE(APP_VERSION, QString("21.03"));
        QVERIFY(AD_URL.endsWith("/ad.php?source=nkr21.03"));
        // The site address has no trailing slash, so each of these joins has exactly one slash.
        QVERIFY(AD_URL.startsWith(WEBSITE_URL + "/"));
        QCOMPARE(VERSION_URL, WEBSITE_URL + "/version.txt");
        QCOMPARE(DOWNLOAD_URL, WEBSITE_URL + "/downloads/nkr/");
        QVERIFY(WEBSITE_URL.startsWith("http://") && !WEBSITE_URL.endsWith("/"));
        QVERIFY(SOCIAL_URL.startsWith("https://"));
        // Only the shape of the credentials is checked: 9 lowercase letters or underscores, and 12
        // letters or digits.
        QVERIFY(QRegularExpression("^[a-z_]{9}$").match(FTP_USER).hasMatch());
        QVERIFY(QRegularExpression("^[A-Za-z0-9]{12}$").match(FTP_PASSWORD).hasMatch());
    }

    void foldersAreCreatedAndExistingContentKept()
    {
        TestFolder folder(false);
        // TestFolder already made the three folders, so createFolders runs here over folders that
        // exist and must keep their files.
        for (const char* name : {"/temp", "/config", "/fusion"})
            QVERIFY(QDir(folder.path(name)).exists());
        QVERIFY(TestFolder::writeFile(folder.path("/fusion/database_20210315_143005"), "keep"));
        createFolders();
        QCOMPARE(TestFolder::readFile(folder.path("/fusion/database_20210315_143005")),
                 QByteArray("keep"));
    }

    void aFileNamedTempDoesNotStopStartUp()
    {
        QTemporaryDir dir;
        AppPaths::setRootForTesting(dir.path());
        // A plain file sits where temp should be, yet the other folders must still be created.
        QVERIFY(TestFolder::writeFile(dir.path() + "/temp", "not a folder"));
        createFolders();
        QVERIFY(QDir(dir.path() + "/config").exists());
        QVERIFY(QDir(dir.path() + "/fusion").exists());
        // Clears the root override, because this test used a QTemporaryDir instead of a
        // TestFolder.
        AppPaths::setRootForTesting(QString());
    }

    void mainWindowOpensAtStoredSize()
    {
        TestFolder folder;
        // The window opens at the size written under index 0.
        QVERIFY(writeResolution(0, Resolution(700, 550)).ok);
        folder.setCheatsFolder("C:/"); // update check off: no network
        MainWindow window;
        QCOMPARE(window.size(), QSize(700, 550));
        // Only the first 23 characters are compared, so anything after the prefix may vary.
        QCOMPARE(window.windowTitle().left(23), QString("NKR - Kaliberon. v21.03"));
        QVERIFY(!window.windowIcon().isNull());
    }

    void zeroStoredSizeFallsBackTo640x480()
    {
        TestFolder folder;
        // Only the CheatListWindow section exists, so the main window's stored size reads as zero
        // and falls back to 640x480.
        QVERIFY(TestFolder::writeFile(folder.path("/config/resolutions.ini"),
                                      "[CheatListWindow]\nHeight=480\nWidth=640\n"));
        folder.setCheatsFolder("C:/"); // update check off: no network
        MainWindow window;
        QCOMPARE(window.size(), QSize(640, 480));
    }

    // A damaged or hand-edited size never opens a window larger than the screen (the
    // window system fails on 65535 by 65535), and the next close stores a sane one.
    void hugeOrNegativeStoredSizeFitsTheScreen_data()
    {
        QTest::addColumn<QByteArray>("stored");
        QTest::newRow("huge") << QByteArray("Height=65535\nWidth=65535\n");
        QTest::newRow("negative") << QByteArray("Height=-5\nWidth=-5\n");
    }
    void hugeOrNegativeStoredSizeFitsTheScreen()
    {
        QFETCH(QByteArray, stored);
        TestFolder folder;
        // Both sections get the same bad values, so the main window and the cheat window are both
        // checked.
        QVERIFY(TestFolder::writeFile(folder.path("/config/resolutions.ini"),
                                      "[MainWindow]\n" + stored + "[CheatListWindow]\n" + stored));
        folder.setCheatsFolder("C:/"); // update check off: no network
        PromptScript quiet;            // the random support prompt may come up
        MainWindow window;
        const QSize available = window.screen()->availableSize();
        QVERIFY(available.isValid());
        QVERIFY(window.width() <= available.width() && window.height() <= available.height());
        CheatWindow cheats(&window, Game("Example", "ADF1240C"));
        QVERIFY(cheats.width() <= available.width() && cheats.height() <= available.height());
    }

    void closingStoresSizeAndRemovesTemp()
    {
        TestFolder folder;
        QVERIFY(QDir().mkpath(folder.path("/temp/nested")));
        QVERIFY(TestFolder::writeFile(folder.path("/temp/nested/upload_12345678.nkr"), "x"));
        // Index 1 is set beforehand and is still 333x222 after closing, so closing the main window
        // writes only its own entry.
        QVERIFY(writeResolution(1, Resolution(333, 222)).ok);
        folder.setCheatsFolder("C:/"); // update check off: no network
        MainWindow window;
        window.show();
        // The window is resized after show(), so the size stored is this 720x510.
        window.resize(720, 510);
        QVERIFY(window.close());
        // The whole temp tree, nested files included, is gone after close().
        QVERIFY(!QFileInfo::exists(folder.path("/temp")));
        QSettings raw(folder.path("/config/resolutions.ini"), QSettings::IniFormat);
        QCOMPARE(raw.value("MainWindow/Width").toInt(), 720);
        QCOMPARE(raw.value("MainWindow/Height").toInt(), 510);
        QCOMPARE(readResolution(1).toSize(), QSize(333, 222));
    }

    void symlinkedTempIsUnlinkedNotFollowed()
    {
        TestFolder folder;
        QTemporaryDir outside;
        QVERIFY(TestFolder::writeFile(outside.path() + "/precious.txt", "do not delete"));
        QVERIFY(QDir(folder.path("/temp")).removeRecursively());
        // Creating a link can fail on some systems, so the test is skipped there.
        if (!QFile::link(outside.path(), folder.path("/temp")))
            QSKIP("symbolic links are not available here");
        removeTempFolder();
        // Both the link and anything at that path are gone, while the file outside is left as it
        // was.
        QVERIFY(!QFileInfo(folder.path("/temp")).exists());
        QVERIFY(!QFileInfo(folder.path("/temp")).isSymLink());
        QCOMPARE(TestFolder::readFile(outside.path() + "/precious.txt"),
                 QByteArray("do not delete"));
    }
};

QTEST_MAIN(TestStartup)
#include "tst_startup.moc"
