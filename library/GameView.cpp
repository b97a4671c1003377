#include "library/GameView.h"

#include "app/ui/Actions.h"
#include "app/ui/EmptyListHint.h"
#include "app/ui/LongWork.h"
#include "app/ui/ModalRun.h"
#include "app/ui/Prompt.h"
#include "app/ui/RowSelection.h"
#include "app/ui/SnapshotCommand.h"
#include "cheats/CheatWindow.h"
#include "db/Database.h"
#include "db/LibraryReader.h"
#include "library/GameCommands.h"
#include "library/GameDelete.h"
#include "library/GameExport.h"
#include "library/GameListDelegate.h"
#include "library/GameListModel.h"
#include "library/GameUpload.h"
#include "library/Game_UI.h"
#include "library/ImportRun.h"
#include "library/SharedShortcut.h"
#include "library/WriteAll.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QDragEnterEvent>
#include <QDragLeaveEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QHeaderView>
#include <QItemSelection>
#include <QLoggingCategory>
#include <QMenu>
#include <QMimeData>
#include <QProgressBar>
#include <QSet>
#include <QStyleOptionHeader>
#include <QTimer>
#include <QToolTip>
#include <QUndoStack>
#include <algorithm>
#include <memory>
#include <tuple>

// Says when a read in the background has listed the games (off unless asked for through
// QT_LOGGING_RULES="nkr.gamelist.debug=true"): the benchmark times the start up to it.
Q_LOGGING_CATEGORY(gameListLog, "nkr.gamelist", QtWarningMsg)

