#include "files/NkrFile.h"

#include "db/Cheat.h"
#include "db/Database.h"
#include "db/RecordWriter.h"
#include "files/CodeLines.h"

#include <QFile>
#include <QSaveFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QTextStream>
#include <QVariant>

namespace {
const char* const selectCheats = "SELECT desc, lines FROM `Cheats` WHERE crc=? ORDER BY id";

bool prepareSelect(QSqlQuery& select, QString* error)
{
    select.setForwardOnly(true);
    if (select.prepare(selectCheats))
        return true;
    if (error)
        *error = QStringLiteral("The cheat database cannot be read: ") + select.lastError().text();
    return false;
}

// The crc names the file: one that reaches out of the chosen folder is refused.
bool usableAsFileName(const QString& crc)
{
    return !crc.isEmpty() && crc != QLatin1String(".") && crc != QLatin1String("..") &&
           !crc.contains(QLatin1Char('/')) && !crc.contains(QLatin1Char('\\'));
}

bool writeWith(QSqlQuery& select, const QString& path, const Game& game, QString* error)
{
    select.bindValue(0, game.getCrc().isNull() ? QString("") : game.getCrc());
    if (!select.exec()) {
        // A file with the game but without its cheats would pass for a complete one.
        if (error)
            *error =
                QStringLiteral("The cheat database cannot be read: ") + select.lastError().text();
        return false;
    }

    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        select.finish();
        if (error)
            *error = file.errorString();
        return false;
    }
    {
        // No text mode: every line end is a single LF on every system.
        QTextStream out(&file);
        out << "Name: " << game.getName() << '\n' << "CRC: " << game.getCrc();
        while (select.next()) {
            out << "\n\n" << select.value(0).toString();
            const QStringList lines = CodeLines::split(select.value(1).toString());
            for (const QString& line : lines)
                out << '\n' << line.left(8) << ' ' << line.right(8);
        }
        out.flush();
        if (out.status() != QTextStream::Ok)
            file.cancelWriting();
    }
    select.finish();
    if (!file.commit()) {
        if (error)
            *error = file.errorString();
        return false;
    }
    return true;
}
} // namespace

bool NkrFile::write(const QString& path, const Game& game, QString* error)
{
    QSqlDatabase db = databaseConnection();
    if (!db.isOpen()) {
        if (error)
            *error = QStringLiteral("The cheat database cannot be opened.");
        return false;
    }
    QSqlQuery select(db);
    return prepareSelect(select, error) && writeWith(select, path, game, error);
}

QList<NkrExportFailure> NkrFile::exportGames(const QString& folder, const QList<Game>& games,
                                             const std::function<void(const Game&)>& beforeEach)
{
    QList<NkrExportFailure> failures;
    QSqlDatabase db = databaseConnection();
    QSqlQuery select(db);
    QString dbError;
    const bool ready = db.isOpen() ? prepareSelect(select, &dbError)
                                   : (dbError = "The cheat database cannot be opened.", false);
    // One read transaction for all games: a consistent picture, and the database is
    // locked once instead of once per game.
    const bool transaction = ready && db.transaction();

    for (const Game& game : games) {
        if (beforeEach)
            beforeEach(game);
        NkrExportFailure failure{game, folder + "/" + game.getCrc() + ".nkr", QString()};
        if (!ready)
            failure.reason = dbError;
        else if (!usableAsFileName(game.getCrc()))
            failure.reason = QStringLiteral("The CRC cannot be used as a file name.");
        else if (writeWith(select, failure.path, game, &failure.reason))
            continue;
        failures.append(failure);
    }

    if (transaction)
        db.commit();
    return failures;
}

NkrReadResult NkrFile::import(const QString& path)
{
    return importFiles({path}).value(0);
}

QList<NkrReadResult>
NkrFile::importFiles(const QStringList& paths,
                     const std::function<void(const NkrReadResult&)>& afterEach)
{
    QList<NkrReadResult> results;
    RecordWriter records;
    const bool transaction = records.begin();
    for (const QString& path : paths) {
        NkrReadResult result;
        if (!records.isReady()) {
            result.path = path;
            result.skipped = true;
            result.reason = records.error();
        } else {
            result = read(path, records);
        }
        results.append(result);
        if (afterEach)
            afterEach(result);
    }
    if (transaction && !records.commit()) {
        for (NkrReadResult& result : results) {
            if (result.skipped)
                continue;
            result.skipped = true;
            result.reason =
                QStringLiteral("The cheat database could not be saved: ") + records.error();
            result.gameAdded = false;
            result.cheatsAdded = 0;
        }
    }
    return results;
}

NkrReadResult NkrFile::read(const QString& path, RecordWriter& records)
{
    NkrReadResult result;
    result.path = path;
    result.skipped = true;

    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        result.reason = file.errorString();
        return result;
    }
    QTextStream in(&file);
    if (in.atEnd()) {
        result.reason = QStringLiteral("The file is empty.");
        return result;
    }
    // The labels "Name: " and "CRC: " are cut by length, whatever they say.
    const QString name = in.readLine().mid(6);
    if (in.atEnd()) {
        result.reason = QStringLiteral("The file has no CRC line.");
        return result;
    }
    const QString crc = in.readLine().mid(5);
    result.game = Game(name, crc);
    if (crc.isEmpty()) {
        result.reason = QStringLiteral("The file has no CRC.");
        return result;
    }

    if (!records.savepoint()) {
        result.reason = records.error();
        records.clearError();
        return result;
    }
    if (!records.gameExists(crc) && !records.hasFailed())
        result.gameAdded = records.insertGame(result.game);

    in.readLine(); // the empty line before the first cheat
    while (!in.atEnd() && !records.hasFailed()) {
        const QString desc = in.readLine();
        QString code;
        for (QString line = in.readLine(); !line.isEmpty(); line = in.readLine())
            code += line + '\n';
        code.chop(1);
        // Blank lines at the end of a hand-made file are no cheat.
        if (desc.isEmpty() && code.isEmpty())
            continue;
        if (!records.cheatExists(crc, code) && !records.hasFailed() &&
            records.insertCheat(Cheat(0, crc, desc, code, false)))
            ++result.cheatsAdded;
    }

    if (records.hasFailed() || !records.releaseSavepoint()) {
        records.rollbackToSavepoint();
        result.reason =
            QStringLiteral("The cheat database could not be changed: ") + records.error();
        records.clearError();
        result.gameAdded = false;
        result.cheatsAdded = 0;
        return result;
    }
    result.skipped = false;
    return result;
}

QString NkrFile::skippedSummary(const QList<NkrReadResult>& results)
{
    QStringList lines;
    for (const NkrReadResult& result : results) {
        if (result.skipped)
            lines << result.path + " (" + result.reason + ")";
    }
    return lines.join('\n');
}
