/*
 * Reads the program's own flags and builds the texts printed for them; helpText embeds the wording
 * of the data-folder choice given by AppPaths::Choice::said.
 */
#include "app/data/CommandLine.h"

#include "app/data/Constants.h"

CommandLine::Request CommandLine::read(const QStringList& arguments)
{
    // Arguments are scanned in order and the first help or version flag wins: "-v --help" gives
    // Version. Any other argument is skipped here.
    for (const QString& argument : arguments) {
        if (argument == "--help" || argument == "-h")
            return Request::Help;
        if (argument == "--version" || argument == "-v")
            return Request::Version;
    }
    return Request::Run;
}

QString CommandLine::helpText(const AppPaths::Choice& where)
{
    QString folder = where.said();
    // Indents each continuation line of said() to line up under the two-space entry after
    // "Files:".
    folder.replace('\n', "\n  ");
    return "Usage: nkr [--help | --version] [Qt options]\n"
           "\n"
           "NKR keeps a library of PlayStation 2 games and their cheats, and writes the\n"
           "enabled cheats of a game into <CRC>.pnach in the PCSX2 cheats folder.\n"
           "\n"
           "  -h, --help     print this help and exit\n"
           "  -v, --version  print the version and exit\n"
           "Any other argument goes to Qt (for example -platform or -style).\n"
           "\n"
           "Files:\n"
           "  " +
           folder +
           "\n"
           "  A file named portable.txt beside the program keeps them beside the program.\n";
}

QString CommandLine::versionText()
{
    // Ends with a newline, like helpText, so both print as whole lines.
    return "NKR " + APP_VERSION + "\n";
}
