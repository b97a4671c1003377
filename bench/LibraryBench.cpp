#include "bench/LibraryBench.h"

#include "app/AppPaths.h"
#include "app/Settings.h"
#include "app/Startup.h"
#include "bench/PeakMemory.h"
#include "cheats/CheatWindow.h"
#include "db/Database.h"
#include "files/PnachWriter.h"
#include "library/GameView.h"
#include "library/MainWindow.h"
#include "library/MenuBar.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QJsonDocument>
#include <QLineEdit>
#include <QLocale>
#include <QProcess>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlTableModel>
#include <QTableView>
#include <QTest>
#include <QTextStream>

namespace {
double elapsedMs(const QElapsedTimer& timer)
{
    return timer.nsecsElapsed() / 1e6;
}

// Notices the first paint of a widget.
class PaintWatcher : public QObject
{
public:
    explicit PaintWatcher(QWidget* widget) : m_widget(widget) { widget->installEventFilter(this); }
    ~PaintWatcher() override
    {
        if (m_widget)
            m_widget->removeEventFilter(this);
    }
    bool painted = false;

    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            painted = true;
        return false;
    }

private:
    QPointer<QWidget> m_widget;
};

bool waitFor(const bool& flag)
{
    QElapsedTimer timer;
    timer.start();
    while (!flag && timer.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    return flag;
}

void dispose(QWidget* widget)
{
    delete widget;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

bool copyFile(const QString& from, const QString& to)
{
    QFile::remove(to);
    return QFile::copy(from, to);
}

int countRows(const QString& table)
{
    QSqlQuery query(databaseConnection());
    if (!query.exec("SELECT COUNT(*) FROM `" + table + "`") || !query.next())
        return -1;
    return query.value(0).toInt();
}

BenchResults::Row row(const QString& operation, const QVector<double>& samples)
{
    BenchResults::Row row;
    row.operation = operation;
    row.samples = samples;
    return row;
}

void setGoal(BenchResults::Row& row, const QString& goal, bool met, bool checked)
{
    row.goal = goal;
    row.verdict = met && checked ? BenchResults::Met : BenchResults::Missed;
}
} // namespace

LibraryBench::LibraryBench(const Options& options, BenchResults& results)
    : m_options(options), m_results(results)
{
}

bool LibraryBench::prepare(QString* error)
{
    QFile file(m_options.libraries + "/manifest.json");
    if (!file.open(QIODevice::ReadOnly)) {
        *error = "No manifest.json in " + m_options.libraries + ": run the generator first";
        return false;
    }
    m_manifest = QJsonDocument::fromJson(file.readAll()).object();
    const QJsonObject library = m_manifest.value("library").toObject();
    m_bigGame =
        Game(library.value("bigGameName").toString(), library.value("bigGameCrc").toString());
    m_libraryGames = library.value("games").toInt();
    m_word = m_manifest.value("searchWord").toString();

    // The work folder is emptied, so it must be one this program made: a mistyped --out
    // must never cost the user a folder.
    const QString marker = m_options.work + "/.nkr-bench-work";
    QDir work(m_options.work);
    if (work.exists() && !work.isEmpty() && !QFile::exists(marker)) {
        *error = m_options.work + " is not empty and was not made by this benchmark";
        return false;
    }
    if (work.exists() && !work.removeRecursively()) {
        *error = "Cannot empty " + m_options.work;
        return false;
    }
    m_cheatsFolder = m_options.work + "/cheats";
    if (!QDir().mkpath(m_cheatsFolder) || !QFile(marker).open(QIODevice::WriteOnly)) {
        *error = "Cannot create " + m_cheatsFolder;
        return false;
    }
    return true;
}

QJsonObject LibraryBench::workload() const
{
    return m_manifest;
}

QString LibraryBench::copyLibrary(const QString& source, const QString& name)
{
    const QString root = m_options.work + '/' + name;
    // The previous run's copy may still be open; it is replaced, not written over.
    if (QSqlDatabase::contains(QSqlDatabase::defaultConnection))
        QSqlDatabase::database(QSqlDatabase::defaultConnection, false).close();
    QDir(root).removeRecursively();
    QDir().mkpath(root + "/config");
    copyFile(source + "/database", root + "/database");
    copyFile(source + "/config/options.ini", root + "/config/options.ini");
    AppPaths::setRootForTesting(root);
    writeOptions(m_cheatsFolder, false);
    return root;
}

MainWindow* LibraryBench::start(const QString& root)
{
    AppPaths::setRootForTesting(root);
    // A fixed seed: the support prompt's dice fall the same way on every run.
    MainWindow* window = Startup::start(1);
    GameView* view = window->findChild<GameView*>();
    if (view) {
        PaintWatcher watcher(view->viewport());
        waitFor(watcher.painted);
    }
    return window;
}

void LibraryBench::measureStartup()
{
    const QString empty = copyLibrary(m_options.libraries + "/empty", "startup-empty");
    const QString big = copyLibrary(m_options.libraries + "/library", "startup-big");
    QVector<double> emptyTimes;
    QVector<double> bigTimes;
    int emptyRows = -1;
    int bigRows = -1;
    for (int run = 0; run <= m_options.runs; ++run) {
        for (const QString& root : {empty, big}) {
            QElapsedTimer timer;
            timer.start();
            MainWindow* window = start(root);
            const double ms = elapsedMs(timer);
            GameView* view = window->findChild<GameView*>();
            const int rows = view ? view->gameModel()->rowCount() : -1;
            (root == empty ? emptyRows : bigRows) = rows;
            if (run > 0)
                (root == empty ? emptyTimes : bigTimes) << ms;
            dispose(window);
        }
    }
    BenchResults::Row emptyRow = row("start-up, empty library", emptyTimes);
    emptyRow.note = QString("list rows shown: %1").arg(emptyRows);
    m_results.add(emptyRow);
    BenchResults::Row bigRow = row("start-up, big library", bigTimes);
    bigRow.ratioName = "x empty";
    bigRow.ratio = BenchResults::median(bigTimes) / BenchResults::median(emptyTimes);
    bigRow.note = QString("list rows shown: %1 of %2").arg(bigRows).arg(m_libraryGames);
    setGoal(bigRow, "ratio <= 1.5", bigRow.ratio <= 1.5, bigRows == m_libraryGames);
    m_results.add(bigRow);

    // For comparison, what the user waits for: a new process, from its launch up to the
    // main window painted with the list (libraries, plug-ins and fonts loaded cold).
    QVector<double> emptyCold;
    QVector<double> bigCold;
    bool shown = true;
    for (int run = 0; run <= m_options.runs; ++run) {
        for (const QString& root : {empty, big}) {
            QProcess process;
            QElapsedTimer timer;
            timer.start();
            process.start(m_options.self, {"--probe", root});
            QByteArray output;
            while (!output.contains("shown") && process.waitForReadyRead(30000))
                output += process.readAllStandardOutput();
            const double ms = elapsedMs(timer);
            process.waitForFinished(30000);
            shown = shown && output.contains("shown");
            if (run > 0)
                (root == empty ? emptyCold : bigCold) << ms;
        }
    }
    BenchResults::Row coldEmpty = row("start-up, new process, empty library", emptyCold);
    coldEmpty.note = "from launching the program to the window painted (no goal: for comparison)";
    m_results.add(coldEmpty);
    BenchResults::Row coldBig = row("start-up, new process, big library", bigCold);
    coldBig.ratioName = "x empty";
    coldBig.ratio = BenchResults::median(bigCold) / BenchResults::median(emptyCold);
    if (!shown)
        coldBig.note = "the program did not report its window shown";
    m_results.add(coldBig);
}

void LibraryBench::measureKeystroke()
{
    MainWindow* window = start(copyLibrary(m_options.libraries + "/library", "search"));
    GameView* view = window->findChild<GameView*>();
    QLineEdit* field = window->findChild<QLineEdit*>("searchField");
    if (!view || !field) {
        BenchResults::Row missing = row("keystroke in the search field", {});
        missing.note = "not measured: no game list or search field";
        m_results.add(missing);
        dispose(window);
        return;
    }
    QVector<double> keystrokes;
    QVector<double> selects;
    bool sameRows = true;
    QStringList counts;
    for (int run = 0; run <= m_options.runs; ++run) {
        field->clear();
        QCoreApplication::processEvents();
        for (const QChar& letter : m_word) {
            QElapsedTimer timer;
            timer.start();
            QTest::keyClick(field, letter.toLatin1());
            const double keystroke = elapsedMs(timer);

            // The same statement the list just ran, alone: executed and stepped to its
            // last row, which is what SQLite itself has to do for the list.
            const QString statement = view->gameModel()->query().lastQuery();
            timer.restart();
            QSqlQuery query(databaseConnection());
            query.setForwardOnly(true);
            int rows = 0;
            if (query.exec(statement)) {
                while (query.next()) {
                    query.value(0);
                    query.value(1);
                    ++rows;
                }
            }
            const double select = elapsedMs(timer);
            query.finish();
            sameRows = sameRows && rows == view->gameModel()->rowCount();
            if (run == 0)
                counts << QString("\"%1\" %2").arg(field->text()).arg(rows);
            else {
                keystrokes << keystroke;
                selects << select;
            }
            // Let the list repaint between keystrokes, as it does while the user types.
            QCoreApplication::processEvents();
        }
    }
    field->clear();
    dispose(window);

    BenchResults::Row selectRow = row("filtered select alone", selects);
    selectRow.note = "the list's own statement per typed prefix; rows: " + counts.join(", ");
    m_results.add(selectRow);
    BenchResults::Row keyRow = row("keystroke in the search field", keystrokes);
    keyRow.ratioName = "x select";
    keyRow.ratio = BenchResults::median(keystrokes) / BenchResults::median(selects);
    keyRow.note = QString("typing \"%1\" letter by letter; list rows %2 the select's")
                      .arg(m_word, sameRows ? "equal" : "DIFFER from");
    setGoal(keyRow, "median <= 10 ms, ratio <= 5",
            BenchResults::median(keystrokes) <= 10 && keyRow.ratio <= 5, sameRows);
    m_results.add(keyRow);
}

void LibraryBench::measureCheatWindow()
{
    MainWindow* window = start(copyLibrary(m_options.libraries + "/library", "cheatwindow"));
    GameView* view = window->findChild<GameView*>();
    QVector<double> times;
    int rows = -1;
    for (int run = 0; run <= m_options.runs; ++run) {
        QElapsedTimer timer;
        timer.start();
        CheatWindow* cheats = new CheatWindow(view, m_bigGame);
        QTableView* list = cheats->findChild<QTableView*>();
        bool painted = false;
        {
            PaintWatcher watcher(list ? list->viewport() : cheats);
            cheats->show();
            painted = waitFor(watcher.painted);
        }
        const double ms = elapsedMs(timer);
        rows = painted && list && list->model() ? list->model()->rowCount() : -1;
        if (run > 0)
            times << ms;
        dispose(cheats);
    }
    dispose(window);
    const int expected = m_manifest.value("library").toObject().value("bigGameCheats").toInt();
    BenchResults::Row result = row("open the cheat window, big game", times);
    result.note = QString("cheat rows shown: %1 of %2").arg(rows).arg(expected);
    setGoal(result, "< 100 ms", BenchResults::median(times) < 100, rows == expected);
    m_results.add(result);
}

void LibraryBench::measurePnach()
{
    copyLibrary(m_options.libraries + "/library", "pnach");
    createDatabase();
    QVector<double> times;
    Result written;
    for (int run = 0; run <= m_options.runs; ++run) {
        QElapsedTimer timer;
        timer.start();
        written = writePnachFile(m_bigGame);
        if (run > 0)
            times << elapsedMs(timer);
    }
    int sections = 0;
    QFile file(written.path);
    if (written.ok && file.open(QIODevice::ReadOnly)) {
        for (const QByteArray& line : file.readAll().split('\n'))
            sections += line.startsWith("//") ? 1 : 0;
    }
    const int expected = m_manifest.value("library").toObject().value("bigGameCheats").toInt();
    BenchResults::Row result = row("write the .pnach file, big game", times);
    result.note = QString("cheats written: %1 of %2%3")
                      .arg(sections)
                      .arg(expected)
                      .arg(written.ok ? QString() : " (" + written.reason + ")");
    setGoal(result, "< 100 ms", BenchResults::median(times) < 100, sections == expected);
    m_results.add(result);
}

void LibraryBench::measureExport()
{
    const int games = 1000;
    MainWindow* window = start(copyLibrary(m_options.libraries + "/library", "export"));
    GameView* view = window->findChild<GameView*>();
    QSqlTableModel* model = view->gameModel();
    while (model->rowCount() < games && model->canFetchMore())
        model->fetchMore();
    QVector<double> times;
    int written = -1;
    for (int run = 0; run <= m_options.runs; ++run) {
        const QString folder = QString("%1/exported-%2").arg(m_options.work).arg(run);
        QDir().mkpath(folder);
        // The first thousand games of the list, selected as with Shift+click.
        view->selectionModel()->setCurrentIndex(model->index(0, 0), QItemSelectionModel::NoUpdate);
        view->selectionModel()->select(
            QItemSelection(model->index(0, 0), model->index(games - 1, 1)),
            QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        m_prompt.clear();
        m_prompt.queue(folder);
        QElapsedTimer timer;
        timer.start();
        view->exportGame();
        const double ms = elapsedMs(timer);
        written = QDir(folder).entryList({"*.nkr"}, QDir::Files).size();
        if (run > 0)
            times << ms;
        QDir(folder).removeRecursively();
    }
    dispose(window);
    BenchResults::Row result = row("export 1,000 games", times);
    result.note = QString("files written: %1 of %2").arg(written).arg(games);
    setGoal(result, "< 2 s", BenchResults::median(times) < 2000, written == games);
    m_results.add(result);
}

void LibraryBench::measureImport()
{
    const QDir folder(m_options.libraries + "/nkr");
    QStringList paths;
    for (const QString& name : folder.entryList({"*.nkr"}, QDir::Files, QDir::Name))
        paths << folder.absoluteFilePath(name);
    const QJsonObject nkr = m_manifest.value("nkr").toObject();
    const int newGames = nkr.value("files").toInt() - nkr.value("knownGames").toInt();

    QVector<double> times;
    int gamesAdded = -1;
    int cheatsAdded = -1;
    for (int run = 0; run <= m_options.runs; ++run) {
        const QString root = copyLibrary(m_options.libraries + "/library", "import");
        MainWindow* window = start(root);
        GameView* view = window->findChild<GameView*>();
        const int gamesBefore = countRows("Games");
        const int cheatsBefore = countRows("Cheats");
        m_prompt.clear();
        m_prompt.queue(paths);
        QElapsedTimer timer;
        timer.start();
        view->importGame();
        const double ms = elapsedMs(timer);
        gamesAdded = countRows("Games") - gamesBefore;
        cheatsAdded = countRows("Cheats") - cheatsBefore;
        if (run > 0)
            times << ms;
        dispose(window);
    }
    BenchResults::Row result =
        row(QString("import %1 .nkr files").arg(QLocale(QLocale::English).toString(paths.size())),
            times);
    result.note = QString("games added: %1 of %2 new; cheats added: %3 of %4 read")
                      .arg(gamesAdded)
                      .arg(newGames)
                      .arg(cheatsAdded)
                      .arg(nkr.value("cheats").toInt());
    setGoal(result, "< 2 s", BenchResults::median(times) < 2000,
            gamesAdded == newGames && cheatsAdded > 0);
    m_results.add(result);
}

QString LibraryBench::digest(const QString& databasePath, QString* error)
{
    const QString name = QStringLiteral("bench-digest");
    QString result;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", name);
        db.setDatabaseName(databasePath);
        db.setConnectOptions("QSQLITE_OPEN_READONLY");
        QCryptographicHash hash(QCryptographicHash::Sha1);
        int games = 0;
        int cheats = 0;
        QSqlQuery query(db);
        query.setForwardOnly(true);
        if (db.open() && query.exec("SELECT crc, name FROM `Games` ORDER BY crc")) {
            while (query.next()) {
                hash.addData(query.value(0).toString().toUtf8() + '\x1f' +
                             query.value(1).toString().toUtf8() + '\x1e');
                ++games;
            }
        }
        if (db.isOpen() &&
            query.exec("SELECT id, crc, desc, lines, state FROM `Cheats` ORDER BY id")) {
            while (query.next()) {
                for (int column = 0; column < 5; ++column)
                    hash.addData((query.isNull(column) ? QByteArray("\x1d")
                                                       : query.value(column).toString().toUtf8()) +
                                 '\x1f');
                hash.addData("\x1e");
                ++cheats;
            }
        }
        if (query.lastError().isValid())
            *error = query.lastError().text();
        result = QString("%1 games, %2 cheats, sha1 %3")
                     .arg(games)
                     .arg(cheats)
                     .arg(QString(hash.result().toHex().left(12)));
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
    return result;
}

void LibraryBench::measureMerge()
{
    const QString second = m_options.libraries + "/second/database";
    QVector<double> program;
    QVector<double> reference;
    QString programDigest;
    QString referenceDigest;
    QString problems;
    for (int run = 0; run <= m_options.runs; ++run) {
        // The program's merge, through the menu, with its texts going to the status bar.
        const QString root = copyLibrary(m_options.libraries + "/library", "merge");
        const QString secondCopy = root + "/second.db";
        copyFile(second, secondCopy);
        MainWindow* window = start(root);
        MenuBar* menu = window->findChild<MenuBar*>();
        m_prompt.clear();
        m_prompt.queue(int(QMessageBox::Yes));
        m_prompt.queue(secondCopy);
        QElapsedTimer timer;
        timer.start();
        menu->importDatabase();
        const double ms = elapsedMs(timer);
        dispose(window);
        QString error;
        programDigest = digest(root + "/database", &error);

        // The same merge in pure SQL by the sqlite3 tool, on copies of the same files.
        const QString refRoot = m_options.work + "/reference";
        QDir(refRoot).removeRecursively();
        QDir().mkpath(refRoot);
        copyFile(m_options.libraries + "/library/database", refRoot + "/database");
        copyFile(second, refRoot + "/second.db");
        QProcess sqlite;
        sqlite.setStandardInputFile(m_options.referenceMerge);
        const QStringList arguments = {"-bail",
                                       "-cmd",
                                       ".backup main '" + refRoot + "/database_backup'",
                                       "-cmd",
                                       "ATTACH DATABASE '" + refRoot + "/second.db' AS db2",
                                       refRoot + "/database"};
        timer.restart();
        sqlite.start(m_options.sqlite3, arguments);
        const bool finished = sqlite.waitForFinished(600000);
        const double refMs = elapsedMs(timer);
        if (!finished || sqlite.exitStatus() != QProcess::NormalExit || sqlite.exitCode() != 0)
            problems = "sqlite3 failed: " + QString::fromLocal8Bit(sqlite.readAllStandardError()) +
                       sqlite.errorString();
        referenceDigest = digest(refRoot + "/database", &error);
        if (!error.isEmpty())
            problems += " " + error;
        if (run > 0) {
            program << ms;
            reference << refMs;
        }
    }
    BenchResults::Row refRow = row("merge, sqlite3 pure SQL", reference);
    refRow.note = "result: " + referenceDigest + (problems.isEmpty() ? QString() : "; " + problems);
    m_results.add(refRow);
    BenchResults::Row result = row("merge the second database", program);
    result.ratioName = "x sqlite3";
    result.ratio = BenchResults::median(program) / BenchResults::median(reference);
    const bool same = problems.isEmpty() && programDigest == referenceDigest;
    result.note = "result: " + programDigest + (same ? " (identical)" : " (DIFFERS)");
    setGoal(result, "ratio <= 3", result.ratio <= 3, same);
    m_results.add(result);
}

void LibraryBench::measurePeakMemory()
{
    const QString root = copyLibrary(m_options.libraries + "/library", "memory");
    QVector<double> megabytes;
    QString problem;
    for (int run = 0; run < 3; ++run) {
        QProcess probe;
        probe.start(m_options.self, {"--probe", root, "--word", m_word});
        if (!probe.waitForFinished(120000) || probe.exitCode() != 0) {
            problem = QString::fromLocal8Bit(probe.readAllStandardError());
            continue;
        }
        const QByteArray output = probe.readAllStandardOutput();
        const qint64 kilobytes =
            output.mid(output.indexOf("peak_rss_kb ") + 12).trimmed().toLongLong();
        if (kilobytes > 0)
            megabytes << kilobytes / 1024.0;
    }
    BenchResults::Row result = row("peak resident memory", megabytes);
    result.unit = "MB";
    result.note = problem.isEmpty() ? "a separate process: start-up on the big library, then \"" +
                                          m_word + "\" typed into the search field"
                                    : "probe failed: " + problem;
    setGoal(result, "< 150 MB", BenchResults::median(megabytes) < 150, !megabytes.isEmpty());
    m_results.add(result);
}

int LibraryBench::probe(const QString& root, const QString& word)
{
    BenchPrompt prompt;
    QTextStream out(stdout);
    MainWindow* window = start(root);
    out << "shown" << Qt::endl;
    QLineEdit* field = window->findChild<QLineEdit*>("searchField");
    if (!field)
        return 1;
    for (const QChar& letter : word) {
        QTest::keyClick(field, letter.toLatin1());
        QCoreApplication::processEvents();
    }
    const qint64 peak = PeakMemory::peakResidentKilobytes();
    out << "peak_rss_kb " << peak << Qt::endl;
    return peak > 0 ? 0 : 1;
}
