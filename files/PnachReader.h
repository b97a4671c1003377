#pragma once

#include "files/CodeCheck.h"

#include <QByteArray>
#include <QList>
#include <QString>

// One cheat found in a .pnach file.
struct PnachCheat
{
    QString title;
    QString code;    // code lines joined by LF, ready to store
    QString comment; // the cheat's author=, description= and comment lines; not code
};

// What a .pnach file holds, as far as NKR can keep it.
struct PnachContent
{
    QString rejected;  // why nothing was read from the file; empty when it was read
    QString gameTitle; // from gametitle=, without the " [CRC]" NKR adds; may be empty
    QList<PnachCheat> cheats;
    QList<CodeProblem> problems; // lines PCSX2 would drop or NKR cannot keep; left out
};

// Reads the cheats of a .pnach file the way PCSX2 reads them, into cheats NKR can store.
//
// Lines are trimmed; "//" starts a comment anywhere; "[Name]" opens a cheat, and all
// sections of one name are one cheat, as the emulator switches them on together.
// Lines before the first section are cut into cheats at their "//" comments, as NKR
// writes its own files: a block of comment lines titles the code lines after it with
// its first non-empty line. Code lines before any comment make one cheat titled after
// the file. Cheats without code lines are left out.
//
// A "patch=1,EE,<address>,extended,<value>" line is kept as the raw code
// "AAAAAAAA VVVVVVVV" (upper case, 8 digits each); every other valid statement is kept
// whole. author=, description= and comment= lines inside a section become the cheat's
// comment; outside a section they are about the file and are dropped. A line that
// PCSX2 would drop, or a known key NKR cannot keep, is reported as a problem.
class PnachReader
{
public:
    // Bigger files and longer lines are no cheat file.
    static const qint64 maxFileSize = 32 * 1024 * 1024;
    static const int maxLineLength = 1024 * 1024;

    // bytes: the file, UTF-8 as PCSX2 reads it. untitled: the title for code lines
    // before any label.
    static PnachContent parse(const QByteArray& bytes, const QString& untitled);

    // Reads the file at path; untitled code is titled with the file's name.
    static PnachContent read(const QString& path);
};
