/*
 * Writes games and cheats to the library through statements prepared once, in the constructor. A
 * connection that is not open, or the first prepare that fails, is kept in m_ready, and each
 * operation that checks it returns that failure. begin(), commit() and rollback() track whether a
 * transaction is open, and one named savepoint divides it into parts. Lookups read their rows and
 * then finish their query, so it is idle when it is bound again. m_cutTexts counts names and
 * titles cut on insert; rolling back a part resets it to the count taken at begin() or
 * savepoint().
 */
#include "db/RecordWriter.h"

#include "db/Database.h"
#include "db/Statements.h"

#include <QSqlError>
#include <QVariant>

namespace {
using Statements::oneLine;
using Statements::text;

// One name serves every part: RELEASE and ROLLBACK TO act on the most recent savepoint of that
// name.
const char* const savepointName = "nkr_part";

// SQLite's reason; never empty, so that a failure always reads as one.
QString reasonOf(const QSqlError& error)
{
    // Trimmed, so an error text made only of blanks also falls back to the fixed wording.
    const QString reason = error.text().trimmed();
    return reason.isEmpty() ? QStringLiteral("unknown database error") : reason;
}

Result failed(const QSqlError& error)
{
    return Result::failure(reasonOf(error));
}

template <class T> ResultOf<T> failedOf(const Result& failure)
{
    return ResultOf<T>::failure(failure);
}
} // namespace

RecordWriter::RecordWriter() : RecordWriter(databaseConnection()) {}

RecordWriter::RecordWriter(const QSqlDatabase& db)
    : m_db(db), m_gameExists(m_db), m_storedCrc(m_db), m_insertGame(m_db), m_cheatExists(m_db),
      m_insertCheat(m_db), m_cheatsOfGame(m_db), m_setCheatState(m_db), m_copyCheat(m_db),
      m_deleteCheat(m_db)
{
    if (!m_db.isOpen()) {
        // A valid but closed connection failed to open, and its error says why; an invalid one was
        // never added, so there is no error to quote.
        m_ready = m_db.isValid() ? failed(m_db.lastError())
                                 : Result::failure(QStringLiteral("the database is not set up"));
        return;
    }
    // Prepared in this order, stopping at the first failure: m_ready then holds that failure and
    // the remaining queries stay unprepared; each operation that runs one of them checks m_ready
    // first.
    const std::pair<QSqlQuery*, const char*> statements[] = {
        {&m_gameExists, Statements::gameExists},       {&m_storedCrc, Statements::storedCrc},
        {&m_insertGame, Statements::insertGame},       {&m_cheatExists, Statements::cheatExists},
        {&m_insertCheat, Statements::insertCheat},     {&m_cheatsOfGame, Statements::cheatsOfGame},
        {&m_setCheatState, Statements::setCheatState}, {&m_copyCheat, Statements::copyCheat},
        {&m_deleteCheat, Statements::deleteCheat},
    };
    for (const auto& statement : statements) {
        m_ready = prepare(*statement.first, statement.second);
        if (!m_ready)
            return;
    }
}

RecordWriter::~RecordWriter()
{
    if (m_inTransaction)
        rollback();
}

Result RecordWriter::prepare(QSqlQuery& query, const QString& statement)
{
    query.setForwardOnly(true);
    return query.prepare(statement) ? Result::success() : failed(query.lastError());
}

Result RecordWriter::statement(const QString& text)
{
    QSqlQuery query(m_db);
    // A one-off statement, not prepared, for the savepoint commands, which bind no values.
    return query.exec(text) ? Result::success() : failed(query.lastError());
}

void RecordWriter::finishLookups()
{
    // Lookups still positioned on a row would otherwise keep their statements open.
    m_gameExists.finish();
    m_storedCrc.finish();
    m_cheatExists.finish();
    m_cheatsOfGame.finish();
}

Result RecordWriter::begin()
{
    if (!m_ready)
        return m_ready;
    // A failed begin leaves m_inTransaction false, so commit() refuses to run.
    if (!m_db.transaction())
        return failed(m_db.lastError());
    m_inTransaction = true;
    // The count at begin is what rollback() restores: with 3 texts cut before begin() and 2 more
    // inside the transaction, a rollback brings cutTexts() back to 3.
    m_cutAtBegin = m_cutTexts;
    return Result::success();
}

