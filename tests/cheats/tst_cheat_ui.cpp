/*
 * Drives the Cheat_UI add and edit dialog against a fresh test database and checks both what gets
 * stored and which boxes appear. child looks up named widgets and stops the run when one is
 * absent. storedCheats reads the Cheats table back as text rows. Each test creates a TestFolder
 * for an isolated database, often queues answers with PromptScript, operates the widgets with
 * QTest events, and then compares stored rows and prompt titles.
 */
#include "cheats/Cheat_UI.h"
#include "db/Database.h"
#include "support/data/TestFolder.h"
#include "support/ui/PromptScript.h"

#include <QApplication>
#include <QClipboard>
#include <QLabel>
#include <QLineEdit>
#include <QMimeData>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlError>
#include <QSqlQuery>
#include <QTextBlock>
#include <QTextEdit>
#include <QTextLayout>
#include <QtTest>

namespace {
// Every dialog here belongs to this game, so each stored row ends with its crc, ADF1240C.
const Game game("It's Example", "ADF1240C");

template <typename T> T* child(QWidget* dialog, const char* name)
{
    // qFatal ends the whole run with the widget's name, instead of letting a null pointer crash
    // later.
    T* widget = dialog->findChild<T*>(name);
    if (!widget)
        qFatal("no widget %s", name);
    return widget;
}

// The stored cheats of the test game, as "desc|lines|state" in id order.
QStringList storedCheats()
{
    // Four fields per row, crc last. For example, "Moon jump|||ADF1240C" is a cheat with a title
    // only, no lines, and an empty state because it is inactive.
    QStringList rows;
    QSqlQuery query(databaseConnection());
    query.exec("SELECT desc, lines, state, crc FROM Cheats ORDER BY id");
    while (query.next())
        rows << query.value(0).toString() + "|" + query.value(1).toString() + "|" +
                    query.value(2).toString() + "|" + query.value(3).toString();
    return rows;
}
} // namespace

class TestCheatUi : public QObject
{
    Q_OBJECT

private slots:
    void addFormStartsEmptyAndStoresWhatIsThere()
    {
        TestFolder folder;
        PromptScript prompts;
        Cheat_UI dialog(nullptr, game);
        QCOMPARE(dialog.windowTitle(), QString("NKR - Add a cheat for It's Example"));
        QVERIFY(dialog.isModal());
        auto* title = child<QLineEdit>(&dialog, "titleField");
        auto* code = child<QTextEdit>(&dialog, "codeBox");
        QCOMPARE(title->text(), QString());
        QCOMPARE(title->placeholderText(), QString("e.g: Unlimited money "));
        QCOMPARE(code->toPlainText(), QString());
        QCOMPARE(code->placeholderText(),
                 QString("Only hexadecimal codes are accepted. (i.e. not action replay or "
                         "codebreaker)\n\nFor example:\n20B31721 24020002\n21F3129A 0000FFFF"));
        QVERIFY(child<QRadioButton>(&dialog, "inactiveButton")->isChecked());
        QVERIFY(!child<QRadioButton>(&dialog, "activeButton")->isChecked());
        QCOMPARE(child<QPushButton>(&dialog, "actionButton")->text(), QString("Add"));

        // A cheat with neither a title nor a code is refused; either one is enough.
        dialog.show();
        // The first click has both fields empty. The code box then holds only a space, a newline
        // and a space, and that still counts as empty, so both clicks give a "Fail" warning and
        // nothing is stored.
        QTest::mouseClick(child<QPushButton>(&dialog, "actionButton"), Qt::LeftButton);
        code->setPlainText(" \n ");
        QTest::mouseClick(child<QPushButton>(&dialog, "actionButton"), Qt::LeftButton);
        QCOMPARE(storedCheats(), QStringList{});
        QCOMPARE(prompts.titles(), (QStringList{"Fail", "Fail"}));
        QCOMPARE(prompts.last(Prompt::Warning).text,
                 QString("Type a title or a code: a cheat with neither is not stored."));
        QVERIFY(dialog.isVisible());
        code->clear();
        QTest::keyClicks(title, "Moon jump");
        // Clears the earlier records so the titles show only the successful add.
        prompts.shown.clear();
        QTest::mouseClick(child<QPushButton>(&dialog, "actionButton"), Qt::LeftButton);
        // A title alone is enough. The code and state are stored empty because the inactive button
        // was left checked.
        QCOMPARE(storedCheats(), QStringList{"Moon jump|||ADF1240C"});
        QCOMPARE(prompts.titles(), QStringList{"Cheat added"});
        QCOMPARE(prompts.last(Prompt::Information).text, QString("The cheat has been added"));
        QCOMPARE(prompts.last(Prompt::Information).parent, &dialog);
        // The dialog closes only after a successful store.
        QVERIFY(!dialog.isVisible());
    }

