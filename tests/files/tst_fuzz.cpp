// Seeded mutations of valid input files: whatever arrives, the program must neither
// crash nor trip the sanitizers, and an input it rejects must leave the library exactly
// as it was. The seeds are fixed, so a failure can be replayed.
#include "db/Database.h"
#include "db/DatabaseMerge.h"
#include "files/CrcFileName.h"
#include "files/NkrImport.h"
#include "files/PnachImport.h"
#include "support/data/Fixtures.h"
#include "support/data/SecondDatabase.h"
#include "support/data/TestFolder.h"

#include <QRandomGenerator>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QtTest>

namespace {
// Applies one to six random edits to a copy of the bytes. Each edit picks a position from 0 to the
// size inclusive, so inserts can append at the end, then one of six operations. The one generator
// is passed through every call, so the sequence of files depends only on the seed and the call
// order. On empty input the position is 0 and a byte flip is skipped.
QByteArray mutate(QByteArray bytes, QRandomGenerator& random)
{
    // Line endings, a NUL byte, the labels and separators of both file formats, the fixture's CRC
    // and some non-ASCII bytes, so edits hit what the readers look for.
    static const QByteArray pieces[] = {
        "\n",     "\r", "\r\n", QByteArray(1, '\0'), "Name: ",   "CRC: ",    "[", "]",
        "patch=", ",",  "//",   "\xff\xfe",          "\xc3\x28", "ADF1240C", "=", " "};
    // bounded(6) yields 0 to 5, so each file gets between 1 and 6 edits.
    const int edits = 1 + int(random.bounded(6));
    for (int e = 0; e < edits; ++e) {
        // bounded(size + 1) can return the size itself: an insert then appends, while a removal or
        // cut there changes nothing.
        const int at = bytes.isEmpty() ? 0 : int(random.bounded(bytes.size() + 1));
        switch (random.bounded(6)) {
        case 0: // flip a byte
            if (!bytes.isEmpty())
                bytes[qMin(at, bytes.size() - 1)] = char(random.bounded(256));
            break;
        case 1: // delete a run
            // A run that reaches past the end is removed only up to the end; a length of 0 removes
            // nothing.
            bytes.remove(at, int(random.bounded(16)));
            break;
        case 2: // insert a piece that means something to a reader
            bytes.insert(at, pieces[random.bounded(int(sizeof pieces / sizeof *pieces))]);
            break;
        case 3: // repeat a run
            // mid returns fewer bytes near the end and none at the end, so this edit can leave the
            // bytes unchanged.
            bytes.insert(at, bytes.mid(at, int(random.bounded(64))));
            break;
        case 4: // cut the end
            // A position of 0 empties the file, so readers also see empty input.
            bytes.truncate(at);
            break;
        default: // random bytes
            for (int i = int(random.bounded(8)); i > 0; --i)
                bytes.insert(at, char(random.bounded(256)));
            break;
        }
    }
    return bytes;
}

// A snapshot of every game row, then every cheat row in id order. Comparing two snapshots with ==
// catches any added, removed or changed row.
QStringList library()
{
    return TestFolder::rows("SELECT name, crc FROM Games ORDER BY crc") +
           TestFolder::rows("SELECT crc, desc, lines, state FROM Cheats ORDER BY id");
}

// Restores a library of one game and one cheat under a CRC other than the fixtures', so an import
// adds beside it rather than merging into it.
void resetLibrary()
{
    QSqlQuery query(databaseConnection());
    // Thousands of commits: waiting for the disk on each would take minutes, and
    // nothing here is about surviving a power cut.
    query.exec("PRAGMA synchronous=OFF");
    // The journal is kept in memory for the same reason.
    query.exec("PRAGMA journal_mode=MEMORY");
    query.exec("DELETE FROM Cheats");
    query.exec("DELETE FROM Games");
    QVERIFY(dbInsertGame(Game("Mine", "11111111")));
    QVERIFY(dbInsertCheat(Cheat(0, "11111111", "Mine", "20B31721 24020002", true)));
}

// Every stored game has a CRC the emulator can load, and no text carries a line break
// into the line-based files.
bool soundLibrary()
{
    // Stops at the first row that breaks a rule and returns false.
    QSqlQuery query(databaseConnection());
    query.exec("SELECT crc, name FROM Games");
    while (query.next()) {
        if (!CrcFileName::isValid(query.value(0).toString()) ||
            query.value(1).toString().contains(QRegularExpression("[\r\n]")))
            return false;
    }
    query.exec("SELECT desc FROM Cheats");
    while (query.next()) {
        if (query.value(0).toString().contains(QRegularExpression("[\r\n]")))
            return false;
    }
    return true;
}
} // namespace

