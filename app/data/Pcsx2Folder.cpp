/*
 * Finds PCSX2's cheats folder by listing the platform's likely places in order and checking which
 * one exists. candidates() builds the list from usualPlace() and other platform places, and
 * existing() takes the first that is a folder. proposal() and startFolder() prefer the folder they
 * are given, then the one found. A home set for tests replaces the real home in every place built
 * from home().
 */
#include "app/data/Pcsx2Folder.h"

#include "app/data/AppPaths.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QtGlobal>

namespace {
// A function-local static, created on first use; empty means the real home is used.
QString& overriddenHome()
{
    static QString home;
    return home;
}

bool testing()
{
    return !overriddenHome().isEmpty();
}

QString home()
{
    return testing() ? overriddenHome() : QDir::homePath();
}

bool isFolder(const QString& path)
{
    return !path.isEmpty() && QFileInfo(path).isDir();
}

// The place the emulator uses when the user changed nothing.
QString usualPlace()
{
#if defined(Q_OS_WIN)
    const QString documents =
        testing() ? home() + "/Documents"
                  : QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    return QDir::fromNativeSeparators(documents) + "/PCSX2/cheats";
#elif defined(Q_OS_MACOS)
    return home() + "/Library/Application Support/PCSX2/cheats";
#else
    // PCSX2 follows the XDG rule: an absolute XDG_CONFIG_HOME replaces ~/.config.
    const QString config = QDir::cleanPath(qEnvironmentVariable("XDG_CONFIG_HOME"));
    // Under test, an XDG_CONFIG_HOME outside the test home is ignored, so the machine's own
    // setting cannot change the results.
    const bool inHome = !testing() || config.startsWith(home() + "/");
    if (!config.isEmpty() && QDir::isAbsolutePath(config) && inHome)
        return config + "/PCSX2/cheats";
    return home() + "/.config/PCSX2/cheats";
#endif
}
} // namespace

QStringList Pcsx2Folder::candidates()
{
    QStringList places;
#if defined(Q_OS_WIN)
    // A portable PCSX2 keeps its cheats next to its program file; users often put this
    // program in the same folder.
    const QDir here(AppPaths::programFolder());
    // A pcsx2*.exe file in the program folder marks a portable copy, whose cheats folder is tried
    // first.
    if (!here.entryList({"pcsx2*.exe"}, QDir::Files).isEmpty())
        places << AppPaths::programFolder() + "/cheats";
    places << usualPlace();
    if (!testing()) {
        // Where portable copies are usually unpacked (the folders the first-use wizard
        // names as examples).
        places << "C:/PCSX2/cheats";
        const QString programFiles = qEnvironmentVariable("ProgramFiles");
        if (!programFiles.isEmpty())
            places << QDir::fromNativeSeparators(programFiles) + "/PCSX2/cheats";
    }
#elif defined(Q_OS_MACOS)
    places << usualPlace();
#else
    places << usualPlace();
    const QString defaultPlace = home() + "/.config/PCSX2/cheats";
    if (!places.contains(defaultPlace))
        places << defaultPlace;
    places << home() + "/.var/app/net.pcsx2.PCSX2/config/PCSX2/cheats";
#endif
    // Drops repeats and keeps each path's first place, so existing() checks each path once and in
    // order.
    places.removeDuplicates();
    return places;
}

QString Pcsx2Folder::existing()
{
    for (const QString& place : candidates()) {
        if (isFolder(place))
            return place;
    }
    return QString();
}

QString Pcsx2Folder::proposal(const QString& stored)
{
    // A drive's root gives way to a found PCSX2 folder. When none is found, the stored text comes
    // back unchanged, even when it is a root or a missing folder.
    if (isFolder(stored) && !QDir(stored).isRoot())
        return stored;
    const QString found = existing();
    return found.isEmpty() ? stored : found;
}

QString Pcsx2Folder::startFolder(const QString& current)
{
    if (isFolder(current) && !QDir(current).isRoot())
        return current;
    const QString found = existing();
    if (!found.isEmpty())
        return found;
    // Only a root can reach here as an existing folder, and it is used because no candidate
    // exists.
    if (isFolder(current))
        return current;
    QString place = usualPlace();
    // Walks up from the usual place to its nearest existing ancestor: with no PCSX2 folder,
    // ~/.config/PCSX2/cheats gives ~/.config. When even the top (whose parent is itself) is
    // missing, the home folder is returned.
    while (!isFolder(place)) {
        const QString parent = QFileInfo(place).path();
        if (parent == place)
            return home();
        place = parent;
    }
    return place;
}

void Pcsx2Folder::setHomeForTesting(const QString& dir)
{
    // Cleaned and with forward slashes, so that home() + "/" matches the start of the paths built
    // from it.
    overriddenHome() = dir.isEmpty() ? QString() : QDir::fromNativeSeparators(QDir::cleanPath(dir));
}
