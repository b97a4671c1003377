#pragma once

#include "bench/Random.h"

#include <QJsonObject>
#include <QList>
#include <QString>
#include <functional>

// Writes a folder of PCSX2 cheat files shaped like the two kinds of public collections,
// for measuring an importer of .pnach files:
//
// - cheat-collection files (about an eighth of the files, two thirds of the patch
//   lines): "gametitle=", every cheat a [Section] with "author=" and "description=",
//   raw codes as "extended" patches in upper case, long codes split over several
//   sections of the same name;
// - patch-set files: mostly "word" writes, many "patch=0", lower-case hex in most files,
//   addresses and values shorter than 8 digits, trailing "// ..." comments, lines before
//   the first section, CR LF in some files, a missing last line end in a few.
//
// Most files are named SERIAL_CRC.pnach, some CRC.pnach; some CRCs are games of the
// library, a few games have a file of each form.
class PnachCollection
{
public:
    struct Game
    {
        QString name;
        QString crc;
    };

    // newCrc gives a CRC no other game has; gameName a new game name.
    PnachCollection(Random& random, std::function<QString()> newCrc,
                    std::function<QString()> gameName);

    // Writes files files with patchLines "patch=" lines in all into folder; known are
    // games of the library, some of which get files.
    bool write(const QString& folder, const QList<Game>& known, int files, int patchLines,
               QString* error);

    // What was written, for the manifest.
    QJsonObject summary() const { return m_summary; }

private:
    QString serial();
    // A code's first word: type digit and an address in main memory.
    QString address(char type);
    QString author();
    QString hex(int digits, bool lower);
    QString collectionFile(const Game& game, const QString& serial, int lines);
    QString patchSetFile(const Game& game, const QString& serial, int lines);

    Random& m_random;
    std::function<QString()> m_newCrc;
    std::function<QString()> m_gameName;
    QJsonObject m_summary;
    int m_sections = 0;
    int m_repeatedSections = 0;
    int m_unlabelledFiles = 0;
    int m_placeZero = 0;
    int m_commentLines = 0;
};
