#pragma once

#include "app/data/Result.h"
#include "app/ui/SnapshotCommand.h"
#include "db/Game.h"

#include <QModelIndex>
#include <QTableView>
#include <cstdint>

class CheatListModel;
class QAction;
class QMenu;
class QUndoStack;

// The table of one game's cheats inside the cheat window. Every action on cheats starts
// here: add, edit, enable/disable, enable or disable all, delete, and "Save & Quit", which
// writes the game's cheat file for PCSX2. Each change is a command of CheatCommands on
// this list's undo stack. A change the database refuses is told in a warning; the list
// then shows what is stored.
//
// The keyboard works the list without the mouse: Tab or Space flips the selected cheats
// and leaves the cursor on its row, so that Down, Tab, Down, Tab walks the list; Shift+Tab
// and Ctrl+Tab leave it. The state column shows a check box that one click flips.
class CheatView : public QTableView
{
    Q_OBJECT

public:
    CheatView(QWidget* parent, const Game& game);

    // True when cheats were added, edited, deleted, enabled or disabled since the list
    // opened or since the cheat file was last written.
    bool hasUnsavedChanges() const;
    // The changes made in this window, to be taken back or done again.
    QUndoStack* undoStack() const { return m_undo; }

    // Writes the cheat file as "Save & Quit" does, without asking the window to close.
    // False when it was not written (the user was told why, or chose not to).
    bool writeCheats();

    // The one-line hint shown in the empty list; empty while the list shows rows.
    QString hintText() const;
    // How many of the game's cheats are switched on, as last read.
    int switchedOn() const;

signals:
    // The cheat file was written; the window may close.
    void done();
    // What Save & Quit wrote, for the main window's status bar.
    void writeToStatusbar(QString text);
    // After every reload: how many of the game's cheats are switched on.
    void switchedOnChanged(int cheats);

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
    // Flips the cheat of one row, whatever is selected (a click on its check box).
    void toggleRow(int row);

private slots:
    void addContextualMenu(QPoint point);

protected:
    bool event(QEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

protected slots:
    void dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight,
                     const QVector<int>& roles = QVector<int>()) override;

private:
    QList<std::uint32_t> selectedIds() const;
    // The cheats an action takes: the selected ones, or the one of the current row when
    // none is selected (the highlighted row is what the user means).
    QList<std::uint32_t> targetIds() const;
    // The context menu of the current row, where that row is (the Menu key, Shift+F10).
    void openMenuAtCurrent();
    void sizeColumns();
    // What sizing the state column to its contents gives: its title, or a cell's check box.
    int stateColumnWidth() const;
    void setAll(bool enabled);
    // Whether a change of state leaves every row where it is (the list is sorted by title).
    bool statesChangeInPlace() const;
    void toggle(const QList<std::uint32_t>& ids);
    // Reloads the list, then says why the database did not take the change when it did
    // not.
    void reloadAfter(const Result& stored);
    // Puts the cursor back on row (or the last row) after a reload, and selects rows.
    void restorePlace(int row, int column, const QList<int>& rows);
    // After a dialog over the list: its window active again, the keyboard on the list.

    // What the commands of this list do after an undo or redo: read the list again, say
    // why the library refused.
    SnapshotCommand::Hooks hooks();
    // Makes the change of command as a step of this list's undo stack.
    Result push(SnapshotCommand* command);

    CheatListModel* m_model;
    QUndoStack* m_undo;
    QAction* m_undoAction;
    QAction* m_redoAction;
    QMenu* m_menu;
    QAction* m_saveAction;
    QAction* m_addAction;
    QAction* m_editAction;
    QAction* m_deleteAction;
    QAction* m_switchAction;
    QAction* m_enableAllAction;
    QAction* m_disableAllAction;
    QAction* m_menuAction;
    Game m_game;
    int m_sortMode = 0;
    QString m_readFailure;  // why the last reload read nothing; empty when it worked
    bool m_unsaved = false; // changed outside the undo stack (a take-over)
};
