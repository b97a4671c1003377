/*
 * Tests the .pnach importer against a fresh database and cheats folder. Each test writes input
 * files into a TestFolder, runs PnachImport (importFile or importPaths, then finish, then
 * results), and reads the Games and Cheats rows back as "|"-joined strings. The round-trip tests
 * build an emulator-side model of a file with emulatorModel, then compare it before import and
 * after writePnachFile has written the imported game out again. The other tests cover duplicate
 * detection, naming a game from its title or file name, reporting unusable files and lines,
 * undoing one file on a database error, and walking folders.
 */
#include "db/Database.h"
#include "files/PnachImport.h"
#include "files/PnachWriter.h"
#include "support/data/EmulatorModel.h"
#include "support/data/Fixtures.h"
#include "support/data/TestFolder.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QtTest>

namespace {
// Each game as "name|crc", ordered by crc so the comparison does not depend on insert order.
QStringList games()
{
    return TestFolder::rows("SELECT name, crc FROM Games ORDER BY crc");
}

// crc|desc|lines|state per cheat, in id order.
QStringList cheats()
{
    return TestFolder::rows("SELECT crc, desc, lines, state FROM Cheats ORDER BY id");
}

// One importer for all paths; results are read only after finish, the same order the other tests
// use.
QList<PnachImportResult> importAll(const QStringList& paths)
{
    PnachImport import;
    import.importPaths(paths);
    import.finish();
    return import.results();
}

// What PCSX2 does with a .pnach file, cheat by cheat: each cheat's writes in order,
// as "<place> <cpu> <type> <address>=<value>". Written apart from the program's own
// reader, after the emulator's rules. A raw code that writes 8, 16 or 32 bits is the
// same write as the byte, short or word statement, so both come out alike. Cheats are
// the sections (one per name) and, before the first section, the code after each "//"
// line, as NKR writes its files; code before any label belongs to "untitled". The data
// lines of multi-line codes come out as the writes their digits spell; compared on both
// sides alike, that still tells whether they kept their place.
struct ModelCheat
{
    // The section name, the text of the "//" line before the code, or the untitled name the caller
    // passes.
    QString label;
    // One entry per statement the model applies, in file order.
    QStringList writes;
};

// An empty result marks a statement the model does not apply, and emulatorModel then drops that
// line.
QString modelWrite(const QString& statement)
{
    return EmulatorModel::write(statement);
}

// A "//" line is remembered as the pending title only before the first section. Inside a section
// it is ignored.
QList<ModelCheat> emulatorModel(const QByteArray& bytes, const QString& untitled)
{
    QList<ModelCheat> cheats;
    QString label;
    bool labelled = false;
    bool inSection = false;
    QString pending;
    bool hasPending = false;
    // Trimming each line also removes the CR of a CR LF ending, so both variants of a fixture give
    // the same model.
    for (const QString& raw : QString::fromUtf8(bytes).split('\n')) {
        QString line = raw.trimmed();
        if (line.startsWith("//")) {
            if (!inSection) {
                pending = line.mid(2).trimmed();
                hasPending = true;
            }
            continue;
        }
        // When there is no "//", indexOf returns -1 and left(-1) returns the whole line, so only a
        // real trailing comment is cut.
        line = line.left(line.indexOf("//")).trimmed();
        // A header needs more than two characters, so "[]" is not one. It falls through, finds no
        // '=' and is skipped, leaving the current label in place.
        if (line.size() > 2 && line.startsWith('[') && line.endsWith(']')) {
            label = line.mid(1, line.size() - 2).trimmed();
            labelled = inSection = true;
            continue;
        }
        const int equals = line.indexOf('=');
        // Only a key that trims to exactly "patch" counts, so "PATCH=" or "dpatch=" lines make no
        // write.
        if (equals < 0 || line.left(equals).trimmed() != "patch")
            continue;
        const QString write = modelWrite(line.mid(equals + 1));
        if (write.isEmpty())
            continue;
        // Before any section, a pending comment names the next write's cheat once and is then used
        // up. A later write joins that cheat unless a new comment arrives. With nothing labelled
        // yet, the caller's untitled name is used. For example, "//A", patch, patch gives one
        // cheat A with two writes.
        if (!inSection && hasPending) {
            label = pending;
            hasPending = false;
        } else if (!labelled) {
            label = untitled;
        }
        labelled = true;
        // Looks back for a cheat with this label. Inside a section, a repeated name adds to the
        // earlier cheat. Outside sections, a new cheat starts unless the last cheat has the same
        // label, so two "//Infinite HP" blocks with another block between them stay two cheats.
        int index = cheats.size() - 1;
        while (index >= 0 && cheats[index].label != label)
            --index;
        if (index < 0 || !inSection) {
            if (index < 0 || cheats.last().label != label) {
                cheats << ModelCheat{label, {}};
                index = cheats.size() - 1;
            }
        }
        cheats[index].writes << write;
    }
    return cheats;
}

// One line per cheat, "[label] write; write", so a failed QCOMPARE points at the first cheat that
// differs.
QStringList flatten(const QList<ModelCheat>& cheats)
{
    QStringList lines;
    for (const ModelCheat& cheat : cheats)
        lines << "[" + cheat.label + "] " + cheat.writes.join("; ");
    return lines;
}

QStringList labels(const QList<ModelCheat>& cheats)
{
    QStringList list;
    for (const ModelCheat& cheat : cheats)
        list << cheat.label;
    return list;
}
} // namespace

