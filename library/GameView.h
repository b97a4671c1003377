#pragma once

#include "app/ui/SnapshotCommand.h"
#include "db/Game.h"

#include <QFile>
#include <QModelIndex>
#include <QPoint>
#include <QStringList>
#include <QTableView>

class QUndoStack;

class GameUpload;
class GameListModel;
struct ImportRequest;
class QAction;
class QMenu;
class QNetworkReply;
class QProgressBar;
class QTimer;
class Game_UI;

// The searchable table of games in the main window. Every operation on a game as a
// whole starts here: its cheats, add, edit, delete, import, export and upload; the work
// itself is done by the game commands and the operations beside this list (GameDelete,
// GameExport, GameUpload, ImportRun). Enter or Return opens the cheats of the current game.
class GameView : public QTableView
{
    Q_OBJECT

public:
    // When the list reads the games first: before the constructor returns, or on a worker
    // thread while the window opens (the program's own start: a large library then does
    // not hold the window back).
    enum class FirstRead { Now, InBackground };

    explicit GameView(QWidget* parent, FirstRead firstRead = FirstRead::Now);

    // The game of the current row (name and CRC as shown). False, and game untouched,
    // when there is no valid current row.
    bool currentGame(Game* game) const;

    GameListModel* gameModel() const { return m_model; }

    // The one-line hint shown in the empty list; empty while the list shows rows.
    QString hintText() const;

    // Whether a game is being sent to the upload server now.
    bool isUploading() const;
    // Stops the upload that is running, if any; it then reports nothing.
    void stopUpload();

signals:
    void writeToStatusbar(QString text);
    // The list stopped searching: the search field is to be emptied.
    void searchCleared();
    // How many games the library holds and how many cheats are switched on (-1 when that
    // could not be read), after every change.
    void countsChanged(int games, int cheatsOn);

public slots:
    void find(QString text);
    void refresh();
    // The same read on a worker thread (GameListModel::readInBackground): the list is empty
    // until it is over, the selection comes back afterwards.
    void refreshInBackground();
    // Forgets the changes that could be undone: after an import, a merge or a take-over
    // the steps before cannot be taken back one by one.
    void forgetEdits();
    void manageCheats();
    void addGame();
    void editGame();
    void deleteGame();
    void importGame();
    // PCSX2's own cheat files: chosen files, or every .pnach file in a folder's tree.
    void importPnach();
    void importPnachFolder();
    // Writes the .pnach file of every game with an enabled cheat (see WriteAll).
    void writeAll();
    void exportGame();
    void uploadGame();
    void doubleClick(QModelIndex index);
    void uploadFinished();
    void uploadError();
    void uploadProgress(qint64 actual, qint64 total);

private slots:
    void addContextualMenu(QPoint point);
    void importOneFile(QString path);

protected:
    bool event(QEvent* event) override;
    bool viewportEvent(QEvent* event) override;
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    // What follows every read of the list: its failure said, the games selected before
    // selected again, the columns sized, the counts updated.
    // cheatsOn: the switched-on cheats when the read counted them too (-1 when it could
    // not), else CheatsOnUnknown and they are counted soon.
    static constexpr int CheatsOnUnknown = -2;
    void listRead(const Result& read, const QStringList& selected, const QString& current,
                  int cheatsOn = CheatsOnUnknown);
    // Sizes the columns: the CRC's to the widest a CRC can be, or wider where measureCrcs
    // finds a wider text among the rows in sight; without measureCrcs, to the width the
    // last measure found.
    void sizeColumns(bool measureCrcs);
    void placeReadingBar();
    void fixRowNumberWidth();
    // Counts the games and the switched-on cheats again, soon (see m_countTimer).
    void scheduleCounts();
    void updateCounts();
    // The CRCs of the selected games and of the current one, read before the list changes,
    // and the same games selected again afterwards where they are still listed.
    QStringList selectedCrcs(QString* current) const;
    // The games of the selected rows, in the order the selection model gives them.
    QList<Game> selectedGames() const;
    // The games an action takes: the selected ones, or the current game when none is
    // selected (after a search or a cheat window the current row is highlighted, and
    // is what the user means).
    QList<Game> targetGames() const;
    // The context menu of the current row, where that row is, as the Menu key and
    // Shift+F10 open it.
    void openMenuAtCurrent();
    void reselect(const QStringList& crcs, const QString& current, bool scrollToCurrent);
    // Selects rows (ascending) and puts the cursor on currentRow (none when -1).
    void reselectRows(const QVector<int>& rows, int currentRow, bool scrollToCurrent);
    // Runs the add or edit dialog modally, reloading the list when it stores a game.
    void runGameDialog(Game_UI* dialog);
    // Imports with progress, reloads the list once and says how it went. withStatus:
    // the status bar names each file and gets "_null" at the end.
    void runImport(const ImportRequest& request, bool withStatus);
    // After games were added: none of them hidden by a search, the first of them in the
    // list current and selected.
    void showAdded(const QStringList& crcs);
    // After a dialog over the list: the main window active again, the keyboard on the list.

    GameListModel* m_model;
    QMenu* m_contextMenu;
    QAction* m_manageAction;
    QAction* m_addAction;
    QAction* m_editAction;
    QAction* m_deleteAction;
    QAction* m_importAction;
    QAction* m_importPnachAction;
    QAction* m_importPnachFolderAction;
    QAction* m_exportAction;
    QAction* m_uploadAction;
    QAction* m_menuAction;
    GameUpload* m_upload;
    QUndoStack* m_undo = nullptr;

public:
    // The changes made in the game list, to be taken back or done again.
    QUndoStack* undoStack() const { return m_undo; }

private:
    // What the game commands do after an undo or redo: read the list again, say why the
    // library refused.
    SnapshotCommand::Hooks hooks();
    // Counting the switched-on cheats reads every cheat (some milliseconds for a large
    // library): it runs after the change has been shown, once for changes that come
    // together, and at start only once the list has been painted.
    QTimer* m_countTimer;
    bool m_countsPending = false;
    bool m_painted = false;
    QString m_readFailure; // why the last reload read nothing; empty when it worked
    // The selected games and the current one when a read in the background began.
    QStringList m_selectedBeforeRead;
    QString m_currentBeforeRead;
    int m_cheatsOn = -1;
    int m_crcWidth = -1; // the CRC column's width, as last measured
    QProgressBar* m_readingBar = nullptr;
};
