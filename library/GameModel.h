#pragma once

#include <QSqlTableModel>

// The table model behind the game list. QSqlTableModel reads its rows in batches as the
// view scrolls; this one reads every row of each select at once, so that every game
// that matches the search is listed, selectable and counted, whatever the size of the
// library. The rows arrive in one model reset rather than one insertion per batch, which
// keeps a select on a large library cheap for the view.
class GameModel : public QSqlTableModel
{
    Q_OBJECT

public:
    GameModel(QObject* parent, const QSqlDatabase& db);

    bool select() override;
    // Selects with the new filter, exactly once: QSqlTableModel re-selects by itself only
    // when it already holds rows.
    void setFilter(const QString& filter) override;

private:
    int m_selects = 0;
};
