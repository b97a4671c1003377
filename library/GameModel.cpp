#include "library/GameModel.h"

GameModel::GameModel(QObject* parent, const QSqlDatabase& db) : QSqlTableModel(parent, db) {}

bool GameModel::select()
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

void GameModel::setFilter(const QString& filter)
{
    const int before = m_selects;
    QSqlTableModel::setFilter(filter);
    if (m_selects == before)
        select();
}
