/*
 * Carries one game's Save & Quit from the first question to the written cheat file, returning a
 * PnachSaveOutcome whose flags say how far it got. Every early return hands back the outcome as it
 * stands, so written stays false and the window stays open. The path runs: a warning about
 * rejected lines of enabled cheats; then, for a file the program did not write, a backup and an
 * optional import pushed on edits; then the writer; one information box gathering the notes; and
 * last the offer to take over the game's other loaded files.
 */
#include "cheats/PnachSave.h"

#include "app/data/AppPaths.h"
#include "app/data/Settings.h"
#include "app/ui/CheatsFolderRun.h"
#include "app/ui/MessageText.h"
#include "app/ui/Prompt.h"
#include "app/ui/SummaryText.h"
#include "cheats/CheatCommands.h"
#include "db/LibraryReader.h"
#include "files/CodeCheck.h"
#include "files/PnachFolder.h"
#include "files/PnachImport.h"
#include "files/PnachWriter.h"

#include <QDir>

namespace {
// The lines of enabled cheats that PCSX2 rejects, "<title>: Line <n>: ... (<reason>)".
QStringList rejectedLines(const QString& crc)
{
    QStringList lines;
    // A database that cannot be read is reported by the writer itself.
    const ResultOf<QList<Cheat>> cheats = LibraryReader().enabledCheats(crc);
    // Only enabled cheats are read, as only they go into the file; a cheat whose lines pass the
    // check adds nothing to the list.
    for (const Cheat& cheat : cheats.value) {
        const QStringList problems = CodeCheck::describe(CodeCheck::checkWritten(cheat.getLines()));
        for (const QString& problem : problems)
            lines << cheat.getDesc() + ": " + problem;
    }
    return lines;
}

QString foreignFileQuestion(const QString& path, bool edited)
{
    // edited only picks which reason the question gives; the answers offered and the backup folder
    // are the same in both wordings.
    return path +
           (edited ? QStringLiteral("\n\nwas changed since NKR wrote it (a line added by hand?): "
                                    "saving replaces it, and the change would be lost.")
                   : QStringLiteral("\n\nwas not written by NKR: saving replaces it, and the "
                                    "cheats in it would be lost.")) +
           "\n\nYes: first import its cheats into this game (they are added disabled), "
           "then save.\nNo: save over it.\nCancel: save nothing.\n\nEither way the old file "
           "is first copied into " +
           QDir::toNativeSeparators(AppPaths::path("/fusion")) + ".";
}

// What PCSX2 does with the other files of the game, in words.
QString besideText(const QStringList& others)
{
    return "PCSX2 also loads these files of the cheats folder for this game:\n" +
           MessageText::list(others) +
           "\nTheir lines outside sections run too, whatever the ticks in NKR say; their "
           "sections run when switched on in the emulator.";
}
} // namespace

