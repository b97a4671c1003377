#include "db/Database.h"

#include "app/data/AppPaths.h"
#include "db/Statements.h"

#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>
#include <algorithm>

namespace {
const char* const createGames = "CREATE TABLE IF NOT EXISTS `Games`(`name` varchar(128) NOT "
                                "NULL,`crc` char(8) PRIMARY KEY)";
const char* const createCheats =
    "CREATE TABLE IF NOT EXISTS `Cheats`(`id` integer PRIMARY KEY AUTOINCREMENT,`crc` char(8) "
    "NOT NULL,`desc` varchar(256) NOT NULL,`lines` text NOT NULL,`state` varchar(1))";
// Not part of the table definitions: an index only speeds up the per-game lookups
// (cheat lists, duplicate tests, the cheat file) and older files gain it on first open.
const char* const createCheatsIndex = "CREATE INDEX IF NOT EXISTS `Cheats_crc` ON `Cheats`(`crc`)";
// The duplicate test of imports and merges asks for a game's cheat with the very same
// code text. With only the crc indexed each test reads all cheats of the game, so a
// game of n cheats costs n * n; with the code text in the index it is one lookup. The
// code text comes first so that this index serves that test alone: a game's cheats
// read by crc keep coming through the crc index, in the order they were added, which
// is the order of the cheat file.
const char* const createCheatsLinesIndex =
    "CREATE INDEX IF NOT EXISTS `Cheats_lines_crc` ON `Cheats`(`lines`,`crc`)";
// Imports and merges look a game up by its crc without regard to letter case (older
// copies stored CRCs as they came, some in small letters): without this index each such
// lookup reads every game.
const char* const createGamesCrcIndex =
    "CREATE INDEX IF NOT EXISTS `Games_crc_nocase` ON `Games`(`crc` COLLATE NOCASE)";
// The game list always reads the games sorted by name. This index holds both columns in
// that order, so the list (filtered or not) is read straight from it without sorting,
// which keeps start-up and every search keystroke cheap on a large library.
// What NKR last wrote into each cheat file, so that a file changed since by hand is
// never replaced unasked. Older copies of the program do not know the table and leave
// it alone.
const char* const createWrittenFiles = "CREATE TABLE IF NOT EXISTS `WrittenFiles`(`path` text "
                                       "PRIMARY KEY,`hash` text NOT NULL)";
const char* const createGamesIndex =
    "CREATE INDEX IF NOT EXISTS `Games_name` ON `Games`(`name`,`crc`)";

// Only "x" exactly is enabled: empty, NULL or any other text becomes "x".
const char* const toggleCheats =
    "UPDATE `Cheats` SET state=CASE WHEN state='x' THEN '' ELSE 'x' END WHERE id IN (%1)";

// What one statement or one change came to, with SQLite's own reason when it failed.
// The public operations word it once, through Result.
struct Outcome
{
    bool ok = true;
    QString reason;

    static Outcome failed(const QString& reason)
    {
        return {false, reason.trimmed().isEmpty() ? QStringLiteral("unknown database error")
                                                  : reason.trimmed()};
    }
};

Result changed(const Outcome& outcome)
{
    return outcome.ok ? Result::success()
                      : Result::failure(Result::databaseFailure("changed", outcome.reason));
}

// Whether the connection can take statements, and why not.
Outcome opened(const QSqlDatabase& db)
{
    if (!db.isValid())
        return Outcome::failed(QStringLiteral("the database is not set up"));
    if (!db.isOpen())
        return Outcome::failed(db.lastError().text());
    return {};
}

// Runs one statement with its values bound in order.
Outcome run(QSqlQuery& query, const QString& statement, const QVariantList& values)
{
    bool ok = query.prepare(statement);
    if (ok) {
        for (const QVariant& value : values)
            query.addBindValue(value);
        ok = query.exec();
    }
    return ok ? Outcome() : Outcome::failed(query.lastError().text());
}

// False as well when the count could not be read (see dbGameExists).
bool countIsPositive(const QString& statement, const QVariantList& values)
{
    QSqlDatabase db = databaseConnection();
    if (!opened(db).ok)
        return false;
    QSqlQuery query(db);
    if (!run(query, statement, values).ok || !query.next())
        return false;
    return query.value(0).toInt() > 0;
}

Outcome execute(const QString& statement, const QVariantList& values)
{
    QSqlDatabase db = databaseConnection();
    const Outcome open = opened(db);
    if (!open.ok)
        return open;
    QSqlQuery query(db);
    return run(query, statement, values);
}

// Several statements that take effect all together or not at all. A savepoint rather
// than BEGIN: it behaves alike whether or not the caller already holds a transaction
// (outside one, releasing it commits). Undone unless committed.
class Change
{
public:
    explicit Change(const QSqlDatabase& db) : m_query(db)
    {
        m_open = m_query.exec(QStringLiteral("SAVEPOINT nkr_change"));
        if (!m_open)
            m_began = Outcome::failed(m_query.lastError().text());
    }
    ~Change()
    {
        if (m_open)
            undo();
    }
    Change(const Change&) = delete;
    Change& operator=(const Change&) = delete;

