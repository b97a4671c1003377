#include "library/GameView.h"

#include "app/Actions.h"
#include "app/AppPaths.h"
#include "app/DialogFolders.h"
#include "app/LongWork.h"
#include "app/MessageText.h"
#include "app/ModalRun.h"
#include "app/Prompt.h"
#include "app/Settings.h"
#include "app/SnapshotCommand.h"
#include "app/SummaryText.h"
#include "cheats/CheatWindow.h"
#include "db/Database.h"
#include "files/NkrFile.h"
#include "files/PnachFolder.h"
#include "library/EmptyListHint.h"
#include "library/GameListModel.h"
#include "library/Game_UI.h"
#include "library/ImportRun.h"
#include "library/RowSelection.h"
#include "library/SharedShortcut.h"
#include "library/WriteAll.h"
#include "online/FtpUpload.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QDir>
#include <QDragEnterEvent>
#include <QDragLeaveEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QHeaderView>
#include <QItemSelection>
#include <QMenu>
#include <QMimeData>
#include <QSet>
#include <QSqlQuery>
#include <QStyleOptionHeader>
#include <QTimer>
#include <QToolTip>
#include <QUndoStack>
#include <QUrl>
#include <algorithm>
#include <memory>

namespace {
// "<name> [<crc>]" a line, up to a few, then how many more.
QString namesOf(const QList<Game>& games)
{
    QStringList names;
    for (const Game& game : games)
        names << game.getName() + " [" + game.getCrc() + "]";
    return MessageText::names(names);
}
} // namespace

GameView::GameView(QWidget* parent) : QTableView(parent)
{
    setObjectName("gameView");
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setContextMenuPolicy(Qt::CustomContextMenu);
    setAlternatingRowColors(true);
    setAcceptDrops(true);
    m_undo = new QUndoStack(this);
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
    m_countTimer = new QTimer(this);
    m_countTimer->setObjectName("countTimer");
    m_countTimer->setSingleShot(true);
    m_countTimer->setInterval(0);
    connect(m_countTimer, &QTimer::timeout, this, &GameView::updateCounts);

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
    // Measuring the CRCs in sight also lays the headers out before the paint.
    sizeColumns();
    // The view would lay out the new rows (scroll bar, row numbers) only after the first
    // paint and then paint the list a second time; laid out now, one paint shows it all.
    executeDelayedItemsLayout();
}

void GameView::refresh()
{
    QString current;
    const QStringList selected = selectedCrcs(&current);
    // A failed read keeps the games listed before. Nothing is shown here: a database that
    // cannot be opened has been reported at start-up, and an operation that failed to
    // store reports itself.
    m_model->reload();
    reselect(selected, current, true);
    sizeColumns();
    fixRowNumberWidth();
    scheduleCounts();
}

void GameView::scheduleCounts()
{
    m_countsPending = true;
    if (m_painted)
        m_countTimer->start();
}

void GameView::updateCounts()
{
    m_countsPending = false;
    QSqlQuery query(databaseConnection());
    m_cheatsOn = query.exec("SELECT COUNT(*) FROM `Cheats` WHERE state='x'") && query.next()
                     ? query.value(0).toInt()
                     : -1;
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

void GameView::sizeColumns()
{
    // The CRC column is measured over as many rows as the window can show: the view
    // shows the top of the list after a reload, and before the first show the window
    // already has the size it will open at. Measuring every row would make each keystroke
    // cost time in proportion to the size of the library.
    const int rows = window()->height() / qMax(1, verticalHeader()->minimumSectionSize()) + 1;
    QHeaderView* header = horizontalHeader();
    header->setResizeContentsPrecision(rows);
    // The CRC column is at least as wide as eight of the widest hexadecimal digit, the
    // widest a CRC can be: so it keeps its width from one search to the next, where one
    // that followed the CRCs in sight would lay the list out, and paint it, a second time
    // after each keystroke.
    int digit = 0;
    for (const QChar hex : QStringLiteral("0123456789ABCDEF"))
        digit = qMax(digit, fontMetrics().horizontalAdvance(hex));
    const int margins = 2 * (style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, this) + 1);
    // The name takes the width the CRC leaves: however long a name is, the CRC stays in
    // sight, whole.
    if (header->count() > 1) {
        header->setSectionResizeMode(0, QHeaderView::Stretch);
        header->setSectionResizeMode(1, QHeaderView::Fixed);
        header->resizeSection(
            1,
            qMax(qMax(sizeHintForColumn(1), header->sectionSizeHint(1)), 8 * digit + margins) + 20);
    }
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
    runGameDialog(new Game_UI(this));
}

void GameView::editGame()
{
    Game game;
    if (!currentGame(&game))
        return;
    runGameDialog(new Game_UI(this, game));
}

