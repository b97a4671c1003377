/*
 * Builds the row of buttons and the search field. Each button only re-emits its click as a signal
 * for the main window to route, and the field sends its text out on every change.
 */
#include "library/ToolBar.h"

#include "app/ui/Actions.h"

#include <QAction>
#include <QLineEdit>

ToolBar::ToolBar(QWidget* parent) : QToolBar(parent)
{
    setObjectName("toolBar");
    setIconSize(QSize(35, 35));

    m_addGameAction = Actions::create(this, "toolAddGameAction", ":/icons/add_game", "Add a game");
    addAction(m_addGameAction);
    connect(m_addGameAction, &QAction::triggered, this, &ToolBar::addGameClicked);
    m_importGameAction =
        Actions::create(this, "toolImportGameAction", ":/icons/import_game", "Import a game");
    addAction(m_importGameAction);
    connect(m_importGameAction, &QAction::triggered, this, &ToolBar::importGameClicked);
    m_importDatabaseAction =
        Actions::create(this, "toolImportDatabaseAction", ":/icons/import_db", "Import a database");
    addAction(m_importDatabaseAction);
    connect(m_importDatabaseAction, &QAction::triggered, this, &ToolBar::importDatabaseClicked);
    // The separators split the game buttons from Settings, and Settings from the search field.
    addSeparator();
    m_settingsAction = Actions::create(this, "toolSettingsAction", ":/icons/options", "Settings");
    addAction(m_settingsAction);
    connect(m_settingsAction, &QAction::triggered, this, &ToolBar::optionsClicked);
    addSeparator();
    addSeparator();

    m_searchField = Actions::searchField(this, "searchField", "Search for a game or a CRC");
    // textChanged fires on every keystroke, and also when clearSearch empties a field that had
    // text, so clearing sends an empty search as well.
    connect(m_searchField, &QLineEdit::textChanged, this, &ToolBar::searching);
    addWidget(m_searchField);
}

void ToolBar::clearSearch()
{
    m_searchField->clear();
}
