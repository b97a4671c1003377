/*
 * Exercises the Settings and About dialogs and the main window's entries that open them, driving
 * real widgets found by object name with QTest clicks and keys. Folder dialogs and message boxes
 * go through PromptScript, which returns queued answers (none queued means cancelled) and records
 * each request; UrlCatcher records links the About box opens. A dialog made with new on a stack
 * parent is watched through a QPointer: one that ends deletes itself later, so QTRY_VERIFY waits
 * for the pointer to clear, while a dialog meant to stay is checked after flushing deferred
 * deletes and then deleted by hand.
 */
#include "app/data/AppPaths.h"
#include "app/data/Constants.h"
#include "app/data/Settings.h"
#include "app/ui/About.h"
#include "app/ui/Options_UI.h"
#include "library/MainWindow.h"
#include "support/data/TestFolder.h"
#include "support/ui/PromptScript.h"
#include "support/ui/UrlCatcher.h"

#include <QAction>
#include <QCheckBox>
#include <QClipboard>
#include <QDir>
#include <QLabel>
#include <QLineEdit>
#include <QMenuBar>
#include <QPushButton>
#include <QSettings>
#include <QStatusBar>
#include <QTextEdit>
#include <QtTest>
#include <memory>

class TestDialogs : public QObject
{
    Q_OBJECT

    static QString optionsValue(const TestFolder& folder, const QString& key)
    {
        // A new QSettings reads the file on each call, so it sees what a dialog wrote just before
        // closing.
        return QSettings(folder.path("/config/options.ini"), QSettings::IniFormat)
            .value(key)
            .toString();
    }

private slots:
    void settingsShowDefaultsWhenFileIsMissing()
    {
        TestFolder folder(false);
        QWidget parent;
        // Constructing the dialog reads the options and, with no file on disk, creates it with the
        // defaults, as checked below.
        auto* dialog = new Options_UI(&parent);
        QPointer<Options_UI> alive(dialog);
        QCOMPARE(dialog->windowTitle(), QString("Settings"));
        QVERIFY(dialog->isModal());
        QCOMPARE(dialog->parentWidget(), &parent);
        QVERIFY(dialog->isWindow());

        auto* path = dialog->findChild<QLineEdit*>("pathEdit");
        auto* update = dialog->findChild<QCheckBox*>("updateCheck");
        QCOMPARE(path->text(), QString("C:/"));
        QVERIFY(!path->isReadOnly()); // typed as well as chosen
        QVERIFY(update->isChecked());
        QCOMPARE(update->text(), QString("Automatically check for updates"));
        QVERIFY(QFile::exists(folder.path("/config/options.ini")));

        // "Validate" without any change writes the same two values back.
        dialog->show();
        // Validate ends the dialog and it deletes itself later, so the check waits until the
        // QPointer drops to null.
        QTest::mouseClick(dialog->findChild<QPushButton*>("validateButton"), Qt::LeftButton);
        QTRY_VERIFY(alive.isNull());
        QCOMPARE(optionsValue(folder, "Options/path"), QString("C:/"));
        QCOMPARE(optionsValue(folder, "Options/update"), QString("1"));
    }

    void cancelledFolderDialogKeepsPath()
    {
        TestFolder folder(false);
        folder.makePcsx2CheatsFolder(); // the stored folder comes first all the same
        const QString stored = folder.path("/games/pcsx2/cheats");
        QVERIFY(QDir().mkpath(stored));
        QVERIFY(writeOptions(stored, false).ok);
        QWidget parent;
        Options_UI* dialog = new Options_UI(&parent);
        PromptScript script; // nothing queued: the folder dialog is cancelled
        QTest::mouseClick(dialog->findChild<QPushButton*>("folderButton"), Qt::LeftButton);

        // Exactly one folder dialog opens, on the stored folder, with the Settings dialog as
        // parent; cancelling it keeps both the path text and the unchecked update box from the
        // stored options.
        QCOMPARE(script.count(Prompt::ExistingDirectory), 1);
        const Prompt::Request request = script.last(Prompt::ExistingDirectory);
        QCOMPARE(request.title, QString("Please choose the *pcsx2*/cheats folder"));
        QCOMPARE(request.directory, stored);
        QCOMPARE(request.parent, dialog);
        QCOMPARE(request.options, QFileDialog::Options(QFileDialog::ShowDirsOnly));
        QCOMPARE(dialog->findChild<QLineEdit*>("pathEdit")->text(), stored);
        QVERIFY(!dialog->findChild<QCheckBox*>("updateCheck")->isChecked());
    }