class TestPnachImport : public QObject
{
    Q_OBJECT

private slots:
    // Import, switch every cheat on, write the game's file: PCSX2 then makes the same
    // writes, in the same order, cheat by cheat, as with the file imported.
    void importedCheatsWriteWhatTheFileWrote_data()
    {
        // Columns are the fixture name, whether line ends become CR LF, the labels the model
        // expects before import, and the number of problem lines the import reports.
        QTest::addColumn<QString>("fixture");
        QTest::addColumn<bool>("crlf");
        QTest::addColumn<QStringList>("labels");
        QTest::addColumn<int>("problems");
        const QStringList collection{"Infinite Health", "Money\\Max Money", "Serial write", "Copy",
                                     "Pointer",         "Conditions",       "Broken"};
        const QStringList patches{"1A2B3C4D_60fps", "Widescreen 16:9", "60 fps"};
        const QStringList japanese{QString::fromUtf8("お金\\無限"), QString::fromUtf8("体力")};
        // Each fixture runs twice, the second row named with ", CR LF".
        for (bool crlf : {false, true}) {
            const char* ends = crlf ? ", CR LF" : "";
            QTest::addRow("collection%s", ends)
                << "SLUS-20946_ADF1240C.pnach" << crlf << collection << 1;
            QTest::addRow("patch folder%s", ends) << "1A2B3C4D_60fps.pnach" << crlf << patches << 2;
            QTest::addRow("Japanese%s", ends) << "ABCDEF01.pnach" << crlf << japanese << 0;
        }
    }
    void importedCheatsWriteWhatTheFileWrote()
    {
        QFETCH(QString, fixture);
        QFETCH(bool, crlf);
        QFETCH(QStringList, labels);
        QFETCH(int, problems);
        TestFolder folder;
        // The cheats folder is where writePnachFile puts the game's file. Input files go to a
        // separate /in folder.
        folder.setCheatsFolder(folder.path("/cheats"));
        QVERIFY(QDir().mkpath(folder.path("/cheats")));
        QVERIFY(QDir().mkpath(folder.path("/in")));
        QByteArray bytes = Fixtures::read("files/fixtures/pnach/" + fixture);
        QVERIFY(!bytes.isEmpty());
        if (crlf)
            bytes.replace("\n", "\r\n");
        const QString path = folder.path("/in/") + fixture;
        QVERIFY(TestFolder::writeFile(path, bytes));

        // Untitled code is labelled with the file's complete base name. For "1A2B3C4D_60fps.pnach"
        // that gives "1A2B3C4D_60fps", the first expected label of the patch folder row.
        const QList<ModelCheat> before = emulatorModel(bytes, QFileInfo(path).completeBaseName());
        QCOMPARE(::labels(before), labels);

        PnachImport import;
        const PnachImportResult result = import.importFile(path);
        QVERIFY(import.finish());
        QVERIFY2(result.ok, qPrintable(result.reason));
        QCOMPARE(result.problems.size(), problems);
        QVERIFY(cheats().size() >= labels.size() - 1);
        // State 'x' marks a cheat as on, as the library query in ownFilesGiveBackTheLibrary shows,
        // so the written file holds every imported cheat.
        QVERIFY(QSqlQuery(databaseConnection()).exec("UPDATE Cheats SET state='x'"));

        const Result written = writePnachFile(result.game);
        QVERIFY2(written.ok, qPrintable(written.reason));
        // The written side gets "(untitled)" as its untitled name. Since flatten compares labels,
        // the round trip only matches if the written file labels every cheat itself.
        const QList<ModelCheat> after =
            emulatorModel(TestFolder::readFile(written.path), "(untitled)");
        // The "Broken" section holds one good line, so it stays a cheat.
        QCOMPARE(flatten(after), flatten(before));
    }

