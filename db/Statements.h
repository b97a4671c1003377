#pragma once

#include <QString>
#include <QVariant>

// The statements that look up and add games and cheats, shared by the one-row record
// operations and the bulk writer, so that both match and store rows the same way.
namespace Statements {
inline const char* const gameExists = "SELECT COUNT(*) AS n FROM `Games` WHERE crc=?";
inline const char* const insertGame = "INSERT INTO `Games` VALUES(?,?)";
inline const char* const cheatExists = "SELECT COUNT(*) AS n FROM `Cheats` WHERE crc=? AND lines=?";
inline const char* const insertCheat = "INSERT INTO `Cheats` VALUES(null,?,?,?,?)";

// A text bound as a value must never be NULL: the columns are NOT NULL and a null
// QString would bind as NULL.
inline QVariant text(const QString& value)
{
    return value.isNull() ? QVariant(QString("")) : QVariant(value);
}
// A table model's filter is raw SQL text and cannot take bound values: the one place
// where a text goes into a statement as a literal, with its quotes doubled.
inline QString quoted(QString value)
{
    return QLatin1Char('\'') + value.replace(QLatin1Char('\''), QLatin1String("''")) +
           QLatin1Char('\'');
}
} // namespace Statements
