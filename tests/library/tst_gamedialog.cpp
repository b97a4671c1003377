/*
 * Drives Game_UI, the dialog that adds or edits a game, through its widgets the way a user would,
 * and checks the Games and Cheats tables and the message boxes it asks for. Form looks up the
 * dialog's fields and buttons by object name and types into them. PromptScript records each
 * message box request so the test can inspect kind, title, text, parent and buttons. ModalHandler
 * plays the user at dialogs run through exec() and, in realMessageBoxes, at Qt's own boxes. Each
 * test starts from a fresh TestFolder, whose database games() and cheatCrcs() read back as
 * "name|crc" style rows.
 */
#include "db/Database.h"
#include "library/Game_UI.h"
#include "support/data/TestFolder.h"
#include "support/ui/ModalHandler.h"
#include "support/ui/PromptScript.h"

#include <QLineEdit>
#include <QPushButton>
#include <QSqlQuery>
#include <QtTest>
#include <memory>

namespace {
QStringList games()
{
    // Ordered by CRC, so ADF1240C and A1B2C3D4 come back as A1B2C3D4 first, because the digit 1
    // sorts before the letter D.
    return TestFolder::rows("SELECT name, crc FROM Games ORDER BY crc");
}

QStringList cheatCrcs()
{
    // Ordered by id, so the CRC of each cheat can be checked after an edit moves it.
    return TestFolder::rows("SELECT crc FROM Cheats ORDER BY id");
}

// Holds the four widgets found by object name. A null pointer means the dialog has no child with
// that name, which form() checks before anything else uses them.
struct Form
{
    explicit Form(Game_UI& dialog)
        : name(dialog.findChild<QLineEdit*>("nameField")),
          crc(dialog.findChild<QLineEdit*>("crcField")),
          confirm(dialog.findChild<QPushButton*>("confirmButton")),
          cancel(dialog.findChild<QPushButton*>("cancelButton"))
    {
    }
    // Clears each field before typing, so a second call replaces what an earlier call typed
    // instead of adding to it. Key clicks go through the fields' length limits just as a user's
    // typing would.
    void type(const QString& newName, const QString& newCrc) const
    {
        name->clear();
        QTest::keyClicks(name, newName);
        crc->clear();
        QTest::keyClicks(crc, newCrc);
    }
    QLineEdit* name;
    QLineEdit* crc;
    QPushButton* confirm;
    QPushButton* cancel;
};
} // namespace

class TestGameDialog : public QObject
{
    Q_OBJECT

private slots:
    void form()
    {
        TestFolder folder;
        Game_UI add(nullptr);
        Form form(add);
        QVERIFY(form.name && form.crc && form.confirm && form.cancel);
        QCOMPARE(add.windowTitle(), QString("NKR - Add a Game"));
        QVERIFY(add.isModal());
        QCOMPARE(add.font().family(), QString("Geogia"));
        QCOMPARE(add.font().pointSize(), 12);
        QCOMPARE(form.confirm->text(), QString("Add"));
        QCOMPARE(form.cancel->text(), QString("Cancel"));
        QCOMPARE(form.name->placeholderText(), QString("Ex: Devil May Cry 3"));
        QCOMPARE(form.crc->placeholderText(), QString("Ex: ADF1240C"));

        // The limits are those of the table's columns.
        QTest::keyClicks(form.crc, "0123456789");
        // Ten digits typed and eight kept: the CRC field stops at eight characters.
        QCOMPARE(form.crc->text(), QString("01234567"));
        QTest::keyClicks(form.name, QString(130, 'n'));
        // 130 characters typed and 128 kept in the name field.
        QCOMPARE(form.name->text().size(), 128);

        // Name first, CRC below, buttons at the bottom; Enter in a field confirms.
        add.show();
        // Widget geometry is only laid out once the dialog is shown, hence the wait before
        // positions are compared.
        QTRY_VERIFY(add.isVisible());
        QVERIFY(form.name->geometry().bottom() < form.crc->geometry().top());
        QVERIFY(form.crc->geometry().bottom() < form.confirm->geometry().top());
        QVERIFY(form.confirm->geometry().right() < form.cancel->geometry().left());
        // Being the default button is what lets Enter in either field confirm.
        QVERIFY(form.confirm->isDefault());

        // Given a game, the dialog opens for editing: its title and button text change, and the
        // fields start filled in.
        Game_UI edit(nullptr, Game("Baldur's Gate", "ABCD0001"));
        Form editForm(edit);
        QCOMPARE(edit.windowTitle(), QString("NKR - Edit Baldur's Gate"));
        QCOMPARE(editForm.confirm->text(), QString("Edit"));
        QCOMPARE(editForm.name->text(), QString("Baldur's Gate"));
        QCOMPARE(editForm.crc->text(), QString("ABCD0001"));
    }

