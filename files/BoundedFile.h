#pragma once

#include <QByteArray>
#include <QString>

// Reading a cheat file whole, safely: only a regular file is read (reading a pipe or a
// device would wait for ever), and a file larger than the bound is refused unread, since
// it is no cheat file and would only fill the memory.
class BoundedFile
{
public:
    // Reads path into *bytes. Returns why it could not be read, or an empty text.
    static QString read(const QString& path, qint64 maxSize, QByteArray* bytes);
};
