/*
 * Tests NKR export and import against the library tables. Each test opens a TestFolder, fills
 * Games and Cheats with dbInsertGame and dbInsertCheat, or writes a file, then calls
 * NkrFile::write or exportGames, or NkrImport. With NkrImport, every importFile comes before
 * finish, and results and skippedLines are read after finish. Checks compare exact file bytes with
 * the fixture, or the tables as crc|desc|lines|state strings. In these, an inserted enabled cheat
 * shows state "x" and an imported cheat shows an empty state.
 */
#include "db/Database.h"
#include "files/NkrFile.h"
#include "files/NkrImport.h"
#include "support/data/Fixtures.h"
#include "support/data/TestFolder.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QSqlQuery>
#include <QtTest>

namespace {
QByteArray fixture(const QString& name)
{
    return Fixtures::read("files/fixtures/" + name);
}

QStringList games()
{
    return TestFolder::rows("SELECT name, crc FROM Games ORDER BY crc");
}

// crc|desc|lines|state per cheat, in id order.
QStringList cheats()
{
    return TestFolder::rows("SELECT crc, desc, lines, state FROM Cheats ORDER BY id");
}

// One import for all paths, finished once. Return values are ignored, because the caller checks
// results, which come one per path in the given order.
QList<NkrReadResult> importAll(const QStringList& paths)
{
    NkrImport import;
    for (const QString& path : paths)
        import.importFile(path);
    import.finish();
    return import.results();
}

// Builds the library that write turns into the fixture ADF1240C.nkr byte for byte: one enabled
// cheat with two lines, then a disabled one.
void insertExample()
{
    QVERIFY(dbInsertGame(Game("Example", "ADF1240C")));
    QVERIFY(dbInsertCheat(
        Cheat(0, "ADF1240C", "Unlimited money", "20B31721 24020002\n21F3129A 0000FFFF", true)));
    QVERIFY(dbInsertCheat(Cheat(0, "ADF1240C", "Second", "20B31721 24020002", false)));
}
} // namespace

class TestNkrFile : public QObject
{
    Q_OBJECT

private slots:
    // A cheat whose code the game has already is not added, and is counted for the summary.
    void sameCodeUnderAnotherTitleIsCounted()
    {
        TestFolder folder;
        const QString path = folder.path("/in.nkr");
        // Cash has the same code as Money, and HP's line "1 2" is not a usable code. So Money and
        // HP count as 2 cheats, Cash as 1 duplicate and "1 2" as 1 faulty line.
        QVERIFY(TestFolder::writeFile(path, "Name: G\nCRC: ADF1240C\n\nMoney\n20B31721 24020002"
                                            "\n\nCash\n20B31721 24020002\n\nHP\n1 2"));
        NkrImport import;
        const NkrReadResult result = import.importFile(path);
        QVERIFY(import.finish());
        QCOMPARE(result.cheats, 2);
        QCOMPARE(result.duplicates, 1);
        QCOMPARE(result.faultyLines, 1);
    }

    // Lines an older copy of NKR would cut into broken codes are counted, for the
    // summaries of export and upload.
    void countsLinesOnlyThisVersionReads()
    {
        TestFolder folder;
        QVERIFY(dbInsertGame(Game("Example", "ADF1240C")));
        // One cheat with four lines: a spaced code, a patch statement, a setting line and a
        // 16-digit code.
        QVERIFY(dbInsertCheat(Cheat(0, "ADF1240C", "Wide",
                                    "20B31721 24020002\npatch=0,EE,00185c7c,word,08030000\n"
                                    "gsaspectratio=16:9\n20B3172124020002",
                                    true)));
        const Result one = NkrFile::write(folder.path("/one.nkr"), Game("Example", "ADF1240C"));
        QVERIFY(one.ok);
        QCOMPARE(one.newFormLines, 2);
        // exportGames writes into a folder that already exists; exportReplacesAndReportsFailures
        // shows that it fails when the folder is absent.
        QVERIFY(QDir().mkpath(folder.path("/out")));
        const Result all =
            NkrFile::exportGames(folder.path("/out"), {Game("Example", "ADF1240C")}, nullptr);
        // The whole export reports the same count as the single write.
        QCOMPARE(all.newFormLines, 2);
    }

