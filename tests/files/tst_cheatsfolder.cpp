// The promise of the cheats folder: for every game, what PCSX2 runs from the folder is
// exactly the commands of the game's ticked cheats, and NKR never destroys a line it did
// not write. Checked against the emulator's loader as the tests model it.
#include "db/Database.h"
#include "db/WrittenFiles.h"
#include "files/CheatsFolderTakeOver.h"
#include "files/PnachFolder.h"
#include "files/PnachImport.h"
#include "files/PnachWriter.h"
#include "support/data/EmulatorModel.h"
#include "support/data/TestFolder.h"

#include <QDir>
#include <QSqlQuery>
#include <QtTest>

namespace {
const QStringList games{"0BED0AF9", "ADF1240C", "1A2B3C4D"};

// A player's cheats folder: community files in both name forms, one file beside NKR's,
// a file of NKR's changed by hand, files the emulator never loads or cannot be read,
// and the emulator's settings file with two sections switched on.
void makePlayersFolder(const TestFolder& folder, const QString& cheats)
{
    QVERIFY(QDir().mkpath(cheats));
    QVERIFY(dbInsertGame(Game("Hijack", "0BED0AF9")));
    QVERIFY(dbInsertCheat(Cheat(0, "0BED0AF9", "Mine", "20B31721 24020002", true)));
    QVERIFY(dbInsertCheat(Cheat(0, "0BED0AF9", "Not mine", "20B31721 00000001", false)));
    QVERIFY(writePnachFile(Game("Hijack", "0BED0AF9")).ok);
    QVERIFY(TestFolder::writeFile(cheats + "/SLUS-20964_0BED0AF9.pnach",
                                  "gametitle=Hijack (U)\r\n"
                                  "comment=patches by someone\r\n"
                                  "gsaspectratio=16:9\r\n"
                                  "patch=1,EE,00185c7c,word,08030000 // widescreen\r\n"
                                  "[Widescreen 16:9]\r\n"
                                  "author=someone\r\n"
                                  "patch=1,EE,2030A4B0,extended,0000000A\r\n"
                                  "gsinterlacemode=1\r\n"
                                  "[Money]\r\n"
                                  "patch=1,EE,21F3129A,extended,0000FFFF\r\n"
                                  "[Split]\r\n"
                                  "patch=1,EE,40100000,extended,00020001\r\n"
                                  "patch=1,EE,00000005,extended,00000001\r\n"
                                  "[Split]\r\n"
                                  "patch=1,EE,20100010,extended,00000007\r\n"
                                  "[Note] // not a header to the emulator\r\n"
                                  "patch=1,EE,20100020,extended,00000008\r\n"));
    QVERIFY(EmulatorModel::enable(cheats, "SLUS-20964_0BED0AF9", {"Widescreen 16:9", "Split"}));

    QVERIFY(TestFolder::writeFile(cheats + "/ADF1240C.pnach",
                                  "gametitle=Example\n"
                                  "[Infinite Health]\n"
                                  "patch=1,EE,2030a4b0,extended,0000000a\n"
                                  "[]\n"
                                  "patch=0,IOP,0001ab00,bytes,0a0b0c\n"));
    QVERIFY(TestFolder::writeFile(cheats + "/adf1240c_60fps.pnach",
                                  "//60 fps\npatch=1,EE,00100000,word,1\n"));

    // NKR's file, then a line added by hand.
    QVERIFY(dbInsertGame(Game("Edited", "1A2B3C4D")));
    QVERIFY(dbInsertCheat(Cheat(0, "1A2B3C4D", "Speed", "20200000 00000002", true)));
    QVERIFY(writePnachFile(Game("Edited", "1A2B3C4D")).ok);
    QByteArray edited = TestFolder::readFile(cheats + "/1A2B3C4D.pnach");
    edited += "patch=1,EE,00300000,word,5\n";
    QVERIFY(TestFolder::writeFile(cheats + "/1A2B3C4D.pnach", edited));

    QVERIFY(TestFolder::writeFile(cheats + "/junk.pnach", "patch=1,EE,00100000,word,1\n"));
    QVERIFY(TestFolder::writeFile(cheats + "/C0FFEE00.pnach", QByteArray("patch\0x", 7)));
    Q_UNUSED(folder);
}

QHash<QString, QStringList> runs(const QString& cheats)
{
    QHash<QString, QStringList> commands;
    for (const QString& crc : games)
        commands.insert(crc, EmulatorModel::run(cheats, crc));
    return commands;
}

void ticksAreWhatRuns(const QString& cheats)
{
    for (const QString& crc : games)
        QCOMPARE(EmulatorModel::ticked(crc), EmulatorModel::run(cheats, crc));
}
} // namespace

