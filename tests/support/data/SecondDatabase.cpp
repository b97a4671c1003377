/*
 * Builds a separate SQLite file through a connection with its own name, which leaves the test's
 * default connection untouched. The tables come first, then every insert runs in one transaction.
 * Each step is chained into ok, so after the first failure no later statement is prepared or
 * executed. The inner block destroys the query and database handles before removeDatabase, which
 * Qt needs in order to drop the connection while nothing still uses it.
 */
#include "support/data/SecondDatabase.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QVariant>

bool SecondDatabase::make(const QString& path, const QList<Game>& games, const QList<Row>& cheats,
                          bool withTables)
{
    const QString connection = QStringLiteral("secondDatabase");
    bool ok = true;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", connection);
        db.setDatabaseName(path);
        ok = db.open();
        QSqlQuery query(db);
        if (withTables) {
            ok = ok &&
                 query.exec("CREATE TABLE `Games`(`name` varchar(128) NOT NULL,`crc` char(8) "
                            "PRIMARY KEY)") &&
                 query.exec("CREATE TABLE `Cheats`(`id` integer PRIMARY KEY AUTOINCREMENT,`crc` "
                            "char(8) NOT NULL,`desc` varchar(256) NOT NULL,`lines` text NOT "
                            "NULL,`state` varchar(1))");
        } else {
            ok = ok && query.exec("CREATE TABLE Other(a)");
        }
        ok = ok && db.transaction();
        for (const Game& game : games) {
            // The values bind in column order: Games takes the name, then the crc.
            ok = ok && query.prepare("INSERT INTO Games VALUES(?,?)");
            query.addBindValue(game.getName());
            query.addBindValue(game.getCrc());
            ok = ok && query.exec();
        }
        for (const Row& row : cheats) {
            // The null lets SQLite assign the id.
            ok = ok && query.prepare("INSERT INTO Cheats VALUES(null,?,?,?,?)");
            query.addBindValue(row.crc);
            query.addBindValue(row.desc);
            query.addBindValue(row.lines);
            query.addBindValue(row.state);
            ok = ok && query.exec();
        }
        ok = ok && db.commit();
        query.finish();
        db.close();
    }
    QSqlDatabase::removeDatabase(connection);
    return ok;
}
