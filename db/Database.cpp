#include "db/Database.h"

#include "app/AppPaths.h"
#include "db/Statements.h"

#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

namespace {
const char* const createGames = "CREATE TABLE IF NOT EXISTS `Games`(`name` varchar(128) NOT "
                                "NULL,`crc` char(8) PRIMARY KEY)";
const char* const createCheats =
    "CREATE TABLE IF NOT EXISTS `Cheats`(`id` integer PRIMARY KEY AUTOINCREMENT,`crc` char(8) "
    "NOT NULL,`desc` varchar(256) NOT NULL,`lines` text NOT NULL,`state` varchar(1))";
// Not part of the table definitions: an index only speeds up the per-game lookups
// (cheat lists, duplicate tests, the cheat file) and older files gain it on first open.
const char* const createCheatsIndex = "CREATE INDEX IF NOT EXISTS `Cheats_crc` ON `Cheats`(`crc`)";
// The game list always reads the games sorted by name. This index holds both columns in
// that order, so the list (filtered or not) is read straight from it without sorting,
// which keeps start-up and every search keystroke cheap on a large library.
const char* const createGamesIndex =
    "CREATE INDEX IF NOT EXISTS `Games_name` ON `Games`(`name`,`crc`)";

// Runs one statement with its values bound in order.
bool run(QSqlQuery& query, const QString& statement, const QVariantList& values)
{
    if (!query.prepare(statement))
        return false;
    for (const QVariant& value : values)
        query.addBindValue(value);
    return query.exec();
}

bool countIsPositive(const QString& statement, const QVariantList& values)
{
    QSqlDatabase db = databaseConnection();
    if (!db.isOpen())
        return false;
    QSqlQuery query(db);
    if (!run(query, statement, values) || !query.next())
        return false;
    return query.value(0).toInt() > 0;
}

bool execute(const QString& statement, const QVariantList& values)
{
    QSqlDatabase db = databaseConnection();
    if (!db.isOpen())
        return false;
    QSqlQuery query(db);
    return run(query, statement, values);
}

using Statements::text;
} // namespace

Result createDatabase()
{
    const QString path = AppPaths::path("/database");
    if (!QFile::exists(path)) {
        QFile file(path);
        if (!file.open(QIODevice::WriteOnly))
            return Result::failure(
                "Cannot create database file\n" + path + "\n" + file.errorString(), path);
        file.close();
    }

    QSqlDatabase db;
    if (QSqlDatabase::contains(QSqlDatabase::defaultConnection)) {
        db = QSqlDatabase::database(QSqlDatabase::defaultConnection, false);
        db.close();
    } else {
        db = QSqlDatabase::addDatabase("QSQLITE", QSqlDatabase::defaultConnection);
    }
    db.setDatabaseName(path);
    if (!db.open())
        return Result::failure(
            "Cannot open the database file " + path + "\n" + db.lastError().text(), path);
    QSqlQuery query(db);
    if (!query.exec(createGames) || !query.exec(createCheats)) {
        // Without this the program would open on an empty list and every later store
        // would fail with a puzzling message; say what is wrong once, up front.
        const QString reason = query.lastError().text();
        query.finish();
        db.close();
        return Result::failure("Cannot open the database file " + path + "\n" + reason, path);
    }
    // Only speed: a file that cannot take them (read-only) still works without them.
    query.exec(createCheatsIndex);
    query.exec(createGamesIndex);
    return Result::success(path);
}

QSqlDatabase databaseConnection()
{
    QSqlDatabase db = QSqlDatabase::database(QSqlDatabase::defaultConnection, false);
    if (db.isValid() && !db.isOpen())
        db.open();
    return db;
}

bool dbInsertGame(const Game& game)
{
    return execute(Statements::insertGame, {text(game.getName()), text(game.getCrc())});
}

bool dbUpdateGame(const QString& oldCrc, const Game& game)
{
    return execute("UPDATE `Games` SET name=? , crc=? WHERE crc=?",
                   {text(game.getName()), text(game.getCrc()), text(oldCrc)});
}

bool dbDeleteGame(const QString& crc)
{
    QSqlDatabase db = databaseConnection();
    if (!db.isOpen())
        return false;
    QSqlQuery query(db);
    const bool games = run(query, "DELETE FROM `Games` WHERE crc=?", {text(crc)});
    const bool cheats = run(query, "DELETE FROM `Cheats` WHERE crc=?", {text(crc)});
    return games && cheats;
}

bool dbGameExists(const QString& crc)
{
    return countIsPositive(Statements::gameExists, {text(crc)});
}

bool dbCheatExists(const QString& crc, const QString& lines)
{
    return countIsPositive(Statements::cheatExists, {text(crc), text(lines)});
}

bool dbInsertCheat(const Cheat& cheat)
{
    return execute(Statements::insertCheat, {text(cheat.getCrc()), text(cheat.getDesc()),
                                             text(cheat.getLines()), text(cheat.getStateText())});
}

bool dbUpdateCheat(std::uint32_t id, const Cheat& cheat)
{
    return execute("UPDATE `Cheats` SET desc=? , lines=?, state=? WHERE id=?",
                   {text(cheat.getDesc()), text(cheat.getLines()), text(cheat.getStateText()),
                    QVariant(qulonglong(id))});
}

bool dbDeleteCheat(std::uint32_t id)
{
    return execute("DELETE FROM `Cheats` WHERE id=?", {QVariant(qulonglong(id))});
}

bool dbToggleCheat(std::uint32_t id)
{
    QSqlDatabase db = databaseConnection();
    if (!db.isOpen())
        return false;
    QSqlQuery query(db);
    QString state;
    if (run(query, "SELECT state FROM `Cheats` WHERE id=?", {QVariant(qulonglong(id))}) &&
        query.next())
        state = query.value(0).toString();
    query.finish();
    const QString update = state == QLatin1String("x")
                               ? QStringLiteral("UPDATE `Cheats` SET state='' WHERE id=?")
                               : QStringLiteral("UPDATE `Cheats` SET state='x' WHERE id=?");
    return run(query, update, {QVariant(qulonglong(id))});
}
