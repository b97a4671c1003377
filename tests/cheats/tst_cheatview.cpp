/*
 * Tests of the cheat list window for one game: which stored cheats it lists, how it sorts and
 * searches them, and how clicks, keys, menus and dialogs flip, enable, disable, delete, add and
 * edit cheats. Each test first creates a TestFolder, inserts cheats through insert or raw SQL,
 * then opens a CheatView on the game and compares what the list shows, rows as "title:state" from
 * columns 2 and 4, with the stored rows. Tests that click or press keys put the view in a
 * ShownView so it has real geometry and focus. Message boxes and dialogs are answered by
 * PromptScript, TEST_MODAL or ModalHandler, each set up before the action that opens them.
 */
#include "cheats/CheatListModel.h"
#include "cheats/CheatStateDelegate.h"
#include "cheats/CheatView.h"
#include "db/Database.h"
#include "files/PnachWriter.h"
#include "support/data/TestFolder.h"
#include "support/ui/ModalHandler.h"
#include "support/ui/PromptScript.h"

#include <QAbstractButton>
#include <QAbstractItemModelTester>
#include <QApplication>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QSqlQuery>
#include <QTextEdit>
#include <QToolTip>
#include <QtTest>

namespace {
// The game every view here opens; raw INSERT statements below write its crc 'ADF1240C' by hand, so
// those rows belong to it too.
const Game game("Example", "ADF1240C");

// Reads the display text of one cell; the tests use column 2 for the title and column 4 for the
// state.
QString cell(const CheatView& view, int row, int column)
{
    return view.model()->index(row, column).data().toString();
}

// What the list shows, top to bottom, as "title:state".
QStringList shown(const CheatView& view)
{
    // Rows are read in model order, so comparisons check the order the current sort and search
    // give; a cheat with an empty state shows as "title:".
    QStringList rows;
    for (int row = 0; row < view.model()->rowCount(); ++row)
        rows << cell(view, row, 2) + ":" + cell(view, row, 4);
    return rows;
}

// Every cheat gets the same code line; only title, game and enabled differ, and the default crc
// puts it in the tested game.
void insert(const QString& desc, bool enabled, const QString& crc = game.getCrc())
{
    QVERIFY(dbInsertCheat(Cheat(0, crc, desc, "20B31721 24020002", enabled)));
}

// Returns the first row with this title, or -1 if none; callers use distinct titles, so the first
// match is the only one.
int rowOf(const CheatView& view, const QString& desc)
{
    for (int row = 0; row < view.model()->rowCount(); ++row) {
        if (cell(view, row, 2) == desc)
            return row;
    }
    return -1;
}

// Clicks a row as the user does; Ctrl adds it to the selection.
void clickRow(CheatView& view, const QString& desc, Qt::KeyboardModifiers modifiers = {})
{
    const QRect rect = view.visualRect(view.model()->index(rowOf(view, desc), 2));
    // The click goes through the viewport, so the view's own mouse handling decides the selection,
    // as for a user.
    QTest::mouseClick(view.viewport(), Qt::LeftButton, modifiers, rect.center());
}

// The context menu entries offered for the current selection.
QStringList menuEntries(CheatView& view)
{
    // Emitting the signal makes the view build its menu without a real right click; the menu is
    // then found by its object name.
    emit view.customContextMenuRequested(QPoint(5, 5));
    QMenu* menu = view.findChild<QMenu*>("cheatMenu");
    QStringList entries;
    // Separators are actions with empty text, which is why the expected lists below hold ""
    // entries.
    for (QAction* action : menu->actions())
        entries << action->text();
    // Hidden again before returning, so it does not stay open for the next step of the test.
    menu->hide();
    return entries;
}

// A cheat view inside a shown top-level window, for tests that need real geometry, focus and key
// events.
struct ShownView
{
    QWidget window;
    CheatView* view;
    // window is declared before view, so it is constructed first and can be the parent; as parent
    // it deletes the view when it is destroyed.
    ShownView() : view(new CheatView(&window, game))
    {
        // Both get the same size, so the column width checks below work against a 600 by 400
        // viewport.
        view->resize(600, 400);
        window.resize(600, 400);
        window.show();
        // Activation and focus are only requested here; tests still wait for them with
        // qWaitForWindowActive or QTRY_COMPARE.
        window.activateWindow();
        view->setFocus();
    }
};
} // namespace

