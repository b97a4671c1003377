/*
 * Runs the whole start-up through Startup::start inside a temporary root and checks which message
 * boxes come up, in what order, and what the user could see behind each one. OrderScript wraps the
 * scripted answers and takes a snapshot at every prompt: whether the database file exists and
 * whether any MainWindow is visible. The tests compare the prompt titles and those snapshots. The
 * support prompt is steered by choosing a seed, and the update check is made to fail at once by
 * pointing it at a freed loopback port. cleanup undoes every testing override, so each row and
 * each test starts from the same state.
 */
#include "app/data/AppPaths.h"
#include "app/data/Settings.h"
#include "app/ui/Startup.h"
#include "library/MainWindow.h"
#include "online/Updates.h"
#include "support/data/TestFolder.h"
#include "support/ui/PromptScript.h"

#include <QApplication>
#include <QSqlDatabase>
#include <QTcpServer>
#include <QtTest>
#include <cstdlib>
#include <memory>

// Records, with every box and dialog, what the user could see at that moment.
class OrderScript : public PromptScript
{
public:
    // One snapshot per prompt, taken before the scripted answer is handed back.
    struct Step
    {
        QString title;
        bool databaseExists;
        bool mainWindowVisible;
    };
    // Appended in prompt order, so index i matches the i-th entry of titles().
    QList<Step> steps;

    using PromptScript::answer;
    // Records the state first and then delegates, so the snapshot shows what surrounded the box
    // when it came up. The base class still supplies the queued answer.
    QVariant answer(const Prompt::Request& request) override
    {
        bool visible = false;
        // Any visible MainWindow among the top-level widgets counts. The || stops the cast once
        // one is found.
        for (QWidget* widget : QApplication::topLevelWidgets())
            visible = visible || (qobject_cast<MainWindow*>(widget) && widget->isVisible());
        steps.append({request.title, QFile::exists(AppPaths::path("/database")), visible});
        return PromptScript::answer(request);
    }
};

class TestStartupOrder : public QObject
{
    Q_OBJECT

    // A seed whose first draw does (or does not) bring up the support prompt, found on
    // this platform's generator rather than hard-coded.
    static unsigned seedWhereSupportPrompt(bool fires)
    {
        // Tries seeds from 1 upward until the first rand() after srand gives the wanted outcome.
        // The test rand() % 100 < 20 is the same one the support-prompt test replays. The seed is
        // searched for because rand sequences differ between C libraries.
        for (unsigned seed = 1;; ++seed) {
            std::srand(seed);
            if ((std::rand() % 100 < 20) == fires)
                return seed;
        }
    }

    // A loopback address where nothing listens: the update check fails at once.
    static QString unreachableVersionUrl()
    {
        // Binds any free port on localhost and releases it, so a connection there is refused
        // quickly. An empty string means listening failed, and the test treats that as a failure.
        QTcpServer server;
        if (!server.listen(QHostAddress::LocalHost))
            return QString();
        const quint16 port = server.serverPort();
        server.close();
        return QString("http://127.0.0.1:%1/version.txt").arg(port);
    }

private slots:
    void cleanup()
    {
        // Undoes the endpoint and timeout overrides, so the next row does not inherit them.
        Updates::setEndpointsForTesting(QString(), QString());
        Updates::setTimeoutForTesting(0);
        // Passing false closes the connection without opening it. This releases the file Startup
        // opened, so the temporary directory can be removed.
        if (QSqlDatabase::contains(QSqlDatabase::defaultConnection))
            QSqlDatabase::database(QSqlDatabase::defaultConnection, false).close();
        AppPaths::setRootForTesting(QString());
    }

