/*
 * Writes a folder of generated .pnach files in two styles: cheat collections of raw "extended"
 * code programs split into titled sections, and patch sets of mixed patch types with many small
 * format variations. write divides the file count and the line budget between the styles, chooses
 * a game and a file name for each file, and asks collectionFile or patchSetFile for the text.
 * Every choice draws on the shared m_random, so the order of the draws shapes the output. The
 * m_sections, m_repeatedSections, m_placeZero, m_commentLines and m_unlabelledFiles counters build
 * up over those calls and end up in m_summary.
 */
#include "bench/PnachCollection.h"

#include <QDir>
#include <QSaveFile>
#include <QStringList>
#include <algorithm>

namespace {
// SLUS is listed three times and SLES twice, which weights them in picks.
const QStringList serialPrefixes = {"SLUS", "SLUS", "SLUS", "SLES", "SLES", "SCUS", "SCES",
                                    "SLPM", "SLPS", "SCPS", "SLKA", "SCAJ", "SLED", "PBPX"};
// Mixes spaces, punctuation and non-ASCII letters, so author lines carry multi-byte UTF-8.
const QStringList authors = {"Codejunkies", "Kaliberon", "ElHecht", "Gabominated", "PeterDelta",
                             "Zoë_R",       "kozarovv",  "Ryudo",   "lemuel2010",  "Wagnard",
                             "Snake",       "Mr. X",     "Ōno",     "Arapapa",     "GameHacking"};
// Titles with parentheses, an apostrophe and a non-ASCII letter end up inside [ ] section headers
// and description lines.
const QStringList cheatTitles = {"Master Code",
                                 "Infinite Health",
                                 "Infinite HP",
                                 "Max Money",
                                 "Have All Weapons",
                                 "Infinite Ammo",
                                 "Moon Jump (Hold R2)",
                                 "Max Stats",
                                 "All Items x99",
                                 "Unlock All Costumes",
                                 "Infinite Time",
                                 "One Hit Kills",
                                 "Max Level",
                                 "Walk Through Walls",
                                 "Infinite Magic",
                                 "Have Chloé's Outfit",
                                 "Speed Modifier",
                                 "Always Critical",
                                 "Max EXP",
                                 "Debug Menu",
                                 "No Encounters",
                                 "Infinite Items",
                                 "Max Gold",
                                 "All Cards"};
// Appended after " - " to 30% of collection titles.
const QStringList characters = {"Player 1", "Player 2", "Cloud", "Aria", "Kōji", "Zoë", "Boss"};
// Put in front of 5% of collection titles with a backslash, giving titles such as "Items\Max
// Gold".
const QStringList folders = {"Health", "Items", "Stats", "Weapons", "Misc", "Unlocks"};
// Serves both as section names in patch-set files and in their comment= header line.
const QStringList fixes = {"Widescreen 16:9",
                           "No-Interlacing",
                           "60 FPS",
                           "Skip Intro Videos",
                           "Fix Black Screen",
                           "Remove Bloom",
                           "Disable Depth of Field",
                           "Uncap Frame Rate",
                           "Fix Hang On Load",
                           "Remove Blur",
                           "Native HUD",
                           "English Patch"};
// The last, empty entry yields a bare "description=" line.
const QStringList fixDescriptions = {
    "Renders the game in 16:9, HUD kept at 4:3",           "Disables the interlacing filter",
    "Doubles the frame rate; some cut-scenes run fast",    "Skips the logos on boot",
    "Needed for the game to show anything past the intro", ""};
// Trailing comments for 10% of patch-set lines, varying the spacing and using a tab in one case.
const QStringList comments = {" // nop",      " // was 3c020001", " // 60 fps",
                              " // FOV",      " // aspect",       " //  default 0x3F800000",
                              " // vsync",    "\t// 16:9",        " // j 0x00123456",
                              " //Ōkami fix", " // interlace off"};
// Seventeen of the 26 entries are "word", so most patch-set lines are 32-bit writes.
const QStringList patchTypes = {"word",   "word",  "word",   "word",  "word",   "word", "word",
                                "word",   "word",  "word",   "word",  "word",   "word", "word",
                                "word",   "word",  "short",  "short", "byte",   "byte", "extended",
                                "double", "bytes", "beword", "word",  "beshort"};

// Matches the conditional (D, E) and serial-write (4) first lines that collectionFile writes, so a
// section is never cut right after one of them.
bool governsNext(const QString& line)
{
    return line.startsWith(QLatin1String("patch=1,EE,D")) ||
           line.startsWith(QLatin1String("patch=1,EE,E")) ||
           line.startsWith(QLatin1String("patch=1,EE,4"));
}
} // namespace

