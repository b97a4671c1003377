/*
 * Tests how a stored cheat line is classified and rewritten for the .pnach and .nkr files, which
 * problems the code checker reports per line, how a game CRC is read from a file name, and that a
 * .nkr file brings its cheats back unchanged. Most slots are data-driven: a _data slot declares
 * columns and rows, and its partner reads one row at a time with QFETCH. Problems are flattened
 * into strings so a whole expected list, order included, is compared in a single QCOMPARE. Only
 * nkrKeepsStatementsWhole touches the database, through two TestFolder scopes that follow one
 * another.
 */
#include "db/Database.h"
#include "files/CodeCheck.h"
#include "files/CodeLines.h"
#include "files/CrcFileName.h"
#include "files/NkrFile.h"
#include "support/data/Fixtures.h"
#include "support/data/TestFolder.h"

#include <QtTest>

namespace {
// "line:reason" per problem.
QStringList problemsOf(const QString& code)
{
    // Keeps the order CodeCheck::check returns, so a row's expected list checks the order of the
    // problems as well as their content.
    QStringList problems;
    for (const CodeProblem& problem : CodeCheck::check(code))
        problems << QString::number(problem.line) + ":" + problem.reason;
    return problems;
}
} // namespace

class TestCodeCheck : public QObject
{
    Q_OBJECT

private slots:
    // How one stored line is told apart and written to each file.
    void lineForms_data()
    {
        QTest::addColumn<QString>("line");
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("pnach");
        QTest::addColumn<QString>("nkr");
        // The kind travels as an int, cast from CodeLines::Kind here and again in lineForms, so
        // both sides compare the same way.
        const int raw = int(CodeLines::Kind::Raw);
        const int patch = int(CodeLines::Kind::Patch);
        const int other = int(CodeLines::Kind::Other);
        QTest::newRow("raw") << "20B31721 24020002" << raw
                             << "patch=1,EE,20B31721,extended,24020002"
                             << "20B31721 24020002";
        QTest::newRow("raw, lower case, tab, white space around")
            << " 2030a4b0\t0000000a \r" << raw << "patch=1,EE,2030a4b0,extended,0000000a"
            << "2030a4b0 0000000a";
        QTest::newRow("statement") << "  patch=0,IOP,0001ab00,bytes,0a0b0c\t" << patch
                                   << "patch=0,IOP,0001ab00,bytes,0a0b0c"
                                   << "patch=0,IOP,0001ab00,bytes,0a0b0c";
        QTest::newRow("statement, spaced key, wrong fields")
            << "Patch =1,EE,0,word" << patch << "Patch =1,EE,0,word"
            << "Patch =1,EE,0,word";
        // Sixteen digits with no space are not called raw, yet both writers split them at eight
        // characters: "20B3172124020002" becomes address 20B31721 and value 24020002.
        QTest::newRow("16 digits")
            << "20B3172124020002" << other << "patch=1,EE,20B31721,extended,24020002"
            << "20B31721 24020002";
        // The rows from here on pin down what the writers make of lines they cannot split: "ABC"
        // ends up as both address and value.
        QTest::newRow("short") << "ABC" << other << "patch=1,EE,ABC,extended,ABC"
                               << "ABC ABC";
        QTest::newRow("empty") << "" << other << "patch=1,EE,,extended,"
                               << " ";
        // Traced: "patches 1" has nine characters, and its first eight, "patches ", become the
        // address while its last eight, "atches 1", become the value.
        QTest::newRow("patches, no equals sign")
            << "patches 1" << other << "patch=1,EE,patches ,extended,atches 1"
            << "patches  atches 1";
    }
    void lineForms()
    {
        QFETCH(QString, line);
        QFETCH(int, kind);
        QFETCH(QString, pnach);
        QFETCH(QString, nkr);
        // All three functions run on the same input, so one row fixes how a line is classified and
        // how it is written to each file.
        QCOMPARE(int(CodeLines::kind(line)), kind);
        QCOMPARE(CodeLines::toPnach(line), pnach);
        QCOMPARE(CodeLines::toNkr(line), nkr);
    }

    void matchKeyIgnoresCaseOfRawCodesOnly()
    {
        // The key trims each line, drops the \r and leading blanks, and joins the lines with \n.
        // Only the raw line is upper-cased.
        QCOMPARE(CodeLines::matchKey("2030a4b0 0000000a\r\n patch=1,EE,a,word,b \n"),
                 QString("2030A4B0 0000000A\npatch=1,EE,a,word,b"));
        // Two statements that differ only in case give different keys, so they are never matched
        // as the same code.
        QVERIFY(CodeLines::matchKey("patch=1,EE,a,word,b") !=
                CodeLines::matchKey("patch=1,EE,A,word,B"));
    }

