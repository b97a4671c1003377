#include "app/FirstUse.h"

#include "app/AppPaths.h"
#include "app/Prompt.h"
#include "app/Settings.h"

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
    Prompt::information(nullptr, "First use", welcome.join('\n'));

    // The folder is taken as chosen: PCSX2 installations name it differently, so its
    // last component is not checked.
    QString folder = Prompt::getExistingDirectory(
        nullptr, "Please choose the *pcsx2*/cheats folder", "C:/", QFileDialog::ShowDirsOnly);
    if (folder.isEmpty())
        folder = "C:/";

    const QMessageBox::StandardButton answer = Prompt::question(
        nullptr, "Do you want auto updates?",
        "Undestood!\nOne last thing, Do you want me to automatically search if there is a new "
        "update?",
        QMessageBox::Yes | QMessageBox::No);
    writeOptions(folder, answer == QMessageBox::Yes);

    Prompt::information(nullptr, "Done", "Good !\n We can start now");
}