    void exampleMatchesFixtureByteForByte()
    {
        TestFolder folder;
        insertExample();
        // A cheat under another CRC must not reach this game's file, so the count stays 2.
        QVERIFY(dbInsertCheat(Cheat(0, "OTHERCRC", "Other game", "20B31721 24020002", true)));
        const Result written = NkrFile::write(folder.path("/out.nkr"), Game("Example", "ADF1240C"));
        QVERIFY2(written.ok, qPrintable(written.reason));
        QCOMPARE(written.cheats, 2);
        QCOMPARE(TestFolder::readFile(folder.path("/out.nkr")), fixture("ADF1240C.nkr"));
    }

    void fixtureImportsIntoAnEmptyLibraryDisabled()
    {
        TestFolder folder;
        // The game is created from the file's name and CRC, and its cheats come in with an empty
        // state.
        const NkrReadResult result =
            Fixtures::importNkr(Fixtures::path("files/fixtures/ADF1240C.nkr"));
        QVERIFY2(result.ok, qPrintable(result.reason));
        QVERIFY(result.games == 1);
        QCOMPARE(result.cheats, 2);
        QCOMPARE(games(), QStringList{"Example|ADF1240C"});
        QCOMPARE(cheats(), (QStringList{"ADF1240C|Unlimited money|20B31721 24020002\n21F3129A "
                                        "0000FFFF|",
                                        "ADF1240C|Second|20B31721 24020002|"}));
    }

    void writtenCodeLines_data()
    {
        QTest::addColumn<QString>("lines");
        QTest::addColumn<QByteArray>("written");
        // Each expected value is what follows the cheat's title. The leading "\n" ends the title
        // line, and no line break follows the last code.
        QTest::newRow("usual") << "20B31721 24020002" << QByteArray("\n20B31721 24020002");
        QTest::newRow("16 digits gain a space")
            << "20B3172124020002" << QByteArray("\n20B31721 24020002");
        QTest::newRow("16 digits with white space around")
            << " 20b3172124020002\t" << QByteArray("\n20b31721 24020002");
        QTest::newRow("raw code, white space around")
            << "\t20B31721 24020002 " << QByteArray("\n20B31721 24020002");
        QTest::newRow("statement trimmed") << " patch=0,IOP,0001ab00,bytes,0a0b0c "
                                           << QByteArray("\npatch=0,IOP,0001ab00,bytes,0a0b0c");
        // Any other line as stored: cut to its first and last 8 characters it would be
        // another code.
        QTest::newRow("short line as stored") << "ABC" << QByteArray("\nABC");
        QTest::newRow("short words as stored") << "2012345 1" << QByteArray("\n2012345 1");
        QTest::newRow("longer line as stored")
            << "20B31721 24020002 // note" << QByteArray("\n20B31721 24020002 // note");
        // A lone CR ends a line, in the library as in every file.
        QTest::newRow("lone CR inside")
            << "20B31721\r24020002" << QByteArray("\n20B31721\n24020002");
        QTest::newRow("empty line inside") << "20B31721 24020002\n\n21F3129A 0000FFFF"
                                           << QByteArray("\n20B31721 24020002\n \n21F3129A "
                                                         "0000FFFF");
        // CR LF becomes LF, and a trailing line break is dropped.
        QTest::newRow("CR LF stored") << "20B31721 24020002\r\n21F3129A 0000FFFF\r\n"
                                      << QByteArray("\n20B31721 24020002\n21F3129A 0000FFFF");
        // A cheat without code writes its title and nothing after it.
        QTest::newRow("empty code") << "" << QByteArray();
    }
    void writtenCodeLines()
    {
        QFETCH(QString, lines);
        QFETCH(QByteArray, written);
        TestFolder folder;
        // Quotes and apostrophes in names and titles are written as they are.
        QVERIFY(dbInsertCheat(Cheat(0, "C0DE0001", "It's \"quoted\"", lines, true)));
        QVERIFY(NkrFile::write(folder.path("/x.nkr"), Game("Name's", "C0DE0001")).ok);
        QCOMPARE(TestFolder::readFile(folder.path("/x.nkr")),
                 "Name: Name's\nCRC: C0DE0001\n\nIt's \"quoted\"" + written);
    }

