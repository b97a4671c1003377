/*
 * While it holds text, this line edit takes Escape away from the window's shortcuts and clears
 * itself; once empty, it lets Escape through.
 */
#include "app/ui/SearchField.h"

#include <QKeyEvent>

SearchField::SearchField(QWidget* parent) : QLineEdit(parent)
{
    setClearButtonEnabled(true);
}

bool SearchField::event(QEvent* event)
{
    // Before any shortcut of the window sees the key.
    if (event->type() == QEvent::ShortcutOverride && !text().isEmpty() &&
        static_cast<QKeyEvent*>(event)->matches(QKeySequence::Cancel)) {
        // Accepting the override delivers Escape to keyPressEvent as a key press instead of firing
        // a window shortcut.
        event->accept();
        return true;
    }
    return QLineEdit::event(event);
}

void SearchField::keyPressEvent(QKeyEvent* event)
{
    if (event->matches(QKeySequence::Cancel) && !text().isEmpty()) {
        clear();
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}
