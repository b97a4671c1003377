/*
 * Follows the whole way a user takes from the main window's game list to a .pnach file in the
 * emulator's cheats folder. Double-clicking a game opens a modal CheatWindow. Two cheats are added
 * through the add dialog, one is made active, and Save writes the file. Every window runs its own
 * exec(), so onNextModal polls for the next modal widget and acts on it from inside that nested
 * loop. Nested calls handle the dialog and then its "Cheat added" box. A second test checks that
 * manageCheats without a current game opens no window.
 */
#include "cheats/CheatView.h"
#include "cheats/CheatWindow.h"
#include "db/Database.h"
#include "library/GameView.h"
#include "library/MainWindow.h"
#include "support/data/Fixtures.h"
#include "support/data/TestFolder.h"
#include "support/ui/PromptScript.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QDir>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QTextEdit>
#include <QtTest>
#include <functional>
#include <memory>

namespace {
// What the user expects in PCSX2's folder, written out by hand for the default
// deployment values of the build.
const QByteArray expectedPnach = "gametitle= Example [ADF1240C]\n" + Fixtures::pnachBanner() +
                                 "\n"
                                 "//Unlimited money\n"
                                 "patch=1,EE,20B31721,extended,24020002\n"
                                 "patch=1,EE,21F3129A,extended,0000FFFF\n";

// Plays the user at the next modal widget that comes up (dialog or message box), from
// inside its own exec(). act may open further modal widgets.
void onNextModal(const std::function<void(QWidget*)>& act)
{
    // Remembered so the poll ignores the modal already up when the wait began, such as the cheat
    // window while waiting for the add dialog.
    QPointer<QWidget> before = QApplication::activeModalWidget();
    // Created on the heap so it outlives this call. It is deleted with deleteLater once it has
    // found its widget.
    auto* timer = new QTimer;
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, [=] {
        QWidget* modal = QApplication::activeModalWidget();
        // Skips a modal that is gone, the one seen before, or one not yet shown.
        if (!modal || modal == before || !modal->isVisible())
            return;
        // Stopped before act, because act may block in a nested exec while this timer would keep
        // firing.
        timer->stop();
        timer->deleteLater();
        act(modal);
    });
    timer->start();
}

// Linear search for the first row whose cell in the given column equals the text. An invalid index
// means there is none.
QModelIndex rowOf(QAbstractItemView* view, int column, const QString& text)
{
    QAbstractItemModel* model = view->model();
    for (int row = 0; row < model->rowCount(); ++row) {
        if (model->index(row, column).data().toString() == text)
            return model->index(row, column);
    }
    return QModelIndex();
}

// Adds a cheat through the dialog as typed by the user, answering the real "Cheat
// added" box.
void addCheatThroughDialog(QWidget* cheatWindow, const QString& title, const QStringList& lines)
{
    // Registered before the trigger, because trigger blocks in the dialog's exec until it closes.
    onNextModal([=](QWidget* dialog) {
        QTest::keyClicks(dialog->findChild<QLineEdit*>("titleField"), title);
        QTextEdit* code = dialog->findChild<QTextEdit*>("codeBox");
        for (int i = 0; i < lines.size(); ++i) {
            // Return between lines, so a multi-line code is typed as the user would type it.
            if (i > 0)
                QTest::keyClick(code, Qt::Key_Return);
            QTest::keyClicks(code, lines.at(i));
        }
        // Set up before the click, because Add shows the info box from inside the click.
        onNextModal([](QWidget* box) {
            auto* message = qobject_cast<QMessageBox*>(box);
            QVERIFY(message);
            QCOMPARE(message->text(), QString("The cheat has been added"));
            message->button(QMessageBox::Ok)->click();
        });
        QTest::mouseClick(dialog->findChild<QAbstractButton*>("actionButton"), Qt::LeftButton);
    });
    // Returns only after the dialog and its box are closed.
    cheatWindow->findChild<QAction*>("addCheatAction")->trigger();
}
} // namespace

