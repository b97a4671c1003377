#pragma once

#include "app/ui/SnapshotCommand.h"
#include "db/Cheat.h"
#include "db/Game.h"

#include <QList>
#include <cstdint>
#include <functional>

// The changes a user makes to a game's cheats, each as a command for the cheat window's
// undo stack: its first redo calls the library, undo and later redos put the rows back
// (see SnapshotCommand). Named as the Edit actions show them ("Undo Delete 3 cheats").
class CheatCommands
{
public:
    using Hooks = SnapshotCommand::Hooks;

    // cheat is added to game whatever game its record names.
    static SnapshotCommand* add(const Game& game, const Cheat& cheat, Hooks hooks = {});
    // The cheat of id takes the title, code and state of cheat; it keeps its id and game.
    static SnapshotCommand* edit(std::uint32_t id, const Cheat& cheat, Hooks hooks = {});
    static SnapshotCommand* remove(const QList<std::uint32_t>& ids, Hooks hooks = {});
    // Each cheat flips on its own.
    static SnapshotCommand* toggle(const QString& crc, const QList<std::uint32_t>& ids,
                                   Hooks hooks = {});
    // Every cheat of the game crc on (or off).
    static SnapshotCommand* setAll(const QString& crc, bool enabled, Hooks hooks = {});
    // The cheats of the game's own file, added by import() (which reads the file and
    // stores what it holds, all or nothing).
    static SnapshotCommand* importFile(const QString& crc, std::function<Result()> import,
                                       Hooks hooks = {});
};
