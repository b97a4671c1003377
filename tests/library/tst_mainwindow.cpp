/*
 * Checks the main window as a user meets it: its layout and focus, the menus with their shortcuts
 * and fonts, the search field, Ctrl+Q, F1 help, the tool bar, the status bar, the tutorials
 * question and how bar signals reach the game list. Each test opens a window through open(), which
 * sets the cheats folder first and builds the window while a PromptScript answers the start-up
 * prompts. Keyboard tests show the window and wait until it is active, so that focus and key
 * clicks go where a user's would. ModalHandler reacts to each modal dialog as it opens, and
 * UrlCatcher records the URLs the program asks to open.
 */
#include "app/data/Constants.h"
#include "app/data/Settings.h"
#include "db/Database.h"
#include "library/GameView.h"
#include "library/MainWindow.h"
#include "library/MenuBar.h"
#include "library/StatusBar.h"
#include "library/ToolBar.h"
#include "support/data/TestFolder.h"
#include "support/ui/ModalHandler.h"
#include "support/ui/PromptScript.h"
#include "support/ui/UrlCatcher.h"

#include <QAction>
#include <QDesktopServices>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTextBrowser>
#include <QVBoxLayout>
#include <QtTest>
#include <memory>

class TestMainWindow : public QObject
{
    Q_OBJECT

    std::unique_ptr<MainWindow> open(TestFolder& folder)
    {
        // The status bar test expects this folder in the window's first message.
        folder.setCheatsFolder("C:/PCSX2/cheats");
        PromptScript quiet; // whatever the start shows is answered with No
        return std::make_unique<MainWindow>();
    }

private slots:
    void layout()
    {
        TestFolder folder;
        auto window = open(folder);
        // The window's own layout is a QVBoxLayout without margins, and its menu bar slot holds
        // the MenuBar.
        auto* layout = qobject_cast<QVBoxLayout*>(window->layout());
        QVERIFY(layout);
        QCOMPARE(layout->contentsMargins(), QMargins(0, 0, 0, 0));
        QCOMPARE(layout->menuBar(), window->findChild<MenuBar*>("menuBar"));
        QList<QWidget*> stacked;
        // The menu bar is not one of the layout's items: only the tool bar, game view and status
        // bar are stacked, and none of them stretches.
        for (int i = 0; i < layout->count(); ++i) {
            stacked << layout->itemAt(i)->widget();
            QCOMPARE(layout->stretch(i), 0);
        }
        QCOMPARE(stacked, QList<QWidget*>({window->findChild<ToolBar*>("toolBar"),
                                           window->findChild<GameView*>("gameView"),
                                           window->findChild<StatusBar*>("statusBar")}));
        window->show();
        QApplication::setActiveWindow(window.get());
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        // The game list takes the focus when the window opens.
        QCOMPARE(QApplication::focusWidget(), stacked.at(1));
    }

    void menus()
    {
        TestFolder folder;
        auto window = open(folder);
        auto* menuBar = window->findChild<MenuBar*>("menuBar");
        QCOMPARE(menuBar->font().family(), QString("verdana"));
        QStringList entries;
        for (QAction* menuAction : menuBar->actions()) {
            entries << menuAction->text() + ":";
            for (QAction* action : menuAction->menu()->actions()) {
                if (action->isSeparator()) {
                    entries << "-";
                    continue;
                }
                // Each entry becomes "text|shortcut"; an entry without a shortcut ends with the
                // bar alone, as "Import .&pnach files|" does.
                entries << action->text() + "|" + action->shortcut().toString();
                // Every entry has an icon and the same italic 10-point font.
                QVERIFY(!action->icon().isNull());
                QCOMPARE(action->font().family(), QString("Comic sans ms"));
                QCOMPARE(action->font().pointSize(), 10);
                QVERIFY(action->font().italic());
            }
        }
        // Each menu and entry has its letter for the keyboard (Alt+G, then A, ...),
        // one letter once per menu.
        QCOMPARE(entries, QStringList({"&Games:",
                                       "&Add a game|Ctrl+N",
                                       "&Import a game|Ctrl+I",
                                       "Import .&pnach files|",
                                       "Import a .pnach &folder|",
                                       "Import a &database|Ctrl+B",
                                       "&Write all .pnach files|",
                                       "&Take over the PCSX2 cheats folder...|",
                                       "&Check the cheats folder...|",
                                       "-",
                                       "&Quit|Ctrl+Q",
                                       "&Edit:",
                                       "&Undo|Ctrl+Z",
                                       "&Redo|Ctrl+Shift+Z",
                                       "&Options:",
                                       "&Settings|Ctrl+Shift+S",
                                       "Check for &updates|",
                                       "&Support:",
                                       "&Help|F1",
                                       "&About NKR|",
                                       "&Tutorials|",
                                       "&FeedBack|"}));

        window->show();
        QApplication::setActiveWindow(window.get());
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        auto* games = window->findChild<QMenu*>("gamesMenu");
        // Alt+G from the game list opens the Games menu through the & before G. The popup is
        // closed afterwards so that it does not outlive the test.
        QTest::keyClick(window->findChild<GameView*>(), Qt::Key_G, Qt::AltModifier);
        QTRY_VERIFY(games->isVisible());
        games->close();
    }

