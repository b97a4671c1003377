#pragma once

#include "db/Game.h"

#include <QList>
#include <functional>

class QWidget;

// Exporting games from the game list: the user chooses a folder, each game goes into an
// .nkr file of its own there, and one box says what was written (another names the games
// that could not be).
class GameExport
{
public:
    // status receives "Exporting <name> [<crc>] ..." for each game and "_null" at the end.
    static void run(QWidget* parent, const QList<Game>& games,
                    const std::function<void(const QString&)>& status);
};
