// Every change in the cheat window can be taken back and done again: undo leaves the
// library as it was before the change, redo as it was after.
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
        if (change == "switch")
            view.switchCheats();
        else if (change == "enable")
            view.enableAll();
        else if (change == "disable")
            view.disableAll();
        else
            script.answer(QMessageBox::Yes), view.deleteCheat();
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
