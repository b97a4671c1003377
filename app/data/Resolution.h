#pragma once

#include <QSize>
#include <cstdint>

// A stored window size: width and height, each cut to 16 bits when read from the file.
struct Resolution
{
    std::uint16_t width = 0;
    std::uint16_t height = 0;

    Resolution() = default;
    Resolution(std::uint16_t w, std::uint16_t h) : width(w), height(h) {}
    static Resolution fromSize(const QSize& size);

    QSize toSize() const { return QSize(width, height); }
    // The size a window should open at: a stored size with a zero dimension (for
    // example a settings file missing the window's group) would make the window
    // invisible, so such a size falls back to 640 by 480. A size larger than the
    // available area of the screen (a damaged or hand-edited file: 65535 by 65535
    // would make the window system fail) is cut to that area.
    QSize toWindowSize(const QSize& available = QSize()) const;
};
