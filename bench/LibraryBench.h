#pragma once

#include "bench/BenchPrompt.h"
#include "bench/BenchResults.h"
#include "db/Game.h"

#include <QString>
#include <QStringList>

class MainWindow;
class QWidget;

// Runs the program's own code on the generated libraries and records how long each
// user-visible operation takes: every figure is a median over several runs in this
// one process, after a warm-up run that is not counted.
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
        int runs = 5;
    };

    LibraryBench(const Options& options, BenchResults& results);

    // Reads the generator's manifest and prepares the work folder.
    bool prepare(QString* error);

    void measureStartup();
    void measureKeystroke();
    void measureCheatWindow();
    void measurePnach();
    void measureExport();
    void measureImport();
    void measureMerge();
    void measurePeakMemory();

    // What the workload is, for the report.
    QJsonObject workload() const;

    // The probe, run in a process of its own: start the program on root, print "shown"
    // once the window is painted, type word into the search field, print the peak
    // resident size. Returns the exit code.
    static int probe(const QString& root, const QString& word);

private:
    // A fresh application folder under the work folder holding a copy of the library
    // at source (its database and settings), with the cheats folder set to ours.
    QString copyLibrary(const QString& source, const QString& name);
    // The program's start-up on root, up to the main window painted with its list.
    static MainWindow* start(const QString& root);
    static QString digest(const QString& databasePath, QString* error);

    Options m_options;
    BenchResults& m_results;
    BenchPrompt m_prompt;
    QJsonObject m_manifest;
    Game m_bigGame;
    QString m_word;
    QString m_cheatsFolder;
    int m_libraryGames = 0;
};