// New games get their names and CRCs through the callbacks, so they come from the caller's
// generators.
PnachCollection::PnachCollection(Random& random, std::function<QString()> newCrc,
                                 std::function<QString()> gameName)
    : m_random(random), m_newCrc(std::move(newCrc)), m_gameName(std::move(gameName))
{
}

// A prefix, a dash and a number padded to five digits, e.g. 42 gives "SLUS-00042".
QString PnachCollection::serial()
{
    return m_random.pick(serialPrefixes) + '-' +
           QString::number(m_random.between(0, 99999)).rightJustified(5, QLatin1Char('0'));
}

// Eight characters: the type, a 0 (80%) or a 1, then six hex digits, e.g. type '2' gives "20" or
// "21" followed by six digits.
QString PnachCollection::address(char type)
{
    // Main memory is 32 MB: below 0x02000000.
    return QString(QLatin1Char(type)) + QLatin1Char(m_random.chance(0.8) ? '0' : '1') +
           hex(6, false);
}

QString PnachCollection::author()
{
    return m_random.pick(authors);
}

QString PnachCollection::hex(int digits, bool lower)
{
    // One hex8 draw may be too short for wide values such as the 16 digits of a double, so further
    // draws are appended until the length is reached.
    QString text = m_random.hex8().right(digits);
    while (text.size() < digits)
        text += m_random.hex8().left(digits - text.size());
    return lower ? text.toLower() : text;
}

// Each cheat is a raw code program as "extended" patches: writes of 8, 16 or 32 bits,
// sometimes a conditional that governs the next line or a serial write with its data
// line; the two never end up in different sections.
QString PnachCollection::collectionFile(const Game& game, const QString& serial, int lines)
{
    // 5% of files have no gametitle line, and 25% name a converter in a comment line.
    QStringList out;
    if (!m_random.chance(0.05))
        out << "gametitle=" + game.name + " (" + serial + ")";
    if (m_random.chance(0.25))
        out << "comment=Converted by " + author();
    // A single author per file, repeated on the author line of every section.
    const QString fileAuthor = author();
    // Each collection's converter split long codes at its own length.
    const int chunk = m_random.between(2, 8);
    // written counts code lines only; headers, author and description lines are not part of the
    // lines budget.
    int written = 0;
    while (written < lines) {
        QString title = m_random.pick(cheatTitles);
        if (m_random.chance(0.3))
            title += " - " + m_random.pick(characters);
        if (m_random.chance(0.05))
            title = m_random.pick(folders) + '\\' + title;
        const double size = m_random.unit();
        // 30% of codes are one line, 30% two to four, 15% five to eight and 25% nine to 48. They
        // are clipped to what is left, so the file holds exactly lines code lines.
        int length = size < 0.3    ? 1
                     : size < 0.6  ? m_random.between(2, 4)
                     : size < 0.75 ? m_random.between(5, 8)
                                   : m_random.between(9, 48);
        length = std::min(length, lines - written);
        const QString description = m_random.chance(0.5) ? title : title + " for " + game.name;
        QStringList code;
        while (code.size() < length) {
            const int left = length - code.size();
            const double kind = m_random.unit();
            // The two-line forms need left >= 2 so a pair never overruns length. 8% are a D or E
            // conditional followed by its 32-bit write, and 4% are a type 4 serial write followed
            // by a data line whose address field is eight plain hex digits.
            if (left >= 2 && kind < 0.08) {
                code << "patch=1,EE," + address(m_random.chance(0.5) ? 'D' : 'E') + ",extended," +
                            hex(8, false);
                code << "patch=1,EE," + address('2') + ",extended," + hex(8, false);
            } else if (left >= 2 && kind < 0.12) {
                code << "patch=1,EE," + address('4') + ",extended," + hex(8, false);
                code << "patch=1,EE," + hex(8, false) + ",extended," + hex(8, false);
            } else {
                // Four of six single writes are 32-bit (type 2). 5% use place 0 and are counted in
                // m_placeZero.
                static const char writes[] = {'0', '1', '2', '2', '2', '2'};
                const int place = m_random.chance(0.05) ? 0 : 1;
                m_placeZero += place == 0 ? 1 : 0;
                code << "patch=" + QString::number(place) + ",EE," +
                            address(writes[m_random.below(6)]) + ",extended," + hex(8, false);
            }
        }
        // Codes longer than chunk become several sections with the same title, e.g. a 9-line code
        // with chunk 4 gives sections of 4, 4 and 1 lines.
        for (int first = 0; first < code.size();) {
            int end = std::min(first + chunk, int(code.size()));
            // A conditional or a serial write keeps the line it governs in its section.
            while (end < code.size() && end > first + 1 && governsNext(code[end - 1]))
                --end;
            ++m_sections;
            // Every section after the first of a code repeats its title, and these are counted as
            // repeated.
            m_repeatedSections += first > 0 ? 1 : 0;
            // A blank line comes before each section header.
            out << QString() << '[' + title + ']';
            // 8% of sections have no author line and 12% have no description line.
            if (!m_random.chance(0.08))
                out << "author=" + fileAuthor;
            if (!m_random.chance(0.12))
                out << "description=" + description;
            out += code.mid(first, end - first);
            first = end;
        }
        written += length;
    }
    return out.join('\n') + '\n';
}

