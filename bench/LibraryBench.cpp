/*
 * Times user-facing operations of the program on generated libraries described by a manifest, and
 * records each as a BenchResults row with its samples, an optional ratio to a reference measured
 * alongside, a goal verdict and a note of what was checked. prepare reads the manifest and resets
 * the work folder. Each measure function copies a library into the work folder with copyLibrary,
 * opens the main window with start, and hands setup, action and teardown callbacks to timeRuns,
 * which times only the action. Results are then checked against the database or the files written.
 * Start-up and peak memory are measured in child processes: launchProgram reads the program's
 * painting log, and probeMemory runs this executable's probe mode, which prints "name value"
 * lines.
 */
#include "bench/LibraryBench.h"

#include "app/data/AppPaths.h"
#include "app/data/SearchIndex.h"
#include "app/data/SearchKey.h"
#include "app/data/Settings.h"
#include "app/ui/Startup.h"
#include "bench/PeakMemory.h"
#include "cheats/CheatListModel.h"
#include "cheats/CheatToolbar.h"
#include "cheats/CheatView.h"
#include "cheats/CheatWindow.h"
#include "db/Database.h"
#include "files/CrcFileName.h"
#include "files/PnachFolder.h"
#include "files/PnachImport.h"
#include "files/PnachWriter.h"
#include "library/GameListModel.h"
#include "library/GameView.h"
#include "library/MainWindow.h"
#include "library/MenuBar.h"
#include "support/ui/PromptScript.h"

#include <QAction>
#include <QApplication>
#include <QCryptographicHash>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QJsonDocument>
#include <QLineEdit>
#include <QLocale>
#include <QPointer>
#include <QProcess>
#include <QProgressDialog>
#include <QRegularExpression>
#include <QSet>
#include <QSqlError>
#include <QSqlQuery>
#include <QTableView>
#include <QTest>
#include <QTextStream>
#include <QThread>
#include <QTimer>
#include <QUndoStack>
#include <algorithm>
#include <cstdlib>

namespace {
// Converts nanoseconds to fractional milliseconds, so sub-millisecond operations keep their
// precision: 2,500,000 ns gives 2.5 ms, where elapsed() would give 2.
double elapsedMs(const QElapsedTimer& timer)
{
    return timer.nsecsElapsed() / 1e6;
}

// Notices the paints of a widget.
// The library copies every operation starts from must be there: a benchmark that went on
// without them would time nothing.
void require(const Result& result)
{
    // On success nothing happens. On failure the reason goes to standard error and the process
    // ends with status 2, so code after a require call can rely on the library being in place.
    if (result.ok)
        return;
    QTextStream(stderr) << "The benchmark cannot prepare its library: " << result.reason << '\n';
    std::exit(2);
}

// Filters the events of one widget and sets painted at its first Paint event. waitFor polls that
// flag while it turns the event loop.
class PaintWatcher : public QObject
{
public:
    // The filter is installed at construction, so a paint is noticed only if it happens after the
    // watcher exists. Callers therefore create the watcher before the show or the key click that
    // triggers the paint.
    explicit PaintWatcher(QWidget* widget) : m_widget(widget) { widget->installEventFilter(this); }
    // m_widget is a QPointer, which becomes null if the widget is deleted first, so the filter is
    // removed only from a widget that still exists.
    ~PaintWatcher() override
    {
        if (m_widget)
            m_widget->removeEventFilter(this);
    }
    bool painted = false;

    // Returning false lets the widget go on to handle every event, the paint included; the watcher
    // only observes.
    bool eventFilter(QObject*, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            painted = true;
        return false;
    }

private:
    QPointer<QWidget> m_widget;
};

// Watches the event loop while a long operation runs: how long the program went at most
// without handling its events (a timer that should fire every few milliseconds), how long
// at most no window was painted, and what the progress dialog said while it was shown.
class FreezeWatch : public QObject
{
public:
    // The clock is the common time base for every recorded time, in milliseconds since
    // construction. The application-wide filter sees the paints of every widget. The timer's ticks
    // mark the turns of the event loop: each tick appends its time, so a gap between two entries
    // that is much longer than 5 ms means events were not being handled for that long.
    FreezeWatch()
    {
        m_clock.start();
        // Both series start at 0, so a freeze that begins as soon as the watch is created is
        // measured from its start.
        m_turns << 0;
        m_paints << 0;
        qApp->installEventFilter(this);
        // A timer can fire only while the event loop runs, so the resolution of the measured gaps
        // is about this interval.
        m_timer.setInterval(5);
        QObject::connect(&m_timer, &QTimer::timeout, this, [this] {
            m_turns << m_clock.nsecsElapsed() / 1e6;
            for (QWidget* widget : QApplication::topLevelWidgets()) {
                auto* dialog = qobject_cast<QProgressDialog*>(widget);
                if (!dialog || !dialog->isVisible())
                    continue;
                // The first time any progress dialog is seen visible is kept; later ticks leave it
                // unchanged.
                if (m_shownAt < 0)
                    m_shownAt = m_clock.nsecsElapsed() / 1e6;
                // Each distinct label text is kept once, with the time it was first seen. Labels
                // are sampled only at the timer's ticks, and a text that comes back later is not
                // appended again.
                if (!m_labels.contains(dialog->labelText())) {
                    m_labels << dialog->labelText();
                    m_labelTimes << m_clock.nsecsElapsed() / 1e6;
                }
            }
        });
        m_timer.start();
    }
    // The application-wide filter is removed so that later code does not keep paying for it.
    ~FreezeWatch() override { qApp->removeEventFilter(this); }

    bool eventFilter(QObject* object, QEvent* event) override
    {
        // Only widgets' paints count. Paint events sent to other objects are ignored.
        if (event->type() == QEvent::Paint && object->isWidgetType())
            m_paints << m_clock.nsecsElapsed() / 1e6;
        return false;
    }

    // The end time is appended to both series, so the stretch from the last turn or paint up to
    // the end also counts as a gap.
    void stop()
    {
        m_timer.stop();
        const double end = m_clock.nsecsElapsed() / 1e6;
        m_turns << end;
        m_paints << end;
    }
    // The moment the operation proper ended and what follows it (the list's reload)
    // began.
    void mark() { m_markAt = m_clock.nsecsElapsed() / 1e6; }
    // Stays -1 until mark is called.
    double markedAt() const { return m_markAt; }
    // Scans consecutive pairs and keeps the largest difference; *at gets the start of the largest
    // gap, and on a tie the earlier gap is kept because the comparison is strict. With until, the
    // scan stops at the first pair that starts at or after until, and the end of each gap is
    // clipped to until. Example: times {0, 5, 40, 45} with until 20 gives the gaps 5 and 15, then
    // stops at 40, so the result is 15 at 5; without until the result is 35 at 5. Fewer than two
    // entries give 0.
    static double longestGap(const QVector<double>& times, double* at = nullptr, double until = -1)
    {
        double longest = 0;
        for (int i = 1; i < times.size() && (until < 0 || times[i - 1] < until); ++i) {
            // Up to a mark, a gap that runs past it counts up to it.
            const double end = until < 0 ? times[i] : std::min(times[i], until);
            if (end - times[i - 1] > longest) {
                longest = end - times[i - 1];
                if (at)
                    *at = times[i - 1];
            }
        }
        return longest;
    }
    // When the longest time without an event-loop turn (or without a paint) began, and in
    // which phase.
    QString longestGapPlace(bool paints = false) const
    {
        // at stays 0 if no gap is longer than 0.
        double at = 0;
        longestGap(paints ? m_paints : m_turns, &at);
        QString phase = QStringLiteral("before the progress dialog");
        // Labels are appended in the order they were seen, so the last one first seen at or before
        // the gap's start names the phase in which the gap began.
        for (int i = 0; i < m_labels.size(); ++i) {
            if (m_labelTimes[i] <= at)
                phase = m_labels[i];
        }
        // The second figure is the last turn entry, which is the total span once stop has been
        // called.
        return QString("%1 ms after the file was chosen, %2 ms in all (%3)")
            .arg(at, 0, 'f', 0)
            .arg(m_turns.last(), 0, 'f', 0)
            .arg(phase);
    }
    double longestWithoutTurn() const { return longestGap(m_turns); }
    double longestWithoutPaint() const { return longestGap(m_paints); }
    // The same up to the mark: the operation's own part.
    double longestWithoutTurnToMark() const { return longestGap(m_turns, nullptr, m_markAt); }
    double longestWithoutPaintToMark() const { return longestGap(m_paints, nullptr, m_markAt); }
    // Stays -1 when no progress dialog was seen visible.
    double progressShownAt() const { return m_shownAt; }
    // What the progress dialog said, each with when it first said it.
    QStringList labels() const
    {
        // Entries look like "Reading games (120 ms)", in the order the texts were first seen.
        QStringList said;
        for (int i = 0; i < m_labels.size(); ++i)
            said << QString("%1 (%2 ms)").arg(m_labels[i]).arg(m_labelTimes[i], 0, 'f', 0);
        return said;
    }

private:
    // Runs from construction; every recorded time is in milliseconds read from it.
    QElapsedTimer m_clock;
    QTimer m_timer;
    // Times of the timer's ticks, plus 0 at the start and the end time added by stop.
    QVector<double> m_turns;
    // Times of widget paints, with the same 0 at the start and end time added by stop.
    QVector<double> m_paints;
    double m_shownAt = -1;
    double m_markAt = -1;
    // m_labels and m_labelTimes are parallel: index i of each belongs to the same label.
    QStringList m_labels;
    QVector<double> m_labelTimes;
};

// Turns the event loop in slices of up to 50 ms until the flag is set or about 10 s have passed,
// and returns the flag's final value. The flag is taken by reference because an event filter sets
// it during those turns.
bool waitFor(const bool& flag)
{
    QElapsedTimer timer;
    timer.start();
    while (!flag && timer.elapsed() < 10000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    return flag;
}

// Besides the deletion itself, the pending deferred deletions are delivered and events are
// processed, so objects scheduled with deleteLater during the teardown are gone before the next
// run. Their clean-up is then not counted in the next timing.
void dispose(QWidget* widget)
{
    delete widget;
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QCoreApplication::processEvents();
}

// QFile::copy does not overwrite an existing file, so the target is removed first. The result is
// false when the copy fails, for example when the source does not exist.
bool copyFile(const QString& from, const QString& to)
{
    QFile::remove(to);
    return QFile::copy(from, to);
}

// The English locale groups digits with commas whatever the system locale is: 10000 gives
// "10,000".
QString thousands(int number)
{
    return QLocale(QLocale::English).toString(number);
}

// The row keeps the defaults for everything else: unit ms, ratio -1 and no goal.
BenchResults::Row row(const QString& key, const QString& operation, const QVector<double>& samples)
{
    BenchResults::Row row;
    row.key = key;
    row.operation = operation;
    row.samples = samples;
    return row;
}

// Met only when the time goal holds and the result's check passed. A wrong result therefore misses
// the goal however fast it was: met true with checked false gives Missed.
void setGoal(BenchResults::Row& row, const QString& goal, bool met, bool checked)
{
    row.goal = goal;
    row.verdict = met && checked ? BenchResults::Met : BenchResults::Missed;
}

// Absolute paths of the folder's *.nkr files, sorted by name. A missing or empty folder gives an
// empty list.
QStringList nkrFiles(const QString& folder)
{
    const QDir dir(folder);
    QStringList paths;
    for (const QString& name : dir.entryList({"*.nkr"}, QDir::Files, QDir::Name))
        paths << dir.absoluteFilePath(name);
    return paths;
}

// The game list's import, as the user starts it, with the files chosen in its dialog.
void importThroughList(GameView* view, const QStringList& paths)
{
    // The answer is queued before importGame runs, so the file dialog it opens gets these paths.
    // The script lives only for this call.
    PromptScript prompt;
    prompt.answer(paths);
    view->importGame();
}

// The menu's database merge, confirmed, with the file chosen in its dialog.
// Turns the event loop until the game list has listed what it reads on a worker thread.
void waitForList(const GameView* view)
{
    // Polls in slices of up to 5 ms while the model reports it is reading, for at most 60 s. A
    // null view returns at once.
    QElapsedTimer reading;
    reading.start();
    while (view && view->gameModel()->isReading() && reading.elapsed() < 60000)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 5);
}

void mergeThroughMenu(MenuBar* menu, const QString& second)
{
    PromptScript prompt;
    // Two answers, in order: Yes for the confirmation, then the second database's path for the
    // file dialog.
    prompt.answer(QMessageBox::Yes).answer(second);
    menu->importDatabase();
    // The list reads the merged library on a worker thread: the merge is over for the user
    // once it shows the games.
    waitForList(menu->window()->findChild<GameView*>());
}
} // namespace

