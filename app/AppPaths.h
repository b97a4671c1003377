#pragma once

#include <QString>

// Every file the program keeps lives under the application folder: the database, the
// settings, the backups and the scratch files. This is the one place that knows where
// that folder is, and the one seam tests use to work in a fresh folder.
class AppPaths
{
public:
    // The application folder, with forward slashes and no trailing slash.
    static QString root();
    // root() followed by a literal that begins with a forward slash, e.g. "/database".
    static QString path(const QString& relative);

    // Tests only: use dir instead of the folder of the program file. An empty text
    // restores the real folder.
    static void setRootForTesting(const QString& dir);
};
