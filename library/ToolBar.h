#pragma once

#include <QToolBar>

class QAction;
class QLineEdit;

// The row of buttons under the menu and the search field. It only emits signals.
// Ctrl+F puts the cursor in the search field.
class ToolBar : public QToolBar
{
    Q_OBJECT

public:
    explicit ToolBar(QWidget* parent);

public slots:
    // Empties the search field, which lists every game again.
    void clearSearch();

signals:
    void addGameClicked();
    void importGameClicked();
    void importDatabaseClicked();
    void optionsClicked();
    void searching(QString text);

private:
    QAction* m_addGameAction;
    QAction* m_importGameAction;
    QAction* m_importDatabaseAction;
    QAction* m_settingsAction;
    QLineEdit* m_searchField;
};
