/*
 * Tests the SQLite data layer: exact table schemas, the index behind duplicate lookups, start-up
 * failures, game and cheat operations alone and in sets, exact round trips of text, bounds on
 * names and titles, the bulk RecordWriter and the LibraryReader. Each test opens a TestFolder and
 * checks results with raw SQL through databaseConnection(), through the helpers below, not through
 * the functions being tested. Failures are forced with query_only, temporary triggers that abort,
 * or dropped tables. Each failing call must return a false Result whose reason carries SQLite's
 * message, and must leave every row unchanged.
 */
#include "app/data/AppPaths.h"
#include "db/Database.h"
#include "db/LibraryReader.h"
#include "db/RecordWriter.h"
#include "support/data/SecondDatabase.h"
#include "support/data/TestFolder.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QtTest>
#include <functional>

namespace {
// Values of the first row only; a failing statement or an empty result gives an empty list, so
// value(0) is then an invalid variant and toString() is empty.
QVariantList row(const QString& statement)
{
    QSqlQuery query(databaseConnection());
    QVariantList values;
    if (query.exec(statement) && query.next()) {
        for (int i = 0; i < query.record().count(); ++i)
            values.append(query.value(i));
    }
    return values;
}

const auto count = &TestFolder::count;
const auto rows = &TestFolder::rows;

// What SQLite answers on a file it may not write (a read-only file, a locked share).
void makeReadOnly()
{
    // Makes every later write on this connection fail with SQLite's readonly error, which the
    // failure tests look for by the word "readonly".
    QVERIFY(QSqlQuery(databaseConnection()).exec("PRAGMA query_only=ON"));
}

// Cheats 1..n of game ADF1240C, odd ids enabled.
void insertCheats(int n)
{
    // One transaction for all the inserts; the ids come out 1..n only if the table starts empty,
    // and each cheat's code is its own number, so no two are equal.
    QSqlDatabase db = databaseConnection();
    QVERIFY(db.transaction());
    for (int i = 1; i <= n; ++i)
        QVERIFY(dbInsertCheat(Cheat(0, "ADF1240C", "c", QString::number(i), i % 2 == 1)));
    QVERIFY(db.commit());
}

QString stateSummary()
{
    // One "state|count" group per state, joined by commas; NULL and empty both print as nothing.
    // For example, "|1,x|1201" means one cheat off and 1201 on.
    return rows("SELECT state, COUNT(*) FROM Cheats GROUP BY state ORDER BY state").join(",");
}
} // namespace

class TestDatabase : public QObject
{
    Q_OBJECT

private slots:
    void createsTablesExactlyAndKeepsRows()
    {
        TestFolder folder;
        // The exact CREATE statements are compared, so any change to a column, type or constraint
        // fails here.
        QCOMPARE(row("SELECT sql FROM sqlite_master WHERE name='Games'").value(0).toString(),
                 QString("CREATE TABLE `Games`(`name` varchar(128) NOT NULL,`crc` char(8) "
                         "PRIMARY KEY)"));
        QCOMPARE(row("SELECT sql FROM sqlite_master WHERE name='Cheats'").value(0).toString(),
                 QString("CREATE TABLE `Cheats`(`id` integer PRIMARY KEY AUTOINCREMENT,`crc` "
                         "char(8) NOT NULL,`desc` varchar(256) NOT NULL,`lines` text NOT "
                         "NULL,`state` varchar(1))"));
        QVERIFY(dbInsertGame(Game("Example", "ADF1240C")));
        // A second createDatabase on an existing file must succeed and keep the game already
        // stored.
        QVERIFY(createDatabase().ok);
        QVERIFY(dbGameExists("ADF1240C"));
    }

