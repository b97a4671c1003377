/*
 * Drives firstUse through a PromptScript, which hands each prompt the next queued answer and
 * records every request shown, then checks the prompts' order, kinds, texts and buttons and the
 * options.ini left behind. With no options file, the wizard shows a welcome box, a folder dialog
 * opening on "C:/", a Yes/No question about updates and a closing box, then stores the chosen
 * folder and "1" or "0". With an options file present, even an empty or unreadable one, it shows
 * nothing and leaves the file's bytes unchanged.
 */
#include "app/FirstUse.h"
#include "support/PromptScript.h"
#include "support/TestFolder.h"

#include <QSettings>
#include <QtTest>

// Registered so the button type can be a column of test data.
Q_DECLARE_METATYPE(QMessageBox::StandardButton)

class TestFirstUse : public QObject
{
    Q_OBJECT

private slots:
    void wizardAsksAndWritesOptions_data()
    {
        QTest::addColumn<QString>("chosenFolder"); // empty: the folder dialog is cancelled
        QTest::addColumn<QMessageBox::StandardButton>("updateAnswer");
        QTest::addColumn<QString>("storedPath");
        QTest::addColumn<QString>("storedUpdate");

        // Each row gives the folder and button answered and the path and flag text expected in
        // options.ini.
        QTest::newRow("folder chosen, updates wanted")
            << "/home/me/PCSX2/cheats" << QMessageBox::Yes << "/home/me/PCSX2/cheats"
            << "1";
        QTest::newRow("folder chosen, no updates")
            << "D:/Emu/pcsx2 1.6/cheats_ws" << QMessageBox::No << "D:/Emu/pcsx2 1.6/cheats_ws"
            << "0";
        // A cancelled folder dialog keeps the default "C:/" as the stored path, while the Yes
        // still stores "1".
        QTest::newRow("folder dialog cancelled") << "" << QMessageBox::Yes << "C:/"
                                                 << "1";
        // Closing the question box answers neither Yes nor No.
        QTest::newRow("update question closed")
            << "/srv/cheats" << QMessageBox::Escape << "/srv/cheats"
            << "0";
    }

    void wizardAsksAndWritesOptions()
    {
        QFETCH(QString, chosenFolder);
        QFETCH(QMessageBox::StandardButton, updateAnswer);
        QFETCH(QString, storedPath);
        QFETCH(QString, storedUpdate);

        TestFolder folder(false);
        PromptScript script;
        // Answers are queued in the order the prompts appear: Ok for the welcome box, the folder
        // for the directory dialog, the button for the question.
        script.answer(QMessageBox::Ok).answer(chosenFolder).answer(updateAnswer);
        firstUse();

        // Four titles are expected whatever the answers, so a cancelled folder dialog does not end
        // the wizard.
        QCOMPARE(script.titles(),
                 QStringList({"First use", "Please choose the *pcsx2*/cheats folder",
                              "Do you want auto updates?", "Done"}));
        const QList<Prompt::Kind> kinds = {Prompt::Information, Prompt::ExistingDirectory,
                                           Prompt::Question, Prompt::Information};
        // Every prompt shown has no parent widget, and each has the kind listed at its position.
        for (int i = 0; i < script.shown.size(); ++i) {
            QCOMPARE(script.shown.at(i).kind, kinds.at(i));
            QCOMPARE(script.shown.at(i).parent, nullptr);
        }

        const Prompt::Request welcome = script.shown.at(0);
        QCOMPARE(welcome.text,
                 QString("Hey !\n"
                         "It looks like you are launching me for the first time!\n"
                         "First of all, I'll need to know where you installed PCSX2.\n"
                         "So, please choose the \"cheats\" folder inside the pcsx2 main folder.\n"
                         "\n"
                         "e.g. C:/PCSX2/cheats or C:/program files/PCSX2/cheats, depending of "
                         "where PCSX2 is"));
        // The welcome box offers Ok alone, while the question below offers exactly Yes and No.
        QCOMPARE(welcome.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));

        const Prompt::Request dialog = script.shown.at(1);
        QCOMPARE(dialog.directory, QString("C:/"));
        // The folder dialog opens on "C:/" and lists folders only.
        QCOMPARE(dialog.options, QFileDialog::Options(QFileDialog::ShowDirsOnly));

        const Prompt::Request question = script.shown.at(2);
        QCOMPARE(question.text, QString("Undestood!\nOne last thing, Do you want me to "
                                        "automatically search if there is a new update?"));
        QCOMPARE(question.buttons, QMessageBox::Yes | QMessageBox::No);

        QCOMPARE(script.shown.at(3).text, QString("Good !\n We can start now"));

        // Read raw so the values are compared as the stored text "1" or "0", not as converted
        // booleans.
        QSettings raw(folder.path("/config/options.ini"), QSettings::IniFormat);
        QCOMPARE(raw.value("Options/path").toString(), storedPath);
        QCOMPARE(raw.value("Options/update").toString(), storedUpdate);
    }

    void presentOptionsFileShowsNothing_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("complete") << QByteArray("[Options]\npath=/x/cheats\nupdate=1\n");
        // An empty file and one that is not INI at all still count as present: firstUse shows
        // nothing for them.
        QTest::newRow("empty") << QByteArray();
        QTest::newRow("garbage") << QByteArray("\x01\x02 not an ini file [[[");
    }

    void presentOptionsFileShowsNothing()
    {
        QFETCH(QByteArray, content);
        TestFolder folder(false);
        QVERIFY(TestFolder::writeFile(folder.path("/config/options.ini"), content));
        PromptScript script;
        firstUse();
        QVERIFY(script.shown.isEmpty());
        // The bytes are the same as written, so firstUse neither rewrites nor completes an
        // existing file.
        QCOMPARE(TestFolder::readFile(folder.path("/config/options.ini")), content);
    }
};

QTEST_MAIN(TestFirstUse)
#include "tst_firstuse.moc"
