#pragma once

#include <QObject>

class QAction;

// The menu bar and the game list both carry Ctrl+N and Ctrl+I for the same two
// operations. Qt treats two actions with one key in one window as ambiguous and then
// triggers neither; it does hand the ambiguous key press to exactly one of them, though.
// Installed on each of the actions that share a key, this lets whichever action receives
// that press trigger, so the key starts its operation exactly once.
class SharedShortcut : public QObject
{
    Q_OBJECT

public:
    // The filter becomes a child of the action and dies with it.
    static void install(QAction* action);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    explicit SharedShortcut(QAction* action);
};
