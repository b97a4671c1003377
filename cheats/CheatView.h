#pragma once

#include "db/Game.h"

#include <QModelIndex>
#include <QTableView>
#include <cstdint>

class CheatListModel;
class QAction;
class QMenu;

// The table of one game's cheats inside the cheat window. It carries out every action
// on cheats: add, edit, enable/disable, enable or disable all, delete, and "Save & Quit",
// which writes the game's cheat file for PCSX2. A change the database refuses is told
// in a warning; the list then shows what is stored.
class CheatView : public QTableView
{
    Q_OBJECT

public:
    CheatView(QWidget* parent, const Game& game);

signals:
    // The cheat file was written; the window may close.
    void done();
    // What Save & Quit wrote, for the main window's status bar.
    void writeToStatusbar(QString text);

public slots:
    void find(QString text);
    void refresh(int sort);
    void addCheat();
    void editCheat();
    void deleteCheat();
    void saveCheats();
    void switchCheats();
    void doubleClick(QModelIndex index);
    // Every cheat of the game, whatever the search shows.
    void enableAll();
    void disableAll();

private slots:
    void addContextualMenu(QPoint point);

private:
    QList<std::uint32_t> selectedIds() const;
    void sizeColumns();
    void setAll(bool enabled);
    // Reloads the list, then says why the database did not take the change if stored
    // is false.
    void reloadAfter(bool stored);

    CheatListModel* m_model;
    QMenu* m_menu;
    QAction* m_saveAction;
    QAction* m_addAction;
    QAction* m_editAction;
    QAction* m_deleteAction;
    QAction* m_switchAction;
    QAction* m_enableAllAction;
    QAction* m_disableAllAction;
    Game m_game;
    int m_sortMode = 0;
};
