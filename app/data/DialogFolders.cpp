/*
 * Remembers the last folder used for each dialog kind in config/folders.ini and proposes a
 * starting folder. The proposal is the remembered folder, then the caller's first-time folder,
 * then Documents or home, each used only when it is an existing folder.
 */
#include "app/data/DialogFolders.h"

#include "app/data/AppPaths.h"

#include <QDir>
#include <QFileInfo>
#include <QSettings>
#include <QStandardPaths>

namespace {
QString key(DialogFolders::Kind kind)
{
    switch (kind) {
    case DialogFolders::NkrImport:
        return QStringLiteral("Folders/importNkr");
    case DialogFolders::PnachImport:
        return QStringLiteral("Folders/importPnach");
    case DialogFolders::Export:
        return QStringLiteral("Folders/export");
    // Any kind not named above shares the merge key.
    default:
        return QStringLiteral("Folders/merge");
    }
}

QString file()
{
    return AppPaths::path("/config/folders.ini");
}

bool isFolder(const QString& path)
{
    return !path.isEmpty() && QFileInfo(path).isDir();
}
} // namespace

QString DialogFolders::start(Kind kind, const QString& firstTime)
{
    const QString last = QSettings(file(), QSettings::IniFormat).value(key(kind)).toString();
    if (isFolder(last))
        return last;
    if (isFolder(firstTime))
        return firstTime;
    return documents();
}

void DialogFolders::remember(Kind kind, const QString& path)
{
    // An empty path, as from a cancelled dialog, leaves the remembered folder unchanged.
    if (path.isEmpty())
        return;
    const QFileInfo info(path);
    // A chosen file is reduced to its folder, e.g. "/a/b/x.nkr" stores "/a/b"; a path that does
    // not exist is not a folder, so its parent is stored.
    const QString folder = info.isDir() ? info.absoluteFilePath() : info.absolutePath();
    QSettings settings(file(), QSettings::IniFormat);
    settings.setValue(key(kind), QDir::fromNativeSeparators(folder));
}

QString DialogFolders::documents()
{
    const QString documents = QStandardPaths::writableLocation(QStandardPaths::DocumentsLocation);
    // Home stands in when the platform reports no documents folder or that folder does not exist.
    return QDir::fromNativeSeparators(isFolder(documents) ? documents : QDir::homePath());
}
