#pragma once

#include <QStyledItemDelegate>

// Draws the state column of the cheat list as a check box, ticked when the cheat goes
// into the cheat file (its stored state is "x"), and reports a click on the box. The
// model keeps its stored texts; the list decides what a click does.
class CheatStateDelegate : public QStyledItemDelegate
{
    Q_OBJECT

public:
    explicit CheatStateDelegate(QObject* parent);

    void paint(QPainter* painter, const QStyleOptionViewItem& option,
               const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    bool editorEvent(QEvent* event, QAbstractItemModel* model, const QStyleOptionViewItem& option,
                     const QModelIndex& index) override;

    // Where the box of a cell is drawn: centred in the cell.
    static QRect boxRect(const QStyleOptionViewItem& option);
    static bool isEnabled(const QModelIndex& index);

signals:
    // The left button was released on the box of index.
    void boxClicked(const QModelIndex& index);
};
