/*
 * Tests the .nkr side of the game list: importing files picked in a dialog or dropped on the list,
 * cutting overlong names, reaching the import from every entry, and exporting selected games to a
 * folder. LibraryWindow gives the window, its GameView, its status bar and a test folder; names()
 * lists the games shown and texts() the status bar texts. PromptScript feeds answers to the file
 * dialogs and records each box, so tests check titles, counts and texts in the order shown. The
 * fixture ADF1240C.nkr serves both as an import source and as the exact expected output of an
 * export.
 */
#include "app/data/AppPaths.h"
#include "app/data/DialogFolders.h"
#include "db/Database.h"
#include "library/GameView.h"
#include "library/MainWindow.h"
#include "support/data/Fixtures.h"
#include "support/data/TestFolder.h"
#include "support/ui/LibraryWindow.h"
#include "support/ui/PromptScript.h"

#include <QAction>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QtTest>

namespace {
QByteArray fixture()
{
    // The fixture holds one game, Example, with two cheats, as the drop and export counts below
    // show.
    return Fixtures::read("files/fixtures/ADF1240C.nkr");
}

int count(const QString& table)
{
    return TestFolder::count("SELECT COUNT(*) FROM " + table);
}
} // namespace

class TestNkrGameView : public QObject
{
    Q_OBJECT

private slots:
    void importThroughTheDialog()
    {
        LibraryWindow library;
        const QString good = library.folder.path("/example.nkr");
        const QString other = library.folder.path("/other.nkr");
        const QString empty = library.folder.path("/empty.nkr");
        QVERIFY(TestFolder::writeFile(good, fixture()));
        // One game with one cheat titled T, whose code line "1 2" is not a PCSX2 code, written
        // with CRLF line ends.
        QVERIFY(TestFolder::writeFile(other, "Name: Other\r\nCRC: 11111111\r\n\r\nT\r\n1 2\r\n"));
        QVERIFY(TestFolder::writeFile(empty, ""));
        QSignalSpy resets(library.view->model(), &QAbstractItemModel::modelReset);

        PromptScript script;
        // The three paths come back from the dialog in this order, and the empty file in the
        // middle is the one skipped.
        script.answer(QStringList{good, empty, other});
        library.view->importGame();

        const Prompt::Request dialog = script.shown.first();
        QCOMPARE(dialog.kind, Prompt::OpenFileNames);
        QCOMPARE(dialog.parent, library.view);
        QCOMPARE(dialog.title, QString("Please choose an .nkr file"));
        QCOMPARE(dialog.directory, DialogFolders::documents());
        QCOMPARE(dialog.filter, QString("*.nkr"));
        QCOMPARE(script.titles(),
                 (QStringList{"Please choose an .nkr file", "Files skipped", "Import finished"}));
        // "1 2" is no code PCSX2 runs: it is kept, and said.
        QCOMPARE(script.last(Prompt::Information).text,
                 QString("Imported 2 files: +2 games, +3 cheats, all added disabled.\n1 file was "
                         "skipped; the previous message says why.\n1 code line of the .nkr "
                         "files is not a code PCSX2 runs; it was imported as written (the cheat "
                         "dialog says what is wrong)."));
        QVERIFY(resets.count() >= 1); // the list is reloaded
        // The fixture and the other file give 2 games and 2 + 1 = 3 cheats.
        QCOMPARE(library.names(), (QStringList{"Example", "Other"}));
        QCOMPARE(count("Cheats"), 3);
        // Importing through the dialog leaves no status bar text, unlike a drop.
        QVERIFY(library.texts().isEmpty());
        // One message names the file that was skipped, and only that one.
        QCOMPARE(script.count(Prompt::Warning), 1);
        const QString text = script.last(Prompt::Warning).text;
        QVERIFY(text.contains(empty));
        QVERIFY(!text.contains(good) && !text.contains(other));

        // Cancelling the dialog does nothing.
        PromptScript cancel;
        library.view->importGame();
        QCOMPARE(cancel.shown.size(), 1);
        // The two games from the first import are still the only ones.
        QCOMPARE(count("Games"), 2);
    }