Result RecordWriter::commit()
{
    if (!m_inTransaction)
        return Result::failure(QStringLiteral("no transaction was begun"));
    finishLookups();
    if (!m_db.commit()) {
        // The commit's error is taken before rollback() runs more statements on the connection;
        // the rollback then clears m_inTransaction so the writer can begin again.
        const Result failure = failed(m_db.lastError());
        rollback();
        return failure;
    }
    m_inTransaction = false;
    return Result::success();
}

void RecordWriter::rollback()
{
    // With nothing begun there is nothing to undo, so both the destructor and a failed commit can
    // call this.
    if (!m_inTransaction)
        return;
    finishLookups();
    m_db.rollback();
    m_inTransaction = false;
    m_cutTexts = m_cutAtBegin;
}

Result RecordWriter::savepoint()
{
    if (!m_ready)
        return m_ready;
    // Taken before the savepoint: with 5 texts cut, then 2 more inside the part,
    // rollbackToSavepoint() brings the count back to 5.
    m_cutAtSavepoint = m_cutTexts;
    return statement(QStringLiteral("SAVEPOINT ") + savepointName);
}

Result RecordWriter::releaseSavepoint()
{
    return statement(QStringLiteral("RELEASE ") + savepointName);
}

void RecordWriter::rollbackToSavepoint()
{
    // The lookups are finished first, so none of them is left mid-read across the rollback.
    finishLookups();
    QSqlQuery query(m_db);
    // Rolling back to a savepoint keeps it open; release it to close this part.
    query.exec(QStringLiteral("ROLLBACK TO ") + savepointName);
    query.exec(QStringLiteral("RELEASE ") + savepointName);
    m_cutTexts = m_cutAtSavepoint;
}

ResultOf<bool> RecordWriter::count(QSqlQuery& query)
{
    if (!query.exec())
        return failedOf<bool>(failed(query.lastError()));
    // The first column of the first row must be above zero; no row at all reads as not found.
    const bool found = query.next() && query.value(0).toInt() > 0;
    // A step that failed reads as no row: only the error tells it from "none".
    const bool readAll = !query.lastError().isValid();
    const Result failure = readAll ? Result::success() : failed(query.lastError());
    // Finished whether or not the read worked, so the query can be bound again.
    query.finish();
    return readAll ? ResultOf<bool>::success(found) : failedOf<bool>(failure);
}

Result RecordWriter::run(QSqlQuery& query)
{
    return query.exec() ? Result::success() : failed(query.lastError());
}

ResultOf<bool> RecordWriter::gameExists(const QString& crc)
{
    if (!m_ready)
        return failedOf<bool>(m_ready);
    m_gameExists.bindValue(0, text(crc));
    return count(m_gameExists);
}

ResultOf<QString> RecordWriter::storedCrc(const QString& crc)
{
    if (!m_ready)
        return failedOf<QString>(m_ready);
    // An empty crc comes back as it is, without a query.
    if (crc.isEmpty())
        return ResultOf<QString>::success(crc);
    // The same crc fills both of the statement's placeholders.
    m_storedCrc.bindValue(0, text(crc));
    m_storedCrc.bindValue(1, text(crc));
    if (!m_storedCrc.exec())
        return failedOf<QString>(failed(m_storedCrc.lastError()));
    // The first row's crc when there is one, else crc unchanged.
    const QString stored = m_storedCrc.next() ? m_storedCrc.value(0).toString() : crc;
    const bool readAll = !m_storedCrc.lastError().isValid();
    const Result failure = readAll ? Result::success() : failed(m_storedCrc.lastError());
    m_storedCrc.finish();
    return readAll ? ResultOf<QString>::success(stored) : failedOf<QString>(failure);
}

