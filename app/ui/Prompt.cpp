/*
 * Routes every message box and file dialog through one choice. With a Handler installed, the call
 * is packed into a Request and the handler's QVariant becomes the answer. Without one, Qt's static
 * QMessageBox and QFileDialog functions run, or detailedBox when a box carries details. The public
 * functions only pick the Kind and pass their arguments on, while box and fileDialog do the
 * routing. currentHandler is the one state they share, set and read through setHandler and
 * handler.
 */
#include "app/ui/Prompt.h"

#include <QAbstractButton>
#include <QGuiApplication>
#include <QScreen>
#include <QTextEdit>

namespace {
// Null means real dialogs are shown; nothing here ever deletes it.
Prompt::Handler* currentHandler = nullptr;

// Any other kind, the file-dialog ones included, gets the Information icon.
QMessageBox::Icon iconOf(Prompt::Kind kind)
{
    switch (kind) {
    case Prompt::Question:
        return QMessageBox::Question;
    case Prompt::Warning:
        return QMessageBox::Warning;
    case Prompt::Critical:
        return QMessageBox::Critical;
    default:
        return QMessageBox::Information;
    }
}

// Builds the box itself instead of calling a static helper, since the details area has to be
// adjusted after construction. The box lives on the stack, and its exec result is the standard
// button pressed.
QMessageBox::StandardButton detailedBox(Prompt::Kind kind, QWidget* parent, const QString& title,
                                        const QString& text, const QString& details,
                                        QMessageBox::StandardButtons buttons,
                                        QMessageBox::StandardButton defaultButton)
{
    QMessageBox box(iconOf(kind), title, text, buttons, parent);
    box.setObjectName("detailedMessageBox");
    // NoButton leaves the default to Qt.
    if (defaultButton != QMessageBox::NoButton)
        box.setDefaultButton(defaultButton);
    box.setDetailedText(details);
    // The details are what the box is about: they show at once, without a button to find
    // first. Qt's "Show Details..." button is the one button of the action role.
    for (QAbstractButton* button : box.buttons()) {
        if (box.buttonRole(button) == QMessageBox::ActionRole) {
            // Clicking it unfolds the details area as the user's click would, before the box is
            // shown; the loop ends at the first such button.
            button->click();
            break;
        }
    }
    // Taller than Qt's few lines, while the whole box stays on a 600-pixel screen.
    if (QTextEdit* area = box.findChild<QTextEdit*>()) {
        area->setObjectName("detailsText");
        // Without a parent the primary screen is measured; with no screen at all, 600 pixels are
        // assumed.
        const QScreen* screen = parent ? parent->screen() : QGuiApplication::primaryScreen();
        const int height = screen ? screen->availableGeometry().height() : 600;
        // A third of the available height, kept between 100 and 240: a 600-pixel screen gives 200,
        // and a 1080-pixel one gives 360, cut to 240.
        area->setFixedHeight(qBound(100, height / 3, 240));
        // Reached with Tab as well, so that the keyboard can select and copy the list.
        area->setFocusPolicy(Qt::StrongFocus);
    }
    return static_cast<QMessageBox::StandardButton>(box.exec());
}

QMessageBox::StandardButton box(Prompt::Kind kind, QWidget* parent, const QString& title,
                                const QString& text, QMessageBox::StandardButtons buttons,
                                QMessageBox::StandardButton defaultButton,
                                const QString& details = QString())
{
    // With a handler, no window opens at all. The handler's answer, read as an int, is returned as
    // the button, so an answer that is not a number gives 0, which is NoButton.
    if (currentHandler) {
        Prompt::Request request;
        request.kind = kind;
        request.parent = parent;
        request.title = title;
        request.text = text;
        request.details = details;
        request.buttons = buttons;
        request.defaultButton = defaultButton;
        return static_cast<QMessageBox::StandardButton>(currentHandler->answer(request).toInt());
    }
    // Only a non-empty details string takes the hand-built box; withDetails with empty details
    // falls through to the plain static box, as the other four calls do.
    if (!details.isEmpty())
        return detailedBox(kind, parent, title, text, details, buttons, defaultButton);
    switch (kind) {
    case Prompt::Question:
        return QMessageBox::question(parent, title, text, buttons, defaultButton);
    case Prompt::Warning:
        return QMessageBox::warning(parent, title, text, buttons, defaultButton);
    case Prompt::Critical:
        return QMessageBox::critical(parent, title, text, buttons, defaultButton);
    default:
        return QMessageBox::information(parent, title, text, buttons, defaultButton);
    }
}

// Called only after the get functions have checked that currentHandler is set, since it is used
// here without a check. Buttons stay NoButton and text stays empty in these requests.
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

QMessageBox::StandardButton Prompt::withDetails(Kind kind, QWidget* parent, const QString& title,
                                                const QString& text, const QString& details,
                                                QMessageBox::StandardButtons buttons,
                                                QMessageBox::StandardButton defaultButton)
{
    return box(kind, parent, title, text, buttons, defaultButton, details);
}

QString Prompt::getExistingDirectory(QWidget* parent, const QString& caption, const QString& dir,
                                     QFileDialog::Options options)
{
    // The answer is converted with toString, so an answer of another type gives an empty string,
    // the same value Qt's own dialog returns when cancelled.
    if (currentHandler)
        return fileDialog(ExistingDirectory, parent, caption, dir, QString(), options).toString();
    return QFileDialog::getExistingDirectory(parent, caption, dir, options);
}

QString Prompt::getOpenFileName(QWidget* parent, const QString& caption, const QString& dir,
                                const QString& filter, QFileDialog::Options options)
{
    if (currentHandler)
        return fileDialog(OpenFileName, parent, caption, dir, filter, options).toString();
    // The selected-filter output is not asked for.
    return QFileDialog::getOpenFileName(parent, caption, dir, filter, nullptr, options);
}

QStringList Prompt::getOpenFileNames(QWidget* parent, const QString& caption, const QString& dir,
                                     const QString& filter, QFileDialog::Options options)
{
    // An answer that is not a list converts to an empty list.
    if (currentHandler)
        return fileDialog(OpenFileNames, parent, caption, dir, filter, options).toStringList();
    return QFileDialog::getOpenFileNames(parent, caption, dir, filter, nullptr, options);
}

void Prompt::setHandler(Handler* handler)
{
    // The previous handler is simply overwritten, never deleted.
    currentHandler = handler;
}

Prompt::Handler* Prompt::handler()
{
    return currentHandler;
}
