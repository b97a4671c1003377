#include "library/DatabaseMergeRun.h"

#include "app/data/DialogFolders.h"
#include "app/ui/LongWork.h"
#include "app/ui/Prompt.h"
#include "app/ui/SummaryText.h"

DatabaseMergeRun::DatabaseMergeRun(QWidget* parent, std::function<void(const QString&)> status)
    : m_parent(parent), m_status(std::move(status))
{
}

bool DatabaseMergeRun::run()
{
    if (LongWork::isRunning())
        return false;
    const QString caution =
        "CAUTION \n\nWhat will happen?\n\n-I will backup your current datas base in the "
        "/fusion/ folder-ALL your cheats/games will stay the same\n-ALL the cheats/games in the "
        "other database will be added to yours\n-If I find duplicate cheats/games, I will keep "
        "yours and ignore the ones from the 2nd database\n\nContinue ?";
    if (Prompt::question(m_parent, "Need Confirmation", caution,
                         QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
        return false;
    const QString path = Prompt::getOpenFileName(m_parent, "Choose the 2nd database file",
                                                 DialogFolders::start(DialogFolders::Merge), "*");
    if (path.isEmpty())
        return false;
    DialogFolders::remember(DialogFolders::Merge, path);

    // The merge runs in one transaction: Cancel undoes all of it.
    // The dialog names the phase; the status bar each game and cheat added.
    LongWork work(m_parent, "Import a database", "Merging the second database...", 1, true);
    // The backup and its check come first, each one long statement on a large library:
    // the dialog says so from the start and keeps moving through them.
    work.showBusyNow();
    // The bar counts the rows of each phase, the games and then the cheats, as the
    // percentages in the status bar do: on a large library the games are a small part of
    // all rows, and a bar over both would hardly move while they are added.
    int rowsDone = 0;
    bool addingCheats = false;
    bool committing = false;
    m_result = DatabaseMerge::merge(
        path, m_status,
        [&work, &rowsDone, &addingCheats, &committing](int done, int total) {
            rowsDone = done;
            // Asked with no row done while the backup runs: the bar keeps moving then, and
            // again once every cheat is done while the merge is stored (seconds on a large
            // library).
            if (addingCheats && done >= total && !committing) {
                committing = true;
                work.showBusyNow();
            } else if (done > 0 && !committing) {
                work.setMaximum(total);
            }
            return work.step(done);
        },
        [&work, &rowsDone, &addingCheats](const QString& phase) {
            // A phase's rows are counted from none.
            rowsDone = 0;
            addingCheats = phase == QLatin1String(DatabaseMerge::addingCheats);
            work.step(rowsDone, phase);
        });
    return true;
}

void DatabaseMergeRun::tell() const
{
    const DatabaseMergeResult& result = m_result;
    switch (result.outcome) {
    case DatabaseMergeResult::Merged:
        Prompt::information(
            m_parent, "Merge finished",
            SummaryText::merged(result.games, result.cheats, result.backupPath) +
                (result.cutTexts > 0 ? "\n\n" + SummaryText::cut(result.cutTexts) : QString()) +
                (result.leftOut > 0
                     ? "\n\n" +
                           SummaryText::amount(result.leftOut, "game or cheat was",
                                               "games and cheats were") +
                           " left out: its CRC is not 8 hexadecimal digits, so PCSX2 could not "
                           "load it."
                     : QString()));
        break;
    case DatabaseMergeResult::Cancelled:
        Prompt::information(m_parent, "Merge cancelled", result.reason);
        break;
    case DatabaseMergeResult::InUse:
        Prompt::critical(m_parent, "Database in use", result.reason);
        break;
    case DatabaseMergeResult::NotADatabase:
        Prompt::critical(m_parent, "Not a cheat database", result.reason);
        break;
    case DatabaseMergeResult::BackupFailed:
        Prompt::critical(m_parent, "Backup failed", result.reason);
        break;
    case DatabaseMergeResult::Failed:
        Prompt::critical(m_parent, "Merge failed", result.reason);
        break;
    }
}
