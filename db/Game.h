#pragma once

#include <QString>

// A game of the library: its display name and the CRC under which PCSX2 knows it.
class Game
{
public:
    Game() = default;
    Game(const QString& name, const QString& crc) : m_name(name), m_crc(crc) {}

    QString getName() const { return m_name; }
    QString getCrc() const { return m_crc; }

private:
    QString m_name;
    QString m_crc;
};
