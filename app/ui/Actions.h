#pragma once

#include <QKeySequence>
#include <QString>

class QAction;
class QLineEdit;
class QObject;
class QWidget;

// The one way menus, tool bars and context menus build their actions and the windows
// their search fields, so that each looks and is found (by object name) the same way.
class Actions
{
public:
    // An action owned by parent: icon is a resource path (":/icons/...") or empty.
    static QAction* create(QObject* parent, const QString& objectName, const QString& icon,
                           const QString& text, const QKeySequence& shortcut = QKeySequence());

    // The search field of a tool bar (a SearchField: Escape clears it), with its Ctrl+F
    // action ("findAction", owned by parent) that puts the cursor in it.
    static QLineEdit* searchField(QWidget* parent, const QString& objectName,
                                  const QString& placeholder);
};
