/*
 * Reads and writes the two INI files under config through QSettings, which opens the file anew on
 * each call. Readers write the defaults first when the file is missing (folder "C:/", updates on,
 * 640x480 for both windows), so reading a missing file creates it. The window number picks the INI
 * group.
 */
#include "app/Settings.h"

#include "app/AppPaths.h"

#include <QFile>
#include <QSettings>

namespace {
QString optionsFile()
{
    return AppPaths::path("/config/options.ini");
}

QString resolutionsFile()
{
    return AppPaths::path("/config/resolutions.ini");
}

QString resolutionGroup(int window)
{
    // Any nonzero window, not just 1, maps to the cheat list group.
    return window != 0 ? QStringLiteral("CheatListWindow") : QStringLiteral("MainWindow");
}
} // namespace

void writeOptions(const QString& path, bool update)
{
    // Opening read-write creates the file when it is missing.
    QFile file(optionsFile());
    file.open(QIODevice::ReadWrite);
    file.close();
    QSettings settings(optionsFile(), QSettings::IniFormat);
    settings.setValue("Options/path", path);
    // Stored as the text "1" or "0"; readUpdate compares with "1", so any other value reads as
    // off.
    settings.setValue("Options/update", update ? QStringLiteral("1") : QStringLiteral("0"));
}

void writeDefaultOptions()
{
    writeOptions("C:/", true);
}

QString readPath()
{
    if (!QFile::exists(optionsFile()))
        writeDefaultOptions();
    QSettings settings(optionsFile(), QSettings::IniFormat);
    return settings.value("Options/path").toString();
}

bool readUpdate()
{
    if (!QFile::exists(optionsFile()))
        writeDefaultOptions();
    QSettings settings(optionsFile(), QSettings::IniFormat);
    return settings.value("Options/update").toString() == QLatin1String("1");
}

void writeResolution(int window, const Resolution& size)
{
    QFile file(resolutionsFile());
    file.open(QIODevice::ReadWrite);
    file.close();
    QSettings settings(resolutionsFile(), QSettings::IniFormat);
    const QString group = resolutionGroup(window);
    // Stored as plain ints; readResolution casts them back to 16 bits.
    settings.setValue(group + "/Height", int(size.height));
    settings.setValue(group + "/Width", int(size.width));
}

void writeDefaultResolutions()
{
    writeResolution(0, Resolution(640, 480));
    writeResolution(1, Resolution(640, 480));
}

Resolution readResolution(int window)
{
    if (!QFile::exists(resolutionsFile()))
        writeDefaultResolutions();
    QSettings settings(resolutionsFile(), QSettings::IniFormat);
    const QString group = resolutionGroup(window);
    // A missing key reads as 0, which Resolution::toWindowSize turns into 640x480.
    const int height = settings.value(group + "/Height").toInt();
    const int width = settings.value(group + "/Width").toInt();
    // Values outside 0 to 65535 wrap when cast, e.g. -1 becomes 65535.
    return Resolution(static_cast<std::uint16_t>(width), static_cast<std::uint16_t>(height));
}
