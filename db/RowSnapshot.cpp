#include "db/RowSnapshot.h"

#include "db/Database.h"

#include <QHash>
#include <QSqlError>
#include <QSqlQuery>
#include <algorithm>

namespace {
QString placeholders(int count)
{
    QStringList marks;
    for (int i = 0; i < count; ++i)
        marks << QStringLiteral("?");
    return marks.join(QLatin1Char(','));
}

// Runs statement, whose %1 takes one mark per value, and hands each row to row().
template <class Row> bool readEach(const QString& statement, const QStringList& values, Row row)
{
    QSqlQuery query(databaseConnection());
    query.setForwardOnly(true);
    if (!query.prepare(statement.arg(placeholders(values.size()))))
        return false;
    for (const QString& value : values)
        query.addBindValue(value);
    if (!query.exec())
        return false;
    while (query.next())
        row(query);
    return !query.lastError().isValid();
}

bool readRows(const QString& statement, const QStringList& crcs, int columns,
              QList<QVariantList>* rows)
{
    return readEach(statement, crcs, [&](const QSqlQuery& query) {
        QVariantList row;
        for (int i = 0; i < columns; ++i)
            row << query.value(i);
        rows->append(row);
    });
}

// read(part) over the ids in parts: SQLite bounds the number of values one statement takes.
template <class Read> bool inParts(const QList<std::uint32_t>& ids, Read read)
{
    for (int from = 0; from < ids.size(); from += 500) {
        QStringList part;
        for (int i = from; i < qMin(from + 500, ids.size()); ++i)
            part << QString::number(ids.at(i));
        if (!read(part))
            return false;
    }
    return true;
}

bool readRowsOf(const QString& statement, const QList<std::uint32_t>& ids, int columns,
                QList<QVariantList>* rows)
{
    return inParts(
        ids, [&](const QStringList& part) { return readRows(statement, part, columns, rows); });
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

// The states of the cheats matched by %2, one number a cheat: its id and whether its
// state is "x" (1), the empty text (0) or another (2: NULL, what another tool wrote, read
// as stored next), all in one text ("4117,4120,..."). Qt makes a value of every column of
// every row, which costs more than SQLite's reading of a game's states: one row is the
// least it can make.
const char* const readStatesOf = "SELECT group_concat(id * 4 + CASE state WHEN 'x' THEN 1 WHEN '' "
                                 "THEN 0 ELSE 2 END) FROM `Cheats` WHERE %1 IN (%2)";

// 1 for "x", 0 for the empty text, -1 for any other state (NULL, a blob, another text):
// the two usual states compared without QVariant's comparison, which costs more than the
// rest of a switch of thousands of cheats.
int usual(const QVariant& state)
{
    if (state.isNull() || state.userType() != QMetaType::QString)
        return -1;
    const auto* text = static_cast<const QString*>(state.constData());
    return *text == QLatin1String("x") ? 1 : text->isEmpty() ? 0 : -1;
}

// Equal as stored: NULL, the empty text and a blob are three things.
bool sameState(const QVariant& a, const QVariant& b)
{
    const int usualA = usual(a);
    const int usualB = usual(b);
    if (usualA >= 0 || usualB >= 0)
        return usualA == usualB;
    return a.isNull() == b.isNull() && a.userType() == b.userType() && a == b;
}

// Whether the switch statement below makes to of from, as dbToggleCheats does: "x"
// becomes the empty text, anything else "x".
bool switchesTo(const QVariant& from, const QVariant& to)
{
    return usual(to) == (usual(from) == 1 ? 0 : 1);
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

bool RowSnapshot::readStates(const QString& statement, const QStringList& values,
                             QVector<State>* states)
{
    const QVariant on(QStringLiteral("x"));
    const QVariant off(QString(""));
    QList<std::uint32_t> others;
    const int start = states->size();
    const bool read = readEach(statement, values, [&](const QSqlQuery& query) {
        const QString numbers = query.value(0).toString();
        qulonglong number = 0;
        for (int i = 0; i <= numbers.size(); ++i) {
            if (i < numbers.size() && numbers.at(i) != QLatin1Char(',')) {
                number = number * 10 + qulonglong(numbers.at(i).unicode() - '0');
                continue;
            }
            if (i == 0)
                break; // no cheats: NULL
            const auto id = std::uint32_t(number / 4);
            if (number % 4 == 2)
                others << id;
            states->append({id, number % 4 == 1 ? on : off});
            number = 0;
        }
    });
    // group_concat keeps no order of its own.
    std::sort(states->begin() + start, states->end(),
              [](const State& a, const State& b) { return a.id < b.id; });
    if (!read || others.isEmpty())
        return read;
    QHash<std::uint32_t, QVariant> stored;
    if (!inParts(others, [&](const QStringList& part) {
            return readEach("SELECT id, state FROM `Cheats` WHERE id IN (%1)", part,
                            [&](const QSqlQuery& query) {
                                stored.insert(query.value(0).toUInt(), query.value(1));
                            });
        }))
        return false;
    for (State& cheat : *states) {
        const auto found = stored.constFind(cheat.id);
        if (found != stored.constEnd())
            cheat.state = *found;
    }
    return true;
}

RowSnapshot RowSnapshot::takeStates(const QList<std::uint32_t>& ids)
{
    RowSnapshot snapshot;
    snapshot.m_scope = Scope::States;
    snapshot.m_ids = ids;
    const QString statement = QString(readStatesOf).arg(QStringLiteral("id"), "%1");
    snapshot.m_valid = inParts(ids, [&](const QStringList& part) {
        return readStates(statement, part, &snapshot.m_states);
    });
    std::sort(snapshot.m_states.begin(), snapshot.m_states.end(),
              [](const State& a, const State& b) { return a.id < b.id; });
    return snapshot;
}

RowSnapshot RowSnapshot::takeStates(const QString& crc)
{
    RowSnapshot snapshot;
    snapshot.m_scope = Scope::States;
    snapshot.m_crcs = QStringList{crc};
    snapshot.m_valid = readStates(QString(readStatesOf).arg(QStringLiteral("crc"), "%1"),
                                  snapshot.m_crcs, &snapshot.m_states);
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
    for (State& cheat : changed.m_states)
        cheat.state = state(cheat.id, cheat.state);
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
    if (m_states.size() != other.m_states.size())
        return false;
    for (int i = 0; i < m_states.size(); ++i) {
        if (m_states.at(i).id != other.m_states.at(i).id ||
            !sameState(m_states.at(i).state, other.m_states.at(i).state))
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
        if (!writeStates(now.m_states, &error) || !run(query, "RELEASE nkr_restore", {}, &error))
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

// The states go in runs: rows next to each other (in id order, among the stored rows of the
// game, or ids that follow each other) that one statement changes alike, either switched
// (as dbToggleCheats switches) or set to one state. A row that keeps its state may lie
// inside a run that sets the state it has. Switching or enabling every cheat of a game is
// one statement over its ids, undoing "Enable all" one per run of cheats that were off;
// at worst, states alternating, one per two rows. The fewest runs are chosen row by row.
bool RowSnapshot::writeStates(const QVector<State>& stored, QString* error) const
{
    const bool byGame = !m_crcs.isEmpty();
    const int rows = stored.size();
    QVector<QVariant> values; // the states set, each once
    QVector<int> wanted(rows,
                        -1); // the index of the row's new state in values; -1: it keeps its own
    QVector<bool> switches(rows, false);
    for (int i = 0, t = 0; i < rows; ++i) {
        const State& now = stored.at(i);
        while (t < m_states.size() && m_states.at(t).id < now.id)
            ++t;
        if (t == m_states.size() || m_states.at(t).id != now.id ||
            sameState(m_states.at(t).state, now.state))
            continue;
        const QVariant& state = m_states.at(t).state;
        const auto known = std::find_if(values.cbegin(), values.cend(), [&](const QVariant& value) {
            return sameState(value, state);
        });
        wanted[i] = int(known - values.cbegin());
        if (known == values.cend())
            values.append(state);
        switches[i] = switchesTo(now.state, state);
    }

    // Kinds of run: 0 none (the row keeps its state), 1 switched, 2 + v set to values[v].
    const int kinds = 2 + values.size();
    const auto fits = [&](int row, int kind) {
        if (kind == 0)
            return wanted.at(row) < 0;
        if (kind == 1)
            return switches.at(row);
        return wanted.at(row) == kind - 2 ||
               (wanted.at(row) < 0 && sameState(stored.at(row).state, values.at(kind - 2)));
    };
    const auto joins = [&](int row) {
        return row > 0 && (byGame || stored.at(row).id == stored.at(row - 1).id + 1);
    };
    const int never = rows + 1;
    QVector<int> runs(kinds, never); // the fewest runs up to the row, ending in each kind
    runs[0] = 0;
    QVector<int> from(rows * kinds, 0); // the kind of the row before on that way
    QVector<int> next(kinds);
    for (int row = 0; row < rows; ++row) {
        next.fill(never);
        const bool joined = joins(row);
        for (int kind = 0; kind < kinds; ++kind) {
            if (!fits(row, kind))
                continue;
            for (int before = 0; before < kinds; ++before) {
                const bool goesOn = kind == before && joined;
                const int count = runs.at(before) + (kind != 0 && !goesOn ? 1 : 0);
                if (count < next.at(kind)) {
                    next[kind] = count;
                    from[row * kinds + kind] = before;
                }
            }
        }
        runs.swap(next);
    }
    QVector<int> kindOf(rows, 0);
    int kind = int(std::min_element(runs.cbegin(), runs.cend()) - runs.cbegin());
    for (int row = rows - 1; row >= 0; --row) {
        kindOf[row] = kind;
        kind = from.at(row * kinds + kind);
    }

    QSqlDatabase db = databaseConnection();
    const QString where = byGame ? QStringLiteral("crc=? AND id BETWEEN ? AND ?")
                                 : QStringLiteral("id BETWEEN ? AND ?");
    QSqlQuery switching(db);
    QSqlQuery setting(db);
    bool prepared = false;
    for (int first = 0; first < rows;) {
        int last = first;
        while (last + 1 < rows && kindOf.at(last + 1) == kindOf.at(first) && joins(last + 1))
            ++last;
        const int runKind = kindOf.at(first);
        if (runKind != 0) {
            // Prepared once, on the first run: most writes are one statement or a few.
            if (!prepared &&
                (!switching.prepare("UPDATE `Cheats` SET state=CASE WHEN state='x' THEN '' ELSE "
                                    "'x' END WHERE " +
                                    where) ||
                 !setting.prepare("UPDATE `Cheats` SET state=? WHERE " + where +
                                  " AND state IS NOT ?"))) {
                *error = (switching.lastError().isValid() ? switching : setting).lastError().text();
                return false;
            }
            prepared = true;
            QSqlQuery& query = runKind == 1 ? switching : setting;
            if (runKind > 1)
                query.addBindValue(values.at(runKind - 2));
            if (byGame)
                query.addBindValue(m_crcs.value(0));
            query.addBindValue(QVariant(qulonglong(stored.at(first).id)));
            query.addBindValue(QVariant(qulonglong(stored.at(last).id)));
            if (runKind > 1)
                query.addBindValue(values.at(runKind - 2));
            if (!query.exec()) {
                *error = query.lastError().text();
                return false;
            }
        }
        first = last + 1;
    }
    return true;
}

Result RowSnapshot::change(const std::function<RowSnapshot()>& take,
                           const std::function<RowSnapshot(const RowSnapshot&)>& after,
                           RowSnapshot* before, RowSnapshot* changed)
{
    QSqlDatabase db = databaseConnection();
    QSqlQuery query(db);
    QString error;
    if (!run(query, "SAVEPOINT nkr_switch", {}, &error))
        return Result::failure(Result::databaseFailure("changed", error));
    const auto fail = [&](const Result& failure) {
        QSqlQuery undo(db);
        undo.exec("ROLLBACK TO nkr_switch");
        // Only a savepoint that began the transaction can fail to release (its commit
        // failed); then the whole transaction is rolled back.
        if (!undo.exec("RELEASE nkr_switch"))
            undo.exec("ROLLBACK");
        return failure;
    };
    *before = take();
    if (!before->isValid())
        return fail(Result::failure(
            Result::databaseFailure("read", QStringLiteral("the states before the change"))));
    Q_ASSERT(before->m_scope == Scope::States);
    *changed = after(*before);
    if (!changed->writeStates(before->m_states, &error) ||
        !run(query, "RELEASE nkr_switch", {}, &error))
        return fail(Result::failure(Result::databaseFailure("changed", error)));
    return Result::success();
}
