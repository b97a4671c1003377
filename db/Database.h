#pragma once

#include "app/data/Result.h"
#include "db/Cheat.h"
#include "db/Game.h"

#include <QHash>
#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <cstdint>

// The SQLite file "database" in the application folder, reached through Qt's default
// connection. The record operations return whether their statements ran; they never
// show anything to the user: after a false result dbLastError() gives SQLite's reason.
//
// Every name and title stored is kept to one line and to the width its column declares
// (see Statements::oneLine); code lines are stored exactly as given.

// Creates the file and the two tables when missing and registers the default
// connection. Called once at start-up (and by tests after switching folders). On failure
// the reason names the file; the connection is then left closed.
Result createDatabase();

// The default connection, opened. The connection is kept open for the life of the
// process: table models then fetch their rows on demand, and bulk operations do not
// pay for reopening the file on every row.
QSqlDatabase databaseConnection();

bool dbInsertGame(const Game& game);
// Renames the game and, when its crc changes, moves its cheats to the new crc, all or
// nothing: a crc that another game has is refused and nothing changes.
bool dbUpdateGame(const QString& oldCrc, const Game& game);
// Removes the game and all its cheats, all or nothing.
bool dbDeleteGame(const QString& crc);
bool dbGameExists(const QString& crc);
// The game of crc; a game without crc (Game()) when the library has none.
ResultOf<Game> dbReadGame(const QString& crc);
// Every game, by name (then crc).
ResultOf<QList<Game>> dbReadGames();
// The enabled cheats of every game by crc, each game's in the order its file is written
// (by id).
ResultOf<QHash<QString, QList<Cheat>>> dbReadEnabledCheats();
bool dbCheatExists(const QString& crc, const QString& lines);
bool dbInsertCheat(const Cheat& cheat);
bool dbUpdateCheat(std::uint32_t id, const Cheat& cheat);
bool dbDeleteCheat(std::uint32_t id);
// Stores "x" when the cheat's state is "x", else the empty text.
bool dbToggleCheat(std::uint32_t id);

// Set operations: each is one transaction (all or nothing) and costs about as much as
// one statement over the same rows. An id or crc without a row is passed over.

// Each cheat flips on its own: in a mixed set the enabled ones become disabled and the
// disabled ones enabled. An id listed twice flips once.
bool dbToggleCheats(const QList<std::uint32_t>& ids);
bool dbDeleteCheats(const QList<std::uint32_t>& ids);
// Removes the games and all their cheats.
bool dbDeleteGames(const QStringList& crcs);
// Enables (or disables) every cheat of the game.
bool dbSetAllCheats(const QString& crc, bool enabled);

// SQLite's reason for the failure of the last record operation; empty when it worked.
QString dbLastError();
