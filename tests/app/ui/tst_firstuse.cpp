/*
 * Tests the first-use wizard by running firstUse() against a TestFolder home while a PromptScript
 * answers each prompt from a queue and records every request shown (title, kind, text, buttons,
 * start directory, options, parent). Answers must be queued in the order the prompts appear. The
 * data rows vary whether a PCSX2 cheats folder exists, which folder is picked and how the update
 * question is answered. Each row checks the sequence of prompts and the keys written to
 * config/options.ini. Further tests cover a read-only application folder and an options file that
 * already exists.
 */
#include "app/data/AppPaths.h"
#include "app/ui/FirstUse.h"
#include "support/data/TestFolder.h"
#include "support/ui/PromptScript.h"

#include <QDir>
#include <QSettings>
#include <QtTest>

// Registers the enum with the meta-type system so QTest::addColumn and QFETCH can carry button
// values in data rows.
Q_DECLARE_METATYPE(QMessageBox::StandardButton)

class TestFirstUse : public QObject
{
    Q_OBJECT

private slots:
    // "found" in a path stands for the PCSX2 cheats folder made in the test's home.
    void wizardAsksAndWritesOptions_data()
    {
        QTest::addColumn<bool>("pcsx2Installed");
        QTest::addColumn<QString>("chosenFolder"); // empty: the folder dialog is cancelled
        QTest::addColumn<QMessageBox::StandardButton>("updateAnswer");
        QTest::addColumn<QString>("storedPath");
        QTest::addColumn<QString>("storedUpdate");

        QTest::newRow("folder chosen, updates wanted")
            << false << "/home/me/PCSX2/cheats" << QMessageBox::Yes << "/home/me/PCSX2/cheats"
            << "1";
        // A path with a drive letter and a space is stored exactly as the dialog returned it.
        QTest::newRow("folder chosen, no updates")
            << false << "D:/Emu/pcsx2 1.6/cheats_ws" << QMessageBox::No
            << "D:/Emu/pcsx2 1.6/cheats_ws"
            << "0";
        QTest::newRow("PCSX2 found, another folder chosen")
            << true << "/srv/cheats" << QMessageBox::Yes << "/srv/cheats"
            << "1";
        // What the dialog opened on is what the user saw and let stand.
        QTest::newRow("PCSX2 found, folder dialog cancelled")
            << true << "" << QMessageBox::Yes << "found"
            << "1";
        // Never a folder that does not exist: the first "Save & Quit" would fail.
        QTest::newRow("nothing found, folder dialog cancelled")
            << false << "" << QMessageBox::Yes << ""
            << "1";
        // Closing the question box answers neither Yes nor No.
        QTest::newRow("update question closed")
            << false << "/srv/cheats" << QMessageBox::Escape << "/srv/cheats"
            << "0";
    }

    void wizardAsksAndWritesOptions()
    {
        QFETCH(bool, pcsx2Installed);
        QFETCH(QString, chosenFolder);
        QFETCH(QMessageBox::StandardButton, updateAnswer);
        QFETCH(QString, storedPath);
        QFETCH(QString, storedUpdate);

        TestFolder folder(false);
        const QString found = pcsx2Installed ? folder.makePcsx2CheatsFolder() : QString();
        if (storedPath == "found")
            storedPath = found;
        // The extra "No cheats folder" box comes up only when the dialog is cancelled and nothing
        // was found. If PCSX2 was found, a cancel keeps the found folder instead.
        const bool toldNoFolder = chosenFolder.isEmpty() && !pcsx2Installed;
        PromptScript script;
        // The welcome box is answered Ok, then the folder dialog returns chosenFolder; an empty
        // string makes the dialog count as cancelled.
        script.answer(QMessageBox::Ok).answer(chosenFolder);
        // The extra box is answered here, between the folder answer and the update answer, because
        // that is where it is shown.
        if (toldNoFolder)
            script.answer(QMessageBox::Ok);
        script.answer(updateAnswer);
        firstUse();

        QStringList titles = {"First use", "Please choose the *pcsx2*/cheats folder",
                              "Do you want auto updates?", "Done"};
        QList<Prompt::Kind> kinds = {Prompt::Information, Prompt::ExistingDirectory,
                                     Prompt::Question, Prompt::Information};
        // Index 2 is straight after the folder dialog, so the question moves to 3 and "Done" to 4.
        if (toldNoFolder) {
            titles.insert(2, "No cheats folder");
            kinds.insert(2, Prompt::Information);
        }
        QCOMPARE(script.titles(), titles);
        // Titles were compared first, so shown has exactly as many entries as kinds.
        for (int i = 0; i < script.shown.size(); ++i) {
            QCOMPARE(script.shown.at(i).kind, kinds.at(i));
            QCOMPARE(script.shown.at(i).parent, nullptr);
        }

        const Prompt::Request welcome = script.shown.at(0);
        // The found-folder sentence is added only when PCSX2 is installed, and its path uses the
        // platform's separators.
        QCOMPARE(welcome.text,
                 QString("Hey !\n"
                         "It looks like you are launching me for the first time!\n"
                         "First of all, I'll need to know where you installed PCSX2.\n"
                         "So, please choose the \"cheats\" folder inside the pcsx2 main folder.\n"
                         "\n"
                         "e.g. C:/PCSX2/cheats or C:/program files/PCSX2/cheats, depending of "
                         "where PCSX2 is") +
                     (pcsx2Installed ? "\n\nPCSX2's cheats folder was found at " +
                                           QDir::toNativeSeparators(found) +
                                           ". The next window opens there: choose it to keep it."
                                     : QString()));
        QCOMPARE(welcome.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));

