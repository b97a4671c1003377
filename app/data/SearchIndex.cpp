#include "app/data/SearchIndex.h"

#include "app/data/SearchKey.h"

#include <QtAlgorithms>
#include <cstring>

namespace {
// Ends every text, so that no match runs from one text into the next. Typed text cannot
// hold it (a search field takes no control characters), and a search that does finds
// nothing.
const QChar separator(0);

int words(int entries)
{
    return (entries + 63) / 64;
}
} // namespace

void SearchIndex::clear()
{
    m_text.clear();
    m_starts.clear();
    m_reserved = 0;
    for (Bits& bits : m_holding)
        Bits().swap(bits);
}

void SearchIndex::reserve(int entries)
{
    m_starts.reserve(entries);
    m_reserved = entries;
    // Room for a name of some thirty characters and a CRC per entry.
    m_text.reserve(entries * 48);
}

void SearchIndex::startEntry()
{
    m_starts.append(m_text.size());
}

void SearchIndex::mark(ushort character)
{
    Bits& bits = m_holding[character];
    const int entry = m_starts.size() - 1;
    if (bits.size() <= std::size_t(entry / 64)) {
        if (bits.empty())
            bits.reserve(std::size_t(words(qMax(m_reserved, entry + 1))));
        bits.resize(std::size_t(entry / 64 + 1), 0);
    }
    bits[std::size_t(entry / 64)] |= std::uint64_t(1) << (entry % 64);
}

void SearchIndex::addText(const QString& text)
{
    // Plain ASCII, nearly every name, is folded straight into the block (lower case, as
    // SearchKey::fold does with it); anything else goes through the full fold.
    const int before = m_text.size();
    const int size = text.size();
    m_text.resize(before + size + 1);
    QChar* out = m_text.data() + before;
    const QChar* in = text.constData();
    for (int i = 0; i < size; ++i) {
        ushort c = in[i].unicode();
        if (c >= 0x80) {
            m_text.resize(before);
            const QString folded = SearchKey::fold(text);
            for (const QChar f : folded) {
                if (f.unicode() < 128)
                    mark(f.unicode());
            }
            m_text += folded;
            m_text += separator;
            return;
        }
        if (c >= 'A' && c <= 'Z')
            c += 'a' - 'A';
        out[i] = QChar(c);
    }
    for (int i = 0; i < size; ++i)
        mark(out[i].unicode());
    out[size] = separator;
}

bool SearchIndex::candidates(const QString& pattern, Bits* bits, bool* all) const
{
    *all = true;
    for (const QChar c : pattern) {
        const ushort code = c.unicode();
        if (code == separator.unicode())
            return false;
        if (code >= 128)
            continue;
        const Bits& holding = m_holding[code];
        if (holding.empty())
            return false;
        if (*all) {
            *bits = holding;
            *all = false;
            continue;
        }
        // An entry past the end of a character's bits does not hold it.
        if (bits->size() > holding.size())
            bits->resize(holding.size());
        for (std::size_t word = 0; word < bits->size(); ++word)
            (*bits)[word] &= holding[word];
    }
    return true;
}

bool SearchIndex::holds(int entry, const QString& pattern) const
{
    const int begin = m_starts.at(entry);
    const int end = entry + 1 < m_starts.size() ? m_starts.at(entry + 1) : m_text.size();
    const ushort* text = reinterpret_cast<const ushort*>(m_text.constData());
    const ushort* wanted = reinterpret_cast<const ushort*>(pattern.constData());
    const int size = pattern.size();
    const ushort first = wanted[0];
    // The entry's texts as one stretch: their separators keep a match within one of them,
    // as the pattern holds none. A plain loop: the texts are a few dozen characters, and
    // most places fail at the first or second character.
    if (size == 1) {
        for (int at = begin; at < end; ++at) {
            if (text[at] == first)
                return true;
        }
        return false;
    }
    const ushort second = wanted[1];
    const std::size_t rest = std::size_t(size - 2) * sizeof(ushort);
    for (int at = begin; at + size <= end; ++at) {
        if (text[at] == first && text[at + 1] == second &&
            (rest == 0 || std::memcmp(text + at + 2, wanted + 2, rest) == 0))
            return true;
    }
    return false;
}

bool SearchIndex::prepare(const QString& typed, Query* query) const
{
    query->pattern = SearchKey::fold(typed);
    if (query->pattern.isEmpty() || m_starts.isEmpty() ||
        !candidates(query->pattern, &query->bits, &query->all))
        return false;
    // One character: its set is the answer.
    query->sure = query->pattern.size() == 1 && !query->all;
    return true;
}

bool SearchIndex::matches(const Query& query, int entry) const
{
    if (!query.all) {
        const std::size_t word = std::size_t(entry / 64);
        if (word >= query.bits.size() || !(query.bits[word] & (std::uint64_t(1) << (entry % 64))))
            return false;
    }
    return query.sure || holds(entry, query.pattern);
}

QVector<int> SearchIndex::find(const QString& typed) const
{
    QVector<int> found;
    Query query;
    if (!prepare(typed, &query))
        return found;
    if (query.all) {
        for (int entry = 0; entry < m_starts.size(); ++entry) {
            if (holds(entry, query.pattern))
                found.append(entry);
        }
        return found;
    }
    // Only the entries of the set are looked at.
    for (std::size_t word = 0; word < query.bits.size(); ++word) {
        for (std::uint64_t left = query.bits[word]; left != 0; left &= left - 1) {
            const int entry = int(word * 64) + int(qCountTrailingZeroBits(left));
            if (query.sure || holds(entry, query.pattern))
                found.append(entry);
        }
    }
    return found;
}

QVector<int> SearchIndex::findAmong(const QString& typed, const QVector<int>& entries) const
{
    QVector<int> found;
    Query query;
    if (!prepare(typed, &query))
        return found;
    for (const int entry : entries) {
        if (entry >= 0 && entry < m_starts.size() && matches(query, entry))
            found.append(entry);
    }
    return found;
}