    void add_data()
    {
        // Each row gives the typed name and CRC, whether a store is expected, the Games rows
        // afterwards and, for a refusal, the warning text. The existing game is present in every
        // row.
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("crc");
        QTest::addColumn<bool>("stored");
        QTest::addColumn<QStringList>("games");
        QTest::addColumn<QString>("refusal");

        const QString existing = "Devil May Cry 3|ADF1240C";
        const QString duplicate = "Cannot add the game. Maybe another game exists with that crc..";
        const QString noName =
            "Type the game's name: a game without a name cannot be found in the list.";
        QTest::newRow("lower-case CRC is stored upper-cased")
            << "Okami"
            << "a1b2c3d4" << true << QStringList{"Okami|A1B2C3D4", existing} << "";
        // Quotes and an apostrophe must be stored unchanged and must not break the insert.
        QTest::newRow("apostrophe in the name")
            << "Assassin's \"Creed\""
            << "0000000A" << true << QStringList{"Assassin's \"Creed\"|0000000A", existing} << "";
        QTest::newRow("empty name is refused")
            << ""
            << "0000000b" << false << QStringList{existing} << noName;
        // A name made only of blanks counts as empty.
        QTest::newRow("blank name is refused")
            << "   "
            << "0000000b" << false << QStringList{existing} << noName;
        // CRCs are compared after upper-casing, so adf1240c collides with the stored ADF1240C.
        QTest::newRow("CRC taken once upper-cased")
            << "Copy"
            << "adf1240c" << false << QStringList{existing} << duplicate;
    }

    void add()
    {
        QFETCH(QString, name);
        QFETCH(QString, crc);
        QFETCH(bool, stored);
        QFETCH(QStringList, games);
        QFETCH(QString, refusal);

        TestFolder folder;
        QVERIFY(dbInsertGame(Game("Devil May Cry 3", "ADF1240C")));
        PromptScript script;
        Game_UI dialog(nullptr);
        Form form(dialog);
        dialog.show();
        QList<bool> visibleAtDone;
        // Records whether the dialog was still visible when done fired; on success, done must come
        // before the dialog hides.
        connect(&dialog, &Game_UI::done, this, [&] { visibleAtDone << dialog.isVisible(); });

        form.type(name, crc);
        // Return in the CRC field confirms through the default button.
        QTest::keyClick(form.crc, Qt::Key_Return);

        QCOMPARE(::games(), games);
        // Exactly one box either way, and it is parented to the dialog and offers only Ok.
        QCOMPARE(script.shown.size(), 1);
        const Prompt::Request box = script.shown.first();
        QCOMPARE(box.parent, &dialog);
        QCOMPARE(box.buttons, QMessageBox::StandardButtons(QMessageBox::Ok));
        if (stored) {
            QCOMPARE(box.kind, Prompt::Information);
            QCOMPARE(box.title, QString("Game added"));
            QCOMPARE(box.text, QString("The game has been added"));
            QCOMPARE(visibleAtDone, QList<bool>{true});
            QVERIFY(!dialog.isVisible());
            QCOMPARE(dialog.result(), int(QDialog::Accepted));
        } else {
            QCOMPARE(box.kind, Prompt::Warning);
            QCOMPARE(box.title, QString("Fail"));
            QCOMPARE(box.text, refusal);
            // On refusal, done never fires and the fields keep what was typed, so the user can
            // correct it.
            QVERIFY(visibleAtDone.isEmpty());
            QVERIFY(dialog.isVisible());
            QCOMPARE(form.name->text(), name);
            QCOMPARE(form.crc->text(), crc);
        }
    }