void GameView::runGameDialog(Game_UI* created)
{
    connect(created, &Game_UI::done, this, &GameView::refresh);
    // The rows of both crcs before and after the dialog stored the game are the change.
    struct Change
    {
        RowSnapshot before;
        QString text;
    };
    auto change = std::make_shared<Change>();
    connect(created, &Game_UI::aboutToStore, this,
            [change](const QString& oldCrc, const QString& crc) {
                QStringList crcs{crc};
                if (!oldCrc.isEmpty() && oldCrc != crc)
                    crcs.prepend(oldCrc);
                change->before = RowSnapshot::take(crcs);
                change->text =
                    oldCrc.isEmpty() ? QStringLiteral("Add game") : QStringLiteral("Edit game");
            });
    connect(created, &Game_UI::done, this,
            [this, change]() { record(change->text, change->before); });
    ModalRun::exec(created, this);
}

void GameView::record(const QString& text, const RowSnapshot& before)
{
    const RowSnapshot after = before.takeAgain();
    if (!before.isValid() || !after.isValid() || before == after)
        return;
    m_undo->push(new SnapshotCommand(
        text, before, after, [this]() { refresh(); },
        [this](const QString& reason) { Prompt::warning(this, "Fail", reason); }));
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
    const QList<Game> games = targetGames();
    // NKR's files of the games would go on running in PCSX2 with no game left in NKR to
    // switch them off: they are moved into the backup folder with the games.
    QStringList files;
    QStringList fileCrcs;
    for (const Game& game : games) {
        const QString path = PnachFolder::fileFor(game.getCrc());
        const PnachFolder::FileState state = PnachFolder::stateOf(path);
        if (state == PnachFolder::FileState::Nkr || state == PnachFolder::FileState::Edited) {
            files << path;
            fileCrcs << game.getCrc();
        }
    }
    // Named, so that a slip of the key (a row other than the one meant) shows before it
    // costs anything.
    QString question = "Do you really want to delete the game(s) ?\n\n" + namesOf(games);
    if (!files.isEmpty())
        question += "\n\nTheir cheat files will be moved into " +
                    QDir::toNativeSeparators(AppPaths::path("/fusion")) +
                    ", so PCSX2 stops running them:\n" + MessageText::list(files);
    if (Prompt::question(this, "Need Confirmation", question, QMessageBox::Yes | QMessageBox::No,
                         QMessageBox::No) != QMessageBox::Yes)
        return;
    QStringList crcs;
    for (const Game& game : games) {
        emit writeToStatusbar("Deleting : " + game.getName());
        crcs << game.getCrc();
    }
    // All the games and their cheats go together, or none of them does.
    const RowSnapshot before = RowSnapshot::take(crcs);
    const bool deleted = dbDeleteGames(crcs);
    if (deleted)
        record(crcs.size() == 1 ? QString("Delete game")
                                : QString("Delete %1 games").arg(crcs.size()),
               before);
    const QString reason = deleted ? QString() : dbLastError();
    QStringList notMoved;
    for (int i = 0; deleted && i < files.size(); ++i) {
        const Result moved = PnachFolder::moveAway(files[i], fileCrcs[i]);
        if (!moved.ok)
            notMoved << files[i] + ": " + moved.reason;
    }
    refresh();
    emit writeToStatusbar("_null");
    if (!deleted)
        Prompt::warning(this, "Fail", Result::databaseFailure("changed", reason));
    else if (!notMoved.isEmpty())
        Prompt::warning(this, "Cheat files left in place",
                        "The games were deleted, but these cheat files could not be moved away; "
                        "PCSX2 still runs them:\n" +
                            MessageText::list(notMoved));
}

void GameView::importGame()
{
    if (LongWork::isRunning())
        return;
    const QStringList paths =
        Prompt::getOpenFileNames(this, "Please choose an .nkr file",
                                 DialogFolders::start(DialogFolders::NkrImport), "*.nkr");
    if (paths.isEmpty())
        return;
    DialogFolders::remember(DialogFolders::NkrImport, paths.first());
    ImportRequest request;
    request.nkrFiles = paths;
    runImport(request, false);
}

QString GameView::pnachStartFolder() const
{
    // PCSX2's own folder holds the files to import, until the user has gone elsewhere.
    return DialogFolders::start(DialogFolders::PnachImport, readPath());
}

void GameView::importPnach()
{
    if (LongWork::isRunning())
        return;
    const QStringList paths =
        Prompt::getOpenFileNames(this, "Please choose .pnach files", pnachStartFolder(), "*.pnach");
    if (paths.isEmpty())
        return;
    DialogFolders::remember(DialogFolders::PnachImport, paths.first());
    ImportRequest request;
    request.pnachPaths = paths;
    runImport(request, false);
}

void GameView::importPnachFolder()
{
    if (LongWork::isRunning())
        return;
    const QString folder =
        Prompt::getExistingDirectory(this, "Please choose a folder of .pnach files",
                                     pnachStartFolder(), QFileDialog::ShowDirsOnly);
    if (folder.isEmpty())
        return;
    DialogFolders::remember(DialogFolders::PnachImport, folder);
    ImportRequest request;
    request.pnachPaths = QStringList{folder};
    runImport(request, false);
}

