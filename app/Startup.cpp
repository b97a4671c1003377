#include "app/Startup.h"

#include "app/FirstUse.h"
#include "app/WorkingFolders.h"
#include "db/Database.h"
#include "library/MainWindow.h"

#include <cstdlib>
#include <ctime>

MainWindow* Startup::start()
{
    std::srand(static_cast<unsigned>(std::time(nullptr)));
    createFolders();
    firstUse();
    createDatabase();
    MainWindow* window = new MainWindow();
    window->show();
    return window;
}
