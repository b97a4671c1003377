#pragma once

#include "app/data/Result.h"

#include <QByteArray>
#include <QString>

// Replaces a file whole or not at all. Both cheat file writers go through here, so they
// protect and report the same way:
// - the bytes go to a scratch file next to the target, which is then renamed over it:
//   no half-written file is ever seen under the name, and a failure leaves the old
//   file as it was;
// - a target the user has write-protected is left alone and reported;
// - the target is never written in place: when the folder forbids the scratch file (a
//   folder the user may not create files in, or a disk without room for a new file),
//   the write fails and the old file stays.
// The rename does not wait for the disk: an export of many files would otherwise take
// seconds.
class AtomicFile
{
public:
    static Result write(const QString& path, const QByteArray& bytes);

    // The reason for a failed write in plain words; the system's reason when it has one.
    static QString reasonOf(const QString& systemReason);
};
