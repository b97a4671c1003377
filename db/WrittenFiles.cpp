/*
 * Keeps, for each file path, a SHA-256 hex hash of the bytes last written there, in the
 * `WrittenFiles` table of the shared database connection. Paths are stored in key() form, so
 * different spellings of one file share one row; compare(), remember() and forget() all go through
 * it. Batch opens a savepoint when built and releases it when destroyed, so the records written
 * while it lives are stored together.
 */
#include "db/WrittenFiles.h"

#include "db/Database.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QSqlQuery>
#include <QVariant>

QByteArray WrittenFiles::hash(const QByteArray& bytes)
{
    return QCryptographicHash::hash(bytes, QCryptographicHash::Sha256).toHex();
}

QString WrittenFiles::key(const QString& path)
{
    return QDir::cleanPath(QFileInfo(path).absoluteFilePath());
}

WrittenFiles::Match WrittenFiles::compare(const QString& path, const QByteArray& bytes)
{
    QSqlQuery query(databaseConnection());
    query.setForwardOnly(true);
    if (!query.prepare("SELECT hash FROM `WrittenFiles` WHERE path=?"))
        return Match::Unknown;
    query.addBindValue(key(path));
    // A missing row and a failed query both give Unknown, never Different.
    if (!query.exec() || !query.next())
        return Match::Unknown;
    return query.value(0).toByteArray() == hash(bytes) ? Match::Same : Match::Different;
}

bool WrittenFiles::remember(const QString& path, const QByteArray& bytes)
{
    QSqlQuery query(databaseConnection());
    if (!query.prepare("INSERT OR REPLACE INTO `WrittenFiles`(path, hash) VALUES(?, ?)"))
        return false;
    query.addBindValue(key(path));
    // The hex digits are ASCII, so reading this text back as bytes in compare() gives exactly what
    // hash() returns.
    query.addBindValue(QString::fromLatin1(hash(bytes)));
    return query.exec();
}

bool WrittenFiles::forget(const QString& path)
{
    QSqlQuery query(databaseConnection());
    if (!query.prepare("DELETE FROM `WrittenFiles` WHERE path=?"))
        return false;
    query.addBindValue(key(path));
    return query.exec();
}

QHash<QString, QByteArray> WrittenFiles::all()
{
    QHash<QString, QByteArray> files;
    QSqlQuery query(databaseConnection());
    query.setForwardOnly(true);
    if (!query.exec("SELECT path, hash FROM `WrittenFiles` ORDER BY path"))
        return files;
    while (query.next())
        files.insert(query.value(0).toString(), query.value(1).toByteArray());
    return files;
}

WrittenFiles::Batch::Batch()
{
    QSqlQuery query(databaseConnection());
    m_open = query.exec("SAVEPOINT nkr_written_files");
}

WrittenFiles::Batch::~Batch()
{
    if (!m_open)
        return;
    QSqlQuery query(databaseConnection());
    // If the release fails, the batch's records are rolled back and the savepoint is dropped,
    // rather than leaving it open.
    if (!query.exec("RELEASE nkr_written_files")) {
        query.exec("ROLLBACK TO nkr_written_files");
        query.exec("RELEASE nkr_written_files");
    }
}
