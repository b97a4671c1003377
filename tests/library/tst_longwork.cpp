/*
 * Exercises long work and what it reports: the SummaryText sentences, Write all .pnach files, the
 * LongWork progress dialog and a cancelled database merge. Library builds a MainWindow over a
 * fresh application folder, addGames seeds the database, and each test fires a menu action by its
 * object name. PromptScript records the boxes and dialogs shown while it lives. ProgressWatch
 * records how the progress dialog looked and cancels it. The tests then judge the cancel by the
 * rows and files left behind.
 */
#include "app/ui/LongWork.h"
#include "app/ui/SummaryText.h"
#include "db/Database.h"
#include "files/PnachWriter.h"
#include "library/GameView.h"
#include "library/MainWindow.h"
#include "library/MenuBar.h"
#include "support/data/SecondDatabase.h"
#include "support/data/TestFolder.h"
#include "support/ui/ProgressWatch.h"
#include "support/ui/PromptScript.h"

#include <QAction>
#include <QDir>
#include <QProgressDialog>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QtTest>
#include <memory>

namespace {
// A .pnach that NKR did not write; Write all must leave it byte for byte as written here.
const QByteArray foreign = "gametitle=Okami\n[Sun]\npatch=1,EE,2000A000,extended,00000001\n";

// The main window over a fresh application folder with a cheats folder.
struct Library
{
    // The cheats folder exists and is set before the window is built, because the window reads the
    // setting as it starts. The quiet script answers any start-up prompt and ends with the
    // constructor.
    Library()
    {
        QDir().mkpath(cheats);
        folder.setCheatsFolder(cheats);
        PromptScript quiet;
        window = std::make_unique<MainWindow>();
    }

    void trigger(const char* action) const { window->findChild<QAction*>(action)->trigger(); }

    // Declared in this order so that folder exists when cheats is computed from it. Declaring
    // window last also means it is destroyed before the folder it uses.
    TestFolder folder;
    const QString cheats = folder.path("/cheats");
    std::unique_ptr<MainWindow> window;
};

// Adds games with the given crcs in one transaction, each with one enabled cheat.
void addGames(const QStringList& crcs)
{
    // Each crc gets a game named "Game <crc>" and one enabled cheat with the same code, so Write
    // all gives one file per game and one cheat per file.
    QSqlDatabase db = databaseConnection();
    db.transaction();
    for (const QString& crc : crcs) {
        QVERIFY(dbInsertGame(Game("Game " + crc, crc)));
        QVERIFY(dbInsertCheat(Cheat(0, crc, "Cheat of " + crc, "20B31721 24020002", true)));
    }
    db.commit();
}

int count(const QString& table)
{
    return TestFolder::count("SELECT COUNT(*) FROM " + table);
}
} // namespace

