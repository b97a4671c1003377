/*
 * Builds Result values: success and failure set only ok, reason and path, leaving the counts at
 * zero, and databaseFailure gives SQLite errors one sentence form.
 */
#include "app/data/Result.h"

#include <QSqlError>

Result Result::success(const QString& path)
{
    Result result;
    result.ok = true;
    result.path = path;
    return result;
}

Result Result::failure(const QString& reason, const QString& path)
{
    Result result;
    result.reason = reason;
    result.path = path;
    return result;
}

QString Result::databaseFailure(const QString& what, const QString& sqliteReason)
{
    QString text = QStringLiteral("The cheat database could not be ") + what;
    const QString reason = sqliteReason.trimmed();
    // ("read", " disk I/O error ") gives "The cheat database could not be read: disk I/O error"; a
    // blank reason ends the sentence with a period.
    return reason.isEmpty() ? text + '.' : text + ": " + reason;
}

QString Result::databaseFailure(const QString& what, const QSqlError& error)
{
    return databaseFailure(what, error.text());
}
