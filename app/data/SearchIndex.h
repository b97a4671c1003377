#pragma once

#include <QString>
#include <QVector>
#include <array>
#include <cstdint>
#include <vector>

// The searchable texts of a list, folded (SearchKey) and kept in one block of memory, with,
// for every ASCII character, the set of entries whose texts hold it (one bit an entry),
// and, once indexPairs() has run, the same for every pair of neighbouring ASCII
// characters. A search first narrows the entries to those holding every ASCII character
// and pair of the typed text, a few word operations per 64 entries, and then looks
// through the texts of those alone: one or two letters, the start of every search, cost
// no text at all, and a longer text is looked for in few entries, so that at a hundred
// thousand games no keystroke needs more than a small part of a frame.
class SearchIndex
{
public:
    void clear();
    void reserve(int entries);

    // Starts the next entry (numbered from 0 in the order they are started); the texts
    // added after it belong to it and are searched each on its own.
    void startEntry();
    void addText(const QString& text);
    // Indexes the pairs of characters of every entry added; done once the entries are
    // all there (an entry added afterwards drops the pairs). Searches find the same
    // without it, looking through more texts.
    void indexPairs();

    // The entries, in ascending order, that hold the typed text in one of their texts,
    // both compared folded. The typed text must not fold to the empty text: an empty
    // search is not a search, the caller lists everything.
    QVector<int> find(const QString& typed) const;
    // The same, looking only among entries (ascending), which must hold every entry that
    // holds the typed text: the entries a search found before, when the typed text holds
    // that search's text. The cost follows the entries still listed rather than the
    // whole list: among few, only their texts are looked at.
    QVector<int> findAmong(const QString& typed, const QVector<int>& entries) const;

private:
    using Bits = std::vector<std::uint64_t>;
    // The entries holding a pair: as bits when one entry in 8 or more holds it, else as
    // the gaps between them in ascending order, seven bits a byte (most gaps take one):
    // about whichever takes less memory (2.5 MB for all pairs at 100,000 games).
    struct Pair
    {
        Bits bits;
        std::vector<unsigned char> gaps;
    };

    // A search: the typed text folded, the entries that may hold it.
    struct Query
    {
        QString pattern;
        Bits bits;         // the entries holding its ASCII characters and indexed pairs
        bool all = false;  // pattern has no ASCII character: every entry may hold it
        bool sure = false; // one character, or an indexed pair: an entry of bits holds it
    };

    // The entries holding every ASCII character and indexed pair of pattern, as bits;
    // false when no entry can hold it (a character or pair no text holds, a separator).
    bool candidates(const QString& pattern, Bits* bits, bool* all) const;
    // Fills query for typed; false when no entry can hold it.
    bool prepare(const QString& typed, Query* query) const;
    // Whether entry (a valid one) holds the query's text.
    bool matches(const Query& query, int entry) const;
    // Whether one of entry's texts holds pattern (folded, at least one character).
    bool holds(int entry, const QString& pattern) const;
    void mark(ushort character);
    // Calls visit(pair, entry) for every pair of neighbouring ASCII characters in the
    // texts, entry by entry.
    template <class Visit> void forEachPair(Visit visit) const;

    QString m_text;        // every folded text, each followed by a separator
    QVector<int> m_starts; // where each entry's texts begin in m_text
    int m_reserved = 0;
    // Per ASCII character, one bit per entry whose texts hold it; empty for a character
    // no text holds.
    std::array<Bits, 128> m_holding;
    // Per pair of ASCII characters (first * 128 + second), its place in m_pairs, or -1
    // for a pair no text holds; empty while the pairs are not indexed.
    std::vector<int> m_pairAt;
    std::vector<Pair> m_pairs;
};
