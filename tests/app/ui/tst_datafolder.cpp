#include "app/data/AppPaths.h"
#include "app/data/Constants.h"
#include "app/data/WorkingFolders.h"
#include "app/ui/Startup.h"
#include "db/Database.h"
#include "support/data/TestFolder.h"
#include "support/ui/PromptScript.h"

#include <QDir>
#include <QFile>
#include <QtTest>

Q_DECLARE_METATYPE(AppPaths::Place)
Q_DECLARE_METATYPE(QMessageBox::StandardButton)

namespace {
QStringList entries(const QString& folder)
{
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                  QDir::NoDotAndDotDot);
}

// A prefix as a package lays it out: the program in bin/, its desktop entry in
// share/applications/.
bool makeInstalledLayout(const QString& prefix)
{
    return QDir().mkpath(prefix + "/bin") && QDir().mkpath(prefix + "/share/applications") &&
           TestFolder::writeFile(prefix + "/share/applications/" + APP_ID + ".desktop",
                                 "[Desktop Entry]\n");
}

// A library of one game with its settings, as an earlier version left beside the program.
void makeLibrary(const QString& folder)
{
    QVERIFY(QDir().mkpath(folder + "/config"));
    QVERIFY(
        TestFolder::writeFile(folder + "/config/options.ini", "[Options]\npath=C:/\nupdate=0\n"));
    QVERIFY(TestFolder::writeFile(folder + "/config/resolutions.ini",
                                  "[MainWindow]\nHeight=480\nWidth=640\n"));
    QVERIFY(TestFolder::writeFile(folder + "/database", "not opened by the copy"));
}
} // namespace

class TestDataFolder : public QObject
{
    Q_OBJECT

private slots:
    void cleanup() { AppPaths::setRootForTesting(QString()); }

    // Where the files live, for each kind of program folder. "readonly" is the read-only
    // disk, which holds a library (database and options.ini) of an earlier start.
    void choiceFollowsTheProgramFolder_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<bool>("userHasLibrary");
        QTest::addColumn<bool>("userFolderKnown");
        QTest::addColumn<AppPaths::Place>("place");
        QTest::addColumn<bool>("besideProgram");
        QTest::addColumn<bool>("fails");
        QTest::addColumn<bool>("libraryLeftBehind");

