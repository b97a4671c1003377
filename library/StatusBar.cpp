#include "library/StatusBar.h"

#include "app/Settings.h"

StatusBar::StatusBar(QWidget* parent) : QStatusBar(parent)
{
    setObjectName("statusBar");
    QFont font("Arial");
    font.setItalic(true);
    setFont(font);
    showDefault();
}

void StatusBar::write(QString text)
{
    if (text == QLatin1String("_null"))
        showDefault();
    else
        showMessage(text, 0);
}

void StatusBar::showDefault()
{
    // Read again each time: the folder may have been changed in the settings meanwhile.
    showMessage("Your PCSX2 Cheats folder is:      " + readPath(), 0);
}
