#pragma once

#include "app/data/Result.h"
#include "files/PnachFolder.h"

#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

// What a take-over of the cheats folder did.
struct TakeOverResult : Result
{
    bool cancelled = false;
    int files = 0;       // files imported and moved into the backup folder
    int switchedOn = 0;  // cheats that run, now switched on
    int switchedOff = 0; // cheats switched on in NKR that did not run, now switched off
    int repeatedSections = 0;
    int descriptionLines = 0;
    QString backupFolder;    // where the files taken over are kept
    QStringList notImported; // "<path>: <reason>", left where they are
    QStringList notReplaced; // "<path>: <reason>", imported but left where they are
    QStringList problems;    // lines PCSX2 drops, "<path>, line <n>: <line> (<reason>)"
};

// Takes the PCSX2 cheats folder over without changing what the emulator runs: every
// file PCSX2 loads for a game is imported, its cheats switched on exactly when the
// emulator runs them (see PnachImport), and cheats switched on in NKR that did not run
// are switched off; then the files are moved into a time-stamped folder under
// "fusion/" and NKR writes the game's own file from the ticks. The folder then holds
// one NKR file per game, and the emulator runs the same commands as before.
//
// Only games with a file NKR did not write as it is now (another tool's, one changed
// by hand, one beside NKR's) are taken over; a game with only NKR's unchanged file is
// left alone. A file that cannot be imported stays where it is, and so do the other
// files of its game, which keep running beside it.
class CheatsFolderTakeOver
{
public:
    // crc: only that game's files (8 hex digits, either case); all games when empty.
    explicit CheatsFolderTakeOver(const QString& cheatsFolder,
                                  const QDateTime& now = QDateTime::currentDateTime(),
                                  const QString& crc = QString());

    // The files to take over, full paths in the order PCSX2 reads them.
    QStringList files() const { return m_paths; }
    // "fusion/cheats_<yyyyMMdd_HHmmss>" in the application folder (made unique).
    QString backupFolder() const { return m_backupFolder; }

    // progress(done, path) runs before each file is read and each game is written; it
    // returns false to stop, which undoes the import and leaves the folder as it was.
    TakeOverResult run(const std::function<bool(int, const QString&)>& progress = {});

    // Whether the folder holds a file PCSX2 loads that NKR did not write: one not named
    // "<CRC>.pnach", or without NKR's banner.
    static bool hasFilesToTakeOver(const QString& cheatsFolder);

private:
    QString m_folder;
    QString m_backupFolder;
    QStringList m_crcs;  // the games taken over, in the order of their files
    QStringList m_paths; // all their files
};
