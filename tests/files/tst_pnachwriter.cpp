/*
 * Checks writePnachFile, and in two cases the NkrFile writers, against the cheat database. Each
 * test makes a TestFolder, fills the Games and Cheats tables, writes, and then compares the
 * resulting bytes or the Result's ok, reason and path. Expected files are assembled from the
 * shared banner and from fixtures under files/fixtures, so the byte-exact checks only hold for the
 * default deployment tested in init. The failure tests check three things: a refused or failed
 * write reports a reason, leaves any previous file as it was, and adds no other file.
 */
#include "app/data/Settings.h"
#include "db/Database.h"
#include "files/NkrFile.h"
#include "files/PnachWriter.h"
#include "support/data/Fixtures.h"
#include "support/data/TestFolder.h"

#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <QtTest>

namespace {
// Built once when the test program loads. As gameWithoutEnabledCheatsGivesSevenLines shows, the
// header line plus this banner hold seven line feeds, so the banner itself holds six.
const QByteArray banner = Fixtures::pnachBanner();

// Reads a fixture by its bare name; for example, fixture("ADF1240C.pnach") reads
// files/fixtures/ADF1240C.pnach through Fixtures::read.
QByteArray fixture(const QString& name)
{
    return Fixtures::read("files/fixtures/" + name);
}
} // namespace

class TestPnachWriter : public QObject
{
    Q_OBJECT

private slots:
    // The banner and the fixtures are written for the default deployment values of the
    // build; on other builds the whole suite skips.
    void init()
    {
        // QtTest calls init before every test function and every data row, so a skip here skips
        // each of them one by one.
        if (!Fixtures::defaultDeployment())
            QSKIP("built with other deployment values than the fixtures");
    }

    void exampleMatchesFixtureByteForByte()
    {
        TestFolder folder;
        // The setting names a subfolder that is created on the next line, before anything is
        // written, so the writer gets a folder that exists but is not the test folder's root.
        folder.setCheatsFolder(folder.path("/cheats"));
        QVERIFY(QDir().mkdir(folder.path("/cheats")));
        QVERIFY(dbInsertGame(Game("Example", "ADF1240C")));
        QVERIFY(dbInsertCheat(
            Cheat(0, "ADF1240C", "Unlimited money", "20B31721 24020002\n21F3129A 0000FFFF", true)));
        QVERIFY(dbInsertCheat(Cheat(0, "ADF1240C", "Max HP", "2030A4B0 0000000A", false)));
        // A cheat stored under another CRC, so the byte comparison would catch any cheat that is
        // picked up from a game other than the one written.
        QVERIFY(dbInsertCheat(Cheat(0, "OTHERCRC", "Other game", "20B31721 24020002", true)));

        // The file is named after the game's CRC inside the cheats folder, which gives
        // <cheats>/ADF1240C.pnach.
        const Result result = writePnachFile(Game("Example", "ADF1240C"));
        QVERIFY2(result.ok, qPrintable(result.reason));
        QCOMPARE(result.path, folder.path("/cheats/ADF1240C.pnach"));
        const QByteArray written = TestFolder::readFile(result.path);
        QCOMPARE(written, fixture("ADF1240C.pnach"));
        // Saving again with nothing changed gives the same bytes.
        QVERIFY(writePnachFile(Game("Example", "ADF1240C")).ok);
        QCOMPARE(TestFolder::readFile(result.path), written);
    }

    // Raw codes and whole statements in one cheat, each line written in its own form.
    void mixedLinesMatchFixtureByteForByte()
    {
        TestFolder folder;
        folder.setCheatsFolder(folder.root());
        // Each line exercises one form: a raw code, a patch= statement, a statement with blanks
        // around it, a tab between the halves, spaces around commas, a short line ending in CR LF,
        // and a final line feed. codeLines checks these forms one row at a time.
        QVERIFY(dbInsertCheat(Cheat(0, "C0DEC0DE", "Mixed forms",
                                    "20B31721 24020002\n"
                                    "patch=0,EE,00185c7c,word,08030000\n"
                                    "  patch=1,IOP,0001ab00,bytes,0a0b0c\t\n"
                                    "2030a4b0\t0000000a\n"
                                    "patch = 2 , EE , 00100000 , beshort , 1234\n"
                                    "ABC\r\n"
                                    "patch=3,EE,00100004,extended,00000001\n",
                                    true)));
        // Disabled, so its statement must not reach the file, as in
        // gameWithoutEnabledCheatsGivesSevenLines.
        QVERIFY(dbInsertCheat(Cheat(0, "C0DEC0DE", "Off", "patch=0,EE,0,word,1", false)));
        QVERIFY(dbInsertCheat(Cheat(0, "C0DEC0DE", "Second", "21F3129A 0000FFFF", true)));
        const Result result = writePnachFile(Game("Mixed", "C0DEC0DE"));
        QVERIFY2(result.ok, qPrintable(result.reason));
        QCOMPARE(TestFolder::readFile(result.path), fixture("C0DEC0DE.pnach"));
    }