// Built once, on the first call, and returned by reference. Each entry pairs a key and a
// description with the member function that measures the operation.
const QList<LibraryBench::Operation>& LibraryBench::operations()
{
    static const QList<Operation> list = {
        {"startup", "start-up, in this process and of the nkr program itself",
         &LibraryBench::measureStartup},
        {"keystroke", "each letter typed into the search field, through the repaint",
         &LibraryBench::measureKeystroke},
        {"cheatwindow", "opening the cheat window of the 2,000- and the 10,000-cheat game",
         &LibraryBench::measureCheatWindow},
        {"toggle", "select all + Tab in the cheat window of the 2,500-cheat game",
         &LibraryBench::measureToggle},
        {"enable-all", "\"Enable all\" in the cheat window of the 2,500-cheat game",
         &LibraryBench::measureEnableAll},
        {"pnach", "writing the .pnach file of the 2,000- and the 10,000-cheat game",
         &LibraryBench::measurePnach},
        {"export", "exporting 1,000 games", &LibraryBench::measureExport},
        {"import", "importing the 1,000 .nkr files", &LibraryBench::measureImport},
        {"import-big", "importing one .nkr file of 2,500 cheats", &LibraryBench::measureImportBig},
        {"import-collection", "importing the 600-file .nkr collection",
         &LibraryBench::measureImportCollection},
        {"import-pnach", "importing the 5,000-file .pnach collection, as files and as a folder",
         &LibraryBench::measureImportPnach},
        {"write-all", "writing all .pnach files of the imported .pnach collection",
         &LibraryBench::measureWriteAll},
        {"take-over",
         "taking over a cheats folder holding the 5,000-file .pnach collection, "
         "then checking it",
         &LibraryBench::measureTakeOver},
        {"merge", "merging the second database", &LibraryBench::measureMerge},
        {"memory", "peak resident memory at start-up, during the imports and the merge",
         &LibraryBench::measurePeakMemory},
    };
    return list;
}

// Only a reference to results is kept: the results object must outlive the bench.
LibraryBench::LibraryBench(const Options& options, BenchResults& results)
    : m_options(options), m_results(results)
{
}

// Reads the manifest and the game names and CRCs it lists, then resets the work folder. A manifest
// that does not parse gives an empty object, so its values read as empty strings and zeros.
// Returns false with *error set when the manifest cannot be opened or the work folder cannot be
// used.
bool LibraryBench::prepare(QString* error)
{
    QFile file(m_options.libraries + "/manifest.json");
    if (!file.open(QIODevice::ReadOnly)) {
        *error = "No manifest.json in " + m_options.libraries + ": run the generator first";
        return false;
    }
    m_manifest = QJsonDocument::fromJson(file.readAll()).object();
    const QJsonObject library = m_manifest.value("library").toObject();
    // For the prefix "bigGame" the game is built from the keys "bigGameName" and "bigGameCrc" of
    // the manifest's "library" object.
    auto game = [&](const QString& prefix) {
        return Game(library.value(prefix + "Name").toString(),
                    library.value(prefix + "Crc").toString());
    };
    m_bigGame = game("bigGame");
    m_toggleGame = game("toggleGame");
    m_hugeGame = game("hugeGame");
    m_libraryGames = library.value("games").toInt();
    m_word = m_manifest.value("searchWord").toString();

    // The work folder is emptied, so it must be one this program made: a mistyped --out
    // must never cost the user a folder.
    const QString marker = m_options.work + "/.nkr-bench-work";
    QDir work(m_options.work);
    // A folder that does not exist, or is empty, passes this check. A non-empty folder passes only
    // if it carries the marker written by an earlier run.
    if (work.exists() && !work.isEmpty() && !QFile::exists(marker)) {
        *error = m_options.work + " is not empty and was not made by this benchmark";
        return false;
    }
    if (work.exists() && !work.removeRecursively()) {
        *error = "Cannot empty " + m_options.work;
        return false;
    }
    m_cheatsFolder = m_options.work + "/cheats";
    // Opening the marker for writing creates it empty, so the next run may empty this folder
    // again.
    if (!QDir().mkpath(m_cheatsFolder) || !QFile(marker).open(QIODevice::WriteOnly)) {
        *error = "Cannot create " + m_cheatsFolder;
        return false;
    }
    return true;
}

// The manifest as prepare read it, or an empty object before prepare.
QJsonObject LibraryBench::workload() const
{
    return m_manifest;
}

// Calls setup, the timed action and teardown m_options.runs + 1 times. Run 0 is a warm-up and is
// dropped unless it took over 5 s. Setup and teardown are not timed, and teardown is told whether
// the run's time was kept. Once 60 s have been spent and at least one time is kept, no further run
// starts. Example: with runs 20 and 6 s per run, every run is kept and the loop stops after the
// eleventh, at about 66 s. With runs 5 and 10 ms per run, 6 runs give 5 samples. With runs 0 and a
// fast action, the result is empty.
QVector<double> LibraryBench::timeRuns(const std::function<void(int run)>& setup,
                                       const std::function<void()>& action,
                                       const std::function<void(bool counted)>& teardown)
{
    // A run of seconds gains nothing from a warm-up, and a slow operation is measured
    // fewer times, so that a whole benchmark stays within minutes; the table shows how
    // many runs a figure is made of.
    const double slowRunMs = 5000;
    const qint64 budgetMs = 60000;
    QElapsedTimer spent;
    spent.start();
    QVector<double> times;
    for (int run = 0; run <= m_options.runs; ++run) {
        if (setup)
            setup(run);
        QElapsedTimer timer;
        timer.start();
        action();
        const double ms = elapsedMs(timer);
        // The warm-up's time is kept only when the run took over 5 s.
        const bool counted = run > 0 || ms > slowRunMs;
        if (counted)
            times << ms;
        if (teardown)
            teardown(counted);
        // The budget is checked after teardown, so every started run is torn down before the loop
        // ends.
        if (!times.isEmpty() && spent.elapsed() > budgetMs)
            break;
    }
    return times;
}

// Gives each operation a fresh copy of the database and of options.ini under the work folder,
// points AppPaths at that copy, and writes options naming the benchmark's cheats folder. If
// writing the options fails, the process exits through require. Returns the copy's root folder.
QString LibraryBench::copyLibrary(const QString& source, const QString& name)
{
    const QString root = m_options.work + '/' + name;
    // The previous run's copy may still be open; it is replaced, not written over.
    if (QSqlDatabase::contains(QSqlDatabase::defaultConnection))
        QSqlDatabase::database(QSqlDatabase::defaultConnection, false).close();
    // The folder is deleted and made again, so nothing of an earlier run's copy is left in it.
    QDir(root).removeRecursively();
    QDir().mkpath(root + "/config");
    copyFile(source + "/database", root + "/database");
    copyFile(source + "/config/options.ini", root + "/config/options.ini");
    AppPaths::setRootForTesting(root);
    require(writeOptions(m_cheatsFolder, false));
    return root;
}