QString PnachCollection::patchSetFile(const Game& game, const QString& serial, int lines)
{
    // Lower-case hex (70%) and CRLF line ends (2.3%) are chosen once, so they hold for the whole
    // file.
    const bool lower = m_random.chance(0.7);
    const bool crlf = m_random.chance(0.023);
    QStringList out;
    // Puts the serial in brackets with a region marker, unlike the parentheses of collectionFile.
    if (!m_random.chance(0.05))
        out << "gametitle=" + game.name + " [" + serial + "]" +
                   (m_random.chance(0.5) ? " (U)" : " (E)");
    if (m_random.chance(0.5))
        out << "comment=" + m_random.pick(fixes) + " by " + author();
    // 3% of files carry a gsaspectratio or gsinterlacemode setting line.
    if (m_random.chance(0.03))
        out << (m_random.chance(0.5) ? "gsaspectratio=16:9" : "gsinterlacemode=1");

    auto patch = [&]() {
        const double p = m_random.unit();
        // Place 0 in 12% of lines, 1 in 86% and 2 or 3 in the last 2%.
        const int place = p < 0.12 ? 0 : p < 0.98 ? 1 : m_random.between(2, 3);
        m_placeZero += place == 0 ? 1 : 0;
        const QString type = m_random.pick(patchTypes);
        // Extended patches get type-2 addresses, and all other types a 0 prefix.
        QString address = this->address(type == "extended" ? '2' : '0');
        if (lower)
            address = address.toLower();
        if (type != "extended" && m_random.chance(0.1))
            address = address.mid(2); // "185c7c": leading zeros left out
        QString value;
        // Value width follows the type: bytes 4 to 24 digits, short and beshort 4, byte 2, double
        // 16, all others 8. 4% of non-bytes values are a single digit.
        if (type == "bytes")
            value = hex(2 * m_random.between(2, 12), lower);
        else if (m_random.chance(0.04))
            value = QString::number(m_random.below(16), 16); // "0", "1", "f"
        else if (type == "short" || type == "beshort")
            value = hex(4, lower);
        else if (type == "byte")
            value = hex(2, lower);
        else if (type == "double")
            value = hex(16, lower);
        else
            value = hex(8, lower);
        // 2% of lines target IOP instead of EE.
        QString line = "patch=" + QString::number(place) + ',' +
                       (m_random.chance(0.02) ? "IOP" : "EE") + ',' + address + ',' + type + ',' +
                       value;
        if (m_random.chance(0.1)) {
            line += m_random.pick(comments);
            ++m_commentLines;
        }
        return line;
    };

    int written = 0;
    // 30% of files start with one to six patch lines before any section header, counted in
    // m_unlabelledFiles. The count is clipped so a tiny budget is not overrun.
    if (m_random.chance(0.3)) {
        ++m_unlabelledFiles;
        const int count = std::min(lines, m_random.between(1, 6));
        for (int i = 0; i < count; ++i)
            out << patch();
        written += count;
    }
    QString previous;
    while (written < lines) {
        // 10% of sections reuse the previous name. A fresh pick that happens to match the previous
        // name is also counted as repeated, because the test compares the names.
        const QString name =
            !previous.isEmpty() && m_random.chance(0.1) ? previous : m_random.pick(fixes);
        ++m_sections;
        m_repeatedSections += name == previous ? 1 : 0;
        previous = name;
        out << QString() << '[' + name + ']';
        if (m_random.chance(0.7))
            out << "author=" + author();
        if (m_random.chance(0.6))
            out << "description=" + m_random.pick(fixDescriptions);
        // Each section gets one to twelve lines, clipped to the budget. 2% of lines are indented
        // with a tab.
        const int count = std::min(lines - written, m_random.between(1, 12));
        for (int i = 0; i < count; ++i)
            out << (m_random.chance(0.02) ? '\t' + patch() : patch());
        written += count;
    }
    QString text = out.join(crlf ? "\r\n" : "\n");
    // 5% of files end without a final line break.
    if (!m_random.chance(0.05))
        text += crlf ? "\r\n" : "\n";
    return text;
}

