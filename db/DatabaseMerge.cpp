#include "db/DatabaseMerge.h"

#include "app/data/AppPaths.h"
#include "db/Database.h"
#include "db/RecordWriter.h"
#include "db/Statements.h"
#include "files/CrcFileName.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QLocale>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QThread>
#include <QVariant>
#include <memory>

namespace {
const char* const connectionName = "db2";

bool hasColumns(const QSqlRecord& record, const QStringList& names)
{
    for (int i = 0; i < names.size(); ++i) {
        if (names[i].isEmpty())
            continue;
        if (i >= record.count() || record.fieldName(i).compare(names[i], Qt::CaseInsensitive))
            return false;
    }
    return true;
}

QString countRows(QSqlQuery& query, const QString& table, int* count)
{
    if (!query.exec("SELECT COUNT(*) AS n FROM `" + table + "`") || !query.next())
        return query.lastError().text();
    *count = query.value(0).toInt();
    query.finish();
    return QString();
}

// What the merge reads of the second file: the columns it takes, by name, never "*": a
// file may hold further columns, computed ones among them, which SQLite would compute
// for every row read (one such column was a gigabyte a row). Every value is bounded in
// SQL before it is read, with the values bound in the order given:
// - names and titles one character wider than NKR stores them, so that the store still
//   sees that they are cut;
// - the crc one character longer than a CRC, enough to tell it is none;
// - the code text not at all when it is longer than a cheat NKR takes, with a flag that
//   says so.
const char* const readGames = "SELECT substr(name, 1, ?), substr(crc, 1, 9) FROM `Games`";
const char* const readCheats =
    "SELECT substr(crc, 1, 9), substr(desc, 1, ?), "
    "CASE WHEN length(lines) <= ? THEN lines END, length(lines) > ? FROM `Cheats` ORDER BY rowid";

// A CRC as the imports take one: 8 hex digits, stored in capitals; empty when it is none.
QString crcOf(const QVariant& value)
{
    const QString crc = value.toString().toUpper();
    return CrcFileName::isValid(crc) ? crc : QString();
}

// One phase of the merge: every row of statement, with values bound, on the second
// database, in the order SQLite returns them. add gets the percentage the row stands
// for: a counter that grows by 100 after every row, added or not, divided by the row
// count, so the k-th of n rows stands for 100 * k / n percent; it returns why the row
// ends the merge, or nothing. Returns the error that ended the phase.
QString eachRow(QSqlQuery& read, const QString& statement, const QVariantList& values, int rows,
                const std::function<bool()>& keepGoing,
                const std::function<QString(int percent)>& add)
{
    if (!read.prepare(statement))
        return read.lastError().text();
    for (const QVariant& value : values)
        read.addBindValue(value);
    if (!read.exec())
        return read.lastError().text();
    for (int counter = 100; read.next(); counter += 100) {
        if (!keepGoing())
            return QString();
        const QString refused = add(counter / qMax(rows, 1));
        if (!refused.isEmpty())
            return refused;
    }
    return read.lastError().isValid() ? read.lastError().text() : QString();
}

// The second file's tables must be real tables with the columns of a cheat database:
// a view, or a table of another program, is refused before anything is touched.
// Returns what is wrong, or nothing; counts the rows to come.
QString checkSecond(QSqlDatabase second, QSqlQuery& read, int* gameRows, int* cheatRows)
{
    for (const char* table : {"Games", "Cheats"}) {
        if (!read.prepare("SELECT type FROM sqlite_master WHERE name=? COLLATE NOCASE") ||
            (read.addBindValue(QString(table)), !read.exec()))
            return read.lastError().text();
        const QString type = read.next() ? read.value(0).toString() : QString();
        read.finish();
        if (type.isEmpty())
            return QString("no such table: ") + table;
        if (type != QLatin1String("table"))
            return QString("its ") + table + " is not a table";
    }
    QString error = countRows(read, "Games", gameRows);
    if (error.isEmpty())
        error = countRows(read, "Cheats", cheatRows);
    if (error.isEmpty() &&
        (!hasColumns(second.record("Games"), {"name", "crc"}) ||
         !hasColumns(second.record("Cheats"), {QString(), "crc", "desc", "lines"})))
        error = "its tables do not have the columns of a cheat database";
    return error;
}

// Runs work on a thread of its own and calls waiting every few milliseconds until it is
// done: the window goes on repainting through the long statements of the backup, which
// SQLite runs in one call each (seconds on a large library).
QString onWorkerThread(const std::function<QString()>& work, const std::function<void()>& waiting)
{
    QString outcome;
    std::unique_ptr<QThread> thread(QThread::create([&outcome, &work] { outcome = work(); }));
    thread->start();
    while (!thread->wait(10)) {
        if (waiting)
            waiting();
    }
    return outcome;
}

// Runs statement (with value bound) on a connection of this thread's own to the file at
// path; returns the first value it gives, or why it failed.
QString runOnOwnConnection(const QString& connection, const QString& path, bool readOnly,
                           const QString& statement, const QVariant& value, bool* ok)
{
    QString outcome;
    *ok = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", connection);
        db.setDatabaseName(path);
        if (readOnly)
            db.setConnectOptions("QSQLITE_OPEN_READONLY");
        if (!db.open()) {
            outcome = db.lastError().text();
        } else {
            QSqlQuery query(db);
            bool ran = query.prepare(statement);
            if (ran && value.isValid())
                query.addBindValue(value);
            ran = ran && query.exec();
            if (!ran) {
                outcome = query.lastError().text();
            } else {
                *ok = true;
                outcome = query.next() ? query.value(0).toString() : QString();
            }
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(connection);
    return outcome;
}

// Asks SQLite for a consistent copy of the local database (it waits for, and never
// copies, another program's unfinished write) and checks the copy before anything is
// added. A backup of the same name is the one a merge started within the same second
// made: it holds the state before both, and stays. Both steps run on a worker thread with
// connections of its own while waiting keeps the window painted.
QString backUp(const QString& path, const DatabaseMerge::Progress& phase,
               const std::function<void()>& waiting)
{
    if (QFile::exists(path))
        return QString();
    QDir().mkpath(QFileInfo(path).path());
    const QString local = databaseConnection().databaseName();
    if (phase)
        phase("Backing up your database...");
    bool copied = false;
    const QString copyError = onWorkerThread(
        [&] {
            return runOnOwnConnection("nkr_backup_copy", local, false, "VACUUM INTO ?", path,
                                      &copied);
        },
        waiting);
    if (!copied) {
        QFile::remove(path);
        return copyError;
    }
    if (phase)
        phase("Checking the backup...");
    bool checked = false;
    const QString check = onWorkerThread(
        [&] {
            return runOnOwnConnection("nkr_backup_check", path, true, "PRAGMA integrity_check",
                                      QVariant(), &checked);
        },
        waiting);
    QString verdict;
    if (!checked)
        verdict = check;
    else if (check != QLatin1String("ok"))
        verdict = "the copy is damaged: " + check;
    if (!verdict.isEmpty())
        QFile::remove(path);
    return verdict;
}

struct Merge
{
    QSqlQuery& read;
    RecordWriter& records;
    const DatabaseMerge::Progress& progress;
    const DatabaseMerge::KeepGoing& keepGoing;
    DatabaseMergeResult& result;
    int done = 0;
    int total = 0;
    bool cancelled = false;

    // One more row looked at; false once the user has stopped the merge.
    bool next()
    {
        if (!cancelled && keepGoing && !keepGoing(done++, total))
            cancelled = true;
        return !cancelled;
    }

    void report(const QString& text) const
    {
        if (progress)
            progress(text);
    }

    // A game whose crc is no CRC is left out (its cheats could never reach PCSX2), and
    // one whose crc differs from a stored one only in letter case is that game.
    QString addGames(int rows)
    {
        const auto go = [this] { return next(); };
        const QVariantList bounds{Statements::nameWidth + 1};
        return eachRow(read, readGames, bounds, rows, go, [&](int percent) {
            const QString crc = crcOf(read.value(1));
            if (crc.isEmpty()) {
                ++result.leftOut;
                return QString();
            }
            const ResultOf<QString> stored = records.storedCrc(crc);
            if (!stored)
                return stored.reason;
            const ResultOf<bool> known = records.gameExists(stored.value);
            if (!known)
                return known.reason;
            if (known.value)
                return QString();
            const QString name = read.value(0).toString();
            report("[1/2] - " + QString::number(percent) + "% - Adding game: " + name);
            const Result added = records.insertGame(Game(name, crc));
            if (!added)
                return added.reason;
            ++result.games;
            return QString();
        });
    }

    // The duplicate test is one lookup in the index of code text and crc, so each cheat
    // costs the same however large its game or the local library, and nothing of the
    // local library is held in memory. A cheat added here is found by the next test, so two
    // identical cheats of the second file are added once. Its crc follows the rule of the
    // games: a cheat of a game stored in other letter case goes to that game.
    QString addCheats(int rows)
    {
        const auto go = [this] { return next(); };
        const QVariantList bounds{Statements::titleWidth + 1, DatabaseMerge::maxCodeLength,
                                  DatabaseMerge::maxCodeLength};
        QHash<QString, QString> storedCrcs;
        return eachRow(read, readCheats, bounds, rows, go, [&](int percent) {
            if (read.value(3).toBool()) {
                return "The second database holds a cheat whose code is longer than " +
                       QLocale(QLocale::English).toString(DatabaseMerge::maxCodeLength) +
                       " characters, more than NKR takes: \"" +
                       Statements::oneLine(read.value(1).toString(), Statements::titleWidth) +
                       "\".";
            }
            QString crc = crcOf(read.value(0));
            if (crc.isEmpty()) {
                ++result.leftOut;
                return QString();
            }
            // The cheats of a game come one after another; no game is added meanwhile.
            auto known = storedCrcs.constFind(crc);
            if (known == storedCrcs.constEnd()) {
                const ResultOf<QString> stored = records.storedCrc(crc);
                if (!stored)
                    return stored.reason;
                known = storedCrcs.insert(crc, stored.value);
            }
            crc = *known;
            const QString lines = read.value(2).toString();
            const ResultOf<bool> duplicate = records.cheatExists(crc, lines);
            if (!duplicate)
                return duplicate.reason;
            if (duplicate.value)
                return QString();
            const QString desc = read.value(1).toString();
            report("[2/2] - " + QString::number(percent) + "% - Adding cheat: " + desc);
            const ResultOf<std::uint32_t> added =
                records.insertCheat(Cheat(0, crc, desc, lines, false));
            if (!added)
                return added.reason;
            ++result.cheats;
            return QString();
        });
    }
};

// The merge proper, with "db2" open: check the second file, back up, add the games,
// add the cheats, commit. Returns the outcome; the caller removes "db2".
DatabaseMergeResult mergeFrom(QSqlDatabase second, const QString& secondPath,
                              const DatabaseMerge::Progress& progress,
                              const DatabaseMerge::KeepGoing& keepGoing,
                              const DatabaseMerge::Progress& phase, const QDateTime& now)
{
    DatabaseMergeResult result;
    QSqlQuery read(second);
    read.setForwardOnly(true);

    // Everything that can tell a foreign file apart is checked before the backup: a
    // wrong choice leaves the local database and the fusion folder as they were.
    int gameRows = 0;
    int cheatRows = 0;
    QString error = checkSecond(second, read, &gameRows, &cheatRows);
    if (read.lastError().nativeErrorCode() == QLatin1String("5")) { // SQLITE_BUSY
        result.outcome = DatabaseMergeResult::InUse;
        result.reason = secondPath +
                        "\n\nis in use: another program is writing to it. Close that program "
                        "(or wait until it has finished) and try again.\n\nNothing was added.";
        return result;
    }
    if (!error.isEmpty()) {
        result.outcome = DatabaseMergeResult::NotADatabase;
        result.reason =
            secondPath + "\n\nis not a valid cheat database (" + error + ").\n\nNothing was added.";
        return result;
    }

    result.backupPath = DatabaseMerge::backupPath(now);
    // The user may press Cancel meanwhile: the backup is finished (it cannot be stopped
    // halfway) and nothing is added.
    bool cancelled = false;
    const int total = gameRows + cheatRows;
    error = backUp(result.backupPath, phase, [&] {
        if (keepGoing && !cancelled && !keepGoing(0, total))
            cancelled = true;
    });
    if (error.isEmpty() && cancelled) {
        result.outcome = DatabaseMergeResult::Cancelled;
        result.reason = "The merge was cancelled, so nothing was added to your database.";
        return result;
    }
    if (!error.isEmpty()) {
        result.outcome = DatabaseMergeResult::BackupFailed;
        result.reason = "Your database could not be backed up to\n" + result.backupPath + "\n(" +
                        error + ").\n\nNothing was added.";
        return result;
    }

    const QString failed = "The merge failed, so nothing was added to your database:\n";
    RecordWriter records;
    const Result begun = records.begin();
    if (!begun) {
        result.reason = failed + begun.reason;
        return result;
    }
    Merge merge{read, records, progress, keepGoing, result};
    merge.total = gameRows + cheatRows;
    if (phase)
        phase("Adding the games...");
    error = merge.addGames(gameRows);
    if (error.isEmpty() && !merge.cancelled) {
        if (phase)
            phase("Adding the cheats...");
        error = merge.addCheats(cheatRows);
    }
    if (merge.cancelled) {
        // The transaction is rolled back when records goes.
        result.games = 0;
        result.cheats = 0;
        result.leftOut = 0;
        result.outcome = DatabaseMergeResult::Cancelled;
        result.reason = "The merge was cancelled, so nothing was added to your database.";
        return result;
    }
    if (error.isEmpty()) {
        const Result committed = records.commit();
        if (!committed)
            error = committed.reason;
    }
    if (!error.isEmpty()) {
        result.games = 0;
        result.cheats = 0;
        result.leftOut = 0;
        result.reason = failed + error;
        return result;
    }
    result.outcome = DatabaseMergeResult::Merged;
    result.ok = true;
    result.cutTexts = records.cutTexts();
    return result;
}
} // namespace

QString DatabaseMerge::backupPath(const QDateTime& when)
{
    return AppPaths::path("/fusion/database_" + when.toString("yyyyMMdd_HHmmss"));
}

DatabaseMergeResult DatabaseMerge::merge(const QString& secondPath, const Progress& progress,
                                         const QDateTime& now)
{
    return merge(secondPath, progress, KeepGoing(), now);
}

DatabaseMergeResult DatabaseMerge::merge(const QString& secondPath, const Progress& progress,
                                         const KeepGoing& keepGoing, const QDateTime& now)
{
    return merge(secondPath, progress, keepGoing, Progress(), now);
}

DatabaseMergeResult DatabaseMerge::merge(const QString& secondPath, const Progress& progress,
                                         const KeepGoing& keepGoing, const Progress& phase,
                                         const QDateTime& now)
{
    DatabaseMergeResult result;
    {
        QSqlDatabase second = QSqlDatabase::addDatabase("QSQLITE", connectionName);
        second.setDatabaseName(secondPath);
        // Read-only: the second file is never changed, and a path that has vanished is
        // not created as an empty database.
        // A file another program is writing to is said to be in use after a short wait,
        // not after SQLite's default of five seconds.
        second.setConnectOptions("QSQLITE_OPEN_READONLY;QSQLITE_BUSY_TIMEOUT=500");
        if (!QFileInfo(secondPath).isFile() || !second.open()) {
            result.outcome = DatabaseMergeResult::NotADatabase;
            result.reason =
                secondPath + "\n\nis not a valid cheat database (" +
                (second.isOpenError() ? second.lastError().text() : QString("it is not a file")) +
                ").\n\nNothing was added.";
        } else {
            result = mergeFrom(second, secondPath, progress, keepGoing, phase, now);
        }
        second.close();
    }
    QSqlDatabase::removeDatabase(connectionName);
    return result;
}
