/*
 * Checks MainWindow::askForSupport by reseeding std::rand and replaying the same draws. The
 * question must appear on exactly the draws below 20 out of 100, and the answer decides whether
 * the ad URL is opened. PromptScript records each box and returns the queued answer. UrlCatcher
 * records the URLs the window asks to open.
 */
#include "app/data/Constants.h"
#include "library/MainWindow.h"
#include "support/data/TestFolder.h"
#include "support/ui/PromptScript.h"
#include "support/ui/UrlCatcher.h"

#include <QtTest>
#include <cstdlib>

class TestSupportPrompt : public QObject
{
    Q_OBJECT

private slots:
    void comesUpOnAboutOneDrawInFive()
    {
        TestFolder folder;
        folder.setCheatsFolder("/cheats");
        MainWindow window;

        // Replay the same draws to know exactly which calls must show the prompt.
        const unsigned seed = 20210315;
        // First pass: counts how many of 2000 draws from this seed fall below 20.
        const int calls = 2000;
        std::srand(seed);
        int expected = 0;
        for (int i = 0; i < calls; ++i)
            expected += std::rand() % 100 < 20 ? 1 : 0;

        // The window then reuses the same sequence, so the counts agree only if each call takes
        // exactly one draw and shows the prompt on exactly those draws.
        std::srand(seed);
        PromptScript script;
        for (int i = 0; i < calls; ++i)
            window.askForSupport();
        QCOMPARE(script.count(Prompt::Question), expected);
        QCOMPARE(script.shown.size(), expected);
        // Bounds of 300 and 500, exclusive, check that the generator really gives about one draw
        // in five.
        QVERIFY2(expected > calls * 15 / 100 && expected < calls * 25 / 100,
                 qPrintable(QString::number(expected)));
    }

    void answerDecidesWhetherTheAdPageOpens_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("opens");
        QTest::newRow("Yes") << int(QMessageBox::Yes) << true;
        QTest::newRow("No") << int(QMessageBox::No) << false;
        // Escape stands for closing the box without choosing Yes or No.
        QTest::newRow("closed") << int(QMessageBox::Escape) << false;
    }

    void answerDecidesWhetherTheAdPageOpens()
    {
        QFETCH(int, answer);
        QFETCH(bool, opens);

        TestFolder folder;
        folder.setCheatsFolder("/cheats");
        MainWindow window;
        unsigned seed = 1;
        // The first seed whose first draw shows the prompt. Reseeding below makes askForSupport
        // take that same draw.
        for (;; ++seed) {
            std::srand(seed);
            if (std::rand() % 100 < 20)
                break;
        }
        std::srand(seed);
        UrlCatcher catcher;
        PromptScript script;
        script.answer(static_cast<QMessageBox::StandardButton>(answer));
        window.askForSupport();

        QCOMPARE(script.shown.size(), 1);
        const Prompt::Request box = script.shown.first();
        QCOMPARE(box.kind, Prompt::Question);
        QCOMPARE(box.parent, &window);
        QCOMPARE(box.title, QString("Do you want to help me?"));
        QCOMPARE(box.text, QString("Hey! This is a random window with a 20% chance of spawning\n"
                                   "Do you want to help me?\n"
                                   "By clicking yes, You'll be redirected to our website to see "
                                   "some ads. That will be free for you and it helps me a litte "
                                   "bit :) "));
        QCOMPARE(box.buttons, QMessageBox::Yes | QMessageBox::No);
        // The box names no default button.
        QCOMPARE(box.defaultButton, QMessageBox::NoButton);
        // Only Yes opens the URL, exactly once. No and closing the box open nothing.
        QCOMPARE(catcher.opened, opens ? QList<QUrl>({QUrl(AD_URL)}) : QList<QUrl>());
    }
};

QTEST_MAIN(TestSupportPrompt)
#include "tst_supportprompt.moc"
