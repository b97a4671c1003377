/*
 * Runs the steps the user sees around taking over and checking the PCSX2 cheats folder: it checks
 * the configured folder, asks, drives CheatsFolderTakeOver under a LongWork progress dialog and
 * turns its result into one message. takeOver and takeOverGame end in run, and offerAtStart
 * reaches run through takeOver. Both takeOver and takeOverGame return false at once while a long
 * work is running. Long lists go through MessageText::brief, which keeps the box short and fills
 * the details text.
 */
#include "app/ui/CheatsFolderRun.h"

#include "app/data/Settings.h"
#include "app/ui/LongWork.h"
#include "app/ui/MessageText.h"
#include "app/ui/Prompt.h"
#include "app/ui/SummaryText.h"
#include "files/CheatsFolderCheck.h"
#include "files/CheatsFolderTakeOver.h"

#include <QDir>
#include <QFileInfo>

#include <tuple>

namespace {
// An empty result means the folder can be used; only that a path is set and names a folder is
// checked, not that it can be written.
QString folderProblem(const QString& folder)
{
    if (folder.isEmpty())
        return QStringLiteral("The PCSX2 cheats folder is not set. Choose it in the settings.");
    if (!QFileInfo(folder).isDir())
        return "The PCSX2 cheats folder " + folder +
               " does not exist. Choose another one in the settings.";
    return QString();
}

// Each paragraph after the first appears only when its count is above zero or its list is not
// empty; e.g. files 3 with nothing else gives the first paragraph and the backup-folder one.
QString summaryOf(const TakeOverResult& result, const QString& folder, QString* details)
{
    QStringList parts;
    parts << "Took over " + SummaryText::amount(result.files, "file", "files") + " of " + folder +
                 ": " + SummaryText::added(result.games, result.cheats, result.switchedOn) + ".";
    if (result.switchedOff > 0)
        parts << SummaryText::amount(result.switchedOff, "cheat was", "cheats were") +
                     " switched on in NKR but did not run; they were switched off, so the ticks "
                     "show what PCSX2 runs.";
    if (result.repeatedSections > 0)
        parts << SummaryText::amount(result.repeatedSections, "section repeats",
                                     "sections repeat") +
                     " the name of an earlier one; PCSX2 runs only the first of a name, so it "
                     "was added switched off as \"<name> (2)\"...";
    if (result.descriptionLines > 0)
        parts << SummaryText::amount(result.descriptionLines, "description line",
                                     "description lines") +
                     " (author=, description=, comment=) were not kept: they only describe.";
    if (result.files > 0)
        parts << "The files are kept in " + QDir::toNativeSeparators(result.backupFolder) +
                     ". To go back, copy them back into the cheats folder.";
    if (!result.notImported.isEmpty())
        parts << "These files could not be imported and stay where they are (they still run):\n" +
                     MessageText::brief(result.notImported, details, "Files not imported");
    if (!result.notReplaced.isEmpty())
        parts << "These files were left where they are:\n" +
                     MessageText::brief(result.notReplaced, details, "Files left where they are");
    if (!result.problems.isEmpty())
        parts << "These lines are dropped by PCSX2 too and were not kept:\n" +
                     MessageText::brief(result.problems, details, "Lines not kept");
    return parts.join("\n\n");
}
} // namespace

bool CheatsFolderRun::takeOver(QWidget* parent, bool ask)
{
    if (LongWork::isRunning())
        return false;
    const QString folder = readPath();
    const QString problem = folderProblem(folder);
    if (!problem.isEmpty()) {
        Prompt::critical(parent, "Cannot take over the cheats folder", problem);
        return false;
    }
    CheatsFolderTakeOver takeOver(folder);
    const QStringList files = takeOver.files();
    // No files means every file PCSX2 loads was written by NKR, so the library is unchanged and
    // false is returned.
    if (files.isEmpty()) {
        Prompt::information(parent, "Nothing to take over",
                            "Every file PCSX2 loads from " + folder + " was written by NKR.");
        return false;
    }
    const QString question =
        "NKR will import " + SummaryText::amount(files.size(), "file", "files") + " of " + folder +
        " that PCSX2 loads, with the cheats that run switched on, then move the files into\n" +
        QDir::toNativeSeparators(takeOver.backupFolder()) +
        "\nand write each game's own file. PCSX2 will run the same cheats as before.\n\nContinue?";
    // With ask false the question is skipped and the take-over runs at once; any answer but Yes
    // returns false.
    if (ask &&
        Prompt::question(parent, "Take over the PCSX2 cheats folder", question,
                         QMessageBox::Yes | QMessageBox::No, QMessageBox::Yes) != QMessageBox::Yes)
        return false;

    return run(parent, takeOver);
}

