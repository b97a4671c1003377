#pragma once

#include <QSet>
#include <QString>
#include <QStringList>

// What PCSX2 runs from a cheats folder for one game, command by command, written apart
// from the program's own reader after the emulator's loader: every file of the game's
// CRC in both name forms ("<SERIAL>_<CRC>*.pnach" first, then "<CRC>*.pnach", the CRC of
// either case), each line trimmed and cut at "//", a header exactly "[...]", lines
// outside sections (and after "[]") always applied, a section only when its name is
// switched on and it is the first group of its name over all the game's files.
//
// A command is a write as "<place> <cpu> <type> <address>=<value>" (a raw code that
// writes 8, 16 or 32 bits comes out as the byte, short or word statement it equals), or
// "gsaspectratio=<value>", "gsinterlacemode=<value>", "dpatch=<value>". Lines the
// emulator drops give nothing.
class EmulatorModel
{
public:
    // The commands run for crc from folder, sections switched on as listed by the
    // game's settings files beside the folder ("gamesettings/*_<CRC>.ini", "[Cheats]",
    // "Enable = <name>").
    static QStringList run(const QString& cheatsFolder, const QString& crc);
    // The same for the sections named in enabled.
    static QStringList run(const QString& cheatsFolder, const QString& crc,
                           const QSet<QString>& enabled);

    // The commands of the library's switched-on cheats of crc, in the order the cheat
    // file is written: what the ticks in NKR promise.
    static QStringList ticked(const QString& crc);

    // One "key=value" line as a command; empty when the emulator drops it.
    static QString command(const QString& line);
    // The value of a "patch=" line as a write; empty when the emulator drops it.
    static QString write(const QString& statement);

    // Writes "gamesettings/<name>.ini" beside cheatsFolder with the names switched on.
    static bool enable(const QString& cheatsFolder, const QString& iniName,
                       const QStringList& names);
};
