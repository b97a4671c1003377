#include "db/RowSnapshot.h"

#include "db/Database.h"

#include <QHash>
#include <QSqlError>
#include <QSqlQuery>

namespace {
QString placeholders(int count)
{
    QStringList marks;
    for (int i = 0; i < count; ++i)
        marks << QStringLiteral("?");
    return marks.join(QLatin1Char(','));
}

bool readRows(const QString& statement, const QStringList& crcs, int columns,
              QList<QVariantList>* rows)
{
    QSqlQuery query(databaseConnection());
    query.setForwardOnly(true);
    if (!query.prepare(statement.arg(placeholders(crcs.size()))))
        return false;
    for (const QString& crc : crcs)
        query.addBindValue(crc);
    if (!query.exec())
        return false;
    while (query.next()) {
        QVariantList row;
        for (int i = 0; i < columns; ++i)
            row << query.value(i);
        rows->append(row);
    }
    return !query.lastError().isValid();
}

// readRows over ids, in parts: SQLite bounds the number of values one statement takes.
bool readRowsOf(const QString& statement, const QList<std::uint32_t>& ids, int columns,
                QList<QVariantList>* rows)
{
    for (int from = 0; from < ids.size(); from += 500) {
        QStringList part;
        for (int i = from; i < qMin(from + 500, ids.size()); ++i)
            part << QString::number(ids.at(i));
        if (!readRows(statement, part, columns, rows))
            return false;
    }
    return true;
}

// Equal as stored: NULL and the empty text are two things.
bool same(const QVariantList& a, const QVariantList& b)
{
    if (a.size() != b.size())
        return false;
    for (int i = 0; i < a.size(); ++i) {
        if (a.at(i).isNull() != b.at(i).isNull() || a.at(i) != b.at(i))
            return false;
    }
    return true;
}

bool run(QSqlQuery& query, const QString& statement, const QVariantList& values, QString* error)
{
    if (query.prepare(statement)) {
        for (const QVariant& value : values)
            query.addBindValue(value);
        if (query.exec())
            return true;
    }
    *error = query.lastError().text();
    return false;
}
} // namespace

RowSnapshot RowSnapshot::take(const QStringList& crcs)
{
    RowSnapshot snapshot;
    snapshot.m_crcs = crcs;
    if (crcs.isEmpty()) {
        snapshot.m_valid = true;
        return snapshot;
    }
    snapshot.m_valid =
        readRows("SELECT name, crc FROM `Games` WHERE crc IN (%1) ORDER BY crc", crcs, 2,
                 &snapshot.m_games) &&
        readRows("SELECT id, crc, desc, lines, state FROM `Cheats` WHERE crc IN (%1) ORDER BY id",
                 crcs, 5, &snapshot.m_cheats);
    return snapshot;
}

RowSnapshot RowSnapshot::takeCheats(const QList<std::uint32_t>& ids)
{
    RowSnapshot snapshot;
    snapshot.m_scope = Scope::Cheats;
    snapshot.m_ids = ids;
    snapshot.m_valid =
        readRowsOf("SELECT id, crc, desc, lines, state FROM `Cheats` WHERE id IN (%1) ORDER BY id",
                   ids, 5, &snapshot.m_cheats);
    return snapshot;
}

RowSnapshot RowSnapshot::takeStates(const QList<std::uint32_t>& ids)
{
    RowSnapshot snapshot;
    snapshot.m_scope = Scope::States;
    snapshot.m_ids = ids;
    snapshot.m_valid = readRowsOf("SELECT id, state FROM `Cheats` WHERE id IN (%1) ORDER BY id",
                                  ids, 2, &snapshot.m_cheats);
    return snapshot;
}

RowSnapshot RowSnapshot::takeStates(const QString& crc)
{
    RowSnapshot snapshot;
    snapshot.m_scope = Scope::States;
    snapshot.m_crcs = QStringList{crc};
    snapshot.m_valid = readRows("SELECT id, state FROM `Cheats` WHERE crc IN (%1) ORDER BY id",
                                snapshot.m_crcs, 2, &snapshot.m_cheats);
    return snapshot;
}

RowSnapshot RowSnapshot::takeAgain() const
{
    switch (m_scope) {
    case Scope::Cheats:
        return takeCheats(m_ids);
    case Scope::States:
        return m_crcs.isEmpty() ? takeStates(m_ids) : takeStates(m_crcs.value(0));
    case Scope::Games:
        break;
    }
    return take(m_crcs);
}

