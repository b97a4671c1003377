#include "app/data/AppPaths.h"
#include "app/data/CommandLine.h"
#include "app/data/Constants.h"
#include "app/ui/Startup.h"

#include <QApplication>
#include <QCoreApplication>
#include <QStringList>
#include <cstdio>

namespace {
// The user's data folder is named after the program (~/.local/share/NKR and the like). No
// organization name: it would add a second folder level of the same name.
void nameTheProgram()
{
    QCoreApplication::setApplicationName(QStringLiteral("NKR"));
    QCoreApplication::setApplicationVersion(APP_VERSION);
}
} // namespace

int main(int argc, char* argv[])
{
    QStringList arguments;
    for (int i = 1; i < argc; ++i)
        arguments << QString::fromLocal8Bit(argv[i]);
    const CommandLine::Request request = CommandLine::read(arguments);
    if (request != CommandLine::Request::Run) {
        // Printed without a window system: asking for help must work on a console without
        // a display.
        QCoreApplication app(argc, argv);
        nameTheProgram();
        const QString text = request == CommandLine::Request::Help
                                 ? CommandLine::helpText(AppPaths::choice())
                                 : CommandLine::versionText();
        std::fputs(text.toLocal8Bit().constData(), stdout);
        return std::fflush(stdout) == 0 ? 0 : 1;
    }

#ifdef Q_OS_LINUX
    // NKR paints nothing with OpenGL, yet on X Qt's xcb plugin would load the OpenGL driver
    // at every start: tens of megabytes and a good part of the start-up. A value the user
    // set is kept.
    if (!qEnvironmentVariableIsSet("QT_XCB_GL_INTEGRATION"))
        qputenv("QT_XCB_GL_INTEGRATION", "none");
#endif
    QApplication app(argc, argv);
    nameTheProgram();
    // Lets the desktop match the windows with the program's desktop entry and icon.
    QGuiApplication::setDesktopFileName(APP_ID);
    if (!Startup::start())
        return 1;
    return app.exec();
}