    // NKR's own .pnach files, read back into an empty library, give the same library.
    void ownFilesGiveBackTheLibrary()
    {
        // The temporary folder outlives the source TestFolder, so the written files are still
        // there for the target library.
        QTemporaryDir out;
        QStringList library;
        QStringList gameRows;
        {
            TestFolder source;
            source.setCheatsFolder(out.path());
            // Three games: two with cheats that are on, and one whose only cheat is off.
            const QList<Game> sourceGames{
                Game("Example", "ADF1240C"),
                Game(QString::fromUtf8("ファイナルファンタジーX"), "0BADC0DE"),
                Game("No cheats on", "11111111")};
            for (const Game& game : sourceGames)
                QVERIFY(dbInsertGame(game));
            // Covers a title used twice, a title holding "//" and brackets, an empty title, a
            // Japanese title with a backslash, and mixed raw and statement lines. The writer has
            // to encode each of these so the reader gets it back unchanged.
            const QList<Cheat> sourceCheats{
                Cheat(0, "ADF1240C", "Money", "20B31721 24020002\n21F3129A 0000FFFF", true),
                Cheat(0, "ADF1240C", "Mixed",
                      "patch=0,EE,00185c7c,word,08030000\n2030A4B0 0000000A\n"
                      "patch=1,IOP,0001ab00,bytes,0a0b0c\npatch=2,EE,00100000,extended,00000001",
                      true),
                Cheat(0, "ADF1240C", "Money", "20B31721 00000001", true),
                Cheat(0, "ADF1240C", "a // b [c]", "40100000 00020001\n00000005 00000001", true),
                Cheat(0, "ADF1240C", "", "2030A4B0 00000001", true),
                Cheat(0, "0BADC0DE", QString::fromUtf8("お金\\無限"), "20B31721 24020002", true),
                Cheat(0, "11111111", "Off", "20B31721 24020002", false),
            };
            for (const Cheat& cheat : sourceCheats)
                QVERIFY(dbInsertCheat(cheat));
            for (const Game& game : sourceGames)
                QVERIFY(writePnachFile(game).ok);
            gameRows = games();
            // Only cheats that are on are expected back. Their id order is ADF1240C then 0BADC0DE,
            // the same order the later query's "crc DESC" gives, because ADF1240C sorts after
            // 0BADC0DE.
            library =
                TestFolder::rows("SELECT crc, desc, lines FROM Cheats WHERE state='x' ORDER BY id");
        }
        TestFolder target;
        const QList<PnachImportResult> results = importAll({out.path()});
        // One result per written file, so a file was also written for the game whose only cheat is
        // off.
        QCOMPARE(results.size(), 3);
        for (const PnachImportResult& result : results) {
            QVERIFY2(result.ok, qPrintable(result.reason));
            QVERIFY(result.problems.isEmpty());
        }
        QCOMPARE(games(), gameRows);
        QCOMPARE(TestFolder::rows("SELECT crc, desc, lines FROM Cheats ORDER BY crc DESC, id"),
                 library);
        // Every imported cheat gets an empty state.
        QCOMPARE(TestFolder::rows("SELECT DISTINCT state FROM Cheats"), QStringList{""});
    }

