#pragma once

#include <QString>
#include <QStringList>
#include <QVector>
#include <cstdint>
#include <utility>

// A small seeded generator (splitmix64) whose sequence is the same on every platform and
// standard library, so that a seed always gives byte-identical benchmark libraries.
class Random
{
public:
    explicit Random(std::uint64_t seed) : m_state(seed) {}

    std::uint64_t next();
    // A number in [0, bound); bound must be positive.
    int below(int bound);
    // A number in [low, high].
    int between(int low, int high) { return low + below(high - low + 1); }
    // A number in [0, 1).
    double unit();
    // True with the given chance (0 to 1).
    bool chance(double probability) { return unit() < probability; }
    const QString& pick(const QStringList& list) { return list.at(below(list.size())); }
    // Eight upper-case hexadecimal digits.
    QString hex8();
    // Puts the items in a random order (Fisher-Yates).
    template <typename List> void shuffle(List& list)
    {
        for (int i = int(list.size()) - 1; i > 0; --i)
            std::swap(list[i], list[below(i + 1)]);
    }
    // 0 to count - 1 in a random order.
    QVector<int> permutation(int count);
    // Splits total into parts numbers between low and high (inclusive) that add up to
    // total, unevenly as real collections are: most parts small, a few large. skew 0
    // spreads evenly, about 1 gives the long tail of real collections. total must lie
    // between parts * low and parts * high.
    QVector<int> spread(int total, int parts, int low, int high, double skew);

private:
    std::uint64_t m_state;
};