    // Whether the change could begin, and why not.
    Outcome began() const { return m_began; }

    Outcome commit()
    {
        if (!m_open)
            return m_began.ok ? Outcome::failed(QString()) : m_began;
        if (m_query.exec(QStringLiteral("RELEASE nkr_change"))) {
            m_open = false;
            return {};
        }
        // A commit that failed (disk full, file locked) leaves the transaction open.
        const Outcome failed = Outcome::failed(m_query.lastError().text());
        undo();
        return failed;
    }

private:
    void undo()
    {
        m_open = false;
        m_query.exec(QStringLiteral("ROLLBACK TO nkr_change"));
        // Only a savepoint that began the transaction can fail to release (its commit
        // failed again); then nothing of the caller's is lost by rolling back the whole.
        if (!m_query.exec(QStringLiteral("RELEASE nkr_change")))
            m_query.exec(QStringLiteral("ROLLBACK"));
    }

    QSqlQuery m_query;
    bool m_open = false;
    Outcome m_began;
};

// At most this many values go into one IN list: older SQLite builds refuse statements
// with more than 999 parameters.
constexpr int chunkSize = 500;

// Runs statement, which holds "%1" where a list of values goes (e.g. "... WHERE id IN
// (%1)"), over values in chunks. Every chunk has the same size, the last one repeating
// its last value (which an IN list takes once), so one prepared statement serves all.
Outcome runInChunks(const QSqlDatabase& db, const QString& statement, const QVariantList& values)
{
    if (values.isEmpty())
        return {};
    const int size = qMin(values.size(), chunkSize);
    QString marks = QStringLiteral("?,").repeated(size);
    marks.chop(1);
    QSqlQuery query(db);
    if (!query.prepare(statement.arg(marks)))
        return Outcome::failed(query.lastError().text());
    for (int from = 0; from < values.size(); from += size) {
        for (int i = 0; i < size; ++i)
            query.bindValue(i, values.at(qMin(from + i, values.size() - 1)));
        if (!query.exec())
            return Outcome::failed(query.lastError().text());
    }
    return {};
}

// Each id once, in ascending order: a cheat listed twice must not flip back, and the
// rows are then visited in the order they are stored.
QVariantList idValues(QList<std::uint32_t> ids)
{
    std::sort(ids.begin(), ids.end());
    ids.erase(std::unique(ids.begin(), ids.end()), ids.end());
    QVariantList values;
    values.reserve(ids.size());
    for (std::uint32_t id : ids)
        values.append(QVariant(qulonglong(id)));
    return values;
}

// Runs the statements over values as one change.
Outcome changeInChunks(const QStringList& statements, const QVariantList& values)
{
    QSqlDatabase db = databaseConnection();
    const Outcome open = opened(db);
    if (!open.ok || values.isEmpty())
        return open;
    Change change(db);
    if (!change.began().ok)
        return change.began();
    for (const QString& statement : statements) {
        const Outcome ran = runInChunks(db, statement, values);
        if (!ran.ok)
            return ran;
    }
    return change.commit();
}

// The rows of one read, each added by add; the failure of the connection, of the
// statement or of a step (which ends the rows early) instead of part of them.
template <class Row, class Add>
ResultOf<QList<Row>> readRows(const QString& statement, const QVariantList& values, Add add)
{
    const QSqlDatabase db = databaseConnection();
    if (!db.isValid())
        return ResultOf<QList<Row>>::failure(
            Result::databaseFailure("read", QStringLiteral("the database is not set up")));
    if (!db.isOpen())
        return ResultOf<QList<Row>>::failure(Result::databaseFailure("read", db.lastError()));
    QSqlQuery query(db);
    query.setForwardOnly(true);
    bool ok = query.prepare(statement);
    if (ok) {
        for (const QVariant& value : values)
            query.addBindValue(value);
        ok = query.exec();
    }
    QList<Row> rows;
    while (ok && query.next())
        add(query, &rows);
    if (!ok || query.lastError().isValid())
        return ResultOf<QList<Row>>::failure(Result::databaseFailure("read", query.lastError()));
    return ResultOf<QList<Row>>::success(std::move(rows));
}

using Statements::oneLine;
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
    // An import keeps each file under a savepoint of its own; their journals are scratch
    // data that need not go through a temporary file on disk.
    query.exec("PRAGMA temp_store=MEMORY");
    // Only speed: a file that cannot take them (read-only) still works without them.
    query.exec(createCheatsIndex);
    query.exec(createCheatsLinesIndex);
    query.exec(createGamesIndex);
    query.exec(createGamesCrcIndex);
    // Without it (a read-only library) NKR's files are known by their banner alone.
    query.exec(createWrittenFiles);
    return Result::success(path);
}

