#include "app/data/DialogFolders.h"
#include "db/Database.h"
#include "library/GameView.h"
#include "library/MainWindow.h"
#include "library/MenuBar.h"
#include "support/data/TestFolder.h"
#include "support/ui/PromptScript.h"

#include <QAction>
#include <QDir>
#include <QtTest>
#include <memory>

namespace {
// The folder each entry's dialog opens on; its dialog is cancelled. The first game is
// current, for the export.
QString opensOn(MainWindow& window, const char* action)
{
    auto* view = window.findChild<GameView*>();
    view->setCurrentIndex(view->model()->index(0, 0));
    PromptScript script;
    if (QString(action) == "menuImportDatabaseAction")
        script.answer(QMessageBox::Yes); // the merge's caution comes first
    window.findChild<QAction*>(action)->trigger();
    return script.shown.isEmpty() ? QString() : script.shown.last().directory;
}
} // namespace

class TestDialogFolders : public QObject
{
    Q_OBJECT

    QByteArray m_home;
    QByteArray m_config;
    QTemporaryDir m_fakeHome;

private slots:
    // A home of its own, so that where the documents folder is does not depend on the
    // machine the tests run on.
    void initTestCase()
    {
        m_home = qgetenv("HOME");
        m_config = qgetenv("XDG_CONFIG_HOME");
        qputenv("HOME", m_fakeHome.path().toUtf8());
        qputenv("XDG_CONFIG_HOME", (m_fakeHome.path() + "/.config").toUtf8());
    }
    void cleanupTestCase()
    {
        qputenv("HOME", m_home);
        qputenv("XDG_CONFIG_HOME", m_config);
    }

    // Before anything was chosen: the documents folder, or the home folder without one;
    // never the program's own folder. For .pnach files, PCSX2's cheats folder.
    void firstTimeInTheUsersFolders()
    {
#ifndef Q_OS_LINUX
        QSKIP("the documents folder is found under $HOME on Linux only");
#endif
        TestFolder folder;
        folder.setCheatsFolder(folder.path("/cheats"));
        QVERIFY(QDir().mkpath(folder.path("/cheats")));
        QVERIFY(dbInsertGame(Game("Okami", "A1B2C3D4")));
        PromptScript quiet;
        MainWindow window;
        for (const char* action : {"menuImportGameAction", "exportAction"}) {
            QDir(m_fakeHome.path() + "/Documents").removeRecursively();
            QCOMPARE(opensOn(window, action), QDir(m_fakeHome.path()).absolutePath());
            QVERIFY(QDir().mkpath(m_fakeHome.path() + "/Documents"));
            QCOMPARE(opensOn(window, action), m_fakeHome.path() + "/Documents");
            QVERIFY(opensOn(window, action) != folder.root());
        }
        QCOMPARE(opensOn(window, "menuImportDatabaseAction"), m_fakeHome.path() + "/Documents");
        QCOMPARE(opensOn(window, "menuImportPnachAction"), folder.path("/cheats"));
    }

    // Each kind opens where it was last used, also after a restart, and the kinds do not
    // mix; a remembered folder that has gone gives way to the first-time folder.
    void eachKindOpensWhereItWasLastUsed_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<bool>("choosesFolder");
        QTest::newRow("import .nkr") << "menuImportGameAction" << false;
        QTest::newRow("import .pnach files") << "menuImportPnachAction" << false;
        QTest::newRow("import a .pnach folder") << "menuImportPnachFolderAction" << true;
        QTest::newRow("export") << "exportAction" << true;
        QTest::newRow("merge") << "menuImportDatabaseAction" << false;
    }
    void eachKindOpensWhereItWasLastUsed()
    {
        QFETCH(QString, action);
        QFETCH(bool, choosesFolder);
        TestFolder folder;
        folder.setCheatsFolder(folder.path("/cheats"));
        QVERIFY(QDir().mkpath(folder.path("/cheats")));
        const QString used = folder.path("/elsewhere/" + action);
        QVERIFY(QDir().mkpath(used));
        const QString chosenFile = used + "/nothing.txt"; // not a cheat file: skipped
        QVERIFY(TestFolder::writeFile(chosenFile, "x"));
        QVERIFY(dbInsertGame(Game("Okami", "A1B2C3D4")));
        const QString first =
            action.contains("Pnach") ? folder.path("/cheats") : DialogFolders::documents();
        {
            std::unique_ptr<PromptScript> quiet(new PromptScript);
            MainWindow window;
            quiet.reset();
            auto* view = window.findChild<GameView*>();
            view->setCurrentIndex(view->model()->index(0, 0));
            PromptScript script;
            if (action == "menuImportDatabaseAction")
                script.answer(QMessageBox::Yes);
            if (choosesFolder)
                script.answer(used);
            else if (action == "menuImportDatabaseAction")
                script.answer(chosenFile);
            else
                script.answer(QStringList{chosenFile});
            window.findChild<QAction*>(qPrintable(action))->trigger();
            QCOMPARE(opensOn(window, qPrintable(action)), used);
        }
        PromptScript quiet;
        MainWindow restarted;
        QCOMPARE(opensOn(restarted, qPrintable(action)), used);
        for (const char* other : {"menuImportGameAction", "menuImportPnachAction", "exportAction",
                                  "menuImportDatabaseAction"}) {
            const bool samekind = action == other || (action == "menuImportPnachFolderAction" &&
                                                      QString(other) == "menuImportPnachAction");
            if (!samekind)
                QVERIFY2(opensOn(restarted, other) != used, other);
        }
        QVERIFY(QDir(used).removeRecursively());
        QCOMPARE(opensOn(restarted, qPrintable(action)), first);
    }
};

QTEST_MAIN(TestDialogFolders)
#include "tst_dialogfolders.moc"
