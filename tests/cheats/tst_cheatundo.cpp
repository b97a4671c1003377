// Every change in the cheat window can be taken back and done again: undo leaves the
// library as it was before the change, redo as it was after.
#include "cheats/CheatCommands.h"
#include "cheats/CheatView.h"
#include "db/Database.h"
#include "support/data/TestFolder.h"
#include "support/ui/PromptScript.h"

#include <QAction>
#include <QRandomGenerator>
#include <QSqlQuery>
#include <QUndoStack>
#include <QtTest>

namespace {
const Game game("Example", "ADF1240C");

QStringList library()
{
    return TestFolder::rows("SELECT name, crc FROM Games ORDER BY crc") +
           TestFolder::rows("SELECT id, crc, desc, lines, quote(state) FROM Cheats ORDER BY id");
}

void fill()
{
    QVERIFY(dbInsertGame(game));
    QVERIFY(dbInsertGame(Game("Other", "11111111")));
    for (int i = 0; i < 6; ++i)
        QVERIFY(dbInsertCheat(Cheat(0, game.getCrc(), QString("cheat %1").arg(i),
                                    QString("2010000%1 00000001").arg(i), i % 2 == 0)));
    QVERIFY(dbInsertCheat(Cheat(0, "11111111", "theirs", "20100000 00000001", true)));
    // A state another tool wrote comes back as it was.
    QVERIFY(QSqlQuery(databaseConnection()).exec("UPDATE Cheats SET state=NULL WHERE id=2"));
}

// count more cheats of the game, after the other game's: a third of them enabled.
void addMore(int count)
{
    for (int i = 0; i < count; ++i)
        QVERIFY(dbInsertCheat(Cheat(0, game.getCrc(), QString("more %1").arg(i),
                                    QString("2020000%1 00000001").arg(i), i % 3 == 0)));
}

// One change of the list, as its action makes it; a deletion is confirmed.
void make(CheatView& view, PromptScript& script, const QString& change)
{
    if (change == "switch") {
        view.switchCheats();
    } else if (change == "enable") {
        view.enableAll();
    } else if (change == "disable") {
        view.disableAll();
    } else {
        script.answer(QMessageBox::Yes);
        view.deleteCheat();
    }
}

// Every later change of a cheat, or removal, is refused by the library with this reason.
void refuseChanges()
{
    QSqlQuery query(databaseConnection());
    for (const char* event : {"INSERT", "UPDATE", "DELETE"})
        QVERIFY(query.exec(QString("CREATE TEMP TRIGGER refuse_%1 BEFORE %1 ON Cheats BEGIN "
                                   "SELECT RAISE(ABORT, 'disk trouble'); END")
                               .arg(event)));
}

void selectRows(CheatView& view, const QList<int>& rows)
{
    view.clearSelection();
    for (int row : rows)
        view.selectionModel()->select(view.model()->index(row, 0),
                                      QItemSelectionModel::Select | QItemSelectionModel::Rows);
    if (!rows.isEmpty())
        view.selectionModel()->setCurrentIndex(view.model()->index(rows.first(), 2),
                                               QItemSelectionModel::NoUpdate);
}
} // namespace

class TestCheatUndo : public QObject
{
    Q_OBJECT

private slots:
    void eachChangeIsUndoneAndRedone_data()
    {
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("named");
        QTest::newRow("switch") << "switch"
                                << "Undo Switch 2 cheats";
        QTest::newRow("enable all") << "enable"
                                    << "Undo Enable all";
        QTest::newRow("disable all") << "disable"
                                     << "Undo Disable all";
        QTest::newRow("delete") << "delete"
                                << "Undo Delete 2 cheats";
    }
    void eachChangeIsUndoneAndRedone()
    {
        QFETCH(QString, change);
        QFETCH(QString, named);
        TestFolder folder;
        fill();
        CheatView view(nullptr, game);
        PromptScript script;
        const QStringList before = library();
        selectRows(view, {1, 2});
        make(view, script, change);
        const QStringList after = library();
        QVERIFY(after != before);
        QVERIFY(view.hasUnsavedChanges());
        QAction* undo = view.findChild<QAction*>("undoAction");
        QVERIFY(undo && undo->isEnabled());
        QCOMPARE(undo->text(), named);

        undo->trigger();
        QCOMPARE(library(), before);
        QVERIFY(!view.hasUnsavedChanges());
        QCOMPARE(view.model()->rowCount(), 6);
        view.findChild<QAction*>("redoAction")->trigger();
        QCOMPARE(library(), after);
    }

