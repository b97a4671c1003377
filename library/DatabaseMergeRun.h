#pragma once

#include "db/DatabaseMerge.h"

#include <functional>

class QWidget;

// "Import a database" from the Games menu: one caution says what the merge does, the
// user chooses the second database, the merge runs in one transaction behind a progress
// dialog (Cancel undoes all of it), and one box says how it went.
class DatabaseMergeRun
{
public:
    // status receives each game and cheat added while the merge runs.
    DatabaseMergeRun(QWidget* parent, std::function<void(const QString&)> status);

    // Asks, then merges. False when nothing was started (another long work runs, or the
    // user stopped at the caution or the file dialog).
    bool run();
    // Whether the library changed in one go: nothing before it can be undone.
    bool merged() const { return m_result.outcome == DatabaseMergeResult::Merged; }
    // Says how it went.
    void tell() const;

private:
    QWidget* m_parent;
    std::function<void(const QString&)> m_status;
    DatabaseMergeResult m_result;
};
