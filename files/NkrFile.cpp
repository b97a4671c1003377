#include "files/NkrFile.h"

#include "db/Cheat.h"
#include "db/Database.h"
#include "db/RecordWriter.h"
#include "files/AtomicFile.h"
#include "files/CodeLines.h"
#include "files/CrcFileName.h"

#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QTextStream>
#include <QVariant>

namespace {
const char* const selectCheats = "SELECT desc, lines FROM `Cheats` WHERE crc=? ORDER BY id";

QString prepareSelect(QSqlQuery& select)
{
    select.setForwardOnly(true);
    if (select.prepare(selectCheats))
        return QString();
    return Result::databaseFailure("read", select.lastError());
}

Result writeWith(QSqlQuery& select, const QString& path, const Game& game)
{
    select.bindValue(0, game.getCrc().isNull() ? QString("") : game.getCrc());
    // A file with the game but without its cheats would pass for a complete one.
    if (!select.exec())
        return Result::failure(Result::databaseFailure("read", select.lastError()), path);
    QString text = "Name: " + game.getName() + '\n' + "CRC: " + game.getCrc();
    int cheats = 0;
    while (select.next()) {
        ++cheats;
        text += "\n\n" + select.value(0).toString();
        const QStringList lines = CodeLines::split(select.value(1).toString());
        for (const QString& line : lines)
            text += '\n' + line.left(8) + ' ' + line.right(8);
    }
    const bool readAll = !select.lastError().isValid();
    const QString readError = Result::databaseFailure("read", select.lastError());
    select.finish();
    if (!readAll)
        return Result::failure(readError, path);
    // The system's 8-bit code page, as a text stream would write it; LF only.
    Result result = AtomicFile::write(path, text.toLocal8Bit());
    if (result.ok) {
        result.games = 1;
        result.cheats = cheats;
    }
    return result;
}
} // namespace

Result NkrFile::write(const QString& path, const Game& game)
{
    if (!CrcFileName::isUsable(game.getCrc()))
        return Result::failure(CrcFileName::refusal(), path);
    QSqlDatabase db = databaseConnection();
    if (!db.isOpen())
        return Result::failure(Result::databaseFailure("opened", db.lastError()), path);
    QSqlQuery select(db);
    const QString error = prepareSelect(select);
    if (!error.isEmpty())
        return Result::failure(error, path);
    return writeWith(select, path, game);
}

Result NkrFile::exportGames(const QString& folder, const QList<Game>& games,
                            QList<NkrExportFailure>* failures,
                            const std::function<void(const Game&)>& beforeEach)
{
    Result total = Result::success(folder);
    QSqlDatabase db = databaseConnection();
    QSqlQuery select(db);
    QString dbError =
        db.isOpen() ? prepareSelect(select) : Result::databaseFailure("opened", db.lastError());
    // One read transaction for all games: a consistent picture, and the database is
    // locked once instead of once per game.
    const bool transaction = dbError.isEmpty() && db.transaction();

    for (const Game& game : games) {
        if (beforeEach)
            beforeEach(game);
        const QString path = folder + "/" + game.getCrc() + ".nkr";
        Result result;
        if (!dbError.isEmpty())
            result = Result::failure(dbError, path);
        else if (!CrcFileName::isUsable(game.getCrc()))
            result = Result::failure(CrcFileName::refusal(), path);
        else
            result = writeWith(select, path, game);
        if (result.ok) {
            total.games += result.games;
            total.cheats += result.cheats;
            continue;
        }
        total.ok = false;
        if (failures)
            failures->append({game, result});
    }

    if (transaction)
        db.commit();
    return total;
}

NkrReadResult NkrFile::addToDatabase(const QString& path, RecordWriter& records)
{
    NkrReadResult result;
    result.path = path;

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
        result.games = records.insertGame(result.game) ? 1 : 0;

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
            ++result.cheats;
    }

    if (records.hasFailed() || !records.releaseSavepoint()) {
        records.rollbackToSavepoint();
        result.reason = Result::databaseFailure("changed", records.error());
        records.clearError();
        result.games = 0;
        result.cheats = 0;
        return result;
    }
    result.ok = true;
    return result;
}