    // Codes line up in columns: a fixed-width font, and one code per line however long
    // the line and however narrow the box.
    void codeLinesLineUp()
    {
        TestFolder folder;
        Cheat_UI dialog(nullptr, game);
        auto* code = child<QTextEdit>(&dialog, "codeBox");
        QVERIFY(QFontInfo(code->font()).fixedPitch());
        // Equal advances for a narrow digit and a wide letter confirm the columns line up in
        // practice, not only by font flag.
        QCOMPARE(QFontMetrics(code->font()).horizontalAdvance("1"),
                 QFontMetrics(code->font()).horizontalAdvance("W"));
        QCOMPARE(code->lineWrapMode(), QTextEdit::NoWrap);
        dialog.resize(300, 200);
        dialog.show();
        // A 180-character line in a 300-pixel dialog. NoWrap must keep it as one layout line. QTRY
        // waits for the layout to happen after show.
        code->setPlainText(QString("20B31721 24020002 ").repeated(10));
        QTRY_COMPARE(code->document()->firstBlock().layout()->lineCount(), 1);
    }

    // Tab in the code box goes on to the next field, as everywhere else in the form, and
    // types nothing.
    void tabLeavesTheCodeBox()
    {
        TestFolder folder;
        Cheat_UI dialog(nullptr, game);
        auto* code = child<QTextEdit>(&dialog, "codeBox");
        dialog.show();
        // Keys reach the box only in an active window. Otherwise Tab would not show whether focus
        // moves.
        QApplication::setActiveWindow(&dialog);
        QVERIFY(QTest::qWaitForWindowActive(&dialog));
        code->setFocus();
        QTRY_COMPARE(QApplication::focusWidget(), code);
        QTest::keyClicks(code, "20B31721");
        QTest::keyClick(code, Qt::Key_Tab);
        QVERIFY(QApplication::focusWidget() != code);
        // Tab inserted nothing: the text is exactly what was typed.
        QCOMPARE(code->toPlainText(), QString("20B31721"));
    }

    void fieldsAreStoredExactlyAsTyped()
    {
        TestFolder folder;
        PromptScript prompts;
        Cheat_UI dialog(nullptr, game);
        dialog.show();
        auto* title = child<QLineEdit>(&dialog, "titleField");
        // 300 characters typed, but the field keeps 256, which is its length limit.
        QTest::keyClicks(title, QString(300, 'a'));
        QCOMPARE(title->text().size(), 256);
        title->clear();
        QTest::keyClicks(title, "It's \"max\" HP ");
        auto* code = child<QTextEdit>(&dialog, "codeBox");
        // Pasted rich text arrives without its formatting.
        auto* mime = new QMimeData;
        mime->setHtml("<b>2030a4b0</b> 0000000a <br>ABC\n");
        mime->setText("2030a4b0 0000000a \nABC\n");
        QApplication::clipboard()->setMimeData(mime);
        code->setFocus();
        code->paste();
        // font-weight:600 is how QTextEdit's HTML marks bold. Its absence shows the bold tag was
        // dropped on paste.
        QVERIFY(!code->toHtml().contains("font-weight:600"));
        QTest::mouseClick(child<QRadioButton>(&dialog, "activeButton"), Qt::LeftButton);
        // Read after the paste, so the comparison includes the trailing space and the line break
        // exactly.
        const QString lines = code->toPlainText();
        // "ABC" is no code PCSX2 runs; the user keeps it as typed.
        prompts.answer(QMessageBox::Yes);
        QTest::mouseClick(child<QPushButton>(&dialog, "actionButton"), Qt::LeftButton);
        QCOMPARE(prompts.titles(), (QStringList{"Code problems", "Cheat added"}));
        // Checking "active" stores "x" in the state. The quotes and the trailing space of the
        // title are kept unchanged.
        QCOMPARE(storedCheats(), QStringList{"It's \"max\" HP |" + lines + "|x|ADF1240C"});
        QVERIFY(lines.startsWith("2030a4b0 0000000a "));
    }

