#pragma once

#include <QString>
#include <cstdint>

// One cheat of a game: a title, its code lines joined by LF, and whether it is enabled.
class Cheat
{
public:
    Cheat() = default;
    Cheat(std::uint32_t id, const QString& crc, const QString& desc, const QString& lines,
          bool state)
        : m_id(id), m_crc(crc), m_desc(desc), m_lines(lines), m_state(state)
    {
    }

    std::uint32_t getId() const { return m_id; }
    QString getCrc() const { return m_crc; }
    QString getDesc() const { return m_desc; }
    QString getLines() const { return m_lines; }
    bool getState() const { return m_state; }
    // The stored form of the state: "x" when enabled, the empty text when disabled.
    QString getStateText() const { return m_state ? QStringLiteral("x") : QString(""); }

    void setId(std::uint32_t id) { m_id = id; }
    void setCrc(const QString& crc) { m_crc = crc; }
    void setDesc(const QString& desc) { m_desc = desc; }
    void setLines(const QString& lines) { m_lines = lines; }
    void setState(bool state) { m_state = state; }

private:
    std::uint32_t m_id = 0;
    QString m_crc;
    QString m_desc;
    QString m_lines;
    bool m_state = false;
};