// Opens the main window on root with a fixed seed. It then waits for the list's first paint (up to
// 10 s), for the games read on the worker thread (up to 60 s), and for a final paint with them.
// Without a GameView the window is returned at once. The caller owns the window and disposes of
// it.
MainWindow* LibraryBench::start(const QString& root)
{
    AppPaths::setRootForTesting(root);
    // A fixed seed: the support prompt's dice fall the same way on every run.
    MainWindow* window = Startup::start(1);
    GameView* view = window->findChild<GameView*>();
    if (view) {
        // The watcher is created before any events are processed, so the first paint cannot pass
        // unseen.
        PaintWatcher watcher(view->viewport());
        waitFor(watcher.painted);
        // The games are read while the window opens: up to the list painted with them.
        waitForList(view);
        paintNow(view);
    }
    return window;
}

// Makes the list paint its current state now, so a timed run ends at a visible result.
void LibraryBench::paintNow(QAbstractScrollArea* view)
{
    // The posted layout and update requests are what the event loop handles next: they
    // paint every changed widget of the window and hand the result to the platform.
    // Should the platform ask for paints in its own time instead, the list is painted
    // here directly.
    PaintWatcher watcher(view->viewport());
    QCoreApplication::sendPostedEvents();
    if (!watcher.painted)
        view->viewport()->repaint();
}

// Runs the query with crc bound to its one placeholder when crc is not empty. Returns the first
// column of the first row, or -1 when the query fails or returns no row.
int LibraryBench::count(const QString& select, const QString& crc)
{
    QSqlQuery query(databaseConnection());
    query.prepare(select);
    if (!crc.isEmpty())
        query.addBindValue(crc);
    if (!query.exec() || !query.next())
        return -1;
    return query.value(0).toInt();
}

// Runs the program file found in folder, with the painting log written to standard error, and
// returns the milliseconds from launch to the main window's first paint, or -1. *listed gets the
// milliseconds to the first paint after the list reported its games, or stays -1. *prompted is set
// when another window painted first, and *problem is set when a paint that was needed was never
// seen.
double LibraryBench::launchProgram(const QString& folder, bool* prompted, QString* problem,
                                   double* listed)
{
    // The program says when it paints through Qt's own painting log, and when its list
    // holds the games it read while the window opened through its own; each line carries
    // the time on the clock QElapsedTimer reads, which all processes share.
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    // Enables Qt's widget painting category and the game list's debug category. The pattern puts
    // the boot-clock time before each message, which is what the regular expression below reads.
    environment.insert("QT_LOGGING_RULES", "qt.widgets.painting=true;nkr.gamelist.debug=true");
    environment.insert("QT_MESSAGE_PATTERN", "%{time boot} %{message}");
    QProcess process;
    process.setProcessEnvironment(environment);
    process.setReadChannel(QProcess::StandardError);
    process.setStandardOutputFile(QProcess::nullDevice());
    // Only the program's file name is taken from the options: it runs from the copy in folder.
    const QString program = folder + '/' + QFileInfo(m_options.program).fileName();

    *prompted = false;
    *listed = -1;
    double result = -1;
    bool gamesListed = false;
    QElapsedTimer clock;
    clock.start();
    // The launch moment on the same clock as the logged times.
    const qint64 launched = clock.msecsSinceReference();
    process.start(program, QStringList());
    static const QRegularExpression flush(
        QStringLiteral("^\\s*(\\d+)\\.(\\d{3}) Flushing QRegion.* of (\\w+)\\(.*$"));
    QByteArray pending;
    // The loop ends when the listed paint is seen, when another window paints first, or when no
    // output arrives for 30 s, which includes the program having ended.
    while (*listed < 0 && !*prompted && process.waitForReadyRead(30000)) {
        pending += process.readAllStandardError();
        int end;
        // A partial line stays in pending until its newline arrives with a later read.
        while ((end = pending.indexOf('\n')) >= 0) {
            const QString line = QString::fromUtf8(pending.left(end));
            pending.remove(0, end + 1);
            // The game list's report that it has listed the games. From then on, the next paint of
            // the main window counts as the listed one.
            if (line.contains(QLatin1String("listed")) && line.contains(QLatin1String("games")))
                gamesListed = true;
            const QRegularExpressionMatch match = flush.match(line);
            if (!match.hasMatch())
                continue;
            // The third capture is the painted widget's class name. A flush of any other class, or
            // of a MainWindow whose line does not carry the object name "mainWindow", is taken to
            // be another window painting first.
            if (match.captured(3) != QLatin1String("MainWindow") ||
                !line.contains(QLatin1String("\"mainWindow\""))) {
                *prompted = true; // another window was painted first
                break;
            }
            // "%{time boot}" prints whole milliseconds, cut to 32 bits.
            const quint32 painted =
                quint32(match.captured(1).toULongLong() * 1000 + match.captured(2).toUInt());
            // The unsigned subtraction survives a wrap of the 32-bit values: a painted time of 5
            // and a launched time of 4294967290 give 11 ms.
            const double since = double(quint32(painted - quint32(launched)));
            // Only the first paint of the main window sets the result; later paints can only set
            // *listed.
            if (result < 0)
                result = since;
            // The first painting after the games were listed shows them.
            if (gamesListed) {
                *listed = since;
                break;
            }
        }
    }
    // No problem is reported for a start that ran into the prompt, since that start is repeated.
    if (result < 0 && !*prompted)
        *problem = "no painting of the main window seen: " + process.errorString();
    else if (*listed < 0 && !*prompted)
        *problem = "no painting of the listed games seen: " + process.errorString();
    // The program is killed as soon as the needed paints are seen, because only its start-up is
    // measured. Then it is waited for, for up to 10 s.
    process.kill();
    process.waitForFinished(10000);
    return result;
}

// Measures start-up twice. First in this process, alternating the empty and the big library on
// each run with run 0 dropped. Then as launches of the program itself, in those same two folders.
// Each part yields a row per library, the big one with its ratio to the empty one; the program's
// listed times give a third pair. The rows shown record the list's row count from the last run.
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
    BenchResults::Row emptyRow = row("startup-empty", "start-up, empty library", emptyTimes);
    emptyRow.note = QString("in this process, for information; list rows shown: %1").arg(emptyRows);
    m_results.add(emptyRow);
    BenchResults::Row bigRow = row("startup-big", "start-up, big library", bigTimes);
    bigRow.ratioName = "x empty";
    // The median of the big library over the median of the empty one: 120 ms against 80 ms gives
    // 1.5.
    bigRow.ratio = BenchResults::median(bigTimes) / BenchResults::median(emptyTimes);
    bigRow.note = QString("in this process, for information; list rows shown: %1 of %2")
                      .arg(bigRows)
                      .arg(m_libraryGames);
    m_results.add(bigRow);

    // What the user waits for: the program itself, from its launch up to its main
    // window painted with the list (libraries, plug-ins and fonts loaded cold), each in
    // an application folder of its own holding a copy of the program file, since the
    // program keeps its data next to itself.
    QVector<double> emptyCold;
    QVector<double> bigCold;
    QVector<double> emptyListed;
    QVector<double> bigListed;
    QString problem;
    int prompts = 0;
    const QString programName = QFileInfo(m_options.program).fileName();
    for (const QString& root : {empty, big}) {
        // The program keeps its data next to itself, so each library folder gets its own copy of
        // the program file.
        if (!copyFile(m_options.program, root + '/' + programName))
            problem = "cannot copy " + m_options.program;
    }
    // The root set by copyLibrary is cleared before the launches.
    AppPaths::setRootForTesting(QString());
    // A problem stops the launches, and the rows below then carry it in their notes.
    for (int run = 0; problem.isEmpty() && run <= m_options.runs; ++run) {
        for (const QString& root : {empty, big}) {
            bool prompted = false;
            double listed = -1;
            double ms = launchProgram(root, &prompted, &problem, &listed);
            // The support prompt comes up at random on one start in five, decided by the
            // second the program starts in; such a start is repeated in the next second.
            for (int again = 0; prompted && again < 10; ++again) {
                ++prompts;
                const qint64 second = QDateTime::currentSecsSinceEpoch();
                while (QDateTime::currentSecsSinceEpoch() == second)
                    QThread::msleep(20);
                ms = launchProgram(root, &prompted, &problem, &listed);
            }
            // A start with no main-window paint, or no listed paint, is not recorded, and the rest
            // of that run is skipped.
            if (ms < 0 || listed < 0)
                break;
            if (run > 0) {
                (root == empty ? emptyCold : bigCold) << ms;
                (root == empty ? emptyListed : bigListed) << listed;
            }
        }
    }
    const QString how = "from launching " + programName +
                        " to the first painting of its main window (Qt's painting log)";
    BenchResults::Row coldEmpty =
        row("program-startup-empty", "start-up of the program, empty library", emptyCold);
    coldEmpty.note = how;
    m_results.add(coldEmpty);
    BenchResults::Row coldBig =
        row("program-startup-big", "start-up of the program, big library", bigCold);
    coldBig.ratioName = "x empty";
    coldBig.ratio = BenchResults::median(bigCold) / BenchResults::median(emptyCold);
    coldBig.note = how + QString("; %1 start(s) repeated after the support prompt").arg(prompts);
    if (!problem.isEmpty())
        coldBig.note = "not measured: " + problem;
    // The ratio must be within (0, 1.3]; the lower bound keeps the default -1 from passing. The
    // check needs no problem and at least one launch time.
    setGoal(coldBig, "ratio <= 1.3", coldBig.ratio <= 1.3 && coldBig.ratio > 0,
            problem.isEmpty() && !bigCold.isEmpty());
    m_results.add(coldBig);

    // The window opens while the list reads the library on a worker thread: the games
    // show a moment later, and that moment is measured too.
    const QString listedHow = "from launching " + programName +
                              " to the first painting of its main window that shows the "
                              "games (read while the window opened)";
    BenchResults::Row listedEmpty =
        row("program-listed-empty", "start-up of the program up to the list, empty library",
            emptyListed);
    listedEmpty.note = listedHow;
    m_results.add(listedEmpty);
    BenchResults::Row listedBig =
        row("program-listed-big", "start-up of the program up to the list, big library", bigListed);
    listedBig.ratioName = "x empty";
    listedBig.ratio = BenchResults::median(bigListed) / BenchResults::median(emptyListed);
    // When a problem occurred, the note says why the row holds no figures.
    listedBig.note = problem.isEmpty() ? listedHow : "not measured: " + problem;
    m_results.add(listedBig);
}

