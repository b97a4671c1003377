#include "bench/BenchResults.h"
#include "bench/LibraryBench.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDateTime>
#include <QDir>
#include <QJsonDocument>
#include <QSaveFile>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSysInfo>
#include <QThread>

namespace {
QString sqliteVersion()
{
    QString version;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "bench-version");
        db.setDatabaseName(":memory:");
        QSqlQuery query(db);
        if (db.open() && query.exec("SELECT sqlite_version()") && query.next())
            version = query.value(0).toString();
        db.close();
    }
    QSqlDatabase::removeDatabase("bench-version");
    return version;
}

// The headless platform warns about every window it cannot size by hints; that noise
// would bury the benchmark's own output.
QtMessageHandler standardMessages = nullptr;

void quietMessages(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    if (!message.contains(QLatin1String("propagateSizeHints")))
        standardMessages(type, context, message);
}

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QSaveFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit();
}
} // namespace

// Measures the program on a large library made by nkr_bench_generate. See the README's
// "Performance" section; bench/run.sh builds, generates and runs everything.
int main(int argc, char* argv[])
{
    // Headless unless told otherwise: the figures should not depend on a desktop.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    standardMessages = qInstallMessageHandler(quietMessages);

    QCommandLineParser parser;
    parser.setApplicationDescription("Benchmarks NKR on a generated library.");
    parser.addHelpOption();
    parser.addOption({"libraries", "Folder written by nkr_bench_generate.", "folder"});
    parser.addOption({"out", "Folder for results.json, results.txt and scratch copies.", "folder",
                      QStringLiteral(NKR_BENCH_SOURCE_DIR "/out")});
    parser.addOption({"runs", "Measured runs per operation (after one warm-up).", "n", "5"});
    parser.addOption({"sqlite3", "The sqlite3 command-line tool.", "program", "sqlite3"});
    parser.addOption({"only",
                      "Comma-separated subset of: startup, keystroke, cheatwindow, "
                      "pnach, export, import, merge, memory.",
                      "list"});
    parser.addOption(
        {"probe", "Internal: start the program on this application folder and report.", "folder"});
    parser.addOption({"word", "Internal: the search word for --probe.", "word"});
    parser.process(app);

    if (parser.isSet("probe"))
        return LibraryBench::probe(parser.value("probe"), parser.value("word"));
    if (!parser.isSet("libraries"))
        parser.showHelp(2);

    const QString out = QDir(parser.value("out")).absolutePath();
    LibraryBench::Options options;
    options.libraries = QDir(parser.value("libraries")).absolutePath();
    options.work = out + "/work";
    options.sqlite3 = parser.value("sqlite3");
    options.referenceMerge = QStringLiteral(NKR_BENCH_SOURCE_DIR "/reference_merge.sql");
    options.self = QCoreApplication::applicationFilePath();
    options.runs = std::max(1, parser.value("runs").toInt());

    BenchResults results;
    LibraryBench bench(options, results);
    QString error;
    if (!bench.prepare(&error)) {
        QTextStream(stderr) << error << '\n';
        return 1;
    }

    const QStringList only = parser.value("only").split(',', Qt::SkipEmptyParts);
    auto wanted = [&](const char* name) { return only.isEmpty() || only.contains(name); };
    QTextStream progress(stderr);
    auto step = [&](const char* name, void (LibraryBench::*measure)()) {
        if (!wanted(name))
            return;
        progress << "measuring " << name << "...\n";
        progress.flush();
        (bench.*measure)();
    };
    step("startup", &LibraryBench::measureStartup);
    step("keystroke", &LibraryBench::measureKeystroke);
    step("cheatwindow", &LibraryBench::measureCheatWindow);
    step("pnach", &LibraryBench::measurePnach);
    step("export", &LibraryBench::measureExport);
    step("import", &LibraryBench::measureImport);
    step("merge", &LibraryBench::measureMerge);
    step("memory", &LibraryBench::measurePeakMemory);

    QString table;
    QTextStream tableStream(&table);
    results.printTable(tableStream);
    QTextStream(stdout) << table;

    QJsonObject json = results.toJson();
    json.insert("date", QDateTime::currentDateTime().toString(Qt::ISODate));
    json.insert("workload", bench.workload());
    json.insert("runsPerOperation", options.runs);
    json.insert("environment", QJsonObject{{"qt", QString(qVersion())},
                                           {"sqlite", sqliteVersion()},
                                           {"platform", QGuiApplication::platformName()},
                                           {"system", QSysInfo::prettyProductName()},
                                           {"cpus", QThread::idealThreadCount()}});
    QDir().mkpath(out);
    if (!writeFile(out + "/results.json", QJsonDocument(json).toJson()) ||
        !writeFile(out + "/results.txt", table.toUtf8())) {
        QTextStream(stderr) << "Cannot write the results into " << out << '\n';
        return 1;
    }
    QDir(options.work).removeRecursively();
    int missed = 0;
    for (const BenchResults::Row& row : results.rows())
        missed += row.verdict == BenchResults::Missed ? 1 : 0;
    QTextStream(stdout) << "\nResults: " << out << "/results.json (" << missed
                        << " goal(s) missed)\n";
    return 0;
}
