#include "files/CheatsFolderTakeOver.h"

#include "app/data/AppPaths.h"
#include "db/Database.h"
#include "db/WrittenFiles.h"
#include "files/PnachImport.h"
#include "files/PnachWriter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QSet>

namespace {
// A game's own file as NKR names it, unchanged since NKR wrote it: it need not be taken
// over. Any other loaded file is.
bool isOwnUnchanged(const QString& folder, const PnachFolder::LoadedFile& file)
{
    return file.name.compare(file.crc + ".pnach", Qt::CaseInsensitive) == 0 &&
           file.name.left(8).toUpper() == file.crc &&
           PnachFolder::stateOf(folder + "/" + file.name) == PnachFolder::FileState::Nkr;
}

QString uniqueFolder(const QString& stem)
{
    QString folder = stem;
    for (int n = 2; QFileInfo::exists(folder); ++n)
        folder = stem + "_" + QString::number(n);
    return folder;
}
} // namespace

CheatsFolderTakeOver::CheatsFolderTakeOver(const QString& cheatsFolder, const QDateTime& now,
                                           const QString& crc)
    : m_folder(QDir::cleanPath(cheatsFolder)),
      m_backupFolder(
          uniqueFolder(AppPaths::path("/fusion/cheats_" + now.toString("yyyyMMdd_HHmmss"))))
{
    if (cheatsFolder.isEmpty())
        return;
    const QList<PnachFolder::LoadedFile> loaded = PnachFolder::loadedFiles(m_folder);
    QHash<QString, QStringList> byCrc;
    QSet<QString> involved;
    for (const PnachFolder::LoadedFile& file : loaded) {
        if (!crc.isEmpty() && file.crc != crc.toUpper())
            continue;
        if (!byCrc.contains(file.crc))
            m_crcs << file.crc;
        byCrc[file.crc] << m_folder + "/" + file.name;
        if (!isOwnUnchanged(m_folder, file))
            involved.insert(file.crc);
    }
    QStringList crcs;
    for (const QString& game : qAsConst(m_crcs)) {
        if (!involved.contains(game))
            continue;
        crcs << game;
        m_paths << byCrc.value(game);
    }
    m_crcs = crcs;
}

bool CheatsFolderTakeOver::hasFilesToTakeOver(const QString& cheatsFolder)
{
    if (cheatsFolder.isEmpty())
        return false;
    // Asked at start: by name and banner only, which reads three lines of a file. A hand
    // edit of NKR's own file is found by "Check the cheats folder" and Save & Quit.
    const QString folder = QDir::cleanPath(cheatsFolder);
    const QList<PnachFolder::LoadedFile> loaded = PnachFolder::loadedFiles(folder);
    for (const PnachFolder::LoadedFile& file : loaded) {
        if (file.name.compare(file.crc + ".pnach", Qt::CaseInsensitive) != 0 ||
            !isWrittenByNkr(folder + "/" + file.name))
            return true;
    }
    return false;
}