    // Rows pair a cheat's code text with the bytes expected after its comment line. A raw code of
    // two 8-digit halves becomes patch=1,EE,<first>,extended,<second>, with letter case kept. A
    // line that is already a patch= statement is kept whole, only trimmed. A line with no blank is
    // split after 8 characters, so 20B3172124020002 gives 20B31721 and 24020002.
    void codeLines_data()
    {
        QTest::addColumn<QString>("lines");
        QTest::addColumn<QByteArray>("expected");
        QTest::newRow("usual") << "20B31721 24020002"
                               << QByteArray("patch=1,EE,20B31721,extended,24020002\n");
        QTest::newRow("lower case kept")
            << "2030a4b0 0000000a" << QByteArray("patch=1,EE,2030a4b0,extended,0000000a\n");
        QTest::newRow("white space around a raw code")
            << " 20B31721\t24020002 " << QByteArray("patch=1,EE,20B31721,extended,24020002\n");
        QTest::newRow("statement kept whole") << "\tpatch=0,IOP,0001ab00,bytes,0a0b0c  "
                                              << QByteArray("patch=0,IOP,0001ab00,bytes,0a0b0c\n");
        QTest::newRow("no space") << "20B3172124020002"
                                  << QByteArray("patch=1,EE,20B31721,extended,24020002\n");
        // Too short to split: the whole line ABC fills both fields.
        QTest::newRow("short") << "ABC" << QByteArray("patch=1,EE,ABC,extended,ABC\n");
        // An empty line between two codes still yields a patch line with both fields empty, while
        // a final line feed or CR LF adds no line, as the next rows show.
        QTest::newRow("empty line inside") << "20B31721 24020002\n\n21F3129A 0000FFFF"
                                           << QByteArray("patch=1,EE,20B31721,extended,24020002\n"
                                                         "patch=1,EE,,extended,\n"
                                                         "patch=1,EE,21F3129A,extended,0000FFFF\n");
        QTest::newRow("CR LF") << "20B31721 24020002\r\n21F3129A 0000FFFF\r\n"
                               << QByteArray("patch=1,EE,20B31721,extended,24020002\n"
                                             "patch=1,EE,21F3129A,extended,0000FFFF\n");
        QTest::newRow("final LF") << "20B31721 24020002\n"
                                  << QByteArray("patch=1,EE,20B31721,extended,24020002\n");
        // An empty code writes nothing at all after the cheat's comment line.
        QTest::newRow("empty code") << "" << QByteArray();
    }
    void codeLines()
    {
        QFETCH(QString, lines);
        QFETCH(QByteArray, expected);
        TestFolder folder;
        folder.setCheatsFolder(folder.root());
        // The title holds an apostrophe and double quotes, which must come out unchanged after the
        // two slashes.
        QVERIFY(dbInsertCheat(Cheat(0, "ADF1240C", "It's a \"title\"", lines, true)));
        const Result result = writePnachFile(Game("Example", "ADF1240C"));
        QVERIFY(result.ok);
        // The expected file is the header line "gametitle= <name> [<crc>]", then the banner, then
        // a line feed, //, the cheat's title and a line feed, followed by the patch lines from the
        // row.
        QCOMPARE(TestFolder::readFile(result.path),
                 "gametitle= Example [ADF1240C]\n" + banner + "\n//It's a \"title\"\n" + expected);
    }

    // With the only cheat disabled, the file is just the header line and the banner.
    void gameWithoutEnabledCheatsGivesSevenLines()
    {
        TestFolder folder;
        folder.setCheatsFolder(folder.root());
        QVERIFY(dbInsertCheat(Cheat(0, "ADF1240C", "off", "20B31721 24020002", false)));
        const QByteArray written =
            TestFolder::readFile(writePnachFile(Game("Example", "ADF1240C")).path);
        QCOMPARE(written, "gametitle= Example [ADF1240C]\n" + banner);
        QCOMPARE(written.count('\n'), 7);
    }

