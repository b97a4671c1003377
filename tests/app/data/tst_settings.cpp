/*
 * Checks how the options (cheats path and update flag) and the two windows' sizes are read and
 * written. Each test first builds a TestFolder, and the settings functions then use the config
 * files under that folder, as optionsPath and resolutionsPath show. The options tests cover a
 * missing file filled with defaults, round trips, the exact rule for the update flag and a missing
 * path key. The size tests cover defaults for both windows, fallbacks, truncation to 16 bits and
 * the independence of the two window groups. The fault-disk test points AppPaths at a full or
 * read-only disk and resets the root when it ends.
 */
#include "app/data/AppPaths.h"
#include "app/data/Settings.h"
#include "support/data/TestFolder.h"

#include <QFile>
#include <QSettings>
#include <QtTest>

class TestSettings : public QObject
{
    Q_OBJECT

private:
    // Same location the settings code uses, so a test can inspect the raw file with QSettings or
    // write one by hand.
    static QString optionsPath(const TestFolder& folder)
    {
        return folder.path("/config/options.ini");
    }
    static QString resolutionsPath(const TestFolder& folder)
    {
        return folder.path("/config/resolutions.ini");
    }

private slots:
    void missingOptionsFileIsCreatedWithDefaults()
    {
        TestFolder folder(false);
        QVERIFY(!QFile::exists(optionsPath(folder)));
        // On a missing file, readUpdate creates it and returns true; the raw read below shows the
        // default flag is stored as the text "1".
        QVERIFY(readUpdate());
        QVERIFY(QFile::exists(optionsPath(folder)));
        // The default path is "C:/" on every platform, not a per-system folder.
        QCOMPARE(readPath(), QString("C:/"));
        QSettings raw(optionsPath(folder), QSettings::IniFormat);
        QCOMPARE(raw.value("Options/update").toString(), QString("1"));
    }

    void writeThenReadRoundTrips()
    {
        TestFolder folder(false);
        // The path holds a space and an apostrophe, and the next one is a Unix path with a dot
        // folder, so the round trip must keep such characters as they are; each write also flips
        // the update flag.
        QVERIFY(writeOptions("D:/Games/PCSX2 it's/cheats", false).ok);
        QCOMPARE(readPath(), QString("D:/Games/PCSX2 it's/cheats"));
        QVERIFY(!readUpdate());
        QVERIFY(writeOptions("/home/me/.config/PCSX2/cheats", true).ok);
        QCOMPARE(readPath(), QString("/home/me/.config/PCSX2/cheats"));
        QVERIFY(readUpdate());
    }

    void updateValueIsExactlyOne_data()
    {
        QTest::addColumn<QByteArray>("stored");
        QTest::addColumn<bool>("expected");
        QTest::newRow("1") << QByteArray("update=1") << true;
        QTest::newRow("0") << QByteArray("update=0") << false;
        // Only the stored text "1" counts as on: "true", "0" and an absent key all read as false.
        QTest::newRow("true") << QByteArray("update=true") << false;
        QTest::newRow("missing key") << QByteArray("path=C:/") << false;
    }
    void updateValueIsExactlyOne()
    {
        QFETCH(QByteArray, stored);
        QFETCH(bool, expected);
        TestFolder folder(false);
        // The file is written by hand, so readUpdate meets exactly this stored text with no
        // defaults filled in first.
        QVERIFY(TestFolder::writeFile(optionsPath(folder), "[Options]\n" + stored + "\n"));
        QCOMPARE(readUpdate(), expected);
    }

    void missingPathKeyReadsEmptyAndIsNotAdded()
    {
        TestFolder folder(false);
        QVERIFY(TestFolder::writeFile(optionsPath(folder), "[Options]\nupdate=1\n"));
        // Unlike a missing file, a file without the path key is not completed: readPath gives an
        // empty string and adds no key.
        QCOMPARE(readPath(), QString(""));
        QSettings raw(optionsPath(folder), QSettings::IniFormat);
        QVERIFY(!raw.contains("Options/path"));
    }

