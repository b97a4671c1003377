#include "app/data/Settings.h"

#include "app/data/AppPaths.h"

#include <QFile>
#include <QFileInfo>
#include <QList>
#include <QPair>
#include <QSettings>
#include <QVariant>

#include <tuple>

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
    return window != 0 ? QStringLiteral("CheatListWindow") : QStringLiteral("MainWindow");
}

// Stores values in file and says whether they reached the disk. QSettings keeps the
// values of a file in a cache shared by the whole process: after a failed write the
// cache would go on answering with the new values, as if saved, until the program
// ends. So on failure the values read before are put back in the cache.
Result store(const QString& path, const QList<QPair<QString, QVariant>>& values)
{
    // Opening read-write creates the file when it is missing; when that fails, the
    // system's reason is the one to give.
    QFile file(path);
    const QString openFailure = file.open(QIODevice::ReadWrite) ? QString() : file.errorString();
    file.close();
    QSettings settings(path, QSettings::IniFormat);
    QList<QPair<QString, QVariant>> before;
    for (const auto& value : values) {
        before.append({value.first, settings.value(value.first)});
        settings.setValue(value.first, value.second);
    }
    settings.sync();
    if (settings.status() == QSettings::NoError)
        return Result::success(path);
    for (const auto& value : before) {
        if (value.second.isValid())
            settings.setValue(value.first, value.second);
        else
            settings.remove(value.first);
    }
    QString reason = QStringLiteral("The settings could not be written to ") + path;
    if (!QFileInfo(QFileInfo(path).path()).isDir())
        reason += QStringLiteral(" (its folder is missing)");
    else if (!openFailure.isEmpty())
        reason += " (" + openFailure + ")";
    return Result::failure(reason, path);
}
} // namespace

Result writeOptions(const QString& path, bool update)
{
    return store(optionsFile(),
                 {{"Options/path", path},
                  {"Options/update", update ? QStringLiteral("1") : QStringLiteral("0")}});
}

void writeDefaultOptions()
{
    // Called when reading finds no file. A folder that cannot be written keeps none:
    // start-up has said so already, and the reads then give the built-in values.
    std::ignore = writeOptions("C:/", true);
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

QString readTakeOverOffered()
{
    QSettings settings(optionsFile(), QSettings::IniFormat);
    return settings.value("Options/takeOverOffered").toString();
}

Result writeTakeOverOffered(const QString& folder)
{
    return store(optionsFile(), {{"Options/takeOverOffered", folder}});
}

Result writeResolution(int window, const Resolution& size)
{
    const QString group = resolutionGroup(window);
    return store(resolutionsFile(),
                 {{group + "/Height", int(size.height)}, {group + "/Width", int(size.width)}});
}

void writeDefaultResolutions()
{
    // As writeDefaultOptions: without the file the windows open at the built-in size.
    std::ignore = writeResolution(0, Resolution(640, 480));
    std::ignore = writeResolution(1, Resolution(640, 480));
}

Resolution readResolution(int window)
{
    if (!QFile::exists(resolutionsFile()))
        writeDefaultResolutions();
    QSettings settings(resolutionsFile(), QSettings::IniFormat);
    const QString group = resolutionGroup(window);
    const int height = settings.value(group + "/Height").toInt();
    const int width = settings.value(group + "/Width").toInt();
    return Resolution(static_cast<std::uint16_t>(width), static_cast<std::uint16_t>(height));
}
