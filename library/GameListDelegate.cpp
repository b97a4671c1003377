/*
 * Paints a game list row as one line of text and leaves rows with an icon or check box to
 * QStyledItemDelegate. It draws the style's item panel and picks the pen by the enabled, active
 * and selected states. It lays out the text with QTextLayout inside the focus margins, elides it
 * when it is too wide, and aligns it. Last, it draws the focus frame.
 */
#include "library/GameListDelegate.h"

#include <QApplication>
#include <QPainter>
#include <QStyle>
#include <QTextLayout>
#include <QtMath>

GameListDelegate::GameListDelegate(QObject* parent) : QStyledItemDelegate(parent) {}

void GameListDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                             const QModelIndex& index) const
{
    QStyleOptionViewItem item = option;
    initStyleOption(&item, index);
    // Anything beyond a line of text (an icon, a check box) is left to the style.
    if (item.features &
        (QStyleOptionViewItem::HasDecoration | QStyleOptionViewItem::HasCheckIndicator)) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    const QWidget* widget = item.widget;
    const QStyle* style = widget ? widget->style() : QApplication::style();
    painter->save();
    painter->setClipRect(item.rect);
    style->drawPrimitive(QStyle::PE_PanelItemViewItem, &item, painter, widget);

    QPalette::ColorGroup group =
        item.state & QStyle::State_Enabled ? QPalette::Normal : QPalette::Disabled;
    // An enabled row in a window that is not active uses the Inactive colours; a disabled row
    // keeps the Disabled ones.
    if (group == QPalette::Normal && !(item.state & QStyle::State_Active))
        group = QPalette::Inactive;
    painter->setPen(item.palette.color(
        group, item.state & QStyle::State_Selected ? QPalette::HighlightedText : QPalette::Text));
    painter->setFont(item.font);

    // The style's margins and placement.
    const int margin = style->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, widget) + 1;
    const QRect textRect = item.rect.adjusted(margin, 0, -margin, 0);
    QTextOption textOption;
    textOption.setWrapMode(QTextOption::NoWrap);
    textOption.setTextDirection(item.direction);
    textOption.setAlignment(QStyle::visualAlignment(item.direction, item.displayAlignment));
    QString text = item.text;
    // A newline becomes QChar::LineSeparator, which QTextLayout treats as a line break inside one
    // paragraph; only the first line created is drawn.
    text.replace(QLatin1Char('\n'), QChar::LineSeparator);
    QTextLayout layout(text, item.font);
    layout.setTextOption(textOption);
    layout.beginLayout();
    QTextLine line = layout.createLine();
    if (line.isValid())
        line.setLineWidth(textRect.width());
    layout.endLayout();
    if (line.isValid() && line.naturalTextWidth() > textRect.width()) {
        // Too long for its column (a rare name): cut short with "...", laid out again.
        layout.setText(item.fontMetrics.elidedText(text, item.textElideMode, textRect.width()));
        layout.beginLayout();
        line = layout.createLine();
        if (line.isValid())
            line.setLineWidth(textRect.width());
        layout.endLayout();
    }
    if (line.isValid()) {
        // The line height is rounded up to whole pixels, so a 15.2-pixel line gets a 16-pixel box,
        // which alignedRect then places in textRect by the item's display alignment.
        const QSize size(textRect.width(), qCeil(line.height()));
        const QRect placed =
            QStyle::alignedRect(item.direction, item.displayAlignment, size, textRect);
        layout.draw(painter, placed.topLeft());
    }

    if (item.state & QStyle::State_HasFocus) {
        QStyleOptionFocusRect focus;
        // Copies only the QStyleOption part of the item (state, palette, direction), then replaces
        // its rect with the style's focus rectangle.
        focus.QStyleOption::operator=(item);
        focus.rect = style->subElementRect(QStyle::SE_ItemViewItemFocusRect, &item, widget);
        focus.state |= QStyle::State_KeyboardFocusChange | QStyle::State_Item;
        focus.backgroundColor = item.palette.color(
            item.state & QStyle::State_Enabled ? QPalette::Normal : QPalette::Disabled,
            item.state & QStyle::State_Selected ? QPalette::Highlight : QPalette::Window);
        style->drawPrimitive(QStyle::PE_FrameFocusRect, &focus, painter, widget);
    }
    painter->restore();
}
