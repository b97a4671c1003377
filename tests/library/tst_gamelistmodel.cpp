/*
 * Checks the row model behind the game list against a database in a fresh test folder: how typed
 * text is matched against names and CRCs, how rows are ordered, how overlong stored names are
 * read, and what happens when a read fails or runs on a worker thread. Most tests insert games,
 * call reload() so the model reads the library, then set a search text and read back the listed
 * names. Several tests attach QAbstractItemModelTester, so every row change the model signals
 * during a search, reload or background read is also checked for consistency.
 */
#include "db/Database.h"
#include "library/GameListModel.h"
#include "support/data/TestFolder.h"

#include <QAbstractItemModelTester>
#include <QSqlQuery>
#include <QtTest>

namespace {
// Reads the display text of the name column for every listed row, in list order, so a test can
// compare the whole list at once.
QStringList names(const GameListModel& model)
{
    QStringList list;
    for (int row = 0; row < model.rowCount(); ++row)
        list << model.index(row, GameListModel::NameColumn).data().toString();
    return list;
}
} // namespace

// The game list's rows: every game in the user's order, narrowed as the user types.
class TestGameListModel : public QObject
{
    Q_OBJECT

private slots:
    // Fixes the default locale, so the sort orders expected below come out the same on any
    // machine.
    void initTestCase() { QLocale::setDefault(QLocale(QLocale::English, QLocale::UnitedStates)); }

