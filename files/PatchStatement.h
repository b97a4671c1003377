#pragma once

#include <QString>
#include <QtGlobal>

// The value of one "patch=" line, "PLACE,CPU,ADDRESS,TYPE,VALUE", read the way PCSX2
// reads it: fields split at commas and trimmed, place exactly "0" to "3", cpu exactly
// "EE" or "IOP", address (32 bits) and value (64 bits, of which the type writes its
// width) in hex with any number of leading zeros, type from the emulator's list.
// PCSX2 drops a line that breaks these rules; problem() then says why.
class PatchStatement
{
public:
    enum class Type { Byte, Short, Word, Double, Extended, BeShort, BeWord, BeDouble, Bytes };

    static PatchStatement parse(const QString& value);

    bool isValid() const { return m_problem.isEmpty(); }
    // Short and plain: "6 fields instead of 5", "unknown type", "value not hexadecimal".
    QString problem() const { return m_problem; }

    int place() const { return m_place; }
    bool isIop() const { return m_iop; }
    quint32 address() const { return m_address; }
    Type type() const { return m_type; }
    quint64 value() const { return m_value; } // not for Bytes

    // The highest value the type writes; 0 for Bytes.
    static quint64 widest(Type type);

private:
    QString m_problem;
    int m_place = 0;
    bool m_iop = false;
    quint32 m_address = 0;
    Type m_type = Type::Word;
    quint64 m_value = 0;
};
