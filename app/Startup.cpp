#include "app/Startup.h"

#include "app/FirstUse.h"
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
    createDatabase();
    MainWindow* window = new MainWindow();
    window->show();
    return window;
}
