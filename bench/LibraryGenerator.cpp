/*
 * Generates the benchmark's data from one seeded random source: buildLibrary() and buildSecond()
 * first fill in-memory lists of games and cheats, then the write steps turn them into application
 * folders with databases, .nkr exchange files, a .pnach collection and a JSON manifest describing
 * all of it. Every choice draws from m_random, and every new game identifier comes from newCrc(),
 * whose set of used values is shared by all steps, so no two generated games share a crc. Because
 * the write steps draw from the same random source as the build steps, the order of calls in
 * generate() decides the content of each part.
 */
#include "bench/LibraryGenerator.h"

#include "app/data/AppPaths.h"
#include "app/data/Settings.h"
#include "app/data/WorkingFolders.h"
#include "bench/PnachCollection.h"
#include "db/Database.h"
#include "files/CodeLines.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSaveFile>
#include <QSqlError>
#include <QSqlQuery>
#include <QTextStream>
#include <algorithm>
#include <cmath>

namespace {
// Word lists for generated game names; several entries carry apostrophes or letters outside ASCII,
// and "Dragon" is both an adjective and a noun, so names may repeat a word.
const QStringList adjectives = {
    "Dragon",  "Shadow",  "Final",  "Crimson", "Silent",  "Metal",    "Star",     "Street",
    "Ninja",   "Soul",    "Grand",  "Ghost",   "Iron",    "Sky",      "Dark",     "Frozen",
    "Burning", "Eternal", "Lost",   "Wild",    "Super",   "Mega",     "Ultra",    "Neo",
    "Cyber",   "Turbo",   "Royal",  "Mystic",  "Thunder", "Phantom",  "Galactic", "Savage",
    "Twisted", "Hidden",  "Golden", "Silver",  "Blood",   "Midnight", "Rogue",    "Velvet"};
const QStringList nouns = {"Quest",   "Warriors",  "Racer",     "Chronicles", "Saga",   "Hunter",
                           "Knights", "Fighter",   "Odyssey",   "Rally",      "Arena",  "Tactics",
                           "Legends", "Rebellion", "Frontier",  "Assault",    "Hearts", "Blade",
                           "Storm",   "Empire",    "Drift",     "Gear",       "Wars",   "Force",
                           "Edge",    "Heroes",    "Commander", "Dynasty",    "Dragon", "Kingdom",
                           "Tales",   "Legend",    "Ops",       "Circuit",    "Academy"};
const QStringList possessives = {"Tony's",      "Assassin's", "Devil's",  "Hunter's",
                                 "Dragon's",    "King's",     "Pirate's", "Ninja's",
                                 "Mercenary's", "Zoë's",      "Witch's",  "Sorcerer's"};
const QStringList foreign = {"Ōkami",    "Café",   "Señor", "Über",    "Brütal", "Fjörd",
                             "Élite",    "Garçon", "Naïve", "Déjà Vu", "Straße", "Kōbō",
                             "Ångström", "Mañana", "Œuvre", "Ça Va"};
// Appended as they stand, so each entry carries its own leading space or colon; they bring
// brackets, parentheses and digits into names.
const QStringList suffixes = {" II",
                              " III",
                              " 2",
                              " 3",
                              " 4: Revenge",
                              " HD",
                              " (PAL)",
                              " [NTSC-U]",
                              " - Director's Cut",
                              ": The Lost Files",
                              " Gold Edition",
                              " 2004",
                              " Extreme",
                              " (Japan)",
                              " Zero",
                              " Reloaded"};
// Base cheat titles used by cheatDesc(); variants below may be appended to them.
const QStringList effects = {"Infinite Health",
                             "Infinite Ammo",
                             "Max Money",
                             "Have All Weapons",
                             "Unlock All Levels",
                             "Moon Jump",
                             "Master Code",
                             "Always 1st Place",
                             "No Random Battles",
                             "Walk Through Walls",
                             "One Hit Kills",
                             "Max Stats",
                             "Infinite Time",
                             "Unlock Chloé's Costume",
                             "Infinite Lives",
                             "Speed x2",
                             "Low Gravity",
                             "Enable Debug Menu",
                             "Max Level",
                             "Inf. Items",
                             "Super Jump",
                             "Invincibility",
                             "Have 999 Potions",
                             "All Cars Unlocked",
                             "Infinite Nitro",
                             "Timer Stops",
                             "Max EXP After Battle",
                             "Player's Gold x10",
                             "Infinite Mana",
                             "No Reload",
                             "Rapid Fire",
                             "Unlock Bonus Gallery",
                             "Sprint Forever",
                             "Enemies Don't Attack",
                             "Max Affinity",
                             "All Cards",
                             "Widescreen 16:9",
                             "60 FPS",
                             "Skip Intro",
                             "Start On Last Stage"};
const QStringList variants = {" (P1)",        " (P2)",     " [Press R3]",   " [Press L1+R1]",
                              " - Slot 1",    " - Slot 2", " (Must Be On)", " v2",
                              " (Hard Mode)", " for Zoë",  " (Jap)",        " #2"};

// Items, heroes and stats feed the two title forms of realCheats() that imitate real cheat lists
// ("Have Potion x99", "Aria - Max HP").
const QStringList items = {
    "Potion",       "Hi-Potion",    "Elixir",        "Phoenix Down", "Ether",       "Megalixir",
    "Dragon Scale", "Iron Sword",   "Mythril Blade", "Excalibur",    "Genji Armor", "Ribbon",
    "Ōkami Charm",  "Zoë's Locket", "Save Crystal",  "Gold Key",     "Silver Key",  "Map",
    "Compass",      "Airship Pass", "Ether Turbo",   "Tent",         "Antidote",    "Remedy",
    "Speed Shoes",  "Power Glove",  "Master Ball",   "Rare Candy",   "Café Ticket", "Straße Pass"};
const QStringList heroes = {"Hero", "Aria", "Kōji", "Zoë", "Ragnar", "Lulu", "Chloé", "Vincent"};
const QStringList stats = {"HP", "MP", "Strength", "Defense", "Magic", "Speed", "Luck", "EXP"};

// Mode 0 gives lower case and any other value upper case; callers pass below(2) to pick one at
// random.
QString toLowerOrUpper(const QString& text, int mode)
{
    return mode == 0 ? text.toLower() : text.toUpper();
}

// mkpath also succeeds when the folder already exists; error must point to a string, as it is
// written on failure.
bool makeFolder(const QString& path, QString* error)
{
    if (QDir().mkpath(path))
        return true;
    *error = "Cannot create the folder " + path;
    return false;
}
} // namespace

