/*
 * Builds the window's four menus and their entries, and holds the slots for operations that do not
 * belong to the game list. Most game entries are only forwarded as signals. The database merge and
 * the folder take-over run here, and when they have changed the library they ask for the undo
 * history to be dropped before the list is read again. The Edit menu stays empty until
 * setUndoStack fills it from the game list's undo stack. Emitting "_null" resets the status bar to
 * its folder line.
 */
#include "library/MenuBar.h"

#include "app/data/Constants.h"
#include "app/ui/About.h"
#include "app/ui/Actions.h"
#include "app/ui/CheatsFolderRun.h"
#include "app/ui/Help.h"
#include "app/ui/ModalRun.h"
#include "app/ui/Options_UI.h"
#include "app/ui/Prompt.h"
#include "library/DatabaseMergeRun.h"
#include "library/SharedShortcut.h"
#include "online/Feedback.h"
#include "online/Updates.h"

#include <QAction>
#include <QDesktopServices>
#include <QMenu>
#include <QUndoStack>
#include <QUrl>

namespace {
// The menus' entries share one font.
QAction* entry(QMenu* menu, const QString& name, const QString& icon, const QString& text,
               const QKeySequence& shortcut = QKeySequence())
{
    QAction* action = Actions::create(menu, name, icon, text, shortcut);
    // Every entry gets an italic size-10 font; setUndoStack repeats the same font by hand for Undo
    // and Redo, which are not made through this helper.
    action->setFont(QFont("Comic sans ms", 10, -1, true));
    return action;
}
} // namespace

MenuBar::MenuBar(QWidget* parent) : QMenuBar(parent)
{
    setObjectName("menuBar");
    setFont(QFont("verdana"));

    m_gamesMenu = new QMenu("&Games", this);
    m_gamesMenu->setObjectName("gamesMenu");
    m_editMenu = new QMenu("&Edit", this);
    m_editMenu->setObjectName("editMenu");
    m_optionsMenu = new QMenu("&Options", this);
    m_optionsMenu->setObjectName("optionsMenu");
    m_supportMenu = new QMenu("&Support", this);
    m_supportMenu->setObjectName("supportMenu");

    m_addGameAction = entry(m_gamesMenu, "menuAddGameAction", ":/icons/add_game", "&Add a game",
                            QKeySequence(Qt::CTRL | Qt::Key_N));
    m_importGameAction = entry(m_gamesMenu, "menuImportGameAction", ":/icons/import_game",
                               "&Import a game", QKeySequence(Qt::CTRL | Qt::Key_I));
    m_importPnachAction =
        entry(m_gamesMenu, "menuImportPnachAction", ":/icons/down", "Import .&pnach files");
    m_importPnachFolderAction = entry(m_gamesMenu, "menuImportPnachFolderAction", ":/icons/folder",
                                      "Import a .pnach &folder");
    m_importDatabaseAction = entry(m_gamesMenu, "menuImportDatabaseAction", ":/icons/import_db",
                                   "Import a &database", QKeySequence(Qt::CTRL | Qt::Key_B));
    m_writeAllAction =
        entry(m_gamesMenu, "menuWriteAllAction", ":/icons/save", "&Write all .pnach files");
    m_takeOverAction = entry(m_gamesMenu, "menuTakeOverAction", ":/icons/folder",
                             "&Take over the PCSX2 cheats folder...");
    m_checkFolderAction =
        entry(m_gamesMenu, "menuCheckFolderAction", ":/icons/about", "&Check the cheats folder...");
    m_settingsAction = entry(m_optionsMenu, "menuSettingsAction", ":/icons/options", "&Settings",
                             QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S));
    m_checkUpdatesAction =
        entry(m_optionsMenu, "menuCheckUpdatesAction", ":/icons/nkr", "Check for &updates");
    m_aboutAction = entry(m_supportMenu, "menuAboutAction", ":/icons/about", "&About NKR");
    m_tutorialsAction = entry(m_supportMenu, "menuTutorialsAction", ":/icons/tuto", "&Tutorials");
    m_feedbackAction = entry(m_supportMenu, "menuFeedbackAction", ":/icons/feedback", "&FeedBack");
    m_quitAction = entry(m_gamesMenu, "menuQuitAction", ":/icons/ko", "&Quit",
                         QKeySequence(Qt::CTRL | Qt::Key_Q));
    m_helpAction =
        entry(m_supportMenu, "menuHelpAction", ":/icons/tuto", "&Help", QKeySequence(Qt::Key_F1));

    // The game list carries Ctrl+N and Ctrl+I as well; see SharedShortcut.
    SharedShortcut::install(m_addGameAction);
    SharedShortcut::install(m_importGameAction);

    connect(m_addGameAction, &QAction::triggered, this, &MenuBar::addGameClicked);
    connect(m_importGameAction, &QAction::triggered, this, &MenuBar::importGameClicked);
    connect(m_importPnachAction, &QAction::triggered, this, &MenuBar::importPnachClicked);
    connect(m_importPnachFolderAction, &QAction::triggered, this,
            &MenuBar::importPnachFolderClicked);
    connect(m_importDatabaseAction, &QAction::triggered, this, &MenuBar::importDatabase);
    connect(m_writeAllAction, &QAction::triggered, this, &MenuBar::writeAllClicked);
    connect(m_takeOverAction, &QAction::triggered, this, &MenuBar::takeOverCheatsFolder);
    // Unlike the take-over, the check is followed by no refresh and no forgetting of edits.
    connect(m_checkFolderAction, &QAction::triggered, this,
            [this]() { CheatsFolderRun::check(this); });
    connect(m_settingsAction, &QAction::triggered, this, &MenuBar::showOptions);
    connect(m_checkUpdatesAction, &QAction::triggered, this, &MenuBar::checkUpdates);
    connect(m_aboutAction, &QAction::triggered, this, &MenuBar::showAbout);
    connect(m_tutorialsAction, &QAction::triggered, this, &MenuBar::showTutorials);
    connect(m_feedbackAction, &QAction::triggered, this, &MenuBar::showFeedback);
    // As the title-bar button: the main window asks about a running upload, stores its
    // size and ends the program.
    connect(m_quitAction, &QAction::triggered, this, [this] { window()->close(); });
    connect(m_helpAction, &QAction::triggered, this, &MenuBar::showHelp);

    // Entries are created in one order and placed in another: the addAction calls here decide
    // where each one shows. So Quit, created near the end, still sits last in the Games menu after
    // its separator, and Help, created last, comes first in the Support menu.
    m_gamesMenu->addAction(m_addGameAction);
    m_gamesMenu->addAction(m_importGameAction);
    m_gamesMenu->addAction(m_importPnachAction);
    m_gamesMenu->addAction(m_importPnachFolderAction);
    m_gamesMenu->addAction(m_importDatabaseAction);
    m_gamesMenu->addAction(m_writeAllAction);
    m_gamesMenu->addAction(m_takeOverAction);
    m_gamesMenu->addAction(m_checkFolderAction);
    m_gamesMenu->addSeparator();
    m_gamesMenu->addAction(m_quitAction);
    m_optionsMenu->addAction(m_settingsAction);
    m_optionsMenu->addAction(m_checkUpdatesAction);
    m_supportMenu->addAction(m_helpAction);
    m_supportMenu->addAction(m_aboutAction);
    m_supportMenu->addAction(m_tutorialsAction);
    m_supportMenu->addAction(m_feedbackAction);
    addMenu(m_gamesMenu);
    // The Edit menu is added empty; its Undo and Redo come later from setUndoStack.
    addMenu(m_editMenu);
    addMenu(m_optionsMenu);
    addMenu(m_supportMenu);
}

