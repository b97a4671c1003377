#pragma once

#include <QString>
#include <QVector>
#include <array>

// The searchable texts of a list, folded (SearchKey) and kept in one block of memory, so
// that a search is one sequential pass over the whole list: at a hundred thousand games
// that is what keeps each keystroke within a frame.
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
    // that search's text. Each one's own texts are compared, so the cost follows the
    // entries still listed rather than the whole list.
    QVector<int> findAmong(const QString& typed, const QVector<int>& entries) const;

private:
    // Where in pattern its rarest character is: the one a search looks for first.
    int rarest(const QString& pattern) const;

    QString m_text;        // every folded text, each followed by a separator
    QVector<int> m_starts; // where each entry's texts begin in m_text
    // How often each ASCII character occurs in m_text: a search looks for the rarest
    // character of the typed text and compares the rest around it.
    std::array<int, 128> m_counts{};
};
