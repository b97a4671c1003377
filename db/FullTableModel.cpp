#include "db/FullTableModel.h"

FullTableModel::FullTableModel(QObject* parent, const QSqlDatabase& db) : QSqlTableModel(parent, db)
{
}

bool FullTableModel::select()
{
    ++m_selects;
    // The reset begun here encloses the one of the select and every batch fetched below:
    // QSqlQueryModel announces nested resets and insertions only once, at the end.
    beginResetModel();
    const bool ok = QSqlTableModel::select();
    while (ok && canFetchMore())
        fetchMore();
    endResetModel();
    return ok;
}

void FullTableModel::setFilter(const QString& filter)
{
    const int before = m_selects;
    QSqlTableModel::setFilter(filter);
    if (m_selects == before)
        select();
}
