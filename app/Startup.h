#pragma once

class MainWindow;

// The start-up sequence that main() runs once the QApplication exists: seed the random
// generator, create the working folders, run the first-use wizard, create the database,
// then build and show the main window, which lives until the process ends.
class Startup
{
public:
    static MainWindow* start();
    // Tests only: the same sequence with a chosen seed, so the random support prompt
    // comes up (or not) predictably.
    static MainWindow* start(unsigned seed);
};
