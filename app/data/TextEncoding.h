#pragma once

#include <QByteArray>
#include <QString>

class QTextStream;

// The two text encodings of NKR's files, the same whichever Qt the program is built with:
// cheat files are read as strict UTF-8, and the files NKR writes for the emulator are in
// the local 8-bit encoding (Qt 5's default for a text stream; Qt 6 defaults to UTF-8).
class TextEncoding
{
public:
    // Decodes bytes as UTF-8 into *text. False when they are not UTF-8: an invalid
    // sequence, or one cut off at the end. A byte-order mark is kept as a character.
    static bool decodeUtf8(const QByteArray& bytes, QString* text);

    // Makes stream write the local 8-bit encoding.
    static void useLocal8Bit(QTextStream& stream);
};
