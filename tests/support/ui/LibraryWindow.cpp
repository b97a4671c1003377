/*
 * Opens the main window over a fresh TestFolder whose cheats folder is created and stored in the
 * options before the window is built. A QSignalSpy records the game view's status texts. drop
 * sends the enter, move and drop events that a real drag would send to the view's viewport.
 */
#include "support/ui/LibraryWindow.h"

#include "library/GameView.h"
#include "library/MainWindow.h"
#include "support/ui/PromptScript.h"

#include <QApplication>
#include <QDir>
#include <QDropEvent>
#include <QMimeData>

LibraryWindow::LibraryWindow()
{
    QDir().mkpath(folder.path("/cheats"));
    folder.setCheatsFolder(folder.path("/cheats"));
    // The prompt script stays in effect only while the window is constructed.
    PromptScript quiet; // a support prompt at start is answered with No
    window = std::make_unique<MainWindow>();
    // The view is looked up by its object name. The spy and the other members need it to be found.
    view = window->findChild<GameView*>("gameView");
    status = std::make_unique<QSignalSpy>(view, &GameView::writeToStatusbar);
}

LibraryWindow::~LibraryWindow() = default;

QStringList LibraryWindow::texts() const
{
    QStringList list;
    // Each spy entry holds the arguments of one signal, and the status text is the first.
    for (const QList<QVariant>& args : *status)
        list << args.at(0).toString();
    return list;
}

QStringList LibraryWindow::names() const
{
    QStringList list;
    for (int row = 0; row < view->model()->rowCount(); ++row)
        list << view->model()->index(row, 0).data().toString();
    return list;
}

bool LibraryWindow::drop(const QList<QUrl>& urls) const
{
    QMimeData data;
    data.setUrls(urls);
    QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view->viewport(), &enter);
    // The sequence stops at the first rejected event. The drop's own acceptance is not checked, so
    // true means only that the drop was sent.
    if (!enter.isAccepted())
        return false;
    QDragMoveEvent move(QPoint(6, 6), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view->viewport(), &move);
    if (!move.isAccepted())
        return false;
    QDropEvent event(QPointF(6, 6), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view->viewport(), &event);
    return true;
}