    // Only CRCs PCSX2 names cheat files after are taken: 8 hex digits, stored upper case.
    void crcMustBeEightHexDigits_data()
    {
        QTest::addColumn<QString>("crc");
        QTest::addColumn<QString>("stored"); // empty: refused
        QTest::newRow("six digits") << "ADF124" << QString();
        QTest::newRow("not hexadecimal") << "ADF1240G" << QString();
        QTest::newRow("empty") << "" << QString();
        QTest::newRow("blank inside") << "ADF 240C" << QString();
        QTest::newRow("lower case") << "adf1240c"
                                    << "ADF1240C";
    }
    void crcMustBeEightHexDigits()
    {
        QFETCH(QString, crc);
        QFETCH(QString, stored);
        const QString refusal = "The CRC must be exactly 8 hexadecimal digits (0-9 and A-F), as "
                                "PCSX2 shows it for the game, e.g. ADF1240C.";
        // The same checks run once for a new game and once for editing an existing one. Each pass
        // gets its own TestFolder, and only the edit pass stores the game first.
        for (bool edit : {false, true}) {
            TestFolder folder;
            if (edit)
                QVERIFY(dbInsertGame(Game("Devil May Cry 3", "11111111")));
            PromptScript script;
            Game_UI dialog(nullptr, Game("Devil May Cry 3", "11111111"));
            Game_UI add(nullptr);
            // Both dialogs are built in each pass; shown picks the one under test, and the other
            // is never shown.
            Game_UI& shown = edit ? dialog : add;
            Form form(shown);
            shown.show();
            form.type("Devil May Cry 3", crc);
            form.confirm->click();
            if (stored.isEmpty()) {
                QCOMPARE(script.titles(), QStringList{"Fail"});
                QCOMPARE(script.last(Prompt::Warning).text, refusal);
                QCOMPARE(script.last(Prompt::Warning).parent, &shown);
                QVERIFY(shown.isVisible());
                QCOMPARE(form.crc->text(), crc);
                // A refused CRC changes nothing: the edit pass keeps the stored game, and the add
                // pass leaves the table empty.
                QCOMPARE(::games(), edit ? QStringList{"Devil May Cry 3|11111111"} : QStringList());
            } else {
                QCOMPARE(script.count(Prompt::Warning), 0);
                QCOMPARE(::games(), QStringList{"Devil May Cry 3|" + stored});
                QVERIFY(!shown.isVisible());
            }
        }
    }