    // What a user types against what the library holds; the CRC of every game here
    // is ADF1240C.
    void searchFindsWhatIsTyped_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("name");
        QTest::addColumn<bool>("found");
        QTest::newRow("accent stored") << "okami"
                                       << "\u014ckami" << true;
        QTest::newRow("accent typed") << "\u014dkami"
                                      << "Okami" << true;
        QTest::newRow("accent in capitals") << "\u00c9LAN"
                                            << "\u00e9lan vital" << true;
        QTest::newRow("capitals stored, accent typed") << "\u00e9lan"
                                                       << "\u00c9LAN" << true;
        QTest::newRow("capitals stored, plain typed") << "elan"
                                                      << "\u00c9LAN" << true;
        QTest::newRow("sharp s stored") << "strasse"
                                        << "Stra\u00dfe" << true;
        QTest::newRow("sharp s typed") << "stra\u00dfe"
                                       << "STRASSE" << true;
        QTest::newRow("capital sharp s") << "STRA\u1e9eE"
                                         << "strasse" << true;
        QTest::newRow("ae") << "aeon"
                            << "\u00c6on Flux" << true;
        QTest::newRow("ae typed") << "\u00e6on"
                                  << "AEON FLUX" << true;
        QTest::newRow("oe") << "oeuvre"
                            << "\u0152uvre" << true;
        QTest::newRow("o with stroke") << "soren"
                                       << "S\u00f8ren" << true;
        QTest::newRow("l with stroke") << "lodz"
                                       << "\u0141\u00f3d\u017a" << true;
        QTest::newRow("dotted capital I") << "istanbul"
                                          << "\u0130STANBUL" << true;
        QTest::newRow("Greek, final sigma")
            << "\u03bf\u03b4\u03c5\u03c3\u03c3\u03b5\u03b1\u03c2"
            << "\u039f\u0394\u03a5\u03a3\u03a3\u0395\u0391\u03a3" << true;
        QTest::newRow("ligature") << "final"
                                  << "\ufb01nal fight" << true;
        QTest::newRow("full-width letters") << "ff x"
                                            << "\uff26\uff26 X" << true;
        QTest::newRow("typographic apostrophe") << "assassin's"
                                                << "Assassin\u2019s Creed" << true;
        QTest::newRow("dash") << "spider-man"
                              << "Spider\u2013Man 2" << true;
        QTest::newRow("Japanese") << "\u5927\u795e"
                                  << "\u5927\u795e \u7d76\u666f\u7248" << true;
        // The name "Any" does not hold "adf124", so this row is found only through its CRC
        // ADF1240C, matched with letter case ignored.
        QTest::newRow("CRC in lower case") << "adf124"
                                           << "Any" << true;
        QTest::newRow("empty text") << ""
                                    << "Any" << true;
        QTest::newRow("other letters") << "okamo"
                                       << "\u014ckami" << false;
        // Typed text is matched literally: "%" must not act as a wildcard that lets "100" plus
        // anything match.
        QTest::newRow("percent is a percent") << "100%"
                                              << "Speed 100 km" << false;
        QTest::newRow("percent found") << "100%"
                                       << "100% Speed" << true;
        QTest::newRow("underscore is an underscore") << "a_b"
                                                     << "axb" << false;
        // "nyadf" spans the end of the name "Any" and the start of its CRC, so name and CRC must
        // be matched separately, not as one joined string.
        QTest::newRow("name does not run into the CRC") << "nyadf"
                                                        << "Any" << false;
        // "1240cunrel" spans the end of one game's CRC and the start of the next game's name; it
        // must not match.
        QTest::newRow("one game does not run into the next") << "1240cunrel"
                                                             << "Any" << false;
        // The sharp s must count as two letters, so it cannot match the single "s" in "Strase".
        QTest::newRow("sharp s is two letters") << "stra\u00dfe"
                                                << "Strase" << false;
    }

    void searchFindsWhatIsTyped()
    {
        QFETCH(QString, typed);
        QFETCH(QString, name);
        QFETCH(bool, found);
        // Each row starts from an empty library in its own folder, which the TestFolder removes at
        // the end of the row.
        TestFolder folder;
        QVERIFY(dbInsertGame(Game(name, "ADF1240C")));
        // A second game, so the row "one game does not run into the next" has a neighbour to run
        // into.
        QVERIFY(dbInsertGame(Game("Unrelated", "00000001")));
        GameListModel model(nullptr);
        QVERIFY(model.reload().ok);
        model.setSearchText(typed);
        QCOMPARE(names(model).contains(name), found);
        // The model gives back the text exactly as typed, not a folded form of it.
        QCOMPARE(model.searchText(), typed);
    }

    // Typing on searches only among the games listed before: after each text of a row,
    // typed in turn, the list equals a fresh search for that text.
    void typingOnListsWhatAFreshSearchLists_data()
    {
        QTest::addColumn<QStringList>("texts");
        QTest::newRow("letters added") << QStringList{"o", "ok", "oka", "okam", "okamx"};
        QTest::newRow("letters taken away") << QStringList{"okam", "oka", "o", ""};
        QTest::newRow("accent typed on") << QStringList{"stra", "stra\u00df", "stra\u00dfe"};
        QTest::newRow("capitals typed on") << QStringList{"E", "EL", "\u00c9LA"};
        QTest::newRow("text replaced") << QStringList{"ok", "zel", "z", "ze"};
        QTest::newRow("into the CRC") << QStringList{"b", "b2", "b2c", "b2c3d"};
        QTest::newRow("accent alone between") << QStringList{"o", "\u0301", "ok"};
        QTest::newRow("nothing found, then more") << QStringList{"q", "qu", "o"};
    }

    // Checks a narrowing search against a fresh search of the same text, so filtering among the
    // rows listed before can never drop a game that a fresh search would list.
    void typingOnListsWhatAFreshSearchLists()
    {
        QFETCH(QStringList, texts);
        TestFolder folder;
        const QList<Game> games = {Game("Okami", "A1B2C3D4"),       Game("\u014ckami", "B2C3D4E5"),
                                   Game("Stra\u00dfe", "00000003"), Game("\u00c9lan", "00000004"),
                                   Game("Zelda", "0000000B"),       Game("Oak", "0000000C")};
        for (const Game& game : games)
            QVERIFY(dbInsertGame(game));
        // Games no text finds: a search that keeps most of the list looks through all of it
        // again, one that keeps few looks only among them, and both are checked.
        for (int i = 0; i < 10; ++i)
            QVERIFY(dbInsertGame(Game("Zz " + QString::number(i), "2000000" + QString::number(i))));
        // One model kept through all the texts of the row, against a new model built for each
        // text.
        GameListModel typed(nullptr);
        QAbstractItemModelTester tester(&typed,
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        QVERIFY(typed.reload().ok);
        // For the row "letters added", "okamx" narrows the list to nothing; both models must then
        // agree on the empty list.
        for (const QString& text : texts) {
            typed.setSearchText(text);
            GameListModel fresh(nullptr);
            QVERIFY(fresh.reload().ok);
            fresh.setSearchText(text);
            QCOMPARE(names(typed), names(fresh));
        }
    }

    // Uses one-character CRCs, which the database accepts here, so that rowsOf() results are easy
    // to trace.
    void listsInOrderWhileSearchingAndReloading()
    {
        TestFolder folder;
        const QList<Game> games = {Game("zebra", "1"),       Game("\u00d6l", "2"),
                                   Game("Okami", "3"),       Game("\u014ckami", "4"),
                                   Game("okami", "5"),       Game("Apple", "6"),
                                   Game("\u00e9clair", "7"), Game("Eclair", "8")};
        for (const Game& game : games)
            QVERIFY(dbInsertGame(game));
        GameListModel model(nullptr);
        QAbstractItemModelTester tester(&model,
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        // The headers are there before any reload, on an empty model.
        QCOMPARE(model.headerData(0, Qt::Horizontal).toString(), QString("Name"));
        QCOMPARE(model.headerData(1, Qt::Horizontal).toString(), QString("CRC"));
        QVERIFY(model.reload().ok);
        // Names the language holds equal keep a fixed order: by their characters.
        const QStringList all = {"Apple", "Eclair",     "\u00e9clair", "Okami",
                                 "okami", "\u014ckami", "\u00d6l",     "zebra"};
        QCOMPARE(names(model), all);

        model.setSearchText("O");
        QCOMPARE(names(model), (QStringList{"Okami", "okami", "\u014ckami", "\u00d6l"}));
        // Row 2 of the "O" search is the third listed name, whose CRC is "4".
        QCOMPARE(model.game(2).getCrc(), QString("4"));
        // zebra ("1") is not listed.
        QCOMPARE(model.rowsOf({"7", "4", "1", "2"}), (QVector<int>{2, 3}));
        // Rows come back in ascending order, not in the order of the CRCs asked for: "3", "4",
        // "2", "5" map to rows 0, 2, 3, 1 and are returned as 0, 1, 2, 3.
        QCOMPARE(model.rowsOf({"3", "4", "1", "2", "5", "6"}), (QVector<int>{0, 1, 2, 3}));
        // gameCount() counts every game read, whatever the search hides: eight here, while four
        // are listed.
        QCOMPARE(model.gameCount(), games.size());

        // The search stays in force for the next reload.
        QVERIFY(dbInsertGame(Game("\u00d3nix", "9")));
        QVERIFY(dbInsertGame(Game("Banana", "A")));
        // The new game with a capital O accent is listed under the search "O"; "Banana" is not.
        QVERIFY(model.reload().ok);
        QCOMPARE(names(model),
                 (QStringList{"Okami", "okami", "\u014ckami", "\u00d6l", "\u00d3nix"}));
        model.setSearchText(QString());
        QCOMPARE(model.rowCount(), games.size() + 2);
        // With the search cleared there are ten rows: Banana is row 1, and zebra, the last, is row
        // 9.
        QCOMPARE(model.rowsOf({"A", "1"}), (QVector<int>{1, 9}));
    }

    // Names another program stored without limit (a megabyte here) are listed, sorted
    // and searched cut to the width NKR stores, as if NKR had stored them.
    void overlongNamesAreReadCut()
    {
        TestFolder folder;
        // Raw SQL bypasses the program's own insert, so the stored names are longer than the
        // program itself would store.
        QVERIFY(QSqlQuery(databaseConnection())
                    .exec("INSERT INTO Games VALUES(printf('%.*c', 1000000, 'n'), 'ADF1240C'), "
                          "('M' || printf('%.*c', 300, 'e'), '00000001')"));
        QVERIFY(dbInsertGame(Game("Okami", "00000002")));
        GameListModel model(nullptr);
        QVERIFY(model.reload().ok);
        // Both names are cut to 128 characters, and the cut names still sort in the English order,
        // letter case aside, with "M..." before "nnn..." before "Okami".
        QCOMPARE(names(model), (QStringList{"M" + QString(127, 'e'), QString(128, 'n'), "Okami"}));
        model.setSearchText(QString(129, 'n'));
        // The stored name is searched only as cut, so 129 letters match nothing.
        QCOMPARE(model.rowCount(), 0);
        model.setSearchText(QString(128, 'n'));
        QCOMPARE(model.game(0).getCrc(), QString("ADF1240C"));
    }

    void failedReadKeepsTheListAndSaysWhy()
    {
        TestFolder folder;
        QVERIFY(dbInsertGame(Game("Okami", "A1B2C3D4")));
        GameListModel model(nullptr);
        QVERIFY(model.reload().ok);
        // Renaming the table makes the next read fail while the database itself stays open.
        QVERIFY(QSqlQuery(databaseConnection()).exec("ALTER TABLE Games RENAME TO Gone"));
        const Result result = model.reload();
        QVERIFY(!result.ok);
        QVERIFY(result.reason.contains("Games"));
        // The failed reload leaves the rows of the last good read in place.
        QCOMPARE(names(model), QStringList{"Okami"});
    }

    // The read on a worker thread lists what a reload lists, with the search typed
    // meanwhile; a reload meanwhile wins over it, and a failed read says why.
    void readsInTheBackground()
    {
        // Three games whose English order, apple before Okami before zebra, differs from their
        // insertion order.
        TestFolder folder;
        for (const Game& game :
             {Game("zebra", "00000001"), Game("Okami", "00000002"), Game("Apple", "00000003")})
            QVERIFY(dbInsertGame(game));
        GameListModel model(nullptr);
        QAbstractItemModelTester tester(&model,
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        QVERIFY(model.reload().ok);
        QList<Result> finished;
        // The int argument of readFinished is not used here; each Result is kept to check its
        // count and outcome.
        connect(&model, &GameListModel::readFinished, this,
                [&finished](const Result& read, int) { finished << read; });

        model.readInBackground();
        QVERIFY(model.isReading());
        // The rows are dropped as soon as the read starts, before any result arrives.
        QCOMPARE(model.rowCount(), 0); // the list before is let go at once
        model.setSearchText("ok");
        // QTRY_VERIFY runs the event loop while it polls, which lets the result of the worker
        // thread reach the model.
        QTRY_VERIFY(!model.isReading());
        QCOMPARE(finished.size(), 1);
        QVERIFY(finished.at(0).ok);
        QCOMPARE(names(model), QStringList{"Okami"});
        model.setSearchText(QString());
        QCOMPARE(names(model), (QStringList{"Apple", "Okami", "zebra"}));

        // A change stored and read again while a read is under way: the late end of that
        // read neither lists what it found nor says it is over.
        model.readInBackground();
        QVERIFY(dbInsertGame(Game("Banana", "00000004")));
        // A synchronous reload taken while the background read runs; its result is the one that
        // stays listed.
        QVERIFY(model.reload().ok);
        QVERIFY(!model.isReading());
        // Gives any queued result of the superseded read the chance to arrive before the counts
        // are checked.
        QTest::qWait(0);
        QCoreApplication::processEvents();
        QCOMPARE(finished.size(), 1);
        QCOMPARE(names(model), (QStringList{"Apple", "Banana", "Okami", "zebra"}));

        // What needs every game waits for them.
        model.readInBackground();
        // finishReading() blocks until the read ends and emits readFinished, so gameCount() is
        // already 4 without polling.
        model.finishReading();
        QCOMPARE(model.gameCount(), 4);
        QCOMPARE(finished.size(), 2);

        // With the table renamed, the background read fails: its Result carries the reason and the
        // list stays empty.
        QVERIFY(QSqlQuery(databaseConnection()).exec("ALTER TABLE Games RENAME TO Gone"));
        model.readInBackground();
        QTRY_COMPARE(finished.size(), 3);
        const Result failed = finished.at(2);
        QVERIFY(!failed.ok);
        QVERIFY2(failed.reason.contains("Games"), qPrintable(failed.reason));
        QCOMPARE(model.rowCount(), 0);

        // A list that goes while it reads waits for the read to end.
        auto* going = new GameListModel(nullptr);
        // The model is deleted at once while its read is under way; the destructor has to wait for
        // that read to end.
        going->readInBackground();
        delete going;
    }
};

// Runs the tests without a GUI application, as the model needs no widgets.
QTEST_GUILESS_MAIN(TestGameListModel)
#include "tst_gamelistmodel.moc"
