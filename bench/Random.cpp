#include "bench/Random.h"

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
