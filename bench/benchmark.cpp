/*
 * Runs the benchmark in one of three modes chosen by the options. --combine prints earlier result
 * files side by side, --probe hands an internal request to LibraryBench::probe, and otherwise each
 * chosen operation is measured on the generated libraries. The measuring path fills
 * LibraryBench::Options from the options, checks --only and lets LibraryBench prepare. It then
 * calls each operation's measure member, which records into the shared BenchResults, and finally
 * prints the table and saves it with a JSON manifest. A message filter installed before
 * QApplication drops two kinds of platform noise.
 */
#include "bench/BenchResults.h"
#include "bench/LibraryBench.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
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
        // A named in-memory connection of its own leaves the default connection untouched. The
        // inner scope ends db and query before removeDatabase, so no handle to the connection is
        // still alive when it is removed.
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "bench-version");
        db.setDatabaseName(":memory:");
        QSqlQuery query(db);
        // On any failure the version stays empty, and the manifest records an empty text.
        if (db.open() && query.exec("SELECT sqlite_version()") && query.next())
            version = query.value(0).toString();
        db.close();
    }
    QSqlDatabase::removeDatabase("bench-version");
    return version;
}

// The headless platform warns about every window it cannot size by hints, and Qt about
// a missing runtime folder; that noise would bury the benchmark's own output.
QtMessageHandler standardMessages = nullptr;

void quietMessages(QtMsgType type, const QMessageLogContext& context, const QString& message)
{
    // Every other message goes to the handler Qt had before, which main saved.
    if (!message.contains(QLatin1String("propagateSizeHints")) &&
        !message.contains(QLatin1String("XDG_RUNTIME_DIR")))
        standardMessages(type, context, message);
}

bool writeFile(const QString& path, const QByteArray& bytes)
{
    QSaveFile file(path);
    // QSaveFile writes to a temporary file and replaces path only on commit, so a failed or short
    // write leaves any earlier file whole.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit();
}

QJsonObject readJson(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QJsonObject();
    // A missing file, invalid JSON or a top-level array all give an empty object, which combine
    // treats as unreadable.
    return QJsonDocument::fromJson(file.readAll()).object();
}

// nkr_bench --combine LABEL=results.json... [--growth] [--markdown]: the medians of
// earlier runs side by side, written to standard output.
int combine(const QStringList& arguments, BenchResults::Layout layout)
{
    QStringList labels;
    QList<QJsonObject> results;
    for (const QString& argument : arguments) {
        const int equals = argument.indexOf('=');
        // "fast=out/a.json" gives the label fast and the path out/a.json; a bare "out/a.json" is
        // labelled by its base name, a.
        const QString path = equals < 0 ? argument : argument.mid(equals + 1);
        const QJsonObject result = readJson(path);
        if (result.isEmpty()) {
            QTextStream(stderr) << "Cannot read the results " << path << '\n';
            return 1;
        }
        labels << (equals < 0 ? QFileInfo(path).completeBaseName() : argument.left(equals));
        results << result;
    }
    QTextStream out(stdout);
    BenchResults::printSideBySide(out, labels, results, layout);
    return 0;
}
} // namespace

