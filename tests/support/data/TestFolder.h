#pragma once

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

// A fresh application folder for one test: points AppPaths at a new temporary folder,
// creates the working folders and the database, and removes everything afterwards.
class TestFolder
{
public:
    explicit TestFolder(bool withDatabase = true);
    ~TestFolder();

    QString root() const { return m_dir.path(); }
    QString path(const QString& relative) const { return m_dir.path() + relative; }

    // Writes options.ini with the given cheats folder and the update check off, so
    // that windows built in tests do not go online.
    void setCheatsFolder(const QString& folder) const;

    // Makes the folder in which PCSX2 keeps its cheats on this platform by default, under
    // the test's home (the root: see Pcsx2Folder::setHomeForTesting), and returns it.
    QString makePcsx2CheatsFolder() const;

    static QByteArray readFile(const QString& path);
    static bool writeFile(const QString& path, const QByteArray& bytes);
    // The rows of a select on the default connection, the columns of each row joined
    // with "|", for compact comparisons of table contents.
    static QStringList rows(const QString& select);
    // The same for a select on another database file.
    static QStringList rowsIn(const QString& databasePath, const QString& select);
    // The first value of a select on the default connection as a number (-1 when the
    // select failed), e.g. count("SELECT COUNT(*) FROM Cheats").
    static int count(const QString& select);

    // The folder of a prepared disk: "full" (no space left; holds config/options.ini and
    // ADF1240C.pnach), "noinode" (the same, and no new file can be made in it, not even an
    // empty one) or "readonly" (mounted read-only; holds config/options.ini,
    // ADF1240C.pnach, a database with one game and one enabled cheat, and a folder
    // "portable" holding portable.txt). Empty when the platform could not prepare it: the
    // caller skips then.
    static QString faultDisk(const QString& name);

private:
    QTemporaryDir m_dir;
};
