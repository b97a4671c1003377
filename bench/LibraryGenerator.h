#pragma once

#include "bench/Random.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QVector>

// Writes the libraries the benchmark works on, the same bytes for the same seed:
//
//   library/        application folder with a large database (games, cheats), settings
//                   pointing the cheats folder at cheats/, update check off
//   empty/          application folder with an empty database
//   second/database a database for the merge that shares half of its games and half of
//                   its cheats with library/
//   nkr/            game exchange files for the import, half new games, half known ones
//   cheats/         the PCSX2 cheats folder (empty)
//   manifest.json   what was written, the big game and the search word
class LibraryGenerator
{
public:
    struct Sizes
    {
        int games = 10000;
        int cheats = 100000;
        int bigGameCheats = 2000;
        int secondGames = 10000;
        int secondCheats = 100000;
        int nkrFiles = 1000;
    };

    LibraryGenerator(std::uint64_t seed, const Sizes& sizes);

    // Writes everything into folder, which must be empty or missing. On failure returns
    // false and says why in error.
    bool generate(const QString& folder, QString* error);

    // The word the benchmark types into the search field: part of many game names.
    static QString searchWord() { return QStringLiteral("dragon"); }

private:
    struct GameRow
    {
        QString name;
        QString crc;
    };
    struct CheatRow
    {
        QString crc;
        QString desc;
        QString lines;
        bool enabled;
    };

    QString newCrc();
    QString gameName();
    QString cheatDesc();
    QString codeLine();
    QString codeText();
    // Spreads count cheats over the games unevenly: many with a few, some with
    // hundreds, a few with none. The result holds one number per game.
    QVector<int> unevenCounts(int games, int count, int maxPerGame);

    void buildLibrary();
    void buildSecond();
    bool writeAppFolder(const QString& root, const QList<GameRow>& games,
                        const QList<CheatRow>& cheats, const QString& cheatsFolder, QString* error);
    bool writeNkrFiles(const QString& folder, QString* error);
    bool writeManifest(const QString& path, QString* error);

    Random m_random;
    Sizes m_sizes;
    QSet<QString> m_usedCrcs;
    QList<GameRow> m_games;
    QList<CheatRow> m_cheats;
    QList<GameRow> m_secondGames;
    QList<CheatRow> m_secondCheats;
    int m_bigGame = 0;
    int m_nkrCheats = 0;
    int m_nkrKnownGames = 0;
};
