/*
 * Reads the library's games either on the calling thread (reload) or on a worker thread
 * (readInBackground), orders and indexes them in readSorted, and hands them to setSorted. A
 * background read lives in a Reading shared with its thread. The thread's finished signal, queued
 * back to this object's thread, calls listRead, which waits, takes the Reading over, lists the
 * games and emits readFinished. m_readNumber tags each read, so the end of a read that was dropped
 * or replaced lists nothing.
 */
#include "library/GameListModel.h"

#include "db/LibraryReader.h"
#include "db/ReadConnection.h"

#include <QSet>
#include <QThread>

// Owned by m_reading, while the thread's lambda holds a raw pointer to it: listRead and
// dropReading both wait for the thread before letting it go.
struct GameListModel::Reading
{
    std::unique_ptr<QThread> thread;
    ResultOf<Sorted> read; // written by the thread, read once it has finished
    int cheatsOn = -1;     // likewise
};

GameListModel::GameListModel(QObject* parent) : SearchableTableModel<Game>(parent) {}

GameListModel::~GameListModel()
{
    dropReading();
}

ResultOf<GameListModel::Sorted> GameListModel::readSorted(LibraryReader& reader)
{
    const ResultOf<QVector<Game>> read = reader.gameList();
    if (!read)
        return ResultOf<Sorted>::failure(read);
    return ResultOf<Sorted>::success(sorted(
        read.value, [](const Game& game) { return game.getName(); },
        [](const Game& left, const Game& right, int byLocale) {
            // A nonzero locale comparison decides alone; only names the locale calls equal fall
            // through.
            if (byLocale != 0)
                return byLocale < 0;
            // Names the locale holds equal ("Okami", "okami") keep a fixed order.
            if (left.getName() != right.getName())
                return left.getName() < right.getName();
            return left.getCrc() < right.getCrc();
        },
        [](SearchIndex& index, const Game& game) {
            // Name and CRC both go into the index, so a search text matches either one.
            index.addText(game.getName());
            index.addText(game.getCrc());
        }));
}

Result GameListModel::reload()
{
    dropReading();
    // A finished signal still queued from the read dropped above now finds the number changed and
    // lists nothing.
    ++m_readNumber;
    LibraryReader reader;
    ResultOf<Sorted> read = readSorted(reader);
    // On failure setSorted is not reached, so the games listed before stay.
    if (!read)
        return read;
    setSorted(std::move(read.value));
    return Result::success();
}

void GameListModel::readInBackground()
{
    dropReading();
    const int number = ++m_readNumber;
    // Emptied before the thread starts, so the old list's memory is freed before the new one is
    // built.
    setSorted(Sorted());
    m_reading = std::make_unique<Reading>();
    Reading* reading = m_reading.get();
    // Looked up on this thread and captured by value; the thread opens its own connection to it.
    const QString file = ReadConnection::libraryFile();
    reading->thread.reset(QThread::create([reading, file] {
        ReadConnection connection(file);
        LibraryReader reader(connection.database());
        reading->read = readSorted(reader);
        // Counting them reads every cheat: on a large library as long a pause as any,
        // taken here rather than on the window's thread.
        const ResultOf<int> cheatsOn = reader.enabledCheatCount();
        reading->cheatsOn = cheatsOn ? cheatsOn.value : -1;
    }));
    // Queued to this thread: the list changes only where the window paints it.
    connect(reading->thread.get(), &QThread::finished, this, [this, number] {
        // With read 3 begun and then reload raising the number to 4, read 3's signal finds 3 != 4
        // and does nothing; a read already listed by finishReading leaves m_reading null.
        if (number == m_readNumber && m_reading)
            listRead();
    });
    reading->thread->start();
}

void GameListModel::finishReading()
{
    if (m_reading)
        listRead();
}

void GameListModel::listRead()
{
    // Called from finishReading, the thread may still be running: waiting makes read and cheatsOn
    // complete.
    m_reading->thread->wait();
    // Taken out before the emit, so isReading is already false for readFinished's slots; the
    // Reading is freed on return.
    const std::unique_ptr<Reading> reading = std::move(m_reading);
    if (reading->read)
        setSorted(std::move(reading->read.value));
    emit readFinished(reading->read, reading->cheatsOn);
}

void GameListModel::dropReading()
{
    if (!m_reading)
        return;
    // Waiting before the reset keeps the thread from writing into a freed Reading.
    m_reading->thread->wait();
    m_reading.reset();
}

Game GameListModel::game(int row) const
{
    // A row out of range gives a default-constructed Game.
    if (row < 0 || row >= rowCount())
        return Game();
    return listed(row);
}

QVector<int> GameListModel::rowsOf(const QStringList& crcs) const
{
    QVector<int> rows;
    if (crcs.isEmpty())
        return rows;
    // A few CRCs (the usual selection) are compared directly; more go through a set.
    const bool few = crcs.size() <= 4;
    const QSet<QString> wanted = few ? QSet<QString>() : QSet<QString>(crcs.begin(), crcs.end());
    const QVector<Game>& games = entries();
    for (int position = 0; position < games.size(); ++position) {
        const QString crc = games.at(position).getCrc();
        if (few ? !crcs.contains(crc) : !wanted.contains(crc))
            continue;
        // A game the search hides has row -1 and is left out.
        const int row = rowOfEntry(position);
        if (row >= 0)
            rows.append(row);
    }
    return rows;
}

QStringList GameListModel::allCrcs() const
{
    QStringList crcs;
    crcs.reserve(entries().size());
    for (const Game& game : entries())
        crcs << game.getCrc();
    return crcs;
}

int GameListModel::columnCount(const QModelIndex& parent) const
{
    // The list is flat: child indexes have no columns.
    return parent.isValid() ? 0 : 2;
}

QVariant GameListModel::data(const QModelIndex& index, int role) const
{
    if (!index.isValid() || index.row() >= rowCount() || index.column() > CrcColumn ||
        (role != Qt::DisplayRole && role != Qt::EditRole))
        return QVariant();
    const Game& game = listed(index.row());
    return index.column() == NameColumn ? game.getName() : game.getCrc();
}

QVariant GameListModel::headerData(int section, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && (role == Qt::DisplayRole || role == Qt::EditRole)) {
        if (section == NameColumn)
            return QStringLiteral("Name");
        if (section == CrcColumn)
            return QStringLiteral("CRC");
    }
    // Until setRowNumberSize is called the size is invalid and the base class answers.
    if (orientation == Qt::Vertical && role == Qt::SizeHintRole && m_rowNumberSize.isValid())
        return m_rowNumberSize;
    return QAbstractTableModel::headerData(section, orientation, role);
}
