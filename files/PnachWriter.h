#pragma once

#include "app/Result.h"
#include "db/Game.h"

// Writes the enabled cheats of game into "<cheats folder>/<crc>.pnach", the file PCSX2
// reads. The file is replaced whole or not at all: until the new content is complete
// on disk, the previous file stays untouched. The result names the file (also when it
// was not written) and counts the cheats written.
Result writePnachFile(const Game& game);
