#pragma once

#include "app/ListSearch.h"
#include "app/Result.h"
#include "db/Game.h"

#include <QAbstractTableModel>
#include <QSize>
#include <QVector>

// The games of the library as the game list shows them: every game read once per reload,
// kept in the user's alphabetical order, and narrowed to the games whose name or CRC holds
// the search text. Searching compares folded texts (SearchKey) in memory: each keystroke
// costs one pass over the library's names (SearchIndex), without the database.
class GameListModel : public QAbstractTableModel
{
    Q_OBJECT

public:
    enum Column { NameColumn = 0, CrcColumn = 1 };

    explicit GameListModel(QObject* parent);

    // Reads every game again, in one statement, and applies the current search text. A
    // failed read keeps the games listed before and says why.
    Result reload();
    // Lists the games whose name or CRC holds text; the empty text lists every game.
    void setSearchText(const QString& text);
    QString searchText() const { return m_search.text(); }
    // Whether the search narrows the list (a text that folds to nothing, such as an accent
    // alone, lists every game).
    bool isFiltered() const { return m_search.isFiltered(); }

    // The game on a listed row (row in 0 .. rowCount() - 1).
    Game game(int row) const;
    // The listed rows, ascending, of the games with these CRCs; games not listed have none.
    // One pass over the library, whatever the number of CRCs.
    QVector<int> rowsOf(const QStringList& crcs) const;
    // Which game (its place in the list's order, listed or not) is on a listed row, and the
    // row a game is listed on, -1 when it is not: what a search keeps listed, found
    // without comparing CRCs over the whole library.
    int gameOn(int row) const { return gameAt(row); }
    int rowOfGame(int game) const { return m_search.rowOf(game); }
    // Every game read by the last reload, listed or not.
    int gameCount() const { return m_games.size(); }
    // The CRCs of those games.
    QStringList allCrcs() const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    // The size every row number is given: the list measures it once for the whole library
    // (see GameView::fixRowNumberWidth), so that the row-number column need not measure a
    // few hundred numbers again after each keystroke.
    void setRowNumberSize(const QSize& size) { m_rowNumberSize = size; }

private:
    struct Entry
    {
        QString name;
        QString crc;
    };

    int gameAt(int row) const { return m_search.entryAt(row); }

    QVector<Entry> m_games; // in list order
    ListSearch m_search;    // over name and CRC of each game, in the same order
    QSize m_rowNumberSize;
};
