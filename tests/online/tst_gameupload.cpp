/*
 * Tests the game list's upload: with exactly one game selected, GameView::uploadGame writes that
 * game to a scratch upload_*.nkr file in "temp" and sends it to "/cheats/" on the loopback FTP
 * server, reporting through status bar texts and prompts. Each test starts from a fresh
 * TestFolder, the default FTP server and the same two games, only the first of which has cheats.
 * PromptScript records the prompts shown and gives the answers a test sets, so results are checked
 * as prompt titles, kinds, texts and parents. Scratch files stay in "temp", so counting them tells
 * how many uploads were started.
 */
#include "TestServers.h"
#include "app/data/AppPaths.h"
#include "db/Database.h"
#include "library/GameListModel.h"
#include "library/GameView.h"
#include "library/MainWindow.h"
#include "support/data/TestFolder.h"
#include "support/ui/PromptScript.h"

#include <QDir>
#include <QItemSelectionModel>
#include <QSignalSpy>
#include <QtTest>
#include <memory>

// "Upload" of the game list: the game goes to a scratch .nkr file in "temp" and from
// there to "/cheats/" on the loopback FTP server.
class TestGameUpload : public QObject
{
    Q_OBJECT

    QScopedPointer<TestFolder> m_folder;

    static QStringList scratchFiles()
    {
        // Only plain files whose names match upload_*.nkr are counted, so other files in "temp" do
        // not change the count.
        return QDir(AppPaths::path("/temp")).entryList({"upload_*.nkr"}, QDir::Files);
    }

    // Selects the rows of the games with these crcs.
    static void select(GameView& view, const QStringList& crcs)
    {
        // Any earlier selection is dropped first, so an empty list leaves no game selected.
        view.clearSelection();
        GameListModel* model = view.gameModel();
        for (int row = 0; row < model->rowCount(); ++row) {
            // Column 1's text is compared with the crcs, but column 0 is selected with the Rows
            // flag, so the whole row becomes selected.
            if (crcs.contains(model->index(row, 1).data().toString()))
                view.selectionModel()->select(model->index(row, 0), QItemSelectionModel::Select |
                                                                        QItemSelectionModel::Rows);
        }
    }

    static QStringList texts(const QSignalSpy& spy)
    {
        // Keeps the first argument of each emission as text, in the order the spy recorded them.
        QStringList list;
        for (const QList<QVariant>& arguments : spy)
            list << arguments.first().toString();
        return list;
    }

private slots:
    // Without the loopback servers no test here can pass, so the whole case stops at once.
    void initTestCase() { QVERIFY2(TestServers::load(), "the online_servers fixture is not up"); }

    void init()
    {
        // A new folder per test, so scratch files and database rows from one test never reach the
        // next.
        m_folder.reset(new TestFolder);
        TestServers::useFtp();
        QVERIFY(dbInsertGame(Game("Game 'A'", "AAAA0001")));
        QVERIFY(dbInsertGame(Game("Game B", "BBBB0002")));
        QVERIFY(dbInsertCheat(Cheat(0, "AAAA0001", "Infinite HP", "20300000 000003E7", true)));
        // The second cheat's code has two lines and is disabled; the expected upload shows that
        // both lines are sent and the enabled flag is not written.
        QVERIFY(dbInsertCheat(
            Cheat(0, "AAAA0001", "Max money", "20400000 0098967F\n20400004 00000001", false)));
    }
    void cleanup()
    {
        // The servers are reset before the folder goes, so a test that switched to another FTP
        // server does not pass that choice on.
        TestServers::reset();
        m_folder.reset();
    }

