#pragma once

#include <QHash>
#include <QSet>
#include <QString>
#include <QStringList>

// The emulator's own record of which cheats a user switched on: the game's settings
// file "gamesettings/<SERIAL>_<CRC>.ini" ("gamesettings/<CRC>.ini" for a disc without a
// serial) in the folder that holds the cheats folder, section [Cheats], one
// "Enable = <name>" line per switched-on section. A section of a cheat file runs only
// when its name is listed there.
//
// NKR does not know a game's serial: every settings file of the CRC counts, whatever
// serial it names (one game has one serial; copies of other regions have other CRCs).
class GameSettings
{
public:
    // Lists the settings folder beside cheatsFolder once.
    explicit GameSettings(const QString& cheatsFolder);

    // "<data folder>/gamesettings" for the cheats folder "<data folder>/cheats".
    static QString folderFor(const QString& cheatsFolder);

    // The names switched on for the game crc (8 hex digits, either case), exactly as
    // the emulator compares them with section names.
    QSet<QString> enabledCheats(const QString& crc);
    // The settings files read for crc, for messages.
    QStringList filesOf(const QString& crc) const;

    // The "Enable" values of the [Cheats] section of an ini text.
    static QStringList enabledIn(const QByteArray& ini);

private:
    QString m_folder;
    QHash<QString, QStringList> m_files; // by upper-case crc
    QHash<QString, QSet<QString>> m_enabled;
};
