/*
 * Creates the data folder and its working folders, empties the temp folder, and copies a library
 * with its two settings files from one folder to another. copyLibrary works in two passes: the
 * first only checks each name against both folders and stops before anything is written; the
 * second copies and, on the first failure, removes what it already copied. Paths are joined by
 * plain concatenation of a folder and a relative name that starts with a slash.
 */
#include "app/data/WorkingFolders.h"

#include "app/data/AppPaths.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QStringList>

void createFolders()
{
    // mkpath rather than mkdir because the data folder's parents may be missing too; the working
    // folders below need only their last level.
    if (!QFileInfo::exists(AppPaths::root()))
        QDir().mkpath(AppPaths::root());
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
    // Checked before isDir, which answers for the link's target: this branch takes away the link
    // itself, by remove or else rmdir, and returns so the target's contents are never walked.
    if (info.isSymLink() || info.isJunction()) {
        if (!QFile::remove(path))
            QDir().rmdir(path);
        return;
    }
    if (info.isDir())
        QDir(AppPaths::path("/temp/")).removeRecursively();
}

Result copyLibrary(const QString& from, const QString& to)
{
    QStringList sources;
    for (const char* name : {"/database", "/config/options.ini", "/config/resolutions.ini"}) {
        const QString relative = QString::fromLatin1(name);
        // A name missing in from is skipped, and any name already present in to ends the call
        // before a file is written; e.g. a from with database and options.ini but no
        // resolutions.ini yields two sources.
        if (!QFileInfo::exists(from + relative))
            continue;
        if (QFileInfo::exists(to + relative))
            return Result::failure(
                "Nothing was copied: " + QDir::toNativeSeparators(to + relative) +
                    " is already there.",
                to + relative);
        sources << relative;
    }
    QStringList copied;
    for (const QString& relative : sources) {
        const QString target = to + relative;
        // For "/database" this path is to itself; for the settings it is to's config folder, which
        // may not exist yet.
        QDir().mkpath(QFileInfo(target).path());
        QFile file(from + relative);
        if (!file.copy(target)) {
            // All or nothing: a library without its settings would bring the first-use
            // wizard back over it.
            for (const QString& done : copied)
                QFile::remove(to + done);
            return Result::failure(
                "Nothing was copied: " + QDir::toNativeSeparators(from + relative) +
                    " could not be copied to " + QDir::toNativeSeparators(target) + ": " +
                    file.errorString(),
                target);
        }
        // Recorded only after a successful copy, so the rollback removes only files this call
        // wrote.
        copied << relative;
        // The copy keeps the original's permissions; a library that lay in a folder
        // nobody may change is often read-only itself, and the copy must be the user's.
        QFile::setPermissions(target, QFile::permissions(target) | QFile::ReadOwner |
                                          QFile::WriteOwner | QFile::ReadUser | QFile::WriteUser);
    }
    return Result::success(to);
}
