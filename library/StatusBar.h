#pragma once

#include <QStatusBar>

// The line at the bottom: the cheats folder by default, or the last text sent to it.
class StatusBar : public QStatusBar
{
    Q_OBJECT

public:
    explicit StatusBar(QWidget* parent);

public slots:
    // "_null" restores the folder line; any other text stays until the next one.
    void write(QString text);

private:
    void showDefault();
};
