#pragma once

#include <QSqlTableModel>

// The table model behind the game and cheat lists. QSqlTableModel reads its rows in
// batches as the view scrolls; this one reads every row of each select at once, so that
// every row that matches the search is listed, selectable and counted, whatever the size
// of the library. The rows arrive in one model reset rather than one insertion per batch,
// which keeps a select on a large table cheap for the view.
class FullTableModel : public QSqlTableModel
{
    Q_OBJECT

public:
    FullTableModel(QObject* parent, const QSqlDatabase& db);

    bool select() override;
    // Selects with the new filter, exactly once: QSqlTableModel re-selects by itself only
    // when it already holds rows.
    void setFilter(const QString& filter) override;

private:
    int m_selects = 0;
};
