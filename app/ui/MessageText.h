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
    // A list in a box with a details area (Prompt::withDetails): the box shows the first
    // few lines, and a longer list is appended whole to details, as a section under
    // heading, where it can be scrolled through and copied.
    static QString brief(const QStringList& lines, QString* details, const QString& heading);
    // Appends the section "<heading>:" with every line to details, after a blank line.
    static void addSection(QString* details, const QString& heading, const QStringList& lines);
    // "<name> [<crc>] to <path>: <reason>" per game.
    static QStringList exportFailures(const QList<NkrExportFailure>& failures);
    // The names of what an action is about to change, for its question: up to a few, one
    // a line, then how many more.
    static QString names(const QStringList& names);
};
