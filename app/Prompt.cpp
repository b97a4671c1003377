/*
 * Routes every message box and file dialog through one point. When a handler is installed with
 * setHandler, each call is packed into a Request and answered by it; otherwise the matching
 * QMessageBox or QFileDialog static function runs. Message boxes go through box() and file dialogs
 * through fileDialog(), which the public getters call only after checking for a handler. The
 * handler pointer is one global, so installing it changes every later call until nullptr is set
 * again.
 */
#include "app/Prompt.h"

namespace {
// Not owned: setHandler only stores the pointer, so the handler must stay alive while it is
// installed.
Prompt::Handler* currentHandler = nullptr;

QMessageBox::StandardButton box(Prompt::Kind kind, QWidget* parent, const QString& title,
                                const QString& text, QMessageBox::StandardButtons buttons,
                                QMessageBox::StandardButton defaultButton)
{
    if (currentHandler) {
        Prompt::Request request;
        request.kind = kind;
        request.parent = parent;
        request.title = title;
        request.text = text;
        request.buttons = buttons;
        request.defaultButton = defaultButton;
        // The handler's QVariant is read as an int and cast to a button; a value that holds no
        // number reads as 0, which is QMessageBox::NoButton.
        return static_cast<QMessageBox::StandardButton>(currentHandler->answer(request).toInt());
    }
    switch (kind) {
    case Prompt::Question:
        return QMessageBox::question(parent, title, text, buttons, defaultButton);
    case Prompt::Warning:
        return QMessageBox::warning(parent, title, text, buttons, defaultButton);
    case Prompt::Critical:
        return QMessageBox::critical(parent, title, text, buttons, defaultButton);
    // Information, and any kind not named above, falls back to an information box.
    default:
        return QMessageBox::information(parent, title, text, buttons, defaultButton);
    }
}

// Callers check first that a handler is installed, since currentHandler is used without a test;
// the caption travels in the Request's title field.
QVariant fileDialog(Prompt::Kind kind, QWidget* parent, const QString& caption, const QString& dir,
                    const QString& filter, QFileDialog::Options options)
{
    Prompt::Request request;
    request.kind = kind;
    request.parent = parent;
    request.title = caption;
    request.directory = dir;
    request.filter = filter;
    request.options = options;
    // The answer is a QVariant so one handler can return a string for a folder or file, or a list
    // for several files.
    return currentHandler->answer(request);
}
} // namespace

QMessageBox::StandardButton Prompt::question(QWidget* parent, const QString& title,
                                             const QString& text,
                                             QMessageBox::StandardButtons buttons,
                                             QMessageBox::StandardButton defaultButton)
{
    return box(Question, parent, title, text, buttons, defaultButton);
}

QMessageBox::StandardButton Prompt::information(QWidget* parent, const QString& title,
                                                const QString& text,
                                                QMessageBox::StandardButtons buttons,
                                                QMessageBox::StandardButton defaultButton)
{
    return box(Information, parent, title, text, buttons, defaultButton);
}

QMessageBox::StandardButton Prompt::warning(QWidget* parent, const QString& title,
                                            const QString& text,
                                            QMessageBox::StandardButtons buttons,
                                            QMessageBox::StandardButton defaultButton)
{
    return box(Warning, parent, title, text, buttons, defaultButton);
}

QMessageBox::StandardButton Prompt::critical(QWidget* parent, const QString& title,
                                             const QString& text,
                                             QMessageBox::StandardButtons buttons,
                                             QMessageBox::StandardButton defaultButton)
{
    return box(Critical, parent, title, text, buttons, defaultButton);
}

QString Prompt::getExistingDirectory(QWidget* parent, const QString& caption, const QString& dir,
                                     QFileDialog::Options options)
{
    if (currentHandler)
        return fileDialog(ExistingDirectory, parent, caption, dir, QString(), options).toString();
    return QFileDialog::getExistingDirectory(parent, caption, dir, options);
}

QString Prompt::getOpenFileName(QWidget* parent, const QString& caption, const QString& dir,
                                const QString& filter, QFileDialog::Options options)
{
    if (currentHandler)
        return fileDialog(OpenFileName, parent, caption, dir, filter, options).toString();
    // nullptr for the selected filter: which filter the user picked is not reported back.
    return QFileDialog::getOpenFileName(parent, caption, dir, filter, nullptr, options);
}

QStringList Prompt::getOpenFileNames(QWidget* parent, const QString& caption, const QString& dir,
                                     const QString& filter, QFileDialog::Options options)
{
    if (currentHandler)
        return fileDialog(OpenFileNames, parent, caption, dir, filter, options).toStringList();
    // As with a single file, the chosen filter is not reported; the handler path returns the list
    // the handler gives.
    return QFileDialog::getOpenFileNames(parent, caption, dir, filter, nullptr, options);
}

// Passing nullptr restores the real dialogs and message boxes.
void Prompt::setHandler(Handler* handler)
{
    currentHandler = handler;
}

Prompt::Handler* Prompt::handler()
{
    return currentHandler;
}
