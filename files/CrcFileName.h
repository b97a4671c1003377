#pragma once

#include <QString>

// Both cheat file formats name their files after the game's CRC. Games also come from
// files of other users, so a CRC is only used as a file name when it cannot reach out
// of the chosen folder.
class CrcFileName
{
public:
    static bool staysInFolder(const QString& crc);
    // The reason shown when it does not.
    static QString refusal();
};