    void edit()
    {
        TestFolder folder;
        QVERIFY(dbInsertGame(Game("Devil May Cry 3", "ADF1240C")));
        QVERIFY(dbInsertGame(Game("Okami", "A1B2C3D4")));
        // A cheat under the old CRC, so the test can see it follow the game to its new CRC.
        QVERIFY(dbInsertCheat(Cheat(0, "ADF1240C", "Infinite health", "2000 1", true)));
        PromptScript script;
        Game_UI dialog(nullptr, Game("Devil May Cry 3", "ADF1240C"));
        Form form(dialog);
        dialog.show();
        QSignalSpy done(&dialog, &Game_UI::done);

        // Onto another game's CRC: refused, nothing changes, the dialog stays as typed.
        form.type("Devil May Cry 3 SE", "a1b2c3d4");
        form.confirm->click();
        QCOMPARE(script.last(Prompt::Warning).title, QString("Fail"));
        QCOMPARE(script.last(Prompt::Warning).text,
                 QString("Cannot edit the game. Maybe another game exists with the new crc.."));
        QCOMPARE(::games(), QStringList({"Okami|A1B2C3D4", "Devil May Cry 3|ADF1240C"}));
        QCOMPARE(cheatCrcs(), QStringList{"ADF1240C"});
        QVERIFY(dialog.isVisible());
        QCOMPARE(form.name->text(), QString("Devil May Cry 3 SE"));
        QCOMPARE(done.count(), 0);

        // A new CRC after a failure still replaces the CRC the game had when opened; its
        // cheats go with it.
        form.type("Devil May Cry 3 SE", "bbbb0001");
        form.confirm->click();
        QCOMPARE(script.last(Prompt::Information).title, QString("Game edited"));
        QCOMPARE(script.last(Prompt::Information).text, QString("The game has been edited"));
        QCOMPARE(::games(), QStringList({"Okami|A1B2C3D4", "Devil May Cry 3 SE|BBBB0001"}));
        QCOMPARE(cheatCrcs(), QStringList{"BBBB0001"});
        QCOMPARE(done.count(), 1);
        QVERIFY(!dialog.isVisible());

        // Nor can an edit leave the game without a name.
        Game_UI unnamed(nullptr, Game("Okami", "A1B2C3D4"));
        unnamed.show();
        // A Form is built afresh on each line; it only holds pointers into the dialog, so nothing
        // typed is lost between the two.
        Form(unnamed).type("", "A1B2C3D4");
        Form(unnamed).confirm->click();
        QVERIFY(script.last(Prompt::Warning).text.startsWith("Type the game's name"));
        QVERIFY(unnamed.isVisible());

        // Confirming without a change is a success.
        Game_UI same(nullptr, Game("Okami", "A1B2C3D4"));
        same.show();
        // Confirming with the fields as they opened, same name and same CRC, must not be refused
        // as a clash with the game's own CRC.
        Form(same).confirm->click();
        QCOMPARE(script.last(Prompt::Information).text, QString("The game has been edited"));
        QCOMPARE(::games(), QStringList({"Okami|A1B2C3D4", "Devil May Cry 3 SE|BBBB0001"}));
    }

    // A library that cannot be written: the usual text, then the database's reason; the
    // dialog stays as typed.
    void refusedStoreTellsTheReason_data()
    {
        QTest::addColumn<bool>("editing");
        QTest::addColumn<QString>("crc");
        QTest::addColumn<QString>("text");
        const QString add = "Cannot add the game. Maybe another game exists with that crc..";
        const QString edit = "Cannot edit the game. Maybe another game exists with the new crc..";
        const QString reason =
            "\nThe cheat database could not be changed: attempt to write a readonly database";
        QTest::newRow("add") << false << "bbbb0001" << add + reason;
        QTest::newRow("add, crc taken") << false << "a1b2c3d4" << add;
        QTest::newRow("edit, same crc") << true << "adf1240c" << edit + reason;
        QTest::newRow("edit, new crc") << true << "bbbb0001" << edit + reason;
        QTest::newRow("edit, crc taken") << true << "a1b2c3d4" << edit;
    }
    void refusedStoreTellsTheReason()
    {
        QFETCH(bool, editing);
        QFETCH(QString, crc);
        QFETCH(QString, text);
        TestFolder folder;
        QVERIFY(dbInsertGame(Game("Devil May Cry 3", "ADF1240C")));
        QVERIFY(dbInsertGame(Game("Okami", "A1B2C3D4")));
        // query_only makes SQLite refuse every write while reads still work, so the CRC check can
        // still run and only the store itself fails.
        QVERIFY(QSqlQuery(databaseConnection()).exec("PRAGMA query_only=ON"));
        PromptScript script;
        // Held in a unique_ptr because which constructor runs depends on the row.
        std::unique_ptr<Game_UI> dialog(
            editing ? new Game_UI(nullptr, Game("Devil May Cry 3", "ADF1240C"))
                    : new Game_UI(nullptr));
        Form form(*dialog);
        dialog->show();
        form.type("New name", crc);
        form.confirm->click();
        QCOMPARE(script.titles(), QStringList{"Fail"});
        const QString shown = script.last(Prompt::Warning).text;
        // Only the start is compared, so the database's message after the expected text may run
        // longer.
        QCOMPARE(shown.left(text.size()), text);
        QCOMPARE(shown.contains('\n'), text.contains('\n')); // no reason after a taken crc
        QVERIFY(dialog->isVisible());
        QCOMPARE(form.crc->text(), crc);
        QCOMPARE(::games(), QStringList({"Okami|A1B2C3D4", "Devil May Cry 3|ADF1240C"}));
    }