// Each private slot is one test run by QTEST_MAIN; a slot ending in _data gives the rows for the
// slot of the same name without it.
class TestCheatView : public QObject
{
    Q_OBJECT

private slots:
    void showsTheGamesCheatsWithTitleAndStoredState()
    {
        TestFolder folder;
        insert("Max HP", true);
        // The other game's cheat and the one under a crc with a quote must not appear in this
        // game's list.
        insert("Other game", true, "OTHERCRC");
        insert("Quoted", false, "AD'F");
        // A state written as '1' by raw SQL is listed with its stored text, so the row shows as
        // "Odd:1".
        QSqlQuery(databaseConnection())
            .exec("INSERT INTO Cheats VALUES(null,'ADF1240C','Odd','1','1')");
        CheatView view(nullptr, game);
        QCOMPARE(shown(view), (QStringList{"Max HP:x", "Odd:1"}));
        QCOMPARE(view.model()->headerData(2, Qt::Horizontal).toString(), QString("Description"));
        QCOMPARE(view.model()->headerData(4, Qt::Horizontal).toString(), QString("Enabled?"));
        QVERIFY(view.isColumnHidden(0) && view.isColumnHidden(1) && view.isColumnHidden(3));
        QVERIFY(!view.isColumnHidden(2) && !view.isColumnHidden(4));
        QVERIFY(!view.isSortingEnabled());
        // No cell is edited in place; states change only through the actions, keys and clicks
        // tested below.
        QCOMPARE(view.editTriggers(), QAbstractItemView::NoEditTriggers);

        // A crc with a quote selects its own cheats and nothing else.
        CheatView quoted(nullptr, Game("Q", "AD'F"));
        // The cheat was inserted disabled, so its state column is empty.
        QCOMPARE(shown(quoted), QStringList{"Quoted:"});
    }

    // Titles in the user's language, letter case and accents aside, numbers by value; the
    // state modes put one group above the other, each by title.
    void sortsByTitleOrState_data()
    {
        QTest::addColumn<int>("mode");
        QTest::addColumn<QStringList>("expected");
        // Numbers compare by value, so "Lv 9" comes before "Lv 10" and "Lv 100", where plain text
        // order would put "Lv 10" first; "Énergie" sorts as if it were "Energie", between "beta"
        // and "gamma".
        QTest::newRow("name A-Z") << 0
                                  << QStringList{"alpha:x", "beta:",   "\u00c9nergie:x", "gamma:x",
                                                 "Lv 9:",   "Lv 10:x", "Lv 100:x",       "Zeta:"};
        QTest::newRow("name Z-A") << 1 << QStringList{"Zeta:", "Lv 100:x", "Lv 10:x",
                                                      "Lv 9:", "gamma:x",  "\u00c9nergie:x",
                                                      "beta:", "alpha:x"};
        // Cheats with state "x" come first; inside each group the titles stay in A-Z order.
        QTest::newRow("enabled first")
            << 2 << QStringList{"alpha:x",  "\u00c9nergie:x", "gamma:x", "Lv 10:x",
                                "Lv 100:x", "beta:",          "Lv 9:",   "Zeta:"};
        // The groups swap, but each group is still sorted A-Z, not reversed.
        QTest::newRow("disabled first")
            << 3 << QStringList{"beta:",          "Lv 9:",   "Zeta:",   "alpha:x",
                                "\u00c9nergie:x", "gamma:x", "Lv 10:x", "Lv 100:x"};
    }
    void sortsByTitleOrState()
    {
        QFETCH(int, mode);
        QFETCH(QStringList, expected);
        TestFolder folder;
        // Inserted in an order that matches none of the expected orders, so insertion order cannot
        // pass for a sort.
        insert("alpha", true);
        insert("Zeta", false);
        insert("gamma", true);
        insert("\u00c9nergie", true);
        insert("beta", false);
        insert("Lv 100", true);
        insert("Lv 9", false);
        insert("Lv 10", true);
        CheatView view(nullptr, game);
        view.refresh(mode);
        QCOMPARE(shown(view), expected);
    }

