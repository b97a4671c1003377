#include "files/PnachReader.h"

#include "app/data/TextEncoding.h"
#include "files/BoundedFile.h"
#include "files/CodeLines.h"
#include "files/PatchStatement.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QStringList>

namespace {
// Why bytes cannot be a cheat file; empty when they can.
QString unreadable(const QByteArray& bytes, QString* text, bool* latin1)
{
    if (bytes.size() > PnachReader::maxFileSize)
        return QStringLiteral("The file is too large to be a cheat file.");
    if (bytes.contains('\0'))
        return QStringLiteral("The file is not a text file.");
    // One pass over the bytes: a line ends at LF or at a lone CR.
    int line = 1;
    int length = 0;
    for (int i = 0; i < bytes.size(); ++i) {
        const char c = bytes.at(i);
        if (c == '\n' || (c == '\r' && (i + 1 == bytes.size() || bytes.at(i + 1) != '\n'))) {
            ++line;
            length = 0;
        } else if (++length > PnachReader::maxLineLength) {
            return QString("Line %1 is too long for a cheat file.").arg(line);
        }
    }
    // Line by line: UTF-8 where it is, Latin-1 where it is not. A byte-order mark is not
    // skipped: PCSX2 reads it as part of the first line.
    const QList<QByteArray> rawLines = bytes.split('\n');
    QStringList decoded;
    for (const QByteArray& raw : rawLines) {
        QString asUtf8;
        if (TextEncoding::decodeUtf8(raw, &asUtf8)) {
            decoded << asUtf8;
        } else {
            *latin1 = true;
            decoded << QString::fromLatin1(raw);
        }
    }
    *text = decoded.join(QLatin1Char('\n'));
    if (CodeLines::trimmed(*text).isEmpty())
        return QStringLiteral("The file is empty.");
    return QString();
}

// NKR writes "gametitle= <name> [<crc>]"; the crc is no part of the name.
QString gameTitle(const QString& value)
{
    static const QRegularExpression crcSuffix(QStringLiteral("(^|\\s+)\\[[0-9A-Fa-f]{8}\\]$"));
    QString title = value;
    title.remove(crcSuffix);
    return CodeLines::trimmed(title);
}

QString rawCode(quint32 address, quint64 value)
{
    return QString("%1 %2")
        .arg(address, 8, 16, QLatin1Char('0'))
        .arg(static_cast<quint32>(value), 8, 16, QLatin1Char('0'))
        .toUpper();
}

// The form in which a valid statement is stored: as a raw code wherever one does
// exactly the same (every copy of NKR reads raw codes), otherwise whole.
QString storedLine(const QString& line, const PatchStatement& statement)
{
    if (statement.place() != 1 || statement.isIop())
        return line;
    const quint32 address = statement.address();
    const quint64 value = statement.value();
    switch (statement.type()) {
    case PatchStatement::Type::Extended:
        return value <= 0xFFFFFFFFu ? rawCode(address, value) : line;
    case PatchStatement::Type::Byte:
        return address < 0x10000000u ? rawCode(address, value & 0xFF) : line;
    case PatchStatement::Type::Short:
        return address < 0x10000000u ? rawCode(0x10000000u | address, value & 0xFFFF) : line;
    case PatchStatement::Type::Word:
        return address < 0x10000000u ? rawCode(0x20000000u | address, value & 0xFFFFFFFFu) : line;
    default:
        return line;
    }
}

// Where the cheats of one file are gathered while it is read.
class CheatList
{
public:
    CheatList(const QString& untitled, PnachReader::Sections sections)
        : m_untitled(untitled), m_merged(sections == PnachReader::Sections::Merged)
    {
    }

    void openSection(const QString& name)
    {
        m_inSection = true;
        m_inBlock = false;
        m_blocks.clear();
        const int earlier = m_sections.count(name);
        if (m_merged && earlier > 0) {
            m_current = m_sections.value(name);
            return;
        }
        m_current = add(CodeLines::trimmed(name));
        m_cheats[m_current].section = name;
        m_cheats[m_current].repeat = earlier;
        m_sections.insert(name, m_current);
    }

    // "[]": PCSX2 applies the lines after it like those before the first section.
    void closeSection()
    {
        m_inSection = false;
        m_inBlock = false;
        m_blocks.clear();
        m_current = -1;
    }

    void commentLine(const QString& text)
    {
        if (m_inSection) {
            addComment(text);
            return;
        }
        if (!m_inBlock)
            m_blocks.append(QStringList());
        m_blocks.last() << text;
        m_inBlock = true;
    }

    void otherLine() { m_inBlock = false; }

    void note(const QString& text)
    {
        m_inBlock = false;
        if (m_inSection)
            addComment(text);
    }

    void code(const QString& line)
    {
        m_inBlock = false;
        if (!m_inSection && !m_blocks.isEmpty()) {
            // The last block before the code titles it; the rest is said about it.
            QStringList comments;
            for (const QStringList& block : qAsConst(m_blocks))
                comments << block;
            const QStringList& last = m_blocks.last();
            int title = 0;
            while (title < last.size() - 1 && last[title].isEmpty())
                ++title;
            comments.removeAt(comments.size() - last.size() + title);
            m_current = add(last[title]);
            m_cheats[m_current].comment = comments.join(QLatin1Char('\n'));
            m_blocks.clear();
        } else if (m_current < 0) {
            m_current = add(m_untitled);
        }
        PnachCheat& cheat = m_cheats[m_current];
        cheat.code += (cheat.code.isNull() ? QString("") : QStringLiteral("\n")) + line;
    }

