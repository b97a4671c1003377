/*
 * search() stores the text and asks m_index for matching entries unless the folded text is empty;
 * rowOf() maps an entry to its visible row.
 */
#include "app/ListSearch.h"

#include "app/SearchKey.h"

#include <algorithm>

void ListSearch::search(const QString& text)
{
    m_text = text;
    m_filtered = !SearchKey::fold(text).isEmpty();
    m_shown = m_filtered ? m_index.find(text) : QVector<int>();
}

int ListSearch::rowOf(int entry) const
{
    if (!m_filtered)
        return entry;
    // The binary search needs m_shown sorted ascending.
    const auto found = std::lower_bound(m_shown.cbegin(), m_shown.cend(), entry);
    return found != m_shown.cend() && *found == entry ? int(found - m_shown.cbegin()) : -1;
}