    void searchFiltersTheTitlesAndKeepsTheSort()
    {
        TestFolder folder;
        insert("Max HP", true);
        insert("MAX money", false);
        insert("Don't die", false);
        insert("max ammo", true);
        // Same title as a cheat of the game, but under another crc, so no search may show it.
        insert("Max HP", true, "OTHERCRC");
        insert("Stra\u00dfe 100%", false);
        CheatView view(nullptr, game);
        // Qt's checker of the model contract watches every reload and search below.
        QAbstractItemModelTester tester(view.model(),
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        // Disabled first, then search "max": "MAX money" leads as the only disabled match, then
        // the two enabled ones by title; "max" matches whatever the letter case.
        view.refresh(3);
        view.find("max");
        QCOMPARE(shown(view), (QStringList{"MAX money:", "max ammo:x", "Max HP:x"}));
        // A new sort keeps the search: in Z-A order "max money" comes before "max hp" and "max
        // ammo", letter case aside.
        view.refresh(1);
        QCOMPARE(shown(view), (QStringList{"MAX money:", "Max HP:x", "max ammo:x"}));
        // A search text with a quote finds its title as plain text.
        view.find("n't");
        QCOMPARE(shown(view), QStringList{"Don't die:"});
        view.find("'");
        QCOMPARE(shown(view), QStringList{"Don't die:"});
        // Folded like the game list; "%" and "_" are the characters themselves.
        view.find("M\u00c4X \u00c1MMO");
        // "MÄX ÁMMO" finds "max ammo" and "strasse" finds "Straße", as accents and case are folded
        // away.
        QCOMPARE(shown(view), QStringList{"max ammo:x"});
        view.find("strasse 100%");
        QCOMPARE(shown(view), QStringList{"Stra\u00dfe 100%:"});
        // If "_" matched any one character, "max_" would find "max ammo" through "max "; as itself
        // it finds nothing.
        view.find("max_");
        QCOMPARE(view.model()->rowCount(), 0);
        view.find("");
        // An empty search brings back all five cheats of the game; the sixth inserted belongs to
        // OTHERCRC.
        QCOMPARE(view.model()->rowCount(), 5);
    }

    void showsEveryCheatOfALargeGame()
    {
        TestFolder folder;
        QSqlDatabase db = databaseConnection();
        // All 700 inserts run in one transaction, which must commit before the view reads them.
        QVERIFY(db.transaction());
        for (int i = 0; i < 700; ++i)
            insert(QString("cheat %1").arg(i, 4, 10, QChar('0')), i % 2 == 0);
        QVERIFY(db.commit());
        CheatView view(nullptr, game);
        // The row count is all 700 right after the view opens and after a resort, not a first
        // batch of them.
        QCOMPARE(view.model()->rowCount(), 700);
        view.refresh(1);
        QCOMPARE(view.model()->rowCount(), 700);
        // In Z-A order the lowest title, "cheat 0000", is the last row, 699.
        QCOMPARE(cell(view, 699, 2), QString("cheat 0000"));
        // Every title contains "cheat 0", so the search keeps all 700 rows.
        view.find("cheat 0");
        QCOMPARE(view.model()->rowCount(), 700);
    }

    void contextMenuFollowsTheSelection()
    {
        TestFolder folder;
        insert("a", false);
        insert("b", false);
        ShownView shownView;
        CheatView& view = *shownView.view;
        QVERIFY(QTest::qWaitForWindowActive(&shownView.window));
        // After separators: the whole list, and taking changes back.
        const QStringList all{"", "Enable all", "Disable all", "", "Undo", "Redo"};
        // With no current row, only the entries that need no cheat are offered; "&&" is Qt's way
        // to show one "&" in an action text.
        view.setCurrentIndex(QModelIndex());
        QCOMPARE(menuEntries(view), QStringList({"Save && Quit", "Add"}) + all);
        // With one row selected, the entries that act on a cheat appear, Edit among them.
        clickRow(view, "a");
        QCOMPARE(menuEntries(view),
                 QStringList({"Save && Quit", "Enable / Disable", "Add", "Edit", "Delete"}) + all);
        // With two rows selected, Edit is no longer offered; the other entries stay.
        clickRow(view, "b", Qt::ControlModifier);
        QCOMPARE(menuEntries(view),
                 QStringList({"Save && Quit", "Enable / Disable", "Add", "Delete"}) + all);
    }

    // With nothing selected, the current row is what the keys act on, and the menu the
    // keyboard opens is that row's, at that row.
    void theHighlightedRowIsActedOn_data()
    {
        QTest::addColumn<QString>("way");
        QTest::newRow("Menu key") << "menu key";
        QTest::newRow("Shift+F10") << "shift+f10";
        QTest::newRow("Delete") << "delete";
    }
    void theHighlightedRowIsActedOn()
    {
        QFETCH(QString, way);
        TestFolder folder;
        insert("a", false);
        insert("b", true);
        insert("c", false);
        ShownView shownView;
        CheatView& view = *shownView.view;
        QVERIFY(QTest::qWaitForWindowActive(&shownView.window));
        // Focus arrives after the window is active, so QTRY waits until the list has it.
        QTRY_COMPARE(QApplication::focusWidget(), &view);
        const QModelIndex b = view.model()->index(rowOf(view, "b"), 2);
        view.selectionModel()->clearSelection();
        // NoUpdate makes b the current row without selecting it, so nothing is selected.
        view.selectionModel()->setCurrentIndex(b, QItemSelectionModel::NoUpdate);
        PromptScript prompts;

        if (way == "delete") {
            prompts.answer(QMessageBox::Yes);
            QTest::keyClick(&view, Qt::Key_Delete);
            // Exactly one confirmation, and its text ends with the title of the current row.
            QCOMPARE(prompts.titles(), QStringList{"Need Confirmation"});
            QVERIFY(prompts.shown.first().text.endsWith("\n\nb"));
            QCOMPARE(shown(view), (QStringList{"a:", "c:"}));
            return;
        }
        auto* menu = view.findChild<QMenu*>("cheatMenu");
        if (way == "menu key") {
            // A context menu event of reason Keyboard, the kind the Menu key sends.
            QContextMenuEvent key(QContextMenuEvent::Keyboard, QPoint(1, 1), QPoint(1, 1));
            QApplication::sendEvent(&view, &key);
        } else {
            QTest::keyClick(&view, Qt::Key_F10, Qt::ShiftModifier);
        }
        QTRY_VERIFY(menu->isVisible());
        QStringList entries;
        for (QAction* action : menu->actions())
            entries << action->text();
        // The first five entries include Edit, so the current row counts as one selected cheat.
        QCOMPARE(entries.mid(0, 5),
                 (QStringList{"Save && Quit", "Enable / Disable", "Add", "Edit", "Delete"}));
        // The row is mapped to global coordinates, the same coordinates the popup menu's position
        // uses.
        const QRect row = view.visualRect(b).translated(view.viewport()->mapToGlobal(QPoint()));
        // The menu opens at the current row's height, not at the event's point (1, 1).
        QVERIFY(menu->pos().y() >= row.top() && menu->pos().y() <= row.bottom());
        menu->hide();
    }

    void tabFlipsEachSelectedCheatOnItsOwn()
    {
        TestFolder folder;
        insert("a", true);
        insert("b", false);
        insert("c", true);
        insert("d", false);
        ShownView shownView;
        CheatView& view = *shownView.view;
        QVERIFY(QTest::qWaitForWindowActive(&shownView.window));
        clickRow(view, "a");
        clickRow(view, "b", Qt::ControlModifier);
        clickRow(view, "c", Qt::ControlModifier);
        // Each selected row flips on its own: a and c lose "x", b gains it; d was not selected and
        // stays.
        QTest::keyClick(&view, Qt::Key_Tab);
        QCOMPARE(shown(view), (QStringList{"a:", "b:x", "c:", "d:"}));
        // A double-click flips the row it hits.
        const QRect rect = view.visualRect(view.model()->index(rowOf(view, "d"), 2));
        // The first click makes d current; the double click then flips it from empty to "x".
        QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, rect.center());
        QTest::mouseDClick(view.viewport(), Qt::LeftButton, {}, rect.center());
        QCOMPARE(shown(view), (QStringList{"a:", "b:x", "c:", "d:x"}));
        // Without a current row nothing happens.
        view.setCurrentIndex(QModelIndex());
        // switchCheats with no current row leaves every state as it was.
        view.switchCheats();
        QCOMPARE(shown(view), (QStringList{"a:", "b:x", "c:", "d:x"}));
        // All selected, then one row taken out of the selection again: the selection is
        // then made of pieces, and the row taken out stays as it is.
        clickRow(view, "a");
        // Ctrl+A selects all four; the Ctrl-click on c takes it out again, leaving a, b and d in
        // two pieces. Tab then flips a to "x", b and d to empty, and c stays empty.
        QTest::keyClick(&view, Qt::Key_A, Qt::ControlModifier);
        clickRow(view, "c", Qt::ControlModifier);
        QTest::keyClick(&view, Qt::Key_Tab);
        QCOMPARE(shown(view), (QStringList{"a:x", "b:", "c:", "d:"}));
        // The stored states, ordered by title, match what the list shows.
        QCOMPARE(TestFolder::rows("SELECT desc, state FROM Cheats ORDER BY desc"),
                 (QStringList{"a|x", "b|", "c|", "d|"}));
    }

