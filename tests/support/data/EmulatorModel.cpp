/*
 * Works out which commands the emulator would run for one game, for comparison with the program's
 * output. run collects the game's .pnach files by CRC in two name forms, drops comments and
 * follows section headers against a set of switched-on names, which is read from the gamesettings
 * .ini files when it is not given. command turns each remaining line into a normalized command and
 * passes "patch=" values to write. ticked renders the database's ticked cheats through the same
 * write and command, and enable writes the .ini files that enabledNames reads.
 */
#include "support/data/EmulatorModel.h"

#include "db/Database.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QSqlQuery>
#include <QVariant>

namespace {
// Strips only these six ASCII whitespace characters, unlike QString::trimmed, so a non-breaking
// space at either end stays part of the text.
QString trim(const QString& text)
{
    int begin = 0;
    int end = text.size();
    const auto space = [](QChar c) {
        return c == ' ' || c == '\t' || c == '\r' || c == '\n' || c == '\v' || c == '\f';
    };
    while (begin < end && space(text[begin]))
        ++begin;
    while (end > begin && space(text[end - 1]))
        --end;
    return text.mid(begin, end - begin);
}

// A missing or unreadable file gives an empty array, which the callers split into a single empty
// line that matches nothing.
QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// The settings folder is the sibling of the cheats folder: "/a/cheats/" is cleaned to "/a/cheats",
// its parent is "/a", and the folder is "/a/gamesettings". Names from all matching files are
// merged.
QSet<QString> enabledNames(const QString& cheatsFolder, const QString& crc)
{
    QSet<QString> names;
    const QString folder = QFileInfo(QDir::cleanPath(cheatsFolder)).path() + "/gamesettings";
    // crc goes into the pattern as is. The pattern accepts "<crc>.ini" and "<prefix without
    // underscore>_<crc>.ini", in either case.
    const QRegularExpression name("^(?:[^_]+_)?" + crc + "\\.ini$",
                                  QRegularExpression::CaseInsensitiveOption);
    for (const QString& entry : QDir(folder).entryList(QDir::Files)) {
        if (!name.match(entry).hasMatch())
            continue;
        bool inCheats = false;
        for (const QString& raw : QString::fromUtf8(readAll(folder + "/" + entry)).split('\n')) {
            const QString line = trim(raw);
            if (line.startsWith('[')) {
                // Any header changes inCheats, so a later "[Other]" ends the Cheats section.
                inCheats = line == "[Cheats]";
            } else if (inCheats && line.contains('=') &&
                       trim(line.left(line.indexOf('='))) == "Enable") {
                // The value after the first '=' is trimmed, e.g. "Enable = Infinite HP " gives
                // "Infinite HP".
                names.insert(trim(line.mid(line.indexOf('=') + 1)));
            }
        }
    }
    return names;
}
} // namespace

// The statement must have exactly five comma-separated fields: place 0 to 3, cpu EE or IOP, a hex
// address of at most 32 bits, a listed type and a hex value. Any other input returns empty.
QString EmulatorModel::write(const QString& statement)
{
    static const QRegularExpression hex("^[0-9A-Fa-f]+$");
    QStringList f = statement.split(',');
    for (QString& field : f)
        field = trim(field);
    if (f.size() != 5 || !QRegularExpression("^[0-3]$").match(f[0]).hasMatch())
        return QString();
    const QString cpu = f[1];
    if (cpu != "EE" && cpu != "IOP")
        return QString();
    if (!hex.match(f[2]).hasMatch() || f[2].toULongLong(nullptr, 16) > 0xFFFFFFFFull)
        return QString();
    const quint64 address = f[2].toULongLong(nullptr, 16);
    const QString type = f[3];
    const QStringList types{"byte",    "short",  "word",     "double", "extended",
                            "beshort", "beword", "bedouble", "bytes"};
    if (!types.contains(type) || !hex.match(f[4]).hasMatch())
        return QString();
    const QString place = f[0];
    // The bytes value stays as the given hex string and must have an even digit count. The whole
    // result is uppercased, e.g. "1,EE,2010,bytes,a0b1" gives "1 EE BYTES 00002010=A0B1".
    if (type == "bytes")
        return f[4].size() % 2 ? QString()
                               : QString("%1 %2 bytes %3=%4")
                                     .arg(place, cpu)
                                     .arg(address, 8, 16, QChar('0'))
                                     .arg(f[4])
                                     .toUpper();
    bool fits = false;
    // The regex has already checked the digits, so only a value wider than 64 bits fails here.
    const quint64 value = f[4].toULongLong(&fits, 16);
    if (!fits)
        return QString();
    QString shown = type;
    quint64 where = address;
    quint64 mask = ~0ull;
    // Here the address's top nibble selects the width. "1,EE,1020ABCD,extended,12345" has nibble
    // 1, so it becomes a short at 0020ABCD with mask 0xFFFF, giving "1 EE SHORT 0020ABCD=2345".
    if (type == "extended" && place == "1" && cpu == "EE" && (address >> 28) <= 2) {
        shown = QStringList{"byte", "short", "word"}[int(address >> 28)];
        where = address & 0x0FFFFFFF;
    }
    // double, bedouble and any extended code that was not rewritten keep all 64 bits.
    if (shown == "byte")
        mask = 0xFF;
    else if (shown == "short" || shown == "beshort")
        mask = 0xFFFF;
    else if (shown == "word" || shown == "beword")
        mask = 0xFFFFFFFF;
    // The address is padded to 8 digits, but the value is not, so a value of 0x5 prints as "5".
    return QString("%1 %2 %3 %4=%5")
        .arg(place, cpu, shown)
        .arg(where, 8, 16, QChar('0'))
        .arg(value & mask, 0, 16)
        .toUpper();
}

