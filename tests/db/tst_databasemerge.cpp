/*
 * Checks DatabaseMerge::merge, which adds to the local library only the games and cheats of a
 * second file that it lacks, and the menu action that leads to it. Each test builds a fresh
 * TestFolder, fills the library and a second file, merges, then reads the library back through
 * games() and cheats() and lists the backup folder with fusion(). The merge() helper fixes the
 * clock to `when`, so every backup is named database_20210315_143005, and turns on the every-row
 * text mode for the duration of one call. The Window fixture builds the whole main window and
 * spies on the menu bar's status texts and refresh requests.
 */
#include "app/data/AppPaths.h"
#include "app/data/DialogFolders.h"
#include "db/Database.h"
#include "db/DatabaseMerge.h"
#include "library/GameView.h"
#include "library/MainWindow.h"
#include "library/MenuBar.h"
#include "library/StatusBar.h"
#include "support/data/SecondDatabase.h"
#include "support/data/TestFolder.h"
#include "support/ui/PromptScript.h"

#include <QAction>
#include <QDir>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QtTest>
#include <memory>

namespace {
// Games rows of the library as "name|crc", in insertion order, so rows added by a merge come after
// the ones already there.
QStringList games()
{
    return TestFolder::rows("SELECT name, crc FROM Games ORDER BY rowid");
}
// Cheats rows as "crc|desc|lines|state" ordered by id; state reads "x" for an enabled cheat and is
// empty otherwise, as the expected lists show.
QStringList cheats()
{
    return TestFolder::rows("SELECT crc, desc, lines, state FROM Cheats ORDER BY id");
}

// Files in the backup folder, hidden ones included, so a stray dot-file would also break the
// one-backup checks; subfolders are not listed.
QStringList fusion(const TestFolder& folder)
{
    return QDir(folder.path("/fusion")).entryList(QDir::Files | QDir::Hidden);
}

// Fixed merge time: it yields the backup name database_20210315_143005 that the tests expect.
const QDateTime when(QDate(2021, 3, 15), QTime(14, 30, 5));

// Outcome of one merge together with every progress text it reported, in order.
struct Run
{
    DatabaseMergeResult result;
    QStringList texts;
};
// Compared verbatim with the confirmation prompt, so every space and line break counts, including
// the space after "CAUTION".
const QString caution =
    "CAUTION \n\nWhat will happen?\n\n-I will backup your current datas base in the /fusion/ "
    "folder-ALL your cheats/games will stay the same\n-ALL the cheats/games in the other "
    "database will be added to yours\n-If I find duplicate cheats/games, I will keep yours and "
    "ignore the ones from the 2nd database\n\nContinue ?";

// The main window over a fresh folder, with the menu bar's status texts and refreshes.
struct Window
{
    // The cheats folder is set before the window exists, so the window is built with it; the spies
    // are made after the window, so they record only what the test itself triggers.
    Window()
    {
        folder.setCheatsFolder("C:/PCSX2/cheats");
        // While it lives, any prompt the window raises during construction is answered by the
        // script instead of waiting for a user.
        PromptScript quiet;
        window = std::make_unique<MainWindow>();
        // Found by its object name; the window owns it, so the pointer is not deleted here.
        menu = window->findChild<MenuBar*>("menuBar");
        texts = std::make_unique<QSignalSpy>(menu, &MenuBar::writeToStatusBar);
        refreshes = std::make_unique<QSignalSpy>(menu, &MenuBar::refreshInBackgroundAsked);
    }
    // First argument of each writeToStatusBar emission, in emission order; "_null" appears among
    // them as a text of its own.
    QStringList shown() const
    {
        QStringList list;
        for (const QList<QVariant>& args : *texts)
            list << args.at(0).toString();
        return list;
    }

    TestFolder folder;
    std::unique_ptr<MainWindow> window;
    MenuBar* menu = nullptr;
    // Held by pointer because a spy needs the menu, which exists only once the constructor body
    // has run.
    std::unique_ptr<QSignalSpy> texts;
    std::unique_ptr<QSignalSpy> refreshes;
};

// A second database made by running statements, for files no version of NKR writes.
bool makeBy(const QString& path, const QStringList& statements)
{
    bool ok = true;
    {
        // Inside its own scope so the handle is gone before removeDatabase runs; Qt warns when a
        // connection is removed while a handle to it still exists.
        QSqlDatabase maker = QSqlDatabase::addDatabase("QSQLITE", "maker");
        maker.setDatabaseName(path);
        ok = maker.open();
        for (const QString& statement : statements)
            ok = ok && QSqlQuery(maker).exec(statement);
        maker.close();
    }
    QSqlDatabase::removeDatabase("maker");
    return ok;
}

// Progress texts land in run.texts through a lambda that captures run by reference and is used
// only during this call.
Run merge(const QString& path, const QDateTime& now = when)
{
    Run run;
    // Each row's text, not only the latest ones a window shows.
    DatabaseMerge::setEveryTextForTesting(true);
    run.result = DatabaseMerge::merge(
        path, [&](const QString& text) { run.texts << text; }, now);
    DatabaseMerge::setEveryTextForTesting(false);
    return run;
}
} // namespace

