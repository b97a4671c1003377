/*
 * Imports .pnach files into the library through one ImportBatch: pnachFiles turns the given paths
 * into an ordered list of files, read parses each one and merges it under its own savepoint, and
 * finish or cancel closes the batch over the collected results. State kept per CRC carries across
 * files, so a game's later files see the sections, stored cheats and running cheats that its
 * earlier files gave. read works on copies of that state and writes them back only when the file
 * is stored whole. keepOnlyRunning and putInRunOrder use only what read recorded.
 */
#include "files/PnachImport.h"

#include "db/Statements.h"

#include "app/data/Settings.h"
#include "files/CodeLines.h"
#include "files/CrcFileName.h"
#include "files/PnachFolder.h"
#include "files/PnachReader.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <algorithm>
#include <tuple>

namespace {
bool isPnachName(const QString& name)
{
    return name.endsWith(QLatin1String(".pnach"), Qt::CaseInsensitive);
}

PnachImportResult skipped(const QString& path, const QString& reason)
{
    PnachImportResult result;
    result.path = path;
    result.reason = reason;
    return result;
}

QString notARegularFile(const QFileInfo& info)
{
    return info.isDir() ? QStringLiteral("It is a folder, not a file.")
                        : QStringLiteral("It is not a regular file.");
}
} // namespace

PnachImport::PnachImport()
{
    setCheatsFolder(readPath());
}

void PnachImport::setCheatsFolder(const QString& folder)
{
    // The settings read for the old folder no longer apply; read makes a new reader for the new
    // folder when it first needs one.
    m_settings.reset();
    m_cheatsFolder.clear();
    if (folder.isEmpty())
        return;
    const QFileInfo info(folder);
    // canonicalFilePath is empty for a path that does not exist, and the cleaned absolute path is
    // used instead, so "/x/a/../b" becomes "/x/b".
    m_cheatsFolder = info.canonicalFilePath().isEmpty() ? QDir::cleanPath(info.absoluteFilePath())
                                                        : info.canonicalFilePath();
}

bool PnachImport::isInCheatsFolder(const QFileInfo& info) const
{
    if (m_cheatsFolder.isEmpty())
        return false;
    // The file's own folder is compared, so a file in a subfolder of the cheats folder is not read
    // as run; both sides are normalised the same way, so a linked path to the folder still
    // matches.
    const QFileInfo folder(info.absolutePath());
    const QString path = folder.canonicalFilePath().isEmpty()
                             ? QDir::cleanPath(folder.absoluteFilePath())
                             : folder.canonicalFilePath();
    return path == m_cheatsFolder;
}

PnachImport::~PnachImport()
{
    finish();
}

PnachImport::Key PnachImport::keyOf(const QString& title, const QString& code)
{
    // Titles read from files lose the white space around them, and a raw code may be
    // stored in lower case: neither makes a different cheat.
    // Compared as stored: one line, cut to the width of the column.
    return Key(Statements::oneLine(CodeLines::trimmed(title), Statements::titleWidth),
               CodeLines::matchKey(code));
}

PnachImportResult PnachImport::importFile(const QString& path)
{
    PnachImportResult result;
    // Once the batch gives a closed reason, each file is recorded as skipped with that reason and
    // not read.
    const QString closed = m_batch.closedReason();
    if (!closed.isEmpty())
        result = skipped(path, closed);
    else
        result = read(path);
    m_results.append(result);
    return result;
}

