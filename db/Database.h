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
// show anything to the user: a failure's reason is worded by Result::databaseFailure
// and keeps SQLite's own reason, ready to be shown as it is.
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

Result dbInsertGame(const Game& game);
// Renames the game and, when its crc changes, moves its cheats to the new crc, all or
// nothing: a crc that another game has is refused and nothing changes.
Result dbUpdateGame(const QString& oldCrc, const Game& game);
// Removes the game and all its cheats, all or nothing.
Result dbDeleteGame(const QString& crc);
// Whether a game of crc is stored. A lookup that failed reads as false: only for wording
// a failure, never to decide whether to add a row.
bool dbGameExists(const QString& crc);
// The game of crc; a game without crc (Game()) when the library has none.
ResultOf<Game> dbReadGame(const QString& crc);
// Every game, by name (then crc).
ResultOf<QList<Game>> dbReadGames();
// The enabled cheats of every game by crc, each game's in the order its file is written
// (by id).
ResultOf<QHash<QString, QList<Cheat>>> dbReadEnabledCheats();
// Whether the game crc has a cheat of exactly these code lines; false as well when the
// lookup failed (see dbGameExists).
bool dbCheatExists(const QString& crc, const QString& lines);
// Adds the cheat (its id is passed over) and gives the id it was stored under.
ResultOf<std::uint32_t> dbInsertCheat(const Cheat& cheat);
Result dbUpdateCheat(std::uint32_t id, const Cheat& cheat);
Result dbDeleteCheat(std::uint32_t id);
// Stores "x" when the cheat's state is "x", else the empty text.
Result dbToggleCheat(std::uint32_t id);

// Set operations: each is one transaction (all or nothing) and costs about as much as
// one statement over the same rows. An id or crc without a row is passed over.

// Each cheat flips on its own: in a mixed set the enabled ones become disabled and the
// disabled ones enabled. An id listed twice flips once.
Result dbToggleCheats(const QList<std::uint32_t>& ids);
Result dbDeleteCheats(const QList<std::uint32_t>& ids);
// Removes the games and all their cheats.
Result dbDeleteGames(const QStringList& crcs);
// Enables (or disables) every cheat of the game.
Result dbSetAllCheats(const QString& crc, bool enabled);
