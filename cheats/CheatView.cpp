#include "cheats/CheatView.h"

#include "app/data/Result.h"
#include "app/ui/Actions.h"
#include "app/ui/EmptyListHint.h"
#include "app/ui/MessageText.h"
#include "app/ui/ModalRun.h"
#include "app/ui/Prompt.h"
#include "app/ui/RowSelection.h"
#include "app/ui/SnapshotCommand.h"
#include "cheats/CheatCommands.h"
#include "cheats/CheatListModel.h"
#include "cheats/CheatStateDelegate.h"
#include "cheats/Cheat_UI.h"
#include "cheats/PnachSave.h"

#include <QAccessible>
#include <QAction>
#include <QContextMenuEvent>
#include <QFont>
#include <QHeaderView>
#include <QIcon>
#include <QKeyEvent>
#include <QMenu>
#include <QSet>
#include <QToolTip>
#include <QUndoStack>
#include <algorithm>

CheatView::CheatView(QWidget* parent, const Game& game) : QTableView(parent), m_game(game)
{
    setObjectName("cheatView");
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setContextMenuPolicy(Qt::CustomContextMenu);
    setAlternatingRowColors(true);
    setFont(QFont("Verdana", 12));
    // A long title is cut short with "...", never wrapped: the state column stays in sight.
    setWordWrap(false);
    setTextElideMode(Qt::ElideRight);
    // Tab switches cheats; the other Tab keys leave the list, as they leave Qt's text
    // editors, instead of walking its cells (see event()).
    setTabKeyNavigation(false);
    setToolTip("Tab or Space: switch the highlighted cheats on or off.\nShift+Tab or Ctrl+Tab: "
               "leave the list.");

    // "&&" shows one ampersand: a single one would mark the next letter as a mnemonic.
    m_saveAction = Actions::create(this, "saveCheatsAction", ":/icons/save", "Save && Quit",
                                   QKeySequence(Qt::CTRL | Qt::Key_S));
    m_saveAction->setToolTip("Save & Quit");
    m_addAction = Actions::create(this, "addAction", ":/icons/add", "Add",
                                  QKeySequence(Qt::CTRL | Qt::Key_N));
    m_editAction =
        Actions::create(this, "editAction", ":/icons/edit", "Edit", QKeySequence(Qt::Key_F2));
    m_deleteAction = Actions::create(this, "deleteAction", ":/icons/del", "Delete",
                                     QKeySequence(Qt::Key_Delete));
    m_switchAction = Actions::create(this, "switchAction", ":/icons/switch", "Enable / Disable",
                                     QKeySequence(Qt::Key_Tab));
    // Only while the list has the keyboard: in the search field Tab moves on and Space is
    // typed.
    m_switchAction->setShortcuts({QKeySequence(Qt::Key_Tab), QKeySequence(Qt::Key_Space)});
    m_switchAction->setShortcutContext(Qt::WidgetShortcut);
    m_menuAction = Actions::create(this, "menuAction", QString(), "Context menu",
                                   QKeySequence(Qt::SHIFT | Qt::Key_F10));
    m_menuAction->setShortcutContext(Qt::WidgetShortcut);
    connect(m_menuAction, &QAction::triggered, this, &CheatView::openMenuAtCurrent);
    m_enableAllAction = Actions::create(this, "enableAllAction", ":/icons/on", "Enable all");
    m_disableAllAction = Actions::create(this, "disableAllAction", ":/icons/off", "Disable all");
    connect(m_saveAction, &QAction::triggered, this, &CheatView::saveCheats);
    connect(m_addAction, &QAction::triggered, this, &CheatView::addCheat);
    connect(m_editAction, &QAction::triggered, this, &CheatView::editCheat);
    connect(m_deleteAction, &QAction::triggered, this, &CheatView::deleteCheat);
    connect(m_switchAction, &QAction::triggered, this, &CheatView::switchCheats);
    connect(m_enableAllAction, &QAction::triggered, this, &CheatView::enableAll);
    connect(m_disableAllAction, &QAction::triggered, this, &CheatView::disableAll);

    // Every change of the list can be taken back: Ctrl+Z, Ctrl+Shift+Z or Ctrl+Y.
    m_undo = new QUndoStack(this);
    m_undoAction = m_undo->createUndoAction(this, "Undo");
    m_undoAction->setObjectName("undoAction");
    m_undoAction->setShortcut(QKeySequence::Undo);
    m_redoAction = m_undo->createRedoAction(this, "Redo");
    m_redoAction->setObjectName("redoAction");
    m_redoAction->setShortcuts(
        {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)});

    m_model = new CheatListModel(this, m_game.getCrc());
    m_model->setObjectName("cheatModel");
    setModel(m_model);

    auto* stateDelegate = new CheatStateDelegate(this);
    setItemDelegateForColumn(CheatListModel::StateColumn, stateDelegate);
    connect(stateDelegate, &CheatStateDelegate::boxClicked, this,
            [this](const QModelIndex& index) { toggleRow(index.row()); });

    refresh(0);

    m_menu = new QMenu(this);
    m_menu->setObjectName("cheatMenu");
    addActions({m_saveAction, m_addAction, m_editAction, m_deleteAction, m_switchAction,
                m_menuAction, m_undoAction, m_redoAction});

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
    // A failed read keeps the cheats listed before (an operation that failed to store
    // reports itself); an empty list says why it is empty.
    const Result read = m_model->reload(sort);
    m_readFailure = read.ok ? QString() : read.reason;
    sizeColumns();
    emit switchedOnChanged(m_model->switchedOn());
}

