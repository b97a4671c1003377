#pragma once

#include "app/data/Result.h"
#include "db/RecordWriter.h"

#include <QList>
#include <QString>

// The one transaction of an import of many files: begun when the import starts and
// ended once, stored by finish() or undone by cancel(). When the additions are not
// stored after all, the results of the files that went through say so, and why.
class ImportBatch
{
public:
    ImportBatch();
    ImportBatch(const ImportBatch&) = delete;
    ImportBatch& operator=(const ImportBatch&) = delete;

    RecordWriter& records() { return m_records; }
    const RecordWriter& records() const { return m_records; }

    // Why no file can be imported any more (the database could not be opened, or the
    // import has ended); empty while files can be.
    QString closedReason() const;

    template <class R> bool finish(QList<R>& results)
    {
        if (m_finished)
            return true;
        m_finished = true;
        if (!m_transaction)
            return true;
        const Result committed = m_records.commit();
        if (committed)
            return true;
        Result::undoAll(results, Result::databaseFailure("saved", committed.reason));
        return false;
    }

    template <class R> void cancel(QList<R>& results)
    {
        if (m_finished)
            return;
        m_finished = true;
        m_records.rollback();
        Result::undoAll(results, QStringLiteral("The import was cancelled."));
    }

private:
    RecordWriter m_records;
    bool m_transaction = false;
    bool m_finished = false;
};
