#include "files/NkrImport.h"

NkrImport::NkrImport()
{
    m_transaction = m_records.begin();
}

NkrImport::~NkrImport()
{
    finish();
}

NkrReadResult NkrImport::importFile(const QString& path)
{
    NkrReadResult result;
    if (!m_records.isReady() || m_finished) {
        result.path = path;
        result.reason = m_records.isReady() ? QStringLiteral("The import had already ended.")
                                            : Result::databaseFailure("opened", m_records.error());
    } else {
        result = NkrFile::addToDatabase(path, m_records);
    }
    m_results.append(result);
    return result;
}

void NkrImport::skip(const QString& path, const QString& reason)
{
    NkrReadResult result;
    result.path = path;
    result.reason = reason;
    m_results.append(result);
}

bool NkrImport::finish()
{
    if (m_finished)
        return true;
    m_finished = true;
    if (!m_transaction || m_records.commit())
        return true;
    Result::undoAll(m_results, Result::databaseFailure("saved", m_records.error()));
    return false;
}

void NkrImport::cancel()
{
    if (m_finished)
        return;
    m_finished = true;
    m_records.rollback();
    Result::undoAll(m_results, QStringLiteral("The import was cancelled."));
}

QStringList NkrImport::skippedLines() const
{
    return Result::failureLines(m_results);
}
