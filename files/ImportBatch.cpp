#include "files/ImportBatch.h"

ImportBatch::ImportBatch()
{
    // Without a transaction of its own (the database could not be opened, and then no
    // file is imported, or the connection already holds one) each file is still added
    // whole under its savepoint.
    m_transaction = m_records.begin().ok;
}

QString ImportBatch::closedReason() const
{
    if (!m_records.ready())
        return Result::databaseFailure("opened", m_records.ready().reason);
    if (m_finished)
        return QStringLiteral("The import had already ended.");
    return QString();
}
