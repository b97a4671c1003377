#pragma once

#include <QStatusBar>

class QLabel;

// The line at the bottom: the cheats folder by default, or the last text sent to it; on
// the right, how many games the library holds and how many cheats are switched on.
class StatusBar : public QStatusBar
{
    Q_OBJECT

public:
    explicit StatusBar(QWidget* parent);

public slots:
    // "_null" restores the folder line; any other text stays until the next one.
    void write(QString text);
    // cheatsOn -1: not known (the database could not be read), only the games are told.
    void showCounts(int games, int cheatsOn);

private:
    void showDefault();

    QLabel* m_counts;
};
