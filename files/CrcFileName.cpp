#include "files/CrcFileName.h"

#include <QRegularExpression>

bool CrcFileName::isUsable(const QString& crc)
{
    if (crc.isEmpty() || crc == QLatin1String(".") || crc == QLatin1String(".."))
        return false;
    for (const QChar c : crc) {
        if (c.unicode() < 0x20 || QStringLiteral("/\\:*?\"<>|").contains(c))
            return false;
    }
    return true;
}

QString CrcFileName::refusal()
{
    return QStringLiteral("The CRC cannot be used as a file name.");
}

bool CrcFileName::isValid(const QString& crc)
{
    // Anchored at the very end: "$" alone also matches before a final line end, and a CRC
    // read with one would name a file that PCSX2 never loads.
    static const QRegularExpression hex(
        QRegularExpression::anchoredPattern(QStringLiteral("[0-9A-Fa-f]{8}")));
    return hex.match(crc).hasMatch();
}

CrcFileName::FromName CrcFileName::fromFileName(const QString& fileName)
{
    // The serial is tried first: "ABCD-12345_..." would otherwise read as the CRC ABCD.
    // Like PCSX2, anything may follow 8 digits.
    static const QRegularExpression serial(QStringLiteral("^[A-Za-z]{4}-[0-9]{5}_"));
    static const QRegularExpression full(QStringLiteral("^[0-9A-Fa-f]{8}"));
    static const QRegularExpression shortCrc(QStringLiteral("^[0-9A-Fa-f]{1,7}$"));
    FromName read;
    QString rest = fileName;
    const QRegularExpressionMatch prefix = serial.match(rest);
    if (prefix.hasMatch())
        rest = rest.mid(prefix.capturedLength());
    const QRegularExpressionMatch crc = full.match(rest);
    if (crc.hasMatch()) {
        read.ok = true;
        read.value = crc.captured(0).toUpper();
        return read;
    }
    // A CRC whose leading zeros were lost is taken only when it is the whole name:
    // "9.83E+90" is a number a spreadsheet made of something, not a CRC.
    const int dot = rest.lastIndexOf(QLatin1Char('.'));
    const QString stem = dot < 0 ? rest : rest.left(dot);
    if (shortCrc.match(stem).hasMatch()) {
        read.ok = true;
        read.value = stem.toUpper().rightJustified(8, QLatin1Char('0'));
        read.note = QStringLiteral("The CRC in its name has fewer than 8 digits, so the "
                                   "emulator never loads this file under its name; it was "
                                   "read as ") +
                    read.value + QStringLiteral(".");
        return read;
    }
    read.reason = QStringLiteral("The file name does not start with the game's CRC.");
    return read;
}
