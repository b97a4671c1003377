/*
 * Creates the temp, config and fusion folders under the application folder, and removes temp,
 * unlinking it rather than following it when it is a link or junction.
 */
#include "app/WorkingFolders.h"

#include "app/AppPaths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

void createFolders()
{
    for (const char* folder : {"/temp", "/config", "/fusion"}) {
        const QString path = AppPaths::path(QString::fromLatin1(folder));
        if (!QDir(path).exists())
            QDir().mkdir(path);
    }
}

void removeTempFolder()
{
    const QString path = AppPaths::path("/temp");
    const QFileInfo info(path);
    if (info.isSymLink() || info.isJunction()) {
        if (!QFile::remove(path))
            QDir().rmdir(path);
        return;
    }
    if (info.isDir())
        QDir(AppPaths::path("/temp/")).removeRecursively();
}
