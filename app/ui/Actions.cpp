/*
 * Two factories for the windows: create makes an action owned by parent, with an optional icon and
 * shortcut, and searchField builds a styled SearchField with a Ctrl+F action that focuses it.
 */
#include "app/ui/Actions.h"

#include "app/ui/SearchField.h"

#include <QAction>
#include <QFont>
#include <QIcon>
#include <QLineEdit>

QAction* Actions::create(QObject* parent, const QString& objectName, const QString& icon,
                         const QString& text, const QKeySequence& shortcut)
{
    // An empty icon path gives a null QIcon rather than one loaded from an empty name.
    QAction* action = new QAction(icon.isEmpty() ? QIcon() : QIcon(icon), text, parent);
    action->setObjectName(objectName);
    if (!shortcut.isEmpty())
        action->setShortcut(shortcut);
    return action;
}

QLineEdit* Actions::searchField(QWidget* parent, const QString& objectName,
                                const QString& placeholder)
{
    QLineEdit* field = new SearchField(parent);
    field->setObjectName(objectName);
    field->setPlaceholderText(placeholder);
    field->setMaximumWidth(350);
    field->setFont(QFont("arial", 14, -1, true));
    field->setStyleSheet("border-radius:5px; border: 2px solid black;padding:3px;");
    // Ctrl+F anywhere in the window: the cursor goes to the search field, its text
    // selected so that typing replaces it.
    QAction* find =
        create(parent, "findAction", QString(), "Search", QKeySequence(Qt::CTRL | Qt::Key_F));
    // A QAction's default shortcut context is its window, so Ctrl+F works wherever the focus is
    // within the field's window.
    field->addAction(find);
    QObject::connect(find, &QAction::triggered, field, [field] {
        field->setFocus(Qt::ShortcutFocusReason);
        field->selectAll();
    });
    return field;
}
