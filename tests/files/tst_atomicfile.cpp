#include "files/AtomicFile.h"
#include "support/data/TestFolder.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QtTest>

// A cheat file is replaced whole or not at all, also where nothing new can be made
// beside it.
class TestAtomicFile : public QObject
{
    Q_OBJECT

private slots:
    // The old file can be changed, but no new file can be made in its folder: the write
    // fails, says why, and leaves the old file as it was. On the full disk a write in
    // place would cut a good file off in the middle of a line.
    void noRoomBesideTheFileKeepsTheOldOne_data()
    {
        QTest::addColumn<QString>("place");
        QTest::newRow("full disk without a free inode") << "noinode";
        QTest::newRow("folder that forbids new files") << "folder";
    }
    void noRoomBesideTheFileKeepsTheOldOne()
    {
        QFETCH(QString, place);
        QTemporaryDir dir;
        QString folder;
        if (place == "folder") {
            folder = dir.path() + "/cheats";
            QVERIFY(QDir().mkdir(folder));
            QVERIFY(TestFolder::writeFile(folder + "/ADF1240C.pnach", "old content\n"));
            QVERIFY(QFile::setPermissions(folder, QFile::ReadOwner | QFile::ExeOwner |
                                                      QFile::ReadUser | QFile::ExeUser));
            QFile probe(folder + "/probe");
            if (probe.open(QIODevice::WriteOnly)) {
                probe.remove();
                QFile::setPermissions(folder, QFile::permissions(dir.path()));
                QSKIP("this user may make files in any folder (root, or the platform)");
            }
        } else {
            folder = TestFolder::faultDisk(place);
            if (folder.isEmpty())
                QSKIP("no test disk on this platform (mounting needs root on Linux)");
        }
        const QString path = folder + "/ADF1240C.pnach";
        const QStringList before = QDir(folder).entryList(QDir::Files);
        // Several pages: more than the old file frees when it is emptied.
        const QByteArray bytes =
            QByteArray("patch=1,EE,20B31721,extended,24020002\n").repeated(1000);

        const Result written = AtomicFile::write(path, bytes);
        const QByteArray after = TestFolder::readFile(path);
        const QStringList entries = QDir(folder).entryList(QDir::Files);
        if (place == "folder")
            QFile::setPermissions(folder, QFile::permissions(dir.path()));

        QCOMPARE(after, QByteArray("old content\n"));
        QCOMPARE(entries, before);
        QVERIFY(!written.ok);
        QCOMPARE(written.path, path);
        QVERIFY2(written.reason.contains("left as it was"), qPrintable(written.reason));
    }
};

QTEST_GUILESS_MAIN(TestAtomicFile)
#include "tst_atomicfile.moc"