int CheatView::switchedOn() const
{
    return m_model->switchedOn();
}

void CheatView::sizeColumns()
{
    // The title takes the width the state column leaves: however long a title is, the
    // check boxes stay in sight.
    QHeaderView* header = horizontalHeader();
    if (header->count() > CheatListModel::StateColumn) {
        header->setSectionResizeMode(CheatListModel::DescColumn, QHeaderView::Stretch);
        // The state column shows a check box and its title, whatever the states: sized to
        // fit them once, it is not measured again over a thousand rows after every switch
        // (a column sized to its contents is, on every change of its cells).
        header->setSectionResizeMode(CheatListModel::StateColumn, QHeaderView::Fixed);
        header->resizeSection(CheatListModel::StateColumn, stateColumnWidth());
    }
    // Here rather than in the constructor: its first reload comes through here as well.
    hideColumn(CheatListModel::IdColumn);
    hideColumn(CheatListModel::CrcColumn);
    hideColumn(CheatListModel::LinesColumn);
}

int CheatView::stateColumnWidth() const
{
    // The cells draw a box whatever their stored text says (CheatStateDelegate::sizeHint:
    // the box and a margin), so only the title and the box count.
    const QHeaderView* header = horizontalHeader();
    const int box = style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, this) + 8;
    return qBound(header->minimumSectionSize(),
                  qMax(header->sectionSizeHint(CheatListModel::StateColumn), box),
                  header->maximumSectionSize());
}

bool CheatView::hasUnsavedChanges() const
{
    return m_unsaved || !m_undo->isClean();
}

SnapshotCommand::Hooks CheatView::hooks()
{
    return {[this]() { refresh(m_sortMode); },
            [this](const QString& reason) { Prompt::warning(this, "Fail", reason); }};
}

Result CheatView::push(SnapshotCommand* command)
{
    return SnapshotCommand::push(m_undo, command);
}

void CheatView::addCheat()
{
    // The form stays open until the cheat is stored; the store is a command on this list's
    // stack.
    ModalRun::exec(new Cheat_UI(this, m_game,
                                [this](const Cheat& cheat) {
                                    return push(CheatCommands::add(m_game, cheat, hooks()));
                                }),
                   this);
    refresh(m_sortMode);
}

void CheatView::editCheat()
{
    const QModelIndex current = currentIndex();
    if (!current.isValid())
        return;
    const Cheat cheat = m_model->cheat(current.row());
    const std::uint32_t id = cheat.getId();
    ModalRun::exec(new Cheat_UI(this, m_game, cheat,
                                [this, id](const Cheat& edited) {
                                    return push(CheatCommands::edit(id, edited, hooks()));
                                }),
                   this);
    refresh(m_sortMode);
}

// Read before anything is changed: a reload renumbers the rows.
QList<std::uint32_t> CheatView::selectedIds() const
{
    // From the selected ranges, each a run of whole rows (the list selects rows): asking
    // each row whether it is selected, as selectedRows() does, walks every range again for
    // every row of a game of thousands.
    QVector<int> rows;
    const int lastColumn = m_model->columnCount() - 1;
    const QItemSelection selection = selectionModel()->selection();
    for (const QItemSelectionRange& range : selection) {
        if (!range.isValid())
            continue;
        const bool wholeRows = range.left() == 0 && range.right() == lastColumn;
        for (int row = range.top(); row <= range.bottom(); ++row) {
            if (wholeRows || selectionModel()->isRowSelected(row, QModelIndex()))
                rows.append(row);
        }
    }
    // Ranges may overlap; each row counts once, in list order.
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    QList<std::uint32_t> ids;
    ids.reserve(rows.size());
    for (int row : rows)
        ids.append(m_model->id(row));
    return ids;
}

QList<std::uint32_t> CheatView::targetIds() const
{
    QList<std::uint32_t> ids = selectedIds();
    const QModelIndex current = currentIndex();
    if (ids.isEmpty() && current.isValid())
        ids << m_model->id(current.row());
    return ids;
}

