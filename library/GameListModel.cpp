#include "library/GameListModel.h"

#include "app/SearchKey.h"
#include "db/Database.h"
#include "db/Statements.h"

#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <algorithm>
#include <numeric>
#include <vector>

GameListModel::GameListModel(QObject* parent) : QAbstractTableModel(parent) {}

Result GameListModel::reload()
{
    QSqlQuery query(databaseConnection());
    query.setForwardOnly(true);
    // In the order of the index on name: close to the order of the list, which keeps the
    // sort below and the filling of the index mostly walking through memory in sequence.
    if (!query.prepare(Statements::gameList) ||
        (query.addBindValue(Statements::nameWidth), !query.exec()))
        return Result::failure(Result::databaseFailure("read", query.lastError()));

    QVector<Entry> read;
    while (query.next()) {
        const QString name = query.value(0).toString();
        const QString crc = query.value(1).toString();
        read.append({name, crc});
    }
    if (query.lastError().isValid())
        return Result::failure(Result::databaseFailure("read", query.lastError()));

    // One collation key per name and one sort: comparing with the collator itself would
    // run the locale's rules again at every comparison.
    const QCollator collator = SearchKey::collator();
    std::vector<QCollatorSortKey> keys;
    keys.reserve(read.size());
    for (const Entry& entry : read)
        keys.push_back(collator.sortKey(entry.name));
    std::vector<int> order(read.size());
    std::iota(order.begin(), order.end(), 0);
    std::sort(order.begin(), order.end(), [&](int a, int b) {
        const int byLocale = keys[a].compare(keys[b]);
        if (byLocale != 0)
            return byLocale < 0;
        // Names the locale holds equal ("Okami", "okami") keep a fixed order.
        const Entry& left = read.at(a);
        const Entry& right = read.at(b);
        if (left.name != right.name)
            return left.name < right.name;
        return left.crc < right.crc;
    });

    beginResetModel();
    m_games.clear();
    m_games.reserve(read.size());
    SearchIndex& index = m_search.index();
    index.clear();
    index.reserve(read.size());
    for (int position : order) {
        const Entry& entry = read.at(position);
        index.startEntry();
        index.addText(entry.name);
        index.addText(entry.crc);
        m_games.append(entry);
    }
    m_search.search(m_search.text());
    endResetModel();
    return Result::success();
}

void GameListModel::setSearchText(const QString& text)
{
    // A reset rather than a change of layout: measured on the benchmark's lists, the
    // views lay out and paint a reset as fast or faster, the largest lists included.
    beginResetModel();
    m_search.search(text);
    endResetModel();
}

Game GameListModel::game(int row) const
{
    if (row < 0 || row >= rowCount())
        return Game();
    const Entry& entry = m_games.at(gameAt(row));
    return Game(entry.name, entry.crc);
}

QVector<int> GameListModel::rowsOf(const QStringList& crcs) const
{
    QVector<int> rows;
    if (crcs.isEmpty())
        return rows;
    // A few CRCs (the usual selection) are compared directly; more go through a set.
    const bool few = crcs.size() <= 4;
    const QSet<QString> wanted = few ? QSet<QString>() : QSet<QString>(crcs.begin(), crcs.end());
    for (int position = 0; position < m_games.size(); ++position) {
        const QString& crc = m_games.at(position).crc;
        if (few ? !crcs.contains(crc) : !wanted.contains(crc))
            continue;
        const int row = m_search.rowOf(position);
        if (row >= 0)
            rows.append(row);
    }
    return rows;
}

QStringList GameListModel::allCrcs() const
{
    QStringList crcs;
    crcs.reserve(m_games.size());
    for (const Entry& entry : m_games)
        crcs << entry.crc;
    return crcs;
}

int GameListModel::rowCount(const QModelIndex& parent) const
{
    if (parent.isValid())
        return 0;
    return m_search.rowCount(m_games.size());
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
    const Entry& entry = m_games.at(gameAt(index.row()));
    return index.column() == NameColumn ? entry.name : entry.crc;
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