        // The dialog opens on PCSX2's folder, or on the nearest existing folder above the
        // place PCSX2 would use (here the home itself).
        const Prompt::Request dialog = script.shown.at(1);
        // With nothing found, the home is the nearest existing folder, so the test expects
        // folder.root().
        QCOMPARE(dialog.directory, pcsx2Installed ? found : folder.root());
        QCOMPARE(dialog.options, QFileDialog::Options(QFileDialog::ShowDirsOnly));

        if (toldNoFolder) {
            QVERIFY(script.shown.at(2).text.contains("Options > Settings"));
            QCOMPARE(script.shown.at(2).buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
        }

        // The question is always second to last: index 2 of 4 titles, or index 3 of 5 when the
        // extra box is shown.
        const Prompt::Request question = script.shown.at(titles.size() - 2);
        QCOMPARE(question.text, QString("Undestood!\nOne last thing, Do you want me to "
                                        "automatically search if there is a new update?"));
        QCOMPARE(question.buttons, QMessageBox::Yes | QMessageBox::No);

        // "We can start now" only with a folder to write the cheats into.
        QCOMPARE(script.shown.last().text,
                 storedPath.isEmpty() ? QString("Good !\n You can start once the \"cheats\" "
                                                "folder is chosen in Options > Settings.")
                                      : QString("Good !\n We can start now"));

        // Reads the file directly, so the test checks the raw keys on disk. The update answer is
        // stored as "1" or "0", and Escape gives "0".
        QSettings raw(folder.path("/config/options.ini"), QSettings::IniFormat);
        QCOMPARE(raw.value("Options/path").toString(), storedPath);
        QCOMPARE(raw.value("Options/update").toString(), storedUpdate);
    }

    // An application folder that cannot be written to keeps no settings: the wizard says
    // what failed and where, not that all is ready, and nothing is left behind for the
    // next start to take for a finished first use.
    void unwritableFolderIsSaid()
    {
        // faultDisk gives an empty path where no read-only disk can be set up, so the test is
        // skipped there.
        const QString disk = TestFolder::faultDisk("readonly");
        if (disk.isEmpty())
            QSKIP("no test disk on this platform (mounting needs root on Linux)");
        TestFolder folder(false);
        // A read-only folder without settings of its own.
        const QString root = disk + "/config";
        // Points the application root at the read-only disk, then restores it to the test home
        // once the wizard returns.
        AppPaths::setRootForTesting(root);
        PromptScript script;
        script.answer(QMessageBox::Ok).answer(QString("/srv/cheats")).answer(QMessageBox::Yes);
        firstUse();
        AppPaths::setRootForTesting(folder.root());

        QCOMPARE(script.titles(),
                 (QStringList{"First use", "Please choose the *pcsx2*/cheats folder",
                              "Do you want auto updates?", "Fail"}));
        const Prompt::Request told = script.shown.last();
        QCOMPARE(told.kind, Prompt::Warning);
        // The warning must name the full path that failed. QVERIFY2 prints the text if it does
        // not.
        QVERIFY2(told.text.contains(root + "/config/options.ini"), qPrintable(told.text));
        QVERIFY(!told.text.contains("We can start now"));
        // No file is left behind at all, not even a partial one.
        QVERIFY(!QFile::exists(root + "/config/options.ini"));
    }

    // Complete, empty and unparseable contents must all count as a present file.
    void presentOptionsFileShowsNothing_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::newRow("complete") << QByteArray("[Options]\npath=/x/cheats\nupdate=1\n");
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
        // A script with no answers queued: any prompt would be recorded, so an empty list means
        // the wizard stayed silent.
        QVERIFY(script.shown.isEmpty());
        // The bytes are unchanged, so firstUse neither rewrites nor tidies an existing file.
        QCOMPARE(TestFolder::readFile(folder.path("/config/options.ini")), content);
    }
};

QTEST_MAIN(TestFirstUse)
#include "tst_firstuse.moc"
