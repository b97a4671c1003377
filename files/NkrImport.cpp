#include "files/NkrImport.h"

NkrImport::NkrImport() = default;

NkrImport::~NkrImport()
{
    finish();
}

NkrReadResult NkrImport::importFile(const QString& path)
{
    NkrReadResult result;
    const QString closed = m_batch.closedReason();
    if (!closed.isEmpty()) {
        result.path = path;
        result.reason = closed;
    } else {
        result = NkrFile::addToDatabase(path, m_batch.records());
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
    return m_batch.finish(m_results);
}

void NkrImport::cancel()
{
    m_batch.cancel(m_results);
}

QStringList NkrImport::skippedLines() const
{
    return Result::failureLines(m_results);
}
