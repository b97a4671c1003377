#pragma once

#include <QString>
#include <QStringList>

// Where PCSX2 keeps its "cheats" folder on this computer: the places the emulator uses on
// this platform, and the one to propose to the user when the cheats folder is chosen.
class Pcsx2Folder
{
public:
    // The places, most likely first. Linux: $XDG_CONFIG_HOME/PCSX2/cheats (by default
    // ~/.config/PCSX2/cheats), then the Flatpak's. Windows: a portable PCSX2 next to this
    // program, Documents/PCSX2/cheats, then the folders a portable copy is usually unpacked
    // to. macOS: ~/Library/Application Support/PCSX2/cheats.
    static QStringList candidates();

    // The first candidate that exists as a folder, or the empty text.
    static QString existing();

    // The folder to propose in place of a stored setting: the setting itself when it names
    // a folder that exists (other than a drive's root, the old default), else the PCSX2
    // folder found on this computer, else the setting unchanged.
    static QString proposal(const QString& stored);

    // Where a folder dialog should open: the given folder if it exists (a drive's root
    // only when no PCSX2 folder is found), else the PCSX2 folder found on this computer,
    // else the nearest existing folder above the usual place.
    static QString startFolder(const QString& current);

    // Tests only: look for the places under dir instead of the user's home (and leave out
    // places outside it). An empty text restores the real home.
    static void setHomeForTesting(const QString& dir);
};
