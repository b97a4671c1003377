#include "app/ui/MessageText.h"
#include "app/ui/Prompt.h"
#include "support/ui/ModalHandler.h"

#include <QApplication>
#include <QClipboard>
#include <QPushButton>
#include <QScreen>
#include <QScrollBar>
#include <QTextEdit>
#include <QtTest>

class TestPrompt : public QObject
{
    Q_OBJECT

private slots:
    // A box about hundreds of lines stays on a small screen (the test platform's is 600
    // pixels high): a short text, and the whole list in a details area that is open at
    // once, scrolls, and is reached and copied with the keyboard. The default button is
    // kept.
    void longListsSitWholeInTheDetails()
    {
        QStringList lines;
        for (int i = 0; i < 200; ++i)
            lines << QString("/home/me/collection/%1.pnach: It does not exist.")
                         .arg(i, 8, 10, QChar('0'));
        QString details;
        const QString text = "These files were not imported:\n\n" +
                             MessageText::brief(lines, &details, "Files not imported") +
                             "\n\nImport the others anyway?";
        QCOMPARE(text.split('\n').size(), 8); // heading, blank, 3 lines, more, blank, question
        QVERIFY(text.contains("... and 197 more, listed whole below"));
        QCOMPARE(details, "Files not imported:\n" + lines.join('\n'));

        QString copied;
        TEST_MODAL({
            auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
            QVERIFY(box);
            auto* area = box->findChild<QTextEdit*>("detailsText");
            QVERIFY(area);
            QTRY_VERIFY(area->isVisible());
            QCOMPARE(area->toPlainText(), details);
            QVERIFY(area->verticalScrollBar()->maximum() > 0);
            const QRect screen = box->screen()->availableGeometry();
            QTRY_VERIFY(box->height() > area->height());
            QVERIFY2(box->frameGeometry().height() <= qMin(screen.height(), 600) &&
                         box->frameGeometry().width() <= 1024,
                     qPrintable(QString("%1x%2").arg(box->width()).arg(box->height())));
            QVERIFY(area->focusPolicy() & Qt::TabFocus);
            area->setFocus();
            QTest::keyClick(area, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClick(area, Qt::Key_C, Qt::ControlModifier);
            copied = QApplication::clipboard()->text();
            box->defaultButton()->setFocus();
            QTest::keyClick(box->defaultButton(), Qt::Key_Return);
        });
        QCOMPARE(Prompt::withDetails(Prompt::Question, nullptr, "Files skipped", text, details,
                                     QMessageBox::Yes | QMessageBox::No, QMessageBox::No),
                 QMessageBox::No);
        TEST_MODAL_RAN();
        QVERIFY(copied.contains(lines.first()));
        QVERIFY(copied.contains(lines.last()));
    }

    // A short list is all in the box's text; sections of long ones follow each other.
    void shortListsNeedNoDetails()
    {
        QString details;
        QCOMPARE(MessageText::brief({"a", "b", "c"}, &details, "Short"), QString("a\nb\nc"));
        QCOMPARE(details, QString());
        MessageText::brief({"1", "2", "3", "4"}, &details, "First");
        MessageText::addSection(&details, "Second", {"5"});
        MessageText::addSection(&details, "Nothing", {});
        QCOMPARE(details, QString("First:\n1\n2\n3\n4\n\nSecond:\n5"));
    }
};

QTEST_MAIN(TestPrompt)
#include "tst_prompt.moc"
