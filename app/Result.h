#pragma once

#include <QString>

class QSqlError;

// What an operation of the program's own came to: whether it worked and, when not, the
// reason in words a user can act on. Operations that concern a file carry its path, and
// those that add or write rows carry how many games and cheats they did.
struct Result
{
    bool ok = false;
    QString reason; // why it failed; empty on success
    QString path;   // the file the operation was about, when there is one
    int games = 0;
    int cheats = 0;

    static Result success(const QString& path = QString());
    static Result failure(const QString& reason, const QString& path = QString());

    // The one wording of a database failure; keeps SQLite's own reason.
    // what: "read", "changed", "saved", "opened".
    static QString databaseFailure(const QString& what, const QString& sqliteReason);
    static QString databaseFailure(const QString& what, const QSqlError& error);
};