// Returns the default sizes unchanged when games equals the default count. Otherwise the library
// gets ten cheats per game, one .nkr file per ten games (at least one), and a big game holding at
// most a fifth of all cheats; e.g. 200 games give 2000 cheats, 20 .nkr files and a big game capped
// at 400 cheats. The remaining sizes shrink in proportion only when scaling down; scaling up
// leaves them at their defaults.
LibraryGenerator::Sizes LibraryGenerator::Sizes::forGames(int games)
{
    Sizes sizes;
    if (games == sizes.games)
        return sizes;
    const double scale = games / double(sizes.games);
    sizes.games = games;
    sizes.cheats = 10 * games;
    sizes.secondGames = games;
    sizes.secondCheats = 10 * games;
    sizes.nkrFiles = std::max(1, games / 10);
    sizes.bigGameCheats = std::min(sizes.bigGameCheats, sizes.cheats / 5);
    if (scale < 1) {
        // Each scaled size keeps a floor of 4, so a size of 300 at scale 0.01 gives 4, not 3.
        for (int* size : {&sizes.toggleGameCheats, &sizes.hugeGameCheats, &sizes.bigNkrCheats,
                          &sizes.collectionFiles, &sizes.collectionCheats, &sizes.pnachFiles,
                          &sizes.pnachLines})
            *size = std::max(4, int(*size * scale));
    }
    return sizes;
}

LibraryGenerator::LibraryGenerator(std::uint64_t seed, const Sizes& sizes)
    : m_random(seed), m_sizes(sizes)
{
}

// Draws again until the value is unseen; the set is shared by every game this generator makes, the
// .pnach collection's included, so each crc names one game.
QString LibraryGenerator::newCrc()
{
    QString crc;
    do {
        crc = m_random.hex8();
    } while (m_usedCrcs.contains(crc));
    m_usedCrcs.insert(crc);
    return crc;
}

// Picks one of seven name shapes by the draw: below 0.40 adjective and noun, up to 0.55 a
// possessive, up to 0.65 a foreign word, up to 0.75 "X of the Y Z", up to 0.88 a subtitle after a
// colon, up to 0.95 the whole name in lower or upper case, and otherwise two joined words with a
// number around a K. Names are not checked for uniqueness; only the crc tells games apart.
QString LibraryGenerator::gameName()
{
    QString name;
    const double form = m_random.unit();
    if (form < 0.40)
        name = m_random.pick(adjectives) + ' ' + m_random.pick(nouns);
    else if (form < 0.55)
        name = m_random.pick(possessives) + ' ' + m_random.pick(nouns);
    else if (form < 0.65)
        name = m_random.chance(0.5) ? m_random.pick(foreign) + ' ' + m_random.pick(nouns)
                                    : m_random.pick(adjectives) + ' ' + m_random.pick(foreign);
    else if (form < 0.75)
        name = m_random.pick(nouns) + " of the " + m_random.pick(adjectives) + ' ' +
               m_random.pick(nouns);
    else if (form < 0.88)
        name = m_random.pick(adjectives) + ' ' + m_random.pick(nouns) + ": " +
               m_random.pick(adjectives) + ' ' + m_random.pick(nouns);
    else if (form < 0.95)
        name = toLowerOrUpper(m_random.pick(adjectives) + ' ' + m_random.pick(nouns),
                              m_random.below(2));
    else
        name = m_random.pick(adjectives) + m_random.pick(nouns) + ' ' +
               QString::number(m_random.between(2, 9)) + "K" +
               QString::number(m_random.between(0, 9));
    // About a third of names get a suffix, which may add a region tag or year to any shape.
    if (m_random.chance(0.35))
        name += m_random.pick(suffixes);
    return name;
}