    // Every cheat of the game, also those the search hides; the list keeps its search
    // and its sort.
    void enableAndDisableAll()
    {
        TestFolder folder;
        insert("max a", false);
        insert("max b", true);
        insert("other", false);
        insert("max c", false, "OTHERCRC");
        CheatView view(nullptr, game);
        // Enabled first, searched for "max": only "max a" and "max b" are shown.
        view.refresh(2);
        view.find("max");
        PromptScript prompts;
        // "Enable all" also enables "other", which the search hides; "max c" of OTHERCRC stays
        // empty.
        view.findChild<QAction*>("enableAllAction")->trigger();
        QCOMPARE(shown(view), (QStringList{"max a:x", "max b:x"}));
        QCOMPARE(TestFolder::rows("SELECT desc, state FROM Cheats ORDER BY id"),
                 (QStringList{"max a|x", "max b|x", "other|x", "max c|"}));
        view.find("");
        QCOMPARE(shown(view).size(), 3);
        view.refresh(3);
        // The other game's cheat is enabled behind the list; "Disable all" must clear only the
        // game's three, so exactly one "x" row remains.
        QSqlQuery(databaseConnection()).exec("UPDATE Cheats SET state='x' WHERE crc='OTHERCRC'");
        view.findChild<QAction*>("disableAllAction")->trigger();
        QStringList rows = shown(view);
        // Sorted, so only which rows and states are shown counts, not their order.
        rows.sort();
        QCOMPARE(rows, (QStringList{"max a:", "max b:", "other:"}));
        QCOMPARE(TestFolder::count("SELECT COUNT(*) FROM Cheats WHERE state='x'"), 1);
        // Neither action asks anything.
        QVERIFY(prompts.shown.isEmpty());
    }

