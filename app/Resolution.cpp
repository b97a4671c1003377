/*
 * Converts between Resolution and QSize; a zero width or height yields a 640x480 window size.
 */
#include "app/Resolution.h"

Resolution Resolution::fromSize(const QSize& size)
{
    return Resolution(static_cast<std::uint16_t>(size.width()),
                      static_cast<std::uint16_t>(size.height()));
}

QSize Resolution::toWindowSize() const
{
    if (width == 0 || height == 0)
        return QSize(640, 480);
    return toSize();
}
