#pragma once

#include "app/ui/SnapshotCommand.h"
#include "db/Game.h"

#include <QDateTime>
#include <QString>

class QUndoStack;
class QWidget;

// What Save & Quit came to.
struct PnachSaveOutcome
{
    bool written = false;  // the game's .pnach file was written; the window may close
    bool imported = false; // cheats were imported from the file it replaced
    bool tookOver = false; // the other files of the game were taken over
    QString status;        // for the status bar: "Saved 4 cheats to <path>"
};

// The conversation of Save & Quit for one game, around the .pnach writer:
// - enabled cheats holding lines PCSX2 rejects are named once, and the user writes
//   anyway or goes back;
// - a "<CRC>.pnach" that NKR did not write is never replaced unasked: the user imports
//   its cheats first, replaces it, or cancels; either way the old file is first copied
//   into the application's "fusion" folder, and the copy is named; the import is a
//   command on edits, which hooks serve like the window's other changes;
// - after writing, the other files PCSX2 loads for the game are named, as their cheats
//   are applied too.
class PnachSave
{
public:
    static PnachSaveOutcome run(QWidget* parent, const Game& game, QUndoStack* edits,
                                SnapshotCommand::Hooks hooks,
                                const QDateTime& now = QDateTime::currentDateTime());
};
