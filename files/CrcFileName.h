#pragma once

#include "app/data/Result.h"

#include <QString>

// Both cheat file formats name their files after the game's CRC. Games also come from
// files of other users, so a CRC is only used as a file name when it names one file
// inside the chosen folder on every system the program runs on.
class CrcFileName
{
public:
    // False for an empty CRC, "." and "..", and for one holding a path separator, a
    // character Windows forbids in file names or a control character (NUL among them).
    static bool isUsable(const QString& crc);
    // The reason shown when it is not.
    static QString refusal();

    // A CRC as PCSX2 names games: exactly 8 hex digits, either case.
    static bool isValid(const QString& crc);

    // The CRC a file's name gives (value), and what the user should know about it.
    struct FromName : ResultOf<QString>
    {
        QString note; // said of a CRC read from fewer digits; empty otherwise
    };
    // The CRC a .pnach file is meant for, from its name: "<CRC>..." or
    // "<SERIAL>_<CRC>..." (serial like SLUS-20946), where "..." is anything after the 8
    // digits of the CRC, such as "_60fps" or " - cheats", as PCSX2 loads such files too.
    // The CRC comes back as 8 upper case digits. A name that is nothing but 1 to 7 hex
    // digits (leading zeros lost) is padded with zeros, and the note says that the emulator
    // never loads the file under that name. Any other name fails, with the reason.
    static FromName fromFileName(const QString& fileName);
};
