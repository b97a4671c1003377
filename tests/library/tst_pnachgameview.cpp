/*
 * Runs the library window's .pnach import from start to finish. Each test writes cheat files into
 * a temporary folder and scripts the answers of file dialogs and message boxes with PromptScript.
 * It then triggers a menu action or a drop and checks the Games and Cheats tables, the view's row
 * count and the texts of the prompts shown. games() and cheats() read the tables back in a fixed
 * order, so comparisons don't depend on insertion order. Tests that end an import also check that
 * no override cursor is left behind.
 */
#include "app/data/AppPaths.h"
#include "db/Database.h"
#include "library/GameView.h"
#include "library/MainWindow.h"
#include "support/data/Fixtures.h"
#include "support/data/TestFolder.h"
#include "support/ui/LibraryWindow.h"
#include "support/ui/ProgressWatch.h"
#include "support/ui/PromptScript.h"

#include <QAction>
#include <QDir>
#include <QProgressDialog>
#include <QSignalSpy>
#include <QtTest>

namespace {
// A file of the cheat collections: two sections, one line PCSX2 rejects.
const QByteArray collected = "gametitle=Devil May Cry 3\r\n"
                             "[Infinite Health]\r\n"
                             "author=someone\r\n"
                             "patch=1,EE,20B31721,extended,24020002\r\n"
                             "[Max Orbs]\r\n"
                             "patch=1,EE,0020A000,word,0000FFFF\r\n"
                             "patch=1,EE,zz,word,1\r\n";
// A one-section file, written both under a CRC name and under a name without one, so the same
// content is imported once and skipped once.
const QByteArray single = "gametitle=Okami\n[Sun]\npatch=1,EE,2000A000,extended,00000001\n";

QStringList games()
{
    // Ordered by crc, so "11111111" (Okami) always comes before "ADF1240C" in the expected lists.
    return TestFolder::rows("SELECT name, crc FROM Games ORDER BY crc");
}

QStringList cheats()
{
    // Ordered by id, so the expected rows follow the order of import: both sections of the
    // collected file, then the single one.
    return TestFolder::rows("SELECT crc, desc, lines, state FROM Cheats ORDER BY id");
}

// Writes the three files every import test reads under the test folder's sub: two games,
// one file without a CRC.
QStringList sampleFiles(const LibraryWindow& library, const QString& sub)
{
    const QString dir = library.folder.path(sub);
    // The subfolder checks that a folder import also finds files below the chosen folder, because
    // the folder-case rows expect Okami from deeper/.
    QDir().mkpath(dir + "/deeper");
    const QStringList paths{dir + "/SLUS-20964_ADF1240C.pnach", dir + "/deeper/11111111.pnach",
                            dir + "/notes.pnach"};
    TestFolder::writeFile(paths[0], collected);
    TestFolder::writeFile(paths[1], single);
    // notes.pnach has valid content but a name without a leading CRC, so the import skips it as a
    // whole instead of reading its lines.
    TestFolder::writeFile(paths[2], single);
    return paths;
}
} // namespace

class TestPnachGameView : public QObject
{
    Q_OBJECT

private slots:
    void importFromEveryEntry_data()
    {
        QTest::addColumn<QString>("action");
        // When true, the script answers with the folder path, which an ExistingDirectory dialog
        // returns, instead of the list of file paths.
        QTest::addColumn<bool>("folder"); // the entry asks for a folder, not for files
        QTest::newRow("Games menu, files") << "menuImportPnachAction" << false;
        QTest::newRow("context menu, files") << "importPnachAction" << false;
        QTest::newRow("Games menu, folder") << "menuImportPnachFolderAction" << true;
        QTest::newRow("context menu, folder") << "importPnachFolderAction" << true;
    }
    void importFromEveryEntry()
    {
        QFETCH(QString, action);
        QFETCH(bool, folder);
        LibraryWindow library;
        const QStringList files = sampleFiles(library, "/collection");
        PromptScript script;
        if (folder)
            script.answer(library.folder.path("/collection"));
        else
            script.answer(files);
        // trigger() returns only after the import and its message boxes have run, because the
        // scripted prompts answer at once.
        library.window->findChild<QAction*>(action)->trigger();

        // The dialog opens in the cheats folder.
        const Prompt::Request dialog = script.shown.first();
        QCOMPARE(dialog.parent, library.view);
        QCOMPARE(dialog.directory, library.folder.path("/cheats"));
        if (folder) {
            QCOMPARE(dialog.kind, Prompt::ExistingDirectory);
            QCOMPARE(dialog.title, QString("Please choose a folder of .pnach files"));
        } else {
            QCOMPARE(dialog.kind, Prompt::OpenFileNames);
            QCOMPARE(dialog.title, QString("Please choose .pnach files"));
            QCOMPARE(dialog.filter, QString("*.pnach"));
        }

        // Two games come from three files because notes.pnach is skipped.
        QCOMPARE(games(), (QStringList{"Okami|11111111", "Devil May Cry 3|ADF1240C"}));
        QCOMPARE(cheats(), (QStringList{"ADF1240C|Infinite Health|20B31721 24020002|",
                                        "ADF1240C|Max Orbs|2020A000 0000FFFF|",
                                        "11111111|Sun|2000A000 00000001|"}));
        QCOMPARE(library.view->model()->rowCount(), 2);

        // The skipped file and the rejected line in one message, then the summary.
        QCOMPARE(script.titles().mid(1), (QStringList{"Files skipped", "Import finished"}));
        const QString skipped = script.last(Prompt::Warning).text;
        QVERIFY(skipped.contains(files[2] + ": The file name does not start with the game's CRC."));
        QVERIFY(skipped.contains(files[0] + ", line 7: patch=1,EE,zz,word,1 ("));
        QVERIFY(!skipped.contains(files[1]));
        // The one description line not kept is "author=someone" in the Infinite Health section.
        QCOMPARE(script.last(Prompt::Information).text,
                 QString("Imported 2 files: +2 games, +3 cheats, all added disabled.\n1 file was "
                         "skipped and 1 line was left out; the previous message says why.\n1 "
                         "description line (author=, description=, comment=) was not kept: they "
                         "only describe a cheat."));
        QCOMPARE(QApplication::overrideCursor(), nullptr);

        // Cancelling the dialog does nothing.
        PromptScript cancel;
        library.window->findChild<QAction*>(action)->trigger();
        // A PromptScript with no answer makes the dialog return nothing, so the only prompt shown
        // is the dialog and nothing else is asked or reported.
        QCOMPARE(cancel.shown.size(), 1);

        // The same files again add nothing, and say so.
        PromptScript again;
        if (folder)
            again.answer(library.folder.path("/collection"));
        else
            again.answer(files);
        library.window->findChild<QAction*>(action)->trigger();
        // Importing the same files again leaves the count at 3, so cheats that are already there
        // are not added twice.
        QCOMPARE(cheats().size(), 3);
        QVERIFY(again.last(Prompt::Information)
                    .text.startsWith("Imported 2 files: +0 games, +0 cheats, all added disabled."));
    }

