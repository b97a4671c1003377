#include "files/NkrFile.h"

#include "db/Cheat.h"
#include "db/Database.h"
#include "db/RecordWriter.h"
#include "db/Statements.h"
#include "files/AtomicFile.h"
#include "files/BoundedFile.h"
#include "files/CodeCheck.h"
#include "files/CodeLines.h"
#include "files/CrcFileName.h"

#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>
#include <algorithm>

namespace {
// A code line as the file holds it. The reader takes every line as it is, so only what
// keeps the cheat's meaning is changed: a raw code (two words of 8 hex digits, with or
// without the space between them) is written in its usual form and a "patch=" statement
// trimmed; any other line is written as typed, never cut to its first and last 8
// characters, which would make another code of it. What the reader would take for the
// end of the line must change: an empty line, which would end the cheat, becomes one
// space, and so does a lone CR inside a line.
QString nkrLine(const QString& line)
{
    if (CodeLines::kind(line) != CodeLines::Kind::Other)
        return CodeLines::toNkr(line);
    const QString code = CodeLines::trimmed(line);
    if (code.size() == 16 && std::all_of(code.begin(), code.end(), CodeLines::isHexDigit))
        return CodeLines::toNkr(code);
    if (line.isEmpty())
        return QStringLiteral(" ");
    return QString(line).replace(QLatin1Char('\r'), QLatin1Char(' '));
}

QString prepareSelect(QSqlQuery& select)
{
    select.setForwardOnly(true);
    if (select.prepare(Statements::cheatsOfGame))
        return QString();
    return Result::databaseFailure("read", select.lastError());
}

Result writeWith(QSqlQuery& select, const QString& path, const Game& game)
{
    select.bindValue(0, Statements::text(game.getCrc()));
    // A file with the game but without its cheats would pass for a complete one.
    if (!select.exec())
        return Result::failure(Result::databaseFailure("read", select.lastError()), path);
    QString text = "Name: " + Statements::oneLine(game.getName()) + '\n' + "CRC: " + game.getCrc();
    int cheats = 0;
    int newFormLines = 0;
    while (select.next()) {
        ++cheats;
        text += "\n\n" + Statements::oneLine(select.value(0).toString());
        const QStringList lines = CodeLines::split(select.value(1).toString());
        for (const QString& line : lines) {
            const CodeLines::Kind kind = CodeLines::kind(line);
            newFormLines += kind == CodeLines::Kind::Patch || kind == CodeLines::Kind::Setting;
            text += '\n' + nkrLine(line);
        }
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
        result.newFormLines = newFormLines;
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
            total.newFormLines += result.newFormLines;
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

namespace {
// Far above any real game (40,000 cheats are about 2 MB); a larger file is no cheat file
// and would only fill the memory.
const qint64 maxFileSize = 64 * 1024 * 1024;

// The lines of a text, ending at LF, CR LF or a lone CR (the old Mac format); a line end
// at the very end adds no empty line.
QStringList splitLines(const QString& text)
{
    QStringList lines;
    int start = 0;
    for (int i = 0; i < text.size(); ++i) {
        const QChar c = text.at(i);
        if (c != QLatin1Char('\n') && c != QLatin1Char('\r'))
            continue;
        lines << text.mid(start, i - start);
        if (c == QLatin1Char('\r') && i + 1 < text.size() && text.at(i + 1) == QLatin1Char('\n'))
            ++i;
        start = i + 1;
    }
    if (start < text.size())
        lines << text.mid(start);
    return lines;
}

} // namespace

NkrReadResult NkrFile::addToDatabase(const QString& path, RecordWriter& records)
{
    NkrReadResult result;
    result.path = path;

    if (!QFileInfo::exists(path)) {
        result.reason = QStringLiteral("The file does not exist.");
        return result;
    }
    QByteArray bytes;
    result.reason = BoundedFile::read(path, maxFileSize, &bytes);
    if (!result.reason.isEmpty())
        return result;
    if (bytes.isEmpty()) {
        result.reason = QStringLiteral("The file is empty.");
        return result;
    }
    if (bytes.contains('\0')) {
        result.reason = QStringLiteral("It is not a cheat file: it holds binary data.");
        return result;
    }
    // Written in the system's 8-bit code page (see write()).
    const QStringList lines = splitLines(QString::fromLocal8Bit(bytes));
    if (lines.isEmpty() || !lines.at(0).startsWith(QLatin1String("Name: "))) {
        result.reason = QStringLiteral("It is not a cheat file: the first line does not begin "
                                       "with \"Name: \".");
        return result;
    }
    const QString name = lines.at(0).mid(6);
    if (lines.size() < 2) {
        result.reason = QStringLiteral("The file has no CRC line.");
        return result;
    }
    if (!lines.at(1).startsWith(QLatin1String("CRC: "))) {
        result.reason = QStringLiteral("It is not a cheat file: the second line does not begin "
                                       "with \"CRC: \".");
        return result;
    }
    const QString read = lines.at(1).mid(5).toUpper();
    result.game = Game(name, read);
    if (read.isEmpty()) {
        result.reason = QStringLiteral("The file has no CRC.");
        return result;
    }
    if (!CrcFileName::isValid(read)) {
        result.reason = QStringLiteral("The CRC is not 8 hexadecimal digits, so PCSX2 could "
                                       "not use its cheats.");
        return result;
    }

    if (!records.savepoint()) {
        result.reason = Result::databaseFailure("changed", records.error());
        records.clearError();
        return result;
    }
    // A game the library holds under the same digits in other letter case is this game.
    const QString crc = records.storedCrc(read);
    if (!records.gameExists(crc) && !records.hasFailed())
        result.games = records.insertGame(result.game) ? 1 : 0;

    // Line 2 is the empty line before the first cheat.
    for (int i = 3; i < lines.size() && !records.hasFailed();) {
        const QString desc = lines.at(i++);
        QString code;
        while (i < lines.size() && !lines.at(i).isEmpty())
            code += lines.at(i++) + '\n';
        ++i; // the empty line after the cheat
        code.chop(1);
        // Blank lines at the end of a hand-made file are no cheat.
        if (desc.isEmpty() && code.isEmpty())
            continue;
        if (records.cheatExists(crc, code)) {
            ++result.duplicates;
        } else if (!records.hasFailed() && records.insertCheat(Cheat(0, crc, desc, code, false))) {
            ++result.cheats;
            result.faultyLines += CodeCheck::checkWritten(code).size();
        }
    }

    if (records.hasFailed() || !records.releaseSavepoint()) {
        records.rollbackToSavepoint();
        result.reason = Result::databaseFailure("changed", records.error());
        records.clearError();
        result.games = 0;
        result.cheats = 0;
        result.duplicates = 0;
        result.faultyLines = 0;
        return result;
    }
    result.ok = true;
    return result;
}