// Three in ten titles get a variant, and one in twenty is then put wholly in lower or upper case,
// so title comparisons meet differing case.
QString LibraryGenerator::cheatDesc()
{
    QString desc = m_random.pick(effects);
    if (m_random.chance(0.3))
        desc += m_random.pick(variants);
    if (m_random.chance(0.05))
        desc = toLowerOrUpper(desc, m_random.below(2));
    return desc;
}

// Builds one regular line of 17 characters, "XXXXXXXX YYYYYYYY". The type digit comes from an
// eight-slot table in which '2' fills four slots, so half the lines are 32-bit writes; the second
// digit is '0' four times in five.
QString LibraryGenerator::codeLine()
{
    static const char types[] = {'0', '1', '2', '2', '2', '2', 'D', 'E'};
    QString address = m_random.hex8();
    address[0] = QLatin1Char(types[m_random.below(8)]);
    address[1] = QLatin1Char(m_random.chance(0.8) ? '0' : '1');
    QString value = m_random.hex8();
    // Half the values get four leading zeros, as small values do.
    if (m_random.chance(0.5))
        value.replace(0, 4, QStringLiteral("0000"));
    return address + ' ' + value;
}

// Chooses the line count by the draw: half the codes have 1 line, a quarter 2, a fifth 3 to 6 and
// one in twenty 7 to 20.
QString LibraryGenerator::codeText()
{
    const double size = m_random.unit();
    const int count = size < 0.5    ? 1
                      : size < 0.75 ? 2
                      : size < 0.95 ? m_random.between(3, 6)
                                    : m_random.between(7, 20);
    QStringList lines;
    for (int i = 0; i < count; ++i)
        lines << codeLine();
    // 97 in 100 codes are regular; the rest get one of the eight irregular shapes below, which
    // writeManifest() counts when a line breaks the regular form.
    if (!m_random.chance(0.03))
        return lines.join('\n');

    // The shapes hand-typed codes take: nothing in the program may depend on the
    // usual "8 digits, a space, 8 digits".
    switch (m_random.below(8)) {
    case 0:
        return lines.join('\n').toLower();
    // Removing index 8 drops the separating space, leaving a 16-character line.
    case 1:
        lines[0].remove(8, 1);
        return lines.join('\n');
    case 2:
        lines[0] += ' ';
        return lines.join('\n');
    // Adds a line and joins with carriage return and line feed.
    case 3:
        lines << codeLine();
        return lines.join("\r\n");
    // Inserts an empty line after the first one.
    case 4:
        lines.insert(1, QString());
        lines << codeLine();
        return lines.join('\n');
    // Adds a line that is not hexadecimal.
    case 5:
        lines << QStringLiteral("ABC");
        return lines.join('\n');
    case 6:
        return lines.join('\n') + '\n';
    // Adds a trailing comment to the first line.
    default:
        lines[0] += QStringLiteral(" // 99 lives");
        return lines.join('\n');
    }
}

// Fills exactly lines lines: two-line pairs are only chosen while at least two lines remain, so
// the loop never overshoots.
QStringList LibraryGenerator::realCode(int lines)
{
    // A code is a small program: plain writes of 8, 16 or 32 bits, conditionals that
    // govern the next line and serial writes followed by their data line.
    QStringList code;
    while (code.size() < lines) {
        const int left = lines - code.size();
        const double kind = m_random.unit();
        // The first word: the type digit and an address in the 32 MB of main memory.
        auto address = [this](char type) {
            QString word = m_random.hex8();
            word[0] = QLatin1Char(type);
            word[1] = QLatin1Char(m_random.chance(0.8) ? '0' : '1');
            return word;
        };
        // One in ten steps is a conditional (type D or E) followed by the 32-bit write it governs.
        if (left >= 2 && kind < 0.1) {
            code << address(m_random.chance(0.5) ? 'D' : 'E') + ' ' + m_random.hex8();
            code << address('2') + ' ' + m_random.hex8();
        } else if (left >= 2 && kind < 0.15) {
            code << address('4') + ' ' + m_random.hex8();
            code << m_random.hex8() + ' ' + m_random.hex8();
        } else {
            // Types 0 and 1 get a value with four leading zeros, as 8- and 16-bit writes do; type
            // 2 keeps a full 32-bit value.
            static const char writes[] = {'0', '1', '2', '2', '2'};
            const QString first = address(writes[m_random.below(5)]);
            QString value = m_random.hex8();
            if (first[0] != QLatin1Char('2'))
                value.replace(0, 4, QStringLiteral("0000"));
            code << first + ' ' + value;
        }
    }
    return code;
}

