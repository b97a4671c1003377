/*
 * Holds benchmark rows of timing samples and prints them. printTable lays out this run's rows, and
 * toJson stores them with their samples; printSideBySide reads several such JSON results back and
 * matches rows by key to compare runs column by column. Statistics of an empty sample list come
 * out as -1, which figure() prints as "-".
 */
#include "bench/BenchResults.h"

#include <QHash>
#include <QJsonArray>
#include <algorithm>

namespace {
QString figure(double value, const QString& unit)
{
    if (value < 0)
        return QStringLiteral("-");
    // Fewer decimals as values grow: 3.456 gives "3.46 ms", 123.4 gives "123.4 ms", 1234.4 gives
    // "1234 ms".
    const int decimals = value < 10 ? 2 : value < 1000 ? 1 : 0;
    return QString::number(value, 'f', decimals) + ' ' + unit;
}

QString ratioText(double ratio, const QString& name)
{
    // Same idea with thresholds 10 and 100: 2.5 gives "2.50", 42 gives "42.0", 250 gives "250".
    const int decimals = ratio < 10 ? 2 : ratio < 100 ? 1 : 0;
    return QString::number(ratio, 'f', decimals) + ' ' + name;
}

QString verdictText(BenchResults::Verdict verdict)
{
    switch (verdict) {
    case BenchResults::Met:
        return QStringLiteral("met");
    case BenchResults::Missed:
        return QStringLiteral("MISSED");
    // Any verdict other than Met or Missed leaves the Verdict cell empty.
    default:
        return QString();
    }
}
} // namespace

// Returns the first row whose operation matches, or null when none does.
const BenchResults::Row* BenchResults::find(const QString& operation) const
{
    for (const Row& row : m_rows) {
        if (row.operation == operation)
            return &row;
    }
    return nullptr;
}

// Takes samples by value so the sort leaves the caller's list alone. An even count averages the
// two middle values: {4, 1, 3, 2} sorts to 1 2 3 4 and gives 2.5.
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

namespace {
void printColumns(QTextStream& out, const QStringList& headers, const QList<QStringList>& lines)
{
    QVector<int> widths(headers.size());
    for (int c = 0; c < headers.size(); ++c) {
        widths[c] = headers[c].size();
        for (const QStringList& line : lines)
            widths[c] = std::max(widths[c], int(line.value(c).size()));
    }
    auto print = [&](const QStringList& cells) {
        QString text;
        for (int c = 0; c < cells.size(); ++c) {
            // Figures right-aligned, words left-aligned.
            const bool number = !cells[c].isEmpty() && (cells[c][0].isDigit() || cells[c] == "-");
            text +=
                (number ? cells[c].rightJustified(widths[c]) : cells[c].leftJustified(widths[c]));
            text += c + 1 < cells.size() ? QStringLiteral("  ") : QString();
        }
        // trimmed() drops the padding a left-aligned last column would leave at the end of the
        // line.
        out << text.trimmed() << '\n';
    };
    print(headers);
    QStringList rule;
    for (int width : widths)
        rule << QString(width, QLatin1Char('-'));
    print(rule);
    for (const QStringList& line : lines)
        print(line);
}
} // namespace

