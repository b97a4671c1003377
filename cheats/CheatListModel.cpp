/*
 * Keeps one game's cheats as LibraryReader::CheatRow entries, which reload reads and orders
 * through sorted while building a search index from each title. After the database changes states,
 * toggleStates and setAllStates patch the kept rows instead of reading again, then report the
 * state column changed. data, cheat and id reach rows through listed, while switchedOn counts over
 * all entries.
 */
#include "cheats/CheatListModel.h"

#include <algorithm>
#include <vector>

using Entry = LibraryReader::CheatRow;

CheatListModel::CheatListModel(QObject* parent, const QString& crc)
    : SearchableTableModel<Entry>(parent), m_crc(crc)
{
}

Result CheatListModel::reload(int sort)
{
    const ResultOf<QVector<Entry>> read = LibraryReader().cheatList(m_crc);
    if (!read)
        return read;
    // By title in the user's language; titles it holds equal keep a fixed order.
    const auto byTitle = [](const Entry& a, const Entry& b, int byLocale) {
        if (byLocale != 0)
            return byLocale < 0;
        if (a.desc != b.desc)
            return a.desc < b.desc;
        return a.id < b.id;
    };
    setSorted(sorted(
        read.value, [](const Entry& entry) { return entry.desc; },
        [&](const Entry& a, const Entry& b, int byLocale) {
            switch (sort) {
            case NameDescending:
                // Swapping the pair and negating byLocale reverses every step, the id tie-break
                // included.
                return byTitle(b, a, -byLocale);
            case EnabledFirst:
            case DisabledFirst:
                // The stored texts compared as they are: "x" (enabled) above the empty text.
                if (a.state != b.state)
                    return sort == EnabledFirst ? b.state < a.state : a.state < b.state;
                return byTitle(a, b, byLocale);
            default:
                return byTitle(a, b, byLocale);
            }
        },
        [](SearchIndex& index, const Entry& cheat) { index.addText(cheat.desc); }));
    return Result::success();
}

void CheatListModel::toggleStates(const QList<std::uint32_t>& ids)
{
    // The ids are sorted once so that each row is a binary search; an id listed twice still flips
    // its row only once.
    std::vector<std::uint32_t> flipped(ids.cbegin(), ids.cend());
    std::sort(flipped.begin(), flipped.end());
    const QString on = QStringLiteral("x");
    const QString off("");
    for (Entry& entry : entries()) {
        if (std::binary_search(flipped.cbegin(), flipped.cend(), entry.id))
            entry.state = entry.state == on ? off : on;
    }
    entriesChanged(StateColumn);
}

void CheatListModel::setAllStates(bool enabled)
{
    const QString state = enabled ? QStringLiteral("x") : QString("");
    for (Entry& entry : entries())
        entry.state = state;
    entriesChanged(StateColumn);
}

Cheat CheatListModel::cheat(int row) const
{
    // An out-of-range row gives a default Cheat instead of failing.
    if (row < 0 || row >= rowCount())
        return Cheat();
    const Entry& entry = listed(row);
    // Any non-empty state counts as enabled here, while switchedOn counts only "x".
    return Cheat(entry.id, entry.crc, entry.desc, entry.lines, !entry.state.isEmpty());
}

int CheatListModel::switchedOn() const
{
    // Counts over entries(), so cheats hidden by the search still count.
    return int(std::count_if(entries().cbegin(), entries().cend(),
                             [](const Entry& entry) { return entry.state == QLatin1String("x"); }));
}

int CheatListModel::columnCount(const QModelIndex& parent) const
{
    return parent.isValid() ? 0 : ColumnCount;
}

QVariant CheatListModel::data(const QModelIndex& index, int role) const
{
    // Only the display and edit roles carry values, and both give the same raw field.
    if (!index.isValid() || index.row() >= rowCount() || index.column() >= ColumnCount ||
        (role != Qt::DisplayRole && role != Qt::EditRole))
        return QVariant();
    const Entry& entry = listed(index.row());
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
        // StateColumn falls here, returning the stored text itself rather than a bool.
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