    // After a change of state the list shows what a list opened afresh in the same sort
    // shows. The cursor and the selection stay on their rows after a flip, and after
    // "Enable all" or "Disable all" where no row moves (sorted by title).
    void stateChangesShowWhatIsStored_data()
    {
        QTest::addColumn<int>("sort");
        QTest::addColumn<QString>("action");
        for (int sort = 0; sort < 4; ++sort) {
            // Every one of the four sorts with each of three actions: twelve rows.
            for (const char* action : {"switchAction", "enableAllAction", "disableAllAction"})
                QTest::addRow("sort %d, %s", sort, action) << sort << QString(action);
        }
    }
    void stateChangesShowWhatIsStored()
    {
        QFETCH(int, sort);
        QFETCH(QString, action);
        TestFolder folder;
        insert("b", true);
        insert("a", false);
        insert("d", false);
        insert("c", true);
        insert("e", false, "OTHERCRC");
        CheatView view(nullptr, game);
        QAbstractItemModelTester tester(view.model(),
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        view.refresh(sort);
        QItemSelectionModel* selection = view.selectionModel();
        // Row 1 is current and rows 1 and 2 are selected before the action.
        selection->setCurrentIndex(view.model()->index(1, 2), QItemSelectionModel::NoUpdate);
        selection->select(QItemSelection(view.model()->index(1, 0), view.model()->index(2, 0)),
                          QItemSelectionModel::Select | QItemSelectionModel::Rows);
        PromptScript prompts;
        view.findChild<QAction*>(action)->trigger();

        // A second view opened after the change, in the same sort, gives the order and states the
        // changed list must match.
        CheatView fresh(nullptr, game);
        fresh.refresh(sort);
        QCOMPARE(shown(view), shown(fresh));
        // Cursor and selection are only checked where rows cannot move. In "enabled first" the
        // order starts as c, b, a, d; after "Enable all" every state is "x" and it becomes a, b,
        // c, d, so row 1 holds another cheat.
        if (action == "switchAction" || sort == CheatListModel::NameAscending ||
            sort == CheatListModel::NameDescending) {
            QCOMPARE(view.currentIndex().row(), 1);
            QList<int> rows;
            for (const QModelIndex& row : selection->selectedRows())
                rows << row.row();
            std::sort(rows.begin(), rows.end());
            QCOMPARE(rows, (QList<int>{1, 2}));
        }
        QVERIFY(view.hasUnsavedChanges());
        // The OTHERCRC cheat keeps its empty state whatever action ran.
        QCOMPARE(TestFolder::rows("SELECT state FROM Cheats WHERE crc='OTHERCRC'"),
                 QStringList{""});
        QVERIFY(prompts.shown.isEmpty());
    }

    // A library that cannot be written: the user is told why, and the list shows what
    // is stored.
    void refusedChangesAreTold_data()
    {
        QTest::addColumn<QString>("action");
        QTest::newRow("enable / disable") << "switchAction";
        QTest::newRow("delete") << "deleteAction";
        QTest::newRow("enable all") << "enableAllAction";
        QTest::newRow("disable all") << "disableAllAction";
    }
    void refusedChangesAreTold()
    {
        QFETCH(QString, action);
        TestFolder folder;
        insert("a", true);
        insert("b", false);
        ShownView shownView;
        CheatView& view = *shownView.view;
        view.setCurrentIndex(view.model()->index(0, 2));
        // Both rows are selected, with row 0 current, so every action has cheats to act on.
        view.selectAll();
        // query_only makes SQLite refuse every write on this connection, with the "attempt to
        // write a readonly database" error the warning must quote.
        QVERIFY(QSqlQuery(databaseConnection()).exec("PRAGMA query_only=ON"));
        PromptScript prompts;
        prompts.answer(QMessageBox::Yes); // the delete question
        view.findChild<QAction*>(action)->trigger();
        const Prompt::Request warning = prompts.last(Prompt::Warning);
        // Exactly one warning, and it is parented to the view.
        QCOMPARE(prompts.count(Prompt::Warning), 1);
        QCOMPARE(warning.parent, &view);
        QCOMPARE(warning.title, QString("Fail"));
        QVERIFY2(warning.text.startsWith("The cheat database could not be changed: attempt to "
                                         "write a readonly database"),
                 qPrintable(warning.text));
        // Both rows are still listed with their old states: a enabled, b not.
        QCOMPARE(shown(view), (QStringList{"a:x", "b:"}));
    }

    void deleteAsksOnceForAllSelectedRows()
    {
        TestFolder folder;
        insert("a", true);
        insert("b", false);
        insert("c", true);
        ShownView shownView;
        CheatView& view = *shownView.view;
        QVERIFY(QTest::qWaitForWindowActive(&shownView.window));
        clickRow(view, "a");
        clickRow(view, "c", Qt::ControlModifier);
        {
            PromptScript prompts;
            // Answered No first: the question lists the selected titles after a blank line, No is
            // the default button, and all three rows stay.
            prompts.answer(QMessageBox::No);
            QTest::keyClick(&view, Qt::Key_Delete);
            QCOMPARE(prompts.titles(), QStringList{"Need Confirmation"});
            QCOMPARE(prompts.shown.first().text,
                     QString("Do you really want to delete the cheat(s)\n\na\nc"));
            QCOMPARE(prompts.shown.first().buttons, QMessageBox::Yes | QMessageBox::No);
            QCOMPARE(prompts.shown.first().defaultButton, QMessageBox::No);
            QCOMPARE(shown(view).size(), 3);
        }
        {
            PromptScript prompts;
            prompts.answer(QMessageBox::Yes);
            QTest::keyClick(&view, Qt::Key_Delete);
            QCOMPARE(prompts.shown.size(), 1);
            // Answered Yes: one question only, and a and c are gone from the list.
            QCOMPARE(shown(view), QStringList{"b:"});
            // The row that took their place is the next to act on.
            QCOMPARE(view.currentIndex().row(), 0);
            // Row 0 is also selected, not only current.
            QVERIFY(view.selectionModel()->isRowSelected(0, QModelIndex()));
        }
    }

    void addReloadsAlsoWhenCancelled()
    {
        TestFolder folder;
        ShownView shownView;
        CheatView& view = *shownView.view;
        QVERIFY(QTest::qWaitForWindowActive(&shownView.window));
        // The handling is given before the key that opens the dialog; it cancels the add after
        // another cheat is stored behind the list.
        TEST_MODAL({
            QWidget* dialog = QApplication::activeModalWidget();
            QVERIFY(dialog);
            QCOMPARE(dialog->windowTitle(), QString("NKR - Add a cheat for Example"));
            // Someone else stores a cheat meanwhile; the list shows it after the dialog.
            insert("stored elsewhere", false);
            QTest::mouseClick(dialog->findChild<QAbstractButton*>("cancelButton"), Qt::LeftButton);
        });
        // Ctrl+N opens the add dialog, whose title names the game "Example".
        QTest::keyClick(&view, Qt::Key_N, Qt::ControlModifier);
        TEST_MODAL_RAN();
        // The list shows the cheat stored while the dialog was open, though the add itself was
        // cancelled.
        QCOMPARE(shown(view), QStringList{"stored elsewhere:"});
        // No dialog is left among the view's children once it is closed.
        QVERIFY(view.findChildren<QDialog*>().isEmpty());
    }

    void editOpensTheCurrentRow()
    {
        TestFolder folder;
        // Set up before the dialog, so the "Cheat edited" box after it is recorded.
        PromptScript prompts;
        insert("a", false);
        insert("b", false);
        ShownView shownView;
        CheatView& view = *shownView.view;
        QVERIFY(QTest::qWaitForWindowActive(&shownView.window));
        // b becomes current; F2 then opens the form filled from b, the handler ticks activeButton
        // and stores with actionButton, so only b becomes "x".
        clickRow(view, "b");
        TEST_MODAL({
            QWidget* dialog = QApplication::activeModalWidget();
            QVERIFY(dialog);
            QCOMPARE(dialog->findChild<QLineEdit*>("titleField")->text(), QString("b"));
            QTest::mouseClick(dialog->findChild<QAbstractButton*>("activeButton"), Qt::LeftButton);
            QTest::mouseClick(dialog->findChild<QAbstractButton*>("actionButton"), Qt::LeftButton);
        });
        QTest::keyClick(&view, Qt::Key_F2);
        TEST_MODAL_RAN();
        QCOMPARE(shown(view), (QStringList{"a:", "b:x"}));
        QCOMPARE(prompts.titles(), QStringList{"Cheat edited"});
        QVERIFY(view.findChildren<QDialog*>().isEmpty());
    }

    // The keyboard goes on from where it was: after Tab (or Space) the cursor stays on
    // its row number and the selection on its rows, so Down, Tab, Down, Tab flips one
    // cheat after the other; and the keyboard stays in the list.
    void keyboardWalksTheList_data()
    {
        QTest::addColumn<int>("key");
        QTest::newRow("Tab") << int(Qt::Key_Tab);
        QTest::newRow("Space") << int(Qt::Key_Space);
    }
    void keyboardWalksTheList()
    {
        QFETCH(int, key);
        TestFolder folder;
        for (const char* title : {"a", "b", "c", "d"})
            insert(title, false);
        ShownView shownView;
        CheatView& view = *shownView.view;
        QVERIFY(QTest::qWaitForWindowActive(&shownView.window));
        QTRY_COMPARE(QApplication::focusWidget(), &view);
        // Home puts the cursor on row 0, cheat "a".
        QTest::keyClick(&view, Qt::Key_Home);
        QStringList expected{"a:", "b:", "c:", "d:"};
        for (int row = 0; row < 4; ++row) {
            if (row > 0)
                QTest::keyClick(&view, Qt::Key_Down);
            // The key flips the current row only; the rows before it keep their "x" and the cursor
            // does not move down.
            QTest::keyClick(&view, Qt::Key(key));
            expected[row] = expected[row] + "x";
            QCOMPARE(shown(view), expected);
            QCOMPARE(view.currentIndex().row(), row);
            QCOMPARE(QApplication::focusWidget(), &view);
        }

        // A selection of several rows stays selected, the cursor on its row.
        clickRow(view, "b");
        clickRow(view, "c", Qt::ControlModifier);
        // All four are "x" by now; b and c flip to empty, a and d stay, and the cursor stays on c,
        // row 2, where the last click left it.
        QTest::keyClick(&view, Qt::Key(key));
        QCOMPARE(shown(view), (QStringList{"a:x", "b:", "c:", "d:x"}));
        QCOMPARE(view.currentIndex().row(), 2);
        QCOMPARE(view.selectionModel()->selectedRows().size(), 2);
        QVERIFY(view.selectionModel()->isRowSelected(1, QModelIndex()));
        QVERIFY(view.selectionModel()->isRowSelected(2, QModelIndex()));
        QVERIFY(view.hasUnsavedChanges());
    }

    // One click on the check box of a row flips that cheat, and only that one.
    void oneClickOnTheBoxFlipsItsCheat()
    {
        TestFolder folder;
        insert("a", true);
        insert("b", false);
        insert("c", false);
        ShownView shownView;
        CheatView& view = *shownView.view;
        QVERIFY(QTest::qWaitForWindowActive(&shownView.window));
        const auto clickBox = [&view](int row, Qt::KeyboardModifiers modifiers = {}) {
            // The box sits at the center of the state cell; a click there flips that row's cheat.
            const QRect cell = view.visualRect(view.model()->index(row, 4));
            QTest::mouseClick(view.viewport(), Qt::LeftButton, modifiers, cell.center());
        };
        clickBox(1);
        QCOMPARE(shown(view), (QStringList{"a:x", "b:x", "c:"}));
        clickBox(1);
        QCOMPARE(shown(view), (QStringList{"a:x", "b:", "c:"}));
        // With other rows selected, the clicked box alone.
        clickRow(view, "a");
        // The Ctrl-click flips only c, although a is selected as well.
        clickBox(2, Qt::ControlModifier);
        QCOMPARE(shown(view), (QStringList{"a:x", "b:", "c:x"}));
        // Beside the box, a click only selects.
        const QRect cell = view.visualRect(view.model()->index(0, 4));
        // A click one pixel inside the cell's top-left corner misses the box: it selects a and
        // changes no state.
        QTest::mouseClick(view.viewport(), Qt::LeftButton, {},
                          QPoint(cell.left() + 1, cell.top() + 1));
        QCOMPARE(shown(view), (QStringList{"a:x", "b:", "c:x"}));
    }

    // A title another program stored without limit (a megabyte here) is listed cut to
    // the width NKR stores, as if NKR had stored it.
    void overlongTitlesAreReadCut()
    {
        TestFolder folder;
        // Builds a title of a million 't' characters inside SQLite and stores it with state 'x'.
        QVERIFY(QSqlQuery(databaseConnection())
                    .exec("INSERT INTO Cheats VALUES(null, 'ADF1240C', "
                          "printf('%.*c', 1000000, 't'), '20B31721 24020002', 'x')"));
        insert("Max HP", false);
        CheatView view(nullptr, game);
        // The long title is listed cut to 256 characters, after "Max HP" in title order.
        QCOMPARE(shown(view), (QStringList{"Max HP:", QString(256, 't') + ":x"}));
    }

    // The box is ticked exactly for the cheats "Save & Quit" writes, whatever state text
    // another tool stored.
    void boxIsTickedForWhatTheFileGets_data()
    {
        QTest::addColumn<QString>("state");
        QTest::newRow("x") << "x";
        QTest::newRow("capital X") << "X";
        QTest::newRow("1") << "1";
        QTest::newRow("x and a space") << "x ";
        QTest::newRow("empty") << "";
        QTest::newRow("NULL") << QString();
    }
    void boxIsTickedForWhatTheFileGets()
    {
        QFETCH(QString, state);
        TestFolder folder;
        // The cheat file is written into the folder's root, where the test reads it back.
        folder.setCheatsFolder(folder.root());
        QSqlQuery insert(databaseConnection());
        QVERIFY(insert.prepare(
            "INSERT INTO Cheats VALUES(null,'ADF1240C','Max HP','20B31721 24020002',?)"));
        insert.addBindValue(state);
        QVERIFY(insert.exec());
        CheatView view(nullptr, game);
        // Whether the state column's delegate shows the box ticked for this stored state.
        const bool ticked = CheatStateDelegate::isEnabled(view.model()->index(0, 4));
        QVERIFY(writePnachFile(game).ok);
        // The cheat counts as written when its title appears in the file as its own line "//Max
        // HP".
        const bool written =
            TestFolder::readFile(folder.path("/ADF1240C.pnach")).contains("\n//Max HP\n");
        QCOMPARE(ticked, written);
        // Only exactly "x" ticks the box: "X", "1", "x " with a space, empty and NULL all leave it
        // clear.
        QCOMPARE(ticked, state == "x");
    }

    // A title cut short by its column shows whole in a tool tip; a title that fits shows
    // the list's own tip, its keys.
    void cutTitlesShowWholeInATip()
    {
        TestFolder folder;
        const QString longTitle = QString(200, QChar('W'));
        insert(longTitle, true);
        insert("short", false);
        ShownView shownView;
        CheatView& view = *shownView.view;
        QVERIFY(QTest::qWaitForWindowExposed(&shownView.window));
        const auto tipAt = [&view](const QString& title) {
            const QRect cell = view.visualRect(view.model()->index(rowOf(view, title), 2));
            // A tool tip event sent to the viewport at the title cell's center, in local and
            // global coordinates.
            QHelpEvent help(QEvent::ToolTip, cell.center(),
                            view.viewport()->mapToGlobal(cell.center()));
            QApplication::sendEvent(view.viewport(), &help);
        };
        tipAt(longTitle);
        // The 200 'W' title does not fit its column, so the tip shows it whole.
        QTRY_COMPARE(QToolTip::text(), longTitle);
        QToolTip::hideText();
        // Waits until the first tip is gone, so the next check sees a new tip.
        QTRY_VERIFY(!QToolTip::isVisible());
        tipAt("short");
        // A title that fits gets the view's own tool tip instead.
        QTRY_COMPARE(QToolTip::text(), view.toolTip());
        QToolTip::hideText();
    }

    // However long a title is, the state column stays in sight, and the title is cut
    // short on one line.
    void longTitlesKeepTheStateInSight()
    {
        TestFolder folder;
        insert(QString(250, QChar('W')), true);
        insert("short", false);
        ShownView shownView;
        CheatView& view = *shownView.view;
        QVERIFY(QTest::qWaitForWindowActive(&shownView.window));
        QHeaderView* header = view.horizontalHeader();
        QVERIFY(!view.wordWrap());
        QCOMPARE(view.textElideMode(), Qt::ElideRight);
        QTRY_VERIFY(header->sectionSize(4) > 0);
        // The state column ends exactly at the viewport's right edge, despite the 250 'W' title.
        QTRY_COMPARE(header->sectionViewportPosition(4) + header->sectionSize(4),
                     view.viewport()->width());
        // The state column is at least as wide as its header text "Enabled?".
        QVERIFY(header->sectionSize(4) >= header->fontMetrics().horizontalAdvance("Enabled?"));
        // A narrower window narrows the title, not the state.
        const int state = header->sectionSize(4);
        shownView.window.resize(300, 400);
        view.resize(300, 400);
        QTRY_COMPARE(header->sectionViewportPosition(4) + header->sectionSize(4),
                     view.viewport()->width());
        // At 300 pixels wide the state column keeps its width; the title column alone gets
        // narrower.
        QCOMPARE(header->sectionSize(4), state);
    }

    // After the "Cheat added" or "Cheat edited" box, the window is active and the list
    // has the keyboard again.
    void keyboardComesBackAfterTheDialog_data()
    {
        QTest::addColumn<QString>("key");
        QTest::newRow("add") << "Ctrl+N";
        QTest::newRow("edit") << "F2";
    }
    void keyboardComesBackAfterTheDialog()
    {
        QFETCH(QString, key);
        TestFolder folder;
        insert("a", false);
        ShownView shownView;
        CheatView& view = *shownView.view;
        QVERIFY(QTest::qWaitForWindowActive(&shownView.window));
        // Row 0 is current, so F2 edits cheat "a".
        view.setCurrentIndex(view.model()->index(0, 2));
        QString box;
        // Answers each modal window: a message box has its title recorded and OK clicked; anything
        // else is the cheat form, filled with title "b" and a code line and stored.
        ModalHandler user([&](QWidget* modal) {
            if (auto* message = qobject_cast<QMessageBox*>(modal)) {
                box = message->windowTitle();
                message->button(QMessageBox::Ok)->click();
                return;
            }
            modal->findChild<QLineEdit*>("titleField")->setText("b");
            modal->findChild<QTextEdit*>("codeBox")->setPlainText("20B31721 24020002");
            QTest::mouseClick(modal->findChild<QAbstractButton*>("actionButton"), Qt::LeftButton);
        });
        const QKeySequence sequence(key);
        QTest::keySequence(&view, sequence);
        // The box after the form is the one of the key pressed: "Cheat edited" for F2, "Cheat
        // added" for Ctrl+N.
        QCOMPARE(box, QString(key == "F2" ? "Cheat edited" : "Cheat added"));
        // After the boxes close, the shown window is active again and the list has the keyboard.
        QTRY_COMPARE(QApplication::activeWindow(), &shownView.window);
        QTRY_COMPARE(QApplication::focusWidget(), &view);
    }
};

// Creates the application object the widgets need and runs every test slot of TestCheatView.
QTEST_MAIN(TestCheatView)
#include "tst_cheatview.moc"
