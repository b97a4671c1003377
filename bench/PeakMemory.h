#pragma once

#include <QtGlobal>

// The most memory this process has held resident so far.
class PeakMemory
{
public:
    // In kilobytes; -1 where the system does not tell (only Linux is read).
    static qint64 peakResidentKilobytes();
};
