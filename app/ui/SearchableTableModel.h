#pragma once

#include "app/data/ListSearch.h"
#include "app/data/SearchKey.h"

#include <QAbstractTableModel>
#include <QCollator>
#include <QVector>
#include <algorithm>
#include <numeric>
#include <vector>

// A list read whole and kept in memory in one order, narrowed to the rows whose texts
// hold what the user typed, compared folded (SearchKey). Each keystroke looks only
// through the texts holding its characters (SearchIndex), and a text that holds the last
// one searched only among the rows that search listed (ListSearch): no keystroke goes to
// the database.
// Row is what one entry holds; a subclass gives its columns, reads the rows, and orders
// and indexes them through sorted().
template <class Row> class SearchableTableModel : public QAbstractTableModel
{
public:
    explicit SearchableTableModel(QObject* parent) : QAbstractTableModel(parent) {}

    // Lists the rows that hold text; the empty text lists them all.
    void setSearchText(const QString& text)
    {
        // A reset rather than a change of layout: measured on the benchmark's lists, the
        // views lay out and paint a reset as fast or faster, the largest lists included.
        beginResetModel();
        m_search.search(text);
        endResetModel();
    }
    QString searchText() const { return m_search.text(); }
    // Whether the search narrows the list (a text that folds to nothing, such as an accent
    // alone, lists every row).
    bool isFiltered() const { return m_search.isFiltered(); }

    int rowCount(const QModelIndex& parent = QModelIndex()) const override
    {
        return parent.isValid() ? 0 : m_search.rowCount(m_entries.size());
    }

protected:
    // The entries in list order with their search index: made from the rows read on any
    // thread (sorted), then handed to the model on its own (setSorted).
    struct Sorted
    {
        QVector<Row> entries;
        SearchIndex index;
    };

    // Orders read and indexes its texts. The order compares the sortText of two entries in
    // the user's language (one collation key per entry, made once: comparing with the
    // collator itself would run the locale's rules again at every comparison); before(a, b,
    // byLocale) tells whether entry a comes before entry b, given byLocale, the comparison
    // of their keys (negative, 0 or positive); addTexts(index, row) adds the texts of row a
    // search looks through, each on its own. Touches no model: safe on a worker thread.
    template <class SortText, class Before, class AddTexts>
    static Sorted sorted(const QVector<Row>& read, SortText sortText, Before before,
                         AddTexts addTexts)
    {
        const QCollator collator = SearchKey::collator();
        std::vector<QCollatorSortKey> keys;
        keys.reserve(read.size());
        for (const Row& row : read)
            keys.push_back(collator.sortKey(sortText(row)));
        std::vector<int> order(read.size());
        std::iota(order.begin(), order.end(), 0);
        std::sort(order.begin(), order.end(), [&](int a, int b) {
            return before(read.at(a), read.at(b), keys[a].compare(keys[b]));
        });
        keys.clear();
        keys.shrink_to_fit();

        Sorted result;
        result.entries.reserve(read.size());
        result.index.reserve(read.size());
        for (int position : order) {
            const Row& row = read.at(position);
            result.index.startEntry();
            addTexts(result.index, row);
            result.entries.append(row);
        }
        result.index.indexPairs();
        return result;
    }

    // Lists sorted in place of the entries before, the current search text applied again.
    void setSorted(Sorted sorted)
    {
        beginResetModel();
        m_entries = std::move(sorted.entries);
        m_search.setIndex(std::move(sorted.index));
        m_search.search(m_search.text());
        endResetModel();
    }

    // Every entry, listed or not, in list order. Changing one in place changes no text a
    // search looks through (see entriesChanged).
    const QVector<Row>& entries() const { return m_entries; }
    QVector<Row>& entries() { return m_entries; }
    // The entry on a listed row (row in 0 .. rowCount() - 1), and its place in list order.
    const Row& listed(int row) const { return m_entries.at(entryAt(row)); }
    int entryAt(int row) const { return m_search.entryAt(row); }
    // The row an entry is listed on, or -1 when the search does not list it.
    int rowOfEntry(int entry) const { return m_search.rowOf(entry); }

    // Tells the views that column of the listed rows changed in place: the rows stay where
    // they are, and nothing is read again.
    void entriesChanged(int column)
    {
        if (rowCount() > 0)
            emit dataChanged(index(0, column), index(rowCount() - 1, column));
    }

private:
    QVector<Row> m_entries; // in list order
    ListSearch m_search;    // over the searched texts of each entry, in the same order
};
