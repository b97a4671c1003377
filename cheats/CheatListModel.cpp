#include "cheats/CheatListModel.h"

#include "app/data/SearchKey.h"
#include "db/Database.h"
#include "db/Statements.h"

#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <algorithm>
#include <numeric>
#include <vector>

CheatListModel::CheatListModel(QObject* parent, const QString& crc)
    : QAbstractTableModel(parent), m_crc(crc)
{
}

Result CheatListModel::reload(int sort)
{
    QSqlQuery query(databaseConnection());
    query.setForwardOnly(true);
    bool ok = query.prepare(Statements::cheatList);
    query.addBindValue(Statements::titleWidth);
    query.addBindValue(Statements::text(m_crc));
    ok = ok && query.exec();
    QVector<Entry> read;
    while (ok && query.next()) {
        read.append({query.value(0).toUInt(), query.value(1).toString(), query.value(2).toString(),
                     query.value(3).toString(), query.value(4).toString()});
    }
    if (!ok || query.lastError().isValid())
        return Result::failure(Result::databaseFailure("read", query.lastError()));

    const QCollator collator = SearchKey::collator();
    std::vector<QCollatorSortKey> keys;
    keys.reserve(read.size());
    for (const Entry& entry : read)
        keys.push_back(collator.sortKey(entry.desc));
    // By title in the user's language; titles it holds equal keep a fixed order.
    const auto byTitle = [&](int a, int b) {
        const int byLocale = keys[a].compare(keys[b]);
        if (byLocale != 0)
            return byLocale < 0;
        if (read.at(a).desc != read.at(b).desc)
            return read.at(a).desc < read.at(b).desc;
        return read.at(a).id < read.at(b).id;
    };
    std::vector<int> order(read.size());
    std::iota(order.begin(), order.end(), 0);
    std::sort(order.begin(), order.end(), [&](int a, int b) {
        switch (sort) {
        case NameDescending:
            return byTitle(b, a);
        case EnabledFirst:
        case DisabledFirst: {
            // The stored texts compared as they are: "x" (enabled) above the empty text.
            const QString& left = read.at(a).state;
            const QString& right = read.at(b).state;
            if (left != right)
                return sort == EnabledFirst ? right < left : left < right;
            return byTitle(a, b);
        }
        default:
            return byTitle(a, b);
        }
    });

    beginResetModel();
    m_cheats.clear();
    m_cheats.reserve(read.size());
    SearchIndex& index = m_search.index();
    index.clear();
    index.reserve(read.size());
    for (int position : order) {
        index.startEntry();
        index.addText(read.at(position).desc);
        m_cheats.append(read.at(position));
    }
    m_search.search(m_search.text());
    endResetModel();
    return Result::success();
}

void CheatListModel::setSearchText(const QString& text)
{
    beginResetModel();
    m_search.search(text);
    endResetModel();
}

void CheatListModel::toggleStates(const QList<std::uint32_t>& ids)
{
    const QSet<std::uint32_t> flipped(ids.begin(), ids.end());
    for (Entry& entry : m_cheats) {
        if (flipped.contains(entry.id))
            entry.state = entry.state == QLatin1String("x") ? QString("") : QStringLiteral("x");
    }
    if (rowCount() > 0)
        emit dataChanged(index(0, StateColumn), index(rowCount() - 1, StateColumn));
}

void CheatListModel::setAllStates(bool enabled)
{
    const QString state = enabled ? QStringLiteral("x") : QString("");
    for (Entry& entry : m_cheats)
        entry.state = state;
    if (rowCount() > 0)
        emit dataChanged(index(0, StateColumn), index(rowCount() - 1, StateColumn));
}

Cheat CheatListModel::cheat(int row) const
{
    if (row < 0 || row >= rowCount())
        return Cheat();
    const Entry& entry = m_cheats.at(entryAt(row));
    return Cheat(entry.id, entry.crc, entry.desc, entry.lines, !entry.state.isEmpty());
}

int CheatListModel::switchedOn() const
{
    return int(std::count_if(m_cheats.cbegin(), m_cheats.cend(),
                             [](const Entry& entry) { return entry.state == QLatin1String("x"); }));
}

int CheatListModel::rowCount(const QModelIndex& parent) const
{
    if (parent.isValid())
        return 0;
    return m_search.rowCount(m_cheats.size());
}

int CheatListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant CheatListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= ColumnCount ||
        (role != Qt::DisplayRole && role != Qt::EditRole))
        return QVariant();
    const Entry& entry = m_cheats.at(entryAt(index.row()));
    switch (index.column()) {
    case IdColumn:
        return entry.id;
    case CrcColumn:
        return entry.crc;
    case DescColumn:
        return entry.desc;
    case LinesColumn:
        return entry.lines;
    default:
        return entry.state;
    }
}

QVariant CheatListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && (role == Qt::DisplayRole || role == Qt::EditRole)) {
        // The column names of the table, and words for the two that are shown.
        switch (section) {
        case IdColumn:
            return QStringLiteral("id");
        case CrcColumn:
            return QStringLiteral("crc");
        case DescColumn:
            return QStringLiteral("Description");
        case LinesColumn:
            return QStringLiteral("lines");
        case StateColumn:
            return QStringLiteral("Enabled?");
        default:
            break;
        }
    }
    return QAbstractTableModel::headerData(section, orientation, role);
}
