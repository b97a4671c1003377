#include "app/AppPaths.h"
#include "db/Database.h"
#include "support/PromptScript.h"
#include "support/TestFolder.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QtTest>

namespace {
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
} // namespace

class TestDatabase : public QObject
{
    Q_OBJECT

private slots:
    void createsTablesExactlyAndKeepsRows()
    {
        TestFolder folder;
        QCOMPARE(row("SELECT sql FROM sqlite_master WHERE name='Games'").value(0).toString(),
                 QString("CREATE TABLE `Games`(`name` varchar(128) NOT NULL,`crc` char(8) "
                         "PRIMARY KEY)"));
        QCOMPARE(row("SELECT sql FROM sqlite_master WHERE name='Cheats'").value(0).toString(),
                 QString("CREATE TABLE `Cheats`(`id` integer PRIMARY KEY AUTOINCREMENT,`crc` "
                         "char(8) NOT NULL,`desc` varchar(256) NOT NULL,`lines` text NOT "
                         "NULL,`state` varchar(1))"));
        QVERIFY(dbInsertGame(Game("Example", "ADF1240C")));
        createDatabase();
        QVERIFY(dbGameExists("ADF1240C"));
    }

    // The data layer only says what went wrong (start-up shows it, once); nothing runs on
    // a connection that did not open.
    void unwritableFolderIsReportedAndStartUpGoesOn()
    {
        TestFolder folder(false);
        AppPaths::setRootForTesting(folder.path("/no/such/folder"));
        PromptScript prompts;
        const Result result = createDatabase();
        QVERIFY(!result.ok);
        QVERIFY(result.reason.startsWith("Cannot create database file\n" +
                                         folder.path("/no/such/folder/database")));
        QVERIFY(prompts.shown.isEmpty());
        QVERIFY(!dbInsertGame(Game("Example", "ADF1240C")));
        QVERIFY(!dbGameExists("ADF1240C"));
    }

    void notADatabaseIsReported()
    {
        TestFolder folder(false);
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
        QVERIFY(!dbInsertGame(Game("Other name", "ADF1240C")));
        QCOMPARE(row("SELECT name FROM Games WHERE crc='ADF1240C'").value(0).toString(),
                 QString("Example"));
        QVERIFY(!dbGameExists("adf1240c")); // exact, case-sensitive

        QVERIFY(dbUpdateGame("NOPE0000", Game("X", "Y"))); // matches nothing: still ran
        QCOMPARE(count("SELECT COUNT(*) FROM Games"), 1);

        QVERIFY(dbInsertGame(Game("Second", "11111111")));
        QVERIFY(!dbUpdateGame("11111111", Game("Second", "ADF1240C")));
        QVERIFY(dbInsertCheat(Cheat(0, "11111111", "c", "20B31721 24020002", true)));
        QVERIFY(dbUpdateGame("11111111", Game("Renamed", "22222222")));
        QVERIFY(dbGameExists("22222222"));
        QVERIFY(!dbGameExists("11111111"));
        // The cheats stay stored under the old crc.
        QCOMPARE(count("SELECT COUNT(*) FROM Cheats WHERE crc='11111111'"), 1);

        QVERIFY(dbInsertCheat(Cheat(0, "ADF1240C", "a", "1", false)));
        QVERIFY(dbInsertCheat(Cheat(0, "ADF1240C", "b", "2", true)));
        QVERIFY(dbDeleteGame("ADF1240C"));
        QVERIFY(!dbGameExists("ADF1240C"));
        QCOMPARE(count("SELECT COUNT(*) FROM Cheats WHERE crc='ADF1240C'"), 0);
        QCOMPARE(count("SELECT COUNT(*) FROM Cheats WHERE crc='11111111'"), 1);
        QVERIFY(dbDeleteGame("NOTSTORED"));
    }

    void textsRoundTripExactly_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("apostrophe") << QString("Tony Hawk's Pro Skater 4");
        QTest::newRow("quotes") << QString("a 'b' \"c\" ''");
        QTest::newRow("backslash and percent") << QString("C:\\x 100% _a_");
        QTest::newRow("non-ASCII") << QString::fromUtf8("Pokémon – ファイナル ß");
        QTest::newRow("line breaks") << QString("20B31721 24020002\r\n21F3129A 0000FFFF\n");
        QTest::newRow("SQL") << QString("x'); DROP TABLE Games; --");
    }
    void textsRoundTripExactly()
    {
        QFETCH(QString, text);
        TestFolder folder;
        QVERIFY(dbInsertGame(Game(text, text.left(8))));
        QVERIFY(dbGameExists(text.left(8)));
        QVERIFY(dbInsertCheat(Cheat(0, text.left(8), text, text, false)));
        QVERIFY(dbCheatExists(text.left(8), text));
        QSqlQuery query(databaseConnection());
        QVERIFY(query.exec("SELECT g.name, c.desc, c.lines FROM Games g, Cheats c"));
        QVERIFY(query.next());
        QCOMPARE(query.value(0).toString(), text);
        QCOMPARE(query.value(1).toString(), text);
        QCOMPARE(query.value(2).toString(), text);
        QVERIFY(dbUpdateCheat(query.value(0).toUInt(), Cheat(0, "", text, text, true)));
    }

    void cheatExistsIsExact()
    {
        TestFolder folder;
        QVERIFY(dbInsertCheat(Cheat(0, "ADF1240C", "t", "20B31721 2402000A", false)));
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
        QVERIFY(dbInsertCheat(Cheat(0, "C", "t", "new", false)));
        QCOMPARE(count("SELECT id FROM Cheats WHERE lines='new'"), 4);
    }

    void updateCheatKeepsItsGame()
    {
        TestFolder folder;
        QVERIFY(dbInsertCheat(Cheat(0, "ADF1240C", "old", "1", false)));
        QVERIFY(dbUpdateCheat(1, Cheat(7, "OTHER", "new", "2", true)));
        const QVariantList values = row("SELECT crc, desc, lines, state FROM Cheats WHERE id=1");
        QCOMPARE(values, (QVariantList{"ADF1240C", "new", "2", "x"}));
        QVERIFY(dbUpdateCheat(42, Cheat(0, "", "none", "", false)));
    }

    void toggle_data()
    {
        QTest::addColumn<QString>("before"); // SQL literal
        QTest::addColumn<QString>("after");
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
        QVERIFY(query.exec("INSERT INTO Cheats VALUES(null,'C','t','l'," + before + ")"));
        QVERIFY(dbToggleCheat(1));
        QCOMPARE(row("SELECT state FROM Cheats WHERE id=1").value(0).toString(), after);
        QVERIFY(dbToggleCheat(1));
        QVERIFY(dbToggleCheat(1));
        QCOMPARE(row("SELECT state FROM Cheats WHERE id=1").value(0).toString(), after);
        QVERIFY(dbToggleCheat(999)); // no such row: the update still ran
        QCOMPARE(count("SELECT COUNT(*) FROM Cheats"), 1);
    }
};

QTEST_GUILESS_MAIN(TestDatabase)
#include "tst_database.moc"
