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
#include <QMutex>
#include <QMutexLocker>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QThread>
#include <QVariant>
#include <atomic>
#include <memory>

namespace {
const char* const connectionName = "db2";
// The merge's own connection to the local database, on its worker thread.
const char* const localConnectionName = "nkr_merge_local";

// SQLite's page cache for the check of the backup, in KiB: the check looks every row up
// in each of its indexes, and with the default of 2 MB it reads most B-tree paths from
// the file again (a second or two of five at 100,000 games). It runs on the merge's
// thread before the cheats are added, whose memory takes its place when it is freed.
const int checkCacheKib = 8 * 1024;

bool everyText = false;

// What the merge, on a worker thread, tells the thread that waits for it: the phases it
// begins and the rows it adds, in order; and what that thread tells back: Cancel. Rows
// added one after another keep only the latest (nobody reads thousands of lines a
// second), but the last row of each phase is always told.
class Channel
{
public:
    struct Report
    {
        QString phase; // a phase begun, or empty for a row added
        int stage = 0; // 1 for a game, 2 for a cheat
        int percent = 0;
        QString name;
    };

    void phase(const QString& label)
    {
        QMutexLocker lock(&m_mutex);
        m_reports.append({label, 0, 0, QString()});
    }
    void added(int stage, int percent, const QString& name)
    {
        QMutexLocker lock(&m_mutex);
        if (!everyText && !m_reports.isEmpty() && m_reports.last().phase.isEmpty())
            m_reports.last() = {QString(), stage, percent, name};
        else
            m_reports.append({QString(), stage, percent, name});
    }
    // A phase of rows begins: its rows are counted from none.
    void begin(int rows, const QString& label)
    {
        QMutexLocker lock(&m_mutex);
        done = 0;
        m_total = rows;
        m_reports.append({label, 0, 0, QString()});
    }
    // The reports so far, with the rows of the phase of the last of them done and in all:
    // taken together, so that a phase's name and its rows are seen together.
    QVector<Report> take(int* rowsDone, int* rowsInAll)
    {
        QMutexLocker lock(&m_mutex);
        QVector<Report> reports;
        reports.swap(m_reports);
        *rowsDone = done;
        *rowsInAll = m_total;
        return reports;
    }

