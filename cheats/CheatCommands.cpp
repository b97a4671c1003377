#include "cheats/CheatCommands.h"

#include "db/Database.h"

#include <algorithm>
#include <vector>

namespace {
// "Delete cheat", "Delete 3 cheats".
QString counted(const QString& verb, int count)
{
    return count == 1 ? verb + " cheat" : QString("%1 %2 cheats").arg(verb).arg(count);
}
} // namespace

SnapshotCommand* CheatCommands::add(const Game& game, const Cheat& cheat, Hooks hooks)
{
    Cheat added = cheat;
    added.setCrc(game.getCrc());
    // The new cheat's id is known only once it is stored: the rows are the game's, and
    // undo removes the one row that is new among them.
    return new SnapshotCommand(
        "Add cheat", [crc = game.getCrc()] { return RowSnapshot::take({crc}); },
        [added]() -> Result { return dbInsertCheat(added); }, std::move(hooks));
}

SnapshotCommand* CheatCommands::edit(std::uint32_t id, const Cheat& cheat, Hooks hooks)
{
    return new SnapshotCommand(
        "Edit cheat", [id] { return RowSnapshot::takeCheats({id}); },
        [id, cheat] { return dbUpdateCheat(id, cheat); }, std::move(hooks));
}

SnapshotCommand* CheatCommands::remove(const QList<std::uint32_t>& ids, Hooks hooks)
{
    return new SnapshotCommand(
        counted("Delete", ids.size()), [ids] { return RowSnapshot::takeCheats(ids); },
        [ids] { return dbDeleteCheats(ids); }, std::move(hooks));
}

SnapshotCommand* CheatCommands::toggle(const QString& crc, const QList<std::uint32_t>& ids,
                                       Hooks hooks)
{
    // Only the states change, and only they are kept. A few cheats are read by id; many
    // (a selection of the whole game) through the game, in one statement: a statement of
    // hundreds of ids costs SQLite more to parse than reading every state of the game.
    // Read through the game, the switch goes in runs of cheats next to each other in it:
    // the whole game selected is one statement.
    const bool byGame = ids.size() > 64;
    return SnapshotCommand::certain(
        counted("Switch", ids.size()),
        [crc, ids, byGame] {
            return byGame ? RowSnapshot::takeStates(crc) : RowSnapshot::takeStates(ids);
        },
        [ids](const RowSnapshot& before) {
            // As dbToggleCheats switches: "x" becomes empty, anything else "x"; an id
            // listed twice switches once.
            std::vector<std::uint32_t> flipped(ids.cbegin(), ids.cend());
            std::sort(flipped.begin(), flipped.end());
            return before.withStates([&flipped](std::uint32_t id, const QVariant& state) {
                if (!std::binary_search(flipped.cbegin(), flipped.cend(), id))
                    return state;
                return QVariant(!state.isNull() && state.userType() == QMetaType::QString &&
                                        state.toString() == QLatin1String("x")
                                    ? QString("")
                                    : QStringLiteral("x"));
            });
        },
        std::move(hooks));
}

SnapshotCommand* CheatCommands::setAll(const QString& crc, bool enabled, Hooks hooks)
{
    // Only the states change: the snapshot holds them alone, which keeps undoing "Enable
    // all" on a game of thousands of cheats as cheap as the change itself.
    return SnapshotCommand::certain(
        enabled ? "Enable all" : "Disable all", [crc] { return RowSnapshot::takeStates(crc); },
        [enabled](const RowSnapshot& before) {
            return before.withStates([enabled](std::uint32_t, const QVariant&) {
                return QVariant(enabled ? QStringLiteral("x") : QString(""));
            });
        },
        std::move(hooks));
}

SnapshotCommand* CheatCommands::importFile(const QString& crc, std::function<Result()> import,
                                           Hooks hooks)
{
    return new SnapshotCommand(
        "Import the old file", [crc] { return RowSnapshot::take({crc}); }, std::move(import),
        std::move(hooks));
}
