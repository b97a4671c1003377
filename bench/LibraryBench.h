#pragma once

#include "bench/BenchResults.h"
#include "db/Game.h"

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <functional>

class MainWindow;
class QAbstractScrollArea;

// Runs the program's own code on the generated libraries and records how long each
// user-visible operation takes: every figure is a median over several runs in this
// one process, after a warm-up run that is not counted. What the user sees is part of
// the time: an operation's clock stops once the window has been painted again.
//
// The operations are listed in operations(); bench/README.md tells how to add one.
class LibraryBench
{
public:
    struct Options
    {
        QString libraries; // the folder the generator wrote
        QString work;      // scratch folder for copies; emptied first
        QString sqlite3 = QStringLiteral("sqlite3");
        QString referenceMerge; // the pure-SQL merge run by the sqlite3 tool
        QString self;           // this program, run again to measure memory alone
        QString program;        // the nkr program, whose own start-up is measured
        int runs = 5;
    };

    // One operation the benchmark can measure: its name for --only, a line for the help
    // text, and the member function that measures it and adds its rows to the results.
    struct Operation
    {
        QString name;
        QString description;
        void (LibraryBench::*measure)();
    };
    static const QList<Operation>& operations();

    LibraryBench(const Options& options, BenchResults& results);

    // Reads the generator's manifest and prepares the work folder.
    bool prepare(QString* error);

    void measureStartup();
    void measureKeystroke();
    void measureCheatWindow();
    void measureToggle();
    void measureEnableAll();
    void measurePnach();
    void measureExport();
    void measureImport();
    void measureImportBig();
    void measureImportCollection();
    void measureImportPnach();
    void measureWriteAll();
    void measureTakeOver();
    void measureMerge();
    void measurePeakMemory();

    // What the workload is, for the report.
    QJsonObject workload() const;

    // The probe, run in a process of its own: start the program on root, print "shown"
    // once the window is painted and the peak resident size so far, then carry out
    // action ("search" types argument into the search field, "import" imports the .nkr
    // files of the folder argument, "import-pnach" the .pnach files of the folder
    // argument, "merge" merges the database file argument) and print the peak resident
    // size again. Returns the exit code.
    static int probe(const QString& root, const QString& action, const QString& argument);

private:
    // Times action over a warm-up run and m_options.runs measured runs, with setup
    // before and teardown after each run (both not timed); setup is told the run's
    // number (0 is the warm-up), teardown whether the run counted. Slow operations get
    // fewer runs (see there).
    // Returns the measured times in milliseconds.
    QVector<double> timeRuns(const std::function<void(int run)>& setup,
                             const std::function<void()>& action,
                             const std::function<void(bool counted)>& teardown = {});

    // A fresh application folder under the work folder holding a copy of the library
    // at source (its database and settings), with the cheats folder set to ours.
    QString copyLibrary(const QString& source, const QString& name);
    // The program's start-up on root, up to the main window painted with its list.
    static MainWindow* start(const QString& root);
    // Paints what the last action changed, as the event loop would do next, so that a
    // figure includes the repaint the user waits for.
    static void paintNow(QAbstractScrollArea* view);
    // Launches the nkr program in folder and returns the milliseconds from the launch to
    // the first painting of its main window, or -1 when that was not seen (prompted is
    // set when the random support prompt came first); listed is set to the milliseconds up
    // to the first painting that shows the games it read (-1 when not seen).
    double launchProgram(const QString& folder, bool* prompted, QString* problem, double* listed);
    static QString digest(const QString& databasePath, QString* error);
    // The number of rows select gives on the default connection, or -1.
    static int count(const QString& select, const QString& crc = QString());

    void openCheatWindow(const Game& game, int expectedRows, const QString& key,
                         const QString& operation, double goalMs);
    void writePnach(const Game& game, int expectedCheats, const QString& key,
                    const QString& operation, double goalMs);
    void importFiles(const QStringList& paths, const QString& key, const QString& operation,
                     int newGames, int cheatsRead, double goalMs);
    // The .pnach collection imported into an empty library through the menu action
    // actionName, whose dialog is answered with answer (the files, or the folder).
    void importPnach(const QString& actionName, const QVariant& answer, const QString& key,
                     const QString& operation);
    // The peak resident size of a probe process running action on root, as a result row
    // with its ratio to the peak after the start-up.
    void probeMemory(const QString& root, const QString& action, const QString& argument,
                     const QString& key, const QString& operation, int runs);

    Options m_options;
    BenchResults& m_results;
    QJsonObject m_manifest;
    Game m_bigGame;
    Game m_toggleGame;
    Game m_hugeGame;
    QString m_word;
    QString m_cheatsFolder;
    int m_libraryGames = 0;
};
