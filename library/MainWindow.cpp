#include "library/MainWindow.h"

#include "app/Constants.h"
#include "app/Settings.h"
#include "app/WorkingFolders.h"

#include <QCloseEvent>
#include <QIcon>

MainWindow::MainWindow() : QWidget(nullptr)
{
    setObjectName("mainWindow");
    setWindowTitle("NKR - Kaliberon. v" + APP_VERSION + " By " + AUTHOR_NAME);
    setWindowIcon(QIcon(":/icons/nkr"));
    resize(readResolution(0).toWindowSize());
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    if (event->type() == QEvent::Close)
        writeResolution(0, Resolution::fromSize(size()));
    removeTempFolder();
    event->accept();
}
