#pragma once

#include "app/data/Result.h"

#include <QByteArray>
#include <QString>

// Reading a cheat file whole, safely: only a regular file is read (reading a pipe or a
// device would wait for ever), and a file larger than the bound is refused unread, since
// it is no cheat file and would only fill the memory.
class BoundedFile
{
public:
    // The bytes of path, or why it could not be read (the result names the file).
    static ResultOf<QByteArray> read(const QString& path, qint64 maxSize);
};
