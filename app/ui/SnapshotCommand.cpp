#include "app/ui/SnapshotCommand.h"

#include <QUndoStack>

SnapshotCommand::SnapshotCommand(const QString& text, std::function<RowSnapshot()> rows,
                                 std::function<Result()> change, Hooks hooks)
    : QUndoCommand(text), m_rows(std::move(rows)), m_change(std::move(change)),
      m_hooks(std::move(hooks))
{
}

SnapshotCommand* SnapshotCommand::certain(const QString& text, std::function<RowSnapshot()> rows,
                                          std::function<RowSnapshot(const RowSnapshot&)> after,
                                          Hooks hooks)
{
    auto* command = new SnapshotCommand(text, std::move(rows), nullptr, std::move(hooks));
    command->m_afterOf = std::move(after);
    return command;
}

Result SnapshotCommand::push(QUndoStack* stack, SnapshotCommand* command)
{
    Result outcome = Result::failure(QString());
    command->m_outcome = &outcome;
    // The change is made before the stack sees the command: a push first drops the steps
    // the user could still redo, and a change the library refused (or one that changed
    // nothing) must not cost them.
    command->redo();
    if (!stack || command->isObsolete()) {
        delete command;
        return outcome;
    }
    command->m_pushed = true;
    stack->push(command);
    return outcome;
}

void SnapshotCommand::undo()
{
    apply(m_before);
}

void SnapshotCommand::redo()
{
    if (m_pushed) {
        // The stack's own redo on the push: the change is made already.
        m_pushed = false;
        return;
    }
    if (m_made) {
        apply(m_after);
        return;
    }
    m_made = true;
    Result made;
    if (m_afterOf) {
        made = RowSnapshot::change(m_rows, m_afterOf, &m_before, &m_after);
    } else {
        m_before = m_rows();
        made = m_change();
        if (made.ok)
            m_after = m_before.takeAgain();
    }
    // What the change needed (a form's values, the caller's lists) is not kept: later runs
    // only put rows back.
    m_rows = nullptr;
    m_change = nullptr;
    m_afterOf = nullptr;
    if (made.ok) {
        // Rows that could not be read cannot be put back; a change that changed nothing
        // is no step to take back either.
        if (!m_before.isValid() || !m_after.isValid() || m_before == m_after)
            setObsolete(true);
    } else {
        setObsolete(true);
    }
    if (m_outcome)
        *m_outcome = made;
    m_outcome = nullptr;
}

void SnapshotCommand::apply(const RowSnapshot& rows)
{
    const Result restored = rows.restore();
    if (m_hooks.changed)
        m_hooks.changed();
    if (!restored.ok && m_hooks.failed)
        m_hooks.failed(restored.reason);
}
