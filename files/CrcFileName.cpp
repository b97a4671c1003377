#include "files/CrcFileName.h"

bool CrcFileName::staysInFolder(const QString& crc)
{
    return !crc.contains(QLatin1Char('/')) && !crc.contains(QLatin1Char('\\'));
}

QString CrcFileName::refusal()
{
    return QStringLiteral("The CRC cannot be used as a file name.");
}