    void gameWithoutCheatsIsTwoLines()
    {
        TestFolder folder;
        QVERIFY(NkrFile::write(folder.path("/x.nkr"), Game("Lonely", "0000ABCD")).ok);
        QCOMPARE(TestFolder::readFile(folder.path("/x.nkr")),
                 QByteArray("Name: Lonely\nCRC: 0000ABCD"));
    }

    // Export from one library, import into an empty one, import again.
    void roundTripIntoAnEmptyLibrary()
    {
        // Created outside the block, so the exported files outlive the source library. The block
        // ends the source before the target library opens empty.
        QTemporaryDir out;
        {
            TestFolder source;
            QVERIFY(dbInsertGame(Game("Dragon's \"Quest\"", "ADF1240C")));
            QVERIFY(dbInsertGame(Game("Other", "11111111")));
            QVERIFY(dbInsertCheat(Cheat(0, "ADF1240C", "Money",
                                        "20B31721 24020002\n21F3129A "
                                        "0000FFFF",
                                        true)));
            QVERIFY(dbInsertCheat(Cheat(0, "ADF1240C", "No code", "", true)));
            QVERIFY(dbInsertCheat(Cheat(0, "ADF1240C", "Gap",
                                        "20B31721 24020002\n\n21F3129A "
                                        "0000FFFF",
                                        false)));
            QVERIFY(dbInsertCheat(
                Cheat(0, "ADF1240C", QString::fromUtf8("Vie é"), "2030A4B0 0000000A", false)));
            QVERIFY(dbInsertCheat(Cheat(0, "ADF1240C", "Packed", "2030A4B00000000B", true)));
            QVERIFY(dbInsertCheat(Cheat(0, "ADF1240C", "Odd lines",
                                        "2012345 1\nABC\n20B31721 24020002 // note\n 1 ", true)));
            QStringList before;
            QList<NkrExportFailure> failures;
            const Result exported = NkrFile::exportGames(
                out.path(), {Game("Dragon's \"Quest\"", "ADF1240C"), Game("Other", "11111111")},
                &failures, [&](const Game& game) { before << game.getCrc(); });
            QVERIFY(failures.isEmpty());
            QVERIFY(exported.ok);
            QCOMPARE(exported.games, 2);
            QCOMPARE(before, (QStringList{"ADF1240C", "11111111"}));
            // Files are named by CRC; entryList sorts names, so 11111111.nkr comes first.
            QCOMPARE(QDir(out.path()).entryList(QDir::Files),
                     (QStringList{"11111111.nkr", "ADF1240C.nkr"}));
        }
        TestFolder target;
        const QStringList files{out.path() + "/ADF1240C.nkr", out.path() + "/11111111.nkr"};
        QList<NkrReadResult> results = importAll(files);
        QCOMPARE(results.size(), 2);
        // All six cheats come back, including the one without code.
        QCOMPARE(results[0].cheats, 6);
        QVERIFY(results[1].games == 1);
        // Games are ordered by CRC, and "11111111" sorts before "ADF1240C".
        QCOMPARE(games(), (QStringList{"Other|11111111", "Dragon's \"Quest\"|ADF1240C"}));
        // Same cheats, except the blank line in Gap became a space, Packed gained its space, and
        // every state is empty.
        const QStringList imported{
            "ADF1240C|Money|20B31721 24020002\n21F3129A 0000FFFF|",
            "ADF1240C|No code||",
            "ADF1240C|Gap|20B31721 24020002\n \n21F3129A 0000FFFF|",
            "ADF1240C|" + QString::fromUtf8("Vie é") + "|2030A4B0 0000000A|",
            "ADF1240C|Packed|2030A4B0 0000000B|",
            "ADF1240C|Odd lines|2012345 1\nABC\n20B31721 24020002 // note\n 1 |",
        };
        QCOMPARE(cheats(), imported);

        // A second import of the same files succeeds but adds nothing, and the table stays as it
        // was.
        results = importAll(files);
        QVERIFY(results[0].ok && results[1].ok);
        QVERIFY(results[0].games == 0 && results[0].cheats == 0);
        QCOMPARE(cheats(), imported);
    }