    // The duplicate test of imports and merges must find a game's cheat by its code text
    // in one lookup, not by reading every cheat of the game: also in a file made before
    // the index existed.
    void duplicateTestIsOneIndexLookup()
    {
        TestFolder folder(false);
        // A file built outside createDatabase, with three cheats stored in the order 3, 1, 2, so
        // the index has to be added to an existing file.
        QVERIFY(SecondDatabase::make(folder.path("/database"), {},
                                     {{"ADF1240C", "t", "3", "x"},
                                      {"ADF1240C", "t", "1", "x"},
                                      {"ADF1240C", "t", "2", "x"}}));
        QVERIFY(createDatabase().ok);
        QVERIFY(dbCheatExists("ADF1240C", "1"));
        const QString plan = rows("EXPLAIN QUERY PLAN SELECT COUNT(*) AS n FROM `Cheats` "
                                  "WHERE crc='A' AND lines='B'")
                                 .join('\n');
        // The plan names the index columns, lines first and then crc; a full scan of the table
        // would not show this text.
        QVERIFY2(plan.contains("lines=? AND crc=?"), qPrintable(plan));
        // A game's cheats read without an order still come in the order they were added:
        // the cheat file relies on it.
        QCOMPARE(rows("SELECT lines FROM Cheats WHERE crc='ADF1240C' AND state='x'"),
                 (QStringList{"3", "1", "2"}));
    }

    // The data layer only says what went wrong (start-up shows it, once; this suite is
    // linked without the UI library, so it could not show anything); nothing runs on a
    // connection that did not open.
    void unwritableFolderIsReportedAndStartUpGoesOn()
    {
        // A root under a folder that does not exist, so the database file cannot be created.
        TestFolder folder(false);
        AppPaths::setRootForTesting(folder.path("/no/such/folder"));
        const Result result = createDatabase();
        QVERIFY(!result.ok);
        QVERIFY(result.reason.startsWith("Cannot create database file\n" +
                                         folder.path("/no/such/folder/database")));
        // Later calls fail on the unopened connection instead of running.
        QVERIFY(!dbInsertGame(Game("Example", "ADF1240C")));
        QVERIFY(!dbGameExists("ADF1240C"));
    }

    void notADatabaseIsReported()
    {
        TestFolder folder(false);
        // 4096 bytes that are not an SQLite header; the file must come through the failed open
        // unchanged.
        QVERIFY(TestFolder::writeFile(folder.path("/database"), QByteArray(4096, 'z')));
        const Result result = createDatabase();
        QVERIFY(!result.ok);
        QVERIFY(result.reason.startsWith("Cannot open the database file"));
        QCOMPARE(TestFolder::readFile(folder.path("/database")), QByteArray(4096, 'z'));
    }

