#pragma once

#include <QStyledItemDelegate>

// Paints a cell of the game list as the style's own item delegate does (panel, text cut
// short with "..." at the right, focus frame), but lays each text out once: the style's
// way measures a cell's text to place it and then lays it out again to draw it, which at
// every keystroke and scroll is most of what the list costs to paint. Sizes, tooltips
// and everything but the painting are the style's.
class GameListDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit GameListDelegate(QObject* parent);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
};