    // Many cheats switched at once are kept through their game (one statement, not hundreds
    // of ids), and the rows after the switch are known without reading them: undo and redo
    // must still give exactly the rows before and after, other games untouched.
    void switchingManyCheatsIsUndoneAndRedone()
    {
        TestFolder folder;
        fill();
        addMore(80);
        CheatView view(nullptr, game);
        PromptScript script;
        const QStringList before = library();
        QList<int> rows;
        for (int row = 0; row < view.model()->rowCount(); ++row) {
            if (row % 7 != 3) // some rows of the game stay as they are
                rows << row;
        }
        QVERIFY(rows.size() > 64);
        selectRows(view, rows);
        view.switchCheats();
        const QStringList after = library();
        QVERIFY(after != before);
        view.undoStack()->undo();
        QCOMPARE(library(), before);
        view.undoStack()->redo();
        QCOMPARE(library(), after);
    }

    // A switch stores exactly what the switch statement makes of each stored state ("x"
    // becomes empty, anything else "x"), "Enable all" and "Disable all" the one state, and
    // undo and redo give exactly the rows before and after: also when another program
    // wrote states the list does not show, states other than "x" and empty among them.
    // The other game's cheat, whose id lies between the game's, stays as it is. A few
    // cheats are switched by id, many through the game, in runs of cheats next to each
    // other in it.
    void switchesStoreExactlyAndAreUndone_data()
    {
        QTest::addColumn<QString>("change"); // which cheats the list switches
        QTest::addColumn<bool>("behind");    // states changed behind the list before it
        for (const char* change :
             {"two around the other game's", "every other", "all", "all but the first and last",
              "a block", "enable all", "disable all"}) {
            QTest::newRow(change) << change << false;
            QTest::newRow(qPrintable(QString(change) + ", written behind the list"))
                << change << true;
        }
    }
    void switchesStoreExactlyAndAreUndone()
    {
        QFETCH(QString, change);
        QFETCH(bool, behind);
        TestFolder folder;
        fill();
        addMore(150);
        CheatView view(nullptr, game);
        if (behind) {
            // Another copy of the program, or another tool, wrote these states.
            const QList<QPair<QString, int>> written = {{"'yes'", 5}, {"NULL", 11}, {"X'78'", 13},
                                                        {"'X'", 17},  {"'x'", 19},  {"''", 23}};
            QSqlQuery query(databaseConnection());
            for (const auto& state : written)
                QVERIFY(query.exec(QString("UPDATE Cheats SET state=%1 WHERE id % %2 = 0")
                                       .arg(state.first)
                                       .arg(state.second)));
        }
        const QStringList before = library();
        const auto idOf = [&view](int row) {
            return view.model()->data(view.model()->index(row, 0)).toUInt();
        };
        std::uint32_t first = ~0u;
        std::uint32_t last = 0;
        for (int row = 0; row < view.model()->rowCount(); ++row) {
            first = qMin(first, idOf(row));
            last = qMax(last, idOf(row));
        }
        const auto switched = [&](std::uint32_t id) {
            if (change == "two around the other game's")
                return id == 6 || id == 8;
            if (change == "every other")
                return id % 2 == 0;
            if (change == "all but the first and last")
                return id != first && id != last;
            if (change == "a block")
                return id >= 40 && id < 120;
            return true;
        };
        QList<int> rows;
        for (int row = 0; row < view.model()->rowCount(); ++row) {
            if (switched(idOf(row)))
                rows << row;
        }
        selectRows(view, rows);
        if (change == "enable all")
            view.enableAll();
        else if (change == "disable all")
            view.disableAll();
        else
            view.switchCheats();

        // What the rows should be: the game's cheats changed, nothing else.
        QStringList expected;
        for (const QString& line : before) {
            QStringList fields = line.split('|');
            if (fields.size() == 5 && fields.at(1) == game.getCrc() &&
                switched(fields.at(0).toUInt())) {
                if (change == "enable all" || change == "disable all")
                    fields[4] = change == "enable all" ? "'x'" : "''";
                else
                    fields[4] = fields.at(4) == "'x'" ? "''" : "'x'";
            }
            expected << fields.join('|');
        }
        QCOMPARE(library(), expected);
        if (!behind) {
            // The list changed its states in place: it shows what is stored.
            for (int row = 0; row < view.model()->rowCount(); ++row)
                QCOMPARE(
                    view.model()->data(view.model()->index(row, 4)).toString(),
                    TestFolder::rows(QString("SELECT state FROM Cheats WHERE id=%1").arg(idOf(row)))
                        .value(0));
        }
        view.undoStack()->undo();
        QCOMPARE(library(), before);
        view.undoStack()->redo();
        QCOMPARE(library(), expected);
        view.undoStack()->undo();
        QCOMPARE(library(), before);
    }

