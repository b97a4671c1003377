/*
 * Builds the English summary sentences that end operations from the counts passed in. number()
 * adds thousands separators, and amount() picks the singular word only for exactly 1, so 0 and
 * negative counts take the plural.
 */
#include "app/ui/SummaryText.h"

#include "app/ui/MessageText.h"

#include <QLocale>

QString SummaryText::number(qint64 n)
{
    // Every text of the program is English, so are its numbers, whatever the system's
    // language.
    static const QLocale english(QLocale::English, QLocale::UnitedStates);
    return english.toString(n);
}

QString SummaryText::amount(qint64 n, const QString& one, const QString& many)
{
    return number(n) + ' ' + (n == 1 ? one : many);
}

QString SummaryText::added(qint64 games, qint64 cheats, qint64 switchedOn)
{
    const QString counts =
        "+" + amount(games, "game", "games") + ", +" + amount(cheats, "cheat", "cheats");
    // Only a positive switchedOn names switched-on cheats; zero or a negative count gives the
    // all-disabled wording.
    if (switchedOn > 0)
        return counts + ", " + amount(switchedOn, "cheat", "cheats") +
               " switched on as PCSX2 runs them from its cheats folder, the rest disabled";
    return counts + ", all added disabled";
}

QString SummaryText::saved(int cheats, const QString& path)
{
    // Zero cheats gets a sentence of its own rather than "Saved 0 cheats".
    if (cheats == 0)
        return path + " now holds no cheat";
    return "Saved " + amount(cheats, "cheat", "cheats") + " to " + path;
}

QString SummaryText::imported(int files, int skipped, int games, int cheats, int leftOut,
                              int switchedOn)
{
    // Only this case has no counts; with files == 0 but skipped > 0 the text still reads "Imported
    // 0 files".
    if (files == 0 && skipped == 0)
        return "No file to import was found.";
    QString text = "Imported " + amount(files, "file", "files") + ": " +
                   added(games, cheats, switchedOn) + ".";
    QStringList left;
    if (skipped > 0)
        left << amount(skipped, "file was skipped", "files were skipped");
    if (leftOut > 0)
        left << amount(leftOut, "line was left out", "lines were left out");
    // Example: skipped 2 and leftOut 1 give "2 files were skipped and 1 line was left out; the
    // previous message says why."
    if (!left.isEmpty())
        text += "\n" + left.join(" and ") + "; the previous message says why.";
    return text;
}

QString SummaryText::merged(qint64 games, qint64 cheats, const QString& backupPath)
{
    // No switchedOn is passed here, so a merge always uses the all-disabled wording.
    return added(games, cheats) + ".\n\nYour database as it was before the merge is kept as\n" +
           backupPath;
}

QString SummaryText::exported(int games, int cheats, const QString& folder, int failed)
{
    QString text = "Exported " + amount(games, "game", "games") + " with " +
                   amount(cheats, "cheat", "cheats") + " to " + folder + ".";
    if (failed > 0)
        text += "\n" + amount(failed, "game was", "games were") +
                " not exported; the previous message says why.";
    return text;
}

QString SummaryText::wroteAll(int files, int cheats, const QString& folder,
                              const QStringList& foreign, const QStringList& failed, int notReached,
                              QString* details)
{
    // With details, MessageText::brief may cut a long list short and keep it whole under heading
    // in details; without, MessageText::list puts the whole list in the text.
    const auto listed = [details](const QStringList& lines, const QString& heading) {
        return details ? MessageText::brief(lines, details, heading) : MessageText::list(lines);
    };
    QString text = "Wrote " + amount(files, ".pnach file", ".pnach files") + " with " +
                   amount(cheats, "cheat", "cheats") + " to " + folder + ".";
    // The stop note comes right after the first sentence, before either file list.
    if (notReached > 0)
        text += "\nStopped: " + amount(notReached, "game was", "games were") + " not written.";
    if (!foreign.isEmpty())
        text += "\n\nThese files were not written by NKR and were left as they are (Save & Quit "
                "in the game's cheat window offers to import or replace them):\n" +
                listed(foreign, "Files not written by NKR, left as they are");
    if (!failed.isEmpty())
        text += "\n\nThese files could not be written:\n" +
                listed(failed, "Files that could not be written");
    return text;
}

QString SummaryText::newFormLines(int lines)
{
    // Zero or a negative count gives an empty string, so callers can append the result
    // unconditionally.
    if (lines <= 0)
        return QString();
    return "\n\n" + amount(lines, "code line is", "code lines are") +
           " a \"patch=\" statement or a setting line (gsaspectratio=, gsinterlacemode=, "
           "dpatch=) that only this version of NKR reads; older copies of NKR turn them into "
           "broken codes.";
}

QString SummaryText::cut(int n)
{
    // As in newFormLines, zero or a negative count yields an empty string to append.
    if (n <= 0)
        return QString();
    return amount(n, "name or title was", "names or titles were") +
           " longer than NKR keeps (128 characters for a game name, 256 for a cheat "
           "title) and stored cut to that length.";
}
