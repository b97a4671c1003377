#pragma once

#include <QCollator>
#include <QString>

// How the game and cheat lists compare what the user types with the names they hold,
// and in which order they list those names.
class SearchKey
{
public:
    // The form in which a typed text and a name are compared: letters without their
    // accents ("Ōkami" is "okami"), in one case beyond A to Z ("ÉLAN" is "elan"), letters
    // that are written out in other spellings written out ("ß" is "ss", "æ" is "ae",
    // "ø" is "o"), compatibility forms such as ligatures and full-width letters as their
    // plain letters, and typographic quotes and dashes as the keyboard's. A name holds a
    // typed text when fold(name) contains fold(typed).
    static QString fold(const QString& text);

    // The order of names in the lists: the user's language, letter case ignored, so that
    // "Ōkami" stands among the O's, and numbers by their value.
    static QCollator collator();
};
