#pragma once

#include <QObject>

class QWidget;

// Keeps a window that opens at a stored size on the screen it opens on. Before it shows,
// the size is cut to the screen's available area; once the window system has put its
// frame (title bar, borders) around it, window and frame are cut and moved so that the
// whole frame lies inside that area, and the status bar and the buttons at the bottom
// stay in sight. It acts once, at the opening: a window the user moves or enlarges later
// is left where the user puts it.
class WindowFit : public QObject
{
    Q_OBJECT

public:
    // Resizes window to size, cut to the available area, and watches its first showing.
    // The watcher becomes a child of the window.
    static void open(QWidget* window, const QSize& size);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit WindowFit(QWidget* window);
    // True once the frame was known and fitted.
    bool fit();

    QWidget* m_window;
    bool m_shown = false;
    bool m_fitting = false;
};
