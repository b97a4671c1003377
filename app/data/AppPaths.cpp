#include "app/data/AppPaths.h"

#include "app/data/Constants.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QTemporaryFile>

namespace {
QString& overriddenRoot()
{
    static QString root;
    return root;
}

AppPaths::Choice& testingChoice()
{
    static AppPaths::Choice choice;
    return choice;
}

QString clean(const QString& dir)
{
    return dir.isEmpty() ? QString() : QDir::fromNativeSeparators(QDir::cleanPath(dir));
}

QString shown(const QString& folder)
{
    return QDir::toNativeSeparators(folder);
}

// Why no new file can be made in folder, or an empty text when one can. The file system
// itself is asked, by making a scratch file: permission bits do not tell about access
// lists or a disk mounted read-only, and root passes every permission check.
QString whyUnwritable(const QString& folder)
{
    QTemporaryFile probe(folder + "/.nkr-write-check-XXXXXX");
    if (probe.open())
        return QString();
    return probe.errorString();
}

bool holdsLibrary(const QString& folder)
{
    return QFileInfo::exists(folder + "/database") ||
           QFileInfo::exists(folder + "/config/options.ini");
}

// A package puts the program in <prefix>/bin and its desktop entry in
// <prefix>/share/applications. Such a program is shared by every user of the computer,
// so its files never go beside it, not even when root, who can write there, starts it.
bool isInstalled(const QString& programFolder)
{
    return QFileInfo::exists(programFolder + "/../share/applications/" + APP_ID + ".desktop");
}
} // namespace

QString AppPaths::Choice::said() const
{
    if (!failure.isEmpty())
        return failure;
    switch (place) {
    case Place::ProgramFolder:
        return "NKR keeps its library and settings beside the program, in\n" + shown(folder);
    case Place::Portable:
        return "NKR keeps its library and settings beside the program, as portable.txt asks, "
               "in\n" +
               shown(folder);
    case Place::Installed:
        return "NKR keeps its library and settings in your own data folder\n" + shown(folder);
    case Place::ProgramReadOnly:
        break;
    }
    return "NKR keeps its library and settings in your own data folder\n" + shown(folder) +
           "\nbecause its own folder " + shown(programFolder) + " cannot be written";
}

AppPaths::Choice AppPaths::choose(const QString& programFolder, const QString& userFolder)
{
    Choice choice;
    choice.programFolder = clean(programFolder);
    choice.folder = choice.programFolder;
    const QString user = clean(userFolder);

    if (QFileInfo::exists(choice.programFolder + "/portable.txt")) {
        // Asked for in so many words: never quietly elsewhere, where the user would not
        // find the library they carry along with the program.
        choice.place = Place::Portable;
        const QString reason = whyUnwritable(choice.programFolder);
        if (!reason.isEmpty())
            choice.failure = "portable.txt beside the program asks NKR to keep its library and "
                             "settings in the program's folder\n" +
                             shown(choice.programFolder) +
                             "\nbut that folder cannot be written: " + reason +
                             ".\n\nAllow writing there, or remove portable.txt to keep them in "
                             "your own data folder" +
                             (user.isEmpty() ? QString(".") : "\n" + shown(user));
        return choice;
    }

    QString reason;
    if (isInstalled(choice.programFolder)) {
        choice.place = Place::Installed;
    } else {
        reason = whyUnwritable(choice.programFolder);
        if (reason.isEmpty())
            return choice; // where NKR has always kept its files
        choice.place = Place::ProgramReadOnly;
    }
    if (user.isEmpty()) {
        choice.failure =
            "NKR finds no data folder of your own to keep its library and settings in" +
            (reason.isEmpty() ? QString(".")
                              : ", and its own folder\n" + shown(choice.programFolder) +
                                    "\ncannot be written: " + reason + ".");
        return choice;
    }
    choice.folder = user;
    choice.libraryLeftBehind = holdsLibrary(choice.programFolder) && !holdsLibrary(user);
    return choice;
}

const AppPaths::Choice& AppPaths::choice()
{
    if (!overriddenRoot().isEmpty())
        return testingChoice();
    // Decided once: the files of one run must all be in one place.
    static const Choice real =
        choose(QCoreApplication::applicationDirPath(),
               QStandardPaths::writableLocation(QStandardPaths::AppDataLocation));
    return real;
}

QString AppPaths::root()
{
    return choice().folder;
}

QString AppPaths::path(const QString& relative)
{
    return root() + relative;
}

QString AppPaths::programFolder()
{
    return choice().programFolder;
}

void AppPaths::setRootForTesting(const QString& dir)
{
    overriddenRoot() = clean(dir);
    testingChoice() = Choice();
    testingChoice().folder = overriddenRoot();
    testingChoice().programFolder = overriddenRoot();
}
