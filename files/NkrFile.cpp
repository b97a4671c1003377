#include "files/NkrFile.h"

#include "db/Cheat.h"
#include "db/LibraryReader.h"
#include "db/RecordWriter.h"
#include "db/Statements.h"
#include "files/AtomicFile.h"
#include "files/BoundedFile.h"
#include "files/CodeCheck.h"
#include "files/CodeLines.h"
#include "files/CrcFileName.h"

#include <QFile>
#include <QFileInfo>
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

Result writeWith(LibraryReader& reader, const QString& path, const Game& game)
{
    // A file with the game but without its cheats would pass for a complete one.
    const ResultOf<QList<Cheat>> read = reader.cheatsOfGame(game.getCrc());
    if (!read)
        return Result::failure(read.reason, path);
    QString text = "Name: " + Statements::oneLine(game.getName()) + '\n' + "CRC: " + game.getCrc();
    int newFormLines = 0;
    for (const Cheat& cheat : read.value) {
        text += "\n\n" + Statements::oneLine(cheat.getDesc());
        const QStringList lines = CodeLines::split(cheat.getLines());
        for (const QString& line : lines) {
            const CodeLines::Kind kind = CodeLines::kind(line);
            newFormLines += kind == CodeLines::Kind::Patch || kind == CodeLines::Kind::Setting;
            text += '\n' + nkrLine(line);
        }
    }
    // The system's 8-bit code page, as a text stream would write it; LF only.
    Result result = AtomicFile::write(path, text.toLocal8Bit());
    if (result.ok) {
        result.games = 1;
        result.cheats = read.value.size();
        result.newFormLines = newFormLines;
    }
    return result;
}
} // namespace

Result NkrFile::write(const QString& path, const Game& game)
{
    if (!CrcFileName::isUsable(game.getCrc()))
        return Result::failure(CrcFileName::refusal(), path);
    LibraryReader reader;
    return writeWith(reader, path, game);
}

Result NkrFile::exportGames(const QString& folder, const QList<Game>& games,
                            QList<NkrExportFailure>* failures,
                            const std::function<void(const Game&)>& beforeEach)
{
    Result total = Result::success(folder);
    LibraryReader reader;
    // One read transaction for all games: a consistent picture, and the database is
    // locked once instead of once per game.
    reader.holdSnapshot();

    for (const Game& game : games) {
        if (beforeEach)
            beforeEach(game);
        const QString path = folder + "/" + game.getCrc() + ".nkr";
        Result result;
        if (!CrcFileName::isUsable(game.getCrc()))
            result = Result::failure(CrcFileName::refusal(), path);
        else
            result = writeWith(reader, path, game);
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
    const ResultOf<QByteArray> file = BoundedFile::read(path, maxFileSize);
    if (!file) {
        result.reason = file.reason;
        return result;
    }
    const QByteArray& bytes = file.value;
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

    // The whole file under one savepoint: the first failure undoes what it added.
    const Result part = records.savepoint();
    if (!part) {
        result.reason = Result::databaseFailure("changed", part.reason);
        return result;
    }
    const Result stored = [&]() -> Result {
        // A game the library holds under the same digits in other letter case is this game.
        const ResultOf<QString> crc = records.storedCrc(read);
        if (!crc)
            return crc;
        const ResultOf<bool> known = records.gameExists(crc.value);
        if (!known)
            return known;
        if (!known.value) {
            const Result added = records.insertGame(result.game);
            if (!added)
                return added;
            result.games = 1;
        }
        // Line 2 is the empty line before the first cheat.
        for (int i = 3; i < lines.size();) {
            const QString desc = lines.at(i++);
            QString code;
            while (i < lines.size() && !lines.at(i).isEmpty())
                code += lines.at(i++) + '\n';
            ++i; // the empty line after the cheat
            code.chop(1);
            // Blank lines at the end of a hand-made file are no cheat.
            if (desc.isEmpty() && code.isEmpty())
                continue;
            const ResultOf<bool> duplicate = records.cheatExists(crc.value, code);
            if (!duplicate)
                return duplicate;
            if (duplicate.value) {
                ++result.duplicates;
                continue;
            }
            const ResultOf<std::uint32_t> added =
                records.insertCheat(Cheat(0, crc.value, desc, code, false));
            if (!added)
                return added;
            ++result.cheats;
            result.faultyLines += CodeCheck::checkWritten(code).size();
        }
        return records.releaseSavepoint();
    }();

    if (!stored) {
        records.rollbackToSavepoint();
        result.reason = Result::databaseFailure("changed", stored.reason);
        result.games = 0;
        result.cheats = 0;
        result.duplicates = 0;
        result.faultyLines = 0;
        return result;
    }
    result.ok = true;
    return result;
}
