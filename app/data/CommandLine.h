#pragma once

#include "app/data/AppPaths.h"

#include <QString>
#include <QStringList>

// The program's own few words on the command line. Everything else on it is Qt's (such as
// -platform or -style) and is left to QApplication, as it always was.
class CommandLine
{
public:
    enum class Request { Run, Help, Version };

    // What the arguments ask for, the program's name left out: --help (or -h) prints the
    // help and ends, --version (or -v) the version; the first of them counts.
    static Request read(const QStringList& arguments);

    static QString helpText(const AppPaths::Choice& where);
    static QString versionText();
};