class TestDatabaseMerge : public QObject
{
    Q_OBJECT

private slots:
    void addsOnlyWhatIsNewInOrderWithProgress()
    {
        TestFolder folder;
        // The local game shares CRC AAAAAAAA with the second file's first game, so that game must
        // be skipped and its name kept.
        QVERIFY(dbInsertGame(Game("Local name", "AAAAAAAA")));
        QVERIFY(dbInsertCheat(Cheat(0, "AAAAAAAA", "Mine", "11111111 00000001", true)));
        // Snapshot of the library before the merge; the backup must match it exactly.
        const QStringList before = games() + cheats();

        const QString second = folder.path("/second.db");
        QVERIFY(SecondDatabase::make(second,
                                     {Game("Other name", "AAAAAAAA"), Game("New 1", "BBBBBBBB"),
                                      Game("It's", "CCCCCCCC"), Game("New 3", "DDDDDDDD")},
                                     {{"AAAAAAAA", "Other title", "11111111 00000001", ""},
                                      {"AAAAAAAA", "New", "11111111 00000002", "x"},
                                      {"99999999", "Orphan", "11111111 00000003", "x"},
                                      {"BBBBBBBB", "Twin's", "11111111 00000004", ""},
                                      {"BBBBBBBB", "Twin again", "11111111 00000004", "x"}}));
        // Bytes of the second file before the merge; the merge may only read it.
        const QByteArray secondBytes = TestFolder::readFile(second);

        const Run run = merge(second);
        QCOMPARE(run.result.outcome, DatabaseMergeResult::Merged);
        // A percentage counts every row of its phase, skipped ones included: "New 1" is row 2 of 4
        // games, 100*2/4 = 50; "New" is row 2 of 5 cheats, 40. Skipped rows give no text, so "Twin
        // again", row 5, never shows 100%.
        QCOMPARE(run.texts,
                 (QStringList{
                     "[1/2] - 50% - Adding game: New 1", "[1/2] - 75% - Adding game: It's",
                     "[1/2] - 100% - Adding game: New 3", "[2/2] - 40% - Adding cheat: New",
                     "[2/2] - 60% - Adding cheat: Orphan", "[2/2] - 80% - Adding cheat: Twin's"}));
        QCOMPARE(games(), (QStringList{"Local name|AAAAAAAA", "New 1|BBBBBBBB", "It's|CCCCCCCC",
                                       "New 3|DDDDDDDD"}));
        // A cheat is a duplicate when its CRC and code lines match one already kept: "Other title"
        // repeats Mine's CRC and lines under another title, and "Twin again" repeats "Twin's"
        // within the same file. Every added cheat comes in with an empty state even when it was
        // "x"; the local one keeps its "x". "Orphan" is added though no game 99999999 exists.
        QCOMPARE(cheats(), (QStringList{"AAAAAAAA|Mine|11111111 00000001|x",
                                        "AAAAAAAA|New|11111111 00000002|",
                                        "99999999|Orphan|11111111 00000003|",
                                        "BBBBBBBB|Twin's|11111111 00000004|"}));
        QCOMPARE(run.result.games, 3);
        QCOMPARE(run.result.cheats, 3);

        // The backup holds the local library as it was, and the second file is untouched.
        QCOMPARE(run.result.backupPath, folder.path("/fusion/database_20210315_143005"));
        QCOMPARE(fusion(folder), QStringList{"database_20210315_143005"});
        QCOMPARE(TestFolder::rowsIn(run.result.backupPath,
                                    "SELECT name, crc FROM Games ORDER BY rowid") +
                     TestFolder::rowsIn(run.result.backupPath,
                                        "SELECT crc, desc, lines, state FROM Cheats ORDER BY id"),
                 before);
        QCOMPARE(TestFolder::readFile(second), secondBytes);
        // After the merge no connection named db2 is left registered.
        QVERIFY(!QSqlDatabase::contains("db2"));
    }

    // The phases are named as they start; the backup and its check run on a thread of
    // their own, so a window can repaint meanwhile.
    void namesEachPhase()
    {
        // Same merge through the overload that takes separate callbacks for text, progress and
        // phase names.
        TestFolder folder;
        QVERIFY(dbInsertGame(Game("Local", "AAAAAAAA")));
        const QString second = folder.path("/second.db");
        QVERIFY(SecondDatabase::make(second, {Game("New", "BBBBBBBB")},
                                     {{"BBBBBBBB", "Cheat", "1", "x"}}));
        QStringList phases;
        // The progress callback returns true for every call; the phase callback records the names
        // in the order they start.
        const DatabaseMergeResult result = DatabaseMerge::merge(
            second, {}, [](int, int) { return true; },
            [&](const QString& phase) { phases << phase; }, when);
        QCOMPARE(result.outcome, DatabaseMergeResult::Merged);
        QCOMPARE(phases, (QStringList{"Backing up your database...", "Checking the backup...",
                                      "Adding the games...", "Adding the cheats..."}));
        QCOMPARE(TestFolder::rowsIn(result.backupPath, "SELECT name FROM Games"),
                 QStringList{"Local"});
        // Every connection whose name starts with nkr_backup is removed once the merge returns.
        for (const QString& name : QSqlDatabase::connectionNames())
            QVERIFY2(!name.startsWith("nkr_backup"), qPrintable(name));
    }

