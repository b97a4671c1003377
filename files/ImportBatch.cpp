#include "files/ImportBatch.h"

ImportBatch::ImportBatch()
{
    m_transaction = m_records.begin();
}

QString ImportBatch::closedReason() const
{
    if (!m_records.isReady())
        return Result::databaseFailure("opened", m_records.error());
    if (m_finished)
        return QStringLiteral("The import had already ended.");
    return QString();
}