QSqlDatabase databaseConnection()
{
    QSqlDatabase db = QSqlDatabase::database(QSqlDatabase::defaultConnection, false);
    if (db.isValid() && !db.isOpen())
        db.open();
    return db;
}

Result dbInsertGame(const Game& game)
{
    return changed(
        execute(Statements::insertGame,
                {text(oneLine(game.getName(), Statements::nameWidth)), text(game.getCrc())}));
}

namespace {
Outcome updateGame(const QString& oldCrc, const Game& game)
{
    QSqlDatabase db = databaseConnection();
    const Outcome open = opened(db);
    if (!open.ok)
        return open;
    Change change(db);
    if (!change.began().ok)
        return change.began();
    QSqlQuery query(db);
    // A crc that another game has fails here, on the key of Games.
    const Outcome renamed = run(
        query, "UPDATE `Games` SET name=? , crc=? WHERE crc=?",
        {text(oneLine(game.getName(), Statements::nameWidth)), text(game.getCrc()), text(oldCrc)});
    if (!renamed.ok)
        return renamed;
    // The cheats belong to the game by its crc: without this they would stay behind,
    // out of sight, under a crc that no game has any more.
    const bool moved = query.numRowsAffected() > 0 && text(game.getCrc()) != text(oldCrc);
    if (moved) {
        const Outcome cheatsMoved = run(query, "UPDATE `Cheats` SET crc=? WHERE crc=?",
                                        {text(game.getCrc()), text(oldCrc)});
        if (!cheatsMoved.ok)
            return cheatsMoved;
    }
    return change.commit();
}
} // namespace

Result dbUpdateGame(const QString& oldCrc, const Game& game)
{
    return changed(updateGame(oldCrc, game));
}

Result dbDeleteGame(const QString& crc)
{
    return dbDeleteGames({crc});
}

bool dbGameExists(const QString& crc)
{
    return countIsPositive(Statements::gameExists, {text(crc)});
}

ResultOf<Game> dbReadGame(const QString& crc)
{
    ResultOf<QList<Game>> read = readRows<Game>(
        "SELECT name, crc FROM `Games` WHERE crc=?", {text(crc)},
        [](const QSqlQuery& query, QList<Game>* games) {
            games->append(Game(query.value(0).toString(), query.value(1).toString()));
        });
    if (!read)
        return ResultOf<Game>::failure(read);
    return ResultOf<Game>::success(read.value.isEmpty() ? Game() : read.value.first());
}