// Titles come from three shapes (an item, a hero's stat, or cheatDesc()); each code has 1 line
// with a share of 0.35, 2 lines up to 0.6, 3 to 8 lines up to 0.85 and otherwise 9 to 40. Exactly
// count rows are returned, as splitting stops once count is reached even inside a code.
QList<LibraryGenerator::CheatRow> LibraryGenerator::realCheats(const QString& crc, int count,
                                                               double enabledShare)
{
    QList<CheatRow> cheats;
    while (cheats.size() < count) {
        QString title;
        const double form = m_random.unit();
        if (form < 0.3)
            title = "Have " + m_random.pick(items) + (m_random.chance(0.5) ? " x99" : "");
        else if (form < 0.6)
            title = m_random.pick(heroes) + " - Max " + m_random.pick(stats);
        else
            title = cheatDesc();
        const double size = m_random.unit();
        const int lines = size < 0.35   ? 1
                          : size < 0.6  ? 2
                          : size < 0.85 ? m_random.between(3, 8)
                                        : m_random.between(9, 40);
        const QStringList code = realCode(lines);
        // Long codes are split into cheats of up to eight lines under the same title,
        // never between a governing line and the line it governs; all parts share the
        // same state.
        const bool enabled = m_random.chance(enabledShare);
        for (int first = 0; first < code.size() && cheats.size() < count;) {
            // Shrinks the chunk while its last line starts with D, E or 4 and more code follows,
            // keeping at least one line. E.g. ten lines with a D at index 7: end starts at 8,
            // drops to 7, and the next chunk begins at the D line.
            int end = std::min(first + 8, int(code.size()));
            while (end < code.size() && end > first + 1 &&
                   QStringLiteral("DE4").contains(code[end - 1][0]))
                --end;
            cheats << CheatRow{crc, title, code.mid(first, end - first).join('\n'), enabled};
            first = end;
        }
    }
    return cheats;
}

QVector<int> LibraryGenerator::unevenCounts(int games, int count, int maxPerGame)
{
    QVector<double> cumulative(games);
    double total = 0;
    for (int i = 0; i < games; ++i) {
        double weight = 0;
        if (!m_random.chance(0.08)) {
            const double u = std::max(m_random.unit(), 0.002);
            weight = std::min(std::pow(u, -1.1), 150.0);
        }
        total += weight;
        cumulative[i] = total;
    }
    QVector<int> counts(games, 0);
    for (int placed = 0; placed < count;) {
        const double target = m_random.unit() * total;
        const int game = int(std::upper_bound(cumulative.begin(), cumulative.end(), target) -
                             cumulative.begin());
        // Draws that land past the last game or on a full game are redrawn without counting.
        if (game >= games || counts[game] >= maxPerGame)
            continue;
        ++counts[game];
        ++placed;
    }
    return counts;
}

