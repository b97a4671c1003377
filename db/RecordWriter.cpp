#include "db/RecordWriter.h"

#include "db/Database.h"
#include "db/Statements.h"

#include <QSqlError>
#include <QVariant>

namespace {
using Statements::oneLine;
using Statements::text;

const char* const savepointName = "nkr_part";
} // namespace

RecordWriter::RecordWriter()
    : m_db(databaseConnection()), m_gameExists(m_db), m_storedCrc(m_db), m_insertGame(m_db),
      m_cheatExists(m_db), m_insertCheat(m_db), m_cheatsOfGame(m_db), m_setCheatState(m_db),
      m_copyCheat(m_db), m_deleteCheat(m_db)
{
    if (!m_db.isOpen()) {
        fail(m_db.lastError().text());
        return;
    }
    m_ready = prepare(m_gameExists, Statements::gameExists) &&
              prepare(m_storedCrc, Statements::storedCrc) &&
              prepare(m_insertGame, Statements::insertGame) &&
              prepare(m_cheatExists, Statements::cheatExists) &&
              prepare(m_insertCheat, Statements::insertCheat) &&
              prepare(m_cheatsOfGame, Statements::cheatsOfGame) &&
              prepare(m_setCheatState, Statements::setCheatState) &&
              prepare(m_copyCheat, Statements::copyCheat) &&
              prepare(m_deleteCheat, Statements::deleteCheat);
}

RecordWriter::~RecordWriter()
{
    if (m_inTransaction)
        rollback();
}

bool RecordWriter::prepare(QSqlQuery& query, const QString& statement)
{
    query.setForwardOnly(true);
    if (query.prepare(statement))
        return true;
    fail(query.lastError().text());
    return false;
}

void RecordWriter::fail(const QString& what)
{
    if (m_error.isEmpty())
        m_error = what.isEmpty() ? QStringLiteral("unknown database error") : what;
}

bool RecordWriter::statement(const QString& text)
{
    QSqlQuery query(m_db);
    if (query.exec(text))
        return true;
    fail(query.lastError().text());
    return false;
}

bool RecordWriter::begin()
{
    if (!m_ready)
        return false;
    if (!m_db.transaction()) {
        fail(m_db.lastError().text());
        return false;
    }
    m_inTransaction = true;
    m_cutAtBegin = m_cutTexts;
    return true;
}

bool RecordWriter::commit()
{
    if (!m_inTransaction)
        return false;
    // Lookups still positioned on a row would otherwise keep their statements open.
    m_gameExists.finish();
    m_storedCrc.finish();
    m_cheatExists.finish();
    m_cheatsOfGame.finish();
    if (!m_db.commit()) {
        fail(m_db.lastError().text());
        rollback();
        return false;
    }
    m_inTransaction = false;
    return true;
}

void RecordWriter::rollback()
{
    if (!m_inTransaction)
        return;
    m_gameExists.finish();
    m_storedCrc.finish();
    m_cheatExists.finish();
    m_cheatsOfGame.finish();
    m_db.rollback();
    m_inTransaction = false;
    m_cutTexts = m_cutAtBegin;
}

bool RecordWriter::savepoint()
{
    m_cutAtSavepoint = m_cutTexts;
    return m_ready && statement(QStringLiteral("SAVEPOINT ") + savepointName);
}

bool RecordWriter::releaseSavepoint()
{
    return statement(QStringLiteral("RELEASE ") + savepointName);
}

void RecordWriter::rollbackToSavepoint()
{
    m_gameExists.finish();
    m_storedCrc.finish();
    m_cheatExists.finish();
    m_cheatsOfGame.finish();
    QSqlQuery query(m_db);
    // Rolling back to a savepoint keeps it open; release it to close this part.
    query.exec(QStringLiteral("ROLLBACK TO ") + savepointName);
    query.exec(QStringLiteral("RELEASE ") + savepointName);
    m_cutTexts = m_cutAtSavepoint;
}