    void uploadsTheGame_data()
    {
        QTest::addColumn<QString>("crc");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("expected");
        // The file layout: "Name:" and "CRC:" lines, then for each cheat a blank line, its name
        // and its code lines, with no newline at the end.
        QTest::newRow("with cheats") << "AAAA0001"
                                     << "Game 'A'"
                                     << QByteArray("Name: Game 'A'\nCRC: AAAA0001\n\n"
                                                   "Infinite HP\n20300000 000003E7\n\n"
                                                   "Max money\n20400000 0098967F\n"
                                                   "20400004 00000001");
        // A game without cheats gives only the two header lines.
        QTest::newRow("without cheats") << "BBBB0002"
                                        << "Game B" << QByteArray("Name: Game B\nCRC: BBBB0002");
    }
    void uploadsTheGame()
    {
        QFETCH(QString, crc);
        QFETCH(QString, name);
        QFETCH(QByteArray, expected);
        PromptScript prompts;
        GameView view(nullptr);
        QSignalSpy status(&view, &GameView::writeToStatusbar);
        select(view, {crc});
        view.uploadGame();
        // The first status text is set by uploadGame itself, before anything has been sent.
        QCOMPARE(texts(status).value(0), "Uploading " + name + " [" + crc + "] ...");
        QTRY_COMPARE_WITH_TIMEOUT(prompts.titles(), QStringList{"Done"}, 20000);
        const Prompt::Request done = prompts.shown.first();
        QCOMPARE(done.kind, Prompt::Information);
        QCOMPARE(done.text, QString("Your game has been sent.\nThank you for participating in "
                                    "the improvement of NKR !"));
        QCOMPARE(done.parent, &view);
        // On success the last status text is "_null", as it is after a failure.
        QCOMPARE(texts(status).last(), QString("_null"));
        // A 100% report shows that progress with actual equal to total reached the status bar.
        QVERIFY(texts(status).contains("NKR - Uploading...(100%)"));

        // The scratch file stays in "temp"; the server has the same bytes.
        const QStringList files = scratchFiles();
        QCOMPARE(files.size(), 1);
        // The scratch name is "upload_" with eight digits, the same pattern
        // FtpUpload::scratchFileName gives.
        QVERIFY(QRegularExpression("^upload_[0-9]{8}\\.nkr$").match(files.first()).hasMatch());
        QCOMPARE(TestFolder::readFile(AppPaths::path("/temp/" + files.first())), expected);
        QCOMPARE(TestFolder::readFile(TestServers::ftpPath("/cheats/" + files.first())), expected);
    }

    void twoUploadsGiveTwoFiles()
    {
        PromptScript prompts;
        GameView view(nullptr);
        select(view, {"BBBB0002"});
        view.uploadGame();
        // A second upload while the first runs is refused, not mixed into it.
        view.uploadGame();
        // Only the refusal prompt has appeared so far; the first upload has not yet reported
        // "Done".
        QCOMPARE(prompts.titles(), QStringList{"Upload in progress"});
        QCOMPARE(prompts.shown.first().kind, Prompt::Information);
        QCOMPARE(prompts.shown.first().text,
                 QString("An upload is already running.\nPlease wait until it has finished."));
        QCOMPARE(prompts.shown.first().parent, &view);
        QTRY_COMPARE_WITH_TIMEOUT(prompts.titles().count("Done"), 1, 20000);
        // After the first upload has finished, the view takes a new one again.
        view.uploadGame();
        QTRY_COMPARE_WITH_TIMEOUT(prompts.titles().count("Done"), 2, 20000);

        const QStringList files = scratchFiles();
        // Two successful uploads leave two scratch files, so their names differ; the refused call
        // made none.
        QCOMPARE(files.size(), 2);
        for (const QString& file : files)
            QCOMPARE(TestFolder::readFile(TestServers::ftpPath("/cheats/" + file)),
                     QByteArray("Name: Game B\nCRC: BBBB0002"));
    }

    void networkErrorIsShownOnce_data()
    {
        QTest::addColumn<QString>("server");
        QTest::addColumn<QString>("text");
        QTest::newRow("login refused")
            << "ftp_refusing"
            << "A network error occured\n204\nThe upload server refused the login.";
        QTest::newRow("server down")
            << "closed"
            << "A network error occured\n1\nThe upload server refused the connection.";
        QTest::newRow("file refused")
            << "ftp_readonly"
            << "A network error occured\n201\nThe upload server refused the file.";
    }
    void networkErrorIsShownOnce()
    {
        QFETCH(QString, server);
        QFETCH(QString, text);
        TestServers::useFtp(server);
        PromptScript prompts;
        GameView view(nullptr);
        QSignalSpy status(&view, &GameView::writeToStatusbar);
        select(view, {"AAAA0001"});
        view.uploadGame();
        QTRY_VERIFY_WITH_TIMEOUT(!prompts.shown.isEmpty(), 20000);
        // Events are processed after the first prompt so that a second prompt for the same failure
        // would show up in the titles checked next.
        QCoreApplication::processEvents();
        QCOMPARE(prompts.titles(), QStringList{"An error occured"});
        QCOMPARE(prompts.shown.first().kind, Prompt::Warning);
        QCOMPARE(prompts.shown.first().text, text);
        QCOMPARE(prompts.shown.first().parent, &view);
        // Nothing was sent, so no percentage was shown.
        QCOMPARE(texts(status), (QStringList{"Uploading Game 'A' [AAAA0001] ...", "_null"}));
    }