class TestCheatsFolder : public QObject
{
    Q_OBJECT

private slots:
    void takeOverKeepsWhatRuns()
    {
        TestFolder folder;
        const QString cheats = folder.path("/PCSX2/cheats");
        folder.setCheatsFolder(cheats);
        makePlayersFolder(folder, cheats);
        const QHash<QString, QStringList> before = runs(cheats);
        QVERIFY(before.value("0BED0AF9").contains("gsaspectratio=16:9"));
        QVERIFY(CheatsFolderTakeOver::hasFilesToTakeOver(cheats));
        QHash<QString, QByteArray> originals;
        for (const QString& name : QDir(cheats).entryList(QDir::Files))
            originals.insert(name, TestFolder::readFile(cheats + "/" + name));

        CheatsFolderTakeOver takeOver(cheats, QDateTime(QDate(2026, 12, 12), QTime(10, 0)));
        QCOMPARE(takeOver.files().size(), 6);
        const TakeOverResult result = takeOver.run();
        QVERIFY2(result.ok, qPrintable(result.reason));
        QCOMPARE(result.files, 5);
        QCOMPARE(result.repeatedSections, 1);
        QCOMPARE(result.notImported.size(), 1); // the file that is no text stays
        QVERIFY(result.notImported.first().contains("C0FFEE00.pnach"));

        for (const QString& crc : games)
            QCOMPARE(EmulatorModel::run(cheats, crc), before.value(crc));
        ticksAreWhatRuns(cheats);
        QCOMPARE(QDir(cheats).entryList(QDir::Files),
                 (QStringList{"0BED0AF9.pnach", "1A2B3C4D.pnach", "ADF1240C.pnach",
                              "C0FFEE00.pnach", "junk.pnach"}));
        // Every file replaced or moved is kept whole.
        const QString backup = folder.path("/fusion/cheats_20261212_100000");
        QCOMPARE(result.backupFolder, backup);
        QStringList kept = QDir(backup).entryList(QDir::Files);
        QCOMPARE(kept.size(), 5);
        for (const QString& name : kept)
            QCOMPARE(TestFolder::readFile(backup + "/" + name), originals.value(name));
        // Only the file that could not be read is left to take over.
        QCOMPARE(CheatsFolderTakeOver(cheats).files(), QStringList{cheats + "/C0FFEE00.pnach"});

        // Then the user switches cheats and writes all files: the ticks still run.
        QVERIFY(QSqlQuery(databaseConnection())
                    .exec("UPDATE Cheats SET state=CASE WHEN state='x' THEN '' ELSE 'x' END "
                          "WHERE crc='0BED0AF9'"));
        QVERIFY(dbSetAllCheats("ADF1240C", false));
        for (const QString& crc : games) {
            const ResultOf<Game> game = dbReadGame(crc);
            QVERIFY(game);
            QCOMPARE(game.value.getCrc(), crc);
            QVERIFY(writePnachFile(game.value).ok);
        }
        ticksAreWhatRuns(cheats);
    }

    // A plain import from the cheats folder switches on exactly what runs; the same
    // files from elsewhere come in switched off.
    void importFromTheCheatsFolder()
    {
        TestFolder folder;
        const QString cheats = folder.path("/PCSX2/cheats");
        folder.setCheatsFolder(cheats);
        QVERIFY(QDir().mkpath(cheats));
        QVERIFY(QDir().mkpath(folder.path("/elsewhere")));
        const QByteArray file = "[A]\npatch=1,EE,20100000,extended,00000001\n"
                                "[B]\npatch=1,EE,20100004,extended,00000002\n"
                                "[A]\npatch=1,EE,20100008,extended,00000003\n";
        QVERIFY(TestFolder::writeFile(cheats + "/SLUS-20946_ADF1240C.pnach", file));
        QVERIFY(TestFolder::writeFile(folder.path("/elsewhere/ADF1240C.pnach"), file));
        QVERIFY(EmulatorModel::enable(cheats, "SLUS-20946_ADF1240C", {"A"}));

        {
            PnachImport import;
            import.importPaths({folder.path("/elsewhere")});
            QVERIFY(import.finish());
        }
        QCOMPARE(TestFolder::count("SELECT COUNT(*) FROM Cheats WHERE state='x'"), 0);
        PnachImport import;
        import.importPaths({cheats});
        QVERIFY(import.finish());
        QCOMPARE(import.results().first().switchedOn, 1);
        QCOMPARE(TestFolder::rows("SELECT desc, state FROM Cheats ORDER BY id"),
                 (QStringList{"A|", "B|", "A|x", "A (2)|"}));
        QCOMPARE(EmulatorModel::ticked("ADF1240C"), EmulatorModel::run(cheats, "ADF1240C"));
    }

    // A line added by hand to NKR's file makes it a file NKR did not write as it is.
    void handEditsAreNoticed()
    {
        TestFolder folder;
        const QString cheats = folder.path("/cheats");
        folder.setCheatsFolder(cheats);
        QVERIFY(QDir().mkpath(cheats));
        QVERIFY(dbInsertGame(Game("Example", "ADF1240C")));
        const QString path = cheats + "/ADF1240C.pnach";
        QCOMPARE(PnachFolder::stateOf(path), PnachFolder::FileState::Absent);
        QVERIFY(writePnachFile(Game("Example", "ADF1240C")).ok);
        QCOMPARE(PnachFolder::stateOf(path), PnachFolder::FileState::Nkr);
        QVERIFY(!isForeignFile(path));
        QByteArray bytes = TestFolder::readFile(path);
        QVERIFY(TestFolder::writeFile(path, bytes + "patch=1,EE,00300000,word,5\n"));
        QCOMPARE(PnachFolder::stateOf(path), PnachFolder::FileState::Edited);
        QVERIFY(isForeignFile(path));
        // Written by an older copy, before hashes were kept: trusted by its banner.
        QVERIFY(WrittenFiles::forget(path));
        QCOMPARE(PnachFolder::stateOf(path), PnachFolder::FileState::Nkr);
        QVERIFY(TestFolder::writeFile(path, "patch=1,EE,00300000,word,5\n"));
        QCOMPARE(PnachFolder::stateOf(path), PnachFolder::FileState::Foreign);
    }
};

QTEST_GUILESS_MAIN(TestCheatsFolder)
#include "tst_cheatsfolder.moc"
