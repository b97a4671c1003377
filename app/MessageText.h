#pragma once

#include "files/NkrFile.h"

#include <QList>
#include <QString>
#include <QStringList>

// The wording of lists in message boxes.
class MessageText
{
public:
    // One line each; long lists are cut short, since a box taller than the screen would
    // hide its own button.
    static QString list(const QStringList& lines);
    // "<name> [<crc>] to <path>: <reason>" per game, as a list.
    static QString exportFailures(const QList<NkrExportFailure>& failures);
};
