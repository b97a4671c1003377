/*
 * Qt Test suite that opens the cheat window of one game over a fresh TestFolder, with cheats
 * inserted straight into the database, and drives its toolbar, search field, keys and exit paths.
 * Results are checked in three places: the rows the view's model shows, the states stored in the
 * Cheats table, and what is left on disk (the stored resolution and the game's .pnach file). Each
 * test builds its TestFolder first, because the window reads the stored size and the cheats when
 * it is constructed. Window.exec() blocks, so the user's actions are queued with
 * QTimer::singleShot(0) and run inside its event loop. Prompts are answered by answers queued in a
 * PromptScript before the step that raises them, and the cheat dialog is answered by a
 * ModalHandler.
 */
#include "app/data/Settings.h"
#include "cheats/CheatToolbar.h"
#include "cheats/CheatView.h"
#include "cheats/CheatWindow.h"
#include "db/Database.h"
#include "support/data/TestFolder.h"
#include "support/ui/ModalHandler.h"
#include "support/ui/PromptScript.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QMessageBox>
#include <QTextEdit>
#include <QtTest>

namespace {
// The serial matches the one given to every inserted cheat and names the written file,
// ADF1240C.pnach; the window title joins both parts as "Cheats of Example [ADF1240C]".
const Game game("Example", "ADF1240C");

// Reads column 2 of each row in the order the model presents them, so the result reflects the
// sorting and search filtering applied to the list, not insertion order.
QStringList titles(const CheatView* view)
{
    QStringList rows;
    for (int row = 0; row < view->model()->rowCount(); ++row)
        rows << view->model()->index(row, 2).data().toString();
    return rows;
}

// The toolbar found by object name is dereferenced unchecked, so it must exist; a missing action
// gives a null pointer, which the enable/disable test verifies before use.
QAction* toolbarAction(CheatWindow& window, const char* name)
{
    return window.findChild<CheatToolbar*>("cheatToolbar")->findChild<QAction*>(name);
}

// The stored state of every cheat in id order, "title:state".
QStringList storedStates()
{
    // Reads the database directly, so it shows what was stored rather than what the view displays;
    // an enabled "Max HP" reads "Max HP:x" and a disabled "Max money" reads "Max money:".
    return TestFolder::rows("SELECT desc || ':' || state FROM Cheats ORDER BY id");
}

// Key clicks and focus checks need an active window; a failed wait marks the test failed but
// returns only from this helper.
void showActive(QWidget& window)
{
    window.show();
    QApplication::setActiveWindow(&window);
    QVERIFY(QTest::qWaitForWindowActive(&window));
}

// The cheat dialog over view, filled in and confirmed by the user (its boxes answered
// by the prompt script in place).
void throughTheDialog(CheatView* view, void (CheatView::*open)())
{
    // Counts the cheat dialogs that were played; the final comparison with 1 proves the open
    // method showed exactly one, which was filled in and confirmed before that method returned.
    int filled = 0;
    // The cheat window is modal too: only the cheat dialog is played.
    ModalHandler user([&filled](QWidget* dialog) {
        if (dialog->objectName() != "cheatDialog")
            return;
        ++filled;
        auto* title = dialog->findChild<QLineEdit*>("titleField");
        // Appending keeps the old title and makes it differ, so an edit is a real change of the
        // cheat.
        title->setText(title->text() + " changed");
        dialog->findChild<QTextEdit*>("codeBox")->setPlainText("20B31721 24020002");
        QTest::mouseClick(dialog->findChild<QAbstractButton*>("actionButton"), Qt::LeftButton);
    });
    (view->*open)();
    QCOMPARE(filled, 1);
}
} // namespace

