#include "library/GameDelete.h"

#include "app/data/AppPaths.h"
#include "app/ui/MessageText.h"
#include "app/ui/Prompt.h"
#include "files/PnachFolder.h"
#include "library/GameCommands.h"

#include <QDir>

namespace {
// "<name> [<crc>]" a line, up to a few, then how many more.
QString namesOf(const QList<Game>& games)
{
    QStringList names;
    for (const Game& game : games)
        names << game.getName() + " [" + game.getCrc() + "]";
    return MessageText::names(names);
}
} // namespace

GameDelete::GameDelete(QWidget* parent, QUndoStack* edits, SnapshotCommand::Hooks hooks,
                       std::function<void(const QString&)> status)
    : m_parent(parent), m_edits(edits), m_hooks(std::move(hooks)), m_status(std::move(status))
{
}

void GameDelete::run(const QList<Game>& games)
{
    if (games.isEmpty())
        return;
    // NKR's files of the games would go on running in PCSX2 with no game left in NKR to
    // switch them off: they are moved into the backup folder with the games.
    QStringList files;
    QStringList fileCrcs;
    for (const Game& game : games) {
        const QString path = PnachFolder::fileFor(game.getCrc());
        const PnachFolder::FileState state = PnachFolder::stateOf(path);
        if (state == PnachFolder::FileState::Nkr || state == PnachFolder::FileState::Edited) {
            files << path;
            fileCrcs << game.getCrc();
        }
    }
    // Named, so that a slip of the key (a row other than the one meant) shows before it
    // costs anything.
    QString question = "Do you really want to delete the game(s) ?\n\n" + namesOf(games);
    if (!files.isEmpty())
        question += "\n\nTheir cheat files will be moved into " +
                    QDir::toNativeSeparators(AppPaths::path("/fusion")) +
                    ", so PCSX2 stops running them:\n" + MessageText::list(files);
    if (Prompt::question(m_parent, "Need Confirmation", question,
                         QMessageBox::Yes | QMessageBox::No, QMessageBox::No) != QMessageBox::Yes)
        return;
    QStringList crcs;
    for (const Game& game : games) {
        m_status("Deleting : " + game.getName());
        crcs << game.getCrc();
    }
    // All the games and their cheats go together, or none of them does.
    const Result deleted = SnapshotCommand::push(m_edits, GameCommands::remove(crcs, m_hooks));
    QStringList notMoved;
    for (int i = 0; deleted && i < files.size(); ++i) {
        const Result moved = PnachFolder::moveAway(files[i], fileCrcs[i]);
        if (!moved.ok)
            notMoved << files[i] + ": " + moved.reason;
    }
    if (m_hooks.changed)
        m_hooks.changed();
    m_status("_null");
    if (!deleted)
        Prompt::warning(m_parent, "Fail", deleted.reason);
    else if (!notMoved.isEmpty())
        Prompt::warning(m_parent, "Cheat files left in place",
                        "The games were deleted, but these cheat files could not be moved away; "
                        "PCSX2 still runs them:\n" +
                            MessageText::list(notMoved));
}