    void missingResolutionsFileGivesDefaultsForBothWindows()
    {
        TestFolder folder(false);
        // Reading the cheat list window (index 1) with no resolutions.ini writes 640x480 into both
        // the MainWindow and CheatListWindow groups.
        const Resolution cheat = readResolution(1);
        QCOMPARE(cheat.toSize(), QSize(640, 480));
        QSettings raw(resolutionsPath(folder), QSettings::IniFormat);
        QCOMPARE(raw.value("MainWindow/Width").toInt(), 640);
        QCOMPARE(raw.value("MainWindow/Height").toInt(), 480);
        QCOMPARE(raw.value("CheatListWindow/Width").toInt(), 640);
        QCOMPARE(raw.value("CheatListWindow/Height").toInt(), 480);
    }

    void missingGroupReadsZeroButWindowsFallBack()
    {
        TestFolder folder(false);
        QVERIFY(TestFolder::writeFile(resolutionsPath(folder),
                                      "[MainWindow]\nHeight=500\nWidth=700\n"));
        // Only MainWindow is stored, so index 1 reads 0x0 through toSize, while toWindowSize falls
        // back to 640x480; index 0 keeps its stored 700x500.
        const Resolution cheat = readResolution(1);
        QCOMPARE(cheat.toSize(), QSize(0, 0));
        QCOMPARE(cheat.toWindowSize(), QSize(640, 480));
        QCOMPARE(readResolution(0).toWindowSize(), QSize(700, 500));
    }

    void sizesAreCutToSixteenBits()
    {
        TestFolder folder(false);
        QVERIFY(TestFolder::writeFile(resolutionsPath(folder),
                                      "[MainWindow]\nHeight=480\nWidth=65600\n"));
        // 65600 does not fit in 16 bits: 65600 - 65536 = 64, so the width reads back as 64 while
        // the height stays 480.
        QCOMPARE(int(readResolution(0).width), 64);
        QCOMPARE(int(readResolution(0).height), 480);
    }

    void writingOneWindowLeavesTheOther()
    {
        TestFolder folder(false);
        QVERIFY(writeResolution(0, Resolution(800, 600)).ok);
        QVERIFY(writeResolution(1, Resolution(1024, 700)).ok);
        QCOMPARE(readResolution(0).toSize(), QSize(800, 600));
        QCOMPARE(readResolution(1).toSize(), QSize(1024, 700));
        // Each index writes only its own group: rewriting window 1 as 300x200 leaves window 0 at
        // 800x600.
        QVERIFY(writeResolution(1, Resolution(300, 200)).ok);
        QCOMPARE(readResolution(0).toSize(), QSize(800, 600));
    }

    // A write that did not reach the disk says so, and this session goes on with the
    // values that are stored, not with the ones that could not be.
    void failedWriteIsReportedAndForgotten_data()
    {
        QTest::addColumn<QString>("disk");
        QTest::newRow("full disk") << "full";
        QTest::newRow("read-only disk") << "readonly";
    }
    void failedWriteIsReportedAndForgotten()
    {
        QFETCH(QString, disk);
        // faultDisk returns an empty root where no such disk can be mounted, and the test is
        // skipped then.
        const QString root = TestFolder::faultDisk(disk);
        if (root.isEmpty())
            QSKIP("no test disk on this platform (mounting needs root on Linux)");
        AppPaths::setRootForTesting(root);
        const QByteArray before = TestFolder::readFile(root + "/config/options.ini");
        QCOMPARE(readPath(), QString("C:/"));
        const Result written = writeOptions("/games/pcsx2/cheats", true);
        QVERIFY(!written.ok);
        // The failure's reason names the file that could not be written.
        QVERIFY(written.reason.contains(root + "/config/options.ini"));
        // After the failed write, readPath, readUpdate and the file's bytes are all as before: the
        // session does not keep the values it could not store.
        QCOMPARE(readPath(), QString("C:/"));
        QVERIFY(!readUpdate());
        QCOMPARE(TestFolder::readFile(root + "/config/options.ini"), before);
        // Reset so that later tests use their own folders again; a failing check above returns
        // before reaching this line.
        AppPaths::setRootForTesting(QString());
    }
};

QTEST_GUILESS_MAIN(TestSettings)
#include "tst_settings.moc"
