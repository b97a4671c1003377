#include "files/BoundedFile.h"

#include <QFile>
#include <QFileInfo>

QString BoundedFile::read(const QString& path, qint64 maxSize, QByteArray* bytes)
{
    bytes->clear();
    if (!QFileInfo(path).isFile())
        return QStringLiteral("It is not a regular file.");
    QFile file(path);
    if (file.size() > maxSize)
        return QStringLiteral("The file is too large to be a cheat file.");
    if (!file.open(QIODevice::ReadOnly))
        return file.errorString();
    // Asked for by its size: a read of the largest allowed size would first allocate
    // that much for every file. One byte more tells a file that grew past the bound.
    QByteArray read = file.read(qMin(file.size(), maxSize) + 1);
    if (file.error() != QFileDevice::NoError)
        return file.errorString();
    if (read.size() > maxSize)
        return QStringLiteral("The file is too large to be a cheat file.");
    *bytes = read;
    return QString();
}