class TestCheatWindow : public QObject
{
    Q_OBJECT

private slots:
    // The size stored under resolution entry 1 is written before the window is built, because the
    // constructor reads it.
    void buildsTitleToolbarAndStoredSize()
    {
        TestFolder folder;
        QVERIFY(writeResolution(1, Resolution(800, 500)).ok);
        CheatWindow window(nullptr, game);
        QCOMPARE(window.windowTitle(), QString("Cheats of Example [ADF1240C]"));
        QVERIFY(window.isModal());
        QCOMPARE(window.size(), QSize(800, 500));
        auto* toolbar = window.findChild<CheatToolbar*>("cheatToolbar");
        QStringList items;
        QStringList texts;
        for (QAction* action : toolbar->actions())
            texts << action->text();
        // Only the first six actions are checked; the empty texts are the separators, and "&&" is
        // a literal ampersand in action text rather than a shortcut marker.
        QCOMPARE(texts.mid(0, 6),
                 (QStringList{"Add a cheat", "Save && Quit", "", "Enable all", "Disable all", ""}));
        // The ampersand is shown, in the tool tip as on the button.
        QCOMPARE(toolbarAction(window, "saveCheatAction")->toolTip(), QString("Save & Quit"));
        auto* sortBox = toolbar->findChild<QComboBox*>("sortBox");
        for (int i = 0; i < sortBox->count(); ++i)
            items << sortBox->itemText(i);
        QCOMPARE(items,
                 (QStringList{"Name (A - Z)", "Name (Z-A)", "Enabled First", "Disabled First"}));
        // Index 0, "Name (A - Z)", is the default sort.
        QCOMPARE(sortBox->currentIndex(), 0);
        // Never squeezed below its longest text, also in a narrow window.
        for (const QString& item : items)
            QVERIFY(sortBox->minimumSizeHint().width() >
                    sortBox->fontMetrics().horizontalAdvance(item));
        auto* search = toolbar->findChild<QLineEdit*>("cheatSearchField");
        QCOMPARE(search->placeholderText(), QString("Search for a cheat"));
        QCOMPARE(search->maximumWidth(), 350);
        QCOMPARE(toolbar->iconSize(), QSize(35, 35));

        // A size with a zero dimension would open an invisible window.
        QVERIFY(writeResolution(1, Resolution(0, 500)).ok);
        CheatWindow fallback(nullptr, game);
        // A stored 0x500 is dropped as a whole: the window opens at 640x480, not at 640x500.
        QCOMPARE(fallback.size(), QSize(640, 480));
    }

    void sortAndSearchFromTheToolbar()
    {
        TestFolder folder;
        // Three cheats mixing case, an apostrophe and both states, so that sorting,
        // case-insensitive search and literal quote matching can each be seen.
        QVERIFY(dbInsertCheat(Cheat(0, "ADF1240C", "beta", "1", false)));
        QVERIFY(dbInsertCheat(Cheat(0, "ADF1240C", "Alpha", "1", true)));
        QVERIFY(dbInsertCheat(Cheat(0, "ADF1240C", "Bet's", "1", true)));
        CheatWindow window(nullptr, game);
        const CheatView* view = window.findChild<CheatView*>("cheatView");
        auto* sortBox = window.findChild<QComboBox*>("sortBox");
        auto* search = window.findChild<QLineEdit*>("cheatSearchField");
        window.show();
        // Index 3 is "Disabled First": the disabled "beta" comes first, then the enabled "Alpha"
        // and "Bet's".
        sortBox->setCurrentIndex(3);
        QCOMPARE(titles(view), (QStringList{"beta", "Alpha", "Bet's"}));
        QTest::keyClicks(search, "bet");
        // "bet" matches "beta" and "Bet's" whatever the case, and the sort order is kept under the
        // filter.
        QCOMPARE(titles(view), (QStringList{"beta", "Bet's"}));
        // The search becomes "bet'", which only "Bet's" contains, so the apostrophe is matched as
        // plain text.
        QTest::keyClicks(search, "'");
        QCOMPARE(titles(view), QStringList{"Bet's"});
        search->clear();
        QCOMPARE(titles(view).size(), 3);
    }