    void gameOperations()
    {
        TestFolder folder;
        QVERIFY(dbInsertGame(Game("Example", "ADF1240C")));
        // The crc is the primary key, so a second game with it is refused and the first name
        // stays.
        QVERIFY(!dbInsertGame(Game("Other name", "ADF1240C")));
        QCOMPARE(row("SELECT name FROM Games WHERE crc='ADF1240C'").value(0).toString(),
                 QString("Example"));
        QVERIFY(!dbGameExists("adf1240c")); // exact, case-sensitive

        // An update that matches no row still succeeds and changes nothing.
        QVERIFY(dbUpdateGame("NOPE0000", Game("X", "Y"))); // matches nothing: still ran
        QCOMPARE(count("SELECT COUNT(*) FROM Games"), 1);

        QVERIFY(dbInsertGame(Game("Second", "11111111")));
        QVERIFY(dbInsertCheat(Cheat(0, "11111111", "c", "20B31721 24020002", true)));
        // Renaming to a crc already in use fails on the UNIQUE constraint, and the cheats keep
        // their old crc.
        const Result refused = dbUpdateGame("11111111", Game("Second", "ADF1240C"));
        QVERIFY(!refused);
        QVERIFY(refused.reason.startsWith("The cheat database could not be changed: "));
        QVERIFY(refused.reason.contains("UNIQUE"));
        QCOMPARE(rows("SELECT crc FROM Cheats"), QStringList{"11111111"});
        const Result renamed = dbUpdateGame("11111111", Game("Renamed", "22222222"));
        QVERIFY(renamed);
        QVERIFY(renamed.reason.isEmpty());
        QVERIFY(dbGameExists("22222222"));
        QVERIFY(!dbGameExists("11111111"));
        // The cheats go with their game.
        QCOMPARE(rows("SELECT crc FROM Cheats"), QStringList{"22222222"});
        // A crc without a game moves nothing, not even cheats stored under it.
        QVERIFY(dbInsertCheat(Cheat(0, "33333333", "orphan", "1", false)));
        // Returns true, yet moves no cheat: the cheats follow only when a game with that crc
        // exists.
        QVERIFY(dbUpdateGame("33333333", Game("X", "44444444")));
        QCOMPARE(count("SELECT COUNT(*) FROM Cheats WHERE crc='33333333'"), 1);

        QVERIFY(dbInsertCheat(Cheat(0, "ADF1240C", "a", "1", false)));
        QVERIFY(dbInsertCheat(Cheat(0, "ADF1240C", "b", "2", true)));
        // Deleting a game removes its own cheats only; deleting a crc that is not stored still
        // succeeds.
        QVERIFY(dbDeleteGame("ADF1240C"));
        QVERIFY(!dbGameExists("ADF1240C"));
        QCOMPARE(count("SELECT COUNT(*) FROM Cheats WHERE crc='ADF1240C'"), 0);
        QCOMPARE(count("SELECT COUNT(*) FROM Cheats WHERE crc='22222222'"), 1);
        QVERIFY(dbDeleteGame("NOTSTORED"));
    }

    void textsRoundTripExactly_data()
    {
        QTest::addColumn<QString>("text");
        // Code keeps "\r\n" and "\n"; in a name or title each line break becomes a space, so
        // "\r\n" gives two spaces and a final "\n" one trailing space.
        QTest::addColumn<QString>("oneLine"); // the text as a name or title
        QTest::newRow("apostrophe")
            << QString("Tony Hawk's Pro Skater 4") << QString("Tony Hawk's Pro Skater 4");
        QTest::newRow("quotes") << QString("a 'b' \"c\" ''") << QString("a 'b' \"c\" ''");
        QTest::newRow("backslash and percent")
            << QString("C:\\x 100% _a_") << QString("C:\\x 100% _a_");
        QTest::newRow("non-ASCII") << QString::fromUtf8("Pokémon – ファイナル ß")
                                   << QString::fromUtf8("Pokémon – ファイナル ß");
        // Code keeps its line breaks; a name or title is one line.
        QTest::newRow("line breaks") << QString("20B31721 24020002\r\n21F3129A 0000FFFF\n")
                                     << QString("20B31721 24020002  21F3129A 0000FFFF ");
        QTest::newRow("SQL") << QString("x'); DROP TABLE Games; --")
                             << QString("x'); DROP TABLE Games; --");
    }
    void textsRoundTripExactly()
    {
        QFETCH(QString, text);
        QFETCH(QString, oneLine);
        TestFolder folder;
        // The crc is the first eight characters of the text, so quotes and the SQL text also pass
        // through the crc column and the exists lookup.
        QVERIFY(dbInsertGame(Game(text, text.left(8))));
        QVERIFY(dbGameExists(text.left(8)));
        QVERIFY(dbInsertCheat(Cheat(0, text.left(8), text, text, false)));
        QVERIFY(dbCheatExists(text.left(8), text));
        QSqlQuery query(databaseConnection());
        // One game and one cheat, so the join without a condition gives exactly one row.
        QVERIFY(query.exec("SELECT g.name, c.desc, c.lines FROM Games g, Cheats c"));
        QVERIFY(query.next());
        QCOMPARE(query.value(0).toString(), oneLine);
        QCOMPARE(query.value(1).toString(), oneLine);
        QCOMPARE(query.value(2).toString(), text);
        QVERIFY(dbUpdateCheat(query.value(0).toUInt(), Cheat(0, "", text, text, true)));
    }