RowSnapshot RowSnapshot::withStates(
    const std::function<QVariant(std::uint32_t id, const QVariant& state)>& state) const
{
    Q_ASSERT(m_scope == Scope::States);
    RowSnapshot changed = *this;
    for (Row& cheat : changed.m_cheats)
        cheat[1] = state(cheat.at(0).toUInt(), cheat.at(1));
    return changed;
}

bool RowSnapshot::operator==(const RowSnapshot& other) const
{
    if (m_scope != other.m_scope || m_crcs != other.m_crcs || m_ids != other.m_ids ||
        m_games.size() != other.m_games.size() || m_cheats.size() != other.m_cheats.size())
        return false;
    for (int i = 0; i < m_games.size(); ++i) {
        if (!same(m_games.at(i), other.m_games.at(i)))
            return false;
    }
    for (int i = 0; i < m_cheats.size(); ++i) {
        if (!same(m_cheats.at(i), other.m_cheats.at(i)))
            return false;
    }
    return true;
}

Result RowSnapshot::restore() const
{
    if (!m_valid)
        return Result::failure(
            Result::databaseFailure("read", QStringLiteral("the rows before the change")));
    QSqlDatabase db = databaseConnection();
    QSqlQuery query(db);
    QString error;
    if (!run(query, "SAVEPOINT nkr_restore", {}, &error))
        return Result::failure(Result::databaseFailure("changed", error));
    const auto fail = [&]() {
        QSqlQuery undo(db);
        undo.exec("ROLLBACK TO nkr_restore");
        undo.exec("RELEASE nkr_restore");
        return Result::failure(Result::databaseFailure("changed", error));
    };
    const RowSnapshot now = takeAgain();
    if (!now.m_valid) {
        error = query.lastError().text();
        return fail();
    }

    // Games: by crc.
    QHash<QString, QVariantList> wantedGames;
    for (const QVariantList& game : m_games)
        wantedGames.insert(game.at(1).toString(), game);
    for (const QVariantList& game : now.m_games) {
        const QString crc = game.at(1).toString();
        if (!wantedGames.contains(crc) &&
            !run(query, "DELETE FROM `Games` WHERE crc=?", {game.at(1)}, &error))
            return fail();
    }
    QHash<QString, QVariantList> nowGames;
    for (const QVariantList& game : now.m_games)
        nowGames.insert(game.at(1).toString(), game);
    for (const QVariantList& game : m_games) {
        if (!same(nowGames.value(game.at(1).toString()), game) &&
            !run(query, "INSERT OR REPLACE INTO `Games`(name, crc) VALUES(?, ?)", game, &error))
            return fail();
    }

    if (m_scope == Scope::States) {
        QHash<qlonglong, QVariantList> nowStates;
        for (const QVariantList& cheat : now.m_cheats)
            nowStates.insert(cheat.at(0).toLongLong(), cheat);
        // Prepared once: undoing a switch of thousands of cheats writes thousands of states.
        QSqlQuery update(db);
        if (!update.prepare("UPDATE `Cheats` SET state=? WHERE id=?")) {
            error = update.lastError().text();
            return fail();
        }
        for (const QVariantList& cheat : m_cheats) {
            const auto found = nowStates.constFind(cheat.at(0).toLongLong());
            if (found == nowStates.constEnd() || same(*found, cheat))
                continue;
            update.addBindValue(cheat.at(1));
            update.addBindValue(cheat.at(0));
            if (!update.exec()) {
                error = update.lastError().text();
                return fail();
            }
        }
        if (!run(query, "RELEASE nkr_restore", {}, &error))
            return fail();
        return Result::success();
    }

    // Cheats: by id.
    QHash<qlonglong, QVariantList> wantedCheats;
    for (const QVariantList& cheat : m_cheats)
        wantedCheats.insert(cheat.at(0).toLongLong(), cheat);
    QHash<qlonglong, QVariantList> nowCheats;
    for (const QVariantList& cheat : now.m_cheats) {
        const qlonglong id = cheat.at(0).toLongLong();
        nowCheats.insert(id, cheat);
        if (!wantedCheats.contains(id) &&
            !run(query, "DELETE FROM `Cheats` WHERE id=?", {cheat.at(0)}, &error))
            return fail();
    }
    for (const QVariantList& cheat : m_cheats) {
        if (!same(nowCheats.value(cheat.at(0).toLongLong()), cheat) &&
            !run(query,
                 "INSERT OR REPLACE INTO `Cheats`(id, crc, desc, lines, state) VALUES(?, ?, ?, ?, "
                 "?)",
                 cheat, &error))
            return fail();
    }
    if (!run(query, "RELEASE nkr_restore", {}, &error))
        return fail();
    return Result::success();
}