Result RecordWriter::insertGame(const Game& game)
{
    if (!m_ready)
        return m_ready;
    bool cut = false;
    // oneLine keeps the name to one line within nameWidth and sets cut when it shortened it; the
    // cut is counted only once the insert has run.
    m_insertGame.bindValue(0, text(oneLine(game.getName(), Statements::nameWidth, &cut)));
    m_insertGame.bindValue(1, text(game.getCrc()));
    const Result ran = run(m_insertGame);
    if (ran)
        m_cutTexts += cut ? 1 : 0;
    return ran;
}

ResultOf<bool> RecordWriter::cheatExists(const QString& crc, const QString& lines)
{
    if (!m_ready)
        return failedOf<bool>(m_ready);
    m_cheatExists.bindValue(0, text(crc));
    m_cheatExists.bindValue(1, text(lines));
    return count(m_cheatExists);
}

ResultOf<std::uint32_t> RecordWriter::insertCheat(const Cheat& cheat)
{
    if (!m_ready)
        return failedOf<std::uint32_t>(m_ready);
    m_insertCheat.bindValue(0, text(cheat.getCrc()));
    bool cut = false;
    m_insertCheat.bindValue(1, text(oneLine(cheat.getDesc(), Statements::titleWidth, &cut)));
    // Code lines are stored exactly as given, never cut.
    m_insertCheat.bindValue(2, text(cheat.getLines()));
    m_insertCheat.bindValue(3, text(cheat.getStateText()));
    const Result ran = run(m_insertCheat);
    if (!ran)
        return failedOf<std::uint32_t>(ran);
    m_cutTexts += cut ? 1 : 0;
    // The id that SQLite gave the new row.
    return ResultOf<std::uint32_t>::success(m_insertCheat.lastInsertId().toUInt());
}

ResultOf<QList<Cheat>> RecordWriter::cheatsOfGame(const QString& crc)
{
    if (!m_ready)
        return failedOf<QList<Cheat>>(m_ready);
    m_cheatsOfGame.bindValue(0, text(crc));
    if (!m_cheatsOfGame.exec())
        return failedOf<QList<Cheat>>(failed(m_cheatsOfGame.lastError()));
    QList<Cheat> cheats;
    // Columns as in LibraryReader::cheatsOfGame: desc, lines, id, state, with "x" meaning enabled.
    while (m_cheatsOfGame.next())
        cheats << Cheat(m_cheatsOfGame.value(2).toUInt(), crc, m_cheatsOfGame.value(0).toString(),
                        m_cheatsOfGame.value(1).toString(),
                        m_cheatsOfGame.value(3).toString() == QLatin1String("x"));
    // Matching against part of a game's cheats would add the others a second time.
    const bool readAll = !m_cheatsOfGame.lastError().isValid();
    const Result failure = readAll ? Result::success() : failed(m_cheatsOfGame.lastError());
    m_cheatsOfGame.finish();
    return readAll ? ResultOf<QList<Cheat>>::success(std::move(cheats))
                   : failedOf<QList<Cheat>>(failure);
}

Result RecordWriter::setCheatState(std::uint32_t id, bool enabled)
{
    if (!m_ready)
        return m_ready;
    // "x" for enabled and the empty text for disabled: the state that the enabled-cheat reads
    // select on.
    m_setCheatState.bindValue(0, enabled ? QStringLiteral("x") : QStringLiteral(""));
    m_setCheatState.bindValue(1, id);
    return run(m_setCheatState);
}

ResultOf<std::uint32_t> RecordWriter::moveCheatToEnd(std::uint32_t id)
{
    if (!m_ready)
        return failedOf<std::uint32_t>(m_ready);
    // The copy runs first and its id is read before the old row is deleted; if the delete fails,
    // the failure is returned instead of the new id.
    m_copyCheat.bindValue(0, id);
    const Result copied = run(m_copyCheat);
    if (!copied)
        return failedOf<std::uint32_t>(copied);
    const std::uint32_t moved = m_copyCheat.lastInsertId().toUInt();
    m_deleteCheat.bindValue(0, id);
    const Result deleted = run(m_deleteCheat);
    if (!deleted)
        return failedOf<std::uint32_t>(deleted);
    return ResultOf<std::uint32_t>::success(moved);
}
