#pragma once

#include "app/data/Result.h"

#include <QDateTime>
#include <QString>
#include <functional>

// ok when the merge went through (possibly adding nothing); games and cheats count what
// was added.
struct DatabaseMergeResult : Result
{
    enum Outcome {
        Merged,       // everything new was added (possibly nothing)
        NotADatabase, // the chosen file is no cheat database; nothing was touched
        InUse,        // another program is writing to the chosen file; nothing was touched
        BackupFailed, // the local database could not be backed up; nothing was added
        Failed,       // the merge failed partway and was undone; nothing was added
        Cancelled,    // the user stopped it; it was undone and nothing was added
    };
    Outcome outcome = Failed;
    QString backupPath; // the backup of the local database taken before adding
    int cutTexts = 0;   // names and titles added cut to the width of their column
    int leftOut = 0;    // games and cheats left out: their crc is not 8 hex digits
};

// Adds the games and cheats of a second cheat database to the local one. Only adds:
// a game whose crc is known, and a cheat whose game already has a cheat with the very
// same code text, are left out, so local data always wins. Added cheats are disabled.
// CRCs follow the rule of the imports: 8 hex digits, stored in capitals, and one that
// differs from a stored CRC only in letter case names that game; a game or cheat whose
// crc is no CRC is left out. A cheat whose code is larger than NKR takes refuses the file.
//
// The merge runs on a worker thread of its own, which reads the second file through its
// own connection "db2" and writes through a connection of its own to the local database;
// both exist only during merge(). Only the second file's real tables are read (a view
// could compute rows without end). Before anything is added SQLite itself copies the
// local database to "fusion/database_yyyyMMdd_HHmmss" (a consistent copy even while
// another program writes to it), and the copy is checked. All additions run in one
// transaction: a failure partway, or Cancel up to the commit, leaves the local database
// as it was. The program's own connection must hold no transaction meanwhile.
class DatabaseMerge
{
public:
    // Every callback is called on the thread that called merge(), which waits for the
    // merge meanwhile and calls them every few milliseconds.
    using Progress = std::function<void(const QString&)>;
    // Called every few milliseconds, with the rows of the phase under way looked at so far
    // (0 while the backup is made and checked) and the rows of that phase: its games, then
    // its cheats, as the percentages of the texts count them. The merge stops, undone,
    // once it returns false.
    using KeepGoing = std::function<bool(int done, int total)>;

    // The names of the phases that add rows, as phase receives them (see merge()).
    static constexpr const char* addingGames = "Adding the games...";
    static constexpr const char* addingCheats = "Adding the cheats...";

    // The longest code text a cheat of the second file may have: far above any real cheat
    // (the longest run to a few thousand code lines of 17 characters), and small enough
    // that reading one costs no noticeable time or memory.
    static constexpr int maxCodeLength = 1024 * 1024;

    static QString backupPath(const QDateTime& when);

    // progress receives "[1/2] - <percent>% - Adding game: <name>" for a game added and
    // "[2/2] - <percent>% - Adding cheat: <title>" for a cheat added: every few
    // milliseconds the row added last, if it is new, and the last row of each phase.
    static DatabaseMergeResult merge(const QString& secondPath, const Progress& progress,
                                     const QDateTime& now = QDateTime::currentDateTime());
    static DatabaseMergeResult merge(const QString& secondPath, const Progress& progress,
                                     const KeepGoing& keepGoing,
                                     const QDateTime& now = QDateTime::currentDateTime());
    // phase receives what the merge does next, in order with the rows: "Backing up your
    // database", "Checking the backup", "Adding the games", "Adding the cheats".
    static DatabaseMergeResult merge(const QString& secondPath, const Progress& progress,
                                     const KeepGoing& keepGoing, const Progress& phase,
                                     const QDateTime& now = QDateTime::currentDateTime());

    // progress receives the text of every row added, in order, so that a test can check
    // each one; false goes back to the latest row.
    static void setEveryTextForTesting(bool every);
};
