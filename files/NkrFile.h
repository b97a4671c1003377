#pragma once

#include "db/Game.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

class RecordWriter;

// What importing one .nkr file did.
struct NkrReadResult
{
    QString path;
    bool skipped = false; // nothing was taken from the file
    QString reason;       // why it was skipped
    Game game;            // name and crc as read from the file
    bool gameAdded = false;
    int cheatsAdded = 0;
};

// A game that could not be written by an export.
struct NkrExportFailure
{
    Game game;
    QString path;
    QString reason;
};

// The .nkr game exchange file: one game (name and crc) and all of its cheats (title
// and code lines), as plain text in the system's 8-bit code page with LF line ends:
//
//   Name: <name>
//   CRC: <crc>            (no line end here when the game has no cheats)
//   <empty line>
//   <cheat title>
//   <code line>...        (first 8 characters, a space, last 8 characters)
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
    // whole or not at all.
    static bool write(const QString& path, const Game& game, QString* error = nullptr);

    // Writes one "<crc>.nkr" per game into folder; beforeEach runs before each game.
    // Returns the games that could not be written; the others are written all the same.
    static QList<NkrExportFailure>
    exportGames(const QString& folder, const QList<Game>& games,
                const std::function<void(const Game&)>& beforeEach = {});

    // Reads one file and merges it into the database (see NkrImport for many files).
    static NkrReadResult import(const QString& path);

    // Reads path and merges it through records. Nothing is taken from a file that
    // cannot be opened, is empty or lacks its CRC; blank lines at its end are no cheat.
    static NkrReadResult read(const QString& path, RecordWriter& records);

    // One line per failure, for a message to the user; long lists are cut short.
    static QString exportFailures(const QList<NkrExportFailure>& failures);
    static QString listForMessage(const QStringList& lines);
};