class TestCheatRoad : public QObject
{
    Q_OBJECT

private slots:
    void fromTheGameListToThePnachFile()
    {
        // expectedPnach is written out for the default deployment values, so other builds cannot
        // match it.
        if (!Fixtures::defaultDeployment())
            QSKIP("built with other deployment values than the fixtures");
        TestFolder folder;
        const QString cheats = folder.path("/PCSX2/cheats");
        QVERIFY(QDir().mkpath(cheats));
        folder.setCheatsFolder(cheats);
        QVERIFY(dbInsertGame(Game("Another", "12345678")));
        QVERIFY(dbInsertGame(Game("Example", "ADF1240C")));
        std::unique_ptr<MainWindow> mainWindow;
        {
            // Scoped so its answers cover only what the constructor asks.
            PromptScript quiet; // a support prompt at start is answered with No
            mainWindow = std::make_unique<MainWindow>();
        }
        mainWindow->show();
        QVERIFY(QTest::qWaitForWindowActive(mainWindow.get()));
        GameView* games = mainWindow->findChild<GameView*>("gameView");
        const QModelIndex example = rowOf(games, 0, "Example");
        QVERIFY(example.isValid());

        // Becomes null once the window is deleted, which is checked at the end.
        QPointer<CheatWindow> opened;
        bool saved = false;
        onNextModal([&](QWidget* modal) {
            // Whatever step fails, the window must end its modal run, or the test hangs.
            struct Leave
            {
                QWidget* window;
                bool& saved;
                // Runs when the lambda returns, including when a failed QVERIFY or QCOMPARE
                // returns early. Hiding the window then ends its exec, so the double-click below
                // returns. After a save, the window is left to close itself.
                ~Leave()
                {
                    if (!saved)
                        window->hide();
                }
            } leave{modal, saved};
            opened = qobject_cast<CheatWindow*>(modal);
            QVERIFY(opened);
            QCOMPARE(opened->windowTitle(), QString("Cheats of Example [ADF1240C]"));
            addCheatThroughDialog(opened, "Unlimited money",
                                  {"20B31721 24020002", "21F3129A 0000FFFF"});
            addCheatThroughDialog(opened, "Max HP", {"2030A4B0 0000000A"});
            CheatView* list = opened->findChild<CheatView*>("cheatView");
            QCOMPARE(list->model()->rowCount(), 2);
            QApplication::setActiveWindow(opened);
            QVERIFY(QTest::qWaitForWindowActive(opened));
            // In the cheat list, column 2 holds the title and column 4 the state. Clicking a row
            // and pressing Tab must mark "Unlimited money" active ("x") and leave "Max HP" empty.
            const QModelIndex money = rowOf(list, 2, "Unlimited money");
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                              list->visualRect(money).center());
            QTest::keyClick(list, Qt::Key_Tab);
            QCOMPARE(rowOf(list, 2, "Unlimited money").siblingAtColumn(4).data().toString(),
                     QString("x"));
            QCOMPARE(rowOf(list, 2, "Max HP").siblingAtColumn(4).data().toString(), QString());
            // The pnach file is written here, and saved tells the destructor above not to hide the
            // window.
            opened->findChild<QAction*>("saveCheatAction")->trigger();
            saved = true;
        });
        // A double-click is a click followed by the double-click event.
        const QPoint point = games->visualRect(example).center();
        // The row is clicked first, so the double-click acts on the selected game. It returns only
        // after the cheat window's modal run ends.
        QTest::mouseClick(games->viewport(), Qt::LeftButton, {}, point);
        QTest::mouseDClick(games->viewport(), Qt::LeftButton, {}, point);
        QVERIFY(saved);
        QCOMPARE(TestFolder::readFile(cheats + "/ADF1240C.pnach"), expectedPnach);
        // Only the selected cheats' game gets a file, and nothing else is written.
        QCOMPARE(QDir(cheats).entryList(QDir::Files), QStringList{"ADF1240C.pnach"});
        // The game list disposes of the window; the main window is the only one left.
        QTRY_VERIFY(opened.isNull());
        QCOMPARE(QApplication::activeModalWidget(), nullptr);
        QVERIFY(mainWindow->isVisible());
    }

    void noWindowWithoutACurrentGame()
    {
        TestFolder folder;
        folder.setCheatsFolder(folder.root());
        PromptScript quiet;
        GameView games(nullptr);
        bool opened = false;
        QTimer guard;
        // Hides any modal that comes up, so manageCheats returns even if it opens one, and records
        // that it did.
        QObject::connect(&guard, &QTimer::timeout, [&] {
            if (QWidget* modal = QApplication::activeModalWidget()) {
                opened = true;
                modal->hide();
            }
        });
        guard.start(5);
        games.manageCheats();
        // No modal appeared, and no CheatWindow was left as a child of the game list.
        QVERIFY(!opened);
        QVERIFY(games.findChildren<CheatWindow*>().isEmpty());
    }
};

QTEST_MAIN(TestCheatRoad)
#include "tst_cheatroad.moc"
