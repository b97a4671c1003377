#pragma once

#include <QList>
#include <QString>

// One line of a code text or cheat file that PCSX2 would not run as meant.
struct CodeProblem
{
    int line = 0; // 1-based
    QString text; // the line as it was
    QString reason;
};

// Checks a cheat's code text against what PCSX2 accepts. Each line must be a raw code
// (8 hex digits, one space or tab, 8 hex digits; white space around it is fine), a
// valid "patch=" statement (see PatchStatement), or a setting the emulator applies with
// the cheat: "gsaspectratio=" with one of its ratio names, "gsinterlacemode=" with a
// mode number from 0 to 9, or a "dpatch=" with a value. Raw codes and "extended" statements
// form a program, so a code that needs data lines after it and does not get them
// before the cheat ends, or a condition with no line left to govern, is a problem too.
//
// Reasons: "empty line", "wrong length", "space missing", "not hexadecimal",
// "patch must be lower case", "N fields instead of 5", "unknown place", "unknown cpu",
// "address not hexadecimal", "address too long", "unknown type",
// "value not hexadecimal", "value too long", "odd number of digits",
// "multi-line code cut short", "key must be lower case", "unknown aspect ratio",
// "unknown interlace mode", "empty value".
class CodeCheck
{
public:
    static QList<CodeProblem> check(const QString& code);
    // The same for the lines as the .pnach writer writes them: a line NKR stores in
    // another shape ("20B3172124020002") may still be written as one PCSX2 runs. The
    // problems show the stored lines.
    static QList<CodeProblem> checkWritten(const QString& code);

    // "Line 3: 20B3172 24020002 (wrong length)", one line each, for a message (the
    // message itself cuts a long list short). Empty for no problems.
    static QStringList describe(const QList<CodeProblem>& problems);
};