        using P = AppPaths::Place;
        QTest::newRow("writable: beside the program, as always")
            << "writable" << false << true << P::ProgramFolder << true << false << false;
        QTest::newRow("writable with portable.txt")
            << "writable+portable" << false << true << P::Portable << true << false << false;
        QTest::newRow("read-only: the user's folder, and the library there is offered")
            << "readonly" << false << true << P::ProgramReadOnly << false << false << true;
        QTest::newRow("read-only, the user's folder has a library: nothing offered")
            << "readonly" << true << true << P::ProgramReadOnly << false << false << false;
        QTest::newRow("read-only with portable.txt: cannot start")
            << "readonly+portable" << false << true << P::Portable << true << true << false;
        QTest::newRow("read-only and no folder of the user's: cannot start")
            << "readonly" << false << false << P::ProgramReadOnly << true << true << false;
        // Root can write into /usr/bin; an installed program still never keeps files there.
        QTest::newRow("installed, its folder writable: the user's folder")
            << "installed" << false << true << P::Installed << false << false << false;
    }

    void choiceFollowsTheProgramFolder()
    {
        QFETCH(QString, program);
        QFETCH(bool, userHasLibrary);
        QFETCH(bool, userFolderKnown);
        QFETCH(AppPaths::Place, place);
        QFETCH(bool, besideProgram);
        QFETCH(bool, fails);
        QFETCH(bool, libraryLeftBehind);

        QTemporaryDir scratch;
        QString programFolder = scratch.path() + "/NKR";
        if (program.startsWith("readonly")) {
            programFolder = TestFolder::faultDisk("readonly");
            if (programFolder.isEmpty())
                QSKIP("no test disk on this platform (mounting needs root on Linux)");
            if (program.endsWith("+portable"))
                programFolder += "/portable";
        } else if (program == "installed") {
            QVERIFY(makeInstalledLayout(scratch.path() + "/usr"));
            programFolder = scratch.path() + "/usr/bin";
        } else {
            QVERIFY(QDir().mkpath(programFolder));
            if (program.endsWith("+portable"))
                QVERIFY(TestFolder::writeFile(programFolder + "/portable.txt", ""));
        }
        const QString userFolder = userFolderKnown ? scratch.path() + "/home/data/NKR" : QString();
        if (userHasLibrary)
            makeLibrary(userFolder);
        const QStringList before = entries(programFolder);

        const AppPaths::Choice choice = AppPaths::choose(programFolder, userFolder);

        QCOMPARE(choice.place, place);
        QCOMPARE(choice.programFolder, programFolder);
        QCOMPARE(choice.folder, besideProgram ? programFolder : userFolder);
        QCOMPARE(choice.failure.isEmpty(), !fails);
        QCOMPARE(choice.libraryLeftBehind, libraryLeftBehind);
        // Deciding only looks: no scratch file is left beside the program, nothing is made
        // in the user's folder.
        QCOMPARE(entries(programFolder), before);
        if (!userHasLibrary && userFolderKnown)
            QVERIFY(!QFileInfo::exists(userFolder));

        const QString said = choice.said();
        if (fails) {
            QCOMPARE(said, choice.failure);
            // What is wrong, where, and the system's own reason.
            QVERIFY2(said.contains(QDir::toNativeSeparators(programFolder) + "\n") &&
                         said.contains("cannot be written: Read-only file system"),
                     qPrintable(said));
            if (place == AppPaths::Place::Portable)
                QVERIFY2(said.contains("portable.txt") &&
                             said.contains(QDir::toNativeSeparators(userFolder)),
                         qPrintable(said));
        } else {
            QVERIFY2(said.endsWith(QDir::toNativeSeparators(choice.folder)) ||
                         said.contains(QDir::toNativeSeparators(choice.folder) + "\n"),
                     qPrintable(said));
            QCOMPARE(said.contains("beside the program"), besideProgram);
            QCOMPARE(said.contains("portable.txt"), place == AppPaths::Place::Portable);
            if (place == AppPaths::Place::ProgramReadOnly)
                QVERIFY2(said.contains(QDir::toNativeSeparators(programFolder) + " cannot be "
                                                                                 "written"),
                         qPrintable(said));
        }
    }

    // A start that cannot use its data folder says why once, and goes no further: no
    // window, no wizard, nothing written.
    void aDataFolderThatCannotBeUsedEndsTheStart()
    {
        const QString disk = TestFolder::faultDisk("readonly");
        if (disk.isEmpty())
            QSKIP("no test disk on this platform (mounting needs root on Linux)");
        QTemporaryDir user;
        const AppPaths::Choice choice = AppPaths::choose(disk + "/portable", user.path() + "/NKR");
        PromptScript script;
        QVERIFY(!Startup::settle(choice));
        QCOMPARE(script.titles(), QStringList{"NKR cannot start"});
        QCOMPARE(script.shown.at(0).kind, Prompt::Critical);
        QCOMPARE(script.shown.at(0).text, choice.failure);
        QVERIFY(entries(user.path()).isEmpty());
    }

    // The library left in a folder that cannot be written is copied into the user's data
    // folder only when the user says so; either way the originals stay, and the copy is a
    // library NKR can go on with.
    void theLibraryLeftBehindIsCopiedWhenTheUserSaysSo_data()
    {
        QTest::addColumn<QMessageBox::StandardButton>("answer");
        QTest::newRow("yes") << QMessageBox::Yes;
        QTest::newRow("no") << QMessageBox::No;
    }
    void theLibraryLeftBehindIsCopiedWhenTheUserSaysSo()
    {
        QFETCH(QMessageBox::StandardButton, answer);
        const QString disk = TestFolder::faultDisk("readonly");
        if (disk.isEmpty())
            QSKIP("no test disk on this platform (mounting needs root on Linux)");
        QTemporaryDir home;
        const QString user = home.path() + "/.local/share/NKR";
        const AppPaths::Choice choice = AppPaths::choose(disk, user);
        QVERIFY(choice.libraryLeftBehind);
        const QByteArray options = TestFolder::readFile(disk + "/config/options.ini");
        const QByteArray database = TestFolder::readFile(disk + "/database");

        PromptScript script;
        script.answer(answer);
        QVERIFY(Startup::settle(choice));
        QCOMPARE(script.titles(), QStringList{"Your library"});
        const Prompt::Request asked = script.shown.at(0);
        QCOMPARE(asked.kind, Prompt::Question);
        QVERIFY2(asked.text.contains(QDir::toNativeSeparators(disk) + "\n") &&
                     asked.text.contains(QDir::toNativeSeparators(user) + "\n"),
                 qPrintable(asked.text));

        QCOMPARE(TestFolder::readFile(disk + "/config/options.ini"), options);
        QCOMPARE(TestFolder::readFile(disk + "/database"), database);
        if (answer == QMessageBox::No) {
            QVERIFY(!QFileInfo::exists(user + "/database"));
            QVERIFY(!QFileInfo::exists(user + "/config/options.ini"));
            return;
        }
        QCOMPARE(TestFolder::readFile(user + "/config/options.ini"), options);
        // The next start finds a library of the user's own: nothing more to offer.
        QVERIFY(!AppPaths::choose(disk, user).libraryLeftBehind);

        TestFolder scratch(false); // closes the database connection at the end
        AppPaths::setRootForTesting(user);
        createFolders();
        QVERIFY(createDatabase().ok);
        QCOMPARE(TestFolder::rows("SELECT name, crc FROM Games"), QStringList{"Example|ADF1240C"});
        QVERIFY(dbInsertGame(Game("Second", "0BADF00D")));
        QCOMPARE(TestFolder::count("SELECT COUNT(*) FROM Games"), 2);
    }

    // A copy that cannot be whole leaves nothing copied, and never writes over a file.
    void copyLibraryIsAllOrNothing_data()
    {
        QTest::addColumn<QString>("inTheWay"); // what the data folder holds already
        QTest::addColumn<QString>("named");    // the file the failure names
        QTest::newRow("settings already there") << "config/options.ini"
                                                << "/config/options.ini";
        QTest::newRow("a file where the config folder belongs") << "config"
                                                                << "/config/options.ini";
    }
    void copyLibraryIsAllOrNothing()
    {
        QFETCH(QString, inTheWay);
        QFETCH(QString, named);
        QTemporaryDir from;
        QTemporaryDir to;
        makeLibrary(from.path());
        QVERIFY(QDir().mkpath(QFileInfo(to.path() + "/" + inTheWay).path()));
        QVERIFY(TestFolder::writeFile(to.path() + "/" + inTheWay, "the user's own"));

        const Result copied = copyLibrary(from.path(), to.path());
        QVERIFY(!copied.ok);
        QVERIFY2(copied.reason.contains(QDir::toNativeSeparators(to.path() + named)),
                 qPrintable(copied.reason));
        QCOMPARE(entries(to.path()), QStringList{inTheWay.section('/', 0, 0)});
        QCOMPARE(TestFolder::readFile(to.path() + "/" + inTheWay), QByteArray("the user's own"));
        QCOMPARE(TestFolder::readFile(from.path() + "/database"),
                 QByteArray("not opened by the copy"));
    }

    // The user's data folder does not exist before the first start.
    void firstStartMakesTheDataFolder()
    {
        QTemporaryDir home;
        const QString user = home.path() + "/.local/share/NKR";
        AppPaths::setRootForTesting(user);
        createFolders();
        for (const char* name : {"/temp", "/config", "/fusion"})
            QVERIFY2(QFileInfo(user + name).isDir(), name);
    }
};

QTEST_MAIN(TestDataFolder)
#include "tst_datafolder.moc"