    void importingAgainAddsNothing()
    {
        TestFolder folder;
        folder.setCheatsFolder(folder.root());
        // Stored in forms the file does not keep: lower case and white space around.
        QVERIFY(dbInsertGame(Game("Stored name", "ADF1240C")));
        // The lower-case code and the spaces around the title and code are not kept by the written
        // file. The import must still see these cheats as already stored.
        QVERIFY(dbInsertCheat(Cheat(0, "ADF1240C", " Money ", "20b31721 24020002\n", true)));
        QVERIFY(dbInsertCheat(
            Cheat(0, "ADF1240C", "Load", " patch=0,EE,00185c7c,word,08030000 ", true)));
        const Result written = writePnachFile(Game("Stored name", "ADF1240C"));
        QVERIFY(written.ok);
        const QString collection = Fixtures::path("files/fixtures/pnach/SLUS-20946_ADF1240C.pnach");

        // The written file adds nothing new, and the collection named twice is read once.
        QList<PnachImportResult> results = importAll({written.path, collection, collection});
        QCOMPARE(results.size(), 2); // the same file named twice is read once
        QCOMPARE(results[0].cheats, 0);
        // No new game row: the game is already stored.
        QVERIFY(!(results[0].games == 1));
        QCOMPARE(results[1].cheats, 7);
        const QStringList once = cheats();

        // A second importer in the same test: the collection is already stored, so both the
        // repeated importFile call and the result after finish report 0 cheats.
        PnachImport import;
        import.importFile(collection);
        QCOMPARE(import.importFile(collection).cheats, 0);
        import.finish();
        QCOMPARE(import.results()[0].cheats, 0);
        QCOMPARE(cheats(), once);
        // The stored name survives, even though the written file and the collection carry other
        // titles.
        QCOMPARE(games(), QStringList{"Stored name|ADF1240C"});
    }

    void sameTitleOtherCodeIsAdded()
    {
        TestFolder folder;
        // The file's "Money" code equals the stored "Other" code, and "Money2" equals the stored
        // "Money" code. Both are added, so a cheat counts as a duplicate only when its title and
        // code both match.
        QVERIFY(dbInsertCheat(Cheat(0, "ADF1240C", "Money", "20B31721 24020002", true)));
        QVERIFY(dbInsertCheat(Cheat(0, "ADF1240C", "Other", "20B31721 00000001", true)));
        QVERIFY(TestFolder::writeFile(folder.path("/ADF1240C.pnach"),
                                      "[Money]\npatch=1,EE,20B31721,extended,00000001\n"
                                      "[Money2]\npatch=1,EE,20B31721,extended,24020002\n"));
        QCOMPARE(importAll({folder.path("/ADF1240C.pnach")})[0].cheats, 2);
    }

