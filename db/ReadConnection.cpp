/*
 * Opens a read-only SQLite connection to the library file under a name of its own, and removes
 * that connection when the object goes.
 */
#include "db/ReadConnection.h"

#include "db/Database.h"

#include <atomic>

QString ReadConnection::libraryFile()
{
    const QSqlDatabase db = databaseConnection();
    return db.isValid() ? db.databaseName() : QString();
}

ReadConnection::ReadConnection(const QString& file)
{
    // Atomic, so readers made at once on different threads still get distinct names.
    static std::atomic<int> made{0};
    m_name = QStringLiteral("nkr_read_") + QString::number(++made);
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_name);
    db.setDatabaseName(file);
    // Read-only: a library file that has gone is not made again, empty, by a read.
    db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
    db.open();
}

ReadConnection::~ReadConnection()
{
    {
        // This handle lives only inside the block, so removeDatabase finds no copy of the
        // connection still held.
        QSqlDatabase db = QSqlDatabase::database(m_name, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(m_name);
}

QSqlDatabase ReadConnection::database() const
{
    return QSqlDatabase::database(m_name, false);
}
