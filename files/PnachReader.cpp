#include "files/PnachReader.h"

#include "files/BoundedFile.h"
#include "files/CodeLines.h"
#include "files/PatchStatement.h"

#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QStringList>
#include <QTextCodec>

namespace {
// Why bytes cannot be a cheat file; empty when they can.
QString unreadable(const QByteArray& bytes, QString* text)
{
    if (bytes.size() > PnachReader::maxFileSize)
        return QStringLiteral("The file is too large to be a cheat file.");
    if (bytes.contains('\0'))
        return QStringLiteral("The file is not a text file.");
    int start = 0;
    for (int line = 1; start <= bytes.size(); ++line) {
        int end = bytes.indexOf('\n', start);
        if (end < 0)
            end = bytes.size();
        if (end - start > PnachReader::maxLineLength)
            return QString("Line %1 is too long for a cheat file.").arg(line);
        start = end + 1;
    }
    // A byte-order mark is not skipped: PCSX2 reads it as part of the first line.
    QTextCodec::ConverterState state(QTextCodec::IgnoreHeader);
    *text = QTextCodec::codecForName("UTF-8")->toUnicode(bytes.constData(), bytes.size(), &state);
    if (state.invalidChars > 0 || state.remainingChars > 0)
        return QStringLiteral("The file is not UTF-8 text.");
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

// The form in which a valid statement is stored.
QString storedLine(const QString& line, const PatchStatement& statement)
{
    if (statement.type() == PatchStatement::Type::Extended && statement.place() == 1 &&
        !statement.isIop() && statement.value() <= 0xFFFFFFFFu)
        return QString("%1 %2")
            .arg(statement.address(), 8, 16, QLatin1Char('0'))
            .arg(static_cast<quint32>(statement.value()), 8, 16, QLatin1Char('0'))
            .toUpper();
    return line;
}

// Where the cheats of one file are gathered while it is read.
class CheatList
{
public:
    explicit CheatList(const QString& untitled) : m_untitled(untitled) {}

    void openSection(const QString& name)
    {
        m_inSection = true;
        m_current = m_sections.value(name, -1);
        if (m_current < 0) {
            m_current = add(CodeLines::trimmed(name));
            m_sections.insert(name, m_current);
        }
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
    QList<PnachCheat> m_cheats;
    QHash<QString, int> m_sections;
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

PnachContent PnachReader::parse(const QByteArray& bytes, const QString& untitled)
{
    PnachContent content;
    QString text;
    content.rejected = unreadable(bytes, &text);
    if (!content.rejected.isEmpty())
        return content;

    CheatList cheats(untitled);
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (int i = 0; i < lines.size(); ++i) {
        QString shown = lines[i];
        if (shown.endsWith(QLatin1Char('\r')))
            shown.chop(1);
        const auto problem = [&](const QString& reason) {
            content.problems << CodeProblem{i + 1, shown, reason};
        };

        QString line = CodeLines::trimmed(lines[i]);
        if (line.startsWith(QLatin1String("//"))) {
            cheats.commentLine(CodeLines::trimmed(line.mid(2)));
            continue;
        }
        const int comment = line.indexOf(QLatin1String("//"));
        if (comment >= 0)
            line = CodeLines::trimmed(line.left(comment));
        // A byte-order mark is not skipped by PCSX2: it spoils the line it starts.
        if (line.isEmpty() || line == QChar(0xFEFF)) {
            cheats.otherLine();
            continue;
        }
        if (line.startsWith(QChar(0xFEFF))) {
            cheats.otherLine();
            problem(QStringLiteral("byte-order mark before the line"));
            continue;
        }
        if (line.size() > 2 && line.startsWith(QLatin1Char('[')) &&
            line.endsWith(QLatin1Char(']'))) {
            cheats.openSection(line.mid(1, line.size() - 2));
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
                cheats.code(storedLine(line, statement));
            else {
                cheats.otherLine();
                problem(statement.problem());
            }
        } else if (key == QLatin1String("gametitle")) {
            cheats.otherLine();
            if (content.gameTitle.isEmpty())
                content.gameTitle = gameTitle(value);
        } else if (key == QLatin1String("author")) {
            cheats.note(QStringLiteral("Author: ") + value);
        } else if (key == QLatin1String("description") || key == QLatin1String("comment")) {
            cheats.note(value);
        } else if (key == QLatin1String("gsaspectratio") ||
                   key == QLatin1String("gsinterlacemode") || key == QLatin1String("dpatch")) {
            cheats.otherLine();
            problem(QStringLiteral("a game patch setting, not a cheat"));
        } else {
            cheats.otherLine();
            problem(QStringLiteral("unknown key"));
        }
    }
    content.cheats = cheats.cheats();
    return content;
}

PnachContent PnachReader::read(const QString& path)
{
    QByteArray bytes;
    const QString unread = BoundedFile::read(path, maxFileSize, &bytes);
    if (!unread.isEmpty()) {
        PnachContent content;
        content.rejected = unread;
        return content;
    }
    return parse(bytes, QFileInfo(path).completeBaseName());
}
