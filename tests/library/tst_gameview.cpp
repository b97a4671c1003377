/*
 * Checks the main window's game list as a user meets it: sort order by locale and number value,
 * search as typed, selection kept across searches, tool tips and column widths for long names, the
 * context menu and shortcuts, add, edit, delete, import, export, a background read, the hint on an
 * empty list, and drag and drop. The Library helper builds a fresh folder and database, fills it,
 * opens a MainWindow and finds the view, search field and status bar by object name. PromptScript
 * and ModalHandler stand in for the user: the first answers message boxes and file dialogs in
 * turn, the second acts on each modal dialog as it opens. After each action, tests compare the
 * listed names, counts read from the database with SQL, and the prompts that were shown.
 */
#include "db/Database.h"
#include "library/GameView.h"
#include "library/Game_UI.h"
#include "library/MainWindow.h"
#include "library/StatusBar.h"
#include "support/data/TestFolder.h"
#include "support/ui/ModalHandler.h"
#include "support/ui/PromptScript.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QSqlQuery>
#include <QToolTip>
#include <QtTest>
#include <memory>

namespace {
// A main window over a fresh application folder holding the given games.
struct Library
{
    // All games go in inside one transaction before the window exists, so the window's first read
    // already finds them; 3000 games are inserted this way in one test.
    explicit Library(const QList<Game>& games = {})
    {
        // The status bar shows this folder once deleting ends; deleteSelectedGamesWithTheirCheats
        // compares against it.
        folder.setCheatsFolder("C:/PCSX2/cheats");
        QSqlDatabase db = databaseConnection();
        db.transaction();
        for (const Game& game : games)
            QVERIFY(dbInsertGame(game));
        db.commit();
        // The script lives only through the window's construction; prompts shown later need a
        // script of their own.
        PromptScript quiet; // whatever the start shows is answered with No
        window = std::make_unique<MainWindow>();
        view = window->findChild<GameView*>("gameView");
        search = window->findChild<QLineEdit*>("searchField");
        status = window->findChild<StatusBar*>("statusBar");
    }

    // Reads column 0 of the view's model, so it lists only what the search leaves.
    QStringList names() const
    {
        QStringList list;
        QAbstractItemModel* model = view->model();
        for (int row = 0; row < model->rowCount(); ++row)
            list << model->index(row, 0).data().toString();
        return list;
    }

    // Replaces the selection with whole rows; the first row given becomes current without changing
    // the selection, and the actions that act on one game use it.
    void select(const QList<int>& rows) const
    {
        // clear() also drops the current index, so an empty list leaves no selection and no
        // current row.
        view->selectionModel()->clear();
        for (int row : rows)
            view->selectionModel()->select(view->model()->index(row, 0),
                                           QItemSelectionModel::Select | QItemSelectionModel::Rows);
        if (!rows.isEmpty())
            view->selectionModel()->setCurrentIndex(view->model()->index(rows.first(), 0),
                                                    QItemSelectionModel::NoUpdate);
    }

    QAction* action(const char* name) const { return view->findChild<QAction*>(name); }

    // Emits the view's request signal directly instead of sending a mouse event, then reads the
    // entries of the menu it filled and hides the menu again.
    QStringList contextMenu() const
    {
        emit view->customContextMenuRequested(QPoint(2, 2));
        QMenu* menu = view->findChild<QMenu*>("gameContextMenu");
        QStringList texts;
        for (QAction* action : menu->actions())
            texts << action->text();
        menu->hide();
        return texts;
    }

    // Several tests need real focus, activation or a visible tool tip, none of which a window that
    // is never shown gets.
    void showActive() const
    {
        window->show();
        QApplication::setActiveWindow(window.get());
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
    }

    // Declared before window: the folder exists before the window is built and is destroyed only
    // after the window has gone.
    TestFolder folder;
    std::unique_ptr<MainWindow> window;
    GameView* view = nullptr;
    QLineEdit* search = nullptr;
    StatusBar* status = nullptr;
};

// Zero-padding to five digits makes string order match number order: game 255 becomes "Game 00255"
// with CRC "000000FF".
QList<Game> numbered(int count)
{
    QList<Game> games;
    for (int i = 0; i < count; ++i)
        games << Game(QString("Game %1").arg(i, 5, 10, QChar('0')),
                      QString("%1").arg(i, 8, 16, QChar('0')).toUpper());
    return games;
}

// Short name for the static helper that runs a counting query, so the checks below read as
// count("SELECT ...").
const auto count = &TestFolder::count;

// Listed, letter case aside, as apple, Assassin's Creed, Baldur's Gate, Devil May Cry 3, Okami,
// Zelda; tests select rows by these positions.
const QList<Game> sample = {Game("Devil May Cry 3", "ADF1240C"),
                            Game("Okami", "A1B2C3D4"),
                            Game("Assassin's Creed", "0A0A0A0A"),
                            Game("Baldur's Gate", "BA1D0001"),
                            Game("apple", "00000001"),
                            Game("Zelda", "00000002")};
} // namespace

class TestGameView : public QObject
{
    Q_OBJECT

private slots:
    void emptyLibrary()
    {
        Library library;
        QAbstractItemModel* model = library.view->model();
        QCOMPARE(model->rowCount(), 0);
        QCOMPARE(model->headerData(0, Qt::Horizontal).toString(), QString("Name"));
        QCOMPARE(model->headerData(1, Qt::Horizontal).toString(), QString("CRC"));
        // With no games and no selection, only the entries that need no game are offered.
        QCOMPARE(library.contextMenu(),
                 QStringList({"Add", "Import", "Import .pnach files", "Import a .pnach folder"}));

        GameView* view = library.view;
        QCOMPARE(view->editTriggers(), QAbstractItemView::NoEditTriggers);
        QCOMPARE(view->selectionBehavior(), QAbstractItemView::SelectRows);
        QCOMPARE(view->selectionMode(), QAbstractItemView::ExtendedSelection);
        QVERIFY(view->alternatingRowColors());
        QVERIFY(view->acceptDrops());
        QCOMPARE(view->font().family(), QString("Verdana"));
        QCOMPARE(view->font().pointSize(), 12);
    }

