#pragma once

#include "app/Result.h"
#include "db/Cheat.h"
#include "db/Game.h"

#include <QSqlDatabase>
#include <QString>
#include <cstdint>

// The SQLite file "database" in the application folder, reached through Qt's default
// connection. The record operations return whether their statements ran; they never
// show anything to the user.

// Creates the file and the two tables when missing and registers the default
// connection. Called once at start-up (and by tests after switching folders). On failure
// the reason names the file; the connection is then left closed.
Result createDatabase();

// The default connection, opened. The connection is kept open for the life of the
// process: table models then fetch their rows on demand, and bulk operations do not
// pay for reopening the file on every row.
QSqlDatabase databaseConnection();

bool dbInsertGame(const Game& game);
bool dbUpdateGame(const QString& oldCrc, const Game& game);
bool dbDeleteGame(const QString& crc);
bool dbGameExists(const QString& crc);
bool dbCheatExists(const QString& crc, const QString& lines);
bool dbInsertCheat(const Cheat& cheat);
bool dbUpdateCheat(std::uint32_t id, const Cheat& cheat);
bool dbDeleteCheat(std::uint32_t id);
bool dbToggleCheat(std::uint32_t id);