    void progressInTheStatusBar_data()
    {
        QTest::addColumn<qint64>("actual");
        QTest::addColumn<qint64>("total");
        QTest::addColumn<QStringList>("shown");
        QTest::newRow("quarter") << qint64(512) << qint64(2048)
                                 << QStringList{"NKR - Uploading...(25%)"};
        QTest::newRow("fraction dropped")
            << qint64(2047) << qint64(2048) << QStringList{"NKR - Uploading...(99%)"};
        // A total of 0 or -1 gives no percentage, so nothing is written to the status bar; 2047 of
        // 2048 is rounded down to 99%.
        QTest::newRow("total 0") << qint64(0) << qint64(0) << QStringList();
        QTest::newRow("total -1") << qint64(100) << qint64(-1) << QStringList();
    }
    void progressInTheStatusBar()
    {
        QFETCH(qint64, actual);
        QFETCH(qint64, total);
        QFETCH(QStringList, shown);
        GameView view(nullptr);
        QSignalSpy status(&view, &GameView::writeToStatusbar);
        // Called directly with no upload running, so no server is needed for this test.
        view.uploadProgress(actual, total);
        QCOMPARE(texts(status), shown);
    }

    void needsExactlyOneSelectedGame_data()
    {
        QTest::addColumn<QStringList>("crcs");
        QTest::newRow("two") << QStringList{"AAAA0001", "BBBB0002"};
        QTest::newRow("none") << QStringList();
    }
    void needsExactlyOneSelectedGame()
    {
        QFETCH(QStringList, crcs);
        PromptScript prompts;
        GameView view(nullptr);
        QSignalSpy status(&view, &GameView::writeToStatusbar);
        select(view, crcs);
        view.uploadGame();
        // With no game or two games selected, the call leaves no status text, no prompt and no
        // scratch file.
        QVERIFY(status.isEmpty());
        QVERIFY(prompts.shown.isEmpty());
        QVERIFY(scratchFiles().isEmpty());
    }

    // Quitting while a game is being sent asks first: No keeps the window and the upload,
    // Yes stops the upload (which then reports nothing) and quits.
    void quittingDuringAnUploadAsks()
    {
        // The stalling server keeps the upload running, so the window is closed while the upload
        // is still going on.
        TestServers::useFtp("ftp_stalling");
        m_folder->setCheatsFolder(m_folder->path("/cheats"));
        // This script exists only while the window is built, so prompts shown during construction
        // are not recorded in the script checked below.
        std::unique_ptr<PromptScript> quiet(new PromptScript);
        MainWindow window;
        quiet.reset();
        window.show();
        QApplication::setActiveWindow(&window);
        // The window must be active for the Ctrl+Q key click below to reach it.
        QVERIFY(QTest::qWaitForWindowActive(&window));
        auto* view = window.findChild<GameView*>();
        select(*view, {"AAAA0001"});
        PromptScript prompts;
        view->uploadGame();
        QVERIFY(view->isUploading());

        prompts.answer(QMessageBox::No);
        // Answering No makes close() return false and leaves both the window and the upload
        // running.
        QVERIFY(!window.close());
        QCOMPARE(prompts.titles(), QStringList{"Upload in progress"});
        const Prompt::Request question = prompts.shown.first();
        QCOMPARE(question.kind, Prompt::Question);
        QCOMPARE(question.defaultButton, QMessageBox::No);
        QVERIFY(window.isVisible());
        QVERIFY(view->isUploading());

        prompts.answer(QMessageBox::Yes);
        QTest::keyClick(view, Qt::Key_Q, Qt::ControlModifier);
        QVERIFY(!window.isVisible());
        // Yes stops the upload and quits, and the "temp" folder with the scratch file is removed.
        QVERIFY(!view->isUploading());
        QVERIFY(!QFileInfo::exists(AppPaths::path("/temp")));
        QCoreApplication::processEvents();
        // After events are processed only the two questions are recorded: the stopped upload shows
        // neither "Done" nor an error.
        QCOMPARE(prompts.titles(), (QStringList{"Upload in progress", "Upload in progress"}));
    }

    void unwritableScratchFileSendsNothing()
    {
        // A file in place of the "temp" folder: the scratch file cannot be written.
        QVERIFY(QDir(AppPaths::path("/temp")).removeRecursively());
        // A plain file named "temp" stands where the folder should be, so the scratch file cannot
        // be created.
        QVERIFY(TestFolder::writeFile(AppPaths::path("/temp"), "not a folder"));
        PromptScript prompts;
        GameView view(nullptr);
        QSignalSpy status(&view, &GameView::writeToStatusbar);
        select(view, {"AAAA0001"});
        view.uploadGame();
        QCOMPARE(prompts.titles(), QStringList{"Cannot open file"});
        QCOMPARE(prompts.shown.first().kind, Prompt::Critical);
        QVERIFY(prompts.shown.first().text.startsWith("Cannot open the temp file"));
        // The failure still ends the status bar with "_null", as a finished upload does.
        QCOMPARE(texts(status).last(), QString("_null"));
    }
};

QTEST_MAIN(TestGameUpload)
#include "tst_gameupload.moc"
