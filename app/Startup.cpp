#include "app/Startup.h"

#include "app/FirstUse.h"
#include "app/Prompt.h"
#include "app/WorkingFolders.h"
#include "db/Database.h"
#include "library/MainWindow.h"

#include <cstdlib>
#include <ctime>

MainWindow* Startup::start()
{
    return start(static_cast<unsigned>(std::time(nullptr)));
}

MainWindow* Startup::start(unsigned seed)
{
    std::srand(seed);
    createFolders();
    firstUse();
    const Result database = createDatabase();
    if (!database.ok) {
        // Said once, up front: the window still opens, but nothing can be stored.
        Prompt::critical(nullptr, "An error has occurred", database.reason, QMessageBox::Ok);
    }
    MainWindow* window = new MainWindow();
    window->show();
    // A player's own files in the cheats folder run beside NKR's: offered once, the
    // take-over makes the ticks tell what runs.
    if (database.ok)
        window->offerTakeOver();
    return window;
}
