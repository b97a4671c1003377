#include "app/ui/FirstUse.h"

#include "app/data/AppPaths.h"
#include "app/data/Pcsx2Folder.h"
#include "app/data/Settings.h"
#include "app/ui/Prompt.h"

#include <QDir>
#include <QFile>
#include <QStringList>

void firstUse()
{
    // The settings file is the wizard's only trace: once it exists, whatever it holds,
    // the user has been through here (or set things up by hand).
    if (QFile::exists(AppPaths::path("/config/options.ini")))
        return;

    const QStringList welcome = {
        "Hey !",
        "It looks like you are launching me for the first time!",
        "First of all, I'll need to know where you installed PCSX2.",
        "So, please choose the \"cheats\" folder inside the pcsx2 main folder.",
        "",
        "e.g. C:/PCSX2/cheats or C:/program files/PCSX2/cheats, depending of where PCSX2 is",
    };
    // What was found is said in words: a folder dialog that merely opens somewhere does
    // not tell the user that this is the folder to confirm.
    const QString found = Pcsx2Folder::existing();
    QString text = welcome.join('\n');
    if (!found.isEmpty())
        text += "\n\nPCSX2's cheats folder was found at " + QDir::toNativeSeparators(found) +
                ". The next window opens there: choose it to keep it.";
    Prompt::information(nullptr, "First use", text);

    // The folder is taken as chosen: PCSX2 installations name it differently, so its
    // last component is not checked. The dialog opens on the emulator's folder when this
    // computer has one.
    QString folder =
        Prompt::getExistingDirectory(nullptr, "Please choose the *pcsx2*/cheats folder",
                                     Pcsx2Folder::startFolder(found), QFileDialog::ShowDirsOnly);
    if (folder.isEmpty()) {
        // Cancelled: the emulator's folder found here is what the user was shown. Without
        // one nothing is stored, rather than a folder that does not exist, which would only
        // make every "Save & Quit" fail later.
        folder = found;
        if (folder.isEmpty())
            Prompt::information(nullptr, "No cheats folder",
                                "No folder was chosen, so I cannot write your cheats for PCSX2 "
                                "yet.\nYou can choose the \"cheats\" folder at any time in "
                                "Options > Settings.");
    }

    const QMessageBox::StandardButton answer = Prompt::question(
        nullptr, "Do you want auto updates?",
        "Undestood!\nOne last thing, Do you want me to automatically search if there is a new "
        "update?",
        QMessageBox::Yes | QMessageBox::No);
    const Result written = writeOptions(folder, answer == QMessageBox::Yes);
    if (!written.ok) {
        // Without the settings file nothing chosen here is kept, and this wizard comes back
        // at the next start: say so instead of "We can start now".
        Prompt::warning(nullptr, "Fail",
                        written.reason +
                            "\n\nYour choices were not saved. Check that NKR's folder\n" +
                            AppPaths::root() +
                            "\ncan be written to; until then I will ask again at every start.");
        return;
    }

    // "We can start now" only when there is a folder to write the cheats into.
    Prompt::information(nullptr, "Done",
                        folder.isEmpty() ? QString("Good !\n You can start once the \"cheats\" "
                                                   "folder is chosen in Options > Settings.")
                                         : QString("Good !\n We can start now"));
}
