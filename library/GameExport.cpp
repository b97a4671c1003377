/*
 * Runs an export from the game list. The user picks a folder, which is remembered for the next
 * dialog. NkrFile::exportGames writes the games there while the status bar names each one. The
 * user then sees the failures, if any, before the summary.
 */
#include "library/GameExport.h"

#include "app/data/DialogFolders.h"
#include "app/ui/MessageText.h"
#include "app/ui/Prompt.h"
#include "app/ui/SummaryText.h"
#include "files/NkrFile.h"

void GameExport::run(QWidget* parent, const QList<Game>& games,
                     const std::function<void(const QString&)>& status)
{
    const QString folder = Prompt::getExistingDirectory(parent, "Please choose a folder",
                                                        DialogFolders::start(DialogFolders::Export),
                                                        QFileDialog::ShowDirsOnly);
    if (folder.isEmpty())
        return;
    DialogFolders::remember(DialogFolders::Export, folder);
    QList<NkrExportFailure> failures;
    const Result exported =
        NkrFile::exportGames(folder, games, &failures, [&status](const Game& game) {
            status("Exporting " + game.getName() + " [" + game.getCrc() + "]" + " ...");
        });
    // Clears the status text once the export is over, whether or not any games failed.
    status("_null");
    if (!failures.isEmpty()) {
        QString details;
        const QString listed = MessageText::brief(MessageText::exportFailures(failures), &details,
                                                  "Games not exported");
        Prompt::withDetails(Prompt::Critical, parent, "Export failed",
                            "These games could not be exported:\n\n" + listed, details);
    }
    // Shown even after failures: the summary counts what was written and how many games failed.
    Prompt::information(
        parent, "Export finished",
        SummaryText::exported(exported.games, exported.cheats, folder, failures.size()) +
            SummaryText::newFormLines(exported.newFormLines));
}
