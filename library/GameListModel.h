#pragma once

#include "app/data/Result.h"
#include "app/ui/SearchableTableModel.h"
#include "db/Game.h"

#include <QSize>
#include <QStringList>
#include <QVector>
#include <memory>

class QThread;

// The games of the library as the game list shows them: every game read once per reload
// (LibraryReader), kept in the user's alphabetical order, and narrowed to the games whose
// name or CRC holds the search text (SearchableTableModel).
class GameListModel : public SearchableTableModel<Game>
{
    Q_OBJECT

public:
    enum Column { NameColumn = 0, CrcColumn = 1 };

    explicit GameListModel(QObject* parent);
    // Waits for a read under way (see readInBackground).
    ~GameListModel() override;

    // Reads every game again, in one statement, and applies the current search text. A
    // failed read keeps the games listed before and says why. A read under way in the
    // background is waited for, and what it read goes unused.
    Result reload();
    // Empties the list at once and reads every game again on a worker thread, with a
    // connection of its own, ordering and indexing them there too: the window goes on
    // painting and taking keys meanwhile, and the memory of the list before is free for
    // the new one. The games are listed, with the current search text, when the read is
    // over, and readFinished says how it went; a failed read leaves the list empty.
    void readInBackground();
    // Whether a read in the background is under way.
    bool isReading() const { return m_reading != nullptr; }
    // Waits for the read under way, if any, and lists what it read (readFinished) before
    // returning: for what needs every game listed.
    void finishReading();

    // The game on a listed row (row in 0 .. rowCount() - 1).
    Game game(int row) const;
    // The listed rows, ascending, of the games with these CRCs; games not listed have none.
    // One pass over the library, whatever the number of CRCs.
    QVector<int> rowsOf(const QStringList& crcs) const;
    // Which game (its place in the list's order, listed or not) is on a listed row, and the
    // row a game is listed on, -1 when it is not: what a search keeps listed, found
    // without comparing CRCs over the whole library.
    int gameOn(int row) const { return entryAt(row); }
    int rowOfGame(int game) const { return rowOfEntry(game); }
    // Every game read by the last reload, listed or not.
    int gameCount() const { return entries().size(); }
    // The CRCs of those games.
    QStringList allCrcs() const;

    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    // The size every row number is given: the list measures it once for the whole library
    // (see GameView::fixRowNumberWidth), so that the row-number column need not measure a
    // few hundred numbers again after each keystroke.
    void setRowNumberSize(const QSize& size) { m_rowNumberSize = size; }

signals:
    // A read in the background is over: its games are listed when it worked. cheatsOn:
    // how many cheats of the library are switched on, counted with the same read (-1 when
    // that could not be read).
    void readFinished(const Result& read, int cheatsOn);

private:
    struct Reading;
    // Reads the games through reader and orders and indexes them: on any thread.
    static ResultOf<Sorted> readSorted(class LibraryReader& reader);
    // Lists what the read under way read and says so.
    void listRead();
    // Waits for the read under way and drops it and what it read.
    void dropReading();

    QSize m_rowNumberSize;
    std::unique_ptr<Reading> m_reading;
    int m_readNumber = 0; // counts the reads begun: a read's end that comes late is known
};
