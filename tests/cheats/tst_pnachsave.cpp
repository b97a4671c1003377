/*
 * Tests saving one game's cheats to its pnach file in the cheats folder, through CheatView with
 * scripted or real answers to its prompts. When the existing file fails the isWrittenByNkr check,
 * the view asks first. Depending on the answer, it imports that file's cheats as one undoable
 * step, copies the file into the fusion folder, and writes, or it does nothing. Other tests cover
 * the other loaded files of the game, enabled code lines that are rejected, and the main window's
 * status bar after Save & Quit. Each test builds a Library, opens a view, sets the answers, then
 * saves and checks database rows, files on disk and the prompts in the order shown.
 */
#include "cheats/CheatView.h"
#include "cheats/CheatWindow.h"
#include "db/Database.h"
#include "files/PnachFolder.h"
#include "files/PnachWriter.h"
#include "library/GameView.h"
#include "library/MainWindow.h"
#include "library/StatusBar.h"
#include "support/data/EmulatorModel.h"
#include "support/data/TestFolder.h"
#include "support/ui/ModalHandler.h"
#include "support/ui/PromptScript.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QMessageBox>
#include <QRegularExpression>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QUndoStack>
#include <QtTest>
#include <memory>

namespace {
// Its crc ADF1240C is also spelled out by hand in the tests: the target ADF1240C.pnach, the backup
// pattern ADF1240C_* and the folder helpers.
const Game game("Example", "ADF1240C");
// Someone else's file for the game, as the cheat collections write them.
const QByteArray foreign = "gametitle=Devil May Cry 3\n[Infinite Orbs]\n"
                           "patch=1,EE,0020A000,word,0000FFFF\n";

// A fresh application folder with its cheats folder and the game with one enabled cheat.
struct Library
{
    // The cheats folder is made before it is set, and the game is stored before its cheat, so
    // titles() starts as {"Max HP|x"}: one cheat, enabled.
    Library()
    {
        QDir().mkpath(cheats);
        folder.setCheatsFolder(cheats);
        QVERIFY(dbInsertGame(game));
        QVERIFY(dbInsertCheat(Cheat(0, game.getCrc(), "Max HP", "20B31721 24020002", true)));
    }

    // Matches ADF1240C_* so only this game's backups count; a missing fusion folder lists as
    // empty, which the tests read as "no backup made".
    QStringList backups() const
    {
        return QDir(folder.path("/fusion")).entryList({"ADF1240C_*"}, QDir::Files);
    }

    // Declared first on purpose: members are initialised in declaration order, and cheats and
    // target are built from folder.
    TestFolder folder;
    const QString cheats = folder.path("/cheats");
    const QString target = cheats + "/ADF1240C.pnach";
};

// Each cheat as "desc|state" in id order: an enabled cheat reads "Max HP|x", a disabled import
// "Infinite Orbs|".
QStringList titles()
{
    return TestFolder::rows("SELECT desc, state FROM Cheats ORDER BY id");
}

// Sorts a copy, so the comparison does not depend on the order the directory lists files in.
QStringList sorted(QStringList list)
{
    list.sort();
    return list;
}
} // namespace