    void cheatExistsIsExact()
    {
        TestFolder folder;
        QVERIFY(dbInsertCheat(Cheat(0, "ADF1240C", "t", "20B31721 2402000A", false)));
        // The lookup matches the stored text exactly: case, a trailing space, a final line break
        // and the crc's case all make it miss.
        QVERIFY(dbCheatExists("ADF1240C", "20B31721 2402000A"));
        QVERIFY(!dbCheatExists("ADF1240C", "20b31721 2402000a"));
        QVERIFY(!dbCheatExists("ADF1240C", "20B31721 2402000A "));
        QVERIFY(!dbCheatExists("ADF1240C", "20B31721 2402000A\n"));
        QVERIFY(!dbCheatExists("adf1240c", "20B31721 2402000A"));
    }

    void idsAreNeverReused()
    {
        TestFolder folder;
        for (int i = 0; i < 3; ++i)
            QVERIFY(dbInsertCheat(Cheat(99, "C", "t", QString::number(i), false)));
        QCOMPARE(count("SELECT MAX(id) FROM Cheats"), 3); // the record's id is ignored
        QVERIFY(dbDeleteCheat(3));
        QVERIFY(dbDeleteCheat(3)); // no row: still ran
        // The insert gives the id the cheat was stored under.
        const ResultOf<std::uint32_t> added = dbInsertCheat(Cheat(0, "C", "t", "new", false));
        QVERIFY(added);
        QCOMPARE(added.value, std::uint32_t(4));
        QCOMPARE(count("SELECT id FROM Cheats WHERE lines='new'"), 4);
    }

    void updateCheatKeepsItsGame()
    {
        TestFolder folder;
        QVERIFY(dbInsertCheat(Cheat(0, "ADF1240C", "old", "1", false)));
        // Only desc, lines and state change; the record's id 7 and crc OTHER are ignored.
        QVERIFY(dbUpdateCheat(1, Cheat(7, "OTHER", "new", "2", true)));
        const QVariantList values = row("SELECT crc, desc, lines, state FROM Cheats WHERE id=1");
        QCOMPARE(values, (QVariantList{"ADF1240C", "new", "2", "x"}));
        // An unknown id still succeeds.
        QVERIFY(dbUpdateCheat(42, Cheat(0, "", "none", "", false)));
    }

    void toggle_data()
    {
        QTest::addColumn<QString>("before"); // SQL literal
        QTest::addColumn<QString>("after");
        // Only 'x' turns off (to ''); empty, NULL, 'X' and any other value turn on as 'x'. Three
        // toggles equal one: for 'yes', the states go x, '', x.
        QTest::newRow("x") << "'x'"
                           << "";
        QTest::newRow("empty") << "''"
                               << "x";
        QTest::newRow("NULL") << "NULL"
                              << "x";
        QTest::newRow("X upper") << "'X'"
                                 << "x";
        QTest::newRow("other") << "'yes'"
                               << "x";
    }
    void toggle()
    {
        QFETCH(QString, before);
        QFETCH(QString, after);
        TestFolder folder;
        QSqlQuery query(databaseConnection());
        // Inserted with raw SQL so the state can be NULL or a value the API never stores.
        QVERIFY(query.exec("INSERT INTO Cheats VALUES(null,'C','t','l'," + before + ")"));
        QVERIFY(dbToggleCheat(1));
        QCOMPARE(row("SELECT state FROM Cheats WHERE id=1").value(0).toString(), after);
        QVERIFY(dbToggleCheat(1));
        QVERIFY(dbToggleCheat(1));
        QCOMPARE(row("SELECT state FROM Cheats WHERE id=1").value(0).toString(), after);
        QVERIFY(dbToggleCheat(999)); // no such row: the update still ran
        // The same rule for a set; an id listed twice flips once.
        QVERIFY(query.exec("INSERT INTO Cheats VALUES(null,'C','t','l'," + before + ")"));
        // Id 2 listed twice still flips once, and the missing 999 is skipped without failing.
        QVERIFY(dbToggleCheats({2, 2, 999}));
        QCOMPARE(row("SELECT state FROM Cheats WHERE id=2").value(0).toString(), after);
        QCOMPARE(count("SELECT COUNT(*) FROM Cheats"), 2);
    }

