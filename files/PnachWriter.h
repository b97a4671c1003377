#pragma once

#include "db/Game.h"

#include <QString>

struct PnachWriteResult
{
    bool ok = false;
    QString path;  // the file that was (or should have been) written
    QString error; // why it was not written; empty on success
};

// Writes the enabled cheats of game into "<cheats folder>/<crc>.pnach", the file PCSX2
// reads. The file is replaced whole or not at all: until the new content is complete
// on disk, the previous file stays untouched.
PnachWriteResult writePnachFile(const Game& game);
