#include "app/data/SearchKey.h"

#include <QLocale>

namespace {
// The letters that no decomposition takes apart, and the punctuation that looks the same
// as a key on the keyboard. Looked up after case folding, so only lower case is listed.
const char* spelledOut(char32_t c)
{
    switch (c) {
    case 0x00DF: // ß
        return "ss";
    case 0x00E6: // æ
        return "ae";
    case 0x0153: // œ
        return "oe";
    case 0x00F8: // ø
        return "o";
    case 0x0111: // đ
    case 0x00F0: // ð
        return "d";
    case 0x00FE: // þ
        return "th";
    case 0x0142: // ł
        return "l";
    case 0x0131: // dotless ı
        return "i";
    case 0x0127: // ħ
        return "h";
    case 0x0167: // ŧ
        return "t";
    case 0x2018: // quotation marks and apostrophes
    case 0x2019:
    case 0x201A:
    case 0x201B:
    case 0x02BC:
    case 0x2032:
        return "'";
    case 0x201C:
    case 0x201D:
    case 0x201E:
    case 0x2033:
        return "\"";
    case 0x2010: // hyphens and dashes
    case 0x2012:
    case 0x2013:
    case 0x2014:
    case 0x2015:
    case 0x2212:
        return "-";
    default:
        return nullptr;
    }
}

bool isMark(char32_t c)
{
    const QChar::Category category = QChar::category(c);
    // Spacing marks stay: in Indic scripts they are vowels, not accents.
    return category == QChar::Mark_NonSpacing || category == QChar::Mark_Enclosing;
}
} // namespace

QString SearchKey::fold(const QString& text)
{
    // Nearly every name is plain ASCII: lower-case it without the Unicode machinery, and
    // share the text itself when it is already lower case.
    const QChar* chars = text.constData();
    const int size = text.size();
    bool upper = false;
    int i = 0;
    for (; i < size; ++i) {
        const ushort c = chars[i].unicode();
        if (c >= 0x80)
            break;
        upper = upper || (c >= 'A' && c <= 'Z');
    }
    if (i == size) {
        if (!upper)
            return text;
        QString lower(size, Qt::Uninitialized);
        QChar* out = lower.data();
        for (int j = 0; j < size; ++j) {
            const ushort c = chars[j].unicode();
            out[j] = QChar(c >= 'A' && c <= 'Z' ? ushort(c + 32) : c);
        }
        return lower;
    }

    // Compatibility decomposition splits accented letters into the letter and its marks
    // and turns ligatures and width variants into plain letters.
    const QString decomposed = text.normalized(QString::NormalizationForm_KD);
    const QVector<uint> points = decomposed.toUcs4();
    QString folded;
    folded.reserve(decomposed.size());
    for (uint point : points) {
        if (isMark(point))
            continue;
        const char32_t c = QChar::toCaseFolded(point);
        if (const char* written = spelledOut(c)) {
            folded += QLatin1String(written);
        } else if (QChar::requiresSurrogates(c)) {
            folded += QChar(QChar::highSurrogate(c));
            folded += QChar(QChar::lowSurrogate(c));
        } else {
            folded += QChar(ushort(c));
        }
    }
    return folded;
}

QCollator SearchKey::collator()
{
    // The C locale (a bare Unix environment) collates by code, which would put every
    // accented name after "z": the common English order is closer to what a person
    // expects there.
    QLocale locale;
    if (locale.language() == QLocale::C)
        locale = QLocale(QLocale::English, QLocale::UnitedStates);
    QCollator collator(locale);
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    // Numbers by value: "Disc 2" before "Disc 10", code "#141" before "#1094".
    collator.setNumericMode(true);
    return collator;
}