ResultOf<QList<Game>> dbReadGames()
{
    return readRows<Game>("SELECT name, crc FROM `Games` ORDER BY name, crc", {},
                          [](const QSqlQuery& query, QList<Game>* games) {
                              games->append(
                                  Game(query.value(0).toString(), query.value(1).toString()));
                          });
}

ResultOf<QHash<QString, QList<Cheat>>> dbReadEnabledCheats()
{
    ResultOf<QList<Cheat>> read = readRows<Cheat>(
        "SELECT id, crc, desc, lines FROM `Cheats` WHERE state='x' ORDER BY id", {},
        [](const QSqlQuery& query, QList<Cheat>* cheats) {
            cheats->append(Cheat(query.value(0).toUInt(), query.value(1).toString(),
                                 query.value(2).toString(), query.value(3).toString(), true));
        });
    if (!read)
        return ResultOf<QHash<QString, QList<Cheat>>>::failure(read);
    QHash<QString, QList<Cheat>> byGame;
    for (const Cheat& cheat : qAsConst(read.value))
        byGame[cheat.getCrc()].append(cheat);
    return ResultOf<QHash<QString, QList<Cheat>>>::success(std::move(byGame));
}

bool dbCheatExists(const QString& crc, const QString& lines)
{
    return countIsPositive(Statements::cheatExists, {text(crc), text(lines)});
}

ResultOf<std::uint32_t> dbInsertCheat(const Cheat& cheat)
{
    QSqlDatabase db = databaseConnection();
    const Outcome open = opened(db);
    if (!open.ok)
        return ResultOf<std::uint32_t>::failure(changed(open));
    QSqlQuery query(db);
    const Outcome inserted =
        run(query, Statements::insertCheat,
            {text(cheat.getCrc()), text(oneLine(cheat.getDesc(), Statements::titleWidth)),
             text(cheat.getLines()), text(cheat.getStateText())});
    if (!inserted.ok)
        return ResultOf<std::uint32_t>::failure(changed(inserted));
    return ResultOf<std::uint32_t>::success(std::uint32_t(query.lastInsertId().toULongLong()));
}

Result dbUpdateCheat(std::uint32_t id, const Cheat& cheat)
{
    return changed(
        execute("UPDATE `Cheats` SET desc=? , lines=?, state=? WHERE id=?",
                {text(oneLine(cheat.getDesc(), Statements::titleWidth)), text(cheat.getLines()),
                 text(cheat.getStateText()), QVariant(qulonglong(id))}));
}

Result dbDeleteCheat(std::uint32_t id)
{
    return changed(execute("DELETE FROM `Cheats` WHERE id=?", {QVariant(qulonglong(id))}));
}

Result dbToggleCheat(std::uint32_t id)
{
    return changed(
        execute(QString(toggleCheats).arg(QStringLiteral("?")), {QVariant(qulonglong(id))}));
}

Result dbToggleCheats(const QList<std::uint32_t>& ids)
{
    return changed(changeInChunks({toggleCheats}, idValues(ids)));
}

Result dbDeleteCheats(const QList<std::uint32_t>& ids)
{
    return changed(changeInChunks({"DELETE FROM `Cheats` WHERE id IN (%1)"}, idValues(ids)));
}

Result dbDeleteGames(const QStringList& crcs)
{
    QVariantList values;
    values.reserve(crcs.size());
    for (const QString& crc : crcs)
        values.append(text(crc));
    return changed(changeInChunks(
        {"DELETE FROM `Games` WHERE crc IN (%1)", "DELETE FROM `Cheats` WHERE crc IN (%1)"},
        values));
}

Result dbSetAllCheats(const QString& crc, bool enabled)
{
    const QString state = enabled ? QStringLiteral("x") : QString("");
    // Rows already in that state are left alone: nothing to write for them.
    return changed(execute("UPDATE `Cheats` SET state=? WHERE crc=? AND state IS NOT ?",
                           {state, text(crc), state}));
}
