/*
 * Shows the cheats folder or the last text sent, with the library counts in a permanent label on
 * the right that messages never cover.
 */
#include "library/StatusBar.h"

#include "app/data/Settings.h"
#include "app/ui/SummaryText.h"

#include <QLabel>

StatusBar::StatusBar(QWidget* parent) : QStatusBar(parent)
{
    setObjectName("statusBar");
    QFont font("Arial");
    font.setItalic(true);
    setFont(font);
    m_counts = new QLabel(this);
    m_counts->setObjectName("countsLabel");
    addPermanentWidget(m_counts);
    showDefault();
}

void StatusBar::showCounts(int games, int cheatsOn)
{
    QString text = SummaryText::amount(games, "game", "games");
    // A negative cheatsOn, such as -1 from a database that could not be read, leaves only the
    // games part.
    if (cheatsOn >= 0)
        text += ", " + SummaryText::amount(cheatsOn, "cheat", "cheats") + " switched on";
    m_counts->setText(text);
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
