#include "db/Database.h"
#include "db/FullTableModel.h"
#include "support/TestFolder.h"

#include <QAbstractItemModelTester>
#include <QtTest>

// Qt's own checker of the model contract watches the model both lists are read through
// while it selects, filters and sorts: a broken signal or row count here shows up in
// every view as a crash or a stale row.
class TestFullTableModel : public QObject
{
    Q_OBJECT

private slots:
    void keepsTheModelContract()
    {
        TestFolder folder;
        QVERIFY(databaseConnection().transaction());
        for (int i = 0; i < 700; ++i) // more than one batch of rows
            QVERIFY(dbInsertGame(
                Game(QString("Game %1").arg(i), QString("%1").arg(i, 8, 16, QChar('0')))));
        QVERIFY(databaseConnection().commit());
        FullTableModel model(nullptr, databaseConnection());
        QAbstractItemModelTester tester(&model,
                                        QAbstractItemModelTester::FailureReportingMode::QtTest);
        model.setTable("Games");
        model.setSort(0, Qt::AscendingOrder);
        QVERIFY(model.select());
        QCOMPARE(model.rowCount(), 700);
        QVERIFY(!model.canFetchMore());

        model.setFilter("name LIKE '%7%'");
        const int sevens = TestFolder::count("SELECT COUNT(*) FROM Games WHERE name LIKE '%7%'");
        QCOMPARE(model.rowCount(), sevens);
        model.setSort(0, Qt::DescendingOrder);
        QVERIFY(model.select());
        QCOMPARE(model.rowCount(), sevens);
        QCOMPARE(model.index(0, 0).data().toString(), QString("Game 97"));

        model.setFilter("name LIKE '%nothing%'");
        QCOMPARE(model.rowCount(), 0);
        model.setFilter(QString());
        QCOMPARE(model.rowCount(), 700);
    }
};

QTEST_GUILESS_MAIN(TestFullTableModel)
#include "tst_fulltablemodel.moc"
