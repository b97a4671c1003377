#include "bench/BenchResults.h"

#include <QJsonArray>
#include <algorithm>

namespace {
QString figure(double value, const QString& unit)
{
    if (value < 0)
        return QStringLiteral("-");
    const int decimals = value < 10 ? 2 : value < 1000 ? 1 : 0;
    return QString::number(value, 'f', decimals) + ' ' + unit;
}

QString verdictText(BenchResults::Verdict verdict)
{
    switch (verdict) {
    case BenchResults::Met:
        return QStringLiteral("met");
    case BenchResults::Missed:
        return QStringLiteral("MISSED");
    default:
        return QString();
    }
}
} // namespace

const BenchResults::Row* BenchResults::find(const QString& operation) const
{
    for (const Row& row : m_rows) {
        if (row.operation == operation)
            return &row;
    }
    return nullptr;
}

double BenchResults::median(QVector<double> samples)
{
    if (samples.isEmpty())
        return -1;
    std::sort(samples.begin(), samples.end());
    const int middle = samples.size() / 2;
    return samples.size() % 2 ? samples[middle] : (samples[middle - 1] + samples[middle]) / 2;
}

double BenchResults::minimum(const QVector<double>& samples)
{
    return samples.isEmpty() ? -1 : *std::min_element(samples.begin(), samples.end());
}

double BenchResults::maximum(const QVector<double>& samples)
{
    return samples.isEmpty() ? -1 : *std::max_element(samples.begin(), samples.end());
}

void BenchResults::printTable(QTextStream& out) const
{
    const QStringList headers = {"Operation", "Runs",  "Median", "Min",
                                 "Max",       "Ratio", "Goal",   "Verdict"};
    QList<QStringList> lines;
    for (const Row& row : m_rows) {
        const QString ratio =
            row.ratio < 0 ? QString() : QString::number(row.ratio, 'f', 2) + ' ' + row.ratioName;
        lines << QStringList{row.operation,
                             QString::number(row.samples.size()),
                             figure(median(row.samples), row.unit),
                             figure(minimum(row.samples), row.unit),
                             figure(maximum(row.samples), row.unit),
                             ratio,
                             row.goal,
                             verdictText(row.verdict)};
    }
    QVector<int> widths(headers.size());
    for (int c = 0; c < headers.size(); ++c) {
        widths[c] = headers[c].size();
        for (const QStringList& line : lines)
            widths[c] = std::max(widths[c], int(line[c].size()));
    }
    auto print = [&](const QStringList& cells) {
        QString text;
        for (int c = 0; c < cells.size(); ++c) {
            // Numbers right-aligned, words left-aligned.
            const bool number = c >= 1 && c <= 4;
            text +=
                (number ? cells[c].rightJustified(widths[c]) : cells[c].leftJustified(widths[c]));
            text += c + 1 < cells.size() ? QStringLiteral("  ") : QString();
        }
        out << text.trimmed() << '\n';
    };
    print(headers);
    QStringList rule;
    for (int width : widths)
        rule << QString(width, QLatin1Char('-'));
    print(rule);
    for (const QStringList& line : lines)
        print(line);
    for (const Row& row : m_rows) {
        if (!row.note.isEmpty())
            out << "  " << row.operation << ": " << row.note << '\n';
    }
    out.flush();
}

QJsonObject BenchResults::toJson() const
{
    QJsonArray rows;
    for (const Row& row : m_rows) {
        QJsonArray samples;
        for (double sample : row.samples)
            samples << sample;
        QJsonObject object{{"operation", row.operation},  {"unit", row.unit},
                           {"runs", row.samples.size()},  {"median", median(row.samples)},
                           {"min", minimum(row.samples)}, {"max", maximum(row.samples)},
                           {"samples", samples}};
        if (row.ratio >= 0)
            object.insert("ratio", QJsonObject{{"name", row.ratioName}, {"value", row.ratio}});
        if (!row.goal.isEmpty()) {
            object.insert("goal", row.goal);
            object.insert("met", row.verdict == Met);
        }
        if (!row.note.isEmpty())
            object.insert("note", row.note);
        rows << object;
    }
    return QJsonObject{{"results", rows}};
}