    // A stored folder that is missing (the "C:/" default outside Windows, a moved PCSX2)
    // gives way to the PCSX2 folder found on this computer, which "Validate" then stores.
    // "found" stands for that folder, "mine" for another folder that exists.
    void settingsProposeThePcsx2FolderFound_data()
    {
        QTest::addColumn<QString>("stored");
        QTest::addColumn<bool>("pcsx2Installed");
        QTest::addColumn<QString>("proposed");
        QTest::addColumn<QString>("dialogOpensOn"); // empty: the test folder (the home)
        // For example, stored "/gone/cheats" with a cheats folder made gives "found" in the line
        // edit and in the folder dialog; with nothing found, "C:/" stays proposed, and outside
        // Windows the dialog opens on the home.
        QTest::newRow("default, PCSX2 found") << "C:/" << true << "found"
                                              << "found";
#ifdef Q_OS_WIN
        QTest::newRow("default, nothing found") << "C:/" << false << "C:/"
                                                << "C:/";
#else
        QTest::newRow("default, nothing found") << "C:/" << false << "C:/"
                                                << "";
#endif
        QTest::newRow("folder gone, PCSX2 found") << "/gone/cheats" << true << "found"
                                                  << "found";
        QTest::newRow("folder that exists") << "mine" << true << "mine"
                                            << "mine";
        QTest::newRow("nothing stored, nothing found") << "" << false << ""
                                                       << "";
    }

    void settingsProposeThePcsx2FolderFound()
    {
        QFETCH(QString, stored);
        QFETCH(bool, pcsx2Installed);
        QFETCH(QString, proposed);
        QFETCH(QString, dialogOpensOn);
        TestFolder folder(false);
        // makePcsx2CheatsFolder returns the folder it made, which becomes "found" in the rows.
        const QString found = pcsx2Installed ? folder.makePcsx2CheatsFolder() : QString();
        const QString mine = folder.path("/mine/cheats");
        QVERIFY(QDir().mkpath(mine));
        // Maps the row tokens "found" and "mine" to real paths; any other text passes through, so
        // "C:/", "/gone/cheats" and "" are used literally.
        const auto place = [&](const QString& text) {
            return text == "found" ? found : text == "mine" ? mine : text;
        };
        QVERIFY(writeOptions(place(stored), true).ok);

        QWidget parent;
        auto* dialog = new Options_UI(&parent);
        QPointer<Options_UI> alive(dialog);
        QCOMPARE(dialog->findChild<QLineEdit*>("pathEdit")->text(), place(proposed));
        PromptScript script; // the folder dialog is cancelled
        QTest::mouseClick(dialog->findChild<QPushButton*>("folderButton"), Qt::LeftButton);
        QCOMPARE(script.last(Prompt::ExistingDirectory).directory,
                 dialogOpensOn.isEmpty() ? folder.root() : place(dialogOpensOn));
        QCOMPARE(readPath(), place(stored)); // nothing is stored before "Validate"

        dialog->show();
        QTest::mouseClick(dialog->findChild<QPushButton*>("validateButton"), Qt::LeftButton);
        QTRY_VERIFY(alive.isNull());
        // Validate stores the proposed folder, which may differ from the stored one it replaced.
        QCOMPARE(readPath(), place(proposed));
    }

    // However the dialog ends, it deletes itself; only "Validate" writes.
    void settingsEndings_data()
    {
        QTest::addColumn<QString>("ending");
        QTest::addColumn<bool>("writes");
        QTest::newRow("Validate") << "validate" << true;
        QTest::newRow("Cancel") << "cancel" << false;
        QTest::newRow("Escape") << "escape" << false;
        QTest::newRow("close button") << "close" << false;
    }

