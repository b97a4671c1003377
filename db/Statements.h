#pragma once

#include <QString>
#include <QVariant>

// The statements that look up, read and add games and cheats, shared by the one-row record
// operations and the bulk writer, so that both match and store rows the same way.
namespace Statements {
inline const char* const gameExists = "SELECT COUNT(*) AS n FROM `Games` WHERE crc=?";
// The stored crc of the game whose crc differs from the one bound only in letter case,
// the same one first (the crc is bound twice).
inline const char* const storedCrc =
    "SELECT crc FROM `Games` WHERE crc=? COLLATE NOCASE ORDER BY crc=? DESC LIMIT 1";
inline const char* const insertGame = "INSERT INTO `Games` VALUES(?,?)";
inline const char* const cheatExists = "SELECT COUNT(*) AS n FROM `Cheats` WHERE crc=? AND lines=?";
inline const char* const insertCheat = "INSERT INTO `Cheats` VALUES(null,?,?,?,?)";
// A game's cheats with title and code, in the order they were added.
inline const char* const cheatsOfGame =
    "SELECT desc, lines, id, state FROM `Cheats` WHERE crc=? ORDER BY id";
inline const char* const setCheatState = "UPDATE `Cheats` SET state=? WHERE id=?";
inline const char* const copyCheat =
    "INSERT INTO `Cheats`(crc, desc, lines, state) SELECT crc, desc, lines, state FROM `Cheats` "
    "WHERE id=?";
inline const char* const deleteCheat = "DELETE FROM `Cheats` WHERE id=?";

// The widths the tables declare for a game's name and a cheat's title. SQLite does not
// enforce them; every name and title stored goes through oneLine() to keep to them.
constexpr int nameWidth = 128;
constexpr int titleWidth = 256;

// What the game list and the cheat list read. A library written by another program may
// hold a name or title of megabytes, which a list would copy, sort, index for searching
// and draw whole at every start; each is read cut to the width NKR stores it with (the
// first value bound: nameWidth, titleWidth).
// Every game in the order of the index on name.
inline const char* const gameList = "SELECT substr(name, 1, ?), crc FROM `Games` ORDER BY name";
// The cheats of one game (the crc bound second).
inline const char* const cheatList =
    "SELECT id, crc, substr(desc, 1, ?), lines, state FROM `Cheats` WHERE crc=? ORDER BY id";

// A text bound as a value must never be NULL: the columns are NOT NULL and a null
// QString would bind as NULL.
inline QVariant text(const QString& value)
{
    return value.isNull() ? QVariant(QString("")) : QVariant(value);
}

// A name or title as it is stored: a line break would break the one-line lists, the
// window titles and the line-based cheat and exchange files, so each CR and LF becomes a
// space; a text longer than width is cut to width (never between the two halves of a
// character outside the Basic Multilingual Plane). *cut tells whether it was cut. The
// cheat file writers pass no width: they keep what older files stored, on one line.
inline QString oneLine(QString value, int width = -1, bool* cut = nullptr)
{
    value.replace(QLatin1Char('\r'), QLatin1Char(' ')).replace(QLatin1Char('\n'), QLatin1Char(' '));
    const bool tooLong = width >= 0 && value.size() > width;
    if (tooLong) {
        int end = width;
        if (value.at(end - 1).isHighSurrogate() && value.at(end).isLowSurrogate())
            --end;
        value.truncate(end);
    }
    if (cut)
        *cut = tooLong;
    return value;
}

} // namespace Statements
