/*
 * Reads the peak resident set size from the VmHWM line of /proc/self/status on Linux. Other
 * systems, an unreadable file or a missing line give -1.
 */
#include "bench/PeakMemory.h"

#include <QFile>
#include <QList>

qint64 PeakMemory::peakResidentKilobytes()
{
#ifdef Q_OS_LINUX
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return -1;
    for (const QByteArray& line : status.readAll().split('\n')) {
        // "VmHWM:    123456 kB": the high-water mark of the resident set.
        if (line.startsWith("VmHWM:"))
            return line.mid(6).trimmed().split(' ').value(0).toLongLong();
    }
    return -1;
#else
    return -1;
#endif
}
