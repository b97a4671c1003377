/*
 * Gives each test its own application root in a temporary folder and removes it afterwards, with
 * static helpers that read or write whole files and turn query rows into text. The constructor
 * redirects AppPaths, creates the folders and, on request, the database. The destructor closes the
 * default connection and clears the redirect.
 */
#include "support/TestFolder.h"

#include "app/AppPaths.h"
#include "app/Settings.h"
#include "app/WorkingFolders.h"
#include "db/Database.h"

#include <QFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariant>

TestFolder::TestFolder(bool withDatabase)
{
    // The redirect comes first, so the later steps of the constructor already see the temporary
    // root through AppPaths.
    AppPaths::setRootForTesting(m_dir.path());
    createFolders();
    if (withDatabase)
        createDatabase();
}

TestFolder::~TestFolder()
{
    // The false argument fetches the connection without opening it, so a connection that was never
    // opened is not opened just to be closed.
    if (QSqlDatabase::contains(QSqlDatabase::defaultConnection))
        QSqlDatabase::database(QSqlDatabase::defaultConnection, false).close();
    AppPaths::setRootForTesting(QString());
}

void TestFolder::setCheatsFolder(const QString& folder) const
{
    writeOptions(folder, false);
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
    // A partial write counts as a failure, as well as a failed open.
    return file.write(bytes) == bytes.size();
}

QStringList TestFolder::rows(const QString& select)
{
    QStringList rows;
    QSqlQuery query(databaseConnection());
    query.exec(select);
    while (query.next()) {
        QStringList columns;
        for (int i = 0; i < query.record().count(); ++i)
            columns << query.value(i).toString();
        // Each row becomes one string, e.g. the columns 1 and "abc" give "1|abc"; a NULL column
        // gives an empty field.
        rows << columns.join('|');
    }
    return rows;
}
