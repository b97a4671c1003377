#pragma once

#include "app/ui/SnapshotCommand.h"
#include "db/Game.h"

#include <QList>
#include <functional>

class QUndoStack;
class QWidget;

// Deleting games from the game list: one question names the games and the cheat files of
// theirs that PCSX2 runs; the games and their cheats go as one command on the list's undo
// stack; their files are then moved into the backup folder, so that PCSX2 stops running
// them (undo brings the rows back, Save & Quit writes the files again).
class GameDelete
{
public:
    // status receives "Deleting : <name>" for each game and "_null" at the end; the hooks
    // are the list's (hooks.changed reads the list again once the rows changed).
    GameDelete(QWidget* parent, QUndoStack* edits, SnapshotCommand::Hooks hooks,
               std::function<void(const QString&)> status);

    void run(const QList<Game>& games);

private:
    QWidget* m_parent;
    QUndoStack* m_edits;
    SnapshotCommand::Hooks m_hooks;
    std::function<void(const QString&)> m_status;
};
