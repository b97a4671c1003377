#include "app/Startup.h"

#include <QApplication>

int main(int argc, char* argv[])
{
#ifdef Q_OS_LINUX
    // NKR paints nothing with OpenGL, yet on X Qt's xcb plugin would load the OpenGL driver
    // at every start: tens of megabytes and a good part of the start-up. A value the user
    // set is kept.
    if (!qEnvironmentVariableIsSet("QT_XCB_GL_INTEGRATION"))
        qputenv("QT_XCB_GL_INTEGRATION", "none");
#endif
    QApplication app(argc, argv);
    Startup::start();
    return app.exec();
}
