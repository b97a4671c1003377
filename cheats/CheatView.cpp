#include "cheats/CheatView.h"

#include "app/Actions.h"
#include "app/ModalRun.h"
#include "app/Prompt.h"
#include "app/Result.h"
#include "cheats/CheatListModel.h"
#include "cheats/Cheat_UI.h"
#include "db/Database.h"
#include "library/PnachSave.h"

#include <QAction>
#include <QFont>
#include <QHeaderView>
#include <QIcon>
#include <QMenu>

namespace {
enum Column { IdColumn = 0, CrcColumn = 1, DescColumn = 2, LinesColumn = 3, StateColumn = 4 };
} // namespace

CheatView::CheatView(QWidget* parent, const Game& game) : QTableView(parent), m_game(game)
{
    setObjectName("cheatView");
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setContextMenuPolicy(Qt::CustomContextMenu);
    setAlternatingRowColors(true);
    setFont(QFont("Verdana", 12));

    m_saveAction = Actions::create(this, "saveCheatsAction", ":/icons/save", "Save & Quit",
                                   QKeySequence(Qt::CTRL + Qt::Key_S));
    m_addAction = Actions::create(this, "addAction", ":/icons/add", "Add",
                                  QKeySequence(Qt::CTRL + Qt::Key_N));
    m_editAction =
        Actions::create(this, "editAction", ":/icons/edit", "Edit", QKeySequence(Qt::Key_F2));
    m_deleteAction = Actions::create(this, "deleteAction", ":/icons/del", "Delete",
                                     QKeySequence(Qt::Key_Delete));
    m_switchAction = Actions::create(this, "switchAction", ":/icons/switch", "Enable / Disable",
                                     QKeySequence(Qt::Key_Tab));
    m_enableAllAction = Actions::create(this, "enableAllAction", ":/icons/on", "Enable all");
    m_disableAllAction = Actions::create(this, "disableAllAction", ":/icons/off", "Disable all");
    connect(m_saveAction, &QAction::triggered, this, &CheatView::saveCheats);
    connect(m_addAction, &QAction::triggered, this, &CheatView::addCheat);
    connect(m_editAction, &QAction::triggered, this, &CheatView::editCheat);
    connect(m_deleteAction, &QAction::triggered, this, &CheatView::deleteCheat);
    connect(m_switchAction, &QAction::triggered, this, &CheatView::switchCheats);
    connect(m_enableAllAction, &QAction::triggered, this, &CheatView::enableAll);
    connect(m_disableAllAction, &QAction::triggered, this, &CheatView::disableAll);

    m_model = new CheatListModel(this, m_game.getCrc());
    m_model->setObjectName("cheatModel");
    setModel(m_model);
    hideColumn(IdColumn);
    hideColumn(CrcColumn);
    hideColumn(LinesColumn);

    refresh(0);

    m_menu = new QMenu(this);
    m_menu->setObjectName("cheatMenu");
    addActions({m_saveAction, m_addAction, m_editAction, m_deleteAction, m_switchAction});

    connect(this, &QWidget::customContextMenuRequested, this, &CheatView::addContextualMenu);
    connect(this, &QAbstractItemView::doubleClicked, this, &CheatView::doubleClick);
}

void CheatView::find(QString text)
{
    // Narrows the cheats read by the last reload, in their current order; the search text
    // stays in force for later reloads.
    m_model->setSearchText(text);
    sizeColumns();
}

void CheatView::refresh(int sort)
{
    m_sortMode = sort;
    // A failed read keeps the cheats listed before; an operation that failed to store
    // reports itself.
    m_model->reload(sort);
    sizeColumns();
}

void CheatView::sizeColumns()
{
    resizeColumnsToContents();
    setColumnWidth(DescColumn, columnWidth(DescColumn) + 20);
    setColumnWidth(StateColumn, columnWidth(StateColumn) + 20);
    hideColumn(IdColumn);
    hideColumn(CrcColumn);
    hideColumn(LinesColumn);
}

void CheatView::addCheat()
{
    ModalRun::exec(new Cheat_UI(this, m_game));
    refresh(m_sortMode);
}

void CheatView::editCheat()
{
    const QModelIndex current = currentIndex();
    if (!current.isValid())
        return;
    const Cheat cheat = m_model->cheat(current.row());
    ModalRun::exec(new Cheat_UI(this, m_game, cheat));
    refresh(m_sortMode);
}

// Read before anything is changed: a reload renumbers the rows.
QList<std::uint32_t> CheatView::selectedIds() const
{
    QList<std::uint32_t> ids;
    const QModelIndexList rows = selectionModel()->selectedRows(IdColumn);
    for (const QModelIndex& row : rows)
        ids.append(m_model->data(row).toUInt());
    return ids;
}

void CheatView::deleteCheat()
{
    if (!currentIndex().isValid())
        return;
    if (Prompt::question(this, "Need Confirmation", "Do you really want to delete the cheat(s)",
                         QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
        return;
    reloadAfter(dbDeleteCheats(selectedIds()));
}

void CheatView::switchCheats()
{
    if (!currentIndex().isValid())
        return;
    // Each cheat flips on its own: a mixed selection stays mixed, the other way round.
    reloadAfter(dbToggleCheats(selectedIds()));
}

void CheatView::enableAll()
{
    setAll(true);
}

void CheatView::disableAll()
{
    setAll(false);
}

void CheatView::setAll(bool enabled)
{
    reloadAfter(dbSetAllCheats(m_game.getCrc(), enabled));
}

void CheatView::reloadAfter(bool stored)
{
    // Read before the reload, which asks the database again.
    const QString reason = stored ? QString() : dbLastError();
    refresh(m_sortMode);
    if (!stored)
        Prompt::warning(this, "Fail", Result::databaseFailure("changed", reason));
}

void CheatView::doubleClick(QModelIndex index)
{
    if (index.isValid())
        switchCheats();
}

void CheatView::saveCheats()
{
    // When it is not written the window stays open: nothing is lost, and the user can
    // fix what was wrong and press "Save & Quit" again.
    const PnachSaveOutcome outcome = PnachSave::run(this, m_game);
    if (outcome.imported)
        refresh(m_sortMode);
    if (!outcome.written)
        return;
    emit writeToStatusbar(outcome.status);
    emit done();
}

void CheatView::addContextualMenu(QPoint point)
{
    const int selected = selectionModel()->selectedRows().count();
    m_menu->clear();
    m_menu->addAction(m_saveAction);
    if (selected > 0)
        m_menu->addAction(m_switchAction);
    m_menu->addAction(m_addAction);
    if (selected == 1)
        m_menu->addAction(m_editAction);
    if (selected > 0)
        m_menu->addAction(m_deleteAction);
    m_menu->addSeparator();
    m_menu->addAction(m_enableAllAction);
    m_menu->addAction(m_disableAllAction);
    m_menu->popup(viewport()->mapToGlobal(point));
}