bool PnachCollection::write(const QString& folder, const QList<Game>& known, int files,
                            int patchLines, QString* error)
{
    if (!QDir().mkpath(folder)) {
        *error = "Cannot create the folder " + folder;
        return false;
    }
    // The first eighth of the files (at least one) are collections, and they get 65% of the lines.
    // For example, 5000 files and 100000 lines give 625 collection files with 65000 lines and 4375
    // patch-set files with 35000.
    const int collectionFiles = std::max(1, files / 8);
    const int patchSetFiles = files - collectionFiles;
    const int collectionLines = patchLines * 65 / 100;
    // lines holds one count per file with the collection files first, matching the file index
    // checked below. The bounds passed are 1–2000 for collections and 1–300 for patch sets.
    QVector<int> lines = m_random.spread(collectionLines, collectionFiles, 1, 2000, 1.0);
    lines += m_random.spread(patchLines - collectionLines, patchSetFiles, 1, 300, 1.0);

    // Library games are taken in shuffled order, each at most once, for 40% of files until they
    // run out.
    QVector<int> knownOrder = m_random.permutation(known.size());
    int nextKnown = 0;
    int serialNamed = 0;
    int crcNamed = 0;
    int knownFiles = 0;
    int crlfFiles = 0;
    int bothForms = 0;
    Game game;
    QString gameSerial;
    bool serialForm = true;
    bool previousWasSecond = false;
    for (int file = 0; file < files; ++file) {
        // 2% of files, never the first and never two in a row, reuse the previous game and serial
        // under the other name form. The same game then appears as both SERIAL_CRC.pnach and
        // CRC.pnach.
        const bool secondForm = file > 0 && !previousWasSecond && m_random.chance(0.02);
        previousWasSecond = secondForm;
        if (secondForm) {
            // The same game again under the other form of name.
            serialForm = !serialForm;
            ++bothForms;
        } else {
            if (nextKnown < knownOrder.size() && m_random.chance(0.4)) {
                const Game& stored = known[knownOrder[nextKnown++]];
                game = stored;
                ++knownFiles;
            } else {
                game = Game{m_gameName(), m_newCrc()};
            }
            gameSerial = serial();
            // 90% of games are named with serial and CRC, and the rest with the CRC alone.
            serialForm = !m_random.chance(0.1);
        }
        // 1% of names carry the CRC in lower case.
        const QString crc = m_random.chance(0.01) ? game.crc.toLower() : game.crc;
        const QString name = (serialForm ? gameSerial + '_' + crc : crc) + ".pnach";
        (serialForm ? serialNamed : crcNamed) += 1;

        const bool collection = file < collectionFiles;
        const QString text = collection ? collectionFile(game, gameSerial, lines[file])
                                        : patchSetFile(game, gameSerial, lines[file]);
        crlfFiles += text.contains("\r\n") ? 1 : 0;
        // QSaveFile writes the UTF-8 bytes and only replaces the target on commit. A failed open,
        // a short write or a failed commit stops the loop with an error, leaving earlier files
        // written.
        QSaveFile out(folder + '/' + name);
        const QByteArray bytes = text.toUtf8();
        if (!out.open(QIODevice::WriteOnly) || out.write(bytes) != bytes.size() || !out.commit()) {
            *error = "Cannot write " + out.fileName();
            return false;
        }
    }
    // The m_ counters are not reset here, so they include everything counted by earlier calls on
    // this object.
    m_summary = QJsonObject{{"files", files},
                            {"patchLines", patchLines},
                            {"cheatCollectionFiles", collectionFiles},
                            {"patchSetFiles", patchSetFiles},
                            {"serialNamedFiles", serialNamed},
                            {"crcNamedFiles", crcNamed},
                            {"gamesWithBothForms", bothForms},
                            {"filesOfLibraryGames", knownFiles},
                            {"crlfFiles", crlfFiles},
                            {"sections", m_sections},
                            {"repeatedSectionNames", m_repeatedSections},
                            {"filesWithUnlabelledLines", m_unlabelledFiles},
                            {"placeZeroLines", m_placeZero},
                            {"linesWithComments", m_commentLines}};
    return true;
}