GameView::GameView(QWidget* parent, FirstRead firstRead) : QTableView(parent)
{
    setObjectName("gameView");
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setContextMenuPolicy(Qt::CustomContextMenu);
    setAlternatingRowColors(true);
    setAcceptDrops(true);
    m_undo = new QUndoStack(this);
    m_upload = new GameUpload(this, [this](const QString& text) { emit writeToStatusbar(text); });
    setFont(QFont("Verdana", 12));
    // A long name is cut short with "...", never wrapped: the CRC stays in sight.
    setWordWrap(false);
    setTextElideMode(Qt::ElideRight);

    struct Entry
    {
        QAction*& action;
        const char* name;
        const char* icon;
        const char* text;
        QKeySequence shortcut;
        void (GameView::*slot)();
    };
    // name, icon, text, shortcut: the order Actions::create takes them in.
    const Entry entries[] = {
        {m_manageAction, "manageAction", ":/icons/manage", "Manage", QKeySequence(Qt::Key_Enter),
         &GameView::manageCheats},
        {m_addAction, "addAction", ":/icons/add", "Add", QKeySequence(Qt::CTRL | Qt::Key_N),
         &GameView::addGame},
        {m_editAction, "editAction", ":/icons/edit", "Edit", QKeySequence(Qt::Key_F2),
         &GameView::editGame},
        {m_deleteAction, "deleteAction", ":/icons/del", "Delete", QKeySequence(Qt::Key_Delete),
         &GameView::deleteGame},
        {m_importAction, "importAction", ":/icons/down", "Import",
         QKeySequence(Qt::CTRL | Qt::Key_I), &GameView::importGame},
        {m_exportAction, "exportAction", ":/icons/up", "Export", QKeySequence(Qt::CTRL | Qt::Key_E),
         &GameView::exportGame},
        {m_uploadAction, "uploadAction", ":/icons/upload", "Upload",
         QKeySequence(Qt::CTRL | Qt::Key_U), &GameView::uploadGame},
    };
    for (const Entry& entry : entries) {
        entry.action = Actions::create(this, entry.name, entry.icon, entry.text, entry.shortcut);
        connect(entry.action, &QAction::triggered, this, entry.slot);
    }
    // Beside "Import" in the context menu; no keys of their own.
    m_importPnachAction =
        Actions::create(this, "importPnachAction", ":/icons/down", "Import .pnach files");
    m_importPnachFolderAction = Actions::create(this, "importPnachFolderAction", ":/icons/folder",
                                                "Import a .pnach folder");
    connect(m_importPnachAction, &QAction::triggered, this, &GameView::importPnach);
    connect(m_importPnachFolderAction, &QAction::triggered, this, &GameView::importPnachFolder);
    // Return opens the cheats as well as the keypad's Enter.
    m_manageAction->setShortcuts({QKeySequence(Qt::Key_Enter), QKeySequence(Qt::Key_Return)});
    // The menu bar carries these two keys as well.
    SharedShortcut::install(m_addAction);
    SharedShortcut::install(m_importAction);
    // The keyboard's way to the context menu besides the Menu key (which Qt turns into a
    // context menu event of its own): only while the list has the keyboard.
    m_menuAction = Actions::create(this, "menuAction", QString(), "Context menu",
                                   QKeySequence(Qt::SHIFT | Qt::Key_F10));
    m_menuAction->setShortcutContext(Qt::WidgetShortcut);
    connect(m_menuAction, &QAction::triggered, this, &GameView::openMenuAtCurrent);

    m_model = new GameListModel(this);
    m_model->setObjectName("gameModel");
    setModel(m_model);
    setItemDelegate(new GameListDelegate(this));
    // Moves under the "Reading the library..." hint while the games are read in the
    // background: a large library takes a second or more after a merge.
    m_readingBar = new QProgressBar(viewport());
    m_readingBar->setObjectName("readingBar");
    m_readingBar->setRange(0, 0);
    m_readingBar->setTextVisible(false);
    m_readingBar->setFixedSize(160, 10);
    m_readingBar->hide();
    m_countTimer = new QTimer(this);
    m_countTimer->setObjectName("countTimer");
    m_countTimer->setSingleShot(true);
    m_countTimer->setInterval(0);
    connect(m_countTimer, &QTimer::timeout, this, &GameView::updateCounts);
    connect(m_model, &GameListModel::readFinished, this, [this](const Result& read, int cheatsOn) {
        m_readingBar->hide();
        listRead(read, m_selectedBeforeRead, m_currentBeforeRead, cheatsOn);
        qCDebug(gameListLog, "listed %d games", m_model->gameCount());
    });

    if (firstRead == FirstRead::InBackground)
        refreshInBackground();
    else
        refresh();

    m_contextMenu = new QMenu(this);
    m_contextMenu->setObjectName("gameContextMenu");
    for (const Entry& entry : entries)
        addAction(entry.action);
    addAction(m_menuAction);

    connect(this, &GameView::customContextMenuRequested, this, &GameView::addContextualMenu);
    connect(this, &GameView::doubleClicked, this, &GameView::doubleClick);
}

bool GameView::currentGame(Game* game) const
{
    const QModelIndex index = selectionModel() ? selectionModel()->currentIndex() : QModelIndex();
    if (index.row() < 0 || index.column() < 0 || index.model() != m_model ||
        index.row() >= m_model->rowCount())
        return false;
    *game = m_model->game(index.row());
    return true;
}

void GameView::find(QString text)
{
    // Each keystroke in the search field lands here: a search in memory, the selection
    // carried over and the column sizing, without the database. The games stay the same
    // between keystrokes, so the selected ones are followed by their place in the list.
    const QModelIndex currentIndex = selectionModel()->currentIndex();
    const int current = currentIndex.isValid() ? m_model->gameOn(currentIndex.row()) : -1;
    QVector<int> selected;
    for (const QModelIndex& row : selectionModel()->selectedRows(0))
        selected << m_model->gameOn(row.row());
    std::sort(selected.begin(), selected.end());
    m_model->setSearchText(text);
    // Rows keep the order of the games.
    QVector<int> rows;
    for (const int game : selected) {
        const int row = m_model->rowOfGame(game);
        if (row >= 0)
            rows << row;
    }
    // The list stays where the user is looking while the search narrows it.
    reselectRows(rows, current < 0 ? -1 : m_model->rowOfGame(current), false);
    // The columns keep their widths: a search shows no CRC the last read did not size
    // the column for (see sizeColumns), and measuring the ones in sight would lay out
    // their texts once more than the paint does.
    sizeColumns(false);
    // The headers, too, would lay out their new sections only after the first paint, and
    // have the list painted again: asking their length lays them out now.
    std::ignore = verticalHeader()->length();
    std::ignore = horizontalHeader()->length();
    // The view would lay out the new rows (scroll bar, row numbers) only after the first
    // paint and then paint the list a second time; laid out now, one paint shows it all.
    executeDelayedItemsLayout();
}