TakeOverResult CheatsFolderTakeOver::run(const std::function<bool(int, const QString&)>& progress)
{
    TakeOverResult outcome;
    outcome.backupFolder = m_backupFolder;
    int done = 0;
    const auto step = [&](const QString& path) { return !progress || progress(done++, path); };

    // 1. Everything the emulator runs goes into the library, in one transaction.
    PnachImport import;
    import.setCheatsFolder(m_folder);
    QSet<QString> failedCrcs;
    QSet<QString> failedPaths;
    QHash<QString, QStringList> filesOf;
    for (const QString& path : qAsConst(m_paths)) {
        if (!step(path)) {
            import.cancel();
            outcome.cancelled = true;
            outcome.reason = QStringLiteral("The take-over was cancelled: nothing was changed.");
            return outcome;
        }
        const PnachImportResult read = import.importFile(path);
        const QString crc = PnachFolder::loadedAs(QFileInfo(path).fileName()).crc;
        filesOf[crc] << path;
        if (!read.ok) {
            outcome.notImported << path + ": " + read.reason;
            failedCrcs.insert(crc);
            failedPaths.insert(path);
        }
    }
    for (const QString& crc : qAsConst(m_crcs)) {
        const ResultOf<int> off = import.keepOnlyRunning(crc);
        const Result ordered = off ? import.putInRunOrder(crc) : Result(off);
        if (!ordered) {
            import.cancel();
            // With the database's reason: without it the user cannot tell a full disk
            // from a locked file.
            outcome.reason = "The cheats of " + crc +
                             " that did not run could not be switched off in the library (" +
                             ordered.reason +
                             "). Nothing was changed in the library or the cheats folder.";
            return outcome;
        }
        outcome.switchedOff += off.value;
    }
    if (!import.finish()) {
        const QList<PnachImportResult> results = import.results();
        QString reason = QStringLiteral("The library could not be changed.");
        for (const PnachImportResult& result : results) {
            if (!result.ok && !result.reason.isEmpty()) {
                reason = result.reason;
                break;
            }
        }
        outcome.reason = reason + "\n\nNothing was changed in the library or the cheats folder.";
        return outcome;
    }
    const QList<PnachImportResult> results = import.results();
    for (const PnachImportResult& result : results) {
        if (!result.ok)
            continue;
        outcome.games += result.games;
        outcome.cheats += result.cheats;
        outcome.switchedOn += result.switchedOn;
        outcome.repeatedSections += result.repeatedSections;
        outcome.descriptionLines += result.descriptionLines;
    }
    outcome.problems = import.problemLines();

    // 2. Each game's files are kept, NKR's file written, and the others moved away. A
    // game with a file that could not be read keeps all its files: what runs from them
    // is not known, so nothing of it may go.
    if (!m_paths.isEmpty() && !QDir().mkpath(m_backupFolder)) {
        outcome.reason = "The backup folder " + m_backupFolder +
                         " could not be made. The cheats were imported; no file was moved.";
        for (const QString& path : qAsConst(m_paths))
            outcome.notReplaced << path + ": not moved";
        return outcome;
    }
    const WrittenFiles::Batch records;
    for (const QString& crc : qAsConst(m_crcs)) {
        const QStringList files = filesOf.value(crc);
        if (failedCrcs.contains(crc)) {
            for (const QString& path : files) {
                if (!failedPaths.contains(path))
                    outcome.notReplaced << path + ": kept, as another file of the game could not "
                                                  "be imported";
            }
            continue;
        }
        if (!step(crc))
            break; // what is done stays done; the rest still runs as before
        // Moved, not copied: on one disk a rename costs no copy, and a file is never in
        // two places that could disagree. Should NKR's file then fail, they come back.
        QStringList moved;
        for (const QString& path : files) {
            const QString copy = m_backupFolder + "/" + QFileInfo(path).fileName();
            QFile file(path);
            if (!file.rename(copy)) {
                outcome.notReplaced
                    << path + ": could not be moved to " + copy + ": " + file.errorString();
                break;
            }
            moved << path;
            WrittenFiles::forget(path);
        }
        // A game that cannot be read is written under its crc: the writer then reads its
        // cheats, and says itself when the database fails.
        const ResultOf<Game> stored = dbReadGame(crc);
        const Game game =
            stored && !stored.value.getCrc().isEmpty() ? stored.value : Game(crc, crc);
        const Result written =
            moved.size() == files.size() ? writePnachFile(game) : Result::failure(QString());
        if (!written.ok) {
            for (const QString& path : qAsConst(moved)) {
                const QString copy = m_backupFolder + "/" + QFileInfo(path).fileName();
                if (!QFile::rename(copy, path))
                    outcome.notReplaced << path + ": could not be put back; it is kept as " + copy;
                else if (!written.reason.isEmpty())
                    outcome.notReplaced << path + ": " + written.reason;
            }
            continue;
        }
        outcome.files += files.size();
    }
    outcome.ok = true;
    return outcome;
}
