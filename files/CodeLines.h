#pragma once

#include <QString>
#include <QStringList>

// Cheat code texts are stored as typed: lines joined by LF, possibly with CR LF or a
// final terminator. Both cheat file formats cut them into lines the same way, and
// both decide in the same way what one line is.
//
// A line is either a raw PS2 code ("20B31721 24020002": two words of 8 hex digits),
// which PCSX2 runs as an "extended" patch, a whole "patch=" statement, which can
// say what a raw code cannot (load-time patches, the IOP, big-endian or byte-string
// writes), or one of the other lines that act while their cheat is applied
// ("gsaspectratio=16:9", "gsinterlacemode=1", "dpatch=..."). The .pnach file gets a
// statement or setting as it is, and the .nkr file keeps it whole; anything else is
// written as it always was, its first and last 8 characters.
class CodeLines
{
public:
    enum class Kind {
        Raw,     // 8 hex digits, one space or tab, 8 hex digits; white space around it
        Patch,   // key "patch" (any case), "=", then whatever follows (see CodeCheck)
        Setting, // key "gsaspectratio", "gsinterlacemode" or "dpatch" (any case), "=", a value
        Other,
    };

    // Splits like a line-reading text stream: a line ends at LF, CR LF or a lone CR, a
    // terminator at the very end adds no empty line, an empty line inside the text is
    // kept.
    static QStringList split(const QString& text);

    static Kind kind(const QString& line);

    // The key of a "key=value" line, trimmed; empty when there is no "=".
    static QString key(const QString& line);
    // Whether key is one of the keys besides "patch" that act in a cheat, in the
    // emulator's spelling (lower case).
    static bool isSettingKey(const QString& key);

    // The line as a .pnach statement and as a .nkr code line.
    static QString toPnach(const QString& line);
    static QString toNkr(const QString& line);

    // A code text in the form used to tell whether two cheats hold the same code:
    // raw codes in upper case with one space, statements trimmed, line ends as LF.
    static QString matchKey(const QString& code);

    // PCSX2 trims only ASCII white space (space, tab, CR, LF, vertical tab, form
    // feed); an ideographic space, for one, stays part of the text.
    static QString trimmed(const QString& text);
    static bool isSpace(QChar c);

    static bool isHexDigit(QChar c);
};