class TestLongWork : public QObject
{
    Q_OBJECT

private slots:
    void summaryTexts_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("expected");
        // SummaryText groups digits by threes with commas: 1234567 becomes 1,234,567.
        QTest::newRow("thousands") << SummaryText::number(1234567) << "1,234,567";
        QTest::newRow("merge") << SummaryText::merged(10000, 100000, "/app/fusion/database_x")
                               << "+10,000 games, +100,000 cheats, all added disabled.\n\nYour "
                                  "database as it was before the merge is kept as\n"
                                  "/app/fusion/database_x";
        QTest::newRow("saved one")
            << SummaryText::saved(1, "/c/A.pnach") << "Saved 1 cheat to /c/A.pnach";
        QTest::newRow("saved many")
            << SummaryText::saved(1500, "/c/A.pnach") << "Saved 1,500 cheats to /c/A.pnach";
        // Zero cheats gives a sentence of its own rather than "Saved 0 cheats".
        QTest::newRow("saved none")
            << SummaryText::saved(0, "/c/A.pnach") << "/c/A.pnach now holds no cheat";
        // As these rows show, the first number of imported() is the files, the third the games,
        // the fourth the cheats and the fifth the lines left out. A fifth number above zero adds
        // the second sentence.
        QTest::newRow("import, nothing found")
            << SummaryText::imported(0, 0, 0, 0, 0) << "No file to import was found.";
        QTest::newRow("import, all read")
            << SummaryText::imported(1, 0, 1, 2000, 0)
            << "Imported 1 file: +1 game, +2,000 cheats, all added disabled.";
        QTest::newRow("import, lines left out")
            << SummaryText::imported(3, 0, 0, 4, 2)
            << "Imported 3 files: +0 games, +4 cheats, all added disabled.\n2 lines were left "
               "out; the previous message says why.";
    }
    void summaryTexts()
    {
        QFETCH(QString, text);
        QFETCH(QString, expected);
        QCOMPARE(text, expected);
    }

    void writeAllCountsAndLeavesForeignFilesAlone()
    {
        Library library;
        // ADF1240C gets two enabled cheats, 11111111 one enabled and one disabled, 22222222 only a
        // disabled one, 33333333 a foreign file and 44444444 a folder in the file's place.
        // Expected: 2 files written (ADF1240C, 11111111) with 2 + 1 = 3 cheats, no file for
        // 22222222, the foreign file listed and the blocked one failed.
        addGames({"ADF1240C", "11111111", "33333333", "44444444"});
        QVERIFY(dbInsertCheat(Cheat(0, "ADF1240C", "Second", "20B31722 24020002", true)));
        QVERIFY(dbInsertCheat(Cheat(0, "11111111", "Off", "20B31722 24020002", false)));
        QVERIFY(dbInsertGame(Game("Nothing enabled", "22222222")));
        QVERIFY(dbInsertCheat(Cheat(0, "22222222", "Off", "20B31722 24020002", false)));
        const QString foreignPath = library.cheats + "/33333333.pnach";
        QVERIFY(TestFolder::writeFile(foreignPath, foreign));
        // A folder under the file's name: the writer cannot replace it.
        QVERIFY(QDir().mkdir(library.cheats + "/44444444.pnach"));

        PromptScript script;
        library.trigger("menuWriteAllAction");

        QCOMPARE(script.titles(), QStringList{"Write all finished"});
        const QString text = script.last(Prompt::Information).text;
        QVERIFY2(text.startsWith("Wrote 2 .pnach files with 3 cheats to " + library.cheats +
                                 ".\n\nThese files were not written by NKR and were left as they "
                                 "are (Save & Quit in the game's cheat window offers to import "
                                 "or replace them):\n" +
                                 foreignPath + "\n\nThese files could not be written:\n" +
                                 library.cheats + "/44444444.pnach: "),
                 qPrintable(text));
        QCOMPARE(TestFolder::readFile(foreignPath), foreign);
        for (const char* crc : {"ADF1240C", "11111111"})
            QVERIFY(isWrittenByNkr(library.cheats + "/" + crc + ".pnach"));
        QVERIFY(TestFolder::readFile(library.cheats + "/ADF1240C.pnach").contains("//Second\n"));
        // Disabled cheats stay out of the written file.
        QVERIFY(!TestFolder::readFile(library.cheats + "/11111111.pnach").contains("//Off\n"));
        QVERIFY(!QFile::exists(library.cheats + "/22222222.pnach"));
        // Write all leaves no file in the application's fusion folder, where the merge keeps its
        // copy of the old database.
        QVERIFY(QDir(library.folder.path("/fusion")).entryList(QDir::Files).isEmpty());
    }

    void writeAllSaysWhyNothingWasWritten()
    {
        // The three refusals are checked in turn: no enabled cheat at all, then an empty cheats
        // folder setting, then a folder that does not exist.
        Library library;
        {
            PromptScript script;
            library.trigger("menuWriteAllAction");
            QCOMPARE(script.titles(), QStringList{"Nothing to write"});
        }
        addGames({"ADF1240C"});
        library.folder.setCheatsFolder("");
        {
            PromptScript script;
            library.trigger("menuWriteAllAction");
            QCOMPARE(script.titles(), QStringList{"Cannot write the cheat files"});
            QVERIFY(script.last(Prompt::Critical).text.contains("not set"));
        }
        library.folder.setCheatsFolder(library.folder.path("/gone"));
        {
            PromptScript script;
            library.trigger("menuWriteAllAction");
            QCOMPARE(script.last(Prompt::Critical).text,
                     "The PCSX2 cheats folder " + library.folder.path("/gone") +
                         " does not exist. Choose another one in the settings.");
        }
    }

    // Cancel stops between two files: those written are complete, the rest untouched.
    void writeAllStopsBetweenFiles()
    {
        Library library;
        QStringList crcs;
        // Eight upper-case hex digits: 0 gives 00000000 and 199 gives 000000C7.
        for (int i = 0; i < 200; ++i)
            crcs << QString("%1").arg(i, 8, 16, QChar('0')).toUpper();
        addGames(crcs);
        PromptScript script;
        ProgressWatch watch(library.window.get(), true);
        library.trigger("menuWriteAllAction");

        QVERIFY(watch.shown && watch.cancelled && watch.busyCursor && watch.cancelButton);
        QCOMPARE(watch.modality, Qt::WindowModal);
        QCOMPARE(watch.title, QString("Write all .pnach files"));
        const QStringList written = QDir(library.cheats).entryList(QDir::Files);
        // Some files were written but not all, so the cancel came between the first file and the
        // last.
        QVERIFY(!written.isEmpty() && written.size() < crcs.size());
        // Each game's only code ends in 24020002, so a file ending there was written whole.
        for (const QString& name : written)
            QVERIFY(TestFolder::readFile(library.cheats + "/" + name).endsWith("24020002\n"));
        // With one cheat per game, the file count and the cheat count are the same number, and the
        // games not written are 200 minus that number.
        QCOMPARE(script.last(Prompt::Information).text,
                 "Wrote " + SummaryText::number(written.size()) + " .pnach files with " +
                     SummaryText::number(written.size()) + " cheats to " + library.cheats +
                     ".\nStopped: " + SummaryText::number(crcs.size() - written.size()) +
                     " games were not written.");
        // After the cancel, the busy cursor is gone and the dialog no longer exists.
        QCOMPARE(QApplication::overrideCursor(), nullptr);
        QVERIFY(!library.window->findChild<QProgressDialog*>());
    }

    // Work that is long from its start shows its dialog at once, with a bar that moves by
    // itself until the work can say how far it is.
    void busyWorkShowsAtOnce()
    {
        QWidget window;
        // The interval is set through the class, so it is put back after the block to keep it from
        // reaching later tests.
        LongWork::setUpdateIntervalForTesting(0);
        {
            LongWork work(&window, "Import a database", "Backing up...", 1, true);
            work.showBusyNow();
            auto* dialog = window.findChild<QProgressDialog*>("progressDialog");
            QVERIFY(dialog);
            // A maximum of 0 is QProgressDialog's busy mode, the bar that moves by itself.
            QCOMPARE(dialog->maximum(), 0);
            // QTRY polls, since the dialog becomes visible only after events are processed.
            QTRY_VERIFY(work.step(0) && dialog->isVisible());
            work.setMaximum(10);
            // Once setMaximum gives a range, step moves the bar to the given value and can replace
            // the label.
            QVERIFY(work.step(4, "Adding..."));
            QCOMPARE(dialog->maximum(), 10);
            QCOMPARE(dialog->value(), 4);
            QCOMPARE(dialog->labelText(), QString("Adding..."));
        }
        LongWork::setUpdateIntervalForTesting(-1);
        // Leaving the block destroyed the LongWork, and its dialog went with it.
        QVERIFY(!window.findChild<QProgressDialog*>());
    }

    // The merge shows its progress; Cancel rolls the whole merge back and says so.
    void mergeCanBeCancelled()
    {
        Library library;
        addGames({"FFFFFFFF"});
        const QString second = library.folder.path("/second.db");
        QList<SecondDatabase::Row> rows;
        // 40,000 cheats spread over 500 crcs (i % 500), each with its own address 0x20000000 + i,
        // so the merge runs long enough to be cancelled.
        for (int i = 0; i < 40000; ++i)
            rows << SecondDatabase::Row{QString("%1").arg(i % 500, 8, 16, QChar('0')),
                                        "Cheat " + QString::number(i),
                                        QString("%1 00000001").arg(0x20000000 + i, 8, 16), "x"};
        QVERIFY(SecondDatabase::make(second, {}, rows));

        PromptScript script;
        // The first answer goes to the question, and the second goes to the file dialog that asks
        // for the database.
        script.answer(QMessageBox::Yes).answer(second);
        ProgressWatch watch(library.window.get(), true);
        library.trigger("menuImportDatabaseAction");

        QVERIFY(watch.shown && watch.cancelled && watch.busyCursor && watch.cancelButton);
        QCOMPARE(watch.modality, Qt::WindowModal);
        // Only the game and cheat from addGames remain, so the whole merge was rolled back.
        QCOMPARE(count("Games"), 1);
        QCOMPARE(count("Cheats"), 1);
        QCOMPARE(script.titles().last(), QString("Merge cancelled"));
        QCOMPARE(script.last(Prompt::Information).text,
                 QString("The merge was cancelled, so nothing was added to your database."));
        QCOMPARE(QApplication::overrideCursor(), nullptr);
        QVERIFY(!library.window->findChild<QProgressDialog*>());
    }
};

QTEST_MAIN(TestLongWork)
#include "tst_longwork.moc"