bool RecordWriter::count(QSqlQuery& query)
{
    if (!query.exec()) {
        fail(query.lastError().text());
        return false;
    }
    const bool found = query.next() && query.value(0).toInt() > 0;
    query.finish();
    return found;
}

bool RecordWriter::run(QSqlQuery& query)
{
    if (query.exec())
        return true;
    fail(query.lastError().text());
    return false;
}

bool RecordWriter::gameExists(const QString& crc)
{
    if (!m_ready)
        return false;
    m_gameExists.bindValue(0, text(crc));
    return count(m_gameExists);
}

QString RecordWriter::storedCrc(const QString& crc)
{
    if (!m_ready || crc.isEmpty())
        return crc;
    m_storedCrc.bindValue(0, text(crc));
    m_storedCrc.bindValue(1, text(crc));
    if (!m_storedCrc.exec()) {
        fail(m_storedCrc.lastError().text());
        return crc;
    }
    const QString stored = m_storedCrc.next() ? m_storedCrc.value(0).toString() : crc;
    m_storedCrc.finish();
    return stored;
}

bool RecordWriter::insertGame(const Game& game)
{
    if (!m_ready)
        return false;
    bool cut = false;
    m_insertGame.bindValue(0, text(oneLine(game.getName(), Statements::nameWidth, &cut)));
    m_insertGame.bindValue(1, text(game.getCrc()));
    if (!run(m_insertGame))
        return false;
    m_cutTexts += cut ? 1 : 0;
    return true;
}

bool RecordWriter::cheatExists(const QString& crc, const QString& lines)
{
    if (!m_ready)
        return false;
    m_cheatExists.bindValue(0, text(crc));
    m_cheatExists.bindValue(1, text(lines));
    return count(m_cheatExists);
}

bool RecordWriter::insertCheat(const Cheat& cheat)
{
    if (!m_ready)
        return false;
    m_insertCheat.bindValue(0, text(cheat.getCrc()));
    bool cut = false;
    m_insertCheat.bindValue(1, text(oneLine(cheat.getDesc(), Statements::titleWidth, &cut)));
    m_insertCheat.bindValue(2, text(cheat.getLines()));
    m_insertCheat.bindValue(3, text(cheat.getStateText()));
    if (!run(m_insertCheat))
        return false;
    m_cutTexts += cut ? 1 : 0;
    return true;
}

QList<Cheat> RecordWriter::cheatsOfGame(const QString& crc)
{
    QList<Cheat> cheats;
    if (!m_ready)
        return cheats;
    m_cheatsOfGame.bindValue(0, text(crc));
    if (!m_cheatsOfGame.exec()) {
        fail(m_cheatsOfGame.lastError().text());
        return cheats;
    }
    while (m_cheatsOfGame.next())
        cheats << Cheat(m_cheatsOfGame.value(2).toUInt(), crc, m_cheatsOfGame.value(0).toString(),
                        m_cheatsOfGame.value(1).toString(),
                        m_cheatsOfGame.value(3).toString() == QLatin1String("x"));
    m_cheatsOfGame.finish();
    return cheats;
}

std::uint32_t RecordWriter::insertedCheatId() const
{
    return m_insertCheat.lastInsertId().toUInt();
}

bool RecordWriter::setCheatState(std::uint32_t id, bool enabled)
{
    if (!m_ready)
        return false;
    m_setCheatState.bindValue(0, enabled ? QStringLiteral("x") : QStringLiteral(""));
    m_setCheatState.bindValue(1, id);
    return run(m_setCheatState);
}

std::uint32_t RecordWriter::moveCheatToEnd(std::uint32_t id)
{
    if (!m_ready)
        return 0;
    m_copyCheat.bindValue(0, id);
    if (!run(m_copyCheat))
        return 0;
    const std::uint32_t moved = m_copyCheat.lastInsertId().toUInt();
    m_deleteCheat.bindValue(0, id);
    return run(m_deleteCheat) ? moved : 0;
}
