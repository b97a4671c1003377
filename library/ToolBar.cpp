#include "library/ToolBar.h"

#include <QAction>
#include <QLineEdit>

ToolBar::ToolBar(QWidget* parent) : QToolBar(parent)
{
    setObjectName("toolBar");
    setIconSize(QSize(35, 35));

    m_addGameAction = addAction(QIcon(":/icons/add_game"), "Add a game");
    m_addGameAction->setObjectName("toolAddGameAction");
    connect(m_addGameAction, &QAction::triggered, this, &ToolBar::addGameClicked);
    m_importGameAction = addAction(QIcon(":/icons/import_game"), "Import a game");
    m_importGameAction->setObjectName("toolImportGameAction");
    connect(m_importGameAction, &QAction::triggered, this, &ToolBar::importGameClicked);
    m_importDatabaseAction = addAction(QIcon(":/icons/import_db"), "Import a database");
    m_importDatabaseAction->setObjectName("toolImportDatabaseAction");
    connect(m_importDatabaseAction, &QAction::triggered, this, &ToolBar::importDatabaseClicked);
    addSeparator();
    m_settingsAction = addAction(QIcon(":/icons/options"), "Settings");
    m_settingsAction->setObjectName("toolSettingsAction");
    connect(m_settingsAction, &QAction::triggered, this, &ToolBar::optionsClicked);
    addSeparator();
    addSeparator();

    m_searchField = new QLineEdit(this);
    m_searchField->setObjectName("searchField");
    m_searchField->setMaximumWidth(350);
    m_searchField->setFont(QFont("arial", 14, -1, true));
    m_searchField->setStyleSheet("border-radius:5px; border: 2px solid black;padding:3px;");
    m_searchField->setPlaceholderText("Search for a game or a CRC");
    connect(m_searchField, &QLineEdit::textChanged, this, &ToolBar::searching);
    addWidget(m_searchField);
}
