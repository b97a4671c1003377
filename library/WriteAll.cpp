/*
 * Writes a .pnach file into the cheats folder for every game that has an enabled cheat or already
 * has a file there, then reports and may offer to take the folder over. Games come from the
 * library and from the folder, merged by CRC and sorted by name and then CRC. Each one is written
 * under a progress dialog that can be cancelled, skipping files the program did not write or that
 * were changed since it wrote them. After the summary, it looks for other files loaded for the
 * same games and, if it finds any, asks whether to take the folder over. run returns true only
 * when that take-over returns true.
 */
#include "library/WriteAll.h"

#include "app/data/Settings.h"
#include "app/ui/CheatsFolderRun.h"
#include "app/ui/LongWork.h"
#include "app/ui/MessageText.h"
#include "app/ui/Prompt.h"
#include "app/ui/SummaryText.h"
#include "db/LibraryReader.h"
#include "db/WrittenFiles.h"
#include "files/PnachFolder.h"
#include "files/PnachWriter.h"

#include <QFileInfo>
#include <QSet>
#include <algorithm>

bool WriteAll::run(QWidget* parent)
{
    const QString folder = readPath();
    if (folder.isEmpty() || !QFileInfo(folder).isDir()) {
        // Said once here rather than once for every game.
        Prompt::critical(parent, "Cannot write the cheat files",
                         folder.isEmpty()
                             ? QString("The PCSX2 cheats folder is not set. Choose it in the "
                                       "settings.")
                             : "The PCSX2 cheats folder " + folder +
                                   " does not exist. Choose another one in the settings.");
        return false;
    }
    const ResultOf<QList<Game>> enabled = LibraryReader().gamesWithEnabledCheats();
    // A game whose file is there but has nothing switched on any more gets NKR's empty
    // file: left as it was, the cheats switched off would keep running.
    const ResultOf<QList<Game>> withFiles =
        enabled ? PnachFolder::gamesWithFiles(folder) : ResultOf<QList<Game>>::failure(enabled);
    if (!withFiles) {
        Prompt::critical(parent, "Cannot write the cheat files", withFiles.reason);
        return false;
    }
    QList<Game> games = enabled.value;
    QSet<QString> listed;
    // Library games are listed first, so a game found in both lists keeps its library entry.
    for (const Game& game : qAsConst(games))
        listed.insert(game.getCrc());
    for (const Game& game : withFiles.value) {
        if (!listed.contains(game.getCrc()))
            games << game;
    }
    if (games.isEmpty()) {
        Prompt::information(parent, "Nothing to write",
                            "No game has an enabled cheat, so no file was written.");
        return false;
    }
    // Sorted by name, then CRC: for two games with the same name and CRCs 0A and 1B, 0A comes
    // first.
    std::stable_sort(games.begin(), games.end(), [](const Game& a, const Game& b) {
        return a.getName() != b.getName() ? a.getName() < b.getName() : a.getCrc() < b.getCrc();
    });

    int files = 0;
    int cheats = 0;
    int notReached = 0;
    QStringList foreign;
    QStringList failed;
    {
        // Scoped so that the progress dialog closes before the summary box opens.
        LongWork work(parent, "Write all .pnach files", "Writing...", games.size(), true);
        const WrittenFiles::Batch records;
        for (int i = 0; i < games.size(); ++i) {
            const Game& game = games.at(i);
            if (!work.step(i, "Writing " + game.getName() + " [" + game.getCrc() + "]...")) {
                // For example, if cancelled at i = 3 of 10 games, 7 are counted as not reached.
                notReached = games.size() - i;
                break;
            }
            const QString target = PnachFolder::fileFor(game.getCrc());
            const PnachFolder::FileState state = PnachFolder::stateOf(target);
            if (state == PnachFolder::FileState::Foreign) {
                foreign << target;
                continue;
            }
            if (state == PnachFolder::FileState::Edited) {
                foreign << target + " (changed since NKR wrote it)";
                continue;
            }
            const Result result = writePnachFile(game);
            if (result.ok) {
                ++files;
                cheats += result.cheats;
            } else {
                failed << result.path + ": " + result.reason;
            }
        }
    }
    QString details;
    QString summary =
        SummaryText::wroteAll(files, cheats, folder, foreign, failed, notReached, &details);
    // Files loaded for the same games beside NKR's run too, whatever the ticks say.
    QSet<QString> written;
    for (const Game& game : qAsConst(games))
        written.insert(game.getCrc().toUpper());
    QStringList beside;
    const QList<PnachFolder::LoadedFile> loaded = PnachFolder::loadedFiles(folder);
    for (const PnachFolder::LoadedFile& file : loaded) {
        if (written.contains(file.crc) &&
            file.name.compare(file.crc + ".pnach", Qt::CaseInsensitive))
            beside << folder + "/" + file.name;
    }
    if (beside.isEmpty()) {
        Prompt::withDetails(Prompt::Information, parent, "Write all finished", summary, details);
        return false;
    }
    summary += "\n\nPCSX2 also loads " +
               SummaryText::amount(beside.size(), "other file", "other files") +
               " for the same games:\n" + MessageText::list(beside.mid(0, 5)) +
               "\nTheir lines outside sections run too, whatever the ticks in NKR say; their "
               "sections run when switched on in the emulator.\n\nTake the cheats folder over "
               "now? Their cheats come into NKR, switched on as PCSX2 runs them, and the files "
               "are moved into the fusion folder.";
    if (Prompt::question(parent, "Write all finished", summary, QMessageBox::Yes | QMessageBox::No,
                         QMessageBox::Yes) != QMessageBox::Yes)
        return false;
    return CheatsFolderRun::takeOver(parent, false);
}