// The three special games sit at 43, 61 and 79 per cent of the list; with 1000 games they are 430,
// 610 and 790.
void LibraryGenerator::buildLibrary()
{
    for (int i = 0; i < m_sizes.games; ++i)
        m_games << GameRow{gameName(), newCrc()};
    m_bigGame = m_sizes.games * 43 / 100;
    m_toggleGame = m_sizes.games * 61 / 100;
    m_hugeGame = m_sizes.games * 79 / 100;
    m_games[m_bigGame].name = QStringLiteral("Shin Kyōdai: Dragon's Legacy");
    m_games[m_toggleGame].name = QStringLiteral("Kingdom Tactics Online: Zoë's Codex");
    m_games[m_hugeGame].name = QStringLiteral("Final Odyssey: Ultimate Code Archive");

    const int bigCheats = m_sizes.bigGameCheats + m_sizes.toggleGameCheats + m_sizes.hugeGameCheats;
    QVector<int> counts =
        unevenCounts(m_sizes.games - 3, m_sizes.cheats - bigCheats, m_sizes.maxGameCheats);
    // Inserting the zeros in ascending order means each index already accounts for earlier
    // inserts: the 997 counts become 1000 with zeros exactly at 430, 610 and 790.
    for (int game : {m_bigGame, m_toggleGame, m_hugeGame}) // in ascending order
        counts.insert(game, 0);

    // Collections grow game by game, and the first big game over several sittings: its
    // cheats come in four batches spread through the table. The two games shaped like
    // the largest real ones come in one piece each, as from an imported file; most of
    // the cheats of the first are enabled (it is toggled back and forth), all those of
    // the second (its cheat file is as long as it gets).
    QVector<int> order = m_random.permutation(m_sizes.games);
    order.removeOne(m_toggleGame);
    order.removeOne(m_hugeGame);
    const int batch = m_sizes.bigGameCheats / 4;
    int bigWritten = 0;
    for (int step = 0; step < order.size(); ++step) {
        const int game = order[step];
        for (int c = 0; c < counts[game]; ++c)
            m_cheats << CheatRow{m_games[game].crc, cheatDesc(), codeText(), m_random.chance(0.3)};
        // Fires once per quarter of the order, at an offset of an eighth; with 998 steps that is
        // steps 124, 373, 622 and 871.
        if (step % std::max(1, int(order.size()) / 4) == order.size() / 8 &&
            bigWritten < m_sizes.bigGameCheats) {
            const int now = std::min(batch, m_sizes.bigGameCheats - bigWritten);
            for (int c = 0; c < now; ++c)
                m_cheats << CheatRow{m_games[m_bigGame].crc, cheatDesc(), codeText(), true};
            bigWritten += now;
        }
        // The toggle game's rows are appended in one block a third of the way in, and its enabled
        // rows are counted for the manifest.
        if (step == order.size() / 3) {
            const QList<CheatRow> cheats =
                realCheats(m_games[m_toggleGame].crc, m_sizes.toggleGameCheats, 0.6);
            for (const CheatRow& cheat : cheats)
                m_toggleGameEnabled += cheat.enabled ? 1 : 0;
            m_cheats += cheats;
        }
        // The huge game's rows, all enabled, go in as one block two thirds of the way in.
        if (step == order.size() * 2 / 3)
            m_cheats += realCheats(m_games[m_hugeGame].crc, m_sizes.hugeGameCheats, 1.0);
    }
    // Writes whatever the batches left over, such as the remainder of bigGameCheats divided by
    // four.
    while (bigWritten < m_sizes.bigGameCheats) {
        m_cheats << CheatRow{m_games[m_bigGame].crc, cheatDesc(), codeText(), true};
        ++bigWritten;
    }
}

// Needs buildLibrary() first, as it copies m_games and m_cheats and uses the three special
// indices.
void LibraryGenerator::buildSecond()
{
    // Half of the games are known to the first library (the big game among them, with
    // one in ten under another name), half are new. The two games shaped like the
    // largest real ones are not among them, so that the merge measures the same work
    // as before they were added: a merge that shares them is many times slower (see
    // bench/README.md).
    QVector<int> order = m_random.permutation(m_games.size());
    // Capped at the number of games minus 2, the length of order once the two largest games are
    // removed and the big game is moved to the front, so the big game is always the first one
    // shared.
    const int sharedGames = std::min(m_sizes.secondGames / 2, int(order.size()) - 2);
    order.removeOne(m_toggleGame);
    order.removeOne(m_hugeGame);
    order.removeOne(m_bigGame);
    order.prepend(m_bigGame);
    QSet<QString> sharedCrcs;
    for (int i = 0; i < sharedGames; ++i) {
        GameRow game = m_games[order[i]];
        // Renamed shared games keep their crc, so the merge meets a known game under a new name.
        if (m_random.chance(0.1))
            game.name += QStringLiteral(" (USA)");
        sharedCrcs.insert(game.crc);
        m_secondGames << game;
    }
    for (int i = sharedGames; i < m_sizes.secondGames; ++i)
        m_secondGames << GameRow{gameName(), newCrc()};

    // Half of the cheats are copies of cheats of the first library (same game, same
    // code; the title's case and the state may differ), the rest are new.
    const int sharedCheats = m_sizes.secondCheats / 2;
    // Cheats of shared games are tried first; cheats of games the second library does not list
    // only fill in when those run out.
    QList<int> candidates;
    QList<int> others;
    const QSet<QString> leftOut = {m_games[m_toggleGame].crc, m_games[m_hugeGame].crc};
    for (int i = 0; i < m_cheats.size(); ++i) {
        if (!leftOut.contains(m_cheats[i].crc))
            (sharedCrcs.contains(m_cheats[i].crc) ? candidates : others) << i;
    }
    m_random.shuffle(candidates);
    m_random.shuffle(others);
    candidates += others;
    for (int i = 0; i < sharedCheats && i < candidates.size(); ++i) {
        CheatRow cheat = m_cheats[candidates[i]];
        if (m_random.chance(0.2))
            cheat.desc = toLowerOrUpper(cheat.desc, m_random.below(2));
        cheat.enabled = m_random.chance(0.5);
        m_secondCheats << cheat;
    }

    // New cheats, among them some for games that neither library has, and a few
    // cheats given twice inside this file (the merge adds them once).
    const int oddOnes = 50;
    const int newCheats = m_sizes.secondCheats - m_secondCheats.size() - 2 * oddOnes;
    const QVector<int> counts = unevenCounts(m_secondGames.size(), newCheats, 700);
    for (int game = 0; game < counts.size(); ++game)
        for (int c = 0; c < counts[game]; ++c)
            m_secondCheats << CheatRow{m_secondGames[game].crc, cheatDesc(), codeText(),
                                       m_random.chance(0.3)};
    for (int i = 0; i < oddOnes; ++i)
        m_secondCheats << CheatRow{newCrc(), cheatDesc(), codeText(), false};
    const int existing = m_secondCheats.size();
    for (int i = 0; i < oddOnes; ++i) {
        CheatRow twice = m_secondCheats[sharedCheats + m_random.below(existing - sharedCheats)];
        twice.desc = cheatDesc();
        m_secondCheats << twice;
    }
    // Shuffled so copied, new and repeated rows are interleaved in the table.
    m_random.shuffle(m_secondCheats);
}

