#include "files/PnachImport.h"

#include "db/Statements.h"

#include "files/CodeLines.h"
#include "files/CrcFileName.h"
#include "files/PnachReader.h"

#include <QDir>
#include <QDirIterator>
#include <QFileInfo>
#include <algorithm>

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

PnachImport::PnachImport() = default;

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
    QString reason;
    const QString crc = m_records.storedCrc(CrcFileName::fromFileName(info.fileName(), &reason));
    if (crc.isEmpty())
        return skipped(path, reason);
    const PnachContent content = PnachReader::read(path);
    if (!content.rejected.isEmpty())
        return skipped(path, content.rejected);

    PnachImportResult result;
    result.path = path;
    result.problems = content.problems;
    result.game =
        Game(content.gameTitle.isEmpty() ? info.completeBaseName() : content.gameTitle, crc);

    if (!m_records.savepoint()) {
        result = skipped(path, Result::databaseFailure("changed", m_records.error()));
        m_records.clearError();
        return result;
    }
    if (!m_records.gameExists(crc) && !m_records.hasFailed())
        result.games = m_records.insertGame(result.game) ? 1 : 0;
    if (!m_keys.contains(crc) && !m_records.hasFailed()) {
        QSet<Key> keys;
        const QList<Cheat> stored = m_records.cheatsOfGame(crc);
        for (const Cheat& cheat : stored)
            keys.insert(keyOf(cheat.getDesc(), cheat.getLines()));
        m_keys.insert(crc, keys);
    }
    for (const PnachCheat& cheat : content.cheats) {
        if (m_records.hasFailed())
            break;
        const Key key = keyOf(cheat.title, cheat.code);
        QSet<Key>& keys = m_keys[crc];
        if (keys.contains(key))
            continue;
        if (m_records.insertCheat(Cheat(0, crc, cheat.title, cheat.code, false))) {
            keys.insert(key);
            ++result.cheats;
        }
    }

    if (m_records.hasFailed() || !m_records.releaseSavepoint()) {
        m_records.rollbackToSavepoint();
        // The keys of the cheats just undone must not stop them next time.
        m_keys.remove(crc);
        const QString error = m_records.error();
        m_records.clearError();
        const Game game = result.game;
        result = skipped(path, Result::databaseFailure("changed", error));
        result.game = game;
        return result;
    }
    result.ok = true;
    return result;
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
            while (entries.hasNext()) {
                entries.next();
                if (isPnachName(entries.fileName()))
                    found << entries.fileInfo();
            }
            std::sort(found.begin(), found.end(), [](const QFileInfo& a, const QFileInfo& b) {
                return a.filePath() < b.filePath();
            });
            for (const QFileInfo& entry : found) {
                if (entry.isFile())
                    take(entry);
                else
                    refuse(entry.filePath(), notARegularFile(entry));
            }
        } else if (!info.exists() && !info.isSymLink()) {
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
