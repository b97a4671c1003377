#pragma once

#include <QMenuBar>

class QAction;
class QMenu;
class QUndoStack;

// The window's menus. Game entries only emit signals (the main window routes them to
// the game list); the program-wide dialogs are opened from the slots here, and the merge
// and the take-over run in their operation classes (DatabaseMergeRun, CheatsFolderRun).
class MenuBar : public QMenuBar
{
    Q_OBJECT

public:
    explicit MenuBar(QWidget* parent);
    // The Edit menu's Undo and Redo act on stack.
    void setUndoStack(QUndoStack* stack);

signals:
    void addGameClicked();
    void importGameClicked();
    void importPnachClicked();
    void importPnachFolderClicked();
    void writeAllClicked();
    void writeToStatusBar(QString text);
    void refreshAsked();
    // The same, read on a worker thread (GameView::refreshInBackground).
    void refreshInBackgroundAsked();
    // The library changed in one go (merge, take-over): nothing before can be undone.
    void editsForgotten();

public slots:
    void importDatabase();
    void takeOverCheatsFolder();
    void showOptions();
    void showAbout();
    void showFeedback();
    // The page of keys and of the main road (F1).
    void showHelp();
    void showTutorials();
    void checkUpdates();

private:
    QMenu* m_gamesMenu;
    QMenu* m_editMenu;
    QMenu* m_optionsMenu;
    QMenu* m_supportMenu;
    QAction* m_addGameAction;
    QAction* m_importGameAction;
    QAction* m_importPnachAction;
    QAction* m_importPnachFolderAction;
    QAction* m_importDatabaseAction;
    QAction* m_writeAllAction;
    QAction* m_takeOverAction;
    QAction* m_checkFolderAction;
    QAction* m_settingsAction;
    QAction* m_aboutAction;
    QAction* m_tutorialsAction;
    QAction* m_feedbackAction;
    QAction* m_checkUpdatesAction;
    QAction* m_quitAction;
    QAction* m_helpAction;
};