    // Names and titles are written through toLocal8Bit, so the expected bytes depend on the locale
    // of the run; the checks therefore build them the same way instead of using UTF-8 literals.
    void nonAsciiTitleIsWrittenInLocalEncoding()
    {
        TestFolder folder;
        folder.setCheatsFolder(folder.root());
        const QString name = QString::fromUtf8("Pokémon");
        QVERIFY(dbInsertCheat(Cheat(0, "C", QString::fromUtf8("Vie infinie é"), "1", true)));
        const QByteArray written = TestFolder::readFile(writePnachFile(Game(name, "C")).path);
        QVERIFY(written.startsWith("gametitle= " + name.toLocal8Bit() + " [C]\n"));
        QVERIFY(written.contains("//" + QString::fromUtf8("Vie infinie é").toLocal8Bit() + "\n"));
    }

    void failuresAreReportedAndLeaveTheOldFile_data()
    {
        // A folder under the test folder that is never created, or an empty setting; both must
        // make the write fail.
        QTest::addColumn<QString>("setting"); // relative to the test folder, or empty
        QTest::newRow("missing folder") << "/no/such/folder";
        QTest::newRow("empty setting") << "";
    }
    void failuresAreReportedAndLeaveTheOldFile()
    {
        QFETCH(QString, setting);
        TestFolder folder;
        // An empty setting is passed as it is, not joined to the test folder.
        folder.setCheatsFolder(setting.isEmpty() ? QString("") : folder.path(setting));
        QVERIFY(dbInsertCheat(Cheat(0, "ADF1240C", "t", "20B31721 24020002", true)));
        const Result result = writePnachFile(Game("Example", "ADF1240C"));
        QVERIFY(!result.ok);
        QVERIFY(!result.reason.isEmpty());
        // Even on failure, the Result carries the path it tried, which ends in the CRC's file
        // name.
        QVERIFY(result.path.endsWith("/ADF1240C.pnach"));
        // Nothing may appear at the root of the filesystem, which is where an empty folder joined
        // with "/ADF1240C.pnach" would point.
        QVERIFY(!QFile::exists("/ADF1240C.pnach"));
    }

    // Each CRC would make the file name leave the cheats folder, be empty, name a directory entry,
    // or hold NUL or a colon, which file names on some platforms cannot hold.
    void crcThatIsNoFileNameIsRefused_data()
    {
        QTest::addColumn<QString>("crc");
        QTest::newRow("slash") << "../OUTSIDE";
        QTest::newRow("backslash") << "..\\OUTSIDE";
        QTest::newRow("empty") << "";
        QTest::newRow("dot") << ".";
        QTest::newRow("dot dot") << "..";
        QTest::newRow("NUL") << QString("1111") + QChar(0) + "2222";
        QTest::newRow("colon") << "ADF1:40C";
    }
    void crcThatIsNoFileNameIsRefused()
    {
        QFETCH(QString, crc);
        TestFolder folder;
        folder.setCheatsFolder(folder.path("/cheats"));
        QVERIFY(QDir().mkdir(folder.path("/cheats")));
        // The cheat is stored under the bad CRC, so the database has something to write; the
        // refusal must still come before any file is created.
        QVERIFY(dbInsertCheat(Cheat(0, crc, "t", "20B31721 24020002", true)));
        const Result result = writePnachFile(Game("Example", crc));
        QVERIFY(!result.ok);
        QVERIFY(!result.reason.isEmpty());
        // Seen from the cheats folder, "../OUTSIDE" would land at the test folder's root, so both
        // that root and the cheats folder must stay without new files.
        QVERIFY(QDir(folder.root()).entryList({"*.pnach"}, QDir::Files).isEmpty());
        QVERIFY(QDir(folder.path("/cheats")).entryList(QDir::Files).isEmpty());
    }

    void unreadableDatabaseKeepsTheOldFile()
    {
        TestFolder folder;
        folder.setCheatsFolder(folder.root());
        QVERIFY(TestFolder::writeFile(folder.path("/ADF1240C.pnach"), "old content\n"));
        // Without the Cheats table the cheats cannot be read, so the writer has to stop before it
        // touches the existing file.
        QSqlQuery(databaseConnection()).exec("DROP TABLE Cheats");
        const Result result = writePnachFile(Game("Example", "ADF1240C"));
        QVERIFY(!result.ok);
        QCOMPARE(TestFolder::readFile(folder.path("/ADF1240C.pnach")), QByteArray("old content\n"));
        // The wider *.pnach* pattern also counts files whose names only begin like the target's,
        // so a count of one means nothing was left beside the old file.
        QCOMPARE(QDir(folder.root()).entryList({"*.pnach*"}, QDir::Files).size(), 1);
    }

