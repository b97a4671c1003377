#include "files/BoundedFile.h"

#include <QFile>
#include <QFileInfo>

ResultOf<QByteArray> BoundedFile::read(const QString& path, qint64 maxSize)
{
    using Read = ResultOf<QByteArray>;
    if (!QFileInfo(path).isFile())
        return Read::failure(QStringLiteral("It is not a regular file."), path);
    QFile file(path);
    if (file.size() > maxSize)
        return Read::failure(QStringLiteral("The file is too large to be a cheat file."), path);
    if (!file.open(QIODevice::ReadOnly))
        return Read::failure(file.errorString(), path);
    // Asked for by its size: a read of the largest allowed size would first allocate
    // that much for every file. One byte more tells a file that grew past the bound.
    QByteArray read = file.read(qMin(file.size(), maxSize) + 1);
    if (file.error() != QFileDevice::NoError)
        return Read::failure(file.errorString(), path);
    if (read.size() > maxSize)
        return Read::failure(QStringLiteral("The file is too large to be a cheat file."), path);
    Read bytes = Read::success(std::move(read));
    bytes.path = path;
    return bytes;
}
