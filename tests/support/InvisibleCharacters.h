#pragma once

// Characters that show nothing, for the tests of how a name from the disk is shown: those users
// met as a second "alpha", and every default-ignorable code point as the system's Perl reads its
// Unicode data (not the ICU the program asks), written into folder names.

#include <QList>
#include <QPair>
#include <QString>
#include <QStringList>

namespace tavrin::test::invisible {

// (what it is, the characters) for each named case: the soft hyphen, the combining grapheme
// joiner, the Hangul fillers, the Mongolian vowel separator, the braille blank, a variation
// selector, a deprecated format character, and tag characters spelling a hidden order.
QList<QPair<QString, QString>> namedCases();
// Every code point with the Default_Ignorable_Code_Point property, from Perl's Unicode tables.
QList<char32_t> defaultIgnorable();
// `codePoints` in folder names of at most `perName` code points each, after `prefix`.
QStringList namesHolding(const QList<char32_t>& codePoints, const QString& prefix, int perName = 40);
// The escape a name shows for `c`: "\uXXXX", or "\UXXXXXXXX" beyond U+FFFF.
QString escaped(char32_t c);
// How a name of ASCII and these characters shows: each code point beyond ASCII as its escape.
QString shownAs(const QString& name);
// The code points of `text` beyond printable ASCII that `shown` carries raw.
QList<char32_t> rawIn(const QString& shown, const QString& text);

} // namespace tavrin::test::invisible
