#include "app/data/Pcsx2Folder.h"
#include "support/data/TestFolder.h"

#include <QDir>
#include <QtTest>

// Where the program looks for PCSX2's cheats folder, under a made-up home.
class TestPcsx2Folder : public QObject
{
    Q_OBJECT

private slots:
    void init() { qunsetenv("XDG_CONFIG_HOME"); }
    void cleanup() { qunsetenv("XDG_CONFIG_HOME"); }

    void findsTheFolderOfThisPlatform()
    {
        TestFolder folder(false);
        const QString usual = folder.makePcsx2CheatsFolder();
        QCOMPARE(Pcsx2Folder::candidates().first(), usual);
        QCOMPARE(Pcsx2Folder::existing(), usual);
        QCOMPARE(Pcsx2Folder::startFolder(QString()), usual);
        QCOMPARE(Pcsx2Folder::proposal("C:/"), usual);
        QCOMPARE(Pcsx2Folder::proposal(folder.path("/gone")), usual);
        // A folder the user chose and that exists always wins.
        QCOMPARE(Pcsx2Folder::proposal(folder.path("/config")), folder.path("/config"));
        QCOMPARE(Pcsx2Folder::startFolder(folder.path("/config")), folder.path("/config"));
    }

    void withoutPcsx2ProposesNothingThatIsMissing()
    {
        TestFolder folder(false);
        QCOMPARE(Pcsx2Folder::existing(), QString());
        // The usual place is still a candidate, though it does not exist.
        QVERIFY(!QFileInfo::exists(Pcsx2Folder::candidates().first()));
        QCOMPARE(Pcsx2Folder::proposal("C:/"), QString("C:/"));
        QCOMPARE(Pcsx2Folder::proposal(QString()), QString());
        // The dialog opens on the nearest folder that exists above the usual place.
        QCOMPARE(Pcsx2Folder::startFolder(folder.path("/gone")), folder.root());
        QVERIFY(QDir().mkpath(folder.path("/.config")));
        QVERIFY(QDir().mkpath(folder.path("/Library/Application Support")));
        QVERIFY(QDir().mkpath(folder.path("/Documents")));
        const QString above = QFileInfo(QFileInfo(Pcsx2Folder::candidates().first()).path()).path();
        QCOMPARE(Pcsx2Folder::startFolder(QString()), above);
    }

#if !defined(Q_OS_WIN) && !defined(Q_OS_MACOS)
    void linuxPlaces_data()
    {
        QTest::addColumn<QString>("xdgConfigHome"); // relative to the home; empty: unset
        QTest::addColumn<QString>("made");          // relative to the home
        QTest::addColumn<QString>("found");
        QTest::newRow("default") << ""
                                 << "/.config/PCSX2/cheats"
                                 << "/.config/PCSX2/cheats";
        QTest::newRow("Flatpak") << ""
                                 << "/.var/app/net.pcsx2.PCSX2/config/PCSX2/cheats"
                                 << "/.var/app/net.pcsx2.PCSX2/config/PCSX2/cheats";
        QTest::newRow("XDG_CONFIG_HOME") << "/cfg"
                                         << "/cfg/PCSX2/cheats"
                                         << "/cfg/PCSX2/cheats";
        // PCSX2 itself would not look in ~/.config then, but an existing folder is a
        // better guess than none.
        QTest::newRow("XDG_CONFIG_HOME set, only ~/.config made") << "/cfg"
                                                                  << "/.config/PCSX2/cheats"
                                                                  << "/.config/PCSX2/cheats";
    }

    void linuxPlaces()
    {
        QFETCH(QString, xdgConfigHome);
        QFETCH(QString, made);
        QFETCH(QString, found);
        TestFolder folder(false);
        if (!xdgConfigHome.isEmpty())
            qputenv("XDG_CONFIG_HOME", folder.path(xdgConfigHome).toUtf8());
        QVERIFY(QDir().mkpath(folder.path(made)));
        QCOMPARE(Pcsx2Folder::existing(), folder.path(found));
        const QString usual =
            xdgConfigHome.isEmpty() ? "/.config/PCSX2/cheats" : xdgConfigHome + "/PCSX2/cheats";
        QCOMPARE(Pcsx2Folder::candidates().first(), folder.path(usual));
    }
#endif
};

QTEST_GUILESS_MAIN(TestPcsx2Folder)
#include "tst_pcsx2folder.moc"