    // Names and titles come in one line and no wider than their columns; the merge
    // counts what it cut, so that the user can be told.
    void cutsLongNamesAndTitlesAndCountsThem()
    {
        // Of the four texts here, two are longer than their columns and two contain line breaks;
        // cutTexts is expected to be 2.
        TestFolder folder;
        const QString second = folder.path("/second.db");
        QVERIFY(SecondDatabase::make(
            second, {Game("Two\r\nlines", "AAAAAAAA"), Game(QString(200, 'n'), "BBBBBBBB")},
            {{"AAAAAAAA", QString(300, 't'), "1\r\n2", ""}, {"AAAAAAAA", "Line\nbreak", "3", ""}}));
        const Run run = merge(second);
        QCOMPARE(run.result.outcome, DatabaseMergeResult::Merged);
        QCOMPARE(run.result.cutTexts, 2);
        // Each of \r and \n becomes one space, giving "Two  lines" with two spaces; the
        // 200-character name is cut to 128, the width of the name column.
        QCOMPARE(games(), (QStringList{"Two  lines|AAAAAAAA", QString(128, 'n') + "|BBBBBBBB"}));
        // The title is cut to 256 and "Line\nbreak" becomes one line, but the code lines keep
        // their "\r\n": only names and titles are flattened.
        QCOMPARE(cheats(), (QStringList{"AAAAAAAA|" + QString(256, 't') + "|1\r\n2|",
                                        "AAAAAAAA|Line break|3|"}));
    }

    // Only the columns of a cheat database are read, by name: a further column that
    // SQLite computes (a megabyte a row here) is never computed and shifts nothing.
    void readsOnlyTheColumnsItTakes()
    {
        TestFolder folder;
        const QString second = folder.path("/second.db");
        // A generated column whose every value is a million characters; it comes first in both
        // tables, so a read by position would take it for name or id.
        const QString pad = "pad TEXT AS (printf('%.*c', 1000000, 'x')) VIRTUAL";
        QVERIFY(
            makeBy(second, {"CREATE TABLE Games(" + pad + ", name varchar(128), crc char(8))",
                            "CREATE TABLE Cheats(id integer PRIMARY KEY, " + pad +
                                ", crc char(8), desc varchar(256), lines text, state varchar(1))",
                            "INSERT INTO Games(name, crc) VALUES('New', 'BBBBBBBB')",
                            "INSERT INTO Cheats(crc, desc, lines, state) "
                            "VALUES('BBBBBBBB', 'Max HP', '20B31721 24020002', 'x')"}));
        const Run run = merge(second);
        QCOMPARE(run.result.outcome, DatabaseMergeResult::Merged);
        QCOMPARE(games(), QStringList{"New|BBBBBBBB"});
        QCOMPARE(cheats(), QStringList{"BBBBBBBB|Max HP|20B31721 24020002|"});
    }

    // A code larger than NKR takes is not read: the file is refused, saying why, and
    // nothing is added. A code column SQLite would compute is no column of a cheat
    // database.
    void refusesCodesLargerThanItTakes_data()
    {
        // Runs the refusal check once with an oversized code stored in the row and once with a
        // code column that SQLite computes.
        QTest::addColumn<bool>("computed");
        QTest::newRow("stored code") << false;
        QTest::newRow("computed code") << true;
    }
    void refusesCodesLargerThanItTakes()
    {
        QFETCH(bool, computed);
        TestFolder folder;
        QVERIFY(dbInsertGame(Game("Local", "AAAAAAAA")));
        const QString second = folder.path("/second.db");
        // SQL expression producing a string of maxCodeLength + 1 '2' characters, one more than the
        // merge takes.
        const QString tooLong =
            "printf('%.*c', " + QString::number(DatabaseMerge::maxCodeLength + 1) + ", '2')";
        // Computed, the column gives the oversized value for every row, so neither insert names
        // it.
        const QString lines = computed ? "lines TEXT AS (" + tooLong + ") VIRTUAL" : "lines text";
        QVERIFY(
            makeBy(second, {"CREATE TABLE Games(name varchar(128), crc char(8))",
                            "CREATE TABLE Cheats(id integer PRIMARY KEY, crc char(8), "
                            "desc varchar(256), " +
                                lines + ", state varchar(1))",
                            "INSERT INTO Games VALUES('New', 'BBBBBBBB')",
                            "INSERT INTO Cheats(crc, desc, state) VALUES('BBBBBBBB', 'Small', '')",
                            computed ? "INSERT INTO Cheats(crc, desc, state) "
                                       "VALUES('BBBBBBBB', 'Huge', '')"
                                     : "INSERT INTO Cheats(crc, desc, lines, state) "
                                       "VALUES('BBBBBBBB', 'Huge', " +
                                           tooLong + ", '')"}));
        const Run run = merge(second);
        // A stored oversized code fails the merge and names the cheat "Huge" in the reason; a
        // computed code column makes the file no cheat database, and the reason mentions columns.
        QCOMPARE(run.result.outcome,
                 computed ? DatabaseMergeResult::NotADatabase : DatabaseMergeResult::Failed);
        QVERIFY2(run.result.reason.contains(computed ? "columns" : "\"Huge\""),
                 qPrintable(run.result.reason));
        // The second file's game "New" is absent too, so a refused cheat keeps even the games
        // phase out of the library.
        QCOMPARE(games(), QStringList{"Local|AAAAAAAA"});
        QVERIFY(cheats().isEmpty());
    }

