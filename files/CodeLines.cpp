#include "files/CodeLines.h"

QStringList CodeLines::split(const QString& text)
{
    QStringList lines;
    if (text.isEmpty())
        return lines;
    lines = text.split(QLatin1Char('\n'));
    if (text.endsWith(QLatin1Char('\n')))
        lines.removeLast();
    for (QString& line : lines) {
        if (line.endsWith(QLatin1Char('\r')))
            line.chop(1);
    }
    return lines;
}
