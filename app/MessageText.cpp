/*
 * Builds the text of message boxes: exportFailures formats one line per failure and passes them to
 * list(), which caps how many are shown.
 */
#include "app/MessageText.h"

QString MessageText::list(const QStringList& lines)
{
    const int shown = 15;
    QStringList list = lines.mid(0, shown);
    // For example, 20 lines give the first 15, then "... and 5 more".
    if (lines.size() > shown)
        list << QString("... and %1 more").arg(lines.size() - shown);
    return list.join('\n');
}

QString MessageText::exportFailures(const QList<NkrExportFailure>& failures)
{
    QStringList lines;
    for (const NkrExportFailure& failure : failures)
        lines << failure.game.getName() + " [" + failure.game.getCrc() + "] to " +
                     failure.result.path + ": " + failure.result.reason;
    return list(lines);
}
