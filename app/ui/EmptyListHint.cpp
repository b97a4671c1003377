/*
 * Chooses and paints the hint of an empty list: text picks the message from the row count and
 * search state, and paint draws it in the viewport.
 */
#include "app/ui/EmptyListHint.h"

#include <QAbstractItemView>
#include <QPainter>

QString EmptyListHint::text(int rows, bool filtered, const QString& empty)
{
    if (rows > 0)
        return QString();
    if (filtered)
        return QStringLiteral("Nothing matches the search: clear the search field to see all.");
    return empty;
}

void EmptyListHint::paint(QAbstractItemView* view, const QString& text)
{
    if (text.isEmpty())
        return;
    QWidget* viewport = view->viewport();
    QFont font = view->font();
    font.setItalic(true);
    // Italic and at most 10 points, in a 12-pixel margin; a smaller view font is kept as it is.
    if (font.pointSize() > 10)
        font.setPointSize(10);
    const QRect area = viewport->rect().adjusted(12, 12, -12, -12);
    QPainter painter(viewport);
    painter.setFont(font);
    painter.setPen(view->palette().color(QPalette::Disabled, QPalette::Text));
    painter.drawText(area, Qt::AlignCenter,
                     QFontMetrics(font).elidedText(text, Qt::ElideRight, area.width()));
}
