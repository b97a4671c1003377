#include "app/data/SearchIndex.h"

#include "app/data/SearchKey.h"

#include <QtAlgorithms>
#include <algorithm>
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

const int pairCount = 128 * 128;

// The bytes a gap between two entries of a pair takes, seven bits a byte.
int gapBytes(int gap)
{
    int bytes = 1;
    for (; gap >= 0x80; gap >>= 7)
        ++bytes;
    return bytes;
}

bool isAscii(ushort character)
{
    return character != 0 && character < 128;
}
} // namespace

void SearchIndex::clear()
{
    m_text.clear();
    m_starts.clear();
    m_reserved = 0;
    for (Bits& bits : m_holding)
        Bits().swap(bits);
    std::vector<int>().swap(m_pairAt);
    std::vector<Pair>().swap(m_pairs);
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
    if (!m_pairAt.empty()) {
        std::vector<int>().swap(m_pairAt);
        std::vector<Pair>().swap(m_pairs);
    }
    m_starts.append(m_text.size());
}

template <class Visit> void SearchIndex::forEachPair(Visit visit) const
{
    const ushort* text = reinterpret_cast<const ushort*>(m_text.constData());
    for (int entry = 0; entry < m_starts.size(); ++entry) {
        const int end = entry + 1 < m_starts.size() ? m_starts.at(entry + 1) : m_text.size();
        // A separator is no ASCII character here: no pair runs from one text into the next.
        for (int at = m_starts.at(entry); at + 1 < end; ++at) {
            if (isAscii(text[at]) && isAscii(text[at + 1]))
                visit(text[at] * 128 + text[at + 1], entry);
        }
    }
}

