#include "cheats/CheatToolbar.h"

#include "app/ui/Actions.h"

#include <QAction>
#include <QComboBox>
#include <QFont>
#include <QIcon>
#include <QLabel>
#include <QLineEdit>

CheatToolbar::CheatToolbar(QWidget* parent) : QToolBar(parent)
{
    setObjectName("cheatToolbar");
    setIconSize(QSize(35, 35));

    m_addAction = Actions::create(this, "addCheatAction", ":/icons/add", "Add a cheat");
    // "&&" shows one ampersand: a single one would mark the next letter as a mnemonic.
    m_saveAction = Actions::create(this, "saveCheatAction", ":/icons/save", "Save && Quit");
    m_saveAction->setToolTip("Save & Quit");
    m_enableAllAction = Actions::create(this, "enableAllAction", ":/icons/on", "Enable all");
    m_disableAllAction = Actions::create(this, "disableAllAction", ":/icons/off", "Disable all");
    m_sortLabel = new QLabel("Sort by :", this);
    m_sortBox = new QComboBox(this);
    m_sortBox->setObjectName("sortBox");
    // Never narrower than its longest text, also in a narrow window.
    m_sortBox->setSizeAdjustPolicy(QComboBox::AdjustToContents);
    // The items go in before the signal is connected, so building the bar reports no
    // sort change; index 0 is the order the list starts with.
    m_sortBox->addItem(QIcon(":/icons/a"), "Name (A - Z)");
    m_sortBox->addItem(QIcon(":/icons/z"), "Name (Z-A)");
    m_sortBox->addItem(QIcon(":/icons/on"), "Enabled First");
    m_sortBox->addItem(QIcon(":/icons/off"), "Disabled First");
    m_searchField = Actions::searchField(this, "cheatSearchField", "Search for a cheat");

    addAction(m_addAction);
    addAction(m_saveAction);
    addSeparator();
    addAction(m_enableAllAction);
    addAction(m_disableAllAction);
    addSeparator();
    addWidget(m_sortLabel);
    addWidget(m_sortBox);
    addSeparator();
    addWidget(m_searchField);

    connect(m_addAction, &QAction::triggered, this, &CheatToolbar::addCheatClicked);
    connect(m_saveAction, &QAction::triggered, this, &CheatToolbar::saveCheatClicked);
    connect(m_enableAllAction, &QAction::triggered, this, &CheatToolbar::enableAllClicked);
    connect(m_disableAllAction, &QAction::triggered, this, &CheatToolbar::disableAllClicked);
    connect(m_sortBox, QOverload<int>::of(&QComboBox::currentIndexChanged), this,
            &CheatToolbar::sortChanged);
    connect(m_searchField, &QLineEdit::textChanged, this, &CheatToolbar::searching);
}
