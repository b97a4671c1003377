#include "app/data/AppPaths.h"
#include "app/data/CommandLine.h"
#include "app/data/Constants.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QtTest>
#include <filesystem>
#include <system_error>

Q_DECLARE_METATYPE(CommandLine::Request)

class TestCommandLine : public QObject
{
    Q_OBJECT

    // The built program, placed in folder as its own file: the program takes its folder
    // from where its file lies, so a symbolic link would not do. A hard link when the
    // folder is on the same disk, a copy otherwise.
    static QString placeProgram(const QString& folder)
    {
        const QString target = folder + "/" + QFileInfo(NKR_PROGRAM).fileName();
        std::error_code error;
        std::filesystem::create_hard_link(std::filesystem::path(NKR_PROGRAM),
                                          std::filesystem::path(target.toStdString()), error);
        if (error && !QFile::copy(NKR_PROGRAM, target))
            return QString();
        return target;
    }

    struct Run
    {
        int code = -1;
        QString out;
    };

    // Runs the program as from a console without any display.
    static Run run(const QString& program, const QStringList& arguments,
                   const QString& dataHome = QString())
    {
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        for (const char* name : {"DISPLAY", "WAYLAND_DISPLAY", "QT_QPA_PLATFORM"})
            environment.remove(name);
        if (!dataHome.isEmpty())
            environment.insert("XDG_DATA_HOME", dataHome);
        QProcess process;
        process.setProcessEnvironment(environment);
        process.start(program, arguments);
        Run result;
        if (!process.waitForFinished(120000))
            return result;
        result.code = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
        result.out = QString::fromLocal8Bit(process.readAllStandardOutput());
        return result;
    }

private slots:
    void argumentsAskForHelpVersionOrTheProgram_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<CommandLine::Request>("request");
        using R = CommandLine::Request;
        QTest::newRow("none") << QStringList() << R::Run;
        QTest::newRow("--help") << QStringList{"--help"} << R::Help;
        QTest::newRow("-h") << QStringList{"-h"} << R::Help;
        QTest::newRow("--version") << QStringList{"--version"} << R::Version;
        QTest::newRow("-v") << QStringList{"-v"} << R::Version;
        QTest::newRow("after Qt's own")
            << QStringList{"-style", "fusion", "--version"} << R::Version;
        QTest::newRow("the first one counts") << QStringList{"-v", "--help"} << R::Version;
        QTest::newRow("Qt's own only")
            << QStringList{"-platform", "offscreen", "-reverse"} << R::Run;
        QTest::newRow("not quite") << QStringList{"--helpme", "-version", "help"} << R::Run;
    }
    void argumentsAskForHelpVersionOrTheProgram()
    {
        QFETCH(QStringList, arguments);
        QFETCH(CommandLine::Request, request);
        QCOMPARE(CommandLine::read(arguments), request);
    }

    // The real program prints and ends at once, without a display, and leaves nothing
    // behind: asking for help is no first start.
    void theProgramPrintsVersionAndHelpWithoutStarting()
    {
        QTemporaryDir folder(QCoreApplication::applicationDirPath() + "/program-XXXXXX");
        const QString program = placeProgram(folder.path());
        QVERIFY(!program.isEmpty());

        const Run version = run(program, {"--version"});
        QCOMPARE(version.code, 0);
        QCOMPARE(version.out, "NKR " + APP_VERSION + "\n");

        const Run help = run(program, {"-platform", "offscreen", "--help"});
        QCOMPARE(help.code, 0);
        QVERIFY2(help.out.startsWith("Usage: nkr "), qPrintable(help.out));
        // A folder the program can write to: the files stay beside it, as always.
        QVERIFY2(help.out.contains("beside the program, in\n  " +
                                   QDir::toNativeSeparators(folder.path()) + "\n"),
                 qPrintable(help.out));
        QCOMPARE(
            QDir(folder.path()).entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
            QStringList{QFileInfo(program).fileName()});
    }

#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    // Installed with its desktop entry, the program names the user's data folder after
    // itself, where XDG_DATA_HOME says; help does not make it.
    void theInstalledProgramNamesTheUsersDataFolder()
    {
        QTemporaryDir prefix(QCoreApplication::applicationDirPath() + "/prefix-XXXXXX");
        QVERIFY(QDir().mkpath(prefix.path() + "/bin"));
        QVERIFY(QDir().mkpath(prefix.path() + "/share/applications"));
        QFile entry(prefix.path() + "/share/applications/" + APP_ID + ".desktop");
        QVERIFY(entry.open(QIODevice::WriteOnly));
        entry.close();
        const QString program = placeProgram(prefix.path() + "/bin");
        QVERIFY(!program.isEmpty());

        const Run help = run(program, {"--help"}, prefix.path() + "/data");
        QCOMPARE(help.code, 0);
        QVERIFY2(help.out.contains("in your own data folder\n  " + prefix.path() + "/data/NKR\n"),
                 qPrintable(help.out));
        QVERIFY(!QFileInfo::exists(prefix.path() + "/data"));
    }
#endif
};

QTEST_MAIN(TestCommandLine)
#include "tst_commandline.moc"