    void enableAndDisableAllFromTheToolbar()
    {
        TestFolder folder;
        QVERIFY(dbInsertCheat(Cheat(0, "ADF1240C", "on", "1", true)));
        QVERIFY(dbInsertCheat(Cheat(0, "ADF1240C", "off", "2", false)));
        CheatWindow window(nullptr, game);
        const CheatView* view = window.findChild<CheatView*>("cheatView");
        // Column 4 shows "x" for an enabled cheat and is empty for a disabled one.
        const auto states = [view] {
            QStringList list;
            for (int row = 0; row < view->model()->rowCount(); ++row)
                list << view->model()->index(row, 4).data().toString();
            return list;
        };
        const struct
        {
            const char* name;
            const char* text;
            const char* icon;
            QStringList states;
        } actions[] = {{"enableAllAction", "Enable all", ":/icons/on", {"x", "x"}},
                       {"disableAllAction", "Disable all", ":/icons/off", {"", ""}}};
        // Enable runs first, on a mixed list, making both "x"; disable then turns both empty, so
        // each trigger has something to change.
        for (const auto& expected : actions) {
            QAction* action = toolbarAction(window, expected.name);
            QVERIFY(action);
            QCOMPARE(action->text(), QString(expected.text));
            // Icons are compared as 16-pixel images, since QIcon itself cannot be compared for
            // equality.
            QCOMPARE(action->icon().pixmap(16).toImage(),
                     QIcon(expected.icon).pixmap(16).toImage());
            action->trigger();
            QCOMPARE(states(), expected.states);
        }
    }

    // Most users leave through "Save & Quit" or Escape: the size is kept whichever way,
    // and the next window opens at it.
    void sizeIsStoredWhicheverWayTheWindowIsLeft_data()
    {
        QTest::addColumn<QString>("way");
        QTest::addColumn<QSize>("stored");
        QTest::newRow("close button") << "close" << QSize(700, 420);
        QTest::newRow("Save & Quit") << "save" << QSize(700, 420);
        QTest::newRow("Ctrl+S") << "ctrl+s" << QSize(700, 420);
        QTest::newRow("Escape") << "escape" << QSize(700, 420);
    }
    void sizeIsStoredWhicheverWayTheWindowIsLeft()
    {
        QFETCH(QString, way);
        QFETCH(QSize, stored);
        TestFolder folder;
        // The game's file goes to the folder root, which exists, so the save ways can write it.
        folder.setCheatsFolder(folder.root());
        CheatWindow window(nullptr, game);
        window.resize(700, 420);
        // Runs once exec() has started its event loop; the window must by then be the active modal
        // widget. A failed QVERIFY here leaves only the lambda.
        QTimer::singleShot(0, [&] {
            QCOMPARE(QApplication::activeModalWidget(), &window);
            QVERIFY(QTest::qWaitForWindowActive(&window));
            if (way == "close")
                window.close();
            else if (way == "save")
                toolbarAction(window, "saveCheatAction")->trigger();
            else if (way == "ctrl+s")
                QTest::keyClick(window.findChild<CheatView*>(), Qt::Key_S, Qt::ControlModifier);
            else
                QTest::keyClick(&window, Qt::Key_Escape);
        });
        window.exec();
        QVERIFY(!window.isVisible());
        QCOMPARE(readResolution(1).toSize(), stored);
        // True for the "save" and "ctrl+s" rows; closing or Escape without changes writes nothing.
        QCOMPARE(QFile::exists(folder.path("/ADF1240C.pnach")),
                 way.startsWith("save") || way == "ctrl+s");
        // A second window built after the first one closed opens at the stored size.
        CheatWindow next(nullptr, game);
        QCOMPARE(next.size(), stored);
    }

