#pragma once

#include <QItemSelection>
#include <QVector>

class QAbstractItemModel;

// A selection of whole rows, one range per run of neighbouring rows: a selection of a
// few thousand rows as one range each would make every repaint of the list ask about
// each range in turn.
class RowSelection
{
public:
    // rows in any order; rows outside the model are left out.
    static QItemSelection of(const QAbstractItemModel* model, QVector<int> rows);
};