    void checks_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QStringList>("problems");
        // Tabs, a trailing \r, spaces around the line and lower-case hex all pass as raw codes.
        QTest::newRow("raw codes") << "20B31721 24020002\n2030a4b0\t0000000a\n  21F3129A "
                                      "0000FFFF  \r\n"
                                   << QStringList();
        // Spaces around the fields are accepted. The twelve-digit address 000000001234 passes here
        // while 123456789 in the statements row is too long, so the rows show leading zeros are
        // not counted toward the address length.
        QTest::newRow("valid statements")
            << "patch=1,EE,00185c7c,word,08030000\npatch=0,IOP,1234,byte,7F\n"
               "patch=3,EE,0,bytes,0a0B\npatch=2,EE,100,bedouble,0123456789abcdef\n"
               " patch = 1 , EE , 20B31721 , extended , 24020002 \n"
               "patch=1,EE,000000001234,beshort,00001234\npatch=1,IOP,0,double,1\n"
               "patch=1,EE,006ec304,word,23c013f40\npatch=1,EE,0,byte,100\n"
               "gsaspectratio=16:9\ngsinterlacemode=1\ndpatch=anything"
            << QStringList();
        // The emulator looks names up exactly.
        QTest::newRow("names as the emulator spells them")
            << "patch=1,ee,0,word,0\npatch=01,EE,0,word,0\npatch=1,iop,0,word,0\n"
               "gsaspectratio=16:10\ngsinterlacemode=10\nGSAspectRatio=16:9\ndpatch="
            << QStringList{
                   "1:unknown cpu",          "2:unknown place",          "3:unknown cpu",
                   "4:unknown aspect ratio", "5:unknown interlace mode", "6:key must be lower case",
                   "7:empty value"};
        QTest::newRow("empty text") << "" << QStringList();
        QTest::newRow("raw shapes")
            << "20B3172 24020002\n20B31721 240200021\nABC\n20B31721  24020002\n"
               "20B3172124020002\n20B3172G 24020002\nhello\n\n20B31721 24020002 // hp"
            << QStringList{"1:wrong length",    "2:wrong length",  "3:wrong length",
                           "4:wrong length",    "5:space missing", "6:not hexadecimal",
                           "7:not hexadecimal", "8:empty line",    "9:not hexadecimal"};
        QTest::newRow("statements")
            << "patch=1,EE,0,word,0,0\npatch=1,EE,0,word\npatch=1\npatch=1,EE,0,dword,0\n"
               "patch=1,EE,0,WORD,0\npatch=4,EE,0,word,0\npatch=x,EE,0,word,0\n"
               "patch=1,VU,0,word,0\npatch=1,EE,0x10,word,0\npatch=1,EE,123456789,word,0\n"
               "patch=1,EE,0,word,zz\npatch=1,EE,0,byte,100\npatch=1,EE,0,short,10000\n"
               "patch=1,EE,0,bytes,abc\npatch=1,EE,0,bytes,\nPatch=1,EE,0,word,0\n"
               "patch=1,EE,0,word,\npatch=1,EE,0,extended,100000000"
            << QStringList{"1:6 fields instead of 5",
                           "2:4 fields instead of 5",
                           "3:1 field instead of 5",
                           "4:unknown type",
                           "5:unknown type",
                           "6:unknown place",
                           "7:unknown place",
                           "8:unknown cpu",
                           "9:address not hexadecimal",
                           "10:address too long",
                           "11:value not hexadecimal",
                           "14:odd number of digits",
                           "15:4 fields instead of 5",
                           "16:patch must be lower case",
                           "17:4 fields instead of 5"};
        QTest::newRow("serial write with its data")
            << "40100000 00020001\n00000005 00000001" << QStringList();
        QTest::newRow("serial write cut short")
            << "20B31721 24020002\n40100000 00020001" << QStringList{"2:multi-line code cut short"};
        QTest::newRow("copy cut short")
            << "50100000 00000010" << QStringList{"1:multi-line code cut short"};
        // The second line is taken as the first code's data even though it has the same shape as a
        // multi-line code, so the third line is checked on its own and nothing is reported.
        QTest::newRow("data line that looks like a multi-line code is data")
            << "40100000 00020001\n40000000 00000000\n20B31721 24020002" << QStringList();
        // Whether a code needs a third line is decided by its second line: the same two lines
        // without the third are cut short in the next row.
        QTest::newRow("pointer write, three levels, complete")
            << "60100000 0000000A\n00020003 00000010\n00000020 00000030" << QStringList();
        QTest::newRow("pointer write, three levels, cut short")
            << "60100000 0000000A\n00020003 00000010" << QStringList{"1:multi-line code cut short"};
        QTest::newRow("pointer write without its data")
            << "60100000 0000000A" << QStringList{"1:multi-line code cut short"};
        QTest::newRow("32-bit increment cut short")
            << "30400000 00100000" << QStringList{"1:multi-line code cut short"};
        QTest::newRow("8-bit increment is one line") << "30000001 00100000" << QStringList();
        QTest::newRow("condition governs the next line")
            << "D0100000 00000001\n20B31721 24020002\nE0010001 00100000\n20B31721 24020002"
            << QStringList();
        QTest::newRow("condition as the last line")
            << "20B31721 24020002\nD0100000 00000001" << QStringList{"2:multi-line code cut short"};
        QTest::newRow("E condition as the last line")
            << "E0020001 00100000" << QStringList{"1:multi-line code cut short"};
        // A statement of type extended is checked as the raw code it writes, so it can be cut
        // short like one.
        QTest::newRow("extended statements are codes too")
            << "patch=1,EE,40100000,extended,00020001"
            << QStringList{"1:multi-line code cut short"};
    }
    void checks()
    {
        QFETCH(QString, code);
        QFETCH(QStringList, problems);
        QCOMPARE(problemsOf(code), problems);
    }

    // Save & Quit asks about what will be written: shapes the writer turns into lines the
    // emulator runs are no problem there.
    void checkWrittenLooksAtTheWrittenLines_data()
    {
        QTest::addColumn<QString>("code");
        QTest::addColumn<QStringList>("problems");
        QTest::newRow("shapes written as valid lines")
            << "20B3172124020002\n21F3129A  0000FFFF\n20B31721-24020002\n"
               "patch=1,EE,006ec304,word,23c013f40\ngsaspectratio=16:9"
            << QStringList();
        QTest::newRow("lines the emulator rejects as written")
            << "20B3172G 24020002\npatch=1,ee,0,word,0\n40100000 00020001"
            << QStringList{"1:20B3172G 24020002:address not hexadecimal",
                           "2:patch=1,ee,0,word,0:unknown cpu",
                           "3:40100000 00020001:multi-line code cut short"};
    }
    // checkWritten checks the lines the writer produces rather than the stored text. Each problem
    // carries the written line in text, so the dialog can show what will go into the file.
    void checkWrittenLooksAtTheWrittenLines()
    {
        QFETCH(QString, code);
        QFETCH(QStringList, problems);
        QStringList found;
        // Line numbers are those of the stored code. In the rows above, each stored line is
        // written as one line.
        for (const CodeProblem& problem : CodeCheck::checkWritten(code))
            found << QString::number(problem.line) + ":" + problem.text + ":" + problem.reason;
        QCOMPARE(found, problems);
    }

    void describeNamesLineTextAndReason()
    {
        // The quoted text is trimmed: the leading space of " 20B3172 24020002" is dropped. A line
        // without problems adds nothing to the list.
        QCOMPARE(CodeCheck::describe(CodeCheck::check("20B31721 24020002\n 20B3172 24020002")),
                 QStringList{"Line 2: 20B3172 24020002 (wrong length)"});
        QVERIFY(CodeCheck::describe({}).isEmpty());
    }

    // A seven-digit CRC is padded with a leading zero and upper-cased ("df1240c" becomes
    // "0DF1240C"), but only when it stands alone or after a serial. With a suffix, or glued to a
    // letter, it is rejected.
    void crcFromFileName_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QString>("crc"); // empty: none
        QTest::newRow("crc") << "ADF1240C.pnach"
                             << "ADF1240C";
        QTest::newRow("serial and crc") << "SLUS-20946_ADF1240C.pnach"
                                        << "ADF1240C";
        QTest::newRow("lower case") << "slus-20946_adf1240c.PNACH"
                                    << "ADF1240C";
        QTest::newRow("suffix") << "ADF1240C_60fps.pnach"
                                << "ADF1240C";
        QTest::newRow("spaced suffix") << "ADF1240C - cheats.pnach"
                                       << "ADF1240C";
        QTest::newRow("letters right after") << "ADF1240Cwide.pnach"
                                             << "ADF1240C";
        QTest::newRow("serial of hex letters") << "ABCD-12345_0000ABCD.pnach"
                                               << "0000ABCD";
        QTest::newRow("short crc") << "df1240c.pnach"
                                   << "0DF1240C";
        QTest::newRow("short crc, suffix") << "DF1240C_60fps.pnach"
                                           << "";
        QTest::newRow("short crc after a serial") << "SLUS-20946_DF1240C.pnach"
                                                  << "0DF1240C";
        // Spreadsheets turn CRCs into numbers; two games must not become one.
        QTest::newRow("a spreadsheet's number") << "SLUS-20658_9.83E+90.pnach"
                                                << "";
        QTest::newRow("another spreadsheet's number") << "SLUS-20658_3.68E+61.pnach"
                                                      << "";
        QTest::newRow("hex digits right after") << "ADF1240Cface.pnach"
                                                << "ADF1240C";
        QTest::newRow("seven digits and a letter") << "DF1240Cx.pnach"
                                                   << "";
        QTest::newRow("short crc glued to a word") << "60fps.pnach"
                                                   << "";
        QTest::newRow("serial only") << "SLUS-20946.pnach"
                                     << "";
        QTest::newRow("game name") << "Ratchet.pnach"
                                   << "";
        QTest::newRow("empty") << ""
                               << "";
    }
    void crcFromFileName()
    {
        QFETCH(QString, fileName);
        QFETCH(QString, crc);
        // ok is true exactly when a CRC was found, and reason is filled exactly when it was not.
        const CrcFileName::FromName read = CrcFileName::fromFileName(fileName);
        QCOMPARE(read.value, crc);
        QCOMPARE(read.ok, !crc.isEmpty());
        QCOMPARE(read.reason.isEmpty(), !crc.isEmpty());
        // A padded CRC is said: PCSX2 never loads the file under that name.
        QCOMPARE(!read.note.isEmpty(),
                 !crc.isEmpty() && !fileName.contains(crc, Qt::CaseInsensitive));
        if (!crc.isEmpty())
            QVERIFY(CrcFileName::isValid(crc));
    }

    // A valid CRC is exactly eight hex digits in either case, with nothing around it: no
    // whitespace, no trailing newline, no path.
    void crcValidity()
    {
        QVERIFY(CrcFileName::isValid("ADF1240C"));
        QVERIFY(CrcFileName::isValid("adf1240c"));
        for (const char* bad : {"", "ADF1240", "ADF1240C0", "ADF1240G", " ADF1240C", "../ADF12",
                                "ADF1240C\n", "ADF1240C\r\n"})
            QVERIFY2(!CrcFileName::isValid(bad), bad);
    }

    // The .nkr file keeps a statement whole, so it comes back as it was stored.
    void nkrKeepsStatementsWhole()
    {
        // The code mixes a raw line with statements, so the round trip covers both kinds of line.
        const QString code = "20B31721 24020002\npatch=0,IOP,0001ab00,bytes,0a0b0c\n"
                             "patch=1,EE,00185c7c,word,08030000";
        // The temporary directory outlives both TestFolder scopes, so the written file is still
        // there when the second scope imports it.
        QTemporaryDir out;
        {
            // Ends with the block, so the import below reads into the second TestFolder's
            // database, not the one the cheat was written from.
            TestFolder source;
            QVERIFY(dbInsertCheat(Cheat(0, "ADF1240C", "Mixed", code, true)));
            QVERIFY(NkrFile::write(out.path() + "/x.nkr", Game("Example", "ADF1240C")).ok);
        }
        // The layout is Name, CRC, a blank line, the cheat's description and then its lines, byte
        // for byte. The statements are kept as stored and not rewritten as raw codes.
        QCOMPARE(TestFolder::readFile(out.path() + "/x.nkr"),
                 "Name: Example\nCRC: ADF1240C\n\nMixed\n" + code.toUtf8());
        TestFolder target;
        QCOMPARE(Fixtures::importNkr(out.path() + "/x.nkr").cheats, 1);
        // rows joins the columns with "|", so the stored lines must match the original code
        // exactly.
        QCOMPARE(TestFolder::rows("SELECT desc, lines FROM Cheats"), QStringList{"Mixed|" + code});
    }
};

QTEST_GUILESS_MAIN(TestCodeCheck)
#include "tst_codecheck.moc"