void CheatView::deleteCheat()
{
    const QModelIndex current = currentIndex();
    if (!current.isValid())
        return;
    const QList<std::uint32_t> ids = targetIds();
    // Named, so that the wrong row shows before it is gone.
    const QSet<std::uint32_t> wanted(ids.begin(), ids.end());
    QStringList titles;
    for (int row = 0; row < m_model->rowCount() && titles.size() < ids.size(); ++row) {
        const Cheat cheat = m_model->cheat(row);
        if (wanted.contains(cheat.getId()))
            titles << (cheat.getDesc().isEmpty() ? QStringLiteral("(no title)") : cheat.getDesc());
    }
    if (Prompt::question(this, "Need Confirmation",
                         "Do you really want to delete the cheat(s)\n\n" +
                             MessageText::names(titles),
                         QMessageBox::Yes | QMessageBox::No, QMessageBox::No) != QMessageBox::Yes)
        return;
    const Result stored = push(CheatCommands::remove(ids, hooks()));
    reloadAfter(stored);
    // The row that took the place of the deleted ones is the next to act on.
    restorePlace(current.row(), current.column(), {qMin(current.row(), model()->rowCount() - 1)});
}

void CheatView::switchCheats()
{
    const QModelIndex current = currentIndex();
    if (!current.isValid())
        return;
    // With nothing selected, the row with the cursor: the list opens with the cursor on
    // its first row, and a key that did nothing there would leave the user guessing.
    toggle(targetIds());
}

void CheatView::toggleRow(int row)
{
    if (row < 0 || row >= m_model->rowCount())
        return;
    toggle({m_model->data(m_model->index(row, CheatListModel::IdColumn)).toUInt()});
}

bool CheatView::statesChangeInPlace() const
{
    // Sorted by title, a change of state moves no row: the list changes the states it
    // holds instead of reading every cheat again, and keeps cursor and selection as they
    // are. Sorted by state, the rows must move: the list is read again.
    return m_sortMode == CheatListModel::NameAscending ||
           m_sortMode == CheatListModel::NameDescending;
}

void CheatView::toggle(const QList<std::uint32_t>& ids)
{
    // Each cheat flips on its own: a mixed selection stays mixed, the other way round.
    const Result stored = push(CheatCommands::toggle(m_game.getCrc(), ids, hooks()));
    if (stored && statesChangeInPlace()) {
        m_model->toggleStates(ids);
        emit switchedOnChanged(m_model->switchedOn());
        return;
    }
    // The reload forgets the cursor and the selection: both come back on the same row
    // numbers, so that the keyboard goes on from where it was.
    const QModelIndex current = currentIndex();
    QList<int> selected;
    for (const QModelIndex& row : selectionModel()->selectedRows())
        selected << row.row();
    reloadAfter(stored);
    restorePlace(current.row(), current.isValid() ? current.column() : CheatListModel::DescColumn,
                 selected);
}

void CheatView::restorePlace(int row, int column, const QList<int>& rows)
{
    const int count = model()->rowCount();
    if (row < 0 || count == 0)
        return;
    selectionModel()->setCurrentIndex(model()->index(qMin(row, count - 1), column),
                                      QItemSelectionModel::NoUpdate);
    selectionModel()->select(RowSelection::of(model(), QVector<int>(rows.begin(), rows.end())),
                             QItemSelectionModel::ClearAndSelect);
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
    const Result stored = push(CheatCommands::setAll(m_game.getCrc(), enabled, hooks()));
    if (stored && statesChangeInPlace()) {
        m_model->setAllStates(enabled);
        emit switchedOnChanged(m_model->switchedOn());
    } else {
        reloadAfter(stored);
    }
}

void CheatView::reloadAfter(const Result& stored)
{
    refresh(m_sortMode);
    if (!stored)
        Prompt::warning(this, "Fail", stored.reason);
}

void CheatView::doubleClick(QModelIndex index)
{
    // In the state column the check box takes the clicks; a double-click there is two.
    if (index.isValid() && index.column() != CheatListModel::StateColumn)
        switchCheats();
}

void CheatView::saveCheats()
{
    // When it is not written the window stays open: nothing is lost, and the user can
    // fix what was wrong and press "Save & Quit" again.
    if (writeCheats())
        emit done();
}

bool CheatView::writeCheats()
{
    const PnachSaveOutcome outcome = PnachSave::run(this, m_game, m_undo, hooks());
    if (outcome.tookOver) {
        // A take-over moved files and keeps its own backup: the steps before it can no
        // longer be taken back one by one.
        m_undo->clear();
        m_unsaved = true;
        refresh(m_sortMode);
    } else if (outcome.imported) {
        // Cheats came in from the old file (a step on the stack); they are in the new file
        // only once it is written.
        refresh(m_sortMode);
    }
    if (!outcome.written)
        return false;
    m_undo->setClean();
    m_unsaved = false;
    emit writeToStatusbar(outcome.status);
    return true;
}

