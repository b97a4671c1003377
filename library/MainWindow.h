#pragma once

#include "library/GameView.h"

#include <QWidget>

class QCloseEvent;
class QVBoxLayout;
class MenuBar;
class ToolBar;
class StatusBar;

// The program's only top-level window: menu bar, tool bar, game list and status bar
// stacked in one column. It builds and wires its children; the work happens in them.
// Closing it during an upload asks whether to stop the upload.
class MainWindow : public QWidget
{
    Q_OBJECT

public:
    // firstRead: when the game list reads the library (see GameView::FirstRead).
    explicit MainWindow(GameView::FirstRead firstRead = GameView::FirstRead::Now);

    // On a random one start in five, offers to open the project's ad page.
    void askForSupport();
    // Once per cheats folder, when it holds files PCSX2 loads that NKR did not write,
    // offers to take the folder over (see CheatsFolderRun).
    void offerTakeOver();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    MenuBar* m_menuBar = nullptr;
    ToolBar* m_toolBar = nullptr;
    GameView* m_gameView = nullptr;
    StatusBar* m_statusBar = nullptr;
    QVBoxLayout* m_layout = nullptr;
};
