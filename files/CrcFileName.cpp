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
    static const QRegularExpression hex(QStringLiteral("^[0-9A-Fa-f]{8}$"));
    return hex.match(crc).hasMatch();
}

QString CrcFileName::fromFileName(const QString& fileName, QString* reason)
{
    // The serial is tried first: "ABCD-12345_…" would otherwise read as the CRC ABCD.
    // Like PCSX2, anything may follow 8 digits; a shorter CRC must stand apart.
    static const QRegularExpression name(
        QStringLiteral("^(?:[A-Za-z]{4}-[0-9]{5}_)?(?:([0-9A-Fa-f]{8})|"
                       "([0-9A-Fa-f]{1,7})(?![0-9A-Za-z]))"));
    QRegularExpressionMatch match = name.match(fileName);
    if (!match.hasMatch()) {
        if (reason)
            *reason = QStringLiteral("The file name does not start with the game's CRC.");
        return QString();
    }
    const QString crc = match.captured(1).isEmpty() ? match.captured(2) : match.captured(1);
    return crc.toUpper().rightJustified(8, QLatin1Char('0'));
}