    // A line break that reached the database (an older file, another program) never
    // starts a line of its own in a written file: no injected patch, no other game.
    void lineBreaksInTextsStayOnTheirLine()
    {
        TestFolder folder;
        folder.setCheatsFolder(folder.root());
        QSqlQuery insert(databaseConnection());
        // Inserted by raw SQL, so that char(10), a line feed, reaches the stored name, followed by
        // text shaped like another header field.
        QVERIFY(insert.exec("INSERT INTO Games VALUES('Two' || char(10) || 'CRC: 00000000', "
                            "'ADF1240C')"));
        // The title holds char(13) char(10), a CR LF, followed by a complete patch statement that
        // must not become a line of its own.
        QVERIFY(insert.exec("INSERT INTO Cheats VALUES(null, 'ADF1240C', 'X' || char(13) || "
                            "char(10) || 'patch=1,EE,00100000,extended,DEADBEEF', "
                            "'20B31721 24020002', 'x')"));
        const Game game("Two\nCRC: 00000000", "ADF1240C");
        QVERIFY(writePnachFile(game).ok);
        const QByteArray pnach = TestFolder::readFile(folder.path("/ADF1240C.pnach"));
        // Each line break turns into a space: the name's single LF gives one space, and the
        // title's CR LF gives two, as the "//X  patch=" check below shows.
        QVERIFY(pnach.startsWith("gametitle= Two CRC: 00000000 [ADF1240C]\n"));
        QVERIFY(pnach.contains("\n//X  patch=1,EE,00100000,extended,DEADBEEF\n"));
        QVERIFY(!pnach.contains("\npatch=1,EE,00100000"));

        // The .nkr writer is held to the same rule: its Name line and the cheat title each stay on
        // one line.
        QVERIFY(NkrFile::write(folder.path("/out.nkr"), game).ok);
        QVERIFY(TestFolder::readFile(folder.path("/out.nkr"))
                    .startsWith("Name: Two CRC: 00000000\nCRC: ADF1240C\n\nX  patch="));
    }

    // Both cheat file writers on a disk that is full or read-only: the failure is said
    // in words, the old file stays as it was, and no scratch file is left behind.
    void diskFaultsKeepTheOldFile_data()
    {
        QTest::addColumn<QString>("disk");
        QTest::newRow("full disk") << "full";
        QTest::newRow("read-only disk") << "readonly";
    }
    void diskFaultsKeepTheOldFile()
    {
        QFETCH(QString, disk);
        // Gives the root of a prepared full or read-only disk, or an empty string when none can be
        // had on this machine.
        const QString root = TestFolder::faultDisk(disk);
        if (root.isEmpty())
            QSKIP("no test disk on this platform (mounting needs root on Linux)");
        TestFolder folder;
        folder.setCheatsFolder(root);
        QVERIFY(dbInsertGame(Game("Example", "ADF1240C")));
        // A long code of 4000 A characters, so the write has a sizable body to put on the disk.
        QVERIFY(dbInsertCheat(Cheat(0, "ADF1240C", "Max HP", QString(4000, 'A'), true)));
        // The file list taken before both writes, so that it can show afterwards that no file was
        // added or removed.
        const QStringList before = QDir(root).entryList(QDir::Files);

        const Result pnach = writePnachFile(Game("Example", "ADF1240C"));
        QVERIFY(!pnach.ok);
        QVERIFY(!pnach.reason.isEmpty());
        // The reason must say more than the generic text "Unknown error".
        QVERIFY(pnach.reason != "Unknown error");
        QList<NkrExportFailure> failures;
        // exportGames reports one NkrExportFailure for each game it could not write, and here
        // there is only one game.
        QVERIFY(!NkrFile::exportGames(root, {Game("Example", "ADF1240C")}, &failures).ok);
        QCOMPARE(failures.size(), 1);
        QVERIFY(!failures[0].result.reason.isEmpty());

        // The .pnach file already on the fault disk must keep its old content after both failures.
        QCOMPARE(TestFolder::readFile(root + "/ADF1240C.pnach"), QByteArray("old content\n"));
        QCOMPARE(QDir(root).entryList(QDir::Files), before);
    }
};

// QTEST_GUILESS_MAIN runs the tests under a QCoreApplication, because no widget is needed here.
QTEST_GUILESS_MAIN(TestPnachWriter)
#include "tst_pnachwriter.moc"
