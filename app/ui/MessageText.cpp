/*
 * Turns lists of lines into message-box text. Every shortening goes through cut, which keeps the
 * first lines and replaces the rest with one count line, so the public functions differ only in
 * how many lines they keep and how that count is worded.
 */
#include "app/ui/MessageText.h"

namespace {
// A details area takes long lists, but a list of a million lines would only make the
// box slow to open: what is beyond this is counted.
const int detailsLines = 10000;

QString cut(const QStringList& lines, int shown, const QString& more)
{
    QStringList list = lines.mid(0, shown);
    if (lines.size() > shown)
        list << more.arg(lines.size() - shown);
    return list.join('\n');
}
} // namespace

QString MessageText::list(const QStringList& lines)
{
    return cut(lines, 15, QStringLiteral("... and %1 more"));
}

QString MessageText::brief(const QStringList& lines, QString* details, const QString& heading)
{
    const int shown = 3;
    // Up to three lines go straight into the text and details is left untouched; with more, the
    // whole list also goes into details.
    if (lines.size() <= shown)
        return lines.join('\n');
    addSection(details, heading, lines);
    return cut(lines, shown, QStringLiteral("... and %1 more, listed whole below"));
}

void MessageText::addSection(QString* details, const QString& heading, const QStringList& lines)
{
    if (lines.isEmpty())
        return;
    // Sections are separated by a blank line, and the first one gets none in front.
    if (!details->isEmpty())
        *details += QStringLiteral("\n\n");
    *details += heading + QStringLiteral(":\n") +
                cut(lines, detailsLines, QStringLiteral("... and %1 more"));
}

QStringList MessageText::exportFailures(const QList<NkrExportFailure>& failures)
{
    QStringList lines;
    for (const NkrExportFailure& failure : failures)
        lines << failure.game.getName() + " [" + failure.game.getCrc() + "] to " +
                     failure.result.path + ": " + failure.result.reason;
    return lines;
}

QString MessageText::names(const QStringList& names)
{
    const int shown = 5;
    // Example: 7 names give five lines and then "... and 2 more (7 in all)".
    return cut(names, shown,
               QStringLiteral("... and %1 more (") + QString::number(names.size()) + " in all)");
}