void MenuBar::importDatabase()
{
    // The lambda forwards each progress text from the merge to the status bar as it arrives.
    DatabaseMergeRun merge(this, [this](const QString& text) { emit writeToStatusBar(text); });
    // A run that returns false ends here, with no status reset and no report from tell.
    if (!merge.run())
        return;
    // Drops the last progress text the merge wrote through the callback and shows the folder line
    // again.
    emit writeToStatusBar("_null");
    // A merge may have added a whole library: the window goes on painting while the list
    // reads it, and the list before is let go first. One that added nothing (cancelled,
    // refused, failed: all in one transaction) leaves the list as it is.
    if (merge.merged()) {
        emit editsForgotten();
        emit refreshInBackgroundAsked();
    }
    // The report is given last, after the background read has been asked for.
    merge.tell();
}

void MenuBar::setUndoStack(QUndoStack* stack)
{
    // The menus' entries share one font and each has its icon.
    QAction* undo = stack->createUndoAction(m_editMenu, "&Undo");
    undo->setObjectName("menuUndoAction");
    undo->setShortcut(QKeySequence::Undo);
    undo->setIcon(QIcon(":/icons/ko"));
    undo->setFont(QFont("Comic sans ms", 10, -1, true));
    QAction* redo = stack->createRedoAction(m_editMenu, "&Redo");
    redo->setObjectName("menuRedoAction");
    redo->setIcon(QIcon(":/icons/ok"));
    redo->setFont(QFont("Comic sans ms", 10, -1, true));
    // Redo gets two keys, Ctrl+Shift+Z and Ctrl+Y; setShortcuts replaces any key the action
    // already had.
    redo->setShortcuts(
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
    m_editMenu->addAction(undo);
    m_editMenu->addAction(redo);
}

void MenuBar::takeOverCheatsFolder()
{
    if (CheatsFolderRun::takeOver(this)) {
        // Edits are forgotten before the refresh, so the undo stack holds nothing from before the
        // take-over. Unlike the merge, this asks for the plain refresh, not the background one.
        emit editsForgotten();
        emit refreshAsked();
    }
}

void MenuBar::showOptions()
{
    // Not waited for: the dialog makes itself modal and deletes itself when it ends.
    Options_UI* dialog = new Options_UI(this);
    // The status bar's folder line shows the new folder at once.
    connect(dialog, &Options_UI::saved, this, [this] { emit writeToStatusBar("_null"); });
    dialog->show();
}

void MenuBar::showAbout()
{
    // Not waited for: the dialog makes itself modal and deletes itself when it ends.
    About* dialog = new About(this);
    dialog->show();
}

void MenuBar::showHelp()
{
    // Help, Feedback and Updates go through ModalRun::exec, while Options and About are only
    // shown.
    ModalRun::exec(new Help(this));
}

void MenuBar::showFeedback()
{
    ModalRun::exec(new Feedback(this));
}

void MenuBar::showTutorials()
{
    const QMessageBox::StandardButton answer =
        Prompt::question(this, "Do you want to go to NKR's official website?",
                         "You will be redirected to NKR official website. Do you want to continue?",
                         QMessageBox::Yes | QMessageBox::No, QMessageBox::No);
    // The default button is No, so pressing Enter alone does not open the website.
    if (answer == QMessageBox::Yes)
        QDesktopServices::openUrl(QUrl(WEBSITE_URL));
}

void MenuBar::checkUpdates()
{
    ModalRun::exec(new Updates(this));
}