    // Sets larger than one statement's list of values; each cheat flips on its own.
    void setOperations()
    {
        TestFolder folder;
        // 1201 cheats, odd ids on; the set size is meant to exceed one statement's list of values.
        insertCheats(1201);
        QVERIFY(dbInsertCheat(Cheat(0, "OTHERCRC", "o", "1", false)));
        QList<std::uint32_t> ids;
        for (std::uint32_t id = 1; id <= 1201; ++id)
            ids << id;

        QVERIFY(dbToggleCheats(ids));
        // After the toggle, every one of the 1201 has state 'x' exactly when its id is even, so
        // each flipped against its own state.
        QCOMPARE(count("SELECT COUNT(*) FROM Cheats WHERE (state='x') = (id % 2 = 0)"), 1201);
        // The other game's cheat, id 1202, is not in the set and stays off.
        QCOMPARE(count("SELECT COUNT(*) FROM Cheats WHERE crc='OTHERCRC' AND state=''"), 1);
        QVERIFY(dbToggleCheats({}));

        // A NULL state inside the game, so setting all on must also cover NULL.
        QSqlQuery(databaseConnection()).exec("UPDATE Cheats SET state=NULL WHERE id=7");
        QVERIFY(dbSetAllCheats("ADF1240C", true));
        QCOMPARE(stateSummary(), QString("|1,x|1201")); // the other game's cheat stays off
        QVERIFY(dbSetAllCheats("ADF1240C", false));
        QCOMPARE(stateSummary(), QString("|1202"));
        QVERIFY(dbSetAllCheats("OTHERCRC", true));
        QCOMPARE(stateSummary(), QString("|1201,x|1"));

        // The first 1000 ids plus the missing 5000: 1202 - 1000 leaves 202 rows, the lowest now
        // 1001.
        const Result deleted = dbDeleteCheats(ids.mid(0, 1000) << 5000);
        QVERIFY(deleted);
        QVERIFY(deleted.reason.isEmpty());
        QCOMPARE(count("SELECT COUNT(*) FROM Cheats"), 202);
        QCOMPARE(count("SELECT MIN(id) FROM Cheats"), 1001);
    }

    void deleteGamesTakesTheirCheats()
    {
        TestFolder folder;
        QStringList crcs;
        QSqlDatabase db = databaseConnection();
        QVERIFY(db.transaction());
        for (int i = 0; i < 601; ++i) {
            // Zero-padded to eight digits, for example 5 gives "00000005", so 601 distinct crcs.
            crcs << QString("%1").arg(i, 8, 10, QChar('0'));
            QVERIFY(dbInsertGame(Game("G", crcs.last())));
            QVERIFY(dbInsertCheat(Cheat(0, crcs.last(), "c", "1", true)));
        }
        QVERIFY(db.commit());
        QVERIFY(dbInsertGame(Game("Quote", "AD'F")));
        QVERIFY(dbInsertCheat(Cheat(0, "AD'F", "c", "1", true)));
        // Every game but the first, a crc with a quote in it, and a crc that is not stored; each
        // deleted game's cheat goes with it.
        QVERIFY(dbDeleteGames(crcs.mid(1) << "AD'F"
                                          << "NOTSTORED"));
        QCOMPARE(rows("SELECT crc FROM Games"), QStringList{"00000000"});
        QCOMPARE(rows("SELECT crc FROM Cheats"), QStringList{"00000000"});

        // Inside a transaction of the caller's the set joins it.
        QVERIFY(db.transaction());
        QVERIFY(dbDeleteGames({"00000000"}));
        QVERIFY(db.rollback());
        QCOMPARE(rows("SELECT crc FROM Cheats"), QStringList{"00000000"});
    }