void BenchResults::printSideBySide(QTextStream& out, const QStringList& labels,
                                   const QList<QJsonObject>& results, Layout layout)
{
    QStringList keys;
    QHash<QString, QString> names;
    QHash<QString, QString> goals;
    QList<QHash<QString, QJsonObject>> byKey;
    // keys keeps first-seen order across all results, so an operation found only in a later run is
    // appended at the end; its name and goal come from the first result holding it.
    for (const QJsonObject& result : results) {
        QHash<QString, QJsonObject> rows;
        for (const QJsonValue& value : result.value("results").toArray()) {
            const QJsonObject row = value.toObject();
            // A row without a key falls back to its operation name.
            const QString key = row.value("key").toString(row.value("operation").toString());
            if (!keys.contains(key))
                keys << key;
            if (!names.contains(key))
                names.insert(key, row.value("operation").toString());
            if (!goals.contains(key) && row.contains("goal"))
                goals.insert(key, row.value("goal").toString());
            rows.insert(key, row);
        }
        byKey << rows;
    }
    const bool growth = layout & Growth;
    QStringList headers = {"Operation"};
    for (int i = 0; i < labels.size(); ++i) {
        headers << labels[i];
        if (growth && i > 0)
            headers << "x";
    }
    if (!growth)
        headers << "Goal";
    QList<QStringList> lines;
    for (const QString& key : keys) {
        QStringList line = {names.value(key)};
        double previous = -1;
        for (int i = 0; i < byKey.size(); ++i) {
            const QJsonObject row = byKey[i].value(key);
            // A run lacking this key, or lacking a median, yields -1 and prints "-".
            const double value = row.isEmpty() ? -1 : row.value("median").toDouble(-1);
            QString cell = figure(value, row.value("unit").toString("ms"));
            if (growth) {
                if (i > 0)
                    line << cell
                         << (value > 0 && previous > 0 ? QString::number(value / previous, 'f', 1)
                                                       : QString("-"));
                else
                    line << cell;
                previous = value;
                continue;
            }
            // The ratio a goal may be about, and whether the goal was missed there.
            const QJsonObject ratio = row.value("ratio").toObject();
            if (!ratio.isEmpty())
                cell += ", " +
                        ratioText(ratio.value("value").toDouble(), ratio.value("name").toString());
            // Only a row that holds met as false is marked; a row without a goal says nothing.
            if (row.contains("met") && !row.value("met").toBool())
                cell += QStringLiteral(" (missed)");
            line << cell;
        }
        if (!growth)
            line << goals.value(key);
        lines << line;
    }
    if (layout & Markdown) {
        out << "| " << headers.join(" | ") << " |\n|";
        for (int c = 0; c < headers.size(); ++c)
            out << (c == 0 || headers[c] == QLatin1String("Goal") ? "---|" : "--:|");
        out << '\n';
        for (QStringList line : lines) {
            for (QString& cell : line)
                cell.replace('|', "\\|");
            out << "| " << line.join(" | ") << " |\n";
        }
    } else {
        printColumns(out, headers, lines);
    }
    out.flush();
}

void BenchResults::printTable(QTextStream& out) const
{
    const QStringList headers = {"Operation", "Runs",  "Median", "Min",
                                 "Max",       "Ratio", "Goal",   "Verdict"};
    QList<QStringList> lines;
    for (const Row& row : m_rows) {
        // A negative ratio means none was recorded and leaves the cell empty.
        const QString ratio = row.ratio < 0 ? QString() : ratioText(row.ratio, row.ratioName);
        lines << QStringList{row.operation,
                             QString::number(row.samples.size()),
                             figure(median(row.samples), row.unit),
                             figure(minimum(row.samples), row.unit),
                             figure(maximum(row.samples), row.unit),
                             ratio,
                             row.goal,
                             verdictText(row.verdict)};
    }
    printColumns(out, headers, lines);
    // Notes come after the table, one indented line per row that has one, so they do not widen its
    // columns.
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
        QJsonObject object{{"key", row.key},
                           {"operation", row.operation},
                           {"unit", row.unit},
                           {"runs", row.samples.size()},
                           {"median", median(row.samples)},
                           {"min", minimum(row.samples)},
                           {"max", maximum(row.samples)},
                           {"samples", samples}};
        // ratio, goal and met are written only when set; printSideBySide checks for them with
        // isEmpty and contains.
        if (row.ratio >= 0)
            object.insert("ratio", QJsonObject{{"name", row.ratioName}, {"value", row.ratio}});
        if (!row.goal.isEmpty()) {
            object.insert("goal", row.goal);
            // met is stored as a bool taken from the verdict, so any verdict other than Met reads
            // back as missed.
            object.insert("met", row.verdict == Met);
        }
        if (!row.note.isEmpty())
            object.insert("note", row.note);
        rows << object;
    }
    return QJsonObject{{"results", rows}};
}
