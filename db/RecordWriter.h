#pragma once

#include "app/data/Result.h"
#include "db/Cheat.h"
#include "db/Game.h"

#include <QList>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <cstdint>

// Adds many games and cheats to the local database in one go: the four statements
// of a bulk add (is the game there, add it, is the cheat there, add it) are prepared
// once and reused for every row, and the work runs inside one transaction so that a
// thousand rows cost one write to disk instead of a thousand.
//
// The rows are matched and stored exactly like dbGameExists, dbInsertGame,
// dbCheatExists and dbInsertCheat do: names and titles kept to one line and cut to the
// width of their columns, code lines exactly as given.
//
// Each operation returns its own result. A failure's reason is SQLite's own: the caller
// words it with Result::databaseFailure and what it was doing (adding to the library,
// storing it), or quotes it in a message of its own.
class RecordWriter
{
public:
    // On the program's connection (databaseConnection()).
    RecordWriter();
    // On another open connection to the library, of the thread that uses the writer: a
    // long bulk add can run on a worker thread of its own.
    explicit RecordWriter(const QSqlDatabase& db);
    // Rolls back a transaction that was begun and neither committed nor rolled back.
    ~RecordWriter();
    RecordWriter(const RecordWriter&) = delete;
    RecordWriter& operator=(const RecordWriter&) = delete;

    // Whether the database was opened and every statement prepared; when not, why, and
    // every operation fails with that reason.
    const Result& ready() const { return m_ready; }

    Result begin();
    Result commit();
    void rollback();
    // Savepoints nest inside the transaction: one part of a bulk add can be undone
    // on its own while the rest stays.
    Result savepoint();
    Result releaseSavepoint();
    void rollbackToSavepoint();

    ResultOf<bool> gameExists(const QString& crc);
    // The crc under which the library knows the game of crc: the stored one when a game's
    // crc differs from it only in letter case (older copies stored CRCs as they came, in
    // small letters too), else crc itself. Cheats of that game go to the stored crc, so
    // that one game never becomes two.
    ResultOf<QString> storedCrc(const QString& crc);
    Result insertGame(const Game& game);
    ResultOf<bool> cheatExists(const QString& crc, const QString& lines);
    // The new cheat's id.
    ResultOf<std::uint32_t> insertCheat(const Cheat& cheat);
    Result setCheatState(std::uint32_t id, bool enabled);
    // Gives the cheat a new id, after all others: the cheat file is written in id order.
    // The new id.
    ResultOf<std::uint32_t> moveCheatToEnd(std::uint32_t id);
    // The cheats of one game in ascending id: one query, so that an import can match
    // many cheats against them without a lookup each.
    ResultOf<QList<Cheat>> cheatsOfGame(const QString& crc);

    // How many names and titles the inserts stored cut to the width of their column, so
    // that an import or merge can tell the user. Parts undone by a rollback (to the
    // savepoint, or of the whole transaction) are not counted.
    int cutTexts() const { return m_cutTexts; }

private:
    Result prepare(QSqlQuery& query, const QString& statement);
    ResultOf<bool> count(QSqlQuery& query);
    Result run(QSqlQuery& query);
    Result statement(const QString& text);
    void finishLookups();

    QSqlDatabase m_db;
    QSqlQuery m_gameExists;
    QSqlQuery m_storedCrc;
    QSqlQuery m_insertGame;
    QSqlQuery m_cheatExists;
    QSqlQuery m_insertCheat;
    QSqlQuery m_cheatsOfGame;
    QSqlQuery m_setCheatState;
    QSqlQuery m_copyCheat;
    QSqlQuery m_deleteCheat;
    Result m_ready;
    bool m_inTransaction = false;
    int m_cutTexts = 0;
    int m_cutAtBegin = 0;
    int m_cutAtSavepoint = 0;
};