PnachImportResult PnachImport::read(const QString& path)
{
    const QFileInfo info(path);
    const CrcFileName::FromName named = CrcFileName::fromFileName(info.fileName());
    if (!named)
        return skipped(path, named.reason);
    const ResultOf<QString> storedCrc = m_records.storedCrc(named.value);
    if (!storedCrc)
        return skipped(path, Result::databaseFailure("changed", storedCrc.reason));
    // Only the CRC that storedCrc gives is used from here on, for the game and for all per-game
    // state.
    const QString crc = storedCrc.value;
    const bool asRun = isInCheatsFolder(info);
    // Apart keeps each repeated section as its own cheat, which the numbering below needs;
    // elsewhere the lines of a repeated section are merged into the first cheat of that name.
    const PnachContent content = PnachReader::read(path, asRun ? PnachReader::Sections::Apart
                                                               : PnachReader::Sections::Merged);
    if (!content.outcome)
        return skipped(path, content.outcome.reason);

    PnachImportResult result;
    result.path = path;
    result.problems = content.problems;
    result.descriptionLines = content.descriptionLines;
    result.loneCrLineEnds = content.loneCrLineEnds;
    result.asRun = asRun;
    result.nameNote = named.note;
    result.latin1Lines = content.latin1Lines;
    // Without a gametitle, the file's base name is the title: "SLUS-20946_ADF1240C.pnach" gives
    // "SLUS-20946_ADF1240C".
    result.game =
        Game(content.gameTitle.isEmpty() ? info.completeBaseName() : content.gameTitle, crc);
    QSet<QString> enabled;
    if (asRun) {
        if (!m_settings)
            m_settings = std::make_unique<GameSettings>(m_cheatsFolder);
        enabled = m_settings->enabledCheats(crc);
    }

    const Result part = m_records.savepoint();
    if (!part)
        return skipped(path, Result::databaseFailure("changed", part.reason));
    // Kept apart until the file is stored whole.
    QHash<QString, int> names = m_sectionNames.value(crc);
    QSet<std::uint32_t> running = m_running.value(crc);
    QList<std::uint32_t> runOrder = m_runOrder.value(crc);
    // The whole file under the savepoint: the first failure undoes what it added.
    const Result stored = [&]() -> Result {
        const ResultOf<bool> known = m_records.gameExists(crc);
        if (!known)
            return known;
        if (!known.value) {
            const Result added = m_records.insertGame(result.game);
            if (!added)
                return added;
            result.games = 1;
        }
        // Loaded from the database once per game; cheats added later in this import are put in by
        // hand below, so a repeat of one of them in a later file is matched.
        if (!m_keys.contains(crc)) {
            const ResultOf<QList<Cheat>> read = m_records.cheatsOfGame(crc);
            if (!read)
                return read;
            QHash<Key, std::uint32_t> keys;
            for (const Cheat& cheat : read.value)
                keys.insert(keyOf(cheat.getDesc(), cheat.getLines()), cheat.getId());
            m_keys.insert(crc, keys);
        }
        for (const PnachCheat& cheat : content.cheats) {
            QString title = cheat.title;
            bool on = false;
            if (asRun) {
                if (!cheat.isLabelled()) {
                    on = true;
                } else {
                    // Counted by the section's raw name: the first "[60 FPS]" has earlier 0 and is
                    // on when the settings enable it; the second has earlier 1 and becomes "60 FPS
                    // (2)", switched off; the third becomes "60 FPS (3)".
                    const int earlier = names.value(cheat.section);
                    names[cheat.section] = earlier + 1;
                    if (earlier > 0) {
                        title += QString(" (%1)").arg(earlier + 1);
                        ++result.repeatedSections;
                    } else {
                        on = enabled.contains(cheat.section);
                    }
                }
                // With lone CR line ends nothing runs, not even the lines outside sections.
                on = on && !content.loneCrLineEnds;
            }
            const Key key = keyOf(title, cheat.code);
            QHash<Key, std::uint32_t>& keys = m_keys[crc];
            const auto match = keys.constFind(key);
            if (match != keys.constEnd()) {
                // A stored cheat is never switched off here, and one already running in this
                // import is neither switched on nor listed in the run order twice.
                if (on && !running.contains(*match)) {
                    const Result switched = m_records.setCheatState(*match, true);
                    if (!switched)
                        return switched;
                    running.insert(*match);
                    runOrder << *match;
                    ++result.switchedOn;
                }
                continue;
            }
            const ResultOf<std::uint32_t> added =
                m_records.insertCheat(Cheat(0, crc, title, cheat.code, on));
            if (!added)
                return added;
            // So a second copy of the cheat, later in this file or in another, matches instead of
            // being added again.
            keys.insert(key, added.value);
            ++result.cheats;
            if (on) {
                running.insert(added.value);
                runOrder << added.value;
                ++result.switchedOn;
            }
        }
        return m_records.releaseSavepoint();
    }();

    if (!stored) {
        m_records.rollbackToSavepoint();
        // The keys of the cheats just undone must not stop them next time.
        m_keys.remove(crc);
        // The game stays in the skipped result, so the failure still names it.
        const Game game = result.game;
        result = skipped(path, Result::databaseFailure("changed", stored.reason));
        result.game = game;
        return result;
    }
    m_sectionNames.insert(crc, names);
    m_running.insert(crc, running);
    m_runOrder.insert(crc, runOrder);
    result.ok = true;
    return result;
}

ResultOf<int> PnachImport::keepOnlyRunning(const QString& crc)
{
    // Empty when no file from the cheats folder was read for crc; every enabled stored cheat of
    // the game is then switched off.
    const QSet<std::uint32_t> running = m_running.value(crc);
    const ResultOf<QList<Cheat>> stored = m_records.cheatsOfGame(crc);
    if (!stored)
        return ResultOf<int>::failure(Result::databaseFailure("changed", stored.reason));
    int switchedOff = 0;
    for (const Cheat& cheat : stored.value) {
        if (!cheat.getState() || running.contains(cheat.getId()))
            continue;
        const Result switched = m_records.setCheatState(cheat.getId(), false);
        // Stops at the first failure; cheats switched off before it are not switched back on here.
        if (!switched)
            return ResultOf<int>::failure(Result::databaseFailure("changed", switched.reason));
        ++switchedOff;
    }
    return ResultOf<int>::success(switchedOff);
}

