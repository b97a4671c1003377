#pragma once

#include <QFileDialog>
#include <QMessageBox>
#include <QString>
#include <QStringList>
#include <QVariant>

// Every message box and file dialog of the program goes through here. The real path
// calls Qt's static functions unchanged; a test can install a Handler that records
// what would have been shown and answers in the user's place.
class Prompt
{
public:
    enum Kind {
        Question,
        Information,
        Warning,
        Critical,
        ExistingDirectory,
        OpenFileName,
        OpenFileNames,
    };

    struct Request
    {
        Kind kind = Information;
        QWidget* parent = nullptr;
        QString title;     // box title or dialog caption
        QString text;      // box text
        QString details;   // a box's details area: whole lists, scrollable and copyable
        QString directory; // start folder of a file dialog
        QString filter;    // name filter of a file dialog
        QMessageBox::StandardButtons buttons = QMessageBox::NoButton;
        QMessageBox::StandardButton defaultButton = QMessageBox::NoButton;
        QFileDialog::Options options;
    };

    class Handler
    {
    public:
        virtual ~Handler() = default;
        // A QMessageBox::StandardButton (as int) for boxes, a QString for the
        // single-file and folder dialogs, a QStringList for the multi-file dialog.
        virtual QVariant answer(const Request& request) = 0;
    };

    static QMessageBox::StandardButton
    question(QWidget* parent, const QString& title, const QString& text,
             QMessageBox::StandardButtons buttons = QMessageBox::Yes | QMessageBox::No,
             QMessageBox::StandardButton defaultButton = QMessageBox::NoButton);
    static QMessageBox::StandardButton
    information(QWidget* parent, const QString& title, const QString& text,
                QMessageBox::StandardButtons buttons = QMessageBox::Ok,
                QMessageBox::StandardButton defaultButton = QMessageBox::NoButton);
    static QMessageBox::StandardButton
    warning(QWidget* parent, const QString& title, const QString& text,
            QMessageBox::StandardButtons buttons = QMessageBox::Ok,
            QMessageBox::StandardButton defaultButton = QMessageBox::NoButton);
    static QMessageBox::StandardButton
    critical(QWidget* parent, const QString& title, const QString& text,
             QMessageBox::StandardButtons buttons = QMessageBox::Ok,
             QMessageBox::StandardButton defaultButton = QMessageBox::NoButton);

    // A box of one of the four kinds above whose text is a short summary and whose long
    // lists sit whole in a details area under it: a box as tall as its list would grow
    // past the screen and hide its own buttons. Without details, the plain box.
    static QMessageBox::StandardButton
    withDetails(Kind kind, QWidget* parent, const QString& title, const QString& text,
                const QString& details, QMessageBox::StandardButtons buttons = QMessageBox::Ok,
                QMessageBox::StandardButton defaultButton = QMessageBox::NoButton);

    static QString getExistingDirectory(QWidget* parent, const QString& caption, const QString& dir,
                                        QFileDialog::Options options = QFileDialog::ShowDirsOnly);
    static QString getOpenFileName(QWidget* parent, const QString& caption, const QString& dir,
                                   const QString& filter,
                                   QFileDialog::Options options = QFileDialog::Options());
    static QStringList getOpenFileNames(QWidget* parent, const QString& caption, const QString& dir,
                                        const QString& filter,
                                        QFileDialog::Options options = QFileDialog::Options());

    // Tests only. The handler is not owned; pass nullptr to restore the real dialogs.
    static void setHandler(Handler* handler);
    static Handler* handler();
};