    // Each row gives: whether this is a first start (no config), whether updates are on, whether
    // the seed makes the support prompt fire, and the exact list of titles.
    void boxesComeInOrderBeforeTheWindow_data()
    {
        QTest::addColumn<bool>("firstStart");
        QTest::addColumn<bool>("updates");
        QTest::addColumn<bool>("supportFires");
        QTest::addColumn<QStringList>("expected");

        // The four wizard boxes, in the order the script answers them below.
        const QStringList wizard = {"First use", "Please choose the *pcsx2*/cheats folder",
                                    "Do you want auto updates?", "Done"};
        QTest::newRow("first start, no updates")
            << true << false << true << wizard + QStringList{"Do you want to help me?"};
        QTest::newRow("first start, updates")
            << true << true << true
            << wizard + QStringList{"Do you want to help me?", "Update check failed"};
        // Options are written with updates off and the seed keeps the support prompt quiet, so no
        // box appears at all.
        QTest::newRow("later start, nothing to ask") << false << false << false << QStringList();
    }

    void boxesComeInOrderBeforeTheWindow()
    {
        QFETCH(bool, firstStart);
        QFETCH(bool, updates);
        QFETCH(bool, supportFires);
        QFETCH(QStringList, expected);

        QTemporaryDir root;
        AppPaths::setRootForTesting(root.path());
        // A later start is set up by creating config and writing the options beforehand. A first
        // start leaves the root empty.
        if (!firstStart) {
            QVERIFY(QDir(root.path()).mkdir("config"));
            QVERIFY(writeOptions("/games/pcsx2/cheats", updates).ok);
        }
        const QString versionUrl = unreachableVersionUrl();
        QVERIFY(!versionUrl.isEmpty());
        Updates::setEndpointsForTesting(versionUrl, "http://127.0.0.1/downloads/");
        Updates::setTimeoutForTesting(20000);

        OrderScript script;
        if (firstStart) {
            // Queued in wizard order: Ok, the folder path, Yes or No for updates, Ok.
            script.answer(QMessageBox::Ok)
                .answer(QString("/games/pcsx2/cheats"))
                .answer(updates ? QMessageBox::Yes : QMessageBox::No)
                .answer(QMessageBox::Ok);
        }
        // The returned window is owned here and destroyed at the end of the test.
        std::unique_ptr<MainWindow> window(Startup::start(seedWhereSupportPrompt(supportFires)));

        QCOMPARE(script.titles(), expected);
        // No box may appear over a visible main window. With i >= 4, the four wizard boxes come
        // before the database file exists, and the support and update boxes come after. The
        // later-start row has no steps at all.
        for (int i = 0; i < script.steps.size(); ++i) {
            const OrderScript::Step& step = script.steps.at(i);
            QVERIFY2(!step.mainWindowVisible, qPrintable(step.title));
            // The wizard runs before the database exists; the window's prompts after.
            QCOMPARE(step.databaseExists, i >= 4);
        }
        // The support prompt is at index 4 after the wizard, or at 0 without one. Its parent must
        // be the returned window, even though that window is still hidden.
        if (supportFires)
            QCOMPARE(script.shown.at(firstStart ? 4 : 0).parent, window.get());
        QVERIFY(window->isVisible());
        // Both paths end with the same stored cheats folder, and the update flag follows the row.
        QCOMPARE(readPath(), QString("/games/pcsx2/cheats"));
        QCOMPARE(readUpdate(), updates);
    }

    // A database that cannot be opened is said once, and the window still opens.
    void unusableDatabaseIsOneBox()
    {
        QTemporaryDir root;
        AppPaths::setRootForTesting(root.path());
        QVERIFY(QDir(root.path()).mkdir("config"));
        QVERIFY(writeOptions("/games/pcsx2/cheats", false).ok);
        // Opening then fails because the path is a directory.
        QVERIFY(QDir(root.path()).mkdir("database")); // a folder where the file belongs

        OrderScript script;
        std::unique_ptr<MainWindow> window(Startup::start(seedWhereSupportPrompt(false)));
        // Exactly one error box, and it names the full database path under the test root.
        QCOMPARE(script.titles(), QStringList({"An error has occurred"}));
        QVERIFY(script.shown.at(0).text.startsWith("Cannot open the database file " + root.path() +
                                                   "/database"));
        QVERIFY(window->isVisible());
    }
};

QTEST_MAIN(TestStartupOrder)
#include "tst_startuporder.moc"