PnachSaveOutcome PnachSave::run(QWidget* parent, const Game& game, QUndoStack* edits,
                                SnapshotCommand::Hooks hooks, const QDateTime& now)
{
    // All flags start false and status empty; each early return below reports this.
    PnachSaveOutcome outcome;
    const QStringList rejected = rejectedLines(game.getCrc());
    QString rejectedDetails;
    // Asked only when some line is rejected; any answer but Yes, with No as the default, returns
    // before the file or the library is touched.
    if (!rejected.isEmpty() &&
        Prompt::withDetails(
            Prompt::Warning, parent, "Codes PCSX2 rejects",
            "PCSX2 will not run these lines of enabled cheats as they are:\n\n" +
                MessageText::brief(rejected, &rejectedDetails, "Lines PCSX2 rejects") +
                "\n\nWrite the file anyway?",
            rejectedDetails, QMessageBox::Yes | QMessageBox::No,
            QMessageBox::No) != QMessageBox::Yes)
        return outcome;

    const QString target = PnachFolder::fileFor(game.getCrc());
    QString backup;
    QStringList notes;
    QString details;
    if (isForeignFile(target)) {
        // The file's state only picks the wording of the question below.
        const bool edited = PnachFolder::stateOf(target) == PnachFolder::FileState::Edited;
        const QMessageBox::StandardButton answer = Prompt::question(
            parent, "File not written by NKR", foreignFileQuestion(target, edited),
            QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel, QMessageBox::Yes);
        // Any answer but Yes or No, Cancel included, ends the save with nothing copied, imported
        // or written.
        if (answer != QMessageBox::Yes && answer != QMessageBox::No)
            return outcome;
        // The copy comes before both the import and the overwrite; if it fails nothing else
        // happens, so the old file is never replaced without a copy.
        const Result copy = PnachFolder::backUp(target, game.getCrc(), now);
        if (!copy.ok) {
            Prompt::critical(parent, "Backup failed",
                             copy.reason + "\n\nNothing was saved; " + target + " is unchanged.");
            return outcome;
        }
        // Kept so the notes after the write can name the copy.
        backup = copy.path;
        if (answer == QMessageBox::Yes) {
            // The import is a change of the library like any other: it can be taken back.
            PnachImportResult read;
            QStringList leftOut;
            // read and leftOut are captured by reference and filled inside the lambda, so the
            // count and the left-out lines are at hand for the notes below.
            const Result imported = SnapshotCommand::push(
                edits, CheatCommands::importFile(
                           game.getCrc(),
                           [&read, &leftOut, target]() -> Result {
                               PnachImport import;
                               import.importFile(target);
                               // Only what was stored counts: a commit that failed (the
                               // library locked by another program) added nothing, and the
                               // file must stay.
                               import.finish();
                               // value(0) rather than indexing: an empty results list gives a
                               // default entry instead of reading out of range.
                               read = import.results().value(0);
                               leftOut = import.problemLines();
                               return read.ok ? Result::success(target)
                                              : Result::failure(read.reason, target);
                           },
                           hooks));
            // A failed import stops before writing, leaving the old file in place, so the user can
            // save and answer again.
            if (!imported.ok) {
                Prompt::critical(parent, "Import failed",
                                 "The cheats of " + target +
                                     " could not be imported: " + imported.reason +
                                     "\n\nNothing was saved; the file is unchanged.");
                return outcome;
            }
            outcome.imported = true;
            // The count comes from read.cheats as the import lambda filled it.
            notes << "Imported " + SummaryText::amount(read.cheats, "cheat", "cheats") +
                         " from the old file. They were added disabled: enable them and save "
                         "again to have them in the file.";
            if (!leftOut.isEmpty())
                notes << "These lines of the old file were left out:\n" +
                             MessageText::brief(leftOut, &details,
                                                "Lines of the old file left out");
        }
    }

    const Result result = writePnachFile(game);
    if (!result.ok) {
        // The window stays open: nothing is lost, and the user can fix the folder in
        // the settings and press "Save & Quit" again.
        Prompt::critical(parent, "An error has occurred",
                         "Cannot write the cheat file " + result.path + "\n" + result.reason,
                         QMessageBox::Ok);
        return outcome;
    }
    // written is set only here, after the writer succeeded; status goes to the status bar whether
    // or not a box is shown below.
    outcome.written = true;
    outcome.status = SummaryText::saved(result.cheats, result.path);

    // backup is non-empty only when a file the program did not write was copied.
    if (!backup.isEmpty())
        notes << "The old file was kept as " + backup + ".";
    // A plain save of the program's own file has no notes and shows no box.
    if (!notes.isEmpty())
        Prompt::withDetails(Prompt::Information, parent, "Cheat file saved",
                            outcome.status + ".\n\n" + notes.join("\n\n"), details);
    // Looked for after the write, whether or not notes were shown, because those files are loaded
    // along with the one just written.
    const QStringList others = PnachFolder::otherLoadedFiles(readPath(), game.getCrc());
    // Short-circuited: the question comes only when other files exist, takeOverGame runs only on
    // Yes, and tookOver is set only when it also returns true.
    if (!others.isEmpty() &&
        Prompt::question(parent, "Other files of this game",
                         besideText(others) +
                             "\n\nTake them over now? Their cheats come into NKR, switched on "
                             "as PCSX2 runs them, and the files are moved into " +
                             QDir::toNativeSeparators(AppPaths::path("/fusion")) + ".",
                         QMessageBox::Yes | QMessageBox::No,
                         QMessageBox::Yes) == QMessageBox::Yes &&
        CheatsFolderRun::takeOverGame(parent, game.getCrc()))
        outcome.tookOver = true;
    // Reached only after a successful write, so written is true here whatever the takeover came
    // to.
    return outcome;
}
