/*
 * Resolves the application folder: a test override, when one is set, wins over the program file's
 * folder, and path() appends a relative literal to whichever is active.
 */
#include "app/AppPaths.h"

#include <QCoreApplication>
#include <QDir>

namespace {
QString& overriddenRoot()
{
    static QString root;
    return root;
}
} // namespace

QString AppPaths::root()
{
    if (!overriddenRoot().isEmpty())
        return overriddenRoot();
    return QCoreApplication::applicationDirPath();
}

QString AppPaths::path(const QString& relative)
{
    return root() + relative;
}

void AppPaths::setRootForTesting(const QString& dir)
{
    // Cleaned once here, so root() returns it as stored; an empty dir clears the override.
    QString clean = dir.isEmpty() ? QString() : QDir::fromNativeSeparators(QDir::cleanPath(dir));
    overriddenRoot() = clean;
}
