#include "files/NkrFile.h"

#include "db/Cheat.h"
#include "db/Database.h"
#include "db/RecordWriter.h"
#include "files/CodeLines.h"
#include "files/CrcFileName.h"
#include "files/NkrImport.h"

#include <QFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryFile>
#include <QTextStream>
#include <QVariant>
#include <filesystem>
#include <system_error>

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

// The crc names the file; an empty one, or dots alone, names no game's file either.
bool usableAsFileName(const QString& crc)
{
    return !crc.isEmpty() && crc != QLatin1String(".") && crc != QLatin1String("..") &&
           CrcFileName::staysInFolder(crc);
}

// Replaces path with bytes whole or not at all: the bytes go to a scratch file next
// to it, which is then renamed over it. The rename is atomic, so no half-written file
// is ever seen under the name. Unlike QSaveFile this does not wait for the disk after
// each file, which would make an export of many games take seconds.
bool replaceFile(const QString& path, const QByteArray& bytes, QString* error)
{
    QTemporaryFile scratch(path + ".XXXXXX");
    if (!scratch.open() || scratch.write(bytes) != bytes.size() || !scratch.flush()) {
        if (error)
            *error = scratch.errorString();
        return false;
    }
    // Shared like any file the user saves, or as the file it replaces was.
    scratch.setPermissions(QFile::exists(path)
                               ? QFile::permissions(path)
                               : QFile::ReadOwner | QFile::WriteOwner | QFile::ReadUser |
                                     QFile::WriteUser | QFile::ReadGroup | QFile::ReadOther);
    scratch.close();
#ifdef Q_OS_WIN
    const std::filesystem::path from(scratch.fileName().toStdWString());
    const std::filesystem::path to(path.toStdWString());
#else
    const std::filesystem::path from(QFile::encodeName(scratch.fileName()).toStdString());
    const std::filesystem::path to(QFile::encodeName(path).toStdString());
#endif
    std::error_code failure;
    std::filesystem::rename(from, to, failure);
    if (failure) {
        if (error)
            *error = QString::fromLocal8Bit(failure.message().c_str());
        return false;
    }
    scratch.setAutoRemove(false);
    return true;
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
    QString text = "Name: " + game.getName() + '\n' + "CRC: " + game.getCrc();
    while (select.next()) {
        text += "\n\n" + select.value(0).toString();
        const QStringList lines = CodeLines::split(select.value(1).toString());
        for (const QString& line : lines)
            text += '\n' + CodeLines::toNkr(line);
    }
    select.finish();
    // The system's 8-bit code page, as a text stream would write it; LF only.
    return replaceFile(path, text.toLocal8Bit(), error);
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
    QString dbError = QStringLiteral("The cheat database cannot be opened.");
    const bool ready = db.isOpen() && prepareSelect(select, &dbError);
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
            failure.reason = CrcFileName::refusal();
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
    NkrImport import;
    const NkrReadResult result = import.importFile(path);
    import.finish();
    return import.results().value(0, result);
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

QString NkrFile::listForMessage(const QStringList& lines)
{
    // A box taller than the screen would hide its own button.
    const int shown = 15;
    QStringList list = lines.mid(0, shown);
    if (lines.size() > shown)
        list << QString("... and %1 more").arg(lines.size() - shown);
    return list.join('\n');
}

QString NkrFile::exportFailures(const QList<NkrExportFailure>& failures)
{
    QStringList lines;
    for (const NkrExportFailure& failure : failures)
        lines << failure.game.getName() + " [" + failure.game.getCrc() + "] to " + failure.path +
                     ": " + failure.reason;
    return listForMessage(lines);
}