class TestFuzz : public QObject
{
    Q_OBJECT

private slots:
    // Each row names a seed fixture, the file name it is written under, and how many mutated cases
    // to try.
    void exchangeAndCheatFiles_data()
    {
        QTest::addColumn<QString>("seedFile");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("cases");
        QTest::newRow(".nkr") << "files/fixtures/ADF1240C.nkr"
                              << "in.nkr" << 1500;
        QTest::newRow(".pnach sections") << "files/fixtures/pnach/SLUS-20946_ADF1240C.pnach"
                                         << "SLUS-20946_ADF1240C.pnach" << 1500;
        QTest::newRow(".pnach written by NKR") << "files/fixtures/ADF1240C.pnach"
                                               << "ADF1240C.pnach" << 600;
    }
    void exchangeAndCheatFiles()
    {
        QFETCH(QString, seedFile);
        QFETCH(QString, name);
        QFETCH(int, cases);
        // An empty seed would mean the fixture was not found, and every case would test only the
        // empty file.
        const QByteArray seed = Fixtures::read(seedFile);
        QVERIFY(!seed.isEmpty());
        TestFolder folder;
        const QString path = folder.path("/" + name);
        // Each row builds its own generator with the same seed, so a row's cases replay alone,
        // whatever rows ran before.
        QRandomGenerator random(20261212);
        resetLibrary();
        // Taken once: rejected cases leave the library alone, and accepted ones are followed by a
        // reset, so it stays the reference.
        const QStringList before = library();
        for (int i = 0; i < cases; ++i) {
            QVERIFY(TestFolder::writeFile(path, mutate(seed, random)));
            bool accepted = false;
            // The file name decides which reader gets the file.
            if (name.endsWith(".nkr")) {
                NkrImport import;
                accepted = import.importFile(path).ok;
                // finish must succeed even when the file was rejected.
                QVERIFY(import.finish());
            } else {
                PnachImport import;
                accepted = import.importFile(path).ok;
                QVERIFY(import.finish());
            }
            if (!accepted) {
                QVERIFY2(library() == before, qPrintable(QString("case %1").arg(i)));
                continue;
            }
            // On failure the message carries the case number and the whole library, to show which
            // row broke the rules.
            QVERIFY2(soundLibrary(),
                     qPrintable(QString("case %1: %2").arg(i).arg(library().join(" | "))));
            // Only accepted cases can have changed the library, so only they need the reset.
            resetLibrary();
        }
    }

    void secondDatabases()
    {
        TestFolder folder;
        const QString good = folder.path("/good.db");
        QList<Game> games;
        QList<SecondDatabase::Row> cheats;
        for (int i = 0; i < 40; ++i) {
            // A CRC of 8 upper-case hex digits: for i = 10, 0xA0000000 + 10 gives "A000000A".
            const QString crc = QString("%1").arg(0xA0000000u + i, 8, 16).toUpper();
            games << Game(QString("Game %1").arg(i), crc);
            // The first word is "2" plus i padded to 7 digits: for i = 5 the line is "20000005
            // 00000001".
            cheats << SecondDatabase::Row{crc, QString("Cheat %1").arg(i),
                                          QString("2%1 00000001").arg(i, 7, 10, QChar('0')), "x"};
        }
        QVERIFY(SecondDatabase::make(good, games, cheats));
        const QByteArray seed = TestFolder::readFile(good);
        const QString path = folder.path("/second.db");
        // A fixed time, so every merge gets the same timestamp.
        const QDateTime when(QDate(2021, 3, 15), QTime(14, 30, 5));
        QRandomGenerator random(1212);
        resetLibrary();
        const QStringList before = library();
        for (int i = 0; i < 200; ++i) {
            QByteArray bytes = seed;
            // Damage the pages, not the first bytes only: flip a few bytes anywhere.
            for (int e = 1 + int(random.bounded(8)); e > 0; --e)
                bytes[int(random.bounded(bytes.size()))] = char(random.bounded(256));
            // In about one case in four the file is also cut; bounded(size) is below the size, so
            // at least one byte goes.
            if (random.bounded(4) == 0)
                bytes.truncate(int(random.bounded(bytes.size())));
            QVERIFY(TestFolder::writeFile(path, bytes));
            const DatabaseMergeResult result = DatabaseMerge::merge(path, {}, when);
            // Any outcome but Merged must leave the library exactly as it was.
            if (result.outcome != DatabaseMergeResult::Merged) {
                QVERIFY2(library() == before, qPrintable(QString("case %1").arg(i)));
                continue;
            }
            resetLibrary();
        }
        // No connection named "db2" may be left open after the loop, whether the merges failed or
        // succeeded.
        QVERIFY(!QSqlDatabase::contains("db2"));
    }
};

QTEST_GUILESS_MAIN(TestFuzz)
#include "tst_fuzz.moc"