Result PnachImport::putInRunOrder(const QString& crc)
{
    const QList<std::uint32_t> order = m_runOrder.value(crc);
    // The longest start of the run order whose ids already rise stays in place. For the order 4,
    // 9, 7, 12 that is 4 and 9; 7 and then 12 are moved to the end, 12 too because it must follow
    // 7's new id. With fewer than two entries nothing moves.
    int inOrder = 1;
    while (inOrder < order.size() && order[inOrder - 1] < order[inOrder])
        ++inOrder;
    QSet<std::uint32_t>& running = m_running[crc];
    for (int i = inOrder; i < order.size(); ++i) {
        const ResultOf<std::uint32_t> moved = m_records.moveCheatToEnd(order[i]);
        if (!moved)
            return Result::failure(Result::databaseFailure("changed", moved.reason));
        // running follows the new ids, so keepOnlyRunning still finds the moved cheats.
        running.remove(order[i]);
        running.insert(moved.value);
    }
    m_keys.remove(crc); // the ids changed
    // With the order dropped, a second call moves nothing until more files are read.
    m_runOrder.remove(crc);
    return Result::success();
}

void PnachImport::skip(const QString& path, const QString& reason)
{
    m_results.append(skipped(path, reason));
}

void PnachImport::importPaths(const QStringList& paths,
                              const std::function<void(const QString&)>& beforeEach)
{
    QList<PnachImportResult> unusable;
    const QStringList files = pnachFiles(paths, &unusable);
    m_results.append(unusable);
    for (const QString& file : files) {
        if (beforeEach)
            beforeEach(file);
        importFile(file);
    }
}

bool PnachImport::finish()
{
    return m_batch.finish(m_results);
}

void PnachImport::cancel()
{
    m_batch.cancel(m_results);
}

QStringList PnachImport::skippedLines() const
{
    return Result::failureLines(m_results);
}

QStringList PnachImport::problemLines() const
{
    QStringList lines;
    // Problems are listed only for files that were read; a skipped file shows in skippedLines
    // instead.
    for (const PnachImportResult& result : m_results) {
        if (!result.ok)
            continue;
        for (const CodeProblem& problem : result.problems)
            lines << QString("%1, line %2: %3 (%4)")
                         .arg(result.path)
                         .arg(problem.line)
                         .arg(CodeLines::trimmed(problem.text), problem.reason);
    }
    return lines;
}

QStringList PnachImport::pnachFiles(const QStringList& paths,
                                    QList<PnachImportResult>* skippedPaths)
{
    QStringList files;
    QSet<QString> seen;
    const auto take = [&](const QFileInfo& info) {
        // Keyed by absolute path, so a file named both directly and through its folder is imported
        // once, under the path first given.
        if (!seen.contains(info.absoluteFilePath())) {
            seen.insert(info.absoluteFilePath());
            files << info.filePath();
        }
    };
    const auto refuse = [&](const QString& path, const QString& reason) {
        if (skippedPaths)
            skippedPaths->append(skipped(path, reason));
    };

    for (const QString& path : paths) {
        const QFileInfo info(path);
        if (info.isDir()) {
            // Links to folders are not followed: they may lead back up the tree.
            QDirIterator entries(
                path, QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System,
                QDirIterator::Subdirectories);
            QList<QFileInfo> found;
            // A folder that cannot be read is passed over by the search without a word;
            // its files would be missing from the import unsaid.
            if (!QDir(path).isReadable())
                refuse(path, QStringLiteral("The folder could not be read: its files were not "
                                            "imported."));
            while (entries.hasNext()) {
                entries.next();
                const QFileInfo entry = entries.fileInfo();
                // Linked folders are not searched, so their readability is not reported.
                if (entry.isDir() && !entry.isSymLink() && !QDir(entry.filePath()).isReadable())
                    refuse(entry.filePath(), QStringLiteral("The folder could not be read: its "
                                                            "files were not imported."));
                // Tested by name only: a folder called "x.pnach" is found here and refused below.
                if (isPnachName(entries.fileName()))
                    found << entry;
            }
            // Within a folder a game's files come in the order PCSX2 reads them (serial
            // form first), so that the first section of a name is the one it runs.
            const auto order = [](const QFileInfo& item) {
                // Sorts by folder, then by crc (or by the name, for a file loaded for no game),
                // then serial form first, then by name: in one folder "SLUS-20946_ADF1240C.pnach"
                // comes before "ADF1240C.pnach".
                const PnachFolder::LoadedFile file = PnachFolder::loadedAs(item.fileName());
                return std::make_tuple(item.path(), file.crc.isEmpty() ? item.fileName() : file.crc,
                                       file.withSerial ? 0 : 1, item.fileName());
            };
            std::sort(found.begin(), found.end(),
                      [&](const QFileInfo& a, const QFileInfo& b) { return order(a) < order(b); });
            for (const QFileInfo& entry : found) {
                if (entry.isFile())
                    take(entry);
                else
                    refuse(entry.filePath(), notARegularFile(entry));
            }
        } else if (!info.exists() && !info.isSymLink()) {
            // A link that leads nowhere does not exist but is a link, so it skips this branch and,
            // when named .pnach, is refused below as not a regular file.
            refuse(path, QStringLiteral("It does not exist."));
        } else if (!isPnachName(info.fileName())) {
            refuse(path, QStringLiteral("It is not a .pnach file."));
        } else if (info.isFile()) {
            take(info);
        } else {
            refuse(path, notARegularFile(info));
        }
    }
    return files;
}
