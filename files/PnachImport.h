#pragma once

#include "app/data/Result.h"
#include "db/Game.h"
#include "files/CodeCheck.h"
#include "files/GameSettings.h"
#include "files/ImportBatch.h"

#include <QHash>
#include <QList>
#include <QPair>
#include <QSet>
#include <QString>
#include <QStringList>
#include <cstdint>
#include <functional>
#include <memory>

class QFileInfo;

// What importing one .pnach file did: ok is false when nothing was taken from the file
// (reason says why); games is 1 when its game was added, cheats counts the cheats added.
struct PnachImportResult : Result
{
    Game game;                   // the name the file gives and the crc from the file's name
    QList<CodeProblem> problems; // lines of the file that were left out, and why
    int descriptionLines = 0;    // author=, description=, comment= lines, not kept
    bool loneCrLineEnds = false; // PCSX2 reads the file as one line and runs none of it
    // Read from the PCSX2 cheats folder: the cheats start switched on exactly when the
    // emulator runs them.
    bool asRun = false;
    int switchedOn = 0;       // cheats of the file that run, now switched on
    int repeatedSections = 0; // sections named like an earlier one, which PCSX2 skips
    bool latin1Lines = false; // lines that are not UTF-8 were read as Latin-1
    QString nameNote;         // what to know about the CRC read from the file's name
};

// One import of .pnach files, PCSX2's own cheat files, into the library. The game is
// the CRC in the file's name ("SLUS-20946_ADF1240C.pnach", "ADF1240C.pnach"); it is
// added under the file's gametitle, or its name, unless the library knows it already.
// A cheat is added, disabled, unless the game has one with the same title and code
// already, so importing a file again adds nothing.
//
// A file directly in the configured PCSX2 cheats folder is read the way the emulator
// runs it: lines outside sections run always, so their cheats start switched on; a
// section runs when its name is switched on in the game's settings file (see
// GameSettings) and is the first of that name among the game's files, so it starts
// switched on exactly then; a later section of a name already seen is added switched
// off, titled "<name> (2)", "<name> (3)"..., as PCSX2 skips it. A cheat stored already
// is switched on when the file runs it. For the emulator's order to hold across files,
// a game's files are imported serial form first.
//
// All files go into one transaction; each file is merged whole or, when the database
// fails partway through it, not at all. Additions are visible on the default
// connection at once and stored for good by finish().
class PnachImport
{
public:
    PnachImport();
    // Finishes the import if finish() was not called.
    ~PnachImport();
    PnachImport(const PnachImport&) = delete;
    PnachImport& operator=(const PnachImport&) = delete;

    PnachImportResult importFile(const QString& path);
    // Records an item that was not read at all.
    void skip(const QString& path, const QString& reason);
    // Imports every .pnach file that paths name or that the folders among them hold;
    // beforeEach runs before each file is read. What cannot be read is skipped.
    void importPaths(const QStringList& paths,
                     const std::function<void(const QString&)>& beforeEach = {});
    // Stores the additions. False when that failed: nothing was added then, and the
    // results say so.
    bool finish();
    // Names and titles that were longer than their column and stored cut.
    int cutTexts() const { return m_batch.records().cutTexts(); }
    // Undoes everything this import added, for a user who stopped it: nothing is stored,
    // and the results say so. finish() then does nothing.
    void cancel();

    QList<PnachImportResult> results() const { return m_results; }
    // The stored cheats of crc that the files imported so far from the cheats folder
    // run (added or matched), by id.
    QSet<std::uint32_t> runningCheats(const QString& crc) const { return m_running.value(crc); }
    // Reads files of folder as if it were the PCSX2 cheats folder (by default the one
    // in the settings).
    void setCheatsFolder(const QString& folder);
    // Switches off the stored cheats of crc that no file imported so far runs, so that
    // after a take-over of all the game's files the ticks are exactly what ran. The
    // number switched off; a failure of the database means the import cannot be stored.
    ResultOf<int> keepOnlyRunning(const QString& crc);
    // Orders the running cheats of crc by when the emulator runs them (giving new ids to
    // those out of order): the game's file is written in id order.
    Result putInRunOrder(const QString& crc);
    // For one message each; empty when there is nothing to say.
    QStringList skippedLines() const; // "<path>: <reason>"
    QStringList problemLines() const; // "<path>, line <n>: <line> (<reason>)"

    // The .pnach files among paths and, for folders, inside them at any depth, in name
    // order within each folder. Only regular files are taken; anything else named
    // .pnach (a folder, a pipe) and a named path that is no .pnach file are added to
    // skipped with the reason.
    static QStringList pnachFiles(const QStringList& paths,
                                  QList<PnachImportResult>* skipped = nullptr);

private:
    using Key = QPair<QString, QString>; // title and code, as matched
    static Key keyOf(const QString& title, const QString& code);
    PnachImportResult read(const QString& path);
    bool isInCheatsFolder(const QFileInfo& info) const;

    ImportBatch m_batch;
    RecordWriter& m_records = m_batch.records();
    QList<PnachImportResult> m_results;
    // Per crc, loaded when the game is first met: the stored cheats by key, with id.
    QHash<QString, QHash<Key, std::uint32_t>> m_keys;
    QString m_cheatsFolder; // absolute and clean; empty when not set
    std::unique_ptr<GameSettings> m_settings;
    // Per crc: how many sections of each name the game's files have had so far.
    QHash<QString, QHash<QString, int>> m_sectionNames;
    QHash<QString, QSet<std::uint32_t>> m_running;
    QHash<QString, QList<std::uint32_t>> m_runOrder; // the running cheats in run order
};
