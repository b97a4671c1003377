#include "library/MenuBar.h"

#include "app/About.h"
#include "app/Actions.h"
#include "app/Constants.h"
#include "app/DialogFolders.h"
#include "app/Help.h"
#include "app/LongWork.h"
#include "app/ModalRun.h"
#include "app/Options_UI.h"
#include "app/Prompt.h"
#include "app/SummaryText.h"
#include "db/DatabaseMerge.h"
#include "library/CheatsFolderRun.h"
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
    addMenu(m_editMenu);
    addMenu(m_optionsMenu);
    addMenu(m_supportMenu);
}

void MenuBar::importDatabase()
{
    if (LongWork::isRunning())
        return;
    const QString caution =
        "CAUTION \n\nWhat will happen?\n\n-I will backup your current datas base in the "
        "/fusion/ folder-ALL your cheats/games will stay the same\n-ALL the cheats/games in the "
        "other database will be added to yours\n-If I find duplicate cheats/games, I will keep "
        "yours and ignore the ones from the 2nd database\n\nContinue ?";
    if (Prompt::question(this, "Need Confirmation", caution, QMessageBox::Yes | QMessageBox::No) !=
        QMessageBox::Yes)
        return;
    const QString path = Prompt::getOpenFileName(this, "Choose the 2nd database file",
                                                 DialogFolders::start(DialogFolders::Merge), "*");
    if (path.isEmpty())
        return;
    DialogFolders::remember(DialogFolders::Merge, path);

    DatabaseMergeResult result;
    {
        // The merge runs in one transaction: Cancel undoes all of it.
        // The dialog names the phase; the status bar each game and cheat added.
        LongWork work(this, "Import a database", "Merging the second database...", 1, true);
        // The backup and its check come first, each one long statement on a large
        // library: the dialog says so from the start and keeps moving through them.
        work.showBusyNow();
        int rowsDone = 0;
        result = DatabaseMerge::merge(
            path, [this](const QString& text) { emit writeToStatusBar(text); },
            [&work, &rowsDone](int done, int total) {
                rowsDone = done;
                // Asked with no row done while the backup runs: the bar keeps moving then.
                if (done > 0)
                    work.setMaximum(total);
                return work.step(done);
            },
            [&work, &rowsDone](const QString& phase) { work.step(rowsDone, phase); });
    }
    emit writeToStatusBar("_null");
    if (result.outcome == DatabaseMergeResult::Merged)
        emit editsForgotten();
    emit refreshAsked();
    switch (result.outcome) {
    case DatabaseMergeResult::Merged:
        Prompt::information(
            this, "Merge finished",
            SummaryText::merged(result.games, result.cheats, result.backupPath) +
                (result.cutTexts > 0 ? "\n\n" + SummaryText::cut(result.cutTexts) : QString()) +
                (result.leftOut > 0
                     ? "\n\n" +
                           SummaryText::amount(result.leftOut, "game or cheat was",
                                               "games and cheats were") +
                           " left out: its CRC is not 8 hexadecimal digits, so PCSX2 could not "
                           "load it."
                     : QString()));
        break;
    case DatabaseMergeResult::Cancelled:
        Prompt::information(this, "Merge cancelled", result.reason);
        break;
    case DatabaseMergeResult::InUse:
        Prompt::critical(this, "Database in use", result.reason);
        break;
    case DatabaseMergeResult::NotADatabase:
        Prompt::critical(this, "Not a cheat database", result.reason);
        break;
    case DatabaseMergeResult::BackupFailed:
        Prompt::critical(this, "Backup failed", result.reason);
        break;
    case DatabaseMergeResult::Failed:
        Prompt::critical(this, "Merge failed", result.reason);
        break;
    }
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
    redo->setShortcuts(
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});
    m_editMenu->addAction(undo);
    m_editMenu->addAction(redo);
}

void MenuBar::takeOverCheatsFolder()
{
    if (CheatsFolderRun::takeOver(this)) {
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
    if (answer == QMessageBox::Yes)
        QDesktopServices::openUrl(QUrl(WEBSITE_URL));
}

void MenuBar::checkUpdates()
{
    ModalRun::exec(new Updates(this));
}