// Measures the program on a large library made by nkr_bench_generate. See bench/README.md;
// bench/run.sh builds, generates and runs everything.
int main(int argc, char* argv[])
{
    // Headless unless told otherwise: the figures should not depend on a desktop.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    // The filter is installed before QApplication exists, so the application's own start-up
    // messages already pass through it; the returned handler is what quietMessages forwards to.
    standardMessages = qInstallMessageHandler(quietMessages);
    QApplication app(argc, argv);

    QStringList names;
    for (const LibraryBench::Operation& operation : LibraryBench::operations())
        names << "  " + operation.name.leftJustified(18) + operation.description;
    QCommandLineParser parser;
    parser.setApplicationDescription("Benchmarks NKR on a generated library.\n\nOperations:\n" +
                                     names.join('\n'));
    parser.addHelpOption();
    parser.addOption({"libraries", "Folder written by nkr_bench_generate.", "folder"});
    parser.addOption({"out", "Folder for the results and scratch copies.", "folder",
                      QStringLiteral(NKR_BENCH_SOURCE_DIR "/out")});
    parser.addOption(
        {"label", "Base name of the result files in the out folder.", "name", "results"});
    parser.addOption({"runs", "Measured runs per operation (after one warm-up).", "n", "5"});
    parser.addOption({"sqlite3", "The sqlite3 command-line tool.", "program", "sqlite3"});
    parser.addOption({"program", "The nkr program whose start-up is measured.", "program",
                      QStringLiteral(NKR_PROGRAM)});
    parser.addOption({"only", "Comma-separated subset of the operations below.", "list"});
    parser.addOption({"combine", "Print the medians of earlier result files side by side: "
                                 "LABEL=results.json arguments."});
    parser.addOption({"growth", "With --combine: the factor from each column to the next."});
    parser.addOption({"markdown", "With --combine: a Markdown table."});
    parser.addOption(
        {"probe", "Internal: start the program on this application folder and report.", "folder"});
    parser.addOption({"action", "Internal: what --probe does (search, import, merge).", "name"});
    parser.addOption({"argument", "Internal: the word, folder or file of --action.", "text"});
    parser.process(app);

    // The two flags are OR-ed into one layout; with neither set, the layout is Plain alone.
    if (parser.isSet("combine"))
        return combine(
            parser.positionalArguments(),
            (parser.isSet("growth") ? BenchResults::Growth : BenchResults::Plain) |
                (parser.isSet("markdown") ? BenchResults::Markdown : BenchResults::Plain));
    if (parser.isSet("probe"))
        return LibraryBench::probe(parser.value("probe"), parser.value("action"),
                                   parser.value("argument"));
    // showHelp prints the help and ends the program with exit code 2.
    if (!parser.isSet("libraries"))
        parser.showHelp(2);

    const QString out = QDir(parser.value("out")).absolutePath();
    const QString name = parser.value("label");
    LibraryBench::Options options;
    options.libraries = QDir(parser.value("libraries")).absolutePath();
    // Scratch copies go in a folder per label, so runs with different labels do not share one.
    options.work = out + "/work-" + name;
    options.sqlite3 = parser.value("sqlite3");
    options.referenceMerge = QStringLiteral(NKR_BENCH_SOURCE_DIR "/reference_merge.sql");
    options.self = QCoreApplication::applicationFilePath();
    options.program = QFileInfo(parser.value("program")).absoluteFilePath();
    // A missing or non-numeric --runs reads as 0 and is raised to one run.
    options.runs = std::max(1, parser.value("runs").toInt());

    const QStringList only = parser.value("only").split(',', Qt::SkipEmptyParts);
    // Every name is checked before prepare, so a misspelt operation fails at once instead of after
    // the setup.
    for (const QString& wanted : only) {
        bool known = false;
        for (const LibraryBench::Operation& operation : LibraryBench::operations())
            known = known || operation.name == wanted;
        if (!known) {
            QTextStream(stderr) << "Unknown operation " << wanted << "; see --help\n";
            return 2;
        }
    }

    BenchResults results;
    LibraryBench bench(options, results);
    QString error;
    if (!bench.prepare(&error)) {
        QTextStream(stderr) << error << '\n';
        return 1;
    }

    QTextStream progress(stderr);
    // Operations run in the order of operations(), not in the order given to --only.
    for (const LibraryBench::Operation& operation : LibraryBench::operations()) {
        if (!only.isEmpty() && !only.contains(operation.name))
            continue;
        progress << "measuring " << operation.name << "...\n";
        progress.flush();
        (bench.*operation.measure)();
    }

    // The table is built once in a string, so stdout and the .txt file get the same text.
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
    // mkpath creates out, with any missing parents, before either file is written.
    QDir().mkpath(out);
    if (!writeFile(out + '/' + name + ".json", QJsonDocument(json).toJson()) ||
        !writeFile(out + '/' + name + ".txt", table.toUtf8())) {
        QTextStream(stderr) << "Cannot write the results into " << out << '\n';
        return 1;
    }
    // The scratch folder is removed only after both files are written; a write failure returns 1
    // and leaves it in place.
    QDir(options.work).removeRecursively();
    int missed = 0;
    for (const BenchResults::Row& row : results.rows())
        missed += row.verdict == BenchResults::Missed ? 1 : 0;
    QTextStream(stdout) << "\nResults: " << out << '/' << name << ".json (" << missed
                        << " goal(s) missed)\n";
    return 0;
}