    void settingsEndings()
    {
        QFETCH(QString, ending);
        QFETCH(bool, writes);

        TestFolder folder(false);
        QVERIFY(writeOptions("/old/cheats", true).ok);
        const QByteArray before = TestFolder::readFile(folder.path("/config/options.ini"));

        QWidget parent;
        auto* dialog = new Options_UI(&parent);
        QPointer<Options_UI> alive(dialog);
        dialog->show();
        // Waits for the window to be exposed so that Escape and the close request reach a shown
        // dialog.
        QVERIFY(QTest::qWaitForWindowExposed(dialog));

        PromptScript script;
        // The chosen path holds a comma, a semicolon and an accented letter, characters an INI
        // value must quote, so the stored value must come back exactly as chosen.
        const QString chosen = folder.path("/new/PCSX2, nightly;\u00e9/cheats");
        QVERIFY(QDir().mkpath(chosen));
        script.answer(chosen);
        QTest::mouseClick(dialog->findChild<QPushButton*>("folderButton"), Qt::LeftButton);
        QCOMPARE(dialog->findChild<QLineEdit*>("pathEdit")->text(), chosen);
        // The stored flag was true, so this click unchecks the box and a Validate must write "0".
        dialog->findChild<QCheckBox*>("updateCheck")->click();
        // Choosing a folder alone writes nothing.
        QCOMPARE(TestFolder::readFile(folder.path("/config/options.ini")), before);

        // Each ending takes a different route (button, key or close request), and every one must
        // end in the dialog deleting itself.
        if (ending == "validate")
            QTest::mouseClick(dialog->findChild<QPushButton*>("validateButton"), Qt::LeftButton);
        else if (ending == "cancel")
            QTest::mouseClick(dialog->findChild<QPushButton*>("cancelButton"), Qt::LeftButton);
        else if (ending == "escape")
            QTest::keyClick(dialog, Qt::Key_Escape);
        else
            dialog->close();
        QTRY_VERIFY(alive.isNull());

        if (writes) {
            QCOMPARE(readPath(), chosen);
            QCOMPARE(optionsValue(folder, "Options/update"), QString("0"));
        } else {
            // Compared byte for byte, so even a rewrite of the same values would fail here.
            QCOMPARE(TestFolder::readFile(folder.path("/config/options.ini")), before);
        }
    }

    void failedSaveKeepsDialogOpenAndSays()
    {
        // A file where the "config" folder should be: options.ini cannot be written.
        QTemporaryDir root;
        AppPaths::setRootForTesting(root.path());
        // A plain file named config stands where the config folder must be made, so writing
        // options.ini fails.
        QVERIFY(TestFolder::writeFile(root.path() + "/config", "not a folder"));
        QWidget parent;
        auto* dialog = new Options_UI(&parent);
        QPointer<Options_UI> alive(dialog);
        dialog->show();

        PromptScript script;
        const QString chosen = root.path() + "/games/pcsx2/cheats";
        QVERIFY(QDir().mkpath(chosen));
        script.answer(chosen);
        QTest::mouseClick(dialog->findChild<QPushButton*>("folderButton"), Qt::LeftButton);
        QTest::mouseClick(dialog->findChild<QPushButton*>("validateButton"), Qt::LeftButton);
        QCOMPARE(script.count(Prompt::Warning), 1);
        QCOMPARE(script.last(Prompt::Warning).title, QString("Fail"));
        QVERIFY(script.last(Prompt::Warning).text.contains(root.path() + "/config/options.ini"));
        // Deferred deletions are flushed first, so a dialog that had scheduled its own deletion
        // would already be gone at the next check.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!alive.isNull());
        QCOMPARE(dialog->findChild<QLineEdit*>("pathEdit")->text(), chosen);
        AppPaths::setRootForTesting(QString());
        // The dialog stayed open and never deleted itself, so it is deleted here.
        delete dialog;
    }

