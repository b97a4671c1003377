#pragma once

#include "db/Game.h"

#include <QList>
#include <QString>

// A database file made by SQLite itself beside the program's own: the program's two
// tables as its first versions wrote them (no index), filled with the given rows.
class SecondDatabase
{
public:
    // One row of the Cheats table; its id is given by SQLite.
    struct Row
    {
        QString crc;
        QString desc;
        QString lines;
        QString state;
    };

    // Writes the file at path, all rows in one transaction. Without tables it holds one
    // unrelated table instead of the program's, and the rows must be empty. False when
    // any step failed.
    static bool make(const QString& path, const QList<Game>& games, const QList<Row>& cheats,
                     bool withTables = true);
};