// The line is split at the first '='. Only these four keys give a command, and they match
// case-sensitively. The other keys are rebuilt as "key=value" without spaces.
QString EmulatorModel::command(const QString& line)
{
    const int equals = line.indexOf('=');
    const QString key = trim(equals < 0 ? line : line.left(equals));
    const QString value = equals < 0 ? QString() : trim(line.mid(equals + 1));
    if (key == "patch")
        return write(value);
    if (key == "gsaspectratio") {
        const QStringList ratios{"Stretch", "Auto 4:3/3:2", "4:3", "16:9", "10:7"};
        return ratios.contains(value) ? key + "=" + value : QString();
    }
    if (key == "gsinterlacemode") {
        bool number = false;
        // Parsing the number normalizes it, so "07" gives "gsinterlacemode=7".
        const int mode = value.toInt(&number);
        return number && mode >= 0 && mode <= 9 ? key + "=" + QString::number(mode) : QString();
    }
    if (key == "dpatch")
        return value.isEmpty() ? QString() : key + "=" + value;
    return QString();
}

QStringList EmulatorModel::run(const QString& cheatsFolder, const QString& crc)
{
    return run(cheatsFolder, crc, enabledNames(cheatsFolder, crc));
}

// Entries are sorted by name and include hidden files. Every serial-form file is read before any
// CRC-form file.
QStringList EmulatorModel::run(const QString& cheatsFolder, const QString& crc,
                               const QSet<QString>& enabled)
{
    const QStringList entries =
        QDir(cheatsFolder).entryList(QDir::Files | QDir::Hidden, QDir::Name);
    const QRegularExpression serialForm("^[^_]+_" + crc + ".*\\.pnach$",
                                        QRegularExpression::CaseInsensitiveOption);
    const QRegularExpression crcForm("^" + crc + ".*\\.pnach$",
                                     QRegularExpression::CaseInsensitiveOption);
    QStringList files;
    for (const QString& entry : entries) {
        if (serialForm.match(entry).hasMatch())
            files << entry;
    }
    for (const QString& entry : entries) {
        if (crcForm.match(entry).hasMatch())
            files << entry;
    }

    QStringList commands;
    QSet<QString> seen;
    for (const QString& file : qAsConst(files)) {
        // The flag resets for each file, so lines before the first header of every file apply.
        bool applied = true; // lines before the first section
        for (QString line : QString::fromUtf8(readAll(cheatsFolder + "/" + file)).split('\n')) {
            line = trim(line);
            if (line.startsWith("//"))
                continue;
            // A trailing comment is cut off, e.g. "patch=1,EE,0,word,1 //x" keeps only the part
            // before "//".
            if (line.contains("//"))
                line.truncate(line.indexOf("//"));
            if (line.isEmpty())
                continue;
            if (line.startsWith('[')) {
                // A malformed header such as "[abc" is skipped and leaves the current section
                // state as it was.
                if (line.size() < 2 || !line.endsWith(']'))
                    continue;
                const QString name = line.mid(1, line.size() - 2);
                // A named section applies only when it is switched on and its name has not been
                // seen in this or any earlier file. Names are recorded even when switched off, so
                // a later section of the same name also stays off.
                applied = name.isEmpty() || (!seen.contains(name) && enabled.contains(name));
                if (!name.isEmpty())
                    seen.insert(name);
                continue;
            }
            const QString one = command(line);
            if (applied && !one.isEmpty())
                commands << one;
        }
    }
    return commands;
}

QStringList EmulatorModel::ticked(const QString& crc)
{
    QStringList commands;
    QSqlQuery query(databaseConnection());
    query.prepare("SELECT lines FROM Cheats WHERE crc=? AND state='x' ORDER BY id");
    query.addBindValue(crc);
    query.exec();
    static const QRegularExpression raw("^([0-9A-Fa-f]{8})[ \\t]([0-9A-Fa-f]{8})$");
    while (query.next()) {
        const QStringList lines =
            query.value(0).toString().split(QRegularExpression("\\r\\n|\\r|\\n"));
        for (const QString& line : lines) {
            const QString text = trim(line);
            if (text.isEmpty())
                continue;
            // A code such as "20123456 0000000A" becomes write("1,EE,20123456,extended,0000000A").
            // Nibble 2 makes it a word, which gives "1 EE WORD 00123456=A".
            const QRegularExpressionMatch match = raw.match(text);
            // Any other line goes into the file as its first and last 8 characters.
            const QString one =
                match.hasMatch()
                    ? write("1,EE," + match.captured(1) + ",extended," + match.captured(2))
                : text.contains('=') ? command(text)
                                     : write("1,EE," + line.left(8) + ",extended," + line.right(8));
            if (!one.isEmpty())
                commands << one;
        }
    }
    return commands;
}

// enable writes to the same sibling gamesettings folder that enabledNames reads and creates the
// folder if needed. run only picks the file up when iniName is the crc or "<prefix>_<crc>". Names
// are written one per line, in the given order.
bool EmulatorModel::enable(const QString& cheatsFolder, const QString& iniName,
                           const QStringList& names)
{
    const QString folder = QFileInfo(QDir::cleanPath(cheatsFolder)).path() + "/gamesettings";
    QDir().mkpath(folder);
    QByteArray text = "[EmuCore]\nEnableCheats = true\n\n[Cheats]\n";
    for (const QString& name : names)
        text += "Enable = " + name.toUtf8() + "\n";
    QFile file(folder + "/" + iniName + ".ini");
    // Returns false when the file cannot be opened or is written only in part.
    return file.open(QIODevice::WriteOnly) && file.write(text) == text.size();
}
