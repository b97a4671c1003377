#include "files/PatchStatement.h"

#include "files/CodeLines.h"

#include <QStringList>

namespace {
struct TypeName
{
    const char* name;
    PatchStatement::Type type;
};

// Matched exactly, in lower case, as the emulator does.
const TypeName typeNames[] = {
    {"byte", PatchStatement::Type::Byte},         {"short", PatchStatement::Type::Short},
    {"word", PatchStatement::Type::Word},         {"double", PatchStatement::Type::Double},
    {"extended", PatchStatement::Type::Extended}, {"beshort", PatchStatement::Type::BeShort},
    {"beword", PatchStatement::Type::BeWord},     {"bedouble", PatchStatement::Type::BeDouble},
    {"bytes", PatchStatement::Type::Bytes},
};

// A hex number without prefix or sign that fits in 64 bits; leading zeros are free.
bool hexNumber(const QString& text, quint64* number, bool* tooBig)
{
    *tooBig = false;
    if (text.isEmpty())
        return false;
    quint64 result = 0;
    for (const QChar c : text) {
        if (!CodeLines::isHexDigit(c))
            return false;
        if (result >> 60)
            *tooBig = true;
        const ushort u = c.unicode();
        const quint64 digit = u <= '9' ? u - '0' : (u | 0x20) - 'a' + 10;
        result = (result << 4) | digit;
    }
    *number = result;
    return true;
}
} // namespace

quint64 PatchStatement::widest(Type type)
{
    switch (type) {
    case Type::Byte:
        return 0xFF;
    case Type::Short:
    case Type::BeShort:
        return 0xFFFF;
    case Type::Word:
    case Type::BeWord:
    case Type::Extended:
        return 0xFFFFFFFF;
    case Type::Double:
    case Type::BeDouble:
        return ~quint64(0);
    case Type::Bytes:
        break;
    }
    return 0;
}

PatchStatement PatchStatement::parse(const QString& value)
{
    PatchStatement statement;
    QStringList fields = value.split(QLatin1Char(','));
    // The emulator's splitter adds no empty field after a final comma.
    if (fields.size() > 1 && fields.last().isEmpty())
        fields.removeLast();
    for (QString& field : fields)
        field = CodeLines::trimmed(field);
    if (fields.size() != 5) {
        statement.m_problem = fields.size() == 1
                                  ? QStringLiteral("1 field instead of 5")
                                  : QString("%1 fields instead of 5").arg(fields.size());
        return statement;
    }

    // The emulator looks the place and the cpu up by name: "01" and "ee" are no names.
    if (fields[0].size() != 1 || fields[0][0] < QLatin1Char('0') ||
        fields[0][0] > QLatin1Char('3')) {
        statement.m_problem = QStringLiteral("unknown place");
        return statement;
    }
    statement.m_place = fields[0][0].unicode() - '0';

    if (fields[1] == QLatin1String("EE"))
        statement.m_iop = false;
    else if (fields[1] == QLatin1String("IOP"))
        statement.m_iop = true;
    else {
        statement.m_problem = QStringLiteral("unknown cpu");
        return statement;
    }

    quint64 address = 0;
    bool tooBig = false;
    if (!hexNumber(fields[2], &address, &tooBig)) {
        statement.m_problem = QStringLiteral("address not hexadecimal");
        return statement;
    }
    if (tooBig || address > 0xFFFFFFFFu) {
        statement.m_problem = QStringLiteral("address too long");
        return statement;
    }
    statement.m_address = static_cast<quint32>(address);

    bool known = false;
    for (const TypeName& name : typeNames) {
        if (fields[3] == QLatin1String(name.name)) {
            statement.m_type = name.type;
            known = true;
        }
    }
    if (!known) {
        statement.m_problem = QStringLiteral("unknown type");
        return statement;
    }

    if (statement.m_type == Type::Bytes) {
        const QString& hex = fields[4];
        quint64 ignored = 0;
        if (!hexNumber(hex, &ignored, &tooBig))
            statement.m_problem = QStringLiteral("value not hexadecimal");
        else if (hex.size() % 2 != 0)
            statement.m_problem = QStringLiteral("odd number of digits");
        return statement;
    }
    if (!hexNumber(fields[4], &statement.m_value, &tooBig)) {
        statement.m_problem = QStringLiteral("value not hexadecimal");
        return statement;
    }
    if (tooBig) {
        statement.m_problem = QStringLiteral("value too long");
        return statement;
    }
    return statement;
}
