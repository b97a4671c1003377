#pragma once

#include "app/Result.h"
#include "db/Cheat.h"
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

    // The games that have at least one enabled cheat, by name. Empty with error set
    // when the database could not be read.
    static QList<Game> gamesWithEnabledCheats(QString* error);
    // The enabled cheats of one game, in the order they are written.
    static QList<Cheat> enabledCheats(const QString& crc, QString* error);
};
