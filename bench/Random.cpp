/*
 * Produces every value from next(), which steps a 64-bit state by a fixed increment and mixes it,
 * so a seed fixes the whole sequence. The other methods cut that output down to a range, a
 * fraction, hex digits, an order or an uneven split.
 */
#include "bench/Random.h"

#include <algorithm>
#include <cmath>

std::uint64_t Random::next()
{
    m_state += 0x9E3779B97F4A7C15ULL;
    std::uint64_t z = m_state;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ULL;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBULL;
    return z ^ (z >> 31);
}

int Random::below(int bound)
{
    return static_cast<int>(next() % static_cast<std::uint64_t>(bound));
}

double Random::unit()
{
    // Keeps the top 53 bits, so the quotient lies in [0, 1).
    return static_cast<double>(next() >> 11) * (1.0 / 9007199254740992.0);
}

QString Random::hex8()
{
    return QString::number(static_cast<std::uint32_t>(next() >> 32), 16)
        .rightJustified(8, QLatin1Char('0'))
        .toUpper();
}

QVector<int> Random::permutation(int count)
{
    QVector<int> order(count);
    for (int i = 0; i < count; ++i)
        order[i] = i;
    shuffle(order);
    return order;
}

QVector<int> Random::spread(int total, int parts, int low, int high, double skew)
{
    QVector<double> weights(parts);
    double sum = 0;
    for (int i = 0; i < parts; ++i) {
        // skew 0 makes every weight 1; skew 1 gives 1/u, capped at 1000 by the floor on u.
        weights[i] = std::pow(std::max(unit(), 0.001), -skew);
        sum += weights[i];
    }
    QVector<int> counts(parts, low);
    const int free = total - parts * low;
    int placed = parts * low;
    for (int i = 0; i < parts; ++i) {
        // Shares round down, so placed never exceeds total. For example, total 10, three parts,
        // low 1 and weights of 0.5/0.3/0.2 over free 7 give 3, 2 and 1, which leaves one for the
        // loop below.
        const int more = std::min(high - low, int(free * weights[i] / sum));
        counts[i] += more;
        placed += more;
    }
    // What rounding and the upper bound left over goes one by one to random parts.
    while (placed < total) {
        const int i = below(parts);
        if (counts[i] < high) {
            ++counts[i];
            ++placed;
        }
    }
    return counts;
}
