#include "app/Settings.h"
#include "cheats/CheatToolbar.h"
#include "cheats/CheatView.h"
#include "cheats/CheatWindow.h"
#include "db/Database.h"
#include "support/PromptScript.h"
#include "support/TestFolder.h"

#include <QAbstractButton>
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QLineEdit>
#include <QMessageBox>
#include <QtTest>

namespace {
const Game game("Example", "ADF1240C");

QStringList titles(const CheatView* view)
{
    QStringList rows;
    for (int row = 0; row < view->model()->rowCount(); ++row)
        rows << view->model()->index(row, 2).data().toString();
    return rows;
}

QAction* toolbarAction(CheatWindow& window, const char* name)
{
    return window.findChild<CheatToolbar*>("cheatToolbar")->findChild<QAction*>(name);
}
} // namespace

class TestCheatWindow : public QObject
{
    Q_OBJECT

private slots:
    void buildsTitleToolbarAndStoredSize()
    {
        TestFolder folder;
        writeResolution(1, Resolution(800, 500));
        CheatWindow window(nullptr, game);
        QCOMPARE(window.windowTitle(), QString("Cheats of Example [ADF1240C]"));
        QVERIFY(window.isModal());
        QCOMPARE(window.size(), QSize(800, 500));
        auto* toolbar = window.findChild<CheatToolbar*>("cheatToolbar");
        QStringList items;
        QStringList texts;
        for (QAction* action : toolbar->actions())
            texts << action->text();
        QCOMPARE(texts.mid(0, 6),
                 (QStringList{"Add a cheat", "Save & Quit", "", "Enable all", "Disable all", ""}));
        auto* sortBox = toolbar->findChild<QComboBox*>("sortBox");
        for (int i = 0; i < sortBox->count(); ++i)
            items << sortBox->itemText(i);
        QCOMPARE(items,
                 (QStringList{"Name (A - Z)", "Name (Z-A)", "Enabled First", "Disabled First"}));
        QCOMPARE(sortBox->currentIndex(), 0);
        auto* search = toolbar->findChild<QLineEdit*>("cheatSearchField");
        QCOMPARE(search->placeholderText(), QString("Search for a cheat"));
        QCOMPARE(search->maximumWidth(), 350);
        QCOMPARE(toolbar->iconSize(), QSize(35, 35));

        // A size with a zero dimension would open an invisible window.
        writeResolution(1, Resolution(0, 500));
        CheatWindow fallback(nullptr, game);
        QCOMPARE(fallback.size(), QSize(640, 480));
    }

    void sortAndSearchFromTheToolbar()
    {
        TestFolder folder;
        QVERIFY(dbInsertCheat(Cheat(0, "ADF1240C", "beta", "1", false)));
        QVERIFY(dbInsertCheat(Cheat(0, "ADF1240C", "Alpha", "1", true)));
        QVERIFY(dbInsertCheat(Cheat(0, "ADF1240C", "Bet's", "1", true)));
        CheatWindow window(nullptr, game);
        const CheatView* view = window.findChild<CheatView*>("cheatView");
        auto* sortBox = window.findChild<QComboBox*>("sortBox");
        auto* search = window.findChild<QLineEdit*>("cheatSearchField");
        window.show();
        sortBox->setCurrentIndex(3);
        QCOMPARE(titles(view), (QStringList{"beta", "Alpha", "Bet's"}));
        QTest::keyClicks(search, "bet");
        QCOMPARE(titles(view), (QStringList{"beta", "Bet's"}));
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
        for (const auto& expected : actions) {
            QAction* action = toolbarAction(window, expected.name);
            QVERIFY(action);
            QCOMPARE(action->text(), QString(expected.text));
            QCOMPARE(action->icon().pixmap(16).toImage(),
                     QIcon(expected.icon).pixmap(16).toImage());
            action->trigger();
            QCOMPARE(states(), expected.states);
        }
    }

    void sizeIsStoredOnlyByARealClose_data()
    {
        QTest::addColumn<QString>("way");
        QTest::addColumn<QSize>("stored");
        QTest::newRow("close button") << "close" << QSize(700, 420);
        QTest::newRow("Save & Quit") << "save" << QSize(640, 480);
        QTest::newRow("Ctrl+S") << "ctrl+s" << QSize(640, 480);
        QTest::newRow("Escape") << "escape" << QSize(640, 480);
    }
    void sizeIsStoredOnlyByARealClose()
    {
        QFETCH(QString, way);
        QFETCH(QSize, stored);
        TestFolder folder;
        folder.setCheatsFolder(folder.root());
        CheatWindow window(nullptr, game);
        window.resize(700, 420);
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
        QCOMPARE(QFile::exists(folder.path("/ADF1240C.pnach")),
                 way.startsWith("save") || way == "ctrl+s");
    }

    void failedSaveKeepsTheWindowOpen()
    {
        TestFolder folder;
        QVERIFY(dbInsertCheat(Cheat(0, "ADF1240C", "Max HP", "20B31721 24020002", true)));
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
            QVERIFY(window.isVisible());
            QCOMPARE(done.count(), 0);
            // The user creates the folder and tries again.
            QVERIFY(QDir().mkdir(cheats));
            toolbarAction(window, "saveCheatAction")->trigger();
        });
        window.exec();
        QVERIFY(boxText.contains(cheats + "/ADF1240C.pnach"));
        QCOMPARE(done.count(), 1);
        QVERIFY(TestFolder::readFile(cheats + "/ADF1240C.pnach").contains("//Max HP\n"));
        QCOMPARE(readResolution(1).toSize(), QSize(640, 480));

        // An empty setting is refused the same way, with its reason.
        folder.setCheatsFolder("");
        PromptScript prompts;
        CheatView view(nullptr, game);
        QSignalSpy doneToo(&view, &CheatView::done);
        view.saveCheats();
        QCOMPARE(prompts.count(Prompt::Critical), 1);
        QVERIFY(prompts.last(Prompt::Critical).text.contains("/ADF1240C.pnach"));
        QVERIFY(prompts.last(Prompt::Critical).text.contains("settings"));
        QCOMPARE(doneToo.count(), 0);
    }
};

QTEST_MAIN(TestCheatWindow)
#include "tst_cheatwindow.moc"
