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
        result.skipped = true;
        result.reason = m_records.isReady() ? QStringLiteral("The import had already ended.")
                                            : m_records.error();
    } else {
        result = NkrFile::read(path, m_records);
    }
    m_results.append(result);
    return result;
}

void NkrImport::skip(const QString& path, const QString& reason)
{
    NkrReadResult result;
    result.path = path;
    result.skipped = true;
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
    for (NkrReadResult& result : m_results) {
        if (result.skipped)
            continue;
        result.skipped = true;
        result.reason =
            QStringLiteral("The cheat database could not be saved: ") + m_records.error();
        result.gameAdded = false;
        result.cheatsAdded = 0;
    }
    return false;
}

QString NkrImport::skippedSummary() const
{
    QStringList lines;
    for (const NkrReadResult& result : m_results) {
        if (result.skipped)
            lines << result.path + ": " + result.reason;
    }
    return NkrFile::listForMessage(lines);
}