    // A file that cannot be written, or a statement that fails partway through a set:
    // false, SQLite's reason, and not one row changed.
    void failedChangesChangeNothing_data()
    {
        QTest::addColumn<QString>("operation");
        QTest::addColumn<bool>("readOnly"); // else a cheat in the middle of the set fails
        // Each of the four runs read-only and with a failure partway; set all and insert game run
        // read-only only.
        for (const char* operation : {"toggle", "delete cheats", "delete games", "update game"}) {
            QTest::newRow(qPrintable(QString(operation) + ", read-only")) << operation << true;
            QTest::newRow(qPrintable(QString(operation) + ", partway")) << operation << false;
        }
        QTest::newRow("set all, read-only") << "set all" << true;
        QTest::newRow("insert game, read-only") << "insert game" << true;
    }
    void failedChangesChangeNothing()
    {
        QFETCH(QString, operation);
        QFETCH(bool, readOnly);
        TestFolder folder;
        QVERIFY(dbInsertGame(Game("Example", "ADF1240C")));
        insertCheats(1201);
        const QStringList before = rows("SELECT * FROM Games") + rows("SELECT * FROM Cheats");
        QList<std::uint32_t> ids;
        for (std::uint32_t id = 1; id <= 1201; ++id)
            ids << id;
        QSqlQuery query(databaseConnection());
        if (readOnly) {
            makeReadOnly();
        } else {
            // Temporary triggers that abort any update or delete of row 1100. A set of 1201 runs
            // past earlier rows before failing, and moving or deleting a game's cheats fires them
            // too.
            for (const char* event : {"UPDATE", "DELETE"})
                QVERIFY(query.exec(QString("CREATE TEMP TRIGGER boom_%1 BEFORE %1 ON Cheats "
                                           "WHEN OLD.id=1100 BEGIN SELECT RAISE(ABORT, 'disk "
                                           "trouble'); END")
                                       .arg(event)));
        }

        Result ok;
        if (operation == "toggle")
            ok = dbToggleCheats(ids);
        else if (operation == "delete cheats")
            ok = dbDeleteCheats(ids);
        else if (operation == "delete games")
            ok = dbDeleteGames({"ADF1240C"});
        else if (operation == "update game")
            ok = dbUpdateGame("ADF1240C", Game("Renamed", "BBBBBBBB"));
        else if (operation == "set all")
            ok = dbSetAllCheats("ADF1240C", true);
        else
            ok = dbInsertGame(Game("New", "CCCCCCCC"));
        const QString reason = ok.reason;
        QVERIFY(!ok);
        QVERIFY2(reason.startsWith("The cheat database could not be changed: "),
                 qPrintable(reason));
        QVERIFY2(reason.contains(readOnly ? "readonly" : "disk trouble"), qPrintable(reason));
        query.exec("DROP TRIGGER IF EXISTS boom_UPDATE");
        query.exec("DROP TRIGGER IF EXISTS boom_DELETE");
        // Every row of both tables must match the snapshot exactly: nothing done before the
        // failing row may stay.
        QCOMPARE(rows("SELECT * FROM Games") + rows("SELECT * FROM Cheats"), before);
        QVERIFY(dbGameExists("ADF1240C"));
    }