void SearchIndex::indexPairs()
{
    std::vector<int>().swap(m_pairAt);
    std::vector<Pair>().swap(m_pairs);
    const int entries = m_starts.size();
    if (entries == 0)
        return;
    // Two passes over the texts: how many entries hold each pair and the bytes of their
    // gaps, then the sets made at their final size, so that nothing grows or is held
    // twice on the way.
    std::vector<int> count(pairCount, 0);
    std::vector<int> bytes(pairCount, 0);
    std::vector<int> last(pairCount, -1);
    forEachPair([&](int pair, int entry) {
        const std::size_t at = std::size_t(pair);
        if (last[at] == entry)
            return;
        bytes[at] += gapBytes(entry - last[at]);
        last[at] = entry;
        ++count[at];
    });
    m_pairAt.assign(pairCount, -1);
    for (int pair = 0; pair < pairCount; ++pair) {
        const std::size_t at = std::size_t(pair);
        if (count[at] == 0)
            continue;
        m_pairAt[at] = int(m_pairs.size());
        m_pairs.emplace_back();
        if (std::int64_t(count[at]) * 8 >= entries)
            m_pairs.back().bits.assign(std::size_t(words(entries)), 0);
        else
            m_pairs.back().gaps.reserve(std::size_t(bytes[at]));
    }
    std::fill(last.begin(), last.end(), -1);
    forEachPair([&](int pair, int entry) {
        const std::size_t at = std::size_t(pair);
        if (last[at] == entry)
            return;
        Pair& set = m_pairs[std::size_t(m_pairAt[at])];
        if (!set.bits.empty()) {
            set.bits[std::size_t(entry / 64)] |= std::uint64_t(1) << (entry % 64);
        } else {
            for (unsigned gap = unsigned(entry - last[at]);; gap >>= 7) {
                if (gap < 0x80) {
                    set.gaps.push_back(static_cast<unsigned char>(gap));
                    break;
                }
                set.gaps.push_back(static_cast<unsigned char>(0x80 | (gap & 0x7f)));
            }
        }
        last[at] = entry;
    });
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
    // Keeps in bits the entries of set (bits of its own); an entry past the end of a
    // set's bits is not in it.
    const auto narrow = [&](const Bits& set) {
        if (*all) {
            *bits = set;
            *all = false;
            return;
        }
        if (bits->size() > set.size())
            bits->resize(set.size());
        for (std::size_t word = 0; word < bits->size(); ++word)
            (*bits)[word] &= set[word];
    };
    const ushort* text = reinterpret_cast<const ushort*>(pattern.constData());
    for (int i = 0; i < pattern.size(); ++i) {
        const ushort code = text[i];
        if (code == separator.unicode())
            return false;
        if (code >= 128)
            continue;
        const Bits& holding = m_holding[code];
        if (holding.empty())
            return false;
        narrow(holding);
        if (m_pairAt.empty() || i + 1 == pattern.size() || !isAscii(text[i + 1]))
            continue;
        const int at = m_pairAt[std::size_t(code * 128 + text[i + 1])];
        if (at < 0)
            return false;
        const Pair& pair = m_pairs[std::size_t(at)];
        if (!pair.bits.empty()) {
            narrow(pair.bits);
            continue;
        }
        // Gaps: the entries they lead to that bits holds (bits is not all: the character
        // before the pair narrowed it).
        Bits kept(bits->size(), 0);
        const unsigned char* gap = pair.gaps.data();
        const unsigned char* const end = gap + pair.gaps.size();
        int entry = -1;
        while (gap != end) {
            unsigned step = 0;
            for (int shift = 0;; shift += 7) {
                const unsigned char byte = *gap++;
                step |= unsigned(byte & 0x7f) << shift;
                if (!(byte & 0x80))
                    break;
            }
            entry += int(step);
            const std::size_t word = std::size_t(entry / 64);
            const std::uint64_t mask = std::uint64_t(1) << (entry % 64);
            if (word < bits->size() && ((*bits)[word] & mask))
                kept[word] |= mask;
        }
        bits->swap(kept);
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
    // One character, or two whose pair is indexed: its set is the answer.
    query->sure = !query->all &&
                  (query->pattern.size() == 1 || (query->pattern.size() == 2 && !m_pairAt.empty() &&
                                                  isAscii(query->pattern.at(0).unicode()) &&
                                                  isAscii(query->pattern.at(1).unicode())));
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
    Query query;
    if (!prepare(typed, &query))
        return QVector<int>();
    // The list is made at its largest and cut to what was found: appending one entry at a
    // time costs more than the search itself on a long list.
    int most = m_starts.size();
    if (!query.all) {
        most = 0;
        for (const std::uint64_t word : query.bits)
            most += qPopulationCount(word);
    }
    QVector<int> found(most);
    int* out = found.data();
    if (query.all) {
        for (int entry = 0; entry < m_starts.size(); ++entry) {
            if (holds(entry, query.pattern))
                *out++ = entry;
        }
    } else {
        // Only the entries of the set are looked at.
        for (std::size_t word = 0; word < query.bits.size(); ++word) {
            for (std::uint64_t left = query.bits[word]; left != 0; left &= left - 1) {
                const int entry = int(word * 64) + int(qCountTrailingZeroBits(left));
                if (query.sure || holds(entry, query.pattern))
                    *out++ = entry;
            }
        }
    }
    found.resize(int(out - found.constData()));
    return found;
}

QVector<int> SearchIndex::findAmong(const QString& typed, const QVector<int>& entries) const
{
    Query query;
    // Among few entries their texts are looked through at once: the sets of characters
    // and pairs cover the whole list, and combining them would cost more than the search.
    if (std::int64_t(entries.size()) * 16 < m_starts.size()) {
        query.pattern = SearchKey::fold(typed);
        if (query.pattern.isEmpty() || query.pattern.contains(separator))
            return QVector<int>();
        query.all = true;
    } else if (!prepare(typed, &query)) {
        return QVector<int>();
    }
    QVector<int> found(entries.size());
    int* out = found.data();
    for (const int entry : entries) {
        if (entry >= 0 && entry < m_starts.size() && matches(query, entry))
            *out++ = entry;
    }
    found.resize(int(out - found.constData()));
    return found;
}
