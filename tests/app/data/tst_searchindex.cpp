#include "app/data/SearchIndex.h"
#include "app/data/SearchKey.h"

#include <QRandomGenerator>
#include <QtTest>

namespace {
using Entry = QStringList;

// What a search must find, worked out the slow way: every entry one of whose texts,
// folded, holds the folded pattern.
QVector<int> expected(const QVector<Entry>& folded, const QString& typed)
{
    QVector<int> found;
    const QString pattern = SearchKey::fold(typed);
    for (int entry = 0; entry < folded.size(); ++entry) {
        for (const QString& text : folded.at(entry)) {
            if (text.contains(pattern)) {
                found << entry;
                break;
            }
        }
    }
    return found;
}

QVector<Entry> folded(QVector<Entry> entries)
{
    for (Entry& entry : entries) {
        for (QString& text : entry)
            text = SearchKey::fold(text);
    }
    return entries;
}

// The index of entries, with its pairs of characters indexed or not: a search must find
// the same either way.
SearchIndex indexOf(const QVector<Entry>& entries, bool pairs = true)
{
    SearchIndex index;
    index.reserve(entries.size());
    for (const Entry& entry : entries) {
        index.startEntry();
        for (const QString& text : entry)
            index.addText(text);
    }
    if (pairs)
        index.indexPairs();
    return index;
}
} // namespace

// The list's search index against a plain search of the same texts.
class TestSearchIndex : public QObject
{
    Q_OBJECT

private slots:
    // Entries of a few texts made of a small alphabet (letters in both cases, digits,
    // accents, a sharp s, a space, characters beyond Latin), so that every pattern of one,
    // two and three of its characters occurs somewhere and nowhere, over more entries than
    // one word of bits holds, and pairs of characters held by many entries and by few.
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
        const QVector<Entry> foldedEntries = folded(entries);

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
            for (const QChar second : alphabet) {
                patterns << QString(first) + second;
                for (const QChar third : alphabet)
                    patterns << QString(first) + second + third;
            }
        }
        QVector<int> every(entries.size());
        std::iota(every.begin(), every.end(), 0);
        QVector<int> odd;
        for (int entry = 1; entry < entries.size(); entry += 2)
            odd << entry;
        // Few enough that the search looks through their texts alone.
        QVector<int> few;
        for (int entry = 3; entry < entries.size(); entry += 37)
            few << entry;
        for (const bool pairs : {true, false}) {
            const SearchIndex index = indexOf(entries, pairs);
            for (const QString& pattern : patterns) {
                if (SearchKey::fold(pattern).isEmpty())
                    continue;
                const QVector<int> wanted = expected(foldedEntries, pattern);
                QCOMPARE(index.find(pattern), wanted);
                QCOMPARE(index.findAmong(pattern, every), wanted);
                QVector<int> wantedOdd;
                for (int entry : wanted) {
                    if (entry % 2 == 1)
                        wantedOdd << entry;
                }
                QCOMPARE(index.findAmong(pattern, odd), wantedOdd);
                QVector<int> wantedFew;
                for (int entry : wanted) {
                    if (few.contains(entry))
                        wantedFew << entry;
                }
                QCOMPARE(index.findAmong(pattern, few), wantedFew);
            }
            QCOMPARE(index.find("yz"), QVector<int>());
            QCOMPARE(index.find("zw").size(), 1);
        }
    }

    // Pairs held by entries far apart (gaps of one, two and three bytes), by the first and
    // the last entry, and an index filled further after its pairs were indexed.
    void pairsFarApart()
    {
        QVector<Entry> entries(40000, Entry{"ab"});
        for (const int at : {0, 1, 200, 20000, 39999})
            entries[at] = Entry{"ab", "q7"};
        const QVector<int> far = {0, 1, 200, 20000, 39999};
        SearchIndex index = indexOf(entries);
        QCOMPARE(index.find("Q7"), far);
        QCOMPARE(index.find("q7b"), QVector<int>());
        QCOMPARE(index.findAmong("q7", {1, 2, 20000, 39999}), QVector<int>({1, 20000, 39999}));
        QCOMPARE(index.find("ab").size(), 40000);
        index.startEntry();
        index.addText("xq7");
        QCOMPARE(index.find("q7"), far + QVector<int>{40000});
        index.indexPairs();
        QCOMPARE(index.find("xq"), QVector<int>{40000});
        QCOMPARE(index.find("q7"), far + QVector<int>{40000});
    }

    // Typed text holding the texts' separator, an index with nothing in it, entries past
    // the end asked for.
    void oddInput()
    {
        const SearchIndex index = indexOf({Entry{"ab"}, Entry{"cd"}});
        QCOMPARE(index.find(QString("b") + QChar(0) + "c"), QVector<int>());
        QCOMPARE(index.find(QString(QChar(0))), QVector<int>());
        QCOMPARE(index.findAmong("c", {-1, 1, 7}), QVector<int>{1});
        const SearchIndex many = indexOf(QVector<Entry>(40, Entry{"ab", "cd"}));
        QCOMPARE(many.findAmong(QString("b") + QChar(0) + "c", {1}), QVector<int>());
        QCOMPARE(many.findAmong("bc", {1}), QVector<int>());
        QCOMPARE(many.findAmong("Cd", {-1, 1, 50}), QVector<int>{1});
        QCOMPARE(SearchIndex().find("a"), QVector<int>());
        QCOMPARE(SearchIndex().findAmong("a", {0}), QVector<int>());
    }
};

QTEST_GUILESS_MAIN(TestSearchIndex)
#include "tst_searchindex.moc"
