#pragma once

#include "support/data/TestFolder.h"

#include <QList>
#include <QSignalSpy>
#include <QStringList>
#include <QUrl>
#include <memory>

class GameView;
class MainWindow;

// The main window over a fresh application folder (with an existing cheats folder), and
// the status texts its game list sends.
class LibraryWindow
{
public:
    LibraryWindow();
    ~LibraryWindow();

    // The texts the game list has sent to the status bar so far.
    QStringList texts() const;
    // The game names in the list, top to bottom.
    QStringList names() const;
    // Drags urls onto the game list as a file manager does: the drag enters, moves and,
    // when the list accepted it, is dropped. Returns whether the drop was sent.
    bool drop(const QList<QUrl>& urls) const;

    TestFolder folder;
    std::unique_ptr<MainWindow> window;
    GameView* view = nullptr;
    std::unique_ptr<QSignalSpy> status;
};