    // Lines PCSX2 rejects are marked while the user types and named on Add: the user
    // goes back and fixes them, and the fixed code is stored without a question.
    void codeProblemsAreMarkedAndCanBeFixed()
    {
        TestFolder folder;
        PromptScript prompts;
        Cheat_UI dialog(nullptr, game);
        dialog.show();
        auto* code = child<QTextEdit>(&dialog, "codeBox");
        auto* label = child<QLabel>(&dialog, "codeProblemsLabel");
        QVERIFY(!label->isVisible());
        QTest::keyClicks(child<QLineEdit>(&dialog, "titleField"), "Moon jump");
        code->setFocus();
        QTest::keyClicks(code, "20B31721 24020002");
        QTest::keyClick(code, Qt::Key_Return);
        // The first word of the second line has 7 digits, not 8.
        QTest::keyClicks(code, "20B3172 24020002");

        // QTRY because the marks are set after typing. There is exactly one, on block 1, the
        // second line, painted full width.
        QTRY_COMPARE(code->extraSelections().size(), 1);
        const QTextEdit::ExtraSelection mark = code->extraSelections().first();
        QCOMPARE(mark.cursor.block().blockNumber(), 1);
        QVERIFY(mark.format.hasProperty(QTextFormat::BackgroundBrush));
        QVERIFY(mark.format.property(QTextFormat::FullWidthSelection).toBool());
        QVERIFY(label->isVisible());
        QCOMPARE(label->text(), QString("Line 2: 20B3172 24020002 (wrong length)"));

        // No keeps the dialog open and stores nothing.
        prompts.answer(QMessageBox::No);
        QTest::mouseClick(child<QPushButton>(&dialog, "actionButton"), Qt::LeftButton);
        QCOMPARE(prompts.titles(), QStringList{"Code problems"});
        const Prompt::Request question = prompts.last(Prompt::Question);
        QCOMPARE(question.parent, &dialog);
        QVERIFY(question.text.startsWith("PCSX2 will not run these lines as typed:\n\nLine 2: "
                                         "20B3172 24020002 (wrong length)\n\nKeep the code as "
                                         "typed?"));
        QCOMPARE(question.buttons, QMessageBox::Yes | QMessageBox::No);
        // No is the default, so pressing Enter on the box does not keep a bad code.
        QCOMPARE(question.defaultButton, QMessageBox::No);
        QVERIFY(dialog.isVisible());
        QVERIFY(storedCheats().isEmpty());

        // The user types the missing digit.
        code->moveCursor(QTextCursor::End);
        code->moveCursor(QTextCursor::StartOfLine);
        for (int i = 0; i < 7; ++i)
            code->moveCursor(QTextCursor::Right);
        QTest::keyClicks(code, "1");
        // The mark and the label clear as the user types, without pressing Add again.
        QTRY_VERIFY(code->extraSelections().isEmpty());
        QVERIFY(!label->isVisible());
        QTest::mouseClick(child<QPushButton>(&dialog, "actionButton"), Qt::LeftButton);
        // The titles still hold the earlier question. The only new box is "Cheat added", so the
        // corrected code raised no question.
        QCOMPARE(prompts.titles(), (QStringList{"Code problems", "Cheat added"}));
        QCOMPARE(storedCheats(),
                 QStringList{"Moon jump|20B31721 24020002\n20B31721 24020002||ADF1240C"});
    }