    // The folder can be typed: a folder that exists is stored as typed (without the blanks
    // around it); one that does not, or none at all, is refused with a message and the
    // dialog stays with the text, ready to be corrected. "Browse" opens where the typed
    // path leads.
    void typedFolderIsCheckedOnValidate_data()
    {
        QTest::addColumn<QString>("typed"); // "<here>" stands for the test folder
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QString>("browseOpensOn");
        // Blanks around the typed folder are trimmed before it is checked and stored.
        QTest::newRow("folder that exists") << "  <here>/PCSX2 nightly/cheats "
                                            << "<here>/PCSX2 nightly/cheats"
                                            << "<here>/PCSX2 nightly/cheats";
        // Browse opens on the nearest existing folder above the missing part, here "<here>/PCSX2
        // nightly/cheats".
        QTest::newRow("folder missing") << "<here>/PCSX2 nightly/cheats/missing/deeper"
                                        << ""
                                        << "<here>/PCSX2 nightly/cheats";
        QTest::newRow("nothing typed") << ""
                                       << ""
                                       << "<here>";
    }
    void typedFolderIsCheckedOnValidate()
    {
        QFETCH(QString, typed);
        QFETCH(QString, stored);
        QFETCH(QString, browseOpensOn);
        TestFolder folder(false);
        const auto here = [&](QString text) { return text.replace("<here>", folder.root()); };
        QVERIFY(QDir().mkpath(folder.path("/PCSX2 nightly/cheats")));
        QVERIFY(writeOptions(folder.path("/old"), true).ok);
        const QByteArray before = TestFolder::readFile(folder.path("/config/options.ini"));
        QWidget parent;
        auto* dialog = new Options_UI(&parent);
        QPointer<Options_UI> alive(dialog);
        // The saved signal fires once for a successful save and never for a refused one.
        QSignalSpy saved(dialog, &Options_UI::saved);
        dialog->show();
        auto* path = dialog->findChild<QLineEdit*>("pathEdit");
        // Set directly, as if typed, without the folder dialog.
        path->setText(here(typed));

        PromptScript script; // the folder dialog is cancelled
        QTest::mouseClick(dialog->findChild<QPushButton*>("folderButton"), Qt::LeftButton);
        QCOMPARE(script.last(Prompt::ExistingDirectory).directory, here(browseOpensOn));
        QTest::mouseClick(dialog->findChild<QPushButton*>("validateButton"), Qt::LeftButton);
        if (!stored.isEmpty()) {
            QTRY_VERIFY(alive.isNull());
            QCOMPARE(readPath(), here(stored));
            QCOMPARE(saved.count(), 1);
            return;
        }
        QCOMPARE(script.titles().last(), QString("Folder not found"));
        const QString message = script.last(Prompt::Warning).text;
        // An empty field gets a message of its own; a missing folder is named as typed, followed
        // on a new line by "does not exist.".
        QVERIFY2(typed.isEmpty() ? message.startsWith("No folder was given.")
                                 : message.contains(here(typed) + "\ndoes not exist."),
                 qPrintable(message));
        QCOMPARE(script.last(Prompt::Warning).parent, dialog);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!alive.isNull());
        // The refused text stays in the edit exactly as typed, and neither options.ini nor the
        // saved signal shows any save.
        QCOMPARE(path->text(), here(typed));
        QCOMPARE(TestFolder::readFile(folder.path("/config/options.ini")), before);
        QCOMPARE(saved.count(), 0);
        delete dialog;
    }

    // Once the settings are validated, the status bar's folder line names the new folder.
    void validatedFolderShowsInTheStatusBar()
    {
        TestFolder folder;
        // With an empty cheats folder the status line holds only its fixed prefix, checked below.
        folder.setCheatsFolder("");
        std::unique_ptr<PromptScript> quiet(new PromptScript); // a support prompt says No
        MainWindow window;
        // The script exists only while MainWindow is constructed; it is released before the
        // settings are opened.
        quiet.reset();
        auto* status = window.findChild<QStatusBar*>("statusBar");
        QCOMPARE(status->currentMessage(), QString("Your PCSX2 Cheats folder is:      "));
        window.findChild<QAction*>("menuSettingsAction")->trigger();
        auto* dialog = window.findChild<Options_UI*>();
        QVERIFY(dialog);
        // The test folder's root exists, so Validate accepts it.
        dialog->findChild<QLineEdit*>("pathEdit")->setText(folder.root());
        QTest::mouseClick(dialog->findChild<QPushButton*>("validateButton"), Qt::LeftButton);
        // The status line is already updated right after the click, with no wait.
        QCOMPARE(status->currentMessage(), "Your PCSX2 Cheats folder is:      " + folder.root());
    }

    void aboutShowsVersionAndLinks()
    {
        QWidget parent;
        auto* dialog = new About(&parent);
        QPointer<About> alive(dialog);
        QCOMPARE(dialog->windowTitle(), QString("About NKR"));
        QVERIFY(dialog->isModal());
        QVERIFY(dialog->isWindow());
        // A copy of the label's pixmap is taken to check that a logo image was set.
        QVERIFY(!dialog->findChild<QLabel*>("logoLabel")->pixmap(Qt::ReturnByValue).isNull());

        auto* info = dialog->findChild<QLabel*>("infoLabel");
        // The label's text is built from the contact and social constants, so links and shown
        // texts stay in step with them.
        QCOMPARE(info->text(),
                 "Version: <b>21.03</b><br/>Contact: <a href=\"mailto:" + CONTACT_MAIL + "\">" +
                     CONTACT_MAIL + "</a><br/>Official Twitter: <a href=\"" + SOCIAL_URL + "\">" +
                     SOCIAL_HANDLE + "</a>");
        // Rich text whose links open outside the program, with interaction flags that let the
        // keyboard move between links.
        QCOMPARE(info->textFormat(), Qt::RichText);
        QVERIFY(info->openExternalLinks());
        QCOMPARE(info->textInteractionFlags(), Qt::TextBrowserInteraction);
        // The folder that holds the library, for a user who looks for it.
        auto* folder = dialog->findChild<QLabel*>("folderLabel");
        // The label repeats the current choice's own text, which names the root folder with native
        // separators.
        QCOMPARE(folder->text(), AppPaths::choice().said());
        QVERIFY2(folder->text().contains(QDir::toNativeSeparators(AppPaths::root())),
                 qPrintable(folder->text()));

        // Follow both links from the keyboard, as a user would: Tab moves to the next
        // link of the label, Return activates the one that has focus.
        UrlCatcher catcher({"mailto", "https"});
        dialog->show();
        // Key events reach links only in an active window, so the dialog is activated and waited
        // for.
        QApplication::setActiveWindow(dialog);
        QVERIFY(QTest::qWaitForWindowActive(dialog));
        // Focus arrives by tab, so the first Tab lands on the first link and the second Tab on the
        // next one.
        info->setFocus(Qt::TabFocusReason);
        QTest::keyClick(info, Qt::Key_Tab);
        QTest::keyClick(info, Qt::Key_Return);
        QTest::keyClick(info, Qt::Key_Tab);
        QTest::keyClick(info, Qt::Key_Return);
        // The mail link is opened first and the social link second, in the order the label lists
        // them.
        QCOMPARE(catcher.opened, QList<QUrl>({QUrl("mailto:" + CONTACT_MAIL), QUrl(SOCIAL_URL)}));

        QTest::mouseClick(dialog->findChild<QPushButton*>("okButton"), Qt::LeftButton);
        QTRY_VERIFY(alive.isNull());
    }

    void aboutHistoryIsReadOnlyButCopyable()
    {
        QWidget parent;
        About* dialog = new About(&parent);
        dialog->show();
        QVERIFY(QTest::qWaitForWindowExposed(dialog));
        auto* history = dialog->findChild<QTextEdit*>("historyText");
        const QString text = history->toPlainText();
        // Only the first and last sentences are checked, so the history text in between can
        // change.
        QVERIFY(text.startsWith("NKR was created on april 2016. "));
        QVERIFY(text.endsWith("I would like to thank each user."));
        QVERIFY(history->isReadOnly());

        history->setFocus();
        QTest::keyClicks(history, "typed");
        QTest::keyClick(history, Qt::Key_Backspace);
        // Typing and Backspace leave the text as it was, since the editor is read-only.
        QCOMPARE(history->toPlainText(), text);

        // The clipboard is cleared first, so a match can only come from the Ctrl+A, Ctrl+C copy.
        QGuiApplication::clipboard()->clear();
        QTest::keyClick(history, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClick(history, Qt::Key_C, Qt::ControlModifier);
        QCOMPARE(QGuiApplication::clipboard()->text(), text);
        // The dialog was never closed, so it is deleted here.
        delete dialog;
    }

    // The menu entries and the tool bar button open their dialog on the menu bar,
    // without waiting for it.
    void entriesOpenTheirDialog_data()
    {
        QTest::addColumn<QString>("action");
        QTest::addColumn<QString>("title");
        // The menu entry and the tool bar button both have to open the same Settings dialog.
        QTest::newRow("menu Settings") << "menuSettingsAction"
                                       << "Settings";
        QTest::newRow("tool bar Settings") << "toolSettingsAction"
                                           << "Settings";
        QTest::newRow("menu About NKR") << "menuAboutAction"
                                        << "About NKR";
    }

    void entriesOpenTheirDialog()
    {
        QFETCH(QString, action);
        QFETCH(QString, title);

        TestFolder folder;
        folder.setCheatsFolder("/games/cheats");
        std::unique_ptr<PromptScript> quiet(new PromptScript); // a support prompt says No
        MainWindow window;
        quiet.reset();
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        auto* menuBar = window.findChild<QMenuBar*>("menuBar");
        // trigger returns while the dialog is still open, which shows the entry does not wait for
        // it to end.
        window.findChild<QAction*>(action)->trigger();

        // The dialog is made as a child of the menu bar, and exactly one is found there.
        const QList<QDialog*> dialogs = menuBar->findChildren<QDialog*>();
        QCOMPARE(dialogs.size(), 1);
        QPointer<QDialog> dialog(dialogs.first());
        QCOMPARE(dialog->windowTitle(), title);
        QVERIFY(dialog->isVisible());
        QVERIFY(dialog->isModal());
        // The open dialog is the application's active modal widget.
        QCOMPARE(QApplication::activeModalWidget(), dialog.data());
        // Closing makes the dialog delete itself, which the QPointer shows once it drops to null.
        dialog->close();
        QTRY_VERIFY(dialog.isNull());
    }
};

QTEST_MAIN(TestDialogs)
#include "tst_dialogs.moc"
