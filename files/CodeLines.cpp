/*
 * Classifies and reshapes single lines of cheat code. split cuts a text into lines with every kind
 * of line end. trimmed, isSpace and isHexDigit look only at ASCII characters. kind tries the
 * raw-code shape first and then the key before the first '='. toPnach and toNkr turn a raw code
 * into an "extended" patch statement and back, and matchKey builds a text on which two codes can
 * be compared.
 */
#include "files/CodeLines.h"

namespace {
// The address and value of a raw code, as written; false when line is none.
bool rawWords(const QString& line, QString* address, QString* value)
{
    const QString code = CodeLines::trimmed(line);
    // A raw code is exactly 17 characters after trimming, with a space or tab at index 8, as in
    // "20B31721 24020002".
    if (code.size() != 17 || (code[8] != QLatin1Char(' ') && code[8] != QLatin1Char('\t')))
        return false;
    for (int i = 0; i < 17; ++i) {
        if (i != 8 && !CodeLines::isHexDigit(code[i]))
            return false;
    }
    *address = code.left(8);
    *value = code.right(8);
    return true;
}
} // namespace

QStringList CodeLines::split(const QString& text)
{
    QStringList lines;
    if (text.isEmpty())
        return lines;
    // A lone CR ends a line too: written inside one line of a file, it would split
    // that line when the file is read again somewhere else.
    QString unified = text;
    unified.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    unified.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    lines = unified.split(QLatin1Char('\n'));
    // A final line end adds no empty last line: "a\nb\n" gives two lines. Empty lines in the
    // middle, as in "a\n\nb", are kept.
    if (unified.endsWith(QLatin1Char('\n')))
        lines.removeLast();
    return lines;
}

bool CodeLines::isSpace(QChar c)
{
    // These are ASCII white-space characters only, so a Unicode space is kept and later makes the
    // line fail the hex test.
    const ushort u = c.unicode();
    return u == ' ' || u == '\t' || u == '\r' || u == '\n' || u == '\v' || u == '\f';
}

bool CodeLines::isHexDigit(QChar c)
{
    const ushort u = c.unicode();
    return (u >= '0' && u <= '9') || (u >= 'a' && u <= 'f') || (u >= 'A' && u <= 'F');
}

QString CodeLines::trimmed(const QString& text)
{
    int begin = 0;
    int end = text.size();
    while (begin < end && isSpace(text[begin]))
        ++begin;
    while (end > begin && isSpace(text[end - 1]))
        --end;
    return text.mid(begin, end - begin);
}

QString CodeLines::key(const QString& line)
{
    const int equals = line.indexOf(QLatin1Char('='));
    // A line without '=' has an empty key, which kind() treats as Other.
    return equals < 0 ? QString() : trimmed(line.left(equals));
}

bool CodeLines::isSettingKey(const QString& key)
{
    return key == QLatin1String("gsaspectratio") || key == QLatin1String("gsinterlacemode") ||
           key == QLatin1String("dpatch");
}

CodeLines::Kind CodeLines::kind(const QString& line)
{
    QString address, value;
    if (rawWords(line, &address, &value))
        return Kind::Raw;
    const QString name = key(line);
    if (name.isEmpty())
        return Kind::Other;
    // "patch" matches in any case, so "PATCH=..." is still a Patch line for the checker to report
    // as not lower case. Setting keys are likewise lower-cased before the test.
    if (name.compare(QLatin1String("patch"), Qt::CaseInsensitive) == 0)
        return Kind::Patch;
    if (isSettingKey(name.toLower()))
        return Kind::Setting;
    return Kind::Other;
}

QString CodeLines::toPnach(const QString& line)
{
    QString address, value;
    if (rawWords(line, &address, &value))
        return "patch=1,EE," + address + ",extended," + value;
    if (kind(line) == Kind::Patch || kind(line) == Kind::Setting)
        return trimmed(line);
    // Any other line is taken as a code in another shape, built from its first and last 8
    // characters. For example, "20B3172124020002" gives "patch=1,EE,20B31721,extended,24020002".
    return "patch=1,EE," + line.left(8) + ",extended," + line.right(8);
}

QString CodeLines::toNkr(const QString& line)
{
    QString address, value;
    if (rawWords(line, &address, &value))
        return address + ' ' + value;
    if (kind(line) == Kind::Patch || kind(line) == Kind::Setting)
        return trimmed(line);
    // The same reading as in toPnach: "20B3172124020002" becomes "20B31721 24020002".
    return line.left(8) + ' ' + line.right(8);
}

QString CodeLines::matchKey(const QString& code)
{
    QStringList lines = split(code);
    for (QString& line : lines) {
        QString address, value;
        // Raw codes are upper-cased and trimmed, so two codes that differ only in hex case or
        // surrounding space get the same key. Lines of the Other kind stay exactly as written.
        if (rawWords(line, &address, &value))
            line = address.toUpper() + ' ' + value.toUpper();
        else if (kind(line) == Kind::Patch || kind(line) == Kind::Setting)
            line = trimmed(line);
    }
    return lines.join(QLatin1Char('\n'));
}
