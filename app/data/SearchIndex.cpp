#include "app/data/SearchIndex.h"

#include "app/data/SearchKey.h"

#include <QStringView>
#include <cstring>

namespace {
// Ends every text, so that no match runs from one text into the next. Typed text cannot
// hold it (a search field takes no control characters), and a search that does finds
// nothing.
const QChar separator(0);
} // namespace

void SearchIndex::clear()
{
    m_text.clear();
    m_starts.clear();
    m_counts.fill(0);
}

void SearchIndex::reserve(int entries)
{
    m_starts.reserve(entries);
    // Room for a name of some thirty characters and a CRC per entry.
    m_text.reserve(entries * 48);
}

void SearchIndex::startEntry()
{
    m_starts.append(m_text.size());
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
                    ++m_counts[f.unicode()];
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
        ++m_counts[out[i].unicode()];
    out[size] = separator;
}

int SearchIndex::rarest(const QString& pattern) const
{
    int anchor = 0;
    for (int i = 1; i < pattern.size(); ++i) {
        const auto count = [this](QChar c) {
            return c.unicode() < 128 ? m_counts[c.unicode()] : 0;
        };
        if (count(pattern.at(i)) < count(pattern.at(anchor)))
            anchor = i;
    }
    return anchor;
}

QVector<int> SearchIndex::find(const QString& typed) const
{
    QVector<int> found;
    const QString pattern = SearchKey::fold(typed);
    if (pattern.isEmpty() || pattern.contains(separator) || m_starts.isEmpty())
        return found;

    // Look for the pattern's rarest character with the plain character search, which
    // runs through memory many characters at a time, and compare the whole pattern only
    // where it occurs: far fewer places than a scan character by character would try.
    // Characters beyond ASCII count as rare.
    const int anchor = rarest(pattern);
    const QChar anchorChar = pattern.at(anchor);
    const QChar* text = m_text.constData();
    const int length = m_text.size();
    const int size = pattern.size();
    const int entries = m_starts.size();
    int entry = 0;
    int from = anchor;
    while (from < length) {
        const int at = m_text.indexOf(anchorChar, from);
        if (at < 0)
            break;
        const int start = at - anchor;
        if (start + size > length ||
            std::memcmp(text + start, pattern.constData(), size * sizeof(QChar)) != 0) {
            from = at + 1;
            continue;
        }
        // Matches come in ascending order, so the entry holding this one is found by
        // walking on from the last. A match never spans two texts: the pattern holds no
        // separator.
        while (entry + 1 < entries && m_starts.at(entry + 1) <= start)
            ++entry;
        found.append(entry);
        if (entry + 1 >= entries)
            break;
        from = m_starts.at(entry + 1) + anchor;
    }
    return found;
}

QVector<int> SearchIndex::findAmong(const QString& typed, const QVector<int>& entries) const
{
    QVector<int> found;
    const QString pattern = SearchKey::fold(typed);
    if (pattern.isEmpty() || pattern.contains(separator))
        return found;
    // Entry by entry costs more per character than the pass over the whole block: beyond
    // half the list that pass is the quicker, and finds the same entries.
    if (entries.size() > m_starts.size() / 2)
        return find(typed);
    const int anchor = rarest(pattern);
    const QChar anchorChar = pattern.at(anchor);
    const QChar* text = m_text.constData();
    const int size = pattern.size();
    for (const int entry : entries) {
        if (entry < 0 || entry >= m_starts.size())
            continue;
        const int begin = m_starts.at(entry);
        const int end = entry + 1 < m_starts.size() ? m_starts.at(entry + 1) : m_text.size();
        // The entry's texts as one stretch: their separators keep a match within one of
        // them, as the pattern holds none. The rarest character is looked for as in find().
        const QStringView texts(text + begin, end - begin);
        for (qsizetype at = texts.indexOf(anchorChar, anchor); at >= 0;
             at = texts.indexOf(anchorChar, at + 1)) {
            const qsizetype start = at - anchor;
            if (start + size > texts.size())
                break;
            if (std::memcmp(texts.data() + start, pattern.constData(), size * sizeof(QChar)) == 0) {
                found.append(entry);
                break;
            }
        }
    }
    return found;
}
