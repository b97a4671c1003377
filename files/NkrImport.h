#pragma once

#include "files/ImportBatch.h"
#include "files/NkrFile.h"

#include <QList>
#include <QString>

// One import of .nkr files, chosen in a dialog or dropped on the game list. All files
// are merged in one transaction, which makes an import of many files fast; each file
// is merged whole or, when the database fails partway through it, not at all. The
// additions are visible on the default connection as soon as importFile returns, and
// stored for good by finish().
class NkrImport
{
public:
    NkrImport();
    // Finishes the import if finish() was not called.
    ~NkrImport();
    NkrImport(const NkrImport&) = delete;
    NkrImport& operator=(const NkrImport&) = delete;

    NkrReadResult importFile(const QString& path);
    // Records an item that was not read at all, such as a dropped link to a web page.
    void skip(const QString& path, const QString& reason);
    // Stores the additions. False when that failed: nothing was added then, and the
    // results say so.
    bool finish();
    // Names and titles that were longer than their column and stored cut.
    int cutTexts() const { return m_batch.records().cutTexts(); }
    // Undoes everything this import added, for a user who stopped it: nothing is stored,
    // and the results say so. finish() then does nothing.
    void cancel();

    QList<NkrReadResult> results() const { return m_results; }
    // "<path>: <reason>" for each skipped file, for one message; empty when none was.
    QStringList skippedLines() const;

private:
    ImportBatch m_batch;
    QList<NkrReadResult> m_results;
};
