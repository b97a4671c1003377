#include "library/GameListModel.h"

#include "db/LibraryReader.h"

#include <QSet>

GameListModel::GameListModel(QObject* parent) : SearchableTableModel<Game>(parent) {}

Result GameListModel::reload()
{
    const ResultOf<QVector<Game>> read = LibraryReader().gameList();
    if (!read)
        return read;
    setEntries(
        read.value, [](const Game& game) { return game.getName(); },
        [](const Game& left, const Game& right, int byLocale) {
            if (byLocale != 0)
                return byLocale < 0;
            // Names the locale holds equal ("Okami", "okami") keep a fixed order.
            if (left.getName() != right.getName())
                return left.getName() < right.getName();
            return left.getCrc() < right.getCrc();
        });
    return Result::success();
}

void GameListModel::addSearchTexts(SearchIndex& index, const Game& game) const
{
    index.addText(game.getName());
    index.addText(game.getCrc());
}

Game GameListModel::game(int row) const
{
    if (row < 0 || row >= rowCount())
        return Game();
    return listed(row);
}

QVector<int> GameListModel::rowsOf(const QStringList& crcs) const
{
    QVector<int> rows;
    if (crcs.isEmpty())
        return rows;
    // A few CRCs (the usual selection) are compared directly; more go through a set.
    const bool few = crcs.size() <= 4;
    const QSet<QString> wanted = few ? QSet<QString>() : QSet<QString>(crcs.begin(), crcs.end());
    const QVector<Game>& games = entries();
    for (int position = 0; position < games.size(); ++position) {
        const QString crc = games.at(position).getCrc();
        if (few ? !crcs.contains(crc) : !wanted.contains(crc))
            continue;
        const int row = rowOfEntry(position);
        if (row >= 0)
            rows.append(row);
    }
    return rows;
}

QStringList GameListModel::allCrcs() const
{
    QStringList crcs;
    crcs.reserve(entries().size());
    for (const Game& game : entries())
        crcs << game.getCrc();
    return crcs;
}

int GameListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : 2;
}

QVariant GameListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount() || index.column() > CrcColumn ||
        (role != Qt::DisplayRole && role != Qt::EditRole))
        return QVariant();
    const Game& game = listed(index.row());
    return index.column() == NameColumn ? game.getName() : game.getCrc();
}

QVariant GameListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && (role == Qt::DisplayRole || role == Qt::EditRole)) {
        if (section == NameColumn)
            return QStringLiteral("Name");
        if (section == CrcColumn)
            return QStringLiteral("CRC");
    }
    if (orientation == Qt::Vertical && role == Qt::SizeHintRole && m_rowNumberSize.isValid())
        return m_rowNumberSize;
    return QAbstractTableModel::headerData(section, orientation, role);
}
