#include "app/data/SearchIndex.h"
#include "app/data/SearchKey.h"

#include <QRandomGenerator>
#include <QtTest>

namespace {
using Entry = QStringList;

// What a search must find, worked out the slow way: every entry one of whose texts,
// folded, holds the folded pattern.
QVector<int> expected(const QVector<Entry>& entries, const QString& typed)
{
    QVector<int> found;
    const QString pattern = SearchKey::fold(typed);
    for (int entry = 0; entry < entries.size(); ++entry) {
        for (const QString& text : entries.at(entry)) {
            if (SearchKey::fold(text).contains(pattern)) {
                found << entry;
                break;
            }
        }
    }
    return found;
}

SearchIndex indexOf(const QVector<Entry>& entries)
{
    SearchIndex index;
    index.reserve(entries.size());
    for (const Entry& entry : entries) {
        index.startEntry();
        for (const QString& text : entry)
            index.addText(text);
    }
    return index;
}
} // namespace

// The list's search index against a plain search of the same texts.
class TestSearchIndex : public QObject
{
    Q_OBJECT

private slots:
    // Entries of a few texts made of a small alphabet (letters in both cases, digits,
    // accents, a sharp s, a space, characters beyond Latin), so that every pattern of one
    // and two of its characters occurs somewhere and nowhere, over more entries than one
    // word of bits holds.
    void findsWhatAPlainSearchFinds()
    {
        const QString alphabet = QStringLiteral("abAB01 \u00e9\u00c9\u00df\u65e5-");
        QRandomGenerator random(7);
        QVector<Entry> entries;
        for (int i = 0; i < 300; ++i) {
            Entry entry;
            const int texts = 1 + random.bounded(3);
            for (int t = 0; t < texts; ++t) {
                QString text;
                const int length = random.bounded(8);
                for (int c = 0; c < length; ++c)
                    text += alphabet.at(random.bounded(alphabet.size()));
                entry << text;
            }
            entries << entry;
        }
        // A match never runs from one text of an entry into the next.
        entries << Entry{"xy", "zw"};
        const SearchIndex index = indexOf(entries);

        QStringList patterns = {"yz",
                                "xyz",
                                "ss",
                                "SS",
                                "e",
                                "E",
                                "\u00e9a",
                                "q",
                                "qq",
                                "\u65e5",
                                "\u65e5\u65e5a",
                                "aaaaaaaaaaaaaaaaaaaaa"};
        for (const QChar first : alphabet) {
            patterns << QString(first);
            for (const QChar second : alphabet)
                patterns << QString(first) + second;
        }
        QVector<int> every(entries.size());
        std::iota(every.begin(), every.end(), 0);
        QVector<int> odd;
        for (int entry = 1; entry < entries.size(); entry += 2)
            odd << entry;
        for (const QString& pattern : patterns) {
            if (SearchKey::fold(pattern).isEmpty())
                continue;
            const QVector<int> wanted = expected(entries, pattern);
            QCOMPARE(index.find(pattern), wanted);
            QCOMPARE(index.findAmong(pattern, every), wanted);
            QVector<int> wantedOdd;
            for (int entry : wanted) {
                if (entry % 2 == 1)
                    wantedOdd << entry;
            }
            QCOMPARE(index.findAmong(pattern, odd), wantedOdd);
        }
        QCOMPARE(index.find("yz"), QVector<int>());
        QCOMPARE(index.find("zw").size(), 1);
    }

    // Typed text holding the texts' separator, an index with nothing in it, entries past
    // the end asked for.
    void oddInput()
    {
        const SearchIndex index = indexOf({Entry{"ab"}, Entry{"cd"}});
        QCOMPARE(index.find(QString("b") + QChar(0) + "c"), QVector<int>());
        QCOMPARE(index.find(QString(QChar(0))), QVector<int>());
        QCOMPARE(index.findAmong("c", {-1, 1, 7}), QVector<int>{1});
        QCOMPARE(SearchIndex().find("a"), QVector<int>());
        QCOMPARE(SearchIndex().findAmong("a", {0}), QVector<int>());
    }
};

QTEST_GUILESS_MAIN(TestSearchIndex)
#include "tst_searchindex.moc"
