#pragma once

#include "db/RowSnapshot.h"

#include <QUndoCommand>
#include <functional>

// One change a user made to the library, on an undo stack: the rows of the games it
// touched before and after. The change itself is made before the command is pushed (it
// may have asked the user, or failed), so the first redo does nothing; later, undo and
// redo put the rows back as they were. after() runs once the rows changed, so that the
// lists show them; failed(reason) when the library refused.
class SnapshotCommand : public QUndoCommand
{
public:
    SnapshotCommand(const QString& text, const RowSnapshot& before, const RowSnapshot& after,
                    std::function<void()> changed, std::function<void(const QString&)> failed);

    void undo() override;
    void redo() override;

private:
    void apply(const RowSnapshot& rows);

    RowSnapshot m_before;
    RowSnapshot m_after;
    std::function<void()> m_changed;
    std::function<void(const QString&)> m_failed;
    bool m_done = true; // the change was made before the command was pushed
};
