#pragma once

#include <QString>

// Every file the program keeps lives under one folder, the data folder: the database, the
// settings, the backups and the scratch files. This is the one place that knows where that
// folder is, and the one seam tests use to work in a fresh folder.
//
// The data folder is the program's own folder whenever NKR can write there (a build folder,
// an unpacked copy: where NKR has always kept its files), and always when a file named
// portable.txt lies beside the program. A program installed on the system (its desktop
// entry in ../share/applications beside it) or one whose folder cannot be written keeps its
// files in the user's own data folder instead (~/.local/share/NKR and the like). Nothing is
// ever moved from one to the other behind the user's back: see Startup.
class AppPaths
{
public:
    enum class Place {
        ProgramFolder,  // beside the program, which can be written
        Portable,       // beside the program, because portable.txt says so
        Installed,      // the user's data folder: the program is installed on the system
        ProgramReadOnly // the user's data folder: the program's folder cannot be written
    };

    struct Choice
    {
        QString folder;        // the data folder, forward slashes, no trailing slash
        QString programFolder; // the folder of the program file
        Place place = Place::ProgramFolder;
        // Why NKR cannot start: portable.txt asks for the program's folder, which cannot
        // be written. Empty when the data folder can be used.
        QString failure;
        // The program's folder holds a library or settings that are not used, and the
        // data folder has neither yet: the user is asked before anything is copied.
        bool libraryLeftBehind = false;

        // A few lines for the user: which folder holds the files, and why that one.
        QString said() const;
    };

    // Decides where the files of a program in programFolder live, with userFolder as the
    // user's own data folder. Only looks: the one trace is a scratch file that tells
    // whether programFolder can be written, removed at once.
    static Choice choose(const QString& programFolder, const QString& userFolder);
    // The choice for this program file and this user, made on the first call and kept
    // for the whole run. Under setRootForTesting: the test's folder, as a program folder.
    static const Choice& choice();

    // The data folder, with forward slashes and no trailing slash.
    static QString root();
    // root() followed by a literal that begins with a forward slash, e.g. "/database".
    static QString path(const QString& relative);
    // The folder of the program file (under setRootForTesting: the test's folder).
    static QString programFolder();

    // Tests only: use dir as the data folder and the program's folder. An empty text
    // restores the real ones.
    static void setRootForTesting(const QString& dir);
};