// Types the manifest's search word into the search field one letter at a time, up to the list
// painted. It also times the same search on a separate index. Run 0 only checks the rows shown
// against a plain count; the later runs are timed. The result is three rows: the search alone,
// every keystroke, and the slowest letter.
void LibraryBench::measureKeystroke()
{
    MainWindow* window = start(copyLibrary(m_options.libraries + "/library", "search"));
    GameView* view = window->findChild<GameView*>();
    QLineEdit* field = window->findChild<QLineEdit*>("searchField");
    if (!view || !field) {
        BenchResults::Row missing = row("keystroke", "keystroke in the search field", {});
        missing.note = "not measured: no game list or search field";
        m_results.add(missing);
        dispose(window);
        return;
    }

    // The games as stored, read once: folded one by one for the check, and put into a
    // search index of their own, made as the list makes its own, whose search alone (each
    // text searched whole, not narrowing the one before) is the reference.
    QVector<QPair<QString, QString>> folded;
    // Filled from the same rows as the list, one entry per game with its name and CRC. indexPairs
    // runs once, after every game has been added.
    SearchIndex index;
    {
        QSqlQuery query(databaseConnection());
        query.setForwardOnly(true);
        query.exec("SELECT name, crc FROM `Games`");
        while (query.next()) {
            const QString name = query.value(0).toString();
            const QString crc = query.value(1).toString();
            folded.append({SearchKey::fold(name), SearchKey::fold(crc)});
            index.startEntry();
            index.addText(name);
            index.addText(crc);
        }
        index.indexPairs();
    }
    // The number of games whose name or CRC holds the typed text, both folded: what the
    // list must show, counted without the list's code.
    const auto expectedRows = [&](const QString& typed) {
        const QString pattern = SearchKey::fold(typed);
        int rows = 0;
        for (const auto& game : folded)
            rows += game.first.contains(pattern) || game.second.contains(pattern) ? 1 : 0;
        return rows;
    };

    QVector<double> keystrokes;
    QVector<double> searches;
    QVector<QVector<double>> perLetter(m_word.size());
    QVector<QVector<double>> searchesPerLetter(m_word.size());
    QStringList rowsPerLetter;
    bool sameRows = true;
    for (int run = 0; run <= m_options.runs; ++run) {
        // The field is cleared and the list painted, so every run types from the full list.
        field->clear();
        paintNow(view);
        for (int letter = 0; letter < m_word.size(); ++letter) {
            // The letter typed, up to the window painted with the new list.
            QElapsedTimer timer;
            timer.start();
            // Each letter is sent as one key click.
            QTest::keyClick(field, m_word[letter].toLatin1());
            paintNow(view);
            const double keystroke = elapsedMs(timer);

            // The search alone over the same games, without the list and its painting.
            timer.restart();
            // The whole text typed so far is searched, not a narrowing of the previous result, so
            // each timing stands on its own.
            const int found = index.find(field->text()).size();
            const double search = elapsedMs(timer);
            const int shown = view->gameModel()->rowCount();
            if (run == 0) {
                const int expected = expectedRows(field->text());
                // One wrong prefix in run 0 marks the whole keystroke row as failing its check.
                sameRows = sameRows && shown == expected && found == expected;
                // An entry reads like "\"ab\" 120": the text typed so far and the rows the list
                // showed.
                rowsPerLetter << QString("\"%1\" %2").arg(field->text()).arg(shown);
            } else {
                keystrokes << keystroke;
                searches << search;
                perLetter[letter] << keystroke;
                searchesPerLetter[letter] << search;
            }
        }
    }
    field->clear();
    dispose(window);

    BenchResults::Row searchRow = row("search", "folded search alone", searches);
    searchRow.note = "the list's search over the same games, without the list; rows per typed "
                     "prefix: " +
                     rowsPerLetter.join(", ");
    m_results.add(searchRow);
    BenchResults::Row keyRow = row("keystroke", "keystroke in the search field", keystrokes);
    keyRow.ratioName = "x search";
    // How many times longer the keystroke through the painted list is than the search alone, both
    // as medians.
    keyRow.ratio = BenchResults::median(keystrokes) / BenchResults::median(searches);
    keyRow.note = QString("typing \"%1\" letter by letter, each up to the list painted; list "
                          "rows %2 the games whose folded name or CRC holds the folded text")
                      .arg(m_word, sameRows ? "equal" : "DIFFER from");
    setGoal(keyRow, "median <= 10 ms", BenchResults::median(keystrokes) <= 10, sameRows);
    m_results.add(keyRow);

    // The letter with the highest median time across the runs; on ties the earlier letter stays,
    // because the comparison is strict.
    int slowest = 0;
    for (int letter = 1; letter < perLetter.size(); ++letter) {
        if (BenchResults::median(perLetter[letter]) > BenchResults::median(perLetter[slowest]))
            slowest = letter;
    }
    BenchResults::Row slowRow =
        row("keystroke-slowest", "keystroke, slowest letter", perLetter.value(slowest));
    slowRow.ratioName = "x search";
    slowRow.ratio = BenchResults::median(perLetter.value(slowest)) /
                    BenchResults::median(searchesPerLetter.value(slowest));
    slowRow.note = "the letter with the highest median: " + rowsPerLetter.value(slowest) + " rows";
    setGoal(slowRow, "< 16 ms", BenchResults::median(perLetter.value(slowest)) < 16, sameRows);
    m_results.add(slowRow);
}

// Each timed run builds the cheat window for the game, shows it and waits up to 10 s for its table
// to paint. The shown rows are read from the table's model, or are -1 when no paint or no table
// was seen. Teardown disposes of the window, so every run builds it anew. The goal is checked only
// when the rows equal expectedRows.
void LibraryBench::openCheatWindow(const Game& game, int expectedRows, const QString& key,
                                   const QString& operation, double goalMs)
{
    MainWindow* window = start(copyLibrary(m_options.libraries + "/library", "cheatwindow"));
    GameView* view = window->findChild<GameView*>();
    CheatWindow* cheats = nullptr;
    int rows = -1;
    const QVector<double> times = timeRuns(
        {},
        [&] {
            cheats = new CheatWindow(view, game);
            QTableView* list = cheats->findChild<QTableView*>();
            // Without a table the window itself is watched, so the wait still ends at a paint.
            PaintWatcher watcher(list ? list->viewport() : cheats);
            cheats->show();
            rows =
                waitFor(watcher.painted) && list && list->model() ? list->model()->rowCount() : -1;
        },
        [&](bool) { dispose(cheats); });
    dispose(window);
    BenchResults::Row result = row(key, "open the cheat window, " + operation, times);
    result.note = QString("up to its list painted; cheat rows shown: %1 of %2")
                      .arg(thousands(rows), thousands(expectedRows));
    setGoal(result, QString("< %1 ms").arg(goalMs), BenchResults::median(times) < goalMs,
            rows == expectedRows);
    m_results.add(result);
}

void LibraryBench::measureCheatWindow()
{
    const QJsonObject library = m_manifest.value("library").toObject();
    // Both games are held to 100 ms, each with its cheat count from the manifest.
    openCheatWindow(m_bigGame, library.value("bigGameCheats").toInt(), "cheatwindow", "big game",
                    100);
    const int huge = library.value("hugeGameCheats").toInt();
    openCheatWindow(m_hugeGame, huge, "cheatwindow-huge", thousands(huge) + "-cheat game", 100);
}

// The cheat window is opened once. In each run, setup selects every cheat, the timed action is Tab
// up to the list painted, and teardown checks that every state flipped. Teardown then times one
// UPDATE that inverts the states back. Example: 2,500 cheats with 800 enabled become 1,700 enabled
// after Tab, and the statement brings them back to 800 for the next run.
void LibraryBench::measureToggle()
{
    const QJsonObject library = m_manifest.value("library").toObject();
    const int total = library.value("toggleGameCheats").toInt();
    const int enabled = library.value("toggleGameEnabled").toInt();
    MainWindow* window = start(copyLibrary(m_options.libraries + "/library", "toggle"));
    GameView* view = window->findChild<GameView*>();
    CheatWindow* cheats = new CheatWindow(view, m_toggleGame);
    CheatView* list = cheats->findChild<CheatView*>();
    {
        PaintWatcher watcher(list->viewport());
        cheats->show();
        waitFor(watcher.painted);
    }
    // Its keys reach the list only while the window is the active one.
    cheats->activateWindow();
    if (!QTest::qWaitForWindowActive(cheats))
        QTextStream(stderr) << "the cheat window did not become active\n";
    const QString enabledRows = "SELECT COUNT(*) FROM `Cheats` WHERE crc=? AND state='x'";
    QVector<double> updates;
    bool flipped = true;
    bool restored = true;
    int selected = 0;
    const QVector<double> times = timeRuns(
        [&](int) {
            // The user clicks the first cheat, selects every cheat (Ctrl+A) and presses Tab.
            list->setFocus();
            // Column 2 of the first row becomes the current cell, as if the user had clicked it.
            list->setCurrentIndex(list->model()->index(0, 2));
            QTest::keyClick(list, Qt::Key_A, Qt::ControlModifier);
            paintNow(list);
            // The number of selected rows is kept for the note and for the check selected ==
            // total.
            selected = list->selectionModel()->selectedRows().size();
        },
        [&] {
            QTest::keyClick(list, Qt::Key_Tab);
            paintNow(list);
        },
        [&](bool counted) {
            // Every state inverted means the enabled count is now total - enabled.
            flipped = flipped && count(enabledRows, m_toggleGame.getCrc()) == total - enabled;
            // The same change alone, one statement, which also turns every cheat back.
            QElapsedTimer timer;
            timer.start();
            QSqlQuery update(databaseConnection());
            // The CASE inverts each state: 'x' becomes empty, and anything else becomes 'x'.
            update.prepare("UPDATE `Cheats` SET state = CASE WHEN state='x' THEN '' ELSE 'x' END "
                           "WHERE crc=?");
            update.addBindValue(m_toggleGame.getCrc());
            const bool ok = update.exec();
            const double ms = elapsedMs(timer);
            if (counted)
                updates << ms;
            restored = restored && ok && count(enabledRows, m_toggleGame.getCrc()) == enabled;
            // The list is refreshed, so it shows the states the statement put back before the next
            // run selects them.
            list->refresh(0);
        });
    dispose(cheats);
    dispose(window);

    BenchResults::Row updateRow = row("toggle-update", "toggle, one UPDATE alone", updates);
    updateRow.note = restored ? "the same change as one statement on the same database"
                              : "the statement FAILED or changed other rows";
    m_results.add(updateRow);
    BenchResults::Row result =
        row("toggle", QString("toggle all %1 cheats of a game").arg(thousands(total)), times);
    result.ratioName = "x UPDATE";
    // The toggle's median time over the median time of the same change done as one statement.
    result.ratio = BenchResults::median(times) / BenchResults::median(updates);
    result.note = QString("select all, Tab, up to the list painted; %1 of %2 selected, enabled "
                          "%3 -> %4 %5")
                      .arg(thousands(selected), thousands(total), thousands(enabled),
                           thousands(total - enabled), flipped ? "(as expected)" : "(WRONG)");
    // The states change in place: nothing but the change itself should cost much more
    // than the one statement.
    setGoal(result, "< 100 ms, ratio <= 2", BenchResults::median(times) < 100 && result.ratio <= 2,
            flipped && selected == total);
    m_results.add(result);
}