    // The user's language decides the order, letter case aside; the C locale of a bare
    // environment lists like English rather than by character code.
    void sortedInTheUsersLanguage_data()
    {
        QTest::addColumn<QLocale>("locale");
        QTest::addColumn<QStringList>("listed");
        const QStringList english = {"_under",     "apple",   "Banana", "\u00c9clair", "okami",
                                     "\u014ckami", "\u00d6l", "zebra",  "Zelda"};
        QTest::newRow("English") << QLocale(QLocale::English, QLocale::UnitedStates) << english;
        QTest::newRow("C") << QLocale::c() << english;
        // Swedish puts its letters after z.
        QTest::newRow("Swedish") << QLocale(QLocale::Swedish, QLocale::Sweden)
                                 << QStringList{"_under",      "apple", "Banana",
                                                "\u00c9clair", "okami", "\u014ckami",
                                                "zebra",       "Zelda", "\u00d6l"};
    }

    // The locale is set only while the window is built and is put back before the comparison, so
    // the order checked is the one fixed while the window read the library.
    void sortedInTheUsersLanguage()
    {
        QFETCH(QLocale, locale);
        QFETCH(QStringList, listed);
        const QLocale before;
        QLocale::setDefault(locale);
        Library library({Game("apple", "1"), Game("Zelda", "2"), Game("Banana", "3"),
                         Game("zebra", "4"), Game("\u00c9clair", "5"), Game("_under", "6"),
                         Game("\u014ckami", "7"), Game("okami", "8"), Game("\u00d6l", "9")});
        QLocale::setDefault(before);
        QCOMPARE(library.names(), listed);
    }

    // Numbers in names sort by their value.
    void numbersSortByValue()
    {
        Library library({Game("Game #1094", "1"), Game("Game #141", "2"), Game("Disc 10", "3"),
                         Game("Disc 2", "4"), Game("Disc 1", "5")});
        // Character by character, "Disc 10" would come before "Disc 2", and "Game #1094" before
        // "Game #141".
        QCOMPARE(library.names(),
                 (QStringList{"Disc 1", "Disc 2", "Disc 10", "Game #141", "Game #1094"}));
    }

    // A name cut short by its column shows whole in a tool tip, with its CRC; a name that
    // fits shows none.
    void cutNamesShowWholeInATip()
    {
        // 128 characters is the longest name the library keeps, and far wider than the column.
        const QString longName = QString(128, QChar('W'));
        Library library({Game("A", "00000001"), Game(longName, "ABCDEF12")});
        library.showActive();
        GameView* view = library.view;
        // Sends the tool tip request a hovering mouse would send, at the centre of the name cell
        // in the given row.
        const auto tipAt = [view](int row) {
            const QRect cell = view->visualRect(view->model()->index(row, 0));
            QHelpEvent help(QEvent::ToolTip, cell.center(),
                            view->viewport()->mapToGlobal(cell.center()));
            QApplication::sendEvent(view->viewport(), &help);
        };
        // The long name sorts after "A", so it is row 1.
        tipAt(1);
        QTRY_COMPARE(QToolTip::text(), longName + " [ABCDEF12]");
        tipAt(0);
        QTRY_VERIFY(!QToolTip::isVisible());
    }

    // The status bar counts the games and the cheats switched on, and follows every
    // change: a game deleted, a cheat switched in the cheat window (while it is open).
    void statusBarCountsGamesAndCheatsOn()
    {
        // Three cheats on (two for Okami, one for Zelda) and one off for Okami.
        Library library(sample);
        for (const char* crc : {"A1B2C3D4", "A1B2C3D4", "00000002"})
            QVERIFY(dbInsertCheat(Cheat(0, crc, "Cheat", "20000000 00000001", true)));
        QVERIFY(dbInsertCheat(Cheat(0, "A1B2C3D4", "Off", "20000000 00000002", false)));
        library.showActive();
        auto* counts = library.window->findChild<QLabel*>("countsLabel");
        QVERIFY(counts);
        // QTRY waits, as the label may update only after the shown window processes its events.
        QTRY_COMPARE(counts->text(), QString("6 games, 3 cheats switched on"));

        // Rows in order: apple, Assassin's Creed, Baldur's Gate, Devil May Cry 3, Okami, Zelda.
        library.select({5});
        // Deleting Zelda takes its one cheat that was on, so the count falls from 3 to 2.
        PromptScript script;
        script.answer(QMessageBox::Yes);
        library.action("deleteAction")->trigger();
        QTRY_COMPARE(counts->text(), QString("5 games, 2 cheats switched on"));

        library.select({4});
        QString whileOpen;
        ModalHandler user([&](QWidget* modal) {
            auto* list = modal->findChild<QAbstractItemView*>("cheatView");
            list->selectAll();
            // Tab on the selected cheats switches each of them: the two that were on go off, and
            // "Off" goes on, leaving one on.
            QTest::keyClick(list, Qt::Key_Tab); // Cheat, Cheat off; Off on
            QTRY_COMPARE(counts->text(), QString("5 games, 1 cheat switched on"));
            whileOpen = counts->text();
            // Queued before Escape, so the question asked on leaving is answered No.
            script.answer(QMessageBox::No); // leave without writing the file
            QTest::keyClick(list, Qt::Key_Escape);
        });
        library.action("manageAction")->trigger();
        QCOMPARE(whileOpen, QString("5 games, 1 cheat switched on"));
        QTRY_COMPARE(counts->text(), QString("5 games, 1 cheat switched on"));
        // The switched states reached the database, though the cheat file was not written.
        QCOMPARE(count("SELECT COUNT(*) FROM Cheats WHERE state='x'"), 1);
    }