    // Counted by the merge row by row, outside the lock.
    std::atomic<int> done{0};
    std::atomic<bool> stopped{false};

private:
    QMutex m_mutex;
    QVector<Report> m_reports;
    int m_total = 0; // the rows of the phase under way; set and read under the lock
};

QString textOf(const Channel::Report& report)
{
    return "[" + QString::number(report.stage) + "/2] - " + QString::number(report.percent) +
           "% - Adding " + (report.stage == 1 ? "game: " : "cheat: ") + report.name;
}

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
QString crcOf(const QString& value)
{
    const QString crc = value.toUpper();
    // Eight hex digits, the usual case, without the regular expression.
    bool hex = crc.size() == 8;
    for (int i = 0; hex && i < 8; ++i) {
        const ushort c = crc[i].unicode();
        hex = (c >= '0' && c <= '9') || (c >= 'A' && c <= 'F');
    }
    return hex || CrcFileName::isValid(crc) ? crc : QString();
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

// Opens a connection of this thread's own to the file at path.
QSqlDatabase openOwn(const QString& connection, const QString& path, bool readOnly)
{
    QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", connection);
    db.setDatabaseName(path);
    if (readOnly)
        db.setConnectOptions("QSQLITE_OPEN_READONLY");
    db.open();
    return db;
}

// Runs statement (with value bound) on db; returns the first value it gives, or why it
// failed.
QString runOn(QSqlDatabase db, const QString& statement, const QVariant& value, bool* ok)
{
    *ok = false;
    if (!db.isOpen())
        return db.lastError().text();
    QSqlQuery query(db);
    bool ran = query.prepare(statement);
    if (ran && value.isValid())
        query.addBindValue(value);
    ran = ran && query.exec();
    if (!ran)
        return query.lastError().text();
    *ok = true;
    return query.next() ? query.value(0).toString() : QString();
}

// Asks SQLite for a consistent copy of the local database (it waits for, and never
// copies, another program's unfinished write) and checks the copy before anything is
// added. A backup of the same name is the one a merge started within the same second
// made: it holds the state before both, and stays.
QString backUp(QSqlDatabase local, const QString& path, Channel& channel)
{
    if (QFile::exists(path))
        return QString();
    QDir().mkpath(QFileInfo(path).path());
    channel.phase("Backing up your database...");
    bool copied = false;
    const QString copyError = runOn(local, "VACUUM INTO ?", path, &copied);
    if (!copied) {
        QFile::remove(path);
        return copyError;
    }
    channel.phase("Checking the backup...");
    bool checked = false;
    QString check;
    {
        QSqlDatabase copy = openOwn("nkr_backup_check", path, true);
        QSqlQuery(copy).exec("PRAGMA cache_size=" + QString::number(-checkCacheKib));
        check = runOn(copy, "PRAGMA integrity_check", QVariant(), &checked);
        copy.close();
    }
    QSqlDatabase::removeDatabase("nkr_backup_check");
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
    Channel& channel;
    DatabaseMergeResult& result;
    int done = 0;
    bool cancelled = false;

    void begin(int rows, const char* name)
    {
        done = 0;
        channel.begin(rows, name);
    }

    // One more row looked at; false once the user has stopped the merge.
    bool next()
    {
        channel.done.store(++done, std::memory_order_relaxed);
        if (channel.stopped.load(std::memory_order_relaxed))
            cancelled = true;
        return !cancelled;
    }

    // A game whose crc is no CRC is left out (its cheats could never reach PCSX2), and
    // one whose crc differs from a stored one only in letter case is that game.
    QString addGames(int rows)
    {
        const auto go = [this] { return next(); };
        const QVariantList bounds{Statements::nameWidth + 1};
        return eachRow(read, readGames, bounds, rows, go, [&](int percent) {
            const QString crc = crcOf(read.value(1).toString());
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
            channel.added(1, percent, name);
            const Result added = records.insertGame(Game(name, crc));
            if (!added)
                return added.reason;
            ++result.games;
            return QString();
        });
    }

    // The duplicate test is one lookup in the index of code text and crc, so each cheat
    // costs the same however large its game or the local library. A cheat added here is
    // found by the next test, so two identical cheats of the second file are added once.
    // Its crc follows the rule of the games: a cheat of a game stored in other letter case
    // goes to that game.
    QString addCheats(int rows)
    {
        const auto go = [this] { return next(); };
        const QVariantList bounds{Statements::titleWidth + 1, DatabaseMerge::maxCodeLength,
                                  DatabaseMerge::maxCodeLength};
        // No game is added meanwhile, so each game's stored crc is looked up once. The
        // cheats of a game may come in any order: they are remembered by the crc's value,
        // with the few stored in other letter case apart.
        QHash<quint32, int> storedOf; // -1: the crc itself; else its index in twins
        QStringList twins;
        return eachRow(read, readCheats, bounds, rows, go, [&](int percent) {
            if (read.value(3).toBool()) {
                return "The second database holds a cheat whose code is longer than " +
                       QLocale(QLocale::English).toString(DatabaseMerge::maxCodeLength) +
                       " characters, more than NKR takes: \"" +
                       Statements::oneLine(read.value(1).toString(), Statements::titleWidth) +
                       "\".";
            }
            QString crc = crcOf(read.value(0).toString());
            if (crc.isEmpty()) {
                ++result.leftOut;
                return QString();
            }
            bool number = false;
            const quint32 key = crc.size() == 8 ? crc.toUInt(&number, 16) : 0;
            const auto known = number ? storedOf.constFind(key) : storedOf.constEnd();
            if (known != storedOf.constEnd()) {
                if (*known >= 0)
                    crc = twins[*known];
            } else {
                const ResultOf<QString> stored = records.storedCrc(crc);
                if (!stored)
                    return stored.reason;
                if (number) {
                    const bool twin = stored.value != crc;
                    storedOf.insert(key, twin ? int(twins.size()) : -1);
                    if (twin)
                        twins << stored.value;
                }
                crc = stored.value;
            }
            const QString lines = read.value(2).toString();
            const ResultOf<bool> duplicate = records.cheatExists(crc, lines);
            if (!duplicate)
                return duplicate.reason;
            if (duplicate.value)
                return QString();
            const QString desc = read.value(1).toString();
            channel.added(2, percent, desc);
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
// add the cheats, commit. Runs on the worker thread; local is its connection to the
// local database. Returns the outcome; the caller removes the connections.
DatabaseMergeResult mergeFrom(QSqlDatabase second, QSqlDatabase local, const QString& secondPath,
                              Channel& channel, const QString& backupPath)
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

    result.backupPath = backupPath;
    // The user may press Cancel meanwhile: the backup is finished (it cannot be stopped
    // halfway) and nothing is added.
    error = backUp(local, result.backupPath, channel);
    if (error.isEmpty() && channel.stopped) {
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
    RecordWriter records(local);
    const Result begun = records.begin();
    if (!begun) {
        result.reason = failed + begun.reason;
        return result;
    }
    Merge merge{read, records, channel, result};
    merge.begin(gameRows, DatabaseMerge::addingGames);
    error = merge.addGames(gameRows);
    if (error.isEmpty() && !merge.cancelled) {
        merge.begin(cheatRows, DatabaseMerge::addingCheats);
        error = merge.addCheats(cheatRows);
    }
    // Cancel pressed after the last row still undoes the merge: only the commit is final.
    if (merge.cancelled || (error.isEmpty() && channel.stopped)) {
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

// The whole merge on the worker thread, with connections of its own to both files.
DatabaseMergeResult mergeOnWorker(const QString& secondPath, const QString& localPath,
                                  Channel& channel, const QString& backupPath)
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
            // Opened only now: a file that is no cheat database leaves the local one alone.
            QSqlDatabase local = openOwn(localConnectionName, localPath, false);
            result = mergeFrom(second, local, secondPath, channel, backupPath);
            local.close();
        }
        second.close();
    }
    QSqlDatabase::removeDatabase(localConnectionName);
    QSqlDatabase::removeDatabase(connectionName);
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
    // The merge runs on a thread of its own, with connections of its own, from the check
    // of the second file to the commit: this thread only passes on what it says, every
    // few milliseconds, so that a window keeps repainting through the long statements of
    // the backup and the commit as well as through the rows.
    const QSqlDatabase program = databaseConnection();
    if (!program.isOpen()) {
        DatabaseMergeResult result;
        result.reason = "The merge failed, so nothing was added to your database:\n" +
                        (program.isValid() ? program.lastError().text()
                                           : QStringLiteral("the database is not set up"));
        return result;
    }
    const QString localPath = program.databaseName();
    const QString backupPath = DatabaseMerge::backupPath(now);
    Channel channel;
    DatabaseMergeResult result;
    std::unique_ptr<QThread> thread(QThread::create(
        [&] { result = mergeOnWorker(secondPath, localPath, channel, backupPath); }));
    int done = 0;
    int total = 0;
    const auto passOn = [&] {
        for (const Channel::Report& report : channel.take(&done, &total)) {
            if (!report.phase.isEmpty()) {
                if (phase)
                    phase(report.phase);
            } else if (progress) {
                progress(textOf(report));
            }
        }
    };
    thread->start();
    while (!thread->wait(10)) {
        passOn();
        if (keepGoing && !channel.stopped && !keepGoing(done, total))
            channel.stopped = true;
    }
    passOn();
    return result;
}

void DatabaseMerge::setEveryTextForTesting(bool every)
{
    everyText = every;
}