void GameView::runImport(const ImportRequest& request, bool withStatus)
{
    ImportRun run(this, [this, withStatus](const QString& text) {
        if (withStatus)
            emit writeToStatusbar(text);
    });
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
    const QString folder = Prompt::getExistingDirectory(this, "Please choose a folder",
                                                        DialogFolders::start(DialogFolders::Export),
                                                        QFileDialog::ShowDirsOnly);
    if (folder.isEmpty())
        return;
    DialogFolders::remember(DialogFolders::Export, folder);
    const QList<Game> games = targetGames();
    QList<NkrExportFailure> failures;
    const Result exported =
        NkrFile::exportGames(folder, games, &failures, [this](const Game& game) {
            emit writeToStatusbar("Exporting " + game.getName() + " [" + game.getCrc() + "]" +
                                  " ...");
        });
    emit writeToStatusbar("_null");
    if (!failures.isEmpty()) {
        QString details;
        const QString listed = MessageText::brief(MessageText::exportFailures(failures), &details,
                                                  "Games not exported");
        Prompt::withDetails(Prompt::Critical, this, "Export failed",
                            "These games could not be exported:\n\n" + listed, details);
    }
    Prompt::information(
        this, "Export finished",
        SummaryText::exported(exported.games, exported.cheats, folder, failures.size()) +
            SummaryText::newFormLines(exported.newFormLines));
}

void GameView::uploadGame()
{
    const QList<Game> selected = targetGames();
    if (selected.size() != 1)
        return;
    if (!m_upload) {
        m_upload = new FtpUpload(this);
        connect(m_upload, &FtpUpload::uploadFinished, this, &GameView::uploadFinished);
        connect(m_upload, &FtpUpload::uploadError, this, &GameView::uploadError);
        connect(m_upload, &FtpUpload::uploadProgress, this, &GameView::uploadProgress);
    }
    if (m_upload->isRunning()) {
        Prompt::information(this, "Upload in progress",
                            "An upload is already running.\nPlease wait until it has finished.");
        return;
    }

    // The selected game, or the current one, which is what the user sees highlighted.
    const Game game = selected.first();
    emit writeToStatusbar("Uploading " + game.getName() + " [" + game.getCrc() + "]" + " ...");

    // A scratch file that cannot be written is not sent: an older file of the same name
    // would otherwise go out in its place.
    const QString path = AppPaths::path("/temp/" + FtpUpload::scratchFileName("upload_", ".nkr"));
    const Result written = NkrFile::write(path, game);
    m_uploadNewFormLines = written.newFormLines;
    if (!written.ok || !m_upload->start(path, "/cheats/")) {
        Prompt::critical(this, "Cannot open file",
                         "Cannot open the temp file" +
                             (written.reason.isEmpty() ? "" : "\n" + written.reason));
        emit writeToStatusbar("_null");
    }
}

bool GameView::isUploading() const
{
    return m_upload && m_upload->isRunning();
}

void GameView::stopUpload()
{
    delete m_upload;
    m_upload = nullptr;
    emit writeToStatusbar("_null");
}

void GameView::doubleClick(QModelIndex index)
{
    if (index.row() >= 0 && index.column() >= 0 && index.model())
        manageCheats();
}

void GameView::uploadFinished()
{
    Prompt::information(
        this, "Done",
        "Your game has been sent.\nThank you for participating in the improvement of NKR !" +
            SummaryText::newFormLines(m_uploadNewFormLines));
    emit writeToStatusbar("_null");
}

void GameView::uploadError()
{
    if (m_upload)
        Prompt::warning(this, "An error occured", m_upload->errorMessage());
    emit writeToStatusbar("_null");
}

void GameView::uploadProgress(qint64 actual, qint64 total)
{
    const int percent = FtpUpload::percentage(actual, total);
    if (percent >= 0)
        emit writeToStatusbar("NKR - Uploading...(" + QString::number(percent) + "%)");
}

QString GameView::hintText() const
{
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
    const QList<QUrl> urls = event->mimeData()->urls();
    ImportRequest request;
    for (const QUrl& url : urls) {
        // The URL's own local path: its text without "file:///" is no path on Linux or
        // macOS, and keeps the percent-encoding of spaces and accented letters.
        if (!url.isLocalFile()) {
            if (url.path().endsWith(".nkr", Qt::CaseInsensitive) ||
                url.path().endsWith(".pnach", Qt::CaseInsensitive))
                request.notLocal << url.toDisplayString();
            continue;
        }
        const QString path = url.toLocalFile();
        if (path.endsWith(".nkr", Qt::CaseInsensitive))
            request.nkrFiles << path;
        else if (path.endsWith(".pnach", Qt::CaseInsensitive) || QFileInfo(path).isDir())
            request.pnachPaths << path;
    }
    event->acceptProposedAction();
    // The import runs after the drop has returned: the file manager that started the
    // drag waits until it does, and would look dead as long as the import and its
    // messages last.
    QTimer::singleShot(0, this, [this, request] {
        if (!LongWork::isRunning())
            runImport(request, true);
    });
}