    // CRCs follow the rule of the imports: 8 hex digits, stored in capitals. One that
    // differs from a stored CRC only in letter case is that game (here one stored in small
    // letters by an older copy), and its cheats go to the stored game.
    void crcsFollowTheRuleOfTheImports()
    {
        TestFolder folder;
        // Stored in capitals, the form imports use; the next game is stored in small letters.
        QVERIFY(dbInsertGame(Game("Local", "0FBE61E8")));
        QVERIFY(dbInsertGame(Game("Older copy", "adf1240c")));
        QVERIFY(dbInsertCheat(Cheat(0, "adf1240c", "Mine", "5", true)));
        const QString second = folder.path("/second.db");
        // Left out for their CRC: empty, "NOT-A-CRC", one with a leading space (it is not trimmed)
        // and a nine-digit one. "0fbe61e8" and "ADF1240C" differ from stored CRCs only in letter
        // case, so they count as those games.
        QVERIFY(SecondDatabase::make(second,
                                     {Game("Empty", ""), Game("Junk", "NOT-A-CRC"),
                                      Game("Spaced", " 0FBE61E8"), Game("Twin", "0fbe61e8"),
                                      Game("Capitals", "ADF1240C"), Game("New", "1a2b3c4d"),
                                      Game("Long", "1A2B3C4D5")},
                                     {{"", "Empty", "1", ""},
                                      {"NOT-A-CRC", "Junk", "2", ""},
                                      {" 0FBE61E8", "Spaced", "3", ""},
                                      {"0fbe61e8", "Twin's", "4", ""},
                                      {"0FBE61E8", "Twin's again", "4", ""},
                                      {"ADF1240C", "Known", "5", ""},
                                      {"ADF1240C", "Capitals'", "6", ""},
                                      {"1a2b3c4d", "New's", "7", ""}}));
        const Run run = merge(second);
        QCOMPARE(run.result.outcome, DatabaseMergeResult::Merged);
        // Only "New" is added, with its CRC turned to capitals; the two case twins add no game.
        QCOMPARE(games(), (QStringList{"Local|0FBE61E8", "Older copy|adf1240c", "New|1A2B3C4D"}));
        // "Twin's" is stored under 0FBE61E8 and "Capitals'" under adf1240c, the CRCs of the stored
        // games. "Twin's again" repeats Twin's CRC and code, and "Known" matches Mine once case is
        // ignored, so both are duplicates.
        QCOMPARE(cheats(), (QStringList{"adf1240c|Mine|5|x", "0FBE61E8|Twin's|4|",
                                        "adf1240c|Capitals'|6|", "1A2B3C4D|New's|7|"}));
        QCOMPARE(run.result.games, 1);
        QCOMPARE(run.result.cheats, 3);
        // 7 = 4 games plus 3 cheats with bad CRCs; duplicates are not counted here.
        QCOMPARE(run.result.leftOut, 7);
    }

    void percentages_data()
    {
        // Those games also get a local cheat with code "code", the code of every cheat in the
        // second file, so their second-file cheats are duplicates.
        QTest::addColumn<int>("known"); // how many of the first games are stored already
        QTest::addColumn<int>("total");
        QTest::addColumn<QStringList>("percents");
        // 100*1/3 = 33 and 100*2/3 = 66: the division truncates, it does not round.
        QTest::newRow("three new") << 0 << 3 << QStringList{"33", "66", "100"};
        // The known row still counts: rows 2, 3 and 4 of 4 give 50, 75 and 100.
        QTest::newRow("first of four known") << 1 << 4 << QStringList{"50", "75", "100"};
        // Every row is a duplicate, so neither phase reports any text.
        QTest::newRow("all known") << 2 << 2 << QStringList();
    }
    void percentages()
    {
        QFETCH(int, known);
        QFETCH(int, total);
        QFETCH(QStringList, percents);
        TestFolder folder;
        QList<Game> list;
        QList<SecondDatabase::Row> rows;
        for (int i = 0; i < total; ++i) {
            // One digit repeated eight times, such as "11111111", a valid CRC for each i below 10.
            const QString crc = QString::number(i).repeated(8);
            list << Game("G" + QString::number(i), crc);
            rows << SecondDatabase::Row{crc, "C" + QString::number(i), "code", ""};
            if (i < known) {
                QVERIFY(dbInsertGame(list.last()));
                QVERIFY(dbInsertCheat(Cheat(0, crc, "mine", "code", true)));
            }
        }
        QVERIFY(SecondDatabase::make(folder.path("/second.db"), list, rows));
        QStringList expected;
        for (const QString& percent : percents)
            expected << "[1/2] - " + percent + "% - Adding game: G" +
                            QString::number(known + expected.size());
        for (const QString& percent : percents)
            expected << "[2/2] - " + percent + "% - Adding cheat: C" +
                            QString::number(known + expected.size() - percents.size());
        QCOMPARE(merge(folder.path("/second.db")).texts, expected);
    }

