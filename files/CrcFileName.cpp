#include "files/CrcFileName.h"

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