    // Names and titles are one line and no longer than their columns, whichever way they
    // are stored; code lines stay exactly as given.
    void namesAndTitlesAreOneLineAndBounded_data()
    {
        QTest::addColumn<QString>("given");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("title");
        // Names are cut at 128 UTF-16 units and titles at 256, the column widths; cut counts how
        // many of the two RecordWriter shortened.
        QTest::addColumn<int>("cut"); // how many of the two were cut

        QTest::newRow("line breaks") << "a\r\nb\rc\nd"
                                     << "a  b c d"
                                     << "a  b c d" << 0;
        QTest::newRow("name width")
            << QString(128, 'n') << QString(128, 'n') << QString(128, 'n') << 0;
        QTest::newRow("one over the name width")
            << QString(129, 'n') << QString(128, 'n') << QString(129, 'n') << 1;
        QTest::newRow("over both widths")
            << QString(300, 't') << QString(128, 't') << QString(256, 't') << 2;
        const QString smiley = QString::fromUtf8("\xF0\x9F\x98\x80"); // two UTF-16 units
        // 127 + 2 = 129 units. The name cannot end halfway through the character, so the whole
        // character goes and 127 units are kept; the title fits whole.
        QTest::newRow("character across the edge")
            << QString(127, 'n') + smiley << QString(127, 'n') << QString(127, 'n') + smiley << 1;
        QTest::newRow("line break past the edge")
            << QString(128, 'n') + "\n"
            << QString(128, 'n') << QString(128, 'n') + " " << 1;
    }
    void namesAndTitlesAreOneLineAndBounded()
    {
        QFETCH(QString, given);
        QFETCH(QString, name);
        QFETCH(QString, title);
        QFETCH(int, cut);
        TestFolder folder;
        const QString code = "20B31721 24020002\r\n";
        // The same text is stored three ways: the single insert for A, insert then update for B,
        // and RecordWriter for C. All three must come out the same.
        QVERIFY(dbInsertGame(Game(given, "A")));
        QVERIFY(dbInsertCheat(Cheat(0, "A", given, code, false)));
        QVERIFY(dbInsertGame(Game("x", "B")));
        QVERIFY(dbUpdateGame("B", Game(given, "B")));
        QVERIFY(dbInsertCheat(Cheat(0, "B", "x", "1", false)));
        QVERIFY(dbUpdateCheat(2, Cheat(0, "B", given, code, false)));
        {
            RecordWriter records;
            QVERIFY(records.begin());
            QVERIFY(records.insertGame(Game(given, "C")));
            QVERIFY(records.insertCheat(Cheat(0, "C", given, code, false)));
            // Counts only what this writer cut: one over-long name and one over-long title give 2.
            QCOMPARE(records.cutTexts(), cut);
            QVERIFY(records.commit());
        }
        // Ordered by crc A, B, C; all three paths must store the same name.
        QCOMPARE(rows("SELECT name FROM Games ORDER BY crc"), QStringList({name, name, name}));
        QCOMPARE(rows("SELECT desc FROM Cheats ORDER BY id"), QStringList({title, title, title}));
        QCOMPARE(rows("SELECT lines FROM Cheats ORDER BY id"), QStringList({code, code, code}));
    }

    void cutCountLeavesOutWhatWasUndone()
    {
        TestFolder folder;
        RecordWriter records;
        QVERIFY(records.begin());
        // A 300-unit title is cut before the savepoint and counts 1; the 200-unit name after it is
        // undone by the rollback, so the count stays 1.
        QVERIFY(records.insertCheat(Cheat(0, "A", QString(300, 't'), "1", false)));
        QVERIFY(records.savepoint());
        QVERIFY(records.insertGame(Game(QString(200, 'n'), "A")));
        records.rollbackToSavepoint();
        QCOMPARE(records.cutTexts(), 1);
        // A full rollback undoes everything, and the count returns to 0.
        records.rollback();
        QCOMPARE(records.cutTexts(), 0);
    }

