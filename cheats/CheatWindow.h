#pragma once

#include "db/Game.h"

#include <QDialog>

class CheatToolbar;
class CheatView;
class QCloseEvent;
class QVBoxLayout;

// The modal window in which the cheats of one game are managed: the cheat tool bar
// above the cheat list. It remembers its size when the user closes it.
class CheatWindow : public QDialog
{
    Q_OBJECT

public:
    CheatWindow(QWidget* parent, const Game& game);

signals:
    // What Save & Quit wrote, for the main window's status bar.
    void writeToStatusbar(QString text);

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    CheatToolbar* m_toolbar;
    CheatView* m_view;
    QVBoxLayout* m_layout;
};