    // Names and titles longer than their column are stored cut, never whole, and the
    // summary says so.
    void overlongTextsAreCutAndTold()
    {
        LibraryWindow library;
        const QString path = library.folder.path("/long.nkr");
        // A 200-character name and a 300-character title. They are stored as 128 and 256
        // characters, and together they make the "2 names or titles".
        QVERIFY(TestFolder::writeFile(path, "Name: " + QByteArray(200, 'N') +
                                                "\nCRC: ADF1240C\n\n" + QByteArray(300, 'T') +
                                                "\n20B31721 24020002"));
        PromptScript script;
        script.answer(QStringList{path});
        library.view->importGame();
        QVERIFY(script.last(Prompt::Information)
                    .text.contains("2 names or titles were longer than NKR keeps"));
        QCOMPARE(TestFolder::rows("SELECT length(name) FROM Games"), QStringList{"128"});
        QCOMPARE(TestFolder::rows("SELECT length(desc) FROM Cheats"), QStringList{"256"});
    }

    void everyImportEntryOpensTheDialog()
    {
        LibraryWindow library;
        // The menu entry, the tool bar entry and the action named importAction all lead to the
        // same file dialog.
        for (const char* name : {"menuImportGameAction", "toolImportGameAction", "importAction"}) {
            PromptScript script;
            library.window->findChild<QAction*>(name)->trigger();
            QCOMPARE(script.titles(), QStringList{"Please choose an .nkr file"});
        }
    }

    void drop_data()
    {
        QTest::addColumn<QString>("name");  // the dropped file, in the test folder
        QTest::addColumn<bool>("imported"); // whether its game arrives
        // The upper-case .NKR and the accented name are still imported, and a .txt is not.
        QTest::newRow("upper-case extension") << "Le jeu é.NKR" << true;
        QTest::newRow("other files only") << "notes.txt" << false;
    }
    void drop()
    {
        QFETCH(QString, name);
        QFETCH(bool, imported);
        LibraryWindow library;
        const QString path = library.folder.path("/" + name);
        QVERIFY(TestFolder::writeFile(path, fixture()));
        PromptScript script;
        // An unrelated x.doc is dropped along with each file and is never mentioned.
        QVERIFY(library.drop(
            {QUrl::fromLocalFile(path), QUrl::fromLocalFile(library.folder.path("/x.doc"))}));

        // The import runs once the drop has returned.
        const QStringList expected =
            imported ? QStringList{"Importing " + path + "...", "_null"} : QStringList{"_null"};
        // QTRY waits because the import starts only after the drop returns. A drop that imports
        // shows "Importing <path>..." and then ends on "_null", while a drop with nothing to read
        // only sends "_null".
        QTRY_COMPARE(library.texts(), expected);
        QCOMPARE(library.names(), imported ? QStringList{"Example"} : QStringList());
        QCOMPARE(count("Cheats"), imported ? 2 : 0);
        // One more event pass lets a queued summary box appear before the titles are compared.
        QTest::qWait(0);
        // Only an import that had something to read ends with its summary.
        QCOMPARE(script.titles(), imported ? QStringList{"Import finished"} : QStringList());
    }

    void droppedFilesThatCannotBeReadAreNamedOnce()
    {
        LibraryWindow library;
        const QString empty = library.folder.path("/empty.nkr");
        const QString oneLine = library.folder.path("/one line.nkr");
        QVERIFY(TestFolder::writeFile(empty, ""));
        QVERIFY(TestFolder::writeFile(oneLine, "Name: Lonely\n"));
        PromptScript script;
        // An empty file, a non-local URL and a file with only a name line cannot be read, and all
        // three are named in a single warning.
        QVERIFY(library.drop({QUrl::fromLocalFile(empty), QUrl("https://example.org/game.nkr"),
                              QUrl::fromLocalFile(oneLine)}));
        QTRY_COMPARE(script.count(Prompt::Warning), 1);
        QCOMPARE(count("Games"), 0);
        QCOMPARE(library.texts().last(), QString("_null"));
        const QString text = script.last(Prompt::Warning).text;
        QVERIFY(text.contains(empty));
        QVERIFY(text.contains(oneLine));
        QVERIFY(text.contains("https://example.org/game.nkr"));
        QTest::qWait(0);
        QCOMPARE(script.titles(), (QStringList{"Files skipped", "Import finished"}));
        // All three count as skipped files in the summary.
        QCOMPARE(script.last(Prompt::Information).text,
                 QString("Imported 0 files: +0 games, +0 cheats, all added disabled.\n3 files were "
                         "skipped; the previous message says why."));
    }