// In each run, setup restores the generated mix of states, the timed action is the tool bar's
// "Enable all" up to the list painted, and teardown checks the database and the list. Teardown
// also times Ctrl+Z, then restores the states again and times the same change as one UPDATE. The
// result is three rows: the single UPDATE, Enable all, and its undo.
void LibraryBench::measureEnableAll()
{
    const QJsonObject library = m_manifest.value("library").toObject();
    const int total = library.value("toggleGameCheats").toInt();
    const int enabled = library.value("toggleGameEnabled").toInt();
    const QString crc = m_toggleGame.getCrc();
    MainWindow* window = start(copyLibrary(m_options.libraries + "/library", "enable-all"));
    GameView* view = window->findChild<GameView*>();
    CheatWindow* cheats = new CheatWindow(view, m_toggleGame);
    CheatView* list = cheats->findChild<CheatView*>();
    CheatToolbar* toolbar = cheats->findChild<CheatToolbar*>();
    QAction* enableAll =
        toolbar ? toolbar->findChild<QAction*>("enableAllAction", Qt::FindDirectChildrenOnly)
                : nullptr;
    if (!list || !enableAll) {
        BenchResults::Row missing = row("enable-all", "enable all cheats of a game", {});
        missing.note = "not measured: no cheat list or no \"enableAllAction\" in its tool bar";
        m_results.add(missing);
        dispose(cheats);
        dispose(window);
        return;
    }
    {
        PaintWatcher watcher(list->viewport());
        cheats->show();
        waitFor(watcher.painted);
    }

    // The game's cheats start partly enabled, as generated; each run starts from there.
    // The enabled ones are remembered in a table of this connection alone, which leaves
    // the database file as it is.
    QSqlQuery remember(databaseConnection());
    remember.prepare("CREATE TEMP TABLE bench_enabled AS SELECT id FROM `Cheats` WHERE crc=? AND "
                     "state='x'");
    remember.addBindValue(crc);
    bool restored = remember.exec();
    // Cheats remembered in the temporary table get 'x' and the game's other cheats get an empty
    // state. restored stays false once any restore fails.
    const auto restore = [&] {
        QSqlQuery query(databaseConnection());
        query.prepare("UPDATE `Cheats` SET state = CASE WHEN id IN (SELECT id FROM "
                      "temp.bench_enabled) THEN 'x' ELSE '' END WHERE crc=?");
        query.addBindValue(crc);
        restored = restored && query.exec();
    };
    const QString enabledRows = "SELECT COUNT(*) FROM `Cheats` WHERE crc=? AND state='x'";
    // Every row of the list shows its cheat enabled.
    const auto listedEnabled = [&] {
        const CheatListModel* model = qobject_cast<const CheatListModel*>(list->model());
        int rows = 0;
        for (int row = 0; model && row < model->rowCount(); ++row)
            rows += model->cheat(row).getState() ? 1 : 0;
        return rows;
    };
    QVector<double> updates;
    QVector<double> undos;
    bool undone = true;
    int before = -1;
    int after = -1;
    bool allEnabled = true;
    // Each run starts from the same states. Example: 2,500 cheats with 800 enabled give before
    // 800, then after 2,500. The undo brings back 800, the restore gives 800 again, and the UPDATE
    // leaves 2,500 for the next setup to restore.
    const QVector<double> times = timeRuns(
        [&](int) {
            restore();
            list->refresh(0);
            paintNow(list);
            before = count(enabledRows, crc);
        },
        [&] {
            enableAll->trigger();
            paintNow(list);
        },
        [&](bool counted) {
            after = count(enabledRows, crc);
            // Both the database and every row of the list must show all cheats enabled.
            allEnabled = allEnabled && after == total && listedEnabled() == total;
            // Ctrl+Z: the change taken back, up to the list painted.
            QElapsedTimer undoTimer;
            undoTimer.start();
            list->undoStack()->undo();
            paintNow(list);
            const double undoMs = elapsedMs(undoTimer);
            // The undo must bring back exactly the count seen before Enable all.
            undone = undone && count(enabledRows, crc) == before;
            if (counted)
                undos << undoMs;
            // The same change alone: one statement on the same cheats, partly enabled.
            restore();
            QElapsedTimer timer;
            timer.start();
            QSqlQuery update(databaseConnection());
            update.prepare("UPDATE `Cheats` SET state='x' WHERE crc=?");
            update.addBindValue(crc);
            const bool ok = update.exec();
            const double ms = elapsedMs(timer);
            restored = restored && ok && count(enabledRows, crc) == total;
            if (counted)
                updates << ms;
        });
    // The states are put back as generated, and the temporary table is dropped before the window
    // goes.
    restore();
    QSqlQuery(databaseConnection()).exec("DROP TABLE temp.bench_enabled");
    dispose(cheats);
    dispose(window);

    BenchResults::Row updateRow = row("enable-all-update", "enable all, one UPDATE alone", updates);
    updateRow.note = restored ? "the same change as one statement on the same database"
                              : "the statement FAILED or changed other rows";
    m_results.add(updateRow);
    BenchResults::Row result =
        row("enable-all", QString("enable all %1 cheats of a game").arg(thousands(total)), times);
    result.ratioName = "x UPDATE";
    result.ratio = BenchResults::median(times) / BenchResults::median(updates);
    result.note =
        QString("the cheat tool bar's \"Enable all\", up to the list painted; enabled "
                "%1 -> %2 of %3 %4")
            .arg(thousands(before), thousands(after), thousands(total),
                 allEnabled && before == enabled ? "(as expected, in the list too)" : "(WRONG)");
    // The check also needs the starting count to equal the manifest's count, and every restore and
    // UPDATE to have worked.
    setGoal(result, "< 100 ms, ratio <= 2", BenchResults::median(times) < 100 && result.ratio <= 2,
            allEnabled && before == enabled && restored);
    m_results.add(result);
    BenchResults::Row undoRow = row("enable-all-undo", "undo of enable all", undos);
    undoRow.ratioName = "x UPDATE";
    undoRow.ratio = BenchResults::median(undos) / BenchResults::median(updates);
    undoRow.note = QString("Ctrl+Z after \"Enable all\", up to the list painted; the states come "
                           "back as they were: %1")
                       .arg(undone ? "yes" : "NO");
    // The undo is held to the same bounds as Enable all: a median under 100 ms and at most twice
    // the UPDATE.
    setGoal(undoRow, "within the bound of enable all",
            BenchResults::median(undos) < 100 && undoRow.ratio <= 2, undone);
    m_results.add(undoRow);
}

// Only a database is opened, with no window. The timed action is writePnachFile for the game;
// afterwards the last written file is read, and each line starting with "//" counts as one cheat
// written. Example: the lines "//A", "patch=...", "//B" count 2.
void LibraryBench::writePnach(const Game& game, int expectedCheats, const QString& key,
                              const QString& operation, double goalMs)
{
    copyLibrary(m_options.libraries + "/library", "pnach");
    require(createDatabase());
    Result written;
    const QVector<double> times = timeRuns({}, [&] { written = writePnachFile(game); });
    int sections = 0;
    QFile file(written.path);
    // When the write failed or the file cannot be read, 0 cheats are counted, and the note gives
    // the write's reason.
    if (written.ok && file.open(QIODevice::ReadOnly)) {
        for (const QByteArray& line : file.readAll().split('\n'))
            sections += line.startsWith("//") ? 1 : 0;
    }
    BenchResults::Row result = row(key, "write the .pnach file, " + operation, times);
    result.note = QString("cheats written: %1 of %2%3")
                      .arg(thousands(sections), thousands(expectedCheats),
                           written.ok ? QString() : " (" + written.reason + ")");
    setGoal(result, QString("< %1 ms").arg(goalMs), BenchResults::median(times) < goalMs,
            sections == expectedCheats);
    m_results.add(result);
}

void LibraryBench::measurePnach()
{
    const QJsonObject library = m_manifest.value("library").toObject();
    writePnach(m_bigGame, library.value("bigGameCheats").toInt(), "pnach", "big game", 100);
    const int huge = library.value("hugeGameCheats").toInt();
    writePnach(m_hugeGame, huge, "pnach-huge", thousands(huge) + "-cheat game", 50);
}