    void failedSaveKeepsTheWindowOpen()
    {
        TestFolder folder;
        QVERIFY(dbInsertCheat(Cheat(0, "ADF1240C", "Max HP", "20B31721 24020002", true)));
        // The cheats folder is set but not created, so the first save fails.
        const QString cheats = folder.path("/cheats");
        folder.setCheatsFolder(cheats);
        CheatWindow window(nullptr, game);
        QSignalSpy done(window.findChild<CheatView*>(), &CheatView::done);
        QString boxText;
        QTimer::singleShot(0, [&] {
            // The real message box, answered as the user does.
            QTimer::singleShot(0, [&] {
                auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
                QVERIFY(box);
                boxText = box->text();
                box->button(QMessageBox::Ok)->click();
            });
            toolbarAction(window, "saveCheatAction")->trigger();
            // After the failed save the window is still open and done was not emitted.
            QVERIFY(window.isVisible());
            QCOMPARE(done.count(), 0);
            // The user creates the folder and tries again.
            QVERIFY(QDir().mkdir(cheats));
            toolbarAction(window, "saveCheatAction")->trigger();
        });
        window.exec();
        QVERIFY(boxText.contains(cheats + "/ADF1240C.pnach"));
        QCOMPARE(done.count(), 1);
        // The cheat's title is written as a comment line, "//Max HP".
        QVERIFY(TestFolder::readFile(cheats + "/ADF1240C.pnach").contains("//Max HP\n"));
        // The window was never resized, so the stored size is the 640x480 fallback.
        QCOMPARE(readResolution(1).toSize(), QSize(640, 480));

        // An empty setting is refused the same way, with its reason.
        folder.setCheatsFolder("");
        // The PromptScript is only created here, so the first part met a real message box, while
        // this part's critical prompt is recorded instead.
        PromptScript prompts;
        // A bare CheatView without the window is enough to test the refusal of an empty setting.
        CheatView view(nullptr, game);
        QSignalSpy doneToo(&view, &CheatView::done);
        view.saveCheats();
        QCOMPARE(prompts.count(Prompt::Critical), 1);
        QVERIFY(prompts.last(Prompt::Critical).text.contains("/ADF1240C.pnach"));
        QVERIFY(prompts.last(Prompt::Critical).text.contains("settings"));
        QCOMPARE(doneToo.count(), 0);
    }

