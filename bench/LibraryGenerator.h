#pragma once

#include "bench/Random.h"

#include <QJsonObject>
#include <QList>
#include <QSet>
#include <QString>
#include <QVector>

// Writes the libraries the benchmark works on, the same bytes for the same seed:
//
//   library/         application folder with a large database (games, cheats), settings
//                    pointing the cheats folder at cheats/, update check off. Besides the
//                    spread of ordinary games it holds three big games: one of 2,000
//                    simple cheats, and two shaped like the largest real ones (2,500 and
//                    10,000 cheats of multi-line codes, long codes split into several
//                    cheats of the same title)
//   empty/           application folder with an empty database
//   second/database  a database for the merge that shares half of its games and half of
//                    its cheats with library/
//   nkr/             game exchange files for the import, half new games, half known ones
//   nkr-big/         one exchange file of a new game with 2,500 cheats
//   nkr-collection/  a collection of 600 exchange files, 60,000 cheats in all
//   pnach/           a collection of PCSX2 cheat files shaped like the public ones, for
//                    an importer of .pnach files (see PnachCollection)
//   cheats/          the PCSX2 cheats folder (empty)
//   manifest.json    what was written, the big games and the search word
class LibraryGenerator
{
public:
    struct Sizes
    {
        int games = 10000;
        int cheats = 100000;
        int bigGameCheats = 2000;
        int maxGameCheats = 666; // of the other games
        int toggleGameCheats = 2500;
        int hugeGameCheats = 10000;
        int secondGames = 10000;
        int secondCheats = 100000;
        int nkrFiles = 1000;
        int bigNkrCheats = 2500;
        int collectionFiles = 600;
        int collectionCheats = 60000;
        int pnachFiles = 5000;
        int pnachLines = 100000;

        // The usual workload scaled to a library of that many games: the library, the
        // second database and the .nkr files grow in proportion (ten cheats a game),
        // with games of the same shape at every size: the most cheats an ordinary game
        // has and the first big game stay the same (unless it would hold more than a
        // fifth of all cheats). The other big games and the collections keep their size
        // in larger libraries and shrink in proportion in smaller ones.
        static Sizes forGames(int games);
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
    // Cheats as the largest real games have them: titles that repeat, codes of one to
    // eight lines, and long codes split into several cheats of the same title.
    QList<CheatRow> realCheats(const QString& crc, int count, double enabledShare);
    QStringList realCode(int lines);
    // Spreads count cheats over the games unevenly: many with a few, some with
    // hundreds, a few with none. The result holds one number per game.
    QVector<int> unevenCounts(int games, int count, int maxPerGame);

    void buildLibrary();
    void buildSecond();
    bool writeAppFolder(const QString& root, const QList<GameRow>& games,
                        const QList<CheatRow>& cheats, const QString& cheatsFolder, QString* error);
    static bool writeNkr(const QString& path, const GameRow& game, const QList<CheatRow>& cheats,
                         QString* error);
    bool writeNkrFiles(const QString& folder, QString* error);
    bool writeBigNkr(const QString& folder, QString* error);
    bool writeNkrCollection(const QString& folder, QString* error);
    bool writePnachCollection(const QString& folder, QString* error);
    bool writeManifest(const QString& path, QString* error);

    Random m_random;
    Sizes m_sizes;
    QSet<QString> m_usedCrcs;
    QList<GameRow> m_games;
    QList<CheatRow> m_cheats;
    QList<GameRow> m_secondGames;
    QList<CheatRow> m_secondCheats;
    int m_bigGame = 0;
    int m_toggleGame = 0;
    int m_hugeGame = 0;
    int m_toggleGameEnabled = 0;
    int m_nkrCheats = 0;
    int m_nkrKnownGames = 0;
    QJsonObject m_bigNkr;
    QJsonObject m_collection;
    QJsonObject m_pnach;
};
