#include "app/Constants.h"
#include "app/Startup.h"

#include <QApplication>
#include <QCoreApplication>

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
    QApplication app(argc, argv);
    nameTheProgram();
    // Lets the desktop match the windows with the program's desktop entry and icon.
    QGuiApplication::setDesktopFileName(APP_ID);
    if (!Startup::start())
        return 1;
    return app.exec();
}
