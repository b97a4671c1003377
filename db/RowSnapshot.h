#pragma once

#include "app/data/Result.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <cstdint>
#include <functional>

// The stored rows of some games, each with all its cheats, exactly as they are at one
// moment (ids, texts, states as stored). Taken before and after a change, two snapshots
// are the change: restoring the one before undoes it, the one after redoes it. A game
// missing from a snapshot is one that did not exist then.
class RowSnapshot
{
public:
    RowSnapshot() = default;
    // The games of crcs (present or not) and all their cheats, read now.
    static RowSnapshot take(const QStringList& crcs);
    // Only the cheats of ids (present or not), whole: for a change that touches no other
    // row. Cheaper than the whole game.
    static RowSnapshot takeCheats(const QList<std::uint32_t>& ids);
    // Only the states of the cheats of crc: for switching them all.
    static RowSnapshot takeStates(const QString& crc);
    // Only the states of the cheats of ids (present or not): for switching some. States
    // alone keep the undo of a switch as cheap as the switch. The rare states other than
    // "x" and the empty text take a second statement: both take* of states belong inside
    // a transaction (change(), restore()).
    static RowSnapshot takeStates(const QList<std::uint32_t>& ids);
    // The same rows as this snapshot, read again now.
    RowSnapshot takeAgain() const;
    // For a snapshot of states: the same cheats with the states state(id, stored state)
    // gives, read from nothing. A change whose outcome is certain (switch, enable all)
    // knows its rows after without reading them again.
    RowSnapshot
    withStates(const std::function<QVariant(std::uint32_t id, const QVariant& state)>& state) const;

    // Makes the stored rows of the snapshot's games exactly the snapshot's again, in one
    // transaction: rows added since are removed, rows removed come back with their ids,
    // rows changed are written back. Only rows that differ are written. A snapshot of
    // states writes states alone, to the cheats that are still stored.
    [[nodiscard]] Result restore() const;

    // A change whose outcome is certain (switching states): reads the states with take(),
    // then stores the states after(those read) gives, in one transaction, so that what is
    // written over is exactly what was read. *before and *changed are the two snapshots.
    [[nodiscard]] static Result change(const std::function<RowSnapshot()>& take,
                                       const std::function<RowSnapshot(const RowSnapshot&)>& after,
                                       RowSnapshot* before, RowSnapshot* changed);

    QStringList crcs() const { return m_crcs; }
    bool isValid() const { return m_valid; }

    bool operator==(const RowSnapshot& other) const;

private:
    enum class Scope { Games, Cheats, States };
    using Row = QVariantList; // games: name, crc; cheats: id, crc, desc, lines, state
    // A game of thousands of cheats has thousands of these: one value each, no list.
    struct State
    {
        std::uint32_t id;
        QVariant state;
    };

    static bool readStates(const QString& statement, const QStringList& values,
                           QVector<State>* states);
    // Writes the snapshot's states over stored, the states of the same scope as stored
    // now (read in the caller's transaction), in a few statements: see the .cpp.
    bool writeStates(const QVector<State>& stored, QString* error) const;

    Scope m_scope = Scope::Games;
    QStringList m_crcs;
    QList<std::uint32_t> m_ids;
    QList<Row> m_games;
    QList<Row> m_cheats;
    QVector<State> m_states; // by id
    bool m_valid = false;
};
