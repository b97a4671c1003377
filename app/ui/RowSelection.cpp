/*
 * Turns row numbers given in any order into a whole-row selection. The rows are sorted, duplicates
 * and rows outside the model are dropped, and each run of consecutive rows becomes one range from
 * column 0 to the last column.
 */
#include "app/ui/RowSelection.h"

#include <QAbstractItemModel>
#include <algorithm>

QItemSelection RowSelection::of(const QAbstractItemModel* model, QVector<int> rows)
{
    QItemSelection selection;
    const int count = model->rowCount();
    const int lastColumn = model->columnCount() - 1;
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    rows.erase(std::remove_if(rows.begin(), rows.end(),
                              [count](int row) { return row < 0 || row >= count; }),
               rows.end());
    // Example: rows {7, 3, 4, 5, 4, -1} become 3, 4, 5, 7, giving two ranges, 3..5 and 7..7.
    for (int i = 0; i < rows.size();) {
        int last = i;
        while (last + 1 < rows.size() && rows.at(last + 1) == rows.at(last) + 1)
            ++last;
        selection.append(QItemSelectionRange(model->index(rows.at(i), 0),
                                             model->index(rows.at(last), lastColumn)));
        i = last + 1;
    }
    return selection;
}