class TestPnachSave : public QObject
{
    Q_OBJECT

private slots:
    // Yes imports the old file's cheats and then writes, No writes over it without importing, and
    // Cancel leaves everything alone.
    void foreignFileIsNeverReplacedUnasked_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("written");
        QTest::addColumn<bool>("imported");
        QTest::newRow("import first") << int(QMessageBox::Yes) << true << true;
        QTest::newRow("overwrite") << int(QMessageBox::No) << true << false;
        QTest::newRow("cancel") << int(QMessageBox::Cancel) << false << false;
    }
    void foreignFileIsNeverReplacedUnasked()
    {
        QFETCH(int, answer);
        QFETCH(bool, written);
        QFETCH(bool, imported);
        Library library;
        QVERIFY(TestFolder::writeFile(library.target, foreign));
        CheatView view(nullptr, game);
        QSignalSpy done(&view, &CheatView::done);
        QSignalSpy status(&view, &CheatView::writeToStatusbar);
        PromptScript script;
        script.answer(QMessageBox::StandardButton(answer));
        view.saveCheats();

        // The first prompt must be the three-way question, parented to the view, with Yes as the
        // default button.
        const Prompt::Request question = script.shown.first();
        QCOMPARE(question.kind, Prompt::Question);
        QCOMPARE(question.parent, &view);
        QCOMPARE(question.title, QString("File not written by NKR"));
        QVERIFY(question.text.startsWith(library.target + "\n\nwas not written by NKR"));
        QCOMPARE(question.buttons, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        QCOMPARE(question.defaultButton, QMessageBox::Yes);

        // done fires only when the file was written; an import adds the old file's one cheat after
        // Max HP, disabled (empty state).
        QCOMPARE(done.count(), written ? 1 : 0);
        const QStringList stored =
            imported ? QStringList{"Max HP|x", "Infinite Orbs|"} : QStringList{"Max HP|x"};
        QCOMPARE(titles(), stored);
        if (!written) {
            // Nothing happened: the file, the fusion folder and the window are as they were.
            QCOMPARE(script.titles(), QStringList{"File not written by NKR"});
            QCOMPARE(TestFolder::readFile(library.target), foreign);
            QVERIFY(library.backups().isEmpty());
            QCOMPARE(status.count(), 0);
            return;
        }
        QVERIFY(::isWrittenByNkr(library.target));
        QVERIFY(TestFolder::readFile(library.target).contains("//Max HP\n"));
        QCOMPARE(status.count(), 1);
        QCOMPARE(status.first().first().toString(), "Saved 1 cheat to " + library.target);

        // The old file is kept whole in the application folder, and the message names it.
        const QStringList backups = library.backups();
        // One backup named crc, eight date digits and six time digits; its bytes must equal the
        // foreign file exactly.
        QCOMPARE(backups.size(), 1);
        QVERIFY(
            QRegularExpression("^ADF1240C_\\d{8}_\\d{6}\\.pnach$").match(backups[0]).hasMatch());
        const QString backup = library.folder.path("/fusion/") + backups[0];
        QCOMPARE(TestFolder::readFile(backup), foreign);
        QCOMPARE(script.titles(), (QStringList{"File not written by NKR", "Cheat file saved"}));
        const QString saved = script.last(Prompt::Information).text;
        QVERIFY(saved.startsWith("Saved 1 cheat to " + library.target + ".\n\n"));
        QVERIFY(saved.contains("The old file was kept as " + backup + "."));
        QCOMPARE(saved.contains("Imported 1 cheat from the old file. They were added disabled"),
                 imported);

        // The file is NKR's now: the next save asks nothing.
        PromptScript again;
        view.saveCheats();
        QVERIFY(again.shown.isEmpty());
        QCOMPARE(done.count(), 2);
        // Still one backup: replacing NKR's own file makes no new copy.
        QCOMPARE(library.backups().size(), 1);
    }

    // The banner is recognised only on the second line and only with exactly 58 stars; CR LF line
    // ends and a missing final line end still count.
    void isWrittenByNkr_data()
    {
        QTest::addColumn<QByteArray>("bytes"); // empty: no file at all
        QTest::addColumn<bool>("nkr");
        const QByteArray stars = "comment=" + QByteArray(58, '*');
        const QByteArray generated =
            "comment=** Generated By NKR. You can download it here for free: **";
        QTest::newRow("NKR's banner")
            << "gametitle= X [ADF1240C]\n" + stars + "\n" + generated + "\n"
            << true;
        QTest::newRow("CR LF, no final line end")
            << "gametitle= X\r\n" + stars + "\r\n" + generated << true;
        QTest::newRow("someone else's file") << foreign << false;
        QTest::newRow("banner one line down")
            << "gametitle= X\n\n" + stars + "\n" + generated + "\n"
            << false;
        QTest::newRow("57 stars") << "gametitle= X\ncomment=" + QByteArray(57, '*') + "\n" +
                                         generated + "\n"
                                  << false;
        QTest::newRow("no file") << QByteArray() << false;
    }
    void isWrittenByNkr()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(bool, nkr);
        TestFolder folder;
        const QString path = folder.path("/ADF1240C.pnach");
        // An empty row writes nothing, so the check runs on a path with no file and must answer
        // false.
        if (!bytes.isEmpty())
            QVERIFY(TestFolder::writeFile(path, bytes));
        QCOMPARE(::isWrittenByNkr(path), nkr);

        // And what the writer itself writes is NKR's.
        folder.setCheatsFolder(folder.root());
        QVERIFY(writePnachFile(game).ok);
        QVERIFY(::isWrittenByNkr(path));
    }

    // Another program reading the library keeps the import from being stored: the save
    // stops, the old file stays, and the reason is said.
    // The cheats imported from the old file are one step of the window's undo stack:
    // undone, the library is as before the import; redone, as after it.
    void importOfTheOldFileIsOneStepToUndo()
    {
        Library library;
        QVERIFY(TestFolder::writeFile(library.target, foreign));
        // quote(state) keeps NULL apart from an empty string, so undo must restore each state
        // exactly, not just what it looks like.
        const QString all = "SELECT id, crc, desc, lines, quote(state) FROM Cheats ORDER BY id";
        const QStringList before = TestFolder::rows(all);
        CheatView view(nullptr, game);
        PromptScript script;
        script.answer(QMessageBox::Yes);
        // Yes imports before writing; the import must leave exactly one command on the view's undo
        // stack.
        QVERIFY(view.writeCheats());
        QUndoStack* stack = view.undoStack();
        QCOMPARE(stack->count(), 1);
        QCOMPARE(stack->undoText(), QString("Import the old file"));
        const QStringList after = TestFolder::rows(all);
        QVERIFY(after.size() > before.size());
        stack->undo();
        QCOMPARE(TestFolder::rows(all), before);
        stack->redo();
        QCOMPARE(TestFolder::rows(all), after);
    }

    void importThatIsNotStoredStopsTheSave()
    {
        Library library;
        QVERIFY(TestFolder::writeFile(library.target, foreign));
        const QStringList before = titles();
        // A second connection to the same database file; the open read transaction below is what
        // this test relies on to make the import's write fail.
        QSqlDatabase reader = QSqlDatabase::addDatabase("QSQLITE", "reader");
        reader.setDatabaseName(library.folder.path("/database"));
        QVERIFY(reader.open());
        {
            QSqlQuery hold(reader);
            QVERIFY(hold.exec("BEGIN"));
            // Stepping to the first row starts the read inside the transaction, not just the
            // BEGIN.
            QVERIFY(hold.exec("SELECT COUNT(*) FROM Cheats") && hold.next());

            CheatView view(nullptr, game);
            PromptScript script;
            script.answer(QMessageBox::Yes);
            QVERIFY(!view.writeCheats());
            QCOMPARE(script.titles(), (QStringList{"File not written by NKR", "Import failed"}));
            QVERIFY(script.last(Prompt::Critical).text.contains("the file is unchanged"));
            // Ends the read before the view and script leave scope.
            QVERIFY(hold.exec("ROLLBACK"));
        }
        reader.close();
        // Every copy of the connection must be released before removeDatabase, or Qt reports it
        // still in use.
        reader = QSqlDatabase();
        QSqlDatabase::removeDatabase("reader");
        QCOMPARE(TestFolder::readFile(library.target), foreign);
        QCOMPARE(titles(), before);
    }

    // Counted as loaded: the crc in any case, alone or after a prefix and underscore, or followed
    // by an underscore suffix. Not counted: a longer or shorter crc, another crc, a .bak name or a
    // folder.
    void otherFilesPcsx2LoadsAreNamed()
    {
        Library library;
        for (const char* name :
             {"SLUS-20964_ADF1240C.pnach", "adf1240c_60fps.pnach", "adf1240c.pnach",
              "XADF1240C.pnach", "11111111.pnach", "SLUS-20964_11111111.pnach",
              "ADF1240C.pnach.bak", "ADF1240.pnach"})
            QVERIFY(TestFolder::writeFile(library.cheats + "/" + name, foreign));
        QVERIFY(QDir().mkdir(library.cheats + "/ADF1240C_folder.pnach"));
        const QStringList loaded{"SLUS-20964_ADF1240C.pnach", "adf1240c.pnach",
                                 "adf1240c_60fps.pnach"};

        CheatView view(nullptr, game);
        PromptScript script;
        script.answer(QMessageBox::No);
        // With no own file there is no three-way question; the only prompt lists the other files
        // and is answered No.
        view.saveCheats(); // NKR's own file does not exist yet: nothing to ask
        QCOMPARE(sorted(PnachFolder::otherLoadedFiles(library.cheats, "ADF1240C")), loaded);
        QCOMPARE(script.titles(), QStringList{"Other files of this game"});
        const QString text = script.last(Prompt::Question).text;
        QVERIFY(text.contains("Their lines outside sections run too"));
        for (const QString& name : loaded)
            QVERIFY2(text.contains(name), qPrintable(name));
        // Each rejected name must be absent from the question, including the folder that ends in
        // .pnach.
        QVERIFY(!text.contains("XADF1240C") && !text.contains("11111111") &&
                !text.contains(".bak") && !text.contains("ADF1240.pnach") &&
                !text.contains("ADF1240C_folder"));
        QVERIFY(!text.contains("old file"));

        // Taken over in one step: their cheats come in as they ran, the files go.
        script.answer(QMessageBox::Yes);
        view.saveCheats();
        QVERIFY(PnachFolder::otherLoadedFiles(library.cheats, "ADF1240C").isEmpty());
        QCOMPARE(script.titles().last(), QString("Take-over finished"));
        // The enabled cheats of the game must match what the files ran before, as EmulatorModel
        // computes both.
        QCOMPARE(EmulatorModel::ticked("ADF1240C"), EmulatorModel::run(library.cheats, "ADF1240C"));
    }

    void backupNamesNeverCollide()
    {
        Library library;
        QVERIFY(TestFolder::writeFile(library.target, foreign));
        // A fixed moment makes the name predictable; a second backup at the same second gets a _2
        // suffix instead of replacing the first.
        const QDateTime when(QDate(2021, 3, 15), QTime(14, 30, 5));
        const Result first = PnachFolder::backUp(library.target, "ADF1240C", when);
        const Result second = PnachFolder::backUp(library.target, "ADF1240C", when);
        QVERIFY(first.ok && second.ok);
        QCOMPARE(first.path, library.folder.path("/fusion/ADF1240C_20210315_143005.pnach"));
        QCOMPARE(second.path, library.folder.path("/fusion/ADF1240C_20210315_143005_2.pnach"));
        QCOMPARE(TestFolder::readFile(second.path), foreign);

        // A backup that cannot be made stops the save: the old file stays as it was.
        QVERIFY(QDir(library.folder.path("/fusion")).removeRecursively());
        QVERIFY(TestFolder::writeFile(library.folder.path("/fusion"), "a file, not a folder"));
        CheatView view(nullptr, game);
        QSignalSpy done(&view, &CheatView::done);
        PromptScript script;
        // No skips the import, so the backup is the only step that can fail here.
        script.answer(QMessageBox::No);
        view.saveCheats();
        QCOMPARE(script.titles(), (QStringList{"File not written by NKR", "Backup failed"}));
        QVERIFY(script.last(Prompt::Critical).text.contains("Nothing was saved"));
        QCOMPARE(TestFolder::readFile(library.target), foreign);
        QCOMPARE(done.count(), 0);
    }

    void rejectedLinesAreNamedBeforeWriting_data()
    {
        QTest::addColumn<int>("answer");
        QTest::newRow("write anyway") << int(QMessageBox::Yes);
        QTest::newRow("go back") << int(QMessageBox::No);
    }
    void rejectedLinesAreNamedBeforeWriting()
    {
        QFETCH(int, answer);
        Library library;
        // Only the second line of Moon jump is rejected, because G is not hexadecimal; Off has
        // junk code but is disabled, so it must not be listed.
        QVERIFY(dbInsertCheat(
            Cheat(0, game.getCrc(), "Moon jump", "20B31721 24020002\n20B3172G 24020002", true)));
        QVERIFY(dbInsertCheat(Cheat(0, game.getCrc(), "Off", "junk", false)));
        CheatView view(nullptr, game);
        QSignalSpy done(&view, &CheatView::done);
        PromptScript script;
        script.answer(QMessageBox::StandardButton(answer));
        view.saveCheats();

        QVERIFY(!script.shown.isEmpty());
        const Prompt::Request warning = script.shown.first();
        QCOMPARE(warning.kind, Prompt::Warning);
        QCOMPARE(warning.title, QString("Codes PCSX2 rejects"));
        QCOMPARE(warning.text,
                 QString("PCSX2 will not run these lines of enabled cheats as they are:\n\nMoon "
                         "jump: Line 2: 20B3172G 24020002 (address not hexadecimal)\n\nWrite the "
                         "file "
                         "anyway?"));
        QCOMPARE(warning.buttons, QMessageBox::Yes | QMessageBox::No);
        // No is the default, so accepting the box without choosing writes nothing.
        QCOMPARE(warning.defaultButton, QMessageBox::No);
        const bool written = answer == QMessageBox::Yes;
        QCOMPARE(done.count(), written ? 1 : 0);
        QCOMPARE(QFile::exists(library.target), written);
        // Just the warning: with no old file replaced, no saved box follows, and going back asks
        // nothing more.
        QCOMPARE(script.shown.size(), 1);
    }

    // The status bar of the main window says what Save & Quit wrote, and keeps saying it.
    void statusBarSaysWhatWasWritten_data()
    {
        QTest::addColumn<bool>("enabled");
        QTest::newRow("cheats enabled") << true;
        QTest::newRow("none enabled") << false;
    }
    void statusBarSaysWhatWasWritten()
    {
        QFETCH(bool, enabled);
        Library library;
        QVERIFY(dbInsertCheat(Cheat(0, game.getCrc(), "Orbs", "20B31722 24020002", true)));
        // Ids 1 and 2 are Max HP and Orbs; toggling both leaves the game with no enabled cheat.
        if (!enabled)
            QVERIFY(dbToggleCheat(1) && dbToggleCheat(2));
        std::unique_ptr<MainWindow> window;
        {
            // Catches any prompt while the main window is built, so construction cannot stop on
            // one.
            PromptScript quiet;
            window = std::make_unique<MainWindow>();
        }
        auto* view = window->findChild<GameView*>();
        // Makes the first game row current, so manageCheats opens that game's cheat window.
        view->selectionModel()->setCurrentIndex(view->model()->index(0, 0),
                                                QItemSelectionModel::SelectCurrent);
        // Runs for each modal shown; it saves from the cheat window by triggering its save action.
        ModalHandler user([](QWidget* modal) {
            if (auto* cheats = qobject_cast<CheatWindow*>(modal))
                cheats->findChild<QAction*>("saveCheatAction")->trigger();
        });
        view->manageCheats();
        QCOMPARE(user.titles, QStringList{"Cheats of Example [ADF1240C]"});

        auto* status = window->findChild<StatusBar*>();
        // With enabled cheats it counts them; with none, it names the file that now holds no
        // cheat.
        const QString expected = enabled ? "Saved 2 cheats to " + library.target
                                         : library.target + " now holds no cheat";
        QCOMPARE(status->currentMessage(), expected);
        // The message has no time-out; what could still replace it is work the closed
        // window left behind: its deletion and posted events.
        QSignalSpy changes(status, &QStatusBar::messageChanged);
        // Deferred deletions first (the closed window), then anything else posted; a change during
        // either would show up in changes.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QCoreApplication::processEvents();
        QVERIFY(changes.isEmpty());
        QCOMPARE(status->currentMessage(), expected);
    }

    // The three-way question as Qt shows it, answered with its "No" button.
    void realBoxesOnAForeignFile()
    {
        Library library;
        QVERIFY(TestFolder::writeFile(library.target, foreign));
        CheatView view(nullptr, game);
        QSignalSpy done(&view, &CheatView::done);
        QStringList texts;
        ModalHandler user([&](QWidget* modal) {
            auto* box = qobject_cast<QMessageBox*>(modal);
            QVERIFY(box);
            texts << box->text();
            if (box->button(QMessageBox::No))
                box->button(QMessageBox::No)->click();
            else
                box->button(QMessageBox::Ok)->click();
        });
        view.saveCheats();
        QCOMPARE(user.titles, (QStringList{"File not written by NKR", "Cheat file saved"}));
        QCOMPARE(texts.size(), 2);
        QVERIFY(texts[0].contains("Cancel: save nothing."));
        // The second box must name the one backup file that was made.
        QCOMPARE(library.backups().size(), 1);
        QVERIFY(texts[1].contains(library.backups().first()));
        QCOMPARE(done.count(), 1);
        QVERIFY(::isWrittenByNkr(library.target));
    }
};

// A full QApplication, since the tests build widgets and show real message boxes.
QTEST_MAIN(TestPnachSave)
#include "tst_pnachsave.moc"
