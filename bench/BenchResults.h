#pragma once

#include <QJsonObject>
#include <QList>
#include <QString>
#include <QTextStream>
#include <QVector>

// The figures of one benchmark run: one row per operation with its samples, an
// optional ratio to a reference and the goal it is held to. Printed as a table and
// written as JSON with the same numbers.
class BenchResults
{
public:
    enum Verdict { NoGoal, Met, Missed };

    struct Row
    {
        QString key; // names the operation the same way in every run, for comparisons
        QString operation;
        QString unit = QStringLiteral("ms");
        QVector<double> samples;
        QString ratioName; // e.g. "to empty library"; empty when the row has no ratio
        double ratio = -1;
        QString goal;
        Verdict verdict = NoGoal;
        QString note; // what was checked, or why the row could not be measured
    };

    void add(const Row& row) { m_rows << row; }
    const QList<Row>& rows() const { return m_rows; }
    // The row with that operation, or nullptr.
    const Row* find(const QString& operation) const;

    void printTable(QTextStream& out) const;
    QJsonObject toJson() const;

    enum LayoutFlag { Plain = 0, Growth = 1, Markdown = 2 };
    using Layout = int;
    // The medians of several result files (as toJson writes them) side by side, one
    // column per file headed by its label, rows matched by key, with their ratios, the
    // goal and where it was missed. With Growth, each column after the first is followed
    // by its factor to the column before instead; with Markdown, as a Markdown table.
    static void printSideBySide(QTextStream& out, const QStringList& labels,
                                const QList<QJsonObject>& results, Layout layout);

    static double median(QVector<double> samples);
    static double minimum(const QVector<double>& samples);
    static double maximum(const QVector<double>& samples);

private:
    QList<Row> m_rows;
};
