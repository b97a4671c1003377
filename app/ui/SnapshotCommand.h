#pragma once

#include "app/data/Result.h"
#include "db/RowSnapshot.h"

#include <QUndoCommand>
#include <functional>

class QUndoStack;

// One change a user makes to the library, on an undo stack. Its first redo makes the
// change, after reading the rows it touches; the rows before and after are then the
// change: undo puts the ones before back, a later redo the ones after. A change the
// library refused, or one that changed nothing, leaves nothing to take back: the command
// makes itself obsolete and the stack drops it at once.
class SnapshotCommand : public QUndoCommand
{
public:
    // What the list does after an undo or redo changed the rows (reads them again), and how
    // it tells that the library refused one.
    struct Hooks
    {
        std::function<void()> changed;
        std::function<void(const QString&)> failed;
    };

    // rows() reads the rows change() touches, just before it runs; change() runs once.
    SnapshotCommand(const QString& text, std::function<RowSnapshot()> rows,
                    std::function<Result()> change, Hooks hooks = {});
    // A change whose outcome is certain (switching states): after(before) says what the
    // rows read by rows() become, and the change stores just that, in the transaction
    // that read them (RowSnapshot::change). Nothing is read again after it.
    static SnapshotCommand* certain(const QString& text, std::function<RowSnapshot()> rows,
                                    std::function<RowSnapshot(const RowSnapshot&)> after,
                                    Hooks hooks = {});

    // Makes the change and, when it changed rows, pushes command onto stack; says how the
    // change went. The command is the stack's (or gone) afterwards. A refused change leaves
    // the stack as it was, redo steps included. Without a stack (a dialog used on its own)
    // the change is made and nothing is kept to undo.
    static Result push(QUndoStack* stack, SnapshotCommand* command);

    void undo() override;
    void redo() override;

private:
    void apply(const RowSnapshot& rows);

    std::function<RowSnapshot()> m_rows;
    std::function<Result()> m_change;
    std::function<RowSnapshot(const RowSnapshot&)> m_afterOf;
    Hooks m_hooks;
    RowSnapshot m_before;
    RowSnapshot m_after;
    bool m_made = false;
    bool m_pushed = false;       // made by push(), which hands it to the stack next
    Result* m_outcome = nullptr; // where the first redo says how the change went
};