void GameView::refresh()
{
    QString current;
    const QStringList selected = selectedCrcs(&current);
    // A read under way in the background goes unused.
    m_readingBar->hide();
    const Result read = m_model->reload();
    listRead(read, selected, current);
}

void GameView::refreshInBackground()
{
    m_selectedBeforeRead = selectedCrcs(&m_currentBeforeRead);
    m_readFailure.clear();
    m_model->readInBackground();
    placeReadingBar();
    m_readingBar->show();
}

void GameView::placeReadingBar()
{
    // Centred, a line below the hint, which is painted in the middle of the list.
    const QRect area = viewport()->rect();
    m_readingBar->move(area.center().x() - m_readingBar->width() / 2,
                       area.center().y() + fontMetrics().height());
}

void GameView::resizeEvent(QResizeEvent* event)
{
    QTableView::resizeEvent(event);
    placeReadingBar();
}

void GameView::listRead(const Result& read, const QStringList& selected, const QString& current,
                        int cheatsOn)
{
    // A failed read keeps the games listed before (an operation that failed to store
    // reports itself); the status bar says the list may be out of date, and an empty
    // list says why it is empty.
    m_readFailure = read.ok ? QString() : read.reason;
    if (!read.ok)
        emit writeToStatusbar(read.reason);
    reselect(selected, current, true);
    sizeColumns(true);
    fixRowNumberWidth();
    if (!read.ok || cheatsOn == CheatsOnUnknown) {
        scheduleCounts();
        return;
    }
    // Counted with the read: nothing to read again.
    m_countsPending = false;
    m_countTimer->stop();
    m_cheatsOn = cheatsOn;
    emit countsChanged(m_model->gameCount(), m_cheatsOn);
}

void GameView::scheduleCounts()
{
    m_countsPending = true;
    if (m_painted)
        m_countTimer->start();
}

void GameView::updateCounts()
{
    // The counts follow the games listed: the read under way schedules them again.
    if (m_model->isReading())
        return;
    m_countsPending = false;
    const ResultOf<int> enabled = LibraryReader().enabledCheatCount();
    m_cheatsOn = enabled ? enabled.value : -1;
    emit countsChanged(m_model->gameCount(), m_cheatsOn);
}

void GameView::fixRowNumberWidth()
{
    // The row numbers are as wide as the last number of the whole library, however few
    // rows a search lists: a column that narrowed with the list would move every row
    // sideways and paint the list again on each keystroke. Measured in bold, as the
    // current row's number is shown.
    QHeaderView* header = verticalHeader();
    QFont font = header->font();
    font.setBold(true);
    QStyleOptionHeader option;
    option.initFrom(header);
    option.orientation = Qt::Vertical;
    option.fontMetrics = QFontMetrics(font);
    option.text = QString::number(qMax(1, m_model->gameCount()));
    const QSize size =
        header->style()->sizeFromContents(QStyle::CT_HeaderSection, &option, QSize(), header);
    header->setMinimumWidth(size.width());
    m_model->setRowNumberSize(size);
}

QStringList GameView::selectedCrcs(QString* current) const
{
    const QModelIndex index = selectionModel()->currentIndex();
    *current = index.isValid() ? m_model->game(index.row()).getCrc() : QString();
    QStringList crcs;
    for (const Game& game : selectedGames())
        crcs << game.getCrc();
    return crcs;
}

QList<Game> GameView::selectedGames() const
{
    QList<Game> games;
    const QModelIndexList rows = selectionModel()->selectedRows(0);
    for (const QModelIndex& row : rows)
        games << m_model->game(row.row());
    return games;
}