    void dropPnachBesideNkr()
    {
        LibraryWindow library;
        const QString nkr = library.folder.path("/example.nkr");
        QVERIFY(TestFolder::writeFile(nkr, Fixtures::read("files/fixtures/ADF1240C.nkr")));
        const QString dropped = library.folder.path("/dropped");
        QVERIFY(QDir().mkpath(dropped));
        QVERIFY(TestFolder::writeFile(dropped + "/11111111.pnach", single));
        const QString missing = library.folder.path("/missing.pnach");
        PromptScript script;
        // A drop mixes an .nkr file, a folder, a path that doesn't exist and a non-local URL. The
        // .nkr and the folder's .pnach are imported, and the other two are each reported as
        // skipped.
        QVERIFY(library.drop({QUrl::fromLocalFile(nkr), QUrl::fromLocalFile(dropped),
                              QUrl::fromLocalFile(missing), QUrl("https://example.org/x.pnach")}));

        // QTRY_ because the drop's import does not finish inside drop(); it ends later in the
        // event loop.
        QTRY_COMPARE(script.titles(), (QStringList{"Files skipped", "Import finished"}));
        QCOMPARE(games(), (QStringList{"Okami|11111111", "Example|ADF1240C"}));
        QCOMPARE(library.texts(),
                 (QStringList{"Importing " + nkr + "...",
                              "Importing " + dropped + "/11111111.pnach...", "_null"}));
        const QString skipped = script.last(Prompt::Warning).text;
        QVERIFY(skipped.contains(missing + ": It does not exist."));
        QVERIFY(
            skipped.contains("https://example.org/x.pnach: It is not a file on this computer."));
        // The 3 cheats are the one from the folder's .pnach plus those of the .nkr fixture. No
        // description-line sentence appears because neither file has such a line.
        QCOMPARE(script.last(Prompt::Information).text,
                 QString("Imported 2 files: +2 games, +3 cheats, all added disabled.\n2 files were "
                         "skipped; the previous message says why."));
        QCOMPARE(library.view->model()->rowCount(), 2);
    }

    // A long import shows its progress, and Cancel takes back all it added.
    void longImportCanBeCancelled()
    {
        LibraryWindow library;
        // A game and an enabled cheat added before the import let the test check that cancelling
        // removes only what the import added.
        QVERIFY(dbInsertGame(Game("Mine", "FFFFFFFF")));
        QVERIFY(dbInsertCheat(Cheat(0, "FFFFFFFF", "Kept", "20000000 00000001", true)));
        const QString many = library.folder.path("/many");
        QVERIFY(QDir().mkpath(many));
        // 200 files named by i as 8 hex digits (0 gives "00000000", 199 gives "000000c7"), so each
        // file is a different game and the import runs long enough to show its progress dialog.
        for (int i = 0; i < 200; ++i)
            QVERIFY(TestFolder::writeFile(many + QString("/%1.pnach").arg(i, 8, 16, QChar('0')),
                                          single));
        const QStringList before = games() + cheats();

        PromptScript script;
        script.answer(many);
        // With true, the watch presses Cancel on the progress dialog. The checks below then read
        // what it saw: a shown, window-modal dialog with a Cancel button and a busy cursor while
        // it ran.
        ProgressWatch watch(library.window.get(), true);
        library.window->findChild<QAction*>("menuImportPnachFolderAction")->trigger();

        QVERIFY(watch.found);
        QVERIFY(watch.shown);
        QVERIFY(watch.cancelled);
        QVERIFY(watch.busyCursor);
        QVERIFY(watch.cancelButton);
        QCOMPARE(watch.modality, Qt::WindowModal);
        // After Cancel the tables match the snapshot exactly, so none of the 200 games is kept and
        // the existing rows are untouched.
        QCOMPARE(games() + cheats(), before);
        QCOMPARE(script.titles(),
                 (QStringList{"Please choose a folder of .pnach files", "Import cancelled"}));
        QCOMPARE(script.last(Prompt::Information).text,
                 QString("The import was cancelled: nothing was added."));
        QCOMPARE(QApplication::overrideCursor(), nullptr);
        // The progress dialog must be destroyed, not just hidden, once the import ends.
        QVERIFY(!library.window->findChild<QProgressDialog*>());
        QCOMPARE(library.view->model()->rowCount(), 1);
    }
};

QTEST_MAIN(TestPnachGameView)
#include "tst_pnachgameview.moc"
