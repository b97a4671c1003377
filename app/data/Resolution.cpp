/*
 * Converts between QSize and the 16-bit stored size, and picks the size a window opens at.
 */
#include "app/data/Resolution.h"

Resolution Resolution::fromSize(const QSize& size)
{
    return Resolution(static_cast<std::uint16_t>(size.width()),
                      static_cast<std::uint16_t>(size.height()));
}

QSize Resolution::toWindowSize(const QSize& available) const
{
    // A stored 0 by 600 opens at 640 by 480; an empty available size sets no limit.
    const QSize size = width == 0 || height == 0 ? QSize(640, 480) : toSize();
    if (available.isEmpty())
        return size;
    return size.boundedTo(available);
}