bool CheatsFolderRun::takeOverGame(QWidget* parent, const QString& crc)
{
    if (LongWork::isRunning())
        return false;
    // Limited to the game crc; an empty file list returns false with no message.
    CheatsFolderTakeOver takeOver(readPath(), QDateTime::currentDateTime(), crc);
    return !takeOver.files().isEmpty() && run(parent, takeOver);
}

bool CheatsFolderRun::run(QWidget* parent, CheatsFolderTakeOver& takeOver)
{
    const QString folder = readPath();
    const QStringList files = takeOver.files();
    TakeOverResult result;
    {
        // Scoped so the progress dialog is gone before any message box opens; the callback passes
        // on work.step's answer, which is how Cancel reaches the take-over.
        LongWork work(parent, "Take over the PCSX2 cheats folder", "Importing...", files.size() * 2,
                      true);
        result = takeOver.run([&work](int done, const QString& item) {
            return work.step(done, "Taking over " + QFileInfo(item).fileName() + "...");
        });
    }
    // Tested before failure, so a cancelled run is reported as information with the take-over's
    // own reason.
    if (result.cancelled) {
        Prompt::information(parent, "Take-over cancelled", result.reason);
        return false;
    }
    // Only a failure that changed nothing ends here; one that already counted files, games, cheats
    // or switches still returns true and shows the full summary with its reason above it.
    if (!result.ok && result.files == 0 && result.games == 0 && result.cheats == 0 &&
        result.switchedOn == 0) {
        Prompt::critical(parent, "Take-over failed", result.reason);
        return false;
    }
    QString details;
    QString text = summaryOf(result, folder, &details);
    if (!result.reason.isEmpty())
        text = result.reason + "\n\n" + text;
    Prompt::withDetails(Prompt::Information, parent, "Take-over finished", text, details);
    return true;
}

// False without a word when the folder is unset or missing, was already offered for this same
// folder, or holds nothing to take over; choosing another folder makes the offer come again.
bool CheatsFolderRun::offerAtStart(QWidget* parent)
{
    const QString folder = readPath();
    if (!folderProblem(folder).isEmpty() || readTakeOverOffered() == folder ||
        !CheatsFolderTakeOver::hasFilesToTakeOver(folder))
        return false;
    // Asked once: a user who says no is not asked at every start. When the options
    // cannot be written the offer simply comes again next time, which loses nothing.
    std::ignore = writeTakeOverOffered(folder);
    return takeOver(parent);
}

void CheatsFolderRun::check(QWidget* parent)
{
    const QString folder = readPath();
    const QString problem = folderProblem(folder);
    if (!problem.isEmpty()) {
        Prompt::critical(parent, "Cannot check the cheats folder", problem);
        return;
    }
    // The check's error is reported first; otherwise no mismatches means a match, shown with the
    // game and switched-on cheat counts.
    const FolderCheck check = CheatsFolderCheck::run(folder);
    if (!check.error.isEmpty()) {
        Prompt::critical(parent, "Cannot check the cheats folder", check.error);
        return;
    }
    if (check.mismatches.isEmpty()) {
        Prompt::information(parent, "Check the cheats folder",
                            "The cheats folder matches the library: " +
                                SummaryText::amount(check.games, "game", "games") + ", " +
                                SummaryText::amount(check.cheatsOn, "cheat", "cheats") +
                                " switched on.");
        return;
    }
    QStringList lines;
    // One line per mismatch, in the check's order, each as its own text gives it.
    for (const FolderMismatch& mismatch : check.mismatches)
        lines << mismatch.text();
    QString details;
    Prompt::withDetails(Prompt::Warning, parent, "Check the cheats folder",
                        "In " + folder + ", what PCSX2 runs differs from the ticks in NKR in " +
                            SummaryText::amount(check.mismatches.size(), "place", "places") +
                            ":\n\n" + MessageText::brief(lines, &details, "Differences"),
                        details);
}
