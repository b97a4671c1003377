/*
 * Fits a window inside its screen's available area at its first showing. open() cuts the size
 * before showing and installs a filter; that filter calls fit() on Show and on later Move or
 * Resize events, and deletes itself once fit() reports the frame known.
 */
#include "app/ui/WindowFit.h"

#include <QEvent>
#include <QGuiApplication>
#include <QScreen>
#include <QWidget>

namespace {
QRect availableFor(const QWidget* window)
{
    // Falls back to the primary screen; with no screen at all it returns an empty rect, which
    // callers treat as no limit.
    const QScreen* screen = window->screen() ? window->screen() : QGuiApplication::primaryScreen();
    return screen ? screen->availableGeometry() : QRect();
}
} // namespace

WindowFit::WindowFit(QWidget* window) : QObject(window), m_window(window) {}

void WindowFit::open(QWidget* window, const QSize& size)
{
    const QRect available = availableFor(window);
    window->resize(available.isEmpty() ? size : size.boundedTo(available.size()));
    window->installEventFilter(new WindowFit(window));
}

bool WindowFit::eventFilter(QObject* watched, QEvent* event)
{
    // m_fitting keeps the Move and Resize events that fit() itself causes from starting another
    // fit.
    if (watched == m_window && !m_fitting) {
        const QEvent::Type type = event->type();
        if (type == QEvent::Show && !m_shown) {
            m_shown = true;
            if (fit())
                deleteLater();
        } else if (m_shown && (type == QEvent::Move || type == QEvent::Resize)) {
            // The frame is known once the window system has placed the window: fitted
            // then, and only then.
            if (m_window->frameGeometry() != m_window->geometry() && fit())
                deleteLater();
        }
    }
    return QObject::eventFilter(watched, event);
}

bool WindowFit::fit()
{
    const QRect available = availableFor(m_window);
    const QRect frame = m_window->frameGeometry();
    const QRect inner = m_window->geometry();
    const bool frameKnown = frame != inner;
    // Returning frameKnown even when nothing moves keeps the filter alive until a real frame has
    // been checked.
    if (available.isEmpty() || available.contains(frame))
        return frameKnown;
    if (m_window->isMaximized() || m_window->isFullScreen())
        return true;
    const QSize frameExtra = frame.size() - inner.size();
    const QSize size =
        inner.size().boundedTo(available.size() - frameExtra).expandedTo(m_window->minimumSize());
    const QSize outer = size + frameExtra;
    // Example: available x 0..1919, outer width 800, frame left 1500: x = max(0, min(1500, 1120))
    // = 1120, so the right edge ends at the last column.
    const int x = qMax(available.left(), qMin(frame.left(), available.right() + 1 - outer.width()));
    const int y = qMax(available.top(), qMin(frame.top(), available.bottom() + 1 - outer.height()));
    m_fitting = true;
    m_window->resize(size);
    m_window->move(x, y);
    m_fitting = false;
    return frameKnown;
}