// Points the application's paths at root so that folder creation, the database, the options and
// the connection all act on this folder; the root is reset once the folder is filled. An empty
// cheatsFolder writes no options.
bool LibraryGenerator::writeAppFolder(const QString& root, const QList<GameRow>& games,
                                      const QList<CheatRow>& cheats, const QString& cheatsFolder,
                                      QString* error)
{
    if (!makeFolder(root, error))
        return false;
    AppPaths::setRootForTesting(root);
    createFolders();
    const Result created = createDatabase();
    if (!created) {
        *error = created.reason;
        return false;
    }
    if (!cheatsFolder.isEmpty()) {
        const Result written = writeOptions(cheatsFolder, false);
        if (!written) {
            *error = written.reason;
            return false;
        }
    }

    QSqlDatabase db = databaseConnection();
    // All rows are inserted in one transaction, which is rolled back when any insert fails.
    if (!db.isOpen() || !db.transaction()) {
        *error = "Cannot open the database in " + root + ": " + db.lastError().text();
        return false;
    }
    QSqlQuery insertGame(db);
    QSqlQuery insertCheat(db);
    bool ok = insertGame.prepare("INSERT INTO `Games` VALUES(?,?)") &&
              insertCheat.prepare("INSERT INTO `Cheats` VALUES(null,?,?,?,?)");
    for (int i = 0; ok && i < games.size(); ++i) {
        insertGame.bindValue(0, games[i].name);
        insertGame.bindValue(1, games[i].crc);
        ok = insertGame.exec();
    }
    for (int i = 0; ok && i < cheats.size(); ++i) {
        const CheatRow& cheat = cheats[i];
        insertCheat.bindValue(0, cheat.crc);
        insertCheat.bindValue(1, cheat.desc);
        insertCheat.bindValue(2, cheat.lines);
        // The enabled state is stored as "x" for on and an empty string for off.
        insertCheat.bindValue(3, cheat.enabled ? QStringLiteral("x") : QStringLiteral(""));
        ok = insertCheat.exec();
    }
    if (!ok) {
        *error = "Cannot fill the database in " + root + ": " + insertGame.lastError().text() +
                 insertCheat.lastError().text();
        db.rollback();
        return false;
    }
    // The prepared statements are finished so no active query remains when the transaction is
    // committed and the connection closed.
    insertGame.finish();
    insertCheat.finish();
    db.commit();
    db.close();
    AppPaths::setRootForTesting(QString());
    return true;
}

// The exchange format: name and crc lines, then per cheat an empty line, the title and
// its code lines as their first and last 8 characters.
bool LibraryGenerator::writeNkr(const QString& path, const GameRow& game,
                                const QList<CheatRow>& cheats, QString* error)
{
    // QSaveFile only replaces the file on commit, so a failed write leaves no partial .nkr file.
    QSaveFile out(path);
    if (!out.open(QIODevice::WriteOnly)) {
        *error = "Cannot write " + path;
        return false;
    }
    QTextStream stream(&out);
    stream << "Name: " << game.name << "\nCRC: " << game.crc;
    for (const CheatRow& cheat : cheats) {
        stream << "\n\n" << cheat.desc;
        // Each line is rewritten as its first and last 8 characters with one space, so irregular
        // lines change: "2012ABCD0000FFFF" becomes "2012ABCD 0000FFFF", and "ABC" becomes "ABC
        // ABC".
        for (const QString& line : CodeLines::split(cheat.lines))
            stream << '\n' << line.left(8) << ' ' << line.right(8);
    }
    stream.flush();
    if (!out.commit()) {
        *error = "Cannot write " + path;
        return false;
    }
    return true;
}

