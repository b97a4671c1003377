#pragma once

#include "app/data/Result.h"
#include "db/Game.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>

// The PCSX2 cheats folder as NKR writes into it: which file is a game's, which other
// files the emulator loads for the same game, and the copy kept of a file before NKR
// replaces one it did not write.
class PnachFolder
{
public:
    // What a cheat file is to NKR.
    enum class FileState {
        Absent,  // no file at the path
        Nkr,     // written by NKR and unchanged since (or written before NKR kept track)
        Edited,  // written by NKR, then changed by someone else
        Foreign, // not written by NKR
    };
    static FileState stateOf(const QString& path);

    // A file of the cheats folder that PCSX2 loads for a game.
    struct LoadedFile
    {
        QString name;      // the file's name in the folder
        QString crc;       // the game's CRC, 8 upper case digits
        bool withSerial{}; // "<SERIAL>_<CRC>*.pnach" rather than "<CRC>*.pnach"
    };
    // The game a file name makes PCSX2 load it for: "<CRC>*.pnach" or
    // "<SERIAL>_<CRC>*.pnach", the CRC as 8 hex digits of either case. Empty crc when
    // the emulator loads the file for no game.
    static LoadedFile loadedAs(const QString& fileName);
    // Every file of folder (not below it) that PCSX2 loads for some game, in the order
    // the emulator reads a game's files: by CRC, then those with a serial before the
    // others, then by name.
    static QList<LoadedFile> loadedFiles(const QString& folder);

    // "<cheats folder>/<crc>.pnach", the file the writer replaces; empty when the
    // folder is not set.
    static QString fileFor(const QString& crc);

    // The names of the other files in folder that PCSX2 loads for the game crc as well:
    // "<SERIAL>_<CRC>*.pnach" and "<CRC>*.pnach", matched without regard to case, but not
    // the "<CRC>.pnach" that NKR writes. In name order.
    static QStringList otherLoadedFiles(const QString& folder, const QString& crc);

    // Copies path to "fusion/<crc>_<yyyyMMdd_HHmmss>.pnach" in the application folder
    // (with "_2", "_3"... when that name is taken). The result's path is the copy.
    static Result backUp(const QString& path, const QString& crc,
                         const QDateTime& now = QDateTime::currentDateTime());

    // Moves the file at path into "fusion/" as backUp names it: PCSX2 stops loading it,
    // and nothing of it is lost. The result's path is the copy.
    static Result moveAway(const QString& path, const QString& crc,
                           const QDateTime& now = QDateTime::currentDateTime());

    // The games whose "<CRC>.pnach" is in folder, by name: their files must be written
    // again even without an enabled cheat, or the cheats switched off would keep
    // running. (The games with an enabled cheat, and those cheats, are read through
    // LibraryReader.)
    static ResultOf<QList<Game>> gamesWithFiles(const QString& folder);
};
