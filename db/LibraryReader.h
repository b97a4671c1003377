#pragma once

#include "app/data/Result.h"
#include "db/Cheat.h"
#include "db/Game.h"

#include <QList>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>
#include <QVariant>
#include <QVector>
#include <cstdint>

// What the lists show and the cheat files are written from, read from the library on the
// default connection (or one given). Each read is one statement over the rows it returns, in the
// order it names; a read that fails says why (Result::databaseFailure) and returns nothing, so that
// a list or a file is never built from part of what is stored.
class LibraryReader
{
public:
    // A cheat as the cheat list shows it: its state as stored, "x" when enabled and the
    // empty text (or what another program stored) when not.
    struct CheatRow
    {
        std::uint32_t id = 0;
        QString crc;
        QString desc;
        QString lines;
        QString state;
    };

    LibraryReader();
    // Reads through db, a connection of the calling thread (ReadConnection on a worker).
    explicit LibraryReader(const QSqlDatabase& db);
    // Ends the snapshot, when one was held.
    ~LibraryReader();
    LibraryReader(const LibraryReader&) = delete;
    LibraryReader& operator=(const LibraryReader&) = delete;

    // Every game in the order of the index on name, each name cut to the width NKR
    // stores (a library of another program may hold names of megabytes).
    ResultOf<QVector<Game>> gameList();
    // The cheats of one game by id, each title cut to the width NKR stores.
    ResultOf<QVector<CheatRow>> cheatList(const QString& crc);
    // How many cheats of the whole library are enabled (stored state "x").
    ResultOf<int> enabledCheatCount();
    // The games that have at least one enabled cheat, by name and crc.
    ResultOf<QList<Game>> gamesWithEnabledCheats();
    // The enabled cheats of one game, in the order its .pnach file is written (by id).
    ResultOf<QList<Cheat>> enabledCheats(const QString& crc);

    // Makes the reads that follow, until the reader goes, see one picture of the library,
    // which is locked once for them instead of once per read: for an export of many games.
    // When the connection cannot begin one (it already holds a transaction, whose picture
    // the reads then see, or it is not open), each read stands alone and says itself
    // what failed.
    void holdSnapshot();
    // All cheats of one game, in the order they were added (by id): what a game's .nkr
    // file holds. The statement is prepared once per reader.
    ResultOf<QList<Cheat>> cheatsOfGame(const QString& crc);

private:
    // Prepares statement on query (forward only) with values bound in order and runs it;
    // the failure when either did not work.
    Result run(QSqlQuery& query, const QString& statement, const QVariantList& values);
    // The failure of a connection that is not open, worded with what (see
    // Result::databaseFailure).
    Result opened(const QString& what) const;

    QSqlDatabase m_db;
    QSqlQuery m_cheatsOfGame;
    bool m_cheatsOfGamePrepared = false;
    bool m_snapshot = false;
};