QList<Game> GameView::targetGames() const
{
    QList<Game> games = selectedGames();
    Game current;
    if (games.isEmpty() && currentGame(&current))
        games << current;
    return games;
}

void GameView::reselect(const QStringList& crcs, const QString& current, bool scrollToCurrent)
{
    if (crcs.isEmpty() && current.isEmpty())
        return;
    const QVector<int> currentRow = current.isEmpty() ? QVector<int>() : m_model->rowsOf({current});
    reselectRows(m_model->rowsOf(crcs), currentRow.isEmpty() ? -1 : currentRow.first(),
                 scrollToCurrent);
}

void GameView::reselectRows(const QVector<int>& rows, int currentRow, bool scrollToCurrent)
{
    const QItemSelection selection = RowSelection::of(m_model, rows);
    if (!selection.isEmpty())
        selectionModel()->select(selection, QItemSelectionModel::Select);
    if (currentRow < 0)
        return;
    const bool scrolls = hasAutoScroll();
    setAutoScroll(scrollToCurrent);
    selectionModel()->setCurrentIndex(m_model->index(currentRow, 0), QItemSelectionModel::NoUpdate);
    setAutoScroll(scrolls);
}

void GameView::sizeColumns(bool measureCrcs)
{
    QHeaderView* header = horizontalHeader();
    if (header->count() < 2)
        return;
    if (measureCrcs || m_crcWidth < 0) {
        // The CRC column is measured over as many rows as the window can show: the view
        // shows the top of the list after a reload, and before the first show the window
        // already has the size it will open at. Measuring every row would make each
        // keystroke cost time in proportion to the size of the library.
        const int rows = window()->height() / qMax(1, verticalHeader()->minimumSectionSize()) + 1;
        header->setResizeContentsPrecision(rows);
        // The CRC column is at least as wide as eight of the widest hexadecimal digit, the
        // widest a CRC can be: so it keeps its width from one search to the next, where one
        // that followed the CRCs in sight would lay the list out, and paint it, a second
        // time after each keystroke.
        int digit = 0;
        for (const QChar hex : QStringLiteral("0123456789ABCDEF"))
            digit = qMax(digit, fontMetrics().horizontalAdvance(hex));
        const int margins =
            2 * (style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1);
        m_crcWidth =
            qMax(qMax(sizeHintForColumn(1), header->sectionSizeHint(1)), 8 * digit + margins) + 20;
    }
    // A reset of the list gives the header its sections anew: the widths are set again
    // each time. The name takes the width the CRC leaves: however long a name is, the CRC
    // stays in sight, whole.
    header->setSectionResizeMode(0, QHeaderView::Stretch);
    header->setSectionResizeMode(1, QHeaderView::Fixed);
    header->resizeSection(1, m_crcWidth);
}

void GameView::manageCheats()
{
    Game game;
    if (!currentGame(&game))
        return;
    CheatWindow* window = new CheatWindow(this, game);
    // What Save & Quit wrote stays in the status bar after the window has gone.
    connect(window, &CheatWindow::writeToStatusbar, this, &GameView::writeToStatusbar);
    // The count of switched-on cheats follows each change, from the game's cheats the
    // window holds anyway; it is read again from the database once the window is gone.
    const int others = m_cheatsOn >= 0 ? m_cheatsOn - window->switchedOn() : -1;
    connect(window, &CheatWindow::switchedOnChanged, this, [this, others](int cheats) {
        if (others < 0)
            return;
        m_cheatsOn = others + cheats;
        emit countsChanged(m_model->gameCount(), m_cheatsOn);
    });
    ModalRun::exec(window, this);
    scheduleCounts();
}

void GameView::addGame()
{
    runGameDialog(new Game_UI(this, [this](const Game& game) {
        return SnapshotCommand::push(m_undo, GameCommands::add(game, hooks()));
    }));
}

void GameView::editGame()
{
    Game game;
    if (!currentGame(&game))
        return;
    runGameDialog(new Game_UI(this, game, [this, oldCrc = game.getCrc()](const Game& edited) {
        return SnapshotCommand::push(m_undo, GameCommands::edit(oldCrc, edited, hooks()));
    }));
}

