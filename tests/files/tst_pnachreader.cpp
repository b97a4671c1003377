/*
 * Tests PnachReader, whose parse takes file bytes and the name for untitled code, and whose read
 * takes a path. Results are checked as the game title, the cheats as "title|code" strings, and the
 * problems as "line:reason". The table-driven parses test covers sections, comment-titled blocks,
 * turning place 1 EE writes into raw code lines, statements kept as written, settings keys,
 * malformed headers, line ends and byte-order marks. Separate tests cover same-named sections kept
 * apart, per-line encodings, very long lines, the text kept with a problem, notes gathered into
 * comments, and whole files rejected.
 */
#include "files/PnachReader.h"
#include "support/data/Fixtures.h"
#include "support/data/TestFolder.h"

#include <QtTest>

namespace {
// "title|code" per cheat, the code's line ends shown as " / ".
QStringList cheatsOf(const PnachContent& content)
{
    QStringList cheats;
    for (const PnachCheat& cheat : content.cheats)
        cheats << cheat.title + "|" + QString(cheat.code).replace('\n', " / ");
    return cheats;
}

// "line:reason" per problem.
QStringList problemsOf(const PnachContent& content)
{
    QStringList problems;
    for (const CodeProblem& problem : content.problems)
        problems << QString::number(problem.line) + ":" + problem.reason;
    return problems;
}
} // namespace

class TestPnachReader : public QObject
{
    Q_OBJECT

private slots:
    void parses_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("gameTitle");
        QTest::addColumn<QStringList>("cheats");
        QTest::addColumn<QStringList>("problems");