    // A window is told the row added last every few milliseconds, not each row: what it
    // gets are rows' own texts in their order, and the last row of each phase always. The
    // rows it is told were looked at count those of the phase under way.
    void tellsTheLatestRows()
    {
        TestFolder folder;
        QList<Game> list;
        QList<SecondDatabase::Row> rows;
        QStringList every;
        const int games = 2000;
        const int cheats = 3000;
        for (int i = 0; i < games; ++i) {
            // Distinct CRCs B0000000, B0000001 and so on in capitals, one per game; "every" holds
            // the text each added row would give in every-text mode.
            const QString crc = QString("%1").arg(0xB0000000u + i, 8, 16).toUpper();
            list << Game("G" + QString::number(i), crc);
            every << "[1/2] - " + QString::number(100 * (i + 1) / games) + "% - Adding game: G" +
                         QString::number(i);
        }
        for (int i = 0; i < cheats; ++i) {
            // Cheats are spread over the games by i % games, and each has its own code, so none is
            // a duplicate and all 3000 are added.
            const QString crc = QString("%1").arg(0xB0000000u + i % games, 8, 16).toUpper();
            rows << SecondDatabase::Row{crc, "C" + QString::number(i), "code" + QString::number(i),
                                        ""};
            every << "[2/2] - " + QString::number(100 * (i + 1) / cheats) + "% - Adding cheat: C" +
                         QString::number(i);
        }
        QVERIFY(SecondDatabase::make(folder.path("/second.db"), list, rows));
        QStringList texts;
        QString phase;
        // Called without every-text mode, so only the latest rows reach the text callback.
        const DatabaseMergeResult result = DatabaseMerge::merge(
            folder.path("/second.db"), [&](const QString& text) { texts << text; },
            [&](int done, int total) {
                // During a phase the total must be that phase's row count; in other phases any
                // total is accepted. A wrong total, or a done outside 0..total, is recorded as a
                // text that no row gives and so fails the order check.
                const int rowsOfPhase = phase == DatabaseMerge::addingGames    ? games
                                        : phase == DatabaseMerge::addingCheats ? cheats
                                                                               : total;
                if (total != rowsOfPhase || done < 0 || done > total)
                    texts << QString("%1 of %2 rows in %3").arg(done).arg(total).arg(phase);
                return true;
            },
            [&](const QString& name) { phase = name; }, when);
        QCOMPARE(result.outcome, DatabaseMergeResult::Merged);
        QCOMPARE(result.cheats, cheats);
        // The last game row's text must appear, since the last row of each phase is always
        // reported.
        QVERIFY(texts.contains(every[games - 1]));
        QCOMPARE(texts.last(), every.last());
        // The texts must be a subsequence of "every": the index only moves forward, so a text that
        // is out of order or matches no row runs it past the end. A repeat of the same text passes
        // because the index stays on its match.
        int at = 0;
        for (const QString& text : texts) {
            while (at < every.size() && every[at] != text)
                ++at;
            QVERIFY2(at < every.size(), qPrintable(text + " is no row's text, or out of order"));
        }
    }

    void nothingToAdd_data()
    {
        QTest::addColumn<bool>("localItself");
        QTest::newRow("empty second database") << false;
        QTest::newRow("the local database itself") << true;
    }
    void nothingToAdd()
    {
        QFETCH(bool, localItself);
        TestFolder folder;
        QVERIFY(dbInsertGame(Game("Local", "AAAAAAAA")));
        QVERIFY(dbInsertCheat(Cheat(0, "AAAAAAAA", "Mine", "1", true)));
        // The library's own file as the second database, where every row is a duplicate.
        QString second = folder.path("/database");
        if (!localItself) {
            second = folder.path("/empty.db");
            QVERIFY(SecondDatabase::make(second, {}, {}));
        }
        const Run run = merge(second);
        QCOMPARE(run.result.outcome, DatabaseMergeResult::Merged);
        QVERIFY(run.texts.isEmpty());
        QCOMPARE(games(), QStringList{"Local|AAAAAAAA"});
        QCOMPARE(cheats(), QStringList{"AAAAAAAA|Mine|1|x"});
        // Even with nothing added the merge still makes its one backup.
        QCOMPARE(fusion(folder), QStringList{"database_20210315_143005"});
    }