bool CheatView::event(QEvent* event)
{
    // The Menu key: the menu of the current row, at that row, not at the mouse.
    if (event->type() == QEvent::ContextMenu &&
        static_cast<QContextMenuEvent*>(event)->reason() == QContextMenuEvent::Keyboard) {
        openMenuAtCurrent();
        return true;
    }
    // Tab flips the selected cheats (the shortcut usually takes the key first); it never
    // moves the cursor to the next column or the keyboard out of the list. Shift+Tab
    // leaves the list backwards, and Ctrl+Tab (Ctrl+Shift+Tab) leaves it either way, as in
    // Qt's text editors, where Tab is typed.
    if (event->type() == QEvent::KeyPress) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->key() == Qt::Key_Tab && key->modifiers() == Qt::NoModifier) {
            switchCheats();
            return true;
        }
        if ((key->key() == Qt::Key_Tab || key->key() == Qt::Key_Backtab) &&
            (key->modifiers() & Qt::ControlModifier)) {
            focusNextPrevChild(key->key() == Qt::Key_Tab &&
                               !(key->modifiers() & Qt::ShiftModifier));
            return true;
        }
    }
    return QTableView::event(event);
}

bool CheatView::viewportEvent(QEvent* event)
{
    // A title cut short by its column shows whole where the pointer rests; elsewhere the
    // list's own tip (its keys) shows.
    if (event->type() == QEvent::ToolTip) {
        const auto* help = static_cast<QHelpEvent*>(event);
        const QModelIndex index = indexAt(help->pos());
#if QT_VERSION >= QT_VERSION_CHECK(6, 0, 0)
        QStyleOptionViewItem option;
        initViewItemOption(&option);
        QAbstractItemDelegate* delegate = itemDelegateForIndex(index);
#else
        QStyleOptionViewItem option = viewOptions();
        QAbstractItemDelegate* delegate = itemDelegate(index);
#endif
        option.rect = visualRect(index);
        if (index.isValid() && index.column() == CheatListModel::DescColumn &&
            delegate->sizeHint(option, index).width() > option.rect.width()) {
            QToolTip::showText(help->globalPos(), index.data().toString(), viewport(), option.rect);
            return true;
        }
    }
    return QTableView::viewportEvent(event);
}

QString CheatView::hintText() const
{
    if (!m_readFailure.isEmpty() && model()->rowCount() == 0)
        return m_readFailure;
    return EmptyListHint::text(model()->rowCount(), m_model->isFiltered(),
                               "No cheats yet: add one (Ctrl+N) or import the game's .pnach "
                               "file (Games menu of the main window).");
}

void CheatView::dataChanged(const QModelIndex& topLeft, const QModelIndex& bottomRight,
                            const QVector<int>& roles)
{
    // States switched in place change the state column alone: only it is drawn again.
    // The table would draw every row in sight, and laying out the titles' text is most of
    // what a paint of the list costs.
    const int state = CheatListModel::StateColumn;
    if (!topLeft.isValid() || topLeft == bottomRight || topLeft.column() != state ||
        bottomRight.column() != state) {
        QTableView::dataChanged(topLeft, bottomRight, roles);
        return;
    }
    if (isVisible())
        viewport()->update(
            QRect(columnViewportPosition(state), 0, columnWidth(state), viewport()->height()));
    if (QAccessible::isActive()) {
        QAccessibleTableModelChangeEvent changed(this,
                                                 QAccessibleTableModelChangeEvent::DataChanged);
        changed.setFirstRow(topLeft.row());
        changed.setFirstColumn(state);
        changed.setLastRow(bottomRight.row());
        changed.setLastColumn(state);
        QAccessible::updateAccessibility(&changed);
    }
}

void CheatView::paintEvent(QPaintEvent* event)
{
    QTableView::paintEvent(event);
    EmptyListHint::paint(this, hintText());
}

void CheatView::openMenuAtCurrent()
{
    const QModelIndex current = currentIndex();
    QPoint point(0, 0);
    if (current.isValid()) {
        scrollTo(current);
        const QRect row = visualRect(current);
        point = QPoint(row.left() + row.height() / 2, row.center().y());
    }
    addContextualMenu(point);
}

void CheatView::addContextualMenu(QPoint point)
{
    const int selected = targetIds().size();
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
    m_menu->addSeparator();
    m_menu->addAction(m_undoAction);
    m_menu->addAction(m_redoAction);
    m_menu->popup(viewport()->mapToGlobal(point));
}
