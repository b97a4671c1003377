#pragma once

#include "app/ui/SnapshotCommand.h"
#include "db/Game.h"

#include <QStringList>

// The changes a user makes to the games of the library, each as a command for the game
// list's undo stack (the Edit menu): its first redo calls the library, undo and later
// redos put the rows back, cheats with them (see SnapshotCommand).
class GameCommands
{
public:
    using Hooks = SnapshotCommand::Hooks;

    static SnapshotCommand* add(const Game& game, Hooks hooks = {});
    // The game of oldCrc takes game's name and crc; its cheats follow a new crc.
    static SnapshotCommand* edit(const QString& oldCrc, const Game& game, Hooks hooks = {});
    // The games of crcs and all their cheats, together or not at all.
    static SnapshotCommand* remove(const QStringList& crcs, Hooks hooks = {});
};