// The first half of the files take library games in random order, leaving out the three special
// games; the other files are new games with fresh crcs.
bool LibraryGenerator::writeNkrFiles(const QString& folder, QString* error)
{
    if (!makeFolder(folder, error))
        return false;
    QHash<QString, QList<int>> cheatsOfGame;
    for (int i = 0; i < m_cheats.size(); ++i)
        cheatsOfGame[m_cheats[i].crc] << i;

    QVector<int> order = m_random.permutation(m_games.size());
    for (int game : {m_bigGame, m_toggleGame, m_hugeGame})
        order.removeOne(game);

    m_nkrKnownGames = m_sizes.nkrFiles / 2;
    for (int file = 0; file < m_sizes.nkrFiles; ++file) {
        const bool known = file < m_nkrKnownGames;
        const GameRow game = known ? m_games[order[file]] : GameRow{gameName(), newCrc()};
        const QList<int> stored = cheatsOfGame.value(game.crc);
        // Squaring the draw skews counts low within 1 to 40: a draw of 0.5 gives 1 + 10 = 11
        // cheats.
        const int count = 1 + int(std::pow(m_random.unit(), 2.0) * 40);
        QList<CheatRow> cheats;
        for (int c = 0; c < count; ++c) {
            // For a known game, each cheat is with even chance a copy of a random stored cheat
            // (the same one may be picked twice) or a new disabled one.
            if (known && !stored.isEmpty() && m_random.chance(0.5))
                cheats << m_cheats[stored[m_random.below(stored.size())]];
            else
                cheats << CheatRow{game.crc, cheatDesc(), codeText(), false};
        }
        m_nkrCheats += cheats.size();
        if (!writeNkr(folder + '/' + game.crc + ".nkr", game, cheats, error))
            return false;
    }
    return true;
}

// The game is not in any library, and all its cheats are disabled (share 0); the manifest entry is
// set before the file is written.
bool LibraryGenerator::writeBigNkr(const QString& folder, QString* error)
{
    const GameRow game{QStringLiteral("Ninja Hearts: Shōgun Edition"), newCrc()};
    const QString path = folder + '/' + game.crc + ".nkr";
    m_bigNkr = QJsonObject{{"file", QFileInfo(path).fileName()},
                           {"name", game.name},
                           {"crc", game.crc},
                           {"cheats", m_sizes.bigNkrCheats}};
    return makeFolder(folder, error) &&
           writeNkr(path, game, realCheats(game.crc, m_sizes.bigNkrCheats, 0), error);
}

bool LibraryGenerator::writeNkrCollection(const QString& folder, QString* error)
{
    if (!makeFolder(folder, error))
        return false;
    QHash<QString, QList<int>> cheatsOfGame;
    for (int i = 0; i < m_cheats.size(); ++i)
        cheatsOfGame[m_cheats[i].crc] << i;
    QVector<int> order = m_random.permutation(m_games.size());
    for (int game : {m_bigGame, m_toggleGame, m_hugeGame})
        order.removeOne(game);

    // A third of the files are games of the library, with half of their cheats already
    // stored; the others are new games. Most files are small, a few as large as the
    // largest real games.
    const int files = m_sizes.collectionFiles;
    // Per-file cheat counts come from the random source's spread, bounded by 1 and the big .nkr
    // file's size.
    const QVector<int> counts =
        m_random.spread(m_sizes.collectionCheats, files, 1, std::max(1, m_sizes.bigNkrCheats), 1.1);
    const int knownGames = std::min(files / 3, int(order.size()));
    int knownCheats = 0;
    for (int file = 0; file < files; ++file) {
        const bool known = file < knownGames;
        const GameRow game = known ? m_games[order[file]] : GameRow{gameName(), newCrc()};
        const QList<int> stored = cheatsOfGame.value(game.crc);
        int copies = 0;
        // A known game repeats up to half of its file from stored cheats, taking them in stored
        // order; the shuffle then mixes them with the new ones.
        if (known && !stored.isEmpty())
            copies = std::min(counts[file] / 2, int(stored.size()));
        QList<CheatRow> cheats;
        for (int c = 0; c < copies; ++c)
            cheats << m_cheats[stored[c]];
        cheats += realCheats(game.crc, counts[file] - copies, 0);
        m_random.shuffle(cheats);
        knownCheats += copies;
        if (!writeNkr(folder + '/' + game.crc + ".nkr", game, cheats, error))
            return false;
    }
    m_collection = QJsonObject{{"files", files},
                               {"cheats", m_sizes.collectionCheats},
                               {"knownGames", knownGames},
                               {"storedCheatsRepeated", knownCheats},
                               {"largestFile", *std::max_element(counts.begin(), counts.end())}};
    return true;
}