void GameView::runGameDialog(Game_UI* created)
{
    connect(created, &Game_UI::done, this, &GameView::refresh);
    ModalRun::exec(created, this);
}

SnapshotCommand::Hooks GameView::hooks()
{
    return {[this]() { refresh(); },
            [this](const QString& reason) { Prompt::warning(this, "Fail", reason); }};
}

void GameView::forgetEdits()
{
    m_undo->clear();
}

void GameView::deleteGame()
{
    Game current;
    if (!currentGame(&current))
        return;
    GameDelete(this, m_undo, hooks(), [this](const QString& text) {
        emit writeToStatusbar(text);
    }).run(targetGames());
}

void GameView::importGame()
{
    if (LongWork::isRunning())
        return;
    // Nothing chosen: nothing to say, and the steps to undo stay.
    const ImportRequest request = ImportRun::chooseNkrFiles(this);
    if (!request.isEmpty())
        runImport(request, false);
}

void GameView::importPnach()
{
    if (LongWork::isRunning())
        return;
    // Nothing chosen: nothing to say, and the steps to undo stay.
    const ImportRequest request = ImportRun::choosePnachFiles(this);
    if (!request.isEmpty())
        runImport(request, false);
}

void GameView::importPnachFolder()
{
    if (LongWork::isRunning())
        return;
    // Nothing chosen: nothing to say, and the steps to undo stay.
    const ImportRequest request = ImportRun::choosePnachFolder(this);
    if (!request.isEmpty())
        runImport(request, false);
}

void GameView::runImport(const ImportRequest& request, bool withStatus)
{
    ImportRun run(this, [this, withStatus](const QString& text) {
        if (withStatus)
            emit writeToStatusbar(text);
    });
    m_model->finishReading();
    const QStringList before = m_model->allCrcs();
    run.run(request);
    // An import of many files is not one step to take back; it keeps nothing to undo.
    forgetEdits();
    if (withStatus)
        emit writeToStatusbar("_null");
    // One reload for all files: a reload after every file would only cost time
    // (seconds for a thousand files on a large library).
    refresh();
    const QSet<QString> known(before.begin(), before.end());
    QStringList added;
    for (const QString& crc : m_model->allCrcs()) {
        if (!known.contains(crc))
            added << crc;
    }
    if (!added.isEmpty())
        showAdded(added);
    run.tell();
}

void GameView::showAdded(const QStringList& crcs)
{
    // A search typed before the import would hide what it brought.
    if (m_model->isFiltered() && m_model->rowsOf(crcs).size() < crcs.size()) {
        emit searchCleared();
        if (m_model->isFiltered())
            find(QString());
    }
    const QVector<int> rows = m_model->rowsOf(crcs);
    if (rows.isEmpty())
        return;
    const QModelIndex first = m_model->index(rows.first(), 0);
    selectionModel()->setCurrentIndex(first, QItemSelectionModel::ClearAndSelect |
                                                 QItemSelectionModel::Rows);
    scrollTo(first);
}

void GameView::writeAll()
{
    if (LongWork::isRunning())
        return;
    if (WriteAll::run(this)) {
        forgetEdits();
        refresh();
    }
}

void GameView::exportGame()
{
    Game current;
    if (!currentGame(&current))
        return;
    GameExport::run(this, targetGames(),
                    [this](const QString& text) { emit writeToStatusbar(text); });
}

void GameView::uploadGame()
{
    // The selected game, or the current one, which is what the user sees highlighted.
    const QList<Game> selected = targetGames();
    if (selected.size() != 1)
        return;
    m_upload->start(selected.first());
}

bool GameView::isUploading() const
{
    return m_upload->isRunning();
}

void GameView::stopUpload()
{
    m_upload->stop();
}

void GameView::doubleClick(QModelIndex index)
{
    if (index.row() >= 0 && index.column() >= 0 && index.model())
        manageCheats();
}

void GameView::uploadFinished()
{
    m_upload->finished();
}

void GameView::uploadError()
{
    m_upload->failed();
}