    // An edited cheat whose code the user keeps knowingly is stored as typed.
    void codeProblemsCanBeKept()
    {
        TestFolder folder;
        PromptScript prompts;
        // Inserted with id 0. The edit dialog is given id 1, the id this row is expected to get in
        // the fresh table.
        QVERIFY(dbInsertCheat(Cheat(0, "ADF1240C", "Notes", "see the forum", false)));
        Cheat_UI dialog(nullptr, game, Cheat(1, "ADF1240C", "Notes", "see the forum", false));
        dialog.show();
        auto* code = child<QTextEdit>(&dialog, "codeBox");
        // Checking runs as soon as the stored code is loaded, before any typing.
        QTRY_COMPARE(code->extraSelections().size(), 1); // marked as soon as it opens
        prompts.answer(QMessageBox::Yes);
        QTest::mouseClick(child<QPushButton>(&dialog, "actionButton"), Qt::LeftButton);
        QCOMPARE(prompts.titles(), (QStringList{"Code problems", "Cheat edited"}));
        // Only the start of the reason is checked, not its wording.
        QVERIFY(prompts.last(Prompt::Question).text.contains("Line 1: see the forum ("));
        QCOMPARE(storedCheats(), QStringList{"Notes|see the forum||ADF1240C"});
        QVERIFY(!dialog.isVisible());
    }

    void editFormShowsTheCheatAndKeepsItsGame_data()
    {
        QTest::addColumn<QString>("storedState");
        QTest::addColumn<bool>("active");
        // Three stored state texts: "x", empty, and other text. Any text that is not empty loads
        // as active.
        QTest::newRow("enabled") << "x" << true;
        QTest::newRow("disabled") << "" << false;
        QTest::newRow("other text") << "1" << true;
    }
    void editFormShowsTheCheatAndKeepsItsGame()
    {
        QFETCH(QString, storedState);
        QFETCH(bool, active);
        TestFolder folder;
        PromptScript prompts;
        QVERIFY(dbInsertCheat(Cheat(0, "ADF1240C", "Max HP", "20B31721 24020002", false)));
        // Writes the state column directly, since dbInsertCheat only stores the form's own values.
        QSqlQuery(databaseConnection()).exec("UPDATE Cheats SET state='" + storedState + "'");
        // As the list builds it: enabled when the stored text is not empty.
        const Cheat cheat(1, "ADF1240C", "Max HP", "20B31721 24020002", !storedState.isEmpty());
        Cheat_UI dialog(nullptr, game, cheat);
        QCOMPARE(dialog.windowTitle(), QString("NKR - Edit a cheat of It's Example"));
        QCOMPARE(child<QLineEdit>(&dialog, "titleField")->text(), QString("Max HP"));
        QCOMPARE(child<QTextEdit>(&dialog, "codeBox")->toPlainText(), QString("20B31721 24020002"));
        QCOMPARE(child<QRadioButton>(&dialog, "activeButton")->isChecked(), active);
        QCOMPARE(child<QPushButton>(&dialog, "actionButton")->text(), QString("Edit"));

        dialog.show();
        // A trailing apostrophe in the title must reach the table intact.
        child<QLineEdit>(&dialog, "titleField")->setText("Max HP'");
        // After clicking active, the stored state is "x" whatever text was there before.
        QTest::mouseClick(child<QRadioButton>(&dialog, "activeButton"), Qt::LeftButton);
        QTest::mouseClick(child<QPushButton>(&dialog, "actionButton"), Qt::LeftButton);
        QCOMPARE(storedCheats(), QStringList{"Max HP'|20B31721 24020002|x|ADF1240C"});
        QCOMPARE(prompts.titles(), QStringList{"Cheat edited"});
        QCOMPARE(prompts.last(Prompt::Information).text, QString("The cheat has been edited"));
        QVERIFY(!dialog.isVisible());
    }

