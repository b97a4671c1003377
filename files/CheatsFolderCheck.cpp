/*
 * Compares the PCSX2 cheats folder with the library and reports each disagreement as a
 * FolderMismatch. run first makes sure the folder exists, then reads the games and their ticked
 * cheats from the database. It walks the files PnachFolder says the emulator loads, flagging files
 * for unknown CRCs and files loaded beside a game's own file. It then checks each game's own file
 * against its ticks: by the state PnachFolder reports, and for NKR's files by comparing the bytes
 * with what the writer would produce now. FolderMismatch::text turns each finding into a report
 * line.
 */
#include "files/CheatsFolderCheck.h"

#include "db/Database.h"
#include "files/BoundedFile.h"
#include "files/PnachFolder.h"
#include "files/PnachReader.h"
#include "files/PnachWriter.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>

namespace {
// What runs from NKR's file: everything after its title line, which only names the game.
QByteArray withoutTitle(const QByteArray& bytes)
{
    // Without a newline there is no body, so the result is empty. For example, "title\nabc" gives
    // "abc".
    const int end = bytes.indexOf('\n');
    return end < 0 ? QByteArray() : bytes.mid(end + 1);
}
} // namespace

QString FolderMismatch::text() const
{
    switch (kind) {
    case Kind::Stale:
        return path +
               ": does not hold the cheats switched on in NKR. Write it again (Save & Quit in "
               "the game's cheat window, or Write all .pnach files).";
    case Kind::Foreign:
        return path +
               ": not written by NKR; it runs, whatever the ticks say. Take the cheats folder "
               "over, or Save & Quit in the game's cheat window to import or replace it.";
    case Kind::Edited:
        return path +
               ": changed since NKR wrote it. Save & Quit in the game's cheat window imports "
               "the change first or replaces it after a backup.";
    case Kind::Beside:
        return path +
               ": loaded for the same game beside NKR's file; its lines outside sections run "
               "too. Take the cheats folder over to bring them into NKR.";
    case Kind::UnknownGame:
        return path +
               ": PCSX2 loads it for a game the library does not have. Take the cheats folder "
               "over to bring it into NKR.";
    }
    // Reached only for a value outside the listed kinds, since each enumerator returns above.
    return path;
}

FolderCheck CheatsFolderCheck::run(const QString& cheatsFolder)
{
    FolderCheck check;
    // With no usable folder the check stops with only error set, so games and cheatsOn stay 0 and
    // matches() is false.
    if (cheatsFolder.isEmpty() || !QFileInfo(cheatsFolder).isDir()) {
        check.error = cheatsFolder.isEmpty()
                          ? QStringLiteral("The PCSX2 cheats folder is not set. Choose it in the "
                                           "settings.")
                          : "The PCSX2 cheats folder " + cheatsFolder + " does not exist.";
        return check;
    }
    const QString folder = QDir::cleanPath(cheatsFolder);
    // The cheats are read only after the games were read; otherwise the games' failure is carried
    // forward, so the single test below covers both reads.
    const ResultOf<QList<Game>> readGames = dbReadGames();
    const ResultOf<QHash<QString, QList<Cheat>>> readCheats =
        readGames ? dbReadEnabledCheats()
                  : ResultOf<QHash<QString, QList<Cheat>>>::failure(readGames);
    if (!readCheats) {
        check.error = readCheats.reason;
        return check;
    }
    const QList<Game>& games = readGames.value;
    const QHash<QString, QList<Cheat>>& enabled = readCheats.value;
    check.games = games.size();
    QHash<QString, Game> byCrc; // upper case: the emulator matches either case
    for (const Game& game : qAsConst(games)) {
        byCrc.insert(game.getCrc().toUpper(), game);
        // The ticked cheats are looked up under the CRC as stored, not upper-cased.
        check.cheatsOn += enabled.value(game.getCrc()).size();
    }

    // Every file the emulator loads: another tool's files, and those of unknown games.
    QHash<QString, bool> ownSeen;
    const QList<PnachFolder::LoadedFile> loaded = PnachFolder::loadedFiles(folder);
    for (const PnachFolder::LoadedFile& file : loaded) {
        const QString path = folder + "/" + file.name;
        const auto game = byCrc.constFind(file.crc);
        if (game == byCrc.constEnd()) {
            check.mismatches << FolderMismatch{FolderMismatch::Kind::UnknownGame, file.crc, path};
            continue;
        }
        // Only a name made of the stored CRC exactly plus ".pnach" counts as the game's own file;
        // any other loaded name for that CRC, including one differing only in case, is reported as
        // Beside.
        if (file.name == game->getCrc() + ".pnach") {
            ownSeen.insert(file.crc, true);
            continue;
        }
        check.mismatches << FolderMismatch{FolderMismatch::Kind::Beside, game->getCrc(), path};
    }

    // Each game's own file against its ticks.
    for (const Game& game : qAsConst(games)) {
        const QList<Cheat> cheats = enabled.value(game.getCrc());
        const QString path = folder + "/" + game.getCrc() + ".pnach";
        // With no own file loaded, a game is stale only when it has cheats ticked; a game with
        // none ticked and no file agrees with the folder.
        if (!ownSeen.contains(game.getCrc().toUpper())) {
            if (!cheats.isEmpty())
                check.mismatches << FolderMismatch{FolderMismatch::Kind::Stale, game.getCrc(),
                                                   path};
            continue;
        }
        switch (PnachFolder::stateOf(path)) {
        case PnachFolder::FileState::Absent:
            break;
        case PnachFolder::FileState::Foreign:
            check.mismatches << FolderMismatch{FolderMismatch::Kind::Foreign, game.getCrc(), path};
            break;
        case PnachFolder::FileState::Edited:
            check.mismatches << FolderMismatch{FolderMismatch::Kind::Edited, game.getCrc(), path};
            break;
        case PnachFolder::FileState::Nkr: {
            // A file that cannot be read counts as Stale. The title lines are dropped from both
            // sides, so a file whose only difference is its title line still matches.
            const ResultOf<QByteArray> bytes = BoundedFile::read(path, PnachReader::maxFileSize);
            if (!bytes || withoutTitle(bytes.value) != withoutTitle(pnachFileContent(game, cheats)))
                check.mismatches << FolderMismatch{FolderMismatch::Kind::Stale, game.getCrc(),
                                                   path};
            break;
        }
        }
    }
    return check;
}
