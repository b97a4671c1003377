// Deleting games from the list can be taken back from the Edit menu: the games come back
// with their cheats, ids and states, and their files are written again by Save & Quit.
#include "db/Database.h"
#include "library/GameView.h"
#include "library/MainWindow.h"
#include "support/ui/LibraryWindow.h"
#include "support/ui/PromptScript.h"

#include <QAction>
#include <QSqlQuery>
#include <QtTest>

namespace {
QStringList library()
{
    return TestFolder::rows("SELECT name, crc FROM Games ORDER BY crc") +
           TestFolder::rows("SELECT id, crc, desc, lines, quote(state) FROM Cheats ORDER BY id");
}
} // namespace

class TestGameUndo : public QObject
{
    Q_OBJECT

private slots:
    void deletedGamesComeBack()
    {
        LibraryWindow library;
        QVERIFY(dbInsertGame(Game("Alpha", "AAAAAAAA")));
        QVERIFY(dbInsertGame(Game("Beta", "BBBBBBBB")));
        QVERIFY(dbInsertGame(Game("Gamma", "CCCCCCCC")));
        for (const char* crc : {"AAAAAAAA", "BBBBBBBB", "CCCCCCCC"})
            QVERIFY(dbInsertCheat(Cheat(0, crc, "Money", "20B31721 24020002", true)));
        QVERIFY(dbInsertCheat(Cheat(0, "BBBBBBBB", "Off", "20B31721 00000001", false)));
        library.view->refresh();
        const QStringList before = ::library();

        library.view->selectRow(0);
        library.view->selectionModel()->select(library.view->model()->index(1, 0),
                                               QItemSelectionModel::Select |
                                                   QItemSelectionModel::Rows);
        PromptScript script;
        script.answer(QMessageBox::Yes);
        library.view->deleteGame();
        const QStringList after = ::library();
        QCOMPARE(library.names(), QStringList{"Gamma"});

        QAction* undo = library.window->findChild<QAction*>("menuUndoAction");
        QAction* redo = library.window->findChild<QAction*>("menuRedoAction");
        QVERIFY(undo && redo);
        QCOMPARE(undo->text(), QString("&Undo Delete 2 games"));
        undo->trigger();
        QCOMPARE(::library(), before);
        QCOMPARE(library.names(), (QStringList{"Alpha", "Beta", "Gamma"}));
        redo->trigger();
        QCOMPARE(::library(), after);
        QCOMPARE(library.names(), QStringList{"Gamma"});
        undo->trigger();

        // An import is not a step to take back: it forgets what came before.
        library.view->forgetEdits();
        QVERIFY(!undo->isEnabled());
        QCOMPARE(::library(), before);
    }
};

QTEST_MAIN(TestGameUndo)
#include "tst_gameundo.moc"
