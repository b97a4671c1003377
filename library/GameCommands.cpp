/*
 * Builds each game change as a SnapshotCommand from a label, a lambda that snapshots the rows of
 * the crcs concerned, and a lambda that makes the library call; the hooks are passed on as given.
 */
#include "library/GameCommands.h"

#include "db/Database.h"

SnapshotCommand* GameCommands::add(const Game& game, Hooks hooks)
{
    return new SnapshotCommand(
        "Add game", [crc = game.getCrc()] { return RowSnapshot::take({crc}); },
        [game] { return dbInsertGame(game); }, std::move(hooks));
}

SnapshotCommand* GameCommands::edit(const QString& oldCrc, const Game& game, Hooks hooks)
{
    // Both crcs: a new crc moves the game and its cheats from one to the other.
    QStringList crcs{game.getCrc()};
    // Example: moving a game from crc A to crc B snapshots A, then B; an empty oldCrc or an
    // unchanged crc snapshots only the game's crc.
    if (!oldCrc.isEmpty() && oldCrc != game.getCrc())
        crcs.prepend(oldCrc);
    return new SnapshotCommand(
        "Edit game", [crcs] { return RowSnapshot::take(crcs); },
        [oldCrc, game] { return dbUpdateGame(oldCrc, game); }, std::move(hooks));
}

SnapshotCommand* GameCommands::remove(const QStringList& crcs, Hooks hooks)
{
    return new SnapshotCommand(
        crcs.size() == 1 ? QString("Delete game") : QString("Delete %1 games").arg(crcs.size()),
        [crcs] { return RowSnapshot::take(crcs); }, [crcs] { return dbDeleteGames(crcs); },
        std::move(hooks));
}