    void gameNameAndCrc_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QString>("game"); // name|crc
        // A gametitle line names the game. Without one, the file's base name is the name and the
        // crc is taken from its leading hex digits in upper case. A seven-digit crc is padded to
        // "0DF1240C".
        QTest::newRow("gametitle")
            << "SLUS-20946_ADF1240C.pnach" << QByteArray("gametitle=Game\n") << "Game|ADF1240C";
        QTest::newRow("file name")
            << "adf1240c_60fps.pnach" << QByteArray("patch=1,EE,20B31721,extended,24020002")
            << "adf1240c_60fps|ADF1240C";
        QTest::newRow("short crc") << "DF1240C.pnach" << QByteArray("gametitle=G") << "G|0DF1240C";
    }
    void gameNameAndCrc()
    {
        QFETCH(QString, fileName);
        QFETCH(QByteArray, content);
        QFETCH(QString, game);
        TestFolder folder;
        QVERIFY(TestFolder::writeFile(folder.path("/") + fileName, content));
        const QList<PnachImportResult> results = importAll({folder.path("/") + fileName});
        QVERIFY((results[0].games == 1));
        QCOMPARE(games(), QStringList{game});
        QCOMPARE(results[0].game.getName() + "|" + results[0].game.getCrc(), game);
    }

    void knownCrcKeepsItsName()
    {
        TestFolder folder;
        // The stored name wins over the fixture's own title.
        QVERIFY(dbInsertGame(Game("Mine", "ADF1240C")));
        const QList<PnachImportResult> results =
            importAll({Fixtures::path("files/fixtures/pnach/SLUS-20946_ADF1240C.pnach")});
        QVERIFY(!(results[0].games == 1));
        QCOMPARE(games(), QStringList{"Mine|ADF1240C"});
        QCOMPARE(results[0].cheats, 7);
    }

    // A library written by an older copy holds the CRC in small letters: the file's
    // cheats go to that game under its stored CRC, and a second import adds nothing.
    void knownCrcInSmallLettersIsThatGame()
    {
        TestFolder folder;
        QVERIFY(dbInsertGame(Game("Mine", "adf1240c")));
        const QString collection = Fixtures::path("files/fixtures/pnach/SLUS-20946_ADF1240C.pnach");
        const QList<PnachImportResult> results = importAll({collection});
        QVERIFY(!(results[0].games == 1));
        QCOMPARE(results[0].cheats, 7);
        QCOMPARE(games(), QStringList{"Mine|adf1240c"});
        // The seven cheats are stored under the crc as the library holds it, not the upper-case
        // form from the file name.
        QCOMPARE(TestFolder::count("SELECT COUNT(*) FROM Cheats WHERE crc='adf1240c'"), 7);
        QCOMPARE(importAll({collection})[0].cheats, 0);
    }

    void unusableFilesAreSkippedAndProblemsNamed()
    {
        TestFolder folder;
        const QString noCrc = folder.path("/Ratchet.pnach");
        const QString binary = folder.path("/BBBBBBBB.pnach");
        const QString good = folder.path("/CCCCCCCC.pnach");
        QVERIFY(TestFolder::writeFile(noCrc, "patch=1,EE,20B31721,extended,24020002"));
        // The literal is split so the hex escape does not swallow the letters after it. The length
        // of 6 keeps the NUL bytes.
        QVERIFY(TestFolder::writeFile(binary, QByteArray("\x7f"
                                                         "ELF\0\0",
                                                         6)));
        QVERIFY(TestFolder::writeFile(folder.path("/notes.txt"), "text"));
        QVERIFY(TestFolder::writeFile(good, "[A]\npatch=1,EE,0,word\n"
                                            "patch=1,EE,20B31721,extended,24020002\n"));
        PnachImport import;
        import.importPaths(
            {noCrc, binary, good, folder.path("/missing.pnach"), folder.path("/notes.txt")});
        QVERIFY(import.finish());
        const QList<PnachImportResult> results = import.results();
        QCOMPARE(results.size(), 5);
        QCOMPARE(games(), QStringList{"CCCCCCCC|CCCCCCCC"});
        QCOMPARE(cheats(), QStringList{"CCCCCCCC|A|20B31721 24020002|"});
        // The paths rejected by existence or extension are listed before those rejected on their
        // name or content, not in the order they were given.
        QCOMPARE(import.skippedLines().join('\n'),
                 folder.path("/missing.pnach") + ": It does not exist.\n" +
                     folder.path("/notes.txt") + ": It is not a .pnach file.\n" + noCrc +
                     ": The file name does not start with the game's CRC.\n" + binary +
                     ": The file is not a text file.");
        QCOMPARE(import.problemLines().join('\n'),
                 good + ", line 2: patch=1,EE,0,word (4 fields instead of 5)");
    }

    // A file that fails halfway is undone alone, and can be imported again in the same run.
    void databaseFailureUndoesThatFileOnly()
    {
        TestFolder folder;
        QVERIFY(TestFolder::writeFile(folder.path("/AAAAAAAA.pnach"),
                                      "[T]\npatch=1,EE,20B31721,extended,24020002"));
        QVERIFY(TestFolder::writeFile(folder.path("/BBBBBBBB.pnach"),
                                      "[fine]\npatch=1,EE,20B31721,extended,24020002\n"
                                      "[boom]\npatch=1,EE,20B31721,extended,00000001"));
        // A temporary trigger aborts the insert of the cheat titled "boom", so the second file
        // fails after its "fine" cheat has been written.
        QVERIFY(QSqlQuery(databaseConnection())
                    .exec("CREATE TEMP TRIGGER boom BEFORE INSERT ON Cheats WHEN "
                          "NEW.desc='boom' BEGIN SELECT RAISE(ABORT, 'disk trouble'); END"));
        PnachImport import;
        import.importFile(folder.path("/AAAAAAAA.pnach"));
        const PnachImportResult failed = import.importFile(folder.path("/BBBBBBBB.pnach"));
        QVERIFY(!failed.ok);
        QVERIFY(failed.reason.contains("disk trouble"));
        // Neither "fine" nor the BBBBBBBB game remains, while the earlier file's game stays.
        QCOMPARE(failed.cheats, 0);
        QCOMPARE(games(), QStringList{"AAAAAAAA|AAAAAAAA"});

        QVERIFY(QSqlQuery(databaseConnection()).exec("DROP TRIGGER boom"));
        // The same importer takes the file again once the trigger is gone.
        const PnachImportResult again = import.importFile(folder.path("/BBBBBBBB.pnach"));
        QVERIFY(again.ok);
        QCOMPARE(again.cheats, 2);
        QVERIFY(import.finish());
        QCOMPARE(cheats(),
                 (QStringList{"AAAAAAAA|T|20B31721 24020002|", "BBBBBBBB|fine|20B31721 24020002|",
                              "BBBBBBBB|boom|20B31721 00000001|"}));
    }

    void findsPnachFilesInFolders()
    {
        TestFolder folder(false);
        const QString root = folder.path("/drop");
        QVERIFY(QDir().mkpath(root + "/sub/deeper"));
        // A folder whose name ends in .pnach is walked for files, and is also named as skipped.
        QVERIFY(QDir().mkpath(root + "/folder.pnach"));
        for (const char* name :
             {"/b.pnach", "/a.PNACH", "/notes.txt", "/sub/deeper/c.pnach", "/folder.pnach/d.pnach"})
            QVERIFY(TestFolder::writeFile(root + name, "x"));
        QVERIFY(TestFolder::writeFile(folder.path("/single.pnach"), "x"));
        bool fifo = false;
#ifdef Q_OS_UNIX
        // The pipe case is checked only where mkfifo ran and succeeded, so the expected list adds
        // its reason only then.
        fifo = QProcess::execute("mkfifo", {root + "/pipe.pnach"}) == 0;
        // A link back up the tree is not followed.
        QFile::link(root, root + "/sub/loop");
#endif
        QList<PnachImportResult> skipped;
        const QStringList files = PnachImport::pnachFiles(
            {root, folder.path("/single.pnach"), root + "/b.pnach", folder.path("/none")},
            &skipped);
        // The extension matches in any case. A .txt file inside a walked folder is left out
        // without being named. b.pnach, named both directly and through its folder, appears once.
        QCOMPARE(files,
                 (QStringList{root + "/a.PNACH", root + "/b.pnach", root + "/folder.pnach/d.pnach",
                              root + "/sub/deeper/c.pnach", folder.path("/single.pnach")}));
        QStringList named;
        for (const PnachImportResult& result : skipped)
            named << result.path + ": " + result.reason;
        QStringList expected{root + "/folder.pnach: It is a folder, not a file."};
        if (fifo)
            expected << root + "/pipe.pnach: It is not a regular file.";
        expected << folder.path("/none") + ": It does not exist.";
        QCOMPARE(named, expected);
    }

    // A subfolder that cannot be read is named, as an unreadable file is.
    void unreadableFolderIsNamed()
    {
        TestFolder folder(false);
        const QString root = folder.path("/drop");
        QVERIFY(QDir().mkpath(root + "/locked"));
        QVERIFY(TestFolder::writeFile(root + "/locked/ADF1240C.pnach", "x"));
        // With every permission removed the folder should be unreadable. If it still reads, the
        // permissions are put back and the test is skipped.
        QVERIFY(QFile::setPermissions(root + "/locked", QFileDevice::Permissions()));
        if (QDir(root + "/locked").isReadable()) {
            QFile::setPermissions(root + "/locked", QFileDevice::ReadOwner |
                                                        QFileDevice::WriteOwner |
                                                        QFileDevice::ExeOwner);
            QSKIP("This user reads every folder (root)");
        }
        QList<PnachImportResult> skipped;
        PnachImport::pnachFiles({root}, &skipped);
        // Permissions are restored before the checks, so the folder can still be removed if a
        // comparison fails.
        QFile::setPermissions(root + "/locked", QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                    QFileDevice::ExeOwner);
        QCOMPARE(skipped.size(), 1);
        QCOMPARE(skipped[0].path, root + "/locked");
        // Only the folder is named, not the file inside it.
        QVERIFY(skipped[0].reason.contains("could not be read"));
    }
};

QTEST_GUILESS_MAIN(TestPnachImport)
#include "tst_pnachimport.moc"
