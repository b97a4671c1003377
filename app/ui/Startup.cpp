#include "app/ui/Startup.h"

#include "app/data/WorkingFolders.h"
#include "app/ui/FirstUse.h"
#include "app/ui/Prompt.h"
#include "db/Database.h"
#include "library/MainWindow.h"

#include <QDir>
#include <cstdlib>
#include <ctime>

MainWindow* Startup::start()
{
    return start(static_cast<unsigned>(std::time(nullptr)));
}

MainWindow* Startup::start(unsigned seed)
{
    if (!settle(AppPaths::choice()))
        return nullptr;
    std::srand(seed);
    createFolders();
    firstUse();
    const Result database = createDatabase();
    if (!database.ok) {
        // Said once, up front: the window still opens, but nothing can be stored.
        Prompt::critical(nullptr, "An error has occurred", database.reason, QMessageBox::Ok);
    }
    // The window opens while the list reads the library: a large one does not hold it back.
    MainWindow* window = new MainWindow(GameView::FirstRead::InBackground);
    window->show();
    // A player's own files in the cheats folder run beside NKR's: offered once, the
    // take-over makes the ticks tell what runs.
    if (database.ok)
        window->offerTakeOver();
    return window;
}

bool Startup::settle(const AppPaths::Choice& where)
{
    if (!where.failure.isEmpty()) {
        Prompt::critical(nullptr, "NKR cannot start", where.failure, QMessageBox::Ok);
        return false;
    }
    if (!where.libraryLeftBehind)
        return true;
    // The library the user had is not thrown away, nor copied unasked: once the data
    // folder holds a library of its own, this is not asked again.
    const QMessageBox::StandardButton answer = Prompt::question(
        nullptr, "Your library",
        "NKR cannot write into its own folder\n" + QDir::toNativeSeparators(where.programFolder) +
            "\nso from now on it keeps your library and settings in your own data folder\n" +
            QDir::toNativeSeparators(where.folder) +
            "\n\nCopy the library and settings found in its folder there? They also stay "
            "where they are.",
        QMessageBox::Yes | QMessageBox::No);
    if (answer != QMessageBox::Yes)
        return true;
    const Result copied = copyLibrary(where.programFolder, where.folder);
    if (!copied.ok)
        Prompt::warning(nullptr, "Fail",
                        copied.reason + "\n\nNKR starts with an empty library in\n" +
                            QDir::toNativeSeparators(where.folder));
    return true;
}