    // Each operation of the bulk writer answers for itself: a refused row says why and
    // leaves the rows after it to go through (the first failure used to stick to every
    // later one), and an added cheat tells its id.
    void writerOperationsAnswerEachForItself()
    {
        TestFolder folder;
        RecordWriter records;
        QVERIFY(records.ready());
        QVERIFY(records.begin());
        QVERIFY(records.insertGame(Game("One", "AAAAAAAA")));
        // The duplicate is refused with the UNIQUE reason, and the next insert must still succeed.
        const Result twice = records.insertGame(Game("Again", "AAAAAAAA"));
        QVERIFY(!twice);
        QVERIFY2(twice.reason.contains("UNIQUE"), qPrintable(twice.reason));
        QVERIFY(records.insertGame(Game("Two", "BBBBBBBB")));
        const ResultOf<bool> known = records.gameExists("BBBBBBBB");
        QVERIFY(known);
        QVERIFY(known.value);
        const ResultOf<std::uint32_t> first =
            records.insertCheat(Cheat(0, "AAAAAAAA", "a", "1", false));
        const ResultOf<std::uint32_t> second =
            records.insertCheat(Cheat(0, "BBBBBBBB", "b", "2", true));
        QVERIFY(first);
        QVERIFY(second);
        // Each insertCheat returns its own new id: 1, then 2.
        QCOMPARE(first.value, std::uint32_t(1));
        QCOMPARE(second.value, std::uint32_t(2));
        QVERIFY(records.commit());
        QCOMPARE(rows("SELECT name FROM Games ORDER BY crc"), QStringList({"One", "Two"}));
        QCOMPARE(count("SELECT COUNT(*) FROM Cheats"), 2);
    }

    // A lookup or read that fails is a failure with SQLite's reason, never "not there" or
    // an empty list: an import would add duplicates, a list or a cheat file would come out
    // empty.
    void failedReadsSayWhy()
    {
        TestFolder folder;
        QVERIFY(dbInsertGame(Game("Example", "AAAAAAAA")));
        const ResultOf<Game> found = dbReadGame("AAAAAAAA");
        QVERIFY(found);
        QCOMPARE(found.value.getName(), QString("Example"));
        // A missing game is not a failure: the result is ok, with a Game whose crc is empty.
        const ResultOf<Game> none = dbReadGame("BBBBBBBB");
        QVERIFY(none);
        QVERIFY(none.value.getCrc().isEmpty());

        // Made and checked ready while the tables still exist, so the failures below come from the
        // dropped tables.
        RecordWriter records;
        QVERIFY(records.ready());
        QSqlQuery query(databaseConnection());
        QVERIFY(query.exec("DROP TABLE Cheats"));
        QVERIFY(query.exec("DROP TABLE Games"));
        LibraryReader reader;
        // Each read converted to a plain Result; every one must fail with SQLite's "no such table"
        // and not return an empty value.
        const QList<QPair<QString, std::function<Result()>>> reads = {
            {"game list", [&] { return Result(reader.gameList()); }},
            {"cheat list", [&] { return Result(reader.cheatList("AAAAAAAA")); }},
            {"enabled count", [&] { return Result(reader.enabledCheatCount()); }},
            {"games with enabled cheats", [&] { return Result(reader.gamesWithEnabledCheats()); }},
            {"enabled cheats", [&] { return Result(reader.enabledCheats("AAAAAAAA")); }},
            {"cheats of game", [&] { return Result(reader.cheatsOfGame("AAAAAAAA")); }},
            {"dbReadGame", [] { return Result(dbReadGame("AAAAAAAA")); }},
            {"dbReadGames", [] { return Result(dbReadGames()); }},
            {"dbReadEnabledCheats", [] { return Result(dbReadEnabledCheats()); }},
            {"writer: game exists", [&] { return Result(records.gameExists("AAAAAAAA")); }},
            {"writer: stored crc", [&] { return Result(records.storedCrc("AAAAAAAA")); }},
            {"writer: cheat exists", [&] { return Result(records.cheatExists("AAAAAAAA", "1")); }},
            {"writer: cheats of game", [&] { return Result(records.cheatsOfGame("AAAAAAAA")); }},
        };
        for (const auto& read : reads) {
            const Result result = read.second();
            QVERIFY2(!result.ok, qPrintable(read.first));
            QVERIFY2(result.reason.contains("no such table"),
                     qPrintable(read.first + ": " + result.reason));
        }
    }
};

QTEST_GUILESS_MAIN(TestDatabase)
#include "tst_database.moc"