    void cancelStoresNothing()
    {
        TestFolder folder;
        PromptScript prompts;
        QVERIFY(dbInsertCheat(Cheat(0, "ADF1240C", "Max HP", "1", false)));
        Cheat_UI dialog(nullptr, game, Cheat(1, "ADF1240C", "Max HP", "1", false));
        // exec() blocks in its own event loop. A zero-delay timer runs the edits and the Cancel
        // click from inside that loop.
        QTimer::singleShot(0, [&] {
            child<QLineEdit>(&dialog, "titleField")->setText("changed");
            child<QTextEdit>(&dialog, "codeBox")->setPlainText("2");
            QTest::mouseClick(child<QPushButton>(&dialog, "cancelButton"), Qt::LeftButton);
        });
        dialog.exec();
        // The row keeps its original title and code, and no box was shown.
        QCOMPARE(storedCheats(), QStringList{"Max HP|1||ADF1240C"});
        QVERIFY(prompts.shown.isEmpty());
    }

    // The box keeps its words and adds SQLite's reason, which tells the user what to do
    // about it (a full disk, a file another program holds).
    void failedStoreKeepsTheDialogOpen_data()
    {
        QTest::addColumn<bool>("edit");
        QTest::addColumn<QString>("fault");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("reason");
        const QString add = "Cannot add the cheat. This is not supposed to happen. Restart the "
                            "program and try again";
        const QString edit = "Cannot edit the cheat. This is not supposed to happen. Restart "
                             "the program and try again";
        // "drop" removes the table, so SQLite reports "no such table". "trigger" aborts every
        // insert and update with the text "disk trouble".
        QTest::newRow("add, table gone") << false << "drop" << add << "no such table: Cheats";
        QTest::newRow("edit, table gone") << true << "drop" << edit << "no such table: Cheats";
        QTest::newRow("add, store refused") << false << "trigger" << add << "disk trouble";
        QTest::newRow("edit, store refused") << true << "trigger" << edit << "disk trouble";
    }
    void failedStoreKeepsTheDialogOpen()
    {
        QFETCH(bool, edit);
        QFETCH(QString, fault);
        QFETCH(QString, text);
        QFETCH(QString, reason);
        TestFolder folder;
        PromptScript prompts;
        QSqlQuery query(databaseConnection());
        if (fault == "drop") {
            QVERIFY(query.exec("DROP TABLE Cheats"));
        } else {
            QVERIFY(dbInsertCheat(Cheat(0, "ADF1240C", "t", "20B31721 24020002", false)));
            // A BEFORE trigger for each statement type makes both the add dialog and the edit
            // dialog fail, while reads still work.
            for (const char* change : {"INSERT", "UPDATE"})
                QVERIFY2(query.exec(QString("CREATE TRIGGER refuse_%1 BEFORE %1 ON Cheats BEGIN "
                                            "SELECT RAISE(ABORT, 'disk trouble'); END")
                                        .arg(change)),
                         qPrintable(query.lastError().text()));
        }
        Cheat_UI dialog(nullptr, game, Cheat(1, "ADF1240C", "t", "20B31721 24020002", false));
        Cheat_UI addDialog(nullptr, game);
        // Both dialogs are built, but only the one for this row is shown and clicked.
        Cheat_UI& shown = edit ? dialog : addDialog;
        shown.show();
        child<QLineEdit>(&shown, "titleField")->setText("typed");
        QTest::mouseClick(child<QPushButton>(&shown, "actionButton"), Qt::LeftButton);
        QCOMPARE(prompts.titles(), QStringList{"Fail"});
        const QString shownText = prompts.last(Prompt::Warning).text;
        // The fixed message comes first, then a line break and a sentence, and the database's own
        // error text follows somewhere after.
        QVERIFY2(shownText.startsWith(text + "\nThe cheat database could not be changed: "),
                 qPrintable(shownText));
        QVERIFY2(shownText.contains(reason), qPrintable(shownText));
        QCOMPARE(prompts.last(Prompt::Warning).parent, &shown);
        QVERIFY(shown.isVisible());
        // The dialog stays open with what the user typed, so nothing is lost when retrying.
        QCOMPARE(child<QLineEdit>(&shown, "titleField")->text(), QString("typed"));
    }
};

QTEST_MAIN(TestCheatUi)
#include "tst_cheat_ui.moc"
