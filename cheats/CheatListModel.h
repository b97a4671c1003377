#pragma once

#include "app/data/Result.h"
#include "app/ui/SearchableTableModel.h"
#include "db/Cheat.h"
#include "db/LibraryReader.h"

#include <QList>
#include <cstdint>

// The cheats of one game as the cheat list shows them, with the columns of the Cheats
// table. Read once per reload (LibraryReader), kept in one of four orders, and narrowed
// in memory to the cheats whose title holds the search text (SearchableTableModel).
class CheatListModel : public SearchableTableModel<LibraryReader::CheatRow>
{
    Q_OBJECT

public:
    enum Column { IdColumn, CrcColumn, DescColumn, LinesColumn, StateColumn, ColumnCount };
    // The choices of the cheat window's sort box, in its order.
    enum Sort { NameAscending, NameDescending, EnabledFirst, DisabledFirst };

    CheatListModel(QObject* parent, const QString& crc);

    // Reads the game's cheats again, in one statement, orders them by sort and applies the
    // current search text. A failed read keeps the cheats listed before and says why.
    Result reload(int sort);
    // The states the database was just given, changed in place (the rows stay where they
    // are and are not read again): the cheats with these ids flipped as CheatCommands::toggle
    // flips them ("x" becomes empty, anything else "x"), or every cheat of the game set as
    // CheatCommands::setAll sets them.
    void toggleStates(const QList<std::uint32_t>& ids);
    void setAllStates(bool enabled);

    // The cheat on a listed row, enabled when its stored state is not empty.
    Cheat cheat(int row) const;
    // The id of the cheat on a listed row (row in 0 .. rowCount() - 1).
    std::uint32_t id(int row) const { return listed(row).id; }
    // The game's cheats that go into its cheat file (stored state "x"), listed or not.
    int switchedOn() const;

    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;

private:
    QString m_crc;
};