    void exportSelectedGames()
    {
        LibraryWindow library;
        QVERIFY(dbInsertGame(Game("Example", "ADF1240C")));
        QVERIFY(dbInsertGame(Game("Zeta's", "11111111")));
        // Example gets one enabled and one disabled cheat, and Zeta's none. Both games are
        // exported, so the count is 2 cheats, the disabled one included.
        QVERIFY(dbInsertCheat(
            Cheat(0, "ADF1240C", "Unlimited money", "20B31721 24020002\n21F3129A 0000FFFF", true)));
        QVERIFY(dbInsertCheat(Cheat(0, "ADF1240C", "Second", "20B31721 24020002", false)));
        library.view->refresh();

        // Without a current row nothing is asked.
        {
            PromptScript script;
            library.view->exportGame();
            QVERIFY(script.shown.isEmpty());
        }

        QItemSelectionModel* selection = library.view->selectionModel();
        QAbstractItemModel* model = library.view->model();
        // Row 0 becomes current without changing the selection, and then rows 0 and 1 are selected
        // whole.
        selection->setCurrentIndex(model->index(0, 0), QItemSelectionModel::NoUpdate);
        selection->select(QItemSelection(model->index(0, 0), model->index(1, 1)),
                          QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
        const QString out = library.folder.path("/out");
        QVERIFY(QDir().mkdir(out));
        // An older file under an exported name is overwritten, so after the export it matches the
        // fixture.
        QVERIFY(TestFolder::writeFile(out + "/ADF1240C.nkr", "older file, replaced"));
        PromptScript script;
        script.answer(out);
        library.view->exportGame();

        const Prompt::Request dialog = script.shown.first();
        QCOMPARE(dialog.kind, Prompt::ExistingDirectory);
        QCOMPARE(dialog.title, QString("Please choose a folder"));
        QCOMPARE(dialog.directory, DialogFolders::documents());
        QCOMPARE(script.titles(), (QStringList{"Please choose a folder", "Export finished"}));
        QCOMPARE(script.last(Prompt::Information).text,
                 "Exported 2 games with 2 cheats to " + out + ".");
        QCOMPARE(QDir(out).entryList(QDir::Files), (QStringList{"11111111.nkr", "ADF1240C.nkr"}));
        QCOMPARE(TestFolder::readFile(out + "/ADF1240C.nkr"), fixture());
        // A game without cheats is written as its two header lines with no final newline.
        QCOMPARE(TestFolder::readFile(out + "/11111111.nkr"),
                 QByteArray("Name: Zeta's\nCRC: 11111111"));
        // The status bar names each game as it is exported, then ends on "_null".
        QCOMPARE(library.texts(), (QStringList{"Exporting Example [ADF1240C] ...",
                                               "Exporting Zeta's [11111111] ...", "_null"}));

        // A folder that cannot take the files: both games are named in one message.
        library.status->clear();
        PromptScript failing;
        failing.answer(library.folder.path("/no/such/folder"));
        library.view->exportGame();
        QCOMPARE(failing.count(Prompt::Critical), 1);
        // One error box names both games, and the summary counts them as not exported.
        QCOMPARE(failing.last(Prompt::Information).text,
                 "Exported 0 games with 0 cheats to " + library.folder.path("/no/such/folder") +
                     ".\n2 games were not exported; the previous message says why.");
        const QString text = failing.last(Prompt::Critical).text;
        QVERIFY(text.contains("Example [ADF1240C]"));
        QVERIFY(text.contains("Zeta's [11111111]"));
        QCOMPARE(library.texts().last(), QString("_null"));
    }
};

QTEST_MAIN(TestNkrGameView)
#include "tst_nkrgameview.moc"
