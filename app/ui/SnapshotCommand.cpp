#include "app/ui/SnapshotCommand.h"

SnapshotCommand::SnapshotCommand(const QString& text, const RowSnapshot& before,
                                 const RowSnapshot& after, std::function<void()> changed,
                                 std::function<void(const QString&)> failed)
    : QUndoCommand(text), m_before(before), m_after(after), m_changed(std::move(changed)),
      m_failed(std::move(failed))
{
}

void SnapshotCommand::undo()
{
    apply(m_before);
}

void SnapshotCommand::redo()
{
    if (m_done) {
        m_done = false;
        return;
    }
    apply(m_after);
}

void SnapshotCommand::apply(const RowSnapshot& rows)
{
    const Result restored = rows.restore();
    if (m_changed)
        m_changed();
    if (!restored.ok && m_failed)
        m_failed(restored.reason);
}