    void leavingStoresNothing_data()
    {
        // 0 clicks Cancel, 1 presses Escape in the name field, and 2 closes the window.
        QTest::addColumn<int>("way");
        QTest::newRow("cancel button") << 0;
        QTest::newRow("escape") << 1;
        QTest::newRow("close button") << 2;
    }

    void leavingStoresNothing()
    {
        QFETCH(int, way);
        TestFolder folder;
        PromptScript script;
        Game_UI dialog(nullptr);
        QSignalSpy done(&dialog, &Game_UI::done);
        // The form is filled before leaving, so the test shows that typed values are dropped, not
        // merely that an empty form stores nothing.
        ModalHandler user([way](QWidget* modal) {
            Form form(*qobject_cast<Game_UI*>(modal));
            form.type("Okami", "A1B2C3D4");
            if (way == 0)
                form.cancel->click();
            else if (way == 1)
                QTest::keyClick(form.name, Qt::Key_Escape);
            else
                modal->close();
        });
        // exec() runs a nested event loop in which ModalHandler hands the dialog to the lambda
        // exactly once.
        QCOMPARE(dialog.exec(), int(QDialog::Rejected));
        QCOMPARE(user.handled, 1);
        QCOMPARE(done.count(), 0);
        QVERIFY(games().isEmpty());
        // Leaving the dialog raises no message box.
        QVERIFY(script.shown.isEmpty());
    }

    // The same as above with Qt's own message boxes, answered like a user would.
    void realMessageBoxes()
    {
        TestFolder folder;
        QVERIFY(dbInsertGame(Game("Devil May Cry 3", "ADF1240C")));
        // No PromptScript is set up here, so the boxes are Qt's own and reach the handler as modal
        // widgets as well.
        Game_UI dialog(nullptr);
        QSignalSpy done(&dialog, &Game_UI::done);
        QStringList boxTexts;
        // Called for the dialog and then for each box the dialog raises while a confirm click is
        // running. Boxes are answered with Ok; the dialog, handed over only once, first tries a
        // taken CRC and then a free one.
        ModalHandler user([&](QWidget* modal) {
            if (auto* box = qobject_cast<QMessageBox*>(modal)) {
                boxTexts << box->text();
                box->button(QMessageBox::Ok)->click();
                return;
            }
            Form form(*qobject_cast<Game_UI*>(modal));
            form.type("Copy", "adf1240c");
            form.confirm->click(); // refused: the dialog stays for another try
            form.type("Okami", "a1b2c3d4");
            // The successful add closes the dialog, so exec() returns Accepted.
            form.confirm->click();
        });
        QCOMPARE(dialog.exec(), int(QDialog::Accepted));
        // The box texts arrive in order: the refusal first, then the success.
        QCOMPARE(boxTexts,
                 QStringList({"Cannot add the game. Maybe another game exists with that crc..",
                              "The game has been added"}));
        QCOMPARE(done.count(), 1);
        QCOMPARE(games(), QStringList({"Okami|A1B2C3D4", "Devil May Cry 3|ADF1240C"}));
    }
};

// QTEST_MAIN creates the application object the widgets in these tests need.
QTEST_MAIN(TestGameDialog)
#include "tst_gamedialog.moc"
