#include "cheats/CheatStateDelegate.h"

#include <QApplication>
#include <QMouseEvent>
#include <QPainter>

namespace {
QStyle* styleOf(const QStyleOptionViewItem& option)
{
    return option.widget ? option.widget->style() : QApplication::style();
}
} // namespace

CheatStateDelegate::CheatStateDelegate(QObject* parent) : QStyledItemDelegate(parent) {}

bool CheatStateDelegate::isEnabled(const QModelIndex& index)
{
    // The box shows what "Save & Quit" will do: the cheat file takes only the cheats stored
    // as "x" exactly. Another tool may have stored "X" or "1"; ticking those would promise
    // a cheat the file never gets (one click then stores "x").
    return index.data(Qt::DisplayRole).toString() == QLatin1String("x");
}

QRect CheatStateDelegate::boxRect(const QStyleOptionViewItem& option)
{
    QStyle* style = styleOf(option);
    const QSize size(style->pixelMetric(QStyle::PM_IndicatorWidth, &option, option.widget),
                     style->pixelMetric(QStyle::PM_IndicatorHeight, &option, option.widget));
    return QStyle::alignedRect(option.direction, Qt::AlignCenter, size, option.rect);
}

void CheatStateDelegate::paint(QPainter* painter, const QStyleOptionViewItem& option,
                               const QModelIndex& index) const
{
    // The cell as any other (background, selection, focus frame), without its text.
    QStyleOptionViewItem cell(option);
    initStyleOption(&cell, index);
    cell.text.clear();
    cell.features &= ~QStyleOptionViewItem::HasDisplay;
    QStyle* style = styleOf(option);
    style->drawControl(QStyle::CE_ItemViewItem, &cell, painter, option.widget);

    QStyleOptionViewItem box(cell);
    box.rect = boxRect(option);
    box.state &= ~QStyle::State_HasFocus;
    box.state |= isEnabled(index) ? QStyle::State_On : QStyle::State_Off;
    style->drawPrimitive(QStyle::PE_IndicatorItemViewItemCheck, &box, painter, option.widget);
}

QSize CheatStateDelegate::sizeHint(const QStyleOptionViewItem& option,
                                   const QModelIndex& index) const
{
    const QSize box = boxRect(option).size();
    return QStyledItemDelegate::sizeHint(option, index).expandedTo(box + QSize(8, 2));
}

bool CheatStateDelegate::editorEvent(QEvent* event, QAbstractItemModel*,
                                     const QStyleOptionViewItem& option, const QModelIndex& index)
{
    if (event->type() != QEvent::MouseButtonRelease && event->type() != QEvent::MouseButtonDblClick)
        return false;
    const auto* mouse = static_cast<QMouseEvent*>(event);
    if (mouse->button() != Qt::LeftButton || !boxRect(option).contains(mouse->pos()))
        return false;
    // One release, one flip; the double-click event that follows a second press is
    // taken here so that it flips nothing more.
    if (event->type() == QEvent::MouseButtonRelease)
        emit boxClicked(index);
    return true;
}
