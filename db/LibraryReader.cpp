/*
 * Reads the library for the lists and the cheat files through one connection. Each public read
 * goes through run(), which checks that the connection is open, prepares the statement
 * forward-only, binds its values in order and executes it. The rows are then stepped through, and
 * readToEnd() tells whether the stepping ended on an error; if it did, the read returns the
 * failure and none of the rows. holdSnapshot() begins a transaction that the destructor ends.
 * cheatsOfGame() keeps one prepared query, reuses it and finishes it after each call, so the
 * destructor can end the snapshot with no statement left running.
 */
#include "db/LibraryReader.h"

#include "db/Database.h"
#include "db/Statements.h"

#include <QSqlError>
#include <QVariant>

namespace {
// The failure of a read that returns cheats, worded "read" with the query's own error;
// enabledCheats() and cheatsOfGame() share it.
ResultOf<QList<Cheat>> failedRead(const QSqlQuery& query)
{
    return ResultOf<QList<Cheat>>::failure(Result::databaseFailure("read", query.lastError()));
}

// A failure found once the rows were stepped through: a step that failed ends them
// early, which only the query's error tells apart from their end.
bool readToEnd(const QSqlQuery& query)
{
    return !query.lastError().isValid();
}
} // namespace

// On the program's connection, through the other constructor.
LibraryReader::LibraryReader() : LibraryReader(databaseConnection()) {}

// m_cheatsOfGame is built on m_db, which is declared before it and so is initialized first; the
// query is prepared only on its first use.
LibraryReader::LibraryReader(const QSqlDatabase& db) : m_db(db), m_cheatsOfGame(m_db) {}

LibraryReader::~LibraryReader()
{
    // The reused query is finished before the transaction ends, so no statement of it is left
    // running on the connection.
    if (m_snapshot) {
        m_cheatsOfGame.finish();
        // Only reads ran: nothing is lost when it cannot be committed.
        if (!m_db.commit())
            m_db.rollback();
    }
}

Result LibraryReader::opened(const QString& what) const
{
    // Not valid means no connection of that name was ever added, so there is no error to quote;
    // valid but closed means opening failed, and lastError says why.
    if (!m_db.isValid())
        return Result::failure(
            Result::databaseFailure(what, QStringLiteral("the database is not set up")));
    if (!m_db.isOpen())
        return Result::failure(Result::databaseFailure(what, m_db.lastError()));
    return Result::success();
}

Result LibraryReader::run(QSqlQuery& query, const QString& statement, const QVariantList& values)
{
    const Result open = opened("read");
    if (!open)
        return open;
    // The rows are stepped once, in order, so the query need not keep the rows it has passed.
    query.setForwardOnly(true);
    if (!query.prepare(statement))
        return Result::failure(Result::databaseFailure("read", query.lastError()));
    // Bound by position, in the order of the statement's placeholders.
    for (const QVariant& value : values)
        query.addBindValue(value);
    if (!query.exec())
        return Result::failure(Result::databaseFailure("read", query.lastError()));
    return Result::success();
}

ResultOf<QVector<Game>> LibraryReader::gameList()
{
    QSqlQuery query(m_db);
    // In the order of the index on name: close to the order of the list, which keeps the
    // list's sort and the filling of its search index mostly walking through memory in
    // sequence.
    const Result ran = run(query, Statements::gameList, {Statements::nameWidth});
    if (!ran)
        return ResultOf<QVector<Game>>::failure(ran);
    QVector<Game> games;
    while (query.next())
        games.append(Game(query.value(0).toString(), query.value(1).toString()));
    if (!readToEnd(query))
        return ResultOf<QVector<Game>>::failure(Result::databaseFailure("read", query.lastError()));
    return ResultOf<QVector<Game>>::success(std::move(games));
}

ResultOf<QVector<LibraryReader::CheatRow>> LibraryReader::cheatList(const QString& crc)
{
    QSqlQuery query(m_db);
    // The title width is bound first and the crc second, in the order of the statement's
    // placeholders.
    const Result ran =
        run(query, Statements::cheatList, {Statements::titleWidth, Statements::text(crc)});
    if (!ran)
        return ResultOf<QVector<CheatRow>>::failure(ran);
    QVector<CheatRow> cheats;
    while (query.next()) {
        // Columns 0 to 4 fill id, crc, desc, lines and state, in the order of CheatRow's fields.
        cheats.append({query.value(0).toUInt(), query.value(1).toString(),
                       query.value(2).toString(), query.value(3).toString(),
                       query.value(4).toString()});
    }
    if (!readToEnd(query))
        return ResultOf<QVector<CheatRow>>::failure(
            Result::databaseFailure("read", query.lastError()));
    return ResultOf<QVector<CheatRow>>::success(std::move(cheats));
}

