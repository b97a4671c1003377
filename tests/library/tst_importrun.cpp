/*
 * Checks that an import run over a crowded folder keeps its warning box short while the box's
 * details carry every name in full. The test fills a folder with 30 .pnach files that the import
 * skips and one file with 20 lines that it leaves out. It runs ImportRun on the folder and then
 * calls tell(). It then reads the prompts PromptScript caught: first the warning, then the
 * summary.
 */
#include "library/ImportRun.h"
#include "support/data/TestFolder.h"
#include "support/ui/PromptScript.h"

#include <QDir>
#include <QWidget>
#include <QtTest>

class TestImportRun : public QObject
{
    Q_OBJECT

private slots:
    // Dozens of files skipped and lines left out make a short box: a few of each, then
    // the whole lists in its details, what went wrong first and the description lines
    // that were only set aside after it, apart.
    void longListsGoWholeIntoTheDetails()
    {
        TestFolder folder;
        const QString dir = folder.path("/collection");
        QVERIFY(QDir().mkpath(dir));
        QStringList skipped;
        for (int i = 0; i < 30; ++i) {
            // Two-digit numbers (notes 00 to notes 29) keep the names in a fixed order, so the
            // first name is one the box itself must list.
            skipped << QString("%1/notes %2.pnach").arg(dir).arg(i, 2, 10, QChar('0'));
            QVERIFY(TestFolder::writeFile(skipped.last(), "[Sun]\n"));
        }
        QByteArray file = "gametitle=Okami\n[Sun]\nauthor=someone\ndescription=Sunny\n"
                          "patch=1,EE,2000A000,extended,00000001\n";
        for (int i = 0; i < 20; ++i)
            file += "patch=1,EE,zz" + QByteArray::number(i) + ",word,1\n";
        const QString okami = dir + "/BFA1C2E8.pnach";
        QVERIFY(TestFolder::writeFile(okami, file));

        QWidget parent;
        PromptScript script;
        ImportRun run(&parent);
        ImportRequest request;
        request.pnachPaths = QStringList{dir};
        run.run(request);
        run.tell();

        QCOMPARE(script.titles(), (QStringList{"Files skipped", "Import finished"}));
        const Prompt::Request box = script.shown.first();
        QCOMPARE(box.kind, Prompt::Warning);
        QVERIFY2(box.text.split('\n').size() <= 14, qPrintable(box.text));
        QVERIFY(box.text.contains(skipped.first()));
        // Three entries of each list stay in the box: 30 files minus 3 leaves 27 more, and 20
        // lines minus 3 leaves 17 more.
        QVERIFY(box.text.contains("... and 27 more, listed whole below"));
        QVERIFY(box.text.contains("... and 17 more, listed whole below"));

        const int files = box.details.indexOf("Files not imported:\n");
        const int lines = box.details.indexOf("Lines left out:\n");
        const int aside = box.details.indexOf("Not errors: lines set aside because they only "
                                              "describe a cheat:\n" +
                                              okami + ": 2 description lines");
        // The three sections must come in this order, with the skipped files first at offset 0.
        QVERIFY2(files == 0 && files < lines && lines < aside, qPrintable(box.details));
        for (const QString& path : skipped)
            QVERIFY(box.details.contains(path + ": "));
        for (int i = 0; i < 20; ++i)
            QVERIFY(box.details.contains(
                QString("%1, line %2: patch=1,EE,zz%3,word,1 (").arg(okami).arg(i + 6).arg(i)));
    }
};

QTEST_MAIN(TestImportRun)
#include "tst_importrun.moc"
