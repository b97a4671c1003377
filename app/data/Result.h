#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <utility>

class QSqlError;

// What an operation of the program's own came to: whether it worked and, when not, the
// reason in words a user can act on. Operations that concern a file carry its path, and
// those that add or write rows carry how many games and cheats they did. A result is
// never dropped unread: the compiler refuses a call whose result is ignored.
struct [[nodiscard]] Result
{
    bool ok = false;
    QString reason; // why it failed; empty on success
    QString path;   // the file the operation was about, when there is one
    int games = 0;
    int cheats = 0;
    // For a written .nkr file: code lines in the forms only this version of NKR reads
    // ("patch=" statements and the setting lines); older copies cut them into broken
    // raw codes.
    int newFormLines = 0;

    explicit operator bool() const { return ok; }

    static Result success(const QString& path = QString());
    static Result failure(const QString& reason, const QString& path = QString());

    // The one wording of a database failure; keeps SQLite's own reason.
    // what: "read", "changed", "saved", "opened".
    static QString databaseFailure(const QString& what, const QString& sqliteReason);
    static QString databaseFailure(const QString& what, const QSqlError& error);

    // For a list of results whose additions shared one transaction that was not stored
    // (or was cancelled): each one that went through now says it did not, and why.
    template <class R> static void undoAll(QList<R>& results, const QString& reason)
    {
        for (R& result : results) {
            if (!result.ok)
                continue;
            result.ok = false;
            result.reason = reason;
            result.games = 0;
            result.cheats = 0;
        }
    }
    // "<path>: <reason>" for each result that did not go through.
    template <class R> static QStringList failureLines(const QList<R>& results)
    {
        QStringList lines;
        for (const R& result : results) {
            if (!result.ok)
                lines << result.path + ": " + result.reason;
        }
        return lines;
    }
};

// A result that carries what was read or made when it worked (a row, a list, a new id).
template <class T> struct [[nodiscard]] ResultOf : Result
{
    T value{};

    static ResultOf success(T value)
    {
        ResultOf result;
        result.ok = true;
        result.value = std::move(value);
        return result;
    }
    static ResultOf failure(const QString& reason, const QString& path = QString())
    {
        ResultOf result;
        result.reason = reason;
        result.path = path;
        return result;
    }
    static ResultOf failure(const Result& failed)
    {
        ResultOf result;
        static_cast<Result&>(result) = failed;
        result.ok = false;
        return result;
    }
};