ResultOf<int> LibraryReader::enabledCheatCount()
{
    QSqlQuery query(m_db);
    const Result ran = run(query, "SELECT COUNT(*) FROM `Cheats` WHERE state='x'", {});
    if (!ran)
        return ResultOf<int>::failure(ran);
    // COUNT(*) yields exactly one row even over an empty table, so a missing row can only mean a
    // failure.
    if (!query.next())
        return ResultOf<int>::failure(Result::databaseFailure("read", query.lastError()));
    return ResultOf<int>::success(query.value(0).toInt());
}

ResultOf<QList<Game>> LibraryReader::gamesWithEnabledCheats()
{
    QSqlQuery query(m_db);
    // EXISTS lists a game once however many enabled cheats it has; sorting by crc after name keeps
    // games that share a name in a fixed order.
    const Result ran = run(query,
                           "SELECT name, crc FROM `Games` g WHERE EXISTS "
                           "(SELECT 1 FROM `Cheats` c WHERE c.crc = g.crc AND c.state='x') "
                           "ORDER BY name, crc",
                           {});
    if (!ran)
        return ResultOf<QList<Game>>::failure(ran);
    QList<Game> games;
    while (query.next())
        games << Game(query.value(0).toString(), query.value(1).toString());
    if (!readToEnd(query))
        return ResultOf<QList<Game>>::failure(Result::databaseFailure("read", query.lastError()));
    return ResultOf<QList<Game>>::success(std::move(games));
}

ResultOf<QList<Cheat>> LibraryReader::enabledCheats(const QString& crc)
{
    QSqlQuery query(m_db);
    // The cheats the .pnach writer writes, in its order: the one statement for the file
    // and for the check of its lines before it is written.
    const Result ran =
        run(query, "SELECT id, desc, lines FROM `Cheats` WHERE crc=? AND state='x' ORDER BY id",
            {Statements::text(crc)});
    if (!ran)
        return ResultOf<QList<Cheat>>::failure(ran);
    QList<Cheat> cheats;
    // Only enabled rows are selected, so each cheat is built enabled and under the crc that was
    // asked for.
    while (query.next())
        cheats << Cheat(query.value(0).toUInt(), crc, query.value(1).toString(),
                        query.value(2).toString(), true);
    if (!readToEnd(query))
        return failedRead(query);
    return ResultOf<QList<Cheat>>::success(std::move(cheats));
}

void LibraryReader::holdSnapshot()
{
    // m_snapshot is set only when this reader began the transaction. When transaction() fails it
    // stays false: the destructor leaves alone a transaction it did not begin, and a later call
    // tries again.
    if (!m_snapshot && m_db.isOpen())
        m_snapshot = m_db.transaction();
}

ResultOf<QList<Cheat>> LibraryReader::cheatsOfGame(const QString& crc)
{
    // Worded as the exchange files always said it.
    const Result open = opened("opened");
    if (!open)
        return ResultOf<QList<Cheat>>::failure(open);
    // The flag is set only after prepare succeeds, so after a failed prepare the next call tries
    // again.
    if (!m_cheatsOfGamePrepared) {
        m_cheatsOfGame.setForwardOnly(true);
        if (!m_cheatsOfGame.prepare(Statements::cheatsOfGame))
            return failedRead(m_cheatsOfGame);
        m_cheatsOfGamePrepared = true;
    }
    // Binding at position 0 replaces the crc of the previous call.
    m_cheatsOfGame.bindValue(0, Statements::text(crc));
    if (!m_cheatsOfGame.exec())
        return failedRead(m_cheatsOfGame);
    QList<Cheat> cheats;
    while (m_cheatsOfGame.next()) {
        // This statement's columns are desc, lines, id and state; a cheat is enabled only when its
        // state is exactly "x".
        cheats << Cheat(m_cheatsOfGame.value(2).toUInt(), crc, m_cheatsOfGame.value(0).toString(),
                        m_cheatsOfGame.value(1).toString(),
                        m_cheatsOfGame.value(3).toString() == QLatin1String("x"));
    }
    const bool readAll = readToEnd(m_cheatsOfGame);
    // The failure is taken from the query before finish(), which then runs on both paths, so the
    // reused query is idle for the next call and for the destructor.
    const ResultOf<QList<Cheat>> failed =
        readAll ? ResultOf<QList<Cheat>>() : failedRead(m_cheatsOfGame);
    m_cheatsOfGame.finish();
    if (!readAll)
        return failed;
    return ResultOf<QList<Cheat>>::success(std::move(cheats));
}
