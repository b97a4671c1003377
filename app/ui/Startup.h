#pragma once

#include "app/data/AppPaths.h"

class MainWindow;

// The start-up sequence that main() runs once the QApplication exists: settle where the
// files live, seed the random generator, create the working folders, run the first-use
// wizard, create the database, then build and show the main window, which lives until the
// process ends.
class Startup
{
public:
    // nullptr when NKR cannot start (said to the user): main() then ends.
    static MainWindow* start();
    // Tests only: the same sequence with a chosen seed, so the random support prompt
    // comes up (or not) predictably.
    static MainWindow* start(unsigned seed);

    // Acts on where the files live before anything is written: a data folder that cannot
    // be used is said and ends the start (false); a library left in the program's folder,
    // now that the files live in the user's data folder, is offered for copying there.
    static bool settle(const AppPaths::Choice& where);
};
