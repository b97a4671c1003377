#include "db/DatabaseMerge.h"

#include "app/AppPaths.h"
#include "db/Database.h"
#include "db/RecordWriter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariant>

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

// One phase of the merge: every row of statement on the second database, in the order
// SQLite returns them. add gets the percentage the row stands for: a counter that
// grows by 100 after every row, added or not, divided by the row count, so the k-th of
// n rows stands for 100 * k / n percent. Returns the error that ended the phase.
QString eachRow(QSqlQuery& read, const QString& statement, int rows, RecordWriter& records,
                const std::function<bool()>& keepGoing, const std::function<void(int percent)>& add)
{
    if (!read.exec(statement))
        return read.lastError().text();
    for (int counter = 100; read.next(); counter += 100) {
        if (!keepGoing())
            return QString();
        add(counter / qMax(rows, 1));
        if (records.hasFailed())
            return records.error();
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

// Asks SQLite for a consistent copy of the local database (it waits for, and never
// copies, another program's unfinished write) and checks the copy before anything is
// added. A backup of the same name is the one a merge started within the same second
// made: it holds the state before both, and stays.
QString backUp(const QString& path)
{
    if (QFile::exists(path))
        return QString();
    QDir().mkpath(QFileInfo(path).path());
    QSqlQuery copy(databaseConnection());
    if (!copy.prepare("VACUUM INTO ?") || (copy.addBindValue(path), !copy.exec())) {
        const QString reason = copy.lastError().text();
        QFile::remove(path);
        return reason;
    }
    QString verdict;
    {
        QSqlDatabase backup = QSqlDatabase::addDatabase("QSQLITE", "nkr_backup_check");
        backup.setDatabaseName(path);
        backup.setConnectOptions("QSQLITE_OPEN_READONLY");
        if (!backup.open()) {
            verdict = backup.lastError().text();
        } else {
            QSqlQuery check(backup);
            if (!check.exec("PRAGMA integrity_check") || !check.next())
                verdict = check.lastError().text();
            else if (check.value(0).toString() != QLatin1String("ok"))
                verdict = "the copy is damaged: " + check.value(0).toString();
        }
        backup.close();
    }
    QSqlDatabase::removeDatabase("nkr_backup_check");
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

    QString addGames(int rows)
    {
        const auto go = [this] { return next(); };
        return eachRow(read, "SELECT * FROM `Games`", rows, records, go, [&](int percent) {
            const QString crc = read.value(1).toString();
            if (records.gameExists(crc) || records.hasFailed())
                return;
            const QString name = read.value(0).toString();
            report("[1/2] - " + QString::number(percent) + "% - Adding game: " + name);
            if (records.insertGame(Game(name, crc)))
                ++result.games;
        });
    }

    // The duplicate test is one lookup in the index of code text and crc, so each cheat
    // costs the same however large its game or the local library, and nothing of the
    // local library is held in memory. A cheat added here is found by the next test, so two
    // identical cheats of the second file are added once.
    QString addCheats(int rows)
    {
        const auto go = [this] { return next(); };
        return eachRow(read, "SELECT * FROM `Cheats`", rows, records, go, [&](int percent) {
            const QString crc = read.value(1).toString();
            const QString lines = read.value(3).toString();
            if (records.cheatExists(crc, lines) || records.hasFailed())
                return;
            const QString desc = read.value(2).toString();
            report("[2/2] - " + QString::number(percent) + "% - Adding cheat: " + desc);
            if (records.insertCheat(Cheat(0, crc, desc, lines, false)))
                ++result.cheats;
        });
    }
};

// The merge proper, with "db2" open: check the second file, back up, add the games,
// add the cheats, commit. Returns the outcome; the caller removes "db2".
DatabaseMergeResult mergeFrom(QSqlDatabase second, const QString& secondPath,
                              const DatabaseMerge::Progress& progress,
                              const DatabaseMerge::KeepGoing& keepGoing, const QDateTime& now)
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
    error = backUp(result.backupPath);
    if (!error.isEmpty()) {
        result.outcome = DatabaseMergeResult::BackupFailed;
        result.reason = "Your database could not be backed up to\n" + result.backupPath + "\n(" +
                        error + ").\n\nNothing was added.";
        return result;
    }

    const QString failed = "The merge failed, so nothing was added to your database:\n";
    RecordWriter records;
    if (!records.begin()) {
        result.reason = failed + records.error();
        return result;
    }
    Merge merge{read, records, progress, keepGoing, result};
    merge.total = gameRows + cheatRows;
    error = merge.addGames(gameRows);
    if (error.isEmpty() && !merge.cancelled)
        error = merge.addCheats(cheatRows);
    if (merge.cancelled) {
        // The transaction is rolled back when records goes.
        result.games = 0;
        result.cheats = 0;
        result.outcome = DatabaseMergeResult::Cancelled;
        result.reason = "The merge was cancelled, so nothing was added to your database.";
        return result;
    }
    if (error.isEmpty() && !records.commit())
        error = records.error();
    if (!error.isEmpty()) {
        result.games = 0;
        result.cheats = 0;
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
            result = mergeFrom(second, secondPath, progress, keepGoing, now);
        }
        second.close();
    }
    QSqlDatabase::removeDatabase(connectionName);
    return result;
}