// Exports at most 1,000 games, selected from the top of the list, into a new folder for each run.
// Teardown counts the .nkr files written and deletes the folder. The goal is checked only when
// every selected game produced a file.
void LibraryBench::measureExport()
{
    const int games = std::min(1000, m_libraryGames);
    MainWindow* window = start(copyLibrary(m_options.libraries + "/library", "export"));
    GameView* view = window->findChild<GameView*>();
    GameListModel* model = view->gameModel();
    QString folder;
    int written = -1;
    PromptScript prompt;
    const QVector<double> times = timeRuns(
        [&](int run) {
            // A folder of its own per run, such as "exported-3".
            folder = QString("%1/exported-%2").arg(m_options.work).arg(run);
            QDir().mkpath(folder);
            // The first thousand games of the list, selected as with Shift+click.
            view->selectionModel()->setCurrentIndex(model->index(0, 0),
                                                    QItemSelectionModel::NoUpdate);
            // Rows 0 to games - 1 across columns 0 and 1, replacing any earlier selection.
            view->selectionModel()->select(
                QItemSelection(model->index(0, 0), model->index(games - 1, 1)),
                QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
            // One answer is queued per run for the folder dialog of that run's export.
            prompt.answer(folder);
        },
        [&] {
            view->exportGame();
            paintNow(view);
        },
        [&](bool) {
            written = QDir(folder).entryList({"*.nkr"}, QDir::Files).size();
            QDir(folder).removeRecursively();
        });
    dispose(window);
    BenchResults::Row result = row("export", "export " + thousands(games) + " games", times);
    result.note = QString("files written: %1 of %2").arg(written).arg(games);
    setGoal(result, "< 2 s", BenchResults::median(times) < 2000, written == games);
    m_results.add(result);
}

// Setup, which is not timed, starts a fresh window on a fresh copy of the library and counts its
// games and cheats. The action is the list's import of paths, up to the list painted. Teardown
// counts what was added and disposes of the window. The goal's text follows its size: 2000 gives
// "< 2 s", 100 gives "< 100 ms". The check needs exactly newGames new games and at least one new
// cheat.
void LibraryBench::importFiles(const QStringList& paths, const QString& key,
                               const QString& operation, int newGames, int cheatsRead,
                               double goalMs)
{
    MainWindow* window = nullptr;
    GameView* view = nullptr;
    int gamesBefore = 0;
    int cheatsBefore = 0;
    int gamesAdded = -1;
    int cheatsAdded = -1;
    const QVector<double> times = timeRuns(
        [&](int) {
            window = start(copyLibrary(m_options.libraries + "/library", "import"));
            view = window->findChild<GameView*>();
            gamesBefore = count("SELECT COUNT(*) FROM `Games`");
            cheatsBefore = count("SELECT COUNT(*) FROM `Cheats`");
        },
        [&] {
            importThroughList(view, paths);
            paintNow(view);
        },
        [&](bool) {
            gamesAdded = count("SELECT COUNT(*) FROM `Games`") - gamesBefore;
            cheatsAdded = count("SELECT COUNT(*) FROM `Cheats`") - cheatsBefore;
            dispose(window);
        });
    BenchResults::Row result = row(key, operation, times);
    result.note = QString("up to the list painted; games added: %1 of %2 new; cheats added: %3 "
                          "of %4 read")
                      .arg(thousands(gamesAdded), thousands(newGames), thousands(cheatsAdded),
                           thousands(cheatsRead));
    setGoal(result,
            goalMs >= 1000 ? QString("< %1 s").arg(goalMs / 1000) : QString("< %1 ms").arg(goalMs),
            BenchResults::median(times) < goalMs, gamesAdded == newGames && cheatsAdded > 0);
    m_results.add(result);
}

void LibraryBench::measureImport()
{
    const QStringList paths = nkrFiles(m_options.libraries + "/nkr");
    const QJsonObject nkr = m_manifest.value("nkr").toObject();
    // Files of games the library already holds add no game: 1,000 files with 100 known games
    // expect 900 new ones.
    importFiles(paths, "import", "import " + thousands(paths.size()) + " .nkr files",
                nkr.value("files").toInt() - nkr.value("knownGames").toInt(),
                nkr.value("cheats").toInt(), 2000);
}

void LibraryBench::measureImportBig()
{
    const QStringList paths = nkrFiles(m_options.libraries + "/nkr-big");
    const int cheats = m_manifest.value("nkrBig").toObject().value("cheats").toInt();
    // The single file is for one new game.
    importFiles(paths, "import-big", "import one .nkr file of " + thousands(cheats) + " cheats", 1,
                cheats, 100);
}

void LibraryBench::measureImportCollection()
{
    const QStringList paths = nkrFiles(m_options.libraries + "/nkr-collection");
    const QJsonObject collection = m_manifest.value("nkrCollection").toObject();
    importFiles(paths, "import-collection",
                QString("import a collection of %1 .nkr files")
                    .arg(thousands(collection.value("files").toInt())),
                collection.value("files").toInt() - collection.value("knownGames").toInt(),
                collection.value("cheats").toInt(), 1500);
}

// Imports the .pnach collection into a fresh empty library in each run, through the menu action
// named actionName, with answer given to its dialog. The expected game count is the number of
// distinct CRCs taken from the file names; names giving no CRC add an empty one, which is then
// removed. The check needs the action found, "Import finished" shown in every run, and every
// expected game added.
void LibraryBench::importPnach(const QString& actionName, const QVariant& answer,
                               const QString& key, const QString& operation)
{
    const QString folder = m_options.libraries + "/pnach";
    const QJsonObject pnach = m_manifest.value("pnach").toObject();
    // Into an empty library every game the files name is new.
    QSet<QString> crcs;
    for (const QString& name : QDir(folder).entryList({"*.pnach"}, QDir::Files))
        crcs.insert(CrcFileName::fromFileName(name).value);
    crcs.remove(QString());

    MainWindow* window = nullptr;
    QAction* action = nullptr;
    PromptScript* prompt = nullptr;
    int gamesAdded = -1;
    int cheatsAdded = -1;
    int codeLines = -1;
    QString told;
    bool finished = true;
    const QVector<double> times = timeRuns(
        [&](int) {
            window = start(copyLibrary(m_options.libraries + "/empty", "import-pnach"));
            action = window->findChild<QAction*>(actionName);
            prompt = new PromptScript;
            // A string list answers a dialog that chooses files; anything else is passed as one
            // string, such as a folder.
            if (answer.userType() == QMetaType::QStringList)
                prompt->answer(answer.toStringList());
            else
                prompt->answer(answer.toString());
        },
        // The dialog is answered, the import runs, its boxes ("Lines left out", "Import
        // finished") are answered with their default button, and the list is painted.
        [&] {
            if (action)
                action->trigger();
            paintNow(window->findChild<GameView*>());
        },
        [&](bool) {
            gamesAdded = count("SELECT COUNT(*) FROM `Games`");
            cheatsAdded = count("SELECT COUNT(*) FROM `Cheats`");
            // Lines per cheat are counted as line feeds plus one: "a\nb" has length 3, and 2
            // without its line feed, so it gives 2.
            codeLines = count("SELECT SUM(length(lines) - length(replace(lines, char(10), '')) "
                              "+ 1) FROM `Cheats`");
            // The titles of the boxes answered in this run, for the note.
            told = prompt->titles().join(", ");
            finished = finished && prompt->titles().contains("Import finished");
            delete prompt;
            dispose(window);
        });
    BenchResults::Row result = row(key, operation, times);
    result.note =
        QString("into an empty library, up to the list painted; games added: %1 of %2; cheats "
                "added: %3 from %4 sections; code lines stored: %5 of %6 patch lines; "
                "boxes: %7")
            .arg(thousands(gamesAdded), thousands(crcs.size()), thousands(cheatsAdded),
                 thousands(pnach.value("sections").toInt()), thousands(codeLines),
                 thousands(pnach.value("patchLines").toInt()), told);
    setGoal(result, "< 2 s", BenchResults::median(times) < 2000,
            action && finished && gamesAdded == crcs.size() && cheatsAdded > 0);
    m_results.add(result);
}

// The collection is imported twice, as a two-row result: once with every file chosen, as full
// paths sorted by name, and once with the folder chosen.
void LibraryBench::measureImportPnach()
{
    const QString folder = m_options.libraries + "/pnach";
    const int files = m_manifest.value("pnach").toObject().value("files").toInt();
    QStringList paths;
    for (const QString& name : QDir(folder).entryList({"*.pnach"}, QDir::Files, QDir::Name))
        paths << folder + '/' + name;
    importPnach("menuImportPnachAction", paths, "import-pnach",
                QString("import %1 .pnach files").arg(thousands(files)));
    importPnach("menuImportPnachFolderAction", folder, "import-pnach-folder",
                QString("import a folder of %1 .pnach files").arg(thousands(files)));
}

// Before any window opens, the .pnach collection is imported straight into an empty library and
// every cheat is enabled. Each run then writes all files into an empty cheats folder. The check
// expects one file per game with an enabled cheat, one "//" line per enabled cheat, and "Write all
// finished" as the only box shown.
void LibraryBench::measureWriteAll()
{
    // The library the .pnach collection makes of an empty one, with every cheat enabled.
    const QString root = copyLibrary(m_options.libraries + "/empty", "write-all");
    require(createDatabase());
    {
        // The import is scoped, so it finishes and is destroyed before the counts are taken and
        // the window starts.
        PnachImport import;
        import.importPaths({m_options.libraries + "/pnach"});
        import.finish();
    }
    QSqlQuery(databaseConnection()).exec("UPDATE `Cheats` SET state='x'");
    // One .pnach file is expected for each distinct CRC with an enabled cheat.
    const int games = count("SELECT COUNT(DISTINCT crc) FROM `Cheats` WHERE state='x'");
    const int cheats = count("SELECT COUNT(*) FROM `Cheats` WHERE state='x'");

    MainWindow* window = start(root);
    QAction* action = window->findChild<QAction*>("menuWriteAllAction");
    PromptScript prompt;
    int written = -1;
    int sections = 0;
    bool finished = true;
    const QVector<double> times = timeRuns(
        [&](int) {
            // The folder is emptied and made again, so the files counted afterwards are only this
            // run's.
            QDir(m_cheatsFolder).removeRecursively();
            QDir().mkpath(m_cheatsFolder);
            // The record of boxes shown is cleared, so the title check sees this run's boxes
            // alone.
            prompt.shown.clear();
        },
        // Up to its box ("Write all finished") answered and the window painted.
        [&] {
            if (action)
                action->trigger();
            paintNow(window->findChild<GameView*>());
        },
        [&](bool) {
            const QDir dir(m_cheatsFolder);
            const QStringList files = dir.entryList({"*.pnach"}, QDir::Files);
            written = files.size();
            sections = 0;
            for (const QString& name : files) {
                QFile file(dir.filePath(name));
                if (!file.open(QIODevice::ReadOnly))
                    continue;
                for (const QByteArray& line : file.readAll().split('\n'))
                    sections += line.startsWith("//") ? 1 : 0;
            }
            // Exactly one box, with that title, must be shown in every run.
            finished = finished && prompt.titles() == QStringList{"Write all finished"};
        });
    dispose(window);
    BenchResults::Row result = row("write-all", "write all .pnach files", times);
    result.note =
        QString("the menu's \"Write all .pnach files\" after the .pnach collection's "
                "import, every cheat enabled, into an empty folder; files written: %1 "
                "of %2 games, cheats in them: %3 of %4")
            .arg(thousands(written), thousands(games), thousands(sections), thousands(cheats));
    setGoal(result, "< 2 s", BenchResults::median(times) < 2000,
            action && finished && written == games && sections == cheats);
    m_results.add(result);
}

// Each run fills the cheats folder with copies of the .pnach collection and takes it over into a
// fresh empty library. The check expects as many games as distinct CRCs, one file left per game,
// and "Take-over finished" in every run. Afterwards the last run's library is reopened, and the
// folder's check is timed on it.
void LibraryBench::measureTakeOver()
{
    const QString source = m_options.libraries + "/pnach";
    const QStringList names = QDir(source).entryList({"*.pnach"}, QDir::Files, QDir::Name);
    QSet<QString> crcs;
    for (const QString& name : names)
        crcs.insert(PnachFolder::loadedAs(name).crc);
    crcs.remove(QString());

    MainWindow* window = nullptr;
    PromptScript* prompt = nullptr;
    int left = -1;
    int games = -1;
    bool finished = true;
    const QVector<double> times = timeRuns(
        [&](int) {
            window = start(copyLibrary(m_options.libraries + "/empty", "take-over"));
            QDir(m_cheatsFolder).removeRecursively();
            QDir().mkpath(m_cheatsFolder);
            for (const QString& name : names)
                QFile::copy(source + "/" + name, m_cheatsFolder + "/" + name);
            prompt = new PromptScript;
        },
        // The question answered, the take-over run, its box answered, the list painted.
        [&] {
            if (QAction* action = window->findChild<QAction*>("menuTakeOverAction"))
                action->trigger();
            paintNow(window->findChild<GameView*>());
        },
        [&](bool) {
            left = QDir(m_cheatsFolder).entryList({"*.pnach"}, QDir::Files).size();
            games = count("SELECT COUNT(*) FROM `Games`");
            finished = finished && prompt->titles().contains("Take-over finished");
            delete prompt;
            if (window)
                dispose(window);
        });
    BenchResults::Row result = row("take-over", "take over a cheats folder", times);
    result.note = QString("the menu's take-over of a cheats folder holding the %1 files of the "
                          ".pnach collection, into an empty library, up to the list painted; "
                          "games: %2 of %3; files left in the folder: %4 (one per game)")
                      .arg(thousands(names.size()), thousands(games), thousands(crcs.size()),
                           thousands(left));
    setGoal(result, "< 3 s", BenchResults::median(times) < 3000,
            finished && games == crcs.size() && left == crcs.size());
    m_results.add(result);

    // Then the check of the folder taken over: every game agrees.
    window = start(m_options.work + "/take-over");
    PromptScript check;
    const QVector<double> checks =
        timeRuns([&](int) { check.shown.clear(); },
                 [&] {
                     if (QAction* action = window->findChild<QAction*>("menuCheckFolderAction"))
                         action->trigger();
                 });
    // The last information box's text, or empty when no box was shown.
    const QString said = check.shown.isEmpty() ? QString() : check.last(Prompt::Information).text;
    dispose(window);
    BenchResults::Row checked = row("check-folder", "check the cheats folder", checks);
    checked.note = QString("\"Check the cheats folder\" on the folder just taken over (%1 "
                           "files); it said: %2")
                       .arg(thousands(left), said.left(120));
    // The check passes only when the box's text begins with the match message.
    setGoal(checked, "< 1 s", BenchResults::median(checks) < 1000,
            said.startsWith("The cheats folder matches the library"));
    m_results.add(checked);
}

// Summarises a database file as "N games, M cheats, sha1 X", with X the first 12 hex digits of a
// SHA-1. The hash covers games ordered by CRC and cheats ordered by id, so two files with the same
// rows give the same summary whatever their physical layout. The connection is read-only and named
// apart from the program's own.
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
        // When the file cannot be opened, both counts stay 0 and the hash covers nothing.
        if (db.open() && query.exec("SELECT crc, name FROM `Games` ORDER BY crc")) {
            while (query.next()) {
                // 0x1f separates the fields and 0x1e ends each row, so "ab" + "c" and "a" + "bc"
                // hash differently.
                hash.addData(query.value(0).toString().toUtf8() + '\x1f' +
                             query.value(1).toString().toUtf8() + '\x1e');
                ++games;
            }
        }
        if (db.isOpen() &&
            query.exec("SELECT id, crc, desc, lines, state FROM `Cheats` ORDER BY id")) {
            while (query.next()) {
                // A NULL column gets the byte 0x1d instead of text, so NULL and an empty string
                // hash differently.
                for (int column = 0; column < 5; ++column)
                    hash.addData((query.isNull(column) ? QByteArray("\x1d")
                                                       : query.value(column).toString().toUtf8()) +
                                 '\x1f');
                hash.addData("\x1e");
                ++cheats;
            }
        }
        // Only the last query's error is reported.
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

// Each run merges the second database into a fresh copy through the menu, watched by a FreezeWatch
// from the file chosen up to the list painted again. Teardown summarises the result with digest,
// merges copies of the same files with the sqlite3 tool, and times that as the reference. The rows
// compare the times and require the two summaries to be equal. Two more rows report the longest
// time without an event-loop turn and without a paint.
void LibraryBench::measureMerge()
{
    const QString second = m_options.libraries + "/second/database";
    QVector<double> reference;
    QString programDigest;
    QString referenceDigest;
    QString problems;
    MainWindow* window = nullptr;
    QString root;
    QVector<double> withoutTurn;
    QVector<double> withoutPaint;
    QVector<double> progressShown;
    QStringList phases;
    QString longestPlace;
    QString longestPaintPlace;
    QVector<double> mergedAt;
    QVector<double> ownWithoutTurn;
    QVector<double> ownWithoutPaint;
    const QVector<double> program = timeRuns(
        [&](int) {
            root = copyLibrary(m_options.libraries + "/library", "merge");
            copyFile(second, root + "/second.db");
            window = start(root);
        },
        // The program's merge, through the menu, with its texts going to the status bar:
        // from the file chosen up to the list painted again.
        [&] {
            // Created inside the timed action, so the watch covers exactly the merge as the user
            // sees it.
            FreezeWatch watch;
            // The menu clears the status bar once the merge has returned (committed),
            // before the list reloads.
            MenuBar* menu = window->findChild<MenuBar*>();
            // The watch is the context of the connection, and the connection is dropped explicitly
            // after the merge, so later status texts do not reach it.
            const QMetaObject::Connection ended = QObject::connect(
                menu, &MenuBar::writeToStatusBar, &watch, [&](const QString& text) {
                    // Only the first clearing sets the mark; later ones leave it.
                    if (text == QLatin1String("_null") && watch.markedAt() < 0)
                        watch.mark();
                });
            mergeThroughMenu(menu, root + "/second.db");
            paintNow(window->findChild<GameView*>());
            watch.stop();
            QObject::disconnect(ended);
            mergedAt << watch.markedAt();
            ownWithoutTurn << watch.longestWithoutTurnToMark();
            ownWithoutPaint << watch.longestWithoutPaintToMark();
            withoutTurn << watch.longestWithoutTurn();
            withoutPaint << watch.longestWithoutPaint();
            progressShown << watch.progressShownAt();
            phases = watch.labels();
            longestPlace = watch.longestGapPlace();
            longestPaintPlace = watch.longestGapPlace(true);
        },
        [&](bool counted) {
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
            // The merge's SQL comes from the file named in the options, read on standard input
            // after the -cmd statements.
            sqlite.setStandardInputFile(m_options.referenceMerge);
            // As the program does, the database is backed up and the copy checked first.
            const QStringList arguments = {"-bail",
                                           "-cmd",
                                           ".backup main '" + refRoot + "/database_backup'",
                                           "-cmd",
                                           "ATTACH DATABASE '" + refRoot +
                                               "/database_backup' AS backup",
                                           "-cmd",
                                           "PRAGMA backup.integrity_check",
                                           "-cmd",
                                           "DETACH DATABASE backup",
                                           "-cmd",
                                           "ATTACH DATABASE '" + refRoot + "/second.db' AS db2",
                                           refRoot + "/database"};
            // The reference time includes starting the sqlite3 process.
            QElapsedTimer timer;
            timer.start();
            sqlite.start(m_options.sqlite3, arguments);
            // Waits for up to 30 minutes.
            const bool finished = sqlite.waitForFinished(1800000);
            const double refMs = elapsedMs(timer);
            if (!finished || sqlite.exitStatus() != QProcess::NormalExit || sqlite.exitCode() != 0)
                problems =
                    "sqlite3 failed: " + QString::fromLocal8Bit(sqlite.readAllStandardError()) +
                    sqlite.errorString();
            referenceDigest = digest(refRoot + "/database", &error);
            // A digest error is appended to any sqlite3 failure.
            if (!error.isEmpty())
                problems += " " + error;
            if (counted)
                reference << refMs;
        });
    BenchResults::Row refRow = row("merge-sqlite3", "merge, sqlite3 pure SQL", reference);
    refRow.note = "the backup, its integrity check and the merge; result: " + referenceDigest +
                  (problems.isEmpty() ? QString() : "; " + problems);
    m_results.add(refRow);
    BenchResults::Row result = row("merge", "merge the second database", program);
    result.ratioName = "x sqlite3";
    result.ratio = BenchResults::median(program) / BenchResults::median(reference);
    // Identical only when sqlite3 and both digests raised no problem and the summaries are equal.
    const bool same = problems.isEmpty() && programDigest == referenceDigest;
    result.note = "result: " + programDigest + (same ? " (identical)" : " (DIFFERS)");
    setGoal(result, "ratio <= 1.3", result.ratio <= 1.3, same);
    m_results.add(result);

    // The window must not look dead meanwhile: the event loop turns, and paints, at least
    // every 100 ms, and the progress dialog names each phase.
    BenchResults::Row frozen =
        row("merge-frozen", "merge, longest time without an event-loop turn", withoutTurn);
    // The note gives the last run's place of the longest gap, the medians of when the progress
    // dialog appeared and when the merge returned, and the longest gap up to that return.
    frozen.note = QString("from the file chosen to the list painted again; the longest (last "
                          "run) began %1; progress dialog shown after %2 ms, saying: %3; the "
                          "merge returned (committed) after %4 ms, the longest up to then %5 ms "
                          "(the rest is the list's reload)")
                      .arg(longestPlace)
                      .arg(BenchResults::median(progressShown), 0, 'f', 0)
                      .arg(phases.join(" / "))
                      .arg(BenchResults::median(mergedAt), 0, 'f', 0)
                      .arg(BenchResults::median(ownWithoutTurn), 0, 'f', 1);
    // The check needs at least one run measured.
    setGoal(frozen, "<= 100 ms", BenchResults::median(withoutTurn) <= 100, !withoutTurn.isEmpty());
    m_results.add(frozen);
    BenchResults::Row unpainted =
        row("merge-unpainted", "merge, longest time without a paint", withoutPaint);
    unpainted.note = "any window of the program, from the file chosen to the list painted "
                     "again; the longest (last run) began " +
                     longestPaintPlace +
                     QString("; up to the merge's return %1 ms")
                         .arg(BenchResults::median(ownWithoutPaint), 0, 'f', 1);
    setGoal(unpainted, "<= 100 ms", BenchResults::median(withoutPaint) <= 100,
            !withoutPaint.isEmpty());
    m_results.add(unpainted);
}

// Runs this executable in probe mode once per run, each on a fresh copy of root, so each peak
// belongs to a process that did nothing else. It collects the peak resident size at the end, at
// start-up, and for merge when the merge returned. A failing probe keeps its standard error as the
// problem and the next run is tried. A probe that reports no peak ends the measurement with an
// "n/a" problem.
void LibraryBench::probeMemory(const QString& root, const QString& action, const QString& argument,
                               const QString& key, const QString& operation, int runs)
{
    QVector<double> megabytes;
    QVector<double> atStartup;
    QVector<double> beforeReload;
    QString problem;
    for (int run = 0; run < runs; ++run) {
        // A fresh copy each time: the action changes the library.
        const QString copy = copyLibrary(root, "memory-" + action);
        QString copiedArgument = argument;
        // The merge changes its second database too, so a copy is passed next to the library's
        // copy.
        if (action == "merge") {
            copiedArgument = copy + "/second.db";
            copyFile(argument, copiedArgument);
        }
        AppPaths::setRootForTesting(QString());
        QProcess probe;
        probe.start(m_options.self,
                    {"--probe", copy, "--action", action, "--argument", copiedArgument});
        // A probe that takes more than 30 minutes, or exits with a status other than 0, gives no
        // figures for its run.
        if (!probe.waitForFinished(1800000) || probe.exitCode() != 0) {
            problem = QString::fromLocal8Bit(probe.readAllStandardError()).trimmed();
            continue;
        }
        // Lines of "name value".
        QHash<QByteArray, qint64> values;
        for (const QByteArray& line : probe.readAllStandardOutput().split('\n')) {
            // "peak_rss_kb 81234" gives the key peak_rss_kb and the value 81234; a line like
            // "shown" has one field and is skipped.
            const QList<QByteArray> fields = line.trimmed().split(' ');
            if (fields.size() == 2)
                values.insert(fields[0], fields[1].toLongLong());
        }
        const qint64 peak = values.value("peak_rss_kb", -1);
        if (peak < 0) {
            problem = "n/a: the system does not report the peak resident size";
            break;
        }
        // Kilobytes to megabytes: 81234 kB gives about 79.3 MB.
        megabytes << peak / 1024.0;
        atStartup << values.value("startup_peak_rss_kb", -1) / 1024.0;
        if (values.contains("merged_peak_rss_kb"))
            beforeReload << values.value("merged_peak_rss_kb") / 1024.0;
    }
    BenchResults::Row result = row(key, operation, megabytes);
    result.unit = "MB";
    // Every action but search gets its peak's ratio to the start-up peak.
    if (action != "search") {
        result.ratioName = "x start-up";
        result.ratio = BenchResults::median(megabytes) / BenchResults::median(atStartup);
    }
    result.note = problem.isEmpty()
                      ? QString("a separate process: start-up on the library (peak %1 MB), then "
                                "the operation")
                                .arg(BenchResults::median(atStartup), 0, 'f', 1) +
                            (beforeReload.isEmpty()
                                 ? QString()
                                 : QString("; peak %1 MB when the merge had returned, before the "
                                           "list's reload")
                                       .arg(BenchResults::median(beforeReload), 0, 'f', 1))
                      : problem;
    // Where the system does not tell, there is nothing to hold to the goal. The goals hold
    // on an X server too, where the platform plug-in costs more memory than offscreen.
    const double goalMb = action == "search" ? 90 : 100;
    // Only search and merge get a goal; the import rows stay without one.
    if ((action == "search" || action == "merge") && !problem.startsWith(QLatin1String("n/a")))
        setGoal(result, QString("< %1 MB").arg(goalMb), BenchResults::median(megabytes) < goalMb,
                !megabytes.isEmpty());
    m_results.add(result);
}

void LibraryBench::measurePeakMemory()
{
    const QString library = m_options.libraries + "/library";
    // The search peak is probed at most three times, the other actions once each.
    const int runs = std::min(3, m_options.runs);
    probeMemory(library, "search", m_word, "memory", "peak resident memory", runs);
    probeMemory(library, "import", m_options.libraries + "/nkr", "memory-import",
                "peak memory, import " + thousands(nkrFiles(m_options.libraries + "/nkr").size()) +
                    " .nkr files",
                1);
    probeMemory(library, "import", m_options.libraries + "/nkr-collection",
                "memory-import-collection", "peak memory, import the .nkr collection", 1);
    probeMemory(m_options.libraries + "/empty", "import-pnach", m_options.libraries + "/pnach",
                "memory-import-pnach", "peak memory, import the .pnach collection", 1);
    probeMemory(library, "merge", m_options.libraries + "/second/database", "memory-merge",
                "peak memory, merge", 1);
}

// The body of a probe child process. It opens the library, reports "shown" and the start-up peak
// on standard output, performs the action, and reports the final peak. It returns 1 when the
// search field or the folder import action is missing, and 0 otherwise.
int LibraryBench::probe(const QString& root, const QString& action, const QString& argument)
{
    // Created before the window, so the action's dialogs are answered from this script.
    PromptScript prompt;
    QTextStream out(stdout);
    MainWindow* window = start(root);
    out << "shown" << Qt::endl;
    out << "startup_peak_rss_kb " << PeakMemory::peakResidentKilobytes() << Qt::endl;
    GameView* view = window->findChild<GameView*>();
    if (action == "search") {
        QLineEdit* field = window->findChild<QLineEdit*>("searchField");
        if (!field)
            return 1;
        // The same typing as the keystroke measurement, each letter up to the list painted, but
        // not timed.
        for (const QChar& letter : argument) {
            QTest::keyClick(field, letter.toLatin1());
            paintNow(view);
        }
    } else if (action == "import") {
        // argument is a folder; every .nkr file in it is imported through the list.
        importThroughList(view, nkrFiles(argument));
        paintNow(view);
    } else if (action == "import-pnach") {
        QAction* import = window->findChild<QAction*>("menuImportPnachFolderAction");
        if (!import)
            return 1;
        // The folder to import answers the action's dialog.
        prompt.answer(argument);
        import->trigger();
        paintNow(view);
    } else if (action == "merge") {
        // The peak up to the merge's return, before the list reloads.
        MenuBar* menu = window->findChild<MenuBar*>();
        bool told = false;
        QObject::connect(menu, &MenuBar::writeToStatusBar, menu, [&](const QString& text) {
            // The peak is taken at the first clearing of the status bar, before the list reloads,
            // and told is set so later clearings do not report it again.
            if (text == QLatin1String("_null") && !told) {
                told = true;
                out << "merged_peak_rss_kb " << PeakMemory::peakResidentKilobytes() << Qt::endl;
            }
        });
        mergeThroughMenu(menu, argument);
        paintNow(view);
    }
    // The peak over the whole process, start-up and action included.
    const qint64 peak = PeakMemory::peakResidentKilobytes();
    out << "peak_rss_kb " << peak << Qt::endl;
    return 0;
}