void GameView::uploadProgress(qint64 actual, qint64 total)
{
    m_upload->progress(actual, total);
}

QString GameView::hintText() const
{
    if (m_model->isReading())
        return "Reading the library...";
    if (!m_readFailure.isEmpty() && model()->rowCount() == 0)
        return m_readFailure;
    return EmptyListHint::text(
        model()->rowCount(), m_model->isFiltered(),
        "No games yet: add one (Ctrl+N) or import .nkr / .pnach files (Games menu).");
}

void GameView::paintEvent(QPaintEvent* event)
{
    QTableView::paintEvent(event);
    EmptyListHint::paint(this, hintText());
    m_painted = true;
    if (m_countsPending && !m_countTimer->isActive())
        m_countTimer->start();
}

bool GameView::viewportEvent(QEvent* event)
{
    // A name cut short by its column shows whole, with its CRC, where the pointer rests.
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
        if (index.isValid() && index.column() == GameListModel::NameColumn &&
            delegate->sizeHint(option, index).width() > option.rect.width()) {
            const Game game = m_model->game(index.row());
            QToolTip::showText(help->globalPos(), game.getName() + " [" + game.getCrc() + "]",
                               viewport(), option.rect);
        } else {
            QToolTip::hideText();
        }
        return true;
    }
    return QTableView::viewportEvent(event);
}

bool GameView::event(QEvent* event)
{
    // The Menu key: the menu of the current row, at that row, not at the mouse.
    if (event->type() == QEvent::ContextMenu &&
        static_cast<QContextMenuEvent*>(event)->reason() == QContextMenuEvent::Keyboard) {
        openMenuAtCurrent();
        return true;
    }
    return QTableView::event(event);
}

void GameView::openMenuAtCurrent()
{
    const QModelIndex current = selectionModel()->currentIndex();
    QPoint point(0, 0);
    if (current.isValid()) {
        scrollTo(current);
        const QRect row = visualRect(current);
        point = QPoint(row.left() + row.height() / 2, row.center().y());
    }
    addContextualMenu(point);
}

void GameView::addContextualMenu(QPoint point)
{
    const int selected = targetGames().size();
    for (QAction* action :
         {m_manageAction, m_addAction, m_editAction, m_deleteAction, m_importAction,
          m_importPnachAction, m_importPnachFolderAction, m_exportAction, m_uploadAction})
        m_contextMenu->removeAction(action);
    if (selected == 0)
        m_contextMenu->addActions(
            {m_addAction, m_importAction, m_importPnachAction, m_importPnachFolderAction});
    else if (selected == 1)
        m_contextMenu->addActions({m_manageAction, m_addAction, m_editAction, m_deleteAction,
                                   m_importAction, m_importPnachAction, m_importPnachFolderAction,
                                   m_exportAction, m_uploadAction});
    else
        m_contextMenu->addActions({m_addAction, m_deleteAction, m_importAction, m_importPnachAction,
                                   m_importPnachFolderAction, m_exportAction});
    m_contextMenu->popup(viewport()->mapToGlobal(point));
}

void GameView::importOneFile(QString path)
{
    if (LongWork::isRunning())
        return;
    ImportRequest request;
    request.nkrFiles = QStringList{path};
    runImport(request, false);
}

void GameView::dragEnterEvent(QDragEnterEvent* event)
{
    // One import at a time.
    if (event->mimeData()->hasUrls() && !LongWork::isRunning())
        event->acceptProposedAction();
    else
        event->ignore();
}

void GameView::dragMoveEvent(QDragMoveEvent* event)
{
    event->acceptProposedAction();
}

void GameView::dragLeaveEvent(QDragLeaveEvent* event)
{
    event->accept();
}

void GameView::dropEvent(QDropEvent* event)
{
    const ImportRequest request = ImportRun::dropped(event->mimeData()->urls());
    event->acceptProposedAction();
    // The import runs after the drop has returned: the file manager that started the
    // drag waits until it does, and would look dead as long as the import and its
    // messages last.
    QTimer::singleShot(0, this, [this, request] {
        if (!LongWork::isRunning())
            runImport(request, true);
    });
}
