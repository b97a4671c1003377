#pragma once

#include <QToolBar>

class QAction;
class QComboBox;
class QLabel;
class QLineEdit;

// The bar above the cheat list: add, "Save & Quit", enable all and disable all, the sort
// box and the search field.
// It only relays what the user does; the cheat window wires it to the list. Ctrl+F puts
// the cursor in its search field.
class CheatToolbar : public QToolBar
{
    Q_OBJECT

public:
    explicit CheatToolbar(QWidget* parent);

signals:
    void addCheatClicked();
    void saveCheatClicked();
    void enableAllClicked();
    void disableAllClicked();
    void sortChanged(int sort);
    void searching(QString text);

private:
    QAction* m_addAction;
    QAction* m_saveAction;
    QAction* m_enableAllAction;
    QAction* m_disableAllAction;
    QLabel* m_sortLabel;
    QComboBox* m_sortBox;
    QLineEdit* m_searchField;
};
