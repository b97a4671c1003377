#pragma once

#include <QWidget>

class QCloseEvent;

// The program's only top-level window.
class MainWindow : public QWidget
{
    Q_OBJECT

public:
    MainWindow();

protected:
    void closeEvent(QCloseEvent* event) override;
};
