#pragma once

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
};
