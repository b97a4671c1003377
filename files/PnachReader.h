#pragma once

#include "app/data/Result.h"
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
    // The name of the section as PCSX2 matches it against the names the user switched
    // on (not trimmed); null for lines outside any section, which PCSX2 always applies.
    QString section;
    // For a section whose name an earlier section of the file has already: 1 for the
    // second group of the name, 2 for the third... (only when sections are not merged).
    int repeat = 0;

    bool isLabelled() const { return !section.isNull(); }
};

// What a .pnach file holds, as far as NKR can keep it.
struct PnachContent
{
    // Whether the file was read; when not, why nothing was taken from it (and the file).
    Result outcome;
    QString gameTitle; // from gametitle=, without the " [CRC]" NKR adds; may be empty
    QList<PnachCheat> cheats;
    QList<CodeProblem> problems; // lines PCSX2 would drop or NKR cannot keep; left out
    // author=, description= and comment= lines: they describe a cheat to the emulator's
    // list and do nothing, so the library has no place for them.
    int descriptionLines = 0;
    // The file ends its lines with lone CRs. It was read line by line all the same, but
    // PCSX2 splits lines at LF only: it reads the whole file as one line and runs none
    // of it.
    bool loneCrLineEnds = false;
    // Some lines are not UTF-8 (titles and comments in another encoding are common): they
    // were read as Latin-1. Code lines are ASCII either way.
    bool latin1Lines = false;
};

// Reads the cheats of a .pnach file the way PCSX2 reads them, into cheats NKR can store.
//
// Lines are trimmed; "//" starts a comment anywhere and cuts the rest of the line
// (the white space before it stays, as in the emulator); a line that is exactly
// "[Name]" opens a section, "[]" goes back to unlabelled lines, and any other line
// starting with "[" is dropped, its lines staying in the group before. By default all
// sections of one name are one cheat, so that a code split over sections of one name
// runs whole once it is written as one block; with Sections::Apart each section is a
// cheat of its own, marked with how many of its name came before it (PCSX2 applies
// only the first).
// Lines outside sections are cut into cheats at their "//" comments, as NKR writes its
// own files: a block of comment lines titles the code lines after it with its first
// non-empty line. Code lines before any comment make one cheat titled after the file.
// Cheats without code lines are left out.
//
// A "patch=1,EE,<address>,extended,<value>" line is kept as the raw code
// "AAAAAAAA VVVVVVVV" (upper case, 8 digits each); every other valid statement is kept
// whole, and so are the gsaspectratio=, gsinterlacemode= and dpatch= lines, which act
// while their cheat is applied. author=, description= and comment= lines are counted
// and not kept as code. A line that PCSX2 would drop is reported as a problem.
class PnachReader
{
public:
    // Bigger files and longer lines are no cheat file.
    static const qint64 maxFileSize = 32 * 1024 * 1024;
    static const int maxLineLength = 1024 * 1024;

    // A problem's line is shown cut to this many characters.
    static const int shownLineLength = 120;

    enum class Sections { Merged, Apart };

    // bytes: the file, UTF-8 as PCSX2 reads it. untitled: the title for code lines
    // before any label.
    static PnachContent parse(const QByteArray& bytes, const QString& untitled,
                              Sections sections = Sections::Merged);

    // Reads the file at path; untitled code is titled with the file's name.
    static PnachContent read(const QString& path, Sections sections = Sections::Merged);
};
