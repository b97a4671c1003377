#pragma once

#include "app/data/Result.h"
#include "db/Game.h"

#include <QList>
#include <QString>
#include <functional>

class RecordWriter;

// What reading one .nkr file into the database did: ok is false when nothing was taken
// from the file (reason says why); games is 1 when its game was added, cheats counts the
// cheats added.
struct NkrReadResult : Result
{
    Game game; // name and crc as read from the file
    // Cheats not added because the game has one with the very same code already (under
    // this title or another).
    int duplicates = 0;
    // Code lines of the cheats added that PCSX2 would not run as they are; they are kept.
    int faultyLines = 0;
};

// A game that could not be written by an export.
struct NkrExportFailure
{
    Game game;
    Result result; // the file it was to be written to, and why it was not
};

// The .nkr game exchange file: one game (name and crc) and all of its cheats (title
// and code lines), as plain text in the system's 8-bit code page with LF line ends:
//
//   Name: <name>
//   CRC: <crc>            (no line end here when the game has no cheats)
//   <empty line>
//   <cheat title>
//   <code line>...        (a raw code as "<8 digits> <8 digits>", any other line as
//                          stored; an empty one as a single space)
//   <empty line>          (before each further cheat)
//   ...                   (no line end after the last line)
//
// Reading accepts LF and CR LF and merges into the database without overwriting: a
// known crc keeps its stored name, and a cheat is added only when the game has no
// cheat with the very same code text. Imported cheats are disabled.
class NkrFile
{
public:
    // Writes game and its stored cheats (ascending id) to path, replacing the file
    // whole or not at all. Counts the cheats written.
    static Result write(const QString& path, const Game& game);

    // Writes one "<crc>.nkr" per game into folder; beforeEach runs before each game.
    // The games that could not be written go to failures; the others are written all
    // the same. Counts the games and cheats written; ok when every game was.
    static Result exportGames(const QString& folder, const QList<Game>& games,
                              QList<NkrExportFailure>* failures,
                              const std::function<void(const Game&)>& beforeEach = {});

    // Reads path and adds its game and new cheats to the database through records.
    // Nothing is taken from a file that cannot be opened, is empty or lacks its CRC;
    // blank lines at its end are no cheat.
    static NkrReadResult addToDatabase(const QString& path, RecordWriter& records);
};