        QTest::newRow("NKR's own file")
            << Fixtures::read("files/fixtures/ADF1240C.pnach") << "Example"
            << QStringList{"Unlimited money|20B31721 24020002 / 21F3129A 0000FFFF"}
            << QStringList();
        // Both [Money] sections become one cheat in the first one's place, with their lines in
        // file order. author= and description= are not code.
        QTest::newRow("sections, one cheat per name, in file order")
            << QByteArray("gametitle=Game\n"
                          "[Money]\n"
                          "author=Someone\n"
                          "description=Lots of it\n"
                          "patch=1,EE,20B31721,extended,24020002\n"
                          "[Health\\Infinite]\n"
                          "patch=1,EE,2030A4B0,extended,0000000A\n"
                          "[Money]\n"
                          "patch=1,EE,21F3129A,extended,0000FFFF\n")
            << "Game"
            << QStringList{"Money|20B31721 24020002 / 21F3129A 0000FFFF",
                           "Health\\Infinite|2030A4B0 0000000A"}
            << QStringList();
        // Code outside any section takes the name passed to parse. gametitle= and comment= lines
        // are not code.
        QTest::newRow("no label: one cheat named after the file")
            << QByteArray("gametitle=Game\ncomment=about the file\npatch=1,EE,20B31721,extended,"
                          "24020002\npatch=1,EE,2030A4B0,extended,0000000A")
            << "Game" << QStringList{"FILE|20B31721 24020002 / 2030A4B0 0000000A"} << QStringList();
        // A blank line ends a comment block, so "made by someone" titles nothing. The block's
        // first line is the title. An empty "//" gives an empty title. A repeated comment title
        // gives a second cheat rather than merging, and a comment with no code after it makes no
        // cheat.
        QTest::newRow("comment blocks title the code after them")
            << QByteArray("// made by someone\n"
                          "\n"
                          "//Infinite HP\n"
                          "// hold L1\n"
                          "patch=1,EE,20B31721,extended,24020002\n"
                          "\n"
                          "//\n"
                          "patch=1,EE,2030A4B0,extended,0000000A\n"
                          "//Infinite HP\n"
                          "patch=1,EE,21F3129A,extended,0000FFFF\n"
                          "// nothing follows\n")
            << ""
            << QStringList{"Infinite HP|20B31721 24020002", "|2030A4B0 0000000A",
                           "Infinite HP|21F3129A 0000FFFF"}
            << QStringList();
        // The "// inside" note in a section does not rename it, and a section holding only author=
        // makes no cheat.
        QTest::newRow("unlabelled lines before the sections")
            << QByteArray("patch=1,EE,20B31721,extended,24020002\n[S]\n// inside\n"
                          "patch=1,EE,2030A4B0,extended,0000000A\n[Empty]\nauthor=x\n")
            << "" << QStringList{"FILE|20B31721 24020002", "S|2030A4B0 0000000A"} << QStringList();
        // Raw codes are upper-cased and padded to eight digits: "185c7c" becomes "00185C7C" and
        // "1" becomes "00000001". Lower-case "ee" is an unknown cpu and "01" an unknown place.
        QTest::newRow("extended place 1 EE becomes a raw code")
            << QByteArray("[A]\n"
                          "patch=1,EE,2030a4b0,extended,0000000a\n"
                          "patch=1,EE,185c7c,extended,1\n"
                          "  patch = 1 , ee , 0020B31721 , extended , 24020002  \n"
                          "\tpatch=01,EE,20B31721,extended,0\t// trailing words\n")
            << "" << QStringList{"A|2030A4B0 0000000A / 00185C7C 00000001"}
            << QStringList{"4:unknown cpu", "5:unknown place"};
        // Statements that are not place 1 EE, or that need a form a raw code lacks, keep their
        // text with any trailing comment cut. The spaced word statement still converts, to
        // "20000100 00000001", and the byte one to "00000100 0000007F".
        QTest::newRow("other statements are kept whole")
            << QByteArray("[A]\n"
                          "patch=0,EE,00185c7c,word,08030000 // on load\n"
                          "patch=1,IOP,20185c7c,extended,1\n"
                          "patch=2,EE,0,extended,00000001\n"
                          "patch=3,EE,100,short,7\n"
                          "patch=1,EE,100,byte,7f\n"
                          "patch=1,EE,100,bytes,0a0B0c\n"
                          "patch=1,EE,100,beshort,1234\n"
                          "patch=1,EE,100,beword,12345678\n"
                          "patch=1,EE,100,double,0123456789abcdef\n"
                          "patch=1,EE,100,bedouble,1\n"
                          "patch=1,EE,100,extended,123456789\n"
                          "patch = 1 , EE , 100 , word , 1\n")
            << ""
            << QStringList{"A|patch=0,EE,00185c7c,word,08030000 / patch=1,IOP,20185c7c,extended,1 "
                           "/ "
                           "patch=2,EE,0,extended,00000001 / patch=3,EE,100,short,7 / "
                           "00000100 0000007F / patch=1,EE,100,bytes,0a0B0c / "
                           "patch=1,EE,100,beshort,1234 / patch=1,EE,100,beword,12345678 / "
                           "patch=1,EE,100,double,0123456789abcdef / patch=1,EE,100,bedouble,1 / "
                           "patch=1,EE,100,extended,123456789 / 20000100 00000001"}
            << QStringList();
        // Every copy of NKR reads raw codes: a statement that has one is stored as it.
        QTest::newRow("place 1 EE writes become raw codes")
            << QByteArray("[A]\n"
                          "patch=1,EE,00185c7c,word,08030000\n"
                          "patch=1,EE,006ec304,word,23c013f40\n"
                          "patch=1,EE,20a1b8,short,13f40\n"
                          "patch=1,EE,20a1ba,byte,1ff\n"
                          "patch=1,EE,10000000,word,1\n")
            << ""
            << QStringList{"A|20185C7C 08030000 / 206EC304 3C013F40 / 1020A1B8 00003F40 / "
                           "0020A1BA 000000FF / patch=1,EE,10000000,word,1"}
            << QStringList();
        // The same file with CR LF and LF ends must give the same cheats. The trailing comment
        // after gametitle and the tab after "[B]" do not change the result.
        const QByteArray mixed = "gametitle=Game // note\r\n"
                                 "[A]\r\n"
                                 "patch=1,EE,20B31721,extended,24020002\r\n"
                                 "\r\n"
                                 "[B]\t\r\n"
                                 "patch=0,EE,00185c7c,word,08030000\t\r\n";
        const QStringList mixedCheats{"A|20B31721 24020002", "B|patch=0,EE,00185c7c,word,08030000"};
        QTest::newRow("CR LF") << mixed << "Game" << mixedCheats << QStringList();
        QTest::newRow("LF") << QByteArray(mixed).replace("\r\n", "\n") << "Game" << mixedCheats
                            << QStringList();
        // The bracketed crc after the title is dropped. The final "//" line has no code after it,
        // so it makes no cheat.
        QTest::newRow("Japanese")
            << QString::fromUtf8("gametitle=ファイナルファンタジーX [ADF1240C]\n[お金\\無限]\n"
                                 "patch=1,EE,20B31721,extended,24020002\n//体力\n")
                   .toUtf8()
            << QString::fromUtf8("ファイナルファンタジーX")
            << QStringList{QString::fromUtf8("お金\\無限|20B31721 24020002")} << QStringList();
        // Only the first gametitle counts, and a bracket that is not a crc, such as
        // "[SCUS-97199]", stays in the title.
        QTest::newRow("game titles")
            << QByteArray("gametitle=Ratchet [SCUS-97199] (U)\ngametitle=second is ignored")
            << "Ratchet [SCUS-97199] (U)" << QStringList() << QStringList();
        QTest::newRow("NKR title with lower-case crc")
            << QByteArray("gametitle= Example [adf1240c]\n") << "Example" << QStringList()
            << QStringList();
        // Each bad line gives one problem and is not kept as code. Keys are matched
        // case-sensitively. A bare raw code line is rejected. "[]" raises no problem, and the code
        // after it goes to the untitled name. A section whose only line is bad makes no cheat.
        QTest::newRow("lines PCSX2 drops are reported, not kept")
            << QByteArray("[A]\n"
                          "patch=1,EE,20B31721,extended\n"
                          "patch=1,EE,0,qword,0\n"
                          "patch=1,EE,xyz,word,0\n"
                          "patch=1,EE,0,word,0x10\n"
                          "patch=5,EE,0,word,0\n"
                          "patch=1,VU,0,word,0\n"
                          "patch=1,EE,100000000,word,0\n"
                          "patch=1,EE,0,bytes,abc\n"
                          "patch=1,EE,0,word,0,0\n"
                          "PATCH=1,EE,0,word,0\n"
                          "cheat=on\n"
                          "20B31721 24020002\n"
                          "random words\n"
                          "dpatch=1\n"
                          "[]\n"
                          "patch=1,EE,2030A4B0,extended,0000000A\n"
                          "[OnlyBad]\n"
                          "patch=1,EE,0,word\n")
            << "" << QStringList{"A|dpatch=1", "FILE|2030A4B0 0000000A"}
            << QStringList{"2:4 fields instead of 5",
                           "3:unknown type",
                           "4:address not hexadecimal",
                           "5:value not hexadecimal",
                           "6:unknown place",
                           "7:unknown cpu",
                           "8:address too long",
                           "9:odd number of digits",
                           "10:6 fields instead of 5",
                           "11:unknown key",
                           "12:unknown key",
                           "13:code without patch=",
                           "14:not a key=value line",
                           "19:4 fields instead of 5"};
        // The keys that act besides patch= belong to their cheat: a widescreen cheat
        // without its aspect ratio squashes the picture.
        QTest::newRow("settings lines are code of their cheat")
            << QByteArray("[Widescreen 16:9]\n"
                          "gsaspectratio=16:9 // the picture\n"
                          "patch=1,EE,00185c7c,word,08030000\n"
                          "gsinterlacemode = 1\n"
                          "author=someone\n"
                          "description=wide\n")
            << ""
            << QStringList{"Widescreen 16:9|gsaspectratio=16:9 / 20185C7C 08030000 / "
                           "gsinterlacemode=1"}
            << QStringList();
        // PCSX2 cuts the comment without trimming again: the space left makes the header
        // malformed, and the lines after it stay in the section before.
        QTest::newRow("header as the emulator reads it")
            << QByteArray("[A]\n"
                          "patch=1,EE,20B31721,extended,24020002\n"
                          "[B] // note\n"
                          "patch=1,EE,2030A4B0,extended,0000000A\n"
                          "[C\n"
                          "[]\n"
                          "patch=1,EE,21F3129A,extended,0000FFFF\n")
            << ""
            << QStringList{"A|20B31721 24020002 / 2030A4B0 0000000A", "FILE|21F3129A 0000FFFF"}
            << QStringList{"3:not a section header as PCSX2 reads it; its lines stay with the "
                           "section before",
                           "5:not a section header as PCSX2 reads it; its lines stay with the "
                           "section before"};
        // A lone CR ends a line as LF does.
        QTest::newRow("lone CR line ends")
            << QByteArray("gametitle=Hijack\r[A]\rpatch=1,EE,20B31721,extended,24020002\r")
            << "Hijack" << QStringList{"A|20B31721 24020002"} << QStringList();
        QTest::newRow("byte-order mark is part of the first line")
            << QByteArray("\xEF\xBB\xBFpatch=1,EE,20B31721,extended,24020002\n"
                          "patch=1,EE,2030A4B0,extended,0000000A")
            << "" << QStringList{"FILE|2030A4B0 0000000A"}
            << QStringList{"1:byte-order mark before the line"};
        // A mark before a comment line raises no problem.
        QTest::newRow("byte-order mark before a comment")
            << QByteArray("\xEF\xBB\xBF// header\n") << "" << QStringList() << QStringList();
    }
    void parses()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, gameTitle);
        QFETCH(QStringList, cheats);
        QFETCH(QStringList, problems);
        // Every row must parse successfully, even the ones that report problem lines.
        const PnachContent content = PnachReader::parse(file, "FILE");
        QVERIFY2(content.outcome.ok, qPrintable(content.outcome.reason));
        QCOMPARE(content.gameTitle, gameTitle);
        QCOMPARE(cheatsOf(content), cheats);
        QCOMPARE(problemsOf(content), problems);
    }

    // Read for the emulator's view, sections of one name stay apart: PCSX2 applies only
    // the first group of a name.
    void sectionsApart()
    {
        const QByteArray file = "[A]\npatch=1,EE,20B31721,extended,24020002\n"
                                "[B]\npatch=1,EE,2030A4B0,extended,0000000A\n"
                                "[A]\npatch=1,EE,21F3129A,extended,0000FFFF\n"
                                "[ A ]\npatch=1,EE,21F3129A,extended,00000001\n";
        // By default the two "[A]" sections merge, while " A " with spaces stays its own cheat, so
        // merging compares the header text as written.
        const PnachContent merged = PnachReader::parse(file, "FILE");
        QCOMPARE(cheatsOf(merged).size(), 3);
        const PnachContent apart = PnachReader::parse(file, "FILE", PnachReader::Sections::Apart);
        QCOMPARE(cheatsOf(apart), (QStringList{"A|20B31721 24020002", "B|2030A4B0 0000000A",
                                               "A|21F3129A 0000FFFF", "A|21F3129A 00000001"}));
        QStringList sections;
        for (const PnachCheat& cheat : apart.cheats)
            sections << cheat.section + ":" + QString::number(cheat.repeat);
        // The section keeps the header text untrimmed, while the title is trimmed. repeat counts
        // the earlier sections with the same text.
        QCOMPARE(sections, (QStringList{"A:0", "B:0", "A:1", " A :0"}));
        QVERIFY(!apart.loneCrLineEnds);
        QVERIFY(
            PnachReader::parse("[A]\rpatch=1,EE,20B31721,extended,24020002", "F").loneCrLineEnds);
    }

    // The emulator reads files in any encoding; so does NKR, line by line: UTF-8 where it
    // is, Latin-1 where it is not.
    void otherEncodingsAreRead()
    {
        // "Caf\xc3\xa9" is valid UTF-8 and reads as "Café". The other accented lines are not, so
        // they fall back to Latin-1, and any such line sets latin1Lines.
        const PnachContent content = PnachReader::parse(
            "gametitle=Pok\xe9mon\n[Caf\xc3\xa9]\npatch=1,EE,20B31721,extended,24020002\n"
            "[Cr\xe8me]\npatch=1,EE,2030A4B0,extended,0000000A\n//\xe3\x81",
            "FILE");
        QVERIFY(content.outcome.ok);
        QVERIFY(content.latin1Lines);
        QCOMPARE(content.gameTitle, QString::fromUtf8("Pokémon"));
        QCOMPARE(cheatsOf(content), (QStringList{QString::fromUtf8("Café|20B31721 24020002"),
                                                 QString::fromUtf8("Crème|2030A4B0 0000000A")}));
        QVERIFY(!PnachReader::parse("[A]\npatch=1,EE,20B31721,extended,24020002", "F").latin1Lines);
    }

    // Junk lines of a million characters: each is reported once, cut to a readable
    // length, and the cheats around them are kept.
    void longJunkLinesAreCutForShowing()
    {
        QByteArray file = "[A]\npatch=1,EE,20B31721,extended,24020002\n";
        // Sixteen lines of one million characters each are still parsed, unlike the 10 MB line in
        // badFilesAreRejected, which rejects the whole file.
        for (int i = 0; i < 16; ++i)
            file += QByteArray(1000 * 1000, 'x') + "\n";
        const PnachContent content = PnachReader::parse(file, "FILE");
        QVERIFY(content.outcome.ok);
        QCOMPARE(cheatsOf(content), QStringList{"A|20B31721 24020002"});
        QCOMPARE(content.problems.size(), 16);
        for (const CodeProblem& problem : content.problems)
            QVERIFY(problem.text.size() <= PnachReader::shownLineLength + 3);
    }

    void problemKeepsTheLineAsWritten()
    {
        const PnachContent content =
            PnachReader::parse("[A]\r\n\tpatch=1,EE,0,word // why\r\n", "FILE");
        QCOMPARE(content.problems.size(), 1);
        QCOMPARE(content.problems[0].line, 2);
        // The text keeps its leading tab and its trailing comment but loses the CR LF.
        QCOMPARE(content.problems[0].text, QString("\tpatch=1,EE,0,word // why"));
    }

    void notesBecomeTheCheatsComment()
    {
        const PnachContent content =
            PnachReader::parse("comment=file note\n"
                               "//Title\n// second line\npatch=1,EE,20B31721,extended,24020002\n"
                               "[S]\nauthor=Me\ndescription=Does x\n// note\ncomment=more\n"
                               "patch=1,EE,2030A4B0,extended,0000000A\n",
                               "FILE");
        QCOMPARE(content.cheats.size(), 2);
        // The file-level comment= belongs to no cheat. Of the "//" block, the first line is the
        // title and the rest becomes the comment.
        QCOMPARE(content.cheats[0].comment, QString("second line"));
        // Inside a section, author= becomes "Author: ", and the description, "//" notes and
        // comment= lines are joined with newlines in file order.
        QCOMPARE(content.cheats[1].comment, QString("Author: Me\nDoes x\nnote\nmore"));
    }

    void badFilesAreRejected_data()
    {
        QTest::addColumn<QByteArray>("file");
        QTest::addColumn<QString>("reason");
        QTest::newRow("empty") << QByteArray() << "The file is empty.";
        QTest::newRow("white space only") << QByteArray(" \r\n\t\n") << "The file is empty.";
        // The length of 14 keeps the NUL bytes in the array.
        QTest::newRow("binary") << QByteArray("patch=1,EE,\0\x01\x02", 14)
                                << "The file is not a text file.";
        // A 10 MB line rejects the whole file, and the reason names its line.
        QTest::newRow("10 MB line") << "gametitle=x\n" + QByteArray(10 * 1024 * 1024, 'A') + "\n"
                                    << "Line 2 is too long for a cheat file.";
    }
    void badFilesAreRejected()
    {
        QFETCH(QByteArray, file);
        QFETCH(QString, reason);
        const PnachContent content = PnachReader::parse(file, "FILE");
        QVERIFY(!content.outcome.ok);
        QCOMPARE(content.outcome.reason, reason);
        QVERIFY(content.cheats.isEmpty());
    }

    void readsFilesAndNamesUntitledCodeAfterThem()
    {
        TestFolder folder(false);
        const QString path = folder.path("/SLUS-20946_ADF1240C.pnach");
        QVERIFY(TestFolder::writeFile(path, "patch=1,EE,20B31721,extended,24020002"));
        // read names untitled code after the file's base name without its extension.
        QCOMPARE(cheatsOf(PnachReader::read(path)),
                 QStringList{"SLUS-20946_ADF1240C|20B31721 24020002"});
        // A missing path and a folder both fail, and the outcome carries the path it was given.
        for (const QString& path : {folder.path("/missing.pnach"), folder.root()}) {
            const Result outcome = PnachReader::read(path).outcome;
            QVERIFY(!outcome.ok);
            QVERIFY(!outcome.reason.isEmpty());
            QCOMPARE(outcome.path, path);
        }
    }
};

QTEST_GUILESS_MAIN(TestPnachReader)
#include "tst_pnachreader.moc"
