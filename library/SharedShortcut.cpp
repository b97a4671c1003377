/*
 * An event filter that lets an action with a shared key still fire when Qt finds that key
 * ambiguous.
 */
#include "library/SharedShortcut.h"

#include <QAction>
#include <QShortcutEvent>

SharedShortcut::SharedShortcut(QAction* action) : QObject(action) {}

void SharedShortcut::install(QAction* action)
{
    action->installEventFilter(new SharedShortcut(action));
}

bool SharedShortcut::eventFilter(QObject* watched, QEvent* event)
{
    // Only ambiguous shortcuts on enabled actions are taken and consumed; everything else passes
    // on unchanged.
    if (event->type() == QEvent::Shortcut && static_cast<QShortcutEvent*>(event)->isAmbiguous()) {
        if (QAction* action = qobject_cast<QAction*>(watched)) {
            if (action->isEnabled()) {
                action->trigger();
                return true;
            }
        }
    }
    return QObject::eventFilter(watched, event);
}
