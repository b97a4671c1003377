#pragma once

#include <QSqlDatabase>
#include <QString>

// A read-only connection to the library file for a worker thread: a Qt connection belongs
// to the thread that made it, so a worker cannot read through the default one. Made, used
// and dropped on one thread; opened by the first read (LibraryReader), which says why
// when it cannot be.
class ReadConnection
{
public:
    // The file of the default connection; asked on that connection's thread.
    static QString libraryFile();

    explicit ReadConnection(const QString& file);
    ~ReadConnection();
    ReadConnection(const ReadConnection&) = delete;
    ReadConnection& operator=(const ReadConnection&) = delete;

    QSqlDatabase database() const;

private:
    QString m_name;
};