    QList<PnachCheat> cheats() const
    {
        QList<PnachCheat> kept;
        for (const PnachCheat& cheat : m_cheats) {
            if (!cheat.code.isNull())
                kept << cheat;
        }
        return kept;
    }

private:
    int add(const QString& title)
    {
        PnachCheat cheat;
        cheat.title = title;
        m_cheats << cheat;
        return m_cheats.size() - 1;
    }

    void addComment(const QString& text)
    {
        QString& comment = m_cheats[m_current].comment;
        comment += (comment.isEmpty() ? QString() : QStringLiteral("\n")) + text;
    }

    QString m_untitled;
    bool m_merged = true;
    QList<PnachCheat> m_cheats;
    QMultiHash<QString, int> m_sections;
    int m_current = -1;
    bool m_inSection = false;
    QList<QStringList> m_blocks; // comment blocks since the last code line
    bool m_inBlock = false;
};

bool isRawCode(const QString& text)
{
    return CodeLines::kind(text) == CodeLines::Kind::Raw;
}
} // namespace

PnachContent PnachReader::parse(const QByteArray& bytes, const QString& untitled, Sections sections)
{
    PnachContent content;
    QString text;
    const QString rejected = unreadable(bytes, &text, &content.latin1Lines);
    if (!rejected.isEmpty()) {
        content.outcome = Result::failure(rejected);
        return content;
    }
    content.outcome = Result::success();

    CheatList cheats(untitled, sections);
    QStringList lines = text.split(QLatin1Char('\n'));
    if (text.contains(QLatin1Char('\r'))) {
        // CR LF ends are cut below; lone CRs are line ends of another system.
        QStringList split;
        for (const QString& line : qAsConst(lines)) {
            const QString body = line.endsWith(QLatin1Char('\r')) ? line.chopped(1) : line;
            if (body.contains(QLatin1Char('\r'))) {
                content.loneCrLineEnds = true;
                split << body.split(QLatin1Char('\r'));
            } else {
                split << line;
            }
        }
        lines = split;
    }
    for (int i = 0; i < lines.size(); ++i) {
        QString shown = lines[i];
        if (shown.endsWith(QLatin1Char('\r')))
            shown.chop(1);
        const auto problem = [&](const QString& reason) {
            if (shown.size() > shownLineLength)
                shown = shown.left(shownLineLength) + QStringLiteral("...");
            content.problems << CodeProblem{i + 1, shown, reason};
        };

        QString line = CodeLines::trimmed(lines[i]);
        if (line.startsWith(QLatin1String("//"))) {
            cheats.commentLine(CodeLines::trimmed(line.mid(2)));
            continue;
        }
        // PCSX2 cuts the comment and does not trim again: "[Name] // note" keeps its
        // space and is no section header to it.
        const int comment = line.indexOf(QLatin1String("//"));
        if (comment >= 0)
            line.truncate(comment);
        // A byte-order mark is not skipped by PCSX2: it spoils the line it starts.
        if (CodeLines::trimmed(line).isEmpty() || line == QChar(0xFEFF)) {
            cheats.otherLine();
            continue;
        }
        if (line.startsWith(QChar(0xFEFF))) {
            cheats.otherLine();
            problem(QStringLiteral("byte-order mark before the line"));
            continue;
        }
        if (line.startsWith(QLatin1Char('['))) {
            if (line.size() < 2 || !line.endsWith(QLatin1Char(']'))) {
                cheats.otherLine();
                problem(QStringLiteral("not a section header as PCSX2 reads it; its lines "
                                       "stay with the section before"));
            } else if (line.size() == 2) {
                cheats.closeSection();
            } else {
                cheats.openSection(line.mid(1, line.size() - 2));
            }
            continue;
        }

        const int equals = line.indexOf(QLatin1Char('='));
        if (equals < 0) {
            cheats.otherLine();
            problem(isRawCode(line) ? QStringLiteral("code without patch=")
                                    : QStringLiteral("not a key=value line"));
            continue;
        }
        const QString key = CodeLines::trimmed(line.left(equals));
        const QString value = CodeLines::trimmed(line.mid(equals + 1));
        if (key == QLatin1String("patch")) {
            const PatchStatement statement = PatchStatement::parse(value);
            if (statement.isValid())
                cheats.code(storedLine(CodeLines::trimmed(line), statement));
            else {
                cheats.otherLine();
                problem(statement.problem());
            }
        } else if (CodeLines::isSettingKey(key)) {
            // They act while the cheat is applied: a widescreen cheat without its
            // aspect ratio squashes the picture.
            cheats.code(key + QLatin1Char('=') + value);
        } else if (key == QLatin1String("gametitle")) {
            cheats.otherLine();
            if (content.gameTitle.isEmpty())
                content.gameTitle = gameTitle(value);
        } else if (key == QLatin1String("author")) {
            ++content.descriptionLines;
            cheats.note(QStringLiteral("Author: ") + value);
        } else if (key == QLatin1String("description") || key == QLatin1String("comment")) {
            // The frame of NKR's own banner is no description of anything.
            if (!value.startsWith(QLatin1String("**")))
                ++content.descriptionLines;
            cheats.note(value);
        } else {
            cheats.otherLine();
            problem(QStringLiteral("unknown key"));
        }
    }
    content.cheats = cheats.cheats();
    return content;
}

PnachContent PnachReader::read(const QString& path, Sections sections)
{
    const ResultOf<QByteArray> bytes = BoundedFile::read(path, maxFileSize);
    PnachContent content;
    if (!bytes)
        content.outcome = Result::failure(bytes.reason);
    else
        content = parse(bytes.value, QFileInfo(path).completeBaseName(), sections);
    content.outcome.path = path;
    return content;
}