    void foreignFilesChangeNothing_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("text file") << "text";
        QTest::newRow("SQLite without the tables") << "other tables";
        QTest::newRow("tables with other columns") << "other columns";
        QTest::newRow("missing file") << "missing";
        QTest::newRow("folder") << "folder";
    }
    void foreignFilesChangeNothing()
    {
        QFETCH(QString, kind);
        TestFolder folder;
        QVERIFY(dbInsertGame(Game("Local", "AAAAAAAA")));
        const QByteArray before = TestFolder::readFile(folder.path("/database"));
        QString path = folder.path("/chosen");
        if (kind == "text") {
            QVERIFY(TestFolder::writeFile(path, "Name: Example\nCRC: ADF1240C\n"));
        } else if (kind == "other tables") {
            QVERIFY(SecondDatabase::make(path, {}, {}, false));
        } else if (kind == "other columns") {
            // ATTACH creates the file through the library's connection, with tables whose columns
            // differ in order or number; these results are not checked, so the file's existence is
            // checked next.
            QSqlQuery(databaseConnection()).exec("ATTACH '" + path + "' AS x");
            QSqlQuery(databaseConnection()).exec("CREATE TABLE x.Games(crc, name)");
            QSqlQuery(databaseConnection()).exec("CREATE TABLE x.Cheats(id, crc, lines, desc)");
            QSqlQuery(databaseConnection()).exec("DETACH x");
            QVERIFY(QFile::exists(path));
        } else if (kind == "folder") {
            QVERIFY(QDir().mkdir(path));
        }
        const Run run = merge(path);
        // Every kind is refused before the backup, so the backup folder stays empty and the
        // library's bytes are unchanged.
        QCOMPARE(run.result.outcome, DatabaseMergeResult::NotADatabase);
        QVERIFY(run.result.reason.contains("not a valid cheat database"));
        QVERIFY(run.texts.isEmpty());
        QVERIFY(fusion(folder).isEmpty());
        QCOMPARE(TestFolder::readFile(folder.path("/database")), before);
        // A missing file must still be missing: the merge does not create it.
        QCOMPARE(QFile::exists(path), kind != "missing");
        QVERIFY(!QSqlDatabase::contains("db2"));
    }

    void noBackupMeansNothingAdded()
    {
        TestFolder folder;
        QVERIFY(SecondDatabase::make(folder.path("/second.db"), {Game("New", "BBBBBBBB")},
                                     {{"BBBBBBBB", "New", "1", ""}}));
        // A file where the backup folder should be.
        QVERIFY(QDir(folder.path("/fusion")).removeRecursively());
        // A regular file named fusion stops the backup folder from being made.
        QVERIFY(TestFolder::writeFile(folder.path("/fusion"), "not a folder"));
        const Run run = merge(folder.path("/second.db"));
        QCOMPARE(run.result.outcome, DatabaseMergeResult::BackupFailed);
        QVERIFY(run.result.reason.contains("backed up"));
        QVERIFY(run.texts.isEmpty());
        // The library started empty and stays empty, so the second file's game was not added
        // without a backup.
        QVERIFY(games().isEmpty());
        QVERIFY(cheats().isEmpty());
    }

    void missingBackupFolderIsCreated()
    {
        TestFolder folder;
        QVERIFY(SecondDatabase::make(folder.path("/second.db"), {Game("New", "BBBBBBBB")}, {}));
        // The merge makes the backup folder again when it is missing.
        QVERIFY(QDir(folder.path("/fusion")).removeRecursively());
        QCOMPARE(merge(folder.path("/second.db")).result.outcome, DatabaseMergeResult::Merged);
        QCOMPARE(fusion(folder), QStringList{"database_20210315_143005"});
    }

    void twoMergesInOneSecondKeepTheFirstBackup()
    {
        TestFolder folder;
        QVERIFY(SecondDatabase::make(folder.path("/a.db"), {Game("A", "AAAAAAAA")}, {}));
        QVERIFY(SecondDatabase::make(folder.path("/b.db"), {Game("B", "BBBBBBBB")}, {}));
        QVERIFY(dbInsertGame(Game("Mine", "CCCCCCCC")));
        QCOMPARE(merge(folder.path("/a.db")).result.outcome, DatabaseMergeResult::Merged);
        // Both merges use the same time, so the second one's backup name is already taken.
        QCOMPARE(merge(folder.path("/b.db")).result.outcome, DatabaseMergeResult::Merged);
        QCOMPARE(games(), (QStringList{"Mine|CCCCCCCC", "A|AAAAAAAA", "B|BBBBBBBB"}));
        // Only one backup exists, and it is the first one: the second merge did not overwrite it.
        QCOMPARE(fusion(folder), QStringList{"database_20210315_143005"});
        // The backup holds the library as it was before the first merge.
        QCOMPARE(TestFolder::rowsIn(folder.path("/fusion/database_20210315_143005"),
                                    "SELECT name, crc FROM Games"),
                 QStringList{"Mine|CCCCCCCC"});
    }

    void mergeFromTheMenu()
    {
        Window w;
        QVERIFY(dbInsertGame(Game("Local", "AAAAAAAA")));
        const QString second = w.folder.path("/second.db");
        QVERIFY(SecondDatabase::make(second, {Game("New", "BBBBBBBB")},
                                     {{"BBBBBBBB", "Cheat", "1", "x"}}));
        PromptScript script;
        // First answer goes to the confirmation question, the second to the file dialog as the
        // chosen path.
        script.answer(QMessageBox::Yes).answer(second);
        w.menu->importDatabase();

        QCOMPARE(script.shown.size(), 3);
        const Prompt::Request question = script.shown[0];
        QCOMPARE(question.kind, Prompt::Question);
        QCOMPARE(question.parent, w.menu);
        QCOMPARE(question.title, QString("Need Confirmation"));
        QCOMPARE(question.text, caution);
        QCOMPARE(question.buttons, QMessageBox::Yes | QMessageBox::No);
        const Prompt::Request dialog = script.shown[1];
        QCOMPARE(dialog.kind, Prompt::OpenFileName);
        QCOMPARE(dialog.title, QString("Choose the 2nd database file"));
        QCOMPARE(dialog.directory, DialogFolders::documents());
        QCOMPARE(dialog.filter, QString("*"));
        const Prompt::Request summary = script.shown[2];
        QCOMPARE(summary.kind, Prompt::Information);
        QCOMPARE(summary.title, QString("Merge finished"));
        // The merge here runs on the real clock, so the backup name is read from the folder rather
        // than built from `when`.
        QCOMPARE(summary.text, "+1 game, +1 cheat, all added disabled.\n\nYour database as it was "
                               "before the merge is kept as\n" +
                                   w.folder.path("/fusion/") + fusion(w.folder).value(0));

        // With one row per phase, the latest-row texts are exactly the last rows; "_null" follows
        // once the merge ends.
        QCOMPARE(w.shown(), (QStringList{"[1/2] - 100% - Adding game: New",
                                         "[2/2] - 100% - Adding cheat: Cheat", "_null"}));
        QCOMPARE(w.refreshes->count(), 1);
        // The list reads the merged library on a worker thread, empty meanwhile.
        QAbstractItemModel* list = w.window->findChild<GameView*>()->model();
        // Polls until the worker thread has filled the list.
        QTRY_COMPARE(list->rowCount(), 2);
        QCOMPARE(list->index(1, 0).data().toString(), QString("New"));
        QVERIFY(w.window->findChild<StatusBar*>()->currentMessage().startsWith(
            "Your PCSX2 Cheats folder is:"));
        QCOMPARE(fusion(w.folder).size(), 1);
        QVERIFY(!QSqlDatabase::contains("db2"));
    }

    void menuAndToolBarReachTheMerge()
    {
        Window w;
        // Both actions are found by object name and triggered; the confirmation prompt is the only
        // one shown because the script answers No.
        for (const char* name : {"menuImportDatabaseAction", "toolImportDatabaseAction"}) {
            PromptScript script; // answers No
            w.window->findChild<QAction*>(name)->trigger();
            QCOMPARE(script.titles(), QStringList{"Need Confirmation"});
        }
    }

    void stopsWithoutAddingAnything_data()
    {
        QTest::addColumn<QString>("answer");  // "no", "cancel", "text file", "no backup"
        QTest::addColumn<QString>("message"); // title of the critical box, if any
        QTest::newRow("No") << "no"
                            << "";
        QTest::newRow("file dialog cancelled") << "cancel"
                                               << "";
        QTest::newRow("not a database") << "text file"
                                        << "Not a cheat database";
        QTest::newRow("backup impossible") << "no backup"
                                           << "Backup failed";
        // Would run COUNT(*) for ever if read.
        QTest::newRow("endless view as a table") << "view"
                                                 << "Not a cheat database";
        // Another connection holds an exclusive transaction on the chosen file while the merge
        // runs.
        QTest::newRow("written to by another program") << "in use"
                                                       << "Database in use";
    }
    // Runs after each test function, when the connection handles of stopsWithoutAddingAnything are
    // gone, so the connections can be removed without Qt's in-use warning, including after a
    // failed check.
    void cleanup()
    {
        for (const char* name : {"locker", "view"}) {
            if (QSqlDatabase::contains(name))
                QSqlDatabase::removeDatabase(name);
        }
    }

    void stopsWithoutAddingAnything()
    {
        QFETCH(QString, answer);
        QFETCH(QString, message);
        Window w;
        QVERIFY(dbInsertGame(Game("Local", "AAAAAAAA")));
        QString chosen = w.folder.path("/second.db");
        QVERIFY(
            SecondDatabase::make(chosen, {Game("New", "BBBBBBBB")}, {{"BBBBBBBB", "C", "1", ""}}));
        if (answer == "text file") {
            chosen = w.folder.path("/notes.txt");
            QVERIFY(TestFolder::writeFile(chosen, "Name: Example\nCRC: ADF1240C"));
        } else if (answer == "no backup") {
            QVERIFY(QDir(w.folder.path("/fusion")).removeRecursively());
            QVERIFY(TestFolder::writeFile(w.folder.path("/fusion"), "in the way"));
        } else if (answer == "view") {
            chosen = w.folder.path("/view.db");
            QVERIFY(SecondDatabase::make(chosen, {}, {}, false));
            // The view connection is closed but stays registered under "view" until cleanup.
            QSqlDatabase maker = QSqlDatabase::addDatabase("QSQLITE", "view");
            maker.setDatabaseName(chosen);
            QVERIFY(maker.open());
            QVERIFY(QSqlQuery(maker).exec(
                "CREATE VIEW Games AS WITH RECURSIVE r(name, crc) AS (SELECT 'a', 'b' UNION "
                "ALL SELECT name, crc FROM r) SELECT name, crc FROM r"));
            QVERIFY(QSqlQuery(maker).exec("CREATE TABLE Cheats(id, crc, desc, lines, state)"));
            maker.close();
        }
        // Another program in the middle of a write holds the file's lock.
        QSqlDatabase locker = QSqlDatabase::addDatabase("QSQLITE", "locker");
        locker.setDatabaseName(chosen);
        if (answer == "in use") {
            QVERIFY(locker.open());
            QVERIFY(QSqlQuery(locker).exec("BEGIN EXCLUSIVE"));
        }
        const QByteArray before = TestFolder::readFile(w.folder.path("/database"));

        PromptScript script;
        // No queues the question's answer and nothing more; for "cancel" no path is queued, so the
        // file dialog closes without a file.
        script.answer(answer == "no" ? QMessageBox::No : QMessageBox::Yes);
        if (answer != "cancel")
            script.answer(chosen);
        w.menu->importDatabase();
        // The lock is released before the library's bytes are read and compared.
        if (locker.isOpen()) {
            QSqlQuery(locker).exec("ROLLBACK");
            locker.close();
        }

        // No shows only the question; a cancelled dialog adds the file dialog; each failure adds a
        // critical box as the third prompt.
        QCOMPARE(script.shown.size(), answer == "no" ? 1 : message.isEmpty() ? 2 : 3);
        if (!message.isEmpty()) {
            QCOMPARE(script.last(Prompt::Critical).title, message);
            QCOMPARE(script.last(Prompt::Critical).parent, w.menu);
            QVERIFY(script.last(Prompt::Critical).text.contains("Nothing was added"));
            // A refused merge writes only "_null" to the status bar, no row texts.
            QCOMPARE(w.shown(), QStringList{"_null"});
        } else {
            QVERIFY(w.shown().isEmpty());
        }
        QCOMPARE(TestFolder::readFile(w.folder.path("/database")), before);
        // Here fusion is a regular file, so the empty-folder check is skipped.
        if (answer != "no backup")
            QVERIFY(fusion(w.folder).isEmpty());
        QCOMPARE(games(), QStringList{"Local|AAAAAAAA"});
        QVERIFY(!QSqlDatabase::contains("db2"));
    }

    void failurePartwayAddsNothing()
    {
        TestFolder folder;
        QVERIFY(dbInsertGame(Game("Local", "AAAAAAAA")));
        QVERIFY(
            SecondDatabase::make(folder.path("/second.db"), {Game("New", "BBBBBBBB")},
                                 {{"BBBBBBBB", "fine", "1", ""}, {"BBBBBBBB", "boom", "2", ""}}));
        // In the file: the merge writes through a connection of its own.
        QVERIFY(QSqlQuery(databaseConnection())
                    .exec("CREATE TRIGGER boom BEFORE INSERT ON Cheats WHEN "
                          "NEW.desc='boom' BEGIN SELECT RAISE(ABORT, 'disk trouble'); END"));
        const Run run = merge(folder.path("/second.db"));
        // Dropped right away, so the trigger exists only for the merge.
        QSqlQuery(databaseConnection()).exec("DROP TRIGGER boom");
        QCOMPARE(run.result.outcome, DatabaseMergeResult::Failed);
        QVERIFY(run.result.reason.contains("disk trouble"));
        QVERIFY(run.result.reason.contains("nothing was added"));
        // The game "New" and the cheat "fine" are absent: everything the merge wrote was undone,
        // while its backup remains.
        QCOMPARE(games(), QStringList{"Local|AAAAAAAA"});
        QVERIFY(cheats().isEmpty());
        QCOMPARE(fusion(folder).size(), 1);
        QVERIFY(!QSqlDatabase::contains("db2"));
    }
};

// Generates main(), which runs each private slot of the class in order; the moc include is needed
// because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestDatabaseMerge)
#include "tst_databasemerge.moc"
