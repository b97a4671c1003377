/*
 * Gives each test its own application root, redirects the emulator-folder lookup to the same
 * temporary folder, and uses QVERIFY2 to fail the running test when the database or options setup
 * does not report ok. Static helpers read and write files and turn query rows into text. They can
 * query the default connection or another database file through a short-lived read-only
 * connection. They also locate prepared fault disks named by an environment variable.
 */
#include "support/data/TestFolder.h"

#include "app/data/AppPaths.h"
#include "app/data/Pcsx2Folder.h"
#include "app/data/Settings.h"
#include "app/data/WorkingFolders.h"
#include "db/Database.h"

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTest>
#include <QVariant>

TestFolder::TestFolder(bool withDatabase)
{
    AppPaths::setRootForTesting(m_dir.path());
    // No PCSX2 of the machine running the tests is ever found.
    Pcsx2Folder::setHomeForTesting(m_dir.path());
    createFolders();
    if (withDatabase)
        QVERIFY2(createDatabase().ok, "the test folder's database");
}

TestFolder::~TestFolder()
{
    if (QSqlDatabase::contains(QSqlDatabase::defaultConnection))
        QSqlDatabase::database(QSqlDatabase::defaultConnection, false).close();
    AppPaths::setRootForTesting(QString());
    // Both redirects are cleared, so a later test that does not use TestFolder sees the normal
    // paths.
    Pcsx2Folder::setHomeForTesting(QString());
}

void TestFolder::setCheatsFolder(const QString& folder) const
{
    QVERIFY2(writeOptions(folder, false).ok, "the cheats folder in the options");
}

// The relative paths start with "/" because path appends them directly to the root, e.g. root +
// "/.config/PCSX2/cheats" on Linux.
QString TestFolder::makePcsx2CheatsFolder() const
{
#if defined(Q_OS_WIN)
    const QString place = path("/Documents/PCSX2/cheats");
#elif defined(Q_OS_MACOS)
    const QString place = path("/Library/Application Support/PCSX2/cheats");
#else
    const QString place = path("/.config/PCSX2/cheats");
#endif
    QDir().mkpath(place);
    return place;
}

QByteArray TestFolder::readFile(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QByteArray();
    return file.readAll();
}

bool TestFolder::writeFile(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return false;
    return file.write(bytes) == bytes.size();
}

namespace {
// When exec fails, next() returns false, so a failed select gives an empty list, just like a
// select with no rows.
QStringList rowsOf(QSqlDatabase db, const QString& select)
{
    QStringList rows;
    QSqlQuery query(db);
    query.exec(select);
    while (query.next()) {
        QStringList columns;
        for (int i = 0; i < query.record().count(); ++i)
            columns << query.value(i).toString();
        rows << columns.join('|');
    }
    return rows;
}
} // namespace

QStringList TestFolder::rows(const QString& select)
{
    return rowsOf(databaseConnection(), select);
}

// Opening read-only means inspecting the file cannot change it. A file that fails to open gives an
// empty list. The fixed connection name is added and removed on each call. The inner block ends db
// before removeDatabase.
QStringList TestFolder::rowsIn(const QString& databasePath, const QString& select)
{
    QStringList rows;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "nkr_test_rows");
        db.setDatabaseName(databasePath);
        db.setConnectOptions("QSQLITE_OPEN_READONLY");
        if (db.open())
            rows = rowsOf(db, select);
        db.close();
    }
    QSqlDatabase::removeDatabase("nkr_test_rows");
    return rows;
}

// -1 covers both a failed exec and a select with no row. A value that is not a number gives 0 from
// toInt.
int TestFolder::count(const QString& select)
{
    QSqlQuery query(databaseConnection());
    if (!query.exec(select) || !query.next())
        return -1;
    return query.value(0).toInt();
}

// A path is returned only when NKR_TEST_FAULTS is set and its folder holds a "ready" marker.
// Otherwise the result is empty and the caller skips.
QString TestFolder::faultDisk(const QString& name)
{
    const QString dir = qEnvironmentVariable("NKR_TEST_FAULTS");
    if (dir.isEmpty() || !QFile::exists(dir + "/ready"))
        return QString();
    return dir + "/" + name;
}
