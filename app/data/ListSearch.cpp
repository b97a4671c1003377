/*
 * Runs searches on the index and maps listed rows to entries and back. A search narrows only when
 * the last search filtered, the index is unchanged, and the new folded text contains the old one:
 * typing "ab" after "a".
 */
#include "app/data/ListSearch.h"

#include "app/data/SearchKey.h"

#include <algorithm>

void ListSearch::search(const QString& text)
{
    const QString folded = SearchKey::fold(text);
    const bool narrows = m_narrowable && m_filtered && folded.contains(m_folded);
    m_text = text;
    m_folded = folded;
    m_filtered = !folded.isEmpty();
    if (!m_filtered)
        m_shown.clear();
    else
        m_shown = narrows ? m_index.findAmong(text, m_shown) : m_index.find(text);
    // Set only after a search, so the first search after setIndex() searches the whole index.
    m_narrowable = true;
}

int ListSearch::rowOf(int entry) const
{
    if (!m_filtered)
        return entry;
    // m_shown is ascending, so a binary search finds the row: with shown {2, 5, 9}, entry 5 is row
    // 1 and entry 6 gives -1.
    const auto found = std::lower_bound(m_shown.cbegin(), m_shown.cend(), entry);
    return found != m_shown.cend() && *found == entry ? int(found - m_shown.cbegin()) : -1;
}