    void packedLineIsAddedAgainWithItsSpace()
    {
        TestFolder folder;
        QVERIFY(dbInsertGame(Game("Example", "ADF1240C")));
        QVERIFY(dbInsertCheat(Cheat(0, "ADF1240C", "Packed", "2030A4B00000000B", true)));
        // The file holds the spaced form "2030A4B0 0000000B". Read back, it is not taken as the
        // stored packed code, so a second cheat is added.
        QVERIFY(NkrFile::write(folder.path("/x.nkr"), Game("Example", "ADF1240C")).ok);
        QCOMPARE(Fixtures::importNkr(folder.path("/x.nkr")).cheats, 1);
        QCOMPARE(cheats(), (QStringList{"ADF1240C|Packed|2030A4B00000000B|x",
                                        "ADF1240C|Packed|2030A4B0 0000000B|"}));
    }

    void readsHandMadeFiles_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QStringList>("expected"); // cheats after the import

        // The tables the fixture gives in an empty library, whatever line endings wrap it.
        const QStringList example{"ADF1240C|Unlimited money|20B31721 24020002\n21F3129A 0000FFFF|",
                                  "ADF1240C|Second|20B31721 24020002|"};
        QTest::newRow("LF") << fixture("ADF1240C.nkr") << example;
        QTest::newRow("CR LF") << fixture("ADF1240C.nkr").replace("\n", "\r\n") << example;
        QTest::newRow("final LF") << fixture("ADF1240C.nkr") + "\n" << example;
        QTest::newRow("blank lines at the end") << fixture("ADF1240C.nkr") + "\n\n\n\n\r\n"
                                                << example;
        QTest::newRow("name and crc only")
            << QByteArray("Name: Example\nCRC: ADF1240C") << QStringList();
        QTest::newRow("name, crc, empty line")
            << QByteArray("Name: Example\r\nCRC: ADF1240C\r\n\r\n") << QStringList();
        // Bare CR separates lines too, so this gives the same cheats as LF.
        QTest::newRow("CR only (old Mac)")
            << fixture("ADF1240C.nkr").replace("\n", "\r") << example;
        // The CRC is read as lower case and stored in upper case.
        QTest::newRow("lower-case crc stored upper-case")
            << QByteArray("Name: Example\nCRC: adf1240c\n\nT\n1") << QStringList{"ADF1240C|T|1|"};
        // A cheat without code is kept, and B is dropped because its code is A's.
        QTest::newRow("cheat without code and duplicate code")
            << QByteArray("Name: Example\nCRC: ADF1240C\n\nNothing\n\nA\n1 2\n\nB\n1 2")
            << QStringList{"ADF1240C|Nothing||", "ADF1240C|A|1 2|"};
        // A blank title line still starts a cheat, kept with an empty title.
        QTest::newRow("untitled cheat kept")
            << QByteArray("Name: Example\nCRC: ADF1240C\n\n\n1 2") << QStringList{"ADF1240C||1 2|"};
    }
    void readsHandMadeFiles()
    {
        QFETCH(QByteArray, content);
        QFETCH(QStringList, expected);
        TestFolder folder;
        QVERIFY(TestFolder::writeFile(folder.path("/in.nkr"), content));
        const NkrReadResult result = Fixtures::importNkr(folder.path("/in.nkr"));
        QVERIFY2(result.ok, qPrintable(result.reason));
        QCOMPARE(games(), QStringList{"Example|ADF1240C"});
        QCOMPARE(cheats(), expected);
        // The reported count equals the rows the import added.
        QCOMPARE(result.cheats, expected.size());
    }

    // The file's CRC is ADF1240C. A game stored under the same digits in other letter
    // case (older copies stored CRCs as they came) is that game, and keeps its CRC.
    void knownCrcKeepsItsNameAndGainsNewCheats_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::newRow("same CRC") << "ADF1240C";
        QTest::newRow("small letters") << "adf1240c";
        QTest::newRow("mixed letters") << "AdF1240c";
    }
    void knownCrcKeepsItsNameAndGainsNewCheats()
    {
        QFETCH(QString, stored);
        TestFolder folder;
        QVERIFY(dbInsertGame(Game("Stored name", stored)));
        QVERIFY(dbInsertCheat(Cheat(0, stored, "Mine", "20B31721 24020002", true)));
        QVERIFY(TestFolder::writeFile(folder.path("/in.nkr"), fixture("ADF1240C.nkr")));
        const NkrReadResult result = Fixtures::importNkr(folder.path("/in.nkr"));
        QVERIFY(result.ok);
        QVERIFY(result.games == 0);
        // Only "Unlimited money" is new: the fixture's "Second" has the same code, 20B31721
        // 24020002, as the stored "Mine".
        QCOMPARE(result.cheats, 1);
        QCOMPARE(games(), QStringList{"Stored name|" + stored});
        QCOMPARE(cheats(), (QStringList{stored + "|Mine|20B31721 24020002|x",
                                        stored + "|Unlimited money|20B31721 24020002\n21F3129A "
                                                 "0000FFFF|"}));
    }

    void unusableFilesAreSkipped_data()
    {
        QTest::addColumn<QByteArray>("content"); // null: no file at all
        QTest::newRow("missing") << QByteArray();
        QTest::newRow("empty") << QByteArray("");
        QTest::newRow("name line only") << QByteArray("Name: Example\n");
        QTest::newRow("empty crc") << QByteArray("Name: Example\nCRC: \n\nT\n1 2");
        QTest::newRow("text file renamed")
            << QByteArray("Hello\nworld\nis not a cheat file\n\nbye");
        QTest::newRow("other labels") << QByteArray("Title:Example\nCrc::ADF1240C\n\nT\n1");
        QTest::newRow("crc not hexadecimal") << QByteArray("Name: Example\nCRC: ADF1240G\n\nT\n1");
        QTest::newRow("crc too short") << QByteArray("Name: Example\nCRC: ADF124\n\nT\n1");
        // The explicit length keeps the bytes after the NUL. Splitting the literal keeps "\0" from
        // reading the following digits as one octal escape.
        QTest::newRow("crc with NUL") << QByteArray("Name: Example\nCRC: 1111\0"
                                                    "222\n\nT\n1",
                                                    31);
        QByteArray binary(4096, '\0');
        // A fixed formula instead of random bytes, so this row is the same on every run; each byte
        // is below 251.
        for (int i = 0; i < binary.size(); ++i)
            binary[i] = char((i * 7919 + 13) % 251);
        QTest::newRow("binary") << QByteArray("Name: X\nCRC: ADF1240C\n") + binary;
    }
    void unusableFilesAreSkipped()
    {
        QFETCH(QByteArray, content);
        TestFolder folder;
        const QString path = folder.path("/in.nkr");
        // The null row writes nothing, so the path does not exist.
        if (!content.isNull())
            QVERIFY(TestFolder::writeFile(path, content));
        const QString good = folder.path("/good.nkr");
        QVERIFY(TestFolder::writeFile(good, fixture("ADF1240C.nkr")));

        // The unusable file goes first, and the good file after it must still import.
        NkrImport import;
        import.importFile(path);
        import.importFile(good);
        QVERIFY(import.finish());
        const QList<NkrReadResult> results = import.results();
        QVERIFY(!results[0].ok);
        QVERIFY(!results[0].reason.isEmpty());
        QVERIFY(results[1].ok);
        QCOMPARE(games(), QStringList{"Example|ADF1240C"});
        QCOMPARE(cheats().size(), 2);
        const QString summary = import.skippedLines().join('\n');
        // Each skipped line starts with the path and ": ", and the good file adds none.
        QVERIFY(summary.startsWith(path + ": "));
        QVERIFY(!summary.contains(good));
    }

    // Only regular files are read: a folder or a pipe named like a cheat file is skipped,
    // and the import does not wait on the pipe.
    void onlyRegularFilesAreRead()
    {
        TestFolder folder;
        QVERIFY(QDir().mkdir(folder.path("/folder.nkr")));
        QStringList paths{folder.path("/folder.nkr")};
#ifdef Q_OS_UNIX
        // A pipe with no writer would block a reader that opened it, so this test would hang if
        // the import opened it to read.
        QCOMPARE(QProcess::execute("mkfifo", {folder.path("/pipe.nkr")}), 0);
        paths << folder.path("/pipe.nkr");
#endif
        NkrImport import;
        for (const QString& path : paths)
            import.importFile(path);
        QVERIFY(import.finish());
        // One skipped line per path, and no game is created.
        QCOMPARE(import.skippedLines().size(), paths.size());
        QVERIFY(games().isEmpty());
    }

    // A file that fails halfway is undone alone; the files around it stay imported.
    void databaseFailureUndoesThatFileOnly()
    {
        TestFolder folder;
        QVERIFY(TestFolder::writeFile(folder.path("/a.nkr"), "Name: A\nCRC: AAAAAAAA\n\nT\n1"));
        QVERIFY(TestFolder::writeFile(folder.path("/b.nkr"),
                                      "Name: B\nCRC: BBBBBBBB\n\nfine\n1\n\nboom\n2"));
        QVERIFY(TestFolder::writeFile(folder.path("/c.nkr"), "Name: C\nCRC: CCCCCCCC"));
        // A temporary trigger aborts any insert of a cheat titled boom. For b.nkr, its game and
        // the "fine" cheat inserted before boom must be undone with it.
        QVERIFY(QSqlQuery(databaseConnection())
                    .exec("CREATE TEMP TRIGGER boom BEFORE INSERT ON Cheats WHEN "
                          "NEW.desc='boom' BEGIN SELECT RAISE(ABORT, 'disk trouble'); END"));
        const QList<NkrReadResult> results =
            importAll({folder.path("/a.nkr"), folder.path("/b.nkr"), folder.path("/c.nkr")});
        // Dropped right after the import, before any check can end the test early.
        QSqlQuery(databaseConnection()).exec("DROP TRIGGER boom");
        QVERIFY(results[0].ok && results[2].ok);
        QVERIFY(!results[1].ok);
        QVERIFY(results[1].reason.contains("disk trouble"));
        QCOMPARE(games(), (QStringList{"A|AAAAAAAA", "C|CCCCCCCC"}));
        QCOMPARE(cheats(), QStringList{"AAAAAAAA|T|1|"});
    }

    void exportReplacesAndReportsFailures()
    {
        TestFolder folder;
        insertExample();
        // A longer stale file under the target name. The fixture comparison below shows it
        // replaced whole, with no leftover bytes.
        QVERIFY(TestFolder::writeFile(folder.path("/ADF1240C.nkr"), "an older, longer file\n\n"));
        QList<NkrExportFailure> failures;
        // The CRC "../escape" would name a file outside the folder. The export fails overall, yet
        // still writes the good game and reports a failure only for the bad one.
        QVERIFY(!NkrFile::exportGames(folder.root(),
                                      {Game("Example", "ADF1240C"), Game("Sneaky", "../escape")},
                                      &failures)
                     .ok);
        QCOMPARE(TestFolder::readFile(folder.path("/ADF1240C.nkr")), fixture("ADF1240C.nkr"));
        QCOMPARE(failures.size(), 1);
        QCOMPARE(failures[0].game.getCrc(), QString("../escape"));
        // Nothing is written beside the export folder.
        QVERIFY(!QFile::exists(folder.root() + "/../escape.nkr"));

        failures.clear();
        // A folder that does not exist is not created. The failure carries a reason and the path
        // the file would have had.
        QVERIFY(!NkrFile::exportGames(folder.path("/no/such/folder"), {Game("Example", "ADF1240C")},
                                      &failures)
                     .ok);
        QCOMPARE(failures.size(), 1);
        QVERIFY(!failures[0].result.reason.isEmpty());
        QCOMPARE(failures[0].result.path, folder.path("/no/such/folder/ADF1240C.nkr"));
    }
};

QTEST_GUILESS_MAIN(TestNkrFile)
#include "tst_nkrfile.moc"
