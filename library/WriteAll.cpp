#include "library/WriteAll.h"

#include "app/LongWork.h"
#include "app/Prompt.h"
#include "app/Settings.h"
#include "app/SummaryText.h"
#include "files/PnachFolder.h"
#include "files/PnachWriter.h"

#include <QFileInfo>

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
    const QList<Game> games = PnachFolder::gamesWithEnabledCheats(&error);
    if (!error.isEmpty()) {
        Prompt::critical(parent, "Cannot write the cheat files", error);
        return;
    }
    if (games.isEmpty()) {
        Prompt::information(parent, "Nothing to write",
                            "No game has an enabled cheat, so no file was written.");
        return;
    }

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
            if (isForeignFile(target)) {
                foreign << target;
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
    Prompt::information(parent, "Write all finished",
                        SummaryText::wroteAll(files, cheats, folder, foreign, failed, notReached));
}
