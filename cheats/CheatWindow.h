#pragma once

#include "db/Game.h"

#include <QDialog>

class CheatToolbar;
class CheatView;
class QCloseEvent;
class QVBoxLayout;

// The modal window in which the cheats of one game are managed: the cheat tool bar
// above the cheat list. It remembers its size however the user leaves it.
//
// Leaving it with changes that are not in the cheat file yet (Escape, the title-bar
// button) asks whether to write the file first, so that the work of the session is not
// lost by a slip of the key.
class CheatWindow : public QDialog
{
    Q_OBJECT

public:
    CheatWindow(QWidget* parent, const Game& game);

    // How many of the game's cheats are switched on now.
    int switchedOn() const;

signals:
    // What Save & Quit wrote, for the main window's status bar.
    void writeToStatusbar(QString text);
    // After every change: how many of the game's cheats are switched on.
    void switchedOnChanged(int cheats);

public slots:
    void reject() override;

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    // False when the user chose to stay, or the file asked for could not be written.
    bool mayLeave();
    void storeSize();

    CheatToolbar* m_toolbar;
    CheatView* m_view;
    QVBoxLayout* m_layout;
};
