/*
 * Paints the hint straight onto the view's viewport, in italics and the disabled text colour,
 * centred inside a 12-pixel border and elided to that width.
 */
#include "library/EmptyListHint.h"

#include <QAbstractItemView>
#include <QPainter>

void EmptyListHint::paint(QAbstractItemView* view, const QString& text)
{
    if (text.isEmpty())
        return;
    QWidget* viewport = view->viewport();
    QFont font = view->font();
    font.setItalic(true);
    // Only caps the size: a 12-point font becomes 10, and an 8-point one stays 8.
    if (font.pointSize() > 10)
        font.setPointSize(10);
    const QRect area = viewport->rect().adjusted(12, 12, -12, -12);
    QPainter painter(viewport);
    painter.setFont(font);
    painter.setPen(view->palette().color(QPalette::Disabled, QPalette::Text));
    painter.drawText(area, Qt::AlignCenter,
                     QFontMetrics(font).elidedText(text, Qt::ElideRight, area.width()));
}
