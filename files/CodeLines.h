#pragma once

#include <QString>
#include <QStringList>

// Cheat code texts are stored as typed: lines joined by LF, possibly with CR LF or a
// final terminator. Both cheat file formats cut them into lines the same way.
class CodeLines
{
public:
    // Splits like a line-reading text stream: a line ends at LF or CR LF, a terminator
    // at the very end adds no empty line, an empty line inside the text is kept.
    static QStringList split(const QString& text);
};