// Every library game is offered as known, and the collection draws crcs and names through this
// generator, so its new games cannot clash with existing ones.
bool LibraryGenerator::writePnachCollection(const QString& folder, QString* error)
{
    QList<PnachCollection::Game> known;
    for (const GameRow& game : m_games)
        known << PnachCollection::Game{game.name, game.crc};
    PnachCollection collection(
        m_random, [this] { return newCrc(); }, [this] { return gameName(); });
    if (!collection.write(folder, known, m_sizes.pnachFiles, m_sizes.pnachLines, error))
        return false;
    m_pnach = collection.summary();
    return true;
}

bool LibraryGenerator::writeManifest(const QString& path, QString* error)
{
    int irregular = 0;
    // Counts a cheat once when any of its lines is not 17 characters, lacks the space at index 8
    // or contains lower case; the break stops at the first such line.
    for (const CheatRow& cheat : m_cheats) {
        for (const QString& line : CodeLines::split(cheat.lines)) {
            if (line.size() != 17 || line[8] != ' ' || line != line.toUpper()) {
                ++irregular;
                break;
            }
        }
    }
    QJsonObject library{{"games", m_games.size()},
                        {"cheats", m_cheats.size()},
                        {"irregularCheats", irregular},
                        {"bigGameName", m_games[m_bigGame].name},
                        {"bigGameCrc", m_games[m_bigGame].crc},
                        {"bigGameCheats", m_sizes.bigGameCheats},
                        {"toggleGameName", m_games[m_toggleGame].name},
                        {"toggleGameCrc", m_games[m_toggleGame].crc},
                        {"toggleGameCheats", m_sizes.toggleGameCheats},
                        {"toggleGameEnabled", m_toggleGameEnabled},
                        {"hugeGameName", m_games[m_hugeGame].name},
                        {"hugeGameCrc", m_games[m_hugeGame].crc},
                        {"hugeGameCheats", m_sizes.hugeGameCheats}};
    // sharedGames and sharedCheats record the requested halves of the sizes, not the counts
    // buildSecond() reached.
    QJsonObject second{{"games", m_secondGames.size()},
                       {"cheats", m_secondCheats.size()},
                       {"sharedGames", m_sizes.secondGames / 2},
                       {"sharedCheats", m_sizes.secondCheats / 2}};
    QJsonObject nkr{
        {"files", m_sizes.nkrFiles}, {"knownGames", m_nkrKnownGames}, {"cheats", m_nkrCheats}};
    QJsonObject manifest{{"library", library},
                         {"second", second},
                         {"nkr", nkr},
                         {"nkrBig", m_bigNkr},
                         {"nkrCollection", m_collection},
                         {"pnach", m_pnach},
                         {"searchWord", searchWord()}};
    QSaveFile file(path);
    // write() returns -1 on failure, and commit() only then replaces the file.
    if (!file.open(QIODevice::WriteOnly) || file.write(QJsonDocument(manifest).toJson()) < 0 ||
        !file.commit()) {
        *error = "Cannot write " + path;
        return false;
    }
    return true;
}

// A missing or empty folder is accepted. Everything is built in memory first; the writes run in a
// fixed order joined by &&, so the first failure stops the rest and leaves earlier parts on disk.
// The library and empty folders share the cheats folder through their options; the second folder
// gets none.
bool LibraryGenerator::generate(const QString& folder, QString* error)
{
    const QDir dir(folder);
    if (dir.exists() && !dir.isEmpty()) {
        *error = "The folder " + folder + " is not empty";
        return false;
    }
    buildLibrary();
    buildSecond();
    const QString root = QDir(folder).absolutePath();
    const QString cheatsFolder = root + "/cheats";
    return makeFolder(cheatsFolder, error) &&
           writeAppFolder(root + "/library", m_games, m_cheats, cheatsFolder, error) &&
           writeAppFolder(root + "/empty", {}, {}, cheatsFolder, error) &&
           writeAppFolder(root + "/second", m_secondGames, m_secondCheats, QString(), error) &&
           writeNkrFiles(root + "/nkr", error) && writeBigNkr(root + "/nkr-big", error) &&
           writeNkrCollection(root + "/nkr-collection", error) &&
           writePnachCollection(root + "/pnach", error) &&
           writeManifest(root + "/manifest.json", error);
}
