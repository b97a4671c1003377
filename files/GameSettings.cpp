#include "files/GameSettings.h"

#include "files/BoundedFile.h"
#include "files/CodeLines.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace {
// A settings file is a few kilobytes; anything much larger is not one.
const qint64 maxSettingsSize = 4 * 1024 * 1024;
} // namespace

GameSettings::GameSettings(const QString& cheatsFolder) : m_folder(folderFor(cheatsFolder))
{
    if (m_folder.isEmpty())
        return;
    static const QRegularExpression name("^(?:[^_]+_)?([0-9A-Fa-f]{8})\\.ini$",
                                         QRegularExpression::CaseInsensitiveOption);
    const QStringList entries =
        QDir(m_folder).entryList(QDir::Files | QDir::Hidden | QDir::System, QDir::Name);
    for (const QString& entry : entries) {
        const QRegularExpressionMatch match = name.match(entry);
        if (match.hasMatch())
            m_files[match.captured(1).toUpper()] << m_folder + "/" + entry;
    }
}

QString GameSettings::folderFor(const QString& cheatsFolder)
{
    if (cheatsFolder.isEmpty())
        return QString();
    const QString parent = QFileInfo(QDir::cleanPath(cheatsFolder)).path();
    return parent + "/gamesettings";
}

QSet<QString> GameSettings::enabledCheats(const QString& crc)
{
    const QString key = crc.toUpper();
    const auto known = m_enabled.constFind(key);
    if (known != m_enabled.constEnd())
        return *known;
    QSet<QString> names;
    for (const QString& path : m_files.value(key)) {
        // An unreadable settings file switches nothing on, as for PCSX2.
        const ResultOf<QByteArray> bytes = BoundedFile::read(path, maxSettingsSize);
        if (bytes) {
            const QStringList enabled = enabledIn(bytes.value);
            for (const QString& enabledName : enabled)
                names.insert(enabledName);
        }
    }
    m_enabled.insert(key, names);
    return names;
}

QStringList GameSettings::filesOf(const QString& crc) const
{
    return m_files.value(crc.toUpper());
}

QStringList GameSettings::enabledIn(const QByteArray& ini)
{
    QStringList names;
    bool inCheats = false;
    const QStringList lines = QString::fromUtf8(ini).split(QLatin1Char('\n'));
    for (const QString& raw : lines) {
        const QString line = CodeLines::trimmed(raw);
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')) ||
            line.startsWith(QLatin1Char('#')))
            continue;
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            inCheats = CodeLines::trimmed(line.mid(1, line.size() - 2)) == QLatin1String("Cheats");
            continue;
        }
        const int equals = line.indexOf(QLatin1Char('='));
        if (!inCheats || equals < 0)
            continue;
        if (CodeLines::trimmed(line.left(equals)) == QLatin1String("Enable"))
            names << CodeLines::trimmed(line.mid(equals + 1));
    }
    return names;
}