    void search_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QStringList>("listed");
        // The CRC is matched from its start and with letter case ignored.
        QTest::newRow("CRC start in lower case") << "adf1" << QStringList{"Devil May Cry 3"};
        QTest::newRow("word inside a name") << "may" << QStringList{"Devil May Cry 3"};
        QTest::newRow("apostrophe") << "'s" << QStringList{"Assassin's Creed", "Baldur's Gate"};
        QTest::newRow("quote then more") << "n's c" << QStringList{"Assassin's Creed"};
        // "a1" is in the CRC of Baldur's Gate (BA1D0001) and of Okami (A1B2C3D4); neither name
        // holds it.
        QTest::newRow("CRC or name") << "a1" << QStringList{"Baldur's Gate", "Okami"};
        QTest::newRow("nothing matches") << "zzz" << QStringList{};
    }

    void search()
    {
        QFETCH(QString, typed);
        QFETCH(QStringList, listed);
        Library library(sample);
        QSignalSpy resets(library.view->model(), &QAbstractItemModel::modelReset);
        QTest::keyClicks(library.search, typed);
        // One model reset per typed character: "adf1" gives four.
        QCOMPARE(resets.count(), typed.size()); // every keystroke filters at once
        QCOMPARE(library.names(), listed);

        library.search->clear();
        QCOMPARE(library.names().size(), sample.size());
    }

    // The games the user picked stay picked while they remain listed; a game the search
    // hides is never acted on.
    void selectionFollowsTheSearch()
    {
        // Sorted names of the selected rows, so the check does not depend on selection order.
        Library library(sample);
        const auto selectedNames = [&] {
            QStringList list;
            for (const QModelIndex& row : library.view->selectionModel()->selectedRows(0))
                list << row.data().toString();
            list.sort();
            return list;
        };
        // Rows in order: apple, Assassin's Creed, Baldur's Gate, Devil May Cry 3, Okami, Zelda.
        library.select({4, 5});
        // Okami and Zelda are selected; "k" hides Zelda, which drops out of the selection.
        QTest::keyClicks(library.search, "k");
        QCOMPARE(library.names(), QStringList{"Okami"});
        QCOMPARE(selectedNames(), QStringList{"Okami"});
        Game current;
        QVERIFY(library.view->currentGame(&current));
        QCOMPARE(current.getCrc(), QString("A1B2C3D4"));

        library.search->clear();
        // Clearing the search does not bring back Zelda's selection; Okami stays selected, and a
        // refresh keeps it too.
        QCOMPARE(selectedNames(), QStringList{"Okami"});
        library.view->refresh();
        QCOMPARE(selectedNames(), QStringList{"Okami"});
        QVERIFY(library.view->currentGame(&current));
        QCOMPARE(current.getCrc(), QString("A1B2C3D4"));

        QTest::keyClicks(library.search, "zel");
        // "zel" hides Okami, so nothing is selected or current although Zelda is now listed.
        QCOMPARE(selectedNames(), QStringList{});
        QVERIFY(!library.view->currentGame(&current));
        PromptScript script;
        script.answer(QMessageBox::Yes);
        // With no current row the delete asks nothing and deletes nothing.
        library.action("deleteAction")->trigger();
        QVERIFY(script.shown.isEmpty());
        QCOMPARE(count("SELECT COUNT(*) FROM Games"), sample.size());
    }

    void everyGameOfALargeLibraryIsListed()
    {
        Library library(numbered(3000));
        QCOMPARE(library.view->model()->rowCount(), 3000);
        QCOMPARE(library.names().last(), QString("Game 02999"));

        // The row numbers keep the width of the whole library's: the rows do not move
        // sideways as the search narrows the list.
        const int numbersWidth = library.view->verticalHeader()->width();
        // The digit 7 appears in some of the names and CRCs, which leaves fewer rows and would
        // narrow the row numbers if the header followed them.
        QTest::keyClicks(library.search, "7");
        // Lets the header take its new size before it is measured.
        QCoreApplication::sendPostedEvents();
        QCOMPARE(library.view->verticalHeader()->width(), numbersWidth);
        // The same filter done in SQL gives the count expected from the view.
        const int matching = count("SELECT COUNT(*) FROM Games WHERE name LIKE '%7%' OR crc "
                                   "LIKE '%7%'");
        // More than 256 matches, so the filtered list is larger than 256 rows.
        QVERIFY(matching > 256);
        QCOMPARE(library.view->model()->rowCount(), matching);

        library.search->clear();
        library.view->selectAll();
        QCOMPARE(library.view->selectionModel()->selectedRows(0).size(), 3000);

        // Far beyond the first batch a model would read on its own. The question names a
        // few and counts the rest.
        PromptScript script;
        script.answer(QMessageBox::No);
        // Selecting row 0 first makes it current, so the delete has a current row to act on.
        library.select({0});
        library.view->selectAll();
        library.action("deleteAction")->trigger();
        // The first two lines of the question are its sentence and a blank line; then five games
        // are named and the other 2995 of the 3000 are counted.
        QCOMPARE(script.last(Prompt::Question).text.split('\n').mid(2),
                 (QStringList{"Game 00000 [00000000]", "Game 00001 [00000001]",
                              "Game 00002 [00000002]", "Game 00003 [00000003]",
                              "Game 00004 [00000004]", "... and 2995 more (3000 in all)"}));
        script.answer(QMessageBox::Yes);
        // The last three rows: Game 02997 to 02999.
        library.select({2997, 2998, 2999});
        library.action("deleteAction")->trigger();
        QCOMPARE(count("SELECT COUNT(*) FROM Games"), 2997);
        QCOMPARE(library.view->model()->rowCount(), 2997);
        QCOMPARE(library.names().last(), QString("Game 02996"));
    }

    // Adding a game must not clear the search: the new game is stored but stays hidden until the
    // search is cleared.
    void searchStaysAfterAdd()
    {
        Library library(sample);
        PromptScript script;
        QTest::keyClicks(library.search, "devil");
        ModalHandler user([](QWidget* modal) {
            modal->findChild<QLineEdit*>("nameField")->setText("Zone of the Enders");
            modal->findChild<QLineEdit*>("crcField")->setText("aaaa1111");
            modal->findChild<QPushButton*>("confirmButton")->click();
        });
        library.action("addAction")->trigger();
        QCOMPARE(user.handled, 1);
        QCOMPARE(script.last(Prompt::Information).title, QString("Game added"));
        QCOMPARE(library.names(), QStringList{"Devil May Cry 3"});

        library.search->clear();
        QVERIFY(library.names().contains("Zone of the Enders"));
        // The CRC typed in lower case is stored in upper case.
        QCOMPARE(count("SELECT COUNT(*) FROM Games WHERE crc='AAAA1111'"), 1);
    }

    // After an import that added games, no search hides them: a search that would is
    // emptied (in the field too), and the first of them in the list is current and
    // selected, the one the next key acts on.
    void importShowsWhatItAdded_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("searchAfter");
        QTest::newRow("search hides them") << "zel"
                                           << "";
        QTest::newRow("search lists them") << "okami"
                                           << "okami";
        QTest::newRow("no search") << ""
                                   << "";
    }
    // The file dialog is answered with both files, the one for "Okami HD" first.
    void importShowsWhatItAdded()
    {
        QFETCH(QString, typed);
        QFETCH(QString, searchAfter);
        Library library(sample);
        QTest::keyClicks(library.search, typed);
        const QString second = library.folder.path("/Okami HD.nkr");
        const QString first = library.folder.path("/Okami 2.nkr");
        QVERIFY(TestFolder::writeFile(second, "Name: Okami HD\nCRC: 0C0C0C0C"));
        QVERIFY(TestFolder::writeFile(first, "Name: Okami 2\nCRC: 0D0D0D0D"));
        PromptScript script;
        // "Okami 2" sorts before "Okami HD", so it is the first added game in the list whatever
        // order the files came in.
        script.answer(QStringList{second, first});
        library.action("importAction")->trigger();

        QCOMPARE(library.search->text(), searchAfter);
        QVERIFY(library.names().contains("Okami HD"));
        // With the search "okami", three rows remain (Okami, Okami 2, Okami HD); otherwise all
        // eight games are listed.
        QCOMPARE(library.names().size(), searchAfter.isEmpty() ? sample.size() + 2 : 3);
        Game current;
        QVERIFY(library.view->currentGame(&current));
        QCOMPARE(current.getName(), QString("Okami 2"));
        const QModelIndexList selected = library.view->selectionModel()->selectedRows();
        QCOMPARE(selected.size(), 1);
        QCOMPARE(selected.first().data().toString(), QString("Okami 2"));
    }

    void contextMenu_data()
    {
        QTest::addColumn<QList<int>>("rows");
        QTest::addColumn<QStringList>("entries");
        const QStringList imports{"Import", "Import .pnach files", "Import a .pnach folder"};
        // Manage, Edit and Upload appear only with one game selected; Delete and Export need at
        // least one.
        QTest::newRow("none") << QList<int>{} << QStringList{"Add"} + imports;
        QTest::newRow("one") << QList<int>{2}
                             << QStringList{"Manage", "Add", "Edit", "Delete"} + imports +
                                    QStringList{"Export", "Upload"};
        QTest::newRow("three") << QList<int>{0, 2, 4}
                               << QStringList{"Add", "Delete"} + imports + QStringList{"Export"};
    }

    void contextMenu()
    {
        QFETCH(QList<int>, rows);
        QFETCH(QStringList, entries);
        Library library(sample);
        // The menu is opened once before the check, so entries added by an earlier opening would
        // show up as repeats.
        library.contextMenu(); // refilled each time, never appended to
        library.select(rows);
        QCOMPARE(library.contextMenu(), entries);

        // All seven keep their shortcuts on the view, whatever the menu shows; Shift+F10
        // opens the menu itself.
        QStringList keys;
        for (QAction* action : library.view->actions())
            keys << action->shortcut().toString();
        // Seven game shortcuts and the menu's own Shift+F10 action, all on the view in this fixed
        // order.
        QCOMPARE(keys, QStringList({"Enter", "Ctrl+N", "F2", "Del", "Ctrl+I", "Ctrl+E", "Ctrl+U",
                                    "Shift+F10"}));
    }

    // After a cheat window or a search the current row is highlighted but nothing is
    // selected: the keys act on that row, and the menu the keyboard opens is that row's,
    // at that row.
    void theHighlightedRowIsActedOn_data()
    {
        QTest::addColumn<QString>("way");
        QTest::newRow("Menu key") << "menu key";
        QTest::newRow("Shift+F10") << "shift+f10";
        QTest::newRow("Ctrl+E") << "ctrl+e";
        QTest::newRow("Delete") << "delete";
    }
    // In each way, Okami is current but not selected, and each way has to act on it.
    void theHighlightedRowIsActedOn()
    {
        QFETCH(QString, way);
        Library library(sample);
        QVERIFY(dbInsertCheat(Cheat(0, "A1B2C3D4", "Sun", "20000000 00000001", true)));
        library.showActive();
        GameView* view = library.view;
        const QModelIndex okami = view->model()->index(library.names().indexOf("Okami"), 0);
        view->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), view);
        view->selectionModel()->clearSelection();
        // NoUpdate makes Okami current without selecting it.
        view->selectionModel()->setCurrentIndex(okami, QItemSelectionModel::NoUpdate);
        QVERIFY(view->selectionModel()->selectedRows().isEmpty());
        PromptScript script;

        if (way == "menu key" || way == "shift+f10") {
            auto* menu = view->findChild<QMenu*>("gameContextMenu");
            if (way == "menu key") {
                // A context menu event of reason Keyboard, as the menu key sends it, in place of a
                // key press.
                QContextMenuEvent key(QContextMenuEvent::Keyboard, QPoint(1, 1), QPoint(1, 1));
                QApplication::sendEvent(view, &key);
            } else {
                QTest::keyClick(view, Qt::Key_F10, Qt::ShiftModifier);
            }
            QTRY_VERIFY(menu->isVisible());
            QStringList entries;
            for (QAction* action : menu->actions())
                entries << action->text();
            QCOMPARE(entries.mid(0, 4), (QStringList{"Manage", "Add", "Edit", "Delete"}));
            // The row's rectangle in global coordinates; the menu's top has to lie within it.
            const QRect row =
                view->visualRect(okami).translated(view->viewport()->mapToGlobal(QPoint()));
            QVERIFY2(menu->pos().y() >= row.top() && menu->pos().y() <= row.bottom(),
                     qPrintable(QString("menu at %1, row from %2 to %3")
                                    .arg(menu->pos().y())
                                    .arg(row.top())
                                    .arg(row.bottom())));
            menu->hide();
        } else if (way == "ctrl+e") {
            const QString out = library.folder.path("/out");
            QVERIFY(QDir().mkdir(out));
            script.answer(out);
            QTest::keyClick(view, Qt::Key_E, Qt::ControlModifier);
            QCOMPARE(script.last(Prompt::Information).text,
                     "Exported 1 game with 1 cheat to " + out + ".");
            // The export writes one file named after the CRC of the current game.
            QCOMPARE(QDir(out).entryList(QDir::Files), QStringList{"A1B2C3D4.nkr"});
        } else {
            script.answer(QMessageBox::Yes);
            QTest::keyClick(view, Qt::Key_Delete);
            QVERIFY(script.last(Prompt::Question).text.endsWith("\n\nOkami [A1B2C3D4]"));
            QVERIFY(!library.names().contains("Okami"));
            QCOMPARE(library.names().size(), sample.size() - 1);
            // Okami held the only cheat, so deleting it leaves no cheats.
            QCOMPARE(count("SELECT COUNT(*) FROM Cheats"), 0);
        }
    }

    // Rows 0, 1 and 4 are apple, Assassin's Creed and Okami, the three games that have cheats.
    void deleteSelectedGamesWithTheirCheats()
    {
        Library library(sample);
        for (const char* crc : {"0A0A0A0A", "A1B2C3D4", "00000001"})
            QVERIFY(dbInsertCheat(Cheat(0, crc, "Cheat", "20000000 00000001", true)));
        // Rows in order: apple, Assassin's Creed, Baldur's Gate, Devil May Cry 3, Okami, Zelda.
        library.select({0, 1, 4});
        PromptScript script;
        script.answer(QMessageBox::Yes);
        QSignalSpy texts(library.view, &GameView::writeToStatusbar);
        // A multi-game delete must reset the model once, not once per game.
        QSignalSpy resets(library.view->model(), &QAbstractItemModel::modelReset);
        library.status->write("Busy");

        library.action("deleteAction")->trigger();

        QCOMPARE(script.shown.size(), 1);
        const Prompt::Request question = script.shown.first();
        QCOMPARE(question.kind, Prompt::Question);
        QCOMPARE(question.parent, library.view);
        QCOMPARE(question.title, QString("Need Confirmation"));
        // Games are listed in list order with their CRCs, after a blank line.
        QCOMPARE(question.text, QString("Do you really want to delete the game(s) ?\n\napple "
                                        "[00000001]\nAssassin's Creed [0A0A0A0A]\nOkami "
                                        "[A1B2C3D4]"));
        QCOMPARE(question.buttons, QMessageBox::Yes | QMessageBox::No);
        QCOMPARE(question.defaultButton, QMessageBox::No);
        QStringList sent;
        for (const QList<QVariant>& text : texts)
            sent << text.first().toString();
        // One status text per game, then "_null", after which the status bar shows the cheats
        // folder again in place of "Busy".
        QCOMPARE(sent, QStringList({"Deleting : apple", "Deleting : Assassin's Creed",
                                    "Deleting : Okami", "_null"}));
        QCOMPARE(resets.count(), 1);
        QCOMPARE(library.names(), QStringList({"Baldur's Gate", "Devil May Cry 3", "Zelda"}));
        QCOMPARE(count("SELECT COUNT(*) FROM Cheats"), 0);
        QCOMPARE(library.status->currentMessage(),
                 QString("Your PCSX2 Cheats folder is:      C:/PCSX2/cheats"));
    }

    // All or nothing: a failure is told, and no game loses its cheats or its row.
    void refusedDeleteIsToldAndChangesNothing_data()
    {
        QTest::addColumn<bool>("readOnly"); // else the cheats of the last game fail
        QTest::addColumn<QString>("reason");
        QTest::newRow("read-only library") << true << "attempt to write a readonly database";
        QTest::newRow("fails partway") << false << "disk trouble";
    }
    // Rows 0, 3 and 5 are apple, Devil May Cry 3 and Zelda; only apple has a cheat, so the trigger
    // refuses the first cheat deleted.
    void refusedDeleteIsToldAndChangesNothing()
    {
        QFETCH(bool, readOnly);
        QFETCH(QString, reason);
        Library library(sample);
        for (const char* crc : {"0A0A0A0A", "A1B2C3D4", "00000001"})
            QVERIFY(dbInsertCheat(Cheat(0, crc, "Cheat", "20000000 00000001", true)));
        QSqlQuery query(databaseConnection());
        // Either the whole database refuses writes, or only the deletion of apple's cheat is
        // refused.
        QVERIFY(query.exec(readOnly ? "PRAGMA query_only=ON"
                                    : "CREATE TEMP TRIGGER boom BEFORE DELETE ON Cheats WHEN "
                                      "OLD.crc='00000001' BEGIN SELECT RAISE(ABORT, 'disk "
                                      "trouble'); END"));
        library.select({0, 3, 5});
        PromptScript script;
        script.answer(QMessageBox::Yes);
        QSignalSpy texts(library.view, &GameView::writeToStatusbar);
        library.action("deleteAction")->trigger();
        // The temporary trigger is dropped before checking what remains; its result is not
        // checked.
        query.exec("DROP TRIGGER IF EXISTS boom");

        QCOMPARE(script.titles(), (QStringList{"Need Confirmation", "Fail"}));
        const Prompt::Request warning = script.last(Prompt::Warning);
        QCOMPARE(warning.parent, library.view);
        QVERIFY2(warning.text.startsWith("The cheat database could not be changed: " + reason),
                 qPrintable(warning.text));
        // The status texts are sent for each game even though nothing is deleted in the end.
        QCOMPARE(texts.count(), 4); // three "Deleting : " texts, then "_null"
        QCOMPARE(library.names().size(), sample.size());
        QCOMPARE(count("SELECT COUNT(*) FROM Games"), sample.size());
        QCOMPARE(count("SELECT COUNT(*) FROM Cheats"), 3);
    }

    void deleteChangesNothing_data()
    {
        QTest::addColumn<bool>("currentRow");
        QTest::addColumn<int>("questions");
        QTest::newRow("answered No") << true << 1;
        QTest::newRow("no current row") << false << 0;
    }

    // Answered No: the question is asked once and nothing changes; no current row: no question at
    // all.
    void deleteChangesNothing()
    {
        QFETCH(bool, currentRow);
        QFETCH(int, questions);
        Library library(sample);
        library.showActive();
        library.select({1, 2});
        // Clearing the current index leaves the two rows selected, so the delete is refused only
        // for want of a current row.
        if (!currentRow)
            library.view->selectionModel()->setCurrentIndex(QModelIndex(),
                                                            QItemSelectionModel::NoUpdate);
        PromptScript script;
        QSignalSpy texts(library.view, &GameView::writeToStatusbar);
        QTest::keyClick(library.view, Qt::Key_Delete);
        // With no answer queued, the question gets No, as the Library comment says of the start.
        QCOMPARE(script.shown.size(), questions);
        QCOMPARE(texts.count(), 0);
        QCOMPARE(count("SELECT COUNT(*) FROM Games"), sample.size());
        QCOMPARE(library.view->model()->rowCount(), sample.size());
    }

    // Both the menu bar and the list carry Ctrl+N and Ctrl+I: each key must still start
    // its operation exactly once, wherever the focus is.
    void sharedShortcutsFireOnce_data()
    {
        QTest::addColumn<bool>("focusInSearch");
        QTest::newRow("focus in the list") << false;
        QTest::newRow("focus in the search field") << true;
    }

    // Each shortcut is checked with focus on the list and on the search field.
    void sharedShortcutsFireOnce()
    {
        QFETCH(bool, focusInSearch);
        Library library(sample);
        library.showActive();
        QWidget* target = focusInSearch ? static_cast<QWidget*>(library.search) : library.view;
        target->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), target);

        QStringList dialogs;
        ModalHandler user([&](QWidget* modal) {
            dialogs << modal->windowTitle();
            modal->close();
        });
        QTest::keyClick(target, Qt::Key_N, Qt::ControlModifier);
        QTRY_COMPARE(dialogs, QStringList{"NKR - Add a Game"});
        // Brings the window back to active, and focus to the target, before the next shortcut.
        library.showActive(); // the offscreen platform does not hand activation back
        target->setFocus();

        PromptScript script; // each import asks for its files once, and is cancelled
        QSignalSpy menuImport(library.window->findChild<QAction*>("menuImportGameAction"),
                              &QAction::triggered);
        QSignalSpy listImport(library.action("importAction"), &QAction::triggered);
        QTest::keyClick(target, Qt::Key_I, Qt::ControlModifier);
        QCOMPARE(menuImport.count() + listImport.count(), 1);
        QCOMPARE(script.count(Prompt::OpenFileNames), 1);
        QTest::keyClick(target, Qt::Key_I, Qt::ControlModifier);
        QCOMPARE(menuImport.count() + listImport.count(), 2);
        QCOMPARE(script.count(Prompt::OpenFileNames), 2);

        // The list's other keys act on the current row whatever is selected.
        library.select({2, 3, 4});
        // Rows 2 to 4 are selected and row 2, Baldur's Gate, is current, so F2 edits that game
        // alone.
        library.view->setFocus();
        QTest::keyClick(library.view, Qt::Key_F2);
        QTRY_COMPARE(dialogs.size(), 2);
        QCOMPARE(dialogs.last(), QString("NKR - Edit Baldur's Gate"));
        // A short wait so a second dialog opened by the same F2 would show up in the count.
        QTest::qWait(20);
        QCOMPARE(user.handled, 2);
    }

    void doubleClick()
    {
        Library library(sample);
        library.showActive();
        QStringList opened;
        ModalHandler user([&](QWidget* modal) {
            opened << modal->metaObject()->className();
            modal->close();
        });
        QWidget* viewport = library.view->viewport();
        // A click and a double click in the empty space below the rows must open nothing.
        const QPoint below(5, viewport->height() - 3); // under the last of six rows
        QVERIFY(!library.view->indexAt(below).isValid());
        QTest::mouseClick(viewport, Qt::LeftButton, Qt::NoModifier, below);
        QTest::mouseDClick(viewport, Qt::LeftButton, Qt::NoModifier, below);
        QTest::qWait(30);
        QVERIFY(opened.isEmpty());

        const QRect okami = library.view->visualRect(library.view->model()->index(4, 0));
        // A real double click starts with a press and a release, which item views expect.
        QTest::mouseClick(viewport, Qt::LeftButton, Qt::NoModifier, okami.center());
        QTest::mouseDClick(viewport, Qt::LeftButton, Qt::NoModifier, okami.center());
        // A double click on a row opens that game's cheat window and makes it the current game.
        QTRY_COMPARE(opened, QStringList{"CheatWindow"});
        Game current;
        QVERIFY(library.view->currentGame(&current));
        QCOMPARE(current.getCrc(), QString("A1B2C3D4"));
    }

    void addThroughRealBoxes()
    {
        Library library(sample);
        int destroyed = 0;
        QString info;
        ModalHandler user([&](QWidget* modal) {
            // The message box after adding is answered here; the game form is filled and sent with
            // Return in the CRC field.
            if (auto* box = qobject_cast<QMessageBox*>(modal)) {
                info = box->text();
                box->button(QMessageBox::Ok)->click();
                return;
            }
            connect(modal, &QObject::destroyed, [&] { ++destroyed; });
            modal->findChild<QLineEdit*>("nameField")->setText("Okami HD");
            modal->findChild<QLineEdit*>("crcField")->setText("0c0c0c0c");
            QTest::keyClick(modal->findChild<QLineEdit*>("crcField"), Qt::Key_Return);
        });
        library.action("addAction")->trigger();
        QCOMPARE(info, QString("The game has been added"));
        // The form is destroyed once it has done its work, not just hidden: it is counted once and
        // no Game_UI stays a child of the view.
        QCOMPARE(destroyed, 1);
        QVERIFY(library.names().contains("Okami HD"));
        QVERIFY(library.view->findChildren<Game_UI*>().isEmpty());
    }

    // However long a name is, the CRC stays in sight, whole, and the name is cut short
    // on one line.
    void longNamesKeepTheCrcInSight()
    {
        // 128 W's are wider than the viewport, as the next checks confirm.
        const QString longName = QString(128, QChar('W'));
        Library library({Game("A", "00000001"), Game(longName, "ABCDEF12")});
        library.showActive();
        GameView* view = library.view;
        QHeaderView* header = view->horizontalHeader();
        QVERIFY(!view->wordWrap());
        QCOMPARE(view->textElideMode(), Qt::ElideRight);
        QVERIFY(view->fontMetrics().horizontalAdvance(longName) > view->viewport()->width());
        // The CRC column ends exactly at the viewport's right edge, so it is never pushed out of
        // sight.
        QTRY_COMPARE(header->sectionViewportPosition(1) + header->sectionSize(1),
                     view->viewport()->width());
        QVERIFY(header->sectionSize(1) >= view->fontMetrics().horizontalAdvance("ABCDEF12"));

        // A narrower window narrows the name, not the CRC; so does a search.
        const int crc = header->sectionSize(1);
        // The window narrows; the CRC column keeps its width, and only the name column shrinks.
        library.window->resize(320, 300);
        QTRY_COMPARE(header->sectionViewportPosition(1) + header->sectionSize(1),
                     view->viewport()->width());
        QCOMPARE(header->sectionSize(1), crc);
        QTest::keyClicks(library.search, "WWW");
        QCOMPARE(library.names(), QStringList{longName});
        QTRY_COMPARE(header->sectionViewportPosition(1) + header->sectionSize(1),
                     view->viewport()->width());
    }

    // Return opens the cheats of the current game as the keypad's Enter does.
    void returnAndEnterOpenTheCheats_data()
    {
        QTest::addColumn<int>("key");
        QTest::newRow("Enter") << int(Qt::Key_Enter);
        QTest::newRow("Return") << int(Qt::Key_Return);
    }
    // Each key is sent with Okami selected and current and the list focused.
    void returnAndEnterOpenTheCheats()
    {
        QFETCH(int, key);
        Library library(sample);
        library.showActive();
        library.select({int(library.names().indexOf("Okami"))});
        library.view->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), library.view);
        ModalHandler user([](QWidget* modal) { modal->close(); });
        QTest::keyClick(library.view, Qt::Key(key));
        // The cheat window's title names the game and its CRC.
        QCOMPARE(user.titles, QStringList{"Cheats of Okami [A1B2C3D4]"});
        // Back from the cheats, the keyboard is on the list again.
        QTRY_COMPARE(QApplication::activeWindow(), library.window.get());
        QTRY_COMPARE(QApplication::focusWidget(), library.view);
    }

    // After the "Game added" or "Game edited" box, the main window is active and the
    // list has the keyboard again.
    void keyboardComesBackAfterTheDialog_data()
    {
        QTest::addColumn<QString>("key");
        QTest::newRow("add") << "Ctrl+N";
        QTest::newRow("edit") << "F2";
    }
    // Row 3, Devil May Cry 3, is current, so F2 edits it; either way the form ends holding "Okami
    // HD".
    void keyboardComesBackAfterTheDialog()
    {
        QFETCH(QString, key);
        Library library(sample);
        library.showActive();
        library.select({3});
        library.view->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), library.view);
        QString box;
        ModalHandler user([&](QWidget* modal) {
            if (auto* message = qobject_cast<QMessageBox*>(modal)) {
                box = message->windowTitle();
                message->button(QMessageBox::Ok)->click();
                return;
            }
            modal->findChild<QLineEdit*>("nameField")->setText("Okami HD");
            modal->findChild<QLineEdit*>("crcField")->setText("0c0c0c0c");
            QTest::keyClick(modal->findChild<QLineEdit*>("crcField"), Qt::Key_Return);
        });
        QTest::keySequence(library.view, QKeySequence(key));
        // The box's title tells adding from editing.
        QCOMPARE(box, QString(key == "F2" ? "Game edited" : "Game added"));
        QVERIFY(library.names().contains("Okami HD"));
        QTRY_COMPARE(QApplication::activeWindow(), library.window.get());
        QTRY_COMPARE(QApplication::focusWidget(), library.view);
    }

    // An empty list tells what to do: add or import games, or clear the search.
    // The program's own start and a merge read the list on a worker thread: the window
    // says so meanwhile, and afterwards the list, its selection and its counts are those
    // of a read that held the window back.
    void readsTheListInTheBackground()
    {
        // Okami has one cheat switched on; the counts label must show it before and after the
        // read.
        Library library(sample);
        QVERIFY(dbInsertCheat(Cheat(0, "A1B2C3D4", "Cheat", "20000000 00000001", true)));
        library.showActive();
        auto* counts = library.window->findChild<QLabel*>("countsLabel");
        QTRY_COMPARE(counts->text(), QString("6 games, 1 cheat switched on"));
        // Rows in order: apple, Assassin's Creed, Baldur's Gate, Devil May Cry 3, Okami, Zelda.
        library.select({4, 1});
        // Inserted past the window, so only a fresh read lists it; it sorts between Baldur's Gate
        // and Devil May Cry 3, which moves Okami from row 4 to row 5.
        QVERIFY(dbInsertGame(Game("Beyond Good & Evil", "BE000001")));

        // While the read runs, the list is empty, the hint says the library is being read, and the
        // reading bar shows.
        library.view->refreshInBackground();
        QCOMPARE(library.view->hintText(), QString("Reading the library..."));
        auto* bar = library.view->findChild<QWidget*>("readingBar");
        QVERIFY(bar && bar->isVisible());
        QCOMPARE(library.view->model()->rowCount(), 0);
        QTRY_COMPARE(library.view->model()->rowCount(), sample.size() + 1);
        QCOMPARE(library.view->hintText(), QString());
        QVERIFY(!bar->isVisible());
        Game current;
        QVERIFY(library.view->currentGame(&current));
        QCOMPARE(current.getCrc(), QString("A1B2C3D4"));
        // Both selected games and the current one are still selected after the read, although
        // their rows moved.
        QCOMPARE(library.view->selectionModel()->selectedRows().size(), 2);
        QTRY_COMPARE(counts->text(), QString("7 games, 1 cheat switched on"));

        PromptScript quiet;
        // A second window whose first read is on a worker thread, so it opens empty and says why.
        MainWindow started(GameView::FirstRead::InBackground);
        auto* view = started.findChild<GameView*>("gameView");
        QCOMPARE(view->hintText(), QString("Reading the library..."));
        QTRY_COMPARE(view->model()->rowCount(), sample.size() + 1);
        QCOMPARE(view->model()->index(0, 0).data().toString(), QString("apple"));
    }

    // The hint depends on why the list is empty: no games at all, or a search that leaves none.
    void emptyListShowsAHint()
    {
        const QString noGames =
            "No games yet: add one (Ctrl+N) or import .nkr / .pnach files (Games menu).";
        const QString noMatch = "Nothing matches the search: clear the search field to see all.";
        {
            Library library;
            QCOMPARE(library.view->hintText(), noGames);
            QTest::keyClicks(library.search, "ok");
            QCOMPARE(library.view->hintText(), noMatch);
            library.search->clear();
            QCOMPARE(library.view->hintText(), noGames);
            // An accent alone searches nothing: the list is empty because the library is.
            library.search->setText(QString(QChar(0x0301)));
            // A lone combining accent counts as no search, so the hint says the library is empty.
            QCOMPARE(library.view->hintText(), noGames);
        }
        // The empty library is destroyed at the end of the block, before this one is built.
        Library library(sample);
        QCOMPARE(library.view->hintText(), QString());
        QTest::keyClicks(library.search, "no such game");
        QCOMPARE(library.view->hintText(), noMatch);
        library.search->setText("oka");
        QCOMPARE(library.view->hintText(), QString());
    }

    void dragAndDrop_data()
    {
        QTest::addColumn<bool>("urls");
        QTest::newRow("files from the file manager") << true;
        QTest::newRow("plain text") << false;
    }

    void dragAndDrop()
    {
        QFETCH(bool, urls);
        Library library;
        QMimeData data;
        if (urls)
            data.setUrls({QUrl::fromLocalFile("/tmp/game.txt")});
        else
            data.setText("ADF1240C");
        // A drag carrying file URLs is accepted on entry; one carrying only text is refused.
        QDragEnterEvent enter(QPoint(5, 5), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(library.view->viewport(), &enter);
        QCOMPARE(enter.isAccepted(), urls);
        if (!urls)
            return; // a refused drag gets no further events

        QDragMoveEvent move(QPoint(6, 6), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        // Marked ignored first, so the event is accepted after sending only because the view
        // accepted it.
        move.ignore();
        QApplication::sendEvent(library.view->viewport(), &move);
        QVERIFY(move.isAccepted());
        QDragLeaveEvent leave;
        // The leave event is likewise marked ignored before sending, so its acceptance comes from
        // the view.
        leave.ignore();
        QApplication::sendEvent(library.view->viewport(), &leave);
        QVERIFY(leave.isAccepted());
    }
};

// Runs the tests in a full application, as the window and its widgets need one.
QTEST_MAIN(TestGameView)
#include "tst_gameview.moc"
