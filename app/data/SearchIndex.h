#pragma once

#include <QString>
#include <QVector>
#include <array>
#include <cstdint>
#include <vector>

// The searchable texts of a list, folded (SearchKey) and kept in one block of memory, with,
// for every ASCII character, the set of entries whose texts hold it (one bit an entry).
// A search first narrows the entries to those holding every ASCII character of the typed
// text, a few word operations per 64 entries, and then looks through the texts of those
// alone: a single letter, the first of every search, costs no text at all, and at a
// hundred thousand games no keystroke needs more than a frame.
class SearchIndex
{
public:
    void clear();
    void reserve(int entries);

    // Starts the next entry (numbered from 0 in the order they are started); the texts
    // added after it belong to it and are searched each on its own.
    void startEntry();
    void addText(const QString& text);

    // The entries, in ascending order, that hold the typed text in one of their texts,
    // both compared folded. The typed text must not fold to the empty text: an empty
    // search is not a search, the caller lists everything.
    QVector<int> find(const QString& typed) const;
    // The same, looking only among entries (ascending), which must hold every entry that
    // holds the typed text: the entries a search found before, when the typed text holds
    // that search's text. The cost follows the entries still listed rather than the
    // whole list.
    QVector<int> findAmong(const QString& typed, const QVector<int>& entries) const;

private:
    using Bits = std::vector<std::uint64_t>;

    // A search: the typed text folded, the entries that may hold it.
    struct Query
    {
        QString pattern;
        Bits bits;         // the entries holding every ASCII character of pattern
        bool all = false;  // pattern has no ASCII character: every entry may hold it
        bool sure = false; // one character: an entry of bits holds it
    };

    // The entries holding every ASCII character of pattern, as bits; false when no entry
    // can hold it (a character no text holds, or a separator).
    bool candidates(const QString& pattern, Bits* bits, bool* all) const;
    // Fills query for typed; false when no entry can hold it.
    bool prepare(const QString& typed, Query* query) const;
    // Whether entry (a valid one) holds the query's text.
    bool matches(const Query& query, int entry) const;
    // Whether one of entry's texts holds pattern (folded, at least one character).
    bool holds(int entry, const QString& pattern) const;
    void mark(ushort character);

    QString m_text;        // every folded text, each followed by a separator
    QVector<int> m_starts; // where each entry's texts begin in m_text
    int m_reserved = 0;
    // Per ASCII character, one bit per entry whose texts hold it; empty for a character
    // no text holds.
    std::array<Bits, 128> m_holding;
};
