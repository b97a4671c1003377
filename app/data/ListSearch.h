#pragma once

#include "app/data/SearchIndex.h"

#include <QString>
#include <QVector>
#include <utility>

// A list narrowed by what the user typed: the searchable texts of its entries
// (SearchIndex) and which entries the search text lists, in their order. A text that
// folds to nothing (empty, or an accent alone) is no search: every entry is listed.
class ListSearch
{
public:
    // Takes index, filled by the list in its order; search() again afterwards.
    void setIndex(SearchIndex index)
    {
        m_index = std::move(index);
        m_narrowable = false;
    }

    // Searches the index for text. A text that holds the last one searched (the user typed
    // on) looks only through the entries that search listed.
    void search(const QString& text);
    QString text() const { return m_text; }
    bool isFiltered() const { return m_filtered; }

    // The listed rows of a list of entries entries, and which entry is on a row.
    int rowCount(int entries) const { return m_filtered ? m_shown.size() : entries; }
    int entryAt(int row) const { return m_filtered ? m_shown.at(row) : row; }
    // The row an entry is listed on, or -1 when the search does not list it.
    int rowOf(int entry) const;

private:
    SearchIndex m_index;
    QString m_text;
    QVector<int> m_shown; // the listed entries, ascending; unused while not filtered
    bool m_filtered = false;
    QString m_folded;          // m_text folded
    bool m_narrowable = false; // m_shown was found in the index as it is now
};
