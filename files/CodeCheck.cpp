#include "files/CodeCheck.h"

#include "files/CodeLines.h"
#include "files/PatchStatement.h"

#include <QStringList>
#include <algorithm>
#include <optional>
#include <vector>

namespace {
// The reason a line that is neither a raw code nor a statement is wrong.
QString shapeProblem(const QString& line)
{
    const QString text = CodeLines::trimmed(line);
    if (text.isEmpty())
        return QStringLiteral("empty line");
    QString digits;
    for (const QChar c : text) {
        if (CodeLines::isSpace(c))
            continue;
        if (!CodeLines::isHexDigit(c))
            return QStringLiteral("not hexadecimal");
        digits += c;
    }
    if (digits.size() == 16 && digits == text)
        return QStringLiteral("space missing");
    return QStringLiteral("wrong length");
}

// How many lines after a raw code belong to it as data; -1 for a condition that
// needs at least one line after it. next is the first data line, when there is one.
int dataLines(quint32 code, const std::optional<quint32>& next)
{
    switch (code >> 28) {
    case 0x3:
        // 32-bit increment and decrement carry their amount on a second line.
        return ((code >> 20) & 0xF) == 4 || ((code >> 20) & 0xF) == 5 ? 1 : 0;
    case 0x4: // serial write
    case 0x5: // copy
        return 1;
    case 0x6: {
        // Pointer write: the first data line counts the pointer levels; the further
        // offsets follow two per line.
        if (!next)
            return 1;
        const quint32 levels = *next & 0xFFFF;
        return 1 + static_cast<int>(levels / 2);
    }
    case 0xD:
    case 0xE:
        return -1;
    default:
        return 0;
    }
}

// The aspect ratios and de-interlacing modes the emulator knows by these values; any
// other value is logged and ignored by it.
QString settingProblem(const QString& line)
{
    const QString key = CodeLines::key(line);
    if (!CodeLines::isSettingKey(key))
        return QStringLiteral("key must be lower case");
    const QString text = CodeLines::trimmed(line);
    const QString value = CodeLines::trimmed(text.mid(text.indexOf(QLatin1Char('=')) + 1));
    if (key == QLatin1String("gsaspectratio")) {
        static const QStringList ratios{QStringLiteral("Stretch"), QStringLiteral("Auto 4:3/3:2"),
                                        QStringLiteral("4:3"), QStringLiteral("16:9"),
                                        QStringLiteral("10:7")};
        return ratios.contains(value) ? QString() : QStringLiteral("unknown aspect ratio");
    }
    if (key == QLatin1String("gsinterlacemode")) {
        bool number = false;
        const int mode = value.toInt(&number);
        return number && mode >= 0 && mode <= 9 ? QString()
                                                : QStringLiteral("unknown interlace mode");
    }
    return value.isEmpty() ? QStringLiteral("empty value") : QString();
}

// The problems of lines, each looked at once: its kind, what is wrong with it, and, when
// it runs as a raw code (a raw code or an "extended" statement), its first word.
QList<CodeProblem> checkLines(const QStringList& lines)
{
    QList<CodeProblem> problems;
    std::vector<std::optional<quint32>> words(std::size_t(lines.size()));
    for (int i = 0; i < lines.size(); ++i) {
        const QString& line = lines[i];
        QString reason;
        switch (CodeLines::kind(line)) {
        case CodeLines::Kind::Raw:
            words[std::size_t(i)] = CodeLines::trimmed(line).left(8).toUInt(nullptr, 16);
            break;
        case CodeLines::Kind::Patch: {
            const QString text = CodeLines::trimmed(line);
            const int equals = text.indexOf(QLatin1Char('='));
            // A value wider than its type is fine to the emulator: it writes the low bits.
            const PatchStatement statement = PatchStatement::parse(text.mid(equals + 1));
            if (CodeLines::trimmed(text.left(equals)) != QLatin1String("patch"))
                reason = QStringLiteral("patch must be lower case");
            else if (!statement.isValid())
                reason = statement.problem();
            if (statement.isValid() && statement.type() == PatchStatement::Type::Extended)
                words[std::size_t(i)] = statement.address();
            break;
        }
        case CodeLines::Kind::Setting:
            reason = settingProblem(line);
            break;
        case CodeLines::Kind::Other:
            reason = shapeProblem(line);
            break;
        }
        if (!reason.isEmpty())
            problems << CodeProblem{i + 1, line, reason};
    }

    // The lines that run as raw codes, in order; data lines are skipped, as they may
    // look like any code.
    for (int i = 0; i < lines.size(); ++i) {
        const std::optional<quint32>& word = words[std::size_t(i)];
        if (!word)
            continue;
        const std::optional<quint32> next =
            i + 1 < lines.size() ? words[std::size_t(i + 1)] : std::nullopt;
        const int data = dataLines(*word, next);
        const int needed = data < 0 ? 1 : data;
        if (i + needed >= lines.size()) {
            problems << CodeProblem{i + 1, lines[i], QStringLiteral("multi-line code cut short")};
            break;
        }
        if (data > 0)
            i += data;
    }
    std::stable_sort(problems.begin(), problems.end(),
                     [](const CodeProblem& a, const CodeProblem& b) { return a.line < b.line; });
    return problems;
}
} // namespace

QList<CodeProblem> CodeCheck::check(const QString& code)
{
    return checkLines(CodeLines::split(code));
}

QList<CodeProblem> CodeCheck::checkWritten(const QString& code)
{
    const QStringList lines = CodeLines::split(code);
    QStringList written;
    written.reserve(lines.size());
    for (const QString& line : lines)
        written << CodeLines::toPnach(line);
    QList<CodeProblem> problems = checkLines(written);
    for (CodeProblem& problem : problems)
        problem.text = lines.value(problem.line - 1);
    return problems;
}

QStringList CodeCheck::describe(const QList<CodeProblem>& problems)
{
    QStringList lines;
    for (const CodeProblem& problem : problems)
        lines << QString("Line %1: %2 (%3)")
                     .arg(problem.line)
                     .arg(problem.text.trimmed(), problem.reason);
    return lines;
}