    // Ctrl+F from the list: the cursor in the search field, its text selected, so that
    // typing replaces the search.
    void ctrlFGoesToTheSearch()
    {
        TestFolder folder;
        QVERIFY(dbInsertGame(Game("Okami", "A1B2C3D4")));
        QVERIFY(dbInsertGame(Game("Zelda", "00000002")));
        auto window = open(folder);
        auto* view = window->findChild<GameView*>();
        auto* search = window->findChild<QLineEdit*>("searchField");
        window->show();
        QApplication::setActiveWindow(window.get());
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        // The search holds "zzz", which matches no game, before focus returns to the list.
        search->setText("zzz");
        view->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), view);
        QTest::keyClick(view, Qt::Key_F, Qt::ControlModifier);
        QCOMPARE(QApplication::focusWidget(), search);
        // The whole old text is selected, so typing replaces it.
        QCOMPARE(search->selectedText(), QString("zzz"));
        QTest::keyClicks(QApplication::focusWidget(), "oka");
        QCOMPARE(search->text(), QString("oka"));
        // "oka" leaves only Okami listed, so the filter ignores case.
        QCOMPARE(view->model()->rowCount(), 1);
    }

    // Escape in the search field empties it, and every game is listed again.
    void escapeClearsTheSearch()
    {
        TestFolder folder;
        QVERIFY(dbInsertGame(Game("Okami", "A1B2C3D4")));
        QVERIFY(dbInsertGame(Game("Zelda", "00000002")));
        auto window = open(folder);
        auto* view = window->findChild<GameView*>();
        auto* search = window->findChild<QLineEdit*>("searchField");
        // The field also shows Qt's clear button.
        QVERIFY(search->isClearButtonEnabled());
        window->show();
        QApplication::setActiveWindow(window.get());
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        search->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), search);
        QTest::keyClicks(search, "oka");
        QCOMPARE(view->model()->rowCount(), 1);
        // Escape empties the field and drops the filter with it, so both games come back.
        QTest::keyClick(search, Qt::Key_Escape);
        QCOMPARE(search->text(), QString());
        QCOMPARE(view->model()->rowCount(), 2);
    }

    // Ctrl+Q closes the main window as its title-bar button does: the size is stored and
    // the program ends.
    void ctrlQQuits()
    {
        TestFolder folder;
        auto window = open(folder);
        window->show();
        QApplication::setActiveWindow(window.get());
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        window->resize(700, 500);
        // Ctrl+Q is sent to the game list, and the window the list belongs to closes.
        QTest::keyClick(window->findChild<GameView*>(), Qt::Key_Q, Qt::ControlModifier);
        QVERIFY(!window->isVisible());
        // The size set just before the close is what readResolution(0) returns afterwards.
        QCOMPARE(readResolution(0).toSize(), QSize(700, 500));
    }

    // F1 opens the help page shipped with the program, from the game list and from a
    // cheat window.
    void f1OpensTheHelp_data()
    {
        QTest::addColumn<bool>("inCheatWindow");
        QTest::newRow("game list") << false;
        QTest::newRow("cheat window") << true;
    }
    void f1OpensTheHelp()
    {
        QFETCH(bool, inCheatWindow);
        TestFolder folder;
        QVERIFY(dbInsertGame(Game("Okami", "A1B2C3D4")));
        auto window = open(folder);
        auto* view = window->findChild<GameView*>();
        window->show();
        QApplication::setActiveWindow(window.get());
        QVERIFY(QTest::qWaitForWindowActive(window.get()));
        // The first row is made current so that Return opens its cheat window.
        view->setCurrentIndex(view->model()->index(0, 0));
        QStringList pages;
        QStringList titles;
        // The handler sees every modal dialog, including the help opened from inside the cheat
        // window. It records each title, presses F1 in the cheat list and then Escape in the cheat
        // window, and keeps the help text before Escape closes the help.
        ModalHandler user([&](QWidget* modal) {
            titles << modal->windowTitle();
            if (modal->objectName() == "cheatWindow") {
                QTest::keyClick(modal->findChild<QWidget*>("cheatView"), Qt::Key_F1);
                QTest::keyClick(modal, Qt::Key_Escape);
                return;
            }
            pages << modal->findChild<QTextBrowser*>("helpText")->toPlainText();
            QTest::keyClick(modal, Qt::Key_Escape);
        });
        // Return on the current row opens the cheat window, while F1 on the list opens the help at
        // once.
        if (inCheatWindow)
            QTest::keyClick(view, Qt::Key_Return);
        else
            QTest::keyClick(view, Qt::Key_F1);
        // The cheat window's title, in the form "Cheats of <name> [<crc>]", is recorded before the
        // help it opens.
        QCOMPARE(titles, inCheatWindow ? (QStringList{"Cheats of Okami [A1B2C3D4]", "NKR - Help"})
                                       : QStringList{"NKR - Help"});
        // Only one help page opened in either row.
        QCOMPARE(pages.size(), 1);
        QVERIFY(pages.first().contains("Shift+Tab or Ctrl+Tab"));
        QVERIFY(pages.first().contains("Save & Quit (Ctrl+S) writes the file"));
    }

    void toolBar()
    {
        TestFolder folder;
        auto window = open(folder);
        auto* toolBar = window->findChild<ToolBar*>("toolBar");
        QCOMPARE(toolBar->iconSize(), QSize(35, 35));
        QStringList items;
        for (QAction* action : toolBar->actions())
            items << (action->isSeparator() ? QString("|") : action->text());
        // Three actions, a separator, Settings and two separators come first, then the action
        // holding the search field, whose text is empty.
        QCOMPARE(items, QStringList({"Add a game", "Import a game", "Import a database", "|",
                                     "Settings", "|", "|", ""}));
        auto* search = toolBar->findChild<QLineEdit*>("searchField");
        // The last action's widget is the search field itself.
        QCOMPARE(toolBar->widgetForAction(toolBar->actions().last()), search);
        QCOMPARE(search->maximumWidth(), 350);
        QCOMPARE(search->placeholderText(), QString("Search for a game or a CRC"));
        QCOMPARE(search->font().family(), QString("arial"));
        QCOMPARE(search->font().pointSize(), 14);
        QVERIFY(search->font().italic());

        QSignalSpy searching(toolBar, &ToolBar::searching);
        QTest::keyClicks(search, "ab");
        search->clear();
        // Typing "ab" emits twice ("a", then "ab"), and clearing emits once more with an empty
        // string as its last argument.
        QCOMPARE(searching.count(), 3);
        QCOMPARE(searching.last().first().toString(), QString());
    }

    void statusBar_data()
    {
        QTest::addColumn<bool>("fromMenu");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("shown");
        const QString folderLine = "Your PCSX2 Cheats folder is:      D:/new/cheats";
        // Each text is sent once from the menu bar and once from the game list.
        for (bool fromMenu : {false, true}) {
            const char* from = fromMenu ? "menu bar: " : "game list: ";
            QTest::newRow(QByteArray(from) + "text") << fromMenu << "Deleting : Okami"
                                                     << "Deleting : Okami";
            // Only the exact text "_null" is replaced, by the folder line read again from the
            // options; other letter case or a trailing blank is shown as it is.
            QTest::newRow(QByteArray(from) + "_null") << fromMenu << "_null" << folderLine;
            QTest::newRow(QByteArray(from) + "_NULL") << fromMenu << "_NULL"
                                                      << "_NULL";
            QTest::newRow(QByteArray(from) + "_null+blank") << fromMenu << "_null "
                                                            << "_null ";
        }
    }

    void statusBar()
    {
        QFETCH(bool, fromMenu);
        QFETCH(QString, text);
        QFETCH(QString, shown);
        TestFolder folder;
        auto window = open(folder);
        auto* status = window->findChild<StatusBar*>("statusBar");
        // At start, the message names the folder that open() set, with the spacing as written.
        QCOMPARE(status->currentMessage(),
                 QString("Your PCSX2 Cheats folder is:      C:/PCSX2/cheats"));
        QVERIFY(status->font().italic());

        QVERIFY(writeOptions("D:/new/cheats", false).ok); // read again only on "_null"
        // The two signals differ in spelling: writeToStatusBar on the menu bar and
        // writeToStatusbar on the game view.
        if (fromMenu)
            emit window->findChild<MenuBar*>()->writeToStatusBar(text);
        else
            emit window->findChild<GameView*>()->writeToStatusbar(text);
        QCOMPARE(status->currentMessage(), shown);
        QTest::qWait(50);
        QCOMPARE(status->currentMessage(), shown); // no time-out
    }

    void tutorials_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<QStringList>("opened");
        // Yes opens the website once, and No opens nothing.
        QTest::newRow("yes") << int(QMessageBox::Yes) << QStringList{WEBSITE_URL};
        QTest::newRow("no") << int(QMessageBox::No) << QStringList{};
    }

    void tutorials()
    {
        QFETCH(int, answer);
        QFETCH(QStringList, opened);
        TestFolder folder;
        auto window = open(folder);
        UrlCatcher urls;
        PromptScript script;
        // The answer is stored as an int in the data table and cast back here.
        script.answer(QMessageBox::StandardButton(answer));
        window->findChild<QAction*>("menuTutorialsAction")->trigger();
        QCOMPARE(script.shown.size(), 1);
        const Prompt::Request question = script.shown.first();
        QCOMPARE(question.kind, Prompt::Question);
        // The question's parent is the menu bar, not the window.
        QCOMPARE(question.parent, window->findChild<MenuBar*>());
        QCOMPARE(question.title, QString("Do you want to go to NKR's official website?"));
        QCOMPARE(question.text,
                 QString("You will be redirected to NKR official website. Do you want to "
                         "continue?"));
        QCOMPARE(question.buttons, QMessageBox::Yes | QMessageBox::No);
        // No is the default button, so Return alone declines.
        QCOMPARE(question.defaultButton, QMessageBox::No);
        QStringList urlTexts;
        for (const QUrl& url : urls.opened)
            urlTexts << url.toString();
        QCOMPARE(urlTexts, opened);
    }

    // Qt's own box: Escape and Return (No is the default) open nothing.
    void tutorialsRealBox()
    {
        TestFolder folder;
        auto window = open(folder);
        UrlCatcher urls;
        int key = Qt::Key_Escape;
        // key is captured by reference, so the first box gets Escape and the second box, after key
        // changes, gets Return.
        ModalHandler user([&](QWidget* modal) { QTest::keyClick(modal, Qt::Key(key)); });
        window->findChild<QAction*>("menuTutorialsAction")->trigger();
        key = Qt::Key_Return;
        window->findChild<QAction*>("menuTutorialsAction")->trigger();
        // Both boxes were handled, and neither led to a URL.
        QCOMPARE(user.handled, 2);
        QCOMPARE(user.titles.first(), QString("Do you want to go to NKR's official website?"));
        QVERIFY(urls.opened.isEmpty());
    }

    // The bars only emit; the window routes them to the game list.
    void barsReachTheGameList()
    {
        TestFolder folder;
        auto window = open(folder);
        auto* view = window->findChild<GameView*>();
        QStringList dialogs;
        ModalHandler user([&](QWidget* modal) {
            dialogs << modal->windowTitle();
            modal->close();
        });
        // The tool bar and menu bar entries both open the same Add a Game dialog, which the
        // handler closes.
        window->findChild<QAction*>("toolAddGameAction")->trigger();
        window->findChild<QAction*>("menuAddGameAction")->trigger();
        QCOMPARE(dialogs, QStringList({"NKR - Add a Game", "NKR - Add a Game"}));

        QVERIFY(dbInsertGame(Game("Okami", "A1B2C3D4")));
        // A game added straight to the database is not listed until the menu bar asks for a
        // refresh.
        QCOMPARE(view->model()->rowCount(), 0);
        emit window->findChild<MenuBar*>()->refreshAsked();
        QCOMPARE(view->model()->rowCount(), 1);

        // Typing in the search field filters the list, and "x" matches neither the name nor the
        // CRC of Okami.
        QTest::keyClicks(window->findChild<QLineEdit*>("searchField"), "x");
        QCOMPARE(view->model()->rowCount(), 0);
    }
};

QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
