#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// One place where the cheats folder and the ticks in the library disagree.
struct FolderMismatch
{
    enum class Kind {
        Stale,      // NKR's file does not hold the game's ticked cheats (or is missing)
        Foreign,    // the game's file was not written by NKR
        Edited,     // NKR's file was changed since NKR wrote it
        Beside,     // another file PCSX2 loads for the game
        UnknownGame // a file PCSX2 loads for a CRC the library does not have
    };
    Kind kind = Kind::Stale;
    QString crc;
    QString path;
    // "<path>: <what is wrong>. <how to fix it>", for the report.
    QString text() const;
};

// Compares the PCSX2 cheats folder with the library, game by game: what the emulator
// loads for a game must be NKR's file holding exactly the game's ticked cheats.
struct FolderCheck
{
    QString error; // why the check could not be made; empty when it was
    QList<FolderMismatch> mismatches;
    int games = 0;    // in the library
    int cheatsOn = 0; // ticked, over all games
    bool matches() const { return error.isEmpty() && mismatches.isEmpty(); }
};

class CheatsFolderCheck
{
public:
    static FolderCheck run(const QString& cheatsFolder);
};