    // Leaving with changes that are not in the cheat file asks first; without changes,
    // or once the file is written, it does not.
    void leavingWithUnwrittenChangesAsks_data()
    {
        // Answer is the button scripted for the leaving question, NoButton when no question is
        // expected; closed and written are the expected outcomes.
        QTest::addColumn<QString>("change");
        QTest::addColumn<QString>("way");
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("closed");
        QTest::addColumn<bool>("written");
        const int none = QMessageBox::NoButton;
        QTest::newRow("nothing, Escape") << ""
                                         << "escape" << none << true << false;
        QTest::newRow("nothing, close button") << ""
                                               << "close" << none << true << false;
        // Toggled and then written: the file is deleted before leaving, yet no question comes, so
        // what counts is changes since the last write, not whether the file exists.
        QTest::newRow("written since") << "write"
                                       << "escape" << none << true << true;
        QTest::newRow("toggle, Escape, Yes") << "toggle"
                                             << "escape" << int(QMessageBox::Yes) << true << true;
        QTest::newRow("toggle, close button, Yes")
            << "toggle"
            << "close" << int(QMessageBox::Yes) << true << true;
        QTest::newRow("toggle, close button, No")
            << "toggle"
            << "close" << int(QMessageBox::No) << true << false;
        QTest::newRow("toggle, Escape, Cancel")
            << "toggle"
            << "escape" << int(QMessageBox::Cancel) << false << false;
        QTest::newRow("toggle, close button, Cancel")
            << "toggle"
            << "close" << int(QMessageBox::Cancel) << false << false;
        QTest::newRow("enable all, Escape, No")
            << "enable all"
            << "escape" << int(QMessageBox::No) << true << false;
        QTest::newRow("disable all, close button, Cancel")
            << "disable all"
            << "close" << int(QMessageBox::Cancel) << false << false;
        QTest::newRow("delete, Escape, No") << "delete"
                                            << "escape" << int(QMessageBox::No) << true << false;
        QTest::newRow("add, Escape, Yes") << "add"
                                          << "escape" << int(QMessageBox::Yes) << true << true;
        QTest::newRow("edit, close button, Cancel")
            << "edit"
            << "close" << int(QMessageBox::Cancel) << false << false;
    }
    void leavingWithUnwrittenChangesAsks()
    {
        QFETCH(QString, change);
        QFETCH(QString, way);
        QFETCH(int, answer);
        QFETCH(bool, closed);
        QFETCH(bool, written);
        TestFolder folder;
        folder.setCheatsFolder(folder.root());
        QVERIFY(dbInsertCheat(Cheat(0, "ADF1240C", "a", "20B31721 24020002", true)));
        QVERIFY(dbInsertCheat(Cheat(0, "ADF1240C", "b", "21F3129A 0000FFFF", false)));
        CheatWindow window(nullptr, game);
        window.resize(700, 420);
        auto* view = window.findChild<CheatView*>("cheatView");
        showActive(window);
        // Row 0, cheat "a", becomes current, so toggle, delete and edit act on it.
        view->setCurrentIndex(view->model()->index(0, 2));
        PromptScript prompts;
        // Deleting asks its own confirmation, answered Yes ahead of everything else.
        if (change == "delete")
            prompts.answer(QMessageBox::Yes);

        if (change == "toggle" || change == "write")
            view->switchCheats();
        else if (change == "enable all")
            view->enableAll();
        else if (change == "disable all")
            view->disableAll();
        else if (change == "delete")
            view->deleteCheat();
        else if (change == "add")
            throughTheDialog(view, &CheatView::addCheat);
        else if (change == "edit")
            throughTheDialog(view, &CheatView::editCheat);
        if (change == "write")
            QVERIFY(view->writeCheats());
        // The file is removed so that its existence afterwards proves only the leaving path wrote
        // it.
        QFile::remove(folder.path("/ADF1240C.pnach"));
        const QStringList before = storedStates();
        // Counting from here leaves out the delete confirmation, so only the leaving question is
        // measured.
        const int questionsBefore = prompts.count(Prompt::Question);
        if (answer != QMessageBox::NoButton)
            prompts.answer(QMessageBox::StandardButton(answer));

        if (way == "escape")
            QTest::keyClick(&window, Qt::Key_Escape);
        else
            window.close();
        const bool asked = answer != QMessageBox::NoButton;
        QCOMPARE(prompts.count(Prompt::Question) - questionsBefore, asked ? 1 : 0);
        if (asked) {
            const Prompt::Request question = prompts.last(Prompt::Question);
            QCOMPARE(question.parent, &window);
            QCOMPARE(question.title, QString("Unsaved changes"));
            QVERIFY(question.text.contains("Write the cheat file now?"));
            QCOMPARE(question.buttons, QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        }
        QCOMPARE(window.isVisible(), !closed);
        QCOMPARE(QFile::exists(folder.path("/ADF1240C.pnach")), written && asked);
        // Leaving never changes the database, whatever the answer; the answer only decides whether
        // the file is written.
        QCOMPARE(storedStates(), before);
        // The size is kept when the window did close, whichever way.
        QCOMPARE(readResolution(1).toSize(), closed ? QSize(700, 420) : QSize(640, 480));
    }

    // Yes writes as Save & Quit does: when the file cannot be written, the window stays
    // with the changes, and asks again.
    void unwritableFileKeepsTheWindowOpen()
    {
        TestFolder folder;
        const QString cheats = folder.path("/cheats");
        // The folder is missing, so the Yes answer's write fails.
        folder.setCheatsFolder(cheats);
        QVERIFY(dbInsertCheat(Cheat(0, "ADF1240C", "a", "20B31721 24020002", false)));
        CheatWindow window(nullptr, game);
        auto* view = window.findChild<CheatView*>("cheatView");
        showActive(window);
        view->setCurrentIndex(view->model()->index(0, 2));
        view->switchCheats();
        PromptScript prompts;
        // Answers are used in order: Yes to the leaving question, then Ok to the write error.
        prompts.answer(QMessageBox::Yes).answer(QMessageBox::Ok);
        QTest::keyClick(&window, Qt::Key_Escape);
        QCOMPARE(prompts.titles(), (QStringList{"Unsaved changes", "An error has occurred"}));
        QVERIFY(window.isVisible());

        QVERIFY(QDir().mkdir(cheats));
        prompts.answer(QMessageBox::Yes);
        QTest::keyClick(&window, Qt::Key_Escape);
        // The toggle is still unsaved after the failed write, so the second Escape asks again; the
        // count of 2 covers both questions.
        QCOMPARE(prompts.count(Prompt::Question), 2);
        QVERIFY(!window.isVisible());
        QVERIFY(TestFolder::readFile(cheats + "/ADF1240C.pnach").contains("//a\n"));
    }

    // Ctrl+F from the list: the cursor in the search field with its text selected, so
    // that typing replaces the search.
    void ctrlFGoesToTheSearch()
    {
        TestFolder folder;
        QVERIFY(dbInsertCheat(Cheat(0, "ADF1240C", "Max HP", "1", false)));
        QVERIFY(dbInsertCheat(Cheat(0, "ADF1240C", "Max money", "1", false)));
        CheatWindow window(nullptr, game);
        auto* view = window.findChild<CheatView*>("cheatView");
        auto* search = window.findChild<QLineEdit*>("cheatSearchField");
        showActive(window);
        // "zzz" hides every cheat, so the filter's reset is seen after typing replaces it.
        search->setText("zzz");
        view->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), view);
        QTest::keyClick(view, Qt::Key_F, Qt::ControlModifier);
        QCOMPARE(QApplication::focusWidget(), search);
        QCOMPARE(search->selectedText(), QString("zzz"));
        QTest::keyClicks(QApplication::focusWidget(), "money");
        // "money" replaced the selected "zzz" instead of being appended to it.
        QCOMPARE(search->text(), QString("money"));
        QCOMPARE(titles(view), QStringList{"Max money"});
    }

    // In the search field Tab moves on and Space is typed: neither flips a cheat.
    void keysInTheSearchFieldFlipNothing()
    {
        TestFolder folder;
        QVERIFY(dbInsertCheat(Cheat(0, "ADF1240C", "Max HP", "1", true)));
        QVERIFY(dbInsertCheat(Cheat(0, "ADF1240C", "Max money", "1", false)));
        CheatWindow window(nullptr, game);
        auto* view = window.findChild<CheatView*>("cheatView");
        auto* search = window.findChild<QLineEdit*>("cheatSearchField");
        showActive(window);
        // All cheats are selected with one current, so a Space or Tab reaching the list would flip
        // them.
        view->selectAll();
        view->setCurrentIndex(view->model()->index(0, 2));
        search->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), search);
        QTest::keyClicks(search, "Max ");
        QCOMPARE(search->text(), QString("Max "));
        QTest::keyClick(search, Qt::Key_Tab);
        // Tab moved focus away, and the stored states stay as inserted with no unsaved changes, so
        // neither key flipped a cheat.
        QVERIFY(QApplication::focusWidget() != search);
        QCOMPARE(storedStates(), (QStringList{"Max HP:x", "Max money:"}));
        QVERIFY(!view->hasUnsavedChanges());
    }

    // Tab flips cheats in the list, so the other Tab keys are the way out: Shift+Tab and
    // Ctrl+Tab (Ctrl+Shift+Tab) take the keyboard to the tool bar, flipping nothing. The
    // list's tool tip tells both.
    void keyboardLeavesTheList_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<int>("modifiers");
        // Shift+Tab arrives as Qt::Key_Backtab, so that key code is the one sent.
        QTest::newRow("Shift+Tab") << int(Qt::Key_Backtab) << int(Qt::ShiftModifier);
        QTest::newRow("Ctrl+Tab") << int(Qt::Key_Tab) << int(Qt::ControlModifier);
        QTest::newRow("Ctrl+Shift+Tab")
            << int(Qt::Key_Backtab) << int(Qt::ControlModifier | Qt::ShiftModifier);
    }
    void keyboardLeavesTheList()
    {
        QFETCH(int, key);
        QFETCH(int, modifiers);
        TestFolder folder;
        QVERIFY(dbInsertCheat(Cheat(0, "ADF1240C", "Max HP", "1", true)));
        QVERIFY(dbInsertCheat(Cheat(0, "ADF1240C", "Max money", "1", false)));
        CheatWindow window(nullptr, game);
        auto* view = window.findChild<CheatView*>("cheatView");
        auto* toolbar = window.findChild<CheatToolbar*>("cheatToolbar");
        showActive(window);
        view->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), view);
        // Row 1 is the disabled "Max money", so a flip by the leaving key would show in its stored
        // state.
        view->setCurrentIndex(view->model()->index(1, 2));
        QTest::keyClick(view, Qt::Key(key), Qt::KeyboardModifiers(modifiers));
        QVERIFY(QApplication::focusWidget());
        // The focused widget sits directly in the toolbar.
        QCOMPARE(QApplication::focusWidget()->parentWidget(), toolbar);
        QCOMPARE(storedStates(), (QStringList{"Max HP:x", "Max money:"}));

        // Back in the list, Tab still flips the current cheat and stays there.
        view->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), view);
        QTest::keyClick(view, Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), view);
        // Only the current cheat flipped: "Max money" becomes "x" while "Max HP" stays as stored.
        QCOMPARE(storedStates(), (QStringList{"Max HP:x", "Max money:x"}));
        QVERIFY(view->toolTip().contains("Shift+Tab or Ctrl+Tab"));
    }

    // Escape in the search field clears the search first; only in an empty field does it
    // close the window.
    void escapeClearsTheSearchFirst()
    {
        TestFolder folder;
        QVERIFY(dbInsertCheat(Cheat(0, "ADF1240C", "Max HP", "1", false)));
        QVERIFY(dbInsertCheat(Cheat(0, "ADF1240C", "Max money", "1", false)));
        CheatWindow window(nullptr, game);
        auto* view = window.findChild<CheatView*>("cheatView");
        auto* search = window.findChild<QLineEdit*>("cheatSearchField");
        QVERIFY(search->isClearButtonEnabled());
        // Queued so it runs inside the window's exec() loop; the last Escape closes the window and
        // ends exec().
        QTimer::singleShot(0, [&] {
            QVERIFY(QTest::qWaitForWindowActive(&window));
            search->setFocus();
            QTRY_COMPARE(QApplication::focusWidget(), search);
            QTest::keyClicks(search, "money");
            QCOMPARE(titles(view), QStringList{"Max money"});
            QTest::keyClick(search, Qt::Key_Escape);
            QCOMPARE(search->text(), QString());
            QCOMPARE(titles(view), (QStringList{"Max HP", "Max money"}));
            QVERIFY(window.isVisible());
            // The first Escape emptied the field, kept the window open and left the focus in the
            // search field.
            QCOMPARE(QApplication::focusWidget(), search);
            QTest::keyClick(search, Qt::Key_Escape);
        });
        // Leaving with Escape rejects the dialog.
        QCOMPARE(window.exec(), int(QDialog::Rejected));
        QVERIFY(!window.isVisible());
    }

    // An empty list tells what to do: add or import cheats, or clear the search.
    void emptyListShowsAHint()
    {
        TestFolder folder;
        // Two hints: one for a game without cheats, one for a search that hides every cheat.
        const QString noCheats = "No cheats yet: add one (Ctrl+N) or import the game's .pnach file "
                                 "(Games menu of the main window).";
        const QString noMatch = "Nothing matches the search: clear the search field to see all.";
        CheatWindow window(nullptr, game);
        auto* view = window.findChild<CheatView*>("cheatView");
        auto* search = window.findChild<QLineEdit*>("cheatSearchField");
        QCOMPARE(view->hintText(), noCheats);
        QTest::keyClicks(search, "hp");
        QCOMPARE(view->hintText(), noMatch);
        search->clear();
        QCOMPARE(view->hintText(), noCheats);
        // An accent alone searches nothing: the list is empty because the game has no cheats.
        search->setText(QString(QChar(0x0301)));
        // A lone combining accent counts as no search, so the game's empty list still shows the
        // no-cheats hint, not the no-match one.
        QCOMPARE(view->hintText(), noCheats);
        search->clear();

        QVERIFY(dbInsertCheat(Cheat(0, "ADF1240C", "Max HP", "1", false)));
        // The cheat was inserted straight into the database after the view had loaded, so the view
        // is refreshed to see it.
        view->refresh(0);
        QCOMPARE(view->hintText(), QString());
        QTest::keyClicks(search, "money");
        QCOMPARE(view->hintText(), noMatch);
        search->setText("hp");
        // "hp" matches "Max HP" despite the case, so the hint disappears.
        QCOMPARE(view->hintText(), QString());
    }
};

// QTEST_MAIN creates the QApplication the widgets need and runs every private slot as a test; the
// moc include is needed because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestCheatWindow)
#include "tst_cheatwindow.moc"
