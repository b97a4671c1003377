/*
 * Answers what NKR needs to know about the PCSX2 cheats folder through static functions that share
 * no state: the path of a game's own file, whether NKR wrote a file and whether it changed since,
 * which names the emulator loads for a CRC, and where a file is kept before it is replaced.
 * stateOf checks in turn that a file is there, that NKR wrote it and that its bytes still match
 * the record. moveAway builds on backUp and removes the original only once the copy exists.
 * gamesWithFiles reads the database only when the folder holds a .pnach name.
 */
#include "files/PnachFolder.h"

#include "app/data/AppPaths.h"
#include "app/data/Settings.h"
#include "db/Database.h"
#include "db/WrittenFiles.h"
#include "files/BoundedFile.h"
#include "files/CrcFileName.h"
#include "files/PnachReader.h"
#include "files/PnachWriter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSet>
#include <algorithm>

QString PnachFolder::fileFor(const QString& crc)
{
    const QString folder = readPath();
    // An unset folder gives an empty path rather than "/<crc>.pnach", which would point at the
    // root of the file system.
    return folder.isEmpty() ? QString() : folder + "/" + crc + ".pnach";
}

PnachFolder::FileState PnachFolder::stateOf(const QString& path)
{
    if (!QFileInfo(path).isFile())
        return FileState::Absent;
    // A file with no record of being written by NKR is Foreign before any of its bytes are read.
    if (!isWrittenByNkr(path))
        return FileState::Foreign;
    const ResultOf<QByteArray> bytes = BoundedFile::read(path, PnachReader::maxFileSize);
    // A file that is too large for the reader's limit, or that fails to read, counts as Foreign as
    // well.
    if (!bytes)
        return FileState::Foreign;
    // Only a Different match makes the file Edited; every other answer of compare counts as
    // unchanged.
    return WrittenFiles::compare(path, bytes.value) == WrittenFiles::Match::Different
               ? FileState::Edited
               : FileState::Nkr;
}

PnachFolder::LoadedFile PnachFolder::loadedAs(const QString& fileName)
{
    // A name that starts with 8 hex digits is the CRC form: no serial looks like that.
    static const QRegularExpression crcForm("^([0-9A-Fa-f]{8}).*\\.pnach$",
                                            QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression serialForm("^[^_]+_([0-9A-Fa-f]{8}).*\\.pnach$",
                                               QRegularExpression::CaseInsensitiveOption);
    LoadedFile file;
    file.name = fileName;
    // The CRC form is tried first: "ADF1240C.pnach" gives crc ADF1240C without serial;
    // "SLUS-20946_ADF1240C.pnach" fails it at the S and takes the serial form, withSerial true;
    // "readme.pnach" matches neither and keeps an empty crc.
    QRegularExpressionMatch match = crcForm.match(fileName);
    if (!match.hasMatch()) {
        match = serialForm.match(fileName);
        file.withSerial = match.hasMatch();
    }
    // Upper case, so "adf1240c.pnach" and "ADF1240C.pnach" give the same crc to sort and group by.
    if (match.hasMatch())
        file.crc = match.captured(1).toUpper();
    return file;
}

QList<PnachFolder::LoadedFile> PnachFolder::loadedFiles(const QString& folder)
{
    QList<LoadedFile> files;
    if (folder.isEmpty())
        return files;
    const QStringList names =
        QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    for (const QString& name : names) {
        const LoadedFile file = loadedAs(name);
        if (!file.crc.isEmpty())
            files << file;
    }
    // Stable, so the name order that entryList gave stays within the files of one crc and one
    // form.
    std::stable_sort(files.begin(), files.end(), [](const LoadedFile& a, const LoadedFile& b) {
        if (a.crc != b.crc)
            return a.crc < b.crc;
        return a.withSerial && !b.withSerial;
    });
    return files;
}

QStringList PnachFolder::otherLoadedFiles(const QString& folder, const QString& crc)
{
    if (folder.isEmpty() || !CrcFileName::isValid(crc))
        return {};
    // PCSX2 only looks into the folder itself, and the serial it tries is the game's
    // own; any serial-shaped prefix stands for it here.
    const QRegularExpression loaded("^(?:[^_]+_)?" + QRegularExpression::escape(crc) +
                                        ".*\\.pnach$",
                                    QRegularExpression::CaseInsensitiveOption);
    const QString own = crc + ".pnach";
    const QStringList names =
        QDir(folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    // On a file system that ignores case, NKR's file may be listed under another case;
    // it is NKR's own when no entry has the exact name.
    const bool exact = names.contains(own);
    bool ownSeen = false;
    QStringList others;
    for (const QString& name : names) {
        if (!loaded.match(name).hasMatch())
            continue;
        // When the exact name is listed, only that entry is NKR's, and a case variant such as
        // "adf1240c.pnach" is reported as another file; otherwise the first case variant in name
        // order is taken as NKR's own.
        if (name.compare(own, Qt::CaseInsensitive) == 0 && (exact ? name == own : !ownSeen)) {
            ownSeen = true;
            continue;
        }
        others << name;
    }
    return others;
}

Result PnachFolder::backUp(const QString& path, const QString& crc, const QDateTime& now)
{
    if (!CrcFileName::isUsable(crc))
        return Result::failure(CrcFileName::refusal(), path);
    const QString folder = AppPaths::path("/fusion");
    const QString stem = folder + "/" + crc + "_" + now.toString("yyyyMMdd_HHmmss");
    QString copy = stem + ".pnach";
    // QFileInfo::exists is false for a link that leads nowhere, so links are checked apart; when
    // "<crc>_<stamp>.pnach" is taken the copy becomes "<crc>_<stamp>_2.pnach", then "_3".
    for (int n = 2; QFileInfo::exists(copy) || QFileInfo(copy).isSymLink(); ++n)
        copy = stem + "_" + QString::number(n) + ".pnach";
    // The result of mkpath is not checked: a folder that could not be made shows up as the copy's
    // failure.
    QDir().mkpath(folder);
    QFile file(path);
    if (!file.copy(copy))
        return Result::failure(
            "The file could not be copied to " + copy + ": " + file.errorString(), copy);
    return Result::success(copy);
}

Result PnachFolder::moveAway(const QString& path, const QString& crc, const QDateTime& now)
{
    const Result copy = backUp(path, crc, now);
    if (!copy.ok)
        return copy;
    QFile file(path);
    // The copy is made first, so a failed removal leaves two files, and the message names the
    // copy.
    if (!file.remove())
        return Result::failure("It was copied to " + copy.path +
                                   " but could not be removed: " + file.errorString(),
                               copy.path);
    WrittenFiles::forget(path);
    return copy;
}

ResultOf<QList<Game>> PnachFolder::gamesWithFiles(const QString& folder)
{
    QSet<QString> names;
    if (!folder.isEmpty()) {
        const QStringList entries = QDir(folder).entryList(
            {QStringLiteral("*.pnach")}, QDir::Files | QDir::Hidden | QDir::System);
        for (const QString& name : entries)
            names.insert(name);
    }
    if (names.isEmpty())
        return ResultOf<QList<Game>>::success({});
    const ResultOf<QList<Game>> read = dbReadGames();
    if (!read)
        return read;
    QList<Game> games;
    for (const Game& game : read.value) {
        // An exact match on "<CRC>.pnach": serial-form names and other spellings of case are not
        // counted.
        if (names.contains(game.getCrc() + QStringLiteral(".pnach")))
            games << game;
    }
    return ResultOf<QList<Game>>::success(std::move(games));
}
