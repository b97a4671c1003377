#include "library/WriteAll.h"

#include "app/LongWork.h"
#include "app/Prompt.h"
#include "app/Settings.h"
#include "app/SummaryText.h"
#include "files/PnachFolder.h"
#include "files/PnachWriter.h"

#include <QFileInfo>
#include <QSet>
#include <algorithm>

void WriteAll::run(QWidget* parent)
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
        return;
    }
    QString error;
    QList<Game> games = PnachFolder::gamesWithEnabledCheats(&error);
    // A game whose file is there but has nothing switched on any more gets NKR's empty
    // file: left as it was, the cheats switched off would keep running.
    const QList<Game> withFiles =
        error.isEmpty() ? PnachFolder::gamesWithFiles(folder, &error) : QList<Game>();
    if (!error.isEmpty()) {
        Prompt::critical(parent, "Cannot write the cheat files", error);
        return;
    }
    QSet<QString> listed;
    for (const Game& game : qAsConst(games))
        listed.insert(game.getCrc());
    for (const Game& game : withFiles) {
        if (!listed.contains(game.getCrc()))
            games << game;
    }
    if (games.isEmpty()) {
        Prompt::information(parent, "Nothing to write",
                            "No game has an enabled cheat, so no file was written.");
        return;
    }
    std::stable_sort(games.begin(), games.end(), [](const Game& a, const Game& b) {
        return a.getName() != b.getName() ? a.getName() < b.getName() : a.getCrc() < b.getCrc();
    });

    int files = 0;
    int cheats = 0;
    int notReached = 0;
    QStringList foreign;
    QStringList failed;
    {
        LongWork work(parent, "Write all .pnach files", "Writing...", games.size(), true);
        for (int i = 0; i < games.size(); ++i) {
            const Game& game = games.at(i);
            if (!work.step(i, "Writing " + game.getName() + " [" + game.getCrc() + "]...")) {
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
    const QString summary =
        SummaryText::wroteAll(files, cheats, folder, foreign, failed, notReached, &details);
    Prompt::withDetails(Prompt::Information, parent, "Write all finished", summary, details);
}