    // A change the library refuses is no step to take back: the stack keeps what it had
    // (and what could be redone), the list says why, the rows stay as they were.
    void refusedChangeLeavesNothingOnTheStack_data()
    {
        QTest::addColumn<QString>("change");
        for (const char* change : {"switch", "enable", "disable", "delete"})
            QTest::newRow(change) << change;
    }
    void refusedChangeLeavesNothingOnTheStack()
    {
        QFETCH(QString, change);
        TestFolder folder;
        fill();
        CheatView view(nullptr, game);
        PromptScript script;
        selectRows(view, {0});
        view.switchCheats();
        QUndoStack* stack = view.undoStack();
        QCOMPARE(stack->count(), 1);
        // Undone: a refused change must not cost the step the user can still redo.
        stack->undo();
        const QStringList before = library();
        refuseChanges();
        selectRows(view, {1, 2});
        make(view, script, change);
        QCOMPARE(stack->count(), 1);
        QVERIFY(stack->canRedo());
        QCOMPARE(stack->redoText(), QString("Switch cheat"));
        QCOMPARE(library(), before);
        const Prompt::Request told = script.last(Prompt::Warning);
        QCOMPARE(told.title, QString("Fail"));
        QVERIFY2(told.text.startsWith("The cheat database could not be changed: disk trouble"),
                 qPrintable(told.text));
    }

    // An added cheat is stored under a new id; undo removes that row and no other, redo
    // brings it back under the same id. An edited cheat comes back as it was.
    void addedAndEditedCheatsAreUndone_data()
    {
        QTest::addColumn<bool>("adding");
        QTest::addColumn<QString>("named");
        QTest::addColumn<QStringList>("changed"); // the rows of the cheat after the change
        QTest::newRow("add") << true << "Add cheat" << QStringList{"8|ADF1240C|new|x"};
        QTest::newRow("edit") << false << "Edit cheat" << QStringList{"2|ADF1240C|new|x"};
    }
    void addedAndEditedCheatsAreUndone()
    {
        QFETCH(bool, adding);
        QFETCH(QString, named);
        QFETCH(QStringList, changed);
        TestFolder folder;
        fill();
        const QStringList before = library();
        QUndoStack stack;
        // The record's game and id are passed over: the cheat goes to the game given, the
        // edit to the id given.
        const Cheat cheat(5, "11111111", "new", "20200000 00000005", true);
        const Result stored = SnapshotCommand::push(&stack, adding ? CheatCommands::add(game, cheat)
                                                                   : CheatCommands::edit(2, cheat));
        QVERIFY(stored);
        QCOMPARE(stack.undoText(), named);
        QCOMPARE(TestFolder::rows("SELECT id, crc, desc, state FROM Cheats WHERE desc='new'"),
                 changed);
        const QStringList after = library();
        stack.undo();
        QCOMPARE(library(), before);
        stack.redo();
        QCOMPARE(library(), after);
    }

    // What the cheat form stores goes through these commands: refused, they say why and
    // leave nothing to undo.
    void refusedAddOrEditLeavesNothingOnTheStack()
    {
        TestFolder folder;
        fill();
        refuseChanges();
        QUndoStack stack;
        const Result added = SnapshotCommand::push(
            &stack,
            CheatCommands::add(game, Cheat(0, QString(), "new", "20200000 00000005", true)));
        QVERIFY(!added);
        QVERIFY2(added.reason.startsWith("The cheat database could not be changed: disk trouble"),
                 qPrintable(added.reason));
        QCOMPARE(stack.count(), 0);
        const Result edited = SnapshotCommand::push(
            &stack, CheatCommands::edit(1, Cheat(0, QString(), "x", "1", true)));
        QVERIFY(!edited);
        QCOMPARE(stack.count(), 0);
    }

    // A seeded run of changes, undone to the start, gives the start; redone, the end.
    void randomChangesUndoneToTheStart()
    {
        TestFolder folder;
        fill();
        CheatView view(nullptr, game);
        PromptScript script;
        QRandomGenerator random(20261212);
        const QStringList start = library();
        for (int step = 0; step < 40 && view.model()->rowCount() > 0; ++step) {
            const int rows = view.model()->rowCount();
            selectRows(view, {int(random.bounded(rows)), int(random.bounded(rows))});
            switch (random.bounded(4)) {
            case 0:
                view.switchCheats();
                break;
            case 1:
                view.enableAll();
                break;
            case 2:
                view.disableAll();
                break;
            default:
                if (random.bounded(4) == 0) {
                    script.answer(QMessageBox::Yes);
                    view.deleteCheat();
                }
                break;
            }
        }
        const QStringList end = library();
        QUndoStack* stack = view.undoStack();
        QVERIFY(stack->count() > 10);
        while (stack->canUndo())
            stack->undo();
        QCOMPARE(library(), start);
        while (stack->canRedo())
            stack->redo();
        QCOMPARE(library(), end);
    }
};

QTEST_MAIN(TestCheatUndo)
#include "tst_cheatundo.moc"
