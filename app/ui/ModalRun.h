#pragma once

class QDialog;
class QWidget;

// The one way the program runs a dialog modally. The run is guarded: a dialog may end
// itself by deleting itself, or go with its parent while its loop runs, and is only
// deleted here when it is still there afterwards.
class ModalRun
{
public:
    // Runs dialog, deletes it, and returns its result (QDialog::Rejected when the
    // dialog went away during the run). Afterwards the keyboard goes to keyboardAfter,
    // or by default back to where it was, and its window is active again.
    static int exec(QDialog* dialog, QWidget* keyboardAfter = nullptr);
};
