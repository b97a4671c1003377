// Deleting games from the list can be taken back from the Edit menu: the games come back
// with their cheats, ids and states, and their files are written again by Save & Quit.
#include "db/Database.h"
#include "library/GameView.h"
#include "library/MainWindow.h"
#include "support/ui/LibraryWindow.h"
#include "support/ui/ModalHandler.h"
#include "support/ui/PromptScript.h"

#include <QAction>
#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QtTest>

namespace {
QStringList library()
{
    return TestFolder::rows("SELECT name, crc FROM Games ORDER BY crc") +
           TestFolder::rows("SELECT id, crc, desc, lines, quote(state) FROM Cheats ORDER BY id");
}

void fill()
{
    QVERIFY(dbInsertGame(Game("Alpha", "AAAAAAAA")));
    QVERIFY(dbInsertGame(Game("Beta", "BBBBBBBB")));
    QVERIFY(dbInsertCheat(Cheat(0, "AAAAAAAA", "Money", "20B31721 24020002", true)));
    QVERIFY(dbInsertCheat(Cheat(0, "BBBBBBBB", "Off", "20B31721 00000001", false)));
}
} // namespace

class TestGameUndo : public QObject
{
    Q_OBJECT

private slots:
    // The game form stores through a command of the list: a game added or edited is one
    // step of the Edit menu; a store the library refuses keeps the form's "Fail" box and
    // leaves nothing to undo.
    void addedAndEditedGamesAreUndone_data()
    {
        QTest::addColumn<bool>("adding");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("crc");
        QTest::addColumn<QString>("named"); // empty: refused with fail
        QTest::addColumn<QString>("fail");
        QTest::newRow("add") << true << "Delta"
                             << "DDDDDDDD"
                             << "&Undo Add game" << QString();
        QTest::newRow("rename") << false << "Alpha 2"
                                << "AAAAAAAA"
                                << "&Undo Edit game" << QString();
        // The cheats follow the new crc, and come back with the old one.
        QTest::newRow("new crc") << false << "Alpha"
                                 << "EEEEEEEE"
                                 << "&Undo Edit game" << QString();
        QTest::newRow("add, crc taken")
            << true << "Copy"
            << "BBBBBBBB" << QString()
            << "Cannot add the game. Maybe another game exists with that crc..";
        QTest::newRow("edit, crc taken")
            << false << "Alpha"
            << "BBBBBBBB" << QString()
            << "Cannot edit the game. Maybe another game exists with the new crc..";
    }
    void addedAndEditedGamesAreUndone()
    {
        QFETCH(bool, adding);
        QFETCH(QString, name);
        QFETCH(QString, crc);
        QFETCH(QString, named);
        QFETCH(QString, fail);
        LibraryWindow library;
        fill();
        library.view->refresh();
        library.view->selectRow(0);
        const QStringList before = ::library();
        PromptScript script;
        ModalHandler user([&](QWidget* modal) {
            modal->findChild<QLineEdit*>("nameField")->setText(name);
            modal->findChild<QLineEdit*>("crcField")->setText(crc);
            modal->findChild<QPushButton*>("confirmButton")->click();
            // A refused store leaves the form open.
            if (modal->isVisible())
                modal->findChild<QPushButton*>("cancelButton")->click();
        });
        if (adding)
            library.view->addGame();
        else
            library.view->editGame();
        QCOMPARE(user.handled, 1);
        QAction* undo = library.window->findChild<QAction*>("menuUndoAction");
        QAction* redo = library.window->findChild<QAction*>("menuRedoAction");
        QVERIFY(undo && redo);
        if (named.isEmpty()) {
            QCOMPARE(script.last(Prompt::Warning).title, QString("Fail"));
            QCOMPARE(script.last(Prompt::Warning).text, fail);
            QVERIFY(!undo->isEnabled());
            QCOMPARE(::library(), before);
            return;
        }
        const QStringList after = ::library();
        QVERIFY(after != before);
        QCOMPARE(undo->text(), named);
        undo->trigger();
        QCOMPARE(::library(), before);
        QCOMPARE(library.names(), (QStringList{"Alpha", "Beta"}));
        redo->trigger();
        QCOMPARE(::library(), after);
    }

    // A deletion the library refuses: the list says why, nothing is left to undo, and the
    // games and their files stay.
    void refusedDeletionLeavesNothingToUndo()
    {
        LibraryWindow library;
        fill();
        library.view->refresh();
        QVERIFY(QSqlQuery(databaseConnection())
                    .exec("CREATE TEMP TRIGGER refuse BEFORE DELETE ON Games BEGIN SELECT "
                          "RAISE(ABORT, 'disk trouble'); END"));
        const QStringList before = ::library();
        library.view->selectRow(0);
        PromptScript script;
        script.answer(QMessageBox::Yes);
        library.view->deleteGame();
        QCOMPARE(script.titles(), (QStringList{"Need Confirmation", "Fail"}));
        QVERIFY2(script.last(Prompt::Warning)
                     .text.startsWith("The cheat database could not be changed: disk trouble"),
                 qPrintable(script.last(Prompt::Warning).text));
        QCOMPARE(::library(), before);
        QCOMPARE(library.names(), (QStringList{"Alpha", "Beta"}));
        QVERIFY(!library.window->findChild<QAction*>("menuUndoAction")->isEnabled());
    }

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
