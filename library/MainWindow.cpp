/*
 * Builds the top-level window and wires its menu bar, tool bar, game list and status bar together
 * with signals, and handles closing. The constructor sets up the window, may show the support
 * prompt and the update dialog, and then creates the children. Entries for the game list from both
 * bars reach the same GameView slots. The tool bar's database and settings buttons go through the
 * menu bar's slots, so each of those operations has one path. Closing stops a running upload only
 * if the user agrees, then saves the window size and removes the scratch folder.
 */
#include "library/MainWindow.h"

#include "app/data/Constants.h"
#include "app/data/Settings.h"
#include "app/data/WorkingFolders.h"
#include "app/ui/CheatsFolderRun.h"
#include "app/ui/ModalRun.h"
#include "app/ui/Prompt.h"
#include "app/ui/WindowFit.h"
#include "library/MenuBar.h"
#include "library/StatusBar.h"
#include "library/ToolBar.h"
#include "online/Updates.h"

#include <QCloseEvent>
#include <QDesktopServices>
#include <QIcon>
#include <QUrl>
#include <QVBoxLayout>
#include <cstdlib>

#include <tuple>

MainWindow::MainWindow(GameView::FirstRead firstRead) : QWidget(nullptr)
{
    setObjectName("mainWindow");
    setWindowTitle("NKR - Kaliberon. v" + APP_VERSION + " By " + AUTHOR_NAME);
    setWindowIcon(QIcon(":/icons/nkr"));
    // The size restored here and the one saved in closeEvent both use resolution slot 0.
    WindowFit::open(this, readResolution(0).toWindowSize());

    // Runs while the window is still being built, before any child exists.
    askForSupport();

    // The update check runs before any of the children exist and before the window shows.
    if (readUpdate()) {
        ModalRun::exec(new Updates(this));
    }

    m_menuBar = new MenuBar(this);
    m_toolBar = new ToolBar(this);
    // The tool bar's database and settings buttons run the menu bar's own slots, so each of those
    // operations has one path.
    connect(m_toolBar, &ToolBar::importDatabaseClicked, m_menuBar, &MenuBar::importDatabase);
    connect(m_toolBar, &ToolBar::optionsClicked, m_menuBar, &MenuBar::showOptions);

    m_gameView = new GameView(this, firstRead);
    m_gameView->setFocus(Qt::OtherFocusReason);
    connect(m_toolBar, &ToolBar::addGameClicked, m_gameView, &GameView::addGame);
    connect(m_menuBar, &MenuBar::addGameClicked, m_gameView, &GameView::addGame);
    connect(m_menuBar, &MenuBar::importGameClicked, m_gameView, &GameView::importGame);
    connect(m_menuBar, &MenuBar::importPnachClicked, m_gameView, &GameView::importPnach);
    connect(m_menuBar, &MenuBar::importPnachFolderClicked, m_gameView,
            &GameView::importPnachFolder);
    connect(m_menuBar, &MenuBar::writeAllClicked, m_gameView, &GameView::writeAll);
    connect(m_menuBar, &MenuBar::refreshAsked, m_gameView, &GameView::refresh);
    connect(m_menuBar, &MenuBar::refreshInBackgroundAsked, m_gameView,
            &GameView::refreshInBackground);
    connect(m_menuBar, &MenuBar::editsForgotten, m_gameView, &GameView::forgetEdits);
    // The game list must exist first, because the Edit menu's Undo and Redo are made from its undo
    // stack.
    m_menuBar->setUndoStack(m_gameView->undoStack());
    connect(m_toolBar, &ToolBar::importGameClicked, m_gameView, &GameView::importGame);
    connect(m_toolBar, &ToolBar::searching, m_gameView, &GameView::find);
    connect(m_gameView, &GameView::searchCleared, m_toolBar, &ToolBar::clearSearch);

    m_statusBar = new StatusBar(this);
    connect(m_gameView, &GameView::writeToStatusbar, m_statusBar, &StatusBar::write);
    connect(m_menuBar, &MenuBar::writeToStatusBar, m_statusBar, &StatusBar::write);
    connect(m_gameView, &GameView::countsChanged, m_statusBar, &StatusBar::showCounts);

    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setMenuBar(m_menuBar);
    m_layout->addWidget(m_toolBar, 0);
    m_layout->addWidget(m_gameView, 0);
    m_layout->addWidget(m_statusBar, 0);
}

void MainWindow::offerTakeOver()
{
    if (CheatsFolderRun::offerAtStart(this)) {
        // Edits are forgotten before the list is read again, so no undo step is left pointing at
        // the library as it was before the take-over.
        m_gameView->forgetEdits();
        m_gameView->refresh();
    }
}

void MainWindow::askForSupport()
{
    // The same number is the chance and the figure quoted to the user.
    const int chancePercent = 20;
    // rand() % 100 falls in 0..99, and only 0..19 (twenty values in a hundred) go on to the
    // prompt.
    if (std::rand() % 100 >= chancePercent)
        return;
    const QString text =
        "Hey! This is a random window with a " + QString::number(chancePercent) +
        "% chance of spawning\nDo you want to help me?\nBy clicking yes, You'll be redirected to "
        "our website to see some ads. That will be free for you and it helps me a litte bit :) ";
    if (Prompt::question(this, "Do you want to help me?", text) == QMessageBox::Yes)
        QDesktopServices::openUrl(QUrl(AD_URL));
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    // An upload would be dropped without a word when the program ends.
    if (m_gameView && m_gameView->isUploading()) {
        if (Prompt::question(this, "Upload in progress",
                             "A game is still being sent to NKR's server.\n\nStop the upload "
                             "and quit?\nYes: stop it and quit.\nNo: let it finish; NKR stays "
                             "open.",
                             QMessageBox::Yes | QMessageBox::No,
                             QMessageBox::No) != QMessageBox::Yes) {
            // Ignoring the event keeps both the window and the upload alive, and nothing below
            // runs.
            event->ignore();
            return;
        }
        // Before the scratch folder goes: the upload reads its file from there.
        m_gameView->stopUpload();
    }
    // The size is a convenience: a folder that cannot be written keeps the old one, and
    // a box about it while the program closes would only be in the way.
    if (event->type() == QEvent::Close)
        std::ignore = writeResolution(0, Resolution::fromSize(size()));
    removeTempFolder();
    event->accept();
}
